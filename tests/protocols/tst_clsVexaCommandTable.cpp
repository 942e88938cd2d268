/*
 * Checks a table loader for binary command images: what it decodes, finds, refuses and writes out.
 * An image starts with a 4-byte little-endian length of the get records in bytes; those records
 * follow, 42 bytes apiece, and what is left belongs to the put table. Most tests build such an
 * image from Command values, load it and then ask the accessors, the searches or an exported file.
 * A refused image must leave the earlier tables as they were, so loading has to check everything
 * before it replaces anything. Export tests that compare the whole file set the test clock first,
 * because the file header holds the time.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "ExportChecks.h"
#include "VexaImages.h"
#include "common/clsErrorLog.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"

using VexaImages::Command;
// Lets QFETCH and the test columns carry whole record lists, which unknownWidthEntryIsUnusable
// needs. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Command>)

using ExportChecks::ReadFile;

namespace {

// A table that exercises every type and width name, an unknown type, a
// description with a comma and a quote, a Latin-1 character and trailing
// blanks, and both end-user settings.
QByteArray ExportImage() {
  // The values in a record are index, type code, width code, words, priority, end-user flag and
  // description. Index 32767 is the highest a qint16 can hold, and type code 9 is the unknown one.
  const QList<Command> gets = {
      {0, 1, 1, 0, 10, 1, "RF On"},
      {7, 2, 2, 0, 3, 0, "Forward Power, Setpoint"},
      {12, 3, 3, 0, 255, 1, "Phase \"Offset\""},
      {300, 4, 4, 0, 0, 1, "Load Power \xB5W"},
      {32767, 5, 5, 8, 1, 0, "Serial Number"},
      {15, 0, 0, 0, 0, 1, "Spare  "},
      {16, 9, 4, 0, 2, 0, "Odd Type"},
  };
  const QList<Command> puts = {
      {1, 1, 1, 0, 4, 1, "RF On"},
      {2, 4, 5, 2, 9, 0, "Gain Pair"},
      {40, 2, 1, 0, 0, 1, "Setup Get List"},
  };
  return VexaImages::CommandImage(gets, puts);
}

}  // namespace

// The tables are local to the tests; the log is the only state they share, and it is replaced
// before every run.
class tst_clsVexaCommandTable : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and again before every data row, so counts of
  // log lines start from an empty log.
  void init() { m_log = std::make_shared<clsErrorLog>(); }

  void emptyImageGivesEmptyTables() {
    // A fixed time makes the header predictable: 13:05:06 on 4 March is written as 1:05:06 PM and
    // 3/4/2026, without leading zeros.
    clsTestClock clock(QDateTime(QDate(2026, 3, 4), QTime(13, 5, 6)));
    clsVexaCommandTable t;
    t.setErrorLogObj(m_log);
    // Four zero bytes are the smallest image that loads: a get length of 0 and nothing behind it.
    QVERIFY(t.LoadGetPutTables(QByteArray(4, '\0')));
    QCOMPARE(t.GetTableSize(), qint16(0));
    QCOMPARE(t.PutTableSize(), qint16(0));
    // An empty table still answers at position 0 with a blank entry (see
    // accessorsOutsideTheTableThrow). The search must stop at the table's size, or an empty text
    // would find that entry.
    QCOMPARE(t.SearchGetTableForIndex(QString()), qint16(-1));
    QCOMPARE(t.SearchPutTableForIndex(QStringLiteral("RF On")), qint16(-1));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    QVERIFY(t.WriteVexaTableToCsv(path, false));
    QCOMPARE(ReadFile(path), QByteArray("<HEADER>\r\nVEXA Get/Put Table\r\nTessaline V6.3.0\r\n"
                                        "3/4/2026 1:05:06 PM\r\n</HEADER>\r\n\r\n<DATA>\r\n"
                                        "Get Table:\r\nIndex,Type,Width,Words,Priority,End User,Description\r\n"
                                        "\r\nPut Table:\r\nIndex,Type,Width,Words,Priority,End User,Description\r\n"));
    QCOMPARE(m_log->GetErrorLog(), QString());
  }

  void bytesFollowWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("bytes");
    // For width codes 0 to 4 the byte count follows from the code alone; the 7 words given here
    // change nothing.
    QTest::newRow("no data") << 0 << 7 << 0;
    QTest::newRow("8 bit") << 1 << 7 << 1;
    QTest::newRow("16 bit") << 2 << 0 << 2;
    QTest::newRow("24 bit") << 3 << 0 << 3;
    QTest::newRow("32 bit") << 4 << 0 << 4;
    // Code 5 takes its size from the number of words, 4 bytes to a word: 3 words are 12 bytes, and
    // the largest count, 255, gives 1020, which no longer fits in one byte.
    QTest::newRow("multi 3") << 5 << 3 << 12;
    QTest::newRow("multi 255") << 5 << 255 << 1020;
    QTest::newRow("multi 0") << 5 << 0 << 0;
  }
  void bytesFollowWidth() {
    QFETCH(int, width);
    QFETCH(int, words);
    QFETCH(int, bytes);
    clsVexaCommandTable t;
    t.setErrorLogObj(m_log);
    const Command c{9, 2, quint8(width), quint8(words), 0, 0, "X"};
    // The same record goes into both tables, so that the get and put accessors can be held to the
    // same numbers.
    QVERIFY(t.LoadGetPutTables(VexaImages::CommandImage({c}, {c})));
    QCOMPARE(t.GetTableEntryBytes(0), qint16(bytes));
    QCOMPARE(t.PutTableEntryBytes(0), qint16(bytes));
    QCOMPARE(t.GetTableEntryWidth(0), width);
    QCOMPARE(t.GetTableEntryNumOfWords(0), qint16(words));
  }

  void recordFieldsDecode() {
    clsVexaCommandTable t;
    // The values are picked to show wrong decoding. 513 is 0x0201 and would read as 258 with its
    // bytes swapped, 200 would turn negative as a signed byte, and an end-user byte of 7 must
    // still count as true.
    QVERIFY(t.LoadGetPutTables(VexaImages::CommandImage({{513, 3, 2, 4, 200, 7, "Temp"}}, {})));
    const clsVexaCommandTable::Entry& e = t.GetEntry(0);
    QCOMPARE(e.Index, qint16(513));
    QCOMPARE(e.DataType, 3);
    QCOMPARE(e.Width, 2);
    QCOMPARE(e.NumOfWords, qint16(4));
    QCOMPARE(e.Priority, qint16(200));
    QCOMPARE(e.EndUser, true);
    QCOMPARE(t.GetTableEntryDataType(0), 3);
    QCOMPARE(t.GetTableEntryEndUser(0), true);
  }

  void descriptionSkipsEveryZeroByte_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    // The length 3 has to be given, because a QByteArray made from the literal alone would end at
    // the zero byte. The field is then filled up to its 32 bytes.
    QTest::newRow("zero between letters") << (QByteArray("A\0B", 3) + QByteArray(29, '\0')) << QStringLiteral("AB");
    // Blanks are part of the text and are not trimmed, even when there is nothing else in the
    // field.
    QTest::newRow("32 spaces") << QByteArray(32, ' ') << QString(32, QLatin1Char(' '));
    QTest::newRow("leading zeros") << (QByteArray(30, '\0') + "Hi") << QStringLiteral("Hi");
    QTest::newRow("latin-1") << VexaImages::TextField("\xB5W \xE9") << QStringLiteral("\u00B5W \u00E9");
    QTest::newRow("all zero") << QByteArray(32, '\0') << QString();
  }
  void descriptionSkipsEveryZeroByte() {
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QByteArray rec = VexaImages::CommandRecord({1, 1, 1, 0, 0, 0, ""});
    // The description takes up bytes 10 to 41 of the record. It is overwritten directly so that
    // the zero bytes reach the loader just as the row gives them.
    rec.replace(10, 32, field);
    QByteArray img;
    // The leading number counts bytes, not records: 42 stands for a single get record.
    VexaImages::AppendLong(img, 42);
    clsVexaCommandTable t;
    QVERIFY(t.LoadGetPutTables(img + rec));
    QCOMPARE(t.GetTableEntryDescription(0), text);
  }

  void searchIsExactAndFindsTheFirst() {
    clsVexaCommandTable t;
    t.setErrorLogObj(m_log);
    const QList<Command> gets = {{1, 1, 1, 0, 0, 0, "setpoint"},
                                 {2, 1, 1, 0, 0, 0, "Setpoint "},
                                 {3, 1, 1, 0, 0, 0, "Power"},
                                 {4, 1, 1, 0, 0, 0, "Power"}};
    QVERIFY(t.LoadGetPutTables(VexaImages::CommandImage(gets, {{5, 1, 1, 0, 0, 0, "Power"}})));
    QCOMPARE(t.SearchGetTableForIndex(QStringLiteral("Power")), qint16(2));
    // Neither "setpoint" nor "Setpoint " with its trailing blank will do: case and blanks both
    // count. A caller has to search with the exact text that the unit delivers.
    QCOMPARE(t.SearchGetTableForIndex(QStringLiteral("Setpoint")), qint16(-1));
    QCOMPARE(t.SearchGetTableForIndex(QStringLiteral("Setpoint ")), qint16(1));
    QCOMPARE(t.SearchGetTableForIndex(QStringLiteral("power")), qint16(-1));
    // Each table has its own positions: "Power" is at 2 among the gets and at 0 among the puts.
    QCOMPARE(t.SearchPutTableForIndex(QStringLiteral("Power")), qint16(0));
    QCOMPARE(t.SearchPutTableForIndex(QStringLiteral("setpoint")), qint16(-1));
  }

  void getCountSplitsTheImage() {
    clsVexaCommandTable t;
    const QList<Command> recs = {
        {10, 1, 1, 0, 0, 0, "G0"}, {11, 2, 2, 0, 0, 0, "G1"}, {12, 4, 4, 0, 0, 0, "P0"}};
    // The first two records count as gets, so the image starts with 84. The loader takes the third
    // as a put only because it lies behind those 84 bytes.
    QVERIFY(t.LoadGetPutTables(VexaImages::CommandImage(recs.mid(0, 2), recs.mid(2))));
    QCOMPARE(t.GetTableSize(), qint16(2));
    QCOMPARE(t.PutTableSize(), qint16(1));
    QCOMPARE(t.SearchPutTableForIndex(QStringLiteral("P0")), qint16(0));
    QCOMPARE(t.PutTableEntryDescription(0), QStringLiteral("P0"));
    QCOMPARE(t.PutTableEntryDataType(0), 4);
    QCOMPARE(t.GetTableEntryDescription(1), QStringLiteral("G1"));
  }

  // A record of an unknown width code (a newer unit's) loads unusable: it
  // keeps its place and its fields, no search finds it, every other record
  // of both tables loads, and one log line names it.
  void unknownWidthEntryIsUnusable_data() {
    QTest::addColumn<QList<Command>>("gets");
    QTest::addColumn<QList<Command>>("puts");
    QTest::addColumn<bool>("inGets");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("line");
    QTest::newRow("get record") << QList<Command>{{1, 1, 1, 0, 0, 0, "A"},
                                                  {2, 2, 2, 0, 0, 0, "B"},
                                                  {77, 3, 6, 0, 5, 1, "Bad"},
                                                  {4, 1, 1, 0, 0, 0, "D"}}
                                << QList<Command>{{5, 4, 4, 0, 0, 1, "Put A"}, {6, 5, 5, 8, 0, 0, "Put B"}} << true << 2
                                << "6 (Get 2: Bad)";
    // Width 255 is the largest code a byte can hold. The log text speaks of the Get Table even for
    // a put record; only the part in brackets, "Put 1", tells which table is meant.
    QTest::newRow("put record") << QList<Command>{{1, 1, 1, 0, 0, 0, "A"}}
                                << QList<Command>{{2, 1, 1, 0, 0, 0, "P"}, {3, 1, 255, 0, 0, 0, "Bad"},
                                                  {4, 2, 4, 0, 0, 0, "R"}}
                                << false << 1 << "255 (Put 1: Bad)";
  }
  void unknownWidthEntryIsUnusable() {
    QFETCH(QList<Command>, gets);
    QFETCH(QList<Command>, puts);
    QFETCH(bool, inGets);
    QFETCH(int, position);
    QFETCH(QString, line);
    clsVexaCommandTable t;
    t.setErrorLogObj(m_log);
    QVERIFY(t.LoadGetPutTables(VexaImages::CommandImage(gets, puts)));
    // Counts the lines that carry the class name, so a second complaint about the same or another
    // record would fail the test.
    QCOMPARE(m_log->GetErrorLog().count(QStringLiteral("clsVexaCommandTable: ")), 1);
    QVERIFY2(m_log->GetErrorLog().contains(
                 QStringLiteral("clsVexaCommandTable: LoadGetPutTables - Unknown Get Table Width, Not Usable: ") + line),
             qPrintable(m_log->GetErrorLog()));
    QCOMPARE(t.GetTableSize(), qint16(gets.size()));
    QCOMPARE(t.PutTableSize(), qint16(puts.size()));
    // Every other record is whole and found at its place.
    for (int i = 0; i < gets.size(); ++i) {
      QCOMPARE(t.GetTableEntryDescription(qint16(i)), QString::fromLatin1(gets[i].description));
      QCOMPARE(t.GetEntry(qint16(i)).Index, qint16(gets[i].index));
      // The unusable record is left out of the search check only. Its description and index were
      // compared just above like those of the others.
      if (!(inGets && i == position))
        QCOMPARE(t.SearchGetTableForIndex(QString::fromLatin1(gets[i].description)), qint16(i));
    }
    for (int i = 0; i < puts.size(); ++i) {
      QCOMPARE(t.PutTableEntryDescription(qint16(i)), QString::fromLatin1(puts[i].description));
      QCOMPARE(t.PutEntry(qint16(i)).Index, qint16(puts[i].index));
      if (!(!inGets && i == position))
        QCOMPARE(t.SearchPutTableForIndex(QString::fromLatin1(puts[i].description)), qint16(i));
    }
    const clsVexaCommandTable::Entry& bad = inGets ? t.GetEntry(qint16(position)) : t.PutEntry(qint16(position));
    QVERIFY(!bad.Usable());
    // With an unknown width the size can't be worked out, so Bytes stays 0. Code that uses an
    // entry by position instead of by search has to ask Usable() first.
    QCOMPARE(bad.Bytes, qint16(0));
    QCOMPARE(inGets ? t.SearchGetTableForIndex("Bad") : t.SearchPutTableForIndex("Bad"), qint16(-1));
  }

  // Images cut short, oversized for their counts or with impossible fields:
  // every one is a failed load with one log line, never a read past the end.
  void malformedImagesFail_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("getSize");  // -1: the earlier table stays
    QTest::addColumn<int>("putSize");
    QTest::addColumn<QString>("firstGet");
    // The base image is 88 bytes long: 4 for the length, 42 for the get record and 42 for the put
    // record. The rows below cut, extend or overwrite it.
    const QByteArray two = VexaImages::CommandImage({{1, 1, 1, 0, 0, 0, "G"}}, {{2, 1, 1, 0, 0, 0, "P"}});
    QTest::newRow("whole") << two << true << 1 << 1 << "G";
    QTest::newRow("empty") << QByteArray() << false << -1 << -1 << "Old";
    QTest::newRow("three bytes") << QByteArray(3, '\0') << false << -1 << -1 << "Old";
    QTest::newRow("last record cut by one") << two.left(two.size() - 1) << false << -1 << -1 << "Old";
    // The number of puts is the remaining length divided by 42 and rounded, with halves going to
    // the even number: 21 / 42 is 0.5 and becomes 0, so the image loads without puts.
    QTest::newRow("half a put record rounds to none") << two.left(4 + 42 + 21) << true << 1 << 0 << "G";
    // One byte more gives 22 / 42, which rounds up to 1. That record would need 42 bytes and only
    // 22 are there, so the load fails.
    QTest::newRow("put record cut") << two.left(4 + 42 + 22) << false << -1 << -1 << "Old";
    QTest::newRow("get record cut") << two.left(4 + 30) << false << -1 << -1 << "Old";
    // 62 bytes behind the get record make 1.48, which rounds to 1; the spare bytes are ignored.
    QTest::newRow("20 spare bytes round away") << two + QByteArray(20, '\0') << true << 1 << 1 << "G";
    // 63 bytes make exactly 1.5, which goes to the even number 2. The second put record would end
    // beyond the image, so this is refused although the first one is whole.
    QTest::newRow("21 spare bytes round up past the end") << two + QByteArray(21, '\0') << false << -1 << -1 << "Old";
    QByteArray idx = two;
    // Bytes 4 and 5 are the index of the first get record, low byte first. 0x8000 is 32768, one
    // more than a qint16 can hold.
    idx[4] = 0x00;
    idx[5] = char(0x80);
    QTest::newRow("index 0x8000") << idx << false << -1 << -1 << "Old";
    QByteArray neg = two;
    // Low byte first, this is 2^31, which would turn negative in a signed 32-bit number. A check
    // for too large values alone would then miss it.
    neg.replace(0, 4, QByteArray("\x00\x00\x00\x80", 4));
    QTest::newRow("count 2^31") << neg << false << -1 << -1 << "Old";
    QByteArray big = two;
    // This is the largest positive 32-bit value. Adding the 4 bytes of the header to it in 32-bit
    // arithmetic would overflow, so the bounds check has to avoid that.
    big.replace(0, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    QTest::newRow("count 2^31-1") << big << false << -1 << -1 << "Old";
    QByteArray many;
    // Sizes and positions are qint16, so 32767 records are the most a table can report; this
    // length claims one more.
    VexaImages::AppendLong(many, 42u * 32768u);
    QTest::newRow("count beyond 32767") << many << false << -1 << -1 << "Old";
    QByteArray over;
    VexaImages::AppendLong(over, 84);
    QTest::newRow("count beyond image") << over + VexaImages::CommandRecord({1, 1, 1, 0, 0, 0, "G"}) << false << -1
                                        << -1 << "Old";
    // A count that claims the most records there can be, and no record.
    QByteArray claims;
    // The claimed number is allowed by itself, so only a comparison with the real image length can
    // refuse it.
    VexaImages::AppendLong(claims, 42u * 32767u);
    QTest::newRow("32767 records claimed, none held") << claims << false << -1 << -1 << "Old";
    QTest::newRow("32767 records claimed, puts follow")
        << claims + VexaImages::CommandRecord({2, 1, 1, 0, 0, 0, "P"}) << false << -1 << -1 << "Old";
  }
  void malformedImagesFail() {
    QFETCH(QByteArray, image);
    QFETCH(bool, loaded);
    QFETCH(int, getSize);
    QFETCH(int, putSize);
    QFETCH(QString, firstGet);
    clsVexaCommandTable t;
    t.setErrorLogObj(m_log);
    // Tables of five entries from an earlier load stay whole whenever the
    // new image is refused.
    const Command old{1, 1, 1, 0, 0, 0, "Old"};
    QVERIFY(t.LoadGetPutTables(VexaImages::CommandImage({old, old, old, old, old}, {old, old, old, old, old})));
    // Empties the log after the good load, so that the line count below belongs to the tested
    // image alone.
    m_log->ClearErrorLog();
    QCOMPARE(t.LoadGetPutTables(image), loaded);
    // The value -1 stands for a refused load, after which both tables must still have their five
    // old entries.
    QCOMPARE(int(t.GetTableSize()), getSize < 0 ? 5 : getSize);
    QCOMPARE(int(t.PutTableSize()), putSize < 0 ? 5 : putSize);
    if (t.GetTableSize() > 0) QCOMPARE(t.GetTableEntryDescription(0), firstGet);
    const QStringList lines = m_log->GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), loaded ? 0 : 1);
    if (!loaded)
      QVERIFY2(lines[0].contains(QStringLiteral(", clsVexaCommandTable: LoadGetPutTables - ")), qPrintable(lines[0]));
  }

  void accessorsOutsideTheTableThrow() {
    clsVexaCommandTable t;
    QVERIFY(t.LoadGetPutTables(VexaImages::CommandImage({{1, 4, 4, 0, 3, 1, "G"}}, {})));
    // The position equal to the size does not throw but gives a blank entry with empty text, 0 and
    // false. Exceptions start one further on, so a loop must stop before the size and not rely on
    // a throw to end it.
    QCOMPARE(t.GetTableEntryDescription(1), QString());
    QCOMPARE(t.GetTableEntryBytes(1), qint16(0));
    QCOMPARE(t.GetTableEntryEndUser(1), false);
    QCOMPARE(t.PutTableEntryDataType(0), 0);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.GetTableEntryDescription(2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.GetTableEntryDescription(-1));
    // The put table is empty here, so position 0 is its blank entry and 1 is already outside.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.PutTableEntryWidth(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.PutTableEntryBytes(-1));
  }

  void exportsMatchGoldenFiles_data() {
    QTest::addColumn<bool>("csv");
    QTest::addColumn<bool>("endUser");
    QTest::addColumn<QString>("golden");
    QTest::newRow("csv entire") << true << false << "VexaTableEntire.csv";
    QTest::newRow("csv end user") << true << true << "VexaTableEndUser.csv";
    QTest::newRow("txt entire") << false << false << "VexaTableEntire.txt";
    QTest::newRow("txt end user") << false << true << "VexaTableEndUser.txt";
  }
  void exportsMatchGoldenFiles() {
    QFETCH(bool, csv);
    QFETCH(bool, endUser);
    QFETCH(QString, golden);
    clsTestClock clock(QDateTime(QDate(2026, 11, 23), QTime(9, 41, 7)));
    // A desktop locale with a decimal comma changes nothing in the file.
    const QLocale saved;
    // Switches the process-wide default, which a QLocale made without arguments picks up. The
    // former default was saved above and is put back right after the export.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clsVexaCommandTable t;
    t.setErrorLogObj(m_log);
    QVERIFY(t.LoadGetPutTables(ExportImage()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    QVERIFY(csv ? t.WriteVexaTableToCsv(path, endUser) : t.WriteVexaTableToTxt(path, endUser));
    QLocale::setDefault(saved);
    const QByteArray actual = ReadFile(path);
    const QByteArray expected = ExportChecks::Golden(golden, actual);
    // Without this check an empty expected file and an empty export would count as a match.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(actual, expected);
  }

  void endUserExportWithoutEndUserRecords() {
    clsTestClock clock;
    clsVexaCommandTable t;
    QVERIFY(t.LoadGetPutTables(VexaImages::CommandImage({{1, 1, 1, 0, 0, 0, "A"}}, {{2, 1, 1, 0, 0, 0, "B"}})));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("eu.txt"));
    QVERIFY(t.WriteVexaTableToTxt(path, true));
    const QByteArray text = ReadFile(path);
    // The text export pads its column titles to 17 characters before the semicolon; the last
    // column is not padded. The end-user form has neither a Priority nor an End User column.
    const QByteArray columns = "Index            ;Type             ;Width            ;Words            ;Description\r\n";
    // With no record to show, both tables still get their title and column line. Comparing only
    // the end of the file leaves out the header with its time.
    QVERIFY(text.endsWith("<DATA>\r\nGet Table:\r\n" + columns + "\r\nPut Table:\r\n" + columns));
  }

  // What the CSV writer quotes comes back as the same fields through a
  // standard CSV reader.
  void csvReadsBackWithPython() {
    clsTestClock clock;
    clsVexaCommandTable t;
    QVERIFY(t.LoadGetPutTables(ExportImage()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    QVERIFY(t.WriteVexaTableToCsv(path, false));
    const QStringList got = ExportChecks::CsvRowsFromPython(path);
    // The reader's rows come back with their fields joined by "|". None of the sample texts holds
    // that character, so the joined rows stay unambiguous.
    QStringList expected{QStringLiteral("Get Table:"),
                         QStringLiteral("Index|Type|Width|Words|Priority|End User|Description")};
    // Runs over the get table only; the put table is sampled by the "Gain Pair" row below. The
    // expected values come from the loaded entries, so this tests the writing and not the
    // decoding.
    for (qint16 i = 0; i < t.GetTableSize(); ++i) {
      const clsVexaCommandTable::Entry& e = t.GetEntry(i);
      expected << QStringList{QString::number(e.Index), clsVexaCommandTable::TypeName(e.DataType),
                              clsVexaCommandTable::WidthName(e.Width), QString::number(e.NumOfWords),
                              QString::number(e.Priority), e.EndUser ? "True" : "False", e.Description}
                      .join(QLatin1Char('|'));
    }
    QCOMPARE(got.mid(0, expected.size()), expected);
    QVERIFY(got.contains(QStringLiteral("2|Float|Multi|2|9|False|Gain Pair")));
    // Proves that the doubled quotes of the CSV form are read back as single ones around "Offset".
    QVERIFY(got.contains(QStringLiteral("12|Signed Integer|24|0|255|True|Phase \"Offset\"")));
  }

  // A unit's description may hold any byte but zero: a line break stays
  // inside its quoted field, in both tables' exports.
  void csvKeepsLineBreaksInTheirField() {
    clsTestClock clock;
    clsVexaCommandTable commands;
    QVERIFY(commands.LoadGetPutTables(VexaImages::CommandImage(
        {{1, 1, 1, 0, 0, 1, "Two\r\nLines"}, {2, 2, 2, 0, 0, 1, "Cr\rOnly, \"Lf\"\nToo"}}, {})));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.csv"));
    QVERIFY(commands.WriteVexaTableToCsv(path, true));
    // The second record holds a lone CR, a comma, quotes and a lone LF in one text. If any of
    // these were left unquoted or changed, the row would break apart or differ here.
    QCOMPARE(ExportChecks::CsvRowsFromPython(path, true),
             (QStringList{"Get Table:", "Index|Type|Width|Words|Description", "1|Boolean|8|0|Two\r\nLines",
                          "2|Unsigned Integer|16|0|Cr\rOnly, \"Lf\"\nToo", "", "Put Table:",
                          "Index|Type|Width|Words|Description"}));

    clsVexaFltWrnTable faults;
    QVERIFY(faults.LoadFaultWarningTables(VexaImages::FltWrnImage({{0, 1, "Door\r\nOpen"}}, {})));
    const QString fpath = dir.filePath(QStringLiteral("f.csv"));
    QVERIFY(faults.WriteVEXAFaultWarningTableToCSV(fpath));
    QCOMPARE(ExportChecks::CsvRowsFromPython(fpath, true),
             (QStringList{"Fault Table:", "Index|Word|Bit Mask|Description", "0|0|0x00000001|Door\r\nOpen", "",
                          "Warning Table:", "Index|Word|Bit Mask|Description"}));
  }

  void saveDialogPicksTheWriter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asCsv");
    QTest::newRow("upper-case CSV") << "table.CSV" << true;
    QTest::newRow("txt") << "table.txt" << false;
    QTest::newRow("upper-case TXT") << "table.TxT" << false;
    // Only the ending .txt, in upper or lower case, picks the text writer. Other endings, and
    // names without a dot, get CSV.
    QTest::newRow("dat") << "table.dat" << true;
    QTest::newRow("no dot") << "table" << true;
  }
  void saveDialogPicksTheWriter() {
    QFETCH(QString, name);
    QFETCH(bool, asCsv);
    clsTestClock clock;
    clsScriptedDialogService dialogs;
    modMain::DialogState cdl;
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Queues one answer for two saves. The second dialog finds none left and so acts as a cancel.
    dialogs.fileAnswers << path;
    clsVexaCommandTable t;
    QVERIFY(t.LoadGetPutTables(ExportImage()));
    t.SaveVexaTableAs(cdl, true);
    QCOMPARE(dialogs.dialogTitles, QStringList{QStringLiteral("Save VEXA Table As")});
    QCOMPARE(dialogs.dialogFilters,
             QStringList{QStringLiteral("Comma Separated Value (*.csv)|*.csv|Text File (*.txt)|*.txt|All Files (*.*)|*.*")});
    const QByteArray text = ReadFile(path);
    QCOMPARE(text.contains("Index,Type,Width,Words,Description\r\n"), asCsv);
    QCOMPARE(text.contains("Index            ;Type"), !asCsv);

    // The entire-table export has its own title; a cancel writes nothing.
    t.SaveVexaTableAs(cdl, false);
    QCOMPARE(dialogs.dialogTitles.last(), QStringLiteral("Save Entire VEXA Table As"));
    // The file must be byte for byte the end-user export from the first save; the entire table
    // would have added the Priority and End User columns.
    QCOMPARE(ReadFile(path), text);
  }

  void writeFailureIsLoggedAndReported() {
    clsVexaCommandTable t;
    t.setErrorLogObj(m_log);
    QVERIFY(t.LoadGetPutTables(ExportImage()));
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the file can't be opened. The call after it fails in
    // another way, because its path is a folder.
    QVERIFY(!t.WriteVexaTableToCsv(dir.filePath(QStringLiteral("missing/t.csv")), false));
    QVERIFY(!t.WriteVexaTableToTxt(dir.path(), false));
    const QString log = m_log->GetErrorLog();
    // The log spells this method with a capital CSV, unlike the method itself, so a search of the
    // log has to use that spelling.
    QVERIFY(log.contains(QStringLiteral(", clsVexaCommandTable: WriteVexaTableToCSV - ")));
    QVERIFY(log.contains(QStringLiteral(", clsVexaCommandTable: WriteVexaTableToTxt - ")));
  }

 private:
  // Shared with the tables through setErrorLogObj. Tests that don't set it run the table without a
  // log.
  ErrorLogPtr m_log;
};

// No GUI is needed even for the save dialog test, since the scripted dialog service gives the
// answers.
QTEST_GUILESS_MAIN(tst_clsVexaCommandTable)
#include "tst_clsVexaCommandTable.moc"
