#pragma once
// Number helpers shared by every subsystem: one rounding rule and the
// twips/pixel conversion.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace modNumeric {

// Rounds halves to even (2.5 -> 2, 3.5 -> 4). Returns nothing when x is not
// finite or its rounded value does not fit in [lo, hi].
inline std::optional<int64_t> RoundHalfEven(double x, int64_t lo = std::numeric_limits<int64_t>::min(),
                                            int64_t hi = std::numeric_limits<int64_t>::max()) {
  if (!std::isfinite(x)) return std::nullopt;
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(saved);
  // 2^63 is the first double that does not fit in int64_t.
  if (r >= 9223372036854775808.0 || r < -9223372036854775808.0) return std::nullopt;
  const auto v = static_cast<int64_t>(r);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// Rounds halves to even without a range check; the result stays a double.
inline double RoundHalfEvenDouble(double x) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(saved);
  return r;
}

// part x 100 / whole as a whole number, halves to even, computed in whole
// numbers (in floating point 23 of 40 comes out a hair below 57.5 and would
// round down). A whole of 0 counts as none done.
inline int64_t PercentHalfEven(int64_t part, int64_t whole) {
  if (whole == 0) return 0;
  int64_t num = part * 100;
  int64_t den = whole;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  int64_t q = num / den;
  int64_t r = num % den;
  if (r < 0) {
    --q;
    r += den;
  }
  if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
  return q;
}

inline constexpr int TwipsPerPixel = 15;
inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

// The largest window side a stored size may give: a few screens (10000
// pixels), twips.
inline constexpr double MaxStoredWindowTwips = 150000;
// A window side read from the store, in twips: taken from the window's
// smallest size up to a few screens; a side that is missing, not a number
// or outside that range gives the default.
inline double StoredWindowSide(std::optional<double> twips, double minimumTwips, double defaultTwips) {
  return twips && *twips >= minimumTwips && *twips <= MaxStoredWindowTwips ? *twips : defaultTwips;
}

}  // namespace modNumeric
