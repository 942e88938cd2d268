// The TCP client channel against real listeners on 127.0.0.1: a QTcpServer
// that accepts, a closed port that refuses, and a listener whose accept
// queue is full so a connect stays unanswered.
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/frmWaitCancel.h"
#include "io/clsEventLoopWait.h"
#include "io/clsTcpClientPort.h"
#include "tests/io/ChannelTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// Listening on port 0 lets the system pick a number. The listener is gone when the function
// returns, so a connect to that number is refused.
quint16 FreePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();  // closed again when s goes
}
}  // namespace

// Opening blocks in setPortOpen(true) until the connect succeeds, fails, is canceled or times out.
// The scripted wait in m_waits takes the place of the program's window during that time:
// duringWait is called inside the open, which is where a test cancels, advances the clock or
// changes the channel.
class tst_clsTcpClientPort : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedConnectWait> m_waits;

  struct Fixture {
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsTcpClientPort ch;
    // The host goes in through setSettings and the port number through setPort. Nothing connects
    // yet, so a test can still attach a recorder or shorten the time-out.
    Fixture(quint16 port, const QString& host = "127.0.0.1") {
      ch.setErrorLogObj(log);
      ch.setSettings(host);
      ch.setPort(port);
    }
  };

 private slots:
  // Runs before every test and every data row, so no duringWait script carries over. Tests that
  // want the real window reset m_waits themselves.
  void init() {
    m_waits = std::make_unique<ScriptedConnectWait>();
  }
  void cleanup() { m_waits.reset(); }

  // A protocol that ends its session in PortClosing (a request, then a
  // wait for the unit's answer in a nested loop) still gets the answer.
  void answersArriveWhileClosingHandlersRun() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Fixture f(server.serverPort());
    f.ch.setPortOpen(true);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    // The peer answers from the event loop of this same thread, so the reply can only come while
    // the closing handler runs a nested loop.
    connect(peer, &QTcpSocket::readyRead, peer, [peer] {
      if (peer->readAll().contains("bye")) peer->write("ok");
    });
    QByteArray answer;
    // The socket has to stay usable in both directions until this handler returns: the request
    // goes out from here, and the reply is read here.
    connect(&f.ch, &IIOChannel::PortClosing, this, [&] {
      QVERIFY(f.ch.SendBytes("bye"));
      // The answer is checked after the close.
      (void)QTest::qWaitFor([&] { return f.ch.BytesBuffered() >= 2; }, 10000);
      f.ch.ReadBytes(answer);
    });
    f.ch.setPortOpen(false);
    QCOMPARE(answer, QByteArray("ok"));
    QVERIFY(!f.ch.PortOpen());
  }

  void connectsAndCarriesEveryByteValue() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Fixture f(server.serverPort());
    EventRecorder rec(&f.ch);
    // The two flags show that PortOpened is raised before setPortOpen(true) returns, so a caller
    // finds the channel connected and its handlers already run.
    bool inOpen = false, openedInside = false;
    connect(&f.ch, &IIOChannel::PortOpened, this, [&] { openedInside = inOpen; });
    inOpen = true;
    f.ch.setPortOpen(true);
    inOpen = false;
    QVERIFY(openedInside);
    QVERIFY(f.ch.PortOpen());
    QVERIFY(!f.ch.ConnectCanceled());
    QCOMPARE(rec.events, QStringList{"Opened"});
    // The wait is used for a connect that succeeds quickly too, and it must have ended by the time
    // the open returns.
    QVERIFY(m_waits->wait);
    QCOMPARE(m_waits->wait->Status(), QString("Connecting to Server at 127.0.0.1"));
    QCOMPARE(m_waits->wait->Caption(), QString("Connecting To Server - Tessaline - Norvane Devices, Inc."));
    QVERIFY(!m_waits->wait->IsWaiting());

    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    QVERIFY(f.ch.SendBytes(AllByteValues()));
    QTRY_COMPARE(peer->bytesAvailable(), 256);
    QCOMPARE(peer->readAll(), AllByteValues());
    peer->write(AllByteValues());
    QTRY_COMPARE(f.ch.BytesBuffered(), 256);
    QVERIFY(rec.dataAvailable >= 1);
    QByteArray got;
    QVERIFY(f.ch.ReadBytes(got));
    QCOMPARE(got, AllByteValues());

    // Opening an open channel does nothing.
    f.ch.setPortOpen(true);
    QCOMPARE(rec.events, QStringList{"Opened"});
    // Settings() does not simply read back the host that was set: it ends in two fields, which are
    // the same here because the host was given as an address.
    QVERIFY(f.ch.Settings().endsWith(",127.0.0.1,127.0.0.1"));
  }

  void refusedConnection() {
    Fixture f(FreePort());
    EventRecorder rec(&f.ch);
    f.ch.setPortOpen(true);
    QVERIFY(!f.ch.PortOpen());
    QVERIFY(!f.ch.ConnectCanceled());
    // A connect that was started and failed raises the closing pair although Opened never came.
    // Handlers must not take Closed as proof of an earlier Opened.
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QCOMPARE(LogCount(f.log, "clsTcpClientPort: sckClient_Error - Number: " +
                                 QString::number(int(QAbstractSocket::ConnectionRefusedError)) + ", Description: "),
             1);
    QVERIFY(!m_waits->wait->IsWaiting());
    // The reason stays for a caller's box until the next open.
    QCOMPARE(f.ch.OpenFailure(), QString("Connection refused"));
  }

  void peerCloseKeepsBufferedBytes() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Fixture f(server.serverPort());
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    // Attached once the connection stands, so the list holds only what the peer's close raises.
    EventRecorder rec(&f.ch);
    peer->write("last words");
    peer->flush();
    // The peer closes after its bytes are written, so data and close may reach the channel
    // together. It has to take the data into its buffer before it reports Closed.
    peer->disconnectFromHost();
    QTRY_COMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QVERIFY(!f.ch.PortOpen());
    QString s;
    QVERIFY(f.ch.ReadString(s));
    QCOMPARE(s, QString("last words"));
    // The close is no error, but its reason is kept.
    QCOMPARE(f.log->GetErrorLog().count(QStringLiteral("\r\n")), 1);
    QCOMPARE(LogCount(f.log, "clsTcpClientPort: sckClient_Close - Closed By The Remote Host: "), 1);
  }

  void cancelDuringTheWait() {
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    Fixture f(quiet.port());
    EventRecorder rec(&f.ch);
    clsScriptedDialogService dialogs;
    // Raises the signal a Cancel click would give, while setPortOpen is still inside the wait.
    m_waits->duringWait = [this] { emit m_waits->wait->Canceled(); };
    f.ch.setPortOpen(true);
    QVERIFY(dialogs.boxes.isEmpty());  // a cancel is silent
    QVERIFY(f.ch.ConnectCanceled());
    QVERIFY(!f.ch.PortOpen());
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    // A cancel is the user's choice and no fault, so neither a box nor a log entry comes of it,
    // while the events are those of any failed connect.
    QCOMPARE(f.log->GetErrorLog(), QString());
    // A Cancel that comes late changes nothing.
    emit m_waits->wait->Canceled();
    QCOMPARE(rec.events.size(), 2);
  }

  void timeOutWithAShortenedTimeOut() {
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    clsTestClock clock;
    Fixture f(quiet.port());
    f.ch.setConnectTimeoutMs(250);
    EventRecorder rec(&f.ch);
    // At 249 ms nothing may have been raised, and one millisecond more ends the wait. Both steps
    // are made inside the wait, since the open does not return before.
    m_waits->duringWait = [&] {
      clock.Advance(249);
      QVERIFY(rec.events.isEmpty());
      clock.Advance(1);
    };
    f.ch.setPortOpen(true);
    QVERIFY(!f.ch.PortOpen());
    QVERIFY(!f.ch.ConnectCanceled());
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    // A time-out says what was not reached, and in what time.
    QCOMPARE(LogCount(f.log, QStringLiteral("clsTcpClientPort: tmrConnectTimeout_Tick - No Connection To 127.0.0.1:") +
                                 QString::number(quiet.port()) + QStringLiteral(" Within 250 ms (Connection timed out)")),
             1);
    // Giving up also shuts the socket, and that must not add an entry of its own beside the
    // time-out's.
    QCOMPARE(f.log->GetErrorLog().count(QStringLiteral("\r\n")), 1);
    QCOMPARE(f.ch.OpenFailure(), "No Connection To 127.0.0.1:" + QString::number(quiet.port()) +
                                     " Within 250 ms (Connection timed out)");
  }

  void defaultTimeOutIsThirtySeconds() {
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    clsTestClock clock;
    Fixture f(quiet.port());
    QCOMPARE(f.ch.ConnectTimeoutMs(), 30000);
    bool stillWaitingAt29999 = false;
    m_waits->duringWait = [&] {
      clock.Advance(29999);
      // Looked at one millisecond before the limit and checked after the open has returned. If
      // duringWait were never called, the flag would stay false and the test would fail.
      stillWaitingAt29999 = m_waits->wait->IsWaiting() && !f.ch.PortOpen();
      clock.Advance(1);
    };
    f.ch.setPortOpen(true);
    QVERIFY(stillWaitingAt29999);
    QVERIFY(!m_waits->wait->IsWaiting());
  }

  // A change of host or port ends the connect and announces the change after the close. A second
  // open is ignored, so its row sees just the pair raised by the time-out.
  void whatTheUserDoesDuringTheWait_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("close") << 0 << QStringList({"Closing", "Closed"});
    QTest::newRow("port change") << 1 << QStringList({"Closing", "Closed", "SettingsChanged"});
    QTest::newRow("host change") << 2 << QStringList({"Closing", "Closed", "SettingsChanged"});
    QTest::newRow("second open") << 3 << QStringList({"Closing", "Closed"});
  }
  void whatTheUserDoesDuringTheWait() {
    QFETCH(int, action);
    QFETCH(QStringList, events);
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    clsTestClock clock;
    Fixture f(quiet.port());
    EventRecorder rec(&f.ch);
    m_waits->duringWait = [&] {
      if (action == 0) f.ch.setPortOpen(false);
      if (action == 1) f.ch.setPort(quiet.port() + 1);
      if (action == 2) f.ch.setSettings("localhost");
      if (action == 3) {
        f.ch.setPortOpen(true);  // returns at once, no second wait
        QVERIFY(m_waits->wait->IsWaiting());
        // The ignored second open must not start the time again: the full 30 seconds of the first
        // one end the wait.
        clock.Advance(30000);
      }
    };
    f.ch.setPortOpen(true);
    QVERIFY(!m_waits->wait->IsWaiting());
    QVERIFY(!f.ch.PortOpen());
    QCOMPARE(rec.events, events);
    // Twice the default time-out passes after the wait is over. A timer left running would close
    // the channel a second time and lengthen the list.
    clock.Advance(60000);  // no late time-out
    QCOMPARE(rec.events, events);
  }

  void channelDestroyedDuringTheWait() {
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    // The guarded pointer turns null when the channel is deleted, which lets the test see that it
    // is gone without touching it.
    QPointer<clsTcpClientPort> ch = new clsTcpClientPort();
    ch->setSettings("127.0.0.1");
    ch->setPort(quiet.port());
    // The channel is deleted from inside its own setPortOpen. When the wait ends, that call comes
    // back to an object that no longer exists, so nothing after the wait may use a member.
    m_waits->duringWait = [&] { delete ch.data(); };
    ch->setPortOpen(true);
    QVERIFY(ch.isNull());
    // Objects given to deleteLater go only when an event loop handles them. None runs at this
    // point, so the deletions are carried out by hand before the wait is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_waits->wait.isNull());
  }

  void hostComparisonIsExact() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Fixture f(server.serverPort(), "localhost");
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    EventRecorder rec(&f.ch);
    f.ch.setSettings("localhost");
    f.ch.setPort(server.serverPort());
    QVERIFY(rec.events.isEmpty());
    // Names that differ only in case reach the same machine, yet they count as a change and close
    // the connection. Only an identical string leaves it alone.
    f.ch.setSettings("LocalHost");
    QCOMPARE(rec.events, QStringList({"Closing", "Closed", "SettingsChanged"}));
    QCOMPARE(f.ch.RemoteHost(), QString("LocalHost"));
  }

  void portChangeConnectsToTheNewPortNextTime() {
    QTcpServer a, b;
    QVERIFY(a.listen(QHostAddress::LocalHost, 0));
    QVERIFY(b.listen(QHostAddress::LocalHost, 0));
    Fixture f(a.serverPort());
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    f.ch.setPort(b.serverPort());
    QVERIFY(!f.ch.PortOpen());
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    // Two listeners are used so that a pending connection here can only come from the second open.
    QTRY_VERIFY(b.hasPendingConnections());
  }

  void nothingOfAnOldConnectionReachesTheNext_data() {
    QTest::addColumn<bool>("reported");
    QTest::newRow("closed before the bytes were reported") << false;
    QTest::newRow("bytes buffered and left unread") << true;
  }
  // Runs through a close, a failed connect and a good one. The unread bytes must last through the
  // first two and be gone at the third.
  void nothingOfAnOldConnectionReachesTheNext() {
    QFETCH(bool, reported);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    Fixture f(port);
    f.ch.setPortOpen(true);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* old = server.nextPendingConnection();
    old->write("stale");
    old->flush();
    // This wait runs the event loop, so the channel takes the bytes into its buffer. In the other
    // row the loop does not run before the close, and the bytes never get that far.
    if (reported) QTRY_COMPARE(f.ch.BytesBuffered(), 5);
    f.ch.setPortOpen(false);
    const int kept = reported ? 5 : 0;
    QCOMPARE(f.ch.BytesBuffered(), kept);  // still readable while closed
    // A failed attempt is no new connection: the bytes stay.
    f.ch.setPort(FreePort());
    f.ch.setPortOpen(true);
    QVERIFY(!f.ch.PortOpen());
    QCOMPARE(f.ch.BytesBuffered(), kept);
    f.ch.setPort(port);
    int bufferedAtOpened = -1;
    connect(&f.ch, &IIOChannel::PortOpened, this, [&] { bufferedAtOpened = int(f.ch.BytesBuffered()); });
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    // The buffer is emptied before PortOpened is raised, so a handler that reads at once gets
    // nothing old.
    QCOMPARE(bufferedAtOpened, 0);
    // The clearing is logged only when there was something to clear, hence no entry in the row
    // where the buffer was empty.
    QCOMPARE(LogCount(f.log, "clsTcpClientPort: ClearReceiveBuffers - Byte Count Cleared: 5"), reported ? 1 : 0);
    QTRY_VERIFY(server.hasPendingConnections());
    server.nextPendingConnection()->write("fresh");
    QTRY_COMPARE(f.ch.BytesBuffered(), 5);
    QByteArray got;
    QVERIFY(f.ch.ReadBytes(got));
    // Old and new text are both five bytes long, so the count above cannot tell them apart; the
    // content has to.
    QCOMPARE(got, QByteArray("fresh"));
  }

  void floodingPeerIsCutOff() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Fixture f(server.serverPort());
    f.ch.setReceiveBufferLimit(1000);
    f.ch.setPortOpen(true);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    EventRecorder rec(&f.ch);
    peer->write(QByteArray(100000, 'f'));
    QTRY_VERIFY(!f.ch.PortOpen());
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    // Of the 100000 bytes sent, the first 1000 are kept and stay readable after the close. The
    // rest is given up with the connection.
    QCOMPARE(f.ch.BytesBuffered(), 1000);
    QCOMPARE(LogCount(f.log, "clsTcpClientPort: Receive Buffer Full - Limit: 1000 Bytes"), 1);
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
  }

  void openWithoutAUsableTarget_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("logged");
    QTest::newRow("no host") << "" << 11235 << "clsTcpClientPort: OpenPort - No remote host is set";
    QTest::newRow("port 0") << "127.0.0.1" << 0 << "clsTcpClientPort: OpenPort - The remote port number is not valid: 0";
    QTest::newRow("port 70000") << "127.0.0.1" << 70000
                                << "clsTcpClientPort: OpenPort - The remote port number is not valid: 70000";
  }
  void openWithoutAUsableTarget() {
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, logged);
    Fixture f(quint16(0), host);
    // Set as an int because 70000 does not fit the fixture's quint16. The number is accepted here
    // and refused only at the open, whereas the serial channel refuses it in setPort.
    f.ch.setPort(port);
    EventRecorder rec(&f.ch);
    f.ch.setPortOpen(true);
    QVERIFY(!f.ch.PortOpen());
    // A target that cannot be used is refused before any connect begins, so there are no events
    // and no wait, unlike after a refused connection.
    QVERIFY(rec.events.isEmpty());
    QVERIFY(m_waits->wait.isNull());  // no wait was shown
    QCOMPARE(LogCount(f.log, logged), 1);
    // The text for the caller is the log line without the class and method in front of it.
    QCOMPARE(f.ch.OpenFailure(), logged.mid(QString("clsTcpClientPort: OpenPort - ").size()));
  }

  void theUserSeesTheWaitWindowAndCancelsIt() {
    m_waits.reset();
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    Fixture f(quiet.port());
    QString title, status;
    // The open blocks in the modal window's own loop, so the click has to come from a timer that
    // this loop serves.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* w = qobject_cast<frmWaitCancel*>(QApplication::activeModalWidget());
      // The timer may fire before the window is up; it then simply tries again five milliseconds
      // later.
      if (!w) return;
      poll.stop();
      title = w->windowTitle();
      status = w->Status();
      w->findChild<QPushButton*>()->click();
    });
    poll.start(5);
    f.ch.setPortOpen(true);
    QCOMPARE(title, QString("Connecting To Server - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(status, QString("Connecting to Server at 127.0.0.1"));
    QVERIFY(f.ch.ConnectCanceled());
    QVERIFY(!f.ch.PortOpen());
    QVERIFY(!QApplication::activeModalWidget());

    // The same window serves the next connect, which succeeds.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    f.ch.setPort(server.serverPort());
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QVERIFY(!f.ch.ConnectCanceled());
  }

  void destroyingAConnectedChannelRaisesNothing() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto* ch = new clsTcpClientPort();
    ch->setSettings("127.0.0.1");
    ch->setPort(server.serverPort());
    ch->setPortOpen(true);
    QVERIFY(ch->PortOpen());
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    EventRecorder rec(ch);
    // The destructor closes the socket without raising events; the peer's state below shows that
    // the connection really ended.
    delete ch;
    QVERIFY(rec.events.isEmpty());
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);  // the socket was closed
  }

  void channelDestroyedWhileTheWaitWindowIsUp() {
    m_waits.reset();  // the program's own wait window
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    QPointer<clsTcpClientPort> ch = new clsTcpClientPort();
    ch->setSettings("127.0.0.1");
    ch->setPort(quiet.port());
    QPointer<frmWaitCancel> window;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* w = qobject_cast<frmWaitCancel*>(QApplication::activeModalWidget());
      if (!w) return;
      poll.stop();
      // Kept in a guarded pointer, as the window must not outlive the channel it was shown for.
      window = w;
      delete ch.data();  // the program exits during the connect
    });
    poll.start(5);
    ch->setPortOpen(true);
    // Reaching this line at all shows that the modal loop ended when the channel was deleted. The
    // window itself goes with the posted deletions below.
    QVERIFY(ch.isNull());
    QVERIFY(!QApplication::activeModalWidget());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
  }

  void sendsFailWhenClosed() {
    clsTcpClientPort ch;
    QVERIFY(!ch.SendByte(1));
    QVERIFY(!ch.SendBytes("a"));
    QVERIFY(!ch.SendString("a"));
  }

  // A peer that never reads: what the channel queues stays under its bound,
  // and the send that would pass it fails with a log line instead of
  // reporting success for bytes that sit in memory.
  void sendQueueIsBoundedAgainstAPeerThatNeverReads() {
    // A listener that completes the connection in the kernel and never
    // accepts or reads it.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed structure leaves the port at 0, so the system picks one at bind. getsockname then
    // writes it back, and the fixture is given it in host byte order.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(listener, 4) == 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    Fixture f(ntohs(a.sin_port));
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QCOMPARE(f.ch.SendQueueLimit(), qint64(4 * 1024 * 1024));
    const QByteArray chunk(1024 * 1024, 'q');
    int accepted = 0;
    bool refused = false;
    // How many chunks go through depends on what the kernel's own buffers take, so the count is
    // not compared. The 512 rounds only keep the loop from running on if no send is ever refused.
    for (int i = 0; i < 512 && !refused; ++i) {
      if (f.ch.SendBytes(chunk))
        ++accepted;
      else
        refused = true;
    }
    QVERIFY2(refused, qPrintable(QString::number(accepted)));
    // A send is taken whole or refused whole: a 1 MiB chunk that would lift the queue over 4 MiB
    // adds nothing to it.
    QVERIFY(f.ch.WinsockObject()->bytesToWrite() <= f.ch.SendQueueLimit());
    QCOMPARE(LogCount(f.log, "clsTcpClientPort: SendBytes - Send Queue Full - Limit: 4194304 Bytes, Queued: "), 1);
    QVERIFY(f.log->GetErrorLog().contains(QStringLiteral(" Bytes, Refused: 1048576 Bytes")));
    // The connection itself is still there; a bound that was set lower
    // refuses sooner.
    QVERIFY(f.ch.PortOpen());
    f.ch.setSendQueueLimit(10);
    QVERIFY(!f.ch.SendBytes(QByteArray(11, 'x')));
    // Four bytes would fit under a limit of 10, but what is already queued counts too, and that is
    // far above it.
    QVERIFY(!f.ch.SendString(QStringLiteral("more")));
    f.ch.setPortOpen(false);
    ::close(listener);
  }

  // A connection the peer resets is closed, with the reason in the log.
  void resetByThePeerIsLoggedWithItsReason() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Fixture f(server.serverPort());
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    EventRecorder rec(&f.ch);
    // Linger switched on with a time of zero makes the system drop the connection with a reset
    // when the socket is closed.
    const linger hard{1, 0};  // close with a reset, not a FIN
    QCOMPARE(::setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard), 0);
    peer->abort();
    // The channel learns of the reset from the event loop, which this wait runs.
    QTRY_COMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QVERIFY(!f.ch.PortOpen());
    // The socket layer reports a reset as the remote host's close.
    QCOMPARE(LogCount(f.log, "clsTcpClientPort: sckClient_Close - Closed By The Remote Host: The remote host closed "
                             "the connection"),
             1);
    QCOMPARE(f.log->GetErrorLog().count(QStringLiteral("\r\n")), 1);
    // A close after the open is no failure of the open.
    QVERIFY(f.ch.OpenFailure().isEmpty());
  }
};

// A full application is needed because two tests show the real wait window and its button.
QTEST_MAIN(tst_clsTcpClientPort)
#include "tst_clsTcpClientPort.moc"
