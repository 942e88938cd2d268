// The report tool's pure parts: the .mcs configuration block with its end
// rules, the memory dump read at its fixed places, and the report text,
// against a golden report made from a srec_cat image and a dump fixture.
#include "arvelle/modArvelleGenRep.h"

#include <QFile>
#include <QtTest>

using namespace modArvelleGenRep;

namespace {
// Reads the file as raw bytes, one character per byte, so CR LF pairs and fixed column positions
// survive. A file that cannot be opened gives an empty string, which is why callers check for that
// before they compare. TESSALINE_SOURCE_DIR has to be set when the test runs.
QString Fixture(const QString& name) {
  QFile f(qEnvironmentVariable("TESSALINE_SOURCE_DIR") + QStringLiteral("/tests/arvelle/fixtures/") + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll());
}
// A data line whose first two data bytes are the word.
QString DataLine(const QString& word) { return QStringLiteral(":02000000") + word + QStringLiteral("00"); }
// Builds a small file around the marker: a data line in front that must not be picked up, n
// numbered data lines, the optional end line under test, and then the word EEEE. If EEEE shows up
// in the result, the end line did not stop the reading.
QStringList Block(int n, const QString& end = {}) {
  QStringList lines{":020000040000FA", ":0200000012341234", BlockMarker};
  for (int i = 0; i < n; ++i) lines << DataLine(QStringLiteral("%1").arg(i, 4, 16, QChar(u'0')).toUpper());
  if (!end.isEmpty()) lines << end;
  lines << DataLine("EEEE") << EndOfFileRecord;
  return lines;
}
// Numbers the words just as Block does, so Words(n) is what a block of n lines should yield. A
// start of 100 gives 0064 onwards, values that differ from the first 32.
QStringList Words(int n, int from = 0) {
  QStringList w;
  for (int i = from; i < from + n; ++i) w << QStringLiteral("%1").arg(i, 4, 16, QChar(u'0')).toUpper();
  return w;
}
}  // namespace

// Runs the two inputs of the report, the .mcs block and the memory dump, first apart and then
// together. ReadConfigBlock and ParseDump each yield a list of words, and BuildReport compares the
// first 32 of the unit's 96 words with the file's and lists all 96. Small made-up lists cover the
// rules one at a time, and the fixtures check the whole path. The last two groups cover the file
// name and the service key, which do not depend on the report.
class tst_modArvelleGenRep : public QObject {
  Q_OBJECT

 private slots:
  void configBlock_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("no marker") << QStringList{":020000040000FA", DataLine("1234"), EndOfFileRecord} << false
                               << QStringList();
    // A marker with nothing after it counts as not found, while a single data line after it is
    // enough for Found.
    QTest::newRow("marker as the last line") << QStringList{DataLine("1234"), BlockMarker} << false << QStringList();
    QTest::newRow("marker in lower case is no marker")
        << QStringList{":02000004000cee", DataLine("1234")} << false << QStringList();
    // Forty lines are offered and 32 words come back, so the count ends the block even without an
    // end record.
    QTest::newRow("forty data lines") << Block(40) << true << Words(32);
    QTest::newRow("end of file after ten") << Block(10, EndOfFileRecord) << true << Words(10);
    QTest::newRow("next address record") << Block(3, ":020000040010EA") << true << Words(3);
    QTest::newRow("address record with a letter") << Block(3, ":02000004000DED") << true << Words(3);
    QTest::newRow("address record with a comma") << Block(2, ":02000004,") << true << Words(2);
    // The line is taken as data: the word starts after the first nine characters, which leaves
    // just "a". Reading then goes on to EEEE and stops at the end-of-file record.
    QTest::newRow("lower-case letter does not end it")
        << Block(2, ":02000004a") << true << (Words(2) << QStringLiteral("a")  << QStringLiteral("EEEE"));
    // A line too short for four digits gives a short word, here the two characters behind position
    // nine, and the block goes on.
    QTest::newRow("eleven-character line")
        << QStringList{BlockMarker, ":0200000012", DataLine("ABCD")} << true << QStringList{"12", "ABCD"};
    QTest::newRow("file ends in the block") << QStringList{BlockMarker, DataLine("ABCD")} << true
                                            << QStringList{"ABCD"};
  }
  void configBlock() {
    QFETCH(QStringList, lines);
    QFETCH(bool, found);
    QFETCH(QStringList, words);
    const McsBlock b = ReadConfigBlock(lines);
    QCOMPARE(b.Found, found);
    QCOMPARE(b.Words, words);
  }

  void theSrecCatImageGivesItsThirtyTwoWords() {
    const QString mcs = Fixture("genrep_image.mcs");
    QVERIFY(!mcs.isEmpty());
    const McsBlock b = ReadConfigBlock(SplitLines(mcs));
    QVERIFY(b.Found);
    QCOMPARE(b.Words.size(), 32);
    QCOMPARE(b.Words.first(), QString("1017"));
    QCOMPARE(b.Words.last(), QString("C2C9"));
  }

  void theDumpIsReadAtItsFixedPlaces() {
    const QStringList w = ParseDump(Fixture("genrep_dump.txt"));
    QCOMPARE(w.size(), 96);
    QCOMPARE(w.at(0), QString("1017"));
    // The lower-case d is kept as it stands in the dump. This matters because BuildReport compares
    // the words with regard to case.
    QCOMPARE(w.at(5), QString("565d"));
    QCOMPARE(w.at(15), QString("E2E9"));  // the last word of the first row
    QCOMPARE(w.at(16), QString("F0F7"));  // the first of the second
    QCOMPARE(w.at(20), QString("FFFF"));
    // A row holds 16 words, so index 32 opens the third row and index 95 closes the sixth.
    QCOMPARE(w.at(32), QString("1234"));
    QCOMPARE(w.at(95), QString("5563"));
  }

  void aShortDumpGivesEmptyWordsAndFails() {
    const QString dump = Fixture("genrep_dump.txt").left(173 + 85 + 3 + 7);  // row 2: a word and a half
    const QStringList w = ParseDump(dump);
    QCOMPARE(w.at(15), QString("E2E9"));
    QCOMPARE(w.at(16), QString("F0F7"));
    // The rows are joined with blanks whether or not they hold text.
    QCOMPARE(w.at(17), QString("FE  "));
    QCOMPARE(w.at(18), QString(" "));
    QCOMPARE(w.at(19), QString());
    // The list keeps its 96 places however short the dump is, so BuildReport can still print a
    // line for each address.
    QCOMPARE(w.at(95), QString());
    const Report r = BuildReport("1", "rev", "date", Words(32), w);
    QVERIFY(!r.Pass);
    QVERIFY(r.Text.contains("\r\nGen Rep Result: Fail!\r\n"));
    // Addresses start at 0x20, so the last word, index 95, is printed at 32 + 95 = 127 = 0x7F,
    // here with nothing behind it.
    QVERIFY(r.Text.contains("\r\n0x7F,    \r\n"));
  }

  void noMismatchMeansNoSectionAndPass() {
    // Only the first 32 words have a counterpart in the file. The 64 from 100 onwards are listed
    // but cannot cause a mismatch.
    QStringList unit = Words(32) + Words(64, 100);
    const Report r = BuildReport("SN 1", "Rev 1", "12/17/2026 9:00:00 AM", Words(32), unit);
    QVERIFY(r.Pass);
    QVERIFY(!r.Text.contains("MISMATCHES FOUND:"));
    QVERIFY(r.Text.contains("\r\n\r\nGen Rep Result: Pass!\r\n"));
    QCOMPARE(r.Text.count("\r\n0x"), 96);
  }

  void caseCountsAndAShortBlockFailsItsMissingWords() {
    QStringList file = Words(32);
    QStringList unit = Words(32) + Words(64, 100);
    // Both sides now hold 000a at index 10, so the report passes. Changing the unit's word back to
    // 000A leaves a difference in case alone, and that is enough to fail.
    file[10] = file[10].toLower() + QStringLiteral("");
    unit[10] = QStringLiteral("000a");
    QVERIFY(BuildReport("", "", "", file, unit).Pass);
    unit[10] = QStringLiteral("000A");
    const Report r = BuildReport("", "", "", file, unit);
    QVERIFY(!r.Pass);
    QVERIFY(r.Text.contains("MISMATCHES FOUND:\r\nAddress, MCS File Data, Unit RAM Data\r\n0x2A,    000a,          000A\r\n"));
    // A block of ten words: the other 22 differ from the unit's words.
    const Report s = BuildReport("", "", "", Words(10), Words(32) + Words(64, 100));
    QVERIFY(!s.Pass);
    // The comma with ten blanks occurs once in each mismatch line, so counting it counts the
    // mismatches: 32 - 10 = 22.
    QCOMPARE(s.Text.count(",          "), 22);
    QVERIFY(s.Text.contains("0x2A,    ,          000A\r\n"));
  }

  void theGoldenReport() {
    const McsBlock b = ReadConfigBlock(SplitLines(Fixture("genrep_image.mcs")));
    const QStringList unit = ParseDump(Fixture("genrep_dump.txt"));
    // The date is passed in as fixed text, which keeps the report identical from run to run and
    // lets it be compared with a stored file.
    const Report r = BuildReport("SN 0042", "Build revision : 12\r\nSoftware memory core revision : 3", "<DATE>",
                                 b.Words, unit);
    const QString golden = Fixture("genrep_report.txt");
    QVERIFY(!golden.isEmpty());
    QCOMPARE(r.Text, golden);
    QVERIFY(!r.Pass);
  }

  void theSerialNumberCannotMoveTheReportFile_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("part");
    QTest::newRow("plain") << "SN 0042" << "SN 0042";
    QTest::newRow("blanks") << "   " << "   ";
    // The dots stay and only the separators become underscores. Without a separator the dots are
    // just characters within one file name.
    QTest::newRow("separators") << "../../etc/x" << ".._.._etc_x";
    QTest::newRow("backslash and colon") << "C:\\a" << "C__a";
    QTest::newRow("wildcards and quotes") << "a*b?c\"d<e>f|g" << "a_b_c_d_e_f_g";
    // Each control character is replaced by one underscore, so the CR and LF at the end give two
    // and the length stays the same.
    QTest::newRow("control characters") << QString("a\tb\r\n") << "a_b__";
  }
  void theSerialNumberCannotMoveTheReportFile() {
    QFETCH(QString, serial);
    QFETCH(QString, part);
    QCOMPARE(FileNamePart(serial), part);
  }

  void theServiceKeyIsThreeLetters_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("command");
    QTest::newRow("lower") << "qxz" << true << "KQXZ";
    QTest::newRow("mixed") << "QxZ" << true << "KQXZ";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("two") << "qx" << false << "";
    QTest::newRow("four") << "qxzw" << false << "";
    QTest::newRow("digit") << "qx1" << false << "";
    QTest::newRow("CR") << "qx\r" << false << "";
    // This row guards against a pattern that ends in $, which in QRegularExpression also matches
    // just before a final line feed.
    QTest::newRow("trailing line end") << "qxz\n" << false << "";
    // The accented letter is a single QChar, so the key has the right length and is a letter to
    // Unicode. Only a check limited to ASCII letters turns it down.
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("qx\xc3\xa9") << false << "";
  }
  void theServiceKeyIsThreeLetters() {
    QFETCH(QString, key);
    QFETCH(bool, valid);
    QFETCH(QString, command);
    QCOMPARE(IsValidServiceKey(key), valid);
    if (valid) QCOMPARE(KeyCommand(key), command);
  }
};

QTEST_GUILESS_MAIN(tst_modArvelleGenRep)
#include "tst_modArvelleGenRep.moc"
