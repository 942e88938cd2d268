#pragma once
// A chart series' ring of timed points: X, Y, the time of day and, for the
// X-Y plots, the relative time of each point, one column each. A column
// nobody writes (the strip chart's relative times) never takes memory.
#include "charts/clsSlotRing.h"

#include <QString>

class clsSeriesRing : public clsSlotRing<float, float, QString, float> {
 public:
  explicit clsSeriesRing(int slotCount) : clsSlotRing(slotCount) {}

  float& sngX(int k) { return At<0>(k); }
  float sngX(int k) const { return At<0>(k); }
  float& sngY(int k) { return At<1>(k); }
  float sngY(int k) const { return At<1>(k); }
  QString& strTime(int k) { return At<2>(k); }
  const QString& strTime(int k) const { return At<2>(k); }
  // Seconds since the plot's stopwatch started, as the X-Y plots stamp them.
  float& sngRelativeTime(int k) { return At<3>(k); }
  float sngRelativeTime(int k) const { return At<3>(k); }
};
