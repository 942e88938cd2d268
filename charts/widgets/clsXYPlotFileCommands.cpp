/*
 * Saving a data file is spread over methods that share m_snapshot, m_job and boolCancelSave.
 * WriteGraphToCsvTxt builds the job and then blocks in the modal wait window, whose event loop
 * lets tmrSave_Timer write one slice per tick. Finish, reached from the last slice or from
 * StopSave, closes that window and so lets WriteGraphToCsvTxt return. Bitmaps and prints are done
 * in one go from a capture taken before any dialog opens. Failures are logged and also shown in a
 * warning box.
 */
#include "charts/widgets/clsXYPlotFileCommands.h"
#include "charts/widgets/modGraphFiles.h"

#include "charts/clsDataFileWriter.h"
#include "common/clsPrinter.h"
#include "common/clsXTimer.h"
#include "common/frmCapture.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>

namespace {
// The filter only steers the dialog; what gets written follows the chosen file name, through
// KindForFileName.
const QString SaveFilter = QStringLiteral(
    "Comma Separated Value (*.csv)|*.csv|Text File (*.txt)|*.txt|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*");
// One slice ends after this long even with positions left, so the wait
// window's Cancel and the owner's timers answer at once.
constexpr qint64 SliceMs = 10;

}  // namespace

clsXYPlotFileCommands::clsXYPlotFileCommands(const XYExportRules& rules, SnapshotSource snapshot, QWidget* window,
                                             QObject* parent)
    : QObject(parent),
      m_rules(rules),
      m_snapshotSource(std::move(snapshot)),
      m_window(window),
      m_printDialog(modGraphFiles::ShowPrintDialog) {
  // One tick writes one slice. The timer stays off until WriteGraphToCsvTxt has a job for it.
  tmrSave = new clsXTimer(this);
  tmrSave->setInterval(1);
  connect(tmrSave, &clsXTimer::Tick, this, &clsXYPlotFileCommands::tmrSave_Timer);
  frmSaveFileWait = new frmWaitCancel(m_window);
  // The wait window is a child of m_window, which may delete it first. This guarded pointer then
  // turns null, and the destructor does not delete it a second time.
  m_wait = frmSaveFileWait;
  connect(frmSaveFileWait, &frmWaitCancel::Canceled, this, &clsXYPlotFileCommands::frmSaveFileWait_Canceled);
}

clsXYPlotFileCommands::~clsXYPlotFileCommands() {
  StopSave();
  if (m_wait) {
    m_wait->Unload();
    delete m_wait.data();
  }
}

void clsXYPlotFileCommands::SetPrintDialog(PrintDialog dialog) {
  // An empty function puts the standard print dialog back, so m_printDialog can be called without
  // a check.
  m_printDialog = dialog ? std::move(dialog) : PrintDialog(modGraphFiles::ShowPrintDialog);
}

void clsXYPlotFileCommands::LogError(const QString& text) { m_log.LogError(m_rules.strFormName + ": " + text); }

void clsXYPlotFileCommands::Warn(const QString& heading, const QString& text) {
  modDialogs::Service().MessageBox(m_window, IDialogService::Icon::Warning, modProgram::BoxTitle(heading), text);
}

// ---- Save ----

void clsXYPlotFileCommands::mnuFileSaveGraphAs_Click() {
  {
    // Taken before any dialog covers the window.
    frmCapture capture;
    // The capture object ends with this block; only the picture is kept for the bitmap case.
    picCapture = capture.CaptureForm(m_window);
  }
  const auto r =
      modMain::ShowSaveDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Save Graph As")), SaveFilter, false);
  if (r == modMain::DialogResult::Chosen) {
    const QString name = cdlFiles.FileName;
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
  // Dropped on every path, as a full window picture is large and the next command takes its own.
  picCapture = QPixmap();
}

void clsXYPlotFileCommands::WriteGraphToBMP(const QString& path, const QPixmap& picture) {
  const QString fault = modGraphFiles::WriteBitmap(path, picture);
  if (fault.isEmpty()) return;
  LogError(QStringLiteral("WriteGraphToBMP - ") + fault);
  Warn(QStringLiteral("Save Graph As .BMP Error"),
       QStringLiteral("There was an error saving the graph picture to the .bmp file.\r\n\r\n") + fault);
}

void clsXYPlotFileCommands::WriteGraphToCsvTxt(const QString& path, bool csv) {
  boolCancelSave = false;
  // Has to be zero here: tmrSave_Timer starts the job on the slice it counts as 1, and a leftover
  // count would skip Start.
  m_slices = 0;
  boolSaveAsCsv = csv;
  strSaveFileName = path;
  // The rows are those of this moment: the owner's appends, a new item
  // list or Clear All Axes while the file is written do not reach it.
  m_snapshot = std::make_unique<clsXYPlotExport>(m_snapshotSource());
  m_job = std::make_unique<clsXYPlotExport::Job>(*m_snapshot, path, csv);
  tmrSave->setEnabled(true);
  frmSaveFileWait->setShowStatusEllipsis(true);
  frmSaveFileWait->setStatus(QStringLiteral("Saving To File: ") + QFileInfo(path).fileName());
  frmSaveFileWait->setWindowTitle(modProgram::Caption(QStringLiteral("Save To File")));
  // Returns once the last slice has closed the window.
  frmSaveFileWait->Show(true);
  frmSaveFileWait->setShowStatusEllipsis(false);
  frmSaveFileWait->CloseWindow();
}

void clsXYPlotFileCommands::tmrSave_Timer() {
  // A tick can still come in after Finish has dropped the job; it only switches the timer off.
  if (!m_job) {
    tmrSave->setEnabled(false);
    return;
  }
  ++m_slices;
  clsXYPlotExport::Result r = clsXYPlotExport::Result::Running;
  // Start writes under the file header built from the plot's file kind. If it does not return
  // Running, the loop below is skipped and the result is handled in this same tick.
  if (m_slices == 1) r = m_job->Start(modMain::MakeFileHeader(m_rules.strFileKind, QString()));
  QElapsedTimer slice;
  slice.start();
  // Cancel arrives as an event between slices; the writer still asks after
  // every series position, so the first one of the next slice sees it.
  const qint64 end = m_job->PositionsDone() + m_perSlice;
  // A slice ends at its position quota or after SliceMs, whichever comes first. With the default
  // quota of 20000 and full steps of 500, that is at most 40 steps; a quota of 1200 gives 500, 500
  // and 200.
  while (r == clsXYPlotExport::Result::Running) {
    const qint64 left = end - m_job->PositionsDone();
    if (left <= 0 || slice.elapsed() >= SliceMs) break;
    r = m_job->Step(std::min<qint64>(left, 500), [this] { return boolCancelSave; });
  }
  if (m_sliceHook) m_sliceHook();
  if (r == clsXYPlotExport::Result::Running) return;
  if (r == clsXYPlotExport::Result::Failed) {
    // Stopped before the message box, whose event loop would otherwise let the timer tick again on
    // the failed job.
    tmrSave->setEnabled(false);
    const QString fault = m_job->Fault();
    LogError(QStringLiteral("WriteGraphToCsvTxt - ") + fault);
    Warn(QStringLiteral("Save Graph As Error"),
         QStringLiteral("There was an error saving the graph data to the file.\r\n\r\n") + fault);
  }
  // Reached by each result other than Running; a canceled save thus ends here without a message.
  Finish();
}

void clsXYPlotFileCommands::Finish() {
  tmrSave->setEnabled(false);
  // The job was built on *m_snapshot, so it has to go before the snapshot does.
  m_job.reset();
  m_snapshot.reset();
  if (frmSaveFileWait) frmSaveFileWait->CloseWindow();
}

void clsXYPlotFileCommands::StopSave() {
  if (!m_job) return;
  // Destroying the job drops its temporary file: the target stays as it was.
  Finish();
}

void clsXYPlotFileCommands::frmSaveFileWait_Canceled() {
  frmSaveFileWait->setStatus(QStringLiteral("Canceling The Save, Please Wait"));
  // Only raises the flag. The next Step asks for it and ends the job, and Finish then closes the
  // window.
  boolCancelSave = true;
}

// ---- Print ----

void clsXYPlotFileCommands::mnuFilePrintGraph_Click() {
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
    // The null test comes first, so a failed capture never reaches the printer and gets its own
    // fault text below.
    const bool printed = !picCapture.isNull() && clsPrinter(printer).PrintPicture(picCapture.toImage(), copies);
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
