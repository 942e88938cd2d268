/*
 * Logs into a unit over telnet and kills its MonitorApp process, as a fixed chain of waits for a
 * prompt and sends of a line. TelnetFind reads the channel until its texts have arrived; Wait and
 * Send each wrap one step and report failure through the shared abort flag, after which later
 * steps only show their status. A Cancel that sets the same flag while a wait lets events run
 * therefore ends the chain in the same way. SkillMonitorApp opens the channel, runs the chain with
 * the login that setLogin stored last, and closes the channel again.
 */
#include "downloads/clsTelnetSkill.h"

#include "common/clsHighResTimer.h"
#include "common/modClock.h"
#include "downloads/clsSecretEntry.h"
#include "downloads/modPyranceDownload.h"
#include "io/IIOChannel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace {
// The login wait needs this exact text as well as "login:", so a unit that greets with another
// kernel version or host name times out there.
const QString KernelBanner = QStringLiteral("Linux 2.4.25-rthal5 (localhost)");
const QString ConsolePrompt = QStringLiteral("#");
}  // namespace

// Channel, log and flag are held by reference and must outlive this object. The flag is not
// cleared here or in SkillMonitorApp: the caller clears it before another run.
clsTelnetSkill::clsTelnetSkill(IIOChannel& channel, clsErrorLogRef& log, bool& boolAbort)
    : m_channel(channel), m_log(log), m_abort(boolAbort) {}

void clsTelnetSkill::setLogin(const QString& strUserName, const QString& strPassword) {
  m_user = strUserName;
  m_password = strPassword;
}

int clsTelnetSkill::TelnetFind(const QString& strFind1, const QString& strFind2) {
  // A text found stays found; what is kept must still hold a text split
  // across reads, and the tail for the log line with any secret that
  // reaches into it.
  const qsizetype secret = std::max(m_user.size(), m_password.size());
  // A text still incomplete has at most its length less one characters in hand. With an
  // 8-character password as the longer secret the log part is 512 + 7 = 519, which outweighs the
  // 30 the kernel banner needs.
  const qsizetype keep =
      std::max({strFind1.size() - 1, strFind2.size() - 1, LoggedTail + std::max<qsizetype>(secret - 1, 0)});
  QString held;
  qsizetype total = 0;
  try {
    clsHighResTimer watch;
    watch.StartTimer();
    bool seen1 = false;
    // An empty second text counts as seen from the start, so the wait is for the first alone.
    bool seen2 = strFind2.isEmpty();
    bool found = false;
    for (;;) {
      QString chunk;
      const bool read = m_channel.ReadString(chunk);
      if (read) {
        held += chunk;
        total += chunk.size();
        m_heldPeak = std::max(m_heldPeak, held.size());
        seen1 = seen1 || held.contains(strFind1);
        seen2 = seen2 || held.contains(strFind2);
        // The search has to come before this cut: one large read can carry the text far ahead of
        // its last characters.
        if (held.size() > keep) held = held.right(keep);
      }
      found = seen1 && seen2;
      // A text that arrives in the same round as a Cancel still gives 1; the flag stays set and
      // stops the next step.
      if (m_abort || found) break;
      const double remaining = m_limits.findSeconds - watch.ElapsedTime();
      if (remaining < 0) break;
      // What arrived meanwhile is read at once; otherwise wait for more.
      if (!read) Sleep(remaining);
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    int result = 1;
    if (!found) {
      const bool canceled = m_abort;
      Log(QStringLiteral("TelnetFind - ") +
          (canceled ? QStringLiteral("Canceled By User") : QStringLiteral("Timed Out")) +
          QStringLiteral(", Find1: ") + strFind1 + QStringLiteral(", Find2: ") + strFind2 + QStringLiteral(", Data: ") +
          ReceivedForLog(held, total));
      result = canceled ? 0 : -1;
    }
    // The pause follows a failure as well as a success, and a Cancel during it no longer changes
    // the result.
    clsHighResTimer pause;
    pause.HardDelayWithEvents(m_limits.pauseSeconds);
    return result;
  } catch (const std::exception& e) {
    Log(QStringLiteral("TelnetFind - ") + QString::fromLocal8Bit(e.what()));
    return -3;
  }
}

void clsTelnetSkill::Sleep(double dblRemaining) {
  // Under a test clock time moves only while something waits for it.
  if (clsTestClock* tc = modClock::TestClock()) {
    tc->Advance(1);
    return;
  }
  QEventLoop wake;
  QTimer look;
  look.setSingleShot(true);
  QObject::connect(&look, &QTimer::timeout, &wake, &QEventLoop::quit);
  // Rounded up so that the limit has passed on waking: 0.0123 s left gives 13 ms, while 30 s is
  // cut to one look round. The timer runs even when arrivals are reported, so a Cancel or an
  // arrival signalled before the connect is noticed within 50 ms.
  look.start(std::clamp(int(dblRemaining * 1000) + 1, 1, LookRoundMs));
  QMetaObject::Connection arrived;
  if (m_channel.ReportsArrivals())
    arrived = QObject::connect(&m_channel, &IIOChannel::DataAvailable, &wake, &QEventLoop::quit);
  wake.exec();
  QObject::disconnect(arrived);
}

QString clsTelnetSkill::ReceivedForLog(const QString& strHeld, qsizetype lngTotal) const {
  // Once the password is on its way the unit may echo any part of it,
  // split over reads: only the length is logged.
  if (m_passwordSent) return QStringLiteral("[%1 Characters, Masked]").arg(lngTotal);
  const QStringList secrets{m_password, m_user};
  // Up to this count nothing has been cut, since the kept tail is never shorter, so the held text
  // is all there was.
  if (lngTotal <= LoggedTail) return modPyranceDownload::Masked(strHeld, secrets);
  return QStringLiteral("[%1 Characters, The Last %2:] ").arg(lngTotal).arg(LoggedTail) +
         modPyranceDownload::MaskedTail(strHeld, secrets, LoggedTail);
}

bool clsTelnetSkill::Wait(const QString& strStatus, const QString& strFind, const QString& strFind2,
                          const QString& strError, bool boolAlways) {
  Status(strStatus);
  if (m_abort && !boolAlways) return false;
  const int found = TelnetFind(strFind, strFind2);
  if (found >= 1) return true;
  Log(strError);
  // A time-out sets the flag too; that is how the remaining steps learn to do nothing.
  m_abort = true;
  Fail(strError, found == 0 ? QStringLiteral("Canceled By User")
                            : found == -1 ? QStringLiteral("Timed Out") : QStringLiteral("Failed"));
  return false;
}

void clsTelnetSkill::Fail(const QString& strError, const QString& strReason) {
  // The first failure wins, so a later one cannot hide the step that broke the chain.
  if (!m_cause.isEmpty()) return;
  QString step = strError;
  step.remove(QStringLiteral("SkillMonitorApp - "));
  m_cause = strReason.isEmpty() ? step : step + QStringLiteral(": ") + strReason;
}

bool clsTelnetSkill::Send(const QString& strStatus, const QString& strLine, const QString& strError) {
  Status(strStatus);
  if (m_abort) return false;
  // One line, one command: a line end inside it would send a second one,
  // and a character outside ASCII would not go out as itself.
  const bool control = clsSecretEntry::HasControlCharacter(strLine);
  const bool unsendable = control || !clsSecretEntry::IsPrintableAscii(strLine);
  if (!unsendable && m_channel.SendString(strLine + QLatin1Char('\n'))) return true;
  Log(strError);
  m_abort = true;
  QString reason = m_channel.PortOpen() ? QStringLiteral("Not Sent") : QStringLiteral("Connection Closed");
  if (unsendable) reason = QStringLiteral("The Line Holds A Character Outside Printable ASCII");
  // Assigned last so that it wins over the two reasons above.
  if (control) reason = QStringLiteral("The Line Holds A Control Character");
  Fail(strError, reason);
  return false;
}

bool clsTelnetSkill::SkillMonitorApp(const QString& strAddress, int lngPort) {
  bool result = false;
  m_passwordSent = false;
  m_cause.clear();
  try {
    m_channel.setPort(lngPort);
    m_channel.setSettings(strAddress);
    m_channel.setPortOpen(true);
    if (!m_channel.PortOpen()) {
      Log(QStringLiteral("SkillMonitorApp - Couldn't Open Port"));
      Fail(QStringLiteral("Couldn't Open Port"), m_channel.OpenFailure());
    } else {
      // Step 1 always waits (a Cancel already given ends it at once); each
      // later step acts only while no step has failed or been cancelled, the
      // rest just show their status.
      Wait(QStringLiteral("Finding The Telnet Login Prompt"), KernelBanner, QStringLiteral("login:"),
           QStringLiteral("SkillMonitorApp - TelnetFind Error For Login Prompt"), true);
      Send(QStringLiteral("Sending The Telnet Username"), m_user, QStringLiteral("SkillMonitorApp - Send Username Error"));
      Wait(QStringLiteral("Finding The Telnet Password Prompt"), QStringLiteral("Password:"), QString(),
           QStringLiteral("SkillMonitorApp - TelnetFind Error For Password Prompt"));
      // Set before the send, because an echo may already be read by the very next wait.
      m_passwordSent = true;
      Send(QStringLiteral("Sending The Telnet Password"), m_password,
           QStringLiteral("SkillMonitorApp - Send Password Error"));
      Wait(QStringLiteral("Finding The Telnet Console Prompt"), ConsolePrompt, QString(),
           QStringLiteral("SkillMonitorApp - TelnetFind Error For Console Prompt 1"));
      Send(QStringLiteral("Sending The Telnet Application Kill"), QStringLiteral("skill -9 MonitorApp"),
           QStringLiteral("SkillMonitorApp - Send skill Error"));
      Wait(QStringLiteral("Finding The Telnet Console Prompt"), ConsolePrompt, QString(),
           QStringLiteral("SkillMonitorApp - TelnetFind Error For Console Prompt 2"));
      // The steps' return values are ignored; the flag sums them up, including a Cancel during the
      // last pause.
      result = !m_abort;
    }
  } catch (const std::exception& e) {
    Log(QStringLiteral("SkillMonitorApp - ") + QString::fromLocal8Bit(e.what()));
    Fail(QString::fromLocal8Bit(e.what()), QString());
    result = false;
  }
  m_channel.setPortOpen(false);
  return result;
}
