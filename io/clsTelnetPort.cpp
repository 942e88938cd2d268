#include "io/clsTelnetPort.h"

#include "common/clsXTimer.h"
#include "common/modProgram.h"
#include "io/IConnectWait.h"

#include <QHostInfo>
#include <QTcpSocket>

clsTelnetPort::clsTelnetPort(QObject* parent) : clsChannelBase(QStringLiteral("clsTelnetPort: "), parent) {
  m_socket = new QTcpSocket(this);
  connect(m_socket, &QTcpSocket::connected, this, &clsTelnetPort::sckClient_Connect);
  connect(m_socket, &QTcpSocket::errorOccurred, this, &clsTelnetPort::sckClient_Error);
  connect(m_socket, &QTcpSocket::disconnected, this, &clsTelnetPort::sckClient_Close);
  connect(m_socket, &QTcpSocket::readyRead, this, &clsTelnetPort::sckClient_DataArrival);
  tmrConnectTimeout = new clsXTimer(this);
  tmrConnectTimeout->setInterval(ConnectTimeoutMs);
  connect(tmrConnectTimeout, &clsXTimer::Tick, this, &clsTelnetPort::tmrConnectTimeout_Tick);
}

clsTelnetPort::~clsTelnetPort() {
  // Closed without events.
  tmrConnectTimeout->setEnabled(false);
  m_session = false;
  m_socket->blockSignals(true);
  m_socket->abort();
  if (frmConnectWait) {
    // Our own open may be waiting in it further up the stack: end the wait
    // and let the loop delete it once it has returned.
    frmConnectWait->disconnect(this);
    frmConnectWait->CloseWindow();
    if (frmConnectWait->IsWaiting())
      frmConnectWait->deleteLater();
    else
      delete frmConnectWait.data();
  }
}

void clsTelnetPort::setPort(qint32 lngNewPortNumber) {
  if (lngNewPortNumber == m_remotePort) return;
  ClosePort();
  m_remotePort = lngNewPortNumber;
  emit PortSettingsChanged();
}

QString clsTelnetPort::Settings() const {
  const QChar c = QLatin1Char(',');
  return QHostInfo::localHostName() + c + m_socket->localAddress().toString() + c +
         QString::number(m_socket->localPort()) + c + m_remoteHost + c + m_socket->peerAddress().toString();
}

void clsTelnetPort::setSettings(const QString& strNewSettings) {
  if (strNewSettings == m_remoteHost) return;
  ClosePort();
  m_remoteHost = strNewSettings;
  emit PortSettingsChanged();
}

bool clsTelnetPort::PortOpen() const { return m_socket->state() == QAbstractSocket::ConnectedState; }

void clsTelnetPort::OpenPort() {
  if (m_session || m_socket->state() != QAbstractSocket::UnconnectedState) return;
  m_connectCanceled = false;
  if (m_remotePort < 1 || m_remotePort > 65535) {
    LogLine(QStringLiteral("OpenPort - The remote port number is not valid: ") + QString::number(m_remotePort));
    return;
  }
  if (m_remoteHost.trimmed().isEmpty()) {
    LogLine(QStringLiteral("OpenPort - No remote host is set"));
    return;
  }
  m_socket->abort();
  m_session = true;
  m_socket->connectToHost(m_remoteHost.trimmed(), quint16(m_remotePort));
  if (!m_session) return;  // ended at once
  tmrConnectTimeout->setEnabled(true);
  if (!frmConnectWait) {
    frmConnectWait = modConnectWait::Create();
    connect(frmConnectWait, &IConnectWait::Canceled, this, &clsTelnetPort::frmConnectWait_Canceled);
  }
  QPointer<IConnectWait> wait = frmConnectWait;
  wait->Run(QStringLiteral("Connecting to Server at ") + m_remoteHost,
            modProgram::Caption(QStringLiteral("Connecting To Server")));
  // Nothing of this object may be touched here: a handler that ran during
  // the wait may have destroyed it.
}

void clsTelnetPort::EndWait() {
  if (frmConnectWait) frmConnectWait->CloseWindow();
}

void clsTelnetPort::ClosePort() {
  if (m_session || m_socket->state() != QAbstractSocket::UnconnectedState) CloseSteps();
  tmrConnectTimeout->setEnabled(false);
  EndWait();
}

void clsTelnetPort::CloseSteps() {
  tmrConnectTimeout->setEnabled(false);
  if (m_closing) return;
  // What arrived before the close stays readable.
  m_session = false;
  m_closing = true;
  TakeArrived(false);
  m_closing = false;
  emit PortClosing();
  m_socket->abort();
  emit PortClosed();
  EndWait();
}

void clsTelnetPort::CloseForOverflow() {
  if (!m_closing) ClosePort();
}

void clsTelnetPort::sckClient_Connect() {
  if (!m_session) return;
  m_connectCanceled = false;
  tmrConnectTimeout->setEnabled(false);
  // A command cut off when the last connection dropped must not eat the
  // first bytes of this one.
  m_negotiator.Reset();
  WriteToDevice(m_socket, clsTelnetNegotiator::FirstOffer(), QStringLiteral("sckClient_Connect - "));
  emit PortOpened();
  EndWait();
}

void clsTelnetPort::sckClient_Error(QAbstractSocket::SocketError eError) {
  if (!m_session) return;
  // The other side's close is a close, not an error.
  if (eError != QAbstractSocket::RemoteHostClosedError)
    LogLine(QStringLiteral("sckClient_Error - Number: ") + QString::number(int(eError)) +
            QStringLiteral(", Description: ") + m_socket->errorString());
  sckClient_Close();
}

void clsTelnetPort::sckClient_Close() {
  if (m_session) CloseSteps();
}

void clsTelnetPort::sckClient_DataArrival() {
  if (m_session) TakeArrived(true);
}

void clsTelnetPort::TakeArrived(bool boolReply) {
  if (m_socket->bytesAvailable() <= 0) return;
  clsTelnetNegotiator::Output out;
  m_negotiator.Feed(m_socket->readAll(), out);
  for (const QString& line : out.log) LogLine(line);
  if (!out.data.isEmpty() && !AppendReceived(out.data)) return;  // closed for overflow
  if (!boolReply || !PortOpen()) return;
  for (const QByteArray& reply : out.replies)
    WriteToDevice(m_socket, reply, QStringLiteral("sckClient_DataArrival - "));
}

void clsTelnetPort::tmrConnectTimeout_Tick() {
  tmrConnectTimeout->setEnabled(false);
  ClosePort();
  EndWait();
}

void clsTelnetPort::frmConnectWait_Canceled() {
  // The window may raise Canceled again after the wait ended.
  if (!m_session || PortOpen()) return;
  m_connectCanceled = true;
  tmrConnectTimeout_Tick();
}

bool clsTelnetPort::WriteToPort(const QByteArray& bytBytes, const QString& strOperation) {
  return WriteToDevice(m_socket, clsTelnetNegotiator::EscapeOutgoing(bytBytes), strOperation);
}
