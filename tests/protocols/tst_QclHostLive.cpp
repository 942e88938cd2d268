// The QCL host against the simulated QCL unit over a real pseudo-terminal
// (the serial channel) and over loopback TCP: long runs with nothing lost,
// replies in pieces, "?", silence, no echo and the key command.
#include <QtTest>
#include <memory>

#include "common/clsErrorLog.h"
#include "io/clsMsCommPort.h"
#include "io/clsTcpClientPort.h"
#include "io/modSerialDevices.h"
#include "protocols/clsQclHost.h"
#include "tests/support/PeerProcess.h"

namespace {
constexpr int PtyPortNumber = 11;

struct Reply {
  QString command;
  bool ok = false;
  QString data;
  QString unstripped;
};
}  // namespace

class tst_QclHostLive : public QObject {
  Q_OBJECT

  // One simulated unit with the host on a channel to it.
  struct Live {
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    PeerProcess peer;
    std::unique_ptr<IIOChannel> channel;
    clsQclHost host;
    QList<Reply> replies;

    ~Live() {
      host.StopCommand(false);
      if (channel) channel->setPortOpen(false);
      channel.reset();
      peer.stop();
      modSerialDevices::SetDeviceOverride(PtyPortNumber, QString());
    }

    bool Start(const QString& transport, const QStringList& args) {
      const QString first = peer.startPython(QStringLiteral("qcl_unit.py"), QStringList{"--" + transport} + args);
      if (transport == QLatin1String("pty")) {
        if (!first.startsWith(QLatin1String("PTY "))) return false;
        modSerialDevices::SetDeviceOverride(PtyPortNumber, first.mid(4));
        auto serial = std::make_unique<clsMsCommPort>();
        serial->setErrorLogObj(log);
        serial->setPort(PtyPortNumber);
        channel = std::move(serial);
      } else {
        if (!first.startsWith(QLatin1String("PORT "))) return false;
        auto tcp = std::make_unique<clsTcpClientPort>();
        tcp->setErrorLogObj(log);
        tcp->setSettings(QStringLiteral("127.0.0.1"));
        tcp->setPort(first.mid(5).toInt());
        channel = std::move(tcp);
      }
      channel->setPortOpen(true);
      if (!channel->PortOpen()) return false;
      host.setErrorLogObj(log);
      host.setIOChannelObj(channel.get());
      QObject::connect(&host, &clsQclHost::CommandFinished,
                       [this](const QString& c, bool ok, const QString& d, const QString& u) {
                         replies.append({c, ok, d, u});
                       });
      return true;
    }

    // Runs one command to its end; the reply, or an empty one with ok
    // false and no command when none came.
    Reply Run(const QString& command, bool cr = true) {
      const qsizetype before = replies.size();
      if (!host.SendCommand(command, cr)) return {};
      if (!QTest::qWaitFor([&] { return replies.size() > before; }, 10000)) return {};
      return replies.last();
    }
  };

  static void Transports() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("pty") << "pty";
    QTest::newRow("tcp") << "tcp";
  }

 private slots:
  void twoHundredCommandsNoneLost_data() { Transports(); }
  void twoHundredCommandsNoneLost() {
    QFETCH(QString, transport);
    Live u;
    QVERIFY(u.Start(transport, {}));
    for (int i = 0; i < 200; ++i) {
      QString command, expected;
      switch (i % 4) {
        case 0: command = "ECHO value " + QString::number(i); expected = "value " + QString::number(i); break;
        case 1: command = QStringLiteral("CNT"); expected = QString::number(i + 1); break;
        case 2: command = QStringLiteral("WHO"); expected = QStringLiteral("Arvelle 1200 Simulated Unit"); break;
        default: command = QStringLiteral("LINES 3"); expected = QStringLiteral("line 1\r\nline 2\r\nline 3"); break;
      }
      const Reply r = u.Run(command);
      QVERIFY2(r.ok, qPrintable(QString::number(i) + ": " + command + "\n" + u.log->GetErrorLog()));
      QCOMPARE(r.command, command);
      QCOMPARE(r.data, expected);
    }
    QCOMPARE(u.replies.size(), 200);
    // The unit ran every command once: its count is 201 with this one.
    QCOMPARE(u.Run(QStringLiteral("CNT")).data, QStringLiteral("201"));
  }

  void commandsWithoutCr() {
    Live u;
    QVERIFY(u.Start(QStringLiteral("pty"), {}));
    const Reply r = u.Run(QStringLiteral("Z"), false);
    QVERIFY(r.ok);
    QCOMPARE(r.data, QStringLiteral("Rev 4.2 FPGA 1.7"));
    QCOMPARE(r.unstripped, QStringLiteral("Z\r\nRev 4.2 FPGA 1.7\r\n*"));
  }

  void splitReplies_data() { Transports(); }
  void splitReplies() {
    QFETCH(QString, transport);
    Live u;
    QVERIFY(u.Start(transport, {"--split", "1", "--split-delay", "1"}));
    for (int i = 0; i < 5; ++i) {
      const Reply r = u.Run(QStringLiteral("LINES 12"));
      QVERIFY2(r.ok, qPrintable(u.log->GetErrorLog()));
      QCOMPARE(r.data.split(QStringLiteral("\r\n")).size(), 12);
      QVERIFY(r.data.startsWith(QStringLiteral("line 1\r\n")));
      QVERIFY(r.data.endsWith(QStringLiteral("\r\nline 12")));
    }
  }

  void questionMarkFails() {
    Live u;
    QVERIFY(u.Start(QStringLiteral("pty"), {"--fault", "question=every:2"}));
    QCOMPARE(u.Run(QStringLiteral("WHO")).ok, true);
    const Reply r = u.Run(QStringLiteral("SER"));
    QVERIFY(!r.ok);
    QCOMPARE(r.data, QStringLiteral("SER\r\n?"));
    QVERIFY(u.log->GetErrorLog().contains(QStringLiteral("Command: SER, Bad Prompt Position: 6")));
    // The host is free for the next command.
    const Reply next = u.Run(QStringLiteral("SER"));
    QVERIFY(next.ok);
    QCOMPARE(next.data, QStringLiteral("SN 000042"));
  }

  void silentUnitTimesOut() {
    Live u;
    QVERIFY(u.Start(QStringLiteral("pty"), {"--fault", "silent=first:1"}));
    u.host.setTimeout(0.3);
    QElapsedTimer t;
    t.start();
    const Reply r = u.Run(QStringLiteral("WHO"));
    QCOMPARE(r.command, QStringLiteral("WHO"));
    QVERIFY(!r.ok);
    QCOMPARE(r.data, QString());
    QVERIFY(t.elapsed() >= 300);
    QVERIFY(u.log->GetErrorLog().contains(QStringLiteral("Command: WHO, Bad Prompt Position: 0, Elapsed Timeout Time: ")));
    QVERIFY(u.Run(QStringLiteral("WHO")).ok);
  }

  void replyWithoutEcho() {
    Live u;
    QVERIFY(u.Start(QStringLiteral("tcp"), {"--fault", "no-echo"}));
    const Reply r = u.Run(QStringLiteral("WHO"));
    QVERIFY(r.ok);
    QCOMPARE(r.data, QStringLiteral("Arvelle 1200 Simulated Unit"));
    QCOMPARE(r.unstripped, QStringLiteral("Arvelle 1200 Simulated Unit\r\n*"));
  }

  // A refused key shows in the log only masked, although the unit echoed it.
  void keyCommand() {
    Live u;
    QVERIFY(u.Start(QStringLiteral("pty"), {"--key", "qzx"}));
    const Reply refused = u.Run(QStringLiteral("kwvy"), false);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.data, QStringLiteral("kwvy\r\n?"));
    const Reply accepted = u.Run(QStringLiteral("kqzx"), false);
    QVERIFY(accepted.ok);
    QCOMPARE(accepted.data, QString());
    const QString log = u.log->GetErrorLog();
    QVERIFY(log.contains(QStringLiteral("Command: k****, Bad Prompt Position: 7")));
    QVERIFY(!log.contains(QStringLiteral("wvy")));
    QVERIFY(!log.contains(QStringLiteral("qzx")));
  }

  // The unit's echo of a key command is cut short: the failure line still
  // holds no part of the key.
  void cutEchoOfAKey_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("pty") << "pty";
    QTest::newRow("tcp") << "tcp";
  }
  void cutEchoOfAKey() {
    QFETCH(QString, transport);
    Live u;
    QVERIFY(u.Start(transport, {"--key", "E#%", "--fault", "cut-echo"}));
    const Reply refused = u.Run(QStringLiteral("kY#%"), false);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.data, QStringLiteral("#%\r\n?"));
    const Reply accepted = u.Run(QStringLiteral("kE#%"), false);
    QVERIFY(accepted.ok);
    const QString log = u.log->GetErrorLog();
    const qsizetype at = log.indexOf(QStringLiteral(", Data: "));
    QVERIFY2(at >= 0, qPrintable(log));
    QCOMPARE(log.mid(at), QStringLiteral(", Data: ****\r\n?\r\n"));
    QVERIFY(!log.contains(QStringLiteral("#%")));
  }

  // A unit that answers with megabytes of text and no prompt: the command
  // fails at its time-out with the reply cut at the cap, the channel stays
  // open and the next command is answered.
  void promptlessFlood() {
    Live u;
    QVERIFY(u.Start(QStringLiteral("tcp"), {"--fault", "flood=first:1", "--flood-bytes", "3000000"}));
    u.host.setTimeout(1.0);
    const Reply r = u.Run(QStringLiteral("WHO"));
    QCOMPARE(r.command, QStringLiteral("WHO"));
    QVERIFY(!r.ok);
    QCOMPARE(r.unstripped.size(), clsQclHost::MaxReplyLength);
    const QString log = u.log->GetErrorLog();
    QCOMPARE(log.count(QStringLiteral("Reply Cut At 524288 Characters")), 1);
    for (const QString& line : log.split(QStringLiteral("\r\n")))
      QVERIFY2(line.size() < clsErrorLog::MaxLineLength + 100, qPrintable(QString::number(line.size())));
    QVERIFY(u.channel->PortOpen());
    // Whatever of the flood is still on its way is cleared by the next send.
    QTRY_VERIFY_WITH_TIMEOUT(u.Run(QStringLiteral("WHO")).ok, 15000);
  }
};

QTEST_GUILESS_MAIN(tst_QclHostLive)
#include "tst_QclHostLive.moc"
