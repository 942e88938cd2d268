// The terminal's QCL host is the protocol engine's host: commands go out on
// the terminal channel and their result comes back through the interface.
#include "app/clsQclHostAdapter.h"
#include "common/modClock.h"
#include "tests/protocols/FakeChannel.h"

#include <QSignalSpy>
#include <QtTest>


class tst_clsQclHostAdapter : public QObject {
  Q_OBJECT
 private slots:
  void commandRoundTrip() {
    clsTestClock clock;
    FakeChannel ch;
    clsQclHostAdapter host;
    host.setErrorLogObj(std::make_shared<clsErrorLog>());
    host.setIOChannelObj(&ch);
    QSignalSpy done(&host, &IQclHost::CommandFinished);
    QVERIFY(host.SendCommand("ver", true));
    QCOMPARE(ch.sent, QByteArray("ver\r"));
    QVERIFY(!host.SendCommand("ver", true));  // one command at a time
    ch.rx = "ver\r\n1.2.3\r\n*";
    clock.Advance(5);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0][0].toString(), QString("ver"));
    QVERIFY(done[0][1].toBool());
  }

  void stopEndsTheCommandSilently() {
    clsTestClock clock;
    FakeChannel ch;
    clsQclHostAdapter host;
    host.setIOChannelObj(&ch);
    QSignalSpy done(&host, &IQclHost::CommandFinished);
    QVERIFY(host.SendCommand("st", false));
    host.StopCommand();
    QVERIFY(!host.Host().Busy());
    clock.Advance(5000);
    QCOMPARE(done.size(), 0);
    QVERIFY(host.SendCommand("st", false));
  }
};

QTEST_GUILESS_MAIN(tst_clsQclHostAdapter)
#include "tst_clsQclHostAdapter.moc"
