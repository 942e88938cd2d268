/*
 * Checks that the points stored in a strip chart reach a data file unchanged, as CSV or as aligned
 * text. Chart builds a model and puts points straight into its rings; TakeSnapshot() copies what
 * is to be saved, and Write() turns the copy into a file that the tests read back and compare with
 * stored examples or worked rows. Axes have to be chosen and ticked before the snapshot, since an
 * inactive axis is left out. A save that is canceled or fails must leave an existing file as it
 * was.
 */
#include "ChartTestSupport.h"
#include "charts/clsDataFileWriter.h"
#include "charts/clsStripChartExport.h"
#include "charts/clsStripChartModel.h"
#include "common/modMain.h"
#include "tests/protocols/ExportChecks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Kind = clsDataFileWriter::SaveKind;
using Result = clsStripChartExport::Result;
// Lets the enum travel in a QVariant, which is how a test table's columns are fetched; the macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(clsDataFileWriter::SaveKind)

namespace {

// A chart whose items are, in order, "Item A" (numeric), "Item B"
// (boolean), a 40-character item and two more; the first axis chooses
// entry 0, the second entry 1, and so on, as LoadList leaves them.
struct Chart {
  Chart() : model(MakeTestStopwatch(watch)) {
    QStringList items{"Item A", "Item B", QString(40, QLatin1Char('L')), "D", "E", ""};
    // The lists run in parallel, one entry per item. The true at entry 1 of the second list makes
    // Item B the boolean one.
    model.LoadList(items, {false, true, false, false, false, false}, QList<bool>(6, false));
  }
  // Axes count from 0 here but from 1 in the file's headings, so axis 2 is written as Time 3, X3
  // and Y3.
  void Choose(int axis, int entry) {
    model.ChooseAxisEntry(axis, entry);
    model.SetAxisTicked(axis, true);
  }
  // Stores a point straight into the ring, as an append would.
  void Put(int axis, const char* time, float x, float y) {
    StripAxisRing& r = model.Ring(axis);
    const int k = r.lngNext();
    r.strTime(k) = QString::fromLatin1(time);
    r.sngX(k) = x;
    r.sngY(k) = y;
    // Slot k joins the ring only with this step, so its three columns are filled first. Nothing
    // here asks whether the axis is ticked.
    r.AdvanceRing();
  }
  // The example: Y1 on Item A with three points, Y3 on Item B with two.
  void Example() {
    // Axis 0 gets one point more than axis 2, so the file has a row that only one axis can fill.
    // On the boolean item -1 is written as True and 0 as False.
    Choose(0, 0);
    Choose(2, 1);
    Put(0, "14:02:11", 0.01f, 250.5f);
    Put(0, "14:02:12", 0.51f, 251.0f);
    Put(0, "14:02:12", 1.01f, 249.75f);
    Put(2, "14:02:11", 0.02f, -1.0f);
    Put(2, "14:02:12", 0.52f, 0.0f);
  }
  // Stands before model because members are initialised in the order of declaration: watch already
  // has its null when the constructor passes it on, and is not set to null afterwards.
  clsTestStopwatch* watch = nullptr;
  clsStripChartModel model;
};

// A file that cannot be opened reads as empty, so a missing one shows up as a failed comparison.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// TESSALINE_SOURCE_DIR has to name the source folder when the tests run. The stored files hold
// only what follows the header.
QByteArray Golden(const QString& name) {
  return ReadAll(QString::fromLocal8Bit(qgetenv("TESSALINE_SOURCE_DIR")) + "/tests/charts/data/" + name);
}

// The lines after the header block.
QList<QByteArray> DataLines(const QByteArray& file) {
  // The marker with its line end is 8 bytes long. A file written without a header has no marker
  // and is taken whole.
  const qsizetype at = file.indexOf("<DATA>\r\n");
  // Splitting "a\r\nb\r\n" gives "a\r", "b\r" and an empty piece; the steps below drop that piece
  // and the carriage returns, which leaves "a" and "b".
  QList<QByteArray> lines = (at < 0 ? file : file.mid(at + 8)).split('\n');
  lines.removeLast();  // after the last line end
  for (auto& l : lines) l.chop(1);
  return lines;
}

}  // namespace

class tst_clsStripChartExport : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  // One temporary folder serves all tests and table rows, so a name used again meets the file of
  // the row before.
  QString Path(const QString& name) const { return m_dir.filePath(name); }

 private slots:
  void goldenFiles_data() {
    QTest::addColumn<bool>("csv");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("golden");
    QTest::newRow("comma-separated") << true << false << "strip_export_example.csv";
    QTest::newRow("text, w = 32") << false << false << "strip_export_example.txt";
    QTest::newRow("text, 40-character item, w = 43") << false << true << "strip_export_wide.txt";
  }
  void goldenFiles() {
    QFETCH(bool, csv);
    QFETCH(bool, wide);
    QFETCH(QString, golden);
    Chart c;
    // The 40 letters and " Y1" make a heading of 43 characters, the w in this row's name.
    if (wide) {
      c.Choose(0, 2);
      c.Choose(1, 0);
      c.Put(0, "14:02:11", 0.01f, 250.5f);
      c.Put(0, "14:02:12", 0.51f, 251.0f);
      c.Put(1, "14:02:11", 0.02f, 7.0f);
    } else {
      c.Example();
    }
    const QString header = modMain::MakeFileHeader(clsStripChartExport::FileKind, QString());
    const QString out = Path(golden);
    QCOMPARE(clsStripChartExport::TakeSnapshot(c.model).Write(out, csv, header, {}), Result::Complete);
    const QByteArray written = ReadAll(out);
    QVERIFY(written.startsWith(header.toLatin1()));
    QVERIFY(header.startsWith(QStringLiteral("<HEADER>\r\nStrip Chart Data File\r\n")));
    QCOMPARE(written.mid(header.size()), Golden(golden));
    // Every line, the last included, ends with CR LF.
    QVERIFY(written.endsWith("\r\n"));
    QCOMPARE(written.count('\n'), written.count("\r\n"));
    QCOMPARE(written.count('\r'), written.count("\r\n"));
  }

  // Each expected string is one row with its cells joined by |. Y3 has two points to Y1's three,
  // so the last row ends in three blank cells.
  void csvReadsBackIntoTheSameRows() {
    Chart c;
    c.Example();
    const QString out = Path("readback.csv");
    QCOMPARE(clsStripChartExport::TakeSnapshot(c.model).Write(out, true, modMain::MakeFileHeader("Strip Chart Data File", ""), {}),
             Result::Complete);
    // Read back by Python's csv module; the last entry is the file's final
    // line end.
    QCOMPARE(ExportChecks::CsvRowsFromPython(out),
             (QStringList{"Time 1|Relative Time (sec) X1|Item A Y1|Time 3|Relative Time (sec) X3|Item B Y3",
                          "14:02:11|0.01|250.5|14:02:11|0.02|True", "14:02:12|0.51|251|14:02:12|0.52|False",
                          "14:02:12|1.01|249.75|||", ""}));
  }

  void itemTextWithSeparatorsIsQuotedInCsvOnly_data() {
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QByteArray>("heading");
    // A comma or quote in the item would break the row apart, so the cell stands in quotes and the
    // quotes inside it are doubled.
    QTest::newRow("csv") << true << QByteArray("Time 1,Relative Time (sec) X1,\"Fwd, \"\"peak\"\" W Y1\"");
    // Text columns start at characters 32 and 64. "Time 1;" takes 7, so 24 spaces follow; the next
    // heading takes 23 with its semicolon and ends at 54, so 9 spaces follow.
    QTest::newRow("text") << false << QByteArray("Time 1;") + QByteArray(24, ' ') + "Relative Time (sec) X1;" +
                                          QByteArray(9, ' ') + "Fwd, \"peak\" W Y1";
  }
  void itemTextWithSeparatorsIsQuotedInCsvOnly() {
    QFETCH(bool, csv);
    QFETCH(QByteArray, heading);
    clsTestStopwatch* w = nullptr;
    clsStripChartModel m(MakeTestStopwatch(w));
    m.LoadList({"Fwd, \"peak\" W", ""}, {false, false}, {false, false});
    // No entry is chosen: axis 0 already stands on entry 0 after LoadList.
    m.SetAxisTicked(0, true);
    const QString out = Path("quoted");
    QCOMPARE(clsStripChartExport::TakeSnapshot(m).Write(out, csv, QString(), {}), Result::Complete);
    QCOMPARE(DataLines(ReadAll(out)).value(0), heading);
  }

  void saveKindFromFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("csv") << "a.csv" << Kind::Csv;
    QTest::newRow("upper TXT") << "/x/B.TXT" << Kind::Text;
    QTest::newRow("bmp") << "shot.v2.bmp" << Kind::Bitmap;
    // Only what follows the last dot of the file's own name counts, in upper or lower case. No
    // suffix, an empty one and the unknown .dat all give Csv.
    QTest::newRow("no dot") << "/tmp/data" << Kind::Csv;
    QTest::newRow("dot only in the folder") << "/tmp/v1.txt/data" << Kind::Csv;
    QTest::newRow(".dat") << "run.dat" << Kind::Csv;
    QTest::newRow("trailing dot") << "run." << Kind::Csv;
  }
  void saveKindFromFileName() {
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QCOMPARE(clsDataFileWriter::KindForFileName(name), kind);
  }

  void numberText_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("20") << 20.0f << "20";
    QTest::newRow("0") << 0.0f << "0";
    QTest::newRow("0.5") << 0.5f << "0.5";
    QTest::newRow("negative") << -250.75f << "-250.75";
    QTest::newRow("seven digits") << 1234567.0f << "1234567";
    // The nearest float lies slightly below 0.01; rounding to seven significant digits hides the
    // difference.
    QTest::newRow("0.01 as a Single") << 0.01f << "0.01";
    QTest::newRow("1/3") << (1.0f / 3.0f) << "0.3333333";
    QTest::newRow("small") << 1e-5f << "1e-05";
    QTest::newRow("large") << 3.4e38f << "3.4e+38";
    // Seven digits cannot hold this number, so it is rounded and takes an exponent, while 1234567
    // still fits and stays plain.
    QTest::newRow("eight digits") << 12345678.0f << "1.234568e+07";
  }
  void numberText() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(clsDataFileWriter::NumberText(value), text);
    // A number cell of a data file holds the same text.
    clsDataFileWriter out(Path("number.csv"), true);
    QVERIFY(out.Open(QString()));
    // One cell makes the whole line, so the file must show no separator before or after it.
    out.NumberCell(value);
    out.EndLine();
    QVERIFY(out.Commit());
    QCOMPARE(QString::fromLatin1(ReadAll(Path("number.csv"))), text + "\r\n");
  }

  // A full ring wrapped at several places: oldest first, every point once.
  void wrappedFullRing_data() {
    QTest::addColumn<int>("extra");
    QTest::newRow("just full") << 0;
    QTest::newRow("wrapped by one") << 1;
    QTest::newRow("wrapped at slot 0") << 2;
    QTest::newRow("wrapped halfway") << 50000;
    QTest::newRow("wrapped nearly round") << 99998;
  }
  void wrappedFullRing() {
    QFETCH(int, extra);
    Chart c;
    c.Choose(0, 0);
    // 99999 points fill the ring, and each extra one drops the oldest. With 50000 extra, the
    // oldest point kept has value 50000 and lies in slot 50000, and data row r holds 50000 + r.
    const int total = 99999 + extra;
    for (int i = 0; i < total; ++i) c.Put(0, "00:00:00", float(i), float(i));
    const QString out = Path("wrapped.csv");
    QCOMPARE(clsStripChartExport::TakeSnapshot(c.model).Write(out, true, QString(), {}), Result::Complete);
    const QList<QByteArray> lines = DataLines(ReadAll(out));
    QCOMPARE(lines.size(), 1 + 99999);
    for (int r = 0; r < 99999; ++r) {
      // The largest value, 199996, has six digits, so the seven-digit format prints every one as a
      // plain whole number.
      const QByteArray expected = "00:00:00," + QByteArray::number(float(extra + r), 'g', 7);
      // The added comma keeps a longer number from passing: 12 must not match 123.
      if (!lines[r + 1].startsWith(expected + ','))
        QFAIL(qPrintable(QStringLiteral("row %1: %2").arg(r).arg(QString::fromLatin1(lines[r + 1]))));
    }
  }

  void emptyAndMissingAxes_data() {
    QTest::addColumn<bool>("tickOne");
    QTest::addColumn<QByteArray>("expected");
    // An active axis without points still gets its heading and one row of three blank cells, hence
    // the two commas.
    QTest::newRow("active empty axis") << true
                                       << QByteArray("Time 2,Relative Time (sec) X2,Item B Y2\r\n,,\r\n");
    QTest::newRow("no active axis") << false << QByteArray("\r\n\r\n");
  }
  void emptyAndMissingAxes() {
    QFETCH(bool, tickOne);
    QFETCH(QByteArray, expected);
    Chart c;
    // Axis 1 still has entry 1, Item B, from LoadList. Axis 0 stays unticked in both table rows.
    if (tickOne) c.model.SetAxisTicked(1, true);
    // An inactive axis leaves its stored points out.
    c.Put(0, "01:00:00", 1, 1);
    const QString out = Path("empty.csv");
    const QString header = modMain::MakeFileHeader("Strip Chart Data File", "");
    QCOMPARE(clsStripChartExport::TakeSnapshot(c.model).Write(out, true, header, {}), Result::Complete);
    QCOMPARE(ReadAll(out), header.toLatin1() + expected);
  }

  // The owner appends, clears and reloads while the file is written: the
  // rows are those of the moment the save started.
  void changesDuringTheExportDoNotReachIt() {
    Chart c;
    c.Example();
    // Taken before the first change, so the clear and the reload below touch the model but not
    // this copy.
    const clsStripChartExport snap = clsStripChartExport::TakeSnapshot(c.model);
    int calls = 0;
    auto meddle = [&]() {
      ++calls;
      c.model.AppendSinglePoint(0, 99);
      if (calls == 3) c.model.mnuViewClearAllAxes_Click();
      if (calls == 5) c.model.LoadList({"X", ""}, {false, false}, {false, false});
      // True lets the save go on; false would cancel it.
      return true;
    };
    const QString out = Path("racing.csv");
    QCOMPARE(snap.Write(out, true, QString(), meddle), Result::Complete);
    // The reload comes at call 5, so a sixth call proves that Write() was still at work after
    // every kind of change.
    QVERIFY(calls >= 6);
    QCOMPARE(ReadAll(out), Golden("strip_export_example.csv"));
  }

  void cancelLeavesTheOldFile_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("in the heading line") << 1;
    QTest::newRow("in the rows") << 4;
    // The example has two axes in a heading line and three rows, 2 x 4 = 8 groups of cells, so the
    // eighth call belongs to the last one.
    QTest::newRow("at the last group") << 8;
  }
  void cancelLeavesTheOldFile() {
    QFETCH(int, cancelAt);
    Chart c;
    c.Example();
    const QString out = Path("cancel.csv");
    {
      // The inner block closes f, so the old content is on disk before the save starts.
      QFile f(out);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("old content\r\n");
    }
    int calls = 0;
    QString fault;
    // The callback first returns false at call number cancelAt: with 4, calls 1 to 3 go on and the
    // fourth cancels.
    QCOMPARE(clsStripChartExport::TakeSnapshot(c.model).Write(out, true, QString(), [&] { return ++calls < cancelAt; },
                                                             &fault),
             Result::Canceled);
    // Write() must stop at the first false and not ask again.
    QCOMPARE(calls, cancelAt);
    QCOMPARE(ReadAll(out), QByteArray("old content\r\n"));
    // Canceling is not a fault, so no text is reported.
    QVERIFY(fault.isEmpty());
    // The pattern and the Hidden flag would also find a partly written file left beside the
    // target; only the target may remain.
    QCOMPARE(QDir(m_dir.path()).entryList({"cancel.csv*"}, QDir::Files | QDir::Hidden).size(), 1);
  }

  void targetThatCannotBeWritten() {
    Chart c;
    c.Example();
    QString fault;
    // Write() does not create missing folders; it reports Failed and fills in the fault text.
    QCOMPARE(clsStripChartExport::TakeSnapshot(c.model).Write(Path("no/such/folder/x.csv"), true, QString(), {}, &fault),
             Result::Failed);
    QVERIFY(!fault.isEmpty());
  }

  // A disk that fills up part-way: the old file stays whole.
  void fullDiskLeavesTheOldFile() {
    QTemporaryDir mnt;
    QProcess mount;
    mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mnt.path()});
    // Mounting needs rights that a test run may lack, so the test is skipped then. The guard below
    // does not exist yet, so nothing is unmounted.
    if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
      QSKIP("a small tmpfs cannot be mounted here");
    // Runs on every later way out, a failed check included. mnt was declared earlier and is
    // destroyed later, so the folder is unmounted before QTemporaryDir removes it.
    auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mnt.path()}); });
    const QString out = mnt.filePath("full.csv");
    {
      QFile f(out);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("old content\r\n");
    }
    Chart c;
    c.Choose(0, 0);
    // The shortest row, "12:00:00,0,0" with its line end, takes 14 bytes, so 20000 rows need at
    // least 280000 and cannot fit in 64k.
    for (int i = 0; i < 20000; ++i) c.Put(0, "12:00:00", float(i), float(i));
    QString fault;
    QCOMPARE(clsStripChartExport::TakeSnapshot(c.model).Write(out, true, QString(), {}, &fault), Result::Failed);
    QVERIFY(!fault.isEmpty());
    QCOMPARE(ReadAll(out), QByteArray("old content\r\n"));
  }
};

QTEST_GUILESS_MAIN(tst_clsStripChartExport)
#include "tst_clsStripChartExport.moc"
