#pragma once
// The QCL command host: runs one text command at a time against a unit's
// command line. SendCommand writes the command (a CR appended on request);
// a 1 ms read tick collects what comes back. The command has succeeded as
// soon as the text holds the unit's "*" prompt; only while no "*" has
// arrived does a "?" or the time-out fail it. CommandFinished hands the
// owner the reply with the echo and the line ends around it removed, and the
// whole received text.
//
// The host is idle again only after the CommandFinished handlers have
// returned, so a SendCommand from inside a handler is refused. Commands that
// carry a key ("k", "K" and "KEY" followed by the key) reach the debug log
// masked, and so does any part of their key in logged reply text. A reply
// is kept up to MaxReplyLength characters; each tick searches only the text
// that arrived since the last one.
#include <QObject>
#include <QPointer>
#include <QString>

#include "common/clsErrorLog.h"
#include "common/clsHighResTimer.h"

class IIOChannel;
class clsXTimer;

class clsQclHost : public QObject {
  Q_OBJECT
 public:
  static constexpr double DefaultTimeout = 3.0;
  // The longest reply kept, in characters. A command whose reply grows
  // past it fails (one log line when the text is cut), whatever ends it.
  static constexpr qsizetype MaxReplyLength = 512 * 1024;

  explicit clsQclHost(QObject* parent = nullptr);
  ~clsQclHost() override;

  void setIOChannelObj(IIOChannel* objNewIOChannel);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);

  // True when the command was taken and written to the channel.
  bool SendCommand(const QString& strCommand, bool boolAppendCr);
  // Ends a running command at once; with true the owner hears of it through
  // CommandFinished with failure. Nothing while idle.
  void StopCommand(bool boolRaiseCommandFinished);

  // Seconds, fixed point with four decimals; a negative value is stored as 0.
  double Timeout() const { return m_timeout; }
  void setTimeout(double curTimeout);

  bool Busy() const { return m_busy; }
  QString CurrentCommand() const { return m_command; }

  // True for the commands that carry a key.
  static bool CarriesKey(const QString& strCommand);
  // The command as the log may show it: the key replaced by a mask.
  static QString MaskedCommand(const QString& strCommand);
  // Text (a reply, a log detail) with every appearance of the command's key
  // masked; other commands leave it unchanged.
  static QString MaskKeyIn(const QString& strText, const QString& strCommand);

 public slots:
  void objReadTimer_Tick();

 signals:
  void CommandFinished(const QString& strCommand, bool boolSuccess, const QString& strData,
                       const QString& strUnstrippedData);

 private:
  // Raises CommandFinished once, then returns to idle unless the handler
  // destroyed the host; false when it did.
  bool Finish(bool boolSuccess, const QString& strData);
  void BecomeIdle();
  void Log(const QString& text) { m_log.LogError(QStringLiteral("clsQclHost: ") + text); }
  // Appends newly read text (up to MaxReplyLength) and notes its first "?";
  // the position of the last "*" in the kept text, or -1 when the new text
  // holds none.
  qsizetype TakeChunk(const QString& chunk);
  static QString StripReply(const QString& strReceived, qsizetype promptPos, const QString& strCommand);

  QPointer<IIOChannel> m_channel;
  clsErrorLogRef m_log;
  clsXTimer* objReadTimer = nullptr;
  clsHighResTimer m_stopwatch;
  double m_timeout = DefaultTimeout;

  bool m_busy = false;
  bool m_finishing = false;  // CommandFinished is being raised
  QString m_command;
  QString m_received;
  qsizetype m_streamLength = 0;  // characters read for the command, cut ones included
  qsizetype m_questionPos = 0;   // 1-based position of the first "?", 0 when none
  bool m_cut = false;
};
