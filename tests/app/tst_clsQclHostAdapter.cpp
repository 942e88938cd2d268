// The terminal's QCL host is the protocol engine's host: commands go out on
// the terminal channel and their result comes back through the interface.
#include "app/clsQclHostAdapter.h"
#include "common/modClock.h"
#include "io/IIOChannel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
class LoopChannel : public IIOChannel {
 public:
  QByteArray rx, tx;
  void setErrorLogObj(ErrorLogPtr) override {}
  qint32 Port() const override { return 1; }
  void setPort(qint32) override {}
  QString Settings() const override { return {}; }
  void setSettings(const QString&) override {}
  bool PortOpen() const override { return true; }
  void setPortOpen(bool) override {}
  bool SendByte(quint8 b) override { return tx.append(char(b)), true; }
  bool SendBytes(const QByteArray& b) override { return tx.append(b), true; }
  bool SendString(const QString& s) override { return tx.append(s.toLatin1()), true; }
  bool ReadByte(quint8&) override { return false; }
  bool ReadBytes(QByteArray& b) override {
    if (rx.isEmpty()) return false;
    b = rx;
    rx.clear();
    return true;
  }
  bool ReadString(QString& s) override {
    if (rx.isEmpty()) return false;
    s = QString::fromLatin1(rx);
    rx.clear();
    return true;
  }
  void ClearReceiveBuffers() override { rx.clear(); }
};
}  // namespace

class tst_clsQclHostAdapter : public QObject {
  Q_OBJECT
 private slots:
  void commandRoundTrip() {
    clsTestClock clock;
    LoopChannel ch;
    clsQclHostAdapter host;
    host.setErrorLogObj(std::make_shared<clsErrorLog>());
    host.setIOChannelObj(&ch);
    QSignalSpy done(&host, &IQclHost::CommandFinished);
    QVERIFY(host.SendCommand("ver", true));
    QCOMPARE(ch.tx, QByteArray("ver\r"));
    QVERIFY(!host.SendCommand("ver", true));  // one command at a time
    ch.rx = "ver\r\n1.2.3\r\n*";
    clock.Advance(5);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0][0].toString(), QString("ver"));
    QVERIFY(done[0][1].toBool());
  }

  void stopEndsTheCommandSilently() {
    clsTestClock clock;
    LoopChannel ch;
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
