#pragma once
// The wall clock's time of day as text in one format, as the charts store it
// with every point. Formatting a time costs far more than storing a point
// (the locale's formats look up the time zone each time), so the text is
// formatted again only when the monotonic clock says the shown second has
// passed; a format that shows fractions of a second is formatted every time.

#include <QString>
#include <cstdint>

class clsTimeOfDayText {
 public:
  explicit clsTimeOfDayText(QString format);

  // The text for now, by modClock::Clock().
  QString Text();

 private:
  QString m_format;
  bool m_everyCall = false;
  int64_t m_nextNs = 0;
  QString m_text;
};
