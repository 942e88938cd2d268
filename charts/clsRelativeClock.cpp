/*
 * Turns stopwatch readings into point times. Until a reading falls back the offset is zero; after
 * that StampTime adds the offset, which RebaseClock takes from the newest time.
 */
#include "charts/clsRelativeClock.h"

#include "common/clsHighResTimer.h"

namespace {
class clsHighResStopwatch final : public IStopwatch {
 public:
  void StartTimer() override { m_timer.StartTimer(); }
  double ElapsedTime() const override { return m_timer.ElapsedTime(); }

 private:
  clsHighResTimer m_timer;
};
}  // namespace

std::unique_ptr<IStopwatch> MakeHighResStopwatch() { return std::make_unique<clsHighResStopwatch>(); }

clsRelativeClock::clsRelativeClock(std::unique_ptr<IStopwatch> stopwatch)
    : m_watch(stopwatch ? std::move(stopwatch) : MakeHighResStopwatch()) {}

void clsRelativeClock::EnsureStarted() {
  if (m_started) return;
  m_watch->StartTimer();
  m_started = true;
}

float clsRelativeClock::StampTime() {
  EnsureStarted();
  const float r = float(m_watch->ElapsedTime());
  float time;
  if (!m_rebased) {
    // Readings 10 then 2 rebase the offset to 10 and stamp 12.
    if (r < m_offset || r < m_lastReading) {
      RebaseClock();
      time = r + m_offset;
    } else {
      time = r - m_offset;
    }
  } else if (r > m_offset) {
    // Remembers that the reading outgrew the offset, so a later one at or below it counts as a
    // restart: after offset 10 and reading 11 (time 21), reading 1 stamps 22.
    m_passed = true;
    time = r + m_offset;
  } else if (m_passed) {
    RebaseClock();
    m_passed = false;
    time = r + m_offset;
  } else {
    if (r < m_lastReading) RebaseClock();
    time = r + m_offset;
  }
  m_lastReading = r;
  m_newest = time;
  return time;
}

void clsRelativeClock::RebaseClock() {
  m_rebased = true;
  // StampTime updates m_newest only afterwards, so this is still the previous point's time.
  m_offset = m_newest;
}

void clsRelativeClock::RestartClock() {
  m_watch->StartTimer();
  m_started = true;
  ResetClock();
}

void clsRelativeClock::ResetClock() {
  m_offset = 0.0f;
  m_lastReading = 0.0f;
  m_newest = 0.0f;
  m_rebased = false;
  m_passed = false;
}

void clsRelativeClock::OverflowTimer() {
  m_watch->StartTimer();
  m_started = true;
}
