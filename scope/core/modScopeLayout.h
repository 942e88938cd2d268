#pragma once
// The scope window's layout as a pure function: from the client size, the
// options panel, the graph count index and the layout before, every moved
// control's rectangle in twips, the grid and cursor lines, the cursor grab
// tolerances and the last window state. A step that cannot be worked out
// (a graph count of -1, a graph too small for its client area) keeps the
// values of the layout before, as the window's own assignments do.
#include <QLineF>
#include <QRectF>
#include <array>

namespace modScopeLayout {

inline constexpr int Graphs = 3;
inline constexpr int VertGridLines = 5;
inline constexpr int HorzGridLines = 3;
inline constexpr double CursorInset = 240;
inline constexpr double GrabTolerance = 100;
inline constexpr double BottomStrip = 800;
inline constexpr double GraphGap = 120;
inline constexpr double TickLength = 120;

enum WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

struct Input {
  double clientWidth = 15495;
  double clientHeight = 8580;
  int windowState = Normal;
  bool optionsShown = false;
  int n = 0;  // graph count index: 0, 1, 2 for one, two, three graphs
  bool formLoading = false;
  // Border of a graph box on each side; its inner size is the outer less two.
  double graphBorder = 0;
};

struct Layout {
  std::array<QRectF, Graphs> graph;
  std::array<QRectF, Graphs> lblRainbowY, cboRainbowY, lblRedY, cboRedY;
  // [graph][element]: element 0 bottom, 1 middle, 2 top.
  std::array<std::array<QRectF, 3>, Graphs> lblY;
  std::array<QRectF, 4> lblX;
  QRectF lblSeconds;
  // Tops of the button row: the eleven buttons and boxes, the graph-count
  // label and the lamp.
  double rowTop = 590;
  double lblNumberOfGraphsTop = 630;
  double lampTop = 610;
  // The zoom window bar on the window; the ticks run from its y down by
  // TickLength and the tails lie at their feet.
  QLineF bar;
  // Grid lines inside every graph, in twips from its inner top-left.
  std::array<double, VertGridLines> vertGridX{};
  std::array<double, HorzGridLines> horzGridY{};
  double innerWidth = 0;
  double innerHeight = 0;
  // Cursor positions as fractions of graph 1's inner size: X from the left
  // (all graphs), Y from the top per graph.
  std::array<double, 2> cursorX{};
  std::array<std::array<double, 2>, Graphs> cursorY{};
  bool cursorsPlaced = false;
  double sngGrabToleranceX = 0;
  double sngGrabToleranceY = 0;
  int intLastWindowState = Normal;

  // Tick and tail height.
  double TickTop() const { return bar.y1(); }
  double TickBottom() const { return bar.y1() + TickLength; }
};

// The controls as the window creates them.
Layout Designed();

// One run of the layout over the layout before.
Layout LayOut(const Input& in, Layout before);

}  // namespace modScopeLayout
