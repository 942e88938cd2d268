#include "charts/clsRangeTracker.h"

void clsRangeTracker::UpdateRange(bool restart, float v, float& min, float& max, float& low, float& high) {
  if (restart) {
    min = v;
    max = v;
    low = v - 1.0f;
    high = v + 1.0f;
    return;
  }
  if (v >= max) max = v;
  if (v <= min) min = v;
  float margin = (max - min) * 0.1f;
  if (margin < 1.0f) margin = 1.0f;
  if (v <= low) {
    low = v - margin;
    high = max + margin;
  }
  if (v >= high) {
    high = v + margin;
    low = min - margin;
  }
}
