#include "common/modClock.h"

#include <QtTest>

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
