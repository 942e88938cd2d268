/*
 * Moves a clsTestClock by hand and checks the text that clsTimeOfDayText gives for that wall clock
 * in a chosen format. The clock is made before the text object, and one text object is asked
 * repeatedly, so a text kept too long between calls would show as a wrong second, millisecond or
 * AM/PM mark. No test waits in real time.
 */
#include "charts/clsTimeOfDayText.h"
#include "common/modClock.h"

#include <QtTest>

// The wall clock starts at 23:59:58.500; each step advances it by the given
// milliseconds and then reads the text.
class tst_clsTimeOfDayText : public QObject {
  Q_OBJECT
 private slots:
  void textFollowsTheWallClock_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("seconds: one text until the next second")
        << QStringLiteral("HH:mm:ss") << QList<int>{0, 499, 1, 999, 1}
        << QStringList{"23:59:58", "23:59:58", "23:59:59", "23:59:59", "00:00:00"};
    QTest::newRow("12-hour with AM/PM")
        << QStringLiteral("h:mm:ss AP") << QList<int>{0, 1500}
        << QStringList{"11:59:58 PM", "12:00:00 AM"};
    // From 58.500 the steps lead to 58.501, 58.511 and 59.000, so a text held for a whole second,
    // as the first row allows, would fail here at the second entry.
    QTest::newRow("milliseconds: every call")
        << QStringLiteral("HH:mm:ss.zzz") << QList<int>{0, 1, 10, 489}
        << QStringList{"23:59:58.500", "23:59:58.501", "23:59:58.511", "23:59:59.000"};
  }
  void textFollowsTheWallClock() {
    QFETCH(QString, format);
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, texts);
    clsTestClock wall(QDateTime(QDate(2026, 3, 4), QTime(23, 59, 58, 500)));
    clsTimeOfDayText text(format);
    for (int i = 0; i < steps.size(); ++i) {
      wall.Advance(steps[i]);
      QCOMPARE(text.Text(), texts[i]);
    }
  }

  // A wall clock set by hand shows at the next second, at the latest.
  void aWallClockSetByHandShowsWithinASecond() {
    clsTestClock wall(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0, 0)));
    clsTimeOfDayText text(QStringLiteral("HH:mm:ss"));
    QCOMPARE(text.Text(), QStringLiteral("10:00:00"));
    wall.SetNow(QDateTime(QDate(2026, 3, 4), QTime(14, 30, 0, 0)));
    wall.Advance(1000);
    QCOMPARE(text.Text(), QStringLiteral("14:30:01"));
  }
};

QTEST_GUILESS_MAIN(tst_clsTimeOfDayText)
#include "tst_clsTimeOfDayText.moc"
