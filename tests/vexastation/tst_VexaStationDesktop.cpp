// The VEXA work station on a real X server with a window manager: the
// station is moved from outside (xdotool), and the stuck children, read
// back from the server (xwininfo), stand in their columns beside it.
// Runs only on the xcb platform with openbox, xdotool and xwininfo at hand.
#include "VexaStationFixture.h"

#include "common/modMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTabBar>
#include <optional>

namespace {

// The client area of a window as the X server has it, in root coordinates.
std::optional<QRect> ServerRect(QWidget* w) {
  QProcess p;
  p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
  if (!p.waitForFinished(10000) || p.exitCode() != 0) return std::nullopt;
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  auto number = [&out](const char* label) -> std::optional<int> {
    const QRegularExpressionMatch m = QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)")).match(out);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
  };
  const auto x = number("Absolute upper-left X"), y = number("Absolute upper-left Y");
  const auto wd = number("Width"), ht = number("Height");
  if (!x || !y || !wd || !ht) return std::nullopt;
  return QRect(*x, *y, *wd, *ht);
}

bool Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What the terminal window does for the station: every move of its window
// runs the docking.
class clsMoveHook : public QObject {
 public:
  explicit clsMoveHook(frmVexaWorkStation* s) : m_station(s) { s->AsWorkStation().Window()->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_station->AsWorkStation().Window() && event->type() == QEvent::Move) m_station->AsWorkStation().Moved();
    return false;
  }

 private:
  frmVexaWorkStation* m_station;
};

}  // namespace

class tst_VexaStationDesktop : public QObject {
  Q_OBJECT
  QProcess m_wm;

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a real X server (xcb)");
    for (const char* tool : {"openbox", "xdotool", "xwininfo", "xprop"})
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) QSKIP(qPrintable(QStringLiteral("needs ") + tool));
    m_wm.start(QStringLiteral("openbox"), {});
    QVERIFY(m_wm.waitForStarted());
    // Ready once it has announced itself on the root window.
    auto managed = [] {
      QProcess p;
      p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
      return p.waitForFinished(5000) && p.readAllStandardOutput().contains("window id");
    };
    QTRY_VERIFY_WITH_TIMEOUT(managed(), 20000);
    VexaStationFixture::ClearSection();
  }
  void cleanupTestCase() {
    if (m_wm.state() != QProcess::NotRunning) {
      m_wm.terminate();
      m_wm.waitForFinished(5000);
    }
  }

  void stuckChildrenFollowAMoveFromOutside() {
    VexaStationFixture f(true);
    f.Station->setVirtualScreenSource([] {  // the real screens
      return modVexaStationSettings::Screen{modMain::GetVirtualScreenLeft(), modMain::GetVirtualScreenTop(),
                                            modMain::GetVirtualScreenWidth(), modMain::GetVirtualScreenHeight()};
    });
    frmVexaWorkStation& s = *f.Station;
    clsMoveHook hook(&s);
    QWidget* station = s.AsWorkStation().Window();
    QWidget* pyrance = s.Child(frmVexaWorkStation::Pyrance)->Window();
    QWidget* strip = s.Child(frmVexaWorkStation::StripChart)->Window();
    QWidget* scatter = s.Child(frmVexaWorkStation::ScatterPlot)->Window();
    station->move(450, 60);
    station->show();
    QVERIFY(QTest::qWaitForWindowExposed(station));
    // The window manager has framed the station.
    QTRY_VERIFY(station->frameGeometry() != station->geometry());
    s.mnuWindowStickLeft_Click(frmVexaWorkStation::Pyrance);
    s.mnuWindowStickLeft_Click(frmVexaWorkStation::StripChart);
    s.mnuWindowStickRight_Click(frmVexaWorkStation::ScatterPlot);
    s.AsWorkStation().mnuWorkStationPyrance_Click();
    s.AsWorkStation().mnuToolsStripChart_Click();
    s.AsWorkStation().mnuToolsScatterPlot_Click();
    for (QWidget* w : {pyrance, strip, scatter}) QVERIFY(QTest::qWaitForWindowExposed(w));

    for (const QPoint to : {QPoint(400, 40), QPoint(440, 120)}) {
      QVERIFY(Run(QStringLiteral("xdotool"),
                  {QStringLiteral("windowmove"), QString::number(station->winId()), QString::number(to.x()),
                   QString::number(to.y())}));
      QTRY_VERIFY2(station->geometry().topLeft() != station->frameGeometry().topLeft() &&
                       qAbs(station->frameGeometry().x() - to.x()) <= 20,
                   "the station did not move");
      // Read back from the server: left column against the station's left
      // edge (Pyrance with the gap, the strip chart under it), the scatter
      // plot against its right edge.
      auto inColumns = [&] {
            const auto st = ServerRect(station), p = ServerRect(pyrance), sc = ServerRect(strip), sp = ServerRect(scatter);
            if (!st || !p || !sc || !sp) return false;
            const int gap = 5;  // 70 twips
            const bool left = p->right() < st->left() && st->left() - p->right() <= gap + 30 &&
                              sc->right() < st->left() && st->left() - sc->right() <= 30;
            const bool stacked = sc->top() > p->bottom() && sc->top() - p->bottom() <= gap + 40;
            const bool top = qAbs(p->top() - st->top()) <= gap + 40;
            const bool right = sp->left() > st->right() && sp->left() - st->right() <= 30 && qAbs(sp->top() - st->top()) <= 40;
            return left && stacked && top && right;
          };
      QTRY_VERIFY_WITH_TIMEOUT(inColumns(), 20000);
    }

    // The desktop as it stands, and the station on "Status and Control"
    // with the control view shown.
    const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath()) + QStringLiteral("/vexastation");
    QDir().mkpath(dir);
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QStringLiteral("/VexaWorkStation_Docked.png")));
    QCOMPARE(s.Controls().tabDataTabs->currentIndex(), 1);
    QVERIFY(s.Controls().mnuViewHideControl->isEnabled());
    QVERIFY(station->grab().save(dir + QStringLiteral("/VexaWorkStation_StatusAndControl.png")));
  }
};

QTEST_MAIN(tst_VexaStationDesktop)
#include "tst_VexaStationDesktop.moc"
