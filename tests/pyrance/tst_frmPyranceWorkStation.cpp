// The Pyrance work station window: every control the panel's description
// names, its captions, combo items and tool tips; the mirror between the
// registry and the widgets; Esc and the title-bar close; held step buttons
// with mouse input; a picture of every page.
#include "NamedControls.h"

#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "framectl/Panelry.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "tests/support/HeldOpenBoxes.h"
#include "tests/support/PtyPair.h"
#include "tests/support/RealHold.h"
#include "pyrance/widgets/clsPyranceLamp.h"
#include "pyrance/widgets/frmPyranceWorkStation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

using namespace modPyranceColors;

// QAbstractButton covers push buttons, check boxes and tool buttons alike. A widget of some other
// kind gives an empty string, so a named control of that kind with a real caption fails its
// comparison.
QString WidgetText(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* f = qobject_cast<Panelry*>(w)) return f->Caption();
  return QString();
}

// Fixture for a loaded window on a test clock. The clock is declared before the window so that it
// exists when the window is built and is destroyed after it. Time moves only when a test asks for
// it, which makes click times exact.
struct Window {
  clsTestClock clock;
  frmPyranceWorkStation w;
  QList<int> clicksAt;  // ms of each step click of the watched array

  Window() {
    // The section has to be cleared before Form_Load, since a test such as unloadClosesAndSaves
    // leaves a FeatureTab of 2 behind.
    modSettings::DeleteSetting(clsPyrancePanel::SettingsSection);
    w.Form_Load();
  }
  QWidget* widget(const QString& array, int index = -1) { return w.Widget(array, index); }
  // The handler serves the whole array and ignores the index, so a click on any element is
  // recorded. It captures this, so the fixture must stay where it was built.
  void countClicks(const QString& array) {
    w.Panel().SetClickHandler(array, [this](int) { clicksAt.append(int(clock.MonotonicNs() / 1000000)); });
  }
  // Takes a time since the clock's start, not a step: with the clock at 500, advanceTo(5000)
  // advances by 4500. Calls in one test must therefore name rising times.
  void advanceTo(int64_t ms) { clock.Advance(ms - clock.MonotonicNs() / 1000000); }
};

}  // namespace

class tst_frmPyranceWorkStation : public QObject {
  Q_OBJECT

 private slots:
  void namedControls_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("toolTip");
    QTest::addColumn<QString>("text");
    for (const NamedControlText& n : kNamedControls)
      QTest::newRow(n.key) << QString::fromUtf8(n.key) << n.toolTip << QString::fromUtf8(n.text);
  }

  void namedControls() {
    QFETCH(QString, key);
    QFETCH(bool, toolTip);
    QFETCH(QString, text);
    // Sharing is sound because the rows only read, and it saves building several hundred widgets
    // for each row.
    static Window f;  // one window serves every row
    // The key is looked up in the registry, and the array and index found there lead to the
    // widget. A control missing on either side, or wired to the wrong widget, fails here.
    const int id = f.w.Controls().FindKey(key);
    QVERIFY2(id >= 0, qPrintable(key + " is not in the registry"));
    const PyranceControl& c = f.w.Controls().At(id);
    QWidget* w = f.w.Widget(c.array, c.index);
    QVERIFY(w);
    QCOMPARE(w->objectName(), key);
    // The table gives one text for each row, and this flag says whether it is the tool tip or the
    // caption. Either way the registry and the widget must both carry it.
    if (toolTip) {
      QCOMPARE(c.toolTip, text);
      QCOMPARE(w->toolTip(), text);
    } else {
      QCOMPARE(c.text, text);
      QCOMPARE(WidgetText(w), text);
    }
  }

  void comboItems_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("items");
    // Items are held as one string with bars between them, so "a|b" stands for two rows in that
    // order.
    for (const NamedComboItems& n : kNamedCombos)
      QTest::newRow(n.key) << QString::fromUtf8(n.key) << QString::fromUtf8(n.items).split('|');
  }

  void comboItems() {
    QFETCH(QString, key);
    QFETCH(QStringList, items);
    Window f;
    const int id = f.w.Controls().FindKey(key);
    QVERIFY(id >= 0);
    QCOMPARE(f.w.Controls().At(id).items, items);
    auto* cb = qobject_cast<QComboBox*>(f.widget(f.w.Controls().At(id).array, f.w.Controls().At(id).index));
    QVERIFY(cb);
    QStringList shown;
    // The rows are read back from the widget itself, so a wrong order or an extra row shows up as
    // well as a missing one.
    for (int i = 0; i < cb->count(); ++i) shown << cb->itemText(i);
    QCOMPARE(shown, items);
  }

  void everyControlHasItsWidget() {
    Window f;
    const clsPyranceControls& r = f.w.Controls();
    // Without a lower bound the loop below would pass on an empty registry.
    QVERIFY(r.Count() > 500);
    int boxes = 0;
    for (int id = 0; id < r.Count(); ++id) {
      const PyranceControl& c = r.At(id);
      QWidget* w = f.widget(c.array, c.index);
      QVERIFY2(w, qPrintable(c.Key()));
      if (c.IsEntry()) {
        ++boxes;
        // Entry boxes rest in the system window colour.
        QCOMPARE(c.backColor, WindowColor);
      }
      if (c.kind == PyranceControlKind::Lamp) QVERIFY(qobject_cast<clsPyranceLamp*>(w));
    }
    // The panel keeps one colour timer for each entry box counted above and one more besides.
    QCOMPARE(f.w.Panel().ColorTimerCount(), boxes + 1);
    // The per-state rows: four boxes each, consecutive indexes.
    for (int k : {40, 44, 48, 52, 56, 60, 82, 109})
      for (int n = 0; n < 4; ++n) QVERIFY(r.Find("txtControl", k + n) >= 0);
    for (int k : {64, 105})
      for (int n = 0; n < 4; ++n) QVERIFY(r.Find("cboControl", k + n) >= 0);
    // The step-button arrays beside their boxes.
    for (int i : {99, 100, 101, 102, 103, 7, 8, 9, 10, 11, 12, 13, 14})
      for (const char* a : {"cmdControlFastDown", "cmdControlSlowDown", "cmdControlSlowUp", "cmdControlFastUp"})
        QVERIFY2(r.Find(a, i) >= 0, qPrintable(QString("%1(%2)").arg(a).arg(i)));
    for (int i = 0; i <= 6; ++i) QVERIFY(r.Find("cmdControlFrequencyFastUp", i) >= 0);
    for (int i : {2, 5, 6, 7}) QVERIFY(r.Find("cmdControlArcSlowDown", i) >= 0);
    for (int i = 0; i <= 2; ++i) QVERIFY(r.Find("cmdControlMatchFastDown", i) >= 0);
    // Find returns a negative id for an element that does not exist. This array must end at index
    // 2.
    QVERIFY(r.Find("cmdControlMatchFastUp", 3) < 0);
    // The status panel: one element per page that shows the value.
    const struct {
      const char* array;
      int count;
    } panel[] = {{"lblStatusActiveSetpoint", 5}, {"lblStatusForward", 4},       {"lblStatusReflected", 4},
                 {"lblStatusAftMode", 2},        {"lblStatusGammaMagnitude", 2}, {"lblStatusGammaPhase", 2},
                 {"lblStatusDelivered", 1}};
    for (const auto& p : panel) {
      // For lblStatusForward with a count of 4, elements 0 to 3 must exist, each with its partner
      // in lblStatusForwardValue, and element 4 must not.
      for (int i = 0; i < p.count; ++i) {
        QVERIFY(r.Find(p.array, i) >= 0);
        QVERIFY(r.Find(QString(p.array) + "Value", i) >= 0);
      }
      QVERIFY(r.Find(p.array, p.count) < 0);
    }
  }

  void windowSizeAndStatusBars() {
    Window f;
    QCOMPARE(f.w.size(), QSize(1023, 550));
    // Equal limits are what keep the user from resizing the window.
    QCOMPARE(f.w.minimumSize(), f.w.maximumSize());
    QVERIFY(!(f.w.windowFlags() & Qt::WindowMaximizeButtonHint));
    // StatusPanel takes the bar first and then the panel in it, with panels counted from 1. The
    // question marks stand until the unit's own data arrives.
    QCOMPARE(f.w.StatusPanel(1, 1)->text(), QStringLiteral("Unit Serial Number: ?"));
    QCOMPARE(f.w.StatusPanel(1, 2)->text(), QStringLiteral("Unit Software: V?.?.?"));
    QCOMPARE(f.w.StatusPanel(1, 3)->text(), QStringLiteral("Logging Stopped"));
    QCOMPARE(f.w.StatusPanel(1, 4)->text(), QStringLiteral("RF On Time Left (sec): N/A"));
    f.w.Panel().SetStatusPanelText(1, 4, "RF On Time Left (sec): 2.5");
    QCOMPARE(f.w.StatusPanel(1, 4)->text(), QStringLiteral("RF On Time Left (sec): 2.5"));
    auto* tabs = f.w.tabFeature();
    QCOMPARE(tabs->count(), 6);
    QCOMPARE(tabs->tabText(5), QStringLiteral("Faults / Warnings"));
    // The last three pages start disabled, so a test that wants one must call SetTabEnabled first.
    QVERIFY(!tabs->isTabEnabled(3) && !tabs->isTabEnabled(4) && !tabs->isTabEnabled(5));
  }

  // The VEXA port's state in the caption and the first status bar, here a
  // VEXA port that shares the terminal port; the connection text beside it.
  void portStatusAndConnectionText() {
    Window f;
    clsScriptedDialogService boxes;
    PtyPair pty;
    pty.holdSlaveOpen();
    // Serial port number 1 now resolves to the pseudo terminal, so the port can be opened without
    // hardware.
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    frmDualPortSettings ports;
    ports.Load();
    ports.setPortType(0, frmDualPortSettings::SerialPortType);
    // Port 1 has no device of its own here. It counts as open once the terminal port, which it
    // shares, is open.
    ports.setPortType(1, frmDualPortSettings::UseTerminalPortType);
    ports.setSerialPortNumber(0, 1);
    f.w.SetVexaPortStatus(ports);
    QVERIFY(!ports.PortOpen(1));
    // While the port is closed the title has no prefix, yet the first status bar already shows the
    // port's status text.
    QCOMPARE(f.w.windowTitle(), modProgram::Caption(QStringLiteral("RF Work Station")));
    QVERIFY(f.w.windowTitle().startsWith(QLatin1String("RF Work Station - ")));
    QCOMPARE(f.w.StatusPanel(0, 1)->text(), ports.PortStatusString(1));
    ports.setPortOpen(frmDualPortSettings::TerminalPortIndex, true);
    // Should opening fail, the text of any box that came up is printed before the check below ends
    // the test.
    for (const auto& b : boxes.boxes) qWarning() << b.title << b.text;
    QVERIFY(ports.PortOpen(1));
    f.w.SetVexaPortStatus(ports);
    // An empty short status would leave the title check below with nothing but a bare separator to
    // look for.
    QVERIFY(!ports.ShortPortStatusString(1).isEmpty());
    QCOMPARE(f.w.windowTitle(), ports.ShortPortStatusString(1) + QStringLiteral(" - ") +
                                    modProgram::Caption(QStringLiteral("RF Work Station")));
    QCOMPARE(f.w.StatusPanel(0, 1)->text(), ports.PortStatusString(1));
    f.w.SetConnectionStatus(QStringLiteral("Connected"));
    QCOMPARE(f.w.StatusPanel(0, 2)->text(), QStringLiteral("Connected"));
    ports.setPortOpen(frmDualPortSettings::TerminalPortIndex, false);
  }

  void mirrorBothWays() {
    Window f;
    clsPyranceControls& r = f.w.Controls();
    // The window must really be shown: the typing, focus and visibility checks below depend on it.
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // Registry to widgets.
    r.SetText(r.Find("lblStatusValue", 29), "250");
    QCOMPARE(WidgetText(f.widget("lblStatusValue", 29)), QStringLiteral("250"));
    r.SetEnabled(r.Find("cmdControl", 0), false);
    QVERIFY(!f.widget("cmdControl", 0)->isEnabled());
    r.SetFillColor(r.Find("shpStatus", 1), Green);
    r.SetBorder(r.Find("shpStatus", 1), Yellow, 3);
    auto* lamp = qobject_cast<clsPyranceLamp*>(f.widget("shpStatus", 1));
    QCOMPARE(lamp->FillColor(), Green);
    QCOMPARE(lamp->BorderColor(), Yellow);
    QCOMPARE(lamp->BorderWidth(), 3);
    // Widgets to registry: typing, and a choice in a combo, which runs its
    // click handler.
    auto* box = qobject_cast<QLineEdit*>(f.widget("txtControl", 99));
    // With the old text selected, typing replaces it. Otherwise the digits would join whatever the
    // box held.
    box->selectAll();
    QTest::keyClicks(box, "125");
    QCOMPARE(f.w.Panel().Control("txtControl", 99).text, QStringLiteral("125"));
    QList<int> clicked;
    f.w.Panel().SetComboClickHandler("cboControl", [&](int i) { clicked << i; });
    // Combo 92 lies on page 1, and a widget on a hidden page can't take the focus for the key
    // below.
    f.w.Panel().SetCurrentTab(1);
    auto* combo = qobject_cast<QComboBox*>(f.widget("cboControl", 92));
    QVERIFY(combo->isVisible());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f.w.Panel().Control("cboControl", 92).listIndex, 1);
    // One entry means that the single key press ran the handler exactly once, with the control's
    // index.
    QCOMPARE(clicked, QList<int>{92});
    // Pages follow the tab bar.
    f.w.tabFeature()->setCurrentIndex(2);
    QCOMPARE(f.w.Panel().CurrentTab(), 2);
    // picTab indexes are not tab numbers: tab 2 shows picTab(6) here, while picTab(0) and
    // picTab(1) are hidden.
    QVERIFY(f.widget("picTab", 6)->isVisible() && !f.widget("picTab", 1)->isVisible());
    QVERIFY(!f.widget("picTab", 0)->isVisible());
    // A disabled tab is not taken.
    f.w.tabFeature()->setCurrentIndex(4);
    // Tab 4 starts disabled, so the panel stays on the page it had.
    QCOMPARE(f.w.Panel().CurrentTab(), 2);
  }

  // A box of a command the unit lacks is disabled and shows so: the greyed
  // ground, not the white of a box that takes input.
  void disabledBoxLooksDisabled() {
    Window f;
    clsPyranceControls& r = f.w.Controls();
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    auto* box = qobject_cast<QLineEdit*>(f.widget("txtControl", 99));
    QVERIFY(box);
    r.SetEnabled(r.Find("txtControl", 99), true);
    QVERIFY(box->isEnabled());
    // The sample lies four pixels in from the right edge at half height, to catch the ground and
    // not the frame. A box 60 by 20 is read at (56, 10).
    const QColor entry = box->grab().toImage().pixelColor(box->width() - 4, box->height() / 2);
    r.SetEnabled(r.Find("txtControl", 99), false);
    QVERIFY(!box->isEnabled());
    const QColor greyed = box->grab().toImage().pixelColor(box->width() - 4, box->height() / 2);
    QCOMPARE(greyed, QApplication::palette().color(QPalette::Disabled, QPalette::Window));
    // Needed beside the check above: if the palette had one colour for both states, that check
    // would pass though the user saw no change.
    QVERIFY(greyed != entry);
  }

  void escAndTitleBarCloseHide() {
    Window f;
    QSignalSpy closing(f.w.Events(), &clsChildWindowEvents::Closing);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    auto* box = f.widget("txtControl", 99);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(closing.count(), 1);
    QVERIFY(!f.w.isVisible());
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // The combo box is tried as well as the line edit, because each widget class handles keys in
    // its own way and either might swallow Esc.
    QTest::keyClick(f.widget("cboNumberOfStates"), Qt::Key_Escape);
    QCOMPARE(closing.count(), 2);
    f.w.show();
    // The user's close hides it; the window lives on.
    QVERIFY(!f.w.close());
    QCOMPARE(closing.count(), 3);
    QVERIFY(!f.w.isVisible());
    // Other keys pass on.
    f.w.show();
    QTest::keyClick(box, Qt::Key_5);
    // The key sent was a digit, and it must neither hide the window nor raise Closing.
    QVERIFY(f.w.isVisible());
    QCOMPARE(closing.count(), 3);
  }

  // Esc hides the window wherever the key lands: the tab bar, a toolbar
  // button, or the window itself once Disconnect has disabled every control
  // (the key then goes to whatever holds the focus, else to the window).
  void escFromOutsideThePanelHides_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("tab bar") << "tab bar";
    QTest::newRow("toolbar") << "toolbar";
    QTest::newRow("after disconnect") << "after disconnect";
  }
  void escFromOutsideThePanelHides() {
    QFETCH(QString, where);
    Window f;
    QSignalSpy closing(f.w.Events(), &clsChildWindowEvents::Closing);
    f.w.show();
    // The window must be active and not merely exposed, or the application may have no focus
    // widget to ask for later.
    f.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.w));
    QWidget* target = nullptr;
    if (where == "tab bar") {
      target = f.w.tabFeature();
    } else if (where == "toolbar") {
      auto* bar = f.w.findChild<QToolBar*>();
      QVERIFY(bar);
      // The last visible button wins. If there is none, target stays null and the check further
      // down reports it.
      for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->isVisible()) target = b;
    } else {
      f.widget("txtControl", 99)->setFocus();
      f.w.Disconnect();
      QVERIFY(!f.widget("txtControl", 99)->isEnabled());
      // Read only after Disconnect, since Qt takes the focus away from a widget that gets disabled
      // and may hand it to another one.
      target = QApplication::focusWidget() ? QApplication::focusWidget() : &f.w;
    }
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    QCOMPARE(closing.count(), 1);
    QVERIFY(!f.w.isVisible());
  }

  void unloadClosesAndSaves() {
    Window f;
    QSignalSpy closing(f.w.Events(), &clsChildWindowEvents::Closing);
    f.w.show();
    f.w.Panel().SetCurrentTab(2);
    f.w.Unload();
    QVERIFY(!f.w.isVisible());
    // Unload is the program's own way out, so it raises no Closing, unlike Esc or the title bar.
    QCOMPARE(closing.count(), 0);
    QCOMPARE(modSettings::GetSetting(clsPyrancePanel::SettingsSection, "FeatureTab"), QStringLiteral("2"));
    // A timer still running here could fire into a window that has been unloaded.
    QCOMPARE(f.clock.RunningTimers(), 0);
  }

  void activationRaisesActivated() {
    Window f;
    QSignalSpy activated(f.w.Events(), &clsChildWindowEvents::Activated);
    f.w.show();
    f.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.w));
    // A lower bound, since the window system may activate a window more than once while it is
    // being shown.
    QVERIFY(activated.count() >= 1);
  }

  void heldStepButton_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("clicksAt");
    // Four clicks come 500 ms apart, at the double-click interval the test sets. The last two
    // follow faster, at 2150 and at 2200, the moment of release.
    QTest::newRow("left, held 2200 ms") << int(Qt::LeftButton) << QList<int>{500, 1000, 1500, 2000, 2150, 2200};
    QTest::newRow("right: no repeat, no click") << int(Qt::RightButton) << QList<int>{};
  }

  void heldStepButton() {
    QFETCH(int, button);
    QFETCH(QList<int>, clicksAt);
    // The expected times are worked out for 500 ms. The desktop's own interval could differ and
    // would shift them.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(500);
    Window f;
    f.countClicks("cmdControlFastUp");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QWidget* fastUp = f.widget("cmdControlFastUp", 99);
    QVERIFY(fastUp->isVisible());
    QTest::mousePress(fastUp, Qt::MouseButton(button));
    f.advanceTo(2200);
    QTest::mouseRelease(fastUp, Qt::MouseButton(button));
    QCOMPARE(f.clicksAt, clicksAt);
    // This is 2800 ms after the release, more than five of the long periods, so a repeat left
    // running would add clicks.
    f.advanceTo(5000);
    QCOMPARE(f.clicksAt, clicksAt);
  }

  // Whatever keeps the mouse-up from the held button ends the repeat.
  void heldButtonLosesItsMouseUp_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("button disabled") << 0;
    QTest::newRow("button's page hidden") << 1;
    QTest::newRow("window hidden by Esc") << 2;
  }

  void heldButtonLosesItsMouseUp() {
    QFETCH(int, how);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(500);
    Window f;
    f.countClicks("cmdControlFastUp");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QWidget* fastUp = f.widget("cmdControlFastUp", 99);
    QTest::mousePress(fastUp, Qt::LeftButton);
    // By 1200 the clicks of 500 and 1000 have come and the next is due at 1500, so the
    // interruption falls between two repeats.
    f.advanceTo(1200);
    QCOMPARE(f.clicksAt.size(), 2);
    if (how == 0) f.w.Controls().SetEnabled(f.w.Controls().Find("cmdControlFastUp", 99), false);
    if (how == 1) QVERIFY(f.w.Panel().SetCurrentTab(1));
    // The key goes to the held button itself, and the window still has to hide. None of the three
    // cases sends a mouse release.
    if (how == 2) QTest::keyClick(fastUp, Qt::Key_Escape);
    f.advanceTo(5000);
    QCOMPARE(f.clicksAt.size(), 2);
    // The timer itself must be off. A steady click count alone could also mean that it still ran
    // and its clicks were dropped.
    QVERIFY(!f.w.Panel().tmrTimer(0)->Enabled());
  }

  void enterInABoxSendsAndSelects() {
    clsScriptedDialogService dialogs;
    Window f;
    QList<QVariant> sent;
    connect(&f.w, &frmPyranceWorkStation::SendVexaPutCommand, &f.w,
            [&](int index, QVariant& value, bool save) {
              // QCOMPARE and QVERIFY return from the lambda only. On a mismatch the value is not
              // recorded, so the check of sent fails too.
              QCOMPARE(index, 12);
              QVERIFY(save);
              sent << value;
            });
    clsPyranceControls& r = f.w.Controls();
    // The tag is the put index that the handler above expects, held as text.
    r.SetTag(r.Find("txtControl", 99), "12");
    r.SetText(r.Find("txtControl", 99), "250.5");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    auto* box = qobject_cast<QLineEdit*>(f.widget("txtControl", 99));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    // The entry 250.5 goes out as the whole number 250, and the box is rewritten to match what was
    // sent. This one value can't tell dropping the fraction from rounding a half to the even
    // number.
    QCOMPARE(sent, QList<QVariant>{QVariant(250)});
    QCOMPARE(box->text(), QStringLiteral("250"));
    QCOMPARE(box->selectedText(), QStringLiteral("250"));
    // Not numeric: the warning, then the box with its text selected.
    f.widget("txtControl", 7)->setFocus();
    r.SetText(r.Find("txtControl", 99), "abc");
    // PressEnter returns true even though the entry is refused: the key was dealt with, but
    // nothing was sent.
    QVERIFY(f.w.Panel().PressEnter(r.Find("txtControl", 99)));
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Invalid Setpoint - Tessaline"));
    QCOMPARE(sent.size(), 1);
    // The focus was put on box 7 beforehand, so this shows that the warning brought it back to the
    // box at fault.
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), QStringLiteral("abc"));
  }

  void heldStepButtonSendsSixPuts() {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(500);
    Window f;
    QList<int> values;
    connect(&f.w, &frmPyranceWorkStation::SendVexaPutCommand, &f.w,
            [&](int, QVariant& value, bool) { values << value.toInt(); });
    clsPyranceControls& r = f.w.Controls();
    r.SetTag(r.Find("txtControl", 99), "12");
    // A known start makes the puts easy to follow: each fast step adds 500, so 0 becomes 500, then
    // 1000.
    r.SetText(r.Find("txtControl", 99), "0");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QWidget* fastUp = f.widget("cmdControlFastUp", 99);
    QTest::mousePress(fastUp, Qt::LeftButton);
    f.advanceTo(2200);
    QTest::mouseRelease(fastUp, Qt::LeftButton);
    // The six clicks of a 2200 ms hold, at 500, 1000, 1500, 2000, 2150 and 2200, each send one
    // put. Six steps of 500 end at 3000.
    QCOMPARE(values, (QList<int>{500, 1000, 1500, 2000, 2500, 3000}));
    QCOMPARE(qobject_cast<QLineEdit*>(f.widget("txtControl", 99))->text(), QStringLiteral("3000"));
  }

  // A step whose entry is not a number shows its box once; the held button
  // sends nothing more while the box is up or after it.
  void aBoxStopsTheHeldStepButton() {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(500);
    Window f;
    QList<QVariant> sent;
    connect(&f.w, &frmPyranceWorkStation::SendVexaPutCommand, &f.w,
            [&](int, QVariant& value, bool) { sent << value; });
    clsPyranceControls& r = f.w.Controls();
    r.SetTag(r.Find("txtControl", 99), "12");
    r.SetText(r.Find("txtControl", 99), "abc");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // Declared after the fixture because it uses the fixture's clock, and so it is destroyed
    // before that clock.
    clsHeldOpenBoxes boxes(f.clock, 1500);
    QWidget* fastUp = f.widget("cmdControlFastUp", 99);
    QTest::mousePress(fastUp, Qt::LeftButton);
    // The first click of the hold comes at 500 ms, and its step is the first to read "abc".
    f.advanceTo(500);
    QCOMPARE(boxes.boxes.size(), 1);
    // There is room for nine more periods of 500 ms, so a repeat that survived the box would bring
    // up further ones.
    f.advanceTo(5000);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, QStringLiteral("Invalid Setpoint - Tessaline"));
    QVERIFY(sent.isEmpty());
    QVERIFY(!f.w.Panel().tmrTimer(0)->Enabled());
  }

  void disabledButtonIgnoresSyntheticClick() {
    Window f;
    f.countClicks("cmdControlFastUp");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.w.Controls().SetEnabled(f.w.Controls().Find("cmdControlFastUp", 99), false);
    QWidget* fastUp = f.widget("cmdControlFastUp", 99);
    QTest::mousePress(fastUp, Qt::LeftButton);
    // The hold covers four periods of 500 ms, so the check below rules out repeats as well as the
    // click on release.
    f.advanceTo(2000);
    QTest::mouseRelease(fastUp, Qt::LeftButton);
    QVERIFY(f.clicksAt.isEmpty());
    // Pressed in code it acts.
    f.w.Panel().PressButton(f.w.Controls().Find("cmdControlFastUp", 99));
    // PressButton acts on a disabled button too: the enabled state holds back the mouse, not a
    // press from code.
    QCOMPARE(f.clicksAt.size(), 1);
  }

  // Run once more under Xvfb, where the pictures are drawn as on a desktop.
  void screenshotOfEachPage() {
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    // Pictures are written only when the caller names a folder, so an ordinary run leaves no files
    // behind.
    if (out.isEmpty()) QSKIP("TESSALINE_TEST_OUTPUT not set");
    const QString folder = QDir(out).filePath("pyrance");
    QDir().mkpath(folder);
    Window f;
    // These three tabs start disabled, and a disabled tab can't be made current.
    for (int tab : {3, 4, 5}) f.w.Panel().SetTabEnabled(tab, true);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // Tabs 1 and 2 appear twice because they look different with one state and with several.
    const struct {
      int tab;
      bool multi;
      const char* name;
    } shots[] = {{0, true, "tab0_power"},         {1, false, "tab1_frequency_single"}, {1, true, "tab1_frequency_multi"},
                 {2, false, "tab2_pulsing_single"}, {2, true, "tab2_pulsing_multi"},   {3, true, "tab3_arc"},
                 {4, true, "tab4_match"},          {5, true, "tab5_faults"}};
    for (const auto& s : shots) {
      // The flags are set before the tab is chosen so that the choice takes them into account. Two
      // shots in a row can name the same tab, as with tab 1 single and then multi.
      f.w.Panel().boolMultiStatePulsing = s.multi;
      f.w.Panel().boolMultiStateFrequency = s.multi;
      QVERIFY(f.w.Panel().SetCurrentTab(s.tab));
      // Lets pending layout and paint work finish, so the picture does not catch a half-changed
      // page.
      QCoreApplication::processEvents();
      const QImage img = f.w.grab().toImage();
      QVERIFY(!img.isNull());
      QVERIFY(img.save(QDir(folder).filePath(QStringLiteral("%1.png").arg(s.name))));
    }
  }

  // A held step button with real mouse input on a real X server: release,
  // the right button, and a box from elsewhere during a hold.
  void heldButtonWithRealInput() {
    // xdotool sends its input through an X server, so no other platform plugin would receive it.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty()) QSKIP("xdotool is not installed");
    modSettings::DeleteSetting(clsPyrancePanel::SettingsSection);
    // A short interval makes the repeats come soon, as this test waits in real time.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(200);
    // The fixture is not used here: its clock stands still until told to advance, while this hold
    // has to run in real time. The settings are therefore cleared by hand above.
    frmPyranceWorkStation w;
    w.Form_Load();
    int clicks = 0;
    w.Panel().SetClickHandler("cmdControlFastUp", [&](int) { ++clicks; });
    // Puts the window at the screen's corner so that the button's centre lies where the pointer
    // can reach it.
    w.move(0, 0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* fastUp = w.Widget("cmdControlFastUp", 99);
    const QPoint at = fastUp->mapToGlobal(fastUp->rect().center());
    // A failed check here leaves only the lambda. The test is marked as failed but carries on with
    // its next step.
    const auto run = [&](const QStringList& args) {
      QProcess p;
      p.start(xdotool, args);
      QVERIFY(p.waitForFinished(5000));
      QCOMPARE(p.exitCode(), 0);
    };
    run({"mousemove", QString::number(at.x()), QString::number(at.y())});
    QTest::qWait(100);
    run({"mousedown", "1"});
    // Repeats come while the button is held.
    QTRY_VERIFY_WITH_TIMEOUT(clicks >= 3, 10000);
    run({"mouseup", "1"});
    // The release comes back through the X server at its own pace, so the timer is polled and not
    // checked at once.
    QTRY_VERIFY_WITH_TIMEOUT(!w.Panel().tmrTimer(0)->Enabled(), 5000);
    const int atRelease = clicks;
    // 600 ms is three of the 200 ms periods, long enough for a repeat that outlived the release to
    // show.
    QTest::qWait(600);
    QCOMPARE(clicks, atRelease);
    // The right button starts none.
    run({"mousedown", "3"});
    QTest::qWait(600);
    run({"mouseup", "3"});
    QTest::qWait(100);
    QCOMPARE(clicks, atRelease);
    // A box from elsewhere that comes up during a hold ends the repeat,
    // though the button never takes the focus.
    QCOMPARE(fastUp->focusPolicy(), Qt::TabFocus);
    // Two clicks beyond the earlier count prove that this hold is repeating before the box comes
    // up. The stopped timer is the sign that the repeat has ended.
    const RealHoldResult held = HoldWhileABoxComesUp(
        fastUp, [&] { return clicks >= atRelease + 2; }, [&] { return !w.Panel().tmrTimer(0)->Enabled(); },
        [&] { return clicks; });
    QVERIFY_REAL_HOLD(held);
    QVERIFY(!w.Panel().tmrTimer(0)->Enabled());
  }

  // The user's clicks and choices reach the commands; a value the owner
  // hands back shows in the widget and sends nothing.
  void commandsAndDefaultsThroughTheWidgets() {
    Window f;
    struct Put {
      int index;
      QVariant value;
    };
    // The signal passes its value by reference, so each put is stored as a copy that later changes
    // can't touch.
    QList<Put> puts;
    QObject::connect(&f.w, &frmPyranceWorkStation::SendVexaPutCommand, &f.w,
                     [&](int index, QVariant& value, bool) { puts.append({index, value}); });
    QSignalSpy autoClicks(&f.w, &frmPyranceWorkStation::AutoInterfaceEnableClick);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    auto& r = f.w.Controls();
    // The tags tie the controls to put indexes, 19 to 31 and combo 92 to 32. The value handed back
    // below finds its control by that same number.
    r.SetTag(r.Find("cmdControl", 19), "31");
    r.SetTag(r.Find("cboControl", 92), "32");
    QTest::mouseClick(f.widget("cmdControl", 19), Qt::LeftButton);
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts[0].index, 31);
    QCOMPARE(puts[0].value, QVariant(true));

    auto* combo = qobject_cast<QComboBox*>(f.widget("cboControl", 92));
    QVERIFY(combo);
    f.w.ControlTextDefault(32, QVariant(true));
    QCOMPARE(combo->currentText(), QStringLiteral("Enabled"));
    // Still one put: showing the owner's value must not send it back, or the two sides could
    // answer each other without end.
    QCOMPARE(puts.size(), 1);
    // QComboBox emits activated only for a user's choice, so emitting it imitates one. The signal
    // doesn't move the combo's row by itself. The put's false answers to row 0 in the argument,
    // not to the "Enabled" shown before.
    emit combo->activated(0);  // the user's choice
    QCOMPARE(puts.size(), 2);
    QCOMPARE(puts[1].index, 32);
    QCOMPARE(puts[1].value, QVariant(false));

    QTest::mouseClick(f.widget("chkControl", 6), Qt::LeftButton);
    QCOMPARE(autoClicks.count(), 1);
    // Check box 6 raises its own signal and sends no put, so the count stays at 2.
    QCOMPARE(puts.size(), 2);
  }
};

QTEST_MAIN(tst_frmPyranceWorkStation)
#include "tst_frmPyranceWorkStation.moc"
