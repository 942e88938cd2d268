/*
 * Runs the save and print commands of a strip chart window. Both grab a picture of the window
 * before a dialog opens; a bitmap save or a print uses that picture, while a data save reads the
 * model. The data path is split in two: WriteGraphToCsvTxt stores the path and format, starts the
 * timer and blocks in the wait window, and the timer's tick does the writing and closes that
 * window. While writing, KeepSaving lets events run so that Cancel can set the flag which ends the
 * export.
 */
#include "charts/widgets/clsStripChartFileCommands.h"
#include "charts/widgets/modGraphFiles.h"

#include "charts/clsDataFileWriter.h"
#include "charts/clsStripChartExport.h"
#include "charts/clsStripChartModel.h"
#include "common/clsPrinter.h"
#include "common/clsXTimer.h"
#include "common/frmCapture.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>

namespace {
const QString SaveFilter = QStringLiteral(
    "Comma Separated Value (*.csv)|*.csv|Text File (*.txt)|*.txt|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*");
// How long the writer runs between two looks at the window's events: short
// enough for Cancel to answer at once, long enough not to slow the export.
constexpr qint64 YieldEveryMs = 15;

}  // namespace

// The window is held as a plain pointer and not owned. All three entries start disabled and stay
// so until an enable call or model event arrives.
clsStripChartFileCommands::clsStripChartFileCommands(clsStripChartModel& model, QWidget* window, QObject* parent)
    : QObject(parent), m_model(model), m_window(window), m_printDialog(modGraphFiles::ShowPrintDialog) {
  mnuFileSaveGraphAs = new QAction(QStringLiteral("&Save Strip Chart As..."), this);
  mnuFileSaveGraphAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  mnuFilePrintGraph = new QAction(QStringLiteral("&Print Strip Chart..."), this);
  mnuFilePrintGraph->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // The key is only named in the text here: giving this action the same shortcut as the menu entry
  // would make Ctrl+H ambiguous in Qt, and neither would trigger.
  btnSaveGraphAs = new QAction(QStringLiteral("Save Strip Chart As...    Ctrl+H"), this);
  btnSaveGraphAs->setData(QStringLiteral("savegraphas"));
  for (QAction* a : {mnuFileSaveGraphAs, mnuFilePrintGraph, btnSaveGraphAs}) a->setEnabled(false);
  connect(mnuFileSaveGraphAs, &QAction::triggered, this, &clsStripChartFileCommands::mnuFileSaveGraphAs_Click);
  connect(btnSaveGraphAs, &QAction::triggered, this, &clsStripChartFileCommands::mnuFileSaveGraphAs_Click);
  connect(mnuFilePrintGraph, &QAction::triggered, this, &clsStripChartFileCommands::mnuFilePrintGraph_Click);
  connect(&m_model, &clsStripChartModel::SaveGraphAsEnabledChange, this,
          &clsStripChartFileCommands::SetSaveGraphAsEnabled);
  connect(&m_model, &clsStripChartModel::PrintGraphEnabledChange, this,
          &clsStripChartFileCommands::SetPrintGraphEnabled);

  tmrSave = new clsXTimer(this);
  tmrSave->setInterval(1);
  connect(tmrSave, &clsXTimer::Tick, this, &clsStripChartFileCommands::tmrSave_Timer);
  frmSaveFileWait = new frmWaitCancel(m_window);
  m_wait = frmSaveFileWait;
  connect(frmSaveFileWait, &frmWaitCancel::Canceled, this, &clsStripChartFileCommands::frmSaveFileWait_Canceled);
}

clsStripChartFileCommands::~clsStripChartFileCommands() {
  tmrSave->setEnabled(false);
  // The wait window's parent is the chart window, not this object, so it is deleted here. If the
  // chart window went first, m_wait has become null while frmSaveFileWait still holds the old
  // address, so only m_wait may be tested.
  if (m_wait) {
    m_wait->Unload();
    delete m_wait.data();
  }
}

void clsStripChartFileCommands::SetPrintDialog(PrintDialog dialog) {
  // An empty function falls back to the standard dialog, so the print command can call
  // m_printDialog without a check.
  m_printDialog = dialog ? std::move(dialog) : PrintDialog(modGraphFiles::ShowPrintDialog);
}

void clsStripChartFileCommands::LogError(const QString& text) {
  m_log.LogError(QStringLiteral("frmStripChart: ") + text);
}

void clsStripChartFileCommands::Warn(const QString& heading, const QString& text) {
  modDialogs::Service().MessageBox(m_window, IDialogService::Icon::Warning, modProgram::BoxTitle(heading), text);
}

// ---- Save ----

void clsStripChartFileCommands::mnuFileSaveGraphAs_Click() {
  {
    // Taken before any dialog covers the window.
    frmCapture capture;
    picCapture = capture.CaptureForm(m_window);
  }
  const auto r =
      modMain::ShowSaveDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Save Graph As")), SaveFilter, false);
  if (r == modMain::DialogResult::Chosen) {
    const QString name = cdlFiles.FileName;
    // The format is decided from the file name alone; the filter picked in the dialog is not
    // consulted here.
    switch (clsDataFileWriter::KindForFileName(name)) {
      case clsDataFileWriter::SaveKind::Text:
        WriteGraphToCsvTxt(name, false);
        break;
      case clsDataFileWriter::SaveKind::Bitmap:
        WriteGraphToBMP(name, picCapture);
        break;
      case clsDataFileWriter::SaveKind::Csv:
        WriteGraphToCsvTxt(name, true);
        break;
    }
  } else if (r == modMain::DialogResult::NoFileName) {
    LogError(QStringLiteral("mnuFileSaveGraphAs_Click - no file name was chosen"));
  }
  // Drops the picture on every outcome, so it is not kept in memory between commands.
  picCapture = QPixmap();
}

void clsStripChartFileCommands::WriteGraphToBMP(const QString& path, const QPixmap& picture) {
  const QString fault = modGraphFiles::WriteBitmap(path, picture);
  if (fault.isEmpty()) return;
  LogError(QStringLiteral("WriteGraphToBMP - ") + fault);
  Warn(QStringLiteral("Save Graph As .BMP Error"),
       QStringLiteral("There was an error saving the graph picture to the .bmp file.\r\n\r\n") + fault);
}

void clsStripChartFileCommands::WriteGraphToCsvTxt(const QString& path, bool csv) {
  // Cleared for each run, or a cancel from the previous save would stop this one at its first
  // check.
  boolCancelSave = false;
  // Must come before Show(true), which blocks until the window closes: the tick that writes the
  // file arrives during that wait.
  tmrSave->setEnabled(true);
  boolSaveAsCsv = csv;
  strSaveFileName = path;
  frmSaveFileWait->setShowStatusEllipsis(true);
  frmSaveFileWait->setStatus(QStringLiteral("Saving To File: ") + QFileInfo(path).fileName());
  frmSaveFileWait->setWindowTitle(modProgram::Caption(QStringLiteral("Save To File")));
  // Returns once the writer's tick has closed the window.
  frmSaveFileWait->Show(true);
  frmSaveFileWait->setShowStatusEllipsis(false);
  frmSaveFileWait->CloseWindow();
}

bool clsStripChartFileCommands::KeepSaving() {
  // The zero test comes first because m_sinceYield has not been started before the first yield.
  // After that, a call 14 ms after the last yield skips the events and one at 15 ms runs them.
  if (m_yields == 0 || m_sinceYield.elapsed() >= YieldEveryMs) {
    ++m_yields;
    QApplication::processEvents();
    if (m_yieldHook) m_yieldHook();
    // Restarted after the events and the hook, so time spent in them does not count towards the
    // next interval.
    m_sinceYield.start();
  }
  // Checked on every call, so a Cancel delivered by the events just run already stops the writer
  // with this return.
  return !boolCancelSave;
}

void clsStripChartFileCommands::tmrSave_Timer() {
  // Makes the tick one-shot. Left running, the 1 ms timer could fire again inside KeepSaving's
  // processEvents and start a second write within the first.
  tmrSave->setEnabled(false);
  m_yields = 0;
  // The rows are those of this moment: the owner's appends, a Clear All
  // Axes or a new item list while the file is written do not reach it.
  const clsStripChartExport snapshot = clsStripChartExport::TakeSnapshot(m_model);
  QString fault;
  const auto r = snapshot.Write(strSaveFileName, boolSaveAsCsv,
                                modMain::MakeFileHeader(QString::fromLatin1(clsStripChartExport::FileKind), QString()),
                                [this] { return KeepSaving(); }, &fault);
  // Only a failure is reported; a canceled save closes the wait window without a message.
  if (r == clsStripChartExport::Result::Failed) {
    LogError(QStringLiteral("WriteGraphToCsvTxt - ") + fault);
    Warn(QStringLiteral("Save Graph As Error"),
         QStringLiteral("There was an error saving the graph data to the file.\r\n\r\n") + fault);
  }
  frmSaveFileWait->CloseWindow();
}

void clsStripChartFileCommands::frmSaveFileWait_Canceled() {
  frmSaveFileWait->setStatus(QStringLiteral("Canceling The Save, Please Wait"));
  // Only raises the flag. The window stays open until the writer sees it and tmrSave_Timer closes
  // it.
  boolCancelSave = true;
}

// ---- Print ----

void clsStripChartFileCommands::mnuFilePrintGraph_Click() {
  {
    frmCapture capture;
    picCapture = capture.CaptureForm(m_window);
  }
  // The job goes to the printer chosen in the dialog; the system's default
  // printer is never changed.
  QPrinter printer(QPrinter::HighResolution);
  clsPrinter::UseCurrentPrinter(printer);
  const QString title = QStringLiteral("Print ") + (m_window ? m_window->window()->windowTitle() : QString()) +
                        QStringLiteral(" - ") + modProgram::ProgramTitle;
  int copies = 1;
  if (m_printDialog(m_window, printer, title, copies)) {
    if (m_beforePrint) m_beforePrint(printer);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A missing picture skips the printer altogether and counts as not printed; the test below
    // then picks the matching message.
    const bool printed = !picCapture.isNull() && clsPrinter(printer).PrintPicture(picCapture.toImage(), copies);
    // Restored before any warning, so the message box does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!printed) {
      const QString fault = picCapture.isNull() ? QStringLiteral("There is no picture of the window.")
                                                : QStringLiteral("The printer did not accept the picture.");
      LogError(QStringLiteral("mnuFilePrintGraph_Click - ") + fault);
      Warn(QStringLiteral("Print Graph Error"),
           QStringLiteral("There was an error printing the graph picture.\r\n\r\n") + fault);
    }
  }
  picCapture = QPixmap();
}

// ---- Enable state ----

void clsStripChartFileCommands::SetSaveGraphAsEnabled(bool enabled) {
  mnuFileSaveGraphAs->setEnabled(enabled);
  btnSaveGraphAs->setEnabled(enabled);
  // Sent after both entries are updated, and even when the state is unchanged. It carries no
  // value, so a listener reads the state from the actions.
  emit SaveGraphAsEnabledChange();
}

void clsStripChartFileCommands::SetPrintGraphEnabled(bool enabled) {
  mnuFilePrintGraph->setEnabled(enabled);
  emit PrintGraphEnabledChange();
}
