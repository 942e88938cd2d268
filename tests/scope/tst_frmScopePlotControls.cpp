// The scope window's display controls, cursors and zoom box: load
// handlers, zoom and scroll buttons with their keys and auto-repeat, the
// graph count and channel pickers, the Smith read-out, cursor drags and the
// zoom box, driven through the graphs' own mouse events.
#include "charts/widgets/clsPlotCanvas.h"
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modColor.h"
#include "common/modMain.h"
#include "common/modSettings.h"
#include "scope/core/modScopeColours.h"
#include "scope/frmScopePlot.h"
#include "tests/scope/ScopeViewFixture.h"
#include "tests/support/RealHold.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <new>

namespace {

const QString Section = QStringLiteral("VexaScope");

QJsonObject Fixture() {
  return ScopeViewFixture::Spec(1001, "0.0005", {"Time(s)", "Forward Power", "Reverse Power"}, {"%lu", "%f", "%f"},
                                [](const QString& c, int p) -> double {
                                  return c == "Forward Power" ? 4.5 : p / 1000.0;
                                });
}

// Counts the key presses a widget itself receives.
struct KeyCounter : QObject {
  int keys = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Right) ++keys;
    return false;
  }
};

// Key presses as the platform sends them while Ctrl is held: each press
// after its shortcut check, each followed by its release, and every press
// built in the same memory, as the platform is free to do.
class HeldKeys {
 public:
  explicit HeldKeys(Qt::KeyboardModifiers mods) : m_mods(mods) {}
  ~HeldKeys() {
    if (m_press) m_press->~QKeyEvent();
  }
  void Tap(Qt::Key key, const QString& text = QString()) {
    QWidget* to = QApplication::focusWidget();
    QVERIFY(to);
    QKeyEvent check(QEvent::ShortcutOverride, key, m_mods, text);
    QApplication::sendEvent(to, &check);
    if (m_press) m_press->~QKeyEvent();
    m_press = new (m_storage) QKeyEvent(QEvent::KeyPress, key, m_mods, text);
    QApplication::sendEvent(to, m_press);
    if (!QApplication::focusWidget()) return;
    QKeyEvent release(QEvent::KeyRelease, key, m_mods, text);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
  }

 private:
  Qt::KeyboardModifiers m_mods;
  alignas(QKeyEvent) unsigned char m_storage[sizeof(QKeyEvent)];
  QKeyEvent* m_press = nullptr;
};

}  // namespace

class tst_frmScopePlotControls : public QObject {
  Q_OBJECT

  std::shared_ptr<clsErrorLog> m_log;
  QTemporaryDir m_dir;
  QString m_fixturePath;

  std::unique_ptr<frmScopePlot> Make(bool withFile = true, int zoom = 11) {
    modSettings::DeleteSetting(Section);
    modSettings::SaveSetting(Section, "Zoom", QString::number(zoom));
    auto w = std::make_unique<frmScopePlot>();
    w->setWinRegistrySection(Section);
    w->setErrorLogObj(m_log);
    w->Form_Load();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    if (withFile) {
      w->Reader().ReadFile(m_fixturePath);
      while (w->Reader().Loading()) w->Reader().Tick();
    }
    return w;
  }

  static QString Text(frmScopePlot& w, const char* name) {
    if (auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name))) return e->text();
    if (auto* l = w.findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
    return {};
  }

 private slots:
  void initTestCase() {
    // The X server run gets the source folder only.
    if (qEnvironmentVariableIsEmpty("TESSALINE_PEERS"))
      qputenv("TESSALINE_PEERS", qgetenv("TESSALINE_SOURCE_DIR") + "/tests/peers");
    m_fixturePath = m_dir.filePath("capture.sbf");
    QVERIFY(SbfFixture::Write(m_fixturePath, Fixture()));
  }
  void init() { m_log = std::make_shared<clsErrorLog>(); }

  void loadHandlers_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("success") << "good" << "Scope Parse Success" << true;
    QTest::newRow("missing file") << "missing" << "No Scope File Chosen" << false;
    QTest::newRow("undecodable file") << "bad" << "Error Parsing Scope Data" << false;
  }
  void loadHandlers() {
    QFETCH(QString, file);
    QFETCH(QString, status);
    QFETCH(bool, saveAs);
    auto w = Make(false);
    QVERIFY(w);
    QString path = m_fixturePath;
    if (file == "missing") path = m_dir.filePath("nothing.sbf");
    if (file == "bad") {
      path = m_dir.filePath("bad.sbf");
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("not a scope file");
    }
    // The lamp lit, as by a running capture.
    w->SetScopeState(2);
    w->SetStatusPanel(1, "Scope: Armed");
    w->tmrBlinkScopeWorking_Timer();
    QSignalSpy saveAsChanges(w.get(), &frmScopePlot::SaveGraphAsEnabledChange);
    w->Reader().ReadFile(path);
    if (w->Reader().Loading()) {
      QCOMPARE(w->StatusPanel(2), QString("Parsing Scope Data: capture.sbf"));
      QVERIFY(!w->OpenFileEnabled());
      QVERIFY(!w->SaveGraphAsEnabled());
    }
    while (w->Reader().Loading()) w->Reader().Tick();
    QCOMPARE(w->StatusPanel(2), status);
    QVERIFY(w->OpenFileEnabled());
    QCOMPARE(w->SaveGraphAsEnabled(), saveAs);
    QCOMPARE(saveAsChanges.count(), saveAs ? 2 : 1);
    QCOMPARE(w->LampFill(), saveAs ? modScopeColours::Green : modScopeColours::LampDarkBlack);
    if (saveAs) {
      QCOMPARE(w->View().WindowStart(), 0.0);
      QCOMPARE(w->View().WindowEnd(), 0.06);
      QVERIFY(w->PlotTimer()->Enabled());
    }
  }

  // A custom zoom keeps its end across the load of another file.
  void loadKeepsCustomEnd() {
    auto w = Make();
    QVERIFY(w);
    w->View().SetYRange(0, 0, 100);
    w->GraphMouseDown(0, Qt::LeftButton, 0.25, 0.25);
    w->GraphMouseMove(0, 0.75, 0.75);
    w->GraphMouseUp(0, Qt::LeftButton, 0.75, 0.75);
    QCOMPARE(w->View().WindowEnd(), 0.045);
    w->Reader().ReadFile(m_fixturePath);
    while (w->Reader().Loading()) w->Reader().Tick();
    QCOMPARE(w->View().WindowStart(), 0.0);
    QCOMPARE(w->View().WindowEnd(), 0.045);
    QCOMPARE(Text(*w, "txtZoom"), QString("Custom"));
  }

  void zoomButtons() {
    auto w = Make(true, 0);
    QVERIFY(w);
    auto* in = w->findChild<QPushButton*>("cmdZoomIn");
    in->click();
    QCOMPARE(w->View().ZoomIndex(), 0);
    auto w22 = Make(true, 22);
    QVERIFY(w22);
    auto* in22 = w22->findChild<QPushButton*>("cmdZoomIn");
    in22->setEnabled(false);
    w22->findChild<QPushButton*>("cmdZoomOut")->click();
    QCOMPARE(w22->View().ZoomIndex(), 22);
    QVERIFY(in22->isEnabled());
  }

  void keys() {
    auto w = Make(true, 11);
    QVERIFY(w);
    auto* picker = w->findChild<QComboBox*>("cboRedY0");
    KeyCounter counter;
    picker->installEventFilter(&counter);
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w->View().WindowStart(), 0.0);
    QTest::keyClick(picker, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(w->View().WindowStart(), 0.05);
    QCOMPARE(counter.keys, 1);  // only the Ctrl+Shift press reached it
    QCOMPARE(QApplication::focusWidget(), w->Graph(0));
    QTest::keyClick(w->Graph(0), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(w->View().WindowStart(), 0.0);
    // Ctrl+Plus in a custom zoom goes one step finer; the button stays off.
    w->View().SetYRange(0, 0, 100);
    w->GraphMouseDown(0, Qt::LeftButton, 0.25, 0.25);
    w->GraphMouseUp(0, Qt::LeftButton, 0.75, 0.75);
    QCOMPARE(w->View().ZoomIndex(), 10);
    QTest::keyClick(w->Graph(0), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w->View().ZoomIndex(), 9);
    QCOMPARE(Text(*w, "txtZoom"), QString("1 msec/div"));
    QVERIFY(!w->findChild<QPushButton*>("cmdZoomIn")->isEnabled());
    QTest::keyClick(w->Graph(0), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(w->View().ZoomIndex(), 10);
    QVERIFY(w->findChild<QPushButton*>("cmdZoomIn")->isEnabled());
  }

  // Holding Ctrl and tapping Right or Left scrolls once a tap, every tap.
  void heldCtrlScrollsOnEveryTap() {
    auto w = Make(true, 9);  // 1 msec/div: a scroll moves 5 ms
    QVERIFY(w);
    w->activateWindow();
    w->Graph(0)->setFocus();
    HeldKeys ctrl(Qt::ControlModifier);
    auto scrolls = [&] { return int(std::lround(w->View().WindowStart() / 0.005)); };
    for (int tap = 1; tap <= 3; ++tap) {
      ctrl.Tap(Qt::Key_Right);
      QCOMPARE(scrolls(), tap);
    }
    for (int tap = 1; tap <= 3; ++tap) {
      ctrl.Tap(Qt::Key_Left);
      QCOMPARE(scrolls(), 3 - tap);
    }
  }

  // Esc right after a key a control took for itself still closes the window.
  void escapeAfterAnAcceptedKeyCloses() {
    auto w = Make(true, 11);
    QVERIFY(w);
    w->activateWindow();
    auto* graphs = w->findChild<QComboBox*>("cboNumberOfGraphs");
    QVERIFY(graphs);
    graphs->setFocus();
    QSignalSpy closing(w->Events(), &clsChildWindowEvents::Closing);
    HeldKeys plain(Qt::NoModifier);
    plain.Tap(Qt::Key_2, QStringLiteral("2"));  // the chooser's own search
    QVERIFY(w->isVisible());
    plain.Tap(Qt::Key_Escape);
    QCOMPARE(closing.count(), 1);
    QVERIFY(!w->isVisible());
  }

  // Zoom, scroll or a channel change while the next file decodes leave the
  // displayed file's panel as it is; the new file's name comes once shown.
  void theDisplayedPanelStaysDuringADecode_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("zoom in") << "zoom";
    QTest::newRow("scroll forward") << "scroll";
    QTest::newRow("a channel picked") << "channel";
  }
  void theDisplayedPanelStaysDuringADecode() {
    QFETCH(QString, action);
    auto w = Make(true, 11);
    QVERIFY(w);
    const QString shown = w->StatusPanel(3);
    QCOMPARE(shown, QString("Displayed: capture.sbf, Number of Points: 1001"));
    const QString next = m_dir.filePath("next.sbf");
    QFile::remove(next);
    QVERIFY(QFile::copy(m_fixturePath, next));
    w->Reader().ReadFile(next);
    QVERIFY(w->Reader().Loading());
    if (action == "zoom")
      w->cmdZoomIn_Click();
    else if (action == "scroll")
      w->cmdScrollForward_Click();
    else {
      auto* picker = w->findChild<QComboBox*>("cboRedY0");
      picker->setCurrentIndex((picker->currentIndex() + 1) % picker->count());
    }
    QCOMPARE(w->StatusPanel(3), shown);
    while (w->Reader().Loading()) w->Reader().Tick();
    QCOMPARE(w->StatusPanel(3), QString("Displayed: next.sbf, Number of Points: 1001"));
  }

  void scrollRepeat() {
    clsTestClock clock;
    auto w = Make(true, 9);  // 1 msec/div: a scroll moves 5 ms
    QVERIFY(w);
    auto* fwd = w->findChild<QPushButton*>("cmdScrollForward");
    const int dbl = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    auto scrolls = [&] { return int(std::lround(w->View().WindowStart() / 0.005)); };
    // A short press scrolls once, on release.
    QTest::mousePress(fwd, Qt::LeftButton);
    clock.Advance(dbl - 1);
    QTest::mouseRelease(fwd, Qt::LeftButton);
    QCOMPARE(scrolls(), 1);
    clock.Advance(5 * dbl);
    QCOMPARE(scrolls(), 1);
    // Held: once after each of four double-click times, then every 150 ms.
    QTest::mousePress(fwd, Qt::LeftButton);
    for (int k = 1; k <= 4; ++k) {
      clock.Advance(dbl);
      QCOMPARE(scrolls(), 1 + k);
    }
    clock.Advance(frmScopePlot::FastRepeatMs);
    QCOMPARE(scrolls(), 6);
    clock.Advance(2 * frmScopePlot::FastRepeatMs);
    QCOMPARE(scrolls(), 8);
    QTest::mouseRelease(fwd, Qt::LeftButton);
    QCOMPARE(scrolls(), 9);
    QVERIFY(!w->ScrollTimer()->Enabled());
    // The right button starts nothing.
    w->StartButtonRepeat(Qt::RightButton, fwd);
    QVERIFY(!w->ScrollTimer()->Enabled());
    // A tick after the unload has begun does nothing.
    w->StartButtonRepeat(Qt::LeftButton, fwd);
    w->Form_Unload();
    w->tmrButtonScroll_Timer();
    QCOMPARE(scrolls(), 9);
    QVERIFY(!w->ScrollTimer()->Enabled());
  }

  // A box from elsewhere that comes up while a scroll button is held for
  // real (the xvfb run) ends the repeat: the mouse-up goes to the box's side.
  void aBoxFromElsewhereEndsARealHold() {
    SKIP_UNLESS_REAL_HOLD();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(200);
    auto w = Make(true, 9);  // 1 msec/div: a scroll moves 5 ms
    QVERIFY(w);
    auto* fwd = w->findChild<QPushButton*>("cmdScrollForward");
    auto scrolls = [&] { return int(std::lround(w->View().WindowStart() / 0.005)); };
    const RealHoldResult held = HoldWhileABoxComesUp(
        fwd, [&] { return scrolls() >= 2; }, [&] { return !w->ScrollTimer()->Enabled(); }, scrolls);
    QVERIFY_REAL_HOLD(held);
    QVERIFY(!w->ScrollTimer()->Enabled());
  }

  void graphCount_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("1") << 0;
    QTest::newRow("2") << 1;
    QTest::newRow("3") << 2;
  }
  void graphCount() {
    QFETCH(int, index);
    auto w = Make();
    QVERIFY(w);
    w->findChild<QComboBox*>("cboRedY1")->setCurrentText("Forward Power");
    w->findChild<QComboBox*>("cboRedY2")->setCurrentText("Forward Power");
    w->findChild<QComboBox*>("cboNumberOfGraphs")->setCurrentIndex(index);
    for (int g = 0; g < 3; ++g) {
      const bool shown = g <= index;
      QCOMPARE(w->Graph(g)->isVisible(), shown);
      QCOMPARE(w->findChild<QComboBox*>(QString("cboRainbowY%1").arg(g))->isVisible(), shown);
      QCOMPARE(w->findChild<QComboBox*>(QString("cboRedY%1").arg(g))->isVisible(), shown);
      QCOMPARE(w->findChild<QLabel*>(QString("lblY%1_1").arg(g + 1))->isVisible(), shown);
    }
  }

  // A channel the file lacks leaves its trace empty, the other intact.
  void missingChannel() {
    auto w = Make();
    QVERIFY(w);
    w->findChild<QComboBox*>("cboRedY0")->setCurrentText("Pulse State");
    while (w->PlotTimer()->Enabled()) w->tmrPlotScopeData_Timer();
    QCOMPARE(w->View().RedChannel(0), -1);
    QVERIFY(w->View().RainbowChannel(0) >= 0);
    const QImage img = w->Graph(0)->BackingImage();
    int red = 0, other = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        if (p == qRgb(255, 0, 0)) ++red;
        else if (p != qRgb(0, 0, 0)) ++other;
      }
    QCOMPARE(red, 0);
    QVERIFY(other > 0);
  }

  void smithReadout() {
    auto w = Make();
    QVERIFY(w);
    w->picSmithChart_MouseMove(0.0, 0.5);
    QLabel* box = w->AxisLocations();
    QVERIFY(box->isVisible());
    QVERIFY(box->text().startsWith("Gamma Magnitude: 0.500, Gamma Phase: 90.000"));
    const QPoint inside = box->pos();
    QCOMPARE(inside, QPoint(qRound((120 + 0.0 * 2655 / 2 + 1700) / 15.0), qRound((480 + 0.5 * 2655 / 2 + 250) / 15.0)));
    w->picSmithChart_MouseMove(1.0, 1.0);
    QVERIFY(box->text().startsWith("Gamma Magnitude: 0.500"));
    QVERIFY(box->pos() != inside);
  }

  void cursors() {
    auto w = Make();
    QVERIFY(w);
    w->findChild<QCheckBox*>("chkShowCursorsX")->setChecked(true);
    w->findChild<QCheckBox*>("chkShowCursorsY")->setChecked(true);
    const auto& l = w->CurrentLayout();
    QVERIFY(l.cursorsPlaced);
    const double x0 = l.cursorX[0];
    // Hover, grab and drag past the left edge: it stops at the tolerance.
    w->GraphMouseMove(0, x0, 0.5);
    QCOMPARE(w->PointerShape(), frmScopePlot::Pointer::SizeWE);
    w->GraphMouseDown(0, Qt::RightButton, x0, 0.5);
    w->GraphMouseMove(0, -0.3, 0.5);
    QCOMPARE(w->CurrentLayout().cursorX[0], w->CurrentLayout().sngGrabToleranceX);
    w->GraphMouseUp(0, Qt::RightButton, -0.3, 0.5);
    // Drag cursor 1 onto cursor 0: then a grab there moves cursor 0 only.
    const double x1 = w->CurrentLayout().cursorX[1];
    w->GraphMouseMove(1, x1, 0.5);
    w->GraphMouseDown(1, Qt::RightButton, x1, 0.5);
    w->GraphMouseMove(1, 0.5, 0.5);
    w->GraphMouseUp(1, Qt::RightButton, 0.5, 0.5);
    w->GraphMouseMove(0, 0.2, 0.5);
    w->GraphMouseMove(0, 0.2, 0.5);
    const double near = 0.5 + w->CurrentLayout().sngGrabToleranceX / 2;
    w->GraphMouseMove(0, 0.25, 0.5);
    w->GraphMouseDown(0, Qt::RightButton, 0.25, 0.5);  // nothing grabbed here
    w->GraphMouseMove(0, 0.3, 0.5);
    w->GraphMouseUp(0, Qt::RightButton, 0.3, 0.5);
    QCOMPARE(w->CurrentLayout().cursorX[1], 0.5);
    // Cursor 0 to 0.5 + tolerance/2, within the tolerance of cursor 1.
    const double t = w->CurrentLayout().sngGrabToleranceX;
    w->GraphMouseMove(0, t, 0.5);
    w->GraphMouseDown(0, Qt::RightButton, t, 0.5);
    w->GraphMouseMove(0, near, 0.5);
    w->GraphMouseUp(0, Qt::RightButton, near, 0.5);
    w->GraphMouseMove(0, 0.5, 0.5);
    w->GraphMouseDown(0, Qt::RightButton, 0.5, 0.5);
    w->GraphMouseMove(0, 0.7, 0.5);
    w->GraphMouseUp(0, Qt::RightButton, 0.7, 0.5);
    QCOMPARE(w->CurrentLayout().cursorX[0], 0.7);
    QCOMPARE(w->CurrentLayout().cursorX[1], 0.5);
    // The lines of all three graphs stand at the shared fraction: a column
    // of the cursor colour from top to bottom of each picture.
    for (int g = 0; g < 3; ++g) {
      const QImage shown = w->Graph(g)->ComposedImage();
      const int want = qRound(0.7 * w->CurrentLayout().innerWidth / 15);
      const QRgb cursor = modColor::ToQColor(modScopeColours::ForegroundColour(w->BackgroundColor())).rgb();
      int rows = 0;
      for (int y = 0; y < shown.height(); ++y) rows += shown.pixel(want, y) == cursor ? 1 : 0;
      QVERIFY2(rows == shown.height(), qPrintable(QString("graph %1: %2 rows").arg(g).arg(rows)));
      QVERIFY(shown.pixel(want - 2, shown.height() / 3) != cursor);
    }
    // A Y cursor: per graph, from the top, clamped.
    const double y0 = 1.0 - w->CurrentLayout().cursorY[1][0];
    // From the west-east arrow the first move shows the default one.
    w->GraphMouseMove(1, 0.05, y0);
    QCOMPARE(w->PointerShape(), frmScopePlot::Pointer::Default);
    w->GraphMouseMove(1, 0.05, y0);
    QCOMPARE(w->PointerShape(), frmScopePlot::Pointer::SizeNS);
    w->GraphMouseDown(1, Qt::RightButton, 0.05, y0);
    w->GraphMouseMove(1, 0.05, 1.4);
    w->GraphMouseUp(1, Qt::RightButton, 0.05, 1.4);
    QCOMPARE(w->CurrentLayout().cursorY[1][0], w->CurrentLayout().sngGrabToleranceY);
    QCOMPARE(w->CurrentLayout().cursorY[0][0] * w->CurrentLayout().innerHeight, 240.0);
  }

  void readout() {
    auto w = Make();
    QVERIFY(w);
    w->GraphMouseMove(0, 0.25, 0.5);
    QLabel* box = w->AxisLocations();
    QVERIFY(box->isVisible());
    QVERIFY(!box->text().contains("Cursor X: "));
    QVERIFY(!box->text().contains("Cursor Y: "));
    QVERIFY(box->text().startsWith("X: 0.015, Y: "));
    const int pointer = w->Graph(0)->x() + int(0.25 * w->Graph(0)->width());
    QVERIFY(box->x() > pointer);
    w->GraphMouseMove(0, 0.75, 0.5);
    QVERIFY(box->geometry().right() < w->Graph(0)->x() + int(0.75 * w->Graph(0)->width()));
    w->findChild<QCheckBox*>("chkShowCursorsX")->setChecked(true);
    w->GraphMouseMove(0, 0.6, 0.5);
    QVERIFY(box->text().contains("\r\nCursor X: "));
    QVERIFY(!box->text().contains("Cursor Y: "));
    w->findChild<QCheckBox*>("chkShowCursorsY")->setChecked(true);
    w->GraphMouseMove(0, 0.6, 0.5);
    QVERIFY(box->text().contains("\r\nCursor Y: "));
    // With X cursors hidden there is no grab.
    w->findChild<QCheckBox*>("chkShowCursorsX")->setChecked(false);
    const double x0 = w->CurrentLayout().cursorX[0];
    w->GraphMouseMove(0, x0, 0.5);
    w->GraphMouseDown(0, Qt::RightButton, x0, 0.5);
    w->GraphMouseMove(0, 0.5, 0.5);
    QCOMPARE(w->CurrentLayout().cursorX[0], x0);
    // Over a button the box goes.
    QTest::mouseMove(w->findChild<QPushButton*>("cmdZoomIn"));
    QTRY_VERIFY(!box->isVisible());
  }

  void zoomBox() {
    auto w = Make();
    QVERIFY(w);
    w->View().SetYRange(0, 0, 100);
    w->GraphMouseDown(0, Qt::LeftButton, 0.25, 0.25);
    w->GraphMouseMove(0, 0.75, 0.75);
    QVERIFY(w->ZoomBoxDrawn());
    QVERIFY(w->Graph(0)->ZoomBoxVisible());
    w->GraphMouseUp(0, Qt::LeftButton, 0.75, 0.75);
    QCOMPARE(Text(*w, "lblX0") + " " + Text(*w, "lblX1") + " " + Text(*w, "lblX2") + " " + Text(*w, "lblX3"),
             QString("15.0 25.0 35.0 45.0"));
    QCOMPARE(Text(*w, "lblY1_0") + " " + Text(*w, "lblY1_1") + " " + Text(*w, "lblY1_2"), QString("25 50 75"));
    QCOMPARE(Text(*w, "txtZoom"), QString("Custom"));
    QVERIFY(!w->findChild<QPushButton*>("cmdZoomIn")->isEnabled());
    QCOMPARE(w->View().ZoomIndex(), 10);
    QVERIFY(!w->Graph(0)->ZoomBoxVisible());
    // A second box leaves the index alone.
    w->GraphMouseDown(0, Qt::LeftButton, 0.1, 0.1);
    w->GraphMouseUp(0, Qt::LeftButton, 0.9, 0.9);
    QCOMPARE(w->View().ZoomIndex(), 10);
    // A click without moving, or a release on the start's x, zooms nothing.
    const double start = w->View().WindowStart(), end = w->View().WindowEnd();
    w->GraphMouseDown(0, Qt::LeftButton, 0.3, 0.3);
    w->GraphMouseUp(0, Qt::LeftButton, 0.3, 0.3);
    w->GraphMouseDown(0, Qt::LeftButton, 0.3, 0.3);
    w->GraphMouseMove(0, 0.3, 0.8);
    w->GraphMouseUp(0, Qt::LeftButton, 0.3, 0.8);
    QCOMPARE(w->View().WindowStart(), start);
    QCOMPARE(w->View().WindowEnd(), end);
    QVERIFY(w->Graph(0)->ZoomBoxVisible());  // the last box stays drawn
    QVERIFY(m_log->GetErrorLog().isEmpty());
  }

  void zoomBoxRefused() {
    auto w = Make(true, 0);
    QVERIFY(w);
    const double start = w->View().WindowStart(), end = w->View().WindowEnd();
    w->GraphMouseDown(0, Qt::LeftButton, 0.5, 0.2);
    w->GraphMouseUp(0, Qt::LeftButton, 0.52, 0.8);
    QCOMPARE(w->View().WindowStart(), start);
    QCOMPARE(w->View().WindowEnd(), end);
    QCOMPARE(Text(*w, "txtZoom"), QString("1 usec/div"));
    QCOMPARE(m_log->GetErrorLog().count("frmScope: ZoomIn - "), 1);
  }

  // On a real X server: a zoom box, a cursor drag and Ctrl+Right by
  // xdotool, as a user's mouse and keyboard give them.
  void realMouseAndKeys() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server (the Xvfb run)");
    auto w = Make();
    QVERIFY(w);
    w->move(0, 0);
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->View().SetYRange(0, 0, 100);
    clsPlotCanvas* pic = w->Graph(0);
    auto at = [&](double x, double y) { return pic->mapToGlobal(pic->UnitToPixel(QPointF(x, y)).toPoint()); };
    auto xdo = [](const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; };
    const QPoint a = at(0.25, 0.25), b = at(0.75, 0.75);
    QVERIFY(xdo({"mousemove", QString::number(a.x()), QString::number(a.y()), "mousedown", "1", "mousemove",
                 QString::number(a.x() + 20), QString::number(a.y() - 20), "mousemove", QString::number(b.x()),
                 QString::number(b.y()), "mouseup", "1"}));
    QTRY_COMPARE(Text(*w, "txtZoom"), QString("Custom"));
    QCOMPARE(w->View().ZoomIndex(), 10);
    // The pixels round the corners; the window is near 0.015 to 0.045 s.
    QVERIFY(qAbs(w->View().WindowStart() - 0.015) < 0.0002);
    QVERIFY(qAbs(w->View().WindowEnd() - 0.045) < 0.0002);
    // A right drag of X cursor 0 to the middle.
    w->findChild<QCheckBox*>("chkShowCursorsX")->setChecked(true);
    const QPoint c0 = at(w->CurrentLayout().cursorX[0], 0.5), mid = at(0.5, 0.5);
    QVERIFY(xdo({"mousemove", QString::number(c0.x() + 1), QString::number(c0.y()), "sleep", "0.1", "mousemove",
                 QString::number(c0.x()), QString::number(c0.y()), "mousedown", "3", "mousemove",
                 QString::number(c0.x() + 30), QString::number(c0.y()), "mousemove", QString::number(mid.x()),
                 QString::number(mid.y()), "mouseup", "3"}));
    QTRY_VERIFY(qAbs(w->CurrentLayout().cursorX[0] - 0.5) < 0.01);
    const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT") + "/scope";
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(dir + "/scope-zoom-box-and-cursor.png"));
    // Ctrl+Right ends the custom zoom and scrolls.
    const double before = w->View().WindowStart();
    QVERIFY(xdo({"key", "ctrl+Right"}));
    QTRY_VERIFY(w->View().WindowStart() > before);
    QCOMPARE(Text(*w, "txtZoom"), QString("5 msec/div"));
  }

  void noFileNoBox() {
    auto w = Make(false);
    QVERIFY(w);
    w->GraphMouseDown(0, Qt::LeftButton, 0.25, 0.25);
    w->GraphMouseMove(0, 0.75, 0.75);
    QVERIFY(!w->ZoomBoxDrawn());
    QVERIFY(!w->AxisLocations()->isVisible());
  }
};

QTEST_MAIN(tst_frmScopePlotControls)
#include "tst_frmScopePlotControls.moc"
