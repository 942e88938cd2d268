#pragma once
// The terminal window's File menu commands other than sending: starting and
// stopping the terminal log, saving the terminal, the history or the
// history's selection, printing the terminal or the history, and converting
// an Intel hex file to a binary file. The window hands in the texts (and
// forces its history refresh through the functions it passes); this object
// shows the dialogs, writes the files and keeps the logging state.
//
// Files are never lost to a failed write: saves replace a file whole once
// the new content is complete; a log replaces an old file of its name only
// once it could be written (clsTerminalLogFile); the binary file of a
// conversion is written only from a complete, checked conversion.
#include "common/clsErrorLog.h"
#include "common/modMain.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class IPrintDialogService;
class QWidget;
class clsScreenEngine;
class clsTerminalLogFile;

class clsTerminalFileCommands : public QObject {
  Q_OBJECT
 public:
  using TextFn = std::function<QString()>;
  // The gap fill of converted binary files: erased flash.
  static constexpr quint8 HexToBinFillByte = 0xFF;

  explicit clsTerminalFileCommands(QWidget* parentWindow, QObject* parent = nullptr);
  ~clsTerminalFileCommands() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  // The engine that mirrors the screen into the log. Not owned.
  void setScreenEngine(clsScreenEngine* objEngine);
  // The window's cdlFiles state (shared with Send Text File). Not owned;
  // nullptr uses a state of this object's own.
  void setFileDialogState(modMain::DialogState* objFiles);
  // Not owned; nullptr uses the real print dialog.
  void setPrintDialogService(IPrintDialogService* objService);

  // ---- Logging ----
  bool Logging() const { return m_logging; }
  QString LogFileTitle() const { return m_logTitle; }
  // Status panel 2: "Logging Started: "<title>"" or "Logging Stopped".
  QString LoggingStatusText() const;
  void StartLogging();
  void StopLogging();

  // ---- Saving ----
  void SaveTerminalAs(const QString& strTerminalText);
  // fnRefreshedHistory forces the history refresh and gives the pane's text.
  void SaveHistoryAs(const TextFn& fnRefreshedHistory);
  void SaveSelectedHistoryAs(const QString& strSelectedText);

  // ---- Printing (any failure or cancel ends silently) ----
  void PrintTerminal(const QString& strTerminalText);
  // strSelectedText is the selection when the command was chosen.
  void PrintHistory(const QString& strSelectedText, const TextFn& fnRefreshedHistory);

  // ---- Hex to binary ----
  void HexToBin();
  modMain::DialogState& HexFilesDialog() { return cdlHexFiles; }
  modMain::DialogState& BinFilesDialog() { return cdlBinFiles; }

 signals:
  // The logging state changed: the window runs UpdateLoggingControls.
  void LoggingChanged();

 public slots:
  void objScreenEngine_TerminalLogFailed(const QString& strError);

 private:
  void Save(const QString& strTitle, const QString& strHandler, const TextFn& fnText);
  void Warn(const QString& strTitle, const QString& strText);
  void LogLine(const QString& strHandler, const QString& strDescription);
  void EndLog();

  QPointer<QWidget> m_parentWindow;
  QPointer<clsScreenEngine> m_engine;
  clsErrorLogRef m_errorLog;
  IPrintDialogService* m_printDialogs = nullptr;
  modMain::DialogState m_ownFiles;
  modMain::DialogState* cdlFiles = &m_ownFiles;
  modMain::DialogState cdlHexFiles;
  modMain::DialogState cdlBinFiles;

  bool m_logging = false;
  QString m_logTitle;
  std::unique_ptr<clsTerminalLogFile> m_logFile;
};
