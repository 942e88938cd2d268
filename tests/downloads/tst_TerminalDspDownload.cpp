// The DSP download over the terminal port, on a site that lends it what
// the terminal window would: against the simulated QCL unit with its
// S-record loader over a pty (the real serial channel, QCL host, paced
// sender and progress window), and the start checks on a channel alone.
#include "app/clsQclHostAdapter.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modDialogs.h"
#include "downloads/clsTerminalDspDownload.h"
#include "io/modSerialDevices.h"
#include "terminal/clsTextSendCommands.h"
#include "tests/downloads/DownloadTestSupport.h"
#include "tests/protocols/FakeChannel.h"
#include "tests/protocols/PeerChannel.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>

using Phase = clsTerminalDspDownload::Phase;
using Icon = IDialogService::Icon;
using Result = IDialogService::Result;

namespace {
constexpr int PtyPortNumber = 15;
const QString SuccessTitle =
    QStringLiteral("Download Arvelle or Pyrance DE/RUro DSP Software Success - Tessaline");
const QString ErrorTitle = QStringLiteral("Error Downloading Arvelle or Pyrance DE/RUro DSP Software - Tessaline");

// A QCL host that refuses every command, as one that is still busy does.
class RefusingHost : public IQclHost {
 public:
  void setErrorLogObj(ErrorLogPtr) override {}
  void setIOChannelObj(IIOChannel*) override {}
  bool SendCommand(const QString& strCommand, bool) override {
    refused << strCommand;
    return false;
  }
  void StopCommand() override {}
  QStringList refused;
};

// What the terminal window lends the download.
class Site : public ITerminalDspDownloadSite {
 public:
  Site(IIOChannel* ch, IQclHost* host, ErrorLogPtr log) : m_ch(ch), m_host(host), m_log(std::move(log)) {
    send.setIOChannelObj(ch);
    send.setErrorLogObj(m_log);
  }
  QWidget* Window() override { return nullptr; }
  ErrorLogPtr ErrorLogObj() override { return m_log; }
  IIOChannel* TerminalChannel() override { return m_ch; }
  IQclHost* QclHost() override { return m_host; }
  frmWaitCancelProgress* Progress() override { return &progress; }
  modMain::DialogState& FileDialog() override { return files; }
  clsTextSender::enmSendResult SendTextWithDelays(const QString& t, bool lf, qint32 chunk, double delay) override {
    ++sends;
    if (refuseSend) return clsTextSender::enmSendResult::Refused;
    return send.SendTextWithDelays(t, lf, chunk, delay);
  }
  void ResetSentCount() override { send.Sender().ResetSentCount(); }
  void StopReceive() override { receive << "stop"; }
  void StartReceive() override { receive << "start"; }
  bool Unloading() const override { return false; }
  int TerminalFlowControl() override { return flowControl; }
  void SetTerminalFlowControlXOnXOff() override { flowControl = 1; }
  void OpenTerminalPort() override { receive << "open"; }

  frmWaitCancelProgress progress;
  clsTextSendCommands send{nullptr, &progress};
  modMain::DialogState files;
  int flowControl = 1;
  int sends = 0;
  bool refuseSend = false;
  QStringList receive;

 private:
  IIOChannel* m_ch;
  IQclHost* m_host;
  ErrorLogPtr m_log;
};

// An S-record file with LF line ends, as the DSP tool chain writes it.
QByteArray SRecordText(int records) {
  QByteArray out = "S00F00006170702E656C662E532020D5\n";
  for (int r = 0; r < records; ++r) {
    QByteArray data;
    for (int i = 0; i < 16; ++i) data.append(char((r * 16 + i) * 7));
    QByteArray rec;
    rec.append(char(data.size() + 3));
    rec.append(char((r * 16) >> 8));
    rec.append(char(r * 16));
    rec.append(data);
    quint8 sum = 0;
    for (char c : rec) sum = quint8(sum + quint8(c));
    rec.append(char(~sum));
    out += "S1" + rec.toHex().toUpper() + "\n";
  }
  return out + "S9030000FC\n";
}

// A unit that talks without end while `chatting`: every read hands over
// some lines, none holding what a wait looks for.
class ChattyChannel : public FakeChannel {
 public:
  bool chatting = false;
  bool ReadString(QString& s) override {
    if (!chatting) return FakeChannel::ReadString(s);
    QString rest;
    FakeChannel::ReadString(rest);
    s = QStringLiteral("boot: Motorola Inc. S-Record Loade\r\n").repeated(3) + rest;
    return true;
  }
};

// The largest text one read of the channel handed over, so a test can
// tell what a wait must have held at most: its tail and one read.
struct ReadCount {
  qsizetype largest = 0;
  int reads = 0;
};
template <class Base>
class CountingReads : public Base, public ReadCount {
 public:
  bool ReadString(QString& strString) override {
    if (!Base::ReadString(strString)) return false;
    largest = std::max(largest, strString.size());
    ++reads;
    return true;
  }
};
const ReadCount& ReadsOf(const std::unique_ptr<clsChannelBase>& channel) {
  return dynamic_cast<const ReadCount&>(*channel);
}
std::unique_ptr<clsChannelBase> CountingChannelToPeer(const QString& transport, const QString& first) {
  return ChannelToPeer<CountingReads<clsTcpClientPort>, CountingReads<clsMsCommPort>>(transport, first, PtyPortNumber);
}

QStringList Lines(const QByteArray& text) { return QString::fromLatin1(text).split('\n', Qt::SkipEmptyParts); }

// One download against the simulated unit with its loader, on a pty or a
// TCP terminal port, with the terminal's parts lent by a Site.
struct LiveDownload {
  QTemporaryDir dir;
  QString sink = dir.filePath("sink.S");
  QString writesFile = dir.filePath("writes.txt");
  PeerProcess peer;
  downloadtest::RecordedLog log;
  std::unique_ptr<clsChannelBase> channel;
  clsQclHostAdapter host;
  std::unique_ptr<Site> site;
  clsScriptedDialogService dialogs;
  QByteArray file;

  ~LiveDownload() {
    if (channel) channel->setPortOpen(false);
  }
  // The unit started with args, the file of `records` records chosen.
  bool Start(const QString& transport, const QStringList& args, int records) {
    const QString first = peer.startPython(
        "qcl_unit.py", QStringList{"--" + transport, "--srec-sink", sink, "--writes", writesFile} + args);
    channel = CountingChannelToPeer(transport, first);
    if (!channel) return false;
    channel->setErrorLogObj(log.log);
    channel->setPortOpen(true);
    file = SRecordText(records);
    const QString path = dir.filePath("dsp.elf.S");
    if (!channel->PortOpen() || !downloadtest::WriteFile(path, file)) return false;
    host.setErrorLogObj(log.log);
    host.setIOChannelObj(channel.get());
    site = std::make_unique<Site>(channel.get(), &host, log.log);
    dialogs.fileAnswers << path;
    return true;
  }
};
}  // namespace

class tst_TerminalDspDownload : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { modSerialDevices::SetDeviceOverride(PtyPortNumber, QString()); }

  void extractQclCal_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");
    QTest::newRow("after the last blank") << "CAL1 = 12.5" << true << 12.5f;
    QTest::newRow("negative") << "CAL4 = -3.25" << true << -3.25f;
    QTest::newRow("no blank") << "0.125" << true << 0.125f;
    QTest::newRow("exponent") << "Cal 1E3" << true << 1000.0f;
    QTest::newRow("trailing blank") << "CAL7 = 4 " << true << 4.0f;
    QTest::newRow("no number") << "CAL7 = abc" << false << -1.0f;
    QTest::newRow("empty") << "" << false << -1.0f;
    QTest::newRow("decimal comma") << "CAL1 = 1,5" << false << -1.0f;
    QTest::newRow("beyond single") << "CAL1 = 1e39" << false << -1.0f;
  }
  void extractQclCal() {
    QFETCH(QString, reply);
    QFETCH(bool, ok);
    QFETCH(float, value);
    downloadtest::RecordedLog log;
    clsTerminalDspDownload dl;
    FakeChannel ch;
    Site site(&ch, nullptr, log.log);
    site.flowControl = 0;
    clsScriptedDialogService dialogs;
    dialogs.boxAnswers << Result::Cancel;
    dl.mnuToolsDownloadDeRUroDspSoftware_Click(site);  // only to lend it the log
    bool parsed = !ok;
    QCOMPARE(dl.ExtractQclCal(reply, &parsed), value);
    QCOMPARE(parsed, ok);
    QCOMPARE(log.entries.filter("frmTerminal: ExtractQclCal - ").size(), ok ? 0 : 1);
    if (!ok) QVERIFY(log.entries.last().endsWith(", Data: " + reply));
  }

  void cleanWriteBackText() {
    QCOMPARE(clsTerminalDspDownload::CleanWriteBackText("Arvelle\r1200\nNVD\x01\x7F x"), QString("Arvelle1200NVD x"));
  }

  // The start checks send nothing and leave the receive timer alone.
  void startChecks_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("flow");
    QTest::addColumn<QString>("title");
    QTest::newRow("port closed") << false << 1 << "Terminal Port Not Open - Tessaline";
    QTest::newRow("flow control refused") << true << 0 << "Invalid Port Flow Control Setting - Tessaline";
    QTest::newRow("no file chosen") << true << 1 << "";
  }
  void startChecks() {
    QFETCH(bool, open);
    QFETCH(int, flow);
    QFETCH(QString, title);
    FakeChannel ch(open);
    QByteArray sent;
    ch.OnSend = [&](const QByteArray& b) { sent += b; };
    downloadtest::RecordedLog log;
    Site site(&ch, nullptr, log.log);
    site.flowControl = flow;
    clsScriptedDialogService dialogs;
    dialogs.boxAnswers << Result::Cancel;
    clsTerminalDspDownload dl;
    dl.mnuToolsDownloadDeRUroDspSoftware_Click(site);
    QCOMPARE(dialogs.boxes.size(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) QCOMPARE(dialogs.boxes[0].title, title);
    QCOMPARE(dialogs.dialogTitles.size(), title.isEmpty() ? 1 : 0);
    QVERIFY(site.receive.isEmpty());
    QVERIFY(sent.isEmpty());
    QCOMPARE(site.flowControl, flow);
  }

  // A failure inside the download without a number of its own (the port
  // refused the file) gets one in its box: number, ": ", description, and
  // no debug-log line.
  void aFailureInsideTheDownloadShowsANumber() {
    QTemporaryDir dir;
    const QString path = dir.filePath("dsp.elf.S");
    QVERIFY(downloadtest::WriteFile(path, SRecordText(2)));
    FakeChannel ch;
    // The unit's prompt, then its loader's banner for "LOD".
    ch.OnSend = [&](const QByteArray& b) {
      if (b == "\r\r\r") ch.Feed(QByteArray("*"));
      if (b == "LOD\r") ch.Feed(clsTerminalDspDownload::LoaderBanner.toLatin1());
    };
    downloadtest::RecordedLog log;
    RefusingHost host;
    Site site(&ch, &host, log.log);
    site.refuseSend = true;
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << path;
    clsTerminalDspDownload dl;
    dl.mnuToolsDownloadDeRUroDspSoftware_Click(site);
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, ErrorTitle);
    QCOMPARE(dialogs.boxes[0].text,
             QString("There was an error downloading the software.\r\n\r\n1: The terminal port stopped taking the "
                     "software file before it was sent completely.  Please check the port and try the download "
                     "again."));
    QCOMPARE(site.sends, 1);
    QCOMPARE(site.receive, (QStringList{"stop", "start"}));
    // The box is its only word: a failure of the tick writes no log line.
    QVERIFY2(log.entries.filter("tmrDownloadDeRUroDspSoftware_Timer").isEmpty(), qPrintable(log.entries.join('\n')));
  }

  // A unit that talks on through a wait's time-out: the wait's log line
  // holds the count and only the last 512 characters, not the tail and the
  // read in hand.
  void aTimedOutWaitLogsOnlyItsTail_data() {
    QTest::addColumn<bool>("promptFound");
    QTest::addColumn<QString>("line");
    QTest::newRow("the unit search") << false << "tmrDownloadDeRUroDspSoftware_Timer - Did Not Find '*' Prompt: ";
    QTest::newRow("the wait for Loaded") << true << "tmrDownloadDeRUroDspSoftware_Timer - No Loaded String - Buffer: ";
  }
  void aTimedOutWaitLogsOnlyItsTail() {
    QFETCH(bool, promptFound);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString path = dir.filePath("dsp.elf.S");
    QVERIFY(downloadtest::WriteFile(path, SRecordText(2)));
    ChattyChannel ch;
    ch.chatting = !promptFound;
    QByteArray file;
    ch.OnSend = [&](const QByteArray& b) {
      if (b == "\r\r\r" && promptFound) ch.Feed(QByteArray("*"));
      if (b == "LOD\r") {
        ch.chatting = false;
        ch.Feed(clsTerminalDspDownload::LoaderBanner.toLatin1());
        return;
      }
      file += b;
      if (file.contains("S9030000FC")) ch.chatting = true;  // the file's end record went out
    };
    downloadtest::RecordedLog log;
    RefusingHost host;
    Site site(&ch, &host, log.log);
    site.refuseSend = !promptFound;
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << path;
    clsTerminalDspDownload dl;
    // Without the unit found the download asks for a power cycle: the
    // loader's banner then comes.
    connect(&dl, &clsTerminalDspDownload::PhaseStarted, this, [&](Phase p) {
      if (p != Phase::PowerCycleWait) return;
      ch.chatting = false;
      ch.Feed(clsTerminalDspDownload::LoaderBanner.toLatin1());
    });
    dl.mnuToolsDownloadDeRUroDspSoftware_Click(site);
    const QStringList lines = log.entries.filter(line);
    QCOMPARE(lines.size(), 1);
    const QString& logged = lines[0];
    const qsizetype head = logged.indexOf(QStringLiteral(" Characters, The Last 512:] "));
    QVERIFY2(head > 0, qPrintable(logged.left(300)));
    const QString tail = logged.mid(head + qstrlen(" Characters, The Last 512:] "));
    QCOMPARE(tail.size(), clsTerminalDspDownload::LoggedTail);
  }

  void againstTheUnit_data() {
    QTest::addColumn<QStringList>("peerArgs");
    QTest::addColumn<int>("powerCycle");      // asked for: 0 no; 1 the test, 2 the unit itself power-cycles
    QTest::addColumn<bool>("cancelPause");    // Cancel in the pause before the send
    QTest::addColumn<bool>("refusingHost");
    QTest::addColumn<QString>("box");         // title of the one box, empty for none
    QTest::addColumn<QStringList>("writes");  // what the unit was told to store
    QTest::addColumn<bool>("fileSent");
    QTest::addColumn<QStringList>("reportHas");
    QTest::addColumn<QStringList>("logHas");

    const QStringList values{"--reply", "CAL1=CAL1 = 12.5", "--reply", "CAL4=CAL4 = -3.25", "--reply",
                             "CAL7=CAL7 = 0.5",  "--reply", "CALA=CALA = 0"};
    // The negative CAL4 stays unwritten; a zero is written.
    const QStringList allWrites{"NVD", "CAL1=12.5", "CAL7=0.5", "CALA=0", "WHO=Arvelle 1200 Simulated Unit",
                                "SER=SN 000042"};
    QTest::newRow("banner") << values << 0 << false << false << SuccessTitle << allWrites << true
                            << QStringList{"Download Successful!\r\nNVD - Success: True\r\nCAL1=12.5 - Success: True",
                                           "SER=SN 000042 - Success: True\r\n"}
                            << QStringList{};
    // Values that seven digits would change come back as the unit gave them.
    QTest::newRow("values beyond seven digits")
        << QStringList{"--reply", "CAL1=CAL1 = 1.0000001", "--reply", "CAL4=CAL4 = 0.12345678", "--reply",
                       "CAL7=CAL7 = 16777216", "--reply", "CALA=CALA = 0.1"}
        << 0 << false << false << SuccessTitle
        << QStringList{"NVD", "CAL1=1.0000001", "CAL4=0.12345678", "CAL7=16777216", "CALA=0.1",
                       "WHO=Arvelle 1200 Simulated Unit", "SER=SN 000042"}
        << true << QStringList{"CAL4=0.12345678 - Success: True"} << QStringList{};
    QTest::newRow("refused LOD, power cycle")
        << (values + QStringList{"--lod-refuse"}) << 1 << false << false << SuccessTitle << allWrites << true
        << QStringList{"CALA=0 - Success: True"} << QStringList{};
    // A megabyte of boot text, every line holding the banner's first words,
    // before the banner itself.
    QTest::newRow("a unit that talks through the power-cycle wait")
        << (values + QStringList{"--lod-refuse", "--chatter", "1048576"}) << 2 << false << false << SuccessTitle
        << allWrites << true << QStringList{"CALA=0 - Success: True"} << QStringList{};
    QTest::newRow("no number, control characters, empty SER")
        << QStringList{"--reply", "CAL1=CAL1 = -7", "--reply", "CAL4=CAL4 = none", "--reply", "WHO=Arvelle\r1200",
                       "--reply", "SER="}
        << 0 << false << false << SuccessTitle << QStringList{"NVD", "WHO=Arvelle1200"} << true
        << QStringList{"Download Successful!\r\nNVD - Success: True\r\nWHO=Arvelle1200 - Success: True\r\n"}
        << QStringList{"frmTerminal: ExtractQclCal - Type mismatch, Data: CAL4 = none",
                       "frmTerminal: objQclHost_CommandFinished - Command: CAL7, Success: False"};
    QTest::newRow("empty WHO") << (values + QStringList{"--reply", "WHO="}) << 0 << false << false << SuccessTitle
                               << QStringList{"NVD", "CAL1=12.5", "CAL7=0.5", "CALA=0", "SER=SN 000042"}
                               << true << QStringList{} << QStringList{};
    QTest::newRow("no Loaded") << (values + QStringList{"--no-loaded"}) << 0 << false << false << ErrorTitle
                               << QStringList{} << true << QStringList{}
                               << QStringList{"frmTerminal: tmrDownloadDeRUroDspSoftware_Timer - No Loaded String"};
    QTest::newRow("not found first") << (values + QStringList{"--asleep"}) << 1 << false << false << SuccessTitle
                                     << QStringList{"NVD"} << true
                                     << QStringList{"were not restored.  Please reconfigure and recalibrate"}
                                     << QStringList{"Did Not Find '*' Prompt: "};
    // Cancel in the pause only shortens it: the loader is waiting for the file.
    QTest::newRow("cancel in the pause before the send")
        << values << 0 << true << false << SuccessTitle << allWrites << true << QStringList{"Download Successful!"}
        << QStringList{};
    QTest::newRow("host refuses") << values << 0 << false << true << SuccessTitle << QStringList{} << true
                                  << QStringList{"NVD - Success: False - Please reconfigure and recalibrate the unit "
                                                 "manually.\r\n"}
                                  << QStringList{"frmTerminal: SendQclCommandAndWait - Command Refused: CAL1",
                                                 "frmTerminal: SendQclCommandAndWait - Command Refused: NVD"};
  }
  void againstTheUnit() {
    QFETCH(QStringList, peerArgs);
    QFETCH(int, powerCycle);
    QFETCH(bool, cancelPause);
    QFETCH(bool, refusingHost);
    QFETCH(QString, box);
    QFETCH(QStringList, writes);
    QFETCH(bool, fileSent);
    QFETCH(QStringList, reportHas);
    QFETCH(QStringList, logHas);
    QTemporaryDir dir;
    const QString sink = dir.filePath("sink.S"), writesFile = dir.filePath("writes.txt");
    PeerProcess peer;
    const QString first =
        peer.startPython("qcl_unit.py", QStringList{"--pty", "--srec-sink", sink, "--writes", writesFile} + peerArgs);
    auto channel = CountingChannelToPeer("pty", first);
    QVERIFY2(channel, qPrintable(first));
    downloadtest::RecordedLog log;
    channel->setErrorLogObj(log.log);
    channel->setPortOpen(true);
    QVERIFY(channel->PortOpen());

    const QByteArray file = SRecordText(40);
    const QString path = dir.filePath("dsp.elf.S");
    QVERIFY(downloadtest::WriteFile(path, file));

    clsQclHostAdapter host;
    host.setErrorLogObj(log.log);
    host.setIOChannelObj(channel.get());
    RefusingHost refusing;
    Site site(channel.get(), refusingHost ? static_cast<IQclHost*>(&refusing) : &host, log.log);
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << path;
    clsTerminalDspDownload dl;
    QList<Phase> phases;
    connect(&dl, &clsTerminalDspDownload::PhaseStarted, this, [&](Phase p) {
      phases << p;
      if (p == Phase::PowerCycleWait && powerCycle == 1) ::kill(pid_t(peer.process().processId()), SIGUSR1);
      // Well inside the two seconds of the pause.
      if (p == Phase::PreSendPause && cancelPause)
        QTimer::singleShot(200, &site.progress, [&] { emit site.progress.Canceled(); });
    });
    dl.mnuToolsDownloadDeRUroDspSoftware_Click(site);

    const QString all = log.entries.join('\n');
    QCOMPARE(dialogs.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) QVERIFY2(dialogs.boxes[0].title == box, qPrintable(dialogs.boxes[0].title + "\n" + all));
    QCOMPARE(site.receive, (QStringList{"stop", "start"}));
    QCOMPARE(phases.contains(Phase::PowerCycleWait), powerCycle != 0);
    // However long the unit talks, the wait holds less than the banner
    // besides the read in hand.
    if (powerCycle == 2) {
      const ReadCount& reads = ReadsOf(channel);
      QVERIFY2(dl.HeldTextPeak() < clsTerminalDspDownload::LoaderBanner.size() + reads.largest,
               qPrintable(QString("%1 held, largest read %2").arg(dl.HeldTextPeak()).arg(reads.largest)));
    }
    QCOMPARE(site.progress.isVisible(), false);
    if (fileSent) {
      QVERIFY(QTest::qWaitFor([&] { return downloadtest::ReadFile(sink) == file; }, 10000));
    } else {
      QTest::qWait(100);
      QCOMPARE(downloadtest::ReadFile(sink), QByteArray());
      QCOMPARE(site.sends, 0);
    }
    const QByteArray written = QFile::exists(writesFile) ? downloadtest::ReadFile(writesFile) : QByteArray();
    QCOMPARE(Lines(written), writes);
    for (const QString& r : reportHas)
      QVERIFY2(dialogs.boxes[0].text.contains(r), qPrintable(dialogs.boxes[0].text));
    for (const QString& l : logHas) QVERIFY2(all.contains(l), qPrintable(all));
    if (refusingHost) QCOMPARE(refusing.refused.size(), 7);
    channel->setPortOpen(false);
  }

  // A unit on a TCP terminal port that talks 8 MiB just before what a wait
  // looks for: the unit search, the answer to "LOD" and the wait for
  // "Loaded" each keep only a bounded tail of it between reads, still find
  // the text at its end, and a log line of a wait that ends without it
  // holds only that tail.
  void aTalkativeUnitFillsNoMemory_data() {
    QTest::addColumn<QString>("talk");
    QTest::addColumn<int>("phase");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("before the prompt") << "prompt" << int(Phase::Searching) << true;
    QTest::newRow("before the banner") << "banner" << int(Phase::StartingLoader) << true;
    QTest::newRow("before Loaded") << "loaded" << int(Phase::WaitingForLoaded) << true;
    QTest::newRow("and no Loaded") << "loaded" << int(Phase::WaitingForLoaded) << false;
  }
  void aTalkativeUnitFillsNoMemory() {
    QFETCH(QString, talk);
    QFETCH(int, phase);
    QFETCH(bool, loaded);
    constexpr int Chatter = 8 * 1024 * 1024;
    LiveDownload u;
    QStringList args{"--talk", talk + "=" + QString::number(Chatter)};
    if (!loaded) args << "--no-loaded";
    QVERIFY(u.Start("tcp", args, 20));
    clsTerminalDspDownload dl;
    QList<Phase> phases;
    connect(&dl, &clsTerminalDspDownload::PhaseStarted, this, [&](Phase p) { phases << p; });
    dl.mnuToolsDownloadDeRUroDspSoftware_Click(*u.site);

    const QString all = u.log.entries.join('\n');
    QCOMPARE(u.dialogs.boxes.size(), 1);
    QVERIFY2(u.dialogs.boxes[0].title == (loaded ? SuccessTitle : ErrorTitle),
             qPrintable(u.dialogs.boxes[0].title + "\n" + all.left(2000)));
    // Found at the end of the talk: the unit was found first, the loader
    // answered "LOD" without a power cycle.
    QVERIFY(!phases.contains(Phase::PowerCycleWait));
    QVERIFY(!all.contains("Did Not Find"));
    // The most a wait held at once is its tail and the read in hand, as the
    // channel counted the reads: 8 MiB kept whole would be far more.
    const ReadCount& reads = ReadsOf(u.channel);
    const qsizetype bound = clsTerminalDspDownload::LoggedTail + reads.largest;
    const qsizetype peak = dl.HeldTextPeak(Phase(phase));
    qInfo("most text held after %d bytes of talk: %lld characters; %d reads, the largest %lld", Chatter,
          qlonglong(peak), reads.reads, qlonglong(reads.largest));
    QVERIFY2(peak > 0 && peak <= bound, qPrintable(QString::number(peak)));
    QVERIFY2(reads.reads > 2, "the talk came in one read: nothing to measure");
    for (const Phase other : {Phase::Searching, Phase::StartingLoader, Phase::WaitingForLoaded, Phase::SearchingAgain})
      QVERIFY2(dl.HeldTextPeak(other) <= bound, qPrintable(QString::number(int(other))));
    QVERIFY(QTest::qWaitFor([&] { return downloadtest::ReadFile(u.sink) == u.file; }, 10000));
    if (loaded) {
      QCOMPARE(Lines(downloadtest::ReadFile(u.writesFile)).value(0), QString("NVD"));
    } else {
      const QStringList line = u.log.entries.filter("No Loaded String - Buffer: ");
      QCOMPARE(line.size(), 1);
      QVERIFY2(line[0].contains(QString("No Loaded String - Buffer: [%1 Characters, The Last 512:] ").arg(Chatter)),
               qPrintable(line[0].left(200)));
      QVERIFY2(line[0].size() < 1024, qPrintable(QString::number(line[0].size())));
      // The tail is the talk's last lines.
      QVERIFY(line[0].contains(": Motorola Inc. S-Record Loade"));
    }
  }

  // A Cancel in the pause before the send only shortens it; the button is
  // usable again once the send starts, and a second Cancel stops the send
  // as a Cancel during the send does: nothing more goes out, nothing is
  // written back, no box.
  void aSecondCancelStopsTheSend() {
    LiveDownload u;
    // Some seconds of sending at the paced rate.
    QVERIFY(u.Start("pty", {}, 400));
    auto* cancel = u.site->progress.findChild<QPushButton*>();
    QVERIFY(cancel);
    clsTerminalDspDownload dl;
    bool enabledAtSend = false;
    connect(&dl, &clsTerminalDspDownload::PhaseStarted, this, [&](Phase p) {
      if (p == Phase::PreSendPause) QTimer::singleShot(200, cancel, [cancel] { cancel->click(); });
      if (p == Phase::Sending) {
        enabledAtSend = cancel->isEnabled();
        QTimer::singleShot(300, cancel, [cancel] { cancel->click(); });
      }
    });
    dl.mnuToolsDownloadDeRUroDspSoftware_Click(*u.site);
    QVERIFY(enabledAtSend);
    QCOMPARE(u.dialogs.boxes.size(), 0);
    QVERIFY(!u.site->progress.isVisible());
    QTest::qWait(300);
    const QByteArray got = downloadtest::ReadFile(u.sink);
    QVERIFY2(!got.isEmpty() && got.size() < u.file.size() && u.file.startsWith(got),
             qPrintable(QString::number(got.size())));
    QVERIFY(!QFile::exists(u.writesFile));
  }
};

QTEST_MAIN(tst_TerminalDspDownload)
#include "tst_TerminalDspDownload.moc"
