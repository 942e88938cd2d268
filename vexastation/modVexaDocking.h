#pragma once
// Docking of the VEXA work station's child windows ("sticky windows") as
// geometry, in twips: the stuck children of each side stand in a column
// against the station's edge, the first at the station's top and each
// visible one below the one before, in child-index order. Only positions
// change; sizes are never touched. The scope is never moved.
//
// Screen checks use the virtual screen's real edges (left + width, top +
// height), so a monitor left of or above the primary (a negative virtual
// left or top) neither refuses a dock nor pushes a column off screen.
#include "vexastation/modVexaChildren.h"

#include <array>
#include <optional>

namespace modVexaDocking {

inline constexpr int ChildCount = modVexaChildren::Count;
inline constexpr double Gap = 70;          // twips, with the gap flag
inline constexpr double MinimumRoom = 1200;

struct Rect {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

struct Child {
  Rect Place;
  bool Visible = false;
  bool StickLeft = false;
  bool StickRight = false;
};

struct Input {
  Rect Station;
  bool StationVisible = false;
  Rect Screen;  // the virtual screen: left, top, width, height
  // The gap between the station and the Pyrance work station and the data
  // logging window (always on on this platform, see the station).
  bool GapFlag = true;
  std::array<Child, ChildCount> Children{};
};

struct Position {
  double Left = 0, Top = 0;
};
// The place each child ends at; nothing for a child that is not moved.
using Result = std::array<std::optional<Position>, ChildCount>;

// Moved: both sides, left first, so a child stuck on both ends on the right.
Result Moved(const Input& in);

// True when the station is visible and the child is stuck on either side.
bool StickyWindow(const Input& in, int sckWindow);

// The order and gap flags of one column.
inline constexpr std::array<int, 6> DockOrder{modVexaChildren::Pyrance,       modVexaChildren::StripChart,
                                              modVexaChildren::ScatterPlot,   modVexaChildren::PulseEdgePlot,
                                              modVexaChildren::SmithChart,    modVexaChildren::DataLogging};
static_assert(DockOrder.size() + 1 == ChildCount, "every child but the scope docks");
bool UsesGap(int index, bool boolGapFlag);

}  // namespace modVexaDocking
