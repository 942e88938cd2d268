#pragma once
// The Smith chart's tail layer on the shared plot canvas: the chart's
// scale (-1.015..+1.015 on both axes, Y upward) mapped onto the canvas's
// unit square, each primitive drawn with the canvas's exclusive-or pen into
// its backing image. The grid is the canvas's overlay, painted over the
// tails, so the exclusive-or never touches it.
#include "pulsesmith/ISmithTailSurface.h"
#include "pulsesmith/modSmithScale.h"

#include <QPointF>

class clsPlotCanvas;

class clsSmithTailCanvas : public ISmithTailSurface {
 public:
  static constexpr double Scale = modSmith::ChartScale;

  explicit clsSmithTailCanvas(clsPlotCanvas& canvas) : m_canvas(canvas) {}

  // Chart scale to the canvas's unit square and back.
  static QPointF ToUnit(double x, double y) { return modSmith::ChartToUnit(x, y); }
  static QPointF FromUnit(double ux, double uy) { return modSmith::UnitToChart(ux, uy); }

  void ClearTails() override;
  void XorLine(float x1, float y1, float x2, float y2, uint32_t colour) override;
  void XorDot(float x, float y, int pointSize, uint32_t colour) override;

 private:
  clsPlotCanvas& m_canvas;
};
