#include "ChartTestSupport.h"
#include "charts/clsXYPlotExport.h"
#include "charts/clsXYPlotModel.h"
#include "common/modMain.h"
#include "tests/protocols/ExportChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Result = clsXYPlotExport::Result;
Q_DECLARE_METATYPE(XYExportRules)

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString GoldenPath(const QString& name) {
  return QString::fromLocal8Bit(qgetenv("TESSALINE_SOURCE_DIR")) + "/tests/charts/data/" + name;
}

// The bytes after the header block ("<DATA>" and its line end).
QByteArray Data(const QByteArray& file) {
  const qsizetype at = file.indexOf("<DATA>\r\n");
  return at < 0 ? file : file.mid(at + 8);
}

QList<QByteArray> DataLines(const QByteArray& file) {
  QList<QByteArray> lines = Data(file).split('\n');
  lines.removeLast();
  for (auto& l : lines) l.chop(1);
  return lines;
}

// A plot of either kind on a recording surface. The items: "Fwd Power"
// (numeric), "RF On" (boolean), a 40-character item, "Refl, \"peak\"; W"
// and "Temp".
struct Plot {
  explicit Plot(bool pulseEdge = false)
      : rules(pulseEdge ? XYExportRules::PulseEdge() : XYExportRules::Scatter()),
        model(pulseEdge ? XYPlotConfig::PulseEdge() : XYPlotConfig::Scatter(), surface, MakeTestStopwatch(watch)) {
    items = {"Fwd Power", "RF On", "  " + QString(38, QLatin1Char('L')), "Refl, \"peak\"; W", "Temp", ""};
    model.LoadList(items, {false, true, false, false, false, false}, QList<bool>(6, false));
  }
  // Series n on X item x and Y item y (list indexes), ticked.
  void Use(int n, int x, int y) {
    if (!model.Config().boolSharedX) model.ChooseItem(n, true, x);
    model.ChooseItem(n, false, y);
    xTexts[size_t(n)] = items[x];
    yTexts[size_t(n)] = items[y];
    model.SetVisible(n, true);
  }
  // Stores a point straight into the ring, as an append would.
  void Put(int n, const char* time, float rel, float x, float y) {
    XYSeries& s = model.Series(n);
    const int k = s.Head();
    s.ring.strTime(k) = QString::fromLatin1(time);
    s.ring.sngRelativeTime(k) = rel;
    s.ring.sngX(k) = x;
    s.ring.sngY(k) = y;
    s.ring.AdvanceRing();
  }
  clsXYPlotExport Snapshot() const { return clsXYPlotExport::TakeSnapshot(model, rules, xTexts, yTexts); }
  // The example: series 1 with three points, series 2 ticked but empty,
  // series 4 on a boolean Y with two points.
  void Example() {
    Use(0, 0, 4);
    Use(1, 4, 0);
    Use(3, 4, 1);
    Put(0, "14:02:11", 0.0125f, 250.5f, 31.25f);
    Put(0, "14:02:12", 1.5f, -0.000012f, 12345678.0f);
    Put(0, "14:02:13", 2.25f, 0.1f, 0.0f);
    Put(3, "14:02:11", 0.0125f, 1.0f, 1.0f);
    Put(3, "14:02:12", 1.5f, 2.0f, 0.0f);
  }
  XYExportRules rules;
  QStringList items;
  std::array<QString, 5> xTexts, yTexts;
  clsRecordingSurface surface;
  clsTestStopwatch* watch = nullptr;
  clsXYPlotModel model;
};

QString Header(const XYExportRules& r) { return modMain::MakeFileHeader(r.strFileKind, QString()); }

}  // namespace

class tst_clsXYPlotExport : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString Path(const QString& name) const { return m_dir.filePath(name); }

  // Compares with the golden file; TESSALINE_UPDATE_GOLDEN=1 rewrites it.
  void CompareGolden(const QByteArray& written, const QString& golden) {
    if (qEnvironmentVariableIntValue("TESSALINE_UPDATE_GOLDEN")) {
      QFile f(GoldenPath(golden));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(Data(written));
    }
    QFile g(GoldenPath(golden));
    QVERIFY2(g.open(QIODevice::ReadOnly), qPrintable(golden));
    QCOMPARE(Data(written), g.readAll());
  }

 private slots:
  void goldenFiles_data() {
    QTest::addColumn<bool>("pulseEdge");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<int>("example");
    QTest::addColumn<QString>("golden");
    QTest::newRow("scatter csv, mixed lengths, empty and boolean series") << false << true << 0 << "xy_scatter_example.csv";
    QTest::newRow("scatter text, w = 32") << false << false << 0 << "xy_scatter_example.txt";
    QTest::newRow("scatter text, long item, w = 43") << false << false << 1 << "xy_scatter_long.txt";
    QTest::newRow("scatter csv, separators in item texts") << false << true << 2 << "xy_scatter_quoted.csv";
    QTest::newRow("scatter text, separators in item texts") << false << false << 2 << "xy_scatter_quoted.txt";
    QTest::newRow("pulse-edge csv") << true << true << 0 << "xy_pulse_example.csv";
    QTest::newRow("pulse-edge text") << true << false << 0 << "xy_pulse_example.txt";
  }
  void goldenFiles() {
    QFETCH(bool, pulseEdge);
    QFETCH(bool, csv);
    QFETCH(int, example);
    QFETCH(QString, golden);
    Plot p(pulseEdge);
    if (example == 0) {
      p.Example();
    } else if (example == 1) {
      p.Use(0, 2, 0);
      p.Put(0, "09:00:00", 1.0f, 2.0f, 3.0f);
      p.Put(0, "09:00:01", 4.0f, 5.0f, 6.0f);
      p.Use(2, 0, 4);
      p.Put(2, "09:00:00", 7.0f, 8.0f, 9.0f);
    } else {
      p.Use(0, 3, 3);
      p.Put(0, "09:00:00", 1.0f, 2.0f, 3.0f);
      p.Use(1, 0, 3);
      p.Put(1, "09:00:00", 7.0f, 8.0f, 9.0f);
    }
    const QString out = Path(golden);
    const QString header = Header(p.rules);
    QCOMPARE(p.Snapshot().Write(out, csv, header), Result::Complete);
    const QByteArray written = ReadAll(out);
    QVERIFY(written.startsWith(header.toLatin1()));
    QVERIFY(header.startsWith("<HEADER>\r\n" + p.rules.strFileKind + "\r\n"));
    CompareGolden(written, golden);
    QCOMPARE(written.count('\n'), written.count("\r\n"));
    QCOMPARE(written.count('\r'), written.count("\r\n"));
  }

  // The column stops of a text file: with w = 32 the second field starts
  // in column 32 and the third in 64 on every line; a 40-character item
  // moves them to 43 and 86.
  void textColumnStops_data() {
    QTest::addColumn<bool>("pulseEdge");
    QTest::addColumn<int>("yItem");
    QTest::addColumn<int>("w");
    QTest::newRow("scatter, short items") << false << 0 << 32;
    QTest::newRow("scatter, 40-character item") << false << 2 << 43;
    QTest::newRow("pulse-edge, short items") << true << 0 << 32;
    QTest::newRow("pulse-edge, 40-character item") << true << 2 << 43;
  }
  void textColumnStops() {
    QFETCH(bool, pulseEdge);
    QFETCH(int, yItem);
    QFETCH(int, w);
    Plot p(pulseEdge);
    p.Use(0, 0, yItem);
    p.Use(2, 4, 4);
    p.Put(0, "09:00:00", 1.0f, 2.0f, 3.0f);
    const clsXYPlotExport snap = p.Snapshot();
    QCOMPARE(snap.ColumnWidth(), w);
    const QString out = Path("stops.txt");
    QCOMPARE(snap.Write(out, false, Header(p.rules)), Result::Complete);
    const auto lines = DataLines(ReadAll(out));
    QCOMPARE(lines.size(), 2);
    for (const QByteArray& line : lines) {
      // Columns count from 1: column c is index c - 1.
      // Each field's ";" and its filling end just before the next stop.
      QVERIFY(line.left(w - 1).trimmed().endsWith(';'));
      QVERIFY(line.at(w - 1) != ' ');
      QVERIFY(line.mid(w - 1, w).trimmed().endsWith(';'));
      QVERIFY(line.at(2 * w - 1) != ' ');
    }
    QVERIFY(lines[1].startsWith("09:00:00;"));
  }

  // Every CSV reads back with Python's csv module: each row has as many
  // fields as the column line, and the values are the stored points.
  void csvReadsBack_data() {
    QTest::addColumn<bool>("pulseEdge");
    QTest::newRow("scatter") << false;
    QTest::newRow("pulse-edge") << true;
  }
  void csvReadsBack() {
    QFETCH(bool, pulseEdge);
    Plot p(pulseEdge);
    p.Example();
    p.Use(2, 3, 3);  // both item texts hold ",", ";" and a quote
    p.Put(2, "14:02:11", 0.5f, 0.25f, -7.5f);
    const QString out = Path("readback.csv");
    QCOMPARE(p.Snapshot().Write(out, true, Header(p.rules)), Result::Complete);
    // Read back by Python's csv module, every row as wide as the heading (no
    // item text holds "|"); the last entry is the file's final line end.
    QStringList rows = ExportChecks::CsvRowsFromPython(out);
    QCOMPARE(rows.value(rows.size() - 1, QStringLiteral("<none>")), QString());
    rows.removeLast();
    for (const QString& r : rows) QCOMPARE(r.count('|'), rows.value(0).count('|'));
    const QString x3 = pulseEdge ? "Scatter Time X3" : "Refl, \"peak\"; W X3";
    const QString x1 = pulseEdge ? "Scatter Time X1" : "Fwd Power X1";
    const QString x2 = pulseEdge ? "Scatter Time X2" : "Temp X2";
    const QString x4 = pulseEdge ? "Scatter Time X4" : "Temp X4";
    const QStringList expected{
        "Time 1|Relative Time 1 (sec)|" + x1 + "|Temp Y1|Time 2|Relative Time 2 (sec)|" + x2 +
            "|Fwd Power Y2|Time 3|Relative Time 3 (sec)|" + x3 + "|Refl, \"peak\"; W Y3|Time 4|Relative Time 4 (sec)|" +
            x4 + "|RF On Y4",
        "14:02:11|0.0125|250.5|31.25|||||14:02:11|0.5|0.25|-7.5|14:02:11|0.0125|1|True",
        "14:02:12|1.5|-1.2E-05|1.234568E+07|||||||||14:02:12|1.5|2|False",
        "14:02:13|2.25|0.1|0||||||||||||"};
    QCOMPARE(rows, expected);
  }

  // A boolean X item writes True/False on the scatter plot; the pulse-edge
  // plot's scatter time stays a number.
  void booleanXCell() {
    for (bool pulseEdge : {false, true}) {
      Plot p(pulseEdge);
      p.Use(0, 1, 1);
      p.Put(0, "t", 0.0f, 3.0f, 0.0f);
      const QString out = Path("bx.csv");
      QCOMPARE(p.Snapshot().Write(out, true, Header(p.rules)), Result::Complete);
      QCOMPARE(DataLines(ReadAll(out)).value(1), pulseEdge ? QByteArray("t,0,3,False") : QByteArray("t,0,True,False"));
    }
  }

  void noSeriesTickedGivesTwoEmptyLines_data() {
    QTest::addColumn<bool>("csv");
    QTest::newRow("csv") << true;
    QTest::newRow("text") << false;
  }
  void noSeriesTickedGivesTwoEmptyLines() {
    QFETCH(bool, csv);
    Plot p;
    const QString out = Path("none");
    QCOMPARE(p.Snapshot().Write(out, csv, Header(p.rules)), Result::Complete);
    QCOMPARE(Data(ReadAll(out)), QByteArray("\r\n\r\n"));
  }

  void onlyEmptySeriesGiveOneRowOfSeparators() {
    Plot p;
    p.Use(1, 0, 0);
    p.Use(4, 0, 0);
    const QString out = Path("empty.csv");
    QCOMPARE(p.Snapshot().Write(out, true, Header(p.rules)), Result::Complete);
    const auto lines = DataLines(ReadAll(out));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], QByteArray(7, ','));
  }

  // A ring that has wrapped: 99999 rows, oldest first, across slot 99999
  // to slot 0.
  void wrappedRing() {
    for (bool pulseEdge : {false, true}) {
      Plot p(pulseEdge);
      p.Use(0, 0, 0);
      const int total = clsXYPlotModel::RingSlots + 40;
      for (int i = 0; i < total; ++i) p.Put(0, "t", 0.0f, float(i), 0.0f);
      QCOMPARE(p.model.Series(0).Tail(), 41);
      QCOMPARE(p.model.Series(0).Head(), 40);
      const QString out = Path("wrapped.csv");
      QCOMPARE(p.Snapshot().Write(out, true, Header(p.rules)), Result::Complete);
      const auto lines = DataLines(ReadAll(out));
      QCOMPARE(lines.size(), 1 + 99999);
      QCOMPARE(lines[1], QByteArray("t,0,41,0"));
      // Slot 99999 holds point 99999, slot 0 point 100000.
      const int at = 1 + (99999 - 41);
      QCOMPARE(lines[at], QByteArray("t,0,99999,0"));
      QCOMPARE(lines[at + 1], QByteArray("t,0,100000,0"));
      QCOMPARE(lines.last(), QByteArray("t,0,") + QByteArray::number(total - 1) + ",0");
    }
  }

  // The file's numbers never follow the locale.
  void commaDecimalLocaleGivesTheSameBytes() {
    const QLocale before;
    Plot p;
    p.Example();
    const QString a = Path("c.csv"), b = Path("de.csv");
    QCOMPARE(p.Snapshot().Write(a, true, Header(p.rules)), Result::Complete);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const Result r = p.Snapshot().Write(b, true, Header(p.rules));
    QLocale::setDefault(before);
    QCOMPARE(r, Result::Complete);
    QCOMPARE(Data(ReadAll(b)), Data(ReadAll(a)));
  }

  void numberText_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 20.0f << "20";
    QTest::newRow("fraction") << 0.5f << "0.5";
    QTest::newRow("negative") << -250.75f << "-250.75";
    QTest::newRow("seven digits") << 1234567.0f << "1234567";
    QTest::newRow("large") << 12345678.0f << "1.234568E+07";
    QTest::newRow("small") << 0.00001f << "1E-05";
    QTest::newRow("zero") << 0.0f << "0";
  }
  void numberText() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(clsXYPlotExport::NumberText(value), text);
  }

  // Appends, a new item list and Clear All Axes between the steps of a
  // write do not change its rows: it writes the snapshot.
  void changesDuringTheWriteDoNotReachIt_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("appends") << 0;
    QTest::newRow("LoadList") << 1;
    QTest::newRow("Clear All Axes") << 2;
  }
  void changesDuringTheWriteDoNotReachIt() {
    QFETCH(int, change);
    Plot p;
    p.Example();
    const QString ref = Path("ref.csv"), out = Path("during.csv");
    QCOMPARE(p.Snapshot().Write(ref, true, Header(p.rules)), Result::Complete);
    const clsXYPlotExport snap = p.Snapshot();
    clsXYPlotExport::Job job(snap, out, true);
    Result r = job.Start(Header(p.rules));
    while (r == Result::Running) {
      r = job.Step(1, {});
      if (change == 0) p.model.AppendPoint(0, 5.0f, 6.0f);
      if (change == 1) p.model.LoadList({"A", ""}, {false, false}, {false, false});
      if (change == 2) p.model.ClearAllAxes();
    }
    QCOMPARE(r, Result::Complete);
    QCOMPARE(Data(ReadAll(out)), Data(ReadAll(ref)));
  }

  // Cancel, during the column line or the rows, leaves an existing file
  // byte for byte and creates none where there was none.
  void cancelLeavesTheTargetAlone_data() {
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<bool>("existing");
    QTest::newRow("column line, old file") << 2 << true;
    QTest::newRow("rows, old file") << 12 << true;
    QTest::newRow("column line, no file") << 2 << false;
    QTest::newRow("rows, no file") << 12 << false;
  }
  void cancelLeavesTheTargetAlone() {
    QFETCH(int, cancelAfter);
    QFETCH(bool, existing);
    Plot p;
    p.Example();
    const QString out = Path(QStringLiteral("cancel%1%2.csv").arg(cancelAfter).arg(existing));
    const QByteArray old("old contents\r\n");
    if (existing) {
      QFile f(out);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    int seen = 0;
    QCOMPARE(p.Snapshot().Write(out, true, Header(p.rules), [&] { return ++seen == cancelAfter; }), Result::Canceled);
    QCOMPARE(seen, cancelAfter);
    QCOMPARE(QFile::exists(out), existing);
    if (existing) QCOMPARE(ReadAll(out), old);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".cancel").size(), 0);
  }

  void unwritableTargetFails() {
    Plot p;
    p.Example();
    QString fault;
    QCOMPARE(p.Snapshot().Write(Path("no/such/folder/x.csv"), true, Header(p.rules), {}, &fault), Result::Failed);
    QVERIFY(!fault.isEmpty());
  }

  // Cancel is asked after every series position: five for the column line
  // and five per row.
  void cancelIsAskedAfterEverySeriesPosition() {
    Plot p;
    p.Example();
    int asked = 0;
    const clsXYPlotExport snap = p.Snapshot();
    QCOMPARE(snap.Write(Path("asked.csv"), true, Header(p.rules), [&] { ++asked; return false; }),
             Result::Complete);
    // The last position completes the file before anything is asked.
    QCOMPARE(asked, snap.PositionCount() - 1);
    QCOMPARE(snap.PositionCount(), 5 * (1 + 3));
  }
};

QTEST_GUILESS_MAIN(tst_clsXYPlotExport)
#include "tst_clsXYPlotExport.moc"
