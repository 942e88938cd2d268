/*
 * Moves bytes between a user and a port that a derived channel supplies. Arrived bytes enter
 * through AppendReceived and leave from the front through the reads or TakeFront, so all of these
 * share one private buffer. Sends check the open state, then pass their bytes to the derived
 * WriteToPort, which can use WriteToDevice to apply the send limit.
 */
#include "io/clsChannelBase.h"

#include <QAbstractSocket>
#include <QIODevice>
#include <QSerialPort>

clsChannelBase::clsChannelBase(const QString& strClassPrefix, QObject* parent)
    : IIOChannel(parent), m_prefix(strClassPrefix) {}

void clsChannelBase::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

void clsChannelBase::setPortOpen(bool boolOpen) {
  if (boolOpen)
    OpenPort();
  else
    ClosePort();
}

bool clsChannelBase::WriteToDevice(QIODevice* objDevice, const QByteArray& bytBytes, const QString& strOperation,
                                   bool boolHandOverNow) {
  const qint64 queued = objDevice->bytesToWrite();
  // Checked before writing, so a refused send queues nothing. With a limit of 100 and 90 queued,
  // 10 bytes still go and 11 are refused.
  if (queued + bytBytes.size() > m_sendLimit) {
    LogLine(strOperation + QStringLiteral("Send Queue Full - Limit: ") + QString::number(m_sendLimit) +
            QStringLiteral(" Bytes, Queued: ") + QString::number(queued) + QStringLiteral(" Bytes, Refused: ") +
            QString::number(bytBytes.size()) + QStringLiteral(" Bytes"));
    return false;
  }
  const qint64 n = objDevice->write(bytBytes);
  if (n != bytBytes.size()) {
    LogLine(strOperation + objDevice->errorString());
    return false;
  }
  if (!boolHandOverNow) return true;
  // Hand the bytes to the system now, not at the next pass of the loop.
  if (auto* a = qobject_cast<QAbstractSocket*>(objDevice)) a->flush();
  if (auto* s = qobject_cast<QSerialPort*>(objDevice)) s->flush();
  return true;
}

void clsChannelBase::LogLine(const QString& strText) { m_log.LogError(m_prefix + strText); }

bool clsChannelBase::SendByte(quint8 bytByte) {
  if (!PortOpen()) return false;
  return WriteToPort(QByteArray(1, char(bytByte)), QStringLiteral("SendByte - "));
}

bool clsChannelBase::SendBytes(const QByteArray& bytBytes) {
  if (!PortOpen() || bytBytes.isEmpty()) return false;
  return WriteToPort(bytBytes, QStringLiteral("SendBytes - "));
}

bool clsChannelBase::SendString(const QString& strString) {
  if (!PortOpen()) return false;
  // Characters without a single byte are not sent as something else.
  QByteArray bytes;
  bytes.reserve(strString.size());
  for (QChar c : strString)
    if (c.unicode() <= 0xFF) bytes.append(char(c.unicode()));
  // An empty string counts as sent, but text made up wholly of characters above 0xFF returns
  // false.
  if (bytes.isEmpty()) return strString.isEmpty();  // nothing to hand over
  return WriteToPort(bytes, QStringLiteral("SendString: "));
}

bool clsChannelBase::ReadByte(quint8& bytByte) {
  if (m_buffer.isEmpty()) return false;
  bytByte = quint8(m_buffer.at(0));
  m_buffer.remove(0, 1);
  // Taking the last byte also reports only BytesTaken(1); BufferEmptied is for the calls that
  // empty the buffer in one step.
  BytesTaken(1);
  return true;
}

bool clsChannelBase::ReadBytes(QByteArray& bytBytes) {
  if (m_buffer.isEmpty()) return false;
  bytBytes = m_buffer;
  m_buffer.clear();
  BufferEmptied();
  return true;
}

bool clsChannelBase::ReadString(QString& strString) {
  if (m_buffer.isEmpty()) return false;
  strString = QString::fromLatin1(m_buffer);
  m_buffer.clear();
  BufferEmptied();
  return true;
}

void clsChannelBase::ClearReceiveBuffers() {
  if (!m_buffer.isEmpty())
    LogLine(QStringLiteral("ClearReceiveBuffers - Byte Count Cleared: ") + QString::number(m_buffer.size()));
  m_buffer.clear();
  BufferEmptied();
}

QByteArray clsChannelBase::TakeFront(qsizetype lngCount) {
  QByteArray out = m_buffer.left(lngCount);
  // Unlike the reads, this runs neither hook.
  m_buffer.remove(0, out.size());
  return out;
}

bool clsChannelBase::AppendReceived(const QByteArray& bytNew, bool boolWholeOnly) {
  // Goes negative when the limit was lowered below what is already held, hence the qMax in the log
  // line. With a limit of 10, 8 held and 5 arriving, 2 are kept and 3 dropped; with boolWholeOnly
  // all 5 are dropped.
  qsizetype room = m_limit - m_buffer.size();
  if (bytNew.size() <= room) {
    m_buffer.append(bytNew);
    return true;
  }
  if (boolWholeOnly) room = 0;
  if (room > 0) m_buffer.append(bytNew.constData(), room);
  LogLine(QStringLiteral("Receive Buffer Full - Limit: ") + QString::number(m_limit) +
          QStringLiteral(" Bytes, Bytes Dropped: ") + QString::number(bytNew.size() - qMax<qsizetype>(room, 0)) +
          QStringLiteral(", Closing Port"));
  CloseForOverflow();
  return false;
}
