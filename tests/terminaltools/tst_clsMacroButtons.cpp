// The macro-button list in a temporary data folder: its list file, the
// numbered recipe files that follow the buttons, captions and text data.
#include "terminaltools/clsMacroButtons.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Keeps each caption call as one string of index, shown text and tip, so that a test compares the
// calls and their order in one go.
struct CaptionSink : IMacroButtonCaptionSink {
  QStringList calls;
  void SetMacroButtonCaption(qint32 i, const QString& shown, const QString& tip) override {
    // The two-string form of arg fills both places in one pass, so a caption that holds a percent
    // place is not expanded again.
    calls << QStringLiteral("%1|%2|%3").arg(i).arg(shown, tip);
  }
};

// One temporary data folder with its log. The tests that use it declare it before the list object,
// so the list is destroyed first and anything its destructor does still finds the folder.
struct Folder {
  QTemporaryDir dir;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  QString Data() const { return dir.path() + QLatin1Char('/'); }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString ListFile() const { return Path(clsMacroButtons::ListFileName); }
  // Builds a new list object on the same folder. A second call while the first object lives is how
  // the tests see what is really on disk.
  std::unique_ptr<clsMacroButtons> Make() const {
    return std::make_unique<clsMacroButtons>(Data(), ShippedSystemFile(clsMacroButtons::TemplateName), log);
  }
  // A failed write marks the test as failed but returns only from this helper.
  void Put(const QString& name, const QByteArray& bytes) const { QVERIFY(WriteFile(Path(name), bytes)); }
  QByteArray Get(const QString& name) const { return ReadFile(Path(name)); }
  bool Has(const QString& name) const { return QFile::exists(Path(name)); }
};

// A list file whose entries are (type, caption, data), with its own names.
QByteArray ListXml(const QList<QStringList>& entries) {
  // The element names differ from those a real list might use, so a load that succeeds has gone by
  // position.
  QString x = QStringLiteral("<?xml version=\"1.0\"?>\n<list>\n");
  for (const QStringList& e : entries) {
    x += QStringLiteral(" <b>");
    // Values are inserted without escaping, so entries given here must not hold markup characters
    // such as & or <.
    for (const QString& f : e) x += QStringLiteral("<f>%1</f>").arg(f);
    x += QStringLiteral("</b>\n");
  }
  return (x + QStringLiteral("</list>\n")).toUtf8();
}

// Flattens the list to type, caption and stored data, the parts that must survive a save. The text
// to send is derived and is checked apart.
QStringList Contents(const clsMacroButtons& m) {
  QStringList out;
  for (qint32 i = 0; i < m.Size(); ++i)
    out << m.ButtonType(i) + QLatin1Char('|') + m.ButtonCaption(i) + QLatin1Char('|') + m.ButtonData(i);
  return out;
}
}  // namespace

// Each test changes a list in its own folder, then compares up to three things: the list in
// memory, the list a fresh object reads back, and the log. The rule behind the remove and swap
// tests is that a recipe button at index i owns the file Recipe<i>.xml. When a button moves, its
// data string and its file must therefore move together, or it would play another button's recipe.
class tst_clsMacroButtons : public QObject {
  Q_OBJECT
 private slots:
  void noListFileGivesAnEmptyList() {
    Folder f;
    auto m = f.Make();
    QCOMPARE(m->Size(), 0);
    // A first run without a list file is logged as a load error, yet the object stays usable with
    // no buttons.
    QCOMPARE(LogLines(f.log), QStringList{"clsMacroButtons: OpenXml - Load Error"});
    m.reset();  // an empty list saves nothing
    QVERIFY(!f.Has(clsMacroButtons::ListFileName));
  }

  // The constructor reads the list before any log is set, so its lines have to be held and handed
  // over later. Comparing the whole log shows that the line arrives once, neither lost nor
  // doubled.
  void linesOfTheFirstReadReachALogSetLater() {
    Folder f;
    clsMacroButtons m(f.Data(), ShippedSystemFile(clsMacroButtons::TemplateName));
    m.setErrorLogObj(f.log);
    QCOMPARE(LogLines(f.log), QStringList{"clsMacroButtons: OpenXml - Load Error"});
  }

  // Types match by exact case, and a skipped entry leaves no gap: the fourth entry becomes button
  // 1.
  void unknownTypesAreSkipped() {
    Folder f;
    f.Put(clsMacroButtons::ListFileName, ListXml({{"text", "One", "1"},
                                                  {"Text", "Two", "2"},
                                                  {"macro", "Three", "3"},
                                                  {"recipe", "Four", "Recipe1.xml"}}));
    auto m = f.Make();
    QCOMPARE(Contents(*m), (QStringList{"text|One|1", "recipe|Four|Recipe1.xml"}));
    QCOMPARE(LogLines(f.log), (QStringList{"clsMacroButtons: AddButton - Unknown Type: Text",
                                           "clsMacroButtons: AddButton - Unknown Type: macro"}));
  }

  // Loading is all or nothing. The first entry is sound but is dropped as well, because the second
  // one lacks its data. The message counts entries from one.
  void anEntryOfTwoElementsFailsTheWholeLoad() {
    Folder f;
    f.Put(clsMacroButtons::ListFileName, ListXml({{"text", "One", "1"}, {"text", "Two"}, {"text", "Three", "3"}}));
    auto m = f.Make();
    QCOMPARE(m->Size(), 0);
    QCOMPARE(LogLines(f.log), QStringList{"clsMacroButtons: OpenXml - Entry 2 Has Fewer Than Three Elements"});
    // Called directly, the same failure is reported through the return value.
    QVERIFY(!m->OpenXml(f.ListFile()));
  }

  void textDataFromTheMarker_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("sent");
    QTest::newRow("at the end") << "abc(CR)" << "abc\r";
    QTest::newRow("alone") << "(CR)" << "\r";
    // Only a marker at the very end turns into a carriage return; elsewhere it is sent as four
    // plain characters.
    QTest::newRow("in the middle") << "a(CR)b" << "a(CR)b";
    QTest::newRow("lower case") << "abc(cr)" << "abc(cr)";
    // One marker is replaced, the last: a(CR)(CR) sends a(CR) followed by the real character.
    QTest::newRow("twice at the end") << "a(CR)(CR)" << "a(CR)\r";
    QTest::newRow("none") << "ATZ" << "ATZ";
  }
  void textDataFromTheMarker() {
    QFETCH(QString, data);
    Folder f;
    {
      auto m = f.Make();
      m->AddTextButton(QStringLiteral("c"), data);
      // The stored data keeps the marker as typed, and only the derived text holds the carriage
      // return. The file therefore needs no control character.
      QCOMPARE(m->ButtonData(0), data);
      QTEST(m->ButtonTextData(0), "sent");
    }
    // Derived again when the list is read.
    auto again = f.Make();
    QCOMPARE(again->ButtonData(0), data);
    QTEST(again->ButtonTextData(0), "sent");
  }

  void captions_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("10 characters") << "0123456789" << "0123456789";
    // Ten characters fit. From eleven on, the first eight are kept and two dots follow, so the
    // shown text is again ten long.
    QTest::newRow("11 characters") << "0123456789A" << "01234567..";
    QTest::newRow("short") << "Go" << "Go";
    QTest::newRow("empty") << "" << "";
  }
  void captions() {
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    Folder f;
    auto m = f.Make();
    CaptionSink sink;
    m->SetMacroButton(&sink, 3, caption);
    // The tip carries the full caption, so a shortened button can still be told from its
    // neighbours.
    QCOMPARE(sink.calls, QStringList{QStringLiteral("3|%1|%2").arg(shown, caption)});
    QCOMPARE(clsMacroButtons::ShownCaption(caption), shown);
  }

  void anEmptyListLeavesTheFileAlone() {
    Folder f;
    // The load fails on this content, which leaves an empty list. If an empty list were saved, a
    // damaged file the user might still rescue would be lost.
    f.Put(clsMacroButtons::ListFileName, "not a list");
    auto m = f.Make();
    QCOMPARE(m->Size(), 0);
    QVERIFY(!m->SaveXmlAs(f.ListFile()));
    // Destroying the list must not write the file either.
    m.reset();
    QCOMPARE(f.Get(clsMacroButtons::ListFileName), QByteArray("not a list"));
    QVERIFY(LogLines(f.log).contains("clsMacroButtons: SaveXmlAs - No Buttons To Save"));
  }

  // A crash after an add, replace or remove loses no button.
  void theListIsWrittenOnEveryChange() {
    Folder f;
    auto m = f.Make();
    m->AddTextButton(QStringLiteral("Reset"), QStringLiteral("RST(CR)"));
    // The first object is still alive here, so what the second one reads was written by the add
    // itself and not on destruction.
    QCOMPARE(Contents(*f.Make()), QStringList{"text|Reset|RST(CR)"});
    m->AddRecipeButton(QStringLiteral("Ramp"), QStringLiteral("Recipe1.xml"));
    QCOMPARE(Contents(*f.Make()), (QStringList{"text|Reset|RST(CR)", "recipe|Ramp|Recipe1.xml"}));
    QVERIFY(m->ReplaceRecipeButton(0, QStringLiteral("Sweep"), QStringLiteral("Recipe0.xml")));
    QCOMPARE(Contents(*f.Make()), (QStringList{"recipe|Sweep|Recipe0.xml", "recipe|Ramp|Recipe1.xml"}));
    m->RemoveButton(0);
    // Ramp moves from index 1 to 0, and its stored file name follows from Recipe1.xml to
    // Recipe0.xml.
    QCOMPARE(Contents(*f.Make()), QStringList{"recipe|Ramp|Recipe0.xml"});
  }

  void replacingPastTheEndChangesNothing() {
    Folder f;
    auto m = f.Make();
    m->AddTextButton(QStringLiteral("a"), QStringLiteral("a"));
    // Size is the first index past the end, so replacing there is refused and does not append.
    QVERIFY(!m->ReplaceRecipeButton(m->Size(), QStringLiteral("x"), QStringLiteral("Recipe1.xml")));
    QVERIFY(!m->ReplaceRecipeButton(-1, QStringLiteral("x"), QStringLiteral("Recipe1.xml")));
    QCOMPARE(Contents(*m), QStringList{"text|a|a"});
    QVERIFY(m->ReplaceRecipeButton(0, QStringLiteral("x"), QStringLiteral("Recipe0.xml")));
    QCOMPARE(Contents(*m), QStringList{"recipe|x|Recipe0.xml"});
    // A button turned from text to recipe must not keep its old text to send.
    QCOMPARE(m->ButtonTextData(0), QString());
  }

  // With the first button gone, the recipe at index 2 moves to index 1, so the content of
  // Recipe2.xml has to arrive in Recipe1.xml. Copying instead of moving explains why the old
  // Recipe2.xml is still there afterwards.
  void removingRenumbersTheRecipeFiles() {
    Folder f;
    f.Put("Recipe0.xml", "R0");
    // This file sits at the index of a text button, so no button refers to it and the arriving
    // recipe may overwrite it.
    f.Put("Recipe1.xml", "T1");
    f.Put("Recipe2.xml", "R2");
    auto m = f.Make();
    m->AddRecipeButton(QStringLiteral("first"), QStringLiteral("Recipe0.xml"));
    m->AddTextButton(QStringLiteral("text"), QStringLiteral("hello"));
    m->AddRecipeButton(QStringLiteral("third"), QStringLiteral("Recipe2.xml"));
    m->RemoveButton(0);
    QCOMPARE(Contents(*m), (QStringList{"text|text|hello", "recipe|third|Recipe1.xml"}));
    QCOMPARE(f.Get("Recipe1.xml"), QByteArray("R2"));
    QCOMPARE(f.Get("Recipe0.xml"), QByteArray("R0"));  // only text moved in: left alone
    QCOMPARE(f.Get("Recipe2.xml"), QByteArray("R2"));  // the highest stays
    QCOMPARE(Contents(*f.Make()), Contents(*m));
  }

  void removingOutsideTheListChangesNothing() {
    Folder f;
    auto m = f.Make();
    m->RemoveButton(0);
    QVERIFY(LogLines(f.log).contains("clsMacroButtons: RemoveButton - No Buttons To Remove"));
    m->AddTextButton(QStringLiteral("a"), QStringLiteral("a"));
    // With one button, index 1 is just past the end.
    m->RemoveButton(1);
    m->RemoveButton(-1);
    QCOMPARE(m->Size(), 1);
  }

  // An empty list is never saved, so without the deletion the old file would stay and bring the
  // removed button back at the next start.
  void removingTheOnlyButtonDeletesTheListFile() {
    Folder f;
    auto m = f.Make();
    m->AddTextButton(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(f.Has(clsMacroButtons::ListFileName));
    m->RemoveButton(0);
    QCOMPARE(m->Size(), 0);
    QVERIFY(!f.Has(clsMacroButtons::ListFileName));
  }

  // Recipe files hold the user's own work and outlive the buttons that pointed to them.
  void removingAllDeletesTheListFileOnly() {
    Folder f;
    f.Put("Recipe0.xml", "R0");
    auto m = f.Make();
    m->AddRecipeButton(QStringLiteral("r"), QStringLiteral("Recipe0.xml"));
    m->AddTextButton(QStringLiteral("t"), QStringLiteral("t"));
    m->RemoveAllButtons();
    QCOMPARE(m->Size(), 0);
    QVERIFY(!f.Has(clsMacroButtons::ListFileName));
    QCOMPARE(f.Get("Recipe0.xml"), QByteArray("R0"));
  }

  // The removed button's own file is never left for the button moving in.
  void removingWhenTheMovingFileIsMissing() {
    Folder f;
    f.Put("Recipe0.xml", "R0");
    auto m = f.Make();
    m->AddRecipeButton(QStringLiteral("gone"), QStringLiteral("Recipe0.xml"));
    m->AddRecipeButton(QStringLiteral("kept"), QStringLiteral("Recipe1.xml"));  // its file is missing
    m->RemoveButton(0);
    // The button moves although its file could not be copied; a missing file does not block the
    // removal.
    QCOMPARE(Contents(*m), QStringList{"recipe|kept|Recipe0.xml"});
    // Had the old Recipe0.xml stayed, the button named kept would now play the recipe of the
    // removed one.
    QVERIFY(!f.Has("Recipe0.xml"));
    // The lines are joined so that the search matches part of a line; on the list itself contains
    // would need a whole equal line.
    QVERIFY(LogLines(f.log).join('\n').contains(
        "clsMacroButtons: RemoveButton - Recipe File Not Copied: Recipe1.xml To Recipe0.xml"));
  }

  void swappingTextAndRecipeMovesTheFile() {
    Folder f;
    f.Put("Recipe1.xml", "R1");
    auto m = f.Make();
    m->AddTextButton(QStringLiteral("Text Button 1"), QStringLiteral("hi(CR)"));
    m->AddRecipeButton(QStringLiteral("Recipe"), QStringLiteral("Recipe1.xml"));
    CaptionSink sink;
    m->SwapButtons(&sink, 0, 1);
    // The recipe changes its file name from Recipe1.xml to Recipe0.xml along with its index, while
    // the text data moves unchanged.
    QCOMPARE(Contents(*m), (QStringList{"recipe|Recipe|Recipe0.xml", "text|Text Button 1|hi(CR)"}));
    QCOMPARE(m->ButtonTextData(1), QStringLiteral("hi\r"));
    // Both captions are sent again, lowest index first. The second has 13 characters and is cut to
    // eight plus the dots.
    QCOMPARE(sink.calls, (QStringList{"0|Recipe|Recipe", "1|Text But..|Text Button 1"}));
    QCOMPARE(f.Get("Recipe0.xml"), QByteArray("R1"));
    QCOMPARE(Contents(*f.Make()), Contents(*m));
    // and back: the recipe's file follows it again
    m->SwapButtons(&sink, 1, 0);
    // The indexes are now given in the other order, which must make no difference.
    QCOMPARE(Contents(*m), (QStringList{"text|Text Button 1|hi(CR)", "recipe|Recipe|Recipe1.xml"}));
    QCOMPARE(f.Get("Recipe1.xml"), QByteArray("R1"));
  }

  // A scratch file of an earlier swap never stands in for a missing file.
  void swappingWhenAFileIsMissing() {
    Folder f;
    f.Put("Recipe0.xml", "A");
    // Left over under the scratch name a swap uses. If it were taken for the missing file of B,
    // the content STALE would turn up in Recipe0.xml.
    f.Put(clsMacroButtons::SwapFileName, "STALE");
    auto m = f.Make();
    m->AddRecipeButton(QStringLiteral("A"), QStringLiteral("Recipe0.xml"));
    m->AddRecipeButton(QStringLiteral("B"), QStringLiteral("Recipe1.xml"));  // its file is missing
    // A null sink is allowed: the swap is done and no caption is sent.
    m->SwapButtons(nullptr, 0, 1);
    QCOMPARE(Contents(*m), (QStringList{"recipe|B|Recipe0.xml", "recipe|A|Recipe1.xml"}));
    // B had no file, so after the swap its new place must have none either; leaving the old one
    // would give B the recipe of A.
    QVERIFY(!f.Has("Recipe0.xml"));
    QCOMPARE(f.Get("Recipe1.xml"), QByteArray("A"));
    m->SwapButtons(nullptr, 0, 1);
    QCOMPARE(f.Get("Recipe0.xml"), QByteArray("A"));
    QVERIFY(!f.Has("Recipe1.xml"));
    QVERIFY(LogLines(f.log).join('\n').contains("clsMacroButtons: SwapButtons - Recipe File Not Copied: Recipe1.xml"));
  }

  void swappingOutsideTheListChangesNothing() {
    Folder f;
    auto m = f.Make();
    m->AddTextButton(QStringLiteral("a"), QStringLiteral("a"));
    CaptionSink sink;
    // One index out of range is enough to refuse the swap, and the sink gets no call.
    m->SwapButtons(&sink, 0, 1);
    QCOMPARE(Contents(*m), QStringList{"text|a|a"});
    QVERIFY(sink.calls.isEmpty());
  }

  void theWrittenFileIsPositional() {
    Folder f;
    auto m = f.Make();
    // Markup characters need escaping, and data of blanks only is easily dropped by an XML reader
    // that ignores white space.
    m->AddTextButton(QStringLiteral("<&> \"quoted\""), QStringLiteral("  "));  // blanks only survive
    m->AddRecipeButton(QString::fromUtf8("Caf\u00e9 \u20ac"), QStringLiteral("Recipe1.xml"));
    m->AddTextButton(QString(), QStringLiteral(" lead and trail "));
    QString n, caption, data;
    // An outside XML tool reads the file here, so an error shared by the class's own writer and
    // reader would still show.
    XMLLINT_XPATH(f.ListFile(), "count(/*/*)", n);
    QCOMPARE(n, QStringLiteral("3"));
    XMLLINT_XPATH(f.ListFile(), "count(/*/*/*)", n);
    // Three buttons with three elements each; empty captions must keep their element, or later
    // values would shift by one place.
    QCOMPARE(n, QStringLiteral("9"));
    // XPath counts from one: the second element of the second button is its caption.
    XMLLINT_XPATH(f.ListFile(), "string(/*/*[2]/*[2])", caption);
    QCOMPARE(caption, QString::fromUtf8("Caf\u00e9 \u20ac"));
    XMLLINT_XPATH(f.ListFile(), "string(/*/*[3]/*[3])", data);
    QCOMPARE(data, QStringLiteral("lead and trail"));  // trimmed by xmllint's output only
    auto again = f.Make();
    QCOMPARE(Contents(*again), Contents(*m));
    QCOMPARE(again->ButtonData(2), QStringLiteral(" lead and trail "));
  }

  void aCharacterXmlCannotHoldKeepsTheOldFile() {
    Folder f;
    auto m = f.Make();
    m->AddTextButton(QStringLiteral("ok"), QStringLiteral("ok"));
    const QByteArray before = f.Get(clsMacroButtons::ListFileName);
    // The escape character is code 27, which XML 1.0 can not hold even in escaped form.
    m->AddTextButton(QStringLiteral("esc"), QStringLiteral("\x1b[2J"));
    QCOMPARE(f.Get(clsMacroButtons::ListFileName), before);
    // Here the button is counted from zero, so Button 1 is the second one. The load messages count
    // entries from one.
    QVERIFY(LogLines(f.log).contains(
        "clsMacroButtons: SaveXmlAs - Button 1 Holds A Character The File Can Not Store (Code 27)"));
    QCOMPARE(m->Size(), 2);  // still usable in this run
  }

  void aTemplateOfTheWrongShapeWritesNothing() {
    Folder f;
    // The button element has two children where type, caption and data need three.
    f.Put("T.xml", "<r><b><t/><c/></b></r>");
    clsMacroButtons m(f.Data(), f.Path("T.xml"), f.log);
    m.AddTextButton(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!f.Has(clsMacroButtons::ListFileName));
    QVERIFY(LogLines(f.log).contains(
        "clsMacroButtons: SaveXmlAs - The Template Must Hold One Button Element With Three Elements"));
    QVERIFY(!m.SaveXmlAs(QString()));
    QVERIFY(LogLines(f.log).contains("clsMacroButtons: SaveXmlAs - Empty File Name"));
  }

  void aMissingTemplateWritesNothing() {
    Folder f;
    clsMacroButtons m(f.Data(), f.Path("none.xml"), f.log);
    m.AddTextButton(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!f.Has(clsMacroButtons::ListFileName));
    // Only the save needs the template; the button is added in memory before the failure is
    // logged.
    QVERIFY(LogLines(f.log).contains("clsMacroButtons: SaveXmlAs - Load Error"));
  }

  // Nothing lands in the current directory.
  void withoutADataFolderTheListStaysInMemory() {
    QTemporaryDir cwd;
    const QString saved = QDir::currentPath();
    // The process moves into an empty folder, so a file written under a relative name would turn
    // up there and be seen below.
    QVERIFY(QDir::setCurrent(cwd.path()));
    // Bait: the swap and the removal would touch this file if they used bare file names.
    WriteFile(cwd.filePath("Recipe1.xml"), "R1");
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    {
      // The inner block destroys the list while the bait folder is still current, so a write on
      // destruction would be caught as well.
      clsMacroButtons m(QString(), ShippedSystemFile(clsMacroButtons::TemplateName), log);
      QCOMPARE(m.ListFilePath(), QString());
      m.AddTextButton(QStringLiteral("a"), QStringLiteral("a"));
      m.AddRecipeButton(QStringLiteral("r"), QStringLiteral("Recipe1.xml"));
      m.SwapButtons(nullptr, 0, 1);
      m.RemoveButton(0);
      // The swap puts the recipe first and the removal takes it away, which leaves the text
      // button.
      QCOMPARE(Contents(m), QStringList{"text|a|a"});
    }
    QDir::setCurrent(saved);
    QCOMPARE(QDir(cwd.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"Recipe1.xml"});
    // The single line also shows that swapping and removing did not try to copy files.
    QCOMPARE(LogLines(log),
             QStringList{"clsMacroButtons: Class_Initialize - No Data Folder, The List Is Kept In Memory Only"});
  }

  void accessorsOutsideTheListAreEmpty() {
    // Index 0 of an empty list, a negative index and one far past the end all give an empty
    // string.
    Folder f;
    auto m = f.Make();
    QCOMPARE(m->ButtonType(0), QString());
    QCOMPARE(m->ButtonCaption(-1), QString());
    QCOMPARE(m->ButtonData(5), QString());
    QCOMPARE(m->ButtonTextData(0), QString());
  }
};

QTEST_GUILESS_MAIN(tst_clsMacroButtons)
#include "tst_clsMacroButtons.moc"
