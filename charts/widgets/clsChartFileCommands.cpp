#include "charts/widgets/clsChartFileCommands.h"

#include "charts/clsDataFileWriter.h"
#include "charts/clsStripChartExport.h"
#include "common/clsXTimer.h"
#include "common/frmCapture.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {
// One slice ends after this long even with work left, so the wait window's
// Cancel and the owner's timers answer at once.
constexpr qint64 SliceMs = 10;

}  // namespace

ChartFileTexts ChartFileTexts::StripChart() {
  return XYPlot(QStringLiteral("frmStripChart"), QString::fromLatin1(clsStripChartExport::FileKind));
}

ChartFileTexts ChartFileTexts::XYPlot(const QString& strFormName, const QString& strFileKind) {
  ChartFileTexts t;
  t.strFormName = strFormName;
  t.strFileKind = strFileKind;
  t.strSaveFilter = QStringLiteral(
      "Comma Separated Value (*.csv)|*.csv|Text File (*.txt)|*.txt|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*");
  t.strDataWriter = QStringLiteral("WriteGraphToCsvTxt");
  t.strBitmapWriter = QStringLiteral("WriteGraphToBMP");
  t.strDataErrorHeading = QStringLiteral("Save Graph As Error");
  t.strDataErrorText = QStringLiteral("There was an error saving the graph data to the file.\r\n\r\n");
  return t;
}

ChartFileTexts ChartFileTexts::CsvOnly(const QString& strFormName, const QString& strDataWriter,
                                       const QString& strDataErrorHeading, const QString& strDataErrorText) {
  ChartFileTexts t;
  t.strFormName = strFormName;
  t.boolTextFiles = false;
  t.boolWaitTitleNamesFile = true;
  t.boolStatusEllipsis = false;
  t.strDataWriter = strDataWriter;
  t.strDataErrorHeading = strDataErrorHeading;
  t.strDataErrorText = strDataErrorText;
  return t;
}

clsChartFileCommands::clsChartFileCommands(ChartFileTexts texts, JobSource jobs, QWidget* window, QObject* parent)
    : QObject(parent), m_texts(std::move(texts)), m_jobs(std::move(jobs)), m_window(window) {
  m_print.strErrorHeading = QStringLiteral("Print Graph Error");
  m_print.strErrorText = QStringLiteral("There was an error printing the graph picture.\r\n\r\n");
  m_print.boolBusyFromCapture = m_texts.boolBusyFromCapture;
  m_print.logFault = [this](const QString& fault) {
    LogError(QStringLiteral("mnuFilePrintGraph_Click - ") + fault);
  };
  tmrSave = new clsXTimer(this);
  tmrSave->setInterval(1);
  connect(tmrSave, &clsXTimer::Tick, this, &clsChartFileCommands::tmrSave_Timer);
  frmSaveFileWait = new frmWaitCancel(m_window);
  m_wait = frmSaveFileWait;
  connect(frmSaveFileWait, &frmWaitCancel::Canceled, this, &clsChartFileCommands::frmSaveFileWait_Canceled);
}

clsChartFileCommands::~clsChartFileCommands() {
  tmrSave->setEnabled(false);
  m_job.reset();
  if (m_wait) {
    m_wait->Unload();
    delete m_wait.data();
  }
}

void clsChartFileCommands::LogError(const QString& text) { m_log.LogError(m_texts.strFormName + ": " + text); }

void clsChartFileCommands::Warn(const QString& heading, const QString& text) {
  modDialogs::Service().MessageBox(m_window, IDialogService::Icon::Warning, modProgram::BoxTitle(heading), text);
}

void clsChartFileCommands::SetStatus(const QString& text) {
  if (m_wait) m_wait->setStatus(text);
  if (m_statusHook) m_statusHook(text);
}

// ---- Save ----

void clsChartFileCommands::mnuFileSaveGraphAs_Click() {
  QPixmap picture;
  {
    // Taken before any dialog covers the window.
    frmCapture capture;
    picture = capture.CaptureForm(m_window);
  }
  // The old file is never emptied here: the writers replace it only with a
  // complete file.
  // An exit while the dialog is up may release this object with the window.
  const auto r = modMain::ShowSaveDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Save Graph As")),
                                         m_texts.strSaveFilter, false, this);
  if (r == modMain::DialogResult::Chosen) {
    const QString name = cdlFiles.FileName;
    switch (clsDataFileWriter::KindForFileName(name)) {
      case clsDataFileWriter::SaveKind::Bitmap:
        WriteGraphToBMP(name, picture);
        break;
      case clsDataFileWriter::SaveKind::Text:
        WriteGraphToCsvTxt(name, !m_texts.boolTextFiles);
        break;
      case clsDataFileWriter::SaveKind::Csv:
        WriteGraphToCsvTxt(name, true);
        break;
    }
  } else if (r == modMain::DialogResult::NoFileName) {
    LogError(QStringLiteral("mnuFileSaveGraphAs_Click - no file name was chosen"));
  }
}

void clsChartFileCommands::WriteGraphToBMP(const QString& path, const QPixmap& picture) {
  int number = 0;
  const QString fault = modGraphFiles::WriteBitmap(path, picture, &number);
  if (fault.isEmpty()) return;
  LogError(m_texts.strBitmapWriter + QStringLiteral(" - ") + fault);
  const QString numbered = m_texts.boolBitmapErrorNumber ? QString::number(number) + QStringLiteral(": ") : QString();
  Warn(QStringLiteral("Save Graph As .BMP Error"),
       QStringLiteral("There was an error saving the graph picture to the .bmp file.\r\n\r\n") + numbered + fault);
}

void clsChartFileCommands::WriteGraphToCsvTxt(const QString& path, bool csv) {
  if (m_job) {
    LogError(m_texts.strDataWriter + QStringLiteral(" - a save is already under way; ") + path +
             QStringLiteral(" was not written"));
    return;
  }
  boolCancelSave = false;
  m_slices = 0;
  strSaveFileName = path;
  m_job = m_jobs(path, csv);
  if (!m_job) {
    LogError(m_texts.strDataWriter + QStringLiteral(" - this window writes no data file"));
    return;
  }
  if (!m_wait) {
    // The window that showed the wait went first: nothing can be waited on.
    LogError(m_texts.strDataWriter + QStringLiteral(" - the window has closed; ") + path +
             QStringLiteral(" was not written"));
    m_job.reset();
    return;
  }
  const QString name = QFileInfo(path).fileName();
  tmrSave->setEnabled(true);
  if (m_texts.boolStatusEllipsis) m_wait->setShowStatusEllipsis(true);
  SetStatus(QStringLiteral("Saving To File: ") + name);
  const QString title =
      m_texts.boolWaitTitleNamesFile ? QStringLiteral("Save To File - ") + name : QStringLiteral("Save To File");
  m_wait->setWindowTitle(m_texts.boolWaitTitleCompany ? modProgram::Caption(title)
                                                      : title + QStringLiteral(" - ") + modProgram::ProgramTitle);
  // Returns once the last slice has closed the window, or once the owner
  // released this object from inside the wait (an exit asked for
  // meanwhile unloads the chart): then nothing of it is touched again.
  const QPointer<clsChartFileCommands> alive(this);
  m_wait->Show(true);
  if (!alive) return;
  if (m_wait) m_wait->setShowStatusEllipsis(false);
  Finish();
}

void clsChartFileCommands::tmrSave_Timer() {
  if (!m_job) {
    tmrSave->setEnabled(false);
    return;
  }
  ++m_slices;
  ExportResult r = ExportResult::Running;
  if (m_slices == 1) r = m_job->Start(modMain::MakeFileHeader(m_texts.strFileKind, QString()));
  QElapsedTimer slice;
  slice.start();
  const auto canceled = [this] { return boolCancelSave; };
  // Cancel arrives as an event between slices, or from a status shown
  // within one; the job asks at every place it may stop.
  for (int steps = 0; r == ExportResult::Running; ++steps) {
    if ((m_stepsPerSlice > 0 && steps >= m_stepsPerSlice) || slice.elapsed() >= SliceMs) break;
    r = m_job->Step(canceled);
    if (r != ExportResult::Running) break;
    const QString status = m_job->Status();
    if (!status.isEmpty()) SetStatus(status);
    if (!m_job) return;  // stopped with the window
  }
  if (m_sliceHook) {
    const QPointer<clsChartFileCommands> alive(this);
    m_sliceHook();
    if (!alive) return;
  }
  if (!m_job) return;
  if (r == ExportResult::Running) return;
  if (r == ExportResult::Failed) {
    const QString fault = m_job->Fault();
    tmrSave->setEnabled(false);
    LogError(m_texts.strDataWriter + QStringLiteral(" - ") + fault);
    // The box runs its own loop, in which an exit may release this object.
    const QPointer<clsChartFileCommands> alive(this);
    Warn(m_texts.strDataErrorHeading, m_texts.strDataErrorText + fault);
    if (!alive) return;
  }
  Finish();
}

void clsChartFileCommands::Finish() {
  tmrSave->setEnabled(false);
  // Destroying an unfinished job drops its temporary file: the target stays
  // as it was.
  m_job.reset();
  if (m_wait) m_wait->CloseWindow();
}

void clsChartFileCommands::StopSave() {
  if (!m_job) return;
  boolCancelSave = true;
  LogError(m_texts.strDataWriter + QStringLiteral(" - the window closed during the save; ") + strSaveFileName +
           QStringLiteral(" was left as it was"));
  Finish();
}

void clsChartFileCommands::frmSaveFileWait_Canceled() {
  SetStatus(QStringLiteral("Canceling The Save, Please Wait"));
  boolCancelSave = true;
}

// ---- Print ----

void clsChartFileCommands::mnuFilePrintGraph_Click() {
  m_print.strDialogTitle = !m_texts.strPrintTitle.isEmpty()
                               ? m_texts.strPrintTitle
                               : QStringLiteral("Print ") + (m_window ? m_window->window()->windowTitle() : QString()) +
                                     QStringLiteral(" - ") + modProgram::ProgramTitle;
  modGraphFiles::PrintWindowPicture(m_window, m_print);
}
