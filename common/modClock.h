#pragma once
// The program's one source of time. Everything that decides behaviour by
// time (stopwatches, timer objects, log dates, file headers) reads it here,
// so a test can install clsTestClock and drive time by hand.
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <limits>

class clsXTimer;

class IClock {
 public:
  virtual ~IClock() = default;
  // Monotonic nanoseconds since an arbitrary origin; never goes back.
  virtual int64_t MonotonicNs() const = 0;
  // Local wall-clock date and time.
  virtual QDateTime Now() const = 0;
  // The local offset from UTC, in seconds east, in force at the instant
  // utcMs (ms since the epoch): what a stamp taken then carries. A look-up
  // of the zone each call.
  virtual int OffsetSecondsAt(qint64 utcMs) const = 0;
};

// The local wall time without a time-zone look-up per read: the C library
// checks the zone file at every local-time conversion, which costs more
// than a chart point. The UTC time is read each time and the zone's offset
// again with the first read of each new minute of UTC, at once when the
// wall clock jumps against the monotonic one, and with the first read at
// or after the zone's next change of offset. That change is computed once
// (with the first read, after a jump, after passing it, or when a read
// finds a new offset), so a change at any second, not only at a minute's
// start, shows in the first stamp after it. Without a change source (or
// when the zone's data tell none), a change off a minute's start shows
// with the next minute; so does a change of the zone itself.
class clsLocalClock {
 public:
  using MonotonicSource = std::function<int64_t()>;
  using UtcSource = std::function<qint64()>;           // ms since the epoch
  using OffsetSource = std::function<int(qint64 utcMs)>;  // seconds east of UTC
  // The UTC ms of the zone's first change of offset after utcMs; NoChange
  // when none is known.
  using ChangeSource = std::function<qint64(qint64 utcMs)>;
  static constexpr qint64 OffsetRefreshMs = 60'000;
  static constexpr qint64 NoChange = std::numeric_limits<qint64>::max();

  clsLocalClock(MonotonicSource monotonic, UtcSource utc, OffsetSource offset, ChangeSource nextChange = {});
  // The system's sources.
  static OffsetSource SystemOffset();
  static int SystemOffsetAt(qint64 utcMs);
  static ChangeSource SystemNextChange();
  QDateTime Now();
  int OffsetSeconds() const { return m_offset; }

 private:
  MonotonicSource m_monotonic;
  UtcSource m_utc;
  OffsetSource m_offsetOf;
  ChangeSource m_nextChangeOf;
  bool m_known = false;
  int m_offset = 0;
  int64_t m_readNs = 0;
  qint64 m_readUtcMs = 0;
  qint64 m_readMinute = 0;  // the UTC minute the offset was read in
  qint64 m_nextChangeMs = NoChange;
};

class clsSystemClock final : public IClock {
 public:
  clsSystemClock();
  int64_t MonotonicNs() const override { return m_origin.nsecsElapsed(); }
  QDateTime Now() const override { return m_local.Now(); }
  int OffsetSecondsAt(qint64 utcMs) const override { return clsLocalClock::SystemOffsetAt(utcMs); }

 private:
  QElapsedTimer m_origin;
  mutable clsLocalClock m_local;
};

// A clock that moves only when told. While installed it also drives every
// clsXTimer: Advance() fires each due tick in time order.
class clsTestClock final : public IClock {
 public:
  explicit clsTestClock(const QDateTime& start = QDateTime(QDate(2026, 1, 2), QTime(10, 0, 0)));
  ~clsTestClock() override;
  int64_t MonotonicNs() const override { return m_ns; }
  QDateTime Now() const override;
  int OffsetSecondsAt(qint64 utcMs) const override;
  // From now on the local offset at each instant is offsets(utcMs), as a
  // zone whose offset changes would give; Now() carries it. Without it,
  // the offset is that of the start's own time spec.
  void SetOffsets(std::function<int(qint64 utcMs)> offsets) { m_offsets = std::move(offsets); }

  // Moves time forward by ms milliseconds, firing due timer ticks on the way.
  void Advance(int64_t ms);
  void AdvanceNs(int64_t ns);
  // Moves time forward without firing anything, as while the event loop is
  // blocked; each overdue timer then has one tick due at once.
  void SkipNs(int64_t ns);
  void SetNow(const QDateTime& wall) { m_wallStart = wall.addMSecs(-(m_ns / 1000000)); }
  int RunningTimers() const;

  // Used by clsXTimer.
  void Register(clsXTimer* t, uint64_t run, int intervalMs);
  void Unregister(clsXTimer* t);

 private:
  struct Entry {
    QPointer<clsXTimer> timer;
    uint64_t run;
    int64_t intervalNs;
    int64_t dueNs;
  };
  int64_t m_ns = 0;
  QDateTime m_wallStart;
  std::function<int(qint64)> m_offsets;
  QList<Entry> m_entries;
};

namespace modClock {
IClock& Clock();
// Installs a clock (nullptr restores the system clock). The caller keeps
// ownership. A clsTestClock installs and removes itself.
void SetClock(IClock* clock);
// The installed test clock, or nullptr when time is real.
clsTestClock* TestClock();
}  // namespace modClock
