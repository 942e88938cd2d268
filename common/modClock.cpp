/*
 * Supplies the time through one replaceable clock: Clock() returns the installed one, or the
 * system clock when none is set. The system clock reads UTC each time and adds a cached zone
 * offset, which clsLocalClock renews when it may have gone stale. The test clock installs itself,
 * keeps its own nanosecond count and ticks the registered timers as that count is advanced.
 */
#include "common/modClock.h"

#include "common/clsXTimer.h"

#include <QTimeZone>
#include <cstdlib>
#include <limits>

namespace {
clsSystemClock& SystemClock() {
  static clsSystemClock c;
  return c;
}
IClock* g_clock = nullptr;
// The same object as g_clock when that is a test clock, else null; SetClock sets both together.
clsTestClock* g_test = nullptr;
}  // namespace

clsLocalClock::clsLocalClock(MonotonicSource monotonic, UtcSource utc, OffsetSource offset, ChangeSource nextChange)
    : m_monotonic(std::move(monotonic)),
      m_utc(std::move(utc)),
      m_offsetOf(std::move(offset)),
      m_nextChangeOf(std::move(nextChange)) {}

int clsLocalClock::SystemOffsetAt(qint64 utcMs) {
  return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc();
}

clsLocalClock::OffsetSource clsLocalClock::SystemOffset() { return &clsLocalClock::SystemOffsetAt; }

clsLocalClock::ChangeSource clsLocalClock::SystemNextChange() {
  return [](qint64 utcMs) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid() || !zone.hasTransitions()) return NoChange;
    const QTimeZone::OffsetData next = zone.nextTransition(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
    return next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : NoChange;
  };
}

QDateTime clsLocalClock::Now() {
  const qint64 utcMs = m_utc();
  const int64_t mono = m_monotonic();
  // A wall clock set by hand or by time synchronisation moves against the
  // monotonic clock; the offset may have changed with it.
  const int64_t drift = (utcMs - m_readUtcMs) - (mono - m_readNs) / 1000000;
  // Floor division: times before the epoch count their minutes too.
  const qint64 minute = utcMs >= 0 ? utcMs / OffsetRefreshMs : -((-utcMs - 1) / OffsetRefreshMs) - 1;
  const bool jumped = std::llabs(drift) > 1000;
  const bool changed = utcMs >= m_nextChangeMs;
  if (!m_known || minute != m_readMinute || jumped || changed) {
    const bool first = !m_known;
    const int before = m_offset;
    m_offset = m_offsetOf(utcMs);
    m_readNs = mono;
    m_readUtcMs = utcMs;
    m_readMinute = minute;
    m_known = true;
    // An ordinary new minute with the same offset skips this search of the zone's data.
    if (m_nextChangeOf && (first || jumped || changed || m_offset != before)) {
      m_nextChangeMs = m_nextChangeOf(utcMs);
      // Kept as it is, such an answer would make every later read count as changed and renew the
      // offset again.
      if (m_nextChangeMs <= utcMs) m_nextChangeMs = NoChange;  // a source that tells no future change
    }
  }
  return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, m_offset);
}

clsSystemClock::clsSystemClock()
    : m_local([this] { return m_origin.nsecsElapsed(); }, [] { return QDateTime::currentMSecsSinceEpoch(); },
              clsLocalClock::SystemOffset(), clsLocalClock::SystemNextChange()) {
  // The lambda above reads m_origin only when Now() is called, so starting it here is early
  // enough.
  m_origin.start();
}

namespace modClock {
IClock& Clock() { return g_clock ? *g_clock : SystemClock(); }
void SetClock(IClock* clock) {
  g_clock = clock;
  g_test = dynamic_cast<clsTestClock*>(clock);
}
clsTestClock* TestClock() { return g_test; }
}  // namespace modClock

clsTestClock::clsTestClock(const QDateTime& start) : m_wallStart(start) { modClock::SetClock(this); }

QDateTime clsTestClock::Now() const {
  if (!m_offsets) return m_wallStart.addMSecs(m_ns / 1000000);
  const qint64 utcMs = m_wallStart.toMSecsSinceEpoch() + m_ns / 1000000;
  return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, m_offsets(utcMs));
}

int clsTestClock::OffsetSecondsAt(qint64 utcMs) const {
  if (m_offsets) return m_offsets(utcMs);
  switch (m_wallStart.timeSpec()) {
    case Qt::LocalTime: return clsLocalClock::SystemOffsetAt(utcMs);
    case Qt::TimeZone: return m_wallStart.timeZone().offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
    default: return m_wallStart.offsetFromUtc();
  }
}

clsTestClock::~clsTestClock() {
  // A clock installed after this one stays in place.
  if (modClock::TestClock() == this) modClock::SetClock(nullptr);
}

void clsTestClock::Register(clsXTimer* t, uint64_t run, int intervalMs) {
  // Keeps at most one live entry per timer, so registering again restarts its interval from now.
  Unregister(t);
  const int64_t iv = int64_t(intervalMs) * 1000000;
  m_entries.append(Entry{t, run, iv, m_ns + iv});
}

void clsTestClock::Unregister(clsXTimer* t) {
  for (auto& e : m_entries)
    if (e.timer == t) e.timer = nullptr;
}

int clsTestClock::RunningTimers() const {
  int n = 0;
  for (const auto& e : m_entries)
    if (e.timer) ++n;
  return n;
}

void clsTestClock::Advance(int64_t ms) { AdvanceNs(ms * 1000000); }

void clsTestClock::AdvanceNs(int64_t ns) {
  const int64_t target = m_ns + ns;
  for (;;) {
    // Drop dead entries, then find the earliest due tick.
    m_entries.removeIf([](const Entry& e) { return e.timer.isNull(); });
    int best = -1;
    int64_t bestDue = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < m_entries.size(); ++i) {
      // The strict comparison lets the earlier entry go first when two are due together. Timers of
      // 300 and 500 ms advanced by 1000 ms tick at 300, 500, 600, 900 and 1000.
      if (m_entries[i].dueNs <= target && m_entries[i].dueNs < bestDue) {
        best = i;
        bestDue = m_entries[i].dueNs;
      }
    }
    if (best < 0) break;
    // Time stands at the due moment during the tick, but never goes back if a handler has already
    // moved it further.
    if (bestDue > m_ns) m_ns = bestDue;
    Entry& e = m_entries[best];
    e.dueNs += e.intervalNs;
    // Copied out because the tick may register timers, and a growing list would leave e dangling.
    QPointer<clsXTimer> t = e.timer;
    const uint64_t run = e.run;
    if (t) t->SystemTick(run);
  }
  if (target > m_ns) m_ns = target;
}

void clsTestClock::SkipNs(int64_t ns) {
  m_ns += ns;
  for (auto& e : m_entries)
    if (e.dueNs < m_ns) e.dueNs = m_ns;
}
