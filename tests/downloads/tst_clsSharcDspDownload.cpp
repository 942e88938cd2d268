// The block-loader download with its real engines on an in-memory channel
// and the test clock. A scripted unit plays the unit's side: QCL text lines
// outside VEXA mode, the length put and the block download inside it.
#include "common/clsXTimer.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "downloads/clsSecretsFile.h"
#include "downloads/clsSharcDspDownload.h"
#include "protocols/modVexa.h"
#include "tests/downloads/DownloadTestSupport.h"
#include "tests/protocols/FakeChannel.h"
#include "tests/support/MadeUpSecrets.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace modVexa;
using Target = clsSharcDspDownload::Target;
using Icon = IDialogService::Icon;
using Result = IDialogService::Result;

namespace {
// The length of eight matters: the rows below cut the key with left(7), left(4) and mid(4) to make
// keys that are too short or broken in the middle.
const QString Key = MadeUpDigits(8);  // made up for the simulated unit

// Since 37 is odd, i * 37 runs through all 256 byte values in each full run of 256 bytes, the
// protocol's control bytes among them, so the image puts byte stuffing to work. Adding i >> 8
// shifts each later run by one (a[0] is 0, a[256] is 1), so a lost or repeated run shows up in the
// comparison.
QByteArray Pattern(int n) {
  QByteArray a(n, '\0');
  for (int i = 0; i < n; ++i) a[i] = char((i * 37 + (i >> 8)) & 0xFF);
  return a;
}

QByteArray HexText(const QByteArray& image) { return downloadtest::IntelHexText(image); }

// The unit: starts in VEXA mode, as the station leaves it.
struct Unit {
  // Borrowed, not owned: the unit writes its answers into this channel's rx, so the channel has to
  // outlive any byte handed to OnByte.
  FakeChannel* ch = nullptr;
  bool vexa = true;
  // Takes precedence over vexa in OnByte: while it is set, bytes go to the loader, and vexa keeps
  // its value for when the loader ends.
  bool downloading = false;
  bool inFrame = false, inBlock = false;
  QByteArray text, frame, block;
  QStringList lines;            // QCL lines, CR removed
  QList<QByteArray> puts;       // payloads of put frames
  // Takes only blocks whose checksum was right, in order of arrival, so it equals the image only
  // when no block was lost, doubled or swapped.
  QByteArray received;          // downloaded image
  int blocks = 0;
  bool done = false;
  QList<quint8> afterPut;       // single control bytes seen after the put
  // Sent straight after the echo of the line. A "*" accepts it; tests that want a refusal put "?"
  // in its place.
  QString keyAnswer = QStringLiteral("\r\n*");
  QString loadAnswer = QStringLiteral("\r\n*");
  bool answerPut = true;
  // So high that by default no block goes unanswered. With 1, the first block gets its ACK and the
  // second is counted but left without an answer.
  int answerBlocks = 1 << 30;   // blocks answered before the unit goes quiet
  // The hooks run once the unit has dealt with the event and queued any answer, still inside the
  // channel's OnSend. A Cancel pressed from one therefore lands at exactly that step of the
  // download.
  std::function<void(const QString&)> onLine;
  std::function<void()> onEsc, onPut, onBlock;

  void Attach(FakeChannel& c) {
    ch = &c;
    // Bytes are played as they are sent, so an answer is already in rx when the hook returns. The
    // lambda holds this, so a Unit must stay at its address after Attach; the fixture keeps it
    // behind a unique_ptr.
    c.OnSend = [this](const QByteArray& bytes) {
      for (char c : bytes) OnByte(quint8(c));
    };
  }
  void Reply(const QString& s) { ch->rx.append(s.toLatin1()); }
  // Sorts each byte by state: the loader first, then QCL text, then a put frame in progress, then
  // the bytes that may start a frame or leave VEXA mode. Each branch returns before the next, so a
  // byte is read in one mode only.
  void OnByte(quint8 b) {
    // Runs before the flags change. The put's own EOT is therefore not recorded, as inFrame is
    // still true when it arrives, while a later SOT that opens another frame or the loader is.
    if (!puts.isEmpty() && !inBlock && !inFrame) afterPut.append(b);
    if (downloading) return OnLoaderByte(b);
    if (!vexa) {
      if (b == VexaEscape) {
        vexa = true;
      } else if (b == '\r') {
        const QString line = QString::fromLatin1(text);
        text.clear();
        lines << line;
        // Anything but a KEY line gets loadAnswer, and that includes the empty line made by a lone
        // CR.
        if (line.startsWith(QStringLiteral("KEY"))) Reply(line + keyAnswer);
        else
          Reply(line + loadAnswer);
        if (onLine) onLine(line);
      } else {
        text.append(char(b));
      }
      return;
    }
    if (inFrame) {
      // The first EOT closes the frame, so an EOT value within the payload has to arrive stuffed;
      // UnstuffWithChecksum undoes that below.
      if (b != EOT) {
        frame.append(char(b));
        return;
      }
      inFrame = false;
      QByteArray payload;
      // On a bad checksum QVERIFY records the failure and returns from OnByte, so the frame is
      // neither listed in puts nor answered.
      QVERIFY(UnstuffWithChecksum(frame, payload));
      puts << payload;
      if (answerPut) {
        ch->rx.append(char(ACK));
        // From the next byte on the loader branch takes over. With answerPut false this stays
        // unset, and what follows the put is still read as VEXA bytes.
        downloading = true;
        ch->rx.append(char(ACK));  // ready for the blocks
      }
      if (onPut) onPut();
      return;
    }
    if (b == SOT) {
      inFrame = true;
      frame.clear();
    } else if (b == ExitVexa) {
      vexa = false;
      if (onEsc) onEsc();
    }
  }
  void OnLoaderByte(quint8 b) {
    if (inBlock) {
      if (b != EOB) {
        block.append(char(b));
        return;
      }
      inBlock = false;
      QByteArray data;
      const bool ok = UnstuffWithChecksum(block, data);
      if (ok) received.append(data);
      // The block is counted whether or not it is answered, so blocks can exceed answerBlocks by
      // the ones that met silence. A bad checksum gets a NACK and adds nothing to received.
      if (++blocks <= answerBlocks) ch->rx.append(char(ok ? ACK : NACK));
      if (onBlock) onBlock();
      return;
    }
    // Between blocks the unit echoes the three control bytes as its consent to go on. Any other
    // byte, such as the ERR of an abort, gets no answer.
    switch (b) {
      case SOT: ch->rx.append(char(SOT)); break;
      case SOB:
        ch->rx.append(char(SOB));
        inBlock = true;
        block.clear();
        break;
      case EOT:
        ch->rx.append(char(EOT));
        // Later bytes fall back to the VEXA branch, since vexa was left true during the loader.
        downloading = false;
        done = true;
        break;
      default: break;
    }
  }
};
}  // namespace

class tst_clsSharcDspDownload : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  std::unique_ptr<clsTestClock> m_clock;
  std::unique_ptr<FakeChannel> m_ch;
  std::unique_ptr<clsScriptedDialogService> m_dialogs;
  std::unique_ptr<downloadtest::RecordedLog> m_log;
  std::unique_ptr<clsSharcDspDownload> m_dl;
  std::unique_ptr<Unit> m_unit;
  QTimer m_starter;
  modMain::DialogState m_cdl;

  // The directory lives as long as the test object, so this file carries over from row to row;
  // init writes the key again to undo what an earlier row did to it.
  QString Secrets() const { return m_dir.filePath("Secrets.ini"); }
  QString File(const QString& name, const QByteArray& text) {
    const QString p = m_dir.filePath(name);
    downloadtest::WriteFile(p, text);
    return p;
  }
  // Scripts the answer of the file box, then blocks in Download until its modal run is over, so a
  // test can check boxes, log and unit as soon as this returns.
  void Run(Target t, const QString& file) {
    m_dialogs->fileAnswers << file;
    m_dl->Download(t, m_cdl);
    m_starter.stop();
  }
  // Gives the titles in the order shown. Comparing the whole list also proves that no further box
  // came up.
  QStringList Titles() const {
    QStringList t;
    for (const auto& b : m_dialogs->boxes) t << b.title;
    return t;
  }
  bool LogHolds(const QString& s) const {
    for (const QString& e : m_log->entries)
      if (e.contains(s)) return true;
    return false;
  }

 private slots:
  // Qt Test calls this before every data row, so each row gets a new clock, channel, unit and
  // download, with the default key stored.
  void init() {
    m_clock = std::make_unique<clsTestClock>();
    m_ch = std::make_unique<FakeChannel>();
    m_dialogs = std::make_unique<clsScriptedDialogService>();
    m_log = std::make_unique<downloadtest::RecordedLog>();
    m_unit = std::make_unique<Unit>();
    m_unit->Attach(*m_ch);
    m_dl = std::make_unique<clsSharcDspDownload>();
    m_dl->setSecretsPath(Secrets());
    QVERIFY(clsSecretsFile(Secrets()).Save(clsSharcDspDownload::SecretsSection, clsSharcDspDownload::UnitKeyName, Key));
    m_dl->setErrorLogObj(m_log->log);
    // Passed as a raw pointer; the fixture stays the owner and must keep the channel until the
    // download is gone.
    m_dl->setIOChannelObj(m_ch.get());
    // The modal window's own loop starts the 1 ms tick, as the real timer
    // would once the window shows.
    m_starter.setInterval(5);
    // The timer is a member that outlives the row. Without this, each row would add one more
    // connection and the clock would move 2 ms further per tick for each.
    disconnect(&m_starter, nullptr, nullptr, nullptr);
    connect(&m_starter, &QTimer::timeout, this, [this] {
      // Test time stands still until the progress window is visible, and the timer can fire during
      // Download because the modal window runs an event loop.
      if (m_dl->ProgressWindow()->isVisible()) m_clock->Advance(2);
    });
    m_starter.start();
    m_cdl = {};
  }
  void cleanup() {
    // The timer's slot uses m_dl and m_clock, so it has to stop before they are reset. Run stops
    // it too, but a test may fail or return without Run.
    m_starter.stop();
    // The download goes first, as it was given the channel's address and its sends reach the unit
    // through OnSend.
    m_dl.reset();
    m_unit.reset();
    m_ch.reset();
    m_dialogs.reset();
    m_clock.reset();
  }

  void downloadsEachTarget_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("product");
    QTest::newRow("fpga") << int(Target::PyranceCompensatorFpga) << "image.mcs" << QStringList{"KEY" + Key, "LOD1"}
                          << "Pyrance Compensator FPGA";
    QTest::newRow("dsp") << int(Target::PyranceCompensatorDsp) << "image.ldr" << QStringList{"KEY" + Key, "LOD0"}
                         << "Pyrance Compensator DSP";
    // A lone CR reaches the unit as an empty line, hence the empty second entry.
    QTest::newRow("caldrix sends only CR")
        << int(Target::CaldrixDsp) << "image.ldr" << QStringList{"KEY" + Key, ""} << "Caldrix DSP";
  }
  void downloadsEachTarget() {
    QFETCH(int, target);
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFETCH(QString, product);
    const QByteArray image = Pattern(1000);
    Run(Target(target), File(file, HexText(image)));
    QCOMPARE(m_unit->lines, lines);
    QCOMPARE(m_unit->puts.size(), 1);
    // The last four bytes are the image length, low byte first: E8 03 00 00 is 0x3E8, or 1000. The
    // explicit size of 7 is needed because the literal holds zero bytes and would otherwise be cut
    // at the first.
    QCOMPARE(m_unit->puts[0], QByteArray("\x68\x06\x00\xE8\x03\x00\x00", 7));
    QCOMPARE(m_unit->received, image);
    // Four blocks for 1000 bytes with no repeat: a resent block would raise this count.
    QCOMPARE(m_unit->blocks, 4);
    QVERIFY(m_unit->done);
    QCOMPARE(Titles(), QStringList{product + " Download Success - Tessaline"});
    QCOMPARE(m_dialogs->boxes[0].icon, Icon::Information);
    QCOMPARE(m_dialogs->boxes[0].text,
             "The " + product + " software download completed successfully.  Please AC cycle the unit.");
    QVERIFY(!m_dl->ProgressWindow()->isVisible());
    // The progress scale runs in bytes of the image, not in blocks.
    QCOMPARE(m_dl->ProgressWindow()->Max(), 1000);
    QCOMPARE(m_dialogs->dialogTitles, QStringList{"Open - " + product + " Software - Tessaline"});
    QVERIFY(!LogHolds(Key));
  }

  // The key's answer is not examined; a key refused and the failure logged
  // still go on, with the key masked in the log.
  void refusedKeyGoesOnAndStaysMasked() {
    m_unit->keyAnswer = QStringLiteral("\r\n?");
    Run(Target::PyranceCompensatorDsp, File("image.ldr", HexText(Pattern(300))));
    QCOMPARE(m_unit->lines, (QStringList{"KEY" + Key, "LOD0"}));
    QCOMPARE(m_unit->received, Pattern(300));
    QCOMPARE(Titles(), QStringList{"Pyrance Compensator DSP Download Success - Tessaline"});
    // Shows that the refusal did write a log entry; without one, the check below for the masked
    // key would prove little.
    QVERIFY(LogHolds(QStringLiteral("objReadTimer_Tick")));
    QVERIFY(!LogHolds(Key));
  }

  void refusedLoadStops() {
    m_unit->loadAnswer = QStringLiteral("\r\n?");
    Run(Target::PyranceCompensatorFpga, File("image.mcs", HexText(Pattern(300))));
    QVERIFY(m_unit->puts.isEmpty());
    // The unit was never put back into VEXA mode, so the download stopped right at the refused
    // line.
    QVERIFY(!m_unit->vexa);
    QCOMPARE(Titles(), QStringList{"Pyrance Compensator FPGA Download Error - Tessaline"});
    QVERIFY(m_dialogs->boxes[0].text.startsWith("There was an error setting up the unit via QCL."));
    QVERIFY(m_dialogs->boxes[0].text.endsWith("Please check the debug log for details."));
  }

  void badFileSendsNothing_data() {
    QTest::addColumn<QByteArray>("text");
    QByteArray bad = HexText(Pattern(64));
    bad[20] = 'X';
    QTest::newRow("bad data pair") << bad;
    QByteArray sum = HexText(Pattern(64));
    // The character is changed in either case and stays a hex digit, so only the record's checksum
    // can give it away.
    sum[10] = sum[10] == '0' ? '1' : '0';
    QTest::newRow("wrong checksum") << sum;
    // A well-formed end record (01 + FF is 0x100, whose low byte is 0) with no data before it:
    // valid lines alone are not enough.
    QTest::newRow("no data records") << QByteArray(":00000001FF\r\n");
    QTest::newRow("empty file") << QByteArray();
  }
  void badFileSendsNothing() {
    QFETCH(QByteArray, text);
    const QString path = File("image.ldr", text);
    Run(Target::PyranceCompensatorDsp, path);
    QVERIFY(m_ch->sent.isEmpty());
    QCOMPARE(Titles(), QStringList{"Pyrance Compensator DSP Download Error - Tessaline"});
    QCOMPARE(m_dialogs->boxes[0].text, "There was an error reading the software file: " + path +
                                           ".  The download will exit unsuccessfully.  Please check the debug log "
                                           "for details.");
    QVERIFY(LogHolds(QStringLiteral("clsSharcDspDownload: ReadFromFile - ")));
  }

  void wrongExtensionAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("downloads");
    QTest::newRow("OK downloads") << int(Result::Ok) << true;
    QTest::newRow("Cancel stops") << int(Result::Cancel) << false;
  }
  void wrongExtensionAsks() {
    QFETCH(int, answer);
    QFETCH(bool, downloads);
    m_dialogs->boxAnswers << Result(answer);
    // The extension is right but for its case, so the row shows that the comparison with ".mcs" is
    // case-sensitive.
    const QString path = File("IMAGE.MCS", HexText(Pattern(100)));
    Run(Target::PyranceCompensatorFpga, path);
    QVERIFY(!m_dialogs->boxes.isEmpty());
    QCOMPARE(m_dialogs->boxes[0].icon, Icon::Question);
    QCOMPARE(m_dialogs->boxes[0].title, QStringLiteral("Pyrance Compensator FPGA Download Unknown File Extension - Tessaline"));
    QVERIFY(m_dialogs->boxes[0].text.startsWith(
        "The file extension is not \".mcs\". The Pyrance Compensator FPGA requires a \".mcs\" file. If the file is "
        "not in the correct format it can brick the compensator."));
    QVERIFY(m_dialogs->boxes[0].text.endsWith("OK: Download File With Incorrect File Extension: " + path +
                                              "\r\nCancel: Stop The Download"));
    QCOMPARE(m_unit->received == Pattern(100), downloads);
    QCOMPARE(m_ch->sent.isEmpty(), !downloads);
  }

  void startChecksSendNothing_data() {
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textStart");
    QTest::newRow("port closed") << false << Key << "Caldrix DSP Download Error - Tessaline"
                                 << "The port is not open.";
    // A stored key of another form is refused with the file named; one not
    // stored at all is asked for (anEnteredUnitKey).
    QTest::newRow("key with a CR") << true << Key.left(4) + "\r" + Key.mid(4)
                                   << "Caldrix DSP Download - Invalid Unit Key - Tessaline"
                                   << "The unit key stored as \"UnitKey\" in section [UnitSoftwareDownload] of " + Secrets();
    QTest::newRow("key too short") << true << Key.left(7) << "Caldrix DSP Download - Invalid Unit Key - Tessaline"
                                   << "The unit key stored as \"UnitKey\" in section [UnitSoftwareDownload] of " + Secrets();
  }
  void startChecksSendNothing() {
    QFETCH(bool, portOpen);
    QFETCH(QString, key);
    QFETCH(QString, title);
    QFETCH(QString, textStart);
    m_ch->setPortOpen(portOpen);
    // Replaces the key stored by init. The result is checked because a failed save would leave the
    // good key in place and test the wrong thing.
    QVERIFY(clsSecretsFile(Secrets()).Save(clsSharcDspDownload::SecretsSection, clsSharcDspDownload::UnitKeyName, key));
    Run(Target::CaldrixDsp, File("image.ldr", HexText(Pattern(100))));
    QCOMPARE(Titles(), QStringList{title});
    QVERIFY2(m_dialogs->boxes[0].text.startsWith(textStart), qPrintable(m_dialogs->boxes[0].text));
    // Four digits are enough to catch a box that quotes even the first half of the stored key.
    QVERIFY(!m_dialogs->boxes[0].text.contains(Key.left(4)));
    QVERIFY(m_dialogs->secretPrompts.isEmpty());
    // No file box either: the port and the key are checked before a file is asked for.
    QVERIFY(m_dialogs->dialogTitles.isEmpty());
    QVERIFY(m_ch->sent.isEmpty());
  }

  // No key stored: the masked prompt asks for it; the entry goes to the
  // unit after "KEY" and is kept only when Save was ticked and the unit
  // took it.
  void anEnteredUnitKey_data() {
    QTest::addColumn<QString>("entry");  // "K": a made-up key; "K-7" its first seven digits; null: Cancel
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("taken");     // the unit's answer to the key
    QTest::addColumn<QString>("title");  // the only box
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("stored");
    const QString success = QStringLiteral("Caldrix DSP Download Success - Tessaline");
    const QString invalid = QStringLiteral("Caldrix DSP Download - Invalid Unit Key - Tessaline");
    QTest::newRow("taken, Save ticked") << "K" << true << true << success << true << true;
    QTest::newRow("taken, Save unticked") << "K" << false << true << success << true << false;
    // The download still succeeds after a refused key, but the key is not stored although Save was
    // ticked.
    QTest::newRow("refused, Save ticked") << "K" << true << false << success << true << false;
    QTest::newRow("seven digits") << "K-7" << true << true << invalid << false << false;
    QTest::newRow("a letter") << "xK-7" << true << true << invalid << false << false;
    QTest::newRow("a CR after the digits") << "K\r" << true << true << invalid << false << false;
    QTest::newRow("cancelled") << QString() << true << true << "" << false << false;
  }
  void anEnteredUnitKey() {
    QFETCH(QString, entry);
    QFETCH(bool, save);
    QFETCH(bool, taken);
    QFETCH(QString, title);
    QFETCH(bool, sent);
    QFETCH(bool, stored);
    const QString key = MadeUpOther(Key, "0123456789");
    QString typed = entry;
    if (!typed.isNull()) {
      // "K-7" has to go first; replacing "K" before it would leave the whole key followed by "-7".
      // The entry "xK-7" becomes a letter and seven digits, so its length of eight is right and
      // only the letter is wrong.
      typed.replace("K-7", key.left(7));
      typed.replace("K", key);
    }
    // With the key that init stored still in the file, no prompt would appear.
    QFile::remove(Secrets());
    if (!taken) m_unit->keyAnswer = QStringLiteral("\r\n?");
    m_dialogs->secretReplies << IDialogService::SecretReply{typed.isNull(), typed, save};
    Run(Target::CaldrixDsp, File("image.ldr", HexText(Pattern(100))));
    // An entry with a CR is asked for again (and that prompt is cancelled
    // here).
    QCOMPARE(m_dialogs->secretPrompts.size(), typed.contains('\r') ? 2 : 1);
    QCOMPARE(m_dialogs->secretPrompts[0].title,
             QString("Caldrix DSP Download - Enter Unit Key - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(m_dialogs->secretPrompts[0].label, QString("Unit Key:"));
    QCOMPARE(Titles(), title.isEmpty() ? QStringList() : QStringList{title});
    QCOMPARE(m_unit->lines, sent ? QStringList({"KEY" + key, ""}) : QStringList());
    QCOMPARE(m_ch->sent.isEmpty(), !sent);
    QCOMPARE(clsSecretsFile(Secrets()).Get(clsSharcDspDownload::SecretsSection, clsSharcDspDownload::UnitKeyName),
             stored ? key : QString());
    if (typed.isNull()) QVERIFY(LogHolds(QStringLiteral("Unit Key prompt cancelled")));
    // Seven digits rather than eight, so that the short entries are caught as well.
    QVERIFY(!LogHolds(key.left(7)));
    for (const auto& b : m_dialogs->boxes) QVERIFY(!b.text.contains(key.left(7)));
  }

  void cancelledOpenBoxIsSilent() {
    // Called without Run, so no file answer is scripted and the open box comes back as cancelled.
    m_dl->Download(Target::CaldrixDsp, m_cdl);
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(m_ch->sent.isEmpty());
  }

  void cancelInFirstPauseSendsNoKey() {
    // Fires on the byte that leaves VEXA mode, before any text line, so that byte must be the only
    // one ever sent.
    m_unit->onEsc = [this] { m_dl->ProgressWindow()->cmdCancel_Click(); };
    Run(Target::PyranceCompensatorDsp, File("image.ldr", HexText(Pattern(100))));
    QCOMPARE(m_ch->sent, QByteArray(1, char(ExitVexa)));
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(!m_dl->ProgressWindow()->isVisible());
  }

  void cancelDuringKeyStopsQuietly() {
    // The echo of the line still comes back; what is missing is the prompt after it, so the
    // download is left waiting when Cancel arrives.
    m_unit->keyAnswer.clear();  // the unit stays silent
    m_unit->onLine = [this](const QString&) { m_dl->ProgressWindow()->cmdCancel_Click(); };
    Run(Target::PyranceCompensatorDsp, File("image.ldr", HexText(Pattern(100))));
    QCOMPARE(m_unit->lines, QStringList{"KEY" + Key});
    QVERIFY(m_dialogs->boxes.isEmpty());
  }

  void cancelDuringLengthPutAborts() {
    m_unit->answerPut = false;
    m_unit->onPut = [this] { m_dl->ProgressWindow()->cmdCancel_Click(); };
    Run(Target::PyranceCompensatorFpga, File("image.mcs", HexText(Pattern(1000))));
    QCOMPARE(m_unit->puts.size(), 1);
    QVERIFY(!m_unit->afterPut.isEmpty());
    // The put is told to abort with ERR before anything else is sent, and the missing SOT shows
    // that neither a new frame nor the loader was started.
    QCOMPARE(m_unit->afterPut.first(), ERR);
    QVERIFY(!m_unit->afterPut.contains(SOT));
    QVERIFY(m_unit->received.isEmpty());
    QVERIFY(m_dialogs->boxes.isEmpty());
  }

  void cancelDuringLoaderAborts() {
    m_unit->answerBlocks = 1;
    m_unit->onBlock = [this] {
      // Block 2 is the one left unanswered, so Cancel comes while the download waits for its ACK.
      if (m_unit->blocks == 2) m_dl->ProgressWindow()->cmdCancel_Click();
    };
    Run(Target::PyranceCompensatorFpga, File("image.mcs", HexText(Pattern(1000))));
    QCOMPARE(m_unit->blocks, 2);
    QVERIFY(!m_unit->done);
    QCOMPARE(m_ch->writes.last(), QByteArray(1, char(ERR)));
    QVERIFY(m_dialogs->boxes.isEmpty());
  }

  void silentLoaderEndsWithDataBox() {
    // Nobody presses Cancel here, so the download has to give up by its own time-out when block 2
    // gets no answer.
    m_unit->answerBlocks = 1;
    Run(Target::PyranceCompensatorDsp, File("image.ldr", HexText(Pattern(1000))));
    QCOMPARE(Titles(), QStringList{"Pyrance Compensator DSP Download Error - Tessaline"});
    QVERIFY(m_dialogs->boxes[0].text.startsWith("There was an error sending the download data to the unit."));
  }

  void refusedPutEndsWithRequestBox() {
    m_unit->answerPut = false;
    // Runs after the skipped ACKs, so ERR is the unit's only answer. The box must then blame the
    // request, not the data as in silentLoaderEndsWithDataBox.
    m_unit->onPut = [this] { m_ch->rx.append(char(ERR)); };
    Run(Target::PyranceCompensatorDsp, File("image.ldr", HexText(Pattern(100))));
    QCOMPARE(Titles(), QStringList{"Pyrance Compensator DSP Download Error - Tessaline"});
    QVERIFY(m_dialogs->boxes[0].text.startsWith("There was an error sending the download request to the unit."));
    QVERIFY(m_unit->received.isEmpty());
  }
};

// The progress window needs a GUI application object, which this macro creates.
QTEST_MAIN(tst_clsSharcDspDownload)
#include "tst_clsSharcDspDownload.moc"
