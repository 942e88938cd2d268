#pragma once
// The Smith chart grid as vectors, drawn anew at any size: the unit circle
// as a band about 1 % of the radius wide, the real axis, the circles of
// constant normalised resistance 1/3, 1 and 3, and the arcs of constant
// normalised reactance ±0.5, ±1 and ±2 from the unit circle to Γ = 1; grey
// RGB 179, 179, 179 on a transparent ground, no text. The picture spans
// the chart's scale (-1.015..+1.015), so its outer circle falls on |Γ| = 1.
#include <QColor>
#include <QSize>

class QPainter;

namespace modSmithGrid {
inline const QColor GridColor(179, 179, 179);
// Paints the grid over whatever the painter holds, size pixels wide and high.
void PaintGrid(QPainter& p, QSize size);
}  // namespace modSmithGrid
