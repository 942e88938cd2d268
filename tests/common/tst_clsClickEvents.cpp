/*
 * Tests how single clicks are told from double clicks. A click is held back until the double click
 * time has passed; a second click within that time turns the pair into one double click. A test
 * clock moves the time, so no test waits.
 */
#include "common/clsClickEvents.h"
#include "common/modClock.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStyleHints>
#include <QtTest>

class tst_clsClickEvents : public QObject {
  Q_OBJECT
 private slots:
  void usesSystemDoubleClickTime() {
    clsClickEvents c;
    QCOMPARE(c.DoubleClickTime(), QGuiApplication::styleHints()->mouseDoubleClickInterval());
  }

  void discriminates_data() {
    QTest::addColumn<QList<int>>("clickTimes");  // ms from the start
    QTest::addColumn<QString>("events");          // S single, D double, in order
    QTest::newRow("one") << QList<int>{0} << "S";
    QTest::newRow("two quick") << QList<int>{0, 100} << "D";
    // The second click completes a pair, so the third starts afresh and ends as a single click.
    QTest::newRow("three quick") << QList<int>{0, 100, 200} << "DS";
    // Relies on the system's double click time being shorter than 5000 ms.
    QTest::newRow("two slow") << QList<int>{0, 5000} << "SS";
    QTest::newRow("four quick") << QList<int>{0, 50, 100, 150} << "DD";
  }

  void discriminates() {
    QFETCH(QList<int>, clickTimes);
    QFETCH(QString, events);
    clsTestClock clock;
    clsClickEvents c;
    QString seen;
    connect(&c, &clsClickEvents::SingleClick, [&] { seen += QLatin1Char('S'); });
    connect(&c, &clsClickEvents::DoubleClick, [&] { seen += QLatin1Char('D'); });
    int now = 0;
    for (int t : clickTimes) {
      // The times are counted from the start, so the clock moves by the difference: 0, 50, 100,
      // 150 advances by 0, 50, 50, 50.
      clock.Advance(t - now);
      now = t;
      c.Click();
    }
    // Lets a last click still on hold come out as a single click.
    clock.Advance(c.DoubleClickTime() * 3);
    QCOMPARE(seen, events);
  }

  void singleClickComesAtTheDoubleClickTime() {
    clsTestClock clock;
    clsClickEvents c;
    QSignalSpy single(&c, &clsClickEvents::SingleClick);
    c.Click();
    clock.Advance(c.DoubleClickTime() - 1);
    QCOMPARE(single.count(), 0);
    clock.Advance(1);
    QCOMPARE(single.count(), 1);
    // After that, two clicks a hair within the time still make a double click.
    QSignalSpy dbl(&c, &clsClickEvents::DoubleClick);
    c.Click();
    clock.Advance(c.DoubleClickTime() - 1);
    c.Click();
    QCOMPARE(dbl.count(), 1);
    // Still 1: the pair raised no single click of its own.
    QCOMPARE(single.count(), 1);
  }
};

QTEST_MAIN(tst_clsClickEvents)
#include "tst_clsClickEvents.moc"
