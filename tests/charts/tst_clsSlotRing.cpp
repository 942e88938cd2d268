#include "charts/clsSeriesRing.h"
#include "charts/clsSlotRing.h"
#include "charts/clsXYPlotModel.h"

#include <QtTest>
#include <functional>
#include <utility>
#include <stdexcept>

namespace {
// A ring of the template's kind with its slots after `appends` points.
struct RingView {
  int capacity = 0;
  int first = 0;
  int next = 0;
  int count = 0;
};
template <class Ring>
RingView Fill(Ring& ring, int appends) {
  for (int i = 0; i < appends; ++i) ring.AdvanceRing();
  return {ring.Capacity(), ring.lngFirst(), ring.lngNext(), ring.Count()};
}
// A record of several fields in one column, as the Smith chart keeps its slots.
using Record = std::pair<double, qint64>;
}  // namespace

class tst_clsSlotRing : public QObject {
  Q_OBJECT
 private slots:
  // The capacities of the stores and the one free slot: the series rings'
  // 100000 slots hold 99999 points, the Smith chart's 100001 hold 100000
  // (its channel reads the same counts, tested with its store).
  void capacitiesKeepOneSlotFree_data() {
    QTest::addColumn<bool>("columns");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("appends");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("count");
    const int series = clsXYPlotModel::RingSlots, smith = 100001;
    QTest::newRow("series: empty") << true << series << 0 << 0 << 0 << 0;
    QTest::newRow("series: 99999 points fill it") << true << series << 99999 << 0 << 99999 << 99999;
    QTest::newRow("series: the 100000th drops the oldest") << true << series << 100000 << 1 << 0 << 99999;
    QTest::newRow("series: one more goes on from slot 0") << true << series << 100001 << 2 << 1 << 99999;
    QTest::newRow("smith: 100000 points fill it") << false << smith << 100000 << 0 << 100000 << 100000;
    QTest::newRow("smith: the 100001st drops the oldest") << false << smith << 100001 << 1 << 0 << 100000;
    QTest::newRow("smith: round twice") << false << smith << 200003 << 2 << 1 << 100000;
    QTest::newRow("two slots hold one point") << false << 2 << 5 << 0 << 1 << 1;
  }
  void capacitiesKeepOneSlotFree() {
    QFETCH(bool, columns);
    QFETCH(int, slotCount);
    QFETCH(int, appends);
    QFETCH(int, first);
    QFETCH(int, next);
    QFETCH(int, count);
    clsSeriesRing series(slotCount);
    clsSlotRing<Record> records(slotCount);
    const RingView v = columns ? Fill(series, appends) : Fill(records, appends);
    QCOMPARE(v.capacity, slotCount);
    QCOMPARE(v.first, first);
    QCOMPARE(v.next, next);
    QCOMPARE(v.count, count);
    // Counting alone writes no slot, so no memory is taken.
    QVERIFY(!series.SlotsAllocated());
    QVERIFY(!records.SlotsAllocated());
  }

  // Each column takes its memory at its own first write; an emptied ring
  // restarts at slot 0 with its slots' stale contents.
  void columnsAllocateAloneAndKeepStaleContents() {
    clsSlotRing<float, QString, double> ring(4);
    QVERIFY(!ring.SlotsAllocated());
    QCOMPARE(ring.At<2>(3), 0.0);
    ring.At<1>(ring.lngNext()) = QStringLiteral("a");
    ring.AdvanceRing();
    QVERIFY(ring.SlotsAllocated());
    ring.At<0>(ring.lngNext()) = 7.5f;
    ring.AdvanceRing();
    ring.EmptyRing();
    QVERIFY(ring.IsEmpty());
    QCOMPARE(ring.lngNext(), 0);
    QCOMPARE(ring.At<1>(0), QStringLiteral("a"));
    QCOMPARE(ring.At<0>(1), 7.5f);
    QCOMPARE(ring.At<2>(1), 0.0);
  }

  // The X-Y plots' relative times live in the ring beside X and Y: they
  // move with the point they belong to and need no array of their own.
  void relativeTimeTravelsWithItsPoint() {
    clsSeriesRing ring(3);
    for (int i = 0; i < 4; ++i) {  // slots 0, 1, 2, 0: the first point is gone
      ring.sngX(ring.lngNext()) = float(i);
      ring.sngRelativeTime(ring.lngNext()) = 0.5f * float(i);
      ring.AdvanceRing();
    }
    QList<float> times;
    ring.WalkPoints([&](int k) { times.append(ring.sngRelativeTime(k) - 0.5f * ring.sngX(k)); });
    QCOMPARE(times, (QList<float>{0, 0}));
    QCOMPARE(ring.sngRelativeTime(ring.NewestSlot()), 1.5f);
  }

  void copyTakesSlotsAndIndexesWithoutAllocatingEmptyColumns() {
    clsSlotRing<float, double> a(5), b(5);
    for (int i = 0; i < 7; ++i) {
      a.At<0>(a.lngNext()) = float(i);
      a.AdvanceRing();
    }
    b.CopyFrom(a);
    QCOMPARE(b.lngFirst(), a.lngFirst());
    QCOMPARE(b.lngNext(), a.lngNext());
    QCOMPARE(b.At<0>(b.NewestSlot()), 6.0f);
    clsSlotRing<float, double> c(5);
    c.CopyFrom(clsSlotRing<float, double>(5));
    QVERIFY(!c.SlotsAllocated());
  }

  // A copy shares the blocks: a write on either side, in any block, in a
  // block the other never wrote, or after the other let go, changes that
  // side alone; a block nobody shares is written in place.
  void copiesShareBlocksUntilOneSideWrites_data() {
    QTest::addColumn<bool>("writeOriginal");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("releaseOther");
    const int second = int(clsLazySlots<float>::BlockSlots) + 3;
    QTest::newRow("original, first block") << true << 1 << false;
    QTest::newRow("original, second block") << true << second << false;
    QTest::newRow("copy, first block") << false << 1 << false;
    QTest::newRow("copy, second block") << false << second << false;
    QTest::newRow("copy, a block never written") << false << 9000 << false;
    QTest::newRow("original, after the copy let go") << true << 1 << true;
  }
  void copiesShareBlocksUntilOneSideWrites() {
    QFETCH(bool, writeOriginal);
    QFETCH(int, slot);
    QFETCH(bool, releaseOther);
    constexpr int kSlots = 10000;  // three blocks, the last one partly used
    clsSlotRing<float, QString> original(kSlots);
    for (int k : {1, int(clsLazySlots<float>::BlockSlots) + 3}) {
      original.At<0>(k) = float(k);
      original.At<1>(k) = QString::number(k);
    }
    clsSlotRing<float, QString> copy(kSlots);
    copy.CopyFrom(original);
    if (releaseOther) copy.ReleaseSlots();
    clsSlotRing<float, QString>& written = writeOriginal ? original : copy;
    const clsSlotRing<float, QString>& other = writeOriginal ? copy : original;
    const float before = std::as_const(other).At<0>(slot);
    const QString beforeText = std::as_const(other).At<1>(slot);
    written.At<0>(slot) = -1.0f;
    written.At<1>(slot) = QStringLiteral("new");
    QCOMPARE(std::as_const(written).At<0>(slot), -1.0f);
    QCOMPARE(std::as_const(written).At<1>(slot), QStringLiteral("new"));
    QCOMPARE(std::as_const(other).At<0>(slot), before);
    QCOMPARE(std::as_const(other).At<1>(slot), beforeText);
    // The neighbours in the written block are still the shared contents.
    QCOMPARE(std::as_const(written).At<0>(slot == 1 ? 2 : slot + 1), 0.0f);
    if (!releaseOther) {
      QCOMPARE(std::as_const(copy).At<0>(1), writeOriginal || slot != 1 ? 1.0f : -1.0f);
      QVERIFY(copy.SlotsAllocated());
    } else {
      QVERIFY(!copy.SlotsAllocated());
      QCOMPARE(std::as_const(copy).At<1>(1), QString());
    }
    // Now unshared, the block is written in place.
    const float* place = &std::as_const(written).At<0>(slot);
    written.At<0>(slot) = -2.0f;
    QCOMPARE(&std::as_const(written).At<0>(slot), place);
  }

  // A ring copied by construction or assignment shares blocks the same way:
  // neither side's writes, even into blocks it wrote before, reach the other.
  void copiedRingsWriteApart() {
    clsSlotRing<float> a(5);
    a.At<0>(1) = 1.0f;
    clsSlotRing<float> b = a;
    a.At<0>(1) = 2.0f;
    b.At<0>(2) = 3.0f;
    QCOMPARE(std::as_const(a).At<0>(1), 2.0f);
    QCOMPARE(std::as_const(b).At<0>(1), 1.0f);
    QCOMPARE(std::as_const(a).At<0>(2), 0.0f);
    clsSlotRing<float> c(5);
    c = b;
    b.At<0>(2) = 4.0f;
    c.At<0>(1) = 5.0f;
    QCOMPARE(std::as_const(b).At<0>(1), 1.0f);
    QCOMPARE(std::as_const(c).At<0>(2), 3.0f);
    QCOMPARE(std::as_const(b).At<0>(2), 4.0f);
  }

  void fewerThanTwoSlotsAreRefused() {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, clsSlotRing<float>(1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, clsSeriesRing(0));
  }
};

QTEST_GUILESS_MAIN(tst_clsSlotRing)
#include "tst_clsSlotRing.moc"
