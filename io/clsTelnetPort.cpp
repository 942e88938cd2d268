#include "io/clsTelnetPort.h"

#include "common/clsXTimer.h"
#include "common/frmWaitCancel.h"
#include "common/modProgram.h"

#include <QHostAddress>
#include <QHostInfo>

clsTelnetPort::clsTelnetPort(QObject* parent) : IIOChannel(parent) {
  tmrConnectTimeout = new clsXTimer(this);
  tmrConnectTimeout->setInterval(ConnectTimeoutMs);
  connect(tmrConnectTimeout, &clsXTimer::Tick, this, &clsTelnetPort::tmrConnectTimeout_Tick);
  setWinsockObject(new QTcpSocket(this));
}

clsTelnetPort::~clsTelnetPort() {
  // Closed without events.
  if (sckClient) {
    sckClient->disconnect(this);
    sckClient->abort();
  }
  tmrConnectTimeout->setEnabled(false);
  if (frmConnectWait) {
    frmConnectWait->disconnect(this);
    // Destroyed from a handler while its modal wait runs: the window goes
    // once that handler has returned, which ends the wait.
    if (m_waiting) {
      frmConnectWait->hide();
      frmConnectWait->deleteLater();
    } else {
      delete frmConnectWait.data();
    }
  }
}

void clsTelnetPort::setWinsockObject(QTcpSocket* objNewWinsock) {
  if (sckClient == objNewWinsock) return;
  if (sckClient) sckClient->disconnect(this);
  sckClient = objNewWinsock;
  if (!sckClient) return;
  connect(sckClient, &QTcpSocket::connected, this, &clsTelnetPort::sckClient_Connect);
  connect(sckClient, &QTcpSocket::errorOccurred, this, &clsTelnetPort::sckClient_Error);
  connect(sckClient, &QTcpSocket::disconnected, this, &clsTelnetPort::sckClient_Close);
  connect(sckClient, &QTcpSocket::readyRead, this, &clsTelnetPort::sckClient_DataArrival);
}

void clsTelnetPort::setPort(qint32 lngNewPortNumber) {
  if (lngNewPortNumber == m_remotePort) return;
  ClosePort();
  m_remotePort = lngNewPortNumber;
  emit PortSettingsChanged();
}

QString clsTelnetPort::Settings() const {
  if (!sckClient) return QString();
  return QStringList{QHostInfo::localHostName(), sckClient->localAddress().toString(),
                     QString::number(sckClient->localPort()), m_remoteHost, sckClient->peerAddress().toString()}
      .join(QLatin1Char(','));
}

void clsTelnetPort::setSettings(const QString& strNewSettings) {
  if (strNewSettings == m_remoteHost) return;
  ClosePort();
  m_remoteHost = strNewSettings;
  emit PortSettingsChanged();
}

bool clsTelnetPort::PortOpen() const { return sckClient && sckClient->state() == QAbstractSocket::ConnectedState; }

void clsTelnetPort::setPortOpen(bool boolOpen) {
  if (boolOpen)
    OpenPort();
  else
    ClosePort();
}

void clsTelnetPort::OpenPort() {
  if (m_active || !sckClient) return;
  if (m_remotePort < 1 || m_remotePort > 65535) {
    LogError(QStringLiteral("OpenPort - Invalid port number: %1").arg(m_remotePort));
    return;
  }
  m_connectCanceled = false;
  m_active = true;
  m_waiting = true;
  sckClient->connectToHost(m_remoteHost, quint16(m_remotePort));
  tmrConnectTimeout->setEnabled(true);
  if (!frmConnectWait) {
    frmConnectWait = new frmWaitCancel;
    connect(frmConnectWait, &frmWaitCancel::Canceled, this, &clsTelnetPort::frmConnectWait_Canceled);
  }
  frmConnectWait->setShowStatusEllipsis(true);
  frmConnectWait->setStatus(QStringLiteral("Connecting to Server at ") + m_remoteHost);
  frmConnectWait->setWindowTitle(modProgram::Caption(QStringLiteral("Connecting To Server")));
  // An ending that came already (the socket failed at once) needs no window.
  if (!m_waiting) return;
  // Nothing of this object may be touched after the wait: a handler that
  // ran meanwhile may have destroyed it.
  QPointer<frmWaitCancel> wait = frmConnectWait;
  wait->Show(true);
}

void clsTelnetPort::EndWait() {
  m_waiting = false;
  if (frmConnectWait) frmConnectWait->CloseWindow();
}

void clsTelnetPort::ClosePort() {
  if (!m_active) return;
  // Marked closed first: a PortClosing handler that closes again, or the
  // socket's own disconnected signal, must not run this twice.
  m_active = false;
  emit PortClosing();
  if (sckClient) sckClient->abort();
  emit PortClosed();
}

void clsTelnetPort::CloseSteps() {
  tmrConnectTimeout->setEnabled(false);
  ClosePort();
  EndWait();
}

void clsTelnetPort::sckClient_Connect() {
  m_connectCanceled = false;
  tmrConnectTimeout->setEnabled(false);
  // A new connection starts with clear flags and a fresh parser: a command
  // cut off when the last connection dropped must not eat this one's data.
  m_negotiator.Reset();
  if (sckClient->write(clsTelnetNegotiator::FirstOffer()) < 0)
    LogError(QStringLiteral("sckClient_Connect - ") + sckClient->errorString());
  emit PortOpened();
  EndWait();
}

void clsTelnetPort::sckClient_Error(QAbstractSocket::SocketError error) {
  // The other side closing is not an error; disconnected() handles it.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  LogError(QStringLiteral("sckClient_Error - Number: %1, Description: %2")
               .arg(int(error))
               .arg(sckClient ? sckClient->errorString() : QString()));
  CloseSteps();
}

void clsTelnetPort::sckClient_Close() {
  if (!m_active) return;  // closed by this channel
  CloseSteps();
}

void clsTelnetPort::sckClient_DataArrival() {
  if (!sckClient) return;
  const QByteArray bytes = sckClient->readAll();
  clsTelnetNegotiator::Output out;
  m_negotiator.Feed(bytes, out);
  m_receive += out.data;
  for (const QString& line : out.log) LogError(line);
  for (const QByteArray& reply : out.replies) {
    if (sckClient->write(reply) < 0)
      LogError(QStringLiteral("sckClient_DataArrival - ") + sckClient->errorString());
  }
}

void clsTelnetPort::tmrConnectTimeout_Tick() {
  tmrConnectTimeout->setEnabled(false);
  ClosePort();
  EndWait();
}

void clsTelnetPort::frmConnectWait_Canceled() {
  if (!m_waiting) return;  // a late close-box click after the wait ended
  m_connectCanceled = true;
  tmrConnectTimeout_Tick();
}

bool clsTelnetPort::Send(const QByteArray& bytData, const QString& strOperation) {
  if (!PortOpen()) return false;
  if (sckClient->write(clsTelnetNegotiator::EscapeOutgoing(bytData)) < 0) {
    LogError(strOperation + sckClient->errorString());
    return false;
  }
  return true;
}

bool clsTelnetPort::SendByte(quint8 bytByte) { return Send(QByteArray(1, char(bytByte)), QStringLiteral("SendByte - ")); }

bool clsTelnetPort::SendBytes(const QByteArray& bytBytes) {
  if (bytBytes.isEmpty()) return false;
  return Send(bytBytes, QStringLiteral("SendBytes - "));
}

bool clsTelnetPort::SendString(const QString& strString) {
  // The text itself stays out of the log: it can be the unit's password.
  return Send(strString.toLatin1(), QStringLiteral("SendString: "));
}

bool clsTelnetPort::ReadByte(quint8& bytByte) {
  if (m_receive.isEmpty()) return false;
  bytByte = quint8(m_receive.at(0));
  m_receive.remove(0, 1);
  return true;
}

bool clsTelnetPort::ReadBytes(QByteArray& bytBytes) {
  if (m_receive.isEmpty()) return false;
  bytBytes = m_receive;
  m_receive.clear();
  return true;
}

bool clsTelnetPort::ReadString(QString& strString) {
  if (m_receive.isEmpty()) return false;
  strString = QString::fromLatin1(m_receive);
  m_receive.clear();
  return true;
}

void clsTelnetPort::ClearReceiveBuffers() {
  if (!m_receive.isEmpty())
    LogError(QStringLiteral("ClearReceiveBuffers - Byte Count Cleared: %1").arg(m_receive.size()));
  m_receive.clear();
}
