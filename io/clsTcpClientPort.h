#pragma once
// The TCP client channel over one QTcpSocket that it creates and owns.
// Port is the remote TCP port, Settings the remote host (name or address);
// open means connected.
//
// setPortOpen(true) connects inside a modal wait (modConnectWait) and
// returns when the connection is made, refused, the time-out passes
// (ConnectTimeoutMs, 30 s unless set) or the user cancels; PortOpened,
// or PortClosing and PortClosed, have reached the owner by then. During the
// wait anything may happen: a close or a port or host change ends the wait
// at once, and the channel may even be destroyed (the call then returns
// without touching it).
//
// Bytes received before a close stay readable until the next connection
// is made; the socket's own buffers are drained into the receive buffer
// before it closes, and a new connection starts with an empty buffer.
#include "io/clsChannelBase.h"

#include <QAbstractSocket>
#include <QPointer>

class QTcpSocket;
class clsXTimer;
class IConnectWait;

class clsTcpClientPort : public clsChannelBase {
  Q_OBJECT
 public:
  static constexpr int DefaultConnectTimeoutMs = 30000;

  explicit clsTcpClientPort(QObject* parent = nullptr);
  ~clsTcpClientPort() override;

  qint32 Port() const override { return m_remotePort; }
  void setPort(qint32 lngNewPortNumber) override;
  // Local host name, local address, local port, remote host, remote address.
  QString Settings() const override;
  void setSettings(const QString& strNewSettings) override;
  bool PortOpen() const override;
  bool ReportsArrivals() const override { return true; }
  QString OpenFailure() const override { return m_openFailure; }

  QString RemoteHost() const { return m_remoteHost; }
  bool ConnectCanceled() const { return m_connectCanceled; }
  int ConnectTimeoutMs() const { return m_timeoutMs; }
  void setConnectTimeoutMs(int lngMs) { m_timeoutMs = lngMs > 0 ? lngMs : 1; }
  QTcpSocket* WinsockObject() const { return m_socket; }
  // The wait of the current or last connect (none before the first).
  IConnectWait* ConnectWait() const;

 public slots:
  void sckClient_Connect();
  void sckClient_Error(QAbstractSocket::SocketError eError);
  void sckClient_Close();
  void sckClient_DataArrival();
  void tmrConnectTimeout_Tick();
  void frmConnectWait_Canceled();

 protected:
  // For channels that speak a protocol over the connection; strLogPrefix
  // starts their debug-log lines.
  clsTcpClientPort(const QString& strLogPrefix, QObject* parent);

  // A connection has just been made, before PortOpened: a new connection
  // starts with an empty receive buffer.
  virtual void ConnectionMade();
  // Takes what the socket holds into the receive buffer; false when the
  // channel closed for overflow. boolLive is false while closing.
  virtual bool TakeArrived(bool boolLive);
  // The socket has new bytes during a session.
  virtual void DataArrived();

  bool WriteToPort(const QByteArray& bytBytes, const QString& strOperation) override;
  void CloseForOverflow() override;
  void OpenPort() override;
  void ClosePort() override;

 private:
  void EndWait();
  void CloseSteps();

  QTcpSocket* m_socket = nullptr;
  clsXTimer* tmrConnectTimeout = nullptr;
  QPointer<IConnectWait> frmConnectWait;
  QString m_remoteHost;
  qint32 m_remotePort = 0;
  int m_timeoutMs = DefaultConnectTimeoutMs;
  bool m_connectCanceled = false;
  QString m_openFailure;
  // True from the start of a connect until the close steps ran; socket
  // reports outside a session are left alone.
  bool m_session = false;
  bool m_closing = false;
  // True while PortClosing's handlers run: the port is still open, and a
  // protocol that ends its session there (a disconnect waiting for the
  // unit's answer) still gets what arrives.
  bool m_closingNotice = false;
};
