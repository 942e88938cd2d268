#include "pulsesmith/widgets/modSmithGrid.h"

#include "pulsesmith/widgets/clsSmithTailCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace modSmithGrid {

void PaintGrid(QPainter& p, QSize size) {
  const double w = std::max(size.width() - 1, 1), h = std::max(size.height() - 1, 1);
  // Chart scale to pixels, as the tail layer maps it.
  auto px = [&](double x, double y) {
    const QPointF u = clsSmithTailCanvas::ToUnit(x, y);
    return QPointF(u.x() * w, (1.0 - u.y()) * h);
  };
  auto circle = [&](double cx, double cy, double r) {
    const QPointF a = px(cx - r, cy + r), b = px(cx + r, cy - r);
    return QRectF(a, b);
  };
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  const double thin = std::max(1.0, size.width() / 1000.0);
  p.setPen(QPen(GridColor, thin));

  QPainterPath inside;
  inside.addEllipse(circle(0, 0, 1));
  p.save();
  p.setClipPath(inside);
  p.drawLine(px(-1, 0), px(1, 0));
  for (double r : {1.0 / 3.0, 1.0, 3.0}) p.drawEllipse(circle(r / (1 + r), 0, 1 / (1 + r)));
  // Each reactance circle touches Γ = 1; the clip keeps the arc inside.
  for (double x : {0.5, -0.5, 1.0, -1.0, 2.0, -2.0}) p.drawEllipse(circle(1, 1 / x, 1 / std::fabs(x)));
  p.restore();

  // The band: 1 % of the radius, inside the unit circle.
  const double band = 0.01;
  const double bandPx = std::max(1.0, band * w / (2 * clsSmithTailCanvas::Scale));
  p.setPen(QPen(GridColor, bandPx));
  p.drawEllipse(circle(0, 0, 1 - band / 2));
}

}  // namespace modSmithGrid
