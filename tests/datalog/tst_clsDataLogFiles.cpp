// The log files: naming, refusals, headers, CSV and fixed-width lines,
// roll-over, the disk-space stop and write failures, checked byte for byte
// and read back with Python's csv module and awk.
#include "DataLogEngineFixture.h"
#include "PythonCsv.h"
#include "datalog/modDataLogFormat.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
// With Naming = 1 the file name comes from the time of the start, so tests that set it know the
// name in advance as long as the fixture's clock has not been moved on by a second.
const QString Stamp = QStringLiteral("LogFile_02-Jan-26 10-00-00 AM");

// The cast to int lets QCOMPARE take a plain literal as the other side, since both arguments must
// have the same type.
int Count(const QByteArray& bytes, const char* what) { return int(bytes.count(what)); }
}  // namespace

// Qt Test runs the private slots in the order of declaration, and a slot ending in _data supplies
// the rows for the slot of the same name without it. The engine tests build a fixture of their
// own, so the files, the clock and the collected boxes of one case do not reach the next.
class tst_clsDataLogFiles : public QObject {
  Q_OBJECT
 private slots:
  void fields_data();
  void fields();
  void numberedNamingTakesFirstFreeNumber();
  void stampedStartsInOneSecondAppendWithSecondHeader();
  void appendWithoutHeaderThenApplyMakesNewFile();
  void rollOverAtSizeLimit_data();
  void rollOverAtSizeLimit();
  void csvWithoutTimeColumns();
  void textColumnsFollowLongestDescription();
  void unwritableFolderGivesOpenError();
  void refusedTargets_data();
  void refusedTargets();
  void failedRollOverShowsItsBoxAfterTheValueCall();
  void writeFailureStopsWithWholeLines();
  void fileInUseByAnotherLoggerIsRefused();
  void freeSpaceBound_data();
  void freeSpaceBound();
  void goldenCsv_data();
  void goldenCsv();
  void goldenText_data();
  void goldenText();
  void aCachedRecordKeepsTheOffsetOfItsSampling_data();
  void aCachedRecordKeepsTheOffsetOfItsSampling();
};

void tst_clsDataLogFiles::fields_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("csv");
  QTest::addColumn<QString>("text");  // W = 8
  // W counts the separator too: a field is filled with spaces to W - 1 = 7 characters, so "12.5"
  // gets three. A field of eight or more characters is kept whole, not cut, as the quote and the
  // last row show.
  QTest::newRow("plain") << "12.5" << "12.5" << "12.5   ";
  QTest::newRow("comma") << "a,b" << "\"a,b\"" << "a,b    ";
  QTest::newRow("quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"" << "say \"hi\"";
  // The two outputs treat line ends differently. CSV keeps them inside quotes, while the
  // fixed-width form turns CR and LF into one space each, because a line end in a field would
  // break the column layout.
  QTest::newRow("line ends") << "a\r\nb" << "\"a\r\nb\"" << "a  b   ";
  QTest::newRow("formula kept") << "=1+2" << "=1+2" << "=1+2   ";
  QTest::newRow("longer than W - 1") << "0123456789" << "0123456789" << "0123456789";
}

void tst_clsDataLogFiles::fields() {
  QFETCH(QString, field);
  QFETCH(QString, csv);
  QFETCH(QString, text);
  QCOMPARE(modDataLogFormat::CsvField(field), csv);
  QCOMPARE(modDataLogFormat::TextLine({field}, 8, QStringLiteral(";")), text);
  // What follows a long field shifts, and the columns after it come back
  // to their places: the second separator still stands in column 16.
  const QString three = modDataLogFormat::TextLine({field, QStringLiteral("x"), QStringLiteral("y")}, 8, ";");
  // With "0123456789" the text so far is 10 + 2 = 12 characters, so "x" is followed by three
  // spaces instead of its usual six. That brings the next separator back to index 15.
  QVERIFY(three.startsWith(text + QStringLiteral(";x")));
  // Three columns of 8 make 24 characters, less one because no separator follows the last field.
  // The last field is still filled to its full 7.
  QCOMPARE(three.size(), 23);
  QCOMPARE(three.mid(15), QStringLiteral(";y      "));
}

// The files 1, 2 and 4 leave a gap at 3. A search for the highest number plus one would give 5, so
// this set tells the two rules apart.
void tst_clsDataLogFiles::numberedNamingTakesFirstFreeNumber() {
  DataLogEngineFixture f;
  for (const char* n : {"LogFile_1.csv", "LogFile_2.csv", "LogFile_4.csv"}) {
    QFile file(f.Path(n));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  QCOMPARE(f.engine.LogFileName(), f.Path("LogFile_3.csv"));
  QCOMPARE(f.engine.FileNameText(), QStringLiteral("LogFile_3.csv"));
}

// The 400 ms between the stops and starts leave the seconds in the stamped name unchanged, so the
// second start meets the file of the first. It must append to it rather than empty it or choose
// another name.
void tst_clsDataLogFiles::stampedStartsInOneSecondAppendWithSecondHeader() {
  DataLogEngineFixture f;
  f.s.Naming = 1;
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  f.engine.LogSingleValue(0, 1);
  f.engine.mnuFileStopDataLogging_Click();
  f.clock.Advance(400);
  f.engine.mnuFileStartDataLogging_Click();
  f.engine.LogSingleValue(0, 2);
  QCOMPARE(f.LogFiles(), QStringList{Stamp + ".csv"});
  const QByteArray bytes = f.Read(f.Path(Stamp + ".csv"));
  QCOMPARE(Count(bytes, "<HEADER>"), 2);
  // The second run counts its relative time from zero again, so its record reads 0.000 and does
  // not carry the 400 ms over.
  QVERIFY(bytes.startsWith("<HEADER>") && bytes.endsWith("0.000,2\r\n"));
}

// With Creation and Header both 0, a later start goes on in the same file without a second header.
// The first start still writes one, because the file is new then.
void tst_clsDataLogFiles::appendWithoutHeaderThenApplyMakesNewFile() {
  DataLogEngineFixture f;
  f.s.Creation = 0;
  f.s.Header = 0;
  f.engine.ApplyReset();
  for (int run = 0; run < 2; ++run) {
    f.engine.mnuFileStartDataLogging_Click();
    f.engine.LogSingleValue(0, float(run));
    f.engine.mnuFileStopDataLogging_Click();
  }
  const QByteArray first = f.Read(f.Path("LogFile_1.csv"));
  QCOMPARE(Count(first, "<HEADER>"), 1);
  QVERIFY(first.endsWith("Relative Time (sec),A\r\n0.000,0\r\n0.000,1\r\n"));
  // No setting changes here: the apply alone ends the use of the old file, and the next start
  // takes the next free number with a fresh header.
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  QCOMPARE(f.LogFiles(), (QStringList{"LogFile_1.csv", "LogFile_2.csv"}));
  QVERIFY(f.Read(f.Path("LogFile_2.csv")).startsWith("<HEADER>"));
}

void tst_clsDataLogFiles::rollOverAtSizeLimit_data() {
  QTest::addColumn<int>("naming");
  QTest::addColumn<QStringList>("files");
  QTest::newRow("numbered") << 0 << QStringList{"LogFile_1.csv", "LogFile_2.csv", "LogFile_3.csv"};
  // In the expected list the first file stands last, because the space before "(2)" sorts ahead of
  // the dot before "csv". The numbers start at 2, as the first file carries none.
  QTest::newRow("stamped, one second") << 1 << QStringList{Stamp + " (2).csv", Stamp + " (3).csv", Stamp + ".csv"};
}

// Records are logged until two roll-overs have produced a third file. The finished files are then
// checked for size and all files together for lost or doubled records.
void tst_clsDataLogFiles::rollOverAtSizeLimit() {
  QFETCH(int, naming);
  QFETCH(QStringList, files);
  DataLogEngineFixture f;
  f.s.Naming = naming;
  f.s.MaxKb = 1;
  f.List(2);
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  // The start has raised its own event, which is dropped here so that the list holds just those of
  // the roll-overs.
  f.events.clear();
  // One record is 36 bytes long. The text serves as the allowance for how far a finished file may
  // pass the limit: at least 1024 bytes and fewer than 1060.
  const QString line = QStringLiteral("0.000,1.5,some text for the record\r\n");
  int written = 0;
  // The bound of 1000 ends the loop when no roll-over comes, so that the test fails at the file
  // list instead of running on.
  while (f.LogFiles().size() < 3 && written < 1000) {
    // Two items are ticked, and a value for both makes one record, which is why the counter goes
    // up once per pair.
    f.engine.LogSingleValue(0, 1.5f);
    f.engine.LogStringValue(1, QStringLiteral("some text for the record"));
    ++written;
  }
  QCOMPARE(f.LogFiles(), files);
  QCOMPARE(f.events, (QVector<int>{1, 1}));  // one per roll-over, the state unchanged
  QCOMPARE(f.engine.LoggingState(), dlLogging);
  int records = 0;
  for (const QString& name : files) {
    const QByteArray bytes = f.Read(f.Path(name));
    QCOMPARE(Count(bytes, "<HEADER>"), 1);
    records += int(f.Records(f.Path(name)).size());
    // The file still being written is left out, since it has not reached the limit yet.
    if (name != QFileInfo(f.engine.LogFileName()).fileName()) {
      QVERIFY(bytes.size() >= 1024);
      QVERIFY(bytes.size() < 1024 + line.size());
    }
  }
  // The sum over all files equals the number of pairs logged, so the record that sets off a
  // roll-over is written once, to one file or the other.
  QCOMPARE(records, written);
}

void tst_clsDataLogFiles::csvWithoutTimeColumns() {
  DataLogEngineFixture f;
  f.s.Relative = false;
  f.List(2);
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  f.engine.LogSingleValue(0, 1);
  f.engine.LogSingleValue(1, 2);
  // With no date, time or relative time chosen, both the column row and the record must begin with
  // the first item and not with a comma.
  QVERIFY(f.Read(f.engine.LogFileName()).endsWith("<DATA>\r\nA,B\r\n1,2\r\n"));
}

void tst_clsDataLogFiles::textColumnsFollowLongestDescription() {
  DataLogEngineFixture f;
  f.s.ExtensionIndex = 1;
  f.s.Separator = QStringLiteral(";");
  f.s.Time = true;
  f.s.Descriptions = {QString(30, QLatin1Char('X')), QStringLiteral("B")};
  f.s.Checked = {true, true};
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  // The longest description has 30 characters and the column takes 32: one space at least after
  // the text, then the separator.
  QCOMPARE(f.engine.TextColumnWidth(), 32);
  for (int i = 0; i < 3; ++i) {
    f.engine.LogSingleValue(0, 1.25f * float(i));
    f.engine.LogStringValue(1, QStringLiteral("two\r\nlines"));
  }
  // The engine still has the file open while awk reads it, so the lines must have reached the file
  // as they were logged.
  QProcess awk;
  awk.start(QStringLiteral("awk"),
            {QStringLiteral("BEGIN{RS=\"\\r\\n\"} d{n++; if (length($0)!=127) bad++; "
                            "for (c=32;c<=96;c+=32) if (substr($0,c,1)!=\";\") bad++} "
                            "/^<DATA>$/{d=1} END{print n, bad+0}"),
             f.engine.LogFileName()});
  QVERIFY(awk.waitForFinished(30000));
  QCOMPARE(QString::fromLatin1(awk.readAllStandardOutput()).trimmed(), QStringLiteral("4 0"));
  QVERIFY(f.Records(f.engine.LogFileName()).last().contains("two  lines"));
}

void tst_clsDataLogFiles::unwritableFolderGivesOpenError() {
  DataLogEngineFixture f;
  // A plain file stands where the folder should be. Opening a path below it fails with ENOTDIR
  // whatever rights the user has, which a folder without write permission would not ensure for
  // root.
  QFile plain(f.Path("plain"));
  QVERIFY(plain.open(QIODevice::WriteOnly));
  plain.close();
  f.s.Folder = f.Path("plain");
  f.Threshold(1, 0, 10);
  f.engine.ApplyReset();
  f.engine.LogSingleValue(0, 20);  // fires; the open fails
  QCOMPARE(f.engine.LoggingState(), dlStopped);
  // The failed start also puts the trigger back to manual, so later values above the threshold do
  // not try the open again.
  QCOMPARE(f.s.Trigger, 0);
  // The box waits until the owner's value call has returned.
  QVERIFY(f.boxes.boxes.isEmpty());
  f.Events();
  QCOMPARE(f.boxes.boxes.size(), 1);
  QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Data Logging - Open Logging File Error - Tessaline"));
  QVERIFY(f.boxes.boxes[0].text.startsWith("There was an error opening the data logging file " + f.Path("plain") +
                                           "/LogFile_1.csv.  Data logging can not be started.  "));
  // The system's error number follows a blank line, so the message names the cause as well as the
  // path.
  QVERIFY(f.boxes.boxes[0].text.contains(QStringLiteral("\r\n\r\n%1: ").arg(ENOTDIR)));
  QCOMPARE(f.LogFiles(), QStringList{"plain"});
}

void tst_clsDataLogFiles::refusedTargets_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("words");
  QTest::newRow("read-only") << "readonly" << "Data Logging - Read-Only File Error - Tessaline" << " is a read only file.  ";
  // Opening a FIFO for writing normally blocks until a reader appears. The target's kind therefore
  // has to be found out before such an open, or the owner's value call would hang.
  QTest::newRow("fifo") << "fifo" << "Data Logging - System File Error - Tessaline" << " is a system file.  ";
  QTest::newRow("folder") << "folder" << "Data Logging - System File Error - Tessaline" << " is a system file.  ";
}

void tst_clsDataLogFiles::refusedTargets() {
  QFETCH(QString, kind);
  QFETCH(QString, title);
  QFETCH(QString, words);
  DataLogEngineFixture f;
  // Stamped naming aims the engine at a name known beforehand. Numbered naming would pass over the
  // existing target and take a free number.
  f.s.Naming = 1;
  const QString target = f.Path(Stamp + ".csv");
  const QByteArray before = "kept as it was\r\n";
  if (kind == "readonly") {
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0444) == 0);
  } else if (kind == "fifo") {
    QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0644) == 0);
  } else {
    QVERIFY(QDir().mkdir(target));
  }
  f.Threshold(1, 0, 10);
  f.engine.ApplyReset();
  // The values after the first are there to show that one refusal gives one box: the trigger is
  // back at 0, so they have nothing to fire.
  for (int i = 0; i < 5; ++i) f.engine.LogSingleValue(0, 20);  // only the first fires
  QCOMPARE(f.engine.LoggingState(), dlStopped);
  QCOMPARE(f.s.Trigger, 0);
  QVERIFY(f.boxes.boxes.isEmpty());
  f.Events();
  QCOMPARE(f.boxes.boxes.size(), 1);
  QCOMPARE(f.boxes.boxes[0].title, title);
  QCOMPARE(f.boxes.boxes[0].text, "The file " + target + words +
                                      "Data logging can not be started.  Please choose a different data log file "
                                      "destination.");
  if (kind == "readonly") QCOMPARE(f.Read(target), before);
}

// A roll-over inside an owner's value call whose new file cannot take its
// header: logging stops and the box comes once the call has returned.
void tst_clsDataLogFiles::failedRollOverShowsItsBoxAfterTheValueCall() {
  DataLogEngineFixture f;
  auto log = std::make_shared<clsErrorLog>();
  f.engine.setErrorLogObj(log);
  f.s.MaxKb = 1;
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  const QString first = f.engine.LogFileName();
  while (QFileInfo(first).size() < 1024) f.engine.LogSingleValue(0, 1.5f);
  QCOMPARE(f.engine.LoggingState(), dlLogging);

  // RLIMIT_FSIZE makes a write fail at a chosen file size without filling a disk. It holds for the
  // whole process, so no check stands between setting and restoring it: a failing QCOMPARE returns
  // at once and would leave the limit to the tests that follow.
  struct rlimit old {};
  QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
  // The default action of SIGXFSZ ends the process. Once it is ignored, a write past the limit
  // returns an error that the engine can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Just the soft limit is lowered. The hard limit stays as it was, so an unprivileged process may
  // raise the soft one again.
  struct rlimit tight = old;
  tight.rlim_cur = 16;  // no header fits
  QVERIFY(::setrlimit(RLIMIT_FSIZE, &tight) == 0);
  f.engine.LogSingleValue(0, 1.5f);  // rolls over; the new header fails
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  QCOMPARE(f.engine.LoggingState(), dlStopped);
  QVERIFY(!f.engine.FileOpen());
  // A header that cannot be written counts as a failed open, so the log entry and the box title
  // are those of the open and not of a record.
  QVERIFY(log->GetErrorLog().contains("frmDataLogging: OpenLoggingFile - "));
  QVERIFY(f.boxes.boxes.isEmpty());
  f.Events();
  QCOMPARE(f.boxes.boxes.size(), 1);
  QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Data Logging - Open Logging File Error - Tessaline"));
  QVERIFY(f.boxes.boxes[0].text.contains(f.Path("LogFile_2.csv")));
}

void tst_clsDataLogFiles::writeFailureStopsWithWholeLines() {
  DataLogEngineFixture f;
  auto log = std::make_shared<clsErrorLog>();
  f.engine.setErrorLogObj(log);
  f.List(2);
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  // The comma in the text forces quotes in the CSV, so the later comparison also proves that the
  // quoting is whole.
  const auto record = [&f](int i) {
    f.engine.LogSingleValue(0, float(i));
    f.engine.LogStringValue(1, QStringLiteral("unit, text %1").arg(i));
  };
  for (int i = 0; i < 3; ++i) record(i);
  const QString path = f.engine.LogFileName();
  const qint64 length = QFileInfo(path).size();

  struct rlimit old {};
  QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = old;
  // The fourth record takes 24 bytes, of which 10 fit below the limit. The write can thus succeed
  // in part and leave the beginning of a line behind.
  tight.rlim_cur = rlim_t(length + 10);  // the next line fits only in part
  QVERIFY(::setrlimit(RLIMIT_FSIZE, &tight) == 0);
  record(3);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  QCOMPARE(f.engine.LoggingState(), dlStopped);
  QVERIFY(!f.engine.FileOpen());
  // The length is back at its value before the failed record: the part that did get written has
  // been cut off again, and the file ends with a whole line.
  QCOMPARE(QFileInfo(path).size(), length);
  QCOMPARE(PythonCsvRows(path), (QStringList{"Relative Time (sec)|A|B", "0.000|0|unit, text 0",
                                             "0.000|1|unit, text 1", "0.000|2|unit, text 2"}));
  QVERIFY(log->GetErrorLog().contains("frmDataLogging: WriteRecord - "));
  QVERIFY(f.boxes.boxes.isEmpty());
  f.Events();
  QCOMPARE(f.boxes.boxes.size(), 1);
  QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Data Logging - Write Error - Tessaline"));
  QVERIFY(f.boxes.boxes[0].text.contains(path));
  record(4);  // stopped: nothing more, no second box
  f.Events();
  QCOMPARE(f.boxes.boxes.size(), 1);
  QCOMPARE(QFileInfo(path).size(), length);
}

// Both engines want the same stamped name, so the second meets a file that the first holds open.
// Numbered naming would simply give it another file.
void tst_clsDataLogFiles::fileInUseByAnotherLoggerIsRefused() {
  DataLogEngineFixture f;
  f.s.Naming = 1;
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  QCOMPARE(f.engine.LoggingState(), dlLogging);
  FakeDataLogSettings s2 = f.s;
  clsDataLogEngine second(s2);
  // The copied settings still point to the first engine, so the pointer is moved to the second
  // before its apply.
  s2.Engine = &second;
  second.ApplyReset();
  second.mnuFileStartDataLogging_Click();
  QCOMPARE(second.LoggingState(), dlStopped);
  // This start came from a command and not from a value call, so its box is there at once, without
  // a turn of the event loop.
  QCOMPARE(f.boxes.boxes.size(), 1);
  QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Data Logging - Open Logging File Error - Tessaline"));
  f.engine.LogSingleValue(0, 1);  // the first logger goes on
  QCOMPARE(f.Records(f.engine.LogFileName()), QStringList{"0.000,1"});
  f.engine.mnuFileStopDataLogging_Click();
  second.mnuFileStartDataLogging_Click();  // free again: appends
  QCOMPARE(second.LoggingState(), dlLogging);
}

void tst_clsDataLogFiles::freeSpaceBound_data() {
  QTest::addColumn<qint64>("freeBytes");
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("records");
  // 100 * 1024 * 1024 = 104857600. Logging stops when the free space is equal to the bound, and
  // one byte more is enough to go on.
  QTest::newRow("exactly 100 MiB stops") << qint64(104857600) << 0 << 0;
  QTest::newRow("one byte more goes on") << qint64(104857601) << 1 << 1;
}

void tst_clsDataLogFiles::freeSpaceBound() {
  QFETCH(qint64, freeBytes);
  QFETCH(int, state);
  QFETCH(int, records);
  DataLogEngineFixture f;
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  // The free space is lowered after the start, so the check made for a record is the one tested.
  // In the stopping case the record is not written, which shows that the check comes before the
  // write.
  f.disk.Free = freeBytes;
  f.engine.LogSingleValue(0, 1);
  QCOMPARE(int(f.engine.LoggingState()), state);
  QCOMPARE(int(f.Records(f.Path("LogFile_1.csv")).size()), records);
  f.Events();
  QCOMPARE(int(f.boxes.boxes.size()), state == 0 ? 1 : 0);
}

void tst_clsDataLogFiles::goldenCsv_data() {
  QTest::addColumn<QString>("locale");
  QTest::newRow("C") << "C";
  QTest::newRow("de_DE") << "de_DE";
}

namespace {
// Flag (Boolean), Power (single), "Unit, Name" (string): two records, 1.5 s
// apart, with date, time and relative time.
void WriteGoldenLog(DataLogEngineFixture& f, int extensionIndex) {
  f.s.Date = f.s.Time = f.s.Relative = true;
  f.s.Descriptions = {QStringLiteral("Flag"), QStringLiteral("Power"), QStringLiteral("Unit, Name")};
  f.s.Checked = {true, true, true};
  f.s.ExtensionIndex = extensionIndex;
  // The separator is set for both kinds of file, but the CSV output keeps its commas.
  f.s.Separator = QStringLiteral("#");
  f.s.Comments = QStringLiteral("Bench run 7");
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  f.engine.LogBooleanValue(0, true);
  f.engine.LogSingleValue(1, 12.5f);
  f.engine.LogStringValue(2, QStringLiteral("a,b"));
  // The 1.5 s appear in full as 1.500 in the relative time, while the time of day drops the
  // fraction and reads 10:00:01.
  f.clock.Advance(1500);
  f.engine.LogBooleanValue(0, false);
  // 0.1f has no exact binary form; the expected text is the short "0.1" and not the digits of the
  // stored value.
  f.engine.LogSingleValue(1, 0.1f);
  f.engine.LogStringValue(2, QStringLiteral("plain"));
  f.engine.mnuFileStopDataLogging_Click();
}

const QByteArray GoldenHeader =
    "<HEADER>\r\nData Log File\r\nTessaline V6.3.0\r\n1/2/2026 10:00:00 AM\r\n\r\nFile Comments:\r\nBench run 7\r\n"
    "</HEADER>\r\n\r\n<DATA>\r\n";

// The destructor sets the C locale again even when a failing check leaves the test early, so a
// German default does not reach later tests. A name other than "C" selects German.
struct LocaleScope {
  explicit LocaleScope(const QString& name) {
    if (name != "C") QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};
}  // namespace

void tst_clsDataLogFiles::goldenCsv() {
  QFETCH(QString, locale);
  LocaleScope scope(locale);
  if (qgetenv("LC_ALL").startsWith("de_DE"))  // the run with a German desktop
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
  DataLogEngineFixture f;
  WriteGoldenLog(f, 0);
  // The expected bytes are the same for both locales: a decimal comma in "12.5" would add a column
  // to the CSV line.
  QCOMPARE(f.Read(f.Path("LogFile_1.csv")),
           GoldenHeader + "Date,Time,Relative Time (sec),Flag,Power,\"Unit, Name\"\r\n"
                          "1/2/2026,10:00:00 AM,0.000,True,12.5,\"a,b\"\r\n"
                          "1/2/2026,10:00:01 AM,1.500,False,0.1,plain\r\n");
  QCOMPARE(PythonCsvRows(f.Path("LogFile_1.csv")),
           (QStringList{"Date|Time|Relative Time (sec)|Flag|Power|Unit, Name",
                        "1/2/2026|10:00:00 AM|0.000|True|12.5|a,b", "1/2/2026|10:00:01 AM|1.500|False|0.1|plain"}));
}

void tst_clsDataLogFiles::goldenText_data() { goldenCsv_data(); }

void tst_clsDataLogFiles::goldenText() {
  QFETCH(QString, locale);
  LocaleScope scope(locale);
  DataLogEngineFixture f;
  WriteGoldenLog(f, 1);
  const auto row = [](QStringList fields) {
    QByteArray line;
    for (int k = 0; k < fields.size(); ++k) {
      if (k > 0) line += '#';
      line += fields[k].leftJustified(24).toLatin1();
    }
    return line + "\r\n";
  };
  QCOMPARE(f.Read(f.Path("LogFile_1.txt")),
           GoldenHeader + row({"Date", "Time", "Relative Time (sec)", "Flag", "Power", "Unit, Name"}) +
               row({"1/2/2026", "10:00:00 AM", "0.000", "True", "12.5", "a,b"}) +
               row({"1/2/2026", "10:00:01 AM", "1.500", "False", "0.1", "plain"}));
}

// Pre-trigger records sampled before a change of the local offset and
// written after it: each line carries the offset of its own sampling time,
// the trigger's record the new one.
void tst_clsDataLogFiles::aCachedRecordKeepsTheOffsetOfItsSampling_data() {
  QTest::addColumn<QDateTime>("change");
  QTest::addColumn<int>("before");
  QTest::addColumn<int>("after");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("summer time begins") << QDateTime(QDate(2026, 3, 29), QTime(1, 0, 0), Qt::UTC) << 3600 << 7200
                                      << QStringList{"3/29/2026,1:59:58 AM,1", "3/29/2026,1:59:59 AM,2",
                                                     "3/29/2026,3:00:00 AM,200"};
  // The clock goes back here, so the trigger's record reads 2:00:00 after a record of 2:59:59. The
  // records stay in the order of sampling, not of their local times.
  QTest::newRow("summer time ends") << QDateTime(QDate(2026, 10, 25), QTime(1, 0, 0), Qt::UTC) << 7200 << 3600
                                    << QStringList{"10/25/2026,2:59:58 AM,1", "10/25/2026,2:59:59 AM,2",
                                                   "10/25/2026,2:00:00 AM,200"};
  // A change at half a minute, across midnight.
  QTest::newRow("-0:44:30 to UTC") << QDateTime(QDate(1972, 1, 7), QTime(0, 44, 30), Qt::UTC) << -2670 << 0
                                   << QStringList{"1/6/1972,11:59:58 PM,1", "1/6/1972,11:59:59 PM,2",
                                                  "1/7/1972,12:44:30 AM,200"};
}

void tst_clsDataLogFiles::aCachedRecordKeepsTheOffsetOfItsSampling() {
  QFETCH(QDateTime, change);
  QFETCH(int, before);
  QFETCH(int, after);
  QFETCH(QStringList, lines);
  DataLogEngineFixture f;
  const qint64 at = change.toMSecsSinceEpoch();
  // Sampling starts two seconds before the change. The waits of 1000 and 1500 ms put the second
  // record one second before it and the third half a second after it.
  f.clock.SetNow(change.addSecs(-2));
  f.clock.SetOffsets([=](qint64 utcMs) { return utcMs < at ? before : after; });
  f.s.Date = f.s.Time = true;
  f.s.Relative = false;
  f.Threshold(1, 0, 100);
  f.s.Pre = true;
  f.s.PreSize = 10;
  f.engine.ApplyReset();
  // The engine must already be armed, because the two values below the threshold are to go into
  // the cache and not into a file.
  QCOMPARE(f.engine.LoggingState(), dlArmed);
  f.engine.LogSingleValue(0, 1);
  f.clock.Advance(1000);
  f.engine.LogSingleValue(0, 2);
  f.clock.Advance(1500);
  f.engine.LogSingleValue(0, 200);  // fires: the cache, then this record
  QCOMPARE(f.engine.LoggingState(), dlLogging);
  QCOMPARE(f.Records(f.engine.LogFileName()), lines);
}

// The tests need an event loop but no windows, as the boxes are collected by the fixture, so they
// also run without a display.
QTEST_GUILESS_MAIN(tst_clsDataLogFiles)
#include "tst_clsDataLogFiles.moc"
