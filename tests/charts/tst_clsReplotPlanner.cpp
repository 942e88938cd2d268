#include "charts/clsReplotPlanner.h"
#include "charts/clsSeriesRing.h"

#include <QtTest>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Rings whose slot times the test writes, and a window.
class clsRings final : public IReplotData {
 public:
  explicit clsRings(int axes, int slotCount = 100000) {
    for (int i = 0; i < axes; ++i) rings.push_back(std::make_unique<clsSeriesRing>(slotCount));
    active.assign(size_t(axes), true);
  }
  // Appends n points with times start, start + step, ...
  void Append(int axis, int n, float start = 0, float step = 1) {
    clsSeriesRing& r = *rings[size_t(axis)];
    for (int i = 0; i < n; ++i) {
      r.sngX(r.lngNext()) = start + step * float(i);
      r.AdvanceRing();
    }
  }
  int ReplotAxisCount() const override { return int(rings.size()); }
  const clsSeriesRing& ReplotRing(int axis) const override { return *rings[size_t(axis)]; }
  bool ReplotAxisActive(int axis) const override { return active[size_t(axis)]; }
  float ReplotXOrigin() const override { return origin; }
  float ReplotXEnd() const override { return end; }

  std::vector<std::unique_ptr<clsSeriesRing>> rings;
  std::vector<bool> active;
  float origin = 0, end = 20;
};

struct Plotted {
  int axis, first, slot, tick;
};

class clsRecordingSink final : public IReplotSink {
 public:
  void PlotPoint(int axis, int first, int slot) override { points.push_back({axis, first, slot, tick}); }
  std::vector<Plotted> points;
  int tick = 0;
};

// Runs every tick of a replot; returns the largest number of points a tick drew.
int Drain(clsReplotPlanner& p, clsRecordingSink& sink, int maxTicks = 100000) {
  int most = 0;
  while (p.Armed() && sink.tick < maxTicks) {
    const size_t before = sink.points.size();
    ++sink.tick;
    p.Tick();
    most = std::max(most, int(sink.points.size() - before));
  }
  return most;
}

}  // namespace

class tst_clsReplotPlanner : public QObject {
  Q_OBJECT
 private slots:
  void singlePointIsDrawnAlone() {
    clsRings d(2);
    d.Append(1, 1, 3);
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(3);
    Drain(p, sink);
    QCOMPARE(sink.points.size(), size_t(1));
    QCOMPARE(sink.points[0].axis, 1);
    QCOMPARE(sink.points[0].slot, 0);
    QCOMPARE(sink.points[0].first, 0);  // no line from a predecessor
    QCOMPARE(sink.tick, 1);
  }

  // Points stored while a stretch that ends at the newest point is drawn
  // (the ring's end wrapped past too) are drawn after it, in order; the
  // owner is told to leave them to the replot until then, and only then.
  void pointsStoredDuringTheReplotJoinItInOrder_data() {
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("before");  // points before the replot
    QTest::newRow("in the middle of the ring") << 100000 << 1200;
    QTest::newRow("across the ring's end") << 1300 << 1250;
  }
  void pointsStoredDuringTheReplotJoinItInOrder() {
    QFETCH(int, slotCount);
    QFETCH(int, before);
    clsRings d(2, slotCount);
    d.end = 100000;
    d.Append(0, before, 1, 1);
    d.Append(1, 3, 1, 1);
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(float(before));
    QVERIFY(p.DrawsNewestOf(0) && p.DrawsNewestOf(1));
    int added = 0;
    while (p.Armed()) {
      ++sink.tick;
      p.Tick();
      if (p.intReplotAxis() == 0 && added < 100) {
        QVERIFY(p.DrawsNewestOf(0));
        d.Append(0, 1, float(before + 1 + added++), 1);
      }
    }
    QVERIFY(!p.DrawsNewestOf(0) && !p.DrawsNewestOf(1));
    std::vector<int> slots0;
    for (const Plotted& pt : sink.points)
      if (pt.axis == 0) slots0.push_back(pt.slot);
    QCOMPARE(int(slots0.size()), before + added);
    for (size_t i = 1; i < slots0.size(); ++i) QCOMPARE(slots0[i], (slots0[i - 1] + 1) % slotCount);
    QCOMPARE(slots0.back(), d.rings[0]->NewestSlot());
  }

  // A stretch that ends at the window's end, before the newest point,
  // leaves later points to their own drawing.
  void aStretchEndingBeforeTheNewestLeavesLaterPoints() {
    clsRings d(1);
    d.end = 50;
    d.Append(0, 100, 1, 1);
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(100);
    QVERIFY(p.DrawsNewestOf(0));  // not located yet
    ++sink.tick;
    p.Tick();  // locates
    QVERIFY(!p.DrawsNewestOf(0));
  }

  void oneStretchIncludesTheLinesIntoAndOutOfTheWindow() {
    clsRings d(1);
    d.Append(0, 100);  // slot k at time k
    d.origin = 30;
    d.end = 60;
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(99);
    Drain(p, sink);
    // From the point before the first inside (30) to the first past the end (61).
    QCOMPARE(sink.points.size(), size_t(32));
    for (size_t i = 0; i < sink.points.size(); ++i) {
      QCOMPARE(sink.points[i].slot, 30 + int(i));
      QCOMPARE(sink.points[i].first, 30);
    }
  }

  void searches_data() {
    QTest::addColumn<float>("origin");
    QTest::addColumn<float>("end");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    // Ten points at times 0..9 in slots 0..9.
    QTest::newRow("window over all") << -1.f << 20.f << 0 << 9;
    QTest::newRow("first point is not preceded") << -1.f << 5.f << 0 << 6;
    QTest::newRow("newest inside the window") << 4.5f << 20.f << 4 << 9;
    QTest::newRow("window after the data") << 9.f << 20.f << 0 << 9;
  }
  void searches() {
    QFETCH(float, origin);
    QFETCH(float, end);
    clsRings d(1, 20);
    d.Append(0, 10);
    d.origin = origin;
    d.end = end;
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    const clsSeriesRing& r = d.ReplotRing(0);
    const int start = p.FindReplotStart(r, 0, 9);
    QTEST(start, "start");
    QTEST(p.FindReplotStop(r, start, 9, 9), "stop");
  }

  void wrappedRingAcrossTheLastSlot() {
    clsRings d(1);
    d.Append(0, 150000);  // slot k holds the last time written to it
    const clsSeriesRing& r = d.ReplotRing(0);
    QCOMPARE(r.lngFirst(), 50001);
    QCOMPARE(r.lngNext(), 50000);
    d.origin = 99000;
    d.end = 101000;
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(149999);
    const int most = Drain(p, sink);
    QVERIFY(most <= clsReplotPlanner::BatchSlots);
    QCOMPARE(p.lngReplotStart(), 0);  // reset for the next axis
    std::vector<int> drawn;
    for (const auto& pt : sink.points) {
      drawn.push_back(pt.slot);
      QCOMPARE(pt.first, 99000);
    }
    std::vector<int> expected;
    for (int k = 99000; k <= 99999; ++k) expected.push_back(k);
    for (int k = 0; k <= 1001; ++k) expected.push_back(k);
    QCOMPARE(drawn, expected);  // start..99999, then 0..stop, each once
    // Slot 0 is not the stretch's first: its line from slot 99999 is drawn.
  }

  void fullWrappedRingDrawsEverySlotOnce() {
    clsRings d(1);
    d.Append(0, 150000);
    d.origin = 50000.5f;
    d.end = 200000;
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(149999);
    const int most = Drain(p, sink);
    QCOMPARE(most, clsReplotPlanner::BatchSlots);
    QCOMPARE(sink.points.size(), size_t(99999));
    std::vector<int> seen(100000, 0);
    for (const auto& pt : sink.points) ++seen[size_t(pt.slot)];
    for (int k = 0; k < 100000; ++k) QCOMPARE(seen[size_t(k)], k == 50000 ? 0 : 1);
    QCOMPARE(sink.points.front().slot, 50001);
    QCOMPARE(sink.points.back().slot, 49999);
    // The line from slot 99999 to slot 0 is drawn exactly once.
    int zeroWithLine = 0;
    for (const auto& pt : sink.points) zeroWithLine += (pt.slot == 0 && pt.first != 0) ? 1 : 0;
    QCOMPARE(zeroWithLine, 1);
  }

  void axesInOrderSkippingEmptyAndInactive() {
    clsRings d(5, 100);
    d.Append(0, 3);
    d.Append(2, 3);
    d.Append(3, 3);
    d.Append(4, 2);
    d.active[3] = false;
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(2);
    Drain(p, sink);
    std::vector<int> axes;
    for (const auto& pt : sink.points)
      if (axes.empty() || axes.back() != pt.axis) axes.push_back(pt.axis);
    QCOMPARE(axes, (std::vector<int>{0, 2, 4}));
    QVERIFY(!p.Armed());
  }

  void windowAfterTheNewestPointStartsNothing() {
    clsRings d(1);
    d.Append(0, 10);
    d.origin = 20;
    d.end = 40;
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(9);
    QVERIFY(!p.Armed());
    p.Replot(20);  // origin equal to the newest time: still nothing
    QVERIFY(!p.Armed());
  }

  void replotDuringAReplotRestartsFromAxisZero() {
    clsRings d(2);
    d.Append(0, 5000);
    d.Append(1, 5000);
    d.origin = -1;
    d.end = 10000;
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(4999);
    while (p.intReplotAxis() == 0 || p.intReplotState() == 0) p.Tick();  // into axis 1's drawing
    p.Tick();
    QCOMPARE(p.intReplotAxis(), 1);
    sink.points.clear();
    p.Replot(4999);
    QCOMPARE(p.intReplotAxis(), 0);
    QCOMPARE(p.intReplotState(), 0);
    Drain(p, sink);
    QCOMPARE(sink.points.front().axis, 0);
    QCOMPARE(sink.points.front().slot, 0);
    QCOMPARE(sink.points.size(), size_t(10000));
  }

  void aFailingTickEndsTheReplotWithALogLine() {
    class clsThrowingSink final : public IReplotSink {
     public:
      void PlotPoint(int, int, int slot) override {
        if (slot == 700) throw std::runtime_error("picture gone");
        ++drawn;
      }
      int drawn = 0;
    } sink;
    clsRings d(1);
    d.Append(0, 1000);
    d.origin = -1;
    d.end = 2000;
    clsReplotPlanner p(d, sink);
    QStringList log;
    p.SetLogger([&](const QString& line) { log << line; });
    p.Replot(999);
    while (p.Armed()) p.Tick();
    QCOMPARE(sink.drawn, 700);  // what was drawn so far stays
    QCOMPARE(log, QStringList{"tmrReplotData_Timer - picture gone"});
  }

  void anAxisEmptiedBeforeItsLocateIsPassedOver() {
    clsRings d(2);
    d.Append(0, 3);
    d.Append(1, 3);
    clsRecordingSink sink;
    clsReplotPlanner p(d, sink);
    p.Replot(2);
    d.rings[0]->EmptyRing();
    Drain(p, sink);
    for (const auto& pt : sink.points) QCOMPARE(pt.axis, 1);
    QCOMPARE(sink.points.size(), size_t(3));
  }
  // Both ring passes of the one planner, tick by tick: the time window
  // locates in a tick of its own and draws 501 slots a tick, the whole ring
  // draws its first 1001 at once; both wrap once at the last slot.
  void slicesOfBothPasses_data() {
    QTest::addColumn<bool>("wholeRing");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("appends");
    QTest::addColumn<QList<int>>("perTick");  // points drawn at Replot (tick 0), then each tick
    QTest::newRow("window: locate, then 501s") << false << 100 << 1200 << QList<int>{0, 0, 99};
    QTest::newRow("window: 1200 unwrapped") << false << 2000 << 1200 << QList<int>{0, 0, 501, 501, 198};
    QTest::newRow("window: wrapped at the last slot") << false << 1000 << 1300 << QList<int>{0, 0, 501, 198, 300};
    QTest::newRow("ring: 2500 in three slices") << true << 5000 << 2500 << QList<int>{1001, 1001, 498};
    QTest::newRow("ring: wrapped at the last slot") << true << 1000 << 1300 << QList<int>{699, 300};
    QTest::newRow("ring: one point") << true << 10 << 1 << QList<int>{1};
  }
  void slicesOfBothPasses() {
    QFETCH(bool, wholeRing);
    QFETCH(int, slotCount);
    QFETCH(int, appends);
    QFETCH(QList<int>, perTick);
    clsRings d(1, slotCount);
    d.Append(0, appends);
    d.origin = -1;
    d.end = float(appends + 10);
    clsRecordingSink sink;
    clsReplotPlanner window(d, sink);
    clsReplotPlanner ring(static_cast<const IReplotRings&>(d), sink);
    clsReplotPlanner& p = wholeRing ? ring : window;
    if (wholeRing)
      p.Replot();
    else
      p.Replot(float(appends));
    QList<int> drawn{int(sink.points.size())};
    while (p.Armed() && drawn.size() < 100) {
      const size_t before = sink.points.size();
      p.Tick();
      drawn.append(int(sink.points.size() - before));
    }
    QCOMPARE(drawn, perTick);
    QVERIFY(!p.Running());
    // Every stored point once, oldest first.
    const int stored = std::min(appends, slotCount - 1);
    QCOMPARE(int(sink.points.size()), stored);
    QCOMPARE(sink.points.front().slot, d.rings[0]->OldestSlot());
    QCOMPARE(sink.points.back().slot, d.rings[0]->NewestSlot());
  }

  // A stepped run (the scope's) takes one step a tick until its step says
  // it is done; a failing step ends it with a log line; a ring replot or
  // Stop drops it.
  void steppedRunsTakeOneStepATick() {
    clsReplotPlanner p;
    int steps = 0;
    p.Run([&] { return ++steps < 3; });
    QCOMPARE(steps, 0);
    QVERIFY(p.Armed());
    while (p.Armed()) p.Tick();
    QCOMPARE(steps, 3);
    QVERIFY(!p.Running());

    QStringList log;
    p.SetLogger([&](const QString& line) { log << line; });
    p.Run([]() -> bool { throw std::runtime_error("no capture"); });
    p.Tick();
    QVERIFY(!p.Armed());
    QVERIFY(!p.Running());
    QCOMPARE(log, QStringList{"tmrReplotData_Timer - no capture"});

    p.Run([&] { return true; });
    p.Stop();
    QVERIFY(!p.Running());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, p.Replot());
  }
};

QTEST_GUILESS_MAIN(tst_clsReplotPlanner)
#include "tst_clsReplotPlanner.moc"
