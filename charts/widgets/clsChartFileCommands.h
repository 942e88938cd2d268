#pragma once
// The File commands every chart window shares: Save ... As (a data file
// the window's job writes, or a bitmap of the window) and Print ... (a
// picture of the window). The data file is written in short slices on a
// 1 ms timer while the modal wait window is up, so Cancel and the owner's
// timers keep running between slices; the chosen file is either replaced
// by the complete export or left as it was. What the windows differ in,
// their texts and which extensions give which file, is their row of
// ChartFileTexts.
#include "charts/IChartExportJob.h"
#include "charts/widgets/modGraphFiles.h"
#include "common/clsErrorLog.h"
#include "common/modMain.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class clsXTimer;
class frmWaitCancel;

struct ChartFileTexts {
  QString strFormName;  // names the window in logged failures
  QString strFileKind;  // the header block's kind line
  QString strSaveFilter;
  // Whether ".txt" gives aligned text; otherwise every name that is not a
  // bitmap gives a comma-separated file.
  bool boolTextFiles = true;
  // The wait window's title names the file; its status shows the moving
  // ellipsis.
  bool boolWaitTitleNamesFile = false;
  // The title ends in the program's title and the company's name, or the
  // program's title alone.
  bool boolWaitTitleCompany = true;
  bool boolStatusEllipsis = true;
  // The writers named in logged failures, and the data file's box.
  QString strDataWriter;
  QString strBitmapWriter;
  QString strDataErrorHeading;
  QString strDataErrorText;
  // The bitmap's box puts the failure's number before its text.
  bool boolBitmapErrorNumber = false;
  // Empty: "Print " + the window's title + " - " + the program's title.
  QString strPrintTitle;
  bool boolBusyFromCapture = false;

  // The strip chart's and the X-Y plots' rows; the Smith chart has its own.
  static ChartFileTexts StripChart();
  static ChartFileTexts XYPlot(const QString& strFormName, const QString& strFileKind);
  // A comma-separated file only, its wait window titled with the file's
  // name and no moving ellipsis: the Smith chart's and the scope's start.
  static ChartFileTexts CsvOnly(const QString& strFormName, const QString& strDataWriter,
                                const QString& strDataErrorHeading, const QString& strDataErrorText);
};

class clsChartFileCommands : public QObject {
  Q_OBJECT
 public:
  using PrintDialog = modGraphFiles::PrintDialog;
  // The job that writes path when a save starts; the snapshot it holds is
  // taken in this call.
  using JobSource = std::function<std::unique_ptr<IChartExportJob>(const QString& path, bool boolCsv)>;

  // window is what the bitmap and the print show and what dialogs centre on.
  clsChartFileCommands(ChartFileTexts texts, JobSource jobs, QWidget* window, QObject* parent = nullptr);
  ~clsChartFileCommands() override;

  void SetErrorLogObj(ErrorLogPtr log) { m_log.Set(std::move(log)); }
  // Tests point the print dialog at a PDF file; nullptr restores QPrintDialog.
  void SetPrintDialog(PrintDialog dialog) { m_print.dialog = std::move(dialog); }
  // Called with the printer after the dialog, before printing (tests).
  void SetBeforePrint(std::function<void(QPrinter&)> hook) { m_print.beforePrint = std::move(hook); }

  void mnuFileSaveGraphAs_Click();
  void mnuFilePrintGraph_Click();
  // Arms the writer and shows the wait window; returns when it ended, or
  // once the owner released this object from inside the wait.
  void WriteGraphToCsvTxt(const QString& path, bool csv);
  void WriteGraphToBMP(const QString& path, const QPixmap& picture);
  // Ends a data-file save under way at once (the window closes or
  // unloads): the writer stops, the chosen file keeps what it held and the
  // wait window closes. Nothing happens when no save runs.
  void StopSave();
  bool Saving() const { return m_job != nullptr; }

  frmWaitCancel* frmSaveFileWait = nullptr;
  clsXTimer* tmrSave = nullptr;
  modMain::DialogState cdlFiles;

  // Job steps one slice runs at most (0: only the slice's time bounds it),
  // and how many slices the last save took (tests).
  void SetStepsPerSlice(int n) { m_stepsPerSlice = n; }
  int Slices() const { return m_slices; }
  // Runs after each slice (tests: appends, clears, cancels meanwhile).
  void SetSliceHook(std::function<void()> hook) { m_sliceHook = std::move(hook); }
  // Called with each status the wait window shows (tests).
  void SetStatusHook(std::function<void(const QString&)> hook) { m_statusHook = std::move(hook); }

 public slots:
  void tmrSave_Timer();
  void frmSaveFileWait_Canceled();

 private:
  void LogError(const QString& text);
  void Warn(const QString& heading, const QString& text);
  void SetStatus(const QString& text);
  void Finish();

  ChartFileTexts m_texts;
  JobSource m_jobs;
  QWidget* m_window;
  clsErrorLogRef m_log;
  modGraphFiles::PrintRequest m_print;
  std::function<void()> m_sliceHook;
  std::function<void(const QString&)> m_statusHook;
  QString strSaveFileName;
  bool boolCancelSave = false;
  int m_stepsPerSlice = 0;
  int m_slices = 0;
  std::unique_ptr<IChartExportJob> m_job;
  QPointer<frmWaitCancel> m_wait;  // a child of the window, which may go first
};
