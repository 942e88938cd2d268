#include "common/clsHighResTimer.h"
#include "common/clsXTimer.h"
#include "common/modClock.h"

#include <QtTest>
#include <stdexcept>

class tst_clsXTimer : public QObject {
  Q_OBJECT
 private slots:
  void intervalZeroNeverTicks() {
    clsTestClock clock;
    clsXTimer t;
    int ticks = 0;
    connect(&t, &clsXTimer::Tick, [&] { ++ticks; });
    t.setEnabled(true);
    clock.Advance(1000);
    QCOMPARE(ticks, 0);
    t.setInterval(100);
    clock.Advance(1000);
    QCOMPARE(ticks, 10);
  }

  void enablingTwiceDoesNotRestartPeriod() {
    clsTestClock clock;
    clsXTimer t;
    int ticks = 0;
    connect(&t, &clsXTimer::Tick, [&] { ++ticks; });
    t.setInterval(100);
    t.setEnabled(true);
    clock.Advance(60);
    t.setEnabled(true);
    clock.Advance(40);
    QCOMPARE(ticks, 1);
  }

  void newIntervalRestartsPeriod() {
    clsTestClock clock;
    clsXTimer t;
    int ticks = 0;
    connect(&t, &clsXTimer::Tick, [&] { ++ticks; });
    t.setInterval(100);
    t.setEnabled(true);
    clock.Advance(90);
    t.setInterval(50);
    clock.Advance(40);
    QCOMPARE(ticks, 0);
    clock.Advance(10);
    QCOMPARE(ticks, 1);
  }

  void tickSkippedWhileBusyInSameRunOnly() {
    clsTestClock clock;
    clsXTimer t;
    int ticks = 0;
    bool nested = false;
    connect(&t, &clsXTimer::Tick, [&] {
      ++ticks;
      if (ticks == 1) {
        // A handler that keeps time moving (as a modal wait would).
        nested = true;
        clock.Advance(50);
        nested = false;
      }
    });
    t.setInterval(10);
    t.setEnabled(true);
    clock.Advance(10);
    QCOMPARE(ticks, 1);  // the 5 ticks due during the nested wait were dropped

    // Stop and start inside a busy tick: the new run is not held back.
    ticks = 0;
    int runTwoTicks = 0;
    clsXTimer u;
    connect(&u, &clsXTimer::Tick, [&] {
      ++ticks;
      if (ticks == 1) {
        u.setEnabled(false);
        u.setEnabled(true);
        clock.Advance(30);
      } else {
        ++runTwoTicks;
      }
    });
    t.setEnabled(false);
    u.setInterval(10);
    u.setEnabled(true);
    clock.Advance(10);
    QCOMPARE(runTwoTicks, 3);
  }

  void failingHandlerStopsForGood() {
    clsTestClock clock;
    clsXTimer t;
    int ticks = 0;
    connect(&t, &clsXTimer::Tick, [&] {
      ++ticks;
      throw std::runtime_error("handler failed");
    });
    t.setInterval(10);
    t.setEnabled(true);
    clock.Advance(100);
    QCOMPARE(ticks, 1);
    QVERIFY(t.Enabled());
    QVERIFY(!t.Running());
    t.setEnabled(false);
    t.setEnabled(true);
    clock.Advance(10);
    QCOMPARE(ticks, 2);
  }

  void stopwatchFollowsClock() {
    clsTestClock clock;
    clsHighResTimer sw;
    sw.StartTimer();
    QCOMPARE(sw.ElapsedTime(), 0.0);
    clock.AdvanceNs(1234567);  // 1.234567 ms
    QCOMPARE(sw.ElapsedTime(), 0.0012);
    clock.Advance(2500);
    QCOMPARE(sw.ElapsedTime(), 2.5012);
  }

  void realTimerTicks() {
    clsXTimer t;
    QSignalSpy spy(&t, &clsXTimer::Tick);
    t.setInterval(5);
    t.setEnabled(true);
    QVERIFY(spy.wait(2000));
  }
};

QTEST_MAIN(tst_clsXTimer)
#include "tst_clsXTimer.moc"
