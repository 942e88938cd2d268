// The VEXA work station on a real X server with a window manager: the
// station is moved from outside (xdotool), and the stuck children, read
// back from the server (xwininfo), stand in their columns beside it.
// Runs only on the xcb platform with openbox, xdotool and xwininfo at hand.
#include "VexaStationFixture.h"
#include "ConnectedStationRig.h"
#include "tests/support/WindowManager.h"

#include "common/frmWaitCancel.h"
#include "vexastation/clsVexaPutPanel.h"

#include "common/modMain.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTabBar>
#include <functional>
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

// The window manager's stacking order, bottom to top.
QList<WId> Stacking() {
  QProcess p;
  p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  if (!p.waitForFinished(10000)) return {};
  QList<WId> out;
  const QString text = QString::fromLatin1(p.readAllStandardOutput());
  for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(text))
    out.append(WId(m.captured(0).toULongLong(nullptr, 16)));
  return out;
}

// xdotool run while the event loop goes on serving the windows.
bool RunServed(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  if (!p.waitForStarted(10000)) return false;
  if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000)) return false;
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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

// The window the user works in: a text pane that takes the lines typed.
class clsUserWindow : public QWidget {
 public:
  clsUserWindow() : pane(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Typing Here"));
    (new QVBoxLayout(this))->addWidget(pane);
    resize(420, 300);
  }
  // Shown at the place, given the keyboard through the window manager.
  void ShowActive(const QPoint& at) {
    move(at);
    show();
    QVERIFY(QTest::qWaitForWindowExposed(this));
    QVERIFY(Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(winId())}));
    QTRY_VERIFY(isActiveWindow());
    pane->setFocus();
  }
  // Lines typed by xdotool, each with Return, all of them arriving.
  void TypeLines(int count) {
    for (int i = 1; i <= count; ++i) {
      typed << QStringLiteral("WHO %1").arg(i);
      QVERIFY(RunServed({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), typed.last()}));
      QVERIFY(RunServed({QStringLiteral("key"), QStringLiteral("Return")}));
    }
    QTRY_VERIFY2(pane->toPlainText().split(QLatin1Char(10), Qt::SkipEmptyParts) == typed, qPrintable(pane->toPlainText().left(300)));
  }
  QPlainTextEdit* pane;
  QStringList typed;
};

// A reconnect the station starts by itself, with the checks run while its
// wait stands (the engine's clock held until they are done); the station
// is connected again afterwards.
template <class Rig>
void ReconnectWhile(Rig& r, const std::function<void()>& during) {
  frmVexaWorkStation& s = r.r.S();
  QVERIFY(s.Connection()->ReconnectFlag());
  frmWaitCancel* wait = s.frmDisconnectCancel();
  bool ran = false;
  QTimer::singleShot(0, wait, [&] {
    auto finish = qScopeGuard([&] { r.pump.start(); });
    during();
    ran = !QTest::currentTestFailed();
  });
  r.pump.stop();
  s.Connection()->StartDisconnect();
  QVERIFY(ran);
  QVERIFY(!wait->isVisible());
  QVERIFY(r.Until([&] { return s.ConnectState() == clsVexaConnection::csConnected; }));
}

}  // namespace

class tst_VexaStationDesktop : public QObject {
  Q_OBJECT
  QProcess m_wm;

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a real X server (xcb)");
    for (const char* tool : {"openbox", "xdotool", "xwininfo", "xprop"})
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) QSKIP(qPrintable(QStringLiteral("needs ") + tool));
    QVERIFY(StartWindowManager(m_wm));
    VexaStationFixture::ClearSection();
  }
  void cleanupTestCase() { StopWindowManager(m_wm); }

  // A reconnect the station starts by itself while the user works in
  // another window: its wait raises neither itself nor the station over
  // that window, every line typed there arrives, and a click into the
  // station's put box during the wait takes the value typed next.
  void programsOwnWaitLeavesTheKeyboardAlone() {
    clsScriptedDialogService boxes;
    ConnectedStationRig<> r({"Setup Get List", "Ifc Enable", "Gen On|Off", "Setpoint"});
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.r.S();
    QWidget* station = s.AsWorkStation().Window();
    station->move(20, 20);
    station->show();
    QVERIFY(QTest::qWaitForWindowExposed(station));
    // The put box of "Setpoint".
    const QList<QListWidgetItem*> setpoint = s.PutPanel().lstPutList->findItems(QStringLiteral("Setpoint"), Qt::MatchExactly);
    QVERIFY(!setpoint.isEmpty());
    s.PutPanel().lstPutList->setCurrentItem(setpoint.first());
    QLineEdit* box = s.PutPanel().txtControl.at(0);
    QTRY_VERIFY(box->isVisible() && box->isEnabled());
    // The window the user works in, over part of the station, the put box
    // left free.
    clsUserWindow user;
    user.ShowActive(QPoint(station->frameGeometry().right() - 100, station->y() + 40));
    if (QTest::currentTestFailed()) return;
    box->clear();
    box->setFocus();  // the station's keyboard is in its put box when it is next active
    QVERIFY(!box->hasFocus());

    frmWaitCancel* wait = s.frmDisconnectCancel();
    ReconnectWhile(r, [&] {
      QVERIFY(wait->isVisible());
      QVERIFY(QTest::qWaitForWindowExposed(wait));
      QVERIFY(QApplication::activeModalWidget() != wait);
      const QList<WId> order = Stacking();
      QVERIFY(order.contains(user.winId()) && order.contains(station->winId()) && order.contains(wait->winId()));
      QVERIFY2(order.indexOf(user.winId()) > order.indexOf(station->winId()), "the station came over the user's window");
      QVERIFY2(order.indexOf(user.winId()) > order.indexOf(wait->winId()), "the wait came over the user's window");
      QVERIFY(user.isActiveWindow());
      user.TypeLines(30);
      if (QTest::currentTestFailed()) return;
      // Into the station while the wait still stands: a click on its
      // caption, and the keys go to its put box.
      QVERIFY(wait->isVisible());
      const QPoint at(station->frameGeometry().left() + 120, station->frameGeometry().top() + 8);
      const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath()) + QStringLiteral("/vexastation");
      QDir().mkpath(dir);
      QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QStringLiteral("/VexaWorkStation_ReconnectWait.png"));
      QVERIFY(RunServed({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
      QTRY_VERIFY(station->isActiveWindow());
      QTRY_VERIFY(box->hasFocus());
      QVERIFY(RunServed({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("404")}));
      QTRY_COMPARE(box->text(), QStringLiteral("404"));
      QCOMPARE(user.pane->toPlainText().split('\n', Qt::SkipEmptyParts), user.typed);
      QVERIFY(wait->isVisible());
    });
    if (QTest::currentTestFailed()) return;
    QCOMPARE(box->text(), QStringLiteral("404"));
  }

  // The same reconnect with the station not shown: no wait comes up at
  // all, nothing is modal, and the lines typed in the user's window arrive.
  void hiddenStationsReconnectShowsNoWindow() {
    clsScriptedDialogService boxes;
    ConnectedStationRig<> r({"Setup Get List", "Ifc Enable", "Gen On|Off", "Setpoint"});
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.r.S();
    QVERIFY(!s.AsWorkStation().Window()->isVisible());
    clsUserWindow user;
    user.ShowActive(QPoint(200, 200));
    if (QTest::currentTestFailed()) return;

    frmWaitCancel* wait = s.frmDisconnectCancel();
    ReconnectWhile(r, [&] {
      QVERIFY(s.Connection()->ConnectState() != clsVexaConnection::csConnected);
      QVERIFY(!wait->isVisible());
      QVERIFY(QApplication::activeModalWidget() == nullptr);
      QVERIFY(user.isActiveWindow());
      user.TypeLines(10);
      if (QTest::currentTestFailed()) return;
      QVERIFY(!wait->isVisible());
    });
    if (QTest::currentTestFailed()) return;
    QVERIFY(!s.AsWorkStation().Window()->isVisible());
    QVERIFY(user.isActiveWindow());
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
