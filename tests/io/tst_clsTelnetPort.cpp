#include "common/clsCancelDialog.h"
#include "common/frmWaitCancel.h"
#include "common/modClock.h"
#include "io/clsConnectWaitWindow.h"
#include "io/clsTelnetPort.h"
#include "tests/io/ChannelTestSupport.h"
#include "tests/support/PeerProcess.h"

#include <QApplication>
#include <QTcpServer>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// A loopback server that takes one connection and records what it gets.
struct FakeServer {
  QTcpServer server;
  QPointer<QTcpSocket> peer;
  QByteArray received;
  FakeServer() {
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      peer = server.nextPendingConnection();
      received.clear();
      QObject::connect(peer, &QTcpSocket::readyRead, [this] { received += peer->readAll(); });
    });
  }
  int port() const { return server.serverPort(); }
  // Opens the channel on this server and takes the first offer off.
  bool Open(clsTelnetPort& channel) {
    Aim(channel, port());
    channel.setPortOpen(true);
    if (!QTest::qWaitFor([this] { return received.size() >= 15; }, 5000)) return false;
    received.clear();
    return channel.PortOpen();
  }
  static void Aim(clsTelnetPort& channel, int tcpPort) {
    channel.setPort(tcpPort);
    channel.setSettings("127.0.0.1");
  }
};

// A loopback port whose connects neither succeed nor fail: its listen
// queue is full, so the kernel drops further SYNs.
struct HangingListener {
  int listener = -1;
  QList<int> fillers;
  int port = 0;
  bool Start() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 0) != 0) return false;
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    for (int i = 0; i < 3; ++i) {
      int f = ::socket(AF_INET, SOCK_STREAM, 0);
      ::fcntl(f, F_SETFL, O_NONBLOCK);
      ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers << f;
    }
    QTest::qWait(100);  // let the queue fill
    return true;
  }
  ~HangingListener() {
    for (int f : fillers) ::close(f);
    if (listener >= 0) ::close(listener);
  }
};

// Reads everything that arrives until it holds one of the needles or 10 s
// pass.
bool ReadUntil(clsTelnetPort& port, QByteArray& all, const QList<QByteArray>& needles) {
  auto found = [&] { return std::any_of(needles.begin(), needles.end(), [&](const QByteArray& n) { return all.contains(n); }); };
  QElapsedTimer t;
  t.start();
  while (!found() && t.elapsed() < 10000) {
    QByteArray part;
    if (port.ReadBytes(part))
      all += part;
    else
      QTest::qWait(10);
  }
  return found();
}

// Presses the wait window's Cancel once the modal wait is up.
void CancelWaitWhenShown(clsTelnetPort& port) {
  auto* timer = new QTimer(&port);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [&port, timer] {
    auto* wait = qobject_cast<clsConnectWaitWindow*>(port.ConnectWait());
    frmWaitCancel* w = wait ? wait->Window() : nullptr;
    if (w && w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      w->cmdCancel_Click();
    }
  });
  timer->start();
}
}  // namespace

class tst_clsTelnetPort : public QObject {
  Q_OBJECT
 private slots:
  void opensAndSendsFirstOffer() {
    FakeServer srv;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsTelnetPort port;
    port.setErrorLogObj(log);
    port.setPort(srv.port());
    port.setSettings("127.0.0.1");
    EventRecorder rec(&port);
    port.setPortOpen(true);
    QVERIFY(port.PortOpen());
    QVERIFY(!port.ConnectCanceled());
    QCOMPARE(rec.events, QStringList{"Opened"});  // raised before the open returned
    auto* wait = qobject_cast<clsConnectWaitWindow*>(port.ConnectWait());
    QVERIFY(wait && !wait->IsWaiting() && !wait->Window()->isVisible());
    QCOMPARE(wait->Window()->Status(), QString("Connecting to Server at 127.0.0.1"));
    QCOMPARE(wait->Window()->windowTitle(),
             QString("Connecting To Server - Tessaline - Norvane Devices, Inc."));
    QTRY_COMPARE(srv.received.toHex(' '), QByteArray("ff fd 01 ff fd 03 ff fb 1f ff fb 18 ff fb 20"));
    QVERIFY(port.Settings().endsWith(",127.0.0.1,127.0.0.1"));

    // A second open on an open channel does nothing.
    port.setPortOpen(true);
    QCOMPARE(rec.events, QStringList{"Opened"});

    port.setPortOpen(false);
    QVERIFY(!port.PortOpen());
    QCOMPARE(rec.events, (QStringList{"Opened", "Closing", "Closed"}));
    QCOMPARE(log->GetErrorLog(), QString());
  }

  // The server's commands are answered on the socket and stripped from
  // what the reader gets, also when they are cut across two arrivals.
  void negotiatesOverTheSocket() {
    FakeServer srv;
    clsTelnetPort port;
    EventRecorder rec(&port);
    QVERIFY(srv.Open(port));
    srv.peer->write(QByteArray("log") + Hex("fffd18") + "in: " + Hex("ff"));
    srv.peer->flush();
    QTRY_VERIFY(srv.received.size() == 14);
    srv.peer->write(Hex("fd1f") + "x" + Hex("ffff"));
    QTRY_COMPARE(srv.received.toHex(' '),
                 QByteArray("ff fb 18 ff fa 18 00 56 54 31 30 30 ff f0 ff fa 1f 00 50 00 18 ff f0"));
    QByteArray all;
    QVERIFY(ReadUntil(port, all, {"x\xff"}));
    QCOMPARE(all, QByteArray("login: x\xff"));
    // Text reads are Latin-1, NUL kept.
    srv.peer->write(QByteArray("\x00" "A\xe9", 3));
    QString text;
    QElapsedTimer t;
    t.start();
    while (!port.ReadString(text) && t.elapsed() < 5000) QTest::qWait(5);
    QCOMPARE(text, QString(QChar(0)) + "A" + QChar(0xE9));
    QVERIFY(rec.dataAvailable > 0);  // a reader may sleep until text comes
  }

  // A server that opens a sub-negotiation and talks 1 MiB into it: the
  // debug log gets one line with the count, not one per byte, and the
  // prompt after it reaches the reader.
  void anEndlessSubNegotiationLogsOneLine() {
    FakeServer srv;
    clsTelnetPort port;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    port.setErrorLogObj(log);
    QVERIFY(srv.Open(port));
    srv.peer->write(Hex("fffa1801") + QByteArray(1024 * 1024, 'x') + "login:");
    srv.peer->flush();
    QByteArray all;
    QVERIFY(ReadUntil(port, all, {"login:"}));
    const QStringList lines = log->GetErrorLog().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.filter("Sub-negotiation").size(), 1);
    QVERIFY2(lines.filter("Sub-negotiation")[0].contains(
                 QString("clsTelnetPort: sckClient_DataArrival - Sub-negotiation ended at %1 bytes, %2 bytes dropped")
                     .arg(clsTelnetNegotiator::SubNegotiationLimit)
                     .arg(clsTelnetNegotiator::SubNegotiationLimit - clsTelnetNegotiator::SubNegotiationSize)),
             qPrintable(lines.filter("Sub-negotiation")[0]));
    QVERIFY(lines.size() < 5);
    port.setPortOpen(false);
  }

  // A data byte FF goes out doubled, whichever send it takes.
  void outgoingFFIsDoubled() {
    FakeServer srv;
    clsTelnetPort port;
    QVERIFY(srv.Open(port));
    QVERIFY(port.SendByte(0xFF));
    QVERIFY(port.SendBytes(Hex("41ff42")));
    QVERIFY(port.SendString(QString("c") + QChar(0xFF) + "\n"));
    QVERIFY(!port.SendBytes(QByteArray()));
    QTRY_COMPARE(srv.received.toHex(' '), QByteArray("ff ff 41 ff ff 42 63 ff ff 0a"));
  }

  void sendsFailWhenClosed() {
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsTelnetPort port;
    port.setErrorLogObj(log);
    QVERIFY(!port.SendByte(0x41));
    QVERIFY(!port.SendBytes("A"));
    QVERIFY(!port.SendString("secret"));
    quint8 b = 7;
    QVERIFY(!port.ReadByte(b));
    QCOMPARE(b, quint8(7));
    QCOMPARE(log->GetErrorLog(), QString());
  }

  // The connection drops in the middle of a command; the next connection's
  // first bytes are data, and what came before the drop is still readable.
  void reconnectAfterDropMidCommand() {
    FakeServer srv;
    clsTelnetPort port;
    EventRecorder rec(&port);
    QVERIFY(srv.Open(port));
    srv.peer->write("ab" + Hex("fffa18"));
    srv.peer->flush();
    QTest::qWait(50);
    srv.peer->disconnectFromHost();
    QTRY_VERIFY(!port.PortOpen());
    QCOMPARE(rec.events.mid(rec.events.indexOf("Opened")), (QStringList{"Opened", "Closing", "Closed"}));

    port.setPortOpen(true);
    QVERIFY(port.PortOpen());
    QTRY_COMPARE(srv.received.size(), 15);
    srv.received.clear();
    srv.peer->write(Hex("01fff0") + "cd");
    QByteArray got;
    QVERIFY(ReadUntil(port, got, {"cd"}));
    QCOMPARE(got.toHex(' '), QByteArray("61 62 01 63 64"));
    QTest::qWait(50);
    QVERIFY(srv.received.isEmpty());  // the old TERMINAL-TYPE sub-negotiation was not answered
  }

  void refusedConnection() {
    quint16 closedPort;
    {
      QTcpServer s;
      s.listen(QHostAddress::LocalHost);
      closedPort = s.serverPort();
    }
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsTelnetPort port;
    port.setErrorLogObj(log);
    FakeServer::Aim(port, closedPort);
    EventRecorder rec(&port);
    port.setPortOpen(true);
    QVERIFY(!port.PortOpen());
    QVERIFY(!port.ConnectCanceled());
    QCOMPARE(rec.events, (QStringList{"Closing", "Closed"}));
    QVERIFY(!port.ConnectWait() || !port.ConnectWait()->IsWaiting());
    QVERIFY2(log->GetErrorLog().contains(
                 QString("clsTelnetPort: sckClient_Error - Number: %1, Description: ")
                     .arg(int(QAbstractSocket::ConnectionRefusedError))),
             qPrintable(log->GetErrorLog()));
  }

  void cancelDuringConnect() {
    HangingListener hang;
    QVERIFY(hang.Start());
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsTelnetPort port;
    port.setErrorLogObj(log);
    FakeServer::Aim(port, hang.port);
    EventRecorder rec(&port);
    CancelWaitWhenShown(port);
    port.setPortOpen(true);
    QVERIFY(!port.PortOpen());
    QVERIFY(port.ConnectCanceled());
    QCOMPARE(rec.events, (QStringList{"Closing", "Closed"}));
    QCOMPARE(log->GetErrorLog(), QString());
  }

  void connectTimesOut() {
    HangingListener hang;
    QVERIFY(hang.Start());
    clsTestClock clock;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsTelnetPort port;
    port.setErrorLogObj(log);
    FakeServer::Aim(port, hang.port);
    EventRecorder rec(&port);
    QTimer::singleShot(50, [&] {
      clock.Advance(clsTelnetPort::DefaultConnectTimeoutMs - 1);
      QVERIFY(port.ConnectWait()->IsWaiting());
      clock.Advance(1);
    });
    port.setPortOpen(true);
    QVERIFY(!port.PortOpen());
    QVERIFY(!port.ConnectCanceled());
    QCOMPARE(rec.events, (QStringList{"Closing", "Closed"}));
    // One line says why.
    QCOMPARE(log->GetErrorLog().count(QStringLiteral("\r\n")), 1);
    QVERIFY2(log->GetErrorLog().contains(QStringLiteral("tmrConnectTimeout_Tick - No Connection To ")),
             qPrintable(log->GetErrorLog()));
  }

  // The owner destroys the channel while its own open waits.
  void destroyedDuringConnectWait() {
    HangingListener hang;
    QVERIFY(hang.Start());
    auto* port = new clsTelnetPort;
    FakeServer::Aim(*port, hang.port);
    QTimer::singleShot(50, [&] {
      QVERIFY(port->ConnectWait()->IsWaiting());
      delete port;
      port = nullptr;
    });
    port->setPortOpen(true);
    QVERIFY(port == nullptr);
  }

  void portAndHostChanges_data() {
    QTest::addColumn<bool>("changePort");
    QTest::newRow("port") << true;
    QTest::newRow("host") << false;
  }
  void portAndHostChanges() {
    QFETCH(bool, changePort);
    FakeServer srv;
    clsTelnetPort port;
    QVERIFY(srv.Open(port));
    EventRecorder rec(&port);
    if (changePort) port.setPort(srv.port()); else port.setSettings("127.0.0.1");
    QVERIFY(port.PortOpen());
    QVERIFY(rec.events.isEmpty());
    if (changePort) port.setPort(srv.port() == 23 ? 24 : 23); else port.setSettings("LOCALHOST");
    QVERIFY(!port.PortOpen());
    QCOMPARE(rec.events, (QStringList{"Closing", "Closed", "SettingsChanged"}));
  }

  void clearReceiveBuffersLogsTheCount() {
    FakeServer srv;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsTelnetPort port;
    port.setErrorLogObj(log);
    QVERIFY(srv.Open(port));
    srv.peer->write("1234567");
    QElapsedTimer t;
    t.start();
    quint8 b = 0;
    while (!port.ReadByte(b) && t.elapsed() < 5000) QTest::qWait(5);
    QCOMPARE(b, quint8('1'));  // the other six came in the same arrival
    port.ClearReceiveBuffers();
    port.ClearReceiveBuffers();
    QVERIFY(log->GetErrorLog().contains("clsTelnetPort: ClearReceiveBuffers - Byte Count Cleared: 6\r\n"));
    QCOMPARE(log->GetErrorLog().count("ClearReceiveBuffers"), 1);
  }

  // Against a real telnet server: the session negotiates (the server learns
  // our terminal type and window size from it), what the server sends
  // arrives free of telnet commands, and a line sent reaches the shell.
  void liveSessionWithTelnetd() {
    PeerProcess peer;
    const QString first = peer.startPython("telnetd_peer.py", {"/bin/sh"});
    QVERIFY2(first.startsWith("PORT "), qPrintable(first));
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsTelnetPort port;
    port.setErrorLogObj(log);
    port.setPort(first.mid(5).toInt());
    port.setSettings("127.0.0.1");
    port.setPortOpen(true);
    QVERIFY(port.PortOpen());

    QByteArray all;
    // The shell's prompt: "# " for root, "$ " for anyone else.
    QVERIFY2(ReadUntil(port, all, {"# ", "$ "}), all.constData());
    QVERIFY(port.SendString("echo \"term=$TERM size=$(stty size) sum=$((6*7))\"\n"));
    QVERIFY2(ReadUntil(port, all, {"sum=42"}), all.constData());
    QVERIFY2(!all.contains(char(0xFF)), "telnet commands reached the reader");
    const QByteArray lower = all.toLower();
    QVERIFY2(lower.contains("term=vt100") || lower.contains("term=dec-vt100"), all.constData());
    QVERIFY2(all.contains("size=24 80"), all.constData());
    QVERIFY(port.SendString("exit\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!port.PortOpen(), 10000);
  }
};

QTEST_MAIN(tst_clsTelnetPort)
#include "tst_clsTelnetPort.moc"
