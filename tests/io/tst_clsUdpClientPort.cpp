// The UDP receive channel, fed by a real sender on 127.0.0.1.
#include "io/clsUdpClientPort.h"
#include "tests/io/ChannelTestSupport.h"

#include <QUdpSocket>
#include <QtTest>

namespace {
// Byte i holds first + i, wrapping at 256, so packets with different first letters differ at each
// position. A lost, merged or swapped datagram therefore shows up in a plain comparison.
QByteArray Packet(char first, int size = 560) {
  QByteArray p(size, '\0');
  for (int i = 0; i < size; ++i) p[i] = char(first + i);
  return p;
}
}  // namespace

class tst_clsUdpClientPort : public QObject {
  Q_OBJECT

  struct Fixture {
    // Declared ahead of the channel, so it is destroyed after it, and the test can go on reading
    // the entries the channel writes.
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsUdpClientPort ch;
    QUdpSocket sender;
    Fixture() {
      ch.setErrorLogObj(log);
      ch.setPort(0);  // the system picks a free port
    }
    // Call this after the channel is open. Port 0 was requested, and the real number is there to
    // be read once the socket is bound. The cast is needed because Port() is a signed 32-bit
    // value.
    void send(const QByteArray& d) {
      sender.writeDatagram(d, QHostAddress::LocalHost, quint16(ch.Port()));
    }
  };

 private slots:
  void bindsAndJoinsDatagrams() {
    Fixture f;
    // Attached before the opening, or "Opened" would be missed.
    EventRecorder rec(&f.ch);
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QVERIFY(f.ch.Port() > 0);
    QCOMPARE(rec.events, QStringList{"Opened"});
    const QByteArray a = Packet('a'), b = Packet('b');
    f.send(a);
    f.send(b);
    // Two packets of 560 bytes make 1120. The waiting macro runs the event loop, which the socket
    // needs to deliver them.
    QTRY_COMPARE(f.ch.BytesBuffered(), 1120);
    QCOMPARE(rec.dataAvailable, 0);  // this channel does not announce arrivals
    QByteArray all;
    // ReadBytes ignores datagram boundaries and returns both packets as one run. The boundary
    // count must drop to 0 along with the bytes.
    QVERIFY(f.ch.ReadBytes(all));
    QCOMPARE(all, a + b);
    QCOMPARE(f.ch.PendingDatagrams(), 0);
  }

  void datagramBoundariesAreKept() {
    Fixture f;
    f.ch.setPortOpen(true);
    const QByteArray stray("short"), a = Packet('a'), b = Packet('b');
    f.send(stray);
    f.send(a);
    f.send(b);
    // Waits until three are queued, so the reads below depend on queue order and not on arrival
    // time.
    QTRY_COMPARE(f.ch.PendingDatagrams(), 3);
    QByteArray d;
    QVERIFY(f.ch.ReadDatagram(d));
    QCOMPARE(d, stray);
    // A byte read from the front shortens the oldest datagram only.
    quint8 first = 0;
    // Takes the 'a' off the second datagram, which leaves 559 of its 560 bytes for the next
    // ReadDatagram.
    QVERIFY(f.ch.ReadByte(first));
    QCOMPARE(char(first), a.at(0));
    QVERIFY(f.ch.ReadDatagram(d));
    QCOMPARE(d, a.mid(1));
    QVERIFY(f.ch.ReadDatagram(d));
    QCOMPARE(d, b);
    // With nothing queued the call returns false and leaves its output argument alone, so d still
    // holds the previous result.
    QVERIFY(!f.ch.ReadDatagram(d));
    QCOMPARE(d, b);  // untouched
    QCOMPARE(f.ch.BytesBuffered(), 0);
  }

  void clearDropsTheBoundariesToo() {
    Fixture f;
    f.ch.setPortOpen(true);
    f.send(Packet('x'));
    QTRY_COMPARE(f.ch.PendingDatagrams(), 1);
    // Bytes and boundaries have to go together. A leftover boundary would make the count 2 after
    // the next packet, and lengths would no longer match the buffer.
    f.ch.ClearReceiveBuffers();
    QCOMPARE(LogCount(f.log, "clsUdpClientPort: ClearReceiveBuffers - Byte Count Cleared: 560"), 1);
    QCOMPARE(f.ch.PendingDatagrams(), 0);
    f.send(Packet('y'));
    QTRY_COMPARE(f.ch.PendingDatagrams(), 1);
    QByteArray d;
    QVERIFY(f.ch.ReadDatagram(d));
    QCOMPARE(d, Packet('y'));
  }

  void sendsAlwaysFail() {
    Fixture f;
    // Closed is tried before open, to show that the refusal does not depend on the state of the
    // port.
    for (bool open : {false, true}) {
      f.ch.setPortOpen(open);
      QCOMPARE(f.ch.PortOpen(), open);
      QVERIFY(!f.ch.SendByte(1));
      QVERIFY(!f.ch.SendBytes("abc"));
      QVERIFY(!f.ch.SendString("abc"));
    }
    // A refused send is reported through the return value alone; it leaves no log entry.
    QCOMPARE(f.log->GetErrorLog(), QString());
  }

  void bindOnAPortInUse() {
    QUdpSocket holder;
    // Holds a port chosen by the system for the whole test, so the channel's own bind to that
    // number must fail.
    QVERIFY(holder.bind(QHostAddress::Any, 0));
    Fixture f;
    f.ch.setPort(holder.localPort());
    EventRecorder rec(&f.ch);
    f.ch.setPortOpen(true);
    QVERIFY(!f.ch.PortOpen());
    // A failed opening raises no event at all, not even a closing pair. It shows in PortOpen() and
    // in one log entry, and the requested number stays set.
    QVERIFY(rec.events.isEmpty());
    QCOMPARE(LogCount(f.log, "clsUdpClientPort: OpenPort - "), 1);
    QCOMPARE(f.ch.Port(), qint32(holder.localPort()));
  }

  void portChangeWhileBound() {
    Fixture f;
    f.ch.setPortOpen(true);
    EventRecorder rec(&f.ch);
    // Setting the number already in use is a no-op: the binding stays and no event is raised.
    f.ch.setPort(f.ch.Port());
    QVERIFY(rec.events.isEmpty());
    QUdpSocket probe;
    // Binding to port 0 and closing again yields a number that was free a moment ago.
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 next = probe.localPort();
    probe.close();
    f.ch.setPort(next);
    // A new number closes the bound port before the change is announced, and does not reopen it.
    // The caller has to open it again, as done below.
    QCOMPARE(rec.events, QStringList({"Closing", "Closed", "SettingsChanged"}));
    QVERIFY(!f.ch.PortOpen());
    QCOMPARE(f.ch.Port(), qint32(next));
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QCOMPARE(f.ch.Port(), qint32(next));
  }

  void closeKeepsWhatWasReceived() {
    Fixture f;
    f.ch.setPortOpen(true);
    f.send("kept");
    QTRY_COMPARE(f.ch.BytesBuffered(), 4);
    // Closing leaves the receive buffer readable; it is the next opening that empties it, as the
    // following test shows.
    f.ch.setPortOpen(false);
    QString s;
    QVERIFY(f.ch.ReadString(s));
    QCOMPARE(s, QString("kept"));
  }

  void unreadDatagramsAreDroppedAtTheNextBinding() {
    Fixture f;
    f.ch.setPortOpen(true);
    f.send(Packet('o'));
    QTRY_COMPARE(f.ch.PendingDatagrams(), 1);
    f.ch.setPortOpen(false);
    QCOMPARE(f.ch.BytesBuffered(), 560);
    // Opening clears the 560 leftover bytes through the same routine as ClearReceiveBuffers, hence
    // the log entry checked below. Old data cannot mix with the new binding's.
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QCOMPARE(f.ch.BytesBuffered(), 0);
    QCOMPARE(f.ch.PendingDatagrams(), 0);
    QCOMPARE(LogCount(f.log, "clsUdpClientPort: ClearReceiveBuffers - Byte Count Cleared: 560"), 1);
    f.send(Packet('n'));
    QTRY_COMPARE(f.ch.PendingDatagrams(), 1);
    QByteArray d;
    QVERIFY(f.ch.ReadDatagram(d));
    QCOMPARE(d, Packet('n'));
  }

  void socketErrorIsLoggedAndCloses() {
    // A receive-only socket on loopback has no error to give; the socket's
    // error report is raised here directly.
    Fixture f;
    f.ch.setPortOpen(true);
    EventRecorder rec(&f.ch);
    emit f.ch.WinsockObject()->errorOccurred(QAbstractSocket::NetworkError);
    QCOMPARE(LogCount(f.log, "clsUdpClientPort: sckClient_Error - Number: " +
                                 QString::number(int(QAbstractSocket::NetworkError)) + ", Description: "),
             1);
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QVERIFY(!f.ch.PortOpen());
    // Closed, a further report is nobody's.
    emit f.ch.WinsockObject()->errorOccurred(QAbstractSocket::NetworkError);
    // Still the two events from the first report: a closed channel does not close again.
    QCOMPARE(rec.events.size(), 2);
  }

  void destroyingABoundChannelRaisesNothing() {
    // Created on the heap so that the test decides when the destructor runs, with the recorder
    // still alive to catch any event.
    auto* ch = new clsUdpClientPort();
    ch->setPort(0);
    ch->setPortOpen(true);
    QVERIFY(ch->PortOpen());
    const quint16 port = quint16(ch->Port());
    EventRecorder rec(ch);
    delete ch;
    QVERIFY(rec.events.isEmpty());
    QUdpSocket again;  // the port is free once more
    // An exclusive bind fails if the destroyed channel's socket still holds the port.
    QVERIFY(again.bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress));
  }

  void floodIsCutOffWithWholeDatagramsOnly() {
    Fixture f;
    f.ch.setReceiveBufferLimit(1500);
    f.ch.setPortOpen(true);
    EventRecorder rec(&f.ch);
    // Against a limit of 1500, two packets make 1120 and fit. The third would make 1680, so it is
    // dropped whole and the channel closes. That gives 560 bytes dropped, one log entry and two
    // complete datagrams left to read.
    for (int i = 0; i < 5; ++i) f.send(Packet(char('a' + i)));
    QTRY_VERIFY(!f.ch.PortOpen());
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QCOMPARE(f.ch.PendingDatagrams(), 2);
    QCOMPARE(f.ch.BytesBuffered(), 1120);
    QCOMPARE(LogCount(f.log, "clsUdpClientPort: Receive Buffer Full - Limit: 1500 Bytes, Bytes Dropped: 560"), 1);
  }
};

// Creates a QCoreApplication without any GUI, which is enough for the event loop the sockets run
// on.
QTEST_GUILESS_MAIN(tst_clsUdpClientPort)
#include "tst_clsUdpClientPort.moc"
