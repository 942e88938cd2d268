#pragma once
// The Smith chart grid as vectors, drawn anew at any size over a picture
// that spans the chart's scale (-1.015..+1.015), so the outer circle falls
// on |Γ| = 1. The Smith chart window's grid: the unit circle as a band
// about 1 % of the radius wide, the real axis, the circles of constant
// normalised resistance 1/3, 1 and 3, and the arcs of constant normalised
// reactance ±0.5, ±1 and ±2 from the unit circle to Γ = 1, smoothed, grey
// RGB 179, 179, 179 on a transparent ground, no text. The scope's Smith
// chart takes its own circle set (ScopeCircles).
#include <QColor>
#include <QList>
#include <QSize>

class QPainter;

namespace modSmithGrid {
inline const QColor GridColor(179, 179, 179);

// Which lines a grid holds and how they are drawn.
struct Circles {
  QList<double> resistances;  // normalised resistance of each circle
  QList<double> reactances;   // normalised reactance of each arc
  bool band = true;           // the unit circle as a band; else one pixel wide
  bool smooth = true;         // antialiased, and clipped to the unit circle
  QColor colour = GridColor;
};
// The Smith chart window's grid, as above.
Circles ChartCircles();
// The scope's: the unit circle and the real axis one pixel wide, the
// resistance circles 0.2, 0.5, 1, 2 and 5, no arcs, grey &H808080, unsmoothed.
Circles ScopeCircles();

// Paints a grid over whatever the painter holds, size pixels wide and high.
void Paint(QPainter& p, QSize size, const Circles& circles);
// The Smith chart window's grid.
inline void PaintGrid(QPainter& p, QSize size) { Paint(p, size, ChartCircles()); }
}  // namespace modSmithGrid
