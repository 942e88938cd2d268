// Terminal logging into a real file while bytes arrive from a pty, the
// three save commands (byte-exact files, old files kept when a write
// fails), the two print commands printed to PDF and read back with
// pdftotext, and the hex-to-binary command with its dialogs and boxes.
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "terminal/IPrintDialogService.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalFileCommands.h"
#include "terminal/clsTerminalLogFile.h"
#include "tests/support/PtyPair.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {
// The number is just a key: SetDeviceOverride ties it to the pty's slave path, and setPort must
// use the same number to reach that path.
constexpr int PortNumber = 11;

// A file that cannot be opened reads as "<missing>", so a test that expects an empty file cannot
// pass because the file is absent.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QVERIFY and QCOMPARE return from this helper alone. The calling test is marked as failed but
// runs on with whatever the file then holds.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The last argument "-" makes pdftotext write to standard output, which is read back here. If the
// tool is not installed or needs longer than 30 seconds, the marker text comes back instead and
// the callers' contains() checks fail on it.
QString PdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return QStringLiteral("<pdftotext failed>");
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Covers every value one byte can hold, including NUL, a lone CR and a lone LF, and then a CR LF
// pair around plain text. That makes 256 + 12 = 268 characters, which must become 268 bytes in
// Latin-1.
QString EveryLatin1Character() {
  QString s;
  for (int i = 0; i < 256; ++i) s += QChar(i);
  return s + QStringLiteral("\r\nline two\r\n");
}

// While it lives, no file can grow beyond limit bytes (a full disk).
class FileSizeLimit {
 public:
  // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
  // which it stays after this object is gone, the write returns an error that the code under test
  // can handle. The limit counts for the whole process, so the scope around it should hold little
  // more than the write that has to fail.
  explicit FileSizeLimit(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit r = m_old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without special rights.
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

 private:
  rlimit m_old{};
};

// Records the start path of every file dialog.
class RecordingDialogs : public clsScriptedDialogService {
 public:
  QStringList startPaths;
  QString GetOpenFileName(QWidget* p, const QString& t, const QString& f, const QString& s) override {
    // Noted before the base class answers, so a dialog that ends up cancelled leaves its start
    // path here too. HexToBin opens its dialogs in turn: index 0 is the hex file, index 1 the
    // binary.
    startPaths << s;
    return clsScriptedDialogService::GetOpenFileName(p, t, f, s);
  }
  QString GetSaveFileName(QWidget* p, const QString& t, const QString& f, const QString& s) override {
    startPaths << s;
    return clsScriptedDialogService::GetSaveFileName(p, t, f, s);
  }
};

// Answers the print dialog and points the printer at a PDF file.
class PdfPrintDialogs : public IPrintDialogService {
 public:
  QString pdf;
  // The tests fill it in the order: go ahead, number of copies, print the selection only. {true,
  // 2, false} prints two copies of everything and {false, 1, false} cancels.
  PrintChoice answer;
  QStringList titles;
  QList<bool> offeredSelection;
  // The printer is pointed at the PDF even when the answer is a cancel. Code that printed
  // regardless would therefore leave a file, and the cancel test looks for exactly that.
  PrintChoice ShowPrintDialog(QWidget*, QPrinter& printer, const QString& strTitle, bool boolOffer) override {
    titles << strTitle;
    offeredSelection << boolOffer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return answer;
  }
};
}  // namespace

// An engine and the file commands over it, their boxes scripted and their
// debug log kept.
struct CommandsRig {
  // The order and number of these members matter: aLogThatCannotBeCreatedIsReported unpacks them
  // by position with a structured binding. The engine also stands before cmds so that it is
  // destroyed after the object that holds its address.
  clsScreenEngine engine;
  ErrorLogPtr debugLog = std::make_shared<clsErrorLog>();
  // Never handed to cmds. Being alive is enough for it to receive the file dialogs and message
  // boxes, so it has to exist before a command runs.
  clsScriptedDialogService dialogs;
  clsTerminalFileCommands cmds{nullptr};
  CommandsRig() {
    cmds.setErrorLogObj(debugLog);
    cmds.setScreenEngine(&engine);
  }
  // Feeds the engine directly, with no port in between, so a test can look at the file as soon as
  // this returns. ProcessData is given a local copy that it may change.
  void Feed(const QString& text) {
    QString pending = text;
    engine.ProcessData(pending);
  }
};

// All tests share one temporary folder, so each picks file names that do not disturb the others.
// PartFiles looks at the whole folder: a .part file left behind by one test also fails the later
// tests that check for none.
class tst_clsTerminalFileCommands : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QStringList PartFiles() const {
    // Hidden files are listed too, so a temporary file whose name starts with a dot is also found.
    return QDir(m_dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden);
  }

 private slots:
  void loggingIntoARealFileWhileBytesArrive() {
    PtyPair pty;
    pty.holdSlaveOpen();
    // The override has to be in place before the port is opened, or number 11 would not lead to
    // the pty.
    modSerialDevices::SetDeviceOverride(PortNumber, pty.slavePath());
    clsMsCommPort ch;
    ch.setPort(PortNumber);
    ch.setPortOpen(true);
    QVERIFY(ch.PortOpen());
    clsScreenEngine engine;
    engine.setIOChannelObj(&ch);
    engine.StartReceive();
    clsScriptedDialogService dialogs;
    clsTerminalFileCommands cmds(nullptr);
    cmds.setScreenEngine(&engine);
    QSignalSpy changed(&cmds, &clsTerminalFileCommands::LoggingChanged);

    const QString log = Path("session.txt");
    WriteBytes(log, "an older, longer log that must not show through");
    // Answers are queued before the command runs, because the scripted dialog replies from inside
    // StartLogging.
    dialogs.fileAnswers << log;
    cmds.StartLogging();
    QCOMPARE(dialogs.dialogTitles, QStringList{"Save - Start Terminal Logging - Tessaline"});
    QCOMPARE(dialogs.dialogFilters, QStringList{"Text Files (*.txt)|*.txt|All Files (*.*)|*.*"});
    QVERIFY(cmds.Logging());
    QVERIFY(engine.Logging());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(cmds.LoggingStatusText(), QString("Logging Started: \"session.txt\""));

    QVERIFY(pty.write("Hello\r\nWorld"));
    // The bytes travel through the pty, the port and the engine before they reach the file, so the
    // check is repeated while the event loop runs.
    QTRY_COMPARE(ReadAll(log), QByteArray("Hello\r\nWorld"));
    // The literal is split after \xB0 because C is a hex digit and would otherwise be taken into
    // the escape. The degree sign must reach the file as the single byte 0xB0.
    QVERIFY(pty.write("\r\n\xB0" "C ok"));
    QTRY_COMPARE(ReadAll(log), QByteArray("Hello\r\nWorld\r\n\xB0" "C ok"));
    QVERIFY(PartFiles().isEmpty());

    cmds.StopLogging();
    QVERIFY(!cmds.Logging());
    QVERIFY(!engine.Logging());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(cmds.LoggingStatusText(), QString("Logging Stopped"));
    QVERIFY(pty.write("after the stop"));
    // Wait until the text is on the screen before looking at the log. Without this the next check
    // could pass simply because the bytes had not arrived yet.
    QTRY_VERIFY(engine.TerminalBuf().text.endsWith("after the stop"));
    QCOMPARE(ReadAll(log), QByteArray("Hello\r\nWorld\r\n\xB0" "C ok"));
    modSerialDevices::SetDeviceOverride(PortNumber, QString());
  }

  // No byte arrives between start and stop, so the old content has to go without any log write to
  // push it out.
  void startingALogOnAnExistingFileEmptiesIt() {
    clsScreenEngine engine;
    clsScriptedDialogService dialogs;
    clsTerminalFileCommands cmds(nullptr);
    cmds.setScreenEngine(&engine);
    const QString log = Path("empty.txt");
    WriteBytes(log, "old");
    dialogs.fileAnswers << log;
    cmds.StartLogging();
    QVERIFY(cmds.Logging());
    cmds.StopLogging();
    QCOMPARE(ReadAll(log), QByteArray());
    QVERIFY(PartFiles().isEmpty());
  }

  // Putting a new file in place of the chosen name would turn the link into a plain file and leave
  // its target old. Hence both checks: the link is still a link, and the target holds the new
  // bytes.
  void aLogChosenThroughALinkReplacesTheLinkedFile() {
    clsScreenEngine engine;
    clsScriptedDialogService dialogs;
    clsTerminalFileCommands cmds(nullptr);
    cmds.setScreenEngine(&engine);
    const QString real = Path("real-log.txt");
    const QString link = Path("link-log.txt");
    WriteBytes(real, "old");
    QVERIFY(QFile::link(real, link));
    dialogs.fileAnswers << link;
    cmds.StartLogging();
    QString pending = QStringLiteral("through the link");
    engine.ProcessData(pending);
    cmds.StopLogging();
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(real), QByteArray("through the link"));
  }

  void cancelledLogDialogChangesNothing() {
    clsScreenEngine engine;
    clsScriptedDialogService dialogs;
    clsTerminalFileCommands cmds(nullptr);
    cmds.setScreenEngine(&engine);
    QSignalSpy changed(&cmds, &clsTerminalFileCommands::LoggingChanged);
    // No answer is queued, which the scripted dialog treats as a cancel.
    cmds.StartLogging();
    QCOMPARE(changed.size(), 1);  // the controls are shown again all the same
    QVERIFY(!cmds.Logging());
    QCOMPARE(cmds.LoggingStatusText(), QString("Logging Stopped"));
    QVERIFY(dialogs.boxes.isEmpty());
  }

  void aLogThatCannotBeWrittenKeepsTheOldFile() {
    clsScreenEngine engine;
    auto debugLog = std::make_shared<clsErrorLog>();
    engine.setErrorLogObj(debugLog);
    clsScriptedDialogService dialogs;
    clsTerminalFileCommands cmds(nullptr);
    cmds.setScreenEngine(&engine);
    const QString log = Path("keep.txt");
    WriteBytes(log, "yesterday's log");
    dialogs.fileAnswers << log;
    cmds.StartLogging();
    QVERIFY(cmds.Logging());
    {
      // A limit of 0 refuses even the first byte. It is set after StartLogging, so the start
      // succeeds and the first write is what fails. The braces lift it again before the checks.
      FileSizeLimit full(0);
      QString pending = QStringLiteral("bytes that find no room");
      engine.ProcessData(pending);
    }
    // Polled with the event loop running, so the stop may also come after ProcessData has
    // returned.
    QTRY_VERIFY(!cmds.Logging());
    QVERIFY(!engine.Logging());
    // The old text is still whole, so neither the start nor the failed first write may empty the
    // file.
    QCOMPARE(ReadAll(log), QByteArray("yesterday's log"));
    QVERIFY(PartFiles().isEmpty());
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QString("Terminal Logging Error - Tessaline"));
    QVERIFY2(dialogs.boxes[0].text.contains("an existing file was left as it was"), qPrintable(dialogs.boxes[0].text));
    QCOMPARE(cmds.LoggingStatusText(), QString("Logging Stopped"));
  }

  // After the first write the log holds what comes for a moment and writes
  // it in one go: at the latest FlushDelayMs after its first byte, at once
  // when HeldLimit bytes wait, before the log reads the file back, and at
  // the stop. What the file ends with is what the screen showed.
  void heldWritesReachTheFileInTime() {
    clsTestClock clock;
    CommandsRig r;
    const QString log = Path("held.txt");
    r.dialogs.fileAnswers << log;
    r.cmds.StartLogging();
    QVERIFY(r.cmds.Logging());
    r.Feed("first\r\n");
    QCOMPARE(ReadAll(log), QByteArray("first\r\n"));  // the first write takes the name at once
    r.Feed("second");
    QCOMPARE(ReadAll(log), QByteArray("first\r\n"));
    // One millisecond short of the delay nothing may be written, and the next Advance(1) must
    // bring it out. Together they pin the delay exactly.
    clock.Advance(clsTerminalLogFile::FlushDelayMs - 1);
    QCOMPARE(ReadAll(log), QByteArray("first\r\n"));
    clock.Advance(1);
    QCOMPARE(ReadAll(log), QByteArray("first\r\nsecond"));
    QCOMPARE(clock.RunningTimers(), 0);  // nothing held: nothing to wake for
    const QString big(int(clsTerminalLogFile::HeldLimit), u'x');
    r.Feed(big.left(700));
    // 13 is "first\r\n" (7 bytes) plus "second" (6). The 700 new bytes are still held.
    QCOMPARE(ReadAll(log).size(), 13);
    for (int at = 700; at < big.size(); at += 700) r.Feed(big.mid(at, 700));
    // HeldLimit bytes have now come in pieces of up to 700. The last piece may still be waiting,
    // so the file may be short by that much at most.
    QVERIFY(ReadAll(log).size() >= 13 + clsTerminalLogFile::HeldLimit - 700);
    // A line feed inside the file reads it back: what was held is in it.
    r.Feed("\x0b" "FIRST\nSECOND");
    QVERIFY(ReadAll(log).startsWith("FIRST\r\nsecondx"));
    // The carriage return goes back to the start of the second line. "third" covers five of the
    // six letters of SECOND and leaves its D, hence "thirdD" followed by the x characters.
    r.Feed("\rthird");
    r.cmds.StopLogging();
    const QByteArray all = ReadAll(log);
    QVERIFY2(all.startsWith("FIRST\r\nthirdDx"), all.left(20).constData());
    // Overwriting changes bytes in place, so the size is still 7 + 6 + HeldLimit.
    QCOMPARE(all.size(), 13 + clsTerminalLogFile::HeldLimit);
  }

  // Held bytes that find no room when their time comes stop the log with
  // a box and a debug-log line; the file keeps what was written before.
  void aHeldWriteThatFailsStopsTheLog() {
    clsTestClock clock;
    CommandsRig r;
    const QString log = Path("full.txt");
    r.dialogs.fileAnswers << log;
    r.cmds.StartLogging();
    r.Feed("kept\r\n");
    r.Feed("lost");
    {
      // "kept\r\n" is 6 bytes and was written at once, so the file is exactly at the limit and the
      // held "lost" cannot be added. The clock has to advance inside this scope, because that is
      // when the held bytes are written.
      FileSizeLimit full(6);
      clock.Advance(clsTerminalLogFile::FlushDelayMs);
    }
    QTRY_VERIFY(!r.cmds.Logging());
    QVERIFY(!r.engine.Logging());
    QCOMPARE(ReadAll(log), QByteArray("kept\r\n"));
    QCOMPARE(r.dialogs.boxes.size(), 1);
    QCOMPARE(r.dialogs.boxes[0].title, QString("Terminal Logging Error - Tessaline"));
    // The wording differs from a failure of the first write: by now the old file has been
    // replaced, and what remains is the start of the new log.
    QVERIFY2(r.dialogs.boxes[0].text.contains("keeps what was written before the error"),
             qPrintable(r.dialogs.boxes[0].text));
    QVERIFY2(r.debugLog->GetErrorLog().contains("frmTerminal: WriteLog - Terminal log write failed, logging stopped: "),
             qPrintable(r.debugLog->GetErrorLog()));
    QCOMPARE(r.cmds.LoggingStatusText(), QString("Logging Stopped"));
    QVERIFY(PartFiles().isEmpty());
  }

  void aLogThatCannotBeCreatedIsReported() {
    CommandsRig r;
    auto& [engine, debugLog, dialogs, cmds] = r;
    // The folder does not exist, so the failure comes at the start and not at a later write.
    dialogs.fileAnswers << Path("no-such-folder/log.txt");
    cmds.StartLogging();
    QVERIFY(!cmds.Logging());
    QVERIFY(!engine.Logging());
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QString("Error Starting Terminal Logging - Tessaline"));
    QVERIFY(debugLog->GetErrorLog().contains("frmTerminal: mnuFileStartLogging - The log file could not be created"));
  }

  void savesAreByteExact_data() {
    // The number picks the save command in the test body: 0 terminal, 1 history, 2 selected
    // history.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("terminal") << 0 << "Save Terminal As - Tessaline" << EveryLatin1Character();
    QTest::newRow("history") << 1 << "Save History As - Tessaline" << EveryLatin1Character();
    QTest::newRow("selected") << 2 << "Save Selected History As - Tessaline" << EveryLatin1Character();
    // An empty text still has to produce a file. The 41 bytes written there beforehand must be
    // gone, leaving it empty.
    QTest::newRow("nothing selected") << 2 << "Save Selected History As - Tessaline" << QString();
  }

  void savesAreByteExact() {
    QFETCH(int, command);
    QFETCH(QString, title);
    QFETCH(QString, text);
    clsScriptedDialogService dialogs;
    clsTerminalFileCommands cmds(nullptr);
    const QString file = Path(QStringLiteral("saved%1.txt").arg(command));
    WriteBytes(file, "older and longer content than the new one");
    dialogs.fileAnswers << file;
    bool refreshed = false;
    if (command == 0) cmds.SaveTerminalAs(text);
    if (command == 1)
      cmds.SaveHistoryAs([&] {
        // SaveHistoryAs takes a function instead of a text, and the flag shows that it really
        // called it to get the history.
        refreshed = true;
        return text;
      });
    if (command == 2) cmds.SaveSelectedHistoryAs(text);
    QCOMPARE(refreshed, command == 1);
    QCOMPARE(dialogs.dialogTitles, QStringList{title});
    QCOMPARE(dialogs.dialogFilters, QStringList{"Text Files (*.txt)|*.txt|All Files (*.*)|*.*"});
    // Compared byte for byte, so a changed line ending, a UTF-8 sequence or a text cut at the NUL
    // would show.
    QCOMPARE(ReadAll(file), text.toLatin1());
    QVERIFY(dialogs.boxes.isEmpty());
  }

  void aFailedSaveKeepsTheOldFile() {
    clsScriptedDialogService dialogs;
    clsTerminalFileCommands cmds(nullptr);
    const QString file = Path("kept.txt");
    WriteBytes(file, "keep me");
    dialogs.fileAnswers << file;
    {
      // Four of the 1000 bytes would fit, so the write can fail part way. The old 7 bytes must
      // survive that as well.
      FileSizeLimit full(4);
      cmds.SaveTerminalAs(QString(1000, QLatin1Char('x')));
    }
    QCOMPARE(ReadAll(file), QByteArray("keep me"));
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QString("Save To File Error - Tessaline"));
  }

  void printHistoryToPdf_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("chooseSelection");
    // Says whether the dialog may offer "selection" at all, which depends on there being selected
    // text. chooseSelection is what the user then answers.
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("notPrinted");
    QTest::newRow("the selection") << "SELECTED PART" << true << true << "SELECTED PART" << "WHOLE HISTORY";
    QTest::newRow("all despite a selection") << "SELECTED PART" << false << true << "WHOLE HISTORY" << "";
    QTest::newRow("no selection") << "" << false << false << "WHOLE HISTORY" << "";
  }

  void printHistoryToPdf() {
    QFETCH(QString, selected);
    QFETCH(bool, chooseSelection);
    QFETCH(bool, offered);
    QFETCH(QString, printed);
    QFETCH(QString, notPrinted);
    PdfPrintDialogs print;
    // Spaces in the row name become dashes, so "the selection" prints to history-the-selection.pdf
    // and no row reads another row's output.
    print.pdf = Path(QStringLiteral("history-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
    print.answer = {true, 1, chooseSelection};
    clsTerminalFileCommands cmds(nullptr);
    cmds.setPrintDialogService(&print);
    QString history = "stale";
    int refreshes = 0;
    cmds.PrintHistory(selected, [&] {
      ++refreshes;
      history = "WHOLE HISTORY line 1\r\nline 2 SELECTED PART";
      return history;
    });
    // The history is refreshed exactly once, even in the row where just the selection gets
    // printed.
    QCOMPARE(refreshes, 1);
    QCOMPARE(print.titles, QStringList{"Print History"});
    QCOMPARE(print.offeredSelection, QList<bool>{offered});
    const QString text = PdfText(print.pdf);
    QVERIFY2(text.contains(printed), qPrintable(text));
    // The history itself contains SELECTED PART, so finding that text does not prove that the
    // selection alone was printed; the absence of WHOLE HISTORY does. An empty entry is skipped
    // because every string contains the empty string.
    if (!notPrinted.isEmpty()) QVERIFY2(!text.contains(notPrinted), qPrintable(text));
    if (printed == "WHOLE HISTORY") QVERIFY2(text.contains("line 2"), qPrintable(text));
  }

  void printTerminalCopiesAndCancel() {
    PdfPrintDialogs print;
    print.pdf = Path("terminal.pdf");
    print.answer = {true, 2, false};
    clsTerminalFileCommands cmds(nullptr);
    cmds.setPrintDialogService(&print);
    cmds.PrintTerminal("TERMINAL SCREEN\r\n> ok");
    QCOMPARE(print.titles, QStringList{"Print Terminal"});
    QCOMPARE(print.offeredSelection, QList<bool>{false});
    QVERIFY(PdfText(print.pdf).contains("TERMINAL SCREEN"));
    // The second copy goes to a file of its own, with -2 added to the name.
    QVERIFY(PdfText(Path("terminal-2.pdf")).contains("TERMINAL SCREEN"));

    print.pdf = Path("cancelled.pdf");
    print.answer = {false, 1, false};
    cmds.PrintTerminal("never printed");
    QVERIFY(!QFile::exists(print.pdf));
  }

  void hexToBinWritesTheImage() {
    RecordingDialogs dialogs;
    clsTerminalFileCommands cmds(nullptr);
    const QString hex = Path("image.hex");
    // The first record puts 4 bytes at address 0: 04+01+02+03+04 = 0x0E, and 0x100 - 0x0E gives
    // the checksum F2. The second puts 4 bytes at address 8: its sum is 0x26, so the checksum is
    // DA. The last line is the end record.
    WriteBytes(hex, ":0400000001020304F2\r\n:0400080005060708DA\r\n:00000001FF\r\n");
    const QString bin = Path("image.bin");
    dialogs.fileAnswers << hex << bin;
    cmds.HexToBin();
    QCOMPARE(dialogs.dialogTitles,
             (QStringList{"Open - Hex File To Convert - Tessaline", "Save As - Converted Binary File  - Tessaline"}));
    QCOMPARE(dialogs.dialogFilters,
             (QStringList{"Hex Files (*.hex)|*.hex|All Files (*.*)|*.*", "Bin Files (*.bin)|*.bin|All Files (*.*)|*.*"}));
    // The binary dialog starts from the hex name without its extension: image.hex becomes image.
    QCOMPARE(dialogs.startPaths.value(1), Path("image"));
    // Addresses 4 to 7 are in neither record and are filled with 0xFF, so the image is 4 + 4 + 4 =
    // 12 bytes long.
    QCOMPARE(ReadAll(bin), QByteArray("\x01\x02\x03\x04\xFF\xFF\xFF\xFF\x05\x06\x07\x08", 12));
    QVERIFY(dialogs.boxes.isEmpty());
  }

  void hexToBinRefusesABadFile() {
    RecordingDialogs dialogs;
    auto debugLog = std::make_shared<clsErrorLog>();
    clsTerminalFileCommands cmds(nullptr);
    cmds.setErrorLogObj(debugLog);
    const QString hex = Path("broken");  // no dot: the binary name stays
    // The same records as in the good file, but the second ends in DB where its bytes add up to a
    // checksum of DA.
    WriteBytes(hex, ":0400000001020304F2\r\n:0400080005060708DB\r\n:00000001FF\r\n");
    const QString bin = Path("old.bin");
    WriteBytes(bin, "previous image");
    cmds.BinFilesDialog().FileName = Path("earlier.bin");
    dialogs.fileAnswers << hex << bin;
    cmds.HexToBin();
    QCOMPARE(dialogs.startPaths.value(1), Path("earlier.bin"));
    // The bad record is the second one, after valid data, and still nothing of the conversion may
    // reach the existing file.
    QCOMPARE(ReadAll(bin), QByteArray("previous image"));
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QString("Error Converting Hex To Bin - Tessaline"));
    const QString why = "Line 2: wrong checksum 0xDB, the record needs 0xDA.";
    QCOMPARE(dialogs.boxes[0].text, "There was an error converting the files.\r\n\r\n" + why);
    QVERIFY(debugLog->GetErrorLog().contains("frmTerminal: mnuFileHexToBin_Click - " + why));
  }

  void hexToBinCancelled() {
    RecordingDialogs dialogs;
    clsTerminalFileCommands cmds(nullptr);
    cmds.HexToBin();
    // Cancelling the first dialog ends the command, so the binary dialog is not shown.
    QCOMPARE(dialogs.dialogTitles.size(), 1);
    dialogs.fileAnswers << Path("image.hex");
    cmds.HexToBin();  // the binary dialog cancelled
    // The second run shows both dialogs, so the count goes from 1 to 3. A cancel in either one
    // brings no message box.
    QCOMPARE(dialogs.dialogTitles.size(), 3);
    QVERIFY(dialogs.boxes.isEmpty());
  }
};

QTEST_MAIN(tst_clsTerminalFileCommands)
#include "tst_clsTerminalFileCommands.moc"
