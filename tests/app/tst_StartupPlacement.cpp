// The program on a first start with every start-up window switched on and
// the VEXA port on the simulated unit, on a 1280x800 desktop with a window
// manager: each window it opens, read back from the X server with the
// frame the window manager gave it, lies whole on the screen, as the same
// window opened from a menu does.
// Runs only on the xcb platform with openbox, xdotool, xwininfo and xprop.
#include "common/modMain.h"
#include "common/modSettings.h"
#include "tests/support/PeerProcess.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <optional>

namespace {

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// A window the window manager has framed, as the server has it.
struct ServerWindow {
  QString title;
  QRect frame;  // root coordinates, the decoration included
};

std::optional<ServerWindow> Framed(const QString& id) {
  const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
  auto number = [&info](const char* label) -> std::optional<int> {
    const QRegularExpressionMatch m =
        QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
  };
  const auto x = number("Absolute upper-left X"), y = number("Absolute upper-left Y");
  const auto w = number("Width"), h = number("Height");
  // Left, right, top, bottom: set once the window manager has framed it.
  const QRegularExpressionMatch e =
      QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
          .match(Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
  if (!x || !y || !w || !h || !e.hasMatch()) return std::nullopt;
  const int l = e.captured(1).toInt(), r = e.captured(2).toInt(), t = e.captured(3).toInt(), b = e.captured(4).toInt();
  ServerWindow s;
  s.title = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed();
  s.frame = QRect(*x - l, *y - t, *w + l + r, *h + t + b);
  return s;
}

QString Describe(const QList<ServerWindow>& windows) {
  QStringList out;
  for (const ServerWindow& s : windows)
    out << QStringLiteral("\"%1\" %2,%3 %4x%5")
               .arg(s.title)
               .arg(s.frame.x())
               .arg(s.frame.y())
               .arg(s.frame.width())
               .arg(s.frame.height());
  return out.join(QStringLiteral("; "));
}

}  // namespace

class tst_StartupPlacement : public QObject {
  Q_OBJECT
  QProcess m_wm;

  static QString Program() {
    return QDir(qEnvironmentVariable("TESSALINE_BUILD_DIR")).filePath(QStringLiteral("app/tessaline"));
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a real X server (xcb)");
    for (const char* tool : {"openbox", "xdotool", "xwininfo", "xprop"})
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) QSKIP(qPrintable(QStringLiteral("needs ") + tool));
    QVERIFY2(QFileInfo::exists(Program()), qPrintable(Program()));
    m_wm.start(QStringLiteral("openbox"), {});
    QVERIFY(m_wm.waitForStarted());
    // Ready once it has announced itself on the root window.
    QTRY_VERIFY_WITH_TIMEOUT(
        Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QLatin1String("window id")),
        20000);
  }
  void cleanupTestCase() {
    if (m_wm.state() != QProcess::NotRunning) {
      m_wm.terminate();
      m_wm.waitForFinished(5000);
    }
  }

  void everyStartupWindowLiesOnTheScreen() {
    // A first start: no stored places, sizes or lists, every start-up
    // window on.
    QFile::remove(modSettings::FilePath());
    const QString data = modMain::GetDataFolder();
    QVERIFY(!data.isEmpty());
    QDir(data).removeRecursively();
    for (const char* key : {"StartupWindowTerminal", "StartupWindowRfWorkStation", "StartupWindowVexaWorkStation",
                            "StartupWindowVexaStripChart", "StartupWindowVexaScatterPlot",
                            "StartupWindowVexaPulseEdgePlot", "StartupWindowVexaSmithChart", "StartupWindowVexaScope",
                            "StartupWindowVexaDataLogging"})
      modSettings::SaveSetting(QStringLiteral("TerminalOptions"), QLatin1String(key), QStringLiteral("1"));
    QVERIFY(modSettings::Sync());
    const QRect screen(0, 0, 1280, 800);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), screen);

    // The unit's table has the pulse-edge and gamma items, so that the
    // station opens those two windows as well.
    PeerProcess unit;
    const QString first = unit.startPython(QStringLiteral("vexa_unit.py"), {QStringLiteral("--tcp"), QStringLiteral("--chart-table")});
    QVERIFY2(first.startsWith(QLatin1String("PORT ")), qPrintable(first));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Program(), {QStringLiteral("/VEXAHOST=127.0.0.1:") + first.mid(5)});
    QVERIFY(program.waitForStarted(10000));
    const QString pid = QString::number(program.processId());
    // The terminal, the RF and VEXA work stations, the strip chart, the
    // scatter plot, the scope and the data logging at once, the pulse-edge
    // plot and the Smith chart once the station reads the unit.
    constexpr int Shown = 9;
    QList<ServerWindow> windows;
    const auto read = [&] {
      windows.clear();
      const QStringList ids =
          Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                          pid, QStringLiteral("--name"), QStringLiteral(".")})
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      for (const QString& id : ids)
        if (const std::optional<ServerWindow> s = Framed(id)) windows << *s;
      return windows.size();
    };
    const auto allOnScreen = [&] {
      if (read() < Shown) return false;
      for (const ServerWindow& s : windows)
        if (!screen.contains(s.frame)) return false;
      return true;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(allOnScreen(), qPrintable(QString::number(windows.size()) + QStringLiteral(" framed: ") +
                                                        Describe(windows)),
                              180000);
    // The program is still the one that showed them.
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    if (!program.waitForFinished(30000)) program.kill();
  }
};

QTEST_MAIN(tst_StartupPlacement)
#include "tst_StartupPlacement.moc"
