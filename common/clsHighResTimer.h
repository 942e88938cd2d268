#pragma once
// The stopwatch: seconds since StartTimer, with 0.0001 s resolution, read
// from the monotonic clock (so it never goes negative, midnight or not).
class clsHighResTimer {
 public:
  void StartTimer();
  // Seconds since the last StartTimer, rounded to four decimals.
  double ElapsedTime() const;
  void StopHardDelayWithEvents() { m_stop = true; }
  // Waits while processing events; ends early on StopHardDelayWithEvents.
  void HardDelayWithEvents(double curSecondsDelay);
  // Waits without processing events.
  void HardDelayNoEvents(double curSecondsDelay);
  bool HighResTimerSupportedByHW() const { return true; }

 private:
  long long m_startNs = 0;
  bool m_stop = false;
};
