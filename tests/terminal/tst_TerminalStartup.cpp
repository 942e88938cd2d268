// The program itself, started with a command line against a loopback
// server: it opens the terminal port at start-up, shows what the unit
// sends, and on a termination request exits in order (ESC to the unit,
// port closed, settings saved, exit code 0).
#include "common/modSettings.h"
#include "tests/io/ChannelTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

class tst_TerminalStartup : public QObject {
  Q_OBJECT

  static QString Program() {
    return QDir(qEnvironmentVariable("TESSALINE_BUILD_DIR")).filePath(QStringLiteral("app/tessaline"));
  }

 private slots:
  void initTestCase() { QVERIFY2(QFileInfo::exists(Program()), qPrintable(Program())); }

  void termHostOpensAtStartupAndExitsInOrder() {
    modSettings::DeleteSetting("DualPortSettings");
    modSettings::DeleteSetting("TerminalStartup");
    modSettings::Sync();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Program(), {QStringLiteral("/TERMHOST=127.0.0.1:%1").arg(server.serverPort())});
    QVERIFY(program.waitForStarted(10000));

    // The port opens during the load step.
    QVERIFY(server.waitForNewConnection(30000));
    QTcpSocket* unit = server.nextPendingConnection();
    QVERIFY(unit);
    unit->write("hello\r\n");
    QVERIFY(unit->waitForBytesWritten(5000));

    program.terminate();
    // Before the port closes the terminal sends ESC to the unit.
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += unit->readAll(), got.contains('\x1b') ||
                                                      unit->state() == QAbstractSocket::UnconnectedState),
                             20000);
    got += unit->readAll();
    QCOMPARE(got, QByteArray("\x1b"));
    QTRY_COMPARE_WITH_TIMEOUT(unit->state(), QAbstractSocket::UnconnectedState, 20000);
    // The program may already have ended while the loop above ran.
    QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // The switch was applied and saved through the port settings; the
    // unload step saved the window.
    modSettings::Sync();
    QCOMPARE(modSettings::GetSetting("DualPortSettings", "PortType0"), QString("1"));
    QCOMPARE(modSettings::GetSetting("DualPortSettings", "TcpRemoteHostIp0"), QString("127.0.0.1"));
    QCOMPARE(modSettings::GetSetting("DualPortSettings", "TcpPortNumber0"), QString::number(server.serverPort()));
    QCOMPARE(modSettings::GetSetting("TerminalStartup", "WindowState"), QString("0"));
    QCOMPARE(modSettings::GetSetting("TerminalStartup", "AppInstanceCount"), QString("1"));
  }

  void exitDuringTheStartupConnectWait() {
    // A host that never answers keeps the start-up open in its connect
    // wait; an exit asked for then must end the program cleanly.
    UnansweredListener silent;
    QVERIFY(silent.port() != 0);
    modSettings::DeleteSetting("DualPortSettings");
    modSettings::Sync();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Program(), {QStringLiteral("/TERMHOST=127.0.0.1:%1").arg(silent.port())});
    QVERIFY(program.waitForStarted(10000));
    // The switch has been applied (and saved) once the connect is under way.
    QTRY_COMPARE_WITH_TIMEOUT((modSettings::Sync(), modSettings::GetSetting("DualPortSettings", "TcpPortNumber0")),
                              QString::number(silent.port()), 20000);
    program.terminate();
    // The program may already have ended while the loop above ran.
    QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }

  void exitWhileTheStartupFailureBoxIsOpen() {
    RefusingPort refusing;
    const quint16 port = refusing.port();
    QVERIFY(port != 0);
    modSettings::DeleteSetting("DualPortSettings");
    modSettings::Sync();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Program(), {QStringLiteral("/TERMHOST=127.0.0.1:%1").arg(port)});
    QVERIFY(program.waitForStarted(10000));
    // The settings reach the file from an event loop: the connect wait's
    // or, once the connect is refused, the failure box's.
    QTRY_COMPARE_WITH_TIMEOUT((modSettings::Sync(), modSettings::GetSetting("DualPortSettings", "TcpPortNumber0")),
                              QString::number(port), 20000);
    program.terminate();
    const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(30000);
    if (!ended) program.kill();
    QVERIFY(ended);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }
};

QTEST_GUILESS_MAIN(tst_TerminalStartup)
#include "tst_TerminalStartup.moc"
