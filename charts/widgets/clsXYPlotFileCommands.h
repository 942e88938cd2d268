#pragma once
// The X-Y plots' File commands: Save ... As (a data file of the ticked
// series, comma-separated or aligned text, or a bitmap of the window) and
// Print ... (a picture of the window). The data file is written from a
// snapshot in short slices of a 1 ms timer while the modal wait window is
// up, so Cancel and the owner's timers keep running between slices and the
// GUI never stalls in one long tick. The chosen file is either replaced
// by the complete export or left as it was.
#include "charts/clsXYPlotExport.h"
#include "common/clsErrorLog.h"
#include "common/modMain.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class clsXTimer;
class frmWaitCancel;

class clsXYPlotFileCommands : public QObject {
  Q_OBJECT
 public:
  // Shows the print dialog on printer with its title; true when the user
  // chose to print, with the number of copies in copies.
  using PrintDialog = std::function<bool(QWidget* parent, QPrinter& printer, const QString& title, int& copies)>;
  using SnapshotSource = std::function<clsXYPlotExport()>;

  // window is what the bitmap and the print show and what dialogs centre
  // on; snapshot gives the ticked series when a save starts.
  clsXYPlotFileCommands(const XYExportRules& rules, SnapshotSource snapshot, QWidget* window,
                        QObject* parent = nullptr);
  ~clsXYPlotFileCommands() override;

  void SetErrorLogObj(ErrorLogPtr log) { m_log.Set(std::move(log)); }
  void SetPrintDialog(PrintDialog dialog);
  void SetBeforePrint(std::function<void(QPrinter&)> hook) { m_beforePrint = std::move(hook); }

  void mnuFileSaveGraphAs_Click();
  void mnuFilePrintGraph_Click();
  void WriteGraphToCsvTxt(const QString& path, bool csv);
  void WriteGraphToBMP(const QString& path, const QPixmap& picture);
  // Stops a save under way (the window unloads): the old file stays.
  void StopSave();

  frmWaitCancel* frmSaveFileWait = nullptr;
  clsXTimer* tmrSave = nullptr;
  QPixmap picCapture;
  modMain::DialogState cdlFiles;

  // Series positions one slice writes at most, and how many slices the
  // last save took (tests).
  void SetPositionsPerSlice(qint64 n) { m_perSlice = n; }
  int Slices() const { return m_slices; }
  // Runs after each slice (tests: appends, clears, cancels meanwhile).
  void SetSliceHook(std::function<void()> hook) { m_sliceHook = std::move(hook); }

 public slots:
  void tmrSave_Timer();
  void frmSaveFileWait_Canceled();

 private:
  void LogError(const QString& text);
  void Warn(const QString& heading, const QString& text);
  void Finish();

  XYExportRules m_rules;
  SnapshotSource m_snapshotSource;
  QWidget* m_window;
  clsErrorLogRef m_log;
  PrintDialog m_printDialog;
  std::function<void(QPrinter&)> m_beforePrint;
  std::function<void()> m_sliceHook;
  bool boolSaveAsCsv = true;
  QString strSaveFileName;
  bool boolCancelSave = false;
  qint64 m_perSlice = 20000;
  int m_slices = 0;
  std::unique_ptr<clsXYPlotExport> m_snapshot;
  std::unique_ptr<clsXYPlotExport::Job> m_job;
  QPointer<frmWaitCancel> m_wait;
};
