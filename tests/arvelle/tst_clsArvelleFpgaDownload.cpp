// The Arvelle station's FPGA download over a small fake of the station
// (the status poll and a QCL host on an in-memory channel that plays the
// unit), with short time-outs: the keys, "DY" and its exact answer, the
// chunks, the verdicts, the recovery line, Cancel, and the poll that every
// ending resumes.
#include "arvelle/IArvelleFpgaSite.h"
#include "arvelle/IArvellePollSite.h"
#include "arvelle/clsArvelleFpgaDownload.h"
#include "arvelle/clsArvellePoll.h"
#include "arvelle/modArvelleFpga.h"
#include "arvelle/modArvelleGenRep.h"
#include "common/clsXTimer.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "downloads/clsSecretsFile.h"
#include "protocols/clsQclHost.h"
#include "tests/arvelle/ArvelleStatusRecorder.h"
#include "tests/protocols/FakeChannel.h"
#include "tests/support/MadeUpSecrets.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <optional>

namespace {
// Keys made up for the simulated unit; real units' keys never appear here.
const QByteArray FirstKey = MadeUpLetters(3).toLatin1();
// Made from the first key so that the two differ; the tests tell them apart by value. It must stay
// below FirstKey, because constants of one source file are initialised in the order they are
// written.
const QByteArray SecondKey = MadeUpOther(QString::fromLatin1(FirstKey), KeyLetters).toLatin1();
// Compared with whole writes on the channel, so a recovery line split over two writes would not be
// counted.
const QByteArray Recovery = modArvelleFpga::RecoveryLine().toLatin1();
const QByteArray Status =
    "T\r\n000001 000200 0000000000000000 0000000100000000 000190 000004 000186 000070 000003 3E8 5DC\r\n*";

// The unit: echoes and answers the QCL commands, takes the image after
// "DY", then gives its verdict a little later.
struct Unit {
  // With the default a run goes through both keys: the first is refused, the second taken. Tests
  // that are not about keys set it to FirstKey to skip the refusal.
  QByteArray accepted = SecondKey;  // the one key it takes
  // Receive() enters data mode only when this equals the expected answer exactly, so a changed
  // reply also keeps the unit from taking an image.
  QByteArray dyReply = modArvelleFpga::ExpectedDataModeReply.toLatin1();
  // False leaves "DY" without an answer, and the unit then stays out of data mode as well.
  bool answerDy = true;
  // Sent 20 ms after the last byte of the image. An empty value means that the unit stays silent.
  QByteArray verdict = "\r\nData written successfully.\r\n*";
  // Set by Rig from the file's length. Data mode has no end mark, so the unit knows the end of the
  // image by this count alone.
  int imageSize = 0;
  bool dataMode = false;
  // Holds whatever is written while data mode lasts, which after a Cancel includes recovery lines
  // and polls.
  QByteArray image;
  QList<int> chunks;
  QByteArray midSendLine;  // sent back after the first chunk
  // Runs inside the send of the second chunk, before control returns to the download. A test can
  // look at the progress or press Cancel at a known point this way.
  std::function<void()> afterChunk2;
  // What arrived outside data mode, in order, including the polls, the ESC of Connect() and
  // recovery lines.
  QStringList commands;
};

// What the download sees of the station: its channel and window, the
// port's flow control, and a real status poll with its QCL host, which hands
// the key and data-mode replies to the download as the station does.
struct FakeFpgaSite final : IArvelleFpgaSite, clsArvelleStatusRecorder, IArvelleCommandHost {
  // The order of these members matters: the progress window takes the window as its parent, and
  // the download keeps to the progress window and the dialog state passed to it. Members are
  // destroyed in reverse, so the download goes before what it was given.
  FakeChannel channel;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsQclHost host;
  clsArvellePoll poll{this, this};
  QWidget window;
  frmWaitCancelProgress progress{&window};
  modMain::DialogState files;
  clsArvelleFpgaDownload download{*this, progress, files};
  bool connected = false;
  int flowControl = 1;
  int xonxoffRequests = 0;
  int openRequests = 0;
  int pollStops = 0;
  int pollResumes = 0;
  std::optional<bool> keyAccepted;  // the unit's verdict on the last key

  // The poll hears of every command the host finishes and hands key and data-mode replies back
  // through HandleKeyReply() and HandleDataModeReply(). Without this connection the download would
  // wait for answers that never reach it. Poll, host and download share one log, so a test can
  // search it for a leaked key.
  FakeFpgaSite() {
    QObject::connect(&host, &clsQclHost::CommandFinished, &poll, &clsArvellePoll::objQclHost_CommandFinished);
    poll.setErrorLogObj(log);
    host.setErrorLogObj(log);
    download.setErrorLogObj(log);
    host.setIOChannelObj(&channel);
  }
  // Stops the download first, then the poll, then the host, while all members still exist. The
  // host is stopped with false, so that no finished command is raised into a poll that is being
  // taken down.
  ~FakeFpgaSite() override {
    download.Abort();
    poll.StopTimers();
    host.StopCommand(false);
  }
  // As the station connects: ESC, then the poll.
  void Connect() {
    // Set before the poll starts, since ResumeStatusPoll() restarts the poll only for a connected
    // station.
    connected = true;
    channel.SendByte(27);
    // Drops what came in before the poll, so that its first reply starts from an empty buffer.
    channel.ClearReceiveBuffers();
    poll.StartPoll();
  }

  // ---- IArvelleFpgaSite ----
  IIOChannel* IOChannel() const override { return const_cast<FakeChannel*>(&channel); }
  QWidget* Window() override { return &window; }
  int PortFlowControl() override { return flowControl; }
  // The two requests are only counted. flowControl keeps its value, so a download that goes on
  // afterwards does so on the user's answer and not on a changed setting.
  void RequestFlowControlXOnXOff() override { ++xonxoffRequests; }
  void RequestOpenPort() override { ++openRequests; }
  void StopStatusPoll() override {
    ++pollStops;
    poll.StopStatusPoll();
  }
  // Counts the request even when the station is not connected, so the tests can check that an
  // ending asked for the poll exactly once.
  void ResumeStatusPoll() override {
    ++pollResumes;
    if (connected) poll.StartPoll();
  }
  void QueueControlCommand(const QString& strCommand, const QString& strFailureText,
                           const QString& strFailureTitle) override {
    poll.QueueControlCommand(strCommand, strFailureText, strFailureTitle);
  }

  // ---- IArvellePollSite: the status goes to the recorder; the replies and
  // the failures are this download's ----
  void ShowCommandFailure(const QString& strTitle, const QString& strText) override {
    modDialogs::Service().MessageBox(&window, IDialogService::Icon::Warning, strTitle + modProgram::ProgramTitle,
                                     strText);
  }
  // KeyReply() returns true while the download still needs the line, and the poll must then stay
  // off; a "T" between the key and "DY" would disturb the dialogue. That is why its result is
  // inverted for boolStartPoll. The return value true says that the reply has been dealt with
  // here.
  bool HandleKeyReply(const QString& strCommand, bool boolSuccess, const QString&, const QString&,
                      bool& boolStartPoll) override {
    keyAccepted = boolSuccess;
    boolStartPoll = !download.KeyReply(strCommand, boolSuccess);
    return true;
  }
  // Passes on the unstripped data, because the answer to "DY" is compared to the byte, and ignores
  // the success flag and the stripped text. As with the key, the poll restarts only when the
  // download says false.
  bool HandleDataModeReply(const QString&, bool, const QString&, const QString& strUnstrippedData,
                           bool& boolStartPoll) override {
    boolStartPoll = !download.DataModeReply(strUnstrippedData);
    return true;
  }

  // ---- IArvelleCommandHost ----
  bool SendCommand(const QString& strCommand, bool boolAppendCr) override {
    return host.SendCommand(strCommand, boolAppendCr);
  }
  void StopCommand(bool boolRaiseCommandFinished) override { host.StopCommand(boolRaiseCommandFinished); }
};

// One test's whole set-up: a folder with the secrets file and the image, the station and the unit
// behind its channel. The folder is declared first because both paths are built from it.
struct Rig {
  QTemporaryDir dir;
  QString secrets = dir.filePath("Secrets.ini");
  QString file = dir.filePath("image.mcs");
  FakeFpgaSite st;
  Unit unit;
  explicit Rig(const QByteArray& fileText, bool secondKey = true) {
    clsSecretsFile f(secrets);
    f.Save(modArvelleGenRep::SecretsSection, modArvelleGenRep::ServiceKeyName, QString::fromLatin1(FirstKey));
    if (secondKey)
      f.Save(modArvelleGenRep::SecretsSection, clsArvelleFpgaDownload::SecondServiceKeyName,
             QString::fromLatin1(SecondKey));
    st.download.setSecretsPath(secrets);
    // Short times keep the tests quick. The verdict delay has to stay longer than the 20 ms after
    // which the unit answers, or the download would look before the verdict is there.
    st.host.setTimeout(0.15);
    st.download.setVerdictDelay(80);
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(fileText);
    // QFile buffers its writes, so the file has to be closed before the download opens it, or it
    // could read a shorter image.
    out.close();
    unit.imageSize = int(fileText.size());
    // Replies are fed from inside the send itself, so an answer may already be waiting when the
    // send returns.
    st.channel.OnSend = [this](const QByteArray& b) { Receive(b); };
  }

  // The window is the timer's context object: when the rig goes, a pending reply goes with it and
  // does not reach a dead channel. The text is captured by value because the caller's array may be
  // gone by then.
  void Later(int ms, const QByteArray& text) {
    QTimer::singleShot(ms, &st.window, [this, text] { st.channel.Feed(text); });
  }

  // In data mode each write is image data, whatever it says; otherwise it is a command. For a
  // 12-byte image the writes of 5, 5 and 2 bytes add up to 12, data mode ends with the third, and
  // the verdict follows later.
  void Receive(const QByteArray& b) {
    if (unit.dataMode) {
      unit.image += b;
      unit.chunks << int(b.size());
      if (unit.chunks.size() == 1 && !unit.midSendLine.isEmpty()) st.channel.Feed(unit.midSendLine);
      if (unit.chunks.size() == 2 && unit.afterChunk2) unit.afterChunk2();
      // Data mode ends by size and not by content. A download cancelled early leaves the unit in
      // data mode, and later writes go on filling the image.
      if (unit.image.size() >= unit.imageSize) {
        unit.dataMode = false;
        if (!unit.verdict.isEmpty()) Later(20, unit.verdict);
      }
      return;
    }
    // Recorded before it is answered, and also when it gets no answer, as with the recovery line.
    unit.commands << QString::fromLatin1(b);
    if (b == "T") {
      st.channel.Feed(Status);
    } else if (b.startsWith('k')) {
      // The unit echoes the command and ends with "*" for yes or "?" for no. mid(1) leaves out the
      // "k", so just the key is compared.
      st.channel.Feed(b + (b.mid(1) == unit.accepted ? "\r\n*" : "\r\n?"));
    } else if (b == "DY") {
      if (!unit.answerDy) return;
      st.channel.Feed(unit.dyReply);
      unit.dataMode = unit.dyReply == modArvelleFpga::ExpectedDataModeReply.toLatin1();
      // With no byte to wait for, the unit leaves data mode at once. Otherwise the first recovery
      // line would be taken as the image and would set off a verdict.
      if (unit.imageSize == 0 && unit.dataMode) unit.dataMode = false;
    }
  }

  // Starts the download from a connected station; returns when it ended.
  void Run() {
    // Waiting for the first "T" makes sure that the poll is really running, so the download has
    // something to stop.
    st.Connect();
    QTRY_VERIFY(unit.commands.contains("T"));
    // Queued as the answer to the Open box; without it the box comes back as cancelled.
    boxes().fileAnswers << file;
    st.download.mnuToolsDownloadFpgaSoftware_Click();
  }
  static clsScriptedDialogService& boxes() { return *s_boxes; }
  // Static because a Rig is built inside a test while the dialog service belongs to the test
  // class. init() sets it anew before each test.
  static inline clsScriptedDialogService* s_boxes = nullptr;

  // The commands from the first key on, without the polls.
  QStringList Dialogue() const {
    QStringList out;
    // Leaves out the polls and the ESC of Connect(). Recovery lines stay in, unless the unit took
    // them as image data, in which case they never were commands.
    for (const QString& c : unit.commands)
      if (c != "T" && c != "\x1b") out << c;
    return out;
  }
  // Counts on the channel and not in unit.commands, so that lines swallowed as image data are
  // counted too.
  int RecoveryLines() const { return int(st.channel.writes.count(Recovery)); }
};
}  // namespace

// Each test builds its own Rig, starts the download from the menu handler and then checks three
// records: what the unit received, which boxes were shown and what was logged. Many end by waiting
// for a further "T", since a download that leaves the poll off would leave the station's display
// standing still.
class tst_clsArvelleFpgaDownload : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;

  // Returns the titles of all boxes in order, so comparing the whole list also proves that no
  // further box came up.
  QStringList Titles() const {
    QStringList t;
    for (const auto& b : m_boxes->boxes) t << b.title;
    return t;
  }

 private slots:
  void init() {
    // A new service for each test, so that unused answers and recorded boxes do not carry over
    // into the next one.
    m_boxes = std::make_unique<clsScriptedDialogService>();
    Rig::s_boxes = m_boxes.get();
  }
  void cleanup() { m_boxes.reset(); }

  void firstKeyRefusedSecondAcceptedThenTheImageInChunks() {
    Rig r("0123456789AB");
    r.Run();
    QCOMPARE(r.Dialogue(), QStringList({"k" + FirstKey, "k" + SecondKey, "DY"}));
    // Twelve bytes in chunks of five: 5 + 5 + 2, the last one short and not padded.
    QCOMPARE(r.unit.chunks, QList<int>({5, 5, 2}));
    QCOMPARE(r.unit.image, QByteArray("0123456789AB"));
    QCOMPARE(Titles(), QStringList({"Download FPGA Software Success - Tessaline"}));
    QCOMPARE(m_boxes->boxes[0].text,
             QString("The FPGA software download completed successfully.  Please AC cycle the unit."));
    QCOMPARE(m_boxes->dialogTitles, QStringList({"Open - Download FPGA Software - Tessaline"}));
    QCOMPARE(r.RecoveryLines(), 0);
    QVERIFY(!r.st.download.Running());
    QVERIFY(!r.st.progress.isVisible());
    // The unit's "yes" to the second key reached the station; the poll goes
    // on, resumed once.
    QCOMPARE(r.st.keyAccepted, std::optional<bool>(true));
    QCOMPARE(r.st.pollStops, 1);
    QCOMPARE(r.st.pollResumes, 1);
    // The count is taken after the download has ended; only a poll sent from now on can raise it.
    const int polls = int(r.unit.commands.count("T"));
    QTRY_VERIFY(r.unit.commands.count("T") > polls);
    // The refused first key went through the log only masked.
    const QString log = r.st.log->GetErrorLog();
    QVERIFY2(!log.contains(QString::fromLatin1(FirstKey)) && !log.contains(QString::fromLatin1(SecondKey)),
             qPrintable(log));
  }

  void aDataModeAnswerOffByOneFailsWithTheRecoveryLineTwice_data() {
    QTest::addColumn<QByteArray>("reply");
    const QByteArray e = modArvelleFpga::ExpectedDataModeReply.toLatin1();
    // Both replies keep the expected text and differ in length by one character, so a check for
    // "contains" or "starts with" would let one of them pass.
    QTest::newRow("one more") << e + "x";
    QTest::newRow("one less") << e.chopped(1);
  }
  void aDataModeAnswerOffByOneFailsWithTheRecoveryLineTwice() {
    QFETCH(QByteArray, reply);
    Rig r("0123456789AB");
    r.unit.accepted = FirstKey;
    r.unit.dyReply = reply;
    r.Run();
    // Only the first two entries are compared, because the unit, not being in data mode, records
    // the recovery lines as commands behind them.
    QCOMPARE(r.Dialogue().mid(0, 2), QStringList({"k" + FirstKey, "DY"}));
    QVERIFY(r.unit.image.isEmpty());
    QCOMPARE(Titles(), QStringList({"Error Sending Download Command - Tessaline"}));
    QCOMPARE(m_boxes->boxes[0].text,
             QString("There was an error sending the download command.  Please check the debug log for details."));
    // Twice, 43 bytes each, no line end, right behind "DY".
    const int dy = int(r.st.channel.writes.indexOf("DY"));
    // The channel's list holds all traffic, so this also shows that no poll came between "DY" and
    // the two lines.
    QCOMPARE(r.st.channel.writes.mid(dy + 1, 2), QList<QByteArray>({Recovery, Recovery}));
    QCOMPARE(Recovery.size(), 43);
    QVERIFY(r.st.download.DownloadFailed());
    const int polls = int(r.unit.commands.count("T"));
    QTRY_VERIFY(r.unit.commands.count("T") > polls);
  }

  void bothKeysRefused() {
    Rig r("0123456789AB");
    r.unit.accepted = "nop";
    r.Run();
    // After two refusals "DY" is not sent at all, and the recovery lines go out even though the
    // unit never entered data mode.
    QCOMPARE(r.Dialogue(), QStringList({"k" + FirstKey, "k" + SecondKey, Recovery, Recovery}));
    // The first refusal shows no box of its own; the user hears of it once, when no key is left to
    // try.
    QCOMPARE(Titles(), QStringList({"Error Sending Key Command - Tessaline"}));
    QCOMPARE(r.RecoveryLines(), 2);
    QCOMPARE(r.st.keyAccepted, std::optional<bool>(false));
    QCOMPARE(r.st.pollResumes, 1);
  }

  void verdicts_data() {
    QTest::addColumn<QByteArray>("verdict");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");  // the start of the box text
    QTest::addColumn<int>("recovery");
    // The code is read as hexadecimal: 20 becomes 2 * 16 = 32, and the box shows that decimal
    // number with its text. The unit has given its verdict, so no recovery line follows.
    QTest::newRow("code 20") << QByteArray("DATA WRITE FAILED 20\r\n*") << "Download FPGA Software Error - Tessaline"
                             << "There was an error while downloading the FGPA software.  The \"DATA WRITE FAILED\" "
                                "string was received along with error code: 32 - \"The CR And LF Are Not Located "
                                "After The Checksum\".  Please check the debug log for details."
                             << 0;
    // As hexadecimal 1A would be 26, but the box expected here names no code. It must still be the
    // failure box.
    QTest::newRow("1A") << QByteArray("DATA WRITE FAILED 1A\r\n") << "Download FPGA Software Error - Tessaline"
                        << "There was an error while downloading the FGPA software.  The \"DATA WRITE FAILED\" string "
                           "was received.  Please check the debug log for details."
                        << 0;
    // A code that can be read but has no text of its own is shown with its number.
    QTest::newRow("3") << QByteArray("DATA WRITE FAILED 3\r\n") << "Download FPGA Software Error - Tessaline"
                       << "There was an error while downloading the FGPA software.  The \"DATA WRITE FAILED\" string "
                          "was received along with error code: 3 - \"Unknown Error Code\".  Please check the debug "
                          "log for details."
                       << 0;
    // With no line end behind the code the run ends in the general error box, which has another
    // title and starts its details with error number 1. Only that start is compared.
    QTest::newRow("no line end") << QByteArray("DATA WRITE FAILED 20") << "Error Downloading FPGA Software - Tessaline"
                                 << "There was an error downloading the FPGA software.\r\n\r\n1: " << 0;
    // When both strings are in the reply, success wins, even though the failure line comes first.
    QTest::newRow("both") << QByteArray("DATA WRITE FAILED 2\r\nData written successfully.\r\n*")
                          << "Download FPGA Software Success - Tessaline"
                          << "The FPGA software download completed successfully." << 0;
    // The success text without the "*" prompt behind it does not count as success. No verdict was
    // recognised, so the recovery line goes out twice.
    QTest::newRow("success without prompt") << QByteArray("Data written successfully.\r\n")
                                            << "Download FPGA Software Error - Tessaline"
                                            << "There was an error while downloading the FPGA software.  Neither the "
                                               "success string or failure string was found."
                                            << 2;
    // The unit stays silent, which has a box text of its own, apart from the one for data that
    // holds no known string.
    QTest::newRow("nothing") << QByteArray() << "Download FPGA Software Error - Tessaline"
                             << "There was an error while downloading the FPGA software.  No data was received after "
                                "the download was completed.  The success or failure string was expected."
                             << 2;
  }
  void verdicts() {
    QFETCH(QByteArray, verdict);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, recovery);
    Rig r("0123456789AB");
    r.unit.verdict = verdict;
    r.Run();
    QCOMPARE(r.unit.image, QByteArray("0123456789AB"));
    QCOMPARE(Titles(), QStringList({title}));
    QVERIFY2(m_boxes->boxes[0].text.startsWith(text), qPrintable(m_boxes->boxes[0].text));
    QCOMPARE(r.RecoveryLines(), recovery);
    // Holds for the rows read as a failure by the unit. The title leaves out "both", which is a
    // success, and "no line end", which ends in the general error box.
    if (verdict.contains("FAILED") && title.startsWith("Download FPGA Software Error"))
      QVERIFY(r.st.log->GetErrorLog().contains("tmrDownload_Timer - DATA WRITE FAILED was received, Data: \r\n"));
    QVERIFY(!r.st.download.Running());
    QCOMPARE(r.st.pollResumes, 1);
    const int polls = int(r.unit.commands.count("T"));
    QTRY_VERIFY(r.unit.commands.count("T") > polls);
  }

  // "DY" is still sent and answered, since an empty file is not turned away beforehand. With
  // nothing sent, no verdict comes, and the run ends like a silent unit.
  void anEmptyFileSendsNothingAndRecovers() {
    Rig r("");
    r.unit.accepted = FirstKey;
    r.Run();
    QVERIFY(r.unit.image.isEmpty());
    QCOMPARE(Titles(), QStringList({"Download FPGA Software Error - Tessaline"}));
    QVERIFY(m_boxes->boxes[0].text.contains("No data was received"));
    const int dy = int(r.st.channel.writes.indexOf("DY"));
    QCOMPARE(r.st.channel.writes.mid(dy + 1, 2), QList<QByteArray>({Recovery, Recovery}));
  }

  void aLineDuringTheSendShowsWithThePercentage() {
    Rig r("0123456789AB");
    r.unit.accepted = FirstKey;
    // "Erasing" is a complete line and can be shown at once; "Part" has no line end yet and must
    // be kept back.
    r.unit.midSendLine = "Erasing\r\nPart";
    QString seen;
    r.unit.afterChunk2 = [&] { seen = r.st.progress.StatusLine(); };
    // The rest of the incomplete line joins the verdict.
    r.unit.verdict = "ly\r\nData written successfully.\r\n*";
    r.Run();
    // The callback runs inside the second send, when one chunk counts as sent: 5 of 12 is 41.67 %,
    // rounded to 42. The unfinished "Part" is not shown.
    QCOMPARE(seen, QString("Erasing, 42%"));
    QCOMPARE(Titles(), QStringList({"Download FPGA Software Success - Tessaline"}));
  }

  void cancelDuringTheSendStopsAfterTheChunk() {
    // Large enough to keep the unit in data mode after Cancel: two chunks and two recovery lines
    // are 10 + 86 = 96 bytes, well below 400.
    Rig r(QByteArray(400, 'x'));
    r.unit.accepted = FirstKey;
    r.unit.afterChunk2 = [&] { r.st.progress.cmdCancel_Click(); };
    r.Run();
    // Two chunks, then the recovery lines, which the unit takes as data.
    QCOMPARE(r.unit.chunks, QList<int>({5, 5, 43, 43}));
    QCOMPARE(r.unit.image, QByteArray(10, 'x') + Recovery + Recovery);
    // Cancel is the user's own doing, so it ends without a box.
    QVERIFY(m_boxes->boxes.isEmpty());
    QCOMPARE(r.RecoveryLines(), 2);
    // The poll resumes (the unit, still taking data, swallows its "T").
    QTRY_VERIFY(r.unit.image.endsWith("T"));
  }

  // A matching answer to "DY" that comes after Cancel starts no send.
  void cancelWhileTheDataModeAnswerIsAwaited() {
    Rig r("0123456789AB");
    r.unit.accepted = FirstKey;
    r.unit.answerDy = false;
    bool asked = false;
    // Replaces the rig's handler so that the first "DY" can be answered late. Cancel comes after
    // 10 ms and the matching answer after 60 ms, while the host still holds the command.
    // Everything else goes to the normal unit.
    r.st.channel.OnSend = [&](const QByteArray& b) {
      if (b == "DY" && !asked) {
        asked = true;
        r.unit.commands << "DY";
        QTimer::singleShot(10, &r.st.window, [&] { r.st.progress.cmdCancel_Click(); });
        r.Later(60, modArvelleFpga::ExpectedDataModeReply.toLatin1());
        return;
      }
      r.Receive(b);
    };
    r.Run();
    QCOMPARE(r.RecoveryLines(), 2);
    QVERIFY(!r.st.download.Running());
    // The host ends "DY" by its time-out with the exact answer; the polls
    // refused meanwhile are tried again and reach the unit.
    QTRY_VERIFY_WITH_TIMEOUT(r.unit.commands.count("T") >= 3 && !r.st.host.Busy(), 5000);
    // Leaves time for a wrongly started send to show up before the writes are looked at.
    QTest::qWait(100);
    const int dy = int(r.st.channel.writes.indexOf("DY"));
    // This loop is the real proof that nothing was sent: the unit never entered data mode here, so
    // a chunk would turn up among the writes and not in unit.image.
    for (const QByteArray& w : r.st.channel.writes.mid(dy + 1))
      QVERIFY2(w == Recovery || w == "T", w.constData());
    QVERIFY(r.unit.image.isEmpty());
    QVERIFY(m_boxes->boxes.isEmpty());
    QVERIFY(!r.st.download.DownloadTimer().Enabled());
  }

  void startChecks_data() {
    QTest::addColumn<int>("flowControl");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<int>("answer");  // the flow-control question's answer
    QTest::addColumn<QString>("title");
    QTest::newRow("flow control refused") << 0 << true << int(IDialogService::Result::Cancel)
                                          << "Invalid Port Flow Control Setting - Tessaline";
    QTest::newRow("port closed") << 1 << false << int(IDialogService::Result::Ok) << "Port Not Open - Tessaline";
  }
  void startChecks() {
    QFETCH(int, flowControl);
    QFETCH(bool, portOpen);
    QFETCH(int, answer);
    QFETCH(QString, title);
    Rig r("0123456789AB");
    r.st.flowControl = flowControl;
    r.st.Connect();
    QTRY_VERIFY(r.unit.commands.contains("T"));
    // Closed only after the first poll got through, since that poll needs an open port.
    r.st.channel.setPortOpen(portOpen);
    m_boxes->boxAnswers << IDialogService::Result(answer);
    r.st.download.mnuToolsDownloadFpgaSoftware_Click();
    QCOMPARE(Titles(), QStringList({title}));
    // Both checks come before the Open box, so the user is not asked for a file that could not be
    // sent.
    QVERIFY(m_boxes->dialogTitles.isEmpty());
    QCOMPARE(r.st.xonxoffRequests, 0);
    QCOMPARE(r.st.openRequests, 0);
    QVERIFY(r.Dialogue().isEmpty());
    // The poll was never stopped.
    QCOMPARE(r.st.pollStops + r.st.pollResumes, 0);
    // Opened again so that the poll, which kept running throughout, can reach the unit.
    r.st.channel.setPortOpen(true);
    const int polls = int(r.unit.commands.count("T"));
    QTRY_VERIFY(r.unit.commands.count("T") > polls);
  }

  void okOnTheFlowControlQuestionSetsItAndGoesOn() {
    Rig r("0123456789AB");
    r.st.flowControl = 0;
    r.unit.accepted = FirstKey;
    m_boxes->boxAnswers << IDialogService::Result::Ok;
    r.Run();
    // One click on Ok leads to one request for the flow control and one to open the port. The
    // download then goes on in the same call, without a second click on the menu.
    QCOMPARE(r.st.xonxoffRequests, 1);
    QCOMPARE(r.st.openRequests, 1);
    QCOMPARE(Titles(), QStringList({"Invalid Port Flow Control Setting - Tessaline",
                                    "Download FPGA Software Success - Tessaline"}));
  }

  void aCancelledOpenBoxSendsNothingAndThePollRuns() {
    Rig r("0123456789AB");
    r.st.Connect();
    QTRY_VERIFY(r.unit.commands.contains("T"));
    // Called directly and not through Run(), which would queue a file for the Open box.
    r.st.download.mnuToolsDownloadFpgaSoftware_Click();
    QCOMPARE(m_boxes->dialogTitles.size(), 1);
    QVERIFY(r.Dialogue().isEmpty());
    QVERIFY(m_boxes->boxes.isEmpty());
    // The station logs nothing (the host may note the poll it dropped).
    QVERIFY(!r.st.log->GetErrorLog().contains("frmArvelleWorkStation"));
    QCOMPARE(r.st.pollResumes, 1);
    const int polls = int(r.unit.commands.count("T"));
    QTRY_VERIFY(r.unit.commands.count("T") > polls);
  }

  // A key that is not stored is asked for when it is needed: the first
  // before anything is sent, the second only after the unit refused the
  // first. It is kept only when Save was ticked and the unit took it.
  void keysNotStoredAreAskedFor_data() {
    QTest::addColumn<bool>("firstStored");
    QTest::addColumn<QString>("taken");       // "F", "S" or "" (none)
    QTest::addColumn<QStringList>("entries");  // "F", "S", "-" (two letters) or "C" (Cancel), in order
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("dialogue");  // "kF", "kS", "DY", "R" (the recovery line)
    QTest::addColumn<QString>("boxTitle");      // the only box; empty: none
    QTest::addColumn<bool>("openBox");
    QTest::addColumn<QString>("storedFirst");   // "F" or ""
    QTest::addColumn<QString>("storedSecond");  // "S" or ""
    const QString success = QStringLiteral("Download FPGA Software Success - Tessaline");
    const QString keyError = QStringLiteral("Error Sending Key Command - Tessaline");
    QTest::newRow("first entered and taken, Save ticked")
        << false << "F" << QStringList{"F"} << true << QStringList{"kF", "DY"} << success << true << "F" << "";
    QTest::newRow("first entered and taken, Save unticked")
        << false << "F" << QStringList{"F"} << false << QStringList{"kF", "DY"} << success << true << "" << "";
    // Save was ticked for both keys, yet only the second is kept: the unit refused the first, and
    // a refused key is not stored.
    QTest::newRow("first refused, second entered and taken")
        << false << "S" << QStringList{"F", "S"} << true << QStringList{"kF", "kS", "DY"} << success << true << ""
        << "S";
    // A key of the wrong form is turned away before the Open box and before anything is sent, so
    // there is nothing to recover from.
    QTest::newRow("first of two letters")
        << false << "F" << QStringList{"-"} << true << QStringList{}
        << "Download FPGA Software - Invalid Service Key - Tessaline" << false << "" << "";
    QTest::newRow("first prompt cancelled")
        << false << "F" << QStringList{"C"} << true << QStringList{} << "" << false << "" << "";
    // By now the unit has seen a key, so cancelling sends the recovery lines, though without a
    // box. The refused first key stays in the file, because a refusal does not delete what was
    // stored.
    QTest::newRow("stored first refused, second prompt cancelled")
        << true << "" << QStringList{"C"} << true << QStringList{"kF", "R", "R"} << "" << true << "F" << "";
    QTest::newRow("stored first refused, second entered and refused")
        << true << "" << QStringList{"S"} << true << QStringList{"kF", "kS", "R", "R"} << keyError << true << "F"
        << "";
    // The second key is checked for its form before it is sent: "kS" is missing from the dialogue,
    // while the recovery lines are there.
    QTest::newRow("stored first refused, second of two letters")
        << true << "" << QStringList{"-"} << true << QStringList{"kF", "R", "R"}
        << "Download FPGA Software - Invalid Second Service Key - Tessaline" << true << "F" << "";
  }
  void keysNotStoredAreAskedFor() {
    QFETCH(bool, firstStored);
    QFETCH(QString, taken);
    QFETCH(QStringList, entries);
    QFETCH(bool, save);
    QFETCH(QStringList, dialogue);
    QFETCH(QString, boxTitle);
    QFETCH(bool, openBox);
    QFETCH(QString, storedFirst);
    QFETCH(QString, storedSecond);
    const QString first = MadeUpLetters(3);
    const QString second = MadeUpOther(first, KeyLetters);
    // Turns the letters of the table into this row's keys; other text gives an empty string, which
    // stands for "not stored" in the last two columns.
    auto value = [&](const QString& p) { return p == "F" ? first : p == "S" ? second : QString(); };
    Rig r("0123456789AB");
    // Rig has just stored both keys, so the file is removed to start with none. The first is put
    // back for the rows that need it.
    QFile::remove(r.secrets);
    if (firstStored)
      QVERIFY(clsSecretsFile(r.secrets).Save(modArvelleGenRep::SecretsSection, modArvelleGenRep::ServiceKeyName, first));
    // The dashes cannot equal a key made of letters, so the unit refuses whatever it is sent.
    r.unit.accepted = taken.isEmpty() ? QByteArray("---") : value(taken).toLatin1();
    for (const QString& e : entries)
      m_boxes->secretReplies << IDialogService::SecretReply{e == "C", e == "-" ? first.left(2) : value(e), save};
    r.Run();
    // Builds the real commands from the short forms: "kF" becomes "k" and the first key, "R" the
    // recovery line, and "DY" stays as it is.
    QStringList expected;
    for (const QString& d : dialogue)
      expected << (d == "R" ? QString::fromLatin1(Recovery) : d.startsWith('k') ? "k" + value(d.mid(1)) : d);
    QCOMPARE(r.Dialogue(), expected);
    // As many prompts as entries: no key was asked for twice, and none before it was needed.
    QCOMPARE(m_boxes->secretPrompts.size(), int(entries.size()));
    for (const auto& p : m_boxes->secretPrompts) QCOMPARE(p.saveText, QString("Save"));
    QCOMPARE(Titles(), boxTitle.isEmpty() ? QStringList() : QStringList{boxTitle});
    QCOMPARE(!m_boxes->dialogTitles.isEmpty(), openBox);
    const clsSecretsFile file(r.secrets);
    QCOMPARE(file.Get(modArvelleGenRep::SecretsSection, modArvelleGenRep::ServiceKeyName), value(storedFirst));
    QCOMPARE(file.Get(modArvelleGenRep::SecretsSection, clsArvelleFpgaDownload::SecondServiceKeyName),
             value(storedSecond));
    QVERIFY(!r.st.download.Running());
    const QString log = r.st.log->GetErrorLog();
    if (entries.contains("C")) QVERIFY2(log.contains("Service Key prompt cancelled"), qPrintable(log));
    // Neither key may show in the log or in a box, in whatever case it is written.
    for (const QString& k : {first, second}) {
      QVERIFY2(!log.contains(k, Qt::CaseInsensitive), qPrintable(log));
      for (const auto& b : m_boxes->boxes) QVERIFY(!b.text.contains(k, Qt::CaseInsensitive));
    }
    // The poll goes on afterwards.
    const int polls = int(r.unit.commands.count("T"));
    QTRY_VERIFY(r.unit.commands.count("T") > polls);
  }

  void aStoredKeyOfTheWrongFormSendsNothing() {
    Rig r("0123456789AB");
    // Three characters long, so the length alone would pass; it is the carriage return that makes
    // it invalid.
    QVERIFY(clsSecretsFile(r.secrets).Save(modArvelleGenRep::SecretsSection, modArvelleGenRep::ServiceKeyName,
                                           MadeUpLetters(2) + "\r"));
    r.st.Connect();
    r.st.download.mnuToolsDownloadFpgaSoftware_Click();
    QCOMPARE(Titles(), QStringList({"Download FPGA Software - Invalid Service Key - Tessaline"}));
    QVERIFY(m_boxes->boxes[0].text.contains(r.secrets));
    // A wrong stored key is reported with the path of its file and not replaced through a prompt,
    // which is for keys that are missing.
    QVERIFY(m_boxes->secretPrompts.isEmpty());
    QVERIFY(m_boxes->dialogTitles.isEmpty());
    QVERIFY(r.Dialogue().isEmpty());
  }
};

// The rig holds real widgets, so this needs the main function that sets up an application with a
// GUI.
QTEST_MAIN(tst_clsArvelleFpgaDownload)
#include "tst_clsArvelleFpgaDownload.moc"
