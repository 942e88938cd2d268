// The add-macro-button dialog offscreen with the real macro-button list:
// the text button's refusals and Enter, the recipe button's copy into the
// numbered file, its refusals, and the dialog's closing and keys.
#include "common/modDialogs.h"
#include "terminal/IAddMacroButton.h"
#include "terminaltools/clsMacroButtons.h"
#include "terminaltools/clsRecipeModel.h"
#include "terminaltools/frmAddMacroButton.h"
#include "terminaltools/frmAddMacroButtonHost.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Icon = IDialogService::Icon;

const QString NoTextText = QStringLiteral("The macro button text is empty.  It will not be added to the terminal.");
const QString InvalidText = QStringLiteral(
    "The string \"(CR)\" was found in the text.  This is the only character sequence that is not allowed embedded "
    "in a text macro button.  If you need to send this string use a recipe to send the bytes individually.");
const QString RecipeErrorText = QStringLiteral(
    "There was an error while validating the recipe file.  The file may have been moved, may be in an incorrect "
    "format, or may contain invalid data.  Please check that the file exists and it is in the correct format.");

// The real macro-button list and the real dialog work on a temporary folder, and only the message
// and file dialogs are scripted. The folder is declared first, so it is removed after everything
// that uses it.
struct Rig {
  QTemporaryDir dir;
  clsScriptedDialogService dialogs;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  std::shared_ptr<clsMacroButtons> macros;
  frmAddMacroButton w;
  QString dataFolder;

  Rig() {
    // The trailing slash matters: file names are joined to this folder by plain concatenation.
    dataFolder = dir.filePath(QStringLiteral("data/"));
    QDir().mkpath(dataFolder);
    macros = std::make_shared<clsMacroButtons>(dataFolder, ShippedSystemFile(clsMacroButtons::TemplateName), log);
    w.setMacroButtonsObj(macros);
    w.setErrorLogObj(log);
    // Asks for the folder at each call instead of copying it, and a test can replace the provider
    // to take the folder away.
    w.setDataFolderProvider([this] { return dataFolder; });
    w.setRecipeTemplateFileName(ShippedSystemFile(clsRecipeModel::TemplateName));
    // Loaded last, once the list, log, folder and template are all set.
    w.Form_Load();
  }
  // A recipe file of text steps, outside the data folder.
  QString RecipeFile(const QStringList& texts) {
    clsRecipeModel m;
    m.setTemplateFileName(ShippedSystemFile(clsRecipeModel::TemplateName));
    m.setAppendCarriageReturn(false);
    for (const QString& t : texts) m.AddTextStep(t, true);
    // The path is the same at every call, so a second call overwrites the first recipe. The copy
    // test relies on that.
    const QString path = dir.filePath(QStringLiteral("chosen.tsr"));
    m.RecipeSave(path, true);
    return path;
  }
  QStringList StepsOf(const QString& path) {
    clsRecipeModel m;
    m.setTemplateFileName(ShippedSystemFile(clsRecipeModel::TemplateName));
    // The marker keeps a file that does not open from passing for a recipe without steps, whose
    // list would be empty.
    if (!m.RecipeOpen(path, true, false)) return {QStringLiteral("<not a recipe>")};
    return m.Rows();
  }
  void ShowActive() {
    w.show();
    w.activateWindow();
    // Focus and key checks need an active window. A failure here returns from this helper only,
    // not from the test.
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }
};
}  // namespace

// Each test has its own dialog and an empty list. Tests that depend on focus or keys show the
// window first; the others click the buttons of a dialog that was never shown.
class tst_frmAddMacroButton : public QObject {
  Q_OBJECT
 private slots:
  void textButtonsAreAddedOrRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("appendCr");
    QTest::addColumn<QString>("stored");  // empty: refused
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("empty") << "" << true << "" << "No Text Entered - Tessaline" << NoTextText;
    QTest::newRow("(CR) inside") << "A(CR)B" << false << "" << "Invalid Text - Tessaline" << InvalidText;
    // Refused although the append box would store the same ending: the check looks at the typed
    // text, before "(CR)" is added to it.
    QTest::newRow("(CR) typed at the end") << "AT(CR)" << true << "" << "Invalid Text - Tessaline" << InvalidText;
    // The search for "(CR)" is case-sensitive, so this text is stored as it stands.
    QTest::newRow("lower-case (cr) passes") << "at(cr)" << false << "at(cr)" << "" << "";
    QTest::newRow("carriage return appended") << "AT" << true << "AT(CR)" << "" << "";
    QTest::newRow("plain") << "ATZ" << false << "ATZ" << "" << "";
  }
  void textButtonsAreAddedOrRefused() {
    QFETCH(QString, text);
    QFETCH(bool, appendCr);
    QFETCH(QString, stored);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    Rig rig;
    rig.ShowActive();
    QSignalSpy added(&rig.w, &frmAddMacroButton::ButtonAdded);
    rig.w.txtAddText->setText(text);
    rig.w.chkAddTextAppendCr->setChecked(appendCr);
    rig.w.cmdAddText->click();
    // An empty stored value picks the refusal branch, so the row needs no extra column to say so.
    if (stored.isEmpty()) {
      VERIFY_ONLY_BOX(rig.dialogs, Icon::Information, boxTitle, boxText);
      QCOMPARE(rig.macros->Size(), 0);
      QCOMPARE(added.count(), 0);
      // After a refusal the focus is in the text box with the whole entry selected, ready to be
      // typed over.
      QCOMPARE(rig.w.focusWidget(), rig.w.txtAddText);
      QCOMPARE(rig.w.txtAddText->selectedText(), text);
    } else {
      QVERIFY(rig.dialogs.boxes.isEmpty());
      QCOMPARE(rig.macros->Size(), 1);
      QCOMPARE(rig.macros->ButtonType(0), QStringLiteral("text"));
      // Caption and data are the same string for a text button, with an appended carriage return
      // kept as the visible "(CR)".
      QCOMPARE(rig.macros->ButtonCaption(0), stored);
      QCOMPARE(rig.macros->ButtonData(0), stored);
      QCOMPARE(added.count(), 1);
      QCOMPARE(rig.w.txtAddText->text(), text);  // the entry stays for the next add
    }
  }

  void enterAddsAndLeavesTheTextSelected() {
    Rig rig;
    rig.ShowActive();
    QSignalSpy added(&rig.w, &frmAddMacroButton::ButtonAdded);
    rig.w.txtAddText->setFocus();
    QTest::keyClicks(rig.w.txtAddText, QStringLiteral("RST"));
    // The append box is not touched in this test, so the "(CR)" below comes from its setting at
    // load.
    QTest::keyClick(rig.w.txtAddText, Qt::Key_Return);
    QCOMPARE(added.count(), 1);
    QCOMPARE(rig.macros->ButtonCaption(0), QStringLiteral("RST(CR)"));
    // The stored "(CR)" becomes a real carriage return only when the data is read for sending.
    QCOMPARE(rig.macros->ButtonTextData(0), QStringLiteral("RST\r"));
    QCOMPARE(rig.w.txtAddText->text(), QStringLiteral("RST"));
    QCOMPARE(rig.w.txtAddText->selectedText(), QStringLiteral("RST"));
    // Typing now replaces the entry.
    QTest::keyClicks(rig.w.txtAddText, QStringLiteral("Z"));
    QCOMPARE(rig.w.txtAddText->text(), QStringLiteral("Z"));
  }

  void aRecipeIsCopiedIntoTheNextNumberedFile() {
    Rig rig;
    // Three text buttons take places 0 to 2, so the recipe lands at index 3 and its file is
    // Recipe3.xml. The number follows the place in the whole list, not the count of recipes.
    for (const char* c : {"a", "b", "c"}) rig.macros->AddTextButton(QString::fromLatin1(c), QString::fromLatin1(c));
    const QString chosen = rig.RecipeFile({QStringLiteral("one"), QStringLiteral("two")});
    const QStringList steps = rig.StepsOf(chosen);
    // Guards the comparison below: the marker for an unreadable file has one entry, so two
    // unreadable files can't pass as equal copies.
    QCOMPARE(steps.size(), 2);
    QSignalSpy added(&rig.w, &frmAddMacroButton::ButtonAdded);
    rig.w.txtAddRecipeCaption->setText(QStringLiteral("Ramp"));
    rig.w.txtAddRecipeFileName->setText(chosen);
    rig.w.cmdAddRecipe->click();
    QVERIFY(rig.dialogs.boxes.isEmpty());
    QCOMPARE(added.count(), 1);
    QCOMPARE(rig.macros->Size(), 4);
    QCOMPARE(rig.macros->ButtonType(3), QStringLiteral("recipe"));
    QCOMPARE(rig.macros->ButtonCaption(3), QStringLiteral("Ramp"));
    // The button keeps the bare file name; the data folder has to be put in front to open it.
    QCOMPARE(rig.macros->ButtonData(3), QStringLiteral("Recipe3.xml"));
    QCOMPARE(rig.StepsOf(rig.dataFolder + QStringLiteral("Recipe3.xml")), steps);
    // A copy: a later change to the chosen file does not reach the button.
    rig.RecipeFile({QStringLiteral("other")});
    QCOMPARE(rig.StepsOf(rig.dataFolder + QStringLiteral("Recipe3.xml")), steps);
  }

  void anEmptyCaptionIsAccepted() {
    Rig rig;
    rig.w.txtAddRecipeFileName->setText(rig.RecipeFile({QStringLiteral("x")}));
    rig.w.cmdAddRecipe->click();
    QVERIFY(rig.dialogs.boxes.isEmpty());
    QCOMPARE(rig.macros->Size(), 1);
    QCOMPARE(rig.macros->ButtonCaption(0), QString());
    // The list was empty, so numbering starts at 0.
    QVERIFY(QFile::exists(rig.dataFolder + QStringLiteral("Recipe0.xml")));
  }

  void aBadRecipeFileAddsNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("not a recipe") << "garbage";
    QTest::newRow("a recipe without steps") << "empty";
    QTest::newRow("no data folder") << "nofolder";
  }
  void aBadRecipeFileAddsNothing() {
    QFETCH(QString, kind);
    Rig rig;
    // Nothing has been written to this new folder yet, so the "missing" row uses the path as it
    // is.
    QString path = rig.dir.filePath(QStringLiteral("chosen.tsr"));
    if (kind == "garbage") QVERIFY(WriteFile(path, "this is no recipe\n"));
    // Saves a model without steps: a proper recipe file that is still refused.
    if (kind == "empty") path = rig.RecipeFile({});
    if (kind == "nofolder") {
      path = rig.RecipeFile({QStringLiteral("x")});
      // The recipe itself is good in this row, so the missing folder is the only reason to refuse
      // it.
      rig.w.setDataFolderProvider([] { return QString(); });
    }
    QSignalSpy added(&rig.w, &frmAddMacroButton::ButtonAdded);
    rig.w.txtAddRecipeCaption->setText(QStringLiteral("Ramp"));
    rig.w.txtAddRecipeFileName->setText(path);
    // With an empty folder name the copy would get a relative path and land in the current
    // directory. Comparing the listing before and after the click catches that.
    const QStringList before = QDir::current().entryList(QDir::Files);
    rig.w.cmdAddRecipe->click();
    // All four causes lead to this one box.
    VERIFY_ONLY_BOX(rig.dialogs, Icon::Warning, "Recipe File Error - Tessaline", RecipeErrorText);
    QCOMPARE(rig.macros->Size(), 0);
    QCOMPARE(added.count(), 0);
    // A refused recipe must not leave a numbered file behind.
    QCOMPARE(Files(rig.dataFolder), QStringList());
    QCOMPARE(QDir::current().entryList(QDir::Files), before);
    QCOMPARE(rig.w.txtAddRecipeFileName->text(), path);
  }

  void browsePutsTheChosenFileInTheBox() {
    Rig rig;
    const QString chosen = rig.RecipeFile({QStringLiteral("x")});
    // Only one answer is queued, so the second click finds none and counts as cancelled.
    rig.dialogs.fileAnswers << chosen;
    rig.w.cmdAddRecipeBrowse->click();
    QCOMPARE(rig.dialogs.dialogTitles, QStringList({"Open Recipe - Tessaline"}));
    QCOMPARE(rig.w.txtAddRecipeFileName->text(), chosen);
    rig.w.cmdAddRecipeBrowse->click();  // cancelled: the box keeps its name
    QCOMPARE(rig.w.txtAddRecipeFileName->text(), chosen);
    // Cancelling is an ordinary outcome and must not be logged as an error of the browse handler.
    QVERIFY(!LogLines(rig.log).join('\n').contains(QStringLiteral("cmdAddRecipeBrowse_Click")));
  }

  void closeEscAndTheCloseBoxOnlyHide_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Close") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
  }
  void closeEscAndTheCloseBoxOnlyHide() {
    QFETCH(int, how);
    Rig rig;
    rig.ShowActive();
    rig.w.txtAddText->setText(QStringLiteral("kept"));
    if (how == 0) rig.w.cmdClose->click();
    if (how == 1) QTest::keyClick(rig.w.txtAddText, Qt::Key_Escape);
    if (how == 2) rig.w.close();
    QVERIFY(rig.w.isHidden());
    // Showing the same dialog again with its text in place proves it was hidden, not reset or
    // destroyed.
    rig.ShowActive();
    QCOMPARE(rig.w.txtAddText->text(), QStringLiteral("kept"));
  }

  void ctrlAAndFocusSelectAll() {
    Rig rig;
    rig.ShowActive();
    rig.w.txtAddRecipeCaption->setText(QStringLiteral("caption"));
    rig.w.txtAddRecipeFileName->setText(QStringLiteral("file"));
    rig.w.txtAddRecipeCaption->setFocus();
    // Waits for the selection, since it may follow the focus change only once events are
    // processed.
    QTRY_COMPARE(rig.w.txtAddRecipeCaption->selectedText(), QStringLiteral("caption"));
    // Clears what the focus selected, so the next check can only pass through Ctrl+A.
    rig.w.txtAddRecipeCaption->deselect();
    QTest::keyClick(rig.w.txtAddRecipeCaption, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(rig.w.txtAddRecipeCaption->selectedText(), QStringLiteral("caption"));
    QTest::keyClick(&rig.w, Qt::Key_Tab);
    // Also pins the tab order, from the caption to the file name, and reaching a box by Tab
    // selects its text as well.
    QTRY_COMPARE(rig.w.focusWidget(), rig.w.txtAddRecipeFileName);
    QCOMPARE(rig.w.txtAddRecipeFileName->selectedText(), QStringLiteral("file"));
  }

  void theHostIsTheTerminalsDialog() {
    QTemporaryDir dir;
    clsScriptedDialogService dialogs;
    frmAddMacroButtonHost host;
    // From here the calls go through the interface, as the terminal's do; the host itself is used
    // only to reach the controls.
    IAddMacroButton& i = host;
    auto macros = std::make_shared<clsMacroButtons>(dir.path() + QStringLiteral("/"),
                                                    ShippedSystemFile(clsMacroButtons::TemplateName));
    i.setMacroButtonsObj(macros);
    i.setErrorLogObj(std::make_shared<clsErrorLog>());
    i.Load();
    QCOMPARE(i.Window(), static_cast<QWidget*>(host.Dialog()));
    QCOMPARE(i.Window()->windowTitle(), QStringLiteral("Add Macro Button - Tessaline - Norvane Devices, Inc."));
    QVERIFY(!i.Window()->windowIcon().isNull());
    // Listens on the interface, so a count of 1 means the host passed on the signal of its dialog.
    QSignalSpy added(&i, &IAddMacroButton::ButtonAdded);
    host.Dialog()->txtAddText->setText(QStringLiteral("x"));
    host.Dialog()->cmdAddText->click();
    QCOMPARE(added.count(), 1);
    // Must come before the count: until then the dialog shares the list, and afterwards the local
    // pointer is the only owner.
    i.Unload();
    // The dialog let go of the list.
    QCOMPARE(macros.use_count(), 1);
  }

 private:
  static QStringList Files(const QString& folder) {
    // Only recipe copies are listed, so other files in the data folder don't disturb the check.
    return QDir(folder).entryList({"Recipe*.xml"}, QDir::Files, QDir::Name);
  }
};

// The dialog is a real widget, so this test needs the full application object.
QTEST_MAIN(tst_frmAddMacroButton)
#include "tst_frmAddMacroButton.moc"
