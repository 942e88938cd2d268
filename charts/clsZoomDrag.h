#pragma once
// A left-button zoom drag over a chart's picture, in the picture's own
// coordinates: where the press was, where the pointer is, whether the drag
// is under way and whether its box stands on the picture. The strip chart,
// the X-Y plots and the scope graphs each keep one.
#include "charts/IPlotSurface.h"

#include <QPointF>

class clsZoomDrag {
 public:
  // A press: the start corner is kept; the drag starts only when `allowed`
  // (something is shown to zoom).
  void Press(QPointF at, bool allowed) {
    m_start = at;
    m_active = allowed;
  }
  // A move while dragging: the new corner, and the box from the start to
  // it on `surface` (none: only the corner).
  void Move(QPointF at, IPlotSurface* surface) {
    if (!m_active) return;
    m_corner = at;
    if (surface) surface->ShowZoomBox(m_start, m_corner);
    m_boxShown = true;
  }
  // The drag is over (a release, a replot): the box goes from `surface`.
  // Returns whether a drag was under way.
  bool Finish(IPlotSurface* surface) {
    const bool was = m_active;
    if (m_boxShown && surface) surface->HideZoomBox();
    m_active = false;
    m_boxShown = false;
    return was;
  }

  bool Active() const { return m_active; }
  bool BoxShown() const { return m_boxShown; }
  QPointF Start() const { return m_start; }
  QPointF Corner() const { return m_corner; }

 private:
  QPointF m_start{0, 0};
  QPointF m_corner{1, 1};
  bool m_active = false;
  bool m_boxShown = false;
};
