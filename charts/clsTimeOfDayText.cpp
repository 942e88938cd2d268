#include "charts/clsTimeOfDayText.h"

#include "common/modClock.h"

#include <QTime>

clsTimeOfDayText::clsTimeOfDayText(QString format)
    : m_format(std::move(format)), m_everyCall(m_format.contains(QLatin1Char('z'))) {}

QString clsTimeOfDayText::Text() {
  IClock& clock = modClock::Clock();
  const int64_t mono = clock.MonotonicNs();
  // A monotonic clock that went back (a test clock set again) reads afresh.
  if (m_everyCall || m_text.isNull() || mono >= m_nextNs || mono < m_nextNs - 1000000000) {
    const QTime t = clock.Now().time();
    m_text = t.toString(m_format);
    m_nextNs = mono + int64_t(1000 - t.msec()) * 1000000;
  }
  return m_text;
}
