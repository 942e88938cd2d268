// The receive path at speed: the tick sleeps while nothing arrives and
// wakes on the channel's data signal, a flood's whole loss is reported, and
// the log mirror's collected runs leave the same bytes in the file as
// writing each character on its own.
#include "ScreenTestSupport.h"

#include "terminal/modTerminalView.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A fake channel that raises DataAvailable for every arrival, as the serial
// and TCP client channels do.
class clsSignallingChannel : public clsFakeChannel {
 public:
  void Arrive(const QByteArray& bytes) {
    rx += bytes;
    emit DataAvailable();
  }
  // HoldArrivals(bytes, maxMs) calls; a channel that can hold says so.
  QList<std::pair<int, int>> holds;
  bool canHold = true;
  bool HoldArrivals(int bytes, int maxMs) override {
    holds.append({bytes, maxMs});
    return canHold && bytes > 1;
  }
};

// A log device that counts the writes and seeks reaching it.
class clsCountingBuffer : public QBuffer {
 public:
  int writes = 0;
  int seeks = 0;
  bool seek(qint64 pos) override {
    ++seeks;
    return QBuffer::seek(pos);
  }

 protected:
  qint64 writeData(const char* data, qint64 len) override {
    ++writes;
    return QBuffer::writeData(data, len);
  }
};

struct WakeRig : ScreenRig {
  clsSignallingChannel wire;
  WakeRig() {
    engine.setIOChannelObj(&wire);
    engine.setWakeOnData(true);
  }
};

// Terminal traffic that moves the log's write position around: overwrites
// after CR, BS and Home, clear-screens, line feeds inside the screen.
QByteArray MovingTraffic(quint32 seed, int bytes) {
  QRandomGenerator rng(seed);
  static const char* const pieces[] = {"\r\n", "\r", "\n", "\b", "\b\b", "\t", "\x0b", "\x0c", "\x1b[2J",
                                       "\x1b[J", "\x1b[\x01;\x01;H", "\x1b[x", "\x1b"};
  QByteArray out;
  while (out.size() < bytes) {
    if (rng.bounded(100) < 55) {
      const int n = 1 + int(rng.bounded(40));
      for (int i = 0; i < n; ++i) out += char(32 + rng.bounded(224));
    } else {
      out += pieces[rng.bounded(int(std::size(pieces)))];
    }
  }
  return out;
}
}  // namespace

class tst_clsScreenEngineReceive : public QObject {
  Q_OBJECT
 private slots:
  void tickSleepsWhenIdleAndWakesOnTheNextByte() {
    WakeRig r;
    QSignalSpy idle(&r.engine, &clsScreenEngine::ReceiveIdle);
    r.engine.StartReceive();
    r.clock.Advance(1);
    QVERIFY(!r.engine.ReceiveTimerRunning());
    QVERIFY(r.engine.ReceiveEnabled());
    QCOMPARE(idle.count(), 1);
    const int reads = r.wire.reads;
    r.clock.Advance(500);  // nothing arrives: no tick at all
    QCOMPARE(r.wire.reads, reads);

    // Bytes waking a sleeping engine are interpreted at once.
    r.wire.Arrive("hello");
    QCOMPARE(r.Screen(), QStringLiteral("hello"));
    QVERIFY(!r.engine.ReceiveTimerRunning());
    QCOMPARE(idle.count(), 2);

    // A burst: its first batch at once, then the tick runs at its pace
    // until it is interpreted.
    r.clock.Advance(1);
    r.wire.Arrive(QByteArray(2000, 'x'));
    QCOMPARE(r.engine.PendingLength(), 1200);
    QVERIFY(r.engine.ReceiveTimerRunning());
    r.clock.Advance(1);
    QCOMPARE(r.engine.PendingLength(), 400);
    QVERIFY(r.engine.ReceiveTimerRunning());
    r.clock.Advance(1);
    QCOMPARE(r.engine.PendingLength(), 0);
    QVERIFY(!r.engine.ReceiveTimerRunning());

    // Bytes arriving before the last batch is paid for at 800 characters a
    // millisecond wait for the next tick, one interval later.
    r.wire.Arrive(QByteArray(800, 'y'));  // 0 ms after a tick of 400
    QVERIFY(!r.Screen().endsWith(QStringLiteral("y")));
    QVERIFY(r.engine.ReceiveTimerRunning());
    r.clock.Advance(1);
    QVERIFY(r.Screen().endsWith(QStringLiteral("y")));
    r.wire.Arrive("z");  // 0 ms after a tick of 800
    QVERIFY(!r.Screen().endsWith(QStringLiteral("z")));
    r.clock.Advance(1);
    QVERIFY(r.Screen().endsWith(QStringLiteral("z")));
    r.clock.Advance(1);
    r.wire.Arrive("w");  // 1 ms after a tick of 1
    QVERIFY(r.Screen().endsWith(QStringLiteral("w")));
    QVERIFY(!r.engine.ReceiveTimerRunning());
  }

  // A stream that the ticks keep up with lets the channel gather its next
  // pieces; a lone arrival, a gap, a backlog or a stop does not hold.
  void aKeptUpStreamAsksTheChannelToHold() {
    using P = std::pair<int, int>;
    const P hold{clsScreenEngine::CharactersPerBatch, clsScreenEngine::StreamHoldMs};
    WakeRig r;
    r.engine.StartReceive();
    r.clock.Advance(1);
    r.wire.Arrive("a");  // the first after a pause is read and not held
    QCOMPARE(r.wire.holds.size(), 0);
    r.clock.Advance(1);
    r.wire.Arrive("b");  // 1 ms later: a stream
    QCOMPARE(r.wire.holds, QList<P>{hold});
    r.clock.Advance(clsScreenEngine::StreamGapMs);
    r.wire.Arrive("c");  // at the longest gap of a stream
    QCOMPARE(r.wire.holds, (QList<P>{hold, hold}));
    r.clock.Advance(clsScreenEngine::StreamGapMs + 1);
    r.wire.Arrive("d");  // after a longer gap: a new start
    QCOMPARE(r.wire.holds.size(), 2);
    QCOMPARE(r.Screen(), QStringLiteral("abcd"));

    // A burst that leaves characters pending is read on at the tick's pace:
    // the hold comes only once the ticks have caught up.
    r.clock.Advance(1);
    r.wire.Arrive(QByteArray(1000, 'x'));
    QCOMPARE(r.engine.PendingLength(), 200);
    QCOMPARE(r.wire.holds.size(), 2);
    r.clock.Advance(1);
    QCOMPARE(r.engine.PendingLength(), 0);
    QCOMPARE(r.wire.holds.size(), 3);

    // Stopping the receive ends the hold it asked for, at once.
    r.clock.Advance(1);
    r.wire.Arrive("e");
    QCOMPARE(r.wire.holds.size(), 4);
    r.engine.StopReceive();
    QCOMPARE(r.wire.holds.size(), 5);
    QCOMPARE(r.wire.holds.last(), P(0, 0));
    r.engine.StopReceive();  // nothing is held any more
    QCOMPARE(r.wire.holds.size(), 5);
  }

  // A hold costs wake-ups of its own, so pieces that come too far apart for
  // it to gather two are read as they come; and the read that ends a hold
  // tells nothing of the pace (it comes when the hold ends), so the piece
  // after it does not hold again.
  void onlyClosePiecesAreHeld_data() {
    QTest::addColumn<QList<int>>("gapsMs");  // before each arrival after the first
    QTest::addColumn<int>("holds");
    const int gap = clsScreenEngine::StreamGapMs;
    const int hold = clsScreenEngine::StreamHoldMs;
    QTest::newRow("pieces 5 ms apart") << QList<int>{5, 5, 5, 5} << 0;
    QTest::newRow("pieces at the longest gap") << QList<int>{gap, gap} << 2;
    QTest::newRow("just over it") << QList<int>{gap + 1, gap + 1, gap + 1} << 0;
    // 1 ms after the hold's end: the hold's read, then a piece 1 ms later,
    // then pieces 5 ms apart; old reads would have held after every one.
    QTest::newRow("after a hold's read") << QList<int>{1, hold, 1, 5, 5} << 1;
    QTest::newRow("a stream on after the hold") << QList<int>{1, hold, 1, 1} << 2;
  }
  void onlyClosePiecesAreHeld() {
    QFETCH(QList<int>, gapsMs);
    QFETCH(int, holds);
    WakeRig r;
    r.engine.StartReceive();
    r.clock.Advance(1);
    r.wire.Arrive("a");
    for (int g : gapsMs) {
      r.clock.Advance(g);
      r.wire.Arrive("b");
    }
    QCOMPARE(r.wire.holds.size(), holds);
    QCOMPARE(r.engine.PendingLength(), 0);
  }

  // A hold that gathered three pieces' worth or more shows a fast stream:
  // the next hold follows at once. One that gathered less does not.
  void aHoldThatGatheredAStreamIsFollowedByTheNext_data() {
    QTest::addColumn<int>("piecesGathered");
    QTest::addColumn<int>("holds");
    QTest::newRow("eight pieces") << 8 << 2;
    QTest::newRow("three") << 3 << 2;
    QTest::newRow("two") << 2 << 1;
  }
  void aHoldThatGatheredAStreamIsFollowedByTheNext() {
    QFETCH(int, piecesGathered);
    QFETCH(int, holds);
    WakeRig r;
    r.engine.StartReceive();
    r.clock.Advance(1);
    r.wire.Arrive("ab");
    r.clock.Advance(1);
    r.wire.Arrive("cd");  // a stream: held
    QCOMPARE(r.wire.holds.size(), 1);
    r.clock.Advance(clsScreenEngine::StreamHoldMs);
    r.wire.Arrive(QByteArray(2 * piecesGathered, 'x'));  // what the hold gathered
    QCOMPARE(r.wire.holds.size(), holds);
    QCOMPARE(r.engine.PendingLength(), 0);
  }

  // A hold the channel turns down is not ended later; a hold whose bytes
  // were read is over already.
  void onlyAHoldStillOnIsEnded() {
    WakeRig r;
    r.wire.canHold = false;
    r.engine.StartReceive();
    r.clock.Advance(1);
    r.wire.Arrive("a");
    r.clock.Advance(1);
    r.wire.Arrive("b");
    QCOMPARE(r.wire.holds.size(), 1);
    r.engine.StopReceive();
    QCOMPARE(r.wire.holds.size(), 1);

    r.wire.canHold = true;
    r.engine.StartReceive();
    r.clock.Advance(clsScreenEngine::StreamGapMs + 1);
    r.wire.Arrive("c");
    r.clock.Advance(1);
    r.wire.Arrive("d");
    QCOMPARE(r.wire.holds.size(), 2);
    // What the hold gathered, read after the stream has paused: the hold is
    // over and no new one is asked.
    r.clock.Advance(clsScreenEngine::StreamGapMs + 1);
    r.wire.Arrive("e");
    QCOMPARE(r.Screen(), QStringLiteral("abcde"));
    QCOMPARE(r.wire.holds.size(), 2);
    r.engine.StopReceive();
    QCOMPARE(r.wire.holds.size(), 2);
  }

  void clearScreenAsLastByteStillClearsAfterThePause() {
    WakeRig r;
    r.engine.StartReceive();
    r.wire.Arrive("old\x0c");
    r.clock.Advance(1);
    QVERIFY(r.engine.ClearScreenPending());
    QVERIFY(r.engine.ReceiveTimerRunning());  // the pause's tick is still due
    r.clock.Advance(200);
    QVERIFY(!r.engine.ClearScreenPending());
    QCOMPARE(r.engine.TerminalBuf().Length(), 0);
    QVERIFY(!r.engine.ReceiveTimerRunning());
    r.wire.Arrive("new");
    r.clock.Advance(1);
    QCOMPARE(r.sink.terminalText, QStringLiteral("new"));
  }

  void stoppedOrShuttingDownDoesNotWake() {
    WakeRig r;
    r.engine.StartReceive();
    r.clock.Advance(1);
    r.engine.StopReceive();
    r.wire.Arrive("held");
    QVERIFY(!r.engine.ReceiveEnabled());
    r.clock.Advance(10);
    QCOMPARE(r.Screen(), QString());
    r.engine.StartReceive();
    r.clock.Advance(1);
    QCOMPARE(r.Screen(), QStringLiteral("held"));
    r.engine.setShuttingDown(true);
    r.wire.Arrive("late");
    QVERIFY(!r.engine.ReceiveTimerRunning());
    r.clock.Advance(10);
    QCOMPARE(r.Screen(), QStringLiteral("held"));
  }

  void aNewChannelIsReadAtOnce() {
    WakeRig r;
    r.engine.StartReceive();
    r.clock.Advance(1);
    clsSignallingChannel other;
    other.rx = "waiting";  // arrived before the hand-over, no signal to come
    r.engine.setIOChannelObj(&other);
    r.clock.Advance(1);
    QCOMPARE(r.Screen(), QStringLiteral("waiting"));
    r.wire.Arrive("old wire");  // the channel given up no longer wakes it
    QVERIFY(!r.engine.ReceiveTimerRunning());
    r.engine.setIOChannelObj(nullptr);
  }

  void ticksKeepASteadyPace() {
    // 800 characters a millisecond: a burst of 8000 takes ten ticks in 10 ms.
    WakeRig r;
    r.engine.StartReceive();
    r.wire.Arrive(QByteArray(8000, 'p'));
    r.clock.Advance(10);
    QCOMPARE(r.engine.PendingLength(), 0);
    QCOMPARE(r.History().size(), 8000);
  }

  void ticksThatEachComeALittleLateKeepThePace_data() {
    QTest::addColumn<int>("lateUs");  // the loop is blocked this long before each millisecond
    QTest::newRow("most of an interval") << 900;
    QTest::newRow("an interval and a third") << 1300;
    QTest::newRow("an interval and two thirds") << 1700;
  }
  void ticksThatEachComeALittleLateKeepThePace() {
    // The ticks come late by parts of an interval, so what each one has
    // missed is not a whole number of intervals; together they add up, and
    // the batches follow the time that passed, not the number of ticks.
    QFETCH(int, lateUs);
    WakeRig r;
    r.engine.StartReceive();
    r.wire.Arrive(QByteArray(400000, 'l'));
    const qint64 startNs = r.clock.MonotonicNs();
    for (int i = 0; i < 100; ++i) {
      r.clock.SkipNs(qint64(lateUs) * 1000);
      r.clock.Advance(1);
    }
    const qint64 elapsedMs = (r.clock.MonotonicNs() - startNs) / 1000000;
    const qint64 taken = 400000 - r.engine.PendingLength();
    // One batch for each whole interval passed, give or take the one under way.
    QVERIFY2(taken >= (elapsedMs - 1) * 800 && taken <= elapsedMs * 800,
             qPrintable(QStringLiteral("%1 characters in %2 ms").arg(taken).arg(elapsedMs)));
  }

  void aLateTickCatchesUpTheBatchesItMissed() {
    WakeRig r;
    r.engine.StartReceive();
    r.wire.Arrive(QByteArray(20000, 'c'));
    r.clock.Advance(1);
    QCOMPARE(r.engine.PendingLength(), 20000 - 800);
    // The loop was blocked for 5 ms: the late tick does five ticks' work.
    r.clock.SkipNs(5 * 1000000);
    r.clock.Advance(0);
    QCOMPARE(r.engine.PendingLength(), 20000 - 6 * 800);
    // However late, at most MaxCatchUpBatches more.
    r.clock.SkipNs(100 * 1000000);
    r.clock.Advance(0);
    QCOMPARE(r.engine.PendingLength(), 20000 - (7 + clsScreenEngine::MaxCatchUpBatches) * 800);
    // On time again: one batch a tick.
    r.clock.Advance(1);
    QCOMPARE(r.engine.PendingLength(), 20000 - (8 + clsScreenEngine::MaxCatchUpBatches) * 800);
    Drain(r.engine);
    // After a sleep nothing was missed: one batch.
    r.clock.Advance(500);
    r.wire.Arrive(QByteArray(5000, 'd'));
    QCOMPARE(r.engine.PendingLength(), 5000 - 800);
    r.clock.Advance(1);
    QCOMPARE(r.engine.PendingLength(), 5000 - 2 * 800);
    // A clear-screen ends the catching up and keeps its pause.
    ScreenRig p;
    p.engine.StartReceive();
    p.channel.rx = QByteArray(800, 'a') + "\x0c" + QByteArray(799, 'b');
    p.clock.Advance(1);
    p.clock.SkipNs(5 * 1000000);
    p.clock.Advance(0);
    QVERIFY(p.engine.ClearScreenPending());
    QCOMPARE(p.engine.ReceiveInterval(), 200);
    QCOMPARE(p.engine.PendingLength(), 799);
  }

  void floodReportHasTheWholeCount_data() {
    QTest::addColumn<QList<int>>("arrivals");  // characters arriving before each tick
    const int limit = clsScreenEngine::PendingTextLimit;
    QTest::newRow("one burst over the limit") << QList<int>{limit + 5000};
    QTest::newRow("at the limit, nothing dropped") << QList<int>{limit, 800, 800};
    QTest::newRow("steady overflow") << (QList<int>{limit} + QList<int>(40, 2000));
    QTest::newRow("overflow with pauses") << (QList<int>{limit + 1, 0, 0, 3000, 0, 900, 801, 5000});
  }
  void floodReportHasTheWholeCount() {
    QFETCH(QList<int>, arrivals);
    ScreenRig r;
    qint64 received = 0;
    for (int n : arrivals) {
      r.channel.rx += QByteArray(n, 'a');
      received += n;
      r.engine.tmrReceive_Timer();
    }
    Drain(r.engine);
    r.engine.tmrReceive_Timer();  // the tick that finds the pending text drained
    // Only printable characters, no trims of the history: what reached the
    // buffers is its length.
    const qint64 reached = r.engine.HistoryBuffer(0)->Length();
    const qint64 lost = received - reached;
    QCOMPARE(r.engine.DroppedCharacters(), lost);
    const QStringList lines = r.DebugLines();
    if (lost == 0) {
      QVERIFY(lines.isEmpty());
      return;
    }
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("frmTerminal: tmrReceive_Timer - Receive Buffer Overflow: ")));
    QCOMPARE(lines[1], QStringLiteral("frmTerminal: tmrReceive_Timer - Receive Buffer Overflow ended: %1 received "
                                      "characters were dropped in all")
                           .arg(lost));
    QCOMPARE(modTerminalView::ReceiveBufferPanelText(0, r.engine.DroppedCharacters()),
             QStringLiteral("Receive Buffer Size: 0 - Dropped: %1").arg(lost));
  }

  void eachFloodCountsOnItsOwnTheClearEndsTheTotal() {
    ScreenRig r;
    const int limit = clsScreenEngine::PendingTextLimit;
    r.channel.rx = QByteArray(limit + 10, 'a');
    r.engine.tmrReceive_Timer();
    Drain(r.engine);
    r.engine.tmrReceive_Timer();
    r.channel.rx = QByteArray(limit + 20, 'b');
    r.engine.tmrReceive_Timer();
    Drain(r.engine);
    r.engine.tmrReceive_Timer();
    const QStringList lines = r.DebugLines();
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[1].contains(QStringLiteral(" 10 received characters were dropped in all")));
    QVERIFY(lines[3].contains(QStringLiteral(" 20 received characters were dropped in all")));
    QCOMPARE(r.engine.DroppedCharacters(), 30);  // the panel's count runs on
    r.engine.ClearReceiveBuffer();
    QCOMPARE(r.engine.DroppedCharacters(), 0);
    QCOMPARE(r.DebugLines().size(), 4);  // no flood was going on
  }

  void logRunsReachTheDeviceAsOneWrite() {
    ScreenRig r;
    clsCountingBuffer file;
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(r.engine.StartLog(&file));
    file.writes = file.seeks = 0;
    r.channel.rx = "first line\r\nsecond line\r\nthird";
    r.engine.tmrReceive_Timer();
    QCOMPARE(file.data(), QByteArray("first line\r\nsecond line\r\nthird"));
    // Written at the end, line after line: one contiguous run.
    QCOMPARE(file.writes, 1);
    QVERIFY(file.seeks <= 1);
    // A carriage return makes the next text overwrite: a second run.
    file.writes = 0;
    r.channel.rx = "\rTH";
    r.engine.tmrReceive_Timer();
    QCOMPARE(file.data(), QByteArray("first line\r\nsecond line\r\nTHird"));
    QCOMPARE(file.writes, 1);
  }

  void logBytesEqualThoseOfOneCharacterAtATime_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("header");
    QTest::addColumn<bool>("crLineFeed");
    QTest::addColumn<int>("termMode");
    QTest::newRow("plain") << 1u << 0 << false << 0;
    QTest::newRow("tick headers") << 2u << 3 << false << 0;
    QTest::newRow("CR also feeds") << 3u << 0 << true << 0;
    QTest::newRow("date headers, CR feeds") << 4u << 1 << true << 0;
    QTest::newRow("hexadecimal") << 5u << 3 << false << 1;
    QTest::newRow("decimal") << 6u << 0 << false << 2;
  }
  void logBytesEqualThoseOfOneCharacterAtATime() {
    QFETCH(quint32, seed);
    QFETCH(int, header);
    QFETCH(bool, crLineFeed);
    QFETCH(int, termMode);
    const QByteArray traffic = MovingTraffic(seed, 6000);
    auto run = [&](qsizetype chunk) {
      auto r = std::make_unique<ScreenRig>();
      r->options.lngLineHeaderMode = header;
      r->options.boolCarriageReturnPrintLineFeed = crLineFeed;
      r->options.boolAsciiPrintModesEnabled = termMode != 0;
      r->options.lngTerminalCharacterPrintMode = termMode;
      r->engine.setLineCount(6);
      r->channel.chunk = chunk;
      if (!r->StartLog()) return QByteArray();
      r->channel.rx = traffic;
      while (!r->channel.rx.isEmpty() || r->engine.PendingLength() > 0 || r->engine.ClearScreenPending())
        r->engine.tmrReceive_Timer();
      r->engine.StopLog();
      return r->logFile.data();
    };
    const QByteArray whole = run(0);
    QVERIFY(!whole.isEmpty());
    QCOMPARE(whole, run(1));  // one character a batch: every write on its own
  }
};

QTEST_GUILESS_MAIN(tst_clsScreenEngineReceive)
#include "tst_clsScreenEngineReceive.moc"
