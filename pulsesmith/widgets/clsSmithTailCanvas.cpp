/*
 * Forwards each tail primitive to the shared canvas; end points are converted first, while dot
 * size and colour pass through unchanged.
 */
#include "pulsesmith/widgets/clsSmithTailCanvas.h"

#include "charts/widgets/clsPlotCanvas.h"

void clsSmithTailCanvas::ClearTails() { m_canvas.ClearGraph(); }

void clsSmithTailCanvas::XorLine(float x1, float y1, float x2, float y2, uint32_t colour) {
  m_canvas.XorLine(ToUnit(x1, y1), ToUnit(x2, y2), colour);
}

void clsSmithTailCanvas::XorDot(float x, float y, int pointSize, uint32_t colour) {
  m_canvas.XorDot(ToUnit(x, y), pointSize, colour);
}
