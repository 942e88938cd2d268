/*
 * Loads an S-record file into a DSP unit over the open terminal port. The menu method checks the
 * port, asks for the file, arms a timer and shows the modal progress window; the timer's single
 * tick runs RunDownload and closes the window. RunDownload saves the unit's CAL, WHO and SER
 * values, starts the loader, sends the file, waits for the confirmation and writes the values
 * back, collecting a report. Its waits let events run, so the command and Cancel handlers reach it
 * through m_commandFinished and m_cancel while it is still on the stack.
 */
#include "downloads/clsTerminalDspDownload.h"

#include "common/clsXTimer.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modNumericText.h"
#include "common/modProgram.h"
#include "io/IIOChannel.h"
#include "terminal/IQclHost.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {
using Icon = IDialogService::Icon;
using Buttons = IDialogService::Buttons;
using Result = IDialogService::Result;

const QString CrLf = QStringLiteral("\r\n");
const QString DownloadName = QStringLiteral("Download Arvelle or Pyrance DE/RUro DSP Software");
const QString ErrorTitle = QStringLiteral("Error Downloading Arvelle or Pyrance DE/RUro DSP Software");
const QString SuccessTitle = QStringLiteral("Download Arvelle or Pyrance DE/RUro DSP Software Success");
// The index is shared with m_cal: a reply to entry i is stored in m_cal[i] and written back with
// the same command plus "=".
const QString CalCommands[4] = {QStringLiteral("CAL1"), QStringLiteral("CAL4"), QStringLiteral("CAL7"),
                                QStringLiteral("CALA")};
// Commands containing one of these get a line in the report. The equals signs keep the reads out:
// "CAL1" does not contain "CAL1=".
const QString WriteBackMarks[] = {QStringLiteral("CAL1="), QStringLiteral("NVD"),  QStringLiteral("CAL4="),
                                  QStringLiteral("CAL7="), QStringLiteral("CALA="), QStringLiteral("WHO="),
                                  QStringLiteral("SER=")};

// The number the failure box shows before the description of a failure
// that has no number of its own.
constexpr int TickErrorNumber = 1;

// Thrown for a failure the tick's box reports: its number, ": " and its
// description, as one text.
struct DownloadFailure : std::runtime_error {
  // Takes text that already starts with its number. It is stored as UTF-8 and the tick decodes it
  // so, whereas other exceptions are decoded as local 8-bit text; the tick must therefore catch
  // this type before std::exception.
  explicit DownloadFailure(const QString& numberedText) : std::runtime_error(numberedText.toStdString()) {}
  explicit DownloadFailure(const char* description)
      : DownloadFailure(QString::number(TickErrorNumber) + QStringLiteral(": ") + QString::fromUtf8(description)) {}
};
}  // namespace

clsTerminalDspDownload::clsTerminalDspDownload(QObject* parent) : QObject(parent) {
  tmrDownloadDeRUroDspSoftware = new clsXTimer(this);
  tmrDownloadDeRUroDspSoftware->setInterval(1);
  tmrDownloadDeRUroDspSoftware->setEnabled(false);
  connect(tmrDownloadDeRUroDspSoftware, &clsXTimer::Tick, this,
          &clsTerminalDspDownload::tmrDownloadDeRUroDspSoftware_Timer);
}

// The timer is a child object and still exists here, since QObject deletes its children after this
// body has run.
clsTerminalDspDownload::~clsTerminalDspDownload() { tmrDownloadDeRUroDspSoftware->setEnabled(false); }

void clsTerminalDspDownload::Log(const QString& text) { m_log.LogError(QStringLiteral("frmTerminal: ") + text); }

// Asked for afresh at each use, because the terminal may hand over another channel during a
// download. The result is null when no download is running, so callers check it.
IIOChannel* clsTerminalDspDownload::Channel() const { return m_site ? m_site->TerminalChannel() : nullptr; }

void clsTerminalDspDownload::Status(const QString& strStatus) {
  if (m_progress) m_progress->setStatus(strStatus);
}

// A cancelled wait, the tick and the menu method all call this, so one run can ask for the close
// several times.
void clsTerminalDspDownload::CloseWindow() {
  if (m_progress) m_progress->CloseWindow();
}

// The site is borrowed for the length of this call, and each way out clears m_site again. The
// early returns come before anything is connected or receiving is stopped, so they have nothing
// else to undo.
void clsTerminalDspDownload::mnuToolsDownloadDeRUroDspSoftware_Click(ITerminalDspDownloadSite& site) {
  m_site = &site;
  m_log.Set(site.ErrorLogObj());
  IDialogService& dialogs = modDialogs::Service();
  bool receiveStopped = false;
  try {
    IIOChannel* ch = site.TerminalChannel();
    if (!ch || !ch->PortOpen()) {
      dialogs.MessageBox(site.Window(), Icon::Warning, modProgram::BoxTitle(QStringLiteral("Terminal Port Not Open")),
                         QStringLiteral("The terminal port is not open.  The software can not be downloaded.  ") +
                             QStringLiteral("Please open the port and try again."));
      m_site = nullptr;
      return;
    }
    if (site.TerminalFlowControl() != 1) {
      const QString text =
          QStringLiteral("The ports flow control is not set to XOn/XOff.  XOn/XOff flow control is required for ") +
          QStringLiteral("the download to proceed.  Do you wish to close the port, set its flow control to XOn/XOff, "
                         "and try ") +
          QStringLiteral("to reopen the port?") + CrLf + CrLf +
          QStringLiteral("OK: Set Flow Control To XOn/XOff And Continue Downloading") + CrLf +
          QStringLiteral("Cancel: Exit The Download");
      if (dialogs.MessageBox(site.Window(), Icon::Question,
                             modProgram::BoxTitle(QStringLiteral("Invalid Port Flow Control Setting")), text,
                             Buttons::OkCancel) != Result::Ok) {
        m_site = nullptr;
        return;
      }
      site.SetTerminalFlowControlXOnXOff();
      site.OpenTerminalPort();
      // Fetched again because reopening may have replaced the channel; the old pointer must not be
      // used after this.
      ch = site.TerminalChannel();
      if (!ch || !ch->PortOpen()) {
        m_site = nullptr;
        return;
      }
    }
    modMain::DialogState& cdlFiles = site.FileDialog();
    if (modMain::ShowOpenDialog(cdlFiles,
                                modProgram::BoxTitle(QStringLiteral("Open - Arvelle or Pyrance DE/RUro DSP Software")),
                                QStringLiteral("ELF S-Record Files (*.elf.S)|*.elf.S|All Files (*.*)|*.*")) !=
        modMain::DialogResult::Chosen) {
      m_site = nullptr;
      return;
    }
    m_filePath = cdlFiles.FileName;
    m_fileTitle = cdlFiles.FileTitle;
    m_host = site.QclHost();
    m_progress = site.Progress();
    if (m_host)
      connect(m_host, &IQclHost::CommandFinished, this, &clsTerminalDspDownload::objQclHost_CommandFinished);
    if (m_progress)
      connect(m_progress, &frmWaitCancelProgress::Canceled, this, &clsTerminalDspDownload::frmSendProgress_Canceled);

    site.StopReceive();
    // Set only once StopReceive has returned, so that StartReceive below runs exactly when
    // receiving was really stopped, also after an exception.
    receiveStopped = true;
    tmrDownloadDeRUroDspSoftware->setEnabled(true);
    m_cancel = false;
    site.ResetSentCount();
    if (!m_progress) throw std::runtime_error("The progress window is missing.");
    m_progress->setValue(0);
    m_progress->setFlashStatusBold(false);
    m_progress->setShowStatusPercentComplete(false);
    m_progress->setShowStatusEllipsis(true);
    m_progress->setStatus(QStringLiteral("Starting DE/RUro DSP Software Download"));
    m_progress->setWindowTitle(modProgram::Caption(DownloadName));
    m_progress->StartUpdate();
    m_progress->Show(true);
    CloseWindow();
  } catch (const std::exception& e) {
    Log(QStringLiteral("mnuToolsDownloadDeRUroDspSoftware_Click - ") + QString::fromLocal8Bit(e.what()));
    // Disarms a timer that has not ticked yet, for instance when the progress window is missing;
    // otherwise the tick would come after this method has returned.
    tmrDownloadDeRUroDspSoftware->setEnabled(false);
    CloseWindow();
  }
  // The connections last for one run. Left in place, they would double on the next run with the
  // same objects, and each finished command would add its report line twice.
  if (m_host) disconnect(m_host, nullptr, this, nullptr);
  if (m_progress) disconnect(m_progress, nullptr, this, nullptr);
  if (receiveStopped) site.StartReceive();
  m_site = nullptr;
}

void clsTerminalDspDownload::tmrDownloadDeRUroDspSoftware_Timer() {
  // Must come first: RunDownload lets events run, and a 1 ms timer still enabled would tick again
  // and start a second download inside the first.
  tmrDownloadDeRUroDspSoftware->setEnabled(false);
  const auto failureBox = [this](const QString& numbered) {
    modDialogs::Service().MessageBox(m_progress, Icon::Warning, modProgram::BoxTitle(ErrorTitle),
                                     QStringLiteral("There was an error downloading the software.") + CrLf + CrLf +
                                         numbered);
  };
  try {
    RunDownload();
  } catch (const DownloadFailure& e) {
    failureBox(QString::fromStdString(e.what()));
  } catch (const std::exception& e) {
    failureBox(QString::number(TickErrorNumber) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
  }
  CloseWindow();
}

// Every return ends the download; the tick closes the window.
void clsTerminalDspDownload::RunDownload() {
  if (!m_site || m_site->Unloading()) return;
  Enter(Phase::Reading);
  Status(QStringLiteral("Reading DE/RUro DSP Software File: ") + m_fileTitle);
  QString fileText, error;
  // The file's own failure number leads its text.
  if (!modMain::ReadWholeFile(m_filePath, fileText, &error)) throw DownloadFailure(error);

  // The object can serve several downloads. A value left from an earlier unit would otherwise be
  // written into this one.
  m_cal.fill(std::nullopt);
  m_who.reset();
  m_ser.reset();
  m_report.clear();

  m_heldPeak.fill(0);
  Enter(Phase::Searching);
  // Decides how the loader is reached: a unit that answers gets its values read and the LOD
  // command, a silent one has to be power cycled by the user.
  const bool foundBefore = SearchForUnit();
  NotePeak(Phase::Searching, m_search);
  QString collected;
  if (foundBefore) {
    Enter(Phase::ReadingValues);
    Status(QStringLiteral("Getting The Units Configuration And Calibration Values"));
    Pause(1.0);
    // Drops what still arrived in answer to the search, so that it is not taken for part of the
    // first reply.
    if (IIOChannel* ch = Channel()) ch->ClearReceiveBuffers();
    // Only a Cancel ends the download here. A command that fails leaves its value empty, and the
    // write-back then skips it.
    for (const QString& cmd : {CalCommands[0], CalCommands[1], CalCommands[2], CalCommands[3], QStringLiteral("WHO"),
                               QStringLiteral("SER")})
      if (!SendQclCommandAndWait(cmd)) return;
    Enter(Phase::StartingLoader);
    Status(QStringLiteral("Searching For The S-Record Boot-up Prompt"));
    IIOChannel* ch = Channel();
    if (!ch) throw DownloadFailure("The terminal port was released.");
    ch->ClearReceiveBuffers();
    ch->SendString(QStringLiteral("LOD\r"));
    // Collect measures its limit from this start and does not start the timer itself.
    m_delay.StartTimer();
    HeldText answer(std::max(LoggedTail, LoaderBanner.size() - 1));
    const bool collectedAll =
        Collect(answer, [](const QString& t) { return t.contains(QLatin1Char('?')) || t.contains(LoaderBanner); },
                LoaderTimeout);
    NotePeak(Phase::StartingLoader, answer);
    if (!collectedAll) return;
    // May lack the banner, since a "?" or the time-out also ends the wait with true. The test
    // below then asks for a power cycle; with the banner present the file is sent straight away.
    collected = answer.text;
  } else {
    Log(QStringLiteral("tmrDownloadDeRUroDspSoftware_Timer - Did Not Find '*' Prompt: ") + m_search.ForLog());
    // The search returns false for a time-out and for a Cancel; just the time-out goes on to the
    // power cycle.
    if (m_cancel) return;
  }

  if (m_progress) m_progress->setShowStatusEllipsis(false);
  if (!collected.contains(LoaderBanner)) {
    Enter(Phase::PowerCycleWait);
    if (m_progress) m_progress->setFlashStatusBold(true);
    Status(QStringLiteral("Please AC power cycle the unit to continue downloading the software!"));
    if (!WaitForBanner()) return;
  }

  Enter(Phase::PreSendPause);
  Pause(PreSendPause);
  // The unit's loader is waiting for the file now: a Cancel in the pause
  // only shortens it, and the send starts with the request cleared. The
  // program closing still ends the download here.
  if (m_site->Unloading()) return;
  m_cancel = false;
  // The button greyed by that Cancel works again: a Cancel during the send
  // stops it.
  if (m_progress) m_progress->enableCancel();
  Enter(Phase::Sending);
  if (m_progress) {
    m_progress->setFlashStatusBold(false);
    m_progress->setShowStatusPercentComplete(true);
  }
  Status(QStringLiteral("Downloading DE/RUro DSP Software: ") + m_fileTitle + QStringLiteral(": "));
  const auto sent = m_site->SendTextWithDelays(fileText, true, ChunkSize, ChunkDelay);
  using R = clsTextSender::enmSendResult;
  // "Loaded" is due within its time after the last chunk.
  m_delay.StartTimer();
  // The flag is tested as well as the result, because a Cancel can arrive when the last chunk has
  // already gone out.
  if (sent == R::Canceled || m_cancel) return;
  // The tick's failure box tells it; like every failure of the tick it
  // writes no log line.
  if (sent != R::Sent && sent != R::Empty) {
    throw DownloadFailure("The terminal port stopped taking the software file before it was sent completely.  "
                          "Please check the port and try the download again.");
  }

  Enter(Phase::WaitingForLoaded);
  if (m_progress) {
    m_progress->setShowStatusEllipsis(true);
    m_progress->setShowStatusPercentComplete(false);
  }
  Status(QStringLiteral("Waiting For The DSP"));
  HeldText loaded(std::max(LoggedTail, LoadedText.size() - 1));
  const bool collectedAll = Collect(loaded, [](const QString& t) { return t.contains(LoadedText); }, LoadedTimeout);
  NotePeak(Phase::WaitingForLoaded, loaded);
  if (!collectedAll) return;
  // Collect also returns true on a time-out, so the text has to be looked for once more to tell
  // the two apart.
  if (!loaded.text.contains(LoadedText)) {
    Log(QStringLiteral("tmrDownloadDeRUroDspSoftware_Timer - No Loaded String - Buffer: ") + loaded.ForLog());
    modDialogs::Service().MessageBox(
        m_progress, Icon::Warning, modProgram::BoxTitle(ErrorTitle),
        QStringLiteral("There was an error downloading the software. The software loaded string could not be found "
                       "after the download completed. ") +
            QStringLiteral("Please try the download again."));
    return;
  }

  // Assigned before the write-back starts, because objQclHost_CommandFinished appends one line to
  // it for each value written.
  m_report = QStringLiteral("The DE/RUro DSP software download completed successfully.") + CrLf +
             QStringLiteral("Please AC power cycle the unit.") + CrLf + CrLf + QStringLiteral("Report:") + CrLf +
             QStringLiteral("----------") + CrLf + QStringLiteral("Download Successful!") + CrLf;
  if (!foundBefore)
    m_report += QStringLiteral("The unit was not found before the download, so its configuration and calibration "
                               "values could not be read and were not restored.  Please reconfigure and recalibrate "
                               "the unit manually.") +
                CrLf;

  Enter(Phase::Settling);
  Pause(SettleTime);
  if (IIOChannel* ch = Channel()) ch->ClearReceiveBuffers();
  // The software is already in the unit at this point; a Cancel now skips the write-back and the
  // report box.
  if (m_cancel) return;

  Enter(Phase::SearchingAgain);
  // Runs even if the unit was silent before the download. Nothing was saved in that case, so NVD
  // is the only command sent below.
  const bool foundAfter = SearchForUnit();
  NotePeak(Phase::SearchingAgain, m_search);
  if (foundAfter) {
    Enter(Phase::WritingBack);
    Status(QStringLiteral("Setting The Units Configuration And Calibration Values"));
    Pause(1.0);
    if (IIOChannel* ch = Channel()) ch->ClearReceiveBuffers();
    if (!SendQclCommandAndWait(QStringLiteral("NVD"))) return;
    // Empty and negative values are left out. A saved 1.25 at index 0 goes out as "CAL1=" followed
    // by its text.
    for (int i = 0; i < 4; ++i)
      if (m_cal[i] && *m_cal[i] >= 0.0f &&
          !SendQclCommandAndWait(CalCommands[i] + QLatin1Char('=') + modNumericText::SingleExactText(*m_cal[i])))
        return;
    const std::pair<const char*, const std::optional<QString>*> texts[] = {{"WHO=", &m_who}, {"SER=", &m_ser}};
    for (const auto& [name, saved] : texts) {
      const QString clean = *saved ? CleanWriteBackText(**saved) : QString();
      // Text that is empty after cleaning is not sent, so the unit never gets a bare "WHO=" or
      // "SER=".
      if (!clean.isEmpty() && !SendQclCommandAndWait(QLatin1String(name) + clean)) return;
    }
    Enter(Phase::Reported);
    modDialogs::Service().MessageBox(m_progress, Icon::Information, modProgram::BoxTitle(SuccessTitle), m_report);
  } else {
    Enter(Phase::Reported);
    modDialogs::Service().MessageBox(
        m_progress, Icon::Information, modProgram::BoxTitle(SuccessTitle),
        m_report +
            QStringLiteral("The unit could not be found after the download, though the download was finished "
                           "successfully.  ") +
            QStringLiteral("Configuring and calibrating the unit could not be performed.  Please reconfigure and "
                           "recalibrate the unit manually."));
  }
}

// One round of a polling wait: events run so that the handlers can set their flags, then time
// moves on by a 0.2 ms sleep, which keeps the loop from taking a whole core, or by one step of the
// test clock. Callers must test m_cancel afterwards.
void clsTerminalDspDownload::Pump() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // The window unloading (the program ends) ends the download as Cancel
  // does: nothing more goes to the unit.
  if (m_site && m_site->Unloading()) m_cancel = true;
  // Under a test clock time moves only while something waits for it.
  if (clsTestClock* tc = modClock::TestClock())
    tc->Advance(1);
  else
    QThread::usleep(200);
}

// Returns early when Cancel stops the delay, and at once when a Cancel is already pending, so
// callers cannot count on the full time having passed. The delay and the time limits share
// m_delay, which is why it is restarted at the end.
void clsTerminalDspDownload::Pause(double seconds) {
  if (m_cancel) return;
  m_delay.HardDelayWithEvents(seconds);
  m_delay.StartTimer();
  if (m_site && m_site->Unloading()) m_cancel = true;
}

void clsTerminalDspDownload::HeldText::Add(const QString& part) {
  text += part;
  total += part.size();
  // Taken before any Trim, so the peak includes the read in hand and can exceed keep.
  peak = std::max(peak, text.size());
}

void clsTerminalDspDownload::HeldText::Trim() {
  if (text.size() > keep) text = text.right(keep);
}

QString clsTerminalDspDownload::HeldText::ForLog() const {
  // Equal counts mean that nothing was cut. With 3000 characters received and 500 kept, the line
  // starts "[3000 Characters, The Last 500:] ".
  if (total == text.size()) return text;
  return QStringLiteral("[%1 Characters, The Last %2:] ").arg(total).arg(text.size()) + text;
}

qsizetype clsTerminalDspDownload::HeldTextPeak(Phase phase) const {
  const auto i = std::size_t(phase);
  return i < m_heldPeak.size() ? m_heldPeak[i] : 0;
}

void clsTerminalDspDownload::NotePeak(Phase phase, const HeldText& held) {
  const auto i = std::size_t(phase);
  if (i < m_heldPeak.size()) m_heldPeak[i] = std::max(m_heldPeak[i], held.peak);
}

// Reads until done accepts the held text, returning true then and also when the limit in seconds
// has passed; the caller checks the text to know which. False means cancelled, with the window
// already closed. A negative limit waits without end.
bool clsTerminalDspDownload::Collect(HeldText& held, const std::function<bool(const QString&)>& done, double limit) {
  for (;;) {
    if (m_cancel) {
      CloseWindow();
      return false;
    }
    QString part;
    if (IIOChannel* ch = Channel(); ch && ch->ReadString(part)) held.Add(part);
    // Tested before the cut, so a text completed by this read is seen whole and is still there for
    // the caller.
    if (done(held.text)) return true;
    // Cut before a time-out ends the wait: its log line shows only the tail.
    held.Trim();
    if (limit >= 0 && m_delay.ElapsedTime() > limit) return true;
    Pump();
  }
}

// Waits without a time limit, since the user decides when to switch the unit off and on. It sleeps
// in its own event loop, which an arrival, the look-round timer or a Cancel ends.
bool clsTerminalDspDownload::WaitForBanner() {
  HeldText held(LoaderBanner.size() - 1);
  QEventLoop wake;
  QTimer lookRound;
  lookRound.setInterval(LookRoundMs);
  connect(&lookRound, &QTimer::timeout, &wake, [&wake] { wake.quit(); });
  lookRound.start();
  // Lets the Cancel handler end the sleep. It points at a local object, so it has to be cleared
  // before this method returns.
  m_wake = &wake;
  IIOChannel* watched = nullptr;
  QMetaObject::Connection arrived;
  bool found = false;
  for (;;) {
    if (m_site && m_site->Unloading()) m_cancel = true;
    if (m_cancel) break;
    IIOChannel* ch = Channel();
    // True in the first round with a channel, which makes the first connection, and again whenever
    // the channel changes. The timer guarantees that a change is noticed even if the old channel
    // stays silent.
    if (ch != watched) {
      // The terminal may hand over another channel while the user waits.
      disconnect(arrived);
      watched = ch;
      if (ch) arrived = connect(ch, &IIOChannel::DataAvailable, &wake, [&wake] { wake.quit(); });
    }
    QString part;
    if (ch && ch->ReadString(part)) {
      held.Add(part);
      if (held.text.contains(LoaderBanner)) {
        found = true;
        break;
      }
      // Only what could still be the start of the banner is kept.
      held.Trim();
      // Reads on until nothing is left before sleeping, as data already waiting may bring no new
      // signal.
      continue;
    }
    // Under a test clock time moves only while something waits for it.
    if (clsTestClock* tc = modClock::TestClock()) tc->Advance(1);
    // A quit that came before this call has no effect on it; the look-round timer then ends the
    // sleep.
    wake.exec();
  }
  disconnect(arrived);
  m_wake = nullptr;
  NotePeak(Phase::PowerCycleWait, held);
  if (!found) CloseWindow();
  return found;
}

// Prods the unit with byte 3 and three carriage returns and takes a "*" anywhere in the answer as
// its prompt. The text stays in m_search, because the caller still needs it for the peak and the
// log line.
bool clsTerminalDspDownload::SearchForUnit() {
  Status(QStringLiteral("Searching For The Unit"));
  m_search = HeldText(LoggedTail);
  if (IIOChannel* ch = Channel()) {
    ch->SendByte(3);
    ch->SendString(QStringLiteral("\r\r\r"));
  }
  m_delay.StartTimer();
  for (;;) {
    Pump();
    QString part;
    if (IIOChannel* ch = Channel(); ch && ch->ReadString(part)) m_search.Add(part);
    // Leaves before the cut, so the "*" is still in the text for the return value. A Cancel in the
    // same round wins over it.
    if (m_search.text.contains(QLatin1Char('*')) || m_cancel) break;
    m_search.Trim();
    if (m_delay.ElapsedTime() > SearchTimeout) break;
  }
  if (m_cancel) {
    CloseWindow();
    return false;
  }
  return m_search.text.contains(QLatin1Char('*'));
}

bool clsTerminalDspDownload::SendQclCommandAndWait(const QString& strCommand) {
  // Cleared before the send, so that a completion delivered inside SendCommand is not lost.
  m_commandFinished = false;
  if (!m_host || !m_host->SendCommand(strCommand, true)) {
    // A refused command never finishes by itself; without this the wait
    // would last until Cancel.
    Log(QStringLiteral("SendQclCommandAndWait - Command Refused: ") + strCommand);
    objQclHost_CommandFinished(strCommand, false, QString(), QString());
  }
  while (!m_commandFinished && !m_cancel) Pump();
  if (m_cancel) {
    // Stops the host only if the command is still running, so that it does not go on after the
    // download has ended.
    if (m_host && !m_commandFinished) m_host->StopCommand();
    CloseWindow();
    return false;
  }
  // True says that the command finished, not that it succeeded; the handler has recorded which.
  return true;
}

void clsTerminalDspDownload::objQclHost_CommandFinished(const QString& strCommand, bool boolSuccess,
                                                        const QString& strData, const QString& strUnstrippedData) {
  try {
    if (!boolSuccess) {
      Log(QStringLiteral("objQclHost_CommandFinished - Command: ") + strCommand + QStringLiteral(", Success: ") +
          QStringLiteral("False") + QStringLiteral(", Unstripped Data: ") + strUnstrippedData);
    } else {
      // Compared as a whole, so the reply to a write such as "CAL1=1.25" cannot overwrite the
      // saved value.
      for (int i = 0; i < 4; ++i)
        if (strCommand == CalCommands[i]) {
          bool ok = false;
          const float v = ExtractQclCal(strData, &ok);
          if (ok) m_cal[i] = v;
        }
      if (strCommand == QLatin1String("WHO")) m_who = strData;
      if (strCommand == QLatin1String("SER")) m_ser = strData;
    }
    for (const QString& mark : WriteBackMarks)
      if (strCommand.contains(mark)) {
        m_report += strCommand + QStringLiteral(" - Success: ") +
                    (boolSuccess ? QStringLiteral("True") : QStringLiteral("False"));
        if (!boolSuccess) m_report += QStringLiteral(" - Please reconfigure and recalibrate the unit manually.");
        m_report += CrLf;
        break;
      }
  } catch (const std::exception& e) {
    Log(QStringLiteral("objQclHost_CommandFinished - ") + QString::fromLocal8Bit(e.what()));
  }
  // Set last, once the values are stored, and outside the try block, so that an exception above
  // cannot leave SendQclCommandAndWait waiting.
  m_commandFinished = true;
}

float clsTerminalDspDownload::ExtractQclCal(const QString& strData, bool* ok) {
  const QString reply = strData.trimmed();
  const qsizetype blank = reply.lastIndexOf(QLatin1Char(' '));
  // Takes what follows the last blank: "CAL1 = 1.25" gives "1.25", and a reply without a blank is
  // used whole.
  const QString number = blank < 0 ? reply : reply.mid(blank + 1);
  double v = 0;
  // The range test comes before the conversion, since a double such as 1e39 does not fit a float.
  // It turns down infinity and NaN as well.
  const bool parsed = modNumericText::ParseNumber(number, v) && std::fabs(v) <= std::numeric_limits<float>::max();
  if (ok) *ok = parsed;
  if (!parsed) {
    Log(QStringLiteral("ExtractQclCal - ") + QStringLiteral("Type mismatch") + QStringLiteral(", Data: ") + strData);
    return -1.0f;
  }
  return float(v);
}

// Strips control characters from a saved reply before it becomes part of a command, where a
// carriage return would end the command early: "AB", CR, LF, "C" becomes "ABC".
QString clsTerminalDspDownload::CleanWriteBackText(const QString& strText) {
  QString out;
  out.reserve(strText.size());
  for (QChar c : strText)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.category() != QChar::Other_Control) out.append(c);
  return out;
}

// Runs from the events that a wait lets through, and reaches each kind of wait: stopping the delay
// ends Pause, the flag ends the polling loops at their next test, and the quit wakes
// WaitForBanner.
void clsTerminalDspDownload::frmSendProgress_Canceled() {
  m_delay.StopHardDelayWithEvents();
  m_cancel = true;
  if (m_wake) m_wake->quit();
}
