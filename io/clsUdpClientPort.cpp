/*
 * Receives datagrams on a bound local UDP port into the base class's buffer and remembers the
 * length of each. m_lengths must stay in step with that buffer: an arrival adds to both,
 * BytesTaken shortens the front entries and BufferEmptied clears them. A new port or host closes
 * the socket and leaves it closed.
 */
#include "io/clsUdpClientPort.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

clsUdpClientPort::clsUdpClientPort(QObject* parent) : clsChannelBase(QStringLiteral("clsUdpClientPort: "), parent) {
  m_socket = new QUdpSocket(this);
  connect(m_socket, &QUdpSocket::readyRead, this, &clsUdpClientPort::sckClient_DataArrival);
  connect(m_socket, &QUdpSocket::errorOccurred, this, &clsUdpClientPort::sckClient_Error);
}

clsUdpClientPort::~clsUdpClientPort() {
  // Blocked first, so that the abort cannot call the slots of a channel being destroyed.
  m_socket->blockSignals(true);
  m_socket->abort();
}

qint32 clsUdpClientPort::Port() const { return PortOpen() ? qint32(m_socket->localPort()) : m_localPort; }

void clsUdpClientPort::setPort(qint32 lngNewPortNumber) {
  // While open this compares with the bound port, so after the system chose a port for 0, setting
  // 0 again closes the socket.
  if (lngNewPortNumber == Port()) return;
  ClosePort();
  m_localPort = lngNewPortNumber;
  emit PortSettingsChanged();
}

QString clsUdpClientPort::Settings() const {
  const QChar c = QLatin1Char(',');
  return QHostInfo::localHostName() + c + m_socket->localAddress().toString() + c + QString::number(Port()) + c +
         m_remoteHost + c + m_socket->peerAddress().toString();
}

void clsUdpClientPort::setSettings(const QString& strNewSettings) {
  if (strNewSettings == m_remoteHost) return;
  ClosePort();
  m_remoteHost = strNewSettings;
  emit PortSettingsChanged();
}

bool clsUdpClientPort::PortOpen() const { return m_socket->state() != QAbstractSocket::UnconnectedState; }

void clsUdpClientPort::OpenPort() {
  if (PortOpen()) return;
  if (m_localPort < 0 || m_localPort > 65535) {
    LogLine(QStringLiteral("OpenPort - The local port number is not valid: ") + QString::number(m_localPort));
    return;
  }
  // Not shared: a port another program holds must fail, not split the stream.
  if (!m_socket->bind(QHostAddress::Any, quint16(m_localPort), QAbstractSocket::DontShareAddress)) {
    LogLine(QStringLiteral("OpenPort - ") + m_socket->errorString());
    m_socket->abort();
    return;
  }
  // Datagrams left unread from the last binding are not this one's.
  ClearReceiveBuffers();
  emit PortOpened();
}

void clsUdpClientPort::ClosePort() {
  // PortClosing's handlers run while the socket is still bound; m_closing turns away a second
  // close from one of them.
  if (!PortOpen() || m_closing) return;
  m_closing = true;
  emit PortClosing();
  m_socket->abort();
  // Cleared before PortClosed, so a handler that opens the port again can also close it.
  m_closing = false;
  emit PortClosed();
}

void clsUdpClientPort::CloseForOverflow() { ClosePort(); }

void clsUdpClientPort::sckClient_DataArrival() {
  while (m_socket->hasPendingDatagrams()) {
    const QNetworkDatagram d = m_socket->receiveDatagram();
    if (!d.isValid()) {
      LogLine(QStringLiteral("sckClient_DataArrival - ") + m_socket->errorString());
      return;
    }
    const QByteArray bytes = d.data();
    // An empty datagram adds no bytes and gets no entry, which keeps the entries in m_lengths
    // above zero.
    if (bytes.isEmpty()) continue;
    // A datagram is kept whole or not at all.
    if (!AppendReceived(bytes, true)) return;
    m_lengths.append(bytes.size());
    if (!PortOpen()) return;
  }
}

void clsUdpClientPort::sckClient_Error(QAbstractSocket::SocketError eError) {
  if (!PortOpen() || m_closing) return;
  LogLine(QStringLiteral("sckClient_Error - Number: ") + QString::number(int(eError)) +
          QStringLiteral(", Description: ") + m_socket->errorString());
  sckClient_Close();
}

void clsUdpClientPort::sckClient_Close() { ClosePort(); }

bool clsUdpClientPort::ReadDatagram(QByteArray& bytDatagram) {
  if (m_lengths.isEmpty()) return false;
  const qsizetype n = m_lengths.takeFirst();
  bytDatagram = TakeFront(n);
  return true;
}

void clsUdpClientPort::BytesTaken(qsizetype lngCount) {
  // With lengths 5 and 3, taking 6 bytes removes the first entry and leaves 2 of the second.
  while (lngCount > 0 && !m_lengths.isEmpty()) {
    const qsizetype take = qMin(lngCount, m_lengths.first());
    m_lengths.first() -= take;
    lngCount -= take;
    if (m_lengths.first() == 0) m_lengths.removeFirst();
  }
}
