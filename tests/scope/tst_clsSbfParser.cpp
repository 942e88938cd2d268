// The file side of the scope file reader: the open dialog, Save As by
// extension, the CSV export behind its wait window, and the bitmap.
#include "SbfFixture.h"
#include "common/frmCapture.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "scope/clsSbfParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <clocale>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using SbfFixture::Spec;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stands in for the timer of the running program: each Tick does a part of the loading. The loop
// also ends after a failed load, so callers look at Success() afterwards.
void DriveToEnd(clsSbfReader& r) {
  while (r.Loading()) r.Tick();
}

// Takes the first push button found in the window. click() runs the connected slots before it
// returns, so the cancel is already noted when the caller goes on.
void PressCancel(frmWaitCancel* w) {
  auto* b = w->findChild<QPushButton*>();
  QVERIFY(b);
  b->click();
}

// Presses Cancel the moment the wait window shows, before any row.
class CancelOnShow : public QObject {
 public:
  // The filter has to be in place before Save() is called, because the wait window is shown from
  // inside that call.
  explicit CancelOnShow(frmWaitCancel* w) : m_w(w) { w->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == m_w && e->type() == QEvent::Show) PressCancel(m_w);
    // False lets the event go on to the window, which still shows as usual.
    return false;
  }

 private:
  frmWaitCancel* m_w;
};

// One Save As at a time: the answered dialogs, the dialog state a window
// keeps, the picture holder and a window to picture.
struct SaveRun {
  // SaveFile() is not handed this service, so it has to exist before the save starts. Tests queue
  // paths in fileAnswers; with none queued the dialog counts as cancelled. Message boxes are
  // recorded in boxes rather than shown.
  clsScriptedDialogService dialogs;
  modMain::DialogState dlg;
  // Filled by a bitmap save and read afterwards by bitmapOfTheWindow().
  QPixmap picture;
  QWidget window;
  void Save(clsSbfParser& p) { p.SaveFile(dlg, &window, picture); }
};

}  // namespace

// Each test loads a small generated capture, queues the answer for the file dialog, calls the real
// save or open, and then looks at the files on disk and the recorded boxes. The tests share one
// temporary folder, so they use their own file names or remove what an earlier row left.
class tst_clsSbfParser : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  std::shared_ptr<clsErrorLog> m_log = std::make_shared<clsErrorLog>();

  QString Path(const QString& name) const { return m_dir.filePath(name); }

  // A loaded capture from a fixture file written under name.
  void LoadFixture(clsSbfParser& p, const QString& name, const char* json) {
    p.setErrorLogObj(m_log);
    QVERIFY(SbfFixture::Write(Path(name), Spec(json)));
    QVERIFY(p.ReadFile(Path(name)));
    // ReadFile() returning true means only that the load has begun. Points and channels are
    // complete after the ticks.
    DriveToEnd(p);
    QVERIFY(p.Success());
  }

  // What the CSV checker of the fixture script compares with.
  QString ExpectedJson(const clsSbfParser& p) {
    QJsonArray names, rows;
    for (int s = 0; s < p.ChannelCount(); ++s) names.append(p.ChannelName(s));
    for (int i = 0; i < p.Points(); ++i) {
      QJsonArray row;
      for (int s = 0; s < p.ChannelCount(); ++s) row.append(p.Data(s, i));
      rows.append(row);
    }
    const QString path = Path(QStringLiteral("expected.json"));
    QFile f(path);
    // The file is a local object, so it is flushed and closed on return, before the caller starts
    // the script that reads it.
    if (f.open(QIODevice::WriteOnly)) f.write(QJsonDocument(QJsonObject{{"names", names}, {"rows", rows}}).toJson());
    return path;
  }

 private slots:
  // When this fails Qt Test skips the other tests, so none of them works with paths in a folder
  // that was not created.
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  // The extension decides the form, whatever its case, and an unknown or missing one means a plain
  // copy. For the next dialog just the last extension is dropped, so "x.y.csv" leaves "x.y". In
  // "d.e/x" the dot belongs to the folder, and nothing is dropped.
  void saveByExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("nextName");
    QTest::newRow("x.sbf") << "x.sbf" << "sbf" << "x";
    QTest::newRow("x.CSV") << "x.CSV" << "csv" << "x";
    QTest::newRow("x.bmp") << "x.bmp" << "bmp" << "x";
    QTest::newRow("x.Bmp") << "x.Bmp" << "bmp" << "x";
    QTest::newRow("x.txt") << "x.txt" << "sbf" << "x";
    QTest::newRow("x") << "x" << "sbf" << "x";
    QTest::newRow("x.y.csv") << "x.y.csv" << "csv" << "x.y";
    QTest::newRow("dotted folder") << "d.e/x" << "sbf" << "d.e/x";
  }

  void saveByExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, form);
    QFETCH(QString, nextName);
    QDir(m_dir.path()).mkpath(QStringLiteral("d.e"));
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("source.sbf"), R"j({"points": 20})j");
    SaveRun run;
    run.window.resize(240, 160);
    run.window.show();
    const QString target = Path(chosen);
    // The rows share the folder, and names that differ only in case may be one file on some
    // systems. A leftover could otherwise pass for this row's result.
    QFile::remove(target);
    run.dialogs.fileAnswers << target;
    run.Save(p);
    QCOMPARE(run.dialogs.boxes.size(), 0);
    QCOMPARE(run.dialogs.dialogTitles, QStringList{QStringLiteral("Save Scope File As - Tessaline")});
    QCOMPARE(run.dialogs.dialogFilters.value(0), QStringLiteral("Scope Files (*.sbf)|*.sbf|Comma Separated Value (*.csv)|*.csv|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*"));
    // The dialog state keeps the full path without the extension, although the file was written
    // under the name as chosen.
    QCOMPARE(run.dlg.FileName, Path(nextName));
    const QByteArray written = ReadAll(target);
    // Saving in the scope format must give the source file byte for byte, not a file encoded again
    // from the decoded values.
    if (form == "sbf") QCOMPARE(written, ReadAll(Path(QStringLiteral("source.sbf"))));
    if (form == "csv") QVERIFY(written.startsWith("Time (sec),Delivered Power,Forward Power\r\n"));
    // A bitmap file starts with these two letters. Its size and kind are checked in
    // bitmapOfTheWindow().
    if (form == "bmp") QVERIFY(written.startsWith("BM"));
  }

  // The dialog starts from the loaded file's name without its folder.
  void saveDialogStartsFromTheFileName() {
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("named.sbf"), R"j({"points": 2})j");
    SaveRun run;  // its dialog cancels
    // A name left over from an earlier dialog, with another folder and extension. It has to be
    // replaced before the dialog opens, and the cancel then leaves the replacement to be seen.
    run.dlg.FileName = QStringLiteral("/elsewhere/old.csv");
    run.Save(p);
    QCOMPARE(run.dlg.FileName, QStringLiteral("named.sbf"));
    QCOMPARE(run.dialogs.boxes.size(), 0);
  }

  // The CSV read back by Python's csv module equals the decoded doubles,
  // and comes out byte for byte the same under a German locale.
  void csvReadBack() {
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("csv.sbf"),
                R"j({"points": 150, "trigger": "-0.0001", "period": "0.000001",
                    "columns": ["Forward Power", "Time(s)", "Reverse Power", "Frequency", "Phase"],
                    "formats": ["%f", "%lu", "%f", "%lu", "%ld"]})j");
    SaveRun run;
    run.dialogs.fileAnswers << Path(QStringLiteral("plain.csv"));
    run.Save(p);
    QCOMPARE(run.dialogs.boxes.size(), 0);
    QString out;
    // The script's output is captured so that a mismatch shows up in the failure message.
    QVERIFY2(SbfFixture::RunScript({QStringLiteral("check-csv"), Path(QStringLiteral("plain.csv")), ExpectedJson(p)}, &out),
             qPrintable(out));

    const QLocale before;
    // Two settings can turn the decimal point into a comma: Qt's default locale and the C
    // library's LC_NUMERIC. Both are switched. In a CSV a decimal comma would also split one
    // number into two fields.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale() call may overwrite the string that the
    // pointer refers to.
    const std::string keep = had ? had : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    run.dialogs.fileAnswers << Path(QStringLiteral("german.csv"));
    run.Save(p);
    // Both locales are put back before the comparison, since a failing QCOMPARE returns at once
    // and would leave the German settings to the tests that follow.
    std::setlocale(LC_NUMERIC, keep.c_str());
    QLocale::setDefault(before);
    QCOMPARE(ReadAll(Path(QStringLiteral("german.csv"))), ReadAll(Path(QStringLiteral("plain.csv"))));
  }

  // Status for records 1, 65 and 129 of 130; SavingToCsv exactly while
  // the export runs.
  void csvStatusAndSavingFlag() {
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("c130.sbf"), R"j({"points": 130})j");
    QStringList statuses;
    QList<bool> saving;
    // The flag is read inside the hook, at the moment of each status, because it is false again by
    // the time Save() returns.
    p.CsvCommands().SetStatusHook([&](const QString& status) {
      statuses << status;
      saving << p.SavingToCsv();
    });
    SaveRun run;
    run.dialogs.fileAnswers << Path(QStringLiteral("c130.csv"));
    QVERIFY(!p.SavingToCsv());
    run.Save(p);
    QVERIFY(!p.SavingToCsv());
    // The status moves in steps of 64 records, so the last one is 129 = 1 + 2 * 64 and it stays
    // there after row 130 has been written.
    QCOMPARE(p.SaveFileWait()->Status(), QStringLiteral("Saving To File: Record 129 of 130"));
    QCOMPARE(statuses, (QStringList{"Saving To File: c130.csv", "Saving To File: Record 1 of 130",
                                    "Saving To File: Record 65 of 130", "Saving To File: Record 129 of 130"}));
    QCOMPARE(saving, (QList<bool>{true, true, true, true}));
    QCOMPARE(p.SaveFileWait()->windowTitle(), QStringLiteral("Save To File - c130.csv - Tessaline"));
    // One header line and 130 rows.
    QCOMPARE(ReadAll(Path(QStringLiteral("c130.csv"))).count('\n'), 131);
  }

  // A cancel keeps what has been written, and the row in hand is still finished. Cancelled before
  // the writing, the file holds the header and row 1, which makes 2 lines. Cancelled at the status
  // for record 65, it holds the header and 65 rows, which makes 66.
  void csvCancel_data() {
    QTest::addColumn<bool>("beforeWriting");
    QTest::addColumn<int>("lines");
    QTest::newRow("before the writing") << true << 2;
    QTest::newRow("after the step ending at row 64") << false << 66;
  }

  void csvCancel() {
    QFETCH(bool, beforeWriting);
    QFETCH(int, lines);
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("c130.sbf"), R"j({"points": 130})j");
    std::unique_ptr<CancelOnShow> early;
    // Built only for the early row and kept in a pointer outside the if, so that the filter is
    // still alive when Save() shows the window.
    if (beforeWriting) early = std::make_unique<CancelOnShow>(p.SaveFileWait());
    p.CsvCommands().SetStatusHook([&](const QString& status) {
      if (!beforeWriting && status == QLatin1String("Saving To File: Record 65 of 130")) PressCancel(p.SaveFileWait());
    });
    SaveRun run;
    const QString target = Path(QStringLiteral("cancel.csv"));
    run.dialogs.fileAnswers << target;
    run.Save(p);
    QCOMPARE(run.dialogs.boxes.size(), 0);
    QVERIFY(!p.SavingToCsv());
    const QByteArray csv = ReadAll(target);
    QCOMPARE(csv.count('\n'), lines);
    // The file ends with a complete line, so a cancelled export can still be read as a table.
    QVERIFY(csv.endsWith("\r\n"));
    // The button is enabled again after the cancel, ready for the next export through the same
    // window.
    QVERIFY(p.SaveFileWait()->CancelEnabled());
  }

  // The scope window, and this object with it, released from inside the
  // CSV save (an exit asked for meanwhile): the writing stops, nothing of
  // the released object is touched and the chosen file keeps what it held.
  void csvReleasedDuringTheSave() {
    // The QPointer turns null when the object is deleted, which is how the test can tell without
    // touching freed memory.
    QPointer<clsSbfParser> p = new clsSbfParser;
    LoadFixture(*p, QStringLiteral("c130.sbf"), R"j({"points": 130})j");
    const QString target = Path(QStringLiteral("released.csv"));
    {
      QFile old(target);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old\r\n");
    }
    // One 64-row step a slice: the second slice's end is inside the rows.
    p->CsvCommands().SetStepsPerSlice(1);
    int slices = 0;
    p->CsvCommands().SetSliceHook([&] {
      // 130 rows take three steps: 1 to 64, 65 to 128 and 129 to 130. Deleting at the second slice
      // leaves rows unwritten while SaveFile() of the deleted object is still on the call stack.
      if (++slices == 2) delete p.data();
    });
    // The dialog state, window and picture live here and not in the parser, so they outlast its
    // deletion during the save.
    SaveRun run;
    run.dialogs.fileAnswers << target;
    run.Save(*p);
    QVERIFY(p.isNull());
    // A third slice would mean that the export went on after its object was gone.
    QCOMPARE(slices, 2);
    QCOMPARE(ReadAll(target), QByteArray("old\r\n"));
    // The pattern would also catch a partly written file left beside the target under a longer
    // name.
    QCOMPARE(QDir(m_dir.path()).entryList({"released*"}, QDir::Files), QStringList{"released.csv"});
    QCOMPARE(run.dialogs.boxes.size(), 0);
  }

  void csvToAFullDisk() {
    // /dev/full is a Linux device that refuses writes with "no space left". Its identity is noted
    // here and compared at the end, because a save that puts a new file in place of its target
    // must not do that to a device.
    struct stat before {};
    QCOMPARE(stat("/dev/full", &before), 0);
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("full.sbf"), R"j({"points": 300})j");
    SaveRun run;
    run.dialogs.fileAnswers << QStringLiteral("/dev/full");
    run.Save(p);
    // "/dev/full" has no extension: a copy, which the full device refuses.
    QCOMPARE(run.dialogs.boxes.size(), 1);
    QCOMPARE(run.dialogs.boxes[0].title, QStringLiteral("Error Saving Scope File - Tessaline"));
    QVERIFY(run.dialogs.boxes[0].text.startsWith(QStringLiteral("There was an error saving the scope file.\r\n\r\n")));
    // Emptied so that the count below covers the second save alone.
    run.dialogs.boxes.clear();

    // A CSV through a link named .csv that points at the full device.
    const QString link = Path(QStringLiteral("full.csv"));
    // QFile::link() fails when the name is taken, so a link from an earlier run of this step has
    // to go first.
    QFile::remove(link);
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), link));
    run.dialogs.fileAnswers << link;
    run.Save(p);
    QCOMPARE(run.dialogs.boxes.size(), 1);
    QCOMPARE(run.dialogs.boxes[0].title, QStringLiteral("Save Scope As .CSV Error - Tessaline"));
    QCOMPARE(run.dialogs.boxes[0].icon, IDialogService::Icon::Warning);
    QVERIFY(run.dialogs.boxes[0].text.startsWith(QStringLiteral("There was an error saving the scope data to the .csv file.\r\n\r\n")));
    QVERIFY(m_log->GetErrorLog().contains(QStringLiteral("clsSbfParser: tmrSaveFile_Tick - ")));
    QVERIFY(!p.SavingToCsv());
    struct stat after {};
    QCOMPARE(stat("/dev/full", &after), 0);
    // Still a character device with the same device number: the save went through the link and did
    // not replace what it points at.
    QVERIFY(S_ISCHR(after.st_mode));
    QCOMPARE(after.st_rdev, before.st_rdev);
  }

  // A write that fails part way (here the file-size limit, as a full disk
  // would) shows the box and leaves the old file of that name as it was.
  void csvFailureKeepsTheOldFile() {
    clsSbfParser p;
    // Enough rows to pass the limit set below. With three columns a row takes at least 7 bytes
    // (three digits, two commas, CR and LF), so 5000 rows need 35000 bytes or more against 32768.
    LoadFixture(p, QStringLiteral("keep.sbf"), R"j({"points": 5000})j");
    const QString target = Path(QStringLiteral("keep.csv"));
    const QByteArray old("an older table\r\n");
    {
      QFile f(target);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    SaveRun run;
    run.dialogs.fileAnswers << target;
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // return an error, which is the case wanted here.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    // Only the soft limit is lowered. A process may raise that again up to the hard limit without
    // special rights, which the restore below depends on.
    small.rlim_cur = 32 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    run.Save(p);
    // The limit holds for the whole process, so it is lifted before the checks: a failing one
    // returns early and the later tests could not write their files.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QCOMPARE(run.dialogs.boxes.size(), 1);
    QCOMPARE(run.dialogs.boxes[0].title, QStringLiteral("Save Scope As .CSV Error - Tessaline"));
    QCOMPARE(ReadAll(target), old);
    // Neither the old file nor a temporary one beside it may show traces of the failed write.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("keep.csv*")}, QDir::Files), QStringList{QStringLiteral("keep.csv")});
  }

  void csvOntoAFolder() {
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("dir.sbf"), R"j({"points": 10})j");
    // The name ends in .csv, so the save takes the export path and meets a folder where the file
    // should go.
    const QString target = Path(QStringLiteral("folder.csv"));
    QVERIFY(QDir().mkpath(target));
    SaveRun run;
    run.dialogs.fileAnswers << target;
    run.Save(p);
    QCOMPARE(run.dialogs.boxes.size(), 1);
    QCOMPARE(run.dialogs.boxes[0].title, QStringLiteral("Save Scope As .CSV Error - Tessaline"));
    QVERIFY(QFileInfo(target).isDir());
  }

  void copyOfADeletedSource() {
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("gone.sbf"), R"j({"points": 4})j");
    // Removed after the load, with the decoded capture still in memory. Save As copies the file on
    // disk and does not rebuild it from memory, so the save has to fail, and the message names the
    // source and not the target.
    QVERIFY(QFile::remove(Path(QStringLiteral("gone.sbf"))));
    SaveRun run;
    const QString target = Path(QStringLiteral("copy.sbf"));
    run.dialogs.fileAnswers << target;
    run.Save(p);
    QCOMPARE(run.dialogs.boxes.size(), 1);
    QCOMPARE(run.dialogs.boxes[0].title, QStringLiteral("Scope File Does Not Exist - Tessaline"));
    QCOMPARE(run.dialogs.boxes[0].text, QStringLiteral("There was an error saving the scope file because it does not exist ") +
                                        Path(QStringLiteral("gone.sbf")) + QStringLiteral("."));
    QVERIFY(!QFile::exists(target));
  }

  void copyOntoItself() {
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("self.sbf"), R"j({"points": 4})j");
    const QByteArray before = ReadAll(Path(QStringLiteral("self.sbf")));
    SaveRun run;
    // The "./" spells the same file differently, so comparing the two paths as text would not
    // notice it. A copy that emptied its target first would destroy the source.
    run.dialogs.fileAnswers << Path(QStringLiteral("./self.sbf"));
    run.Save(p);
    QCOMPARE(run.dialogs.boxes.size(), 0);
    QCOMPARE(ReadAll(Path(QStringLiteral("self.sbf"))), before);
  }

  void copyReplacesAnOldFile() {
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("src.sbf"), R"j({"points": 6})j");
    const QString target = Path(QStringLiteral("old.sbf"));
    {
      QFile f(target);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The whole contents are compared below, so a single leftover x behind the copied bytes
      // fails the test.
      f.write(QByteArray(100000, 'x'));
    }
    SaveRun run;
    run.dialogs.fileAnswers << target;
    run.Save(p);
    QCOMPARE(ReadAll(target), ReadAll(Path(QStringLiteral("src.sbf"))));
  }

  void bitmapOfTheWindow() {
    clsSbfParser p;
    LoadFixture(p, QStringLiteral("bmp.sbf"), R"j({"points": 4})j");
    SaveRun run;
    QWidget& window = run.window;
    window.resize(321, 203);
    window.show();
    // The window must be on screen before it is pictured.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPixmap& picture = run.picture;
    const QString target = Path(QStringLiteral("shot.bmp"));
    run.dialogs.fileAnswers << target;
    run.Save(p);
    QCOMPARE(run.dialogs.boxes.size(), 0);
    // The frame is in the picture where the platform lets it be read.
    frmCapture probe;
    // Whether the frame can be read depends on the platform, so a second capture of the same
    // window is asked and the expected size follows from its answer.
    probe.CaptureForm(&window);
    QCOMPARE(picture.size(), probe.FrameIncluded() ? window.frameGeometry().size() : window.size());
    QProcess file;
    // The system's file command judges the bitmap independently of Qt. Its description has to name
    // the format and the picture's width and height.
    file.start(QStringLiteral("file"), {QStringLiteral("-b"), target});
    QVERIFY(file.waitForFinished());
    const QString kind = QString::fromLatin1(file.readAllStandardOutput());
    QVERIFY2(kind.contains(QStringLiteral("PC bitmap")), qPrintable(kind));
    QVERIFY2(kind.contains(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())), qPrintable(kind));
  }

  // OpenFile() answers 1 when a load has begun, 0 after a cancel and -1 when the file is refused.
  // One parser goes through the three cases in turn, so the signal counts add up from step to
  // step.
  void openThroughTheDialog() {
    clsSbfParser p;
    p.setErrorLogObj(m_log);
    QVERIFY(SbfFixture::Write(Path(QStringLiteral("open.sbf")), Spec(R"j({"points": 8})j")));
    QVERIFY(SbfFixture::Write(Path(QStringLiteral("bad.sbf")), Spec(R"j({"drop": ["end"]})j")));
    clsScriptedDialogService dialogs;
    modMain::DialogState dlg;
    // The spies are connected before the first open, as StartLoading may be raised inside
    // OpenFile().
    QSignalSpy started(&p, &clsSbfReader::StartLoading);
    QSignalSpy done(&p, &clsSbfReader::DoneLoading);

    dialogs.fileAnswers << Path(QStringLiteral("open.sbf"));
    QCOMPARE(p.OpenFile(dlg), 1);
    QCOMPARE(dialogs.dialogTitles.value(0), QStringLiteral("Open Scope File - Tessaline"));
    QCOMPARE(dialogs.dialogFilters.value(0), QStringLiteral("Scope Files (*.sbf)|*.sbf|All Files (*.*)|*.*"));
    DriveToEnd(p);
    QVERIFY(p.Success());
    QCOMPARE(started.count(), 1);
    QCOMPARE(done.count(), 1);

    // A cancel leaves the capture as it was and raises nothing.
    QCOMPARE(p.OpenFile(dlg), 0);
    QCOMPARE(started.count(), 1);
    QCOMPARE(done.count(), 1);
    QCOMPARE(p.FileName(), Path(QStringLiteral("open.sbf")));
    QVERIFY(p.Success());
    QVERIFY(!p.Loading());
    QCOMPARE(p.Points(), 8);
    QCOMPARE(p.ChannelCount(), 3);

    dialogs.fileAnswers << Path(QStringLiteral("bad.sbf"));
    QCOMPARE(p.OpenFile(dlg), -1);
    // DoneLoading comes for a refused file as well, and without a Tick, so a listener waiting for
    // the end of a load is not left hanging. The earlier capture is gone: the points fall from 8
    // to 0.
    QCOMPARE(done.count(), 2);
    QVERIFY(!p.Success());
    QCOMPARE(p.Points(), 0);
  }
};

// The wait window, the pictured window and the pixmaps need a full widget application.
QTEST_MAIN(tst_clsSbfParser)
#include "tst_clsSbfParser.moc"
