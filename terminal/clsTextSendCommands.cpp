/*
 * Sends a text file or the clipboard to the terminal channel while a modal progress window is up.
 * A click handler checks the state, starts a 1 ms timer and then blocks in ShowProgress; the timer
 * fires inside that window's event loop, where SendAndClose runs the send and closes the window,
 * which lets the click handler return. The window asks for the sent count through its Update
 * signal, and its Cancel goes to the sender. Since event loops nest here, this object may be
 * destroyed in the middle of its own methods, which is what the QPointer checks after blocking
 * calls are for.
 */
#include "terminal/clsTextSendCommands.h"

#include "common/frmWaitCancelProgress.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "io/IIOChannel.h"
#include "terminal/ITransmitOptions.h"
#include "terminal/clsTransmitOptionValues.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace {
// Used while setTransmitOptions has given nothing. One constant instance serves all objects of
// this class.
const clsTransmitOptionValues& DefaultTransmitOptions() {
  static const clsTransmitOptionValues values;
  return values;
}
}  // namespace

clsTextSendCommands::clsTextSendCommands(QWidget* parentWindow, frmWaitCancelProgress* objProgress, QObject* parent)
    : QObject(parent), m_parentWindow(parentWindow), frmSendProgress(objProgress) {
  // A window made here is marked as own, so the destructor deletes that one but leaves a given one
  // to its owner.
  if (!frmSendProgress) {
    frmSendProgress = new frmWaitCancelProgress(parentWindow);
    m_ownProgress = true;
  }
  connect(frmSendProgress, &frmWaitCancelProgress::Update, this, &clsTextSendCommands::frmSendProgress_Update);
  connect(frmSendProgress, &frmWaitCancelProgress::Canceled, this, &clsTextSendCommands::frmSendProgress_Canceled);
  // The range comes from the sender's signal because the total is known only after the sender has
  // taken out the characters it does not send.
  connect(&m_sender, &clsTextSender::SendStarted, this, [this](qint32 lngTotal) {
    if (!frmSendProgress) return;
    frmSendProgress->setMin(0);
    frmSendProgress->setMax(lngTotal);
  });
}

clsTextSendCommands::~clsTextSendCommands() {
  // Ends a pause that may be running further up the stack, so the send loop stops there instead of
  // sending on.
  m_sender.Abort();
  // The window may still be inside its modal show further up the stack.
  if (frmSendProgress) {
    frmSendProgress->CloseWindow();
    if (m_ownProgress) frmSendProgress->deleteLater();
  }
}

void clsTextSendCommands::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_errorLog.Set(std::move(objNewErrorLog)); }
void clsTextSendCommands::setIOChannelObj(IIOChannel* objChannel) { m_sender.setIOChannelObj(objChannel); }
void clsTextSendCommands::setTransmitOptions(const ITransmitOptions* objOptions) { m_options = objOptions; }
void clsTextSendCommands::setFileDialogState(modMain::DialogState* objFiles) {
  // Falling back to the own state keeps cdlFiles from ever being null. A given state must outlive
  // its use here.
  cdlFiles = objFiles ? objFiles : &m_ownFiles;
}
void clsTextSendCommands::setTerminalPaneActiveFn(std::function<bool()> fnActive) {
  m_terminalPaneActive = std::move(fnActive);
}

void clsTextSendCommands::setUnloading(bool boolNewUnloading) {
  boolUnloading = boolNewUnloading;
  // Passing false only lowers the flag; a send that was aborted does not resume.
  if (!boolUnloading) return;
  m_sender.Abort();
  CloseProgress();
}

clsTextSender::enmSendResult clsTextSendCommands::SendTextWithDelays(const QString& strText, bool boolSendLineFeeds,
                                                                     qint32 lngChunkSize, double curSecondsDelay) {
  return m_sender.SendTextWithDelays(strText, boolSendLineFeeds, lngChunkSize, curSecondsDelay);
}

bool clsTextSendCommands::PortOpen() const {
  IIOChannel* ch = m_sender.IOChannelObj();
  return ch && ch->PortOpen();
}

void clsTextSendCommands::Warn(const QString& strTitle, const QString& strText) {
  modDialogs::Service().MessageBox(m_parentWindow, IDialogService::Icon::Warning, modProgram::BoxTitle(strTitle),
                                   strText);
}

void clsTextSendCommands::CloseProgress() {
  if (frmSendProgress) frmSendProgress->CloseWindow();
}

bool clsTextSendCommands::ShowProgress(const QString& strStatus, const QString& strCaption) {
  // Show blocks until the window closes, and the owner may delete this object meanwhile; no member
  // may be touched then.
  const QPointer<clsTextSendCommands> self(this);
  // Covers the time between the click and the first chunk, when the sender is not busy yet, so
  // that Busy() already refuses a second command.
  m_commandRunning = true;
  frmSendProgress->setValue(0);
  frmSendProgress->setFlashStatusBold(false);
  frmSendProgress->setShowStatusPercentComplete(true);
  frmSendProgress->setShowStatusEllipsis(false);
  frmSendProgress->setStatus(strStatus);
  frmSendProgress->setWindowTitle(strCaption);
  frmSendProgress->StartUpdate();
  frmSendProgress->Show(true);
  if (!self) return false;
  m_commandRunning = false;
  CloseProgress();
  return true;
}

QString clsTextSendCommands::SendFailure(clsTextSender::enmSendResult result) const {
  // Gives, for instance, "24 of 100 characters were sent". Both counts stay readable after the
  // send has ended.
  const QString counts = QString::number(m_sender.SentCount()) + QStringLiteral(" of ") +
                         QString::number(m_sender.TotalCount()) + QStringLiteral(" characters were sent");
  switch (result) {
    case clsTextSender::enmSendResult::Refused:
      return QStringLiteral("The port stopped taking data after ") + counts +
             QStringLiteral(".  Please check the port and try again.");
    case clsTextSender::enmSendResult::PortChanged:
      return QStringLiteral("The terminal port was changed during the send, after ") + counts +
             QStringLiteral(".  Please try again.");
    // The other results give an empty text, which SendAndClose takes as nothing to report.
    default:
      return QString();
  }
}

void clsTextSendCommands::mnuFileSendTextFile_Click() {
  if (Busy() || boolUnloading) return;
  if (!PortOpen()) {
    Warn(QStringLiteral("Port Not Open"),
         QStringLiteral("The port is not open.  The text file can not be sent.  Please open the port and try again."));
    return;
  }
  const auto chosen = modMain::ShowOpenDialog(*cdlFiles, modProgram::BoxTitle(QStringLiteral("Open - Send Text File")),
                                              QStringLiteral("Text Files (*.txt, *.elf.S)|*.txt;*.elf.S|All Files (*.*)|*.*"), this);
  if (chosen != modMain::DialogResult::Chosen) return;
  // Copied because the dialog state is shared with other dialogs, while the timer reads the name
  // later.
  m_sendFileName = cdlFiles->FileName;
  // tmrSendTextFile: fires once the modal show below has begun. A timer of
  // Qt's own, so nothing of this object is left on the stack if it goes.
  QTimer::singleShot(1, this, &clsTextSendCommands::tmrSendTextFile_Timer);
  // The window shows SentCount() at each update; without the reset it could begin with the count
  // of the previous send.
  m_sender.ResetSentCount();
  ShowProgress(QStringLiteral("Sending Text File: ") + cdlFiles->FileTitle + QStringLiteral(": "),
               modProgram::Caption(QStringLiteral("Send Text File")));
}

bool clsTextSendCommands::CanceledBeforeStart() const {
  // An early press is read off the window, whose Cancel is then no longer enabled. The sender
  // clears its own cancel flag when a send starts, so a press from before that would otherwise be
  // lost.
  return frmSendProgress && !frmSendProgress->CancelEnabled();
}

void clsTextSendCommands::tmrSendTextFile_Timer() {
  if (boolUnloading || CanceledBeforeStart()) {
    CloseProgress();
    return;
  }
  const QPointer<clsTextSendCommands> self(this);
  QString text;
  QString error;
  const qint64 size = QFileInfo(m_sendFileName).size();
  // Tested before reading, so an oversized file is not loaded first. The limit is 268435456 bytes,
  // and a file of exactly that size passes. For a missing file the size is 0, and the read below
  // has to report it.
  if (size > MaxSendFileBytes) {
    Warn(QStringLiteral("Error Sending Text File"),
         QStringLiteral("There was an error sending the text file.\r\n\r\nThe file holds ") + QString::number(size) +
             QStringLiteral(" bytes; at most ") + QString::number(MaxSendFileBytes) +
             QStringLiteral(" bytes can be sent."));
    // This object may have gone while the box was open.
    if (self) CloseProgress();
    return;
  }
  // The cap holds on the open file too, should it have grown since.
  if (!modMain::ReadWholeFile(m_sendFileName, text, &error, MaxSendFileBytes)) {  // under the hourglass
    Warn(QStringLiteral("Error Sending Text File"),
         QStringLiteral("There was an error sending the text file.\r\n\r\n") + error);
    if (self) CloseProgress();
    return;
  }
  // The empty prefix means that a failure gets a box but no log line; Paste passes a prefix and
  // gets both.
  SendAndClose(text, QStringLiteral("Error Sending Text File"),
               QStringLiteral("There was an error sending the text file."), QString());
}

void clsTextSendCommands::mnuEditPaste_Click() {
  if (Busy() || boolUnloading) return;
  if (!PortOpen()) {
    Warn(QStringLiteral("Port Not Open"), QStringLiteral("The port is not open.  The clipboard data can not be sent.  "
                                                         "Please open the port and try again."));
    return;
  }
  // With another control active the command ends silently, without a box or a progress window.
  if (m_terminalPaneActive && !m_terminalPaneActive()) return;
  QTimer::singleShot(1, this, &clsTextSendCommands::tmrPaste_Timer);  // tmrPaste
  m_sender.ResetSentCount();
  ShowProgress(QStringLiteral("Pasting: "), modProgram::Caption(QStringLiteral("Paste")));
}

void clsTextSendCommands::tmrPaste_Timer() {
  if (boolUnloading || CanceledBeforeStart()) {
    CloseProgress();
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A clipboard without text gives an empty string; the sender answers Empty and the window just
  // closes.
  const QString text = clipboard ? clipboard->text() : QString();
  SendAndClose(text, QStringLiteral("Error Sending Paste"),
               QStringLiteral("There was an error sending the clipboard data."),
               QStringLiteral("frmTerminal: tmrPaste_Timer - "));
}

void clsTextSendCommands::SendAndClose(const QString& strText, const QString& strBoxTitle, const QString& strBoxFirst,
                                       const QString& strLogPrefix) {
  const QPointer<clsTextSendCommands> self(this);
  const ITransmitOptions& o = m_options ? *m_options : DefaultTransmitOptions();
  // The delay is kept in milliseconds but the sender takes seconds: 1 becomes 0.001. Dividing by
  // 1000.0 keeps the fraction that an integer division would drop.
  const auto result =
      m_sender.SendTextWithDelays(strText, o.SendLineFeeds(), o.TransmitDelayBytes(), o.TransmitDelayMsec() / 1000.0);
  if (!self) return;  // released during the send
  const QString failure = result == clsTextSender::enmSendResult::Aborted ? QString() : SendFailure(result);
  if (!failure.isEmpty()) {
    if (!strLogPrefix.isEmpty()) m_errorLog.LogError(strLogPrefix + failure);
    Warn(strBoxTitle, strBoxFirst + QStringLiteral("\r\n\r\n") + failure);
  }
  if (self) CloseProgress();
}

void clsTextSendCommands::frmSendProgress_Update() {
  if (frmSendProgress) frmSendProgress->setValue(m_sender.SentCount());
}

void clsTextSendCommands::frmSendProgress_Canceled() { m_sender.Cancel(); }
