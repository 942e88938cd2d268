/*
 * Builds binary fault and warning images in memory, loads them into a table and checks what comes
 * out: counts, lookups by position, log lines, and CSV and TXT exports. Data runs from the
 * VexaImages builders through LoadFaultWarningTables to the accessors, or to a file in a temporary
 * directory that is read back. The slots share one member, the error log, which init replaces
 * before each test so that a check for an empty log or a single line holds. A failed load has to
 * leave the earlier tables in place, and exports must not depend on the real date or the default
 * locale.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "ExportChecks.h"
#include "VexaImages.h"
#include "common/clsErrorLog.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "protocols/clsVexaFltWrnTable.h"

using VexaImages::FaultRecord;

using ExportChecks::ReadFile;

namespace {

// Picked to strain the exporters: the lowest and the top mask bit, a comma and quotes inside a
// text, a blank description with a non-zero mask, and the byte B1, which comes back as U+00B1. The
// last fault text is split into two literals because the digits 15 would otherwise be read as part
// of the hex escape.
QByteArray ExportImage() {
  return VexaImages::FltWrnImage(
      {{0, 0x00000001, "Over Temperature"},
       {0, 0x80000000, "Interlock Open"},
       {3, 0x00000010, "Fan, Rear \"B\""},
       {0, 0x12345678, "", QByteArray(32, ' ')},
       {255, 0xFFFFFFFF, "Supply \xB1" "15V"}},
      {{1, 0x00000100, "Reflected Power High"}, {2, 0x00000000, "Mask Zero"}});
}

}  // namespace

class tst_clsVexaFltWrnTable : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_log = std::make_shared<clsErrorLog>(); }

  void countSplitsTheImage() {
    clsVexaFltWrnTable t;
    t.setErrorLogObj(m_log);
    QVERIFY(t.LoadFaultWarningTables(
        VexaImages::FltWrnImage({{2, 0x4, "F0"}, {7, 0x80000000, "F1"}}, {{9, 0x10, "W0"}})));
    QCOMPARE(t.FaultTableSize(), qint16(2));
    QCOMPARE(t.WarningTableSize(), qint16(1));
    QCOMPARE(t.FaultWord(1), qint16(7));
    QCOMPARE(t.FaultBitMask(1), 0x80000000u);
    QCOMPARE(t.FaultDescription(0), QStringLiteral("F0"));
    QCOMPARE(t.WarningWord(0), qint16(9));
    QCOMPARE(t.WarningBitMask(0), 0x10u);
    QCOMPARE(t.WarningDescription(0), QStringLiteral("W0"));
    QCOMPARE(m_log->GetErrorLog(), QString());
  }

  void descriptions_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    QTest::newRow("16 letters then zeros") << VexaImages::TextField("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKLMNOP" << false;
    // The explicit length 6 keeps the embedded zeros, where a plain literal would end at the first
    // one. The loader drops them and closes up the letters instead of stopping at A.
    QTest::newRow("zeros between letters") << (QByteArray("A\0\0B\0C", 6) + QByteArray(26, '\0')) << "ABC" << false;
    QTest::newRow("spaces kept") << VexaImages::TextField(" Lid ") << " Lid " << false;
    QTest::newRow("all spaces") << QByteArray(32, ' ') << "" << true;
    QTest::newRow("all zero") << QByteArray(32, '\0') << "" << true;
    QTest::newRow("spaces and zeros") << (QByteArray("  \0 ", 4) + QByteArray(28, '\0')) << "" << true;
  }
  // The field under test sits between two ordinary records. Text made of nothing but spaces and
  // zeros clears the whole entry, so word 6 and mask 0x40 read back as 0, yet the entry still
  // counts and the size stays 3.
  void descriptions() {
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QFETCH(bool, empty);
    clsVexaFltWrnTable t;
    QVERIFY(t.LoadFaultWarningTables(
        VexaImages::FltWrnImage({{5, 0x20, "Before"}, {6, 0x40, "", field}, {7, 0x80, "After"}}, {})));
    QCOMPARE(t.FaultTableSize(), qint16(3));
    QCOMPARE(t.FaultDescription(1), text);
    QCOMPARE(t.FaultWord(1), qint16(empty ? 0 : 6));
    QCOMPARE(t.FaultBitMask(1), empty ? 0u : 0x40u);
    // The entries behind a blank one keep their positions.
    QCOMPARE(t.FaultDescription(2), QStringLiteral("After"));
    QCOMPARE(t.FaultWord(2), qint16(7));
  }

  void malformedImagesFail_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("faults");  // -1: the earlier table stays
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QString>("firstFault");
    // The base image is 4 count bytes plus three records of 39 bytes, 121 in all. The count is
    // little-endian and gives the fault section in bytes, here 78 for two faults; what follows is
    // warnings.
    const QByteArray img = VexaImages::FltWrnImage({{1, 1, "F0"}, {1, 2, "F1"}}, {{1, 4, "W0"}});
    QTest::newRow("whole") << img << true << 2 << 1 << "F0";
    QTest::newRow("empty") << QByteArray() << false << -1 << -1 << "Old";
    QTest::newRow("four zero bytes") << QByteArray(4, '\0') << true << 0 << 0 << "";
    QTest::newRow("warning cut") << img.left(img.size() - 1) << false << -1 << -1 << "Old";
    QTest::newRow("second fault cut") << img.left(4 + 39 + 10) << false << -1 << -1 << "Old";
    // The warning count behaves like a division rounded to the nearest record: 39 + 19 = 58 bytes
    // make 1.49 records, so one warning loads and the tail is ignored. With 20 spare bytes, 59 /
    // 39 = 1.51 calls for a second warning that the image cannot fill, and the load fails.
    QTest::newRow("19 spare bytes") << img + QByteArray(19, '\x11') << true << 2 << 1 << "F0";
    QTest::newRow("20 spare bytes") << img + QByteArray(20, '\x11') << false << -1 << -1 << "Old";
    QByteArray neg = img;
    // Little-endian -16. That is under half a record, so rounding alone would turn it into zero
    // faults; a negative count has to be refused in its own right.
    neg.replace(0, 4, QByteArray("\xF0\xFF\xFF\xFF", 4));
    QTest::newRow("negative count") << neg << false << -1 << -1 << "Old";
    QByteArray huge = img;
    huge.replace(0, 4, QByteArray("\x00\x00\x00\x40", 4));
    QTest::newRow("count beyond 32767") << huge << false << -1 << -1 << "Old";
    QByteArray past = img;
    past.replace(0, 4, QByteArray("\x9C\x00\x00\x00", 4));  // 156 bytes: four faults
    QTest::newRow("fault count past the end") << past << false << -1 << -1 << "Old";
    QByteArray claims;
    // 1277913 bytes are exactly 32767 records, the largest count a qint16 holds, so a range check
    // lets it through and the missing data has to stop the load.
    VexaImages::AppendLong(claims, 39u * 32767u);
    QTest::newRow("32767 faults claimed, none held") << claims << false << -1 << -1 << "Old";
    QTest::newRow("32767 faults claimed, a warning follows")
        << claims + VexaImages::FltWrnRecord({1, 4, "W"}) << false << -1 << -1 << "Old";
  }
  void malformedImagesFail() {
    QFETCH(QByteArray, image);
    QFETCH(bool, loaded);
    QFETCH(int, faults);
    QFETCH(int, warnings);
    QFETCH(QString, firstFault);
    clsVexaFltWrnTable t;
    t.setErrorLogObj(m_log);
    // No row expects three entries from its own image, so tables left over from this load cannot
    // be mistaken for new ones.
    QVERIFY(t.LoadFaultWarningTables(VexaImages::FltWrnImage({{0, 1, "Old"}, {0, 1, "Old"}, {0, 1, "Old"}},
                                                             {{0, 1, "Old"}, {0, 1, "Old"}, {0, 1, "Old"}})));
    QCOMPARE(t.LoadFaultWarningTables(image), loaded);
    QCOMPARE(int(t.FaultTableSize()), faults < 0 ? 3 : faults);
    QCOMPARE(int(t.WarningTableSize()), warnings < 0 ? 3 : warnings);
    if (t.FaultTableSize() > 0) QCOMPARE(t.FaultDescription(0), firstFault);
    const QStringList lines = m_log->GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), loaded ? 0 : 1);
    // This table's lines carry no class name.
    if (!loaded) QVERIFY2(lines[0].contains(QStringLiteral(", Load Fault Warning Tables - ")), qPrintable(lines[0]));
  }

  void accessorsOutsideTheTableThrow() {
    clsVexaFltWrnTable t;
    QVERIFY(t.LoadFaultWarningTables(VexaImages::FltWrnImage({{1, 1, "F"}}, {})));
    // An index equal to the table size is still answered, with an empty text or zero. Throwing
    // starts one further, at 2 for one fault and at 1 for no warnings, and at -1 on the other
    // side.
    QCOMPARE(t.FaultDescription(1), QString());
    QCOMPARE(t.FaultWord(1), qint16(0));
    QCOMPARE(t.FaultBitMask(1), 0u);
    QCOMPARE(t.WarningDescription(0), QString());
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.FaultDescription(2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.FaultDescription(-1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.WarningBitMask(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.WarningWord(-1));
  }

  void findTableIndex_data() {
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("index");
    // The index is 32 * word plus the base-2 logarithm of the mask, rounded: word 2 with bit 31
    // gives 64 + 31 = 95. A zero mask adds nothing, and mask 3 has the logarithm 1.58, which
    // rounds to 2.
    QTest::newRow("top bit, word 2") << 0x80000000u << 2 << 95;
    QTest::newRow("no bit, word 3") << 0u << 3 << 96;
    QTest::newRow("bit 8, word 1") << 0x100u << 1 << 40;
    QTest::newRow("two bits round up") << 3u << 0 << 2;
    QTest::newRow("bit 0") << 1u << 0 << 0;
    QTest::newRow("bit 30, word 1023") << 0x40000000u << 1023 << 32766;
  }
  void findTableIndex() {
    QFETCH(quint32, mask);
    QFETCH(int, word);
    QFETCH(int, index);
    QCOMPARE(int(clsVexaFltWrnTable::FindTableIndex(mask, qint16(word))), index);
  }

  void findTableIndexFailures() {
    // The logarithm of 0xC0000000 is 31.58 and rounds to 32, past the last bit of a word. Word
    // 1024 gives 32768 + 31, beyond the qint16 range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, clsVexaFltWrnTable::FindTableIndex(0xC0000000u, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, clsVexaFltWrnTable::FindTableIndex(0x80000000u, 1024));
  }

  void emptyTablesExport() {
    // The table is not handed this clock, yet the header shows its date, so the clock must exist
    // before the export. Month and day print without padding: 12/1/2026.
    clsTestClock clock(QDateTime(QDate(2026, 12, 1), QTime(0, 0, 0)));
    clsVexaFltWrnTable t;
    QVERIFY(t.LoadFaultWarningTables(QByteArray(4, '\0')));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.txt"));
    QVERIFY(t.WriteVEXAFaultWarningTableToTXT(path));
    QCOMPARE(ReadFile(path), QByteArray("<HEADER>\r\nVEXA Fault/Warning Table\r\nTessaline V6.3.0\r\n12/1/2026\r\n"
                                        "</HEADER>\r\n\r\n<DATA>\r\nFault Table:\r\n"
                                        "Index       ;Word        ;Bit Mask    ;Description\r\n\r\n"
                                        "Warning Table:\r\n"
                                        "Index       ;Word        ;Bit Mask    ;Description\r\n"));
  }

  void exportsMatchGoldenFiles_data() {
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("golden");
    QTest::newRow("csv") << true << "VexaFaultWarningTable.csv";
    QTest::newRow("txt") << false << "VexaFaultWarningTable.txt";
  }
  void exportsMatchGoldenFiles() {
    QFETCH(bool, csv);
    QFETCH(QString, golden);
    clsTestClock clock(QDateTime(QDate(2026, 11, 23), QTime(21, 4, 59)));
    const QLocale saved;
    // A French default locale would change dates and numbers formatted through the default, so the
    // golden files match only if the export ignores it. The saved locale goes back before the
    // comparison.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    clsVexaFltWrnTable t;
    t.setErrorLogObj(m_log);
    QVERIFY(t.LoadFaultWarningTables(ExportImage()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    QVERIFY(csv ? t.WriteVEXAFaultWarningTableToCSV(path) : t.WriteVEXAFaultWarningTableToTXT(path));
    QLocale::setDefault(saved);
    const QByteArray actual = ReadFile(path);
    const QByteArray expected = ExportChecks::Golden(golden, actual);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(actual, expected);
  }

  void csvReadsBackWithPython() {
    clsTestClock clock;
    clsVexaFltWrnTable t;
    QVERIFY(t.LoadFaultWarningTables(ExportImage()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.csv"));
    QVERIFY(t.WriteVEXAFaultWarningTableToCSV(path));
    const QStringList got = ExportChecks::CsvRowsFromPython(path);
    // Fault 3 was built with mask 0x12345678, but its blank text cleared the entry, so the row
    // shows zeros and keeps its index. The cells of a row are joined with bars.
    QCOMPARE(got, (QStringList{"Fault Table:", "Index|Word|Bit Mask|Description", "0|0|0x00000001|Over Temperature",
                               "1|0|0x80000000|Interlock Open", "2|3|0x00000010|Fan, Rear \"B\"",
                               "3|0|0x00000000|", QStringLiteral("4|255|0xFFFFFFFF|Supply \u00B115V"), "",
                               "Warning Table:", "Index|Word|Bit Mask|Description",
                               "0|1|0x00000100|Reflected Power High", "1|2|0x00000000|Mask Zero", ""}));
  }

  void saveDialogPicksTheWriter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asCsv");
    // Of these names just the txt one gets the TXT writer; an unknown extension, or none, falls
    // back to CSV.
    QTest::newRow("upper-case CSV") << "faults.CSV" << true;
    QTest::newRow("txt") << "faults.txt" << false;
    QTest::newRow("dat") << "faults.dat" << true;
    QTest::newRow("no dot") << "faults" << true;
  }
  void saveDialogPicksTheWriter() {
    QFETCH(QString, name);
    QFETCH(bool, asCsv);
    clsTestClock clock;
    clsScriptedDialogService dialogs;
    modMain::DialogState cdl;
    QTemporaryDir dir;
    // One answer is queued, so the first save takes it and the second finds none left, which acts
    // as a cancelled dialog.
    dialogs.fileAnswers << dir.filePath(name);
    clsVexaFltWrnTable t;
    t.setErrorLogObj(m_log);
    QVERIFY(t.LoadFaultWarningTables(ExportImage()));
    t.SaveVEXAFaultWarningTableAs(cdl);
    QCOMPARE(dialogs.dialogTitles, QStringList{QStringLiteral("Save VEXA Fault/Warning Table As")});
    const QByteArray text = ReadFile(dir.filePath(name));
    QCOMPARE(text.contains("Index,Word,Bit Mask,Description\r\n"), asCsv);
    QCOMPARE(text.contains("Index       ;Word"), !asCsv);
    t.SaveVEXAFaultWarningTableAs(cdl);  // cancelled: silent
    QCOMPARE(m_log->GetErrorLog(), QString());
  }

  void writeFailureIsLogged() {
    clsVexaFltWrnTable t;
    t.setErrorLogObj(m_log);
    QTemporaryDir dir;
    // The two writes fail for different reasons: the folder in the first path does not exist, and
    // the second path names a directory instead of a file.
    QVERIFY(!t.WriteVEXAFaultWarningTableToCSV(dir.filePath(QStringLiteral("no/such.csv"))));
    QVERIFY(!t.WriteVEXAFaultWarningTableToTXT(dir.path()));
    const QString log = m_log->GetErrorLog();
    QVERIFY(log.contains(QStringLiteral(", Write VEXA Fault/Warning Table To CSV - ")));
    QVERIFY(log.contains(QStringLiteral(", Write VEXA Fault/Warning Table To TXT - ")));
  }

 private:
  ErrorLogPtr m_log;
};

QTEST_GUILESS_MAIN(tst_clsVexaFltWrnTable)
#include "tst_clsVexaFltWrnTable.moc"
