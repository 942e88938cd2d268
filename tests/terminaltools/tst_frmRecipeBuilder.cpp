// The recipe builder window offscreen: its layout, the entry keys, moving,
// deleting and dragging steps, the enable table, the file commands and the
// two macro-button commands with their prompts.
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "framectl/Panelry.h"
#include "terminaltools/clsMacroButtons.h"
#include "terminaltools/frmRecipeBuilder.h"
#include "terminaltools/frmRecipeBuilderHost.h"
#include "terminaltools/frmRecipeBuilderPrompts.h"
#include "tests/terminaltools/RecipeTestSupport.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
using Icon = IDialogService::Icon;

// The fixture the window tests share. The window holds a raw pointer to the channel, and members
// are destroyed in reverse order, so the channel must stay declared before w. The clock and the
// dialog service are never handed to the window, yet the tests count on both reaching it, so they
// too have to exist before it.
struct Rig {
  QTemporaryDir dir;
  clsTestClock clock;
  clsScriptedDialogService dialogs;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsRecipeTestChannel channel;
  std::shared_ptr<clsMacroButtons> macros;
  frmRecipeBuilder w;
  QString dataFolder;

  Rig() {
    // The trailing slash is kept by filePath, and addRecipeMacroButton relies on it when it
    // appends a bare file name to dataFolder.
    dataFolder = dir.filePath(QStringLiteral("data/"));
    QDir().mkpath(dataFolder);
    macros = std::make_shared<clsMacroButtons>(dataFolder, ShippedSystemFile(clsMacroButtons::TemplateName), log);
    w.Model().setTemplateFileName(ShippedSystemFile(clsRecipeModel::TemplateName));
    w.setErrorLogObj(log);
    w.setIOChannelObj(&channel);
    w.setMacroButtonsObj(macros);
    // The provider reads dataFolder at each call instead of copying it now.
    // macroCommandsThatWriteNothing swaps in another provider to take the folder away.
    w.setDataFolderProvider([this] { return dataFolder; });
  }
  // Text steps without carriage returns, one for each text.
  void TextSteps(const QStringList& texts) {
    // With the setting on, the rows would read "Text = a(CR)" and not "Text = a". It stays off for
    // the rest of the test that called this.
    w.Model().setAppendCarriageReturn(false);
    // A failing QVERIFY returns from this helper alone. The test is marked as failed, but its own
    // body still runs on with fewer steps.
    for (const QString& t : texts) QVERIFY(w.Model().AddTextStep(t, true));
  }
  // Reads the list widget and not the model, so a comparison with it also proves that the window
  // was refreshed after the model changed.
  QStringList Rows() const {
    QStringList r;
    for (int i = 0; i < w.lstRecipe->count(); ++i) r << w.lstRecipe->item(i)->text();
    return r;
  }
  QStringList LoopEntries() const {
    QStringList r;
    for (int i = 0; i < w.cmbRecipeLoopStep->count(); ++i) r << w.cmbRecipeLoopStep->itemText(i);
    return r;
  }
  // Focus and focusWidget() depend on an active window, so tests that check the focus or send keys
  // call this before setFocus().
  void ShowActive() {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }
};

// Answers the next prompt once it is up: a caption, OK or Cancel, and for
// the replace prompt the button to replace.
void AnswerPrompt(const QString& caption, bool ok, int replaceIndex = 0, QStringList* offered = nullptr) {
  // The prompt is answered from a timer because the click that opens it does not return until the
  // prompt is closed. AnswerPrompt therefore has to be called before that click; its timer then
  // fires inside the prompt's own event loop.
  auto* poll = new QTimer;
  poll->setInterval(5);
  // Captures by value, since AnswerPrompt has long returned when the timer fires. offered is
  // copied as a pointer, so the caller's list has to outlive the prompt.
  QObject::connect(poll, &QTimer::timeout, [=] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      // The cast to the shared base class finds either prompt. The second cast below picks out the
      // replace prompt, which alone has the box of buttons.
      auto* p = qobject_cast<clsRecipeCaptionPrompt*>(top);
      if (!p || !p->isVisible()) continue;
      // Stopped before the click, so that one call answers one prompt. The timer is running its
      // own slot at this point, hence deleteLater() and not delete.
      poll->stop();
      poll->deleteLater();
      if (auto* r = qobject_cast<frmReplaceRecipeMacroButton*>(p)) {
        if (offered)
          for (int i = 0; i < r->cboButtonToReplace->count(); ++i) *offered << r->cboButtonToReplace->itemText(i);
        r->cboButtonToReplace->setCurrentIndex(replaceIndex);
      }
      p->txtButtonCaption->setText(caption);
      (ok ? p->cmdOK : p->cmdCancel)->click();
      // The click has closed the prompt and the list of top level widgets was taken before it, so
      // the loop must not go on through it.
      return;
    }
  });
  poll->start();
}

// The bare names of the saved recipes, sorted by name. A folder with none gives an empty list,
// which is how the tests show that nothing was written.
QStringList Files(const QString& folder) { return QDir(folder).entryList({"Recipe*.xml"}, QDir::Files, QDir::Name); }
}  // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus _data,
// which supplies its rows. The class has no fields: the tests build what they need on the stack,
// so none leans on what another left behind.
class tst_frmRecipeBuilder : public QObject {
  Q_OBJECT
 private slots:
  void layoutInTwips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("inFrame");
    // The name serves both as the row's tag and as the object name looked up in the window.
    // Positions are relative to the parent, so rows with inFrame set count from the corner of
    // fmeRecipe and not from the window's.
    auto row = [](const char* n, int l, int t, int w, int h, bool inFrame = false) {
      QTest::newRow(n) << QString::fromLatin1(n) << QRect(l, t, w, h) << inFrame;
    };
    row("lblInstructions", 120, 120, 8895, 255);
    row("lblAddText", 120, 630, 975, 255);
    row("txtAddText", 1080, 600, 3135, 360);
    row("chkAddTextAppendCarriageReturn", 4320, 645, 2535, 255);
    row("cmdAddText", 7320, 600, 2055, 375);
    row("lblAddDelay", 120, 1110, 1575, 255);
    row("txtAddDelay", 1800, 1080, 2415, 360);
    row("lblAddDelayInstructions", 4320, 1110, 2895, 255);
    row("cmdAddDelay", 7320, 1080, 2055, 375);
    // Wider than placed, up to its box, so "Byte Step (hex): 0x" shows whole.
    row("lblAddByte", 120, 1590, 1665, 255);
    row("cboAddByte", 1800, 1560, 2415, 360);
    row("cmdAddByte", 7320, 1560, 2055, 375);
    row("fmeRecipe", 120, 2040, 9255, 5175);
    row("chkRecipeLoop", 240, 420, 3015, 255, true);
    row("cmbRecipeLoopStep", 3240, 360, 2415, 360, true);
    row("lstRecipe", 240, 840, 5415, 4140, true);
    row("cmdRecipeSelectedItemMoveTop", 5690, 840, 375, 615, true);
    row("cmdRecipeSelectedItemMoveUp", 5690, 2280, 375, 615, true);
    row("cmdRecipeSelectedItemMoveDown", 5690, 3000, 375, 615, true);
    row("cmdRecipeSelectedItemMoveBottom", 5690, 4380, 375, 615, true);
    row("cmdRecipeRun", 6240, 840, 2775, 375, true);
    row("cmdRecipeStop", 6240, 1320, 2775, 375, true);
    row("cmdRecipeSelectedItemSend", 6240, 1800, 2775, 375, true);
    row("cmdRecipeSelectedItemDelete", 6240, 2280, 2775, 375, true);
    row("cmdRecipeDelete", 6240, 2760, 2775, 375, true);
    row("cmdRecipeOpen", 6240, 3240, 2775, 375, true);
    row("cmdRecipeSaveAs", 6240, 3720, 2775, 375, true);
    row("cmdRecipeAddMacroButton", 6240, 4200, 2775, 375, true);
    row("cmdRecipeReplaceMacroButton", 6240, 4680, 2775, 375, true);
    row("cmdClose", 8040, 7320, 1335, 375);
  }
  void layoutInTwips() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(bool, inFrame);
    Rig rig;
    // findChild searches the whole tree, so it finds the controls inside the frame as well as
    // those directly on the window.
    QWidget* c = rig.w.findChild<QWidget*>(name);
    QVERIFY(c);
    // 15 twips make one pixel at 96 dpi. Most values divide evenly, such as 1080 / 15 = 72; the
    // 5690 of the move buttons gives 379.33 and is rounded to 379.
    auto px = [](int t) { return int(std::lround(t / 15.0)); };
    QCOMPARE(c->geometry(), QRect(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height())));
    // Compares the parent too. Geometry alone would also match a control that has the right
    // numbers but sits in the wrong container.
    QCOMPARE(c->parentWidget() == static_cast<QWidget*>(rig.w.fmeRecipe), inFrame);
  }

  void windowAtLoad() {
    Rig rig;
    QCOMPARE(rig.w.size(), QSize(632, 545));
    QCOMPARE(rig.w.windowTitle(), QStringLiteral("Recipe Builder - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(rig.w.sbrPanel1->text(), QStringLiteral("Recipe Stopped"));
    QCOMPARE(rig.w.txtAddDelay->text(), QStringLiteral("1.000"));
    // "00" is not one of the list's entries, so the box starts with edit text of its own and not
    // with a selected entry.
    QCOMPARE(rig.w.cboAddByte->currentText(), QStringLiteral("00"));
    QVERIFY(rig.w.chkAddTextAppendCarriageReturn->isChecked());
    QCOMPARE(rig.LoopEntries(), QStringList("N/A"));
    QStringList bytes;
    // Joins the text of each entry with its item data, so one comparison covers order, wording and
    // value, for example "0D (Carriage Return)=13".
    for (int i = 0; i < rig.w.cboAddByte->count(); ++i)
      bytes << rig.w.cboAddByte->itemText(i) + "=" + rig.w.cboAddByte->itemData(i).toString();
    QCOMPARE(bytes, QStringList({"08 (Backspace)=8", "09 (Tab)=9", "0A (Line Feed)=10", "0D (Carriage Return)=13",
                                 "18 (Cancel - Ctrl+X)=24", "1B (Escape)=27"}));
    QStringList menu;
    // A separator has no text of its own to compare, so it is written as "-" to keep its place in
    // the order.
    for (QAction* a : rig.w.ContextMenu()->actions()) menu << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(menu, QStringList({"Send Selected Step", "Delete Selected Step", "-", "Run Recipe"}));
    QCOMPARE(rig.w.cmdRecipeSelectedItemMoveTop->toolTip(), QStringLiteral("Move Selected Item To First Step"));
    QCOMPARE(rig.w.cmdRecipeSelectedItemMoveBottom->toolTip(), QStringLiteral("Move Selected Item To Last Step"));
  }

  void enterInTheTextBoxAddsAndSelects() {
    Rig rig;
    rig.ShowActive();
    rig.w.txtAddText->setFocus();
    QTest::keyClicks(rig.w.txtAddText, "AT");
    // Created after the typing, so it counts just the signals that the Return key causes.
    QSignalSpy updated(&rig.w, &frmRecipeBuilder::RecipeButtonsUpdated);
    QTest::keyClick(rig.w.txtAddText, Qt::Key_Return);
    QCOMPARE(rig.Rows(), QStringList("Step 1: Text = AT(CR)"));
    QCOMPARE(rig.w.txtAddText->text(), QStringLiteral("AT"));
    // The text stays and is selected as a whole, so the next typing replaces it while another
    // Return would add it again.
    QCOMPARE(rig.w.txtAddText->selectedText(), QStringLiteral("AT"));
    QVERIFY(updated.count() >= 1);
    QVERIFY(rig.w.cmdRecipeDelete->isEnabled());
    QVERIFY(rig.w.cmdRecipeSaveAs->isEnabled());
    // The loop list needs both a step and the ticked check box. The step alone has filled it with
    // "1" in place of "N/A", but it stays disabled until the click below.
    QVERIFY(!rig.w.cmbRecipeLoopStep->isEnabled());
    rig.w.chkRecipeLoop->click();
    QVERIFY(rig.w.cmbRecipeLoopStep->isEnabled());
    QCOMPARE(rig.LoopEntries(), QStringList("1"));
    QVERIFY(rig.dialogs.boxes.isEmpty());
  }

  void byteBox_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("row");  // empty: refused
    // An entry of 0 or more picks from the list, where 3 is "0D (Carriage Return)"; -1 means that
    // the typed text is used. Typed digits keep their case in the row, and a typed "0x" prefix is
    // refused although the row shows one.
    QTest::newRow("list entry") << 3 << QString() << "Step 1: Byte = 0x0D";
    QTest::newRow("typed 0d") << -1 << "0d" << "Step 1: Byte = 0x0d";
    QTest::newRow("typed 0x0d") << -1 << "0x0d" << QString();
  }
  void byteBox() {
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(QString, row);
    Rig rig;
    rig.ShowActive();
    if (entry >= 0)
      rig.w.cboAddByte->setCurrentIndex(entry);
    else
      rig.w.cboAddByte->setEditText(typed);
    // click() does not move the focus, so it is parked on another button first. Finding it in the
    // byte box afterwards then proves that the refusal put it there.
    rig.w.cmdAddText->setFocus();
    rig.w.cmdAddByte->click();
    if (!row.isEmpty()) {
      QCOMPARE(rig.Rows(), QStringList(row));
      QVERIFY(rig.dialogs.boxes.isEmpty());
      return;
    }
    QVERIFY(rig.Rows().isEmpty());
    QCOMPARE(rig.dialogs.boxes.size(), 1);
    QCOMPARE(rig.dialogs.boxes[0].title, QStringLiteral("Recipe Byte Invalid Or Out Of Range - Tessaline"));
    // An editable combo box and its line edit share the focus through a focus proxy, so either of
    // the two may be reported.
    QVERIFY(QApplication::focusWidget() == rig.w.cboAddByte ||
            QApplication::focusWidget() == rig.w.cboAddByte->lineEdit());
    QCOMPARE(rig.w.cboAddByte->lineEdit()->selectedText(), typed);
  }

  void refusedTextFromItsButtonTakesTheFocus() {
    Rig rig;
    rig.ShowActive();
    // "(CR)" is the mark that the rows show for an appended carriage return. Text that contains
    // the mark itself is refused with one message box, and no step is added.
    rig.w.txtAddText->setText("a(CR)b");
    rig.w.cmdAddText->setFocus();
    rig.w.cmdAddText->click();
    QCOMPARE(rig.dialogs.boxes.size(), 1);
    QCOMPARE(QApplication::focusWidget(), rig.w.txtAddText);
    QCOMPARE(rig.w.txtAddText->selectedText(), QStringLiteral("a(CR)b"));
    // A step that was added leaves the entry text as it was.
    rig.w.txtAddDelay->setText("2.5");
    rig.w.cmdAddDelay->click();
    // Also shows that the refused text left nothing behind: the delay is step 1.
    QCOMPARE(rig.Rows(), QStringList("Step 1: Delay = 2.5"));
    QCOMPARE(rig.w.txtAddDelay->text(), QStringLiteral("2.5"));
  }

  void moves_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("selectedAfter");
    // The order is read one digit at a time as the step texts from top to bottom. Moving row 1 of
    // 1, 2, 3, 4 to the end gives 1, 3, 4, 2, and the selection follows the moved step to row 3.
    QTest::newRow("2 to last") << 1 << "cmdRecipeSelectedItemMoveBottom" << "1342" << 3;
    QTest::newRow("3 to first") << 2 << "cmdRecipeSelectedItemMoveTop" << "3124" << 0;
    QTest::newRow("2 up") << 1 << "cmdRecipeSelectedItemMoveUp" << "2134" << 0;
    QTest::newRow("2 down") << 1 << "cmdRecipeSelectedItemMoveDown" << "1324" << 2;
  }
  void moves() {
    QFETCH(int, selected);
    QFETCH(QString, button);
    QFETCH(QString, order);
    QFETCH(int, selectedAfter);
    Rig rig;
    rig.TextSteps({"1", "2", "3", "4"});
    // The index counts from 0 and the list shows numbers from 1, so index 2 reads "3".
    rig.w.Model().setLoopStepIndex(2);
    rig.w.lstRecipe->setCurrentRow(selected);
    // click() does nothing on a disabled button, so the row has to be selected first; the
    // selection is what enables the moves.
    rig.w.findChild<QPushButton*>(button)->click();
    QStringList expected;
    for (int i = 0; i < order.size(); ++i) expected << QStringLiteral("Step %1: Text = %2").arg(i + 1).arg(order[i]);
    QCOMPARE(rig.Rows(), expected);
    QCOMPARE(rig.w.lstRecipe->currentRow(), selectedAfter);
    QCOMPARE(rig.w.Model().SelectedRow(), selectedAfter);
    // The loop-back list keeps its number.
    QCOMPARE(rig.w.cmbRecipeLoopStep->currentText(), QStringLiteral("3"));
  }

  void enableTable_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("running");
    // send/delete, top/up, down/bottom
    QTest::addColumn<QString>("moves");
    for (bool running : {false, true}) {
      const char* r = running ? ", running" : ", stopped";
      QTest::newRow(qPrintable(QString("none") + r)) << -1 << running << (running ? "000" : "000");
      // On the first row the moves up are off, on the last row the moves down. A running recipe
      // turns off all three groups whatever the selection is.
      QTest::newRow(qPrintable(QString("first") + r)) << 0 << running << (running ? "000" : "101");
      QTest::newRow(qPrintable(QString("middle") + r)) << 1 << running << (running ? "000" : "111");
      QTest::newRow(qPrintable(QString("last") + r)) << 2 << running << (running ? "000" : "110");
    }
  }
  void enableTable() {
    QFETCH(int, selected);
    QFETCH(bool, running);
    QFETCH(QString, moves);
    Rig rig;
    rig.TextSteps({"1", "2", "3"});
    if (running) rig.w.cmdRecipeRun->click();
    // Set after the run has started, so that the row under test is the one selected when the
    // buttons are refreshed. The explicit refresh makes the result independent of whether the
    // model reports the change.
    rig.w.Model().setSelectedRow(selected);
    rig.w.UpdateRecipeButtons();
    QCOMPARE(rig.w.Runner().Running(), running);
    const bool on = moves[0] == '1', up = moves[1] == '1', down = moves[2] == '1';
    QCOMPARE(rig.w.cmdRecipeSelectedItemSend->isEnabled(), on);
    QCOMPARE(rig.w.cmdRecipeSelectedItemDelete->isEnabled(), on);
    QCOMPARE(rig.w.cmdRecipeSelectedItemMoveTop->isEnabled(), up);
    QCOMPARE(rig.w.cmdRecipeSelectedItemMoveUp->isEnabled(), up);
    QCOMPARE(rig.w.cmdRecipeSelectedItemMoveDown->isEnabled(), down);
    QCOMPARE(rig.w.cmdRecipeSelectedItemMoveBottom->isEnabled(), down);
    // The casts give the list one element type. QVERIFY2 reports the object name, as the loop
    // would otherwise not tell which control was wrong.
    for (QWidget* c : {static_cast<QWidget*>(rig.w.cmdAddText), static_cast<QWidget*>(rig.w.txtAddDelay),
                       static_cast<QWidget*>(rig.w.cboAddByte), static_cast<QWidget*>(rig.w.lblAddByte),
                       static_cast<QWidget*>(rig.w.chkAddTextAppendCarriageReturn),
                       static_cast<QWidget*>(rig.w.cmdRecipeRun), static_cast<QWidget*>(rig.w.cmdRecipeOpen),
                       static_cast<QWidget*>(rig.w.lstRecipe), static_cast<QWidget*>(rig.w.cmdRecipeDelete)})
      QVERIFY2(c->isEnabled() == !running, qPrintable(c->objectName()));
    QCOMPARE(rig.w.cmdRecipeStop->isEnabled(), running);
    // These stay enabled during a run: saving, the loop setting, the two macro commands and Close
    // do not depend on the recipe standing still.
    for (QWidget* c : {static_cast<QWidget*>(rig.w.cmdRecipeSaveAs), static_cast<QWidget*>(rig.w.chkRecipeLoop),
                       static_cast<QWidget*>(rig.w.cmdRecipeAddMacroButton),
                       static_cast<QWidget*>(rig.w.cmdRecipeReplaceMacroButton), static_cast<QWidget*>(rig.w.cmdClose)})
      QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
    rig.w.UpdateContextMenu();
    // The menu differs from the button here. Its send command follows the selection alone and
    // stays enabled during a run, while cmdRecipeSelectedItemSend is then disabled.
    QCOMPARE(rig.w.mnuRecipeContextSendSelectedItem->isEnabled(), selected >= 0);
    QCOMPARE(rig.w.mnuRecipeContextSendRecipe->isEnabled(), !running);
  }

  void emptyRecipeDisablesTheStepCommands() {
    Rig rig;
    for (QPushButton* b : {rig.w.cmdRecipeDelete, rig.w.cmdRecipeSaveAs, rig.w.cmdRecipeSelectedItemSend,
                           rig.w.cmdRecipeSelectedItemDelete, rig.w.cmdRecipeSelectedItemMoveTop,
                           rig.w.cmdRecipeSelectedItemMoveBottom, rig.w.cmdRecipeStop})
      QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // The Run button is enabled even with no steps, whereas the menu's run command is not, so the
    // two must not be tied to one condition.
    QVERIFY(rig.w.cmdRecipeRun->isEnabled());
    rig.w.UpdateContextMenu();
    QVERIFY(!rig.w.mnuRecipeContextSendRecipe->isEnabled());
    QVERIFY(!rig.w.mnuRecipeContextDeleteSelectedItem->isEnabled());
  }

  void deleteSelectedStep_data() {
    QTest::addColumn<int>("loopEntry");
    QTest::addColumn<QString>("loopAfter");
    // Entry 3 is loop step 4. Deleting one of four steps leaves no number 4, so the box falls back
    // to "1". Loop step 2 still exists and keeps its number, though it now stands for the step
    // that moved up.
    QTest::newRow("loop 4 selected") << 3 << "1";
    QTest::newRow("loop 2 selected") << 1 << "2";
  }
  void deleteSelectedStep() {
    QFETCH(int, loopEntry);
    QFETCH(QString, loopAfter);
    Rig rig;
    rig.TextSteps({"a", "b", "c", "d"});
    rig.w.Model().setLoopStepIndex(loopEntry);
    rig.w.lstRecipe->setCurrentRow(1);
    rig.w.cmdRecipeSelectedItemDelete->click();
    QCOMPARE(rig.Rows(), QStringList({"Step 1: Text = a", "Step 2: Text = c", "Step 3: Text = d"}));
    // The selection keeps its row number, so it now rests on "c", which took the place of the
    // deleted "b".
    QCOMPARE(rig.w.lstRecipe->currentRow(), 1);
    QCOMPARE(rig.LoopEntries(), QStringList({"1", "2", "3"}));
    QCOMPARE(rig.w.cmbRecipeLoopStep->currentText(), loopAfter);
  }

  void deletingTheLastRowLeavesNoSelection() {
    Rig rig;
    rig.TextSteps({"a", "b"});
    rig.w.lstRecipe->setCurrentRow(1);
    rig.w.cmdRecipeSelectedItemDelete->click();
    QCOMPARE(rig.Rows(), QStringList("Step 1: Text = a"));
    // Row 1 no longer exists and the selection does not fall back to row 0. A second click on
    // Delete therefore can't remove a step that the user did not choose.
    QCOMPARE(rig.w.Model().SelectedRow(), -1);
    QVERIFY(rig.w.lstRecipe->selectedItems().isEmpty());
    QVERIFY(!rig.w.cmdRecipeSelectedItemDelete->isEnabled());
  }

  void deletingTheOnlyStep() {
    Rig rig;
    rig.TextSteps({"a"});
    rig.w.chkRecipeLoop->click();
    // No row is selected by hand: adding the step left it selected, or this click would do
    // nothing.
    rig.w.cmdRecipeSelectedItemDelete->click();
    QVERIFY(rig.Rows().isEmpty());
    QCOMPARE(rig.LoopEntries(), QStringList("N/A"));
    QCOMPARE(rig.w.cmbRecipeLoopStep->currentText(), QStringLiteral("N/A"));
    for (QPushButton* b : {rig.w.cmdRecipeDelete, rig.w.cmdRecipeSaveAs, rig.w.cmdRecipeSelectedItemSend,
                           rig.w.cmdRecipeSelectedItemDelete, rig.w.cmdRecipeSelectedItemMoveTop,
                           rig.w.cmdRecipeSelectedItemMoveDown})
      QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // The tick survives an empty recipe, but with no step to loop to the list beside it is
    // disabled again.
    QVERIFY(rig.w.chkRecipeLoop->isChecked());
    QVERIFY(!rig.w.cmbRecipeLoopStep->isEnabled());
  }

  void deleteKeyInTheList() {
    Rig rig;
    rig.TextSteps({"a", "b"});
    rig.ShowActive();
    rig.w.lstRecipe->setFocus();
    // With no selection the key has nothing to act on, and both steps must still be there.
    rig.w.Model().setSelectedRow(-1);
    QTest::keyClick(rig.w.lstRecipe, Qt::Key_Delete);
    QCOMPARE(rig.Rows().size(), 2);
    rig.w.lstRecipe->setCurrentRow(0);
    // Delete works with no modifier held; with Shift the key is left alone even though a row is
    // selected.
    QTest::keyClick(rig.w.lstRecipe, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(rig.Rows().size(), 2);
    QTest::keyClick(rig.w.lstRecipe, Qt::Key_Delete);
    QCOMPARE(rig.Rows(), QStringList("Step 1: Text = b"));
  }

  void dragAndDrop_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("order");
    QTest::newRow("row 0 below the last row") << "own" << "2341";
    QTest::newRow("text from outside") << "text" << "1234";
    QTest::newRow("a row of another list") << "other" << "1234";
  }
  void dragAndDrop() {
    QFETCH(QString, kind);
    QFETCH(QString, order);
    Rig rig;
    rig.TextSteps({"1", "2", "3", "4"});
    rig.ShowActive();
    rig.w.lstRecipe->setCurrentRow(0);
    // Declared outside the branch so that the list the drag came from still exists when the drop
    // is handled.
    clsRecipeStepList other;
    QMimeData* data = nullptr;
    if (kind == "own") {
      // The drag data is made directly, without a mouse drag, whose own event loop would block the
      // test. The test owns the data and deletes it at the end.
      data = rig.w.lstRecipe->BeginRowDrag();
    } else if (kind == "other") {
      other.addItem("x");
      other.setCurrentRow(0);
      data = other.BeginRowDrag();
    } else {
      data = new QMimeData;
      data->setText("1");
    }
    QWidget* vp = rig.w.lstRecipe->viewport();
    // Three pixels above the bottom of the list, which is far taller than its four rows, so the
    // point lies below the last of them.
    const QPoint at(10, vp->height() - 3);
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QCOMPARE(enter.isAccepted(), kind == "own");
    QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even where the drag was refused on entry, so the drop handler has to turn
    // foreign data away by itself.
    QApplication::sendEvent(vp, &drop);
    QStringList expected;
    for (int i = 0; i < order.size(); ++i) expected << QStringLiteral("Step %1: Text = %2").arg(i + 1).arg(order[i]);
    QCOMPARE(rig.Rows(), expected);
    // The moved step lands on row 3 and stays selected. A refused drop leaves the selection on row
    // 0.
    QCOMPARE(rig.w.lstRecipe->currentRow(), kind == "own" ? 3 : 0);
    delete data;
  }

  void listIndexFromY() {
    Rig rig;
    rig.TextSteps({"1", "2", "3"});
    rig.ShowActive();
    // The height comes from the laid out list, since it depends on font and style. One pixel past
    // it is in the second row, and ten heights are beyond the three rows and give the last index,
    // 2.
    const int h = rig.w.lstRecipe->visualItemRect(rig.w.lstRecipe->item(0)).height();
    QCOMPARE(rig.w.lstRecipe->ListIndexFromY(0), 0);
    QCOMPARE(rig.w.lstRecipe->ListIndexFromY(h + 1), 1);
    QCOMPARE(rig.w.lstRecipe->ListIndexFromY(h * 10), 2);
  }

  void sendSelectedStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QByteArray>("sent");
    // The letter before the colon chooses the kind of step and the rest is its value. This test
    // does not use TextSteps, so the carriage return setting is still on and "AT" is sent as three
    // bytes.
    QTest::newRow("text") << "t:AT" << QByteArray("AT\r");
    QTest::newRow("byte") << "b:1B" << QByteArray("\x1b");
    // A delay puts nothing on the channel, but with the port closed it raises the same warning as
    // the other kinds.
    QTest::newRow("delay") << "d:1" << QByteArray();
  }
  void sendSelectedStep() {
    QFETCH(QString, step);
    QFETCH(QByteArray, sent);
    Rig rig;
    const QString v = step.mid(2);
    if (step[0] == 't') rig.w.Model().AddTextStep(v, true);
    if (step[0] == 'b') rig.w.Model().AddByteStep(v, true);
    if (step[0] == 'd') rig.w.Model().AddDelayStep(v, true);
    rig.w.cmdRecipeSelectedItemSend->click();
    QCOMPARE(rig.channel.sent, sent);
    QCOMPARE(rig.w.Status(), QStringLiteral("Recipe Stopped"));
    // The second send goes through the context menu, so the button and the menu command are both
    // covered.
    rig.channel.open = false;
    rig.w.mnuRecipeContextSendSelectedItem->trigger();
    VERIFY_ONLY_BOX(rig.dialogs, Icon::Warning, "Recipe - Port Not Open - Tessaline",
                    "The port is not open.  The recipe item can not be sent.  Please open the port and try again.");
    // The channel gathers all that is sent, so the same value as before means that the refused
    // send added nothing.
    QCOMPARE(rig.channel.sent, sent);
  }

  void keysActOnlyWhileTheirButtonIsEnabled() {
    Rig rig;
    rig.ShowActive();
    rig.w.txtAddText->setFocus();
    // The recipe is empty and its save button disabled, so the key neither opens a dialog nor
    // types into the box.
    QTest::keyClick(rig.w.txtAddText, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(rig.dialogs.dialogTitles.isEmpty());
    QCOMPARE(rig.w.txtAddText->text(), QString());
    // Opening is allowed with an empty recipe. No file answer is queued, so the dialog appears and
    // counts as cancelled.
    QTest::keyClick(rig.w.txtAddText, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.dialogs.dialogTitles, QStringList("Open Recipe - Tessaline"));
    rig.TextSteps({"x"});
    // The key follows the state of its button, so the buttons are brought up to date with the new
    // step first.
    rig.w.UpdateRecipeButtons();
    QTest::keyClick(rig.w.txtAddText, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(rig.dialogs.dialogTitles.last(), QStringLiteral("Save Recipe As - Tessaline"));
    QCOMPARE(rig.dialogs.dialogFilters.last(), QStringLiteral("Recipe Files (*.tsr)|*.tsr|All Files (*.*)|*.*"));
    QTest::keyClick(rig.w.txtAddText, Qt::Key_F11);
    QVERIFY(rig.w.Runner().Running());
    // Sent to Close because it stays enabled during a run, while entry controls are disabled.
    // Ctrl+F11 must not stop the run; Shift+F11 does.
    QTest::keyClick(rig.w.cmdClose, Qt::Key_F11, Qt::ControlModifier);
    QVERIFY(rig.w.Runner().Running());
    QTest::keyClick(rig.w.cmdClose, Qt::Key_F11, Qt::ShiftModifier);
    QVERIFY(!rig.w.Runner().Running());
    rig.w.txtAddText->setText("abc");
    rig.w.txtAddText->setFocus();
    // Clears the selection, so that what is selected afterwards can only come from Ctrl+A.
    rig.w.txtAddText->deselect();
    QTest::keyClick(rig.w.txtAddText, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(rig.w.txtAddText->selectedText(), QStringLiteral("abc"));
    QTest::keyClick(rig.w.cmdClose, Qt::Key_Escape);
    QVERIFY(!rig.w.isVisible());
  }

  void saveAsThenOpen() {
    Rig rig;
    rig.w.Model().AddTextStep("AT", true);
    rig.w.Model().AddByteStep("0D", true);
    const QString path = rig.dir.filePath("r.tsr");
    rig.dialogs.fileAnswers << path;
    rig.w.cmdRecipeSaveAs->click();
    QVERIFY(QFile::exists(path));
    // A second window that gets no channel, log or macro buttons: opening a file works without
    // them. What it shows can only have come from the file.
    frmRecipeBuilder other;
    rig.dialogs.fileAnswers << path;
    other.cmdRecipeOpen->click();
    QCOMPARE(other.lstRecipe->count(), 2);
    QCOMPARE(other.lstRecipe->item(1)->text(), QStringLiteral("Step 2: Byte = 0x0D"));
    QVERIFY(other.cmdRecipeDelete->isEnabled());
    // Cancelled dialogs do nothing.
    rig.w.cmdRecipeOpen->click();
    QCOMPARE(rig.w.lstRecipe->count(), 2);
  }

  void addRecipeMacroButton() {
    Rig rig;
    rig.TextSteps({"AT"});
    QSignalSpy added(&rig.w, &frmRecipeBuilder::MacroButtonAdded);
    AnswerPrompt("Go", true);
    rig.w.cmdRecipeAddMacroButton->click();
    QCOMPARE(added.count(), 1);
    QCOMPARE(rig.macros->Size(), 1);
    QCOMPARE(rig.macros->ButtonType(0), QStringLiteral("recipe"));
    QCOMPARE(rig.macros->ButtonCaption(0), QStringLiteral("Go"));
    // The button stores the bare file name, numbered after the button's own index, and not the
    // whole path.
    QCOMPARE(rig.macros->ButtonData(0), QStringLiteral("Recipe0.xml"));
    QCOMPARE(Files(rig.dataFolder), QStringList("Recipe0.xml"));
    // Opens the written file in a fresh window, which proves its content and not just that it
    // exists.
    frmRecipeBuilder check;
    QVERIFY(check.RecipeOpen(rig.dataFolder + "Recipe0.xml", true, false));
    QCOMPARE(check.lstRecipe->item(0)->text(), QStringLiteral("Step 1: Text = AT"));
  }

  void replaceMacroButton() {
    Rig rig;
    rig.macros->AddTextButton("T0", "x");
    rig.macros->AddTextButton("T1", "y");
    rig.TextSteps({"AT"});
    QSignalSpy replaced(&rig.w, &frmRecipeBuilder::MacroButtonReplaced);
    QStringList offered;
    // Picks the second of the two buttons. The names offered are gathered before the choice is
    // made and checked once the click has returned.
    AnswerPrompt("New", true, 1, &offered);
    rig.w.cmdRecipeReplaceMacroButton->click();
    QCOMPARE(offered, QStringList({"T0", "T1"}));
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(replaced[0][0].toInt(), 1);
    QCOMPARE(rig.macros->ButtonType(1), QStringLiteral("recipe"));
    QCOMPARE(rig.macros->ButtonCaption(1), QStringLiteral("New"));
    QCOMPARE(rig.macros->ButtonType(0), QStringLiteral("text"));
    // The file takes the number of the replaced button, so it is Recipe1.xml although no
    // Recipe0.xml exists.
    QCOMPARE(Files(rig.dataFolder), QStringList("Recipe1.xml"));
  }

  void replaceWithNoButtonsActsAsAdd() {
    Rig rig;
    rig.TextSteps({"AT"});
    QSignalSpy added(&rig.w, &frmRecipeBuilder::MacroButtonAdded);
    QSignalSpy replaced(&rig.w, &frmRecipeBuilder::MacroButtonReplaced);
    // An empty caption is accepted and the button is still made.
    AnswerPrompt("", true);
    rig.w.cmdRecipeReplaceMacroButton->click();
    QCOMPARE(added.count(), 1);
    QCOMPARE(replaced.count(), 0);
    QCOMPARE(rig.macros->Size(), 1);
    QCOMPARE(rig.macros->ButtonCaption(0), QString());
    QCOMPARE(Files(rig.dataFolder), QStringList("Recipe0.xml"));
  }

  void macroCommandsThatWriteNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("hasSteps");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("dataFolder");
    QTest::addColumn<QString>("boxTitle");
    QTest::newRow("add, empty recipe") << "add" << false << true << true << "Recipe Is Empty - Tessaline";
    QTest::newRow("add cancelled") << "add" << true << false << true << QString();
    QTest::newRow("replace cancelled") << "replace" << true << false << true << QString();
    QTest::newRow("add, no data folder") << "add" << true << true << false << "Save Recipe Error - Tessaline";
    QTest::newRow("replace, no data folder") << "replace" << true << true << false
                                             << "Save Recipe Error - Tessaline";
  }
  void macroCommandsThatWriteNothing() {
    QFETCH(QString, command);
    QFETCH(bool, hasSteps);
    QFETCH(bool, ok);
    QFETCH(bool, dataFolder);
    QFETCH(QString, boxTitle);
    Rig rig;
    // Replace needs a button to replace; with none it would act as an add and the row would test
    // the wrong command.
    if (command == "replace") rig.macros->AddTextButton("T0", "x");
    const qint32 before = rig.macros->Size();
    if (hasSteps) rig.TextSteps({"AT"});
    if (!dataFolder) rig.w.setDataFolderProvider([] { return QString(); });
    const QString cwd = QDir::currentPath();
    // With no folder, a file name on its own would be written to the current directory. Making
    // that the temporary folder lets the check below catch such a file.
    QDir::setCurrent(rig.dir.path());
    QSignalSpy added(&rig.w, &frmRecipeBuilder::MacroButtonAdded);
    QSignalSpy replaced(&rig.w, &frmRecipeBuilder::MacroButtonReplaced);
    AnswerPrompt("Go", ok);
    (command == "add" ? rig.w.cmdRecipeAddMacroButton : rig.w.cmdRecipeReplaceMacroButton)->click();
    // Restored before the first check, because a failed check returns at once and would leave
    // later tests in a folder that has been deleted.
    QDir::setCurrent(cwd);
    QCOMPARE(added.count() + replaced.count(), 0);
    QCOMPARE(rig.macros->Size(), before);
    // The size would be the same after a replacement, so the type shows that the old button is
    // still in place.
    if (command == "replace") QCOMPARE(rig.macros->ButtonType(0), QStringLiteral("text"));
    QVERIFY(Files(rig.dataFolder).isEmpty());
    QVERIFY(Files(rig.dir.path()).isEmpty());
    if (boxTitle.isEmpty()) {
      QVERIFY(rig.dialogs.boxes.isEmpty());
    } else {
      QCOMPARE(rig.dialogs.boxes.size(), 1);
      QCOMPARE(rig.dialogs.boxes[0].title, boxTitle);
      if (!dataFolder) QVERIFY(rig.dialogs.boxes[0].text.endsWith("\r\n\r\nno data folder"));
    }
  }

  void promptsLayout() {
    // The prompts are built but not shown, so titles, sizes and positions must already be set by
    // their constructors.
    frmAddRecipeMacroButtonCaption add;
    QCOMPARE(add.windowTitle(), QStringLiteral("Add Recipe Macro Button Caption - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(add.size(), QSize(369, 106));
    QCOMPARE(add.txtButtonCaption->geometry(), QRect(104, 32, 257, 24));
    QCOMPARE(add.lblInstructions->text(), QStringLiteral("Please set the recipe macro buttons caption."));
    frmReplaceRecipeMacroButton rep;
    QCOMPARE(rep.windowTitle(), QStringLiteral("Replace Recipe Macro Button - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(rep.size(), QSize(473, 145));
    QCOMPARE(rep.cboButtonToReplace->geometry(), QRect(136, 40, 329, 24));
    QCOMPARE(rep.lblAddRecipeCaption->text(), QStringLiteral("New Button Caption:"));
  }

  void closeOnlyHidesAndTheRunGoesOn() {
    Rig rig;
    rig.TextSteps({"a"});
    // Looping keeps the run from ending after its one step, so it is still going once the window
    // is closed.
    rig.w.Model().setLoop(true);
    rig.ShowActive();
    QStringList statuses;
    connect(&rig.w, &frmRecipeBuilder::RecipeStatusUpdated, [&](const QString& s) { statuses << s; });
    rig.w.cmdRecipeRun->click();
    rig.w.close();
    QVERIFY(!rig.w.isVisible());
    // The run is driven by the test clock and not by real time. Each of the three advances sends
    // the step once more, which gives "aaa" with the window hidden.
    rig.clock.Advance(3);
    QCOMPARE(rig.channel.sent, QByteArray("aaa"));
    QVERIFY(rig.w.Runner().Running());
    // A lower bound, so that extra status reports do not break the test.
    QVERIFY(statuses.size() >= 4);
    rig.w.show();
    QCOMPARE(rig.w.sbrPanel1->text(), QStringLiteral("Running Recipe Step 1: Text = a"));
  }

  // Runs on the offscreen platform and, registered a second time, under
  // Xvfb; writes the picture into the build folder's test output and
  // checks the drawn window against the layout table.
  void screenshotOfABuilder() {
    Rig rig;
    rig.w.txtAddText->setText("AT");
    rig.w.cmdAddText->click();
    rig.w.txtAddDelay->setText("2.000");
    rig.w.cmdAddDelay->click();
    rig.w.cboAddByte->setCurrentIndex(3);
    rig.w.cmdAddByte->click();
    rig.w.chkRecipeLoop->click();
    rig.w.lstRecipe->setCurrentRow(1);
    rig.ShowActive();
    QCOMPARE(rig.w.size(), QSize(632, 545));
    QCOMPARE(rig.w.fmeRecipe->geometry(), QRect(8, 136, 617, 345));
    QCOMPARE(rig.w.cmdClose->geometry(), QRect(536, 488, 89, 25));
    QCOMPARE(rig.w.sbrStatus->geometry(), QRect(0, 520, 632, 25));
    // The list's place in the window is the sum of two table rows: the frame at 120 and 2040 twips
    // is 8 and 136 pixels, and the list at 240 and 840 inside it is 16 and 56, which makes 24 and
    // 192.
    QCOMPARE(rig.w.lstRecipe->mapTo(&rig.w, QPoint(0, 0)), QPoint(8 + 16, 136 + 56));
    QVERIFY(rig.w.sbrPanel1->isVisible());
    QCOMPARE(rig.w.sbrPanel1->text(), QStringLiteral("Recipe Stopped"));
    const QImage shot = rig.w.grab().toImage();
    QVERIFY(!shot.isNull());
    // grab() returns device pixels, so the size is divided by the ratio to match the layout on a
    // scaled screen.
    QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(632, 545));
    const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(dir);
    // Each platform has its own file name, so the second registered run does not overwrite the
    // picture of the first.
    const QString name = QGuiApplication::platformName() == QLatin1String("xcb")
                             ? QStringLiteral("recipe-builder-xvfb.png")
                             : QStringLiteral("recipe-builder.png");
    QVERIFY(shot.save(dir + QLatin1Char('/') + name));
  }

  void activationCausedByItsHandlerRaisesNothing() {
    Rig rig;
    // Shown before the handler is connected, so that the activation caused by showing the window
    // is not counted.
    rig.ShowActive();
    int raised = 0;
    connect(&rig.w, &frmRecipeBuilder::Activated, [&] {
      ++raised;
      // Sends the same event from inside the handler. Without a guard in the window this would
      // raise Activated again and recurse without end.
      QEvent again(QEvent::ActivationChange);
      QApplication::sendEvent(&rig.w, &again);
    });
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&rig.w, &activation);
    QCOMPARE(raised, 1);
    // The flag is cleared when the activation ends.
    QApplication::sendEvent(&rig.w, &activation);
    QCOMPARE(raised, 2);
  }

  // Builds its own clock, dialogs and channel, since Rig would bring a second window. The commands
  // go through the host, and the results are read both from it and from the window it wraps.
  void hostIsTheTerminalsBuilder() {
    clsTestClock clock;
    clsScriptedDialogService dialogs;
    clsRecipeTestChannel channel;
    frmRecipeBuilderHost host;
    host.setIOChannelObj(&channel);
    host.setCaption("Terminal Recipe Builder - x");
    QCOMPARE(host.Window()->windowTitle(), QStringLiteral("Terminal Recipe Builder - x"));
    QSignalSpy updated(&host, &IRecipeBuilder::RecipeButtonsUpdated);
    QSignalSpy status(&host, &IRecipeBuilder::RecipeStatusUpdated);
    host.Builder()->Model().AddTextStep("a", true);
    host.cmdRun_Click();
    QVERIFY(updated.count() > 0);
    QVERIFY(!host.RecipeRunEnabled() && !host.RecipeOpenEnabled() && host.RecipeStopEnabled());
    // The host passes on the status text of its window. The "(CR)" is there because the carriage
    // return setting was left on.
    QCOMPARE(status.last()[0].toString(), QStringLiteral("Running Recipe Step 1: Text = a(CR)"));
    host.setHalt(true);
    QVERIFY(host.Builder()->Runner().Halt());
    host.cmdStop_Click();
    QVERIFY(host.RecipeRunEnabled() && host.RecipeOpenEnabled() && !host.RecipeStopEnabled());
    host.Builder()->setMacroButtonCommandsVisible(false);
    // isHidden() and not !isVisible(): the window is never shown here, so no child would count as
    // visible, whether or not the setting worked.
    QVERIFY(host.Builder()->cmdRecipeAddMacroButton->isHidden());
    QVERIFY(host.Builder()->cmdRecipeReplaceMacroButton->isHidden());
    host.Unload();
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_frmRecipeBuilder)
#include "tst_frmRecipeBuilder.moc"
