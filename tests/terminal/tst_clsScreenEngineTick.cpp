// The receive tick: pacing (800 characters a tick, the clear-screen pause),
// the channel, the pending-text bound, and failures that must neither stop
// the terminal nor show a character twice.
#include "ScreenTestSupport.h"

#include <QtTest>

namespace {
// Options whose line-feed-after-CR read fails once, on its nth use.
class clsFailingOptions : public clsTerminalOptionValues {
 public:
  // Mutable because the getter that counts its uses is const.
  mutable int reads = 0;
  int failOn = 2;
  bool CarriageReturnPrintLineFeed() const override {
    // The count goes up before the throw and is compared for equality, so the third and later
    // reads pass again and the text after the failure can be interpreted.
    if (++reads == failOn) throw std::runtime_error("injected");
    return false;
  }
};

// A pane that fails its first draws and then records as usual. The count goes down before the
// throw, so with the default of 1 the second draw succeeds.
class clsThrowingSink : public clsRecordingSink {
 public:
  int failures = 1;
  void SetBoxTextAndCaret(enmTerminalBox box, const QString& s, qint32 c) override {
    if (failures > 0) {
      --failures;
      throw std::runtime_error("pane gone");
    }
    clsRecordingSink::SetBoxTextAndCaret(box, s, c);
  }
};

// A log file that fills up after a number of bytes.
class clsFullDisk : public QBuffer {
 public:
  // Bytes the device still takes; a write that succeeds lowers it.
  qint64 room = 3;

 protected:
  // A write is stored whole or not at all: with room for 3, six bytes in one call store nothing
  // and leave the room at 3. The error string set here is the reason that later shows in the
  // engine's failure message.
  qint64 writeData(const char* data, qint64 len) override {
    if (len > room) {
      setErrorString(QStringLiteral("No space left on device"));
      return -1;
    }
    room -= len;
    return QBuffer::writeData(data, len);
  }
};
}  // namespace

// The tests drive ticks in two ways: through the clock after StartReceive, where interval and
// pause count, or by calling tmrReceive_Timer directly, which runs one tick without the timer
// having been started.
class tst_clsScreenEngineTick : public QObject {
  Q_OBJECT
 private slots:
  void burstOverThreeTicks() {
    ScreenRig r;
    r.engine.StartReceive();
    QCOMPARE(r.engine.ReceiveInterval(), 1);
    QByteArray burst;
    // The letters cycle, so a batch that was lost, repeated or put out of order would change the
    // compared text.
    for (int i = 0; i < 2000; ++i) burst += char('a' + i % 26);
    r.channel.rx = burst;
    const int expectedPending[] = {1200, 400, 0};
    for (int tick = 0; tick < 3; ++tick) {
      r.clock.Advance(1);
      QCOMPARE(r.engine.PendingLength(), expectedPending[tick]);
      // On the third tick 2400 characters are asked of 2000, and left() then gives the whole
      // burst.
      QCOMPARE(r.sink.terminalText, QString::fromLatin1(burst.left(800 * (tick + 1))));
      QCOMPARE(r.sink.terminalDraws, tick + 1);
      QVERIFY(r.engine.ReceiveEnabled());
    }
    // The panel shows the pending length after a read that got something
    // and after every batch.
    QCOMPARE(r.sink.panel, (QList<qint32>{2000, 1200, 400, 0}));
    // The burst has set the flag; it is reset so that the idle ticks can be seen to leave it
    // alone.
    r.engine.setHistoryChanged(false);
    r.clock.Advance(5);  // nothing arrives: no redraw, history unchanged
    QCOMPARE(r.sink.terminalDraws, 3);
    QVERIFY(!r.engine.HistoryChanged());
    QCOMPARE(r.History(), QString::fromLatin1(burst));
  }

  void clearScreenPause_data() {
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("printModes");
    QTest::addColumn<int>("pauseMs");
    // Pending at the batch is ESC [ 2 J, "hello" and the padding.
    QTest::newRow("little pending: 200 ms") << 0 << false << 200;
    // The sequence has 4 characters and "hello" 5, so 1527 of padding make 1536, the longest
    // pending text that still gets the long pause. One more character shortens it to a single
    // tick.
    QTest::newRow("1536 pending: 200 ms") << 1536 - 9 << false << 200;
    QTest::newRow("1537 pending: 1 ms") << 1537 - 9 << false << 1;
    QTest::newRow("print modes on: 1 ms") << 0 << true << 1;
  }
  // A clear-screen works in two steps: the batch that meets it stops there and leaves the old text
  // in view, and the tick after the pause empties the buffer and draws what follows. The steps are
  // checked on both sides of the pause's last millisecond.
  void clearScreenPause() {
    QFETCH(int, padding);
    QFETCH(bool, printModes);
    QFETCH(int, pauseMs);
    ScreenRig r;
    r.options.boolAsciiPrintModesEnabled = printModes;
    r.engine.StartReceive();
    r.channel.rx = "old";
    r.clock.Advance(1);
    r.channel.rx = "\x1b[2Jhello" + QByteArray(padding, '.');
    r.clock.Advance(1);
    // The clear-screen ended the batch; the old screen stays in view.
    QCOMPARE(r.sink.terminalText, QStringLiteral("old"));
    QVERIFY(r.engine.ClearScreenPending());
    QCOMPARE(r.engine.ReceiveInterval(), pauseMs);
    const int draws = r.sink.terminalDraws;
    // With a pause of 1 ms there is no earlier moment to look at, as the next millisecond is
    // already the clearing tick.
    if (pauseMs > 1) {
      r.clock.Advance(pauseMs - 1);
      QCOMPARE(r.sink.terminalDraws, draws);
    }
    r.clock.Advance(1);
    QCOMPARE(r.sink.terminalDraws, draws + 1);
    // Compared by its start, since the padded rows have more text after "hello" than one batch
    // takes.
    QVERIFY(r.sink.terminalText.startsWith(QStringLiteral("hello")));
    QVERIFY(!r.sink.terminalText.contains(QStringLiteral("old")));
    QCOMPARE(r.engine.ReceiveInterval(), 1);
    QVERIFY(r.History().startsWith(QStringLiteral("old|hello")));
  }

  // With nothing behind the form feed, the clearing tick has no text to draw. Buffer and pane
  // therefore differ until the next character arrives.
  void clearScreenAsLastByteKeepsTheOldScreen() {
    ScreenRig r;
    r.engine.StartReceive();
    r.channel.rx = "abc\x0c";
    r.clock.Advance(1);
    QCOMPARE(r.sink.terminalText, QStringLiteral("abc"));
    r.clock.Advance(200);  // the buffer is emptied, the pane is not redrawn
    QVERIFY(!r.engine.ClearScreenPending());
    QCOMPARE(r.engine.TerminalBuf().Length(), 0);
    QCOMPARE(r.sink.terminalText, QStringLiteral("abc"));
    r.channel.rx = "x";
    r.clock.Advance(1);
    QCOMPARE(r.sink.terminalText, QStringLiteral("x"));
  }

  void clearScreenInHexModeOnlyBreaksTheHistory() {
    ScreenRig r;
    r.options.boolAsciiPrintModesEnabled = true;
    r.options.lngTerminalCharacterPrintMode = 1;
    r.engine.StartReceive();
    // The literal is split because c and d are hexadecimal digits and would otherwise be read as
    // part of the \x escape.
    r.channel.rx = "ab\x0c" "cd";
    r.clock.Advance(1);
    QCOMPARE(r.engine.PendingLength(), 0);
    QVERIFY(!r.engine.ClearScreenPending());
    QCOMPARE(r.sink.terminalText, QStringLiteral("<61><62><0C><63><64>"));
    QCOMPARE(r.History(), QStringLiteral("ab|cd"));
  }

  // Reading and interpreting fail separately: without new bytes the second tick still takes its
  // 800, so pending goes from 1200 to 400 and the buffer holds 1600.
  void failedReadStillInterpretsWhatIsPending() {
    ScreenRig r;
    r.channel.rx = QByteArray(2000, 'q');
    r.engine.tmrReceive_Timer();
    QCOMPARE(r.engine.PendingLength(), 1200);
    r.channel.readsFail = true;  // the port closed
    r.engine.tmrReceive_Timer();
    QCOMPARE(r.engine.PendingLength(), 400);
    QCOMPARE(r.engine.TerminalBuf().Length(), 1600);
  }

  void channelReplacedOrGone() {
    ScreenRig r;
    r.channel.rx = "a";
    r.engine.tmrReceive_Timer();
    // Made on the heap so that it can be deleted while the engine still has it as its channel.
    auto* other = new clsFakeChannel;
    other->rx = "b";
    r.engine.setIOChannelObj(other);
    r.engine.tmrReceive_Timer();
    QCOMPARE(r.Screen(), QStringLiteral("ab"));
    delete other;
    // The engine must notice the deletion by itself, as nobody has told it; the next tick would
    // otherwise read through a dangling pointer.
    QCOMPARE(r.engine.IOChannelObj(), nullptr);
    r.engine.tmrReceive_Timer();
    r.engine.setIOChannelObj(nullptr);
    r.engine.tmrReceive_Timer();
    QCOMPARE(r.Screen(), QStringLiteral("ab"));
    QVERIFY(r.DebugLines().isEmpty());
  }

  void shuttingDownStopsTheTimerForGood() {
    ScreenRig r;
    r.engine.StartReceive();
    r.channel.rx = "late";
    // Set before the first tick is due, so the channel is not read even once and a later
    // StartReceive has no effect.
    r.engine.setShuttingDown(true);
    r.clock.Advance(5);
    QVERIFY(!r.engine.ReceiveEnabled());
    QCOMPARE(r.channel.reads, 0);
    r.engine.StartReceive();
    QVERIFY(!r.engine.ReceiveEnabled());
    r.clock.Advance(5);
    QCOMPARE(r.Screen(), QString());
  }

  void stopAndStartReceive() {
    ScreenRig r;
    r.engine.StartReceive();
    r.engine.StopReceive();
    r.channel.rx = "held";
    r.clock.Advance(10);
    // While stopped, the bytes stay in the channel and are not moved to the pending text; the
    // first tick after the restart fetches them.
    QCOMPARE(r.channel.reads, 0);
    r.engine.StartReceive();
    r.clock.Advance(1);
    QCOMPARE(r.Screen(), QStringLiteral("held"));
  }

  void floodIsCutWithOneLogLine() {
    ScreenRig r;
    const int limit = clsScreenEngine::PendingTextLimit;
    r.channel.rx = QByteArray(limit, 'a') + QByteArray(5000, 'z');
    r.engine.tmrReceive_Timer();
    // The cut to the limit comes before the batch, which then takes its 800.
    QCOMPARE(r.engine.PendingLength(), limit - 800);
    QVERIFY(!r.engine.PendingText().contains(u'z'));  // the newest were dropped
    const QStringList first{QStringLiteral("frmTerminal: tmrReceive_Timer - Receive Buffer Overflow: 0 characters "
                                           "are waiting, 5000 received characters were dropped")};
    QCOMPARE(r.DebugLines(), first);
    // The flood goes on: still cut, not logged again.
    for (int i = 0; i < 5; ++i) {
      // Each of these ticks begins with limit - 800 pending, so 800 of the 2000 fit and 1200 are
      // dropped; the batch then brings it back to limit - 800.
      r.channel.rx = QByteArray(2000, 'b');
      r.engine.tmrReceive_Timer();
      QVERIFY(r.engine.PendingLength() <= limit);
    }
    QCOMPARE(r.DebugLines(), first);
    // Clearing the pending text ends the flood: one more line, with the
    // whole count (5000, then 1200 on each of the five ticks).
    r.engine.ClearReceiveBuffer();
    QCOMPARE(r.DebugLines().size(), 2);
    QCOMPARE(r.DebugLines().last(), QStringLiteral("frmTerminal: tmrReceive_Timer - Receive Buffer Overflow ended: "
                                                   "11000 received characters were dropped in all"));
    // Once the pending text has drained, a new flood logs again.
    r.channel.rx = QByteArray(limit + 1, 'c');
    // One character over the limit is enough to start a flood, and its opening line is the third.
    r.engine.tmrReceive_Timer();
    QCOMPARE(r.DebugLines().size(), 3);
  }

  // The option is read at each carriage return, so the second one, after "two", throws. Pending
  // text must shrink by what was already handled even when a batch fails, or the next tick would
  // write "one" and "two" again to screen, history and log.
  void failedBatchIsNeverInterpretedTwice() {
    ScreenRig r;
    clsFailingOptions failing;
    r.engine.setOptionsObj(&failing);
    QVERIFY(r.StartLog());
    r.channel.rx = "one\r\ntwo\r\nthree\r\n";
    r.engine.tmrReceive_Timer();
    QCOMPARE(r.DebugLines(), QStringList{QStringLiteral("frmTerminal: ProcessData - injected")});
    // What came before the failure was written, once, and taken.
    QCOMPARE(r.Screen(), QStringLiteral("one|two"));
    // The carriage return that failed counts as taken, so the rest begins with its line feed.
    QCOMPARE(r.engine.PendingText(), QStringLiteral("\nthree\r\n"));
    Drain(r.engine);
    QCOMPARE(r.Screen(), QStringLiteral("one|two|three|"));
    QCOMPARE(r.History(), QStringLiteral("one|two|three|"));
    QCOMPARE(r.LogText(), QStringLiteral("one|two|three|"));
    QCOMPARE(r.sink.terminalText, r.engine.TerminalBuf().text);
  }

  // The text is in the buffer and off the pending text before the pane is drawn. A failed draw
  // thus loses no characters, and the next one shows the whole buffer, "abc" included.
  void failedPaneDrawIsNotRepeated() {
    ScreenRig r;
    clsThrowingSink sink;
    r.engine.setScreenSink(&sink);
    r.channel.rx = "abc";
    r.engine.tmrReceive_Timer();
    QCOMPARE(r.DebugLines(), QStringList{QStringLiteral("frmTerminal: ProcessData - pane gone")});
    QCOMPARE(r.engine.PendingLength(), 0);
    r.channel.rx = "d";
    r.engine.tmrReceive_Timer();
    QCOMPARE(sink.terminalText, QStringLiteral("abcd"));
  }

  void logWriteFailureStopsOnlyTheLog() {
    ScreenRig r;
    clsFullDisk disk;
    QVERIFY(disk.open(QIODevice::ReadWrite));
    QVERIFY(r.engine.StartLog(&disk));
    QSignalSpy failed(&r.engine, &clsScreenEngine::TerminalLogFailed);
    r.channel.rx = "abcdef\r\n";
    r.engine.tmrReceive_Timer();
    QCOMPARE(r.Screen(), QStringLiteral("abcdef|"));
    // The device refuses anything longer than its room, so these three bytes can only have come in
    // writes of three or fewer.
    QCOMPARE(disk.data(), QByteArray("abc"));
    QVERIFY(!r.engine.Logging());
    QCOMPARE(failed.count(), 1);
    const QString why = QStringLiteral("Terminal log write failed, logging stopped: No space left on device");
    QCOMPARE(failed.at(0).at(0).toString(), why);
    QCOMPARE(r.DebugLines(), QStringList{QStringLiteral("frmTerminal: ProcessData - ") + why});
    r.channel.rx = "more";
    r.engine.tmrReceive_Timer();
    // Logging is off by now, so further text neither tries the full device again nor repeats the
    // signal or the debug line.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(r.DebugLines().size(), 1);
  }

  void failingTickIsLoggedAndTheTimerGoesOn() {
    ScreenRig r;
    r.engine.StartReceive();
    r.channel.readsThrow = true;
    r.clock.Advance(1);
    // The exception ends inside the tick and does not reach the timer, which is why the next
    // millisecond reads normally.
    QCOMPARE(r.DebugLines(), QStringList{QStringLiteral("frmTerminal: tmrReceive_Timer - channel broke")});
    QVERIFY(r.engine.ReceiveEnabled());
    r.channel.readsThrow = false;
    r.channel.rx = "ok";
    r.clock.Advance(1);
    QCOMPARE(r.Screen(), QStringLiteral("ok"));
  }

  void resetRestoresTheLoadState() {
    ScreenRig r;
    QVERIFY(r.StartLog());
    // These are 1005 characters, 205 more than one batch takes, so Reset finds pending text to
    // drop as well as filled buffers and a running log.
    r.channel.rx = QByteArray("abc\x1b[") + QByteArray(1000, 'x');
    r.engine.tmrReceive_Timer();
    r.engine.Reset();
    QCOMPARE(r.engine.PendingLength(), 0);
    QCOMPARE(r.engine.EscapeState(), 0);
    QVERIFY(!r.engine.Logging());
    QVERIFY(!r.engine.HistoryChanged());
    for (int m = 0; m <= 2; ++m) QCOMPARE(r.engine.HistoryBuffer(m)->Length(), 0);
    QCOMPARE(r.engine.TerminalBuf().Length(), 0);
  }
};

// Runs without a GUI application; the recording sinks stand in for the panes.
QTEST_GUILESS_MAIN(tst_clsScreenEngineTick)
#include "tst_clsScreenEngineTick.moc"
