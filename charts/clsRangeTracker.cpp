/*
 * Widens chart ranges as values arrive. UpdateRange keeps a margin of at least 1.0, while
 * XYAxisTrack uses a tenth of the span with no minimum.
 */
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
  // Reaching one end resets both. With extremes 0 and 10 and a shown range of -1 to 11, the value
  // 11 gives margin 1.1 and the range -1.1 to 12.1.
  if (v <= low) {
    low = v - margin;
    high = max + margin;
  }
  if (v >= high) {
    high = v + margin;
    low = min - margin;
  }
}

namespace {
float XYMargin(float span, XYMarginRule rule) {
  if (rule == XYMarginRule::TenthRoundedToFloat) return float(0.1 * double(span));
  return span / 10.0f;
}
}  // namespace

void XYAxisTrack::Track(float v, XYMarginRule rule) {
  if (!boolHasData) {
    sngMin = sngMax = v;
    if (v == 0.0f) {
      sngAutoOrigin = -0.1f;
      sngAutoEnd = 0.1f;
    } else {
      // The magnitude keeps origin below end for a negative first value.
      if (rule == XYMarginRule::TenthRoundedToFloat) {
        const double m = 0.1 * std::fabs(double(v));
        sngAutoOrigin = float(double(v) - m);
        sngAutoEnd = float(double(v) + m);
      } else {
        const float m = std::fabs(v) / 10.0f;
        sngAutoOrigin = v - m;
        sngAutoEnd = v + m;
      }
    }
    boolAutoValid = false;
    boolHasData = true;
    return;
  }
  if (v > sngMax) sngMax = v;
  if (v < sngMin) sngMin = v;
  if (sngMax == sngMin) return;
  const float m = XYMargin(sngMax - sngMin, rule);
  // The first real span replaces the provisional range even when v lies inside it: 10 gives 9 to
  // 11, then 10.5 gives about 9.95 to 10.55.
  if (!boolAutoValid || v <= sngAutoOrigin || v >= sngAutoEnd) {
    sngAutoOrigin = sngMin - m;
    sngAutoEnd = sngMax + m;
  }
  boolAutoValid = true;
}
