/*
 * Turns mouse events on the graphs into cursor moves and zoom requests. Move sets the pointer
 * shape near a cursor line, Down starts a right drag only if that shape is already showing, and
 * further Moves write the new fraction into the shared layout. Up ends the drags and reports a
 * finished zoom box. The window learns of the results through signals.
 */
#include "scope/clsScopeGraphMouse.h"

#include "charts/widgets/clsPlotCanvas.h"

#include <algorithm>

clsScopeGraphMouse::clsScopeGraphMouse(modScopeLayout::Layout& layout, const std::array<clsPlotCanvas*, Graphs>& graphs,
                                       QObject* parent)
    : QObject(parent), m_layout(layout), m_graphs(graphs) {}

bool clsScopeGraphMouse::NearX(double x, int i) const {
  const double c = m_layout.cursorX[size_t(i)];
  return x >= c - m_layout.sngGrabToleranceX && x <= c + m_layout.sngGrabToleranceX;
}

bool clsScopeGraphMouse::NearY(int graph, double y, int i) const {
  // Y cursors are kept from the top; graph units run from the bottom.
  const double c = 1.0 - m_layout.cursorY[size_t(graph)][size_t(i)];
  return y >= c - m_layout.sngGrabToleranceY && y <= c + m_layout.sngGrabToleranceY;
}

// The shape is state as well as display: Down and Move both decide by m_pointer.
void clsScopeGraphMouse::SetPointer(Pointer shape) {
  m_pointer = shape;
  const Qt::CursorShape c = shape == Pointer::SizeWE   ? Qt::SizeHorCursor
                            : shape == Pointer::SizeNS ? Qt::SizeVerCursor
                                                       : Qt::ArrowCursor;
  for (clsPlotCanvas* pic : m_graphs)
    if (pic) pic->setCursor(c);
}

void clsScopeGraphMouse::Down(int graph, Qt::MouseButton button, double x, double y) {
  const int g = std::clamp(graph, 0, Graphs - 1);
  auto& yDrag = m_yDrag[size_t(g)];
  if (button == Qt::RightButton) {
    for (int i = 0; i < 2; ++i) {
      // An X drag and a Y drag exclude each other. When both X cursors lie within tolerance, both
      // flags are set, and Move then moves only the first.
      if (NearX(x, i) && cursorsXShown() && m_pointer == Pointer::SizeWE && !yDrag[0] && !yDrag[1])
        m_xDrag[size_t(i)] = true;
      else if (cursorsYShown() && m_pointer == Pointer::SizeNS && NearY(g, y, i) && !m_xDrag[0] && !m_xDrag[1])
        yDrag[size_t(i)] = true;
    }
  }
  if (button == Qt::LeftButton && hasPoints()) {
    m_zoom.Press(QPointF(x, y), true);
    m_zoomGraph = g;
  }
}

void clsScopeGraphMouse::MoveCursor(double& fraction, double position, double tolerance, Pointer shape,
                                    bool fromTop) {
  SetPointer(shape);
  // Keeps the line at least one tolerance from either edge: with 0.02, a position of 1.3 becomes
  // 0.98. The tolerance must not exceed 0.5, or the clamp's bounds would cross.
  const double p = std::clamp(position, tolerance, 1.0 - tolerance);
  // A Y position of 0.7 is stored as 0.3, which NearY turns back into 0.7.
  fraction = fromTop ? 1.0 - p : p;
}

void clsScopeGraphMouse::Move(int graph, double x, double y) {
  const int g = std::clamp(graph, 0, Graphs - 1);
  auto& yDrag = m_yDrag[size_t(g)];
  const double tx = m_layout.sngGrabToleranceX, ty = m_layout.sngGrabToleranceY;
  if (m_xDrag[0] || m_xDrag[1]) {
    // The X cursors are shared: one fraction moves the lines of all graphs.
    MoveCursor(m_layout.cursorX[m_xDrag[0] ? 0 : 1], x, tx, Pointer::SizeWE, false);
    emit CursorsMoved();
  } else if (yDrag[0] || yDrag[1]) {
    MoveCursor(m_layout.cursorY[size_t(g)][yDrag[0] ? 0 : 1], y, ty, Pointer::SizeNS, true);
    emit CursorsMoved();
  } else {
    const bool nearX = cursorsXShown() && (NearX(x, 0) || NearX(x, 1));
    const bool nearY = cursorsYShown() && (NearY(g, y, 0) || NearY(g, y, 1));
    // Where an X and a Y line cross, the shape already showing wins, so the pointer does not flip
    // between them. An active zoom box keeps the default arrow.
    if (m_pointer != Pointer::SizeNS && !m_zoom.Active() && nearX)
      SetPointer(Pointer::SizeWE);
    else if (m_pointer != Pointer::SizeWE && !m_zoom.Active() && nearY)
      SetPointer(Pointer::SizeNS);
    else
      SetPointer(Pointer::Default);
  }
  emit PointerMoved(g, x, y);
  // Moves over another graph leave the box alone.
  if (g == m_zoomGraph) m_zoom.Move(QPointF(x, y), m_graphs[size_t(g)]);
}

void clsScopeGraphMouse::Up(int graph, Qt::MouseButton button, double x, double y) {
  const int g = std::clamp(graph, 0, Graphs - 1);
  m_xDrag = {false, false};
  m_yDrag[size_t(g)] = {false, false};
  if (x < 0 || x > 1 || y < 0 || y > 1) SetPointer(Pointer::Default);
  if (button == Qt::LeftButton) {
    SetPointer(Pointer::Default);
    // The comparison is in single precision. From (0.2, 0.3) to (0.2, 0.8) the x values match, so
    // no zoom is requested.
    const QPointF start = m_zoom.Start();
    // A click, or a release on the start's x or y, zooms nothing.
    if (m_zoom.Active() && float(x) != float(start.x()) && float(y) != float(start.y()))
      emit ZoomRequested(g, start, QPointF(x, y));
  }
  // The last box stays drawn until the graphs are cleared.
  m_zoom.Finish(nullptr);
}
