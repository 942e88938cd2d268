// The terminal window with the real options dialog: what an applied set of
// options does to the menus, panes, colours and the VEXA work station.
#include "common/modColor.h"
#include "common/modSettings.h"
#include "common/frmColorChooser.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalUi.h"
#include "terminaltools/options/clsTerminalOptionsWindow.h"
#include "terminaltools/options/frmTerminalOptions.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Plays options through a real frmTerminal window whose neighbours are fakes except for the
// options dialog. Each test builds a Fixture, changes a dialog control or triggers a View menu
// item, and then looks at three places: the window's actions and panes, the fake VEXA station, and
// the settings store. Values a test needs at load time go into the store before the Fixture is
// built, because Form_Load runs in its constructor. Control edits reach the window through
// apply(), while setTerminalFontSize and the menu items act at once.
const QString Section = QStringLiteral("TerminalOptions");

// Owns the window; the pointers its helpers return belong to that window and die with it.
struct Fixture {
  std::unique_ptr<frmTerminal> w;
  // The factories must be set before the neighbours are moved into the window. Only
  // CreateTerminalOptions makes the real dialog, so nothing here opens a true work station.
  explicit Fixture(bool show = true) {
    clsTerminalNeighbours n = modFakeNeighbours::MakeNeighbours();
    n.CreateVexaWorkStation = [] { return std::make_unique<clsVexaWorkStationFake>(); };
    n.CreateArvelleWorkStation = [] { return std::make_unique<clsArvelleWorkStationFake>(); };
    n.CreateTerminalOptions = [] { return std::make_unique<frmTerminalOptions>(); };
    n.CreateMacroButtons = [] { return std::make_shared<FakeMacroButtons>(QStringList()); };
    w = std::make_unique<frmTerminal>(std::move(n));
    w->Form_Load();
    if (show) {
      // A window that is never exposed does not fail the test here; the wait only gives layout and
      // focus time to settle.
      w->show();
      (void)QTest::qWaitForWindowExposed(w.get());
    }
  }
  // Null if the window holds some other kind of dialog, so the factory above has to make a
  // frmTerminalOptions.
  frmTerminalOptions* dlg() const { return dynamic_cast<frmTerminalOptions*>(w->Options()); }
  // Finds a control by its object name; a wrong name or type gives null.
  template <class T>
  T* control(const char* name) const {
    return dlg()->Window()->findChild<T*>(QString::fromLatin1(name));
  }
  // click() on a disabled button does nothing, so this applies only after a control has really
  // changed.
  void apply() const { control<QPushButton>("cmdApply")->click(); }
  // Menu items of one group share an object name. The tests use the position in this list as the
  // mode number, so at(2) is the item for mode 2.
  QList<QAction*> items(const char* name) const { return w->findChildren<QAction*>(QString::fromLatin1(name)); }
  // Size items also share one name and are told apart by the point size in their data; null when
  // the size is not offered.
  QAction* sizeItem(int size) const {
    for (QAction* a : items("mnuViewFontSizeSize"))
      if (a->data().toInt() == size) return a;
    return nullptr;
  }
  clsVexaWorkStationFake* vexa() const { return dynamic_cast<clsVexaWorkStationFake*>(w->VexaStation()); }
};
}  // namespace

class tst_TerminalOptionsInTerminal : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test, so no stored option of one test is loaded by the next.
  void init() {
    ResetTerminalStore();
    modSettings::DeleteSetting(Section);
  }

  // Starts from terminal mode 2 to prove that disabling moves the check mark to item 0 in both
  // menus, greys items 1 and 2 as well as the cycle commands, and leaves the stored mode alone.
  void disabledPrintModesCheckNormalAndDisableTheRest() {
    modSettings::SaveSetting(Section, "DisableCharPrintMode", "0");
    modSettings::SaveSetting(Section, "TerminalCharPrintMode", "2");
    Fixture f;
    QVERIFY(f.items("mnuViewTermCharPrintModeMode").at(2)->isChecked());
    f.control<QCheckBox>("chkDisableCharPrintModes")->setChecked(true);
    f.apply();
    for (const char* menu : {"mnuViewTermCharPrintModeMode", "mnuViewHistCharPrintModeMode"}) {
      const QList<QAction*> m = f.items(menu);
      QCOMPARE(m.size(), 3);
      QVERIFY(m[0]->isChecked());
      QVERIFY(!m[1]->isChecked() && !m[2]->isChecked());
      QVERIFY(m[0]->isEnabled());
      QVERIFY(!m[1]->isEnabled() && !m[2]->isEnabled());
    }
    QVERIFY(!f.items("mnuViewTermCharPrintModeCycle").at(0)->isEnabled());
    QVERIFY(!f.items("mnuViewHistCharPrintModeCycle").at(0)->isEnabled());
    // The chosen mode stays stored.
    QCOMPARE(modSettings::GetSetting(Section, "TerminalCharPrintMode"), QStringLiteral("2"));
  }

  void resetTimerTickItemFollowsTheBox() {
    Fixture f;
    QAction* reset = f.w->Action(QStringLiteral("mnuToolsResetTimerTick"));
    // The box is unticked by default, so the item starts disabled.
    QVERIFY(!reset->isEnabled());
    f.control<QCheckBox>("chkPrintTimerTick")->setChecked(true);
    f.apply();
    QVERIFY(reset->isEnabled());
    f.control<QCheckBox>("chkPrintTimerTick")->setChecked(false);
    f.apply();
    QVERIFY(!reset->isEnabled());
  }

  void historyRefreshedWhileItHasTheFocus() {
    Fixture f;
    f.w->SetHistoryVisible(true);
    f.w->HistoryPane()->setFocus();
    // The text goes straight into the engine's buffer, so the pane knows nothing of it until a
    // refresh; the changed flag marks it as due.
    f.w->ScreenEngine()->HistoryNormal().text = QStringLiteral("line one\nline two");
    f.w->ScreenEngine()->setHistoryChanged(true);
    f.apply();  // nothing changed: the dialog's Apply is disabled
    f.dlg()->setTerminalFontSize(10);
    QVERIFY(f.w->HistoryPane()->toPlainText().contains(QStringLiteral("line two")));
  }

  void biggerFontFewerLinesAndRedrawn() {
    Fixture f;
    f.w->resize(800, 600);
    // Lets the resize reach the panes before lines are counted.
    QCoreApplication::processEvents();
    f.w->ScreenEngine()->TerminalBuf().text = QStringLiteral("abc\ndef");
    f.w->ScreenEngine()->TerminalBuf().caret = 5;
    f.dlg()->setTerminalFontSize(6);
    // The line count at 6 points is the yardstick for the count at 24 points in the same window.
    const qint32 small = f.w->ScreenEngine()->LineCount();
    f.sizeItem(24)->trigger();  // through the View menu
    QCOMPARE(f.dlg()->TerminalFontSize(), 24);
    QCOMPARE(modSettings::GetSetting(Section, "FontSize"), QStringLiteral("24"));
    QVERIFY(f.sizeItem(24)->isChecked());
    QVERIFY(!f.sizeItem(6)->isChecked());
    QCOMPARE(f.w->TerminalPane()->font().pointSize(), 24);
    QVERIFY2(f.w->ScreenEngine()->LineCount() < small,
             qPrintable(QStringLiteral("%1 vs %2").arg(f.w->ScreenEngine()->LineCount()).arg(small)));
    // The redraw must restore both text and caret; position 5 lies between the "d" and "e" of
    // "def", as the line break counts as one character.
    QCOMPARE(f.w->TerminalPane()->toPlainText(), QStringLiteral("abc\ndef"));
    QCOMPARE(f.w->TerminalPane()->textCursor().position(), 5);
  }

  void tinyPaneKeepsOneLine() {
    Fixture f;
    // Four pixels are less than the height of one 24-point line, so a plain division of height by
    // line height would give 0.
    f.w->TerminalPane()->setFixedHeight(4);
    QCoreApplication::processEvents();
    f.dlg()->setTerminalFontSize(24);
    QVERIFY(f.w->ScreenEngine()->LineCount() >= 1);
  }

  void colourChangeRecoloursShownText() {
    Fixture f;
    f.w->ScreenEngine()->TerminalBuf().text = QStringLiteral("already here");
    // Sets white on the colour chooser inside the options window; as with the other controls, it
    // takes effect on Apply.
    f.dlg()->OptionsWindow()->findChild<frmColorChooser*>(QStringLiteral("frmFontColor"))->setColor(0x00FFFFFF);
    f.apply();
    // Both panes share the colours. The background was not touched, so it stays at the default 0,
    // black.
    for (QPlainTextEdit* pane : {f.w->TerminalPane(), f.w->HistoryPane()}) {
      QCOMPARE(pane->palette().color(QPalette::Text), modColor::ToQColor(0x00FFFFFF));
      QCOMPARE(pane->palette().color(QPalette::Base), modColor::ToQColor(0));
    }
    QCOMPARE(modSettings::GetSetting(Section, "FontColor"), QString::number(0x00FFFFFF));
  }

  void vexaStationGetsItsValuesWithoutReconnect() {
    Fixture f;
    // Loading may already have connected, so the count is compared with this start value and not
    // with 0.
    const int connects = f.vexa()->ConnectCalls();
    f.control<QLineEdit>("txtVexaProtocolTimeout")->setText(QStringLiteral("2.5"));
    f.control<QCheckBox>("chkProgramSmithChartOnVisible")->setChecked(true);
    f.control<QCheckBox>("chkStartupWindowVexaPulseEdgePlot")->setChecked(true);
    f.apply();
    QCOMPARE(f.vexa()->VexaProtocolTimeout(), 2.5f);
    QCOMPARE(f.vexa()->VexaHost().RetryTimeout(), 2.5f);
    // One box of each pair is ticked and the other left alone, which would show up two flags that
    // had been swapped.
    QVERIFY(f.vexa()->ProgramSmithOnVisible);
    QVERIFY(!f.vexa()->ProgramPulseEdgeOnVisible);
    QVERIFY(f.vexa()->StartupPulseEdge);
    QVERIFY(!f.vexa()->StartupSmith);
    QCOMPARE(f.vexa()->ConnectCalls(), connects);
  }

  void viewPrintModeCommandsPersist() {
    // Print modes are disabled by default, and their items would then not respond to trigger().
    modSettings::SaveSetting(Section, "DisableCharPrintMode", "0");
    Fixture f;
    f.items("mnuViewHistCharPrintModeMode").at(1)->trigger();
    QCOMPARE(f.dlg()->HistoryCharacterPrintMode(), 1);
    QCOMPARE(modSettings::GetSetting(Section, "HistoryCharPrintMode"), QStringLiteral("1"));
    QVERIFY(f.items("mnuViewHistCharPrintModeMode").at(1)->isChecked());
    QVERIFY(f.w->Ui()->HistoryLabel()->text().contains(QStringLiteral("Hexadecimal ASCII")));
    // Cycling starts at mode 0: two steps give 2, and the third wraps round to 0, which is stored
    // as well.
    f.items("mnuViewTermCharPrintModeCycle").at(0)->trigger();
    f.items("mnuViewTermCharPrintModeCycle").at(0)->trigger();
    QCOMPARE(f.dlg()->TerminalCharacterPrintMode(), 2);
    f.items("mnuViewTermCharPrintModeCycle").at(0)->trigger();
    QCOMPARE(f.dlg()->TerminalCharacterPrintMode(), 0);
    QCOMPARE(modSettings::GetSetting(Section, "TerminalCharPrintMode"), QStringLiteral("0"));
  }
};

QTEST_MAIN(tst_TerminalOptionsInTerminal)
#include "tst_TerminalOptionsInTerminal.moc"
