#pragma once
// The scope graphs' mouse, in graph units (x 0..1 left to right, y 0..1
// bottom to top): right-button drags of the cursor lines (the two X
// cursors shared by every graph, two Y cursors per graph) once the pointer
// shows the arrow of a line within the grab tolerance, and the left-button
// zoom box on the graph it started in, while a capture is loaded. The box
// of a release stays drawn until the graphs are cleared (EndZoom).
#include "charts/clsZoomDrag.h"
#include "scope/core/modScopeLayout.h"

#include <QObject>
#include <QPointF>
#include <array>
#include <functional>

class clsPlotCanvas;

class clsScopeGraphMouse : public QObject {
  Q_OBJECT
 public:
  static constexpr int Graphs = 3;
  enum class Pointer { Default, SizeWE, SizeNS };

  // The layout holds the cursor fractions this moves and the tolerances.
  clsScopeGraphMouse(modScopeLayout::Layout& layout, const std::array<clsPlotCanvas*, Graphs>& graphs,
                     QObject* parent = nullptr);

  // What the window shows: the cursor lines of each kind, a loaded capture.
  std::function<bool()> cursorsXShown = [] { return false; };
  std::function<bool()> cursorsYShown = [] { return false; };
  std::function<bool()> hasPoints = [] { return false; };

  void Down(int graph, Qt::MouseButton button, double x, double y);
  void Move(int graph, double x, double y);
  void Up(int graph, Qt::MouseButton button, double x, double y);

  Pointer Shape() const { return m_pointer; }
  // The graphs' pointer; the default arrow elsewhere.
  void SetPointer(Pointer shape);
  const clsZoomDrag& Zoom() const { return m_zoom; }
  // The graphs were cleared, and any box with them.
  void EndZoom() { m_zoom.Finish(nullptr); }

 signals:
  // A cursor fraction of the layout moved: the lines follow.
  void CursorsMoved();
  // The pointer moved over graph `graph` (the read-out follows).
  void PointerMoved(int graph, double x, double y);
  // A left release ended a box of some width and height on `graph`.
  void ZoomRequested(int graph, QPointF start, QPointF end);

 private:
  bool NearX(double x, int i) const;
  bool NearY(int graph, double y, int i) const;
  void MoveCursor(double& fraction, double position, double tolerance, Pointer shape, bool fromTop);

  modScopeLayout::Layout& m_layout;
  std::array<clsPlotCanvas*, Graphs> m_graphs;
  std::array<bool, 2> m_xDrag{};
  std::array<std::array<bool, 2>, Graphs> m_yDrag{};
  clsZoomDrag m_zoom;
  int m_zoomGraph = 0;
  Pointer m_pointer = Pointer::Default;
};
