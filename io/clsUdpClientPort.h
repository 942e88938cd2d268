#pragma once
// The receive-only UDP channel over one QUdpSocket that it creates and
// owns. Port is the local UDP port, bound on every local address when
// opened (0 lets the system choose; Port then reads the bound port);
// Settings is a remote host that plays no part in receiving. The sends
// always fail.
//
// Datagrams are appended back to back, so ReadBytes gives every byte in
// arrival order. Each datagram's boundary is kept as well: ReadDatagram
// takes exactly the oldest datagram still buffered, and PendingDatagrams
// counts them. Both views take from the same bytes; after a ReadByte the
// oldest datagram is what remains of it.
#include "io/clsChannelBase.h"

#include <QAbstractSocket>
#include <QList>

class QUdpSocket;

class clsUdpClientPort : public clsChannelBase {
  Q_OBJECT
 public:
  explicit clsUdpClientPort(QObject* parent = nullptr);
  ~clsUdpClientPort() override;

  qint32 Port() const override;
  void setPort(qint32 lngNewPortNumber) override;
  QString Settings() const override;
  void setSettings(const QString& strNewSettings) override;
  bool PortOpen() const override;

  bool SendByte(quint8) override { return false; }
  bool SendBytes(const QByteArray&) override { return false; }
  bool SendString(const QString&) override { return false; }

  // The oldest whole datagram; false, argument untouched, when none.
  bool ReadDatagram(QByteArray& bytDatagram);
  int PendingDatagrams() const { return int(m_lengths.size()); }
  QUdpSocket* WinsockObject() const { return m_socket; }

 public slots:
  void sckClient_DataArrival();
  void sckClient_Error(QAbstractSocket::SocketError eError);
  void sckClient_Close();

 protected:
  bool WriteToPort(const QByteArray&, const QString&) override { return false; }
  void CloseForOverflow() override;
  void OpenPort() override;
  void ClosePort() override;
  void BytesTaken(qsizetype lngCount) override;
  void BufferEmptied() override { m_lengths.clear(); }

 private:

  QUdpSocket* m_socket = nullptr;
  qint32 m_localPort = 0;
  QString m_remoteHost;
  QList<qsizetype> m_lengths;  // byte counts of the buffered datagrams, oldest first
  bool m_closing = false;
};
