#include "io/clsTcpClientPort.h"

#include "common/clsXTimer.h"
#include "common/modProgram.h"
#include "io/IConnectWait.h"

#include <QHostInfo>
#include <QTcpSocket>
#include <cerrno>
#include <cstring>

clsTcpClientPort::clsTcpClientPort(QObject* parent) : clsTcpClientPort(QStringLiteral("clsTcpClientPort: "), parent) {}

clsTcpClientPort::clsTcpClientPort(const QString& strLogPrefix, QObject* parent) : clsChannelBase(strLogPrefix, parent) {
  m_socket = new QTcpSocket(this);
  connect(m_socket, &QTcpSocket::connected, this, &clsTcpClientPort::sckClient_Connect);
  connect(m_socket, &QTcpSocket::errorOccurred, this, &clsTcpClientPort::sckClient_Error);
  connect(m_socket, &QTcpSocket::disconnected, this, &clsTcpClientPort::sckClient_Close);
  connect(m_socket, &QTcpSocket::readyRead, this, &clsTcpClientPort::sckClient_DataArrival);
  tmrConnectTimeout = new clsXTimer(this);
  connect(tmrConnectTimeout, &clsXTimer::Tick, this, &clsTcpClientPort::tmrConnectTimeout_Tick);
}

clsTcpClientPort::~clsTcpClientPort() {
  tmrConnectTimeout->setEnabled(false);
  m_session = false;
  m_socket->blockSignals(true);
  m_socket->abort();
  if (frmConnectWait) {
    // Our own open may be waiting in it further up the stack: end the wait
    // and let the loop delete the window once it has returned.
    frmConnectWait->disconnect(this);
    frmConnectWait->CloseWindow();
    if (frmConnectWait->IsWaiting())
      frmConnectWait->deleteLater();
    else
      delete frmConnectWait.data();
  }
}

IConnectWait* clsTcpClientPort::ConnectWait() const { return frmConnectWait.data(); }

void clsTcpClientPort::setPort(qint32 lngNewPortNumber) {
  if (lngNewPortNumber == m_remotePort) return;
  ClosePort();
  m_remotePort = lngNewPortNumber;
  emit PortSettingsChanged();
}

QString clsTcpClientPort::Settings() const {
  const QChar c = QLatin1Char(',');
  return QHostInfo::localHostName() + c + m_socket->localAddress().toString() + c +
         QString::number(m_socket->localPort()) + c + m_remoteHost + c + m_socket->peerAddress().toString();
}

void clsTcpClientPort::setSettings(const QString& strNewSettings) {
  if (strNewSettings == m_remoteHost) return;
  ClosePort();
  m_remoteHost = strNewSettings;
  emit PortSettingsChanged();
}

bool clsTcpClientPort::PortOpen() const { return m_socket->state() == QAbstractSocket::ConnectedState; }

void clsTcpClientPort::OpenPort() {
  if (m_socket->state() != QAbstractSocket::UnconnectedState || m_session) return;
  m_connectCanceled = false;
  m_openFailure.clear();
  if (m_remotePort < 1 || m_remotePort > 65535) {
    m_openFailure = QStringLiteral("The remote port number is not valid: ") + QString::number(m_remotePort);
    LogLine(QStringLiteral("OpenPort - ") + m_openFailure);
    return;
  }
  if (m_remoteHost.trimmed().isEmpty()) {
    m_openFailure = QStringLiteral("No remote host is set");
    LogLine(QStringLiteral("OpenPort - ") + m_openFailure);
    return;
  }
  // Nothing the socket still holds belongs to the new connection.
  m_socket->abort();
  m_session = true;
  m_socket->connectToHost(m_remoteHost.trimmed(), quint16(m_remotePort));
  // Ended at once (the socket refused the request), or connected at once
  // (PortOpened has been raised): there is nothing to wait for.
  if (!m_session || PortOpen()) return;
  tmrConnectTimeout->setInterval(m_timeoutMs);
  tmrConnectTimeout->setEnabled(true);
  if (!frmConnectWait) {
    frmConnectWait = modConnectWait::Create();
    connect(frmConnectWait, &IConnectWait::Canceled, this, &clsTcpClientPort::frmConnectWait_Canceled);
  }
  QPointer<clsTcpClientPort> self(this);
  QPointer<IConnectWait> wait = frmConnectWait;
  wait->Run(QStringLiteral("Connecting to Server at ") + m_remoteHost,
            modProgram::Caption(QStringLiteral("Connecting To Server")));
  if (!self) return;  // destroyed during the wait
}

void clsTcpClientPort::EndWait() {
  if (frmConnectWait) frmConnectWait->CloseWindow();
}

void clsTcpClientPort::ClosePort() {
  if (m_session || m_socket->state() != QAbstractSocket::UnconnectedState) CloseSteps();
  tmrConnectTimeout->setEnabled(false);
  EndWait();
}

void clsTcpClientPort::CloseSteps() {
  tmrConnectTimeout->setEnabled(false);
  if (m_closing) return;
  // What arrived before the close stays readable; the socket is emptied so
  // nothing of this connection reaches the next one.
  m_session = false;
  m_closing = true;
  TakeArrived(false);
  m_closing = false;
  m_closingNotice = true;
  emit PortClosing();
  m_closingNotice = false;
  m_socket->abort();
  emit PortClosed();
  EndWait();
}

void clsTcpClientPort::CloseForOverflow() {
  if (!m_closing) ClosePort();
}

void clsTcpClientPort::sckClient_Connect() {
  if (!m_session) return;
  m_connectCanceled = false;
  tmrConnectTimeout->setEnabled(false);
  ConnectionMade();
  emit PortOpened();
  EndWait();
}

void clsTcpClientPort::sckClient_Error(QAbstractSocket::SocketError eError) {
  if (!m_session) return;
  // The other side's close is handled as a close, not an error, but its
  // reason (an orderly close or a reset, as the system tells it) is kept.
  if (eError == QAbstractSocket::RemoteHostClosedError) {
    LogLine(QStringLiteral("sckClient_Close - Closed By The Remote Host: ") + m_socket->errorString());
    sckClient_Close();
    return;
  }
  if (!PortOpen()) m_openFailure = m_socket->errorString();
  LogLine(QStringLiteral("sckClient_Error - Number: ") + QString::number(int(eError)) +
          QStringLiteral(", Description: ") + m_socket->errorString());
  sckClient_Close();
}

void clsTcpClientPort::sckClient_Close() {
  if (m_session) CloseSteps();
}

void clsTcpClientPort::ConnectionMade() {
  // What the last connection left unread is dropped.
  ClearReceiveBuffers();
}

bool clsTcpClientPort::TakeArrived(bool) {
  if (m_socket->bytesAvailable() <= 0) return true;
  return AppendReceived(m_socket->readAll());
}

void clsTcpClientPort::DataArrived() {
  if (m_socket->bytesAvailable() > 0 && TakeArrived(true)) emit DataAvailable();
}

void clsTcpClientPort::sckClient_DataArrival() {
  if (m_session || m_closingNotice) DataArrived();
}

void clsTcpClientPort::tmrConnectTimeout_Tick() {
  tmrConnectTimeout->setEnabled(false);
  if (m_connectCanceled && m_session) m_openFailure = QStringLiteral("Connect Canceled By User");
  if (!m_connectCanceled && m_session) {
    m_openFailure = QStringLiteral("No Connection To ") + m_remoteHost + QStringLiteral(":") +
                    QString::number(m_remotePort) + QStringLiteral(" Within ") + QString::number(m_timeoutMs) +
                    QStringLiteral(" ms (") + QString::fromLocal8Bit(std::strerror(ETIMEDOUT)) + QStringLiteral(")");
    LogLine(QStringLiteral("tmrConnectTimeout_Tick - ") + m_openFailure);
  }
  ClosePort();
  EndWait();
}

void clsTcpClientPort::frmConnectWait_Canceled() {
  // The window may raise Canceled again after the wait ended.
  if (!m_session || PortOpen()) return;
  m_connectCanceled = true;
  tmrConnectTimeout_Tick();
}

bool clsTcpClientPort::WriteToPort(const QByteArray& bytBytes, const QString& strOperation) {
  return WriteToDevice(m_socket, bytBytes, strOperation);
}
