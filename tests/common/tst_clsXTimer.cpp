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
    t.setObjectName(QStringLiteral("tmrSample"));
    int ticks = 0;
    connect(&t, &clsXTimer::Tick, [&] {
      ++ticks;
      throw std::runtime_error("handler failed");
    });
    t.setInterval(10);
    t.setEnabled(true);
    // The stop is not silent.
    QTest::ignoreMessage(QtWarningMsg, "clsXTimer: tmrSample - Tick Failed, Timer Stopped: handler failed");
    clock.Advance(100);
    QCOMPARE(ticks, 1);
    // Stopped, and it says so: arming it again really restarts it.
    QVERIFY(!t.Enabled());
    QVERIFY(!t.Running());
    t.setEnabled(true);
    clock.Advance(10);
    QCOMPARE(ticks, 2);
    t.setEnabled(false);
    t.setEnabled(true);
    clock.Advance(10);
    QCOMPARE(ticks, 3);
    // A new interval on a failed timer does not start it by itself.
    clock.Advance(10);
    t.setInterval(20);
    clock.Advance(100);
    QCOMPARE(ticks, 3);
    QVERIFY(!t.Running());
  }

  void failureInOneTimerLeavesOthersRunning() {
    clsTestClock clock;
    clsXTimer bad, good;
    int goodTicks = 0;
    connect(&bad, &clsXTimer::Tick, [] { throw std::runtime_error("handler failed"); });
    connect(&good, &clsXTimer::Tick, [&] { ++goodTicks; });
    bad.setInterval(10);
    good.setInterval(10);
    bad.setEnabled(true);
    good.setEnabled(true);
    clock.Advance(100);
    QCOMPARE(goodTicks, 10);
    QCOMPARE(clock.RunningTimers(), 1);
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

  void stopwatchDoesNotGoNegativeAcrossMidnight() {
    clsTestClock clock(QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59)));
    clsHighResTimer sw;
    sw.StartTimer();
    clock.Advance(2500);
    QCOMPARE(clock.Now().time(), QTime(0, 0, 1, 500));
    QCOMPARE(sw.ElapsedTime(), 2.5);
  }

  void hardDelayWithEventsRunsEventsAndStopsEarly() {
    clsTestClock clock;
    clsHighResTimer sw;
    clsXTimer t;
    int ticks = 0;
    connect(&t, &clsXTimer::Tick, [&] {
      if (++ticks == 3) sw.StopHardDelayWithEvents();
    });
    t.setInterval(100);
    t.setEnabled(true);
    sw.HardDelayWithEvents(10.0);
    QCOMPARE(ticks, 3);  // ticks run during the delay, the third ends it
    QVERIFY(sw.ElapsedTime() >= 0.3 && sw.ElapsedTime() < 0.31);
    // A new delay clears the stop request and lasts its full time.
    sw.HardDelayWithEvents(0.5);
    QVERIFY(sw.ElapsedTime() > 0.5);
    QCOMPARE(ticks, 8);
    // Queued events run at least once, even with no delay at all.
    bool ran = false;
    QMetaObject::invokeMethod(&t, [&] { ran = true; }, Qt::QueuedConnection);
    sw.HardDelayWithEvents(0);
    QVERIFY(ran);
  }

  void hardDelayNoEventsDeliversNothing() {
    clsTestClock clock;
    clsHighResTimer sw;
    clsXTimer t;
    int ticks = 0;
    connect(&t, &clsXTimer::Tick, [&] { ++ticks; });
    t.setInterval(100);
    t.setEnabled(true);
    sw.HardDelayNoEvents(1.0);
    QVERIFY(sw.ElapsedTime() > 1.0);
    QCOMPARE(ticks, 0);
    // The overdue timer ticks once when the loop runs again, not ten times.
    clock.Advance(0);
    QCOMPARE(ticks, 1);
  }

  void otherTimersTickWhileOneIsBusy() {
    clsTestClock clock;
    clsXTimer busy, other;
    int busyTicks = 0, otherTicks = 0, otherDuringBusy = 0;
    bool inBusy = false;
    connect(&busy, &clsXTimer::Tick, [&] {
      ++busyTicks;
      if (busyTicks == 1) {
        inBusy = true;
        clock.Advance(100);  // a nested wait inside the handler
        inBusy = false;
      }
    });
    connect(&other, &clsXTimer::Tick, [&] {
      ++otherTicks;
      if (inBusy) ++otherDuringBusy;
    });
    busy.setInterval(10);
    other.setInterval(20);
    busy.setEnabled(true);
    other.setEnabled(true);
    clock.Advance(10);
    QCOMPARE(busyTicks, 1);        // its own ticks were dropped meanwhile
    QCOMPARE(otherDuringBusy, 5);  // 20, 40, ... 100 ms after it began
    clock.Advance(10);
    QCOMPARE(busyTicks, 2);  // and it ticks again once the handler returned
  }

  void realTimersDropNestedTicksButServeOthers() {
    // The same rule on real QTimers: a handler that runs a nested event
    // loop gets no second tick of its own, other timers keep ticking.
    clsXTimer busy, other;
    int busyTicks = 0, otherDuringBusy = 0, busyTicksSeenInside = -1;
    bool inBusy = false;
    QEventLoop nested;
    connect(&busy, &clsXTimer::Tick, [&] {
      if (++busyTicks > 1) return;
      inBusy = true;
      nested.exec();
      inBusy = false;
    });
    connect(&other, &clsXTimer::Tick, [&] {
      if (inBusy && ++otherDuringBusy == 5) {
        busyTicksSeenInside = busyTicks;
        nested.quit();
      }
    });
    other.setInterval(3);
    other.setEnabled(true);
    busy.setInterval(2);
    busy.setEnabled(true);
    QTRY_COMPARE(otherDuringBusy, 5);
    QCOMPARE(busyTicksSeenInside, 1);  // 15 ms of its own ticks were dropped
    QTRY_VERIFY(busyTicks >= 2);       // then it ticks again
    busy.setEnabled(false);
    other.setEnabled(false);
  }

  void realTimerHandlerFailureStops() {
    clsXTimer t;
    int ticks = 0;
    connect(&t, &clsXTimer::Tick, [&] {
      ++ticks;
      throw std::runtime_error("handler failed");
    });
    t.setInterval(1);
    t.setEnabled(true);
    QTRY_COMPARE(ticks, 1);
    QVERIFY(!t.Enabled());
    QVERIFY(!t.Running());
    // No further tick arrives on the real timer either.
    QSignalSpy spy(&t, &clsXTimer::Tick);
    QVERIFY(!spy.wait(50));
    QCOMPARE(ticks, 1);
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
