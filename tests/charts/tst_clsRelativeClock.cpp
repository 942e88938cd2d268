/*
 * Checks how a clock turns stopwatch readings into a time that goes on rising when the readings
 * fall back. The cases set the reading through w and then call StampTime(), so a reading must be
 * in place before its stamp. A reading behind the last one makes the newest time the offset, and
 * times are then offset plus reading. The starts counter shows when the stopwatch itself was
 * started again.
 */
#include "ChartTestSupport.h"
#include "charts/clsRelativeClock.h"

#include <QtTest>

// Readings are given one per stamp.
class tst_clsRelativeClock : public QObject {
  Q_OBJECT
 private slots:
  void stampRules_data() {
    QTest::addColumn<QList<double>>("readings");
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<bool>("rebased");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<double>("offset");
    QTest::newRow("1.2 rising readings are the time")
        << QList<double>{0.5, 1, 2} << QList<double>{0.5, 1, 2} << false << false << 0.0;
    QTest::newRow("1.1 a reading behind the last rebases")
        << QList<double>{5, 2} << QList<double>{5, 7} << true << false << 5.0;
    QTest::newRow("2.3 below the offset, rising")
        << QList<double>{5, 2, 3} << QList<double>{5, 7, 8} << true << false << 5.0;
    // 2 is behind 5, so the offset becomes 5 and the time 5 + 2 = 7. Then 1 is behind 2, so the
    // offset becomes 7 and the time 7 + 1 = 8.
    QTest::newRow("2.3 below the offset, behind again")
        << QList<double>{5, 2, 1} << QList<double>{5, 7, 8} << true << false << 7.0;
    QTest::newRow("2.1 above the offset")
        << QList<double>{5, 2, 6} << QList<double>{5, 7, 11} << true << true << 5.0;
    // The reading 6 exceeds the offset 5 and sets the passed flag. The 1 after it moves the offset
    // to 11 and clears the flag again.
    QTest::newRow("2.2 back below after passing")
        << QList<double>{5, 2, 6, 1} << QList<double>{5, 7, 11, 12} << true << false << 11.0;
  }
  void stampRules() {
    QFETCH(QList<double>, readings);
    QFETCH(QList<double>, times);
    clsTestStopwatch* w = nullptr;
    clsRelativeClock clock(MakeTestStopwatch(w));
    clock.RestartClock();
    for (int i = 0; i < readings.size(); ++i) {
      w->reading = readings[i];
      QCOMPARE(clock.StampTime(), float(times[i]));
      QCOMPARE(clock.sngNewestTime(), float(times[i]));
      QCOMPARE(clock.sngLastReading(), float(readings[i]));
    }
    QTEST(clock.boolClockRebased(), "rebased");
    QTEST(clock.boolClockPassed(), "passed");
    QFETCH(double, offset);
    QCOMPARE(clock.sngClockOffset(), float(offset));
  }

  void overflowTimerCarriesOnFromNewestTime() {
    clsTestStopwatch* w = nullptr;
    clsRelativeClock clock(MakeTestStopwatch(w));
    clock.RestartClock();
    w->reading = 10;
    QCOMPARE(clock.StampTime(), 10.f);
    clock.OverflowTimer();
    QCOMPARE(w->starts, 2);
    w->reading = 0.5;
    QCOMPARE(clock.StampTime(), 10.5f);
    QVERIFY(clock.boolClockRebased());
  }

  void restartAndResetZeroTheTime() {
    clsTestStopwatch* w = nullptr;
    clsRelativeClock clock(MakeTestStopwatch(w));
    clock.RestartClock();
    w->reading = 5;
    clock.StampTime();
    w->reading = 1;
    clock.StampTime();  // rebased
    clock.ResetClock();
    // Resetting zeroes the time but leaves the stopwatch running; only RestartClock() below starts
    // it again.
    QCOMPARE(w->starts, 1);
    QCOMPARE(clock.sngNewestTime(), 0.f);
    QCOMPARE(clock.sngClockOffset(), 0.f);
    QVERIFY(!clock.boolClockRebased());
    w->reading = 3;
    clock.RestartClock();
    QCOMPARE(w->starts, 2);
    w->reading = 0.25;
    // 0.25 is behind the earlier readings, yet no offset is added: the restart has forgotten them.
    QCOMPARE(clock.StampTime(), 0.25f);
  }

  void aNeverStartedClockStartsOnFirstStamp() {
    clsTestStopwatch* w = nullptr;
    clsRelativeClock clock(MakeTestStopwatch(w));
    QCOMPARE(clock.StampTime(), 0.f);
    QCOMPARE(w->starts, 1);
    clock.StampTime();
    QCOMPARE(w->starts, 1);
  }
};

QTEST_GUILESS_MAIN(tst_clsRelativeClock)
#include "tst_clsRelativeClock.moc"
