/*
 * Runs one Gen Rep pass as a state machine stepped by a timer: it reads the configuration words
 * from the image, sends the key command, then "R", then "Z", and gives the gathered data to the
 * site for its report. A tick performs the step m_state asks for; a sent command puts the machine
 * into AwaitingReply, and objQclHost_CommandFinished sets the state from which the next tick goes
 * on. GenRepStopped is the shared way out: a failed step, a failed reply or Cancel sets it, and
 * the tick then closes the wait window and leaves its timer off.
 */
#include "arvelle/clsArvelleGenRepRun.h"

#include "arvelle/modArvelleGenRep.h"
#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "protocols/clsQclHost.h"

#include <QCoreApplication>
#include <QFile>

#include <exception>

namespace {
using Icon = IDialogService::Icon;
const QString CrLf = QStringLiteral("\r\n");
const QString StoppedText = QStringLiteral("There was an error while running Gen Rep.  Gen Rep has been stopped.");
// An image line longer than this is not a record; it is read in pieces.
constexpr qint64 MaxLineLength = 64 * 1024;

// The program title is appended directly, so the titles passed in end in " - ".
void Warn(const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(nullptr, Icon::Warning, title + modProgram::ProgramTitle, text);
}

// Box title and text for a command that failed. The address of the chosen constant also tells
// objQclHost_CommandFinished which of the three commands was answered.
struct Reply {
  QString title;
  QString text;
};
const Reply KeyReply{QStringLiteral("Gen Rep - Key Command Error - "),
                     QStringLiteral("Gen Rep had an error while trying to send the key command.  Gen Rep has been "
                                    "stopped.")};
const Reply DumpReply{QStringLiteral("Gen Rep - Upload RAM Command Error - "),
                      QStringLiteral("Gen Rep had an error while trying to send the upload RAM command.  Gen Rep has "
                                     "been stopped.")};
const Reply RevisionReply{QStringLiteral("Gen Rep - Read Revision Command Error - "),
                          QStringLiteral("Gen Rep had an error while trying to send the read revision command.  Gen "
                                         "Rep has been stopped.")};
}  // namespace

clsArvelleGenRepRun::clsArvelleGenRepRun(IArvelleCommandHost* host, IArvelleGenRepSite* site, QObject* parent)
    : QObject(parent), m_host(host), m_site(site), tmrRunGenRep(new clsXTimer(this)), tmrQclTimeout(new clsXTimer(this)) {
  tmrRunGenRep->setInterval(RunInterval);
  tmrQclTimeout->setInterval(RetryWindow);
  connect(tmrRunGenRep, &clsXTimer::Tick, this, &clsArvelleGenRepRun::tmrRunGenRep_Timer);
  connect(tmrQclTimeout, &clsXTimer::Tick, this, &clsArvelleGenRepRun::tmrQclTimeout_Timer);
}

clsArvelleGenRepRun::~clsArvelleGenRepRun() = default;

// The words are cleared here because ReadMcsFile appends to the list. The RAM and revision texts
// of an earlier run stay until the new replies overwrite them.
void clsArvelleGenRepRun::Start(const QString& strMcsPath, const QString& strKeyCommand) {
  m_mcsPath = strMcsPath;
  m_keyCommand = strKeyCommand;
  m_mcsFileData.clear();
  m_state = RunStarted;
  GenRepStopped = false;
  tmrRunGenRep->setEnabled(true);
}

void clsArvelleGenRepRun::StopTimers() {
  tmrRunGenRep->setEnabled(false);
  tmrQclTimeout->setEnabled(false);
}

// Off and on again, so that the window counts from this call even if an earlier one is still
// running.
void clsArvelleGenRepRun::RestartRetryWindow() {
  tmrQclTimeout->setEnabled(false);
  tmrQclTimeout->setEnabled(true);
}

// The timer serves as a flag: SendGenRepCommand retries while it is enabled, and running out just
// clears it.
void clsArvelleGenRepRun::tmrQclTimeout_Timer() { tmrQclTimeout->setEnabled(false); }

void clsArvelleGenRepRun::tmrRunGenRep_Timer() {
  // Off while the step runs: ReadMcsFile processes events, and a timer still running could enter
  // this method again in the middle of the read.
  tmrRunGenRep->setEnabled(false);
  try {
    if (!GenRepStopped) {
      switch (m_state) {
        case RunStarted:
          m_site->SetWaitStatus(QStringLiteral("Running Gen Rep: Reading MCS File"));
          if (ReadMcsFile()) {
            m_state = BlockRead;
            // The window opens after the file is read, so a long image uses up none of the time
            // for sending the key.
            RestartRetryWindow();
          } else {
            GenRepStopped = true;
          }
          break;
        case BlockRead:
          m_site->SetWaitStatus(QStringLiteral("Running Gen Rep: Sending The Key"));
          // True also covers a refused send inside the retry window. The state is then still
          // BlockRead, and the next tick sends the key again.
          if (!SendGenRepCommand(m_keyCommand,
                                 QStringLiteral("Gen Rep timed out while trying to send the key command.  Gen Rep "
                                                "has been stopped."),
                                 QStringLiteral("Gen Rep - Send Key Command Timeout - ")))
            GenRepStopped = true;
          break;
        case KeyAccepted:
          m_site->SetWaitStatus(QStringLiteral("Running Gen Rep: Uploading RAM"));
          if (!SendGenRepCommand(QStringLiteral("R"),
                                 QStringLiteral("Gen Rep timed out while trying to send the upload RAM command.  Gen "
                                                "Rep has been stopped."),
                                 QStringLiteral("Gen Rep - Send Upload RAM Command Timeout - ")))
            GenRepStopped = true;
          break;
        case DumpReceived:
          m_site->SetWaitStatus(QStringLiteral("Running Gen Rep: Reading The Unit Revisions"));
          if (!SendGenRepCommand(QStringLiteral("Z"),
                                 QStringLiteral("Gen Rep timed out while trying to send the read revision command.  "
                                                "Gen Rep has been stopped."),
                                 QStringLiteral("Gen Rep - Send Read Revision Command Timeout - ")))
            GenRepStopped = true;
          break;
        case RevisionsReceived:
          m_site->SetWaitStatus(QStringLiteral("Running Gen Rep: Checking The Unit"));
          ParseAndCheck();
          // Closed before the Save box appears. The end of the tick closes it once more, so the
          // site has to accept a second call.
          m_site->CloseWaitWindow();
          m_site->OfferSave();
          GenRepStopped = true;
          break;
        // The ticks go on without work while a reply is due, which is how a Cancel during the wait
        // gets noticed.
        case AwaitingReply:
          break;
        default:
          Warn(QStringLiteral("Gen Rep Error - "),
               StoppedText + CrLf + CrLf + QStringLiteral("Unknown State: ") + QString::number(m_state));
          GenRepStopped = true;
          break;
      }
    }
    // Tested again after the step, since the step itself, or a Cancel handled while it ran, may
    // have set the flag.
    if (!GenRepStopped) {
      tmrRunGenRep->setEnabled(true);
      return;
    }
    m_site->CloseWaitWindow();
  } catch (const std::exception& e) {
    const QString what = QString::fromLocal8Bit(e.what());
    GenRepStopped = true;
    m_site->CloseWaitWindow();
    tmrRunGenRep->setEnabled(false);
    Warn(QStringLiteral("Gen Rep Error - "), StoppedText + CrLf + CrLf + NumberedFailure(e));
    Log(QStringLiteral("tmrRunGenRep_Timer - ") + what);
  }
}

QString clsArvelleGenRepRun::NumberedFailure(const std::exception& e) {
  return QString::number(UnexpectedFailureNumber) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
}

void clsArvelleGenRepRun::ParseAndCheck() {
  try {
    m_site->ReportReady(m_mcsFileData, m_unitRamData, m_unitRevisions);
  } catch (const std::exception& e) {
    Warn(QStringLiteral("Gen Rep - Parse Or Compare Error - "),
         QStringLiteral("There was an error while parsing or comparing the data.  Gen Rep has been stopped.") + CrLf +
             CrLf + NumberedFailure(e));
    Log(QStringLiteral("ParseAndCheck - ") + QString::fromLocal8Bit(e.what()));
  }
}

// Three outcomes: sent, so the state becomes AwaitingReply; refused within the window, so the
// state stays and the caller's next tick repeats the step; refused after the window, so the box is
// shown and false makes the caller stop the run.
bool clsArvelleGenRepRun::SendGenRepCommand(const QString& strCommand, const QString& strFailureText,
                                            const QString& strFailureTitle) {
  if (m_host->SendCommand(strCommand, false)) {
    // Set after SendCommand returns, so the reply has to come later than that call; otherwise this
    // line would overwrite the state the reply had set.
    m_state = AwaitingReply;
    return true;
  }
  if (tmrQclTimeout->Enabled()) {
    // Whatever still holds the host is ended; the next tick tries again.
    m_host->StopCommand(true);
    return true;
  }
  Warn(strFailureTitle, strFailureText);
  return false;
}

// Takes the replies to the three commands of a run and ignores others. It sends nothing itself: it
// stores the data and sets the state, and the next tick acts on it.
void clsArvelleGenRepRun::objQclHost_CommandFinished(const QString& strCommand, bool boolSuccess,
                                                     const QString& strData, const QString& strUnstrippedData) {
  const Reply* reply = nullptr;
  // The empty test keeps a reply with an empty command from matching before a key command has been
  // given.
  if (!m_keyCommand.isEmpty() && strCommand == m_keyCommand) reply = &KeyReply;
  else if (strCommand == QLatin1String("R")) reply = &DumpReply;
  else if (strCommand == QLatin1String("Z")) reply = &RevisionReply;
  if (!reply) return;
  if (boolSuccess) {
    if (reply == &KeyReply) {
      m_state = KeyAccepted;
      RestartRetryWindow();
      emit ServiceKeyTaken();
    } else if (reply == &DumpReply) {
      // The RAM dump is kept unstripped, while the revisions below are kept in their stripped
      // form.
      m_unitRamData = strUnstrippedData;
      m_state = DumpReceived;
      RestartRetryWindow();
    } else {
      m_unitRevisions = strData;
      // No new retry window here, because the step that follows sends no command.
      m_state = RevisionsReceived;
    }
    return;
  }
  Warn(reply->title, reply->text);
  // The key never reaches the log, not even inside the echoed reply.
  Log(QStringLiteral("objQclHost_CommandFinished - Unsuccessful Command: ") + clsQclHost::MaskedCommand(strCommand) +
      CrLf + QStringLiteral("Data: ") + CrLf + clsQclHost::MaskKeyIn(strData, strCommand) + CrLf +
      QStringLiteral("Unstripped Data: ") + CrLf + clsQclHost::MaskKeyIn(strUnstrippedData, strCommand));
  GenRepStopped = true;
}

// False means the run is over: either a box has already been shown or the user canceled, so the
// caller adds no message of its own.
bool clsArvelleGenRepRun::ReadMcsFile() {
  QFile f(m_mcsPath);
  const auto readError = [&](const QString& what) {
    Warn(QStringLiteral("Gen Rep - Read MCS File Error - "),
         QStringLiteral("There was an error while reading the MCS file.  Gen Rep has been stopped.") + CrLf + CrLf +
             what);
    Log(QStringLiteral("ReadMcsFile - ") + what);
    // Returned so that a failing check can report and leave in a single statement.
    return false;
  };
  if (!f.open(QIODevice::ReadOnly)) return readError(QStringLiteral("53: ") + f.errorString());
  const auto readLine = [&](QString& line) {
    const QByteArray bytes = f.readLine(MaxLineLength);
    // Latin-1 turns each byte into one character, so no byte of the image can fail to decode. The
    // loop then removes a CR LF pair as well as a single LF.
    line = QString::fromLatin1(bytes);
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
  };
  const auto canceled = [&] {
    // Cancel is seen while a long image is read.
    QCoreApplication::processEvents();
    return GenRepStopped;
  };
  QString line;
  bool marker = false;
  while (!f.atEnd()) {
    readLine(line);
    if (line == modArvelleGenRep::BlockMarker) {
      marker = true;
      break;
    }
    if (canceled()) return false;
  }
  // A failed read yields just an empty line, so the file's error state is asked after the loop;
  // without this a read failure would be reported as a missing block.
  if (f.error() != QFileDevice::NoError) return readError(QStringLiteral("57: ") + f.errorString());
  // A marker that ends the file counts as no block, since no data line follows it.
  if (!marker || f.atEnd()) {
    Warn(QStringLiteral("Gen Rep - No Config Block Found, Invalid MCS File - "),
         QStringLiteral("A configuration block could not be found in the MCS file and is therefore invalid.  Gen "
                        "Rep has been stopped."));
    return false;
  }
  // The block's end rules apply to the marker and the lines after it; no
  // more than the 32 data lines are ever needed.
  QStringList block{line};
  for (int i = 0; i < modArvelleGenRep::ConfigWordCount && !f.atEnd(); ++i) {
    readLine(line);
    block << line;
  }
  if (f.error() != QFileDevice::NoError) return readError(QStringLiteral("57: ") + f.errorString());
  const modArvelleGenRep::McsBlock b = modArvelleGenRep::ReadConfigBlock(block);
  for (int i = 0; i < b.Words.size(); ++i) {
    m_mcsFileData << b.Words[i];
    // Not asked after the last word: with 32 words the checks follow indexes 0 to 30, so a Cancel
    // can't discard a list that is already complete. A cancel earlier leaves a partial list, which
    // the next Start clears.
    if (i < modArvelleGenRep::ConfigWordCount - 1 && canceled()) return false;
  }
  return true;
}
