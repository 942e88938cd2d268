// The put panel's rules without widgets: the put list, the conversions,
// the step arithmetic and both files.
#include <QtTest>

#include "vexastation/core/clsVexaPutCommands.h"

namespace M = modVexaPutCommands;

namespace {
// The position in this list matters: infoFile expects PutIndex and FindPutCommandInfo to work with
// it, so Offset is 2 and Gen On|Off is 10. Append new records at the end, or those expectations
// shift. The first number is the data type: 1 Boolean, 2 unsigned, 3 signed, 4 single, 5 text. The
// odd names and the one false flag are there for the filter rows.
QList<VexaPutRecord> Records() {
  return {
      {QStringLiteral("Setpoint"), 4, 4, 1, true},
      {QStringLiteral("Frequency"), 2, 4, 1, true},
      {QStringLiteral("Offset"), 3, 4, 1, true},
      {QStringLiteral("Pulse Times"), 2, 5, 3, true},
      {QStringLiteral("Setup Get List"), 2, 4, 1, true},
      {QStringLiteral("Download Image"), 2, 4, 1, true},
      {QStringLiteral("Downloader"), 2, 4, 1, true},
      {QStringLiteral("Factory Trim"), 3, 4, 1, false},
      {QStringLiteral(""), 3, 4, 1, true},
      {QStringLiteral("End of Put List"), 0, 0, 0, true},
      {QStringLiteral("Gen On|Off"), 1, 1, 1, true},
      {QStringLiteral("Name, Short"), 5, 5, 4, true},
  };
}
}  // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once for each
// row of that table. Every test builds its own clsVexaPutCommands or calls the free functions, so
// the order of the slots does not matter.
class tst_clsVexaPutCommands : public QObject {
  Q_OBJECT
 private slots:
  void filter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");
    // With no filter text the five records left out are Setup Get List, Download Image, Factory
    // Trim, the one with an empty name and End of Put List. The rest keep the order of the
    // records.
    QTest::newRow("empty") << QString() << QStringList{"Setpoint", "Frequency", "Offset", "Pulse Times", "Downloader",
                                                      "Gen On|Off", "Name, Short"};
    QTest::newRow("case") << "SETPOINT" << QStringList{"Setpoint"};
    // The match may start anywhere and takes the space literally: "n o" is found inside "Gen
    // On|Off" once case is ignored.
    QTest::newRow("inner") << "n o" << QStringList{"Gen On|Off"};
    // Download Image contains the text too but stays hidden, while Downloader is listed, so the
    // exclusion must not be widened to every name starting with "Download".
    QTest::newRow("download never") << "download" << QStringList{"Downloader"};
    // Factory Trim matches, but its last field is false, and that alone keeps it off the list.
    QTest::newRow("end user only") << "trim" << QStringList{};
    // Both Setup Get List and End of Put List contain "list", and typing it must not bring them
    // back.
    QTest::newRow("excluded names") << "list" << QStringList{};
  }
  void filter() {
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);
    QCOMPARE(M::FilterPutList(Records(), filter), listed);
  }

  void convert_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("value");
    // The statuses travel through the table as int, which Qt Test can store and print without the
    // enum being registered.
    const int ok = int(M::ConvertStatus::Ok), bad = int(M::ConvertStatus::NotNumeric),
              range = int(M::ConvertStatus::OutOfRange);
    // Whole number types round a half to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2. Plain rounding away from zero would give 3, 4 and -3, so the three rows together
    // tell the two rules apart.
    QTest::newRow("2.5 even down") << "2.5" << 3 << ok << 2.0;
    QTest::newRow("3.5 even up") << "3.5" << 3 << ok << 4.0;
    QTest::newRow("-2.5") << "-2.5" << 3 << ok << -2.0;
    // Signed runs from -2147483648 to 2147483647, so the same digits are out of range here and
    // accepted two rows down as unsigned.
    QTest::newRow("signed 2^31") << "2147483648" << 3 << range << 0.0;
    QTest::newRow("signed min") << "-2147483648" << 3 << ok << -2147483648.0;
    QTest::newRow("unsigned 2^31") << "2147483648" << 2 << ok << 2147483648.0;
    QTest::newRow("unsigned max") << "4294967295" << 2 << ok << 4294967295.0;
    QTest::newRow("unsigned 2^32") << "4294967296" << 2 << range << 0.0;
    QTest::newRow("unsigned negative") << "-1" << 2 << range << 0.0;
    QTest::newRow("abc") << "abc" << 3 << bad << 0.0;
    QTest::newRow("empty") << "" << 4 << bad << 0.0;
    // The decimal sign is a point whatever the user's locale; "1,5" is refused rather than read as
    // 1.5 or 15.
    QTest::newRow("comma decimal") << "1,5" << 4 << bad << 0.0;
    QTest::newRow("exponent") << "1.5e3" << 4 << ok << 1500.0;
    // 1e39 is an ordinary double but lies above the largest float, about 3.4e38, so it counts as
    // out of range and not as a bad number.
    QTest::newRow("single overflow") << "1e39" << 4 << range << 0.0;
    // A single is rounded to float before it is handed back as a double, so the value expected is
    // double(0.1f), which differs from the double 0.1.
    QTest::newRow("single rounds") << "0.1" << 4 << ok << double(0.1f);
  }
  void convert() {
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(double, value);
    const M::Converted c = M::ConvertText(text, M::NumberTypeOf(type));
    QCOMPARE(int(c.Status), status);
    // The value is compared for good conversions only; the 0.0 in the failing rows is a filler and
    // promises nothing about what Value holds then.
    if (c.Status == M::ConvertStatus::Ok) QCOMPARE(c.Value, value);
  }

  // An unsigned value that fits goes out as a qint32, such as 7. 2147483648 is one past what a
  // qint32 holds, so it is carried as a Double instead of wrapping to a negative number. A single
  // goes out as a float.
  void variantForTheParser() {
    QCOMPARE(M::ToVariant(2147483648.0, VexaNumberType::Unsigned).kind(), Variant::Kind::Double);
    QCOMPARE(M::ToVariant(7, VexaNumberType::Unsigned), Variant(qint32(7)));
    QCOMPARE(M::ToVariant(1000.1, VexaNumberType::Single), Variant(1000.1f));
  }

  void step_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    // The limits are QVariants so that a row can leave one out: an invalid QVariant means the
    // limit is not set, which differs from a limit of 0.
    QTest::addColumn<QVariant>("min");
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    // The sum is rounded to float, where 1000.1 is really about 1000.09998. The text shown must be
    // the short "1000.1" and not those digits.
    QTest::newRow("single 1000+0.1") << 4 << 1000.0 << 0.1 << QVariant() << QVariant() << true << "1000.1";
    QTest::newRow("single down") << 4 << 1000.0 << 0.1 << QVariant() << QVariant() << false << "999.9";
    // 10 + 1 is 11, which is held at 10. A value still comes back although nothing changed, so a
    // step at the limit can be sent again.
    QTest::newRow("at max resends max") << 3 << 10.0 << 1.0 << QVariant(0.0) << QVariant(10.0) << true << "10";
    QTest::newRow("below min") << 3 << 0.0 << 5.0 << QVariant(-2.0) << QVariant(10.0) << false << "-2";
    // With crossed limits the maximum wins: 5 + 1 is 6, raised to the minimum 20, then lowered to
    // the maximum 10. Applying the limits in the other order would give 20.
    QTest::newRow("min above max") << 3 << 5.0 << 1.0 << QVariant(20.0) << QVariant(10.0) << true << "10";
    // With no limits given the type's own range still holds: 2147483647 + 1 stays at 2147483647.
    QTest::newRow("long max no overflow") << 3 << 2147483647.0 << 1.0 << QVariant() << QVariant() << true
                                          << "2147483647";
    // The same start and step as the row above, but unsigned has room for 2147483648, so the range
    // must follow the type.
    QTest::newRow("unsigned beyond long") << 2 << 2147483647.0 << 1.0 << QVariant() << QVariant() << true
                                          << "2147483648";
  }
  void step() {
    QFETCH(int, type);
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(QVariant, min);
    QFETCH(QVariant, max);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    PutCommandInfo e;
    e.Type = M::NumberTypeOf(type);
    e.Step = step;
    if (min.isValid()) e.Min = min.toDouble();
    if (max.isValid()) e.Max = max.toDouble();
    // The start is converted to the put's type first, as the step works on a typed value. That
    // result is used unchecked, so the start of a new row has to fit its type.
    const std::optional<double> v = M::StepValue(*M::ToNumberType(start, e.Type), e, up);
    QVERIFY(v);
    const QString text = M::FormatNumber(*v, e.Type);
    QCOMPARE(text, shown);
    // What the box shows reads back to the number sent.
    QCOMPARE(M::ConvertText(text, e.Type).Value, *v);
  }
  // A PutCommandInfo left at its defaults has no Step, and StepValue then returns no value rather
  // than guessing a step of 0 or 1.
  void stepWithoutReadableStep() {
    PutCommandInfo e;
    QVERIFY(!M::StepValue(1, e, true));
  }

  void infoFile() {
    clsVexaPutCommands p;
    QStringList log;
    p.Log = [&](const QString& s) { log << s; };
    // Each line covers one case: empty limits, a blank line, given limits, a step that is no
    // number, a description not among the records, and a line that ends before the Units column.
    const QString text = QStringLiteral(
        "Description,Step,Reserved,Min,Max,Units\r\n"
        "Setpoint,0.5,,,,W\r\n"
        "\r\n"
        "Offset,2,,-10,10,counts\r\n"
        "Frequency,x,,0,,Hz\r\n"
        "Unknown,1,,,,V\r\n"
        "Pulse Times,1,,,\r\n");
    p.LoadPutCommandInfo(text, Records(), QStringLiteral("/s/VexaPutCommandInfo.csv"));
    const auto& t = p.PutCommandInfoTable();
    // The table is indexed by line of the file: Setpoint 1, Offset 3, Frequency 4, Unknown 5 and
    // Pulse Times 6. The header, the blank line and the empty piece after the last line break hold
    // no entry but still take their places 0, 2 and 7.
    QCOMPARE(t.size(), 8);
    QVERIFY(!t.at(0) && !t.at(2) && !t.at(7));
    QCOMPARE(t.at(1)->PutIndex, qint16(0));
    // Empty limits fall back to those of the put's type. For a single that is 3.402823e38 either
    // way, slightly inside the true float maximum, as the check below the next line confirms.
    QCOMPARE(*t.at(1)->Min, double(-3.402823e38f));
    QCOMPARE(*t.at(1)->Max, double(3.402823e38f));
    QVERIFY(*t.at(1)->Max < double(std::numeric_limits<float>::max()));
    QCOMPARE(t.at(1)->Units, QStringLiteral("W"));
    QCOMPARE(*t.at(3)->Min, -10.0);
    QCOMPARE(*t.at(3)->Max, 10.0);
    // A bad column is logged and the rest of the line still read.
    QVERIFY(!t.at(4)->Step);
    QCOMPARE(*t.at(4)->Min, 0.0);
    // Frequency is unsigned, so its empty Max becomes 4294967295, while the 0 written for Min is
    // taken from the file.
    QCOMPARE(*t.at(4)->Max, 4294967295.0);
    QCOMPARE(t.at(4)->Units, QStringLiteral("Hz"));
    // A description that matches no record keeps its entry with PutIndex -1. Its step of 1 is not
    // taken, and nothing is logged for it.
    QCOMPARE(t.at(5)->PutIndex, qint16(-1));
    QVERIFY(!t.at(5)->Step);
    QCOMPARE(t.at(6)->Units, QString());
    QCOMPARE(log.size(), 2);
    QVERIFY(log.at(0).startsWith(QStringLiteral("LoadPutCommandInfo - Frequency: ")));
    QVERIFY(log.at(1).startsWith(QStringLiteral("LoadPutCommandInfo - Pulse Times: ")));
    QCOMPARE(p.FindPutCommandInfo(2), 3);
    QCOMPARE(p.FindPutCommandInfo(1), 4);
    QCOMPARE(p.FindPutCommandInfo(10), -1);

    // An empty file keeps the table.
    p.LoadPutCommandInfo(QStringLiteral("Header only"), Records(), QStringLiteral("/s/x.csv"));
    QCOMPARE(log.last(), QStringLiteral("LoadPutCommandInfo - ReadFile Empty: /s/x.csv"));
    QCOMPARE(p.PutCommandInfoTable().size(), 8);
  }

  void lastSentRoundTrip() {
    clsVexaPutCommands p;
    QCOMPARE(p.PutCommandLastSentText(), QString());
    // A zero for a put without an entry is not recorded, so the saved text stays empty.
    QCOMPARE(p.AddPutCommandLastSent("Zero", Variant(qint32(0)), 0, 0), clsVexaPutCommands::AddResult::NotRecorded);
    QCOMPARE(p.PutCommandLastSentText(), QString());
    // This value has both the separator and quotes in it, and Two Lines below has a line break.
    // The writer has to quote them, and the reader must not split at a break inside quotes.
    p.AddPutCommandLastSent("Name, Short", Variant(QStringLiteral("a,\"b\"")), 5, 0);
    p.AddPutCommandLastSent("Setpoint", Variant(1000.1f), 4, 0);
    p.AddPutCommandLastSent("Frequency", Variant(2147483648.0), 2, 0);
    p.AddPutCommandLastSent("Pulse Times", Variant(std::vector<Variant>{qint32(1), qint32(2), qint32(3)}), 2, 3);
    p.AddPutCommandLastSent("Gen On|Off", Variant(true), 1, 0);
    p.AddPutCommandLastSent("Two Lines", Variant(QStringLiteral("a\r\nb")), 5, 0);
    p.AddPutCommandLastSent("Setpoint", Variant(2.5f), 3, 0);  // keeps its type
    const QString text = p.PutCommandLastSentText();
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // A line is description, type, words and eight value columns, unused ones left empty. Setpoint
    // stays type 4 although the last call gave 3, and 2.5 replaces 1000.1 on the line it already
    // had.
    QVERIFY(text.contains(QStringLiteral("Setpoint,4,0,2.5,,,,,,,\r\n")));

    clsVexaPutCommands q;
    QStringList added;
    q.LoadPutCommandLastSent(text, [&](const QString& d, const Variant&) { added << d; });
    QCOMPARE(added, (QStringList{"Name, Short", "Setpoint", "Frequency", "Pulse Times", "Gen On|Off", "Two Lines"}));
    QCOMPARE(q.FindLastSent("Two Lines")->Values[0], Variant(QStringLiteral("a\r\nb")));
    QCOMPARE(q.FindLastSent("Name, Short")->Values[0], Variant(QStringLiteral("a,\"b\"")));
    QCOMPARE(q.FindLastSent("Setpoint")->Values[0], Variant(2.5f));
    QCOMPARE(q.FindLastSent("Frequency")->Values[0].toDouble(), 2147483648.0);
    QCOMPARE(q.FindLastSent("Pulse Times")->Words, qint16(3));
    QCOMPARE(q.FindLastSent("Pulse Times")->Values[2], Variant(qint32(3)));
    QCOMPARE(q.FindLastSent("Gen On|Off")->Values[0], Variant(true));
    // Saving what was loaded gives the same text to the character, so nothing drifts when the file
    // is read and written again.
    QCOMPARE(q.PutCommandLastSentText(), text);
  }

  void lastSentPartFormat() {
    clsVexaPutCommands p;
    p.LoadPutCommandLastSent(QStringLiteral("Setpoint,4,0,12.5,,,,,,,\r\nPulse Times,2,3,4,5,6,,,,,\r\n"
                                            "Gen On|Off,1,0,False,,,,,,,\r\n"));
    QCOMPARE(p.LastSentList().size(), 3);
    QCOMPARE(p.FindLastSent("Setpoint")->Values[0], Variant(12.5f));
    QCOMPARE(p.FindLastSent("Pulse Times")->Values[1], Variant(qint32(5)));
    QCOMPARE(p.FindLastSent("Gen On|Off")->Values[0], Variant(false));
  }

  // A bad line is logged and skipped; the entries after it are read.
  void lastSentBadLineIsSkipped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("logged");
    // A and C around the bad line show that reading goes on after it. This is the one case that
    // logs two messages, which the size check at the end of the test allows for.
    QTest::newRow("data type 6") << "A,2,0,1,,,,,,,\r\nB,6,0,1,,,,,,,\r\nC,2,0,1,,,,,,,\r\n"
                                 << QStringList{"A", "C"} << "LoadPutCommandLastSent - Unknown Data Type: 6";
    QTest::newRow("bad number") << "A,2,0,1,,,,,,,\r\nB,3,0,x,,,,,,,\r\nC,2,0,1,,,,,,,\r\n"
                                << QStringList{"A", "C"} << "LoadPutCommandLastSent - Bad Number: x";
    // Two words are announced but the second column is empty. The True already read does not save
    // the line: an entry is kept whole or not at all.
    QTest::newRow("empty Boolean") << "A,2,0,1,,,,,,,\r\nB,1,2,True,,,,,,,\r\nC,2,0,1,,,,,,,\r\n"
                                   << QStringList{"A", "C"} << "LoadPutCommandLastSent - Not A Boolean: ";
    QTest::newRow("words not a number") << "A,2,x,1,,,,,,,\r\nC,2,0,1,,,,,,,\r\n" << QStringList{"C"}
                                        << "LoadPutCommandLastSent - Words Not A Number: x";
    // Lines need not be padded: A has the four columns a single value takes and is read. B
    // announces two words, so its second value would be in column 5, which is not there.
    QTest::newRow("missing column") << "A,2,0,1\r\nB,2,2,1\r\n" << QStringList{"A"}
                                    << "LoadPutCommandLastSent - Column 5 Missing";
    // A line without enough columns to be an entry is passed over silently, hence the empty log
    // text. In the row after it a text put may not have a word count of 2.
    QTest::newRow("short line skipped") << "junk\r\nA,2,0,1,,,,,,,\r\n" << QStringList{"A"} << QString();    QTest::newRow("text with a word count") << "A,2,0,1,,,,,,,\r\nB,5,2,x,y,,,,,,\r\nC,2,0,1,,,,,,,\r\n"
                                            << QStringList{"A", "C"}
                                            << "LoadPutCommandLastSent - Words Out Of Range: 2, Data Type: 5";
    // Cut to 16 bits, -32769 would turn into 32767. The message has to show the number as written,
    // so the range is checked before the count is narrowed.
    QTest::newRow("word count past 16 bits") << "A,2,0,1,,,,,,,\r\nB,2,-32769,1,,,,,,,\r\nC,2,0,1,,,,,,,\r\n"
                                             << QStringList{"A", "C"}
                                             << "LoadPutCommandLastSent - Words Out Of Range: -32769, Data Type: 2";
    // There are eight value columns, so a count of 9 is refused even though the line does carry
    // nine values.
    QTest::newRow("nine words") << "A,2,0,1,,,,,,,\r\nB,2,9,1,2,3,4,5,6,7,8,9\r\nC,2,0,1,,,,,,,\r\n"
                                << QStringList{"A", "C"} << "LoadPutCommandLastSent - Words Out Of Range: 9, Data Type: 2";
    QTest::newRow("empty description") << "A,2,0,1,,,,,,,\r\n,2,0,1,,,,,,,\r\nC,2,0,1,,,,,,,\r\n"
                                       << QStringList{"A", "C"} << "LoadPutCommandLastSent - Description Empty";
  }
  void lastSentBadLineIsSkipped() {
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    QFETCH(QString, logged);
    clsVexaPutCommands p;
    QStringList log;
    p.Log = [&](const QString& s) { log << s; };
    p.LoadPutCommandLastSent(text);
    QStringList have;
    for (const PutCommandLastSent& e : p.LastSentList()) {
      have << e.Description;
      QVERIFY2(!e.Values[0].IsEmpty(), qPrintable(e.Description));  // every entry kept has its value
    }
    QCOMPARE(have, kept);
    if (logged.isEmpty()) {
      QVERIFY(log.isEmpty());
    } else {
      QCOMPARE(log.value(0), logged);
      QCOMPARE(log.size(), logged.endsWith(QLatin1String("Unknown Data Type: 6")) ? 2 : 1);
    }
  }

  // Of lines with the same description the last good one holds, type and
  // words included, in the place of the first; a bad one changes nothing.
  void lastSentRepeatedDescriptionKeepsTheLastGoodLine() {
    clsVexaPutCommands p;
    QStringList log;
    p.Log = [&](const QString& s) { log << s; };
    // A goes from type 2 to type 4 with 2.5, and its third line fails on "x" without undoing that.
    // B goes from one value to two words. Loading replaces the type, unlike AddPutCommandLastSent,
    // which keeps the type of an existing entry.
    p.LoadPutCommandLastSent(QStringLiteral("A,2,0,1,,,,,,,\r\nB,2,0,5,,,,,,,\r\nA,4,0,2.5,,,,,,,\r\n"
                                            "A,3,0,x,,,,,,,\r\nB,2,2,6,7,,,,,,\r\n"));
    QCOMPARE(p.LastSentList().size(), 2);
    QCOMPARE(p.LastSentList().at(0).Description, QStringLiteral("A"));
    const PutCommandLastSent* a = p.FindLastSent("A");
    QCOMPARE(a->DataType, 4);
    QCOMPARE(a->Values[0], Variant(2.5f));
    const PutCommandLastSent* b = p.FindLastSent("B");
    QCOMPARE(b->Words, qint16(2));
    QCOMPARE(b->Values[1], Variant(qint32(7)));
    QCOMPARE(log, QStringList{"LoadPutCommandLastSent - Bad Number: x"});
    QCOMPARE(p.PutCommandLastSentText(), QStringLiteral("A,4,0,2.5,,,,,,,\r\nB,2,2,6,7,,,,,,\r\n"));
  }

  // A multi-word record given a single value fails and leaves no entry.
  void multiWordRecordOfAScalarLeavesNothing() {
    clsVexaPutCommands p;
    QStringList log;
    p.Log = [&](const QString& s) { log << s; };
    QCOMPARE(p.AddPutCommandLastSent("Times", Variant(qint32(4)), 2, 3), clsVexaPutCommands::AddResult::Failed);
    QVERIFY(!p.FindLastSent("Times"));
    QCOMPARE(p.PutCommandLastSentText(), QString());
    QCOMPARE(log.size(), 1);
    QVERIFY(log.at(0).endsWith(QLatin1String(" - Not An Array")));
  }

  // A Boolean put of several words is saved a column a word and read back
  // the same way, round after round, with the entries after it.
  void multiWordBooleanSurvivesRounds() {
    clsVexaPutCommands p;
    QStringList log;
    p.Log = [&](const QString& s) { log << s; };
    p.AddPutCommandLastSent("Before", Variant(qint32(7)), 2, 0);
    QCOMPARE(p.AddPutCommandLastSent("Enables", Variant(std::vector<Variant>{true, false, true}), 1, 3),
             clsVexaPutCommands::AddResult::Recorded);
    p.AddPutCommandLastSent("After", Variant(2.5f), 4, 0);
    p.AddPutCommandLastSent("Gen On|Off", Variant(true), 1, 0);
    const QString first = p.PutCommandLastSentText();
    // Booleans are written as True and False, and the three words leave five of the eight value
    // columns empty.
    QVERIFY(first.contains(QStringLiteral("Enables,1,3,True,False,True,,,,,\r\n")));
    QString text = first;
    for (int round = 0; round < 3; ++round) {
      clsVexaPutCommands q;
      q.Log = [&](const QString& s) { log << s; };
      QStringList added;
      q.LoadPutCommandLastSent(text, [&](const QString& d, const Variant&) { added << d; });
      // The callback must come for the entries after Enables too; a wrong column count there would
      // lose or garble After and Gen On|Off.
      QCOMPARE(added, (QStringList{"Before", "Enables", "After", "Gen On|Off"}));
      const PutCommandLastSent* e = q.FindLastSent("Enables");
      QVERIFY(e);
      QCOMPARE(e->Words, qint16(3));
      QCOMPARE(e->Values[0], Variant(true));
      QCOMPARE(e->Values[1], Variant(false));
      QCOMPARE(e->Values[2], Variant(true));
      QCOMPARE(q.FindLastSent("After")->Values[0], Variant(2.5f));
      text = q.PutCommandLastSentText();
      QCOMPARE(text, first);
    }
    QVERIFY2(log.isEmpty(), qPrintable(log.join('\n')));
  }

  // A last-sent line saved with other words than the put now has (another
  // unit's table, or a single value from the Pyrance station): the put's
  // words decide, and the file gives back the value just sent.
  void lastSentTakesThePutsWords_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("sent");  // one number a word; one alone with words 0
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("saved");
    // Only the columns in use are overwritten: with words 0 the 50 goes in the first, and the old
    // 2 and 3 stay in the file. They do no harm, as Value() takes just the number of values that
    // Words calls for.
    QTest::newRow("three words, then a single value")
        << "Pulse Times,2,3,1,2,3,,,,,\r\n" << QStringList{"50"} << 0 << "Pulse Times,2,0,50,2,3,,,,,\r\n";
    QTest::newRow("a single value, then three words")
        << "Pulse Times,2,0,7,,,,,,,\r\n" << QStringList{"1", "2", "3"} << 3 << "Pulse Times,2,3,1,2,3,,,,,\r\n";
    QTest::newRow("three words, then two")
        << "Pulse Times,2,3,1,2,3,,,,,\r\n" << QStringList{"8", "9"} << 2 << "Pulse Times,2,2,8,9,3,,,,,\r\n";
    QTest::newRow("two words, then four")
        << "Pulse Times,2,2,1,2,,,,,,\r\n" << QStringList{"4", "5", "6", "7"} << 4
        << "Pulse Times,2,4,4,5,6,7,,,,\r\n";
  }
  void lastSentTakesThePutsWords() {
    QFETCH(QString, line);
    QFETCH(QStringList, sent);
    QFETCH(int, words);
    QFETCH(QString, saved);
    clsVexaPutCommands p;
    QStringList log;
    p.Log = [&](const QString& s) { log << s; };
    p.LoadPutCommandLastSent(line);
    std::vector<Variant> items;
    for (const QString& v : sent) items.push_back(Variant(qint32(v.toInt())));
    // The shape has to agree with the words: an array for a count above 0, the bare value for 0. A
    // bare value with a count of 3 would fail, as multiWordRecordOfAScalarLeavesNothing shows.
    const Variant value = words > 0 ? Variant(items) : items.front();
    // The type given is another one: the entry keeps its own.
    QCOMPARE(p.AddPutCommandLastSent("Pulse Times", value, 3, qint16(words)), clsVexaPutCommands::AddResult::Recorded);
    QCOMPARE(p.FindLastSent("Pulse Times")->Value(), value);
    QCOMPARE(p.PutCommandLastSentText(), saved);
    clsVexaPutCommands q;
    q.Log = [&](const QString& s) { log << s; };
    q.LoadPutCommandLastSent(p.PutCommandLastSentText());
    QVERIFY(q.FindLastSent("Pulse Times"));
    // The leftover columns survive the save, so the second load proves that they are not taken for
    // part of the value.
    QCOMPARE(q.FindLastSent("Pulse Times")->Value(), value);
    QVERIFY2(log.isEmpty(), qPrintable(log.join('\n')));
  }

  void nineWordsKeepEight() {
    clsVexaPutCommands p;
    QStringList log;
    p.Log = [&](const QString& s) { log << s; };
    std::vector<Variant> nine;
    for (int i = 0; i < 9; ++i) nine.push_back(Variant(qint32(i)));
    // Failed does not mean that nothing was stored: the first eight values, 0 to 7, are kept and
    // the ninth is dropped with one log line. A single value given for several words, by contrast,
    // leaves no entry.
    QCOMPARE(p.AddPutCommandLastSent("Nine", Variant(nine), 2, 9), clsVexaPutCommands::AddResult::Failed);
    QCOMPARE(p.FindLastSent("Nine")->Values[7], Variant(qint32(7)));
    QCOMPARE(log.size(), 1);
    QVERIFY(log.at(0).startsWith(QStringLiteral("AddPutCommandLastSent - Nine, Value: ")));
  }
};

// The guiless main starts a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_clsVexaPutCommands)
#include "tst_clsVexaPutCommands.moc"
