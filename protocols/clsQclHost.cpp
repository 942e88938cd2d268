#include "protocols/clsQclHost.h"

#include "common/clsXTimer.h"
#include "common/modNumeric.h"
#include "io/IIOChannel.h"

#include <stdexcept>

namespace {
constexpr QChar Cr = u'\r';
constexpr QChar Lf = u'\n';
const QString KeyMask = QStringLiteral("****");

// Seconds with up to four fraction digits, no trailing zeros ("3.0012", "3.5", "3").
QString Seconds(double s) {
  QString t = QString::number(s, 'f', 4);
  while (t.endsWith(u'0')) t.chop(1);
  if (t.endsWith(u'.')) t.chop(1);
  return t;
}

// Length of the part in front of the key: "KEY" for the unit key, else the
// one command letter ("k" service key, "K" report key).
qsizetype KeyPrefixLength(const QString& cmd) {
  if (cmd.startsWith(QLatin1String("KEY"))) return 3;
  if (cmd.startsWith(u'k') || cmd.startsWith(u'K')) return 1;
  return -1;
}
}  // namespace

clsQclHost::clsQclHost(QObject* parent) : QObject(parent), objReadTimer(new clsXTimer(this)) {
  objReadTimer->setInterval(1);
  connect(objReadTimer, &clsXTimer::Tick, this, &clsQclHost::objReadTimer_Tick);
}

clsQclHost::~clsQclHost() { objReadTimer->setEnabled(false); }

void clsQclHost::setIOChannelObj(IIOChannel* objNewIOChannel) { m_channel = objNewIOChannel; }
void clsQclHost::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

void clsQclHost::setTimeout(double curTimeout) {
  if (!(curTimeout > 0.0)) curTimeout = 0.0;  // negative (or not a number) becomes 0
  m_timeout = modNumeric::RoundHalfEvenDouble(curTimeout * 10000.0) / 10000.0;
}

bool clsQclHost::CarriesKey(const QString& strCommand) {
  const qsizetype n = KeyPrefixLength(strCommand);
  return n >= 0 && strCommand.size() > n;
}

QString clsQclHost::MaskedCommand(const QString& strCommand) {
  if (!CarriesKey(strCommand)) return strCommand;
  return strCommand.left(KeyPrefixLength(strCommand)) + KeyMask;
}

QString clsQclHost::MaskKeyIn(const QString& strText, const QString& strCommand) {
  if (!CarriesKey(strCommand)) return strText;
  // An echo may be cut short, doubled or broken up anywhere, so no shape
  // of it is looked for: the whole command becomes its masked form, and
  // every other run of characters that occur in the key becomes one mask.
  const QString key = strCommand.mid(KeyPrefixLength(strCommand));
  const QString masked = MaskedCommand(strCommand);
  QString out;
  out.reserve(strText.size());
  qsizetype i = 0;
  while (i < strText.size()) {
    if (QStringView(strText).mid(i).startsWith(strCommand)) {
      out += masked;
      i += strCommand.size();
    } else if (key.contains(strText[i])) {
      while (i < strText.size() && key.contains(strText[i])) ++i;
      out += KeyMask;
    } else {
      out += strText[i++];
    }
  }
  return out;
}

bool clsQclHost::SendCommand(const QString& strCommand, bool boolAppendCr) {
  if (m_busy) {
    Log(QStringLiteral("SendCommand - Command Already Processing: ") + MaskedCommand(m_command) +
        QStringLiteral(", Rejected Command: ") + MaskedCommand(strCommand));
    return false;
  }
  try {
    m_busy = true;
    if (!m_channel) throw std::runtime_error("No IO Channel");
    m_channel->ClearReceiveBuffers();
    const QString text = boolAppendCr ? strCommand + Cr : strCommand;
    if (!m_channel->SendString(text)) {
      Log(QStringLiteral("SendCommand - SendChars Error - Command: ") + MaskedCommand(strCommand));
      BecomeIdle();
      return false;
    }
    m_command = strCommand;
    m_received.clear();
    m_streamLength = 0;
    m_questionPos = 0;
    m_cut = false;
    m_stopwatch.StartTimer();
    objReadTimer->setEnabled(true);
    return true;
  } catch (const std::exception& e) {
    Log(QStringLiteral("SendCommand - Command: ") + MaskedCommand(strCommand) + QStringLiteral(" - ") +
        QString::fromLocal8Bit(e.what()));
    BecomeIdle();
    return false;
  }
}

void clsQclHost::StopCommand(bool boolRaiseCommandFinished) {
  // Idle, or the command has already ended and its event is being raised.
  if (!m_busy || m_finishing) return;
  objReadTimer->setEnabled(false);
  Log(QStringLiteral("StopCommand - Command: ") + MaskedCommand(m_command));
  if (boolRaiseCommandFinished) {
    Finish(false, m_received);
    return;
  }
  BecomeIdle();
}

void clsQclHost::objReadTimer_Tick() {
  if (!m_busy || m_finishing) return;
  objReadTimer->setEnabled(false);
  try {
    if (!m_channel) throw std::runtime_error("No IO Channel");
    QString chunk;
    qsizetype prompt = -1;
    if (m_channel->ReadString(chunk)) prompt = TakeChunk(chunk);

    if (prompt >= 0 && m_cut) {
      Log(QStringLiteral("objReadTimer_Tick - Command: ") + MaskedCommand(m_command) +
          QStringLiteral(", Reply Longer Than ") + QString::number(MaxReplyLength) +
          QStringLiteral(" Characters, Received: ") + QString::number(m_streamLength));
      Finish(false, m_received);
      return;
    }
    if (prompt >= 0) {
      Finish(true, StripReply(m_received, prompt, m_command));
      return;
    }
    const qsizetype badPrompt = m_questionPos;  // 1-based, 0 when none
    const double elapsed = m_stopwatch.ElapsedTime();
    if (badPrompt == 0 && !(elapsed > m_timeout)) {
      objReadTimer->setEnabled(true);
      return;
    }
    Log(QStringLiteral("objReadTimer_Tick - Command: ") + MaskedCommand(m_command) +
        QStringLiteral(", Bad Prompt Position: ") + QString::number(badPrompt) +
        QStringLiteral(", Elapsed Timeout Time: ") + Seconds(elapsed) + QStringLiteral(", Data: ") +
        MaskKeyIn(m_received, m_command));
    Finish(false, m_received);
  } catch (const std::exception& e) {
    Log(QStringLiteral("objReadTimer_Tick - ") + QString::fromLocal8Bit(e.what()));
    Finish(false, m_received);
  }
}

qsizetype clsQclHost::TakeChunk(const QString& chunk) {
  // Only the new text is searched: the earlier text held no prompt (or the
  // command would have ended), and its first "?" is already known.
  const qsizetype start = m_streamLength;
  m_streamLength += chunk.size();
  if (m_questionPos == 0) {
    const qsizetype q = chunk.indexOf(u'?');
    if (q >= 0) m_questionPos = start + q + 1;
  }
  const qsizetype room = MaxReplyLength - m_received.size();
  if (chunk.size() <= room) {
    m_received += chunk;
  } else {
    m_received += QStringView(chunk).left(room);
    if (!m_cut)
      Log(QStringLiteral("objReadTimer_Tick - Command: ") + MaskedCommand(m_command) +
          QStringLiteral(", Reply Cut At ") + QString::number(MaxReplyLength) + QStringLiteral(" Characters"));
    m_cut = true;
  }
  const qsizetype star = chunk.lastIndexOf(u'*');
  if (star < 0) return -1;
  // The prompt's place in the kept text (its end when the text was cut).
  return qMin(start + star, m_received.size());
}

QString clsQclHost::StripReply(const QString& strReceived, qsizetype promptPos, const QString& strCommand) {
  QString reply = strReceived.left(promptPos);
  if (reply.endsWith(Lf)) reply.chop(1);
  if (reply.endsWith(Cr)) reply.chop(1);
  const qsizetype echo = reply.indexOf(strCommand);
  if (echo >= 0) reply.remove(0, echo + strCommand.size());
  if (reply.startsWith(Cr)) reply.remove(0, 1);
  if (reply.startsWith(Lf)) reply.remove(0, 1);
  return reply;
}

bool clsQclHost::Finish(bool boolSuccess, const QString& strData) {
  // Copies: a handler may start clearing the fields through the host.
  const QString command = m_command;
  const QString received = m_received;
  QPointer<clsQclHost> self(this);
  m_finishing = true;
  emit CommandFinished(command, boolSuccess, strData, received);
  if (!self) return false;
  m_finishing = false;
  BecomeIdle();
  return true;
}

void clsQclHost::BecomeIdle() {
  objReadTimer->setEnabled(false);
  m_busy = false;
  m_command.clear();
}
