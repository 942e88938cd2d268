#pragma once
// The picture a chart draws on, in unit-square coordinates (x 0..1 left to
// right, y 0..1 bottom to top; positions outside fall off the picture).
// clsPlotCanvas is the program's; tests record the calls.
#include <QPointF>
#include <cstdint>

class IPlotSurface {
 public:
  virtual ~IPlotSurface() = default;
  virtual void ClearGraph() = 0;
  // While held, the surface goes on showing the last picture it showed and
  // the drawing goes on unseen; the release shows what was drawn. A picture
  // redrawn from scratch over many ticks then never shows blank or half
  // drawn. Surfaces without a screen ignore it.
  virtual void HoldPicture(bool) {}
  // A round dot pointSize pixels wide; colour as 0x00BBGGRR.
  virtual void PlotDot(QPointF at, int pointSize, uint32_t colour) = 0;
  // A line one pixel wide.
  virtual void PlotLine(QPointF from, QPointF to, uint32_t colour) = 0;
  // The dragged zoom rectangle between two corners, drawn over the picture
  // without touching it.
  virtual void ShowZoomBox(QPointF corner1, QPointF corner2) = 0;
  virtual void HideZoomBox() = 0;
};
