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
  // A stamp every quarter second, as a data log takes them, up to
  // stampUtc; the stamp there.
  QDateTime StampsUpTo(clsLocalClock& clock, const QDateTime& stampUtc) {
    const qint64 end = stampUtc.toMSecsSinceEpoch();
    while (utcMs < end) {
      Pass(250);
      if (utcMs < end) clock.Now();
    }
    return clock.Now();
  }
};

// Under the system's sources with the zone tz: a stamp each second for
// count seconds from startUtc, shown as format.
QStringList ShownInZone(const char* tz, const QDateTime& startUtc, int count, const QString& format,
                        bool changeSource) {
  const QByteArray oldTz = qgetenv("TZ");
  const bool hadTz = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", tz);
  tzset();
  FakeSystem sys;
  sys.utcMs = startUtc.toMSecsSinceEpoch();
  clsLocalClock clock([&sys] { return sys.monoNs; }, [&sys] { return sys.utcMs; }, clsLocalClock::SystemOffset(),
                      changeSource ? clsLocalClock::SystemNextChange() : clsLocalClock::ChangeSource());
  QStringList shown;
  for (int i = 0; i < count; ++i, sys.Pass(1'000)) shown << clock.Now().toString(format);
  if (hadTz)
    qputenv("TZ", oldTz);
  else
    qunsetenv("TZ");
  tzset();
  return shown;
}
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
    const QDateTime now = sys.StampsUpTo(clock, stampUtc);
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
    const QDateTime change(QDate(2026, 3, 29), QTime(1, 0, 0), Qt::UTC);
    const QStringList shown = ShownInZone("Europe/Berlin", change.addSecs(-30), 60, QStringLiteral("HH:mm:ss"), false);
    QCOMPARE(shown.value(29), QString("01:59:59"));
    QCOMPARE(shown.value(30), QString("03:00:00"));
    QCOMPARE(shown.value(59), QString("03:00:29"));
  }

  // A change of offset at half a minute (as the zone data hold 656 of
  // them, the latest in 1972): with the zone's next change known, the first
  // stamp at or after it carries the new offset; the change is looked up
  // once, not with each minute. Without a change source the old offset
  // stays until the next minute.
  void aChangeOffAMinuteShowsAtOnce_data() {
    QTest::addColumn<bool>("known");
    QTest::addColumn<QDateTime>("stampUtc");
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<int>("offsetReads");
    QTest::addColumn<int>("changeReads");
    const QDateTime change(QDate(1972, 1, 7), QTime(0, 44, 30), Qt::UTC);
    QTest::newRow("the second before") << true << change.addSecs(-1) << QDateTime(QDate(1972, 1, 6), QTime(23, 59, 59))
                                       << 2 << 1;
    QTest::newRow("the second of the change") << true << change << QDateTime(QDate(1972, 1, 7), QTime(0, 44, 30))
                                              << 3 << 2;
    QTest::newRow("a minute on") << true << change.addSecs(60) << QDateTime(QDate(1972, 1, 7), QTime(0, 45, 30)) << 4
                                 << 2;
    QTest::newRow("no change source, the second of the change")
        << false << change << QDateTime(QDate(1972, 1, 7), QTime(0, 0, 0)) << 2 << 0;
    QTest::newRow("no change source, the next minute")
        << false << change.addSecs(30) << QDateTime(QDate(1972, 1, 7), QTime(0, 45, 0)) << 3 << 0;
  }
  void aChangeOffAMinuteShowsAtOnce() {
    QFETCH(bool, known);
    QFETCH(QDateTime, stampUtc);
    QFETCH(QDateTime, local);
    QFETCH(int, offsetReads);
    QFETCH(int, changeReads);
    const qint64 change = QDateTime(QDate(1972, 1, 7), QTime(0, 44, 30), Qt::UTC).toMSecsSinceEpoch();
    FakeSystem sys;
    sys.utcMs = change - 40'000;  // 00:43:50
    int changeLookUps = 0;
    clsLocalClock::ChangeSource next;
    if (known)
      next = [&](qint64 utcMs) {
        ++changeLookUps;
        return utcMs < change ? change : clsLocalClock::NoChange;
      };
    clsLocalClock clock([&sys] { return sys.monoNs; }, [&sys] { return sys.utcMs; },
                        [&](qint64 utcMs) {
                          ++sys.offsetReads;
                          return utcMs < change ? -2670 : 0;
                        },
                        next);
    clock.Now();
    const QDateTime now = sys.StampsUpTo(clock, stampUtc);
    QCOMPARE(now.toMSecsSinceEpoch(), stampUtc.toMSecsSinceEpoch());
    QCOMPARE(now.date(), local.date());
    QCOMPARE(now.time(), local.time());
    QCOMPARE(sys.offsetReads, offsetReads);
    QCOMPARE(changeLookUps, changeReads);
  }

  // The system's zone data for Liberia, whose offset of -0:44:30 ended at
  // 00:44:30 UTC on 7 January 1972: a stamp each second from that minute's
  // start shows the new time from the change on.
  void theSystemOffsetAcrossAChangeOffAMinute() {
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Africa/Monrovia"))) QSKIP("no zone data");
    const QStringList shown = ShownInZone("Africa/Monrovia", QDateTime(QDate(1972, 1, 7), QTime(0, 44, 0), Qt::UTC), 60,
                                          QStringLiteral("d HH:mm:ss"), true);
    QCOMPARE(shown.value(0), QString("6 23:59:30"));
    QCOMPARE(shown.value(29), QString("6 23:59:59"));
    QCOMPARE(shown.value(30), QString("7 00:44:30"));
    QCOMPARE(shown.value(59), QString("7 00:44:59"));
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
