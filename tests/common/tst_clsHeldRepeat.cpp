// The held-button repeat on the test clock: the first delay, the switch to
// the fast rate at the fourth tick, release, an action that stops it, and
// the delay read at each press.
#include "common/clsHeldRepeat.h"
#include "common/clsXTimer.h"
#include "common/modClock.h"

#include <QtTest>

namespace {
struct Rig {
  clsTestClock clock;
  clsXTimer timer;
  int delay = 500;
  QList<int> actsAt;  // ms on the test clock
  int stopAtAct = 0;  // the action reports "cannot go on" at this act; 0 never
  clsHeldRepeat repeat;

  explicit Rig(int fastMs)
      : repeat(timer, [this] { return delay; }, fastMs, [this] {
          actsAt << int(clock.MonotonicNs() / 1000000);
          return int(actsAt.size()) != stopAtAct;
        }) {
    QObject::connect(&timer, &clsXTimer::Tick, [this] { repeat.Tick(); });
  }
  int Now() const { return int(clock.MonotonicNs() / 1000000); }
  void AdvanceTo(int ms) { clock.Advance(ms - Now()); }
};
}  // namespace

class tst_clsHeldRepeat : public QObject {
  Q_OBJECT
 private slots:
  void rhythm_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("fast");
    QTest::addColumn<int>("releaseAt");
    QTest::addColumn<int>("stopAtAct");
    QTest::addColumn<QList<int>>("actsAt");
    const int left = int(Qt::LeftButton);
    // The scope's and Pyrance's 150 ms and the Arvelle station's 100 ms.
    QTest::newRow("500 then 150") << left << 500 << 150 << 2200 << 0 << QList<int>{500, 1000, 1500, 2000, 2150};
    QTest::newRow("500 then 100") << left << 500 << 100 << 2300 << 0
                                  << QList<int>{500, 1000, 1500, 2000, 2100, 2200, 2300};
    QTest::newRow("300 then 150") << left << 300 << 150 << 1400 << 0 << QList<int>{300, 600, 900, 1200, 1350};
    QTest::newRow("released before the first") << left << 500 << 150 << 499 << 0 << QList<int>{};
    QTest::newRow("released at the third") << left << 500 << 150 << 1500 << 0 << QList<int>{500, 1000, 1500};
    QTest::newRow("right button") << int(Qt::RightButton) << 500 << 150 << 3000 << 0 << QList<int>{};
    QTest::newRow("middle button") << int(Qt::MiddleButton) << 500 << 150 << 3000 << 0 << QList<int>{};
    QTest::newRow("action stops at the second") << left << 500 << 150 << 3000 << 2 << QList<int>{500, 1000};
    QTest::newRow("action stops at the fifth") << left << 400 << 150 << 3000 << 5
                                               << QList<int>{400, 800, 1200, 1600, 1750};
  }
  void rhythm() {
    QFETCH(int, button);
    QFETCH(int, delay);
    QFETCH(int, fast);
    QFETCH(int, releaseAt);
    QFETCH(int, stopAtAct);
    QFETCH(QList<int>, actsAt);
    Rig r(fast);
    r.delay = delay;
    r.stopAtAct = stopAtAct;
    QCOMPARE(r.repeat.Press(Qt::MouseButton(button)), button == int(Qt::LeftButton));
    r.AdvanceTo(releaseAt);
    r.repeat.Release();
    QVERIFY(!r.repeat.Held());
    // Nothing more after the release, however long.
    r.AdvanceTo(releaseAt + 10000);
    QCOMPARE(r.actsAt, actsAt);
    QVERIFY(!r.timer.Enabled());
  }

  void theIntervalAfterEachTick() {
    Rig r(100);
    r.repeat.Press(Qt::LeftButton);
    QVERIFY(r.repeat.Held());
    QList<int> intervals;
    for (int k = 0; k < 6; ++k) {
      r.repeat.Tick();
      intervals << r.timer.Interval();
    }
    QCOMPARE(intervals, QList<int>({500, 500, 500, 100, 100, 100}));
    QCOMPARE(r.repeat.Ticks(), 6);
  }

  void eachPressReadsTheDelayAndStartsOver() {
    Rig r(150);
    r.delay = 400;
    r.repeat.Press(Qt::LeftButton);
    r.AdvanceTo(2000);  // fast by now
    r.repeat.Release();
    r.actsAt.clear();
    r.delay = 250;
    r.repeat.Press(Qt::LeftButton);
    r.AdvanceTo(3100);
    r.repeat.Release();
    QCOMPARE(r.actsAt, (QList<int>{2250, 2500, 2750, 3000}));
  }

  void aTickWhileReleasedDoesNothing() {
    Rig r(150);
    r.repeat.Press(Qt::LeftButton);
    r.repeat.Release();
    r.repeat.Tick();
    QVERIFY(r.actsAt.isEmpty());
    QVERIFY(!r.timer.Enabled());
  }

  void aReleaseInsideTheActionStaysReleased() {
    clsTestClock clock;
    clsXTimer timer;
    int acts = 0;
    std::unique_ptr<clsHeldRepeat> repeat;
    repeat = std::make_unique<clsHeldRepeat>(timer, [] { return 200; }, 50, [&] {
      ++acts;
      repeat->Release();  // as a warning box does
      return true;
    });
    QObject::connect(&timer, &clsXTimer::Tick, [&] { repeat->Tick(); });
    repeat->Press(Qt::LeftButton);
    clock.Advance(5000);
    QCOMPARE(acts, 1);
    QVERIFY(!repeat->Held());
  }
};

QTEST_GUILESS_MAIN(tst_clsHeldRepeat)
#include "tst_clsHeldRepeat.moc"
