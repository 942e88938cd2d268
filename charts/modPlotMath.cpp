/*
 * Maps unit positions to pixels and back, clips lines and derives new view windows from old ones.
 * No state is kept; ClipSegment alone changes its arguments, moving both end points. Zooming ends
 * in FloorSpan, so a zoomed window keeps a width above zero.
 */
#include "charts/modPlotMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modPlotMath {

namespace {
double Clamp(double p) {
  // std::clamp would pass a NaN on, and lround has no defined result for one.
  if (std::isnan(p)) return 0.0;
  return std::clamp(p, -PixelLimit, PixelLimit);
}
}  // namespace

double UnitToPixelX(double u, int width) { return Clamp(u * double(std::max(width - 1, 0))); }

double UnitToPixelY(double u, int height) { return Clamp((1.0 - u) * double(std::max(height - 1, 0))); }

double PixelToUnitX(double px, int width) { return width > 1 ? px / double(width - 1) : 0.0; }

double PixelToUnitY(double py, int height) { return height > 1 ? 1.0 - py / double(height - 1) : 0.0; }

int ToPixel(double p) { return int(std::lround(Clamp(p))); }

QPoint ToPixel(QPointF p) { return QPoint(ToPixel(p.x()), ToPixel(p.y())); }

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  double t0 = 0.0, t1 = 1.0;
  // Negative p: the line enters across that edge; positive: it leaves. From x = -10 to 10 with the
  // left edge at 0, t = -10 / -20 = 0.5, so a moves to x = 0.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // b is worked out from the old a, which the next line overwrites.
  const QPointF a0 = a;
  a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
  b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
  return true;
}

Span FloorSpan(Span s, float minSpan) {
  if (!(s.sngEnd - s.sngOrigin >= minSpan)) {
    s.sngEnd = s.sngOrigin + minSpan;
    // At 1000000 floats lie 0.0625 apart, so adding 0.01 changes nothing.
    if (!(s.sngEnd > s.sngOrigin)) s.sngEnd = std::nextafter(s.sngOrigin, std::numeric_limits<float>::infinity());
  }
  return s;
}

Span ZoomSpan(Span s, double a, double b, float minSpan, bool clampAtZero) {
  const float lo = float(std::min(a, b));
  const float hi = float(std::max(a, b));
  const float w = s.sngEnd - s.sngOrigin;
  Span z{s.sngOrigin + w * lo, s.sngOrigin + w * hi};
  // -5 to -1 becomes 0 to -1 here, which FloorSpan turns into 0 to minSpan.
  if (clampAtZero && z.sngOrigin < 0.0f) z.sngOrigin = 0.0f;
  return FloorSpan(z, minSpan);
}

Span PageForward(Span s) { return Span{s.sngEnd, s.sngEnd + (s.sngEnd - s.sngOrigin)}; }

std::optional<Span> ScrollBackward(Span s) {
  if (!(s.sngOrigin > 0.0f)) return std::nullopt;
  const float span = s.sngEnd - s.sngOrigin;
  Span b{s.sngOrigin - span, s.sngOrigin};
  // 3 to 10 would go back to -4; it becomes 0 to 7 and overlaps the old window.
  if (b.sngOrigin < 0.0f) b = Span{0.0f, span};
  return b;
}

Span ScrollToEnd(Span s, float newest) { return Span{newest, newest + (s.sngEnd - s.sngOrigin)}; }

}  // namespace modPlotMath
