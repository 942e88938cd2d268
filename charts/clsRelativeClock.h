#pragma once
// Relative time for timed points: the stopwatch reading, kept rising when
// the stopwatch is restarted or found running backwards by carrying on from
// the newest stored time.
#include <memory>

// What the clock needs of a stopwatch; clsHighResTimer in the program, a
// hand-driven reading in tests.
class IStopwatch {
 public:
  virtual ~IStopwatch() = default;
  virtual void StartTimer() = 0;
  virtual double ElapsedTime() const = 0;
};

// The program's stopwatch behind IStopwatch.
std::unique_ptr<IStopwatch> MakeHighResStopwatch();

class clsRelativeClock {
 public:
  // Without a stopwatch the program's high-resolution one is used.
  explicit clsRelativeClock(std::unique_ptr<IStopwatch> stopwatch = nullptr);

  // Reads the stopwatch and returns the relative time of a new point; it
  // becomes sngNewestTime. A never-started stopwatch is started first.
  float StampTime();
  void RebaseClock();
  // Starts the stopwatch again and zeroes the relative time.
  void RestartClock();
  // Zeroes the relative time without touching the stopwatch.
  void ResetClock();
  // Restarts the stopwatch alone; the next stamp rebases.
  void OverflowTimer();

  float sngClockOffset() const { return m_offset; }
  float sngLastReading() const { return m_lastReading; }
  float sngNewestTime() const { return m_newest; }
  bool boolClockRebased() const { return m_rebased; }
  bool boolClockPassed() const { return m_passed; }

 private:
  void EnsureStarted();

  std::unique_ptr<IStopwatch> m_watch;
  bool m_started = false;
  float m_offset = 0.0f;
  float m_lastReading = 0.0f;
  float m_newest = 0.0f;
  bool m_rebased = false;
  bool m_passed = false;
};
