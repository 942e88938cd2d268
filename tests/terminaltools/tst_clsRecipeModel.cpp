// The recipe model: steps added by their rules with their boxes, the
// loop-back list, and recipe files read and written by element position.
#include "common/modDialogs.h"
#include "terminaltools/clsRecipeModel.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {
using Icon = IDialogService::Icon;
using Steps = QList<QPair<QString, QString>>;

// A recipe file in the shape the template gives, with names of its own.
QByteArray RecipeXml(const QString& loop, const QString& loopStep, const Steps& steps) {
  // The reader goes by position: the first child of the root is the loop flag, the second the
  // loop-back step, and each further child a step with its type and value. Nothing is escaped, so
  // values passed in must be free of markup characters.
  QString x = QStringLiteral("<?xml version=\"1.0\"?>\n<r>\n <l>%1</l>\n <n>%2</n>\n").arg(loop, loopStep);
  for (const auto& s : steps) x += QStringLiteral(" <s><t>%1</t><v>%2</v></s>\n").arg(s.first, s.second);
  return (x + QStringLiteral("</r>\n")).toUtf8();
}

// A model with its log, template and temporary folder. The model is never handed the dialog
// service; the boxes it raises are simply read from there. The service stands before the model, so
// it exists for the model's whole life.
struct Rig {
  QTemporaryDir dir;
  clsScriptedDialogService dialogs;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsRecipeModel model;
  Rig() {
    model.setErrorLogObj(log);
    // Tests that need another template set their own name after this one.
    model.setTemplateFileName(ShippedSystemFile(clsRecipeModel::TemplateName));
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString Write(const QString& name, const QByteArray& xml) const {
    const QString p = Path(name);
    // An empty path means the write failed, and opening it then makes the calling test fail.
    return WriteFile(p, xml) ? p : QString();
  }
  // Titles in the order the boxes appeared, for tests where several may follow one another.
  QStringList BoxTitles() const {
    QStringList t;
    for (const auto& b : dialogs.boxes) t << b.title;
    return t;
  }
};

const QString LoadFailureText = QStringLiteral(
    "There was an error opening the recipe file.  The file may have been moved or may be in an incorrect format.  "
    "Please check that the file exists and it is in the correct format.");
}  // namespace

// Each test puts a model into a known state, calls one operation and compares the rows, the loop
// settings, the boxes and the log. A refusal comes back as false; the quiet flag silences the box
// and leaves the log lines of a file read unchanged, which is why many tests run both ways. Steps
// must pass the same rules whether typed or read from a file, and a failed save must leave the
// target file as it was.
class tst_clsRecipeModel : public QObject {
  Q_OBJECT
 private slots:
  void moveAndDeleteSteps_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("loop");
    const QStringList four{"1", "2", "3", "4"};
    // The target is the index after the step has been taken out: moving a to 2 turns abcd into bcd
    // and then bcad.
    QTest::newRow("move down") << "move" << 0 << 2 << "bcad" << 3 << four;
    // The selection is a row number and does not follow the step: row 3 stays selected though it
    // now holds c and not d.
    QTest::newRow("move up") << "move" << 3 << 1 << "adbc" << 3 << four;
    QTest::newRow("move to itself") << "move" << 2 << 2 << "abcd" << 3 << four;
    // Four steps have indexes 0 to 3, so a target of 4 is refused instead of meaning the end.
    QTest::newRow("move outside") << "move" << 1 << 4 << "abcd" << 3 << four;
    QTest::newRow("delete the selected last") << "delete" << 3 << 0 << "abc" << -1 << QStringList{"1", "2", "3"};
    // Row 3 vanishes when the list shrinks to three rows, so the selection is cleared even though
    // the step that was selected is still there as row 2.
    QTest::newRow("delete before the selected last") << "delete" << 0 << 0 << "bcd" << -1 << QStringList{"1", "2", "3"};
    QTest::newRow("delete outside") << "delete" << -1 << 0 << "abcd" << 3 << four;
  }
  void moveAndDeleteSteps() {
    QFETCH(QString, op);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, order);
    QFETCH(int, selected);
    QFETCH(QStringList, loop);
    clsRecipeModel m;
    // With the carriage return off, each step sends one letter and the order can be read as a
    // short word.
    m.setAppendCarriageReturn(false);
    // Each add selects its new row, so every case starts with row 3 selected.
    for (const char* t : {"a", "b", "c", "d"}) QVERIFY(m.AddTextStep(t, true));
    if (op == "move")
      m.MoveStep(a, b);
    else
      m.DeleteStep(a);
    QString got;
    for (const RecipeStep& st : m.Steps()) got += st.SendText;
    QCOMPARE(got, order);
    QCOMPARE(m.SelectedRow(), selected);
    // The loop-back list is numbered from one and must always match the number of steps.
    QCOMPARE(m.LoopStepEntries(), loop);
  }

  // An empty recipe has no step to loop back to, so the list holds the single entry N/A and is
  // never empty.
  void startsEmptyWithCarriageReturnOn() {
    clsRecipeModel m;
    QCOMPARE(m.StepCount(), 0);
    QCOMPARE(m.LoopStepEntries(), QStringList{"N/A"});
    QCOMPARE(m.LoopStepText(), QStringLiteral("N/A"));
    QVERIFY(!m.Loop());
    QVERIFY(m.AppendCarriageReturn());
    QCOMPARE(m.SelectedRow(), -1);
  }

  void loopBackListGrowsWithTheSteps() {
    Rig r;
    // The spies are attached before the first add, since that add already swaps the N/A entry for
    // 1.
    QSignalSpy entries(&r.model, &clsRecipeModel::LoopStepEntriesChanged);
    QSignalSpy added(&r.model, &clsRecipeModel::StepAdded);
    QVERIFY(r.model.AddTextStep(QStringLiteral("HELLO"), false));
    QCOMPARE(r.model.LoopStepEntries(), QStringList{"1"});
    QCOMPARE(r.model.LoopStepIndex(), 0);
    QVERIFY(r.model.AddDelayStep(QStringLiteral("1.000"), false));
    QVERIFY(r.model.AddByteStep(QStringLiteral("1B"), false));
    QCOMPARE(r.model.LoopStepEntries(), (QStringList{"1", "2", "3"}));
    // Adding steps extends the list but must not move a loop-back step that is already chosen.
    QCOMPARE(r.model.LoopStepIndex(), 0);
    QCOMPARE(r.model.Rows(), (QStringList{"Step 1: Text = HELLO(CR)", "Step 2: Delay = 1.000", "Step 3: Byte = 0x1B"}));
    QCOMPARE(r.model.SelectedRow(), 2);
    QCOMPARE(r.model.Steps().at(0).SendText, QStringLiteral("HELLO\r"));
    // One signal of each kind for each of the three adds.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(added.size(), 3);
    QVERIFY(r.dialogs.boxes.isEmpty());

    // With index 2 chosen, clearing the recipe has to pull the index back to 0, the only entry
    // left.
    r.model.setLoopStepIndex(2);
    r.model.DeleteAllSteps();
    QCOMPARE(r.model.StepCount(), 0);
    QCOMPARE(r.model.LoopStepEntries(), QStringList{"N/A"});
    QCOMPARE(r.model.LoopStepIndex(), 0);
    QCOMPARE(r.model.SelectedRow(), -1);
  }

  // Each refused text is paired with the full title and message, so a change of wording in the
  // model needs the same change here.
  void addRefusalShowsItsBox_data() {
    QTest::addColumn<int>("kind");  // 0 text, 1 delay, 2 byte
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty text") << 0 << "" << "No Recipe Text Entered - Tessaline"
                                << "The text is empty.  It will not be added to the recipe.";
    QTest::newRow("marker in text")
        << 0 << "A(CR)" << "Invalid Recipe Text Step - Tessaline"
        << "The string \"(CR)\" was found in the text.  This is the only character sequence that is not allowed "
           "embedded in a recipe text step.  If you need to send this string use byte steps to send each character "
           "individually.";
    QTest::newRow("delay letters") << 1 << "abc" << "Recipe Delay Not A Number - Tessaline"
                                   << "The delay is not a number.  It will not be added to the recipe.";
    QTest::newRow("delay empty") << 1 << "" << "Recipe Delay Not A Number - Tessaline"
                                 << "The delay is not a number.  It will not be added to the recipe.";
    QTest::newRow("delay comma") << 1 << "1,5" << "Recipe Delay Not A Number - Tessaline"
                                 << "The delay is not a number.  It will not be added to the recipe.";
    // One value just below the range, one at zero and one just above.
    for (const char* d : {"0.0009", "0", "36000.5"})
      QTest::newRow(qPrintable(QStringLiteral("delay %1").arg(d)))
          << 1 << d << "Recipe Delay Out Of Range - Tessaline"
          << "The delay is not in the available range of 0.001 to 36000.  It will not be added to the recipe.";
    QTest::newRow("byte") << 2 << "0x0A" << "Recipe Byte Invalid Or Out Of Range - Tessaline"
                          << "The byte is invalid or not in the available range of 0x00 to 0xFF.  It will not be "
                             "added to the recipe.";
  }
  void addRefusalShowsItsBox() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    // The refusal is the same with and without the quiet flag; only the box may differ.
    for (bool quiet : {false, true}) {
      Rig r;
      // The box reads the same on a desktop whose decimal point is a comma.
      const QLocale saved;
      // The message prints 0.001, which a number formatted by this locale would turn into 0,001.
      QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
      const bool ok = kind == 0   ? r.model.AddTextStep(text, quiet)
                      : kind == 1 ? r.model.AddDelayStep(text, quiet)
                                  : r.model.AddByteStep(text, quiet);
      // The locale goes back before the first check, because a failed check leaves the test at
      // once and would pass French on to the tests after it.
      QLocale::setDefault(saved);
      QVERIFY(!ok);
      // A refused step must leave both the recipe and the loop-back list as they were.
      QCOMPARE(r.model.StepCount(), 0);
      QCOMPARE(r.model.LoopStepEntries(), QStringList{"N/A"});
      if (quiet) {
        QVERIFY(r.dialogs.boxes.isEmpty());
        continue;
      }
      QCOMPARE(r.dialogs.boxes.size(), 1);
      QCOMPARE(r.dialogs.boxes[0].icon, Icon::Information);
      QTEST(r.dialogs.boxes[0].title, "title");
      QTEST(r.dialogs.boxes[0].text, "message");
    }
  }

  // Each row gives a file and the full state expected after opening it in an empty model. The
  // append setting starts on, so true in that column can also mean that no text step changed it.
  // The result is false when the model ends up without a step from the file, even if the file
  // itself could be read.
  void openFixtures_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("appendCr");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("loopText");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("result");
    const QString badText = QStringLiteral("Empty Recipe Text String - Tessaline");
    // A marker at the end is read as the append setting: it is taken off, the rest goes through
    // the text rule and the row shows it again.
    QTest::newRow("(CR) at the end") << RecipeXml("False", "1", {{"text", "AB(CR)"}})
                                     << QStringList{"Step 1: Text = AB(CR)"} << true << false << "1" << QStringList{}
                                     << QStringList{} << true;
    // The text does not end in the marker, so the append setting goes off before the step is
    // refused. The refusal does not undo that.
    QTest::newRow("(CR) in the middle")
        << RecipeXml("False", "1", {{"text", "A(CR)B"}}) << QStringList{} << false << false << "N/A"
        << QStringList{badText} << QStringList{"frmRecipeBuilder: OpenRecipe - Bad Text: A(CR)B"} << false;
    // Taking off the marker leaves an empty text, so the step is refused and the log line ends
    // with nothing after the colon.
    QTest::newRow("(CR) alone") << RecipeXml("False", "1", {{"text", "(CR)"}}) << QStringList{} << true << false
                                << "N/A" << QStringList{badText}
                                << QStringList{"frmRecipeBuilder: OpenRecipe - Bad Text: "} << false;
    // Two markers are not reduced to one: the append setting goes off and the log shows the text
    // whole.
    QTest::newRow("(CR) twice") << RecipeXml("False", "1", {{"text", "A(CR)(CR)"}}) << QStringList{} << false
                                << false << "N/A" << QStringList{badText}
                                << QStringList{"frmRecipeBuilder: OpenRecipe - Bad Text: A(CR)(CR)"} << false;
    // There is one append setting for the model, and the last text step read decides it: A(CR)
    // turns it on, then B turns it off.
    QTest::newRow("last text step sets the box")
        << RecipeXml("False", "1", {{"text", "A(CR)"}, {"text", "B"}})
        << QStringList{"Step 1: Text = A(CR)", "Step 2: Text = B"} << false << false << "1" << QStringList{}
        << QStringList{} << true;
    // A single hex digit in a file is padded as if typed, so a is shown as 0x0a.
    QTest::newRow("loop True")
        << RecipeXml("True", "2", {{"byte", "0d"}, {"delay", "1.5"}, {"byte", "a"}})
        << QStringList{"Step 1: Byte = 0x0d", "Step 2: Delay = 1.5", "Step 3: Byte = 0x0a"} << true << true << "2"
        << QStringList{} << QStringList{} << true;
    // Only the exact word True switches the loop on.
    QTest::newRow("loop true is off") << RecipeXml("true", "1", {{"byte", "0d"}}) << QStringList{"Step 1: Byte = 0x0d"}
                                      << true << false << "1" << QStringList{} << QStringList{} << true;
    // The unknown step is skipped and the next one moves up to become step 1. One good step is
    // enough for the result true.
    QTest::newRow("type Text is unknown")
        << RecipeXml("False", "1", {{"Text", "x"}, {"byte", "1B"}}) << QStringList{"Step 1: Byte = 0x1B"} << true
        << false << "1" << QStringList{"Unknown Recipe Step Type - Tessaline"}
        << QStringList{"frmRecipeBuilder: OpenRecipe - Unknown Recipe Step Type: Text"} << true;
    // Two bad steps give two boxes and two log lines in file order, and the rows are numbered by
    // the steps kept.
    QTest::newRow("bad delay and byte")
        << RecipeXml("False", "1", {{"delay", "1,5"}, {"byte", "0x0A"}, {"delay", "2"}})
        << QStringList{"Step 1: Delay = 2"} << true << false << "1"
        << QStringList{"Bad Recipe Delay String - Tessaline", "Bad Recipe Byte String - Tessaline"}
        << QStringList{"frmRecipeBuilder: OpenRecipe - Bad Delay: 1,5", "frmRecipeBuilder: OpenRecipe - Bad Byte: 0x0A"}
        << true;
    // The loop flag is taken over although no step was kept, but the loop-back entry stays at N/A.
    QTest::newRow("no valid step") << RecipeXml("True", "1", {{"byte", "G1"}}) << QStringList{} << true << true
                                   << "N/A" << QStringList{"Bad Recipe Byte String - Tessaline"}
                                   << QStringList{"frmRecipeBuilder: OpenRecipe - Bad Byte: G1"} << false;
    // A file without steps opens nothing and reports it only through the result, with no box and
    // no log line.
    QTest::newRow("no steps at all") << RecipeXml("False", "1", {}) << QStringList{} << true << false << "N/A"
                                     << QStringList{} << QStringList{} << false;
    // Step 7 is not in a list of two, so the first entry stays chosen.
    QTest::newRow("loop step the list lacks")
        << RecipeXml("False", "7", {{"byte", "00"}, {"byte", "01"}})
        << QStringList{"Step 1: Byte = 0x00", "Step 2: Byte = 0x01"} << true << false << "1" << QStringList{}
        << QStringList{} << true;
  }
  void openFixtures() { CheckOpen(false); }
  void openFixturesQuietly_data() { openFixtures_data(); }
  // The same rows run again with the quiet flag: equal results and log lines, but no box.
  void openFixturesQuietly() { CheckOpen(true); }

  void openRefusalBoxTexts_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // The three bad values and the unknown type share this opening; the reason fills the place in
    // it and the offending text follows at the end.
    const QString head = QStringLiteral("A recipe step with %1 was found in the file.  The step will be skipped and "
                                        "will not be added to the recipe.  ");
    QTest::newRow("text") << "text" << "A(CR)B" << head.arg("an empty text string") + "Text: A(CR)B";
    QTest::newRow("delay") << "delay" << "abc" << head.arg("a bad delay string") + "Delay: abc";
    QTest::newRow("byte") << "byte" << "100" << head.arg("a bad byte string") + "Byte: 100";
    QTest::newRow("type") << "Byte" << "1" << head.arg("an unknown type") + "Type: Byte";
  }
  void openRefusalBoxTexts() {
    QFETCH(QString, type);
    QFETCH(QString, value);
    Rig r;
    // The only step is refused, so opening returns false. Asking is switched on, yet no question
    // appears because the model is empty, so the warning is the only box.
    QVERIFY(!r.model.RecipeOpen(r.Write("a.tsr", RecipeXml("False", "1", {{type, value}})), false, true));
    QCOMPARE(r.dialogs.boxes.size(), 1);
    QCOMPARE(r.dialogs.boxes[0].icon, Icon::Warning);
    QTEST(r.dialogs.boxes[0].text, "message");
  }

  void openAsksBeforeAppending_data() {
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("loopIndex");
    const QStringList file{"Step 1: Byte = 0x41", "Step 2: Byte = 0x42"};
    const QStringList combined{"Step 1: Text = x(CR)", "Step 2: Text = y(CR)", "Step 3: Text = z(CR)",
                               "Step 4: Byte = 0x41", "Step 5: Byte = 0x42"};
    QTest::newRow("yes deletes") << true << int(IDialogService::Result::Yes) << file << 1;
    // The file's loop-back step 2 counts from step 1 of the combined recipe.
    QTest::newRow("no appends") << true << int(IDialogService::Result::No) << combined << 1;
    // Without asking, the current recipe is deleted, not extended; the scripted answer No has no
    // effect.
    QTest::newRow("not asked") << false << int(IDialogService::Result::No) << file << 1;
  }
  void openAsksBeforeAppending() {
    QFETCH(bool, ask);
    QFETCH(int, answer);
    Rig r;
    for (const char* t : {"x", "y", "z"}) QVERIFY(r.model.AddTextStep(QString::fromLatin1(t), false));
    // The answer is queued before the call, as the question comes up in the middle of RecipeOpen.
    r.dialogs.boxAnswers << IDialogService::Result(answer);
    const QString file = r.Write("b.tsr", RecipeXml("True", "2", {{"byte", "41"}, {"byte", "42"}}));
    QVERIFY(r.model.RecipeOpen(file, false, ask));
    QTEST(r.model.Rows(), "rows");
    QTEST(r.model.LoopStepIndex(), "loopIndex");
    QCOMPARE(r.model.LoopStepText(), QStringLiteral("2"));
    QVERIFY(r.model.Loop());
    // The last row is selected after opening, as after adding steps by hand: row 1 for the file
    // alone, row 4 for the combined recipe.
    QCOMPARE(r.model.SelectedRow(), r.model.StepCount() - 1);
    if (!ask) {
      QVERIFY(r.dialogs.boxes.isEmpty());
      return;
    }
    VERIFY_ONLY_BOX(r.dialogs, Icon::Question, QStringLiteral("Open Recipe - Delete Current Recipe? - Tessaline"),
                    QStringLiteral("There are steps already in the recipe.  The new steps from the file will be "
                                   "appended to the end of the recipe.  Do you wish to delete the current recipe "
                                   "before adding the new recipe steps from the file?\r\n\r\nYes: Delete "
                                   "Recipe\r\nNo: Append To Recipe"));
  }

  void aStepWithoutItsValueEndsTheRead() {
    Rig r;
    // The second step has a type but no value. The third is well formed and shows that reading
    // stops there and does not skip ahead.
    const QByteArray xml =
        "<r><l>True</l><n>1</n><s><t>text</t><v>A</v></s><s><t>byte</t></s><s><t>text</t><v>C</v></s></r>";
    QVERIFY(!r.model.RecipeOpen(r.Write("c.tsr", xml), false, false));
    QCOMPARE(r.model.Rows(), QStringList{"Step 1: Text = A"});  // the earlier step stays
    QVERIFY(!r.model.Loop());  // the loop settings were never reached
    QCOMPARE(LogLines(r.log), QStringList{"frmRecipeBuilder: OpenRecipe - Step 2 of the file has no value element"});
    VERIFY_ONLY_BOX(r.dialogs, Icon::Warning, QStringLiteral("Recipe File Error - Tessaline"),
                    QStringLiteral("There was an error opening the recipe file.  The file may have been moved, may "
                                   "be in an incorrect format, or may contain invalid data.  Please check that the "
                                   "file exists and it is in the correct format.\r\n\r\n1: Step 2 of the file has "
                                   "no value element"));
  }

  void aRootWithoutTheLoopStepEndsTheRead() {
    // The root holds only the loop flag, one element fewer than the two a recipe file must start
    // with.
    Rig r;
    QVERIFY(!r.model.RecipeOpen(r.Write("d.tsr", "<r><l>True</l></r>"), true, false));
    QCOMPARE(LogLines(r.log), QStringList{"frmRecipeBuilder: OpenRecipe - The file has no loop step element"});
    // The quiet flag silences this box too, so the log is the only trace of the reason.
    QVERIFY(r.dialogs.boxes.isEmpty());
  }

  void loadFailures_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::newRow("missing file") << QByteArray();
    // The closing tag of the root is missing, so the step inside must not be taken over either.
    QTest::newRow("not well-formed") << QByteArray("<r><l>True</l><n>1</n><s><t>text</t><v>A</v></s>");
    // One blank stands for the empty file, because an empty array already means that no file is
    // written.
    QTest::newRow("empty file") << QByteArray(" ");
  }
  void loadFailures() {
    QFETCH(QByteArray, content);
    for (bool quiet : {false, true}) {
      Rig r;
      // A step is in place and asking is on. If the question came before the file was parsed, the
      // user could lose the recipe to a file that then fails to load.
      QVERIFY(r.model.AddByteStep(QStringLiteral("41"), true));
      const QString file = content.isEmpty() ? r.Path("missing.tsr") : r.Write("bad.tsr", content);
      QVERIFY(!r.model.RecipeOpen(file, quiet, true));
      QCOMPARE(r.model.Rows(), QStringList{"Step 1: Byte = 0x41"});  // unchanged, nothing asked
      const QStringList log = LogLines(r.log);
      QCOMPARE(log.size(), 1);
      // The fixed opening must be followed by some reason, whose wording is left to the XML
      // parser.
      QVERIFY2(log[0].startsWith("frmRecipeBuilder: OpenRecipe - XML Load Error - ") &&
                   log[0].size() > QStringLiteral("frmRecipeBuilder: OpenRecipe - XML Load Error - ").size(),
               qPrintable(log[0]));
      if (quiet) {
        QVERIFY(r.dialogs.boxes.isEmpty());
        continue;
      }
      VERIFY_ONLY_BOX(r.dialogs, Icon::Warning, QStringLiteral("Recipe File Error - Tessaline"), LoadFailureText);
    }
  }

  void anEmptyRecipeIsNotSaved() {
    for (bool quiet : {false, true}) {
      Rig r;
      QVERIFY(!r.model.RecipeSave(r.Path("e.tsr"), quiet));
      // The refusal has to come before the target is opened, or an empty file would be left
      // behind.
      QVERIFY(!QFile::exists(r.Path("e.tsr")));
      if (quiet) {
        QVERIFY(r.dialogs.boxes.isEmpty());
        continue;
      }
      VERIFY_ONLY_BOX(r.dialogs, Icon::Information, QStringLiteral("Recipe Is Empty - Tessaline"),
                      QStringLiteral("The recipe is empty and can not be saved.  Please open a recipe "
                                     "or add steps to the recipe and try again."));
    }
  }

  void aMissingTemplateSavesNothing() {
    Rig r;
    r.model.setTemplateFileName(r.Path("NoSuchTemplate.xml"));
    // One step is needed, so that the save can not be refused for an empty recipe.
    QVERIFY(r.model.AddTextStep(QStringLiteral("A"), false));
    QVERIFY(!r.model.RecipeSave(r.Path("f.tsr"), false));
    QVERIFY(!QFile::exists(r.Path("f.tsr")));
    // This title stands alone, without the suffix that the other boxes carry.
    VERIFY_ONLY_BOX(r.dialogs, Icon::Warning, QStringLiteral("Recipe Template Error"),
                    QStringLiteral("There was an error opening the recipe template file.  The file may have been "
                                   "moved or may be in an incorrect format.  The recipe can not be saved.  Please "
                                   "contact the manufacturer or the responsible engineer."));
    // Reading with value gives an empty string when the log has no line, so the check fails
    // cleanly where an index would be out of range.
    QVERIFY(LogLines(r.log).value(0).startsWith("frmRecipeBuilder: RecipeSave - XML Load Error - "));
  }

  void aTemplateOfTheWrongShapeSavesNothing() {
    Rig r;
    // The root has four children. A usable template has three: the loop flag, the loop-back step
    // and one step element that serves as the pattern.
    r.model.setTemplateFileName(r.Write("T.xml", "<r><a/><b/><c><d/><e/></c><f/></r>"));
    QVERIFY(r.model.AddTextStep(QStringLiteral("A"), false));
    QVERIFY(!r.model.RecipeSave(r.Path("g.tsr"), false));
    QVERIFY(!QFile::exists(r.Path("g.tsr")));
    QCOMPARE(r.BoxTitles(), QStringList{"Save Recipe Error - Tessaline"});
  }

  // A file size limit makes the write fail partway, without needing a full disk. The old content
  // has to survive, so the new text must not go straight into the target file.
  void aFailedWriteKeepsTheOldFile() {
    Rig r;
    const QString target = r.Write("h.tsr", "precious");
    // Twenty steps of this length take far more than the 64 bytes allowed below.
    for (int i = 0; i < 20; ++i) QVERIFY(r.model.AddTextStep(QStringLiteral("a long text step %1").arg(i), false));
    bool ok = true;
    {
      struct rlimit saved {};
      QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
      // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
      // ignored the write returns an error that the model can handle.
      auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
      // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
      // one again afterwards.
      struct rlimit small = saved;
      small.rlim_cur = 64;
      QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
      ok = r.model.RecipeSave(target, false);
      // Limit and signal handler are put back before anything about the save is checked, as a
      // failed check would leave the test and keep the limit for all later tests.
      setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, oldHandler);
    }
    QVERIFY(!ok);
    QCOMPARE(ReadFile(target), QByteArray("precious"));
    QCOMPARE(r.dialogs.boxes.size(), 1);
    QCOMPARE(r.dialogs.boxes[0].icon, Icon::Warning);
    QCOMPARE(r.dialogs.boxes[0].title, QStringLiteral("Save Recipe Error - Tessaline"));
    // Only the fixed part of the message is compared; the reason after the blank line comes from
    // the failed write.
    QVERIFY(r.dialogs.boxes[0].text.startsWith(
        "There was an error saving the recipe.  The recipe can not be saved.  Please contact the manufacturer or the "
        "responsible engineer.\r\n\r\n"));
    QVERIFY(LogLines(r.log).value(0).startsWith("frmRecipeBuilder: RecipeSave - "));
  }

  void aCharacterXmlCannotHoldIsNotWritten() {
    Rig r;
    const QString target = r.Write("i.tsr", "precious");
    QVERIFY(r.model.AddTextStep(QStringLiteral("ok"), false));
    // Hex 1b is code 27. A text step may hold it, since the channel can send it; the refusal comes
    // only when the recipe is saved.
    QVERIFY(r.model.AddTextStep(QStringLiteral("esc\x1b"), false));
    QVERIFY(!r.model.RecipeSave(target, false));
    // The first step could have been stored, but one bad character stops the whole save and the
    // old content stays.
    QCOMPARE(ReadFile(target), QByteArray("precious"));
    QCOMPARE(r.BoxTitles(), QStringList{"Save Recipe Error - Tessaline"});
    // Steps are counted from one here, so the second step is named, and the message tells the user
    // how to get round the limit.
    QVERIFY(r.dialogs.boxes[0].text.endsWith("Step 2 holds a character a recipe file can not store (code 27); send it "
                                             "with a byte step"));
  }

  void roundTrip_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("templateXml");  // empty: the shipped template
    QTest::newRow("1 step") << 1 << QString();
    QTest::newRow("4 steps") << 4 << QString();
    QTest::newRow("9 steps") << 9 << QString();
    // Another template with its own names, attributes, a comment and a spare element inside the
    // step. A save that works with it must find its places by position.
    QTest::newRow("9 steps, another template")
        << 9
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept -->\n<Rezept a=\"1\"><Schleife/>\n"
           "<Zurueck>x</Zurueck><Schritt k=\"v\"><Art/><Wert/><Extra>e</Extra></Schritt></Rezept>";
  }
  // Saves a mixed recipe, looks at the file with an outside tool, then opens it in a second model
  // and compares the two. One, four and nine steps cover a single use of the template's step
  // element as well as repeated copies of it.
  void roundTrip() {
    QFETCH(int, n);
    QFETCH(QString, templateXml);
    Rig r;
    if (!templateXml.isEmpty()) r.model.setTemplateFileName(r.Write("Other.xml", templateXml.toUtf8()));
    for (int i = 0; i < n; ++i) {
      // Five kinds take turns: text with markup characters, a delay, a one-digit byte, a text of
      // one blank and a text beyond ASCII. Nine steps reach the first four a second time.
      switch (i % 5) {
        case 0: QVERIFY(r.model.AddTextStep(QStringLiteral("AT+%1 <&> \"q\"").arg(i), false)); break;
        case 1: QVERIFY(r.model.AddDelayStep(QStringLiteral("0.250"), false)); break;
        case 2: QVERIFY(r.model.AddByteStep(QStringLiteral("d"), false)); break;
        case 3:
          // From here on texts carry no carriage return, so a recipe of nine steps holds both
          // kinds of text.
          r.model.setAppendCarriageReturn(false);
          QVERIFY(r.model.AddTextStep(QStringLiteral(" "), false));  // blanks only survive
          break;
        default: QVERIFY(r.model.AddTextStep(QString::fromUtf8("caf\u00e9 \u20ac"), false)); break;
      }
    }
    r.model.setLoop(true);
    // The index counts from zero and the stored step from one: with four steps index 3 is read
    // back as 4.
    r.model.setLoopStepIndex(n - 1);
    const QString file = r.Path("round.tsr");
    QVERIFY(r.model.RecipeSave(file, false));
    QVERIFY(r.dialogs.boxes.isEmpty());

    QString count;
    XMLLINT_XPATH(file, "count(/*/*)", count);
    // The root holds the loop flag, the loop-back step and the steps, so four steps give six
    // children. The template's own pattern step must not remain as an extra one.
    QCOMPARE(count, QString::number(n + 2));
    QString names;
    XMLLINT_XPATH(file, "name(/*)", names);
    // The root keeps the template's name, which shows that the file was built from the template
    // and not from fixed names.
    QCOMPARE(names, templateXml.isEmpty() ? QStringLiteral("Recipe") : QStringLiteral("Rezept"));

    clsScriptedDialogService dialogs;
    // This model gets neither a log nor a template, because opening a file needs neither.
    clsRecipeModel back;
    QVERIFY(back.RecipeOpen(file, false, true));
    QVERIFY(dialogs.boxes.isEmpty());
    QCOMPARE(back.Rows(), r.model.Rows());
    QVERIFY(back.Loop());
    QCOMPARE(back.LoopStepText(), QString::number(n));
    // The file has no element for this setting. It is recovered from the last text step, which was
    // added with the setting still in force: on for one step, off for four and nine.
    QCOMPARE(back.AppendCarriageReturn(), r.model.AppendCarriageReturn());
    for (int i = 0; i < n; ++i) {
      // The derived values are compared as well as the rows, since these are what a run sends and
      // waits for.
      QCOMPARE(back.Steps().at(i).SendText, r.model.Steps().at(i).SendText);
      QCOMPARE(back.Steps().at(i).ByteValue, r.model.Steps().at(i).ByteValue);
      QCOMPARE(back.Steps().at(i).DelaySeconds, r.model.Steps().at(i).DelaySeconds);
    }
  }

 private:
  // The model is empty, so although asking is switched on no question mixes with the expected
  // boxes. The log is compared in both modes, which pins down that quiet silences boxes only.
  void CheckOpen(bool quiet) {
    QFETCH(QByteArray, xml);
    QFETCH(bool, result);
    Rig r;
    QCOMPARE(r.model.RecipeOpen(r.Write("a.tsr", xml), quiet, true), result);
    QTEST(r.model.Rows(), "rows");
    QTEST(r.model.AppendCarriageReturn(), "appendCr");
    QTEST(r.model.Loop(), "loop");
    QTEST(r.model.LoopStepText(), "loopText");
    QTEST(LogLines(r.log), "log");
    if (quiet)
      QVERIFY(r.dialogs.boxes.isEmpty());
    else
      QTEST(r.BoxTitles(), "boxes");
  }
};

QTEST_GUILESS_MAIN(tst_clsRecipeModel)
#include "tst_clsRecipeModel.moc"
