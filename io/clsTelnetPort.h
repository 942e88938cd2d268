#pragma once
// The telnet channel: a TCP client connection that takes part in telnet
// option negotiation, so that a unit's telnet server accepts it, and hands
// only the data bytes to its reader. Its reader polls; it raises no
// DataAvailable.
//
// Opening blocks the caller in a modal wait window (with Cancel) until the
// connection is made, refused, cancelled or 30 s pass; events keep running
// meanwhile, so PortOpened reaches the owner before setPortOpen(true)
// returns. Outgoing data goes out as sent, except that a data byte FF is
// doubled so the server does not take it for a command.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include "common/clsErrorLog.h"
#include "common/frmWaitCancel.h"
#include "io/IIOChannel.h"
#include "io/clsTelnetNegotiator.h"

class clsXTimer;

class clsTelnetPort : public IIOChannel {
  Q_OBJECT
 public:
  static constexpr int ConnectTimeoutMs = 30000;

  explicit clsTelnetPort(QObject* parent = nullptr);
  ~clsTelnetPort() override;

  // The socket the channel drives. The channel makes its own; an owner may
  // hand it another one before the first open.
  void setWinsockObject(QTcpSocket* objNewWinsock);
  // True when the last connect wait was ended by the wait window's Cancel.
  bool ConnectCanceled() const { return m_connectCanceled; }
  // The connect wait window (created at the first open).
  frmWaitCancel* ConnectWaitWindow() const { return frmConnectWait; }

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_log.Set(std::move(objNewErrorLog)); }
  qint32 Port() const override { return m_remotePort; }
  void setPort(qint32 lngNewPortNumber) override;
  // Local host name, local address, local port, remote host, remote address.
  QString Settings() const override;
  void setSettings(const QString& strNewSettings) override;
  bool PortOpen() const override;
  void setPortOpen(bool boolOpen) override;

  bool SendByte(quint8 bytByte) override;
  bool SendBytes(const QByteArray& bytBytes) override;
  bool SendString(const QString& strString) override;
  bool ReadByte(quint8& bytByte) override;
  bool ReadBytes(QByteArray& bytBytes) override;
  bool ReadString(QString& strString) override;
  void ClearReceiveBuffers() override;

 public slots:
  void sckClient_Connect();
  void sckClient_Error(QAbstractSocket::SocketError error);
  void sckClient_Close();
  void sckClient_DataArrival();
  void tmrConnectTimeout_Tick();
  void frmConnectWait_Canceled();

 private:
  void OpenPort();
  void ClosePort();
  void CloseSteps();
  void EndWait();
  bool Send(const QByteArray& bytData, const QString& strOperation);
  void LogError(const QString& strText) { m_log.LogError(QStringLiteral("clsTelnetPort: ") + strText); }

  QPointer<QTcpSocket> sckClient;
  clsErrorLogRef m_log;
  clsXTimer* tmrConnectTimeout = nullptr;
  QPointer<frmWaitCancel> frmConnectWait;
  clsTelnetNegotiator m_negotiator;
  QByteArray m_receive;
  QString m_remoteHost;
  qint32 m_remotePort = 0;
  bool m_connectCanceled = false;
  // The socket is "not closed": from the connect request until it is closed,
  // a connection attempt in progress included.
  bool m_active = false;
  bool m_waiting = false;
};
