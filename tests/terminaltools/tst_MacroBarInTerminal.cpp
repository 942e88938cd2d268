// The terminal window's macro-button bar with the real macro-button list:
// the bar's places, deleting, Delete All, the move commands, a scrolled bar,
// and presses that reach a pseudo-terminal port.
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "io/modSerialDevices.h"
#include "terminaltools/clsMacroButtons.h"
#include "terminaltools/frmRecipeBuilderHost.h"
#include "tests/support/PtyPair.h"
#include "tests/terminaltools/PtyReadSupport.h"
#include "tests/terminal/TerminalWindowSupport.h"
#include "tests/terminaltools/MacroListSupport.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {
// Runs the terminal window with a macro-button list and checks that the bar and the list behind it
// stay in step under deletes, moves, key presses and builder events. A test stores its buttons and
// sets the fixture's factories first, then calls Load, and waits for the buttons with QTRY_COMPARE
// because they may appear after Load returns. Deletes and moves act on the current button, which
// the popup sets. Two tests send through a pseudo-terminal mapped to device 3, and others use
// fakes that record calls or report an odd type.
void StoreTextButtons(const QStringList& captions) {
  clsMacroButtons stored(modMain::GetDataFolder(), ShippedSystemFile(clsMacroButtons::TemplateName));
  for (const QString& c : captions) stored.AddTextButton(c, c);
}

QStringList Captions(const frmTerminal& w) {
  QStringList r;
  // Read from the tool tips because the button text is shortened for long captions, while the tool
  // tip keeps the whole.
  for (int i = 0; i < w.MacroButtonCount(); ++i) r << w.MacroButton(i)->toolTip();
  return r;
}

// A list whose second button has a type this build does not know.
class StrangeTypeButtons : public FakeMacroButtons {
 public:
  StrangeTypeButtons() : FakeMacroButtons({"One", "Two"}) {}
  QString ButtonType(qint32 i) const override {
    return i == 1 ? QStringLiteral("macro") : FakeMacroButtons::ButtonType(i);
  }
};

// Counts the focus arrivals of one widget.
class FocusInCounter : public QObject {
 public:
  explicit FocusInCounter(QWidget* w) { w->installEventFilter(this); }
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    // A running count catches focus that comes and goes at once, which a look at hasFocus
    // afterwards would miss.
    if (e->type() == QEvent::FocusIn) ++count;
    return false;
  }
};

QAction* PopupAction(const frmTerminal& w, const char* name) {
  return w.PopupMacro()->findChild<QAction*>(QString::fromLatin1(name));
}
}  // namespace

class tst_MacroBarInTerminal : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    ResetTerminalStore();
    QFile::remove(ListFile());
  }

  void theBarStandsAtItsTwipPlaces() {
    StoreTextButtons({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 10);
    // Wide enough for ten: the buttons step by 89 pixels, so the last runs from 8 + 9 x 89 = 809
    // to 890.
    f.w->resize(1600, 600);
    // At 15 twips to the pixel, 120 gives 8, 1455 gives 97 and 1215 gives 81, which leaves a gap
    // of 8 between buttons.
    QTRY_COMPARE(f.w->MacroButton(0)->x(), 8);  // 120 twips
    QCOMPARE(f.w->MacroButton(1)->x(), 97);     // 1455
    QCOMPARE(f.w->MacroButton(0)->width(), 81);  // 1215
    QCOMPARE(f.w->MacroLabel(1)->x(), f.w->MacroButton(1)->x());
    QCOMPARE(f.w->MacroLabel(0)->text(), QStringLiteral("Ctrl+1"));
    QCOMPARE(f.w->MacroLabel(8)->text(), QStringLiteral("Ctrl+9"));
    // Ctrl with a digit covers the first nine buttons; the tenth keeps a label with no text.
    QCOMPARE(f.w->MacroLabel(9)->text(), QString());
    QVERIFY(f.w->MacroScrollBar()->isVisible());
    QCOMPARE(f.w->MacroScrollBar()->maximum(), 0);  // all fit
    QCOMPARE(f.w->CurrentMacroButton(), 9);
  }

  void deletingTheMiddleOfThree() {
    StoreTextButtons({"One", "Two", "Three"});
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 3);
    // Opening the popup on button 1 makes it current, which is what Delete acts on. The menu is
    // then hidden and the action triggered directly.
    f.w->ShowMacroButtonPopup(1, QPoint(0, 0));
    f.w->PopupMacro()->hide();
    PopupAction(*f.w, "mnuPopupMacroDelete")->trigger();
    QCOMPARE(f.w->MacroButtonCount(), 2);
    QCOMPARE(Captions(*f.w), QStringList({"One", "Three"}));
    QCOMPARE(f.w->MacroButton(1)->text(), QStringLiteral("Three"));
    // The bar closes the gap by renumbering: Three moves from index 2 to index 1, so it is the
    // label with number 2 that goes, not number 1.
    QVERIFY(!f.w->findChild<QLabel*>(QStringLiteral("lblMacro2")));
    QCOMPARE(f.w->MacroButtons()->Size(), 2);
    QCOMPARE(f.w->MacroButtons()->ButtonCaption(1), QStringLiteral("Three"));
  }

  void deletingTheOnlyButtonHidesTheBarAndRemovesTheListFile() {
    StoreTextButtons({"Only"});
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 1);
    QVERIFY(f.w->MacroScrollBar()->isVisible());
    QVERIFY(QFile::exists(ListFile()));
    f.w->DeleteMacroButton();
    QCOMPARE(f.w->MacroButtonCount(), 0);
    QVERIFY(!f.w->MacroScrollBar()->isVisible());
    QVERIFY(!f.w->findChild<QWidget*>(QStringLiteral("fraMacro"))->isVisible());
    // An emptied list removes its file and does not leave an empty one.
    QVERIFY(!QFile::exists(ListFile()));
  }

  void deleteAllAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps every button") << false;
    QTest::newRow("Yes deletes them") << true;
  }
  void deleteAllAsksFirst() {
    QFETCH(bool, yes);
    StoreTextButtons({"One", "Two", "Three"});
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 3);
    clsScriptedDialogService dialogs;
    dialogs.boxAnswers << (yes ? IDialogService::Result::Yes : IDialogService::Result::No);
    f.w->PopupFormMacro()->findChild<QAction*>(QStringLiteral("mnuPopupFormMacroDeleteAll"))->trigger();
    VERIFY_ONLY_BOX(dialogs, IDialogService::Icon::Question, "Delete All Macro Buttons? - Tessaline",
                    "Are you sure that you want to delete all of the macro buttons?");
    QCOMPARE(f.w->MacroButtonCount(), yes ? 0 : 3);
    QCOMPARE(f.w->MacroButtons()->Size(), yes ? 0 : 3);
    QCOMPARE(f.w->MacroScrollBar()->isVisible(), !yes);
  }

  void moveIsGreyedAtTheEndsAndSwapsTheButtons() {
    StoreTextButtons({"One", "Two", "Three"});
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 3);
    QAction* left = PopupAction(*f.w, "mnuPopupMacroMoveButtonLeft");
    QAction* right = PopupAction(*f.w, "mnuPopupMacroMoveButtonRight");
    for (int i : {0, 1, 2}) {
      f.w->ShowMacroButtonPopup(i, QPoint(0, 0));
      f.w->PopupMacro()->hide();
      QCOMPARE(left->isEnabled(), i != 0);
      QCOMPARE(right->isEnabled(), i != 2);
    }
    // The loop left button 2 current, so the popup is opened on button 0 again before the move.
    f.w->ShowMacroButtonPopup(0, QPoint(0, 0));
    f.w->PopupMacro()->hide();
    right->trigger();
    QCOMPARE(Captions(*f.w), QStringList({"Two", "One", "Three"}));
    QCOMPARE(f.w->MacroButtons()->ButtonCaption(0), QStringLiteral("Two"));
    // The current index stays at the place, not with the moved button: 0 now means Two, while One
    // stands at 1.
    QCOMPARE(f.w->CurrentMacroButton(), 0);
  }

  void aScrolledBarComesBackWhenAllFit() {
    StoreTextButtons({"A", "B", "C", "D", "E", "F"});
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 6);
    // The third button ends at 8 + 2 x 89 + 81 = 267 and a fourth would end at 356, past the
    // window's 300.
    f.w->resize(300, 600);  // about three buttons fit
    QScrollBar* hsb = f.w->MacroScrollBar();
    QTRY_VERIFY(hsb->maximum() > 0);
    hsb->setValue(hsb->maximum());
    // The scroll value is the index of the leftmost button shown, so at the maximum that button
    // takes x = 8 and the earlier ones have negative places.
    QCOMPARE(f.w->MacroButton(hsb->maximum())->x(), 8);
    QVERIFY(f.w->MacroButton(0)->x() < 0);
    while (hsb->maximum() > 0) {
      f.w->ShowMacroButtonPopup(f.w->MacroButtonCount() - 1, QPoint(0, 0));
      f.w->PopupMacro()->hide();
      f.w->DeleteMacroButton();
    }
    // A scroll bar keeps its value within its maximum, so the value falls with it and button 0
    // returns to 8.
    QCOMPARE(hsb->value(), 0);
    QCOMPARE(f.w->MacroButton(0)->x(), 8);
    QVERIFY(hsb->isVisible());
  }

  void ctrlOneSendsATextButtonOverThePort() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    pty.holdSlaveOpen();
    // Must come before Load, whose command line opens port 3: from here that number leads to the
    // pseudo-terminal.
    modSerialDevices::SetDeviceOverride(3, pty.slavePath());
    {
      clsMacroButtons stored(modMain::GetDataFolder(), ShippedSystemFile(clsMacroButtons::TemplateName));
      // The token (CR) stands for one byte, so these six characters go out as the three bytes of
      // AT and a carriage return.
      stored.AddTextButton(QStringLiteral("Attention"), QStringLiteral("AT(CR)"));
    }
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load(QStringLiteral("/TERMPORT=3 /TERMBAUD=9600"));
    QVERIFY2(f.Ports()->PortOpen(frmDualPortSettings::TerminalPortIndex),
             qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    QTRY_COMPARE(f.w->MacroButtonCount(), 1);
    QTest::keyClick(f.w->TerminalPane(), Qt::Key_1, Qt::ControlModifier);
    // The carriage return goes out bare: no line feed follows it.
    QCOMPARE(pty.read(3, 2000), QByteArray("AT\r"));
    QCOMPARE(pty.read(1, 100), QByteArray());
    QCOMPARE(f.w->CurrentMacroButton(), 0);
  }

  void aRecipeButtonPlaysOverThePortAndRestartsWhenPressedAgain() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(3, pty.slavePath());
    {
      clsRecipeModel recipe;
      recipe.setTemplateFileName(ShippedSystemFile(clsRecipeModel::TemplateName));
      // The steps send AB with a carriage return, wait, then send the byte with hex value 43, the
      // letter C.
      QVERIFY(recipe.AddTextStep(QStringLiteral("AB"), true));
      QVERIFY(recipe.AddDelayStep(QStringLiteral("0.300"), true));
      QVERIFY(recipe.AddByteStep(QStringLiteral("43"), true));
      QVERIFY(recipe.RecipeSave(modMain::GetDataFolder() + QStringLiteral("Recipe0.xml"), true));
      clsMacroButtons stored(modMain::GetDataFolder(), ShippedSystemFile(clsMacroButtons::TemplateName));
      stored.AddRecipeButton(QStringLiteral("Ramp"), QStringLiteral("Recipe0.xml"));
    }
    clsScriptedDialogService dialogs;
    TerminalFixture f;
    f.macroButtons = RealList();
    // Puts the real recipe builder in place of the fixture's fake, so that the run truly reaches
    // the port.
    f.recipeBuilder = [] {
      auto host = std::make_unique<frmRecipeBuilderHost>();
      host->Builder()->Model().setTemplateFileName(ShippedSystemFile(clsRecipeModel::TemplateName));
      return host;
    };
    f.Load(QStringLiteral("/TERMPORT=3 /TERMBAUD=9600"));
    QVERIFY2(f.Ports()->PortOpen(frmDualPortSettings::TerminalPortIndex),
             qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    QTRY_COMPARE(f.w->MacroButtonCount(), 1);
    auto* host = dynamic_cast<frmRecipeBuilderHost*>(f.w->RecipeBuilder());
    QVERIFY(host);

    QTest::keyClick(f.w->TerminalPane(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(ReadWhileRunning(pty, 3, 5000), QByteArray("AB\r"));
    // Three bytes are out and the run is still going, so it is in the delay: the state the second
    // press must meet.
    QVERIFY(host->Builder()->Runner().Running());
    // Pressed again inside the delay: the run starts over from the text,
    // and the first run's byte never goes out.
    f.w->cmdMacro_Click(0);
    QCOMPARE(ReadWhileRunning(pty, 4, 5000), QByteArray("AB\rC"));
    QTRY_VERIFY(!host->Builder()->Runner().Running());
    // Waits 400 ms, longer than the 0.300 delay, so a late byte from the first run would still be
    // seen.
    QCOMPARE(ReadWhileRunning(pty, 1, 400), QByteArray());
    QVERIFY(!host->Window()->isVisible());
    QVERIFY(dialogs.boxes.isEmpty());
    // The window is destroyed while device 3 still leads to the pseudo-terminal; the override is
    // cleared after it.
    f.w.reset();
    modSerialDevices::SetDeviceOverride(3, QString());
  }

  void anUnknownButtonTypeIsLoggedAndSendsNothing() {
    TerminalFixture f;
    f.macroButtons = [] { return std::make_shared<StrangeTypeButtons>(); };
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 2);
    f.w->ErrorLogObj()->ClearErrorLog();
    f.w->cmdMacro_Click(1);
    QVERIFY2(f.w->ErrorLogObj()->GetErrorLog().contains(
                 QStringLiteral("frmTerminal: Unknown Macro Button Type: macro, Button Index: 1")),
             qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    QCOMPARE(f.w->CurrentMacroButton(), 1);
  }

  void aFocusedScrollBarPassesTheFocusThroughTheTerminalBox() {
    StoreTextButtons({"A", "B", "C", "D", "E", "F"});
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 6);
    f.w->show();
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QScrollBar* hsb = f.w->MacroScrollBar();
    hsb->setFocusPolicy(Qt::StrongFocus);
    hsb->setFocus();
    QTRY_VERIFY(hsb->hasFocus());
    // Installed after the bar has the focus, so it counts the arrivals that the resize causes.
    FocusInCounter pane(f.w->TerminalPane());
    f.w->resize(300, 600);
    QTRY_VERIFY(hsb->maximum() > 0);
    QVERIFY(pane.count > 0);
    // The focus went to the terminal box and came back to the bar, so the end state alone would
    // show nothing.
    QVERIFY(hsb->hasFocus());

    // Without the focus the bar never takes it.
    f.w->TerminalPane()->setFocus();
    QTRY_VERIFY(f.w->TerminalPane()->hasFocus());
    f.w->resize(1600, 600);
    QTRY_COMPARE(hsb->maximum(), 0);
    QVERIFY(f.w->TerminalPane()->hasFocus());
  }

  void aRecipeButtonOpensItsNumberedFileAndRuns_data() {
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("calls");
    // The text the fake builder records for an open; comparing whole call lists checks the order
    // as well as the calls.
    const QString open = QStringLiteral("open ") + modMain::GetDataFolder() + QStringLiteral("Recipe1.xml loud noask");
    QTest::newRow("opens and runs") << true << false << QStringList({open, "run"});
    QTest::newRow("a bad file starts nothing") << false << false << QStringList({open});
    // A running recipe stops before its steps are replaced.
    QTest::newRow("restarts a running recipe") << true << true << QStringList({"stop", open, "run"});
  }
  void aRecipeButtonOpensItsNumberedFileAndRuns() {
    QFETCH(bool, opens);
    QFETCH(bool, running);
    QFETCH(QStringList, calls);
    {
      clsMacroButtons stored(modMain::GetDataFolder(), ShippedSystemFile(clsMacroButtons::TemplateName));
      stored.AddTextButton(QStringLiteral("T"), QStringLiteral("T"));
      stored.AddRecipeButton(QStringLiteral("Ramp"), QStringLiteral("Recipe1.xml"));
    }
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 2);
    f.Recipe()->openResult = opens;
    // stopEnabled is how the window learns that a recipe runs, so setting it before the press
    // makes a stop come first.
    f.Recipe()->stopEnabled = running;
    f.w->cmdMacro_Click(1);
    QCOMPARE(f.Recipe()->calls, calls);
    QCOMPARE(f.w->CurrentMacroButton(), 1);
    QVERIFY(!f.Recipe()->Window()->isVisible());
  }

  void theBuildersEventsDriveTheMenusAndTheBar() {
    StoreTextButtons({"One"});
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 1);
    clsRecipeBuilderFake* r = f.Recipe();
    // From the start the menus show the builder's state: no recipe runs.
    QVERIFY(f.w->Action(QStringLiteral("mnuToolsRecipeRun"))->isEnabled());
    QVERIFY(!f.w->Action(QStringLiteral("mnuToolsRecipeStop"))->isEnabled());
    r->openEnabled = false;
    r->runEnabled = false;
    r->stopEnabled = true;
    // The flags were changed on the fake alone; this signal makes the window read them again.
    emit r->RecipeButtonsUpdated();
    QVERIFY(!f.w->Action(QStringLiteral("mnuFileOpenRecipe"))->isEnabled());
    QVERIFY(!f.w->Action(QStringLiteral("mnuToolsRecipeRun"))->isEnabled());
    QVERIFY(f.w->Action(QStringLiteral("mnuToolsRecipeStop"))->isEnabled());
    r->openEnabled = r->runEnabled = true;
    r->stopEnabled = false;
    emit r->RecipeButtonsUpdated();
    QVERIFY(f.w->Action(QStringLiteral("mnuFileOpenRecipe"))->isEnabled());
    QVERIFY(f.w->Action(QStringLiteral("mnuToolsRecipeRun"))->isEnabled());
    QVERIFY(!f.w->Action(QStringLiteral("mnuToolsRecipeStop"))->isEnabled());

    // The builder replaced button 0 and appended a button to the list.
    QVERIFY(f.w->MacroButtons()->ReplaceRecipeButton(0, QStringLiteral("A Long Caption"), QStringLiteral("Recipe0.xml")));
    emit r->MacroButtonReplaced(0);
    // A caption too long for the button shows its first 8 characters and two dots; the full 14
    // stay in the tool tip.
    QCOMPARE(f.w->MacroButton(0)->text(), QStringLiteral("A Long C.."));
    QCOMPARE(f.w->MacroButton(0)->toolTip(), QStringLiteral("A Long Caption"));
    f.w->MacroButtons()->AddRecipeButton(QStringLiteral("Next"), QStringLiteral("Recipe1.xml"));
    emit r->MacroButtonAdded();
    QCOMPARE(f.w->MacroButtonCount(), 2);
    QCOMPARE(f.w->MacroButton(1)->text(), QStringLiteral("Next"));

    f.w->Action(QStringLiteral("mnuToolsRecipeRun"))->trigger();
    f.w->Action(QStringLiteral("mnuToolsRecipeStop"))->trigger();  // greyed: nothing happens
    r->stopEnabled = true;
    emit r->RecipeButtonsUpdated();
    f.w->Action(QStringLiteral("mnuToolsRecipeStop"))->trigger();
    // One run and one stop: triggering the greyed action added no call, since a disabled QAction
    // ignores trigger.
    QCOMPARE(r->calls, QStringList({"run", "stop"}));
  }

  void theBuilderIsCaptionedAndPlacedTheFirstTime() {
    TerminalFixture f;
    f.Load();
    f.w->move(40, 40);
    f.w->Action(QStringLiteral("mnuToolsRecipeBuilder"))->trigger();
    QWidget* b = f.Recipe()->Window();
    QVERIFY(b->isVisible());
    QCOMPARE(b->windowTitle(), QStringLiteral("Terminal Recipe Builder - Tessaline - Norvane Devices, Inc."));
    // The first opening puts the builder 20 pixels right of and below the window; from 40, 40 that
    // gives 60, 60.
    QCOMPARE(b->pos(), f.w->pos() + QPoint(20, 20));
    b->move(200, 200);
    b->hide();
    f.w->Action(QStringLiteral("mnuToolsRecipeBuilder"))->trigger();
    // A later opening leaves the builder where it was moved.
    QCOMPARE(b->pos(), QPoint(200, 200));
  }
};

QTEST_MAIN(tst_MacroBarInTerminal)
#include "tst_MacroBarInTerminal.moc"
