#include "terminal/modEventWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace modEventWait {
bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs) {
  const QDeadlineTimer deadline(limitMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Sleep in the loop between checks rather than spinning on
    // processEvents.
    QEventLoop loop;
    QTimer::singleShot(qMin<qint64>(5, qMax<qint64>(0, deadline.remainingTime())), &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}
}  // namespace modEventWait
