// The program as a new user starts it, on a real X server with a window
// manager, driven by xdotool: the terminal port's settings (F6) closed with
// OK, F5 opens the port (TCP to the simulated unit), and what is typed next
// reaches the unit. Runs only on the xcb platform with openbox and xdotool.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "common/modSettings.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/WindowManager.h"

namespace {
QString Program() { return QDir(qEnvironmentVariable("TESSALINE_BUILD_DIR")).filePath(QStringLiteral("app/tessaline")); }

QString Xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return QString();
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString ActiveWindowName() { return Xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}); }

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
}  // namespace

class tst_TerminalFirstStart : public QObject {
  Q_OBJECT
  QProcess m_wm;

 private slots:
  void initTestCase() {
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb")) QSKIP("needs a real X server (xcb)");
    for (const char* tool : {"openbox", "xdotool", "xprop"})
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) QSKIP(qPrintable(QStringLiteral("needs ") + tool));
    QVERIFY2(QFileInfo::exists(Program()), qPrintable(Program()));
    QVERIFY(StartWindowManager(m_wm));
  }
  void cleanupTestCase() { StopWindowManager(m_wm); }

  // Several starts: the keyboard must be in the pane every time, not most.
  void typingReachesTheUnitAfterF6AndF5_data() {
    QTest::addColumn<int>("start");
    for (int i = 1; i <= 4; ++i) QTest::newRow(qPrintable(QStringLiteral("start %1").arg(i))) << i;
  }
  void typingReachesTheUnitAfterF6AndF5() {
    QTemporaryDir dir;
    const QString transcript = dir.filePath(QStringLiteral("transcript.txt"));
    PeerProcess unit;
    const QString first = unit.startPython(QStringLiteral("vexa_unit.py"), {"--tcp", "--transcript", transcript});
    QVERIFY2(first.startsWith("PORT "), qPrintable(first));
    // A first start with the terminal port set to the unit.
    for (const char* s : {"TerminalStartup", "DualPortSettings", "MsCommPortSettings"})
      modSettings::DeleteSetting(QString::fromLatin1(s));
    modSettings::SaveSetting(QStringLiteral("DualPortSettings"), QStringLiteral("PortType0"), QStringLiteral("1"));
    modSettings::SaveSetting(QStringLiteral("DualPortSettings"), QStringLiteral("TcpPortNumber0"), first.mid(5));
    modSettings::SaveSetting(QStringLiteral("DualPortSettings"), QStringLiteral("TcpRemoteHostIp0"), QStringLiteral("127.0.0.1"));
    modSettings::Sync();

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Program(), {});
    QVERIFY(program.waitForStarted(10000));
    auto guard = qScopeGuard([&] {
      program.terminate();
      if (!program.waitForFinished(30000)) program.kill();
    });
    QTRY_VERIFY_WITH_TIMEOUT(ActiveWindowName().startsWith(QStringLiteral("Tessaline")), 60000);
    Xdotool({QStringLiteral("key"), QStringLiteral("F6")});
    QTRY_VERIFY_WITH_TIMEOUT(ActiveWindowName().startsWith(QStringLiteral("Port Settings")), 20000);
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QTRY_VERIFY_WITH_TIMEOUT(ActiveWindowName().startsWith(QStringLiteral("Tessaline")), 20000);
    Xdotool({QStringLiteral("key"), QStringLiteral("F5")});
    const QString opened = QStringLiteral("Port %1 at 127.0.0.1").arg(first.mid(5));
    QTRY_VERIFY_WITH_TIMEOUT(ActiveWindowName().startsWith(opened), 20000);
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("WHO")});
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QTRY_VERIFY2_WITH_TIMEOUT(ReadLines(transcript).contains(QStringLiteral("QCL WHO")),
                              qPrintable(ReadLines(transcript).join('|')), 20000);
  }
};

QTEST_MAIN(tst_TerminalFirstStart)
#include "tst_TerminalFirstStart.moc"
