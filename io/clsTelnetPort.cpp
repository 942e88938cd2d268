/*
 * Runs what the TCP connection receives through the telnet negotiator before the reader gets it.
 * TakeArrived stores the data bytes first and then sends the replies, and DataArrived raises
 * DataAvailable only when m_dataTaken says that bytes were stored.
 */
#include "io/clsTelnetPort.h"

#include <QTcpSocket>

clsTelnetPort::clsTelnetPort(QObject* parent) : clsTcpClientPort(QStringLiteral("clsTelnetPort: "), parent) {}

void clsTelnetPort::ConnectionMade() {
  // A command cut off when the last connection dropped must not eat the
  // first bytes of this one.
  m_negotiator.Reset();
  WriteToDevice(WinsockObject(), clsTelnetNegotiator::FirstOffer(), QStringLiteral("sckClient_Connect - "));
}

bool clsTelnetPort::TakeArrived(bool boolLive) {
  QTcpSocket* socket = WinsockObject();
  m_dataTaken = false;
  if (socket->bytesAvailable() <= 0) return true;
  clsTelnetNegotiator::Output out;
  m_negotiator.Feed(socket->readAll(), out);
  for (const QString& line : out.log) LogLine(line);
  if (!out.data.isEmpty() && !AppendReceived(out.data)) return false;  // closed for overflow
  m_dataTaken = !out.data.isEmpty();
  // Checked after the data is stored: while closing, or once disconnected, the reader keeps the
  // bytes but the replies are dropped.
  if (!boolLive || !PortOpen()) return true;
  for (const QByteArray& reply : out.replies)
    WriteToDevice(socket, reply, QStringLiteral("sckClient_DataArrival - "));
  return true;
}

void clsTelnetPort::DataArrived() {
  if (TakeArrived(true) && m_dataTaken) emit DataAvailable();
}

bool clsTelnetPort::WriteToPort(const QByteArray& bytBytes, const QString& strOperation) {
  return clsTcpClientPort::WriteToPort(clsTelnetNegotiator::EscapeOutgoing(bytBytes), strOperation);
}
