// The replay scheduler on the test clock: pacing, the label, Stop and the
// end of the data, with the picture compared to reference renderings.
#include "SmithTestSupport.h"
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "pulsesmith/clsSmithReplay.h"

#include <QSignalSpy>
#include <QTest>

namespace {

struct ReplayChart : Chart {
  ReplayChart() : replay(store, drawing) {}
  // One point on channel ch at the clock's present time.
  void Point(int ch, int k) { Append(ch, PathPoint(k, ch).Real, PathPoint(k, ch).Imaginary); }
  void SetVisible(int ch, bool on) {
    store.SetChannelVisible(ch, on);
    drawing.ResetTailAndRedraw(drawing.DrawnRecord(ch));
  }
  clsSmithReplay replay;
};

}  // namespace

class tst_clsSmithReplay : public QObject {
  Q_OBJECT
 private slots:
  void emptyChannelsEndAtFirstTick() {
    clsTestClock clock;
    ReplayChart c;
    QSignalSpy commands(&c.replay, &clsSmithReplay::ReplayCommandsChanged);
    c.replay.mnuViewReplay_Click();
    QVERIFY(c.replay.Replaying());
    QVERIFY(c.store.Replaying());
    QCOMPARE(c.replay.LabelCaption(), QString("Replaying 0 of 0"));
    QVERIFY(c.replay.LabelVisible());
    QCOMPARE(c.replay.ReplayBase(), clsSmithReplay::NoBase);
    clock.Advance(1);
    QVERIFY(!c.replay.Replaying());
    QVERIFY(!c.store.Replaying());
    QVERIFY(!c.replay.LabelVisible());
    QCOMPARE(commands.count(), 2);
    QCOMPARE(commands.last().at(0).toBool(), false);
    QVERIFY(!c.replay.ReplayTimer().Enabled());
  }

  // Points 10 s apart come 10 s apart; the first comes at the first tick.
  void pointsReplayInTheirRhythm() {
    clsTestClock clock;
    ReplayChart c;
    clock.Advance(1000);
    c.Point(0, 0);
    clock.Advance(10000);
    c.Point(0, 1);
    clock.Advance(3000);
    c.replay.mnuViewReplay_Click();
    QCOMPARE(c.replay.ReplayBase(), qint64(10000));  // 1.0 s in 0.1 ms
    QCOMPARE(c.replay.ReplayTotal(), 2);
    QVERIFY(c.pic.Image() == Picture().Image());  // nothing replayed yet
    clock.Advance(1);
    QCOMPARE(c.replay.ReplayedCounts(0), 1);
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 0, 1)}, {255u}, true));
    clock.Advance(9995);
    QCOMPARE(c.replay.ReplayedCounts(0), 1);
    QVERIFY(c.replay.Replaying());
    clock.Advance(10);
    QCOMPARE(c.replay.ReplayedCounts(0), 2);
    // The end of the data: each shown channel keeps its newest dot.
    QVERIFY(!c.replay.Replaying());
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 1, 2)}, {255u}, true));
  }

  // One time line for all channels: channel 1, 2.5 s younger, starts 2.5 s later.
  void channelsShareOneTimeLine() {
    clsTestClock clock;
    ReplayChart c;
    clock.Advance(5000);
    c.Point(0, 0);
    clock.Advance(2500);
    c.Point(1, 0);
    clock.Advance(5000);
    c.Point(0, 1);
    c.replay.mnuViewReplay_Click();
    QCOMPARE(c.replay.ReplayBase(), qint64(50000));
    clock.Advance(1);
    QCOMPARE(c.replay.ReplayedCounts(0), 1);
    QCOMPARE(c.replay.ReplayedCounts(1), 0);
    clock.Advance(2490);
    QCOMPARE(c.replay.ReplayedCounts(1), 0);
    clock.Advance(20);
    QCOMPARE(c.replay.ReplayedCounts(1), 1);
  }

  // A wrapped ring replays all 100000 points, oldest to newest.
  void wrappedRingGivesFullTotal() {
    clsTestClock clock;
    ReplayChart c;
    c.store.SetChannelVisible(0, false);  // stored, not drawn: faster
    for (int k = 0; k < modSmith::MaxPoints + 5; ++k) c.Append(0, 0.5, 0.0);
    c.store.SetChannelVisible(0, true);
    c.Point(1, 0);
    QCOMPARE(c.store.Channels(0).OldestIndex(), 5);
    c.replay.mnuViewReplay_Click();
    QCOMPARE(c.replay.ReplayTotal(), 100000);
    QCOMPARE(c.replay.ReplayPositions(0), 5);
    clock.Advance(1);
    QCOMPARE(c.replay.ReplayedCounts(0), 100000);
    QCOMPARE(c.replay.ReplayPositions(0), 4);
    QVERIFY(!c.replay.Replaying());
  }

  // Points arriving during a replay overwrite the live ring's oldest slots
  // (it is full), never the snapshot's; Stop gives the snapshot's memory
  // back.
  void liveWritesLeaveTheSnapshotAlone() {
    clsTestClock clock;
    ReplayChart c;
    c.store.SetChannelVisible(0, false);
    for (int k = 0; k < modSmith::MaxPoints + 3; ++k) c.Append(0, 0.25 + 1e-6 * (k % 1000), 0.0);
    const SmithChannel& live = c.store.Channels(0);
    const qint32 oldest = live.OldestIndex();
    QList<double> before;
    for (qint32 i = oldest, n = 0; n < 5000; i = NextRingIndex(i), ++n) before.append(live.Gamma(i).Real);
    c.replay.mnuViewReplay_Click();
    for (int k = 0; k < 5000; ++k) c.Append(0, -0.5, 0.0);
    QCOMPARE(live.Gamma(oldest).Real, -0.5);
    const SmithChannel& snap = c.replay.ReplayChannels(0);
    QCOMPARE(snap.OldestIndex(), oldest);
    QList<double> after;
    for (qint32 i = oldest, n = 0; n < 5000; i = NextRingIndex(i), ++n) after.append(snap.Gamma(i).Real);
    QCOMPARE(after, before);
    c.replay.mnuViewReplayStop_Click();
    QVERIFY(!c.replay.ReplayChannels(0).SlotsAllocated());
    QCOMPARE(live.Gamma(oldest).Real, -0.5);
    QCOMPARE(live.Count(), modSmith::MaxPoints);
  }

  // n is the count of the channel that replayed the most, not a sum; the
  // label changes state at most every half second.
  void labelShowsLargestCount() {
    clsTestClock clock;
    ReplayChart c;
    for (int k = 0; k < 4; ++k) c.Point(0, k);
    for (int k = 0; k < 5; ++k) c.Point(1, k);
    clock.Advance(10000);
    c.Point(2, 0);
    c.replay.mnuViewReplay_Click();
    QCOMPARE(c.replay.ReplayTotal(), 5);
    QSignalSpy label(&c.replay, &clsSmithReplay::LabelChanged);
    clock.Advance(400);
    QCOMPARE(label.count(), 0);
    QVERIFY(c.replay.LabelVisible());
    clock.Advance(200);
    QCOMPARE(label.count(), 1);
    QCOMPARE(c.replay.LabelCaption(), QString("Replaying 5 of 5"));
    QVERIFY(!c.replay.LabelVisible());
    clock.Advance(400);
    QCOMPARE(label.count(), 1);
    clock.Advance(200);
    QCOMPARE(label.count(), 2);
    QVERIFY(c.replay.LabelVisible());
  }

  // A tick that comes late draws every point that has become due.
  void lateTickCatchesUp() {
    clsTestClock clock;
    ReplayChart c;
    c.store.Channels(0).TailLength = 3;
    for (int k = 0; k < 10; ++k) {
      c.Point(0, k);
      clock.Advance(100);
    }
    c.Point(1, 0);
    clock.Advance(5000);
    c.Point(1, 1);  // keeps the replay going
    c.replay.mnuViewReplay_Click();
    clock.SkipNs(2'000'000'000);
    QCOMPARE(c.replay.ReplayedCounts(0), 0);
    clock.Advance(1);
    QCOMPARE(c.replay.ReplayedCounts(0), 10);
    QVERIFY(c.replay.Replaying());
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 6, 10), c.Stored(1, 0, 1)}, {255u, 16776960u}, true));
    // A redraw shows the snapshots up to their replay positions.
    const QImage drawn = c.pic.Image();
    c.drawing.RedrawAllChannels();
    QVERIFY(c.pic.Image() == drawn);
  }

  // Unticked during a replay the channel goes; ticked again it shows only
  // its last replayed point and grows from there.
  void untickAndTickDuringReplay() {
    clsTestClock clock;
    ReplayChart c;
    for (int k = 0; k < 10; ++k) {
      c.Point(0, k);
      clock.Advance(1000);
    }
    c.replay.mnuViewReplay_Click();
    clock.Advance(1500);
    QCOMPARE(c.replay.ReplayedCounts(0), 2);
    c.SetVisible(0, false);
    QVERIFY(c.pic.Image() == Picture().Image());
    clock.Advance(2000);
    QCOMPARE(c.replay.ReplayedCounts(0), 4);
    QVERIFY(c.pic.Image() == Picture().Image());
    c.SetVisible(0, true);
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 3, 4)}, {255u}, true));
    clock.Advance(1000);
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 3, 5)}, {255u}, true));
  }

  // A channel ticked before its first point is replayed shows nothing until
  // that point comes.
  void tickBeforeFirstReplayedPointShowsNothing() {
    clsTestClock clock;
    ReplayChart c;
    c.Point(0, 0);
    clock.Advance(3000);
    c.Point(1, 0);
    c.replay.mnuViewReplay_Click();
    c.SetVisible(1, true);
    QCOMPARE(c.replay.ReplayChannels(1).TailCount, 0);
    QVERIFY(c.pic.Image() == Picture().Image());
    clock.Advance(1);
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 0, 1)}, {255u}, true));
  }

  // An unticked channel is replayed without drawing and ends on time.
  void untickedChannelDoesNotHoldUpTheEnd() {
    clsTestClock clock;
    ReplayChart c;
    c.Point(0, 0);
    c.Point(1, 0);
    clock.Advance(2000);
    c.Point(1, 1);
    c.store.SetChannelVisible(1, false);
    c.replay.mnuViewReplay_Click();
    clock.Advance(1900);
    QVERIFY(c.replay.Replaying());
    clock.Advance(200);
    QVERIFY(!c.replay.Replaying());
    QCOMPARE(c.replay.ReplayedCounts(1), 2);
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 0, 1)}, {255u}, true));
  }

  // Stop: one dot at each shown channel's newest live point, including
  // points that came during the replay (stored, not drawn, not replayed).
  void stopShowsNewestLivePoints() {
    clsTestClock clock;
    ReplayChart c;
    for (int k = 0; k < 5; ++k) {
      c.Point(0, k);
      c.Point(2, k);
      clock.Advance(1000);
    }
    c.store.SetChannelVisible(2, false);
    c.replay.mnuViewReplay_Click();
    clock.Advance(1500);
    const QImage during = c.pic.Image();
    c.Point(0, 5);
    c.Point(0, 6);
    QVERIFY(c.pic.Image() == during);
    QCOMPARE(c.replay.ReplayChannels(0).NextIndex(), 5);
    c.replay.mnuViewReplayStop_Click();
    QVERIFY(!c.replay.Replaying());
    QVERIFY(!c.replay.LabelVisible());
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 6, 7)}, {255u}, true));
    QCOMPARE(c.store.Channels(0).TailCount, 1);
    c.Point(0, 7);
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 6, 8)}, {255u}, true));
    clock.Advance(5000);  // the timer is stopped: nothing more happens
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 6, 8)}, {255u}, true));
  }

  void clearAllDuringReplayEndsIt() {
    clsTestClock clock;
    ReplayChart c;
    for (int k = 0; k < 5; ++k) {
      c.Point(0, k);
      clock.Advance(1000);
    }
    c.replay.mnuViewReplay_Click();
    clock.Advance(2500);
    QVERIFY(c.pic.Image() != Picture().Image());
    c.store.ClearAllChannels();
    QVERIFY(!c.replay.Replaying());
    QVERIFY(!c.store.Replaying());
    QVERIFY(!c.replay.LabelVisible());
    QVERIFY(c.pic.Image() == Picture().Image());
    clock.Advance(5000);
    QVERIFY(c.pic.Image() == Picture().Image());
  }
};

QTEST_MAIN(tst_clsSmithReplay)
#include "tst_clsSmithReplay.moc"
