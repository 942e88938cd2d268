#pragma once
// The Smith chart's tail layer on the shared plot canvas: the chart's
// scale (-1.015..+1.015 on both axes, Y upward) mapped onto the canvas's
// unit square, each primitive drawn with the canvas's exclusive-or pen into
// its backing image. The grid is the canvas's overlay, painted over the
// tails, so the exclusive-or never touches it.
#include "pulsesmith/ISmithTailSurface.h"

#include <QPointF>

class clsPlotCanvas;

class clsSmithTailCanvas : public ISmithTailSurface {
 public:
  static constexpr double Scale = 1.015;

  explicit clsSmithTailCanvas(clsPlotCanvas& canvas) : m_canvas(canvas) {}

  // Chart scale to the canvas's unit square and back.
  static QPointF ToUnit(double x, double y) { return QPointF((x + Scale) / (2 * Scale), (y + Scale) / (2 * Scale)); }
  static QPointF FromUnit(double ux, double uy) { return QPointF(ux * 2 * Scale - Scale, uy * 2 * Scale - Scale); }

  void ClearTails() override;
  void XorLine(float x1, float y1, float x2, float y2, uint32_t colour) override;
  void XorDot(float x, float y, int pointSize, uint32_t colour) override;

 private:
  clsPlotCanvas& m_canvas;
};
