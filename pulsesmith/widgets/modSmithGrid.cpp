/*
 * Paints a Smith chart grid from a description of its lines. ChartCircles and ScopeCircles fill
 * that description, and Paint maps chart coordinates to pixels and draws it.
 */
#include "pulsesmith/widgets/modSmithGrid.h"

#include "pulsesmith/modSmithScale.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace modSmithGrid {

Circles ChartCircles() {
  Circles c;
  c.resistances = {1.0 / 3.0, 1.0, 3.0};
  c.reactances = {0.5, -0.5, 1.0, -1.0, 2.0, -2.0};
  return c;
}

Circles ScopeCircles() {
  Circles c;
  c.resistances = {0.2, 0.5, 1.0, 2.0, 5.0};
  c.band = false;
  c.smooth = false;
  c.colour = QColor(128, 128, 128);
  return c;
}

void Paint(QPainter& p, QSize size, const Circles& circles) {
  // The far edge lies on the last pixel, size - 1; the floor of 1 keeps an empty size from giving
  // a zero or negative span.
  const double w = std::max(size.width() - 1, 1), h = std::max(size.height() - 1, 1);
  // Chart scale to pixels, as the points are mapped.
  auto px = [&](double x, double y) {
    const QPointF u = modSmith::ChartToUnit(x, y);
    // Chart y grows upwards and pixel y downwards, hence 1 - y.
    return QPointF(u.x() * w, (1.0 - u.y()) * h);
  };
  auto circle = [&](double cx, double cy, double r) {
    const QPointF a = px(cx - r, cy + r), b = px(cx + r, cy - r);
    return QRectF(a, b);
  };
  p.setRenderHint(QPainter::Antialiasing, circles.smooth);
  p.setBrush(Qt::NoBrush);
  const double thin = circles.smooth ? std::max(1.0, size.width() / 1000.0) : 1.0;
  p.setPen(QPen(circles.colour, thin));

  p.save();
  if (circles.smooth) {
    QPainterPath inside;
    inside.addEllipse(circle(0, 0, 1));
    p.setClipPath(inside);
  }
  p.drawLine(px(-1, 0), px(1, 0));
  if (!circles.band) p.drawEllipse(circle(0, 0, 1));
  // r = 3 gives centre 0.75 and radius 0.25, so the circle ends at Γ = 1.
  for (double r : circles.resistances) p.drawEllipse(circle(r / (1 + r), 0, 1 / (1 + r)));
  // Each reactance circle touches Γ = 1; the clip keeps the arc inside.
  for (double x : circles.reactances) p.drawEllipse(circle(1, 1 / x, 1 / std::fabs(x)));
  p.restore();

  if (!circles.band) return;
  // The band: 1 % of the radius, inside the unit circle.
  const double band = 0.01;
  const double bandPx = std::max(1.0, band * w / (2 * modSmith::ChartScale));
  p.setPen(QPen(circles.colour, bandPx));
  // The radius is 0.995, so a pen 0.01 wide covers 0.99 to 1.
  p.drawEllipse(circle(0, 0, 1 - band / 2));
}

}  // namespace modSmithGrid
