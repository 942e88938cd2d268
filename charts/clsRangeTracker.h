#pragma once
// A value range that widens with margin: min/max are the extremes seen,
// low/high the range shown, which moves only when a value reaches one of
// its ends. The margin is a tenth of the spread, at least 1.0.
#include <cmath>

class clsRangeTracker {
 public:
  // The one filter every view applies before a value enters a ring or a
  // range: NaN and infinities are dropped, as if never received.
  static bool IsPlottable(float v) { return std::isfinite(v); }
  static bool IsPlottable(double v) { return std::isfinite(v); }

  // The range rule on loose fields (the strip chart keeps min/max in its
  // rings and low/high in its axis state).
  static void UpdateRange(bool restart, float v, float& min, float& max, float& low, float& high);

  void Update(bool restart, float v) { UpdateRange(restart, v, sngMin, sngMax, sngLow, sngHigh); }

  float sngMin = 0.0f;
  float sngMax = 0.0f;
  float sngLow = 0.0f;
  float sngHigh = 1.0f;
};

// The XY plots' auto range of one axis: extremes since the last clear and
// the tracked auto range, which widens to a margin beyond each extreme
// whenever a value reaches one of its ends. Two plots round the margin
// differently, so the rule is chosen per plot.
enum class XYMarginRule {
  // 0.1 x span worked out in double, rounded to a 32-bit float.
  TenthRoundedToFloat,
  // span / 10 worked out in 32-bit floats.
  SpanOverTenInFloat,
};

struct XYAxisTrack {
  float sngMin = 0.0f;
  float sngMax = 0.0f;
  float sngAutoOrigin = 0.0f;
  float sngAutoEnd = 1.0f;
  bool boolHasData = false;
  bool boolAutoValid = false;

  // Tracks v (the caller has filtered non-finite values and boolean axes).
  void Track(float v, XYMarginRule rule);
  // The next value starts the tracking afresh.
  void Restart() { boolHasData = false; }
};
