#pragma once
// What the byte channels share: the receive buffer and its reads, the send
// guards and the log prefix. A derived channel supplies the port itself
// (open state, the one write call, the close steps).
//
// The receive buffer is bounded (ReceiveBufferLimit, 8 MiB unless set):
// bytes that arrive while it is full are dropped, one line is logged and
// the channel closes, so a flooding peer is cut off instead of exhausting
// memory. The owner sees the usual PortClosing/PortClosed and decides what
// to do next; the buffered bytes stay readable.
//
// What a channel queues for sending is bounded too (SendQueueLimit, 4 MiB
// unless set): a send that would queue more than that against a peer or
// line that does not take the bytes fails with one log line and queues
// nothing, so the caller's error path runs instead of a false success.
//
// Bytes buffered before a close stay readable until the next connection is
// made; a new connection starts with an empty buffer (what was left unread
// is dropped with the ClearReceiveBuffers log line), so it never sees bytes
// of the one before.
#include "io/IIOChannel.h"

class QIODevice;

class clsChannelBase : public IIOChannel {
  Q_OBJECT
 public:
  static constexpr qsizetype DefaultReceiveBufferLimit = 8 * 1024 * 1024;
  static constexpr qint64 DefaultSendQueueLimit = 4 * 1024 * 1024;

  explicit clsChannelBase(const QString& strClassPrefix, QObject* parent = nullptr);

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  // True runs OpenPort, false ClosePort; each does nothing when the port is
  // already in that state.
  void setPortOpen(bool boolOpen) override;

  bool SendByte(quint8 bytByte) override;
  bool SendBytes(const QByteArray& bytBytes) override;
  bool SendString(const QString& strString) override;
  bool ReadByte(quint8& bytByte) override;
  bool ReadBytes(QByteArray& bytBytes) override;
  bool ReadString(QString& strString) override;
  void ClearReceiveBuffers() override;

  qsizetype ReceiveBufferLimit() const { return m_limit; }
  void setReceiveBufferLimit(qsizetype lngBytes) { m_limit = lngBytes > 0 ? lngBytes : 1; }
  // Bytes held and not yet read.
  qsizetype BytesBuffered() const { return m_buffer.size(); }
  qint64 SendQueueLimit() const { return m_sendLimit; }
  void setSendQueueLimit(qint64 lngBytes) { m_sendLimit = lngBytes > 0 ? lngBytes : 1; }

 protected:
  // One log line: class prefix followed by the text.
  void LogLine(const QString& strText);
  clsErrorLogRef& Log() { return m_log; }

  // Appends arrived bytes. When they do not all fit under the limit, what
  // fits is kept, the rest dropped, the overflow logged and CloseForOverflow
  // run; returns false then. With boolWholeOnly nothing of a piece that
  // does not fit is kept.
  bool AppendReceived(const QByteArray& bytNew, bool boolWholeOnly = false);
  // Hands bytes to the port in one call; logs and returns false on failure.
  // Called only while the port is open and with at least one byte.
  virtual bool WriteToPort(const QByteArray& bytBytes, const QString& strOperation) = 0;
  // WriteToPort for a QIODevice: one write, handed to the system at once
  // unless boolHandOverNow is false (the device takes it when it has room);
  // refused when the device would then hold more than SendQueueLimit.
  bool WriteToDevice(QIODevice* objDevice, const QByteArray& bytBytes, const QString& strOperation,
                     bool boolHandOverNow = true);
  virtual void OpenPort() = 0;
  virtual void ClosePort() = 0;
  virtual void CloseForOverflow() = 0;
  // Told when bytes leave the buffer from the front (count) or all at once.
  virtual void BytesTaken(qsizetype lngCount) { Q_UNUSED(lngCount); }
  virtual void BufferEmptied() {}
  // Takes count bytes from the front of the buffer (count <= BytesBuffered).
  QByteArray TakeFront(qsizetype lngCount);

 private:
  QString m_prefix;
  clsErrorLogRef m_log;
  QByteArray m_buffer;
  qsizetype m_limit = DefaultReceiveBufferLimit;
  qint64 m_sendLimit = DefaultSendQueueLimit;
};
