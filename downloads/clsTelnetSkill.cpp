#include "downloads/clsTelnetSkill.h"

#include "common/clsHighResTimer.h"
#include "downloads/clsSecretEntry.h"
#include "downloads/modPyranceDownload.h"
#include "io/IIOChannel.h"

#include <QCoreApplication>
#include <exception>

namespace {
const QString KernelBanner = QStringLiteral("Linux 2.4.25-rthal5 (localhost)");
const QString ConsolePrompt = QStringLiteral("#");
}  // namespace

clsTelnetSkill::clsTelnetSkill(IIOChannel& channel, clsErrorLogRef& log, bool& boolAbort)
    : m_channel(channel), m_log(log), m_abort(boolAbort) {}

void clsTelnetSkill::setLogin(const QString& strUserName, const QString& strPassword) {
  m_user = strUserName;
  m_password = strPassword;
}

int clsTelnetSkill::TelnetFind(const QString& strFind1, const QString& strFind2) {
  QString collected;
  try {
    clsHighResTimer watch;
    watch.StartTimer();
    bool found = false;
    for (;;) {
      QString chunk;
      if (m_channel.ReadString(chunk)) collected += chunk;
      found = modPyranceDownload::PromptFound(collected, strFind1, strFind2);
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (m_abort || found || watch.ElapsedTime() > m_limits.findSeconds) break;
    }
    int result = 1;
    if (!found) {
      const bool canceled = m_abort;
      Log(QStringLiteral("TelnetFind - ") +
          (canceled ? QStringLiteral("Canceled By User") : QStringLiteral("Timed Out")) +
          QStringLiteral(", Find1: ") + strFind1 + QStringLiteral(", Find2: ") + strFind2 + QStringLiteral(", Data: ") +
          ReceivedForLog(collected));
      result = canceled ? 0 : -1;
    }
    clsHighResTimer pause;
    pause.HardDelayWithEvents(m_limits.pauseSeconds);
    return result;
  } catch (const std::exception& e) {
    Log(QStringLiteral("TelnetFind - ") + QString::fromLocal8Bit(e.what()));
    return -3;
  }
}

QString clsTelnetSkill::ReceivedForLog(const QString& strCollected) const {
  // Once the password is on its way the unit may echo any part of it,
  // split over reads: only the length is logged.
  if (m_passwordSent) return QStringLiteral("[%1 Characters, Masked]").arg(strCollected.size());
  return modPyranceDownload::Masked(strCollected, {m_password, m_user});
}

bool clsTelnetSkill::Wait(const QString& strStatus, const QString& strFind, const QString& strFind2,
                          const QString& strError, bool boolAlways) {
  Status(strStatus);
  if (m_abort && !boolAlways) return false;
  const int found = TelnetFind(strFind, strFind2);
  if (found >= 1) return true;
  Log(strError);
  m_abort = true;
  Fail(strError, found == 0 ? QStringLiteral("Canceled By User")
                            : found == -1 ? QStringLiteral("Timed Out") : QStringLiteral("Failed"));
  return false;
}

void clsTelnetSkill::Fail(const QString& strError, const QString& strReason) {
  if (!m_cause.isEmpty()) return;
  QString step = strError;
  step.remove(QStringLiteral("SkillMonitorApp - "));
  m_cause = strReason.isEmpty() ? step : step + QStringLiteral(": ") + strReason;
}

bool clsTelnetSkill::Send(const QString& strStatus, const QString& strLine, const QString& strError) {
  Status(strStatus);
  if (m_abort) return false;
  // One line, one command: a line end inside it would send a second one.
  const bool control = clsSecretEntry::HasControlCharacter(strLine);
  if (!control && m_channel.SendString(strLine + QLatin1Char('\n'))) return true;
  Log(strError);
  m_abort = true;
  Fail(strError, control ? QStringLiteral("The Line Holds A Control Character")
                         : m_channel.PortOpen() ? QStringLiteral("Not Sent") : QStringLiteral("Connection Closed"));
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
      m_passwordSent = true;
      Send(QStringLiteral("Sending The Telnet Password"), m_password,
           QStringLiteral("SkillMonitorApp - Send Password Error"));
      Wait(QStringLiteral("Finding The Telnet Console Prompt"), ConsolePrompt, QString(),
           QStringLiteral("SkillMonitorApp - TelnetFind Error For Console Prompt 1"));
      Send(QStringLiteral("Sending The Telnet Application Kill"), QStringLiteral("skill -9 MonitorApp"),
           QStringLiteral("SkillMonitorApp - Send skill Error"));
      Wait(QStringLiteral("Finding The Telnet Console Prompt"), ConsolePrompt, QString(),
           QStringLiteral("SkillMonitorApp - TelnetFind Error For Console Prompt 2"));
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
