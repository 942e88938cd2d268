#pragma once
// The strip chart's File commands: Save Strip Chart As (a data file of the
// active axes, comma-separated or aligned text, or a bitmap of the window)
// and Print Strip Chart (a picture of the window), with the entries' enable
// state and the events that tell the owner about it. The strip chart
// window holds one and puts its actions into its menu and toolbar; the
// entries follow the model's own enable events, so the window need not
// relay them.
#include "common/clsErrorLog.h"
#include "common/modMain.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QAction;
class QPrinter;
class QWidget;
class clsStripChartModel;
class clsXTimer;
class frmWaitCancel;

class clsStripChartFileCommands : public QObject {
  Q_OBJECT
 public:
  // Shows the print dialog on printer with its title; true when the user
  // chose to print, with the number of copies in copies.
  using PrintDialog = std::function<bool(QWidget* parent, QPrinter& printer, const QString& title, int& copies)>;

  // window is what the bitmap and the print show and what dialogs centre on.
  clsStripChartFileCommands(clsStripChartModel& model, QWidget* window, QObject* parent = nullptr);
  ~clsStripChartFileCommands() override;

  void SetErrorLogObj(ErrorLogPtr log) { m_log.Set(std::move(log)); }
  // Tests point the print dialog at a PDF file; nullptr restores QPrintDialog.
  void SetPrintDialog(PrintDialog dialog);
  // Called with the printer after the dialog, before printing (tests).
  void SetBeforePrint(std::function<void(QPrinter&)> hook) { m_beforePrint = std::move(hook); }

  void mnuFileSaveGraphAs_Click();
  void mnuFilePrintGraph_Click();
  void WriteGraphToCsvTxt(const QString& path, bool csv);
  void WriteGraphToBMP(const QString& path, const QPixmap& picture);
  void SetSaveGraphAsEnabled(bool enabled);
  void SetPrintGraphEnabled(bool enabled);

  // File > "&Save Strip Chart As..." (Ctrl+H) and "&Print Strip Chart..."
  // (Ctrl+P); the toolbar button "savegraphas" uses its own action.
  QAction* mnuFileSaveGraphAs = nullptr;
  QAction* mnuFilePrintGraph = nullptr;
  QAction* btnSaveGraphAs = nullptr;
  frmWaitCancel* frmSaveFileWait = nullptr;
  clsXTimer* tmrSave = nullptr;
  QPixmap picCapture;
  modMain::DialogState cdlFiles;

  // How many times the writer let the window's events run (tests).
  int SaveYields() const { return m_yields; }
  // Runs inside each yield of the writer, after the events (tests).
  void SetSaveYieldHook(std::function<void()> hook) { m_yieldHook = std::move(hook); }

 signals:
  void SaveGraphAsEnabledChange();
  void PrintGraphEnabledChange();

 public slots:
  void tmrSave_Timer();
  void frmSaveFileWait_Canceled();

 private:
  void LogError(const QString& text);
  void Warn(const QString& heading, const QString& text);
  bool KeepSaving();

  clsStripChartModel& m_model;
  QWidget* m_window;
  clsErrorLogRef m_log;
  PrintDialog m_printDialog;
  std::function<void(QPrinter&)> m_beforePrint;
  std::function<void()> m_yieldHook;
  bool boolSaveAsCsv = true;
  QString strSaveFileName;
  bool boolCancelSave = false;
  int m_yields = 0;
  QElapsedTimer m_sinceYield;
  QPointer<frmWaitCancel> m_wait;  // a child of the window, which may go first
};
