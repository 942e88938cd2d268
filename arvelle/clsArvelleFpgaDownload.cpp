/*
 * Runs the FPGA image download as a state machine whose timer ticks inside the event loop of the
 * modal progress window. The menu handler checks the port, obtains the first key, stops the poll,
 * asks for the file and then blocks in exec() while the ticks do the work. State 5 is the waiting
 * state, which the station's calls to KeyReply and DataModeReply move on. Steps, replies and
 * Cancel share m_failed: once it is set, a tick in state 5 sends the recovery lines and calls End,
 * which closes the window and resumes the poll.
 */
#include "arvelle/clsArvelleFpgaDownload.h"

#include "arvelle/IArvelleFpgaSite.h"
#include "arvelle/modArvelleFpga.h"
#include "arvelle/modArvelleGenRep.h"
#include "common/clsXTimer.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "arvelle/frmArvelleGenRep.h"
#include "downloads/clsSecretEntry.h"
#include "io/IIOChannel.h"
#include "terminal/clsTextSender.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <exception>
#include <limits>

using namespace modArvelleFpga;
using Icon = IDialogService::Icon;

namespace {
const QString CrLf = QStringLiteral("\r\n");
// Shown before the exception text in the failed tick's box, as in "1: text".
constexpr int TickErrorNumber = 1;
const QString KeyFailureText =
    QStringLiteral("There was an error sending the key command.  Please check the debug log for details.");
const QString KeyFailureTitle = QStringLiteral("Error Sending Key Command - ");
const QString ErrorTitle = QStringLiteral("Download FPGA Software Error - ");

QString Description(const std::exception& e) { return QString::fromLocal8Bit(e.what()); }
}  // namespace

// The connections last as long as this object, not just for one download, so a tick can arrive
// when none is running; m_running guards against that.
clsArvelleFpgaDownload::clsArvelleFpgaDownload(IArvelleFpgaSite& station, frmWaitCancelProgress& progress,
                                               modMain::DialogState& dialog)
    : m_station(station), frmSendProgress(progress), cdlFiles(dialog), tmrDownload(new clsXTimer(this)) {
  tmrDownload->setInterval(ReplyInterval);
  connect(tmrDownload, &clsXTimer::Tick, this, &clsArvelleFpgaDownload::tmrDownload_Timer);
  connect(&frmSendProgress, &frmWaitCancelProgress::Update, this, &clsArvelleFpgaDownload::frmSendProgress_Update);
  connect(&frmSendProgress, &frmWaitCancelProgress::Canceled, this,
          &clsArvelleFpgaDownload::frmSendProgress_Canceled);
}

// Stops the timer and a send in progress but, unlike End and Abort, leaves the progress window
// alone.
clsArvelleFpgaDownload::~clsArvelleFpgaDownload() {
  tmrDownload->setEnabled(false);
  if (m_sender) m_sender->Abort();
}

// The pointer is fetched anew for each use and may be null, so callers test it every time.
IIOChannel* clsArvelleFpgaDownload::Channel() const { return m_station.IOChannel(); }

clsSecretEntry::Result clsArvelleFpgaDownload::ObtainKey(std::unique_ptr<clsSecretEntry>& entry,
                                                         const QString& strKeyName, const QString& strName,
                                                         QWidget* parent) {
  // Each call replaces the entry with a fresh one, which has to live on after the command is sent:
  // KeyReply calls Accepted on it once the unit has taken the key.
  entry = std::make_unique<clsSecretEntry>(
      frmArvelleGenRep::ServiceKeySpec(strKeyName, strName, QStringLiteral("Download FPGA Software")), m_secretsPath);
  return entry->Obtain(parent, [this](const QString& t) { Log(QStringLiteral("ObtainKey - ") + t); });
}

// The value is lowered, so an entry of AbC gives the command kabc. The caller keeps this string,
// and KeyReply compares it with the reply's command to tell the two keys apart.
QString clsArvelleFpgaDownload::KeyCommand(const clsSecretEntry& entry) {
  return QStringLiteral("k") + entry.Value().toLower();
}

// ---------------------------------------------------------------------------
// Start

void clsArvelleFpgaDownload::mnuToolsDownloadFpgaSoftware_Click() {
  // A second start would reset the state under the running download.
  if (m_running) return;
  QWidget* owner = m_station.Window();
  IDialogService& boxes = modDialogs::Service();
  try {
    if (m_station.PortFlowControl() != 1) {
      const auto answer = boxes.MessageBox(
          owner, Icon::Question, QStringLiteral("Invalid Port Flow Control Setting - ") + modProgram::ProgramTitle,
          QStringLiteral("The ports flow control is not set to XOn/XOff.  XOn/XOff flow control is required for "
                         "the download to proceed.  Do you wish to close the port, set its flow control to "
                         "XOn/XOff, and try to reopen the port?") +
              CrLf + CrLf + QStringLiteral("OK: Set Flow Control To XOn/XOff And Continue Downloading") + CrLf +
              QStringLiteral("Cancel: Exit The Download"),
          IDialogService::Buttons::OkCancel);
      if (answer != IDialogService::Result::Ok) return;
      // The setting is requested first so that the port opens with it. Whether opening worked is
      // learned only from the PortOpen test below.
      m_station.RequestFlowControlXOnXOff();
      m_station.RequestOpenPort();
    }
    IIOChannel* ch = Channel();
    if (!ch || !ch->PortOpen()) {
      boxes.MessageBox(owner, Icon::Warning, QStringLiteral("Port Not Open - ") + modProgram::ProgramTitle,
                       QStringLiteral("The port is not open.  The FPGA software can not be downloaded.  Please open "
                                      "the port and try again."));
      return;
    }
    // Without the first key nothing can be unlocked: it is stored or asked
    // for before anything is sent.
    m_secondKey.reset();
    // Forgets what an earlier download left, so that no reply is matched to an old second key.
    m_secondKeyCommand.clear();
    if (ObtainKey(m_firstKey, modArvelleGenRep::ServiceKeyName, QStringLiteral("Service Key"), owner) !=
        clsSecretEntry::Result::Ready)
      return;
    m_firstKeyCommand = KeyCommand(*m_firstKey);
    m_station.StopStatusPoll();
    // The returns above leave the poll untouched. From here on a way out has to pass through End,
    // which resumes the poll only when this flag is set.
    m_pollStopped = true;
    m_failed = false;
    const auto chosen = modMain::ShowOpenDialog(
        cdlFiles, QStringLiteral("Open - Download FPGA Software - ") + modProgram::ProgramTitle,
        QStringLiteral("MCS Files (*.mcs)|*.mcs|All Files (*.*)|*.*"));
    if (chosen != modMain::DialogResult::Chosen) {
      m_failed = true;
      End();
      return;
    }
    m_state = 0;
    m_secondKeyTried = false;
    m_received.clear();
    // Set again for each run, because a run that reached state 4 left the longer verdict delay in
    // the timer.
    tmrDownload->setInterval(ReplyInterval);
    tmrDownload->setEnabled(true);
    m_charsSent = 0;
    m_total = 0;
    m_running = true;
    frmSendProgress.setValue(0);
    frmSendProgress.setFlashStatusBold(false);
    frmSendProgress.setShowStatusPercentComplete(false);
    frmSendProgress.setShowStatusEllipsis(true);
    frmSendProgress.setStatus(QStringLiteral("Starting FPGA Software Download"));
    frmSendProgress.setWindowTitle(modProgram::Caption(QStringLiteral("Download FPGA Software")));
    frmSendProgress.StartUpdate();
    const QPointer<clsArvelleFpgaDownload> self(this);
    frmSendProgress.exec();
    // exec() runs events, and this object may be destroyed in them; no member may be touched then.
    if (!self) return;
    frmSendProgress.CloseWindow();
  } catch (const std::exception& e) {
    Log(QStringLiteral("mnuToolsDownloadFpgaSoftware_Click - ") + Description(e));
    m_failed = true;
    // Fits an exception from before the poll was stopped as well as a later one, since End looks
    // at m_pollStopped.
    End();
  }
}

// ---------------------------------------------------------------------------
// The state machine

void clsArvelleFpgaDownload::Queue(const QString& strCommand, const QString& strFailureText,
                                   const QString& strFailureTitle) {
  // Kept here as well as passed on: when the unit refuses the command, the reply handlers show
  // this text through ShowStoredFailure.
  m_failureText = strFailureText;
  m_failureTitle = strFailureTitle;
  m_station.QueueControlCommand(strCommand, strFailureText, strFailureTitle);
}

void clsArvelleFpgaDownload::ShowStoredFailure() {
  modDialogs::Service().MessageBox(m_station.Window(), Icon::Warning, m_failureTitle + modProgram::ProgramTitle,
                                   m_failureText);
}

void clsArvelleFpgaDownload::tmrDownload_Timer() {
  // Steps open boxes and key entries with event loops of their own, in which a further tick would
  // run the same step again. The timer therefore goes off first, and each step that needs another
  // tick turns it on itself.
  tmrDownload->setEnabled(false);
  if (!m_running) return;
  try {
    // A first key that is taken gives the states 0, 5, 2, 5, 3, 4. When the unit refuses it and
    // takes the second, they are 0, 5, 1, 5, 2, 5, 3, 4.
    switch (m_state) {
      case 0:
        Queue(m_firstKeyCommand, KeyFailureText, KeyFailureTitle);
        m_state = 5;
        tmrDownload->setEnabled(true);
        break;
      case 1: {
        // Set before asking, so that a refusal of the second key fails the download instead of
        // leading back here.
        m_secondKeyTried = true;
        const QPointer<clsArvelleFpgaDownload> self(this);
        const auto got = ObtainKey(m_secondKey, SecondServiceKeyName, QStringLiteral("Second Service Key"),
                                   &frmSendProgress);
        // While the entry was open this object may have gone or Abort may have ended the download;
        // in both cases the timer must stay off.
        if (!self || !m_running) return;
        if (got != clsSecretEntry::Result::Ready || m_failed) {
          // Cancelled, or nothing else to try (the box said why): the
          // recovery road.
          m_failed = true;
        } else {
          m_secondKeyCommand = KeyCommand(*m_secondKey);
          Queue(m_secondKeyCommand, KeyFailureText, KeyFailureTitle);
        }
        m_state = 5;
        tmrDownload->setEnabled(true);
        break;
      }
      case 2:
        Queue(DataModeCommand,
              QStringLiteral("There was an error sending the download command.  Please check the debug log for "
                             "details."),
              QStringLiteral("Error Sending Download Command - "));
        m_state = 5;
        tmrDownload->setEnabled(true);
        break;
      case 3: {
        frmSendProgress.setStatus(QStringLiteral("Reading The FPGA Software File"));
        const QPointer<clsArvelleFpgaDownload> self(this);
        // The whole image goes out within this one tick, with events running between the chunks,
        // hence the checks that follow.
        const bool sent = SendFpgaSoftwareFile();
        if (!self || !m_running) return;
        if (sent) {
          // The next tick comes after the verdict delay, 1000 ms unless it was set otherwise,
          // instead of after 10 ms.
          tmrDownload->setInterval(m_verdictDelay);
          m_state = 4;
        } else {
          m_state = 5;
        }
        tmrDownload->setEnabled(true);
        break;
      }
      case 4:
        CheckVerdict();
        break;
      case 5:
        // Without a failure this state arms itself again until a reply changes m_state. After one,
        // the recovery lines go out before End, because End lets the poll send its commands again.
        if (m_failed) {
          SendRecoveryLines();
          End();
        } else {
          tmrDownload->setEnabled(true);
        }
        break;
      // Reached by a state outside 0 to 5, which setDownloadState accepts; it takes the failure
      // road.
      default:
        m_failed = true;
        m_state = 5;
        tmrDownload->setEnabled(true);
        break;
    }
  } catch (const std::exception& e) {
    // The modal window closes first, so that it does not stand in the way of a box owned by the
    // station window.
    frmSendProgress.CloseWindow();
    modDialogs::Service().MessageBox(
        m_station.Window(), Icon::Warning, QStringLiteral("Error Downloading FPGA Software - ") + modProgram::ProgramTitle,
        QStringLiteral("There was an error downloading the FPGA software.") + CrLf + CrLf +
            QString::number(TickErrorNumber) + QStringLiteral(": ") + Description(e));
    End();
  }
}

// Runs in state 4. Success and the unit's own failure verdict go straight to End, while silence or
// unknown text sets m_failed and leaves the rest to state 5, which sends the recovery lines.
void clsArvelleFpgaDownload::CheckVerdict() {
  frmSendProgress.setStatus(QStringLiteral("Checking For Download Success"));
  frmSendProgress.setShowStatusEllipsis(true);
  QString arrived;
  IIOChannel* ch = Channel();
  if (!ch || !ch->ReadString(arrived) || arrived.isEmpty()) {
    modDialogs::Service().MessageBox(
        m_station.Window(), Icon::Warning, ErrorTitle + modProgram::ProgramTitle,
        QStringLiteral("There was an error while downloading the FPGA software.  No data was received after the "
                       "download was completed.  The success or failure string was expected."));
    m_failed = true;
    m_state = 5;
    tmrDownload->setEnabled(true);
    return;
  }
  // m_received still holds what was not taken as a line during the send, so a verdict whose first
  // half came with the last chunk and whose second half came now is found whole.
  const QString text = m_received + arrived;
  // Tested before the failure text, so success wins if both are present.
  if (text.contains(SuccessText)) {
    modDialogs::Service().MessageBox(
        m_station.Window(), Icon::Information, QStringLiteral("Download FPGA Software Success - ") + modProgram::ProgramTitle,
        QStringLiteral("The FPGA software download completed successfully.  Please AC cycle the unit."));
    End();
    return;
  }
  if (text.contains(WriteFailedText)) {
    Log(QStringLiteral("tmrDownload_Timer - DATA WRITE FAILED was received, Data: ") + CrLf + text);
    // A code that cannot be read fails the tick (the caller's box).
    const Verdict v = ReadVerdict(text);
    modDialogs::Service().MessageBox(m_station.Window(), Icon::Warning, ErrorTitle + modProgram::ProgramTitle,
                                     WriteFailedMessage(v));
    // The unit judged the image itself: no recovery line.
    End();
    return;
  }
  Log(QStringLiteral("tmrDownload_Timer - Unknown Data Received: ") + CrLf + text);
  modDialogs::Service().MessageBox(
      m_station.Window(), Icon::Warning, ErrorTitle + modProgram::ProgramTitle,
      QStringLiteral("There was an error while downloading the FPGA software.  Neither the success string or failure "
                     "string was found.  Please check the debug log for details."));
  m_failed = true;
  // The timer still has the verdict delay as its interval, so the recovery tick comes after that
  // time and not after 10 ms.
  m_state = 5;
  tmrDownload->setEnabled(true);
}

void clsArvelleFpgaDownload::SendRecoveryLines() {
  IIOChannel* ch = Channel();
  // Without a channel the lines are dropped, and the caller goes on to End all the same.
  if (!ch) return;
  // Their results do not matter: there is nothing more to do either way.
  ch->SendString(RecoveryLine());
  ch->SendString(RecoveryLine());
}

void clsArvelleFpgaDownload::End() {
  tmrDownload->setEnabled(false);
  // From here on late ticks return at once, and replies are handed back to the station as not
  // taken.
  m_running = false;
  if (m_sender) m_sender->Cancel();
  frmSendProgress.CloseWindow();
  if (m_pollStopped) {
    // Cleared before the call, so that a further End, even one reached from inside
    // ResumeStatusPoll, does not resume the poll twice.
    m_pollStopped = false;
    m_station.ResumeStatusPoll();
  }
}

void clsArvelleFpgaDownload::Abort() {
  tmrDownload->setEnabled(false);
  m_running = false;
  // Stops loops that may still be on the stack, such as the one in ReadDuringSend.
  m_failed = true;
  // Cleared without resuming, so that a later End cannot start the poll again during the unload.
  m_pollStopped = false;
  if (m_sender) m_sender->Abort();
  frmSendProgress.CloseWindow();
}

// ---------------------------------------------------------------------------
// Progress window

void clsArvelleFpgaDownload::frmSendProgress_Update() { frmSendProgress.setValue(m_charsSent); }

// Only marks the failure and stops the sender. The window stays until a tick in state 5 has sent
// the recovery lines and called End.
void clsArvelleFpgaDownload::frmSendProgress_Canceled() {
  if (m_sender) m_sender->Cancel();
  m_failed = true;
}

// ---------------------------------------------------------------------------
// The send

bool clsArvelleFpgaDownload::SendFpgaSoftwareFile() {
  QFile f(cdlFiles.FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    m_failed = true;
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QByteArray bytes = f.readAll();
  const bool readOk = f.error() == QFileDevice::NoError;
  f.close();
  QApplication::restoreOverrideCursor();
  if (!readOk) {
    m_failed = true;
    return false;
  }
  const QPointer<clsArvelleFpgaDownload> self(this);
  // Latin-1 makes one character of each byte, so a file of 1000 bytes is sent and counted as 1000
  // characters.
  SendFpgaSoftwareText(QString::fromLatin1(bytes));
  if (!self) return false;
  return !m_failed;
}

void clsArvelleFpgaDownload::ReadDuringSend() {
  IIOChannel* ch = Channel();
  QString arrived;
  // Text is appended, because a line may arrive in pieces; what TakeLine leaves behind waits for
  // the next chunk or for CheckVerdict.
  if (ch && ch->ReadString(arrived)) m_received += arrived;
  const QPointer<clsArvelleFpgaDownload> self(this);
  // processEvents below can deliver Cancel or destroy this object, so both are tested before each
  // further line.
  while (self && !m_failed) {
    const auto line = TakeLine(m_received);
    if (!line) break;
    frmSendProgress.setStatus(LineStatus(*line, m_charsSent, m_total));
    QCoreApplication::processEvents();
  }
}

void clsArvelleFpgaDownload::SendFpgaSoftwareText(const QString& strText) {
  m_received.clear();
  // Progress is counted in qint32, so the range stops at 2147483647 for a longer text; the text
  // itself is passed on whole.
  const qint32 n = qint32(qMin<qsizetype>(strText.size(), std::numeric_limits<qint32>::max()));
  if (n == 0) return;
  frmSendProgress.setMin(0);
  frmSendProgress.setMax(n);
  frmSendProgress.setShowStatusEllipsis(false);
  m_charsSent = 0;
  m_total = n;
  IIOChannel* ch = Channel();
  if (!ch) {
    m_failed = true;
    return;
  }
  // Drops input from before the image, which could otherwise be taken for a status line or a
  // verdict.
  ch->ClearReceiveBuffers();
  if (m_failed) return;
  // The terminal's paced sender: each chunk, then a 1 ms pause that lets
  // events (the progress window's Update and Cancel) run.
  auto* sender = new clsTextSender(this);
  sender->setIOChannelObj(ch);
  m_sender = sender;
  const QPointer<clsArvelleFpgaDownload> self(this);
  // Called for each chunk: a text of 12 characters in chunks of 5 moves the count to 5, 10 and 12.
  // Replies are read here because the send keeps the tick busy until it ends.
  connect(sender, &clsTextSender::ChunkSent, this, [this, sender](qint32 length) {
    m_charsSent += length;
    ReadDuringSend();
    if (m_failed) sender->Cancel();
  });
  const clsTextSender::enmSendResult r = sender->SendTextWithDelays(strText, true, ChunkSize, ChunkPauseSeconds);
  // The sender is a child of this object and has gone with it, so nothing is left to clean up.
  if (!self) return;
  m_sender = nullptr;
  sender->deleteLater();
  using R = clsTextSender::enmSendResult;
  // A chunk the channel did not take leaves the image incomplete.
  if (r == R::Refused || r == R::PortChanged || r == R::Aborted) m_failed = true;
}

// ---------------------------------------------------------------------------
// Replies

bool clsArvelleFpgaDownload::KeyReply(const QString& strCommand, bool boolSuccess) {
  // False gives the reply back to the station to handle as a control command's; true keeps its
  // poll stopped.
  if (!m_running) return false;
  // Cancelled or failed: the next tick ends the download; nothing moves on.
  if (m_failed) return true;
  if (boolSuccess) {
    // Only a key the unit took is kept (and only when Save was ticked).
    const auto log = [this](const QString& t) { Log(QStringLiteral("KeyReply - ") + t); };
    if (m_firstKey && strCommand == m_firstKeyCommand) m_firstKey->Accepted(&frmSendProgress, log);
    else if (m_secondKey && strCommand == m_secondKeyCommand) m_secondKey->Accepted(&frmSendProgress, log);
    // The timer needs no call here: state 5 keeps arming itself, and its next tick finds the new
    // state.
    m_state = 2;
    return true;
  }
  // Only a refused first key with the second still untried leads to state 1. A refused second key
  // falls through to the message and the failure road.
  if (strCommand == m_firstKeyCommand && !m_secondKeyTried) {
    m_state = 1;
    return true;
  }
  ShowStoredFailure();
  // Set after the box has closed. Until then state 5 goes on waiting, so the recovery lines and
  // End do not run behind the open box.
  m_failed = true;
  m_state = 5;
  return true;
}

bool clsArvelleFpgaDownload::DataModeReply(const QString& strUnstrippedData) {
  // A late answer (after Cancel, or after the download ended) starts nothing.
  if (!m_running) return false;
  if (m_failed) return true;
  if (IsExpectedDataModeReply(strUnstrippedData)) {
    // The send starts on the next tick and not here, so the station's reply handling returns
    // before the long send begins.
    m_state = 3;
    tmrDownload->setEnabled(true);
    return true;
  }
  ShowStoredFailure();
  m_failed = true;
  m_state = 5;
  tmrDownload->setEnabled(true);
  return true;
}
