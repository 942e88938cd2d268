/*
 * Saves or prints what the Smith chart window shows. A bitmap or a print uses a picture of the
 * window taken before the dialog opens, while a CSV save runs in slices on the event loop.
 * WriteGraphToCsv arms a timer and blocks in the wait window; the tick begins the export, and
 * WriteSteps requeues itself until the rows are done or boolCancelSave is set. Closing the wait
 * window is what lets WriteGraphToCsv return, so each way of ending a save must do it.
 */
#include "pulsesmith/widgets/clsSmithChartFileCommands.h"
#include "charts/widgets/modGraphFiles.h"

#include "charts/clsDataFileWriter.h"
#include "common/clsPrinter.h"
#include "common/clsXTimer.h"
#include "common/frmCapture.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "pulsesmith/clsSmithCsvExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>

namespace {
const QString SaveFilter =
    QStringLiteral("Comma Separated Value (*.csv)|*.csv|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*");
// Steps of 64 rows run back to back for about this long before the window's
// events get their turn.
constexpr qint64 StepBudgetMs = 10;

}  // namespace

clsSmithChartFileCommands::clsSmithChartFileCommands(const clsSmithChartStore& store, ShownChannels shown,
                                                     QWidget* window, QObject* parent)
    : QObject(parent), m_store(store), m_shown(std::move(shown)), m_window(window), m_printDialog(modGraphFiles::ShowPrintDialog) {
  tmrSaveFile = new clsXTimer(this);
  tmrSaveFile->setInterval(1);
  connect(tmrSaveFile, &clsXTimer::Tick, this, &clsSmithChartFileCommands::tmrSaveFile_Timer);
  frmSaveFileWait = new frmWaitCancel(m_window);
  m_wait = frmSaveFileWait;
  connect(frmSaveFileWait, &frmWaitCancel::Canceled, this, &clsSmithChartFileCommands::frmSaveFileWait_Canceled);
}

clsSmithChartFileCommands::~clsSmithChartFileCommands() {
  // The timer stops first, so that no tick can start another export during the teardown.
  tmrSaveFile->setEnabled(false);
  m_export.reset();
  // The test covers a wait window that is already gone.
  if (m_wait) {
    m_wait->Unload();
    delete m_wait.data();
  }
}

void clsSmithChartFileCommands::SetPrintDialog(PrintDialog dialog) {
  // An empty dialog brings back the standard one instead of leaving a function that cannot be
  // called.
  m_printDialog = dialog ? std::move(dialog) : PrintDialog(modGraphFiles::ShowPrintDialog);
}

void clsSmithChartFileCommands::LogError(const QString& text) {
  clsErrorLog* log = m_log;
  if (!log) {
    // Created at the first error without a log set, then kept for later ones.
    if (!m_privateLog) m_privateLog = std::make_unique<clsErrorLog>();
    log = m_privateLog.get();
  }
  log->LogError(QStringLiteral("frmSmithChartMulti: ") + text);
}

void clsSmithChartFileCommands::Warn(const QString& heading, const QString& text) {
  modDialogs::Service().MessageBox(m_window, IDialogService::Icon::Warning, modProgram::BoxTitle(heading), text);
}

void clsSmithChartFileCommands::SetStatus(const QString& text) {
  frmSaveFileWait->setStatus(text);
  if (m_statusHook) m_statusHook(text);
}

// ---- Save ----

void clsSmithChartFileCommands::mnuFileSaveGraphAs_Click() {
  {
    // Taken before any dialog covers the window.
    frmCapture capture;
    picCapture = capture.CaptureForm(m_window);
  }
  // The old file is never emptied here: the writers replace it only with a
  // complete file.
  const auto r =
      modMain::ShowSaveDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Save Graph As")), SaveFilter, false);
  if (r == modMain::DialogResult::Chosen) {
    const QString name = cdlFiles.FileName;
    // The file name decides the format, not the filter picked in the dialog; whatever is not a
    // bitmap name is written as CSV.
    if (clsDataFileWriter::KindForFileName(name) == clsDataFileWriter::SaveKind::Bitmap)
      WriteGraphToBmp(name, picCapture);
    else
      WriteGraphToCsv(name);
  } else if (r == modMain::DialogResult::NoFileName) {
    LogError(QStringLiteral("mnuFileSaveGraphAs_Click - no file name was chosen"));
  }
  picCapture = QPixmap();
}

void clsSmithChartFileCommands::WriteGraphToBmp(const QString& path, const QPixmap& picture) {
  int number = 0;
  const QString fault = modGraphFiles::WriteBitmap(path, picture, &number);
  if (fault.isEmpty()) return;
  LogError(QStringLiteral("WriteGraphToBmp - ") + fault);
  Warn(QStringLiteral("Save Graph As .BMP Error"),
       QStringLiteral("There was an error saving the graph picture to the .bmp file.\r\n\r\n") +
           QString::number(number) + QStringLiteral(": ") + fault);
}

void clsSmithChartFileCommands::WriteGraphToCsv(const QString& path) {
  // Clears a cancel left from an earlier save, which would otherwise discard this one at its first
  // pass.
  boolCancelSave = false;
  strSaveFileName = path;
  const QString name = QFileInfo(path).fileName();
  tmrSaveFile->setEnabled(true);
  SetStatus(QStringLiteral("Saving To File: ") + name);
  frmSaveFileWait->setWindowTitle(modProgram::Caption(QStringLiteral("Save To File - ") + name));
  // Returns once the writer has closed the window.
  m_saving = true;
  // The tick, the write steps and a cancel all run inside this call.
  frmSaveFileWait->Show(true);
  m_saving = false;
  tmrSaveFile->setEnabled(false);
  m_export.reset();
}

void clsSmithChartFileCommands::StopSave() {
  // Outside a CSV save there is no export to drop and no wait window to close.
  if (!m_saving) return;
  tmrSaveFile->setEnabled(false);
  boolCancelSave = true;
  if (m_export) m_export->Discard();
  m_export.reset();
  LogError(QStringLiteral("WriteGraphToCsv - the window closed during the save; ") + strSaveFileName +
           QStringLiteral(" was left as it was"));
  // Ends the blocking Show in WriteGraphToCsv, which then does the rest of the clearing up.
  frmSaveFileWait->CloseWindow();
}

void clsSmithChartFileCommands::tmrSaveFile_Timer() {
  // Makes the timer fire once per save. Another tick would replace m_export halfway through; the
  // later slices come from WriteSteps itself.
  tmrSaveFile->setEnabled(false);
  // The rows are those stored now: appends and clears during the save do
  // not reach the file.
  m_export = std::make_unique<clsSmithCsvExport>(m_store, m_shown());
  if (!m_export->Begin(strSaveFileName,
                       modMain::MakeFileHeader(QString::fromLatin1(clsSmithCsvExport::FileKind), QString()))) {
    EndSave();
    return;
  }
  WriteSteps();
}

void clsSmithChartFileCommands::WriteSteps() {
  // A slice queued before StopSave can still arrive after the export is gone.
  if (!m_export) return;
  QElapsedTimer budget;
  budget.start();
  for (;;) {
    // Tested on each pass because SetStatus calls the status hook between steps.
    if (!m_export) return;  // stopped with the window
    // A cancel takes effect between steps, never inside one, and closes the window without a
    // warning.
    if (boolCancelSave) {
      m_export->Discard();
      m_export.reset();
      frmSaveFileWait->CloseWindow();
      return;
    }
    const clsSmithCsvExport::Step s = m_export->WriteStep();
    if (s != clsSmithCsvExport::Step::More) {
      // Only a finished export is committed. EndSave asks for the fault after this, so one
      // recorded by Commit is still reported.
      if (s == clsSmithCsvExport::Step::Done) m_export->Commit();
      EndSave();
      return;
    }
    SetStatus(m_export->StatusText(m_export->LastRow()));
    // The window's events (Cancel among them) run between two steps.
    if (budget.elapsed() >= StepBudgetMs) break;
  }
  // The zero delay lets waiting events run before the next slice, and Qt drops the call if this
  // object is destroyed first.
  QTimer::singleShot(0, this, &clsSmithChartFileCommands::WriteSteps);
}

void clsSmithChartFileCommands::EndSave() {
  // The text is copied out now because the export is destroyed before it is shown.
  const QString fault = m_export ? m_export->Fault() : QString();
  // Also reached after a successful Commit, so Discard must leave a committed file alone.
  if (m_export) m_export->Discard();
  m_export.reset();
  if (!fault.isEmpty()) {
    LogError(QStringLiteral("WriteGraphToCsv - ") + fault);
    Warn(QStringLiteral("Save Graph As .CSV Error"),
         QStringLiteral("There was an error saving the graph data to the .csv file.\r\n\r\n") + fault);
  }
  frmSaveFileWait->CloseWindow();
}

void clsSmithChartFileCommands::frmSaveFileWait_Canceled() {
  SetStatus(QStringLiteral("Canceling The Save, Please Wait"));
  // Only raises the flag; WriteSteps does the discarding, so the export is not destroyed under a
  // running step.
  boolCancelSave = true;
}

// ---- Print ----

void clsSmithChartFileCommands::mnuFilePrintGraph_Click() {
  // Override cursors stack, so each path out of this method must restore exactly once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    frmCapture capture;
    picCapture = capture.CaptureForm(m_window);
  }
  // The job goes to the printer chosen in the dialog; the system's default
  // printer is never changed.
  QPrinter printer(QPrinter::HighResolution);
  clsPrinter::UseCurrentPrinter(printer);
  int copies = 1;
  if (m_printDialog(m_window, printer, QStringLiteral("Print Graph"), copies)) {
    // Without a picture the printer is not started. A dismissed dialog skips this block and
    // reports nothing.
    const bool printed = !picCapture.isNull() && clsPrinter(printer).PrintPicture(picCapture.toImage(), copies);
    if (!printed) {
      const QString fault = picCapture.isNull() ? QStringLiteral("There is no picture of the window.")
                                                : QStringLiteral("The printer did not accept the picture.");
      LogError(QStringLiteral("mnuFilePrintGraph_Click - ") + fault);
      // Restored before the warning so that its box does not show the wait cursor; the return
      // below avoids a second restore.
      QApplication::restoreOverrideCursor();
      Warn(QStringLiteral("Print Graph Error"),
           QStringLiteral("There was an error printing the graph picture.\r\n\r\n") + fault);
      picCapture = QPixmap();
      return;
    }
  }
  QApplication::restoreOverrideCursor();
  picCapture = QPixmap();
}
