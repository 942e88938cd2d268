// The list files' text: the graph line of the format's own example, the
// quoting of captions that hold the separators, files without quoting
// read as before, and python3's csv module reading what is written.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "vexastation/core/modVexaListFiles.h"

namespace F = modVexaListFiles;

// Writes list-file lines, reads them back and compares the results, field by field or as whole
// text. A GraphLine built by Example goes through WriteGraphLine, SplitRecords cuts the text into
// records of fields, and ReadGraphLine or ReadPulseEdgeLine turns one record back into a struct.
// The slots with a _data partner run once per row of its table, and each slot builds its own
// values, so their order does not matter. The last slot checks the written bytes with other
// programs and needs python3 and od to be startable.
class tst_modVexaListFiles : public QObject {
  Q_OBJECT

  static F::GraphLine Example() {
    F::GraphLine l;
    l.Caption = QStringLiteral("Supply Level Word 1");
    l.Word = 1;
    l.StripActive = true;
    l.StripAxis = 2;
    l.Logged = true;
    l.SeriesActive = {true, true, false, false, false};
    // The one axis value set here; X and the rest of Y keep their defaults, written as -1. The
    // first series thus comes out as "True,-1,0", which pins X before Y.
    l.Y[0] = 0;
    return l;
  }
  // X is compared too, though Example never sets it, so a default that changes on the way through
  // the text is caught.
  static bool Same(const F::GraphLine& a, const F::GraphLine& b) {
    return a.Caption == b.Caption && a.Word == b.Word && a.StripActive == b.StripActive &&
           a.StripAxis == b.StripAxis && a.Logged == b.Logged && a.SeriesActive == b.SeriesActive && a.X == b.X &&
           a.Y == b.Y;
  }

 private slots:
  void theExampleLine() {
    const QString line = F::WriteGraphLine(Example());
    QCOMPARE(line, QStringLiteral("Supply Level Word 1,1,True,2,True,True,-1,0,True,-1,-1,False,-1,-1,False,-1,-1,"
                                  "False,-1,-1"));
    const QList<QStringList> r = F::SplitRecords(line + F::CrLf);
    QCOMPARE(r.size(), 2);
    QCOMPARE(r.at(1), QStringList{QString()});  // the piece after the last line end
    F::GraphLine back;
    QString error;
    QVERIFY(F::ReadGraphLine(r.at(0), back, error));
    QVERIFY(Same(back, Example()));
  }

  void captionsRoundTrip_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "Forward Power Word 0";
    QTest::newRow("a comma") << "Power, Forward";
    QTest::newRow("a quote") << "Level \"A\"";
    QTest::newRow("a quote first") << "\"Quoted\" Level";
    QTest::newRow("a line end") << "Two\r\nLines";
    QTest::newRow("all of them") << ",\"\r\n,";
  }
  void captionsRoundTrip() {
    QFETCH(QString, caption);
    F::GraphLine l = Example();
    l.Caption = caption;
    // Both kinds of line share one text, so a caption quoted wrongly in the first would also shift
    // the second. Two records and the empty piece after the last CR LF make 3; "Two\r\nLines" left
    // unquoted would make 5.
    const QString text = F::WriteGraphLine(l) + F::CrLf + F::WritePulseEdgeLine({caption, true}) + F::CrLf;
    const QList<QStringList> r = F::SplitRecords(text);
    QCOMPARE(r.size(), 3);
    F::GraphLine back;
    QString error;
    QVERIFY2(F::ReadGraphLine(r.at(0), back, error), qPrintable(error));
    QCOMPARE(back.Caption, caption);
    F::PulseEdgeLine p;
    QVERIFY(F::ReadPulseEdgeLine(r.at(1), p, error));
    QCOMPARE(p.Item, caption);
    QVERIFY(p.Active);
  }

  // Files written without quoting read as before, a quote inside a
  // caption included; only a field that opens and closes a quote is read
  // as quoted.
  void unquotedFilesReadAsBefore_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::newRow("a quote inside") << "Level \"A\" Word 0,0\r\n"
                                    << QList<QStringList>{{"Level \"A\" Word 0", "0"}, {""}};
    // The opening quote is never closed, so it stays in the field as a plain character and the
    // comma after it still separates.
    QTest::newRow("an open quote") << "\"Half,0\r\n" << QList<QStringList>{{"\"Half", "0"}, {""}};
    // The blank line becomes a record of one empty field, so "b" stays at index 2. With no CR LF
    // at the end, no empty record follows.
    QTest::newRow("empty lines keep their places")
        << "a,True\r\n\r\nb,False" << QList<QStringList>{{"a", "True"}, {""}, {"b", "False"}};
    QTest::newRow("a lone LF stays in the field") << "a\nb,True\r\n" << QList<QStringList>{{"a\nb", "True"}, {""}};
  }
  void unquotedFilesReadAsBefore() {
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, records);
    QCOMPARE(F::SplitRecords(text), records);
  }

  void fieldConversions_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("flag");  // -1 refused
    // The mark for a refusal lies outside the qint16 range; -1 would not do here, as the field
    // "-1" reads as that number.
    QTest::addColumn<int>("number");  // 99999 refused
    QTest::newRow("True") << "True" << 1 << 99999;
    QTest::newRow("any case") << "fALSE" << 0 << 99999;
    QTest::newRow("-1") << "-1" << 1 << -1;
    QTest::newRow("0") << "0" << 0 << 0;
    QTest::newRow("32767") << "32767" << 1 << 32767;
    // One past the top of qint16: refused as a number, yet still a flag that is set, since it is
    // not zero.
    QTest::newRow("32768") << "32768" << 1 << 99999;
    QTest::newRow("text") << "yes" << -1 << 99999;
    QTest::newRow("empty") << "" << -1 << 99999;
    // Read as the settings read a Boolean: a finite number.
    QTest::newRow("fraction") << "0.5" << 1 << 99999;
    QTest::newRow("infinite") << "inf" << -1 << 99999;
  }
  void fieldConversions() {
    QFETCH(QString, field);
    QFETCH(int, flag);
    QFETCH(int, number);
    const std::optional<bool> b = F::ReadFlag(field);
    QCOMPARE(b ? int(*b) : -1, flag);
    const std::optional<qint16> n = F::ReadNumber(field);
    QCOMPARE(n ? int(*n) : 99999, number);
  }

  void badGraphLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("19 fields") << "A,0,True,2,True,True,-1,0,True,-1,-1,False,-1,-1,False,-1,-1,False,-1"
                               << "Too Few Fields: 19";
    // Messages count fields from 1, so the axis, at index 3 of the record, is field 4.
    QTest::newRow("axis 5") << "A,0,True,5,True,True,-1,0,True,-1,-1,False,-1,-1,False,-1,-1,False,-1,-1"
                            << "Field 4 Is Not -1 Or 0 To 4: 5";
    QTest::newRow("a flag that is none") << "A,0,True,2,Yes,True,-1,0,True,-1,-1,False,-1,-1,False,-1,-1,False,-1,-1"
                                         << "Field 5 Is Not A Flag: Yes";
  }
  void badGraphLines() {
    QFETCH(QString, line);
    QFETCH(QString, error);
    F::GraphLine l;
    QString got;
    QVERIFY(!F::ReadGraphLine(F::SplitRecords(line).at(0), l, got));
    QCOMPARE(got, error);
  }

  // python3's csv module reads the written lines into the same fields, and
  // every line ends with CR LF (od -c shows "\r  \n" once a line).
  void pythonReadsTheFiles() {
    QTemporaryDir dir;
    const QStringList captions{"Plain Word 0", "Power, Forward", "Level \"A\"", "Two\r\nLines"};
    QString text;
    for (const QString& c : captions) {
      F::GraphLine l = Example();
      l.Caption = c;
      text += F::WriteGraphLine(l) + F::CrLf;
    }
    const QString path = dir.filePath(F::GraphListFileName);
    {
      // The block closes the file, and so flushes it, before python3 opens it. Without
      // QIODevice::Text no line end is translated on writing.
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text.toLatin1());
    }
    QProcess py;
    // newline='' hands the line ends to the csv module untouched, which keeps the CR LF inside the
    // quoted caption. The printed {20} is the set of row lengths: 5 leading fields and 5 series of
    // 3.
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import csv,sys\n"
                             "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='latin-1')))\n"
                             "print(repr([r[0] for r in rows]), len(rows), {len(r) for r in rows})\n"),
              path});
    QVERIFY(py.waitForFinished(30000));
    QCOMPARE(py.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(py.readAllStandardOutput()).trimmed(),
             QStringLiteral("['Plain Word 0', 'Power, Forward', 'Level \"A\"', 'Two\\r\\nLines'] 4 {20}"));
    QProcess od;
    // One byte a line, without offsets. od prints a repeat of the line before as "*", but CR and
    // LF differ, so both parts of a pair show.
    od.start(QStringLiteral("od"), {QStringLiteral("-c"), QStringLiteral("-An"), QStringLiteral("-w1"), path});
    QVERIFY(od.waitForFinished(30000));
    const QStringList chars = QString::fromLatin1(od.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    int lineEnds = 0, bare = 0;
    for (int i = 0; i < chars.size(); ++i) {
      // od pads its columns and writes a line feed as a backslash and an n, hence the trim and the
      // two-character text.
      if (chars.at(i).trimmed() != QLatin1String("\\n")) continue;
      if (i > 0 && chars.at(i - 1).trimmed() == QLatin1String("\\r"))
        ++lineEnds;
      else
        ++bare;
    }
    QCOMPARE(bare, 0);
    QCOMPARE(lineEnds, captions.size() + 1);  // four lines and the quoted one inside
    QVERIFY(text.endsWith(F::CrLf));
  }
};

QTEST_GUILESS_MAIN(tst_modVexaListFiles)
#include "tst_modVexaListFiles.moc"
