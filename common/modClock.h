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

class clsXTimer;

class IClock {
 public:
  virtual ~IClock() = default;
  // Monotonic nanoseconds since an arbitrary origin; never goes back.
  virtual int64_t MonotonicNs() const = 0;
  // Local wall-clock date and time.
  virtual QDateTime Now() const = 0;
};

// The local wall time without a time-zone look-up per read: the C library
// checks the zone file at every local-time conversion, which costs more
// than a chart point. The UTC time is read each time and the zone's offset
// again with the first read of each new minute of UTC, or at once when the
// wall clock jumps against the monotonic one. Daylight-saving changes fall
// on the start of a minute, so the first stamp after one already carries
// the new offset; a change of the zone itself shows within a minute.
class clsLocalClock {
 public:
  using MonotonicSource = std::function<int64_t()>;
  using UtcSource = std::function<qint64()>;           // ms since the epoch
  using OffsetSource = std::function<int(qint64 utcMs)>;  // seconds east of UTC
  static constexpr qint64 OffsetRefreshMs = 60'000;

  clsLocalClock(MonotonicSource monotonic, UtcSource utc, OffsetSource offset);
  // The system's sources.
  static OffsetSource SystemOffset();
  QDateTime Now();
  int OffsetSeconds() const { return m_offset; }

 private:
  MonotonicSource m_monotonic;
  UtcSource m_utc;
  OffsetSource m_offsetOf;
  bool m_known = false;
  int m_offset = 0;
  int64_t m_readNs = 0;
  qint64 m_readUtcMs = 0;
  qint64 m_readMinute = 0;  // the UTC minute the offset was read in
};

class clsSystemClock final : public IClock {
 public:
  clsSystemClock();
  int64_t MonotonicNs() const override { return m_origin.nsecsElapsed(); }
  QDateTime Now() const override { return m_local.Now(); }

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
  QDateTime Now() const override { return m_wallStart.addMSecs(m_ns / 1000000); }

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
