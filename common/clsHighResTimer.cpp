#include "common/clsHighResTimer.h"

#include "common/modClock.h"

#include <QCoreApplication>
#include <QThread>
#include <cmath>

void clsHighResTimer::StartTimer() { m_startNs = modClock::Clock().MonotonicNs(); }

double clsHighResTimer::ElapsedTime() const {
  const long long d = modClock::Clock().MonotonicNs() - m_startNs;
  return std::round(double(d) / 1e5) / 1e4;
}

void clsHighResTimer::HardDelayWithEvents(double curSecondsDelay) {
  StartTimer();
  m_stop = false;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ElapsedTime() > curSecondsDelay || m_stop) break;
    // Under a test clock time moves only when the delay moves it.
    if (clsTestClock* tc = modClock::TestClock())
      tc->Advance(1);
    else
      QThread::usleep(200);
  }
}

void clsHighResTimer::HardDelayNoEvents(double curSecondsDelay) {
  StartTimer();
  while (ElapsedTime() <= curSecondsDelay) {
    if (clsTestClock* tc = modClock::TestClock())
      tc->SkipNs(100000);  // time passes, but no tick is delivered
    else
      QThread::usleep(100);
  }
}
