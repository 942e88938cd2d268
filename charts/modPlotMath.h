#pragma once
// Plot arithmetic shared by the chart windows: data <-> unit square <->
// pixels, the zoom rectangle, paging and scrolling. Unit coordinates run
// from 0 (left, bottom) to 1 (right, top). Every map that ends in a pixel
// clamps first, so no span, range or value can make an integer conversion
// overflow.
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace modPlotMath {

// The narrowest spans a view may take: 0.01 s of time, 0.00001 of value.
inline constexpr float MinTimeSpan = 0.01f;
inline constexpr float MinValueSpan = 0.00001f;
// Pixel positions are clamped to this far outside any picture.
inline constexpr double PixelLimit = 1.0e6;

struct Span {
  float sngOrigin = 0.0f;
  float sngEnd = 1.0f;
  float Width() const { return sngEnd - sngOrigin; }
  bool operator==(const Span&) const = default;
};

// What a data<->unit map does with a span it cannot divide by and with
// results far outside the picture.
enum class UnitRule {
  // Only equal ends map every value to 0; any other result is kept as it
  // comes out (the scope clips what falls outside a graph).
  EqualEndsToZero,
  // A span without width, or one that is not finite, maps every value to 0;
  // other results are kept (the strip chart's and the Smith chart's maps).
  FiniteSpan,
  // As FiniteSpan, and a result that is not finite becomes 0 and results
  // are clamped to +-BoundedUnitLimit, so a line towards a point far off the
  // picture keeps its direction for the first 10000 picture widths (the
  // X-Y plots).
  Bounded,
};
inline constexpr double BoundedUnitLimit = 1.0e4;

// One axis's map between data values and unit positions: origin at 0, end
// at 1. Real is the arithmetic both directions are worked out in (the X-Y
// plots work in Single, the other charts in Double).
template <class Real>
struct UnitMap {
  Real origin = Real(0);
  Real end = Real(1);
  UnitRule rule = UnitRule::FiniteSpan;

  Real ToUnit(Real v) const {
    const Real span = end - origin;
    if (rule == UnitRule::EqualEndsToZero) {
      if (!(end != origin)) return Real(0);
      return (v - origin) / span;
    }
    if (!(span != Real(0)) || !std::isfinite(span)) return Real(0);
    const Real u = (v - origin) / span;
    if (rule == UnitRule::FiniteSpan) return u;
    if (!std::isfinite(u)) return Real(0);
    return std::clamp(u, Real(-BoundedUnitLimit), Real(BoundedUnitLimit));
  }
  constexpr Real ToData(Real u) const { return origin + (end - origin) * u; }
};

// Unit square to pixel centres of a picture of width x height pixels: x = 0
// is the first column and x = 1 the last; y = 0 the bottom row and y = 1
// the top row. The results are clamped to +-PixelLimit (NaN gives 0).
double UnitToPixelX(double u, int width);
double UnitToPixelY(double u, int height);
double PixelToUnitX(double px, int width);
double PixelToUnitY(double py, int height);
// Clamps and rounds a pixel coordinate (halves away from zero).
int ToPixel(double p);
QPoint ToPixel(QPointF p);

// Clips the segment a-b to r (Liang-Barsky). False when nothing is left.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r);

// A span at least minSpan wide: a narrower one keeps its origin and gets
// its end moved out. Where float precision cannot hold origin + minSpan the
// end becomes the next float above the origin, so the span never is zero.
Span FloorSpan(Span s, float minSpan);

// The stretch of s between the unit positions a and b (either order),
// floored to minSpan; with clampAtZero an origin below 0 becomes 0 first.
Span ZoomSpan(Span s, double a, double b, float minSpan, bool clampAtZero);

// One span on: the new window starts where the old one ended.
Span PageForward(Span s);
// One span back, not before 0; nothing when the window already starts at 0.
std::optional<Span> ScrollBackward(Span s);
// The window starting at the newest time, span kept.
Span ScrollToEnd(Span s, float newest);

}  // namespace modPlotMath
