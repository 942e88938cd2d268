// The block loader over a fake channel with the test clock. Two small
// scripted units play the unit's side of uploads and downloads.
#include "common/modClock.h"
#include "protocols/clsVexaHostLoader.h"
#include "protocols/modVexa.h"
#include "tests/protocols/FakeChannel.h"

#include <QtTest>

using namespace modVexa;

namespace {
// Since 37 is odd, the 256 values of one full block are all different, so a full block holds each
// byte value once, control values included. The i >> 8 term shifts each following block by one:
// byte 0 is 0 with seed 0 and byte 256 is 1. Swapped or repeated blocks therefore show up in a
// comparison.
QByteArray Pattern(int n, int seed = 0) {
  QByteArray a(n, '\0');
  for (int i = 0; i < n; ++i) a[i] = char((i * 37 + seed + (i >> 8)) & 0xFF);
  return a;
}
QByteArray One(quint8 b) { return QByteArray(1, char(b)); }
}  // namespace

// One loader wired to a fake channel, with its signals recorded in the order they arrive. The
// channel is declared before the loader so that it outlives it, because the loader writes ERR to
// its channel when it is destroyed.
struct LoaderRig {
  clsTestClock clock;
  FakeChannel ch;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsVexaHostLoader loader;
  QList<bool> downloads;
  QList<QPair<bool, QByteArray>> uploads;
  LoaderRig() {
    loader.setIOChannelObj(&ch);
    loader.setErrorLogObj(log);
    // These recorders are connected before any handler a test adds, and Qt calls handlers in
    // connection order, so a test's own handler runs after the result has been recorded.
    QObject::connect(&loader, &clsVexaHostLoader::DownloadFinished, [this](bool ok) { downloads.append(ok); });
    QObject::connect(&loader, &clsVexaHostLoader::UploadFinished,
                     [this](bool ok, const QByteArray& d) { uploads.append({ok, d}); });
  }
  bool Logged(const QString& t) const { return log->GetErrorLog().contains(t); }
  // Counts only writes that are exactly one byte long. A control value that occurs inside a longer
  // write, such as block data, does not count.
  int Sent(quint8 b) const {
    int n = 0;
    for (const QByteArray& w : ch.writes)
      if (w.size() == 1 && quint8(w[0]) == b) ++n;
    return n;
  }
  // Time moves only through the test clock, so a wait of 10 s costs no real time and a limit can
  // be checked to the millisecond.
  void RunFor(int ms) { clock.Advance(ms); }
};

// The unit's side of an upload: answers what the loader sends.
struct UploadUnit {
  QByteArray image;
  int badChecksums = 0;     // the first n blocks go out with a wrong checksum
  bool secondEot = true;    // after a last full block, EOT again
  int extraBlocks = 0;      // blocks beyond the image (a unit that sends too much)
  QByteArray betweenBlocks; // stray bytes sent before each SOB but the first
  // pos moves only when the loader acknowledges a block, so a refused block is sent again from the
  // same place. blocksSent counts every sending, resends included, and that is what badChecksums
  // is compared with.
  int pos = 0, eots = 0, blocksSent = 0;
  bool lastFull = false;
  FakeChannel* ch = nullptr;
  void Attach(FakeChannel& c) {
    ch = &c;
    // Only the first byte of a write is looked at, which is enough because the loader sends single
    // control bytes during an upload.
    c.OnSend = [this](const QByteArray& b) { OnByte(quint8(b[0])); };
  }
  QByteArray Block() const {
    if (pos >= image.size()) return Pattern(256, 99);  // an unannounced block
    return image.mid(pos, 256);
  }
  // Puts a whole block on the line: stuffed data, stuffed checksum, then a bare EOB. The checksum
  // is taken over the plain data, and it is stuffed as well because its value may happen to equal
  // a control byte.
  void SendBlock() {
    const QByteArray data = Block();
    QByteArray wire;
    for (char c : data) AppendStuffed(wire, quint8(c));
    quint8 cs = Checksum(data);
    // The checksum is spoilt before stuffing, so the block stays well formed and only the checksum
    // comparison can reject it. The quint8 cast wraps 255 to 0.
    if (blocksSent < badChecksums) cs = quint8(cs + 1);
    AppendStuffed(wire, cs);
    wire.append(char(EOB));
    ++blocksSent;
    ch->rx.append(wire);
  }
  bool More() const { return pos < image.size() || extraBlocks > 0; }
  // Answers the loader's control bytes. For 300 bytes the unit sends SOT, SOB, 256 bytes, SOB, 44
  // bytes and EOT, each step released by the loader's echo or ACK of the one before.
  void OnByte(quint8 b) {
    switch (b) {
      case ACK:
        // The loader opens an upload with an ACK, and the same byte later accepts a block. The
        // number of writes tells them apart, so this holds only for the first transfer on a
        // channel.
        if (ch->writes.size() == 1) {  // the loader's "ready"
          ch->rx.append(char(SOT));
          return;
        }
        if (pos < image.size()) {
          // lastFull has to be taken before pos moves, because Block() reads from pos. After a
          // 512-byte image it is true; after 300 bytes the last block holds 44 and it is false.
          lastFull = Block().size() == 256;
          pos += Block().size();
        } else {
          // The image is used up, so this ACK was for an unannounced block. lastFull keeps the
          // value of the last image block.
          --extraBlocks;
        }
        if (More()) {
          // The first SOB is sent from the SOT case below, so stray bytes can only come ahead of
          // later blocks.
          ch->rx.append(betweenBlocks);
          ch->rx.append(char(SOB));
        } else {
          ch->rx.append(char(EOT));
        }
        return;
      case SOT: ch->rx.append(char(SOB)); return;
      case SOB: SendBlock(); return;
      // A refused block starts over with SOB. pos has not moved, so the loader's echo brings the
      // same data again.
      case NACK: ch->rx.append(char(SOB)); return;
      case EOT:
        // Only the first EOT echo can bring a second EOT. The echo of that second one gets no
        // answer, which ends the exchange.
        if (++eots == 1 && lastFull && secondEot) ch->rx.append(char(EOT));
        return;
      default: return;
    }
  }
};

// The unit's side of a download: echoes, checks every block, records data.
struct DownloadUnit {
  int nacks = 0;    // NACK the first n blocks
  int corrupt = 0;  // the line flips a bit in the first n blocks that arrive
  QByteArray received;
  // Stuffed length of each block that arrived, checksum included and EOB left out. Refused blocks
  // are listed too, so its size is the number of blocks sent with resends.
  QList<int> blockWireSizes;
  QByteArray wire;
  bool inBlock = false;
  int blocksSeen = 0;
  FakeChannel* ch = nullptr;
  void Attach(FakeChannel& c) {
    ch = &c;
    c.OnSend = [this](const QByteArray& b) {
      // Between SOB and a lone EOB write, everything is block content and is stored still stuffed.
      // Without this test a data write that began with a control value would be taken as a
      // command.
      if (inBlock && !(b.size() == 1 && quint8(b[0]) == EOB)) {
        wire.append(b);
        return;
      }
      switch (quint8(b[0])) {
        case SOT: ch->rx.append(char(SOT)); break;
        case SOB:
          ch->rx.append(char(SOB));
          inBlock = true;
          wire.clear();
          break;
        case EOB: {
          inBlock = false;
          blockWireSizes.append(wire.size());
          if (corrupt > 0 && !wire.isEmpty()) {
            --corrupt;
            // Flipping one bit of the first wire byte imitates line noise. With Pattern(257, 3)
            // the first byte turns from 0x03 into 0x01, so the block still unstuffs but its
            // checksum no longer fits.
            wire[0] = char(quint8(wire[0]) ^ 0x02);
          }
          QByteArray data;
          const bool ok = UnstuffWithChecksum(wire, data) && data.size() <= 256;
          // The && leaves blocksSeen alone for a block that failed its check, so nacks counts only
          // good blocks that are refused anyway. With nacks = 1 the first good block compares 0 >=
          // 1 and is refused, the next compares 1 >= 1 and is taken.
          if (ok && blocksSeen++ >= nacks) {
            received.append(data);
            ch->rx.append(char(ACK));
          } else {
            ch->rx.append(char(NACK));
          }
          break;
        }
        case EOT: ch->rx.append(char(EOT)); break;
        default: break;
      }
    };
  }
};

namespace {
// A transfer of ten bytes whose unit plays its part until the loader's n-th
// send of the trigger byte, where OnTrigger runs: returning true lets the
// unit go on, false silences it for the rest of the transfer.
struct TriggeredTransfer {
  LoaderRig r;
  DownloadUnit downUnit;
  UploadUnit upUnit;
  bool download;
  int seen = 0;
  bool triggered = false;
  bool muted = false;
  // Must be set before Start(). An upload sends its first ACK from within Upload(), so a trigger
  // on that byte fires while Start() is still running.
  std::function<bool()> OnTrigger;
  TriggeredTransfer(bool isDownload, int trigger, int triggerCount) : download(isDownload) {
    upUnit.image = Pattern(10);
    if (download)
      downUnit.Attach(r.ch);
    else
      upUnit.Attach(r.ch);
    // The unit's handler is copied before it is replaced, so the wrapper below can look at every
    // write first and then pass it on.
    const auto unitSide = r.ch.OnSend;
    r.ch.OnSend = [=, this](const QByteArray& b) {
      // seen goes up only for single-byte writes of the trigger value, and triggered makes the
      // hook run once. The hook runs before the unit answers, so bytes it queues lie ahead of that
      // answer.
      if (!triggered && b.size() == 1 && quint8(b[0]) == trigger && ++seen == triggerCount) {
        triggered = true;
        muted = !OnTrigger();
      }
      if (!muted) unitSide(b);
    };
  }
  // Returns false if the loader refuses the transfer. A download also needs the unit's opening
  // ACK, which DownloadUnit does not send by itself; an upload is opened by the loader.
  bool Start() {
    if (!(download ? r.loader.Download(Pattern(10)) : r.loader.Upload(10))) return false;
    if (download) r.ch.Feed(One(ACK));
    return true;
  }
  // True only for exactly one Finished signal, so a transfer that reports its end twice does not
  // pass.
  bool Finished() const { return r.uploads.size() + r.downloads.size() == 1; }
  // value(0) gives a default of false when nothing has been recorded, so an unfinished transfer
  // counts as not succeeded.
  bool Succeeded() const { return download ? r.downloads.value(0) : r.uploads.value(0).first; }
};
}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. The tests build
// their own rig, so no loader state passes from one to the next.
class tst_clsVexaHostLoader : public QObject {
  Q_OBJECT
 private slots:
  // The sizes lie around the 256-byte limit: 256 fits one block, 257 needs a second block for one
  // byte, and 512 must not bring an empty third one. 1000 is three full blocks and 232 bytes.
  void downloadCutsBlocks_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blocks");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("255") << 255 << 1;
    QTest::newRow("256") << 256 << 1;
    QTest::newRow("257") << 257 << 2;
    QTest::newRow("512") << 512 << 2;
    QTest::newRow("1000") << 1000 << 4;
  }
  void downloadCutsBlocks() {
    QFETCH(int, size);
    QFETCH(int, blocks);
    LoaderRig r;
    DownloadUnit unit;
    unit.Attach(r.ch);
    const QByteArray image = Pattern(size);
    QVERIFY(r.loader.Download(image));
    QVERIFY(r.ch.writes.isEmpty());  // the unit speaks first
    r.ch.Feed(One(ACK));
    r.RunFor(200);
    QCOMPARE(r.downloads, QList<bool>{true});
    QCOMPARE(unit.received, image);
    QCOMPARE(unit.blockWireSizes.size(), blocks);
    QCOMPARE(r.loader.DownloadBlocksSent(), blocks);
    QCOMPARE(r.loader.DownloadBytesSent(), size);
    QCOMPARE(r.loader.DownloadPercentDone(), qint16(100));
    QVERIFY(!r.loader.Loading());
    // A finished transfer must leave no timer running, or the idle loader would go on ticking.
    QCOMPARE(r.clock.RunningTimers(), 0);
  }

  void downloadProgressRunsOneBlockAhead() {
    LoaderRig r;
    DownloadUnit unit;
    unit.Attach(r.ch);
    QList<int> seen;
    QObject::connect(&r.loader, &clsVexaHostLoader::DownloadFinished, [] {});
    QVERIFY(r.loader.Download(Pattern(257)));
    QCOMPARE(r.loader.DownloadPercentDone(), qint16(0));
    r.ch.Feed(One(ACK));
    // The loop is bounded so that a stuck transfer fails the comparison below instead of hanging.
    // One tick at a time makes each value of the percentage visible.
    for (int i = 0; i < 100 && r.downloads.isEmpty(); ++i) {
      r.clock.Advance(1);
      if (seen.isEmpty() || seen.last() != r.loader.DownloadPercentDone()) seen.append(r.loader.DownloadPercentDone());
      // Progress counts blocks, not bytes: 257 bytes make two blocks, so the first one gives 50
      // although 256 of the 257 bytes have been sent.
      if (r.loader.DownloadPercentDone() == 50) QCOMPARE(r.loader.DownloadBytesSent(), 256);
    }
    QCOMPARE(seen, (QList<int>{0, 50, 100}));
    QCOMPARE(r.loader.DownloadBytesSent(), 257);
  }

  void fullyStuffedBlockIs513Bytes() {
    LoaderRig r;
    DownloadUnit unit;
    unit.Attach(r.ch);
    QByteArray image;
    // Cycles through the nine odd values from 0x8F to 0x9F, each of which needs stuffing. 256
    // bytes become 512 on the wire, and one unstuffed checksum byte makes 513.
    for (int i = 0; i < 256; ++i) image.append(char(0x8F + 2 * (i % 9)));
    QVERIFY(r.loader.Download(image));
    r.ch.Feed(One(ACK));
    r.RunFor(50);
    QCOMPARE(r.downloads, QList<bool>{true});
    QCOMPARE(unit.blockWireSizes, QList<int>{513});
    QCOMPARE(unit.received, image);
    // Guards the expected 513: the stuffed values are odd, so an even checksum goes out as one
    // byte. An odd one could have needed two.
    QVERIFY(Checksum(image) % 2 == 0);
  }

  void threeNacksFailTheDownload() {
    LoaderRig r;
    DownloadUnit unit;
    // Far more refusals than the loader has tries, so the loader's own limit ends the transfer.
    // The block goes out three times in all, the first sending and two resends, followed by one
    // ERR.
    unit.nacks = 100;
    unit.Attach(r.ch);
    QVERIFY(r.loader.Download(Pattern(10)));
    r.ch.Feed(One(ACK));
    r.RunFor(100);
    QCOMPARE(r.downloads, QList<bool>{false});
    QCOMPARE(unit.blockWireSizes.size(), 3);
    QCOMPARE(r.Sent(ERR), 1);
    QVERIFY(r.Logged("clsVexaLoader: DownloadWaitForEOBACK - NACK Received"));
    QVERIFY(r.Logged("clsVexaLoader: DownloadSendSOB - Max Resend Block Count Reached"));
    QVERIFY(!r.loader.Loading());
  }

  // A block spoilt on the line fails the unit's checksum check; the unit
  // refuses it and the resent block is taken.
  void badChecksumThenAcceptedResendDownload() {
    LoaderRig r;
    DownloadUnit unit;
    unit.corrupt = 1;
    unit.Attach(r.ch);
    const QByteArray image = Pattern(257, 3);
    QVERIFY(r.loader.Download(image));
    r.ch.Feed(One(ACK));
    r.RunFor(100);
    QCOMPARE(r.downloads, QList<bool>{true});
    // 257 bytes are two blocks, and the spoilt first one is sent twice, which makes three on the
    // wire. DownloadBlocksSent() below stays at 2 because a resend is not a new block.
    QCOMPARE(unit.blockWireSizes.size(), 3);
    QCOMPARE(unit.received, image);
    QVERIFY(r.Logged("clsVexaLoader: DownloadWaitForEOBACK - NACK Received"));
    QCOMPARE(r.loader.DownloadBlocksSent(), 2);
  }

  // Unlike the spoilt block above, the refused one here is intact. The unit records data only when
  // it acknowledges, so received would hold extra bytes if the loader resent a block that had been
  // taken.
  void nackThenAcceptedResend() {
    LoaderRig r;
    DownloadUnit unit;
    unit.nacks = 1;
    unit.Attach(r.ch);
    QVERIFY(r.loader.Download(Pattern(300)));
    r.ch.Feed(One(ACK));
    r.RunFor(100);
    QCOMPARE(r.downloads, QList<bool>{true});
    QCOMPARE(unit.blockWireSizes.size(), 3);
    QCOMPARE(unit.received, Pattern(300));
  }

  void noFirstAckTimesOut() {
    LoaderRig r;
    QVERIFY(r.loader.Download(Pattern(10)));
    r.RunFor(3000);  // exactly RetryTimeout: not yet
    QVERIFY(r.downloads.isEmpty());
    r.RunFor(2);
    QCOMPARE(r.downloads, QList<bool>{false});
    QVERIFY(r.Logged("clsVexaLoader: DownloadWaitForACK - Timed Out"));
    // Nothing but the closing ERR, 0x91, was sent. The loader stays quiet until the unit's first
    // ACK.
    QCOMPARE(r.ch.sent.toHex(), QByteArray("91"));
  }

  // Before the transfer has begun a wrong byte is fatal, with no wait for the 3 s to run out. 0x41
  // is logged in decimal, as 65.
  void firstByteOtherThanAckFailsAtOnce() {
    LoaderRig r;
    QVERIFY(r.loader.Download(Pattern(10)));
    r.ch.Feed(One(0x41));
    r.RunFor(2);
    QCOMPARE(r.downloads, QList<bool>{false});
    QVERIFY(r.Logged("clsVexaLoader: DownloadWaitForACK - Unknown Byte: 65"));
  }

  void silentEchoesAreResentThenFail() {
    LoaderRig r;
    QVERIFY(r.loader.Download(Pattern(10)));
    r.ch.Feed(One(ACK));
    r.RunFor(20000);
    QCOMPARE(r.downloads, QList<bool>{false});
    // The first SOT and two resends, each left without an echo. The 20 s above leave room for all
    // of these waits.
    QCOMPARE(r.Sent(SOT), 3);
    QVERIFY(r.Logged("clsVexaLoader: DownloadWaitForSOT - Timed Out"));
    QVERIFY(r.Logged("clsVexaLoader: DownloadSendSOT - Max Resend Byte Count Reached"));
  }

  void emptyDownloadIsRefused() {
    LoaderRig r;
    QVERIFY(!r.loader.Download(QByteArray()));
    QVERIFY(!r.loader.Loading());
    QCOMPARE(r.loader.DownloadPercentDone(), qint16(0));
    QVERIFY(r.Logged("clsVexaLoader: Download - No Bytes To Download"));
  }

  // eotEchoes is 2 when the size is a multiple of 256, because the unit then sends EOT twice and
  // the loader echoes both. Other sizes end with a short block and one EOT.
  void uploads_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("eotEchoes");
    QTest::newRow("300: 256 + 44") << 300 << 2 << 1;
    QTest::newRow("512 ends on a full block") << 512 << 2 << 2;
    QTest::newRow("256") << 256 << 1 << 2;
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("stuffing bytes") << 700 << 3 << 1;
  }
  void uploads() {
    QFETCH(int, size);
    QFETCH(int, blocks);
    QFETCH(int, eotEchoes);
    LoaderRig r;
    UploadUnit unit;
    // With this seed the image starts with 0x8F, a value that needs stuffing, so even the one-byte
    // row tests unstuffing.
    unit.image = Pattern(size, 0x8F);
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(size));
    QCOMPARE(r.ch.writes.first(), One(ACK));
    r.RunFor(100);
    QCOMPARE(r.uploads.size(), 1);
    QVERIFY(r.uploads[0].first);
    QCOMPARE(r.uploads[0].second, unit.image);
    QCOMPARE(r.loader.UploadBlocksReceived(), blocks);
    QCOMPARE(r.loader.UploadPercentDone(), qint16(100));
    QCOMPARE(r.Sent(EOT), eotEchoes);
    QCOMPARE(r.Sent(SOT), 1);
    // One SOB echo per block shows that no block had to be sent twice.
    QCOMPARE(r.Sent(SOB), blocks);
    QVERIFY(!r.loader.Loading());
  }

  // A unit that sends EOT only once after a last full block leaves the
  // loader waiting for the second EOT until its 10 s wait runs out.
  void fullLastBlockWithASingleEotTimesOut() {
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(512);
    unit.secondEot = false;
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(512));
    r.RunFor(100);
    QVERIFY(r.uploads.isEmpty());
    // 15 is the wait for an EOT. All data has arrived by now, but the upload is not reported until
    // the closing EOT comes.
    QCOMPARE(r.loader.State(), 15);
    r.RunFor(10000);
    QCOMPARE(r.uploads.size(), 1);
    QVERIFY(!r.uploads[0].first);
    QVERIFY(r.Logged("clsVexaLoader: UploadWaitForEOT - Timed Out"));
  }

  void uploadProgress() {
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(300);
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(300));
    QList<int> seen{r.loader.UploadPercentDone()};
    for (int i = 0; i < 100 && r.uploads.isEmpty(); ++i) {
      r.clock.Advance(1);
      if (seen.last() != r.loader.UploadPercentDone()) seen.append(r.loader.UploadPercentDone());
    }
    // The steps follow blocks, not bytes: 256 of 300 bytes would be 85 percent, yet one block of
    // two gives 50.
    QCOMPARE(seen, (QList<int>{0, 50, 100}));
  }

  // Eight blocks: every odd eighth is a half, rounded to the even neighbour.
  void progressRoundsHalvesToEven() {
    LoaderRig r;
    UploadUnit unit;
    // 2038 bytes fill seven blocks and 246 bytes of the eighth. One block is worth 12.5 percent,
    // so 12.5 becomes 12 and 37.5 becomes 38, then 62.5 becomes 62 and 87.5 becomes 88.
    unit.image = Pattern(8 * 256 - 10);
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(qint32(unit.image.size())));
    QList<int> seen{r.loader.UploadPercentDone()};
    for (int i = 0; i < 200 && r.uploads.isEmpty(); ++i) {
      r.clock.Advance(1);
      if (seen.last() != r.loader.UploadPercentDone()) seen.append(r.loader.UploadPercentDone());
    }
    QCOMPARE(seen, (QList<int>{0, 12, 25, 38, 50, 62, 75, 88, 100}));
  }

  // A unit that gets the first block right only after some refusals: up to
  // the block's resend limit the upload goes through, one refusal more
  // fails it.
  void badChecksumThenAcceptedResend_data() {
    QTest::addColumn<int>("badChecksums");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("nacks");
    QTest::newRow("one refusal") << 1 << true << 1;
    QTest::newRow("three refusals") << 3 << true << 3;
    // The fourth bad block is answered with ERR instead of another NACK, so the count stays at 3.
    // An upload block thus gets four tries, where a download block gets three.
    QTest::newRow("four refusals") << 4 << false << 3;
  }
  void badChecksumThenAcceptedResend() {
    QFETCH(int, badChecksums);
    QFETCH(bool, succeeds);
    QFETCH(int, nacks);
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(300);
    unit.badChecksums = badChecksums;
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(300));
    r.RunFor(200);
    QCOMPARE(r.uploads.size(), 1);
    QCOMPARE(r.uploads[0].first, succeeds);
    QCOMPARE(r.Sent(NACK), nacks);
    QCOMPARE(r.Sent(ERR), succeeds ? 0 : 1);
    if (succeeds) QCOMPARE(r.uploads[0].second, unit.image);
    // The log calls the checksum that came over the line the expected one, and the unit sent it
    // one too high. The cast wraps in the same way as in SendBlock().
    const quint8 good = Checksum(unit.image.left(256));
    QVERIFY(r.Logged(QStringLiteral("clsVexaLoader: UploadCheckBlock - Bad Checksum Or Size, Expected Checksum: %1, "
                                    "Calculated Checksum: %2")
                         .arg(quint8(good + 1))
                         .arg(good)));
    QCOMPARE(r.Logged(QStringLiteral("clsVexaLoader: UploadCheckBlock - Max NACK Count Reached")), !succeeds);
  }

  void strayBytesBetweenBlocksAreDropped() {
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(600);
    // The length is given explicitly, so exactly these three bytes are sent. 600 bytes make three
    // blocks, so they arrive twice, where the loader is waiting for SOB.
    unit.betweenBlocks = QByteArray("\x01\x02\x41", 3);
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(600));
    r.RunFor(100);
    QCOMPARE(r.uploads.size(), 1);
    QVERIFY(r.uploads[0].first);
    QCOMPARE(r.uploads[0].second, unit.image);
  }

  // In the first row two blocks are due, but the second should hold 44 bytes and brings 256. In
  // the other rows a whole block comes on top of the announced ones.
  void unitSendingMoreBlocksThanAnnouncedFails_data() {
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("imageSize");  // blocks of the image, then one unannounced full block
    QTest::addColumn<int>("accepted");
    QTest::newRow("300 announced, 256 + 256 sent") << 300 << 256 << 256;
    QTest::newRow("256 announced, 256 + 256 sent") << 256 << 256 << 256;
    QTest::newRow("512 announced, 3 x 256 sent") << 512 << 512 << 512;
  }
  void unitSendingMoreBlocksThanAnnouncedFails() {
    QFETCH(int, announced);
    QFETCH(int, imageSize);
    QFETCH(int, accepted);
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(imageSize);
    unit.extraBlocks = 1;
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(announced));
    r.RunFor(100);
    QCOMPARE(r.uploads.size(), 1);
    QVERIFY(!r.uploads[0].first);
    // A failed upload still hands over the blocks accepted before the failure. The surplus block
    // is left out of the data, though the log counts it as received.
    QCOMPARE(r.uploads[0].second, unit.image.left(accepted));
    QVERIFY2(r.Logged(QStringLiteral("clsVexaLoader: tmrVexaLoad_Tick - More Upload Data Than Expected, Expected: %1, "
                                     "Received: %2")
                          .arg(announced)
                          .arg(imageSize + 256)),
             qPrintable(r.log->GetErrorLog()));
    QCOMPARE(r.Sent(ERR), 1);
    QVERIFY(!r.loader.Loading());
  }

  // Damage that may be line noise gets a NACK and another try. An empty block, or an EOT inside a
  // block, ends the upload at once with ERR.
  void malformedBlocks_data() {
    QTest::addColumn<QByteArray>("block");  // what follows the SOB echo
    QTest::addColumn<bool>("failsAtOnce");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("EOB straight after SOB") << One(EOB) << true << "clsVexaLoader: tmrVexaLoad_Tick - Empty Block Received";
    QTest::newRow("control byte inside") << QByteArray("\x01\x95\x02", 3) << false
                                         << "clsVexaLoader: UploadReceiveBlock - Bad Stuff: 149";
    QTest::newRow("EOT inside") << QByteArray("\x01\x9B", 2) << true
                                << "clsVexaLoader: UploadReceiveBlock - EOT or ERR Received: 155";
    // A block holds at most 256 data bytes and a checksum, 257 after unstuffing. The 258th byte is
    // one too many, so it is refused without waiting for an EOB.
    QTest::newRow("258 bytes") << QByteArray(258, 'A') << false << "clsVexaLoader: UploadReceiveBlock - To Many Bytes: 258";
  }
  void malformedBlocks() {
    QFETCH(QByteArray, block);
    QFETCH(bool, failsAtOnce);
    QFETCH(QString, logLine);
    LoaderRig r;
    QVERIFY(r.loader.Upload(10));
    // The test plays the unit by hand here. It lets the clock run after each byte so that the
    // loader takes it and moves on, until state 13, receiving a block.
    r.ch.Feed(One(SOT));
    r.RunFor(2);
    r.ch.Feed(One(SOB));
    r.RunFor(2);
    QCOMPARE(r.loader.State(), 13);
    r.ch.Feed(block);
    r.RunFor(3);
    QVERIFY2(r.Logged(logLine), qPrintable(r.log->GetErrorLog()));
    if (failsAtOnce) {
      QCOMPARE(r.uploads.size(), 1);
      QVERIFY(!r.uploads[0].first);
      QCOMPARE(r.Sent(ERR), 1);
    } else {
      QVERIFY(r.uploads.isEmpty());
      QCOMPARE(r.Sent(NACK), 1);
      // State 12 is the wait for SOB: after its NACK the loader expects the block from the start.
      QCOMPARE(r.loader.State(), 12);
    }
  }

  void eobWhereSobWasDueIsNacked() {
    LoaderRig r;
    QVERIFY(r.loader.Upload(10));
    r.ch.Feed(Hex("9D"));
    r.RunFor(2);
    r.ch.Feed(One(EOB));
    r.RunFor(2);
    QVERIFY(r.Logged("clsVexaLoader: UploadWaitForSOB - EOB Received"));
    QCOMPARE(r.Sent(NACK), 1);
    QVERIFY(r.loader.Loading());
  }

  // A line that repeats a few bytes, one every tick, cannot hold an upload
  // wait open: every NACK counts against the block, whatever caused it, up
  // to the block's resend limit, and escapes alone carry no data, so they do
  // not restart the block's 10 s. Either way the upload fails, with ERR to
  // the unit.
  void repeatedByteCannotHoldAnUploadWait_data() {
    QTest::addColumn<QByteArray>("bytes");  // sent in turn, one a tick
    QTest::addColumn<bool>("inBlock");      // after the SOB echo
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("nacks");
    QTest::addColumn<int>("withinMs");
    // A complete small block whose checksum is one too high. It is played byte by byte and over
    // again, so each round ends in a refusal.
    const QByteArray two("AB");
    QByteArray badBlock = One(SOB);
    for (char c : two) AppendStuffed(badBlock, quint8(c));
    AppendStuffed(badBlock, quint8(Checksum(two) + 1));
    badBlock.append(char(EOB));
    QByteArray longBlock = One(SOB) + QByteArray(258, 'A');
    QTest::newRow("EOB while SOB is due") << One(EOB) << false << "UploadWaitForSOB - Max NACK Count Reached" << 3
                                          << 10;
    // Lone escapes cause no NACK, so the 10 s of the block have to end this one. The extra 100 ms
    // are slack.
    QTest::newRow("escapes inside a block") << One(0x9F) << true << "UploadReceiveBlock - Timed Out" << 0 << 10100;
    // The first SOB opens a block and the second is an illegal byte inside it, so a round takes
    // only two ticks. Three rounds are refused and the fourth fails.
    QTest::newRow("SOB repeated") << One(SOB) << false << "UploadReceiveBlock - Max NACK Count Reached" << 3 << 20;
    QTest::newRow("SOB and ACK in turn") << (One(SOB) + One(ACK)) << false
                                         << "UploadReceiveBlock - Max NACK Count Reached" << 3 << 20;
    QTest::newRow("every block with a bad checksum") << badBlock << false << "UploadCheckBlock - Max NACK Count Reached"
                                                     << 3 << 100;
    QTest::newRow("every block too long") << longBlock << false << "UploadReceiveBlock - Max NACK Count Reached" << 3
                                          << 2000;
  }
  void repeatedByteCannotHoldAnUploadWait() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, inBlock);
    QFETCH(QString, line);
    QFETCH(int, nacks);
    QFETCH(int, withinMs);
    LoaderRig r;
    QVERIFY(r.loader.Upload(10));
    r.ch.Feed(One(SOT));
    r.RunFor(2);
    if (inBlock) {
      r.ch.Feed(One(SOB));
      r.RunFor(2);
    }
    int ms = 0;
    // One byte a tick, starting over when the row's bytes run out. The bound keeps an endless wait
    // from hanging the test, and ms is checked against the row's limit afterwards.
    for (; ms < 200000 && r.loader.Loading(); ++ms) {
      r.ch.Feed(bytes.mid(ms % bytes.size(), 1));
      r.clock.Advance(1);
    }
    QVERIFY2(r.uploads.size() == 1, qPrintable(QString::number(r.loader.State()) + r.log->GetErrorLog().left(2000)));
    QVERIFY(!r.uploads.first().first);
    QVERIFY2(r.Logged("clsVexaLoader: " + line), qPrintable(r.log->GetErrorLog().left(2000)));
    QVERIFY2(ms <= withinMs, qPrintable(QString::number(ms)));
    QCOMPARE(r.Sent(NACK), nacks);
    QCOMPARE(r.Sent(ERR), 1);
  }

  // The same lines during a download, after the unit's ACK and SOT echo:
  // every way back to a block's SOB counts against a resend limit, so the
  // download fails, with ERR to the unit.
  void repeatedByteCannotHoldADownload_data() {
    QTest::addColumn<QByteArray>("bytes");  // sent in turn, one a tick
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("withinMs");
    const QString blocks = QStringLiteral("DownloadSendSOB - Max Resend Block Count Reached");
    const QString sobs = QStringLiteral("DownloadSendSOB - Max Resend Byte Count Reached");
    // Room for nine waits of 3 s with 100 ms of slack each, 27900 ms in all. The SOB echo is
    // accepted each time and the block goes out, but no ACK follows.
    QTest::newRow("SOB repeated") << One(SOB) << blocks << 3 * 3 * 3100;
    QTest::newRow("NACK repeated") << One(NACK) << sobs << 20;
    // The SOB lets the block go out and the NACK refuses it at once, so the block limit is reached
    // without any time-out.
    QTest::newRow("SOB and NACK in turn") << (One(SOB) + One(NACK)) << blocks << 40;
    QTest::newRow("ACK repeated") << One(ACK) << sobs << 3 * 3100;
  }
  void repeatedByteCannotHoldADownload() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    QFETCH(int, withinMs);
    LoaderRig r;
    QVERIFY(r.loader.Download(Pattern(10)));
    r.ch.Feed(One(ACK));
    r.RunFor(2);
    r.ch.Feed(One(SOT));
    r.RunFor(2);
    // State 4 follows the SOT echo: the loader now waits for the unit to echo SOB, and the noise
    // starts from here.
    QCOMPARE(r.loader.State(), 4);
    int ms = 0;
    for (; ms < 200000 && r.loader.Loading(); ++ms) {
      r.ch.Feed(bytes.mid(ms % bytes.size(), 1));
      r.clock.Advance(1);
    }
    QCOMPARE(r.downloads, QList<bool>{false});
    QVERIFY2(r.Logged("clsVexaLoader: " + line), qPrintable(r.log->GetErrorLog().left(2000)));
    QVERIFY2(ms <= withinMs, qPrintable(QString::number(ms)));
    QCOMPARE(r.Sent(ERR), 1);
  }

  // The EOB count starts again with every block accepted.
  void eobNacksCountPerBlock() {
    LoaderRig r;
    QVERIFY(r.loader.Upload(300));
    r.ch.Feed(One(SOT));
    r.RunFor(2);
    // Each EOB gets ticks of its own, so it is answered with its own NACK instead of being taken
    // together with the next.
    auto eobs = [&](int n) {
      for (int i = 0; i < n; ++i) {
        r.ch.Feed(One(EOB));
        r.RunFor(2);
      }
    };
    // Three NACKs use up the first block's limit without passing it. The good block sent next must
    // still be taken, and it must clear the count.
    eobs(3);
    const QByteArray data = Pattern(256);
    QByteArray wire = One(SOB);
    for (char c : data) AppendStuffed(wire, quint8(c));
    AppendStuffed(wire, Checksum(data));
    wire.append(char(EOB));
    r.ch.Feed(wire);
    r.RunFor(5);
    QCOMPARE(r.loader.UploadBlocksReceived(), 1);
    eobs(3);
    QVERIFY(r.loader.Loading());
    QCOMPARE(r.Sent(NACK), 6);
    // The fourth EOB since the accepted block and the seventh overall. Without the fresh count the
    // upload would have failed at the fourth overall.
    eobs(1);
    QVERIFY(!r.loader.Loading());
    QVERIFY(r.Logged("clsVexaLoader: UploadWaitForSOB - Max NACK Count Reached"));
  }

  void cancelLoad_data() {
    QTest::addColumn<bool>("fire");
    QTest::newRow("without event") << false;
    QTest::newRow("with event") << true;
  }

  void cancelDownload_data() { cancelLoad_data(); }
  void cancelDownload() {
    QFETCH(bool, fire);
    LoaderRig r;
    DownloadUnit unit;
    unit.Attach(r.ch);
    QVERIFY(r.loader.Download(Pattern(600)));
    r.ch.Feed(One(ACK));
    // Stops in the middle of the transfer: 600 bytes are three blocks, and the cancel comes once
    // the second has been counted.
    for (int i = 0; i < 100 && r.loader.DownloadBlocksSent() < 2; ++i) r.clock.Advance(1);
    QCOMPARE(r.loader.DownloadBlocksSent(), 2);
    // The unit is taken off the line first, so that nothing answers the ERR or queues further
    // bytes during the long run below.
    r.ch.OnSend = nullptr;
    r.loader.CancelLoad(fire);
    QVERIFY(!r.loader.Loading());
    QCOMPARE(r.Sent(ERR), 1);
    QVERIFY(r.Logged("clsVexaLoader: CancelLoad"));
    QCOMPARE(r.downloads, fire ? QList<bool>{false} : QList<bool>{});
    r.ch.Feed(One(ACK));  // a late answer is not taken
    r.RunFor(20000);
    QCOMPARE(r.downloads.size(), fire ? 1 : 0);
    QCOMPARE(r.loader.DownloadBlocksSent(), 2);
    QCOMPARE(r.clock.RunningTimers(), 0);
    // Idle again: a new download starts.
    QVERIFY(r.loader.Download(Pattern(5)));
  }
  void cancelLoad() {
    QFETCH(bool, fire);
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(600);
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(600));
    for (int i = 0; i < 100 && r.loader.UploadBlocksReceived() < 1; ++i) r.clock.Advance(1);
    r.ch.OnSend = nullptr;
    r.loader.CancelLoad(fire);
    QVERIFY(!r.loader.Loading());
    QCOMPARE(r.Sent(ERR), 1);
    QVERIFY(r.Logged("clsVexaLoader: CancelLoad"));
    QCOMPARE(r.uploads.size(), fire ? 1 : 0);
    if (fire) {
      QVERIFY(!r.uploads[0].first);
      // The cancel hands over what had been accepted, here the first 256 of 600 bytes.
      QCOMPARE(r.uploads[0].second, unit.image.left(256));
    }
    r.RunFor(20000);
    QCOMPARE(r.uploads.size(), fire ? 1 : 0);
    QCOMPARE(r.clock.RunningTimers(), 0);
    // Cancel while idle does nothing.
    r.loader.CancelLoad(true);
    // Still the single ERR from the first cancel, so cancelling an idle loader sends nothing to
    // the unit.
    QCOMPARE(r.Sent(ERR), 1);
  }

  void secondTransferWhileOneRunsIsRefused() {
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(300);
    unit.Attach(r.ch);
    QVERIFY(r.loader.Upload(300));
    // Three ticks bring the upload under way without finishing it. The refused calls must leave
    // its byte count and buffer alone, which the full 300 bytes at the end show.
    r.RunFor(3);
    QVERIFY(!r.loader.Upload(20));
    QVERIFY(r.Logged("clsVexaLoader: Upload - Load Is Already Running"));
    QVERIFY(!r.loader.Download(Pattern(5)));
    QVERIFY(r.Logged("clsVexaLoader: Download - Load Is Already Running"));
    r.RunFor(100);
    QCOMPARE(r.uploads.size(), 1);
    QVERIFY(r.uploads[0].first);
    QCOMPARE(r.uploads[0].second, unit.image);
  }

  void transferFromInsideAFinishedHandlerIsRefused() {
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(20);
    unit.Attach(r.ch);
    bool refused = false;
    // The handler runs while the loader is still ending the transfer, so a new one is refused
    // there. A caller that wants another transfer has to start it after the signal has returned.
    QObject::connect(&r.loader, &clsVexaHostLoader::UploadFinished, [&] { refused = !r.loader.Upload(20); });
    QVERIFY(r.loader.Upload(20));
    r.RunFor(50);
    QVERIFY(refused);
    QVERIFY(!r.loader.Loading());
  }

  // The transfer has ended once its Finished signal is raised: a cancel
  // from the handler neither raises a second signal nor sends ERR again.
  void cancelFromAFinishedHandlerDoesNothing_data() {
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("after success") << true;
    QTest::newRow("after failure") << false;
  }
  void cancelFromAFinishedHandlerDoesNothing() {
    QFETCH(bool, succeeds);
    LoaderRig r;
    UploadUnit unit;
    unit.image = Pattern(20);
    // Without a unit the upload runs into its 10 s wait and fails, which is why the test runs for
    // 10100 ms.
    if (succeeds) unit.Attach(r.ch);
    QObject::connect(&r.loader, &clsVexaHostLoader::UploadFinished, [&] { r.loader.CancelLoad(true); });
    QVERIFY(r.loader.Upload(20));
    r.RunFor(10100);
    QCOMPARE(r.uploads.size(), 1);
    QCOMPARE(r.uploads[0].first, succeeds);
    // The one ERR after a failure is the loader's own, sent as the upload ended.
    QCOMPARE(r.Sent(ERR), succeeds ? 0 : 1);
    QVERIFY(!r.Logged("clsVexaLoader: CancelLoad"));
    QVERIFY(!r.loader.Loading());
  }

  void uploadCountsAreChecked_data() {
    QTest::addColumn<qint32>("count");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -5;
    QTest::newRow("huge") << 0x7FFFFFFF;
  }
  void uploadCountsAreChecked() {
    QFETCH(qint32, count);
    LoaderRig r;
    QVERIFY(!r.loader.Upload(count));
    QVERIFY(!r.loader.Loading());
    // The count is checked before anything is sent, so a refused upload does not even send the
    // opening ACK to the unit.
    QVERIFY(r.ch.writes.isEmpty());
    QVERIFY(r.Logged("clsVexaLoader: Upload - Byte Count Out Of Range: " + QString::number(count)));
  }

  void closedPortTimesOut_data() {
    QTest::addColumn<bool>("download");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("upload") << false << 10000 << "clsVexaLoader: UploadWaitForSOT - Timed Out";
    QTest::newRow("download") << true << 3000 << "clsVexaLoader: DownloadWaitForACK - Timed Out";
  }
  void closedPortTimesOut() {
    QFETCH(bool, download);
    QFETCH(int, waitMs);
    QFETCH(QString, logLine);
    LoaderRig r;
    // A closed port does not make the start fail. The transfer begins and ends through its first
    // wait, just as with a silent unit.
    r.ch.setPortOpen(false);
    QVERIFY(download ? r.loader.Download(Pattern(10)) : r.loader.Upload(10));
    r.RunFor(waitMs);
    QVERIFY(r.uploads.isEmpty() && r.downloads.isEmpty());
    r.RunFor(2);
    QCOMPARE(r.uploads.size() + r.downloads.size(), 1);
    QVERIFY(r.Logged(logLine));
    QVERIFY(!r.loader.Loading());
  }

  void timeoutsCountFromTheLastBytesOfABlock() {
    LoaderRig r;
    QVERIFY(r.loader.Upload(10));
    r.ch.Feed(One(SOT));
    r.RunFor(2);
    r.ch.Feed(One(SOB));
    r.RunFor(2);
    // 45 s pass in all, far beyond the 10 s limit, yet the upload goes on because each data byte
    // restarts the wait. Only the 10 s of silence after the last byte end it.
    for (int i = 0; i < 5; ++i) {
      r.RunFor(9000);
      r.ch.Feed(Pattern(1, i));  // a slow line: a byte every 9 s
    }
    r.RunFor(2);
    QVERIFY(r.loader.Loading());
    r.RunFor(10001);
    QCOMPARE(r.uploads.size(), 1);
    QVERIFY(r.Logged("clsVexaLoader: UploadReceiveBlock - Timed Out"));
  }

  // The five waits that log a stray byte, each entered by holding back the
  // unit's answer to the loader's n-th send of a control byte.
  static void strayByteWaits() {
    QTest::addColumn<bool>("download");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("triggerCount");
    QTest::addColumn<int>("junk");
    QTest::addColumn<QString>("firstLine");  // empty: the wait ignores that byte silently
    QTest::addColumn<QString>("timeoutLine");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("DownloadWaitForSOB") << true << int(SOB) << 1 << 0x42 << "DownloadWaitForSOB - Unknown Byte: 66"
                                        << "DownloadWaitForSOB - Timed Out" << 3000;
    QTest::newRow("DownloadWaitForEOBACK") << true << int(EOB) << 1 << 0x42
                                           << "DownloadWaitForEOBACK - Unknown Byte: 66"
                                           << "DownloadWaitForEOB - Timed Out" << 3000;
    QTest::newRow("DownloadWaitForEOT") << true << int(EOT) << 1 << 0x42 << "DownloadWaitForEOT - Unknown Byte: 66"
                                        << "DownloadWaitForEOT - Timed Out" << 3000;
    QTest::newRow("UploadWaitForSOT") << false << int(ACK) << 1 << 0x42 << "UploadWaitForSOT - Unknown Byte: 66"
                                      << "UploadWaitForSOT - Timed Out" << 10000;
    // The first ACK is the loader's ready and the second accepts the only block, so holding back
    // that answer leaves the loader waiting for EOT. The junk is EOB here, which this wait skips
    // without a log line.
    QTest::newRow("UploadWaitForEOT, EOBs") << false << int(ACK) << 2 << int(EOB) << ""
                                            << "UploadWaitForEOT - Timed Out" << 10000;
  }

  // A line that delivers a stray byte every tick never holds a wait open:
  // the wait ends by its time-out, the junk costs one log line, and the
  // transfer ends (failed) through its resend limits.
  void junkEveryTickCannotHoldAWait_data() { strayByteWaits(); }
  void junkEveryTickCannotHoldAWait() {
    QFETCH(bool, download);
    QFETCH(int, trigger);
    QFETCH(int, triggerCount);
    QFETCH(int, junk);
    QFETCH(QString, firstLine);
    QFETCH(QString, timeoutLine);
    QFETCH(int, timeoutMs);
    TriggeredTransfer t(download, trigger, triggerCount);
    LoaderRig& r = t.r;
    // -1 means the trigger has not come yet. The junk starts only afterwards, so it meets the wait
    // under test and not an earlier one.
    int writesAtNoise = -1;
    t.OnTrigger = [&] {
      // The trigger byte itself is already among the writes here, so a higher count later means
      // the loader has given up waiting and sent something new.
      writesAtNoise = int(r.ch.writes.size());
      return false;  // the unit falls silent; the line delivers junk
    };
    QVERIFY(t.Start());
    int ms = 0;
    // Until the loader sends anything more: a resend or its ERR.
    for (; ms < 3 * timeoutMs && (writesAtNoise < 0 || r.ch.writes.size() == writesAtNoise); ++ms) {
      if (writesAtNoise >= 0) r.ch.Feed(One(quint8(junk)));
      r.clock.Advance(1);
    }
    const QString log = r.log->GetErrorLog();
    QVERIFY2(r.Logged("clsVexaLoader: " + timeoutLine), qPrintable(log.left(2000)));
    QVERIFY2(ms <= timeoutMs + 100, qPrintable(QString::number(ms)));
    // Checked after the first wait only, since a later wait may log a line of its own. Thousands
    // of stray bytes have brought one line.
    QCOMPARE(log.count(QStringLiteral("Unknown Byte")), firstLine.isEmpty() ? 0 : 1);
    if (!firstLine.isEmpty()) QVERIFY(r.Logged("clsVexaLoader: " + firstLine));
    // The junk goes on through the resends as well, so the transfer can end only through the
    // loader's own limits.
    for (ms = 0; ms < 200000 && r.loader.Loading(); ++ms) {
      r.ch.Feed(One(quint8(junk)));
      r.clock.Advance(1);
    }
    QVERIFY(t.Finished());
    QVERIFY(!t.Succeeded());
    // Keeps the log short over the whole transfer, which would run to thousands of lines if stray
    // bytes were logged one by one.
    QVERIFY2(r.log->GetErrorLog().count(u'\n') < 40, qPrintable(r.log->GetErrorLog()));
    QCOMPARE(r.clock.RunningTimers(), 0);
  }

  // A backlog of stray bytes ahead of the answer is drained in one step and
  // logged as one line and a count; the transfer goes through.
  void junkBacklogIsDrainedAndCounted_data() {
    strayByteWaits();
    // Ignored EOBs ahead of the last EOT are not logged at all.
  }
  void junkBacklogIsDrainedAndCounted() {
    QFETCH(bool, download);
    QFETCH(int, trigger);
    QFETCH(int, triggerCount);
    QFETCH(int, junk);
    QFETCH(QString, firstLine);
    TriggeredTransfer t(download, trigger, triggerCount);
    LoaderRig& r = t.r;
    t.OnTrigger = [&] {
      // The hook returns true, so the unit's real answer lands behind these 500 bytes. The loader
      // has to read through all of them to find it.
      r.ch.rx.append(QByteArray(500, char(junk)));  // ahead of the unit's answer
      return true;
    };
    QVERIFY(t.Start());
    // Reading one byte a tick would need 500 ms for the junk alone, so finishing within 100 shows
    // that a single step takes many bytes.
    r.RunFor(100);  // far less than a byte a tick would take
    QVERIFY2(t.Finished(), qPrintable(r.log->GetErrorLog()));
    QVERIFY(t.Succeeded());
    const QString log = r.log->GetErrorLog();
    QCOMPARE(log.count(QStringLiteral("Unknown Byte")), firstLine.isEmpty() ? 0 : 1);
    if (!firstLine.isEmpty()) {
      QVERIFY(r.Logged("clsVexaLoader: " + firstLine));
      // Takes the text before the first space, the name of the wait, because the summary line
      // starts with the same name. The first stray byte has its own line and the other 499 are
      // only counted.
      const QString wait = firstLine.section(QLatin1Char(' '), 0, 0);
      QVERIFY2(r.Logged("clsVexaLoader: " + wait + " - Stray Bytes Not Logged: 499"), qPrintable(log));
    }
    QVERIFY2(log.count(u'\n') < 5, qPrintable(log));
  }

  // Even a loader that never started a transfer sends ERR when it goes. The inner scope ends its
  // life while the channel is still there to be checked.
  void destroyingTheLoaderSendsErr() {
    clsTestClock clock;
    FakeChannel ch;
    {
      clsVexaHostLoader l;
      l.setIOChannelObj(&ch);
    }
    QCOMPARE(ch.sent.toHex(), QByteArray("91"));
  }
};

// Runs the tests without a GUI application. The moc include below is needed because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_clsVexaHostLoader)
#include "tst_clsVexaHostLoader.moc"
