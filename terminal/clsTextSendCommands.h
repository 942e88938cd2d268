#pragma once
// The terminal window's Send Text File and Paste commands: a port check,
// the file choice (Send Text File), then the modal progress window, inside
// whose loop a one-shot timer reads the text and sends it in chunks with the
// configured pause. Cancel on the progress window ends the running pause and
// the send. The progress window and SendTextWithDelays also serve the
// terminal-port DSP download, which shows the window itself.
//
// A send that the channel stops taking (the port closed) or whose channel
// the owner replaced ends there and shows the command's error box with how
// much was sent. Only one send runs at a time; a command chosen while one
// runs does nothing. At unload, setUnloading(true) ends a running send at
// once and closes the progress window.
#include "common/clsErrorLog.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modMain.h"
#include "terminal/clsTextSender.h"

#include <QObject>
#include <QPointer>
#include <functional>

class ITransmitOptions;
class QTimer;
class QWidget;

class clsTextSendCommands : public QObject {
  Q_OBJECT
 public:
  // A text file is held whole in memory while it goes out; a larger one is
  // refused (at 8 characters a millisecond it would take some nine hours).
  static constexpr qint64 MaxSendFileBytes = qint64(256) * 1024 * 1024;

  // parentWindow (may be nullptr) parents the boxes, and the progress
  // window when none is given; a given one stays its owner's.
  explicit clsTextSendCommands(QWidget* parentWindow, frmWaitCancelProgress* objProgress = nullptr,
                               QObject* parent = nullptr);
  ~clsTextSendCommands() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  // The terminal channel, lent by the window; may be replaced at any time.
  void setIOChannelObj(IIOChannel* objChannel);
  // Not owned; read at each send. nullptr reads the stored defaults.
  void setTransmitOptions(const ITransmitOptions* objOptions);
  // The window's file dialog state (shared with its logging and save
  // dialogs). Not owned; nullptr uses a state of this object's own.
  void setFileDialogState(modMain::DialogState* objFiles);
  // Whether the terminal pane is the window's active control (Paste sends
  // only then). Unset: always.
  void setTerminalPaneActiveFn(std::function<bool()> fnActive);
  void setUnloading(bool boolUnloading);

  frmWaitCancelProgress* SendProgress() const { return frmSendProgress; }
  clsTextSender& Sender() { return m_sender; }
  // A send command is under way or a send runs.
  bool Busy() const { return m_commandRunning || m_sender.Busy(); }
  clsTextSender::enmSendResult SendTextWithDelays(const QString& strText, bool boolSendLineFeeds,
                                                  qint32 lngChunkSize, double curSecondsDelay);

 public slots:
  void mnuFileSendTextFile_Click();
  void tmrSendTextFile_Timer();
  void mnuEditPaste_Click();
  void tmrPaste_Timer();
  void frmSendProgress_Update();
  void frmSendProgress_Canceled();

 private:
  bool PortOpen() const;
  // Value 0, percentage on, no ellipsis or flashing, then the modal show;
  // CloseWindow once it returns. False when this object went away meanwhile.
  bool ShowProgress(const QString& strStatus, const QString& strCaption);
  void CloseProgress();
  // Cancel was pressed after the window came up but before the send began
  // (the send's own cancel flag starts cleared); the send is not started.
  bool CanceledBeforeStart() const;
  // Why a send ended early, for the error boxes; empty when it did not.
  QString SendFailure(clsTextSender::enmSendResult result) const;
  void Warn(const QString& strTitle, const QString& strText);
  // Sends with the transmit options, shows the error box (and the log line
  // when strLogPrefix is given) of a send that ended early, closes the
  // progress window.
  void SendAndClose(const QString& strText, const QString& strBoxTitle, const QString& strBoxFirst,
                    const QString& strLogPrefix);

  QPointer<QWidget> m_parentWindow;
  QPointer<frmWaitCancelProgress> frmSendProgress;
  bool m_ownProgress = false;
  clsTextSender m_sender;
  clsErrorLogRef m_errorLog;
  const ITransmitOptions* m_options = nullptr;
  modMain::DialogState m_ownFiles;
  modMain::DialogState* cdlFiles = &m_ownFiles;
  std::function<bool()> m_terminalPaneActive;
  QString m_sendFileName;
  bool boolUnloading = false;
  bool m_commandRunning = false;
};
