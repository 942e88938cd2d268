#pragma once
// The Smith chart's File commands: Save Smith Chart As (the data file of
// the shown channels, or a bitmap of the window for a ".bmp" name) and
// Print Smith Chart (a picture of the window). The data file is written in
// steps of 64 rows from the window's event loop while the modal wait
// window shows, so Cancel and the owner's timers keep running; the chosen
// file is replaced only by a complete file.
#include "common/clsErrorLog.h"
#include "common/modMain.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class clsSmithChartStore;
class clsSmithCsvExport;
class clsXTimer;
class frmWaitCancel;

class clsSmithChartFileCommands : public QObject {
  Q_OBJECT
 public:
  using PrintDialog = std::function<bool(QWidget* parent, QPrinter& printer, const QString& title, int& copies)>;
  using ShownChannels = std::function<std::array<bool, 4>()>;

  clsSmithChartFileCommands(const clsSmithChartStore& store, ShownChannels shown, QWidget* window,
                            QObject* parent = nullptr);
  ~clsSmithChartFileCommands() override;

  // The window's debug log, or nullptr for a private one.
  void SetErrorLog(clsErrorLog* log) { m_log = log; }
  // Tests point the print dialog at a PDF file; nullptr restores QPrintDialog.
  void SetPrintDialog(PrintDialog dialog);
  // Called with each status the wait window shows (tests).
  void SetStatusHook(std::function<void(const QString&)> hook) { m_statusHook = std::move(hook); }

  void mnuFileSaveGraphAs_Click();
  void mnuFilePrintGraph_Click();
  // Arms the writer and shows the wait window; returns when it ended.
  void WriteGraphToCsv(const QString& path);
  void WriteGraphToBmp(const QString& path, const QPixmap& picture);
  // Ends a data-file save under way at once (the window closes or
  // unloads): the writer stops, the chosen file keeps what it held and the
  // wait window closes. Nothing happens when no save runs.
  void StopSave();

  frmWaitCancel* frmSaveFileWait = nullptr;
  clsXTimer* tmrSaveFile = nullptr;
  QPixmap picCapture;
  modMain::DialogState cdlFiles;

 public slots:
  void tmrSaveFile_Timer();
  void frmSaveFileWait_Canceled();

 private:
  void WriteSteps();
  void EndSave();
  void SetStatus(const QString& text);
  void LogError(const QString& text);
  void Warn(const QString& heading, const QString& text);

  const clsSmithChartStore& m_store;
  ShownChannels m_shown;
  QWidget* m_window;
  clsErrorLog* m_log = nullptr;
  std::unique_ptr<clsErrorLog> m_privateLog;
  PrintDialog m_printDialog;
  std::function<void(const QString&)> m_statusHook;
  QString strSaveFileName;
  bool boolCancelSave = false;
  bool m_saving = false;
  std::unique_ptr<clsSmithCsvExport> m_export;
  QPointer<frmWaitCancel> m_wait;
};
