#include "common/modClock.h"

#include <QFile>
#include <QtTest>

#include <ctime>

namespace {
// Sources the test moves by hand: monotonic and wall time in step, and a
// zone offset that changes under the clock.
struct FakeSystem {
  int64_t monoNs = 5'000'000'000;
  qint64 utcMs = QDateTime(QDate(2026, 3, 29), QTime(0, 59, 0), Qt::UTC).toMSecsSinceEpoch();
  int offset = 3600;
  int offsetReads = 0;

  clsLocalClock Clock() {
    return clsLocalClock([this] { return monoNs; }, [this] { return utcMs; },
                         [this](qint64) {
                           ++offsetReads;
                           return offset;
                         });
  }
  void Pass(int64_t ms) {
    monoNs += ms * 1'000'000;
    utcMs += ms;
  }
};
}  // namespace

class tst_clsLocalClock : public QObject {
  Q_OBJECT
 private slots:
  void stampsCarryTheZoneOffsetWithoutReadingItEachTime() {
    FakeSystem sys;
    clsLocalClock clock = sys.Clock();
    const QDateTime first = clock.Now();
    QCOMPARE(first.time(), QTime(1, 59, 0));
    QCOMPARE(first.toMSecsSinceEpoch(), sys.utcMs);
    for (int i = 0; i < 1000; ++i) {
      sys.Pass(10);
      clock.Now();
    }
    QCOMPARE(sys.offsetReads, 1);
    QCOMPARE(clock.Now().time(), QTime(1, 59, 10));
  }

  // A daylight-saving change under the clock shows in the first stamp once
  // the offset is read again, at the latest a minute later.
  void aChangedOffsetShowsWithinAMinute() {
    FakeSystem sys;
    clsLocalClock clock = sys.Clock();
    QCOMPARE(clock.Now().time(), QTime(1, 59, 0));
    sys.offset = 7200;
    sys.Pass(59'000);
    QCOMPARE(clock.Now().time(), QTime(1, 59, 59));
    sys.Pass(1'000);
    QCOMPARE(clock.Now().time(), QTime(3, 0, 0));
    QCOMPARE(clock.OffsetSeconds(), 7200);
  }

  // The zone's offset moves at a whole minute of UTC while UTC runs on:
  // the first stamp at or after the change carries the new local time, and
  // the offset is read once per minute of stamps.
  void aDaylightSavingChangeShowsAtOnce_data() {
    QTest::addColumn<QDateTime>("firstUtc");
    QTest::addColumn<QDateTime>("changeUtc");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QDateTime>("stampUtc");
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<int>("reads");
    const QDateTime spring(QDate(2026, 3, 29), QTime(1, 0, 0), Qt::UTC);
    const QDateTime autumn(QDate(2026, 10, 25), QTime(1, 0, 0), Qt::UTC);
    QTest::newRow("spring, the second of the change")
        << spring.addSecs(-30) << spring << 3600 << 7200 << spring << QDateTime(QDate(2026, 3, 29), QTime(3, 0, 0))
        << 2;
    QTest::newRow("spring, half a minute on")
        << spring.addSecs(-30) << spring << 3600 << 7200 << spring.addSecs(29)
        << QDateTime(QDate(2026, 3, 29), QTime(3, 0, 29)) << 2;
    QTest::newRow("spring, the second before")
        << spring.addSecs(-30) << spring << 3600 << 7200 << spring.addSecs(-1)
        << QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59)) << 1;
    QTest::newRow("autumn, the second of the change")
        << autumn.addSecs(-15) << autumn << 7200 << 3600 << autumn << QDateTime(QDate(2026, 10, 25), QTime(2, 0, 0))
        << 2;
    QTest::newRow("a zone east of UTC, across midnight")
        << QDateTime(QDate(2026, 4, 4), QTime(15, 59, 50), Qt::UTC)
        << QDateTime(QDate(2026, 4, 4), QTime(16, 0, 0), Qt::UTC) << 39600 << 36000
        << QDateTime(QDate(2026, 4, 4), QTime(16, 0, 0), Qt::UTC) << QDateTime(QDate(2026, 4, 5), QTime(2, 0, 0))
        << 2;
  }
  void aDaylightSavingChangeShowsAtOnce() {
    QFETCH(QDateTime, firstUtc);
    QFETCH(QDateTime, changeUtc);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QDateTime, stampUtc);
    QFETCH(QDateTime, local);
    QFETCH(int, reads);
    FakeSystem sys;
    sys.utcMs = firstUtc.toMSecsSinceEpoch();
    const qint64 change = changeUtc.toMSecsSinceEpoch();
    clsLocalClock clock([&sys] { return sys.monoNs; }, [&sys] { return sys.utcMs; },
                        [&](qint64 utcMs) {
                          ++sys.offsetReads;
                          return utcMs < change ? before : after;
                        });
    clock.Now();
    // A stamp every quarter second, as a data log takes them.
    while (sys.utcMs < stampUtc.toMSecsSinceEpoch()) {
      sys.Pass(250);
      if (sys.utcMs < stampUtc.toMSecsSinceEpoch()) clock.Now();
    }
    const QDateTime now = clock.Now();
    QCOMPARE(now.toMSecsSinceEpoch(), stampUtc.toMSecsSinceEpoch());
    QCOMPARE(now.date(), local.date());
    QCOMPARE(now.time(), local.time());
    QCOMPARE(sys.offsetReads, reads);
  }

  // The system's own offset across a real change of a real zone: a stamp
  // each second from half a minute before the change shows the summer time
  // from the change on.
  void theSystemOffsetAcrossARealChange() {
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"))) QSKIP("no zone data");
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    FakeSystem sys;
    const QDateTime change(QDate(2026, 3, 29), QTime(1, 0, 0), Qt::UTC);
    sys.utcMs = change.toMSecsSinceEpoch() - 30'000;
    clsLocalClock clock([&sys] { return sys.monoNs; }, [&sys] { return sys.utcMs; }, clsLocalClock::SystemOffset());
    QStringList shown;
    for (int i = 0; i < 60; ++i, sys.Pass(1'000)) shown << clock.Now().toString(QStringLiteral("HH:mm:ss"));
    if (hadTz)
      qputenv("TZ", oldTz);
    else
      qunsetenv("TZ");
    tzset();
    QCOMPARE(shown.value(29), QString("01:59:59"));
    QCOMPARE(shown.value(30), QString("03:00:00"));
    QCOMPARE(shown.value(59), QString("03:00:29"));
  }

  // A wall clock set by hand is a moment the zone may have changed too.
  void aWallClockJumpRereadsTheOffset() {
    FakeSystem sys;
    clsLocalClock clock = sys.Clock();
    clock.Now();
    sys.offset = -18000;
    sys.utcMs += 3'600'000;
    sys.monoNs += 1'000'000;
    QCOMPARE(clock.Now().time(), QTime(20, 59, 0));
    QCOMPARE(sys.offsetReads, 2);
  }

  // The program's clock agrees with Qt's own local time.
  void theSystemClockMatchesTheLocalTime() {
    clsSystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.Now();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(before <= now && now <= after);
    QCOMPARE(now.offsetFromUtc(), before.offsetFromUtc());
    QVERIFY(before.time().msecsTo(now.time()) >= 0);
  }
};

QTEST_GUILESS_MAIN(tst_clsLocalClock)
#include "tst_clsLocalClock.moc"
