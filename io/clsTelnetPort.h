#pragma once
// The telnet channel: a TCP client connection that takes part in telnet
// option negotiation, so that a unit's telnet server accepts it, and hands
// only the data bytes to its reader. Port is the remote TCP port, Settings
// the remote host; open means connected. DataAvailable comes when an
// arrival held data bytes (one of negotiation alone raises none), so a
// reader may sleep until text comes.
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
#include "io/clsTcpClientPort.h"
#include "io/clsTelnetNegotiator.h"

class clsTelnetPort : public clsTcpClientPort {
  Q_OBJECT
 public:
  explicit clsTelnetPort(QObject* parent = nullptr);
  bool ReportsArrivals() const override { return true; }

 protected:
  void ConnectionMade() override;
  // Parses what the socket holds; replies go out only while live and
  // connected.
  bool TakeArrived(bool boolLive) override;
  void DataArrived() override;
  bool WriteToPort(const QByteArray& bytBytes, const QString& strOperation) override;

 private:
  clsTelnetNegotiator m_negotiator;
  bool m_dataTaken = false;  // the last TakeArrived gave the reader bytes
};
