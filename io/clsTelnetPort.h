#pragma once
// The telnet channel: a TCP client connection that takes part in telnet
// option negotiation, so that a unit's telnet server accepts it, and hands
// only the data bytes to its reader. Port is the remote TCP port, Settings
// the remote host; open means connected. Its reader polls: it raises no
// DataAvailable.
//
// setPortOpen(true) connects inside a modal wait (modConnectWait) and
// returns once the connection is made, refused, cancelled or 30 s pass;
// events keep running meanwhile, so PortOpened (or PortClosing and
// PortClosed) reach the owner before it returns. The channel may be
// destroyed during that wait; the call then returns without touching it.
//
// What the user sends goes out unchanged except that a data byte FF is
// doubled, so the server does not take it for a command. Every connection
// starts with a fresh parser and clear negotiation flags.
#include "io/clsChannelBase.h"
#include "io/clsTelnetNegotiator.h"

#include <QAbstractSocket>
#include <QPointer>

class QTcpSocket;
class clsXTimer;
class IConnectWait;

class clsTelnetPort : public clsChannelBase {
  Q_OBJECT
 public:
  static constexpr int ConnectTimeoutMs = 30000;

  explicit clsTelnetPort(QObject* parent = nullptr);
  ~clsTelnetPort() override;

  qint32 Port() const override { return m_remotePort; }
  void setPort(qint32 lngNewPortNumber) override;
  // Local host name, local address, local port, remote host, remote address.
  QString Settings() const override;
  void setSettings(const QString& strNewSettings) override;
  bool PortOpen() const override;

  // True when the last connect wait was ended by the wait window's Cancel.
  bool ConnectCanceled() const { return m_connectCanceled; }
  QTcpSocket* WinsockObject() const { return m_socket; }
  // The wait of the current or last connect (none before the first).
  IConnectWait* ConnectWait() const { return frmConnectWait; }

 public slots:
  void sckClient_Connect();
  void sckClient_Error(QAbstractSocket::SocketError eError);
  void sckClient_Close();
  void sckClient_DataArrival();
  void tmrConnectTimeout_Tick();
  void frmConnectWait_Canceled();

 protected:
  bool WriteToPort(const QByteArray& bytBytes, const QString& strOperation) override;
  void CloseForOverflow() override;
  void OpenPort() override;
  void ClosePort() override;

 private:
  void EndWait();
  void CloseSteps();
  // Parses what the socket holds; replies go out only while connected.
  void TakeArrived(bool boolReply);

  QTcpSocket* m_socket = nullptr;
  clsXTimer* tmrConnectTimeout = nullptr;
  QPointer<IConnectWait> frmConnectWait;
  clsTelnetNegotiator m_negotiator;
  QString m_remoteHost;
  qint32 m_remotePort = 0;
  bool m_connectCanceled = false;
  // From the connect request until the close steps ran: a connection
  // attempt in progress counts as not closed.
  bool m_session = false;
  bool m_closing = false;
};
