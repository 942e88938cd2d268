/*
 * Checks which slots a clsSeriesRing uses as points are appended, dropped, walked and cleared, and
 * how clsRangeTracker follows a run of values. An append takes two steps in a fixed order: the
 * value is written to the slot lngNext() gives, then AdvanceRing() makes that slot the newest
 * point. Each test builds its own ring or tracker, so none depends on another. A function ending
 * in _data fills the table whose rows the function of the same name then runs through.
 */
#include "charts/clsRangeTracker.h"
#include "charts/clsSeriesRing.h"

#include <QtTest>
#include <cmath>
#include <limits>

class tst_clsSeriesRing : public QObject {
  Q_OBJECT
 private slots:
  void appendsMoveFirstAndNext_data() {
    QTest::addColumn<int>("appends");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << 0 << 0 << 0 << 0;
    QTest::newRow("one point in slot 0") << 1 << 0 << 1 << 1;
    QTest::newRow("99999 fill the ring") << 99999 << 0 << 99999 << 99999;
    // The write index comes back to 0 here. One slot stays free, so slot 0 gives up its point,
    // first moves to 1 and 99999 points remain.
    QTest::newRow("100000 drop the oldest") << 100000 << 1 << 0 << 99999;
    QTest::newRow("100001 go on from slot 0") << 100001 << 2 << 1 << 99999;
    QTest::newRow("twice round") << 200000 << 1 << 0 << 99999;
  }
  void appendsMoveFirstAndNext() {
    QFETCH(int, appends);
    QFETCH(int, first);
    QFETCH(int, next);
    QFETCH(int, count);
    clsSeriesRing ring(100000);
    for (int i = 0; i < appends; ++i) {
      ring.sngX(ring.lngNext()) = float(i);
      ring.AdvanceRing();
    }
    QCOMPARE(ring.lngFirst(), first);
    QCOMPARE(ring.lngNext(), next);
    QCOMPARE(ring.Count(), count);
    QCOMPARE(ring.IsEmpty(), appends == 0);
    QCOMPARE(ring.RingHasOnePoint(), appends == 1);
    if (appends > 0) {
      // The newest point is the last one written, the oldest the first kept.
      QCOMPARE(ring.sngX(ring.NewestSlot()), float(appends - 1));
      // Points carry their append number: after 100001 appends with 99999 kept, the oldest holds
      // 100001 - 99999 = 2.
      QCOMPARE(ring.sngX(ring.OldestSlot()), float(appends - count));
    }
  }

  // A chart nobody feeds costs no slot memory; the first point takes it
  // and stays readable.
  void takesItsMemoryAtTheFirstPoint() {
    clsSeriesRing ring(100000);
    QVERIFY(!ring.SlotsAllocated());
    // A const reference cannot hand out a writable slot, so the reads below must leave the ring
    // without memory.
    const clsSeriesRing& view = ring;
    QCOMPARE(view.sngX(99999), 0.0f);
    QVERIFY(view.strTime(5).isEmpty());
    int walked = 0;
    view.WalkPoints([&](int) { ++walked; });
    QCOMPARE(walked, 0);
    QVERIFY(!ring.SlotsAllocated());
    ring.sngY(ring.lngNext()) = 2.5f;
    ring.strTime(ring.lngNext()) = QStringLiteral("12:00:01");
    ring.AdvanceRing();
    QVERIFY(ring.SlotsAllocated());
    QCOMPARE(ring.Capacity(), 100000);
    QCOMPARE(view.sngY(0), 2.5f);
    QCOMPARE(view.strTime(0), QStringLiteral("12:00:01"));
    QCOMPARE(view.sngY(1), 0.0f);
  }

  void newestSlotWrapsToLastSlot() {
    clsSeriesRing ring(100000);
    for (int i = 0; i < 100000; ++i) ring.AdvanceRing();
    QCOMPARE(ring.lngNext(), 0);
    QCOMPARE(ring.NewestSlot(), 99999);
    QCOMPARE(ring.PrevSlot(0), 99999);
    QCOMPARE(ring.NextSlot(99999), 0);
  }

  void emptyingRestartsAtSlotZero() {
    clsSeriesRing ring(10);
    // 25 advances in ten slots leave next at 5, so EmptyRing() has to put back both indexes for a
    // single advance to count as one point.
    for (int i = 0; i < 25; ++i) ring.AdvanceRing();
    ring.EmptyRing();
    QVERIFY(ring.IsEmpty());
    QCOMPARE(ring.lngFirst(), 0);
    ring.AdvanceRing();
    QVERIFY(ring.RingHasOnePoint());
  }

  void walkVisitsEveryPointOnceOldestFirst() {
    clsSeriesRing ring(10);
    for (int i = 0; i < 14; ++i) {  // wrapped: slots 5..9 then 0..3
      ring.sngY(ring.lngNext()) = float(i);
      ring.AdvanceRing();
    }
    QList<float> seen;
    ring.WalkPoints([&](int k) { seen.append(ring.sngY(k)); });
    // Of the values 0 to 13 the ring keeps nine. Slot 4 is the free one, and the walk passes over
    // it.
    QCOMPARE(seen, (QList<float>{5, 6, 7, 8, 9, 10, 11, 12, 13}));
    QList<int> visited;
    ring.WalkSlots(8, 1, [&](int k) { visited.append(k); });
    QCOMPARE(visited, (QList<int>{8, 9, 0, 1}));
  }

  void filterDropsNonFiniteValues_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("plottable");
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << false;
    QTest::newRow("+inf") << std::numeric_limits<float>::infinity() << false;
    QTest::newRow("-inf") << -std::numeric_limits<float>::infinity() << false;
    QTest::newRow("largest float") << std::numeric_limits<float>::max() << true;
    QTest::newRow("zero") << 0.0f << true;
  }
  void filterDropsNonFiniteValues() {
    QFETCH(float, value);
    QFETCH(bool, plottable);
    QCOMPARE(clsRangeTracker::IsPlottable(value), plottable);
  }

  // The limits stand a tenth of the spread outside min and max, but at least 1: a spread of 0 or 1
  // gives 1, a spread of 100 gives 10. A value that only reaches a limit already moves them.
  void updateRangeExamples_data() {
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::newRow("first value 5") << QList<float>{5} << 5.f << 5.f << 4.f << 6.f;
    QTest::newRow("then 5.5 inside") << QList<float>{5, 5.5f} << 5.f << 5.5f << 4.f << 6.f;
    QTest::newRow("then 6 reaches high") << QList<float>{5, 5.5f, 6} << 5.f << 6.f << 4.f << 7.f;
    QTest::newRow("reaching low") << QList<float>{5, 4} << 4.f << 5.f << 3.f << 6.f;
    QTest::newRow("margin a tenth of a wide spread") << QList<float>{0, 50, 100} << 0.f << 100.f << -10.f << 110.f;
  }
  void updateRangeExamples() {
    QFETCH(QList<float>, values);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, low);
    QFETCH(float, high);
    clsRangeTracker t;
    for (int i = 0; i < values.size(); ++i) t.Update(i == 0, values[i]);
    QCOMPARE(t.sngMin, min);
    QCOMPARE(t.sngMax, max);
    QCOMPARE(t.sngLow, low);
    QCOMPARE(t.sngHigh, high);
  }

  void updateRangeWidensByATenthOfTheSpread() {
    float min = 0, max = 100, low = -10, high = 110;
    // 110 equals the old high limit, so the spread becomes 110 and the margin 11: high is 110 + 11
    // and low is 0 - 11, although min stays.
    clsRangeTracker::UpdateRange(false, 110, min, max, low, high);
    QCOMPARE(max, 110.f);
    QCOMPARE(min, 0.f);
    QCOMPARE(high, 121.f);
    QCOMPARE(low, -11.f);
  }
};

QTEST_GUILESS_MAIN(tst_clsSeriesRing)
#include "tst_clsSeriesRing.moc"
