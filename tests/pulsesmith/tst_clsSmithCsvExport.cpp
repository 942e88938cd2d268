// The Smith chart's data file: which channels get columns, rows of unequal
// channels, a wrapped ring, the snapshot taken at the start, the bytes
// (Latin-1 degree sign, CR LF, "." whatever the locale), the status and
// cancel steps, failures that leave an old file alone, and a read-back with
// Python's csv module against cmath.
#include "common/modClock.h"
#include "common/modMain.h"
#include "pulsesmith/clsSmithChartStore.h"
#include "pulsesmith/clsSmithCsvExport.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using Shown = std::array<bool, 4>;
constexpr Shown AllShown{true, true, true, true};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return f.readAll();
}

QString Golden(const QString& name) {
  return QString::fromLocal8Bit(qgetenv("TESSALINE_SOURCE_DIR")) + QStringLiteral("/tests/pulsesmith/data/") + name;
}

// Writes the whole file; Complete or Failed.
ExportResult WriteAll(clsSmithCsvExport& x, const QString& path) {
  if (!x.Begin(path, modMain::MakeFileHeader(QString::fromLatin1(clsSmithCsvExport::FileKind), QString())))
    return ExportResult::Failed;
  ExportResult s;
  while ((s = x.WriteStep()) == ExportResult::Running) {
  }
  return s;
}

// The data lines after "<DATA>", without their CR LF.
QList<QByteArray> DataLines(const QByteArray& file) {
  const qsizetype at = file.indexOf("<DATA>\r\n");
  QList<QByteArray> lines = file.mid(at + 8).split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QByteArray& l : lines) l.chop(1);
  return lines;
}

}  // namespace

Q_DECLARE_METATYPE(Shown)

class tst_clsSmithCsvExport : public QObject {
  Q_OBJECT

  std::unique_ptr<clsTestClock> m_clock;
  std::unique_ptr<clsSmithChartStore> m_store;
  QTemporaryDir m_dir;

  QString Path(const QString& name) const { return m_dir.filePath(name); }
  void Append(int ch, double mag, double deg) {
    m_clock->AdvanceNs(1234500000);  // 0.12345 s apart: four decimals kept
    QCOMPARE(m_store->AppendGammaPointDegrees(qint16(ch), PolarNumber{mag, deg}), SmithAppendResult::Stored);
  }
  // Channel 0: three points; channel 1: one (an open circuit); channel 2:
  // two; channel 3: none.
  void Fill() {
    Append(0, 0.5, 90);
    Append(1, 1.0, 0);
    Append(0, 0.25, -45);
    Append(2, 0.001, 180);
    Append(0, 0, 0);
    Append(2, 0.999999, 33.3);
  }
  bool RunReadback(const QString& file, QByteArray* output) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QString::fromLocal8Bit(qgetenv("TESSALINE_PEERS")) + QStringLiteral("/smith_csv_readback.py"), file});
    if (!py.waitForFinished(60000)) return false;
    *output = py.readAllStandardOutput().trimmed();
    return py.exitStatus() == QProcess::NormalExit && py.exitCode() == 0;
  }

 private slots:
  void init() {
    m_clock = std::make_unique<clsTestClock>(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 6)));
    m_store = std::make_unique<clsSmithChartStore>();
    m_store->StartStopwatch();
  }
  void cleanup() {
    m_store.reset();
    m_clock.reset();
    QLocale::setDefault(QLocale::c());
  }

  void fieldTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("15 digits plain") << 123456789012345.0 << "123456789012345";
    QTest::newRow("16 digits exponent") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("small plain") << 0.0001 << "0.0001";
    QTest::newRow("small exponent") << 0.00001 << "1E-05";
    QTest::newRow("huge") << 1.5e300 << "1.5E+300";
    QTest::newRow("negative") << -30.0 << "-30";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("open circuit") << std::numeric_limits<double>::infinity() << "inf";
  }
  void fieldTexts() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(clsSmithCsvExport::DoubleText(value), text);
  }

  void relativeTimeTexts_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("whole") << qint64(10000) << "1";
    QTest::newRow("trailing zeros") << qint64(15000) << "1.5";
    QTest::newRow("four decimals") << qint64(12345) << "1.2345";
    QTest::newRow("tenth of a ms") << qint64(1) << "0.0001";
    QTest::newRow("negative") << qint64(-5) << "-0.0005";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "922337203685477.5807";
  }
  void relativeTimeTexts() {
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(clsSmithCsvExport::RelativeTimeText(count), text);
  }

  void goldenFiles_data() {
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("golden");
    // Channel 1 unticked, channel 3 ticked but empty: columns for 1 and 3 only.
    QTest::newRow("ticked non-empty only") << Shown{true, false, true, true} << "smith_export_two.csv";
    QTest::newRow("all four") << AllShown << "smith_export_three.csv";
    QTest::newRow("none ticked") << Shown{false, false, false, false} << "smith_export_none.csv";
  }
  void goldenFiles() {
    QFETCH(Shown, shown);
    QFETCH(QString, golden);
    Fill();
    clsSmithCsvExport x(*m_store, shown);
    const QString out = Path(golden);
    QCOMPARE(WriteAll(x, out), ExportResult::Complete);
    const QByteArray written = ReadAll(out);
    if (qEnvironmentVariableIsSet("TESSALINE_WRITE_GOLDEN")) {
      QFile g(Golden(golden));
      QVERIFY(g.open(QIODevice::WriteOnly));
      g.write(written);
    }
    QCOMPARE(written, ReadAll(Golden(golden)));
  }

  void rawBytes() {
    Fill();
    clsSmithCsvExport x(*m_store, AllShown);
    QCOMPARE(WriteAll(x, Path("raw.csv")), ExportResult::Complete);
    const QByteArray b = ReadAll(Path("raw.csv"));
    QVERIFY(b.contains("Gamma Phase 1 (\xb0),"));
    QVERIFY(!b.contains("\xc2\xb0"));
    // Every line feed comes after a carriage return and the file ends in one.
    QCOMPARE(b.count('\n'), b.count("\r\n"));
    QVERIFY(b.endsWith("\r\n"));
    const QList<QByteArray> lines = DataLines(b);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].endsWith("Imaginary Impedance 3 (Ohms),"));
    // Rows end with the last channel's last value, or with its empty
    // fields once it has run out (channel 3 holds two points).
    QVERIFY(!lines[1].endsWith(','));
    QVERIFY(!lines[2].endsWith(','));
    QVERIFY(lines[3].endsWith(",,,,,,,,"));
    // Channel 2 (the open circuit) ran out after its first row: its
    // separating comma and eight more, then the comma before channel 3.
    QVERIFY(lines[2].contains("-24.9351210586324,,,,,,,,,,2:05:13 PM"));
    for (int i = 1; i < lines.size(); ++i) QCOMPARE(lines[i].count(','), 26);
  }

  void commaLocaleSameBytes() {
    Fill();
    clsSmithCsvExport c(*m_store, AllShown);
    QCOMPARE(WriteAll(c, Path("c.csv")), ExportResult::Complete);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    clsSmithCsvExport de(*m_store, AllShown);
    QCOMPARE(WriteAll(de, Path("de.csv")), ExportResult::Complete);
    if (old) std::setlocale(LC_NUMERIC, "C");
    QCOMPARE(ReadAll(Path("de.csv")), ReadAll(Path("c.csv")));
  }

  void readBackWithPython() {
    Fill();
    for (int i = 0; i < 200; ++i) Append(i % 4, 0.005 * i, 7.3 * i - 600);
    clsSmithCsvExport x(*m_store, AllShown);
    QCOMPARE(WriteAll(x, Path("py.csv")), ExportResult::Complete);
    QByteArray out;
    QVERIFY2(RunReadback(Path("py.csv"), &out), out.constData());
    // 4 channels; 53 rows (channel 0: 3 + 50); every point in one block.
    QCOMPARE(out, QByteArray("OK 4 53 206"));
  }

  void wrappedRing() {
    // 100005 points: the ring holds the newest 100000, oldest in slot 5.
    for (int i = 0; i < modSmith::MaxPoints + 5; ++i) {
      m_clock->AdvanceNs(100000);
      QCOMPARE(m_store->AppendGammaPoint(0, PolarNumber{0.5, 0.0}), SmithAppendResult::Stored);
    }
    QCOMPARE(m_store->Channels(0).OldestIndex(), 5);
    QCOMPARE(m_store->Channels(0).NextIndex(), 4);
    clsSmithCsvExport x(*m_store, AllShown);
    QCOMPARE(x.RowTotal(), 100000);
    QCOMPARE(WriteAll(x, Path("wrap.csv")), ExportResult::Complete);
    const QList<QByteArray> lines = DataLines(ReadAll(Path("wrap.csv")));
    QCOMPARE(lines.size(), 100001);
    // Oldest first across slot 100000 -> 0: relative times climb by 0.0001.
    for (int r = 1; r < lines.size(); ++r) {
      const QByteArray t = lines[r].split(',').at(1);
      QCOMPARE(t, clsSmithCsvExport::RelativeTimeText(qint64(r + 5)).toLatin1());
    }
  }

  void snapshotAtStart() {
    Fill();
    clsSmithCsvExport x(*m_store, AllShown);
    QVERIFY(x.Begin(Path("snap.csv"), QStringLiteral("<DATA>\r\n")));
    QCOMPARE(x.WriteStep(), ExportResult::Running);
    // The owner appends to every channel and clears while the wait window
    // lets events run: the file keeps what was stored at the start.
    for (int i = 0; i < 4; ++i) Append(i, 0.1, 10);
    m_store->ClearAllChannels();
    Append(3, 0.2, 20);
    ExportResult s;
    while ((s = x.WriteStep()) == ExportResult::Running) {
    }
    QCOMPARE(s, ExportResult::Complete);
    QCOMPARE(DataLines(ReadAll(Path("snap.csv"))).size(), 4);
    QCOMPARE(DataLines(ReadAll(Path("snap.csv")))[0].count(','), 27);
  }

  void statusEvery64Rows() {
    for (int i = 0; i < 200; ++i) Append(0, 0.3, i);
    clsSmithCsvExport x(*m_store, AllShown);
    QVERIFY(x.Begin(Path("status.csv"), QStringLiteral("<DATA>\r\n")));
    QStringList status;
    ExportResult s;
    while ((s = x.WriteStep()) == ExportResult::Running) status << x.StatusText(x.LastRow());
    QCOMPARE(s, ExportResult::Complete);
    QCOMPARE(status, QStringList({"Saving To File: Record 1 of 200", "Saving To File: Record 65 of 200",
                                  "Saving To File: Record 129 of 200", "Saving To File: Record 193 of 200"}));
  }

  void cancelKeepsOldFile() {
    QFile old(Path("old.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the user's file\r\n");
    old.close();
    for (int i = 0; i < 200; ++i) Append(1, 0.3, i);
    {
      clsSmithCsvExport x(*m_store, AllShown);
      QVERIFY(x.Begin(Path("old.csv"), QStringLiteral("<DATA>\r\n")));
      QCOMPARE(x.WriteStep(), ExportResult::Running);
      QCOMPARE(x.WriteStep(), ExportResult::Running);
      QCOMPARE(x.LastRow(), 64);
      x.Discard();
    }
    QCOMPARE(ReadAll(Path("old.csv")), QByteArray("the user's file\r\n"));
  }

  void unwritableTarget() {
    QFile blocker(Path("notafolder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Fill();
    clsSmithCsvExport x(*m_store, AllShown);
    QVERIFY(!x.Begin(Path("notafolder/out.csv"), QStringLiteral("<DATA>\r\n")));
    QVERIFY(!x.Fault().isEmpty());
    QCOMPARE(x.WriteStep(), ExportResult::Failed);
  }
};

QTEST_GUILESS_MAIN(tst_clsSmithCsvExport)
#include "tst_clsSmithCsvExport.moc"
