// The scope file reader without widgets: header checks, sample decoding,
// the sliced load, queries and hostile files.
#include "SbfFixture.h"
#include "scope/core/clsSbfReader.h"
#include "scope/core/clsScopeCsvExport.h"

#include <QBuffer>
#include <QJsonArray>
#include <QLocale>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using SbfFixture::Spec;

namespace {

// Runs the decoder to its end (or a bound), as the timer would.
int DriveToEnd(clsSbfReader& r, int maxTicks = 1000000) {
  // Tick is called by hand, so no event loop is needed and the number of slices is exact. A reader
  // that is not loading gives 0 at once. When maxTicks runs out, Loading() is still true, so
  // callers that pass a small bound check it afterwards to catch a decoder that does not finish.
  int ticks = 0;
  while (r.Loading() && ticks < maxTicks) {
    r.Tick();
    ++ticks;
  }
  return ticks;
}

// The log is one running text shared by the whole test object, so the last line is the one the
// latest load wrote. SkipEmptyParts drops the empty piece behind a closing CR LF, which would
// otherwise be taken as the last line.
QString LastLogLine(clsErrorLog& log) {
  const QStringList lines = log.GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  return lines.isEmpty() ? QString() : lines.last();
}

// The spec comes in by value, so the caller's object stays as it was. An existing "values" entry
// is replaced as a whole, not merged.
QJsonObject WithValues(QJsonObject spec, const QJsonObject& values) {
  spec.insert(QStringLiteral("values"), values);
  return spec;
}

}  // namespace

// Each test builds its own reader and shares only the log and the bytes of one good file. Tests
// with a _data partner run once per row of that table, and the row's columns are fetched by name
// and type, so both must match between the two functions.
class tst_clsSbfReader : public QObject {
  Q_OBJECT

  std::shared_ptr<clsErrorLog> m_log;
  // Loaded ahead of each bad header, so that the failure has a filled table to clear away.
  QByteArray m_good;

  // Loads a file that is expected to succeed, from header check to last tick. The QVERIFY2 checks
  // return from Load only: the calling test is marked as failed but runs on, so its later lines
  // must cope with a reader that holds no table.
  void Load(clsSbfReader& r, const QByteArray& bytes, const QString& name = QStringLiteral("capture.sbf")) {
    r.setErrorLogObj(m_log);
    QVERIFY2(r.SetAndParseFile(name, bytes), qPrintable(LastLogLine(*m_log)));
    DriveToEnd(r);
    QVERIFY2(r.Success(), qPrintable(LastLogLine(*m_log)));
  }

 private slots:
  // Qt Test runs this before the other test functions. The log must exist before the first
  // setErrorLogObj, and a fixture that yields no bytes stops the run here instead of in some later
  // test.
  void initTestCase() {
    m_log = std::make_shared<clsErrorLog>();
    m_good = SbfFixture::Bytes(Spec(R"j({"points": 50, "columns": ["Time(s)", "Forward Power", "Reverse Power"]})j"));
    QVERIFY(!m_good.isEmpty());
  }

  void headerFailures_data() {
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<QString>("logged");
    // The third argument is matched as a part of the log line, so a row may leave out the tail.
    // "Number Of Points Is Not A Whole Number" for 1.5, for instance, says nothing of the value
    // that follows.
    auto row = [](const char* name, const char* json, const char* logged) {
      QTest::newRow(name) << Spec(json) << QString::fromLatin1(logged);
    };
    row("no info tag", R"j({"drop": ["info"]})j", "ParseFile - No Info Tag");
    row("no point count", R"j({"drop": ["points"]})j", "ParseFile - No Number Of Points");
    row("no point count quote", R"j({"drop": ["points_quote"]})j", "ParseFile - No Number Of Points End Quote");
    row("no column headers", R"j({"drop": ["columns"]})j", "ParseFile - No Column Headers");
    row("no column headers CR", R"j({"drop": ["columns_cr"]})j", "ParseFile - No Column Headers End CR");
    row("no trigger time", R"j({"drop": ["trigger"]})j", "ParseFile - No Trigger Time");
    row("no trigger time end", R"j({"drop": ["trigger_end"]})j", "ParseFile - No Trigger Time End Tag");
    row("no period", R"j({"drop": ["period"]})j", "ParseFile - No Time Between Samples");
    row("no period end", R"j({"drop": ["period_end"]})j", "ParseFile - No Time Between Samples End Tag");
    row("no formats", R"j({"drop": ["formats"]})j", "ParseFile - No Data Type Formats");
    row("no formats CR", R"j({"drop": ["formats_cr"]})j", "ParseFile - No Data Type Formats End CR");
    row("no end of header", R"j({"drop": ["end"]})j", "ParseFile - No Binary Data Tag");
    row("unknown format", R"j({"columns": ["Time(s)", "A"], "formats": ["%lu", "%d"]})j",
        "ParseFile - Unknown Data Type Format: %d");
    // The format of Time(s) is checked like the others, even though the time values are computed
    // and take no sample bytes.
    row("unknown format of Time(s)", R"j({"columns": ["Time(s)", "A"], "formats": ["%s", "%f"]})j",
        "ParseFile - Unknown Data Type Format: %s");
    // Formats are compared with their blanks. The two blanks in the expected text are the one
    // after the colon and the one that belongs to " %f".
    row("format with blank", R"j({"columns": ["Time(s)", "A"], "formats": ["%lu", " %f"]})j",
        "ParseFile - Unknown Data Type Format:  %f");
    row("fewer formats than columns", R"j({"columns": ["Time(s)", "A", "B"], "formats": ["%lu", "%f"]})j",
        "ParseFile - Fewer Data Type Formats");
    row("no Time(s) column", R"j({"columns": ["Forward Power", "Reverse Power"], "formats": ["%f", "%f"]})j",
        "ParseFile - No Time(s) Column");
    // Column names are matched by case, so this file counts as one without a time column.
    row("time(s) in lower case", R"j({"columns": ["time(s)", "A"], "formats": ["%lu", "%f"]})j",
        "ParseFile - No Time(s) Column");
    row("points 0", R"j({"points": 0})j", "ParseFile - Number Of Points Below 1");
    // "written" sets how many points of samples go into the file, apart from the count the header
    // announces. With 0 the header can carry a count that could not be written out.
    row("points -1", R"j({"points": -1, "written": 0})j", "ParseFile - Number Of Points Below 1");
    row("points abc", R"j({"points": "abc", "written": 0})j", "ParseFile - Number Of Points Is Not A Whole Number: abc");
    row("points 1.5", R"j({"points": "1.5", "written": 0})j", "ParseFile - Number Of Points Is Not A Whole Number");
    row("points empty", R"j({"points": "", "written": 0})j", "ParseFile - Number Of Points Is Not A Whole Number");
    // 2000000000 still fits a signed 32-bit number, whose largest value is 2147483647, so it gets
    // past the range check and must be caught by the ceiling. The next row, 1099511627776, does
    // not fit and has its own message.
    row("points 2000000000", R"j({"points": 2000000000, "written": 1})j", "ParseFile - Number Of Points Too Large");
    row("points 2^40", R"j({"points": 1099511627776, "written": 1})j",
        "ParseFile - Number Of Points Does Not Fit 32 Bits");
    // One point of samples is enough here: the refusal has to come from the announced count alone,
    // before the missing samples matter. A count of 2000000 is accepted in
    // emptySampleBlockWithinTheCeiling.
    row("points past the ceiling", R"j({"points": 11184811, "written": 1})j", "ParseFile - Number Of Points Too Large");
    row("trigger time abc", R"j({"trigger": "abc"})j", "ParseFile - Trigger Time Is Not A Number: abc");
    // Many number parsers accept "nan" as a valid text, so a successful conversion is not enough
    // to let a trigger time through.
    row("trigger time nan", R"j({"trigger": "nan"})j", "ParseFile - Trigger Time Is Not A Number");
    row("period empty", R"j({"period": ""})j", "ParseFile - Time Between Samples Is Not A Number");
    // Built here: the table is a test of the column ceiling, not of names.
    QJsonArray many{QStringLiteral("Time(s)")}, formats{QStringLiteral("%lu")};
    // Time(s) is already in the list, so MaxColumns further names make one column more than
    // allowed. A format is added for each name, which keeps the check for missing formats from
    // being the one that fails.
    for (int i = 0; i < clsSbfReader::MaxColumns; ++i) {
      many.append(QStringLiteral("C%1").arg(i));
      formats.append(QStringLiteral("%f"));
    }
    QJsonObject wide;
    wide.insert(QStringLiteral("columns"), many);
    wide.insert(QStringLiteral("formats"), formats);
    wide.insert(QStringLiteral("points"), 1);
    // The limit is spelled out in the expected text while the loop uses the constant, so a change
    // of MaxColumns has to be followed here.
    QTest::newRow("too many columns") << wide << QStringLiteral("ParseFile - More Than 4096 Columns");
  }

  // Each fails at once, reports through DoneLoading, logs its line and
  // leaves no table behind, even after a good file.
  void headerFailures() {
    QFETCH(QJsonObject, spec);
    QFETCH(QString, logged);
    const QByteArray bytes = SbfFixture::Bytes(spec);
    QVERIFY(!bytes.isEmpty());
    clsSbfReader r;
    // The same reader is used for the good and the bad file. With a fresh reader the checks for an
    // empty table would hold even if a failure cleared nothing.
    Load(r, m_good);
    QCOMPARE(r.Points(), 50);

    // The spies are attached after the good load, so their counts cover the bad file alone.
    QSignalSpy started(&r, &clsSbfReader::StartLoading);
    QSignalSpy done(&r, &clsSbfReader::DoneLoading);
    // Both start as true, the wrong answer, so the checks below also fail if the slot is not run.
    // The slot takes the state at the moment of the signal: a listener on DoneLoading must already
    // find the reader stopped and without success.
    bool successAtDone = true, loadingAtDone = true;
    connect(&r, &clsSbfReader::DoneLoading, this, [&] {
      successAtDone = r.Success();
      loadingAtDone = r.Loading();
    });
    QVERIFY(!r.SetAndParseFile(QStringLiteral("bad.sbf"), bytes));
    // A refused file still gives the pair of StartLoading and DoneLoading, so a listener that
    // reacts to the first gets the second as well.
    QCOMPARE(started.count(), 1);
    QCOMPARE(done.count(), 1);
    QVERIFY(!successAtDone);
    QVERIFY(!loadingAtDone);
    QVERIFY2(LastLogLine(*m_log).contains(QStringLiteral(", clsSbfParser: ") + logged), qPrintable(LastLogLine(*m_log)));
    QCOMPARE(r.Points(), 0);
    QCOMPARE(r.ChannelCount(), 0);
    // The name of the refused file replaces the old one, although the table is empty.
    QCOMPARE(r.FileName(), QStringLiteral("bad.sbf"));
    QCOMPARE(r.FindChannel(QStringLiteral("Time (sec)")), -1);
    // Point 49 was the last one of the good file; after the failure the same query must give 0 and
    // not a left-over time.
    QCOMPARE(r.Data(0, 49), 0.0);
    QCOMPARE(r.FindTimePoint(1.0), -1);
  }

  void readMissingFile() {
    clsSbfReader r;
    r.setErrorLogObj(m_log);
    QSignalSpy done(&r, &clsSbfReader::DoneLoading);
    // The text after the last " - " is not checked, only that the log line names the file.
    // DoneLoading comes once here too, although no bytes reached the parser.
    const QString name = QStringLiteral("/nonexistent/folder/capture.sbf");
    QVERIFY(!r.ReadFile(name));
    QCOMPARE(done.count(), 1);
    QCOMPARE(r.FileName(), name);
    QVERIFY(!r.Success());
    QVERIFY(LastLogLine(*m_log).contains(QStringLiteral("clsSbfParser: ReadScopeFile: ") + name + QStringLiteral(" - ")));
  }

  // The hex digits go into the file as the sample bytes, high byte first: 00 00 01 00 is 256.
  // FFFFFFFE is 4294967294 for %lu and %lx but -2 for %ld. C0200000 as a float has the sign bit
  // set, the exponent for a factor of 2 and the fraction 1.25, which makes -2.5.
  void decodeFormats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<double>("value");
    QTest::newRow("lu 256") << "%lu" << "00000100" << 256.0;
    QTest::newRow("lu FFFFFFFE") << "%lu" << "FFFFFFFE" << 4294967294.0;
    QTest::newRow("lx FFFFFFFE") << "%lx" << "FFFFFFFE" << 4294967294.0;
    QTest::newRow("ld FFFFFFFE") << "%ld" << "FFFFFFFE" << -2.0;
    QTest::newRow("ld 7FFFFFFF") << "%ld" << "7FFFFFFF" << 2147483647.0;
    QTest::newRow("ld 80000000") << "%ld" << "80000000" << -2147483648.0;
    QTest::newRow("f 1") << "%f" << "3F800000" << 1.0;
    QTest::newRow("f -2.5") << "%f" << "C0200000" << -2.5;
  }

  void decodeFormats() {
    QFETCH(QString, format);
    QFETCH(QString, hex);
    QFETCH(double, value);
    QJsonObject spec = Spec(R"j({"points": 1, "columns": ["Time(s)", "X"]})j");
    spec.insert(QStringLiteral("formats"), QJsonArray{QStringLiteral("%lu"), format});
    // The raw bytes stand in for the sample block, so the value does not depend on how the fixture
    // encodes numbers.
    spec.insert(QStringLiteral("raw_hex"), hex);
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(spec));
    // Slots 0 and 1 belong to the time and to Delivered Power, so the first sample column is
    // channel 2. With a single point Min and Max must both equal it: a Min that started from 0
    // would fail for 256, and a Max that started from 0 would fail for -2.
    QCOMPARE(r.Data(2, 0), value);
    QCOMPARE(r.Min(2), value);
    QCOMPARE(r.Max(2), value);
  }

  void timeColumnAnywhere_data() {
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("first") << QStringList{"Time(s)", "A", "B", "C"};
    QTest::newRow("middle") << QStringList{"A", "B", "Time(s)", "C"};
    QTest::newRow("last") << QStringList{"A", "B", "C", "Time(s)"};
  }

  void timeColumnAnywhere() {
    QFETCH(QStringList, columns);
    QJsonObject spec;
    spec.insert(QStringLiteral("columns"), QJsonArray::fromStringList(columns));
    QJsonArray formats;
    // Time(s) gets %f and B gets %ld, unlike their neighbours, so a decoder that pairs formats
    // with the wrong columns shows up. With Time(s) in the middle, C would be read as a float and
    // 7 would come out as something else.
    for (const QString& c : columns) formats.append(c == "Time(s)" ? "%f" : c == "B" ? "%ld" : "%lu");
    spec.insert(QStringLiteral("formats"), formats);
    spec.insert(QStringLiteral("points"), 3);
    spec.insert(QStringLiteral("trigger"), "-0.5");
    spec.insert(QStringLiteral("period"), "0.25");
    spec = WithValues(spec, QJsonObject{{"A", QJsonArray{1, 2, 3}}, {"B", QJsonArray{-4, -5, -6}}, {"C", QJsonArray{7, 8, 9}}});
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(spec));
    // Four columns make five channels: Time(s) moves to slot 0, Delivered Power is added in slot
    // 1, and the other three keep their file order from slot 2 on, wherever Time(s) stood.
    QCOMPARE(r.ChannelCount(), 5);
    const QStringList names{"Time (sec)", "Delivered Power", "A", "B", "C"};
    for (int i = 0; i < 5; ++i) QCOMPARE(r.ChannelName(i), names[i]);
    QCOMPARE(r.ChannelName(5), QString());
    for (int p = 0; p < 3; ++p) {
      // -0.5 and 0.25 are exact in binary, so the times are exactly -0.5, -0.25 and 0. That
      // matters for the last one, since QCOMPARE on doubles accepts no deviation from 0.
      QCOMPARE(r.Data(0, p), -0.5 + 0.25 * p);
      QCOMPARE(r.Data(2, p), double(1 + p));
      QCOMPARE(r.Data(3, p), double(-4 - p));
      QCOMPARE(r.Data(4, p), double(7 + p));
    }
    QCOMPARE(r.Min(3), -6.0);
    QCOMPARE(r.Max(3), -4.0);
    QCOMPARE(r.Min(0), -0.5);
    QCOMPARE(r.Max(0), 0.0);
  }

  // A four-column file: 12 bytes a point, Delivered Power computed,
  // Frequency in slot 4 and its kHz forms.
  void fourColumnExample() {
    QJsonObject spec = Spec(R"j({"points": 3, "columns": ["Time(s)", "Forward Power", "Reverse Power", "Frequency"],
                                "formats": ["%lu", "%f", "%f", "%lu"]})j");
    spec = WithValues(spec, QJsonObject{{"Forward Power", QJsonArray{10.5, 20, 30}},
                                        {"Reverse Power", QJsonArray{0.5, 25, 1}},
                                        {"Frequency", QJsonArray{500, 13560000, 2000}}});
    const QByteArray bytes = SbfFixture::Bytes(spec);
    // 29 is the length of the end tag with its CR LF, so the rest is the sample block. Three
    // points of three 4-byte values make 36 bytes; Time(s) adds none.
    const qsizetype samples = bytes.size() - (bytes.indexOf("</scope-binary-file-header>\r\n") + 29);
    QCOMPARE(samples, qsizetype(3 * 12));
    clsSbfReader r;
    Load(r, bytes);
    const QStringList names{"Time (sec)", "Delivered Power", "Forward Power", "Reverse Power", "Frequency"};
    QCOMPARE(r.ChannelCount(), 5);
    for (int i = 0; i < 5; ++i) QCOMPARE(r.ChannelName(i), names[i]);
    QVERIFY(r.DeliveredAvailable());
    QVERIFY(!r.GammaAvailable());
    QCOMPARE(r.FrequencyChannel(), 4);
    QCOMPARE(r.GammaRealChannel(), -1);
    QCOMPARE(r.FindChannel(QStringLiteral("Delivered Power")), 1);
    // Forward less Reverse per point: 10.5 - 0.5 = 10, 20 - 25 = -5, 30 - 1 = 29. A negative
    // result is kept as it is and counts for Min.
    QCOMPARE(r.Data(1, 0), 10.0);
    QCOMPARE(r.Data(1, 1), -5.0);
    QCOMPARE(r.Data(1, 2), 29.0);
    QCOMPARE(r.Min(1), -5.0);
    QCOMPARE(r.Max(1), 29.0);
    QCOMPARE(r.Data(4, 0), 500.0);
    QCOMPARE(r.DataFreqToKHz(4, 0), 0.5);
    // Only the frequency channel is divided by 1000. Other channels go through the kHz form
    // unchanged, so a caller can use it for whatever channel it shows.
    QCOMPARE(r.DataFreqToKHz(2, 0), 10.5);
    QCOMPARE(r.DataFreqToKHz(0, 1), r.Data(0, 1));
    // This call fills the ranges that the lines below read, so it must come first. The time lies
    // past the end, which gives the last point, 2, and ranges over points 0 to 2: 500 to 13560000
    // for Frequency, or 0.5 to 13560 in kHz.
    QCOMPARE(r.FindTimePoint(1.0, 0, true), 2);
    QCOMPARE(r.RangeMaxFreqToKHz(4), 13560.0);
    QCOMPARE(r.RangeMinFreqToKHz(4), 0.5);
    QCOMPARE(r.RangeMin(4), 500.0);
    QCOMPARE(r.RangeMinFreqToKHz(2), 10.5);
    QCOMPARE(r.RangeMaxFreqToKHz(3), 25.0);
  }

  void gammaAndForwardOnly() {
    QJsonObject spec = Spec(R"j({"points": 2, "columns": ["Time(s)", "Forward Power", "Gamma Real", "Gamma Imag"]})j");
    spec = WithValues(spec, QJsonObject{{"Forward Power", QJsonArray{7, 9}}});
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(spec));
    QVERIFY(!r.DeliveredAvailable());
    // Without Reverse Power nothing can be computed, yet slot 1 stays so that the file's columns
    // keep their numbers. It still has its name and reads 0, but FindChannel does not offer it.
    QCOMPARE(r.FindChannel(QStringLiteral("Delivered Power")), -1);
    QCOMPARE(r.ChannelName(1), QStringLiteral("Delivered Power"));
    QCOMPARE(r.Data(1, 0), 0.0);
    QCOMPARE(r.Data(1, 1), 0.0);
    QCOMPARE(r.Min(1), 0.0);
    QCOMPARE(r.Max(1), 0.0);
    QVERIFY(r.GammaAvailable());
    QCOMPARE(r.GammaRealChannel(), 3);
    QCOMPARE(r.GammaImagChannel(), 4);
    QCOMPARE(r.FindChannel(QStringLiteral("Forward Power")), 2);
    // The search is exact: neither another case nor a trailing blank is forgiven.
    QCOMPARE(r.FindChannel(QStringLiteral("forward power")), -1);
    QCOMPARE(r.FindChannel(QStringLiteral("Forward Power ")), -1);
  }

  // A name twice: FindChannel gives the first, the named fields the last.
  void repeatedName() {
    QJsonObject spec = Spec(R"j({"points": 1, "columns": ["Time(s)", "Frequency", "Forward Power", "Frequency"],
                                "formats": ["%lu", "%lu", "%f", "%lu"]})j");
    spec = WithValues(spec, QJsonObject{{"Frequency", QJsonArray{4000}}});
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(spec));
    // The slots are 2 for the first Frequency, 3 for Forward Power and 4 for the second Frequency.
    // Only the slot held by FrequencyChannel is converted, so the same 4000 reads as 4 in slot 4
    // and stays 4000 in slot 2.
    QCOMPARE(r.FrequencyChannel(), 4);
    QCOMPARE(r.FindChannel(QStringLiteral("Frequency")), 2);
    QCOMPARE(r.DataFreqToKHz(4, 0), 4.0);
    QCOMPARE(r.DataFreqToKHz(2, 0), 4000.0);
  }

  // Formats past the last column are never looked at, even unknown ones.
  void formatsBeyondTheColumns() {
    QJsonObject spec = Spec(R"j({"points": 2, "columns": ["Time(s)", "A"]})j");
    QJsonArray formats{QStringLiteral("%lu"), QStringLiteral("%ld")};
    for (int i = 0; i < 20000; ++i) formats.append(QStringLiteral("%junk"));
    spec.insert(QStringLiteral("formats"), formats);
    spec = WithValues(spec, QJsonObject{{"A", QJsonArray{-1, 2}}});
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(spec));
    QCOMPARE(r.Data(2, 0), -1.0);
    QCOMPARE(r.Data(2, 1), 2.0);
  }

  void headerNumbersIgnoreTheLocale() {
    const QLocale before;
    // German writes the decimal sign as a comma, so a parser that followed the default locale
    // would refuse "1.5" or misread it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(Spec(R"j({"points": 4, "trigger": "1.5", "period": "2.5E-1"})j")));
    // Put back before the checks: a failing QCOMPARE leaves the function at once and would hand
    // the German locale to the tests after it.
    QLocale::setDefault(before);
    QCOMPARE(r.TriggerTime(), 1.5);
    QCOMPARE(r.TimeBetweenSamples(), 0.25);
    QCOMPARE(r.Data(0, 3), 2.25);
  }

  // Time is a running sum: the last time is what adding gives, which
  // differs from trigger + index * period for such a period.
  void timeIsARunningSum() {
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(Spec(R"j({"points": 1000, "trigger": "0", "period": "0.1"})j")));
    // The same 999 additions in the same order as the decoder, so the rounding errors add up
    // alike.
    double t = 0;
    for (int i = 1; i < 1000; ++i) t += 0.1;
    QCOMPARE(r.Data(0, 999), t);
    // QCOMPARE on doubles allows a small relative difference and could pass for the product as
    // well. The plain comparison is what tells the sum from 999 * 0.1.
    QVERIFY(r.Data(0, 999) != 999 * 0.1);
    QCOMPARE(r.Max(0), t);
  }

  void ticksOf301Points() {
    clsSbfReader r;
    r.setErrorLogObj(m_log);
    QSignalSpy done(&r, &clsSbfReader::DoneLoading);
    // The call returns once the header is accepted. Samples are decoded only by the ticks, so the
    // reader is still loading and DoneLoading has not come yet.
    QVERIFY(r.SetAndParseFile(QStringLiteral("a.sbf"), SbfFixture::Bytes(Spec(R"j({"points": 1000})j"))));
    QVERIFY(r.Loading());
    QCOMPARE(done.count(), 0);
    QList<int> slices;
    int last = 0;
    while (r.Loading()) {
      r.Tick();
      slices.append(r.CurrentPoint() - last);
      last = r.CurrentPoint();
    }
    // 3 * 301 = 903 leaves 97 of the 1000 points. There is no fifth entry, so the tick that
    // decodes the last point also ends the load.
    QCOMPARE(slices, (QList<int>{301, 301, 301, 97}));
    QCOMPARE(done.count(), 1);
    QVERIFY(r.Success());
  }

  void newLoadAbandonsTheOld() {
    clsSbfReader r;
    r.setErrorLogObj(m_log);
    QSignalSpy done(&r, &clsSbfReader::DoneLoading);
    QVERIFY(r.SetAndParseFile(QStringLiteral("old.sbf"), SbfFixture::Bytes(Spec(R"j({"points": 1000})j"))));
    // Leaves the first file partly decoded, 301 of 1000 points, when the second arrives.
    r.Tick();
    QVERIFY(r.SetAndParseFile(QStringLiteral("new.sbf"), SbfFixture::Bytes(Spec(R"j({"points": 7})j"))));
    // The abandoned load ends without a DoneLoading of its own, so the one signal a listener gets
    // belongs to the new file.
    QCOMPARE(done.count(), 0);
    DriveToEnd(r);
    QCOMPARE(done.count(), 1);
    QVERIFY(r.Success());
    QCOMPARE(r.Points(), 7);
    QCOMPARE(r.FileName(), QStringLiteral("new.sbf"));
  }

  void decodeFailures_data() {
    QTest::addColumn<QJsonObject>("spec");
    // The headers in this table are all accepted; what is wrong shows only while samples are
    // decoded. Too few whole values is no failure, as shortFileIsZeroFilled shows, but a value too
    // many or a part of a value is.
    QTest::newRow("one value too many") << Spec(R"j({"points": 5, "extra_hex": "00000001"})j");
    QTest::newRow("a point too many") << Spec(R"j({"points": 5, "written": 6})j");
    QTest::newRow("last value of 2 bytes") << Spec(R"j({"points": 5, "extra_hex": "0000"})j");
    // The last of three points lacks one byte. Without the cut the same file would just be short
    // and load with zeros.
    QTest::newRow("last value cut short") << Spec(R"j({"points": 5, "written": 3, "cut": 1})j");
    QTest::newRow("Time(s) twice") << Spec(R"j({"points": 2, "columns": ["Time(s)", "A", "Time(s)"]})j");
    // With Time(s) as the only column there is no channel to take samples, so the four bytes are
    // already too many.
    QTest::newRow("only Time(s), with samples") << Spec(R"j({"points": 2, "columns": ["Time(s)"], "raw_hex": "01020304"})j");
    // 400 points need more than one tick of 301, so the stray byte is met after a slice has
    // already been decoded.
    QTest::newRow("long file past a tick")
        << Spec(R"j({"points": 400, "written": 400, "extra_hex": "41"})j");
  }

  void decodeFailures() {
    QFETCH(QJsonObject, spec);
    clsSbfReader r;
    r.setErrorLogObj(m_log);
    QSignalSpy done(&r, &clsSbfReader::DoneLoading);
    // Must give true: the return value speaks for the header only, and the failure has to come
    // from the ticks.
    QVERIFY(r.SetAndParseFile(QStringLiteral("f.sbf"), SbfFixture::Bytes(spec)));
    DriveToEnd(r);
    QCOMPARE(done.count(), 1);
    QVERIFY(!r.Success());
    QVERIFY(!r.Loading());
    QVERIFY2(LastLogLine(*m_log).contains(QStringLiteral("clsSbfParser: tmrParseFile_Tick - ")),
             qPrintable(LastLogLine(*m_log)));
    QCOMPARE(r.Points(), 0);
    QCOMPARE(r.ChannelCount(), 0);
  }

  // Fewer values than announced: success, the rest reads 0 and stays out
  // of Min and Max.
  void shortFileIsZeroFilled() {
    QJsonObject spec = Spec(R"j({"points": 6, "written": 3, "columns": ["Time(s)", "A"], "formats": ["%lu", "%f"]})j");
    spec = WithValues(spec, QJsonObject{{"A", QJsonArray{5, 7, 6}}});
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(spec));
    QCOMPARE(r.Points(), 6);
    QCOMPARE(r.Data(2, 2), 6.0);
    QCOMPARE(r.Data(2, 3), 0.0);
    QCOMPARE(r.Data(2, 5), 0.0);
    // 5 and not 0: the three points that were not in the file read as 0 but must not pull the
    // minimum down.
    QCOMPARE(r.Min(2), 5.0);
    QCOMPARE(r.Max(2), 7.0);
  }

  void emptySampleBlockWithinTheCeiling() {
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(Spec(R"j({"points": 2000000, "written": 0})j")));
    QCOMPARE(r.Points(), 2000000);
    QCOMPARE(r.Data(2, 1999999), 0.0);
    // No value was decoded at all, so Min must give 0 and not whatever the search for a minimum
    // starts from.
    QCOMPARE(r.Min(2), 0.0);
  }

  void findTimePoint_data() {
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("ranges");
    QTest::addColumn<int>("point");
    QTest::addColumn<double>("rangeMin");  // of channel A, when ranges
    QTest::addColumn<double>("rangeMax");
    // Times 0, 1, ..., 9; A = 5, 3, 8, 1, 9, 2, 7, 4, 6, 0.
    QTest::newRow("before the first") << -3.0 << 0 << false << 0 << 0.0 << 0.0;
    QTest::newRow("at the first") << 0.0 << 0 << false << 0 << 0.0 << 0.0;
    // Nothing lies before the first time, so the ranges stay as they were even though they were
    // asked for.
    QTest::newRow("at the first, ranges") << 0.0 << 0 << true << 0 << 0.0 << 0.0;
    QTest::newRow("between two") << 2.5 << 0 << false << 3 << 0.0 << 0.0;
    QTest::newRow("at a sample") << 4.0 << 0 << false << 4 << 0.0 << 0.0;
    QTest::newRow("past the end") << 100.0 << 0 << false << 9 << 0.0 << 0.0;
    // Both ends count. Points 0 to 3 hold 5, 3, 8, 1 and give 1 to 8; with start 1 and time 1.5
    // only 3 and 8 remain.
    QTest::newRow("ranges 0 to 3") << 2.5 << 0 << true << 3 << 1.0 << 8.0;
    QTest::newRow("ranges 1 to 2") << 1.5 << 1 << true << 2 << 3.0 << 8.0;
    QTest::newRow("ranges 5 to 5") << 5.0 << 5 << true << 5 << 2.0 << 2.0;
    QTest::newRow("ranges past the end") << 100.0 << 6 << true << 9 << 0.0 << 7.0;
    // -1 is a mark for the test, not an expected range: it says that the call must leave the
    // ranges alone.
    QTest::newRow("start past the end") << 5.0 << 20 << true << 9 << -1.0 << -1.0;
    QTest::newRow("start past the end, no ranges") << 5.0 << 20 << false << 9 << 0.0 << 0.0;
    // A start below 0 works like 0, so points 0 to 2 with 5, 3, 8 give 3 to 8.
    QTest::newRow("negative start") << 2.0 << -5 << true << 2 << 3.0 << 8.0;
  }

  void findTimePoint() {
    QFETCH(double, time);
    QFETCH(int, start);
    QFETCH(bool, ranges);
    QFETCH(int, point);
    QFETCH(double, rangeMin);
    QFETCH(double, rangeMax);
    QJsonObject spec = Spec(R"j({"points": 10, "trigger": "0", "period": "1", "columns": ["Time(s)", "A"], "formats": ["%lu", "%ld"]})j");
    spec = WithValues(spec, QJsonObject{{"A", QJsonArray{5, 3, 8, 1, 9, 2, 7, 4, 6, 0}}});
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(spec));
    // Ranges left from an earlier call show which calls leave them alone.
    r.FindTimePoint(100.0, 9, true);
    // Only point 9 took part, with A = 0. The next call covers points 8 and 9 and leaves 0 and 6,
    // a pair that none of the table's rows expects, so untouched ranges can be told from new ones.
    QCOMPARE(r.RangeMin(2), 0.0);
    QCOMPARE(r.RangeMax(2), 0.0);
    r.FindTimePoint(100.0, 8, true);  // RangeMin 0, RangeMax 6
    QCOMPARE(r.FindTimePoint(time, start, ranges), point);
    // The ranges are renewed only if they were asked for, the row is not marked with -1 and the
    // time lies after the first sample at 0. In the other cases the 0 and 6 from above must still
    // be there.
    if (ranges && rangeMin >= 0 && time > 0) {
      QCOMPARE(r.RangeMin(2), rangeMin);
      QCOMPARE(r.RangeMax(2), rangeMax);
      QCOMPARE(r.RangeMax(0), 0.0);  // time takes no part
    } else {
      QCOMPARE(r.RangeMin(2), 0.0);
      QCOMPARE(r.RangeMax(2), 6.0);
    }
  }

  void queriesOutsideTheTable() {
    clsSbfReader r;
    // A reader that has not loaded anything answers queries like one whose load failed: -1, an
    // empty name or 0.
    QCOMPARE(r.FindTimePoint(0.0), -1);
    QCOMPARE(r.FindChannel(QStringLiteral("Time (sec)")), -1);
    QCOMPARE(r.ChannelName(0), QString());
    QCOMPARE(r.Data(0, 0), 0.0);
    Load(r, SbfFixture::Bytes(Spec(R"j({"points": 4})j")));
    QCOMPARE(r.FindChannel(QStringLiteral("Time (sec)")), 0);
    QCOMPARE(r.ChannelName(-1), QString());
    // The default file has three channels and this one four points, so channel 3 and point 4 are
    // each the first index past the end.
    QCOMPARE(r.ChannelName(3), QString());
    QCOMPARE(r.Data(-1, 0), 0.0);
    QCOMPARE(r.Data(3, 0), 0.0);
    QCOMPARE(r.Data(2, -1), 0.0);
    QCOMPARE(r.Data(2, 4), 0.0);
    QCOMPARE(r.DataFreqToKHz(7, 1), 0.0);
    QCOMPARE(r.Min(-2), 0.0);
    QCOMPARE(r.Max(9), 0.0);
    QCOMPARE(r.RangeMin(9), 0.0);
    QCOMPARE(r.RangeMaxFreqToKHz(-1), 0.0);
  }

  // Numbers are written with up to 15 significant digits. Plain notation runs from 0.0001 up to 15
  // digits before the point; outside that an exponent follows, with a sign and at least two
  // digits. 1234567890123456 has 16 digits and is therefore rounded to 1.23456789012346E+15.
  // Negative zero loses its sign.
  void csvNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("-0") << -0.0 << "0";
    QTest::newRow("1") << 1.0 << "1";
    QTest::newRow("-2") << -2.0 << "-2";
    QTest::newRow("0.5") << 0.5 << "0.5";
    QTest::newRow("uint max") << 4294967295.0 << "4294967295";
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("float 0.1") << double(0.1f) << "0.100000001490116";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("1E-04 plain") << 0.0001 << "0.0001";
    QTest::newRow("1E-05") << 0.00001 << "1E-05";
    QTest::newRow("-2.5E-06") << -0.0000025 << "-2.5E-06";
    QTest::newRow("15 digits plain") << 123456789012345.0 << "123456789012345";
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    QTest::newRow("rounded to 15") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("1.5E-300") << 1.5e-300 << "1.5E-300";
    QTest::newRow("3.4E+38") << double(3.4028235e38f) << "3.40282346638529E+38";
  }

  void csvNumbers() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QByteArray out;
    // The number is appended and the buffer is not cleared, so the test starts from an empty one.
    clsSbfReader::AppendCsvNumber(out, value);
    QCOMPARE(QString::fromLatin1(out), text);
  }

  // The CSV job alone: rows, line ends, its steps and stopping.
  void csvExportStepsAndStops() {
    clsSbfReader r;
    Load(r, SbfFixture::Bytes(Spec(R"j({"points": 130, "trigger": "0", "period": "1", "columns": ["Time(s)", "A"], "formats": ["%lu", "%lu"]})j")));
    QTemporaryDir dir;
    const QString whole = dir.filePath("whole.csv");
    QStringList statuses;
    {
      // The block ends the job before the file is opened for reading, so the check sees what is
      // left once the job object is gone.
      clsScopeCsvExport job(r, whole);
      QCOMPARE(job.Start(QStringLiteral("not written")), ExportResult::Running);
      ExportResult e = ExportResult::Running;
      while ((e = job.Step([] { return false; })) == ExportResult::Running) statuses << job.Status();
      QCOMPARE(e, ExportResult::Complete);
    }
    // The first step ends with row 0, the next ones with rows 64 and 128, and the status counts
    // from 1. The fourth step writes the last row and returns Complete, so the loop takes no
    // status from it.
    QCOMPARE(statuses, (QStringList{"Saving To File: Record 1 of 130", "Saving To File: Record 65 of 130",
                                    "Saving To File: Record 129 of 130"}));
    QFile f(whole);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // One heading and 130 points make 131 lines. Splitting at LF leaves the CR on each line, which
    // is how the checks below see the CR LF ends.
    QCOMPARE(lines.size(), 132);  // 131 rows and the empty rest after the last LF
    QCOMPARE(lines[0], QByteArray("Time (sec),Delivered Power,A\r"));
    QCOMPARE(lines[1], QByteArray("0,0,0\r"));
    QCOMPARE(lines[2], QByteArray("1,0,7\r"));

    // A stop asked for after the step ending at row 64 keeps rows 0 to 64.
    const QString cut = dir.filePath("cut.csv");
    {
      clsScopeCsvExport job(r, cut);
      QCOMPARE(job.Start({}), ExportResult::Running);
      // Counts the steps that returned Running, so the stop is first answered with true in the
      // third step.
      int steps = 0;
      ExportResult e = ExportResult::Running;
      while ((e = job.Step([&] { return steps >= 2; })) == ExportResult::Running) ++steps;
      QCOMPARE(e, ExportResult::Canceled);
    }
    QFile c(cut);
    QVERIFY(c.open(QIODevice::ReadOnly));
    // The heading and rows 0 to 64. A canceled export keeps its file, unlike one whose job is
    // destroyed while still running.
    QCOMPARE(c.readAll().count('\n'), 1 + 65);

    // A job given up before its end leaves no file.
    const QString dropped = dir.filePath("dropped.csv");
    {
      clsScopeCsvExport job(r, dropped);
      QCOMPARE(job.Start({}), ExportResult::Running);
      QCOMPARE(job.Step([] { return false; }), ExportResult::Running);
    }
    QVERIFY(!QFile::exists(dropped));
  }

  // Any file cut short at any byte: a clear failure or a clean success,
  // never a fault (the sanitizer build checks every read).
  void truncatedAtEveryByte() {
    clsSbfReader r;
    r.setErrorLogObj(m_log);
    const QByteArray whole = SbfFixture::Bytes(Spec(R"j({"points": 3, "columns": ["Time(s)", "Forward Power", "Reverse Power", "Frequency"]})j"));
    // Runs from the empty file to the whole one, both included. The reader is the same throughout,
    // so each cut also checks that nothing is left of the load before it.
    for (qsizetype n = 0; n <= whole.size(); ++n) {
      const bool ok = r.SetAndParseFile(QStringLiteral("cut.sbf"), whole.left(n));
      // Three points fit in one tick, so 100 is ample. A decoder that got stuck would be reported
      // by the next line instead of hanging the test.
      DriveToEnd(r, 100);
      QVERIFY(!r.Loading());
      if (!ok || !r.Success()) {
        QCOMPARE(r.Points(), 0);
        QCOMPARE(r.ChannelCount(), 0);
      }
      // After a failure the last value of the table must read 0. After a success the comparison
      // cannot fail and the line serves to make the read happen.
      QCOMPARE(r.Data(4, 2), r.Success() ? r.Data(4, 2) : 0.0);
    }
  }

  void randomBytes() {
    clsSbfReader r;
    r.setErrorLogObj(m_log);
    // The fixed seed gives the same files in each run, so a failure can be repeated. Adding or
    // reordering calls of rng changes all the files that follow.
    QRandomGenerator rng(20261217);
    const QByteArray base = SbfFixture::Bytes(Spec(R"j({"points": 40, "columns": ["Time(s)", "Forward Power", "Reverse Power", "Gamma Real", "Gamma Imag"]})j"));
    for (int round = 0; round < 400; ++round) {
      QByteArray b = base;
      // One to eight bytes are overwritten, in the header or in the samples. About a quarter of
      // the files are then cut, down to nothing at the extreme, and about a quarter get up to 11
      // equal bytes at the end.
      const int flips = 1 + int(rng.bounded(8));
      for (int i = 0; i < flips; ++i) b[int(rng.bounded(int(b.size())))] = char(rng.bounded(256));
      if (rng.bounded(4) == 0) b.truncate(int(rng.bounded(int(b.size()) + 1)));
      if (rng.bounded(4) == 0) b.append(QByteArray(int(rng.bounded(12)), char(rng.bounded(256))));
      // The result is left aside, since either answer is allowed for such bytes. What counts is
      // that the load ends and the queries hold.
      r.SetAndParseFile(QStringLiteral("r.sbf"), b);
      DriveToEnd(r, 1000);
      QVERIFY(!r.Loading());
      // Goes one channel beyond the table on both sides, and for an empty table the point asked
      // for is -1.
      for (int ch = -1; ch <= r.ChannelCount(); ++ch) {
        r.Data(ch, r.Points() - 1);
        r.Min(ch);
      }
      // Start 3 may lie past the end of whatever table the changed bytes produced.
      r.FindTimePoint(1e-5, 3, true);
    }
    // Files of random bytes from the fixture writer, some behind a header.
    for (int seed = 0; seed < 12; ++seed) {
      QJsonObject spec = Spec(R"j({"points": 100})j");
      spec.insert(QStringLiteral("seed"), seed);
      r.SetAndParseFile(QStringLiteral("s.sbf"), SbfFixture::Bytes(spec));
      DriveToEnd(r, 1000);
      QVERIFY(!r.Loading());
      if (!r.Success()) QCOMPARE(r.Points(), 0);
    }
  }

  // The whole-file read refuses what no scope file can be, before reading.
  void oversizedFileIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.sbf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that has to be refused.
    QVERIFY(f.resize(clsSbfReader::MaxFileBytes + 1));  // sparse: no disk used
    f.close();
    clsSbfReader r;
    r.setErrorLogObj(m_log);
    QVERIFY(!r.ReadFile(path));
    QVERIFY(LastLogLine(*m_log).contains(QStringLiteral("clsSbfParser: ReadScopeFile: ") + path + QStringLiteral(" - ")));
  }

  // A device that never ends is read only up to the bound.
  void endlessDeviceIsRefused() {
    clsSbfReader r;
    r.setErrorLogObj(m_log);
    // The device reports no size, so a check of the size beforehand cannot stop it; the limit has
    // to hold while reading.
    QVERIFY(!r.ReadFile(QStringLiteral("/dev/zero")));
    QVERIFY(LastLogLine(*m_log).contains(QStringLiteral("clsSbfParser: ReadScopeFile: /dev/zero - ")));
    QCOMPARE(r.Points(), 0);
  }
};

// Runs the tests with a QCoreApplication and no GUI. The class with Q_OBJECT is defined in this
// source file, so its moc output must be included after it.
QTEST_GUILESS_MAIN(tst_clsSbfReader)
#include "tst_clsSbfReader.moc"
