// The held-button repeat on the test clock: the first delay, the switch to
// the fast rate at the fourth tick, release, an action that stops it, the
// delay read at each press, and the watch on the held control.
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

  // The held control, when given, is watched: a window that blocks or
  // deactivates its window, or hiding it, ends the hold; other events do
  // not, and a new hold watches only its own control.
  void theHeldControlsWindowEndsTheHold_data() {
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("ends");
    QTest::newRow("a modal window blocks it") << int(QEvent::WindowBlocked) << true;
    QTest::newRow("another window is activated") << int(QEvent::WindowDeactivate) << true;
    QTest::newRow("hidden") << int(QEvent::Hide) << true;
    QTest::newRow("moved") << int(QEvent::Move) << false;
    QTest::newRow("activated") << int(QEvent::WindowActivate) << false;
  }
  void theHeldControlsWindowEndsTheHold() {
    QFETCH(int, event);
    QFETCH(bool, ends);
    Rig r(150);
    QObject button, other;
    QVERIFY(r.repeat.Press(Qt::LeftButton, &button));
    QEvent e{QEvent::Type(event)};
    QEvent elsewhere{QEvent::WindowBlocked};
    QCoreApplication::sendEvent(&other, &elsewhere);
    QVERIFY(r.repeat.Held());
    QCoreApplication::sendEvent(&button, &e);
    QCOMPARE(r.repeat.Held(), !ends);
    r.AdvanceTo(3000);
    QCOMPARE(r.actsAt.isEmpty(), ends);
    // A new hold of another control: the first one's events no longer count.
    QVERIFY(r.repeat.Press(Qt::LeftButton, &other));
    QEvent blocked{QEvent::WindowBlocked};
    QCoreApplication::sendEvent(&button, &blocked);
    QVERIFY(r.repeat.Held());
    r.repeat.Release();
  }

  // A held control destroyed during the hold leaves nothing behind.
  void aHeldControlMayGoFirst() {
    Rig r(150);
    auto button = std::make_unique<QObject>();
    r.repeat.Press(Qt::LeftButton, button.get());
    button.reset();
    r.AdvanceTo(600);
    QCOMPARE(r.actsAt.size(), 1);
    r.repeat.Release();
    QVERIFY(!r.repeat.Held());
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
