#pragma once
// The telnet half of the system-controller download: log into the
// controller and stop its application MonitorApp so its files can be
// overwritten. Works on any IIOChannel (the telnet port in the program, a
// fake channel in tests) and on the download's abort flag, which a Cancel
// sets while the waits let events run.
//
// Every line sent ends in LF alone. The user name and password are sent,
// never logged: the received text that a failed wait logs is masked, and
// after the password only its length is logged.
#include <QString>
#include <functional>

#include "common/clsErrorLog.h"

class IIOChannel;

class clsTelnetSkill {
 public:
  struct Limits {
    double findSeconds = 30;  // how long one wait looks for its prompt
    double pauseSeconds = 1;  // the pause after each wait
  };

  clsTelnetSkill(IIOChannel& channel, clsErrorLogRef& log, bool& boolAbort);

  void setLogin(const QString& strUserName, const QString& strPassword);
  void setLimits(const Limits& limits) { m_limits = limits; }
  Limits limits() const { return m_limits; }
  // Receives each step's status text.
  void setStatusSink(std::function<void(const QString&)> sink) { m_status = std::move(sink); }

  // Connects to lngPort at the address, logs in, sends the kill; true when
  // every step succeeded. The channel is closed again in every case.
  bool SkillMonitorApp(const QString& strAddress, int lngPort);
  // 1 found, 0 cancelled, -1 timed out, -3 failed. Only text read during
  // this call counts. Between reads it keeps only the tail that a text
  // split across reads and the log line need, and it sleeps until the
  // channel reports an arrival (or, for one that reports none, a short
  // look round) instead of polling without pause.
  int TelnetFind(const QString& strFind1, const QString& strFind2);
  // Characters of received text a failed wait's log line shows at most.
  static constexpr qsizetype LoggedTail = 512;
  // How often a wait looks at the channel and the abort flag when no
  // arrival wakes it, in ms.
  static constexpr int LookRoundMs = 50;
  // The most received text one wait held at once (its kept tail and the
  // read in hand), over the waits since this object was made.
  qsizetype HeldTextPeak() const { return m_heldPeak; }
  // Why the last SkillMonitorApp failed, in one line of the log's words
  // ("Couldn't Open Port: Connection refused"); empty after a success. It
  // never holds the login.
  const QString& FailureCause() const { return m_cause; }

 private:
  void Status(const QString& strText) {
    if (m_status) m_status(strText);
  }
  void Log(const QString& strText) { m_log.LogError(QStringLiteral("clsPyranceDownload: ") + strText); }
  bool Wait(const QString& strStatus, const QString& strFind, const QString& strFind2, const QString& strError,
            bool boolAlways = false);
  bool Send(const QString& strStatus, const QString& strLine, const QString& strError);
  // Keeps the first failure's step and reason as the cause.
  void Fail(const QString& strError, const QString& strReason);
  // The received text for a failed wait's line: the held tail, and the
  // count of all of it when more came than the tail holds.
  QString ReceivedForLog(const QString& strHeld, qsizetype lngTotal) const;
  // Waits for the next arrival, a look round or the end of the limit.
  void Sleep(double dblRemaining);

  IIOChannel& m_channel;
  clsErrorLogRef& m_log;
  bool& m_abort;
  Limits m_limits;
  QString m_user;
  QString m_password;
  QString m_cause;
  qsizetype m_heldPeak = 0;
  bool m_passwordSent = false;  // from the password's send on, received text is logged by length only
  std::function<void(const QString&)> m_status;
};
