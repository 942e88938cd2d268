/*
 * Works out places for the station's stuck children without touching a window. Moved copies the
 * children's places, then runs one Column per side with enough screen room, each from the
 * station's top. Column hands its running top from one Dock call to the next, so the calls must
 * follow DockOrder.
 */
#include "vexastation/modVexaDocking.h"

namespace modVexaDocking {
namespace {

struct Column {
  const Input& in;
  Result& out;
  std::array<Rect, ChildCount>& places;
  double y;

  // The running top after child i: a hidden child takes no room; near the
  // bottom of the screen the column stops growing downwards.
  void NextStickyTop(int i, bool gap) {
    if (!in.Children.at(i).Visible) return;
    const Rect& c = places.at(i);
    const double bottom = in.Screen.Top + in.Screen.Height;
    if (bottom >= y + MinimumRoom) {
      y = c.Top + c.Height;
    } else {
      y = bottom - MinimumRoom;
    }
    // Dock has already added one gap above the child, so with y at 0 and a height of 3000 the top
    // is 70 and the next y is 3140.
    if (gap) y += Gap;
  }

  void Dock(int i, bool right, bool gap) {
    const Child& c = in.Children.at(i);
    if (!(right ? c.StickRight : c.StickLeft)) return;
    Rect& p = places.at(i);
    const Rect& s = in.Station;
    if (right) {
      p.Left = s.Left + s.Width + (gap ? Gap : 0);
    } else {
      p.Left = s.Left - p.Width - (gap ? Gap : 0);
    }
    p.Top = y + (gap ? Gap : 0);
    out.at(i) = Position{p.Left, p.Top};
    NextStickyTop(i, gap);
  }
};

}  // namespace

bool UsesGap(int index, bool gapFlag) { return gapFlag && (index == modVexaChildren::Pyrance || index == modVexaChildren::DataLogging); }

Result Moved(const Input& in) {
  Result out{};
  if (!in.StationVisible) return out;
  std::array<Rect, ChildCount> places{};
  for (int i = 0; i < ChildCount; ++i) places.at(i) = in.Children.at(i).Place;
  const Rect& s = in.Station;
  const Rect& v = in.Screen;

  if (v.Left < s.Left - MinimumRoom) {
    Column col{in, out, places, s.Top};
    for (int i : DockOrder) col.Dock(i, false, UsesGap(i, in.GapFlag));
  }
  if (v.Left + v.Width > s.Left + s.Width + MinimumRoom) {
    // places still holds the left column's results, but Dock takes only sizes from it before it
    // writes the new left and top.
    Column col{in, out, places, s.Top};
    for (int i : DockOrder) col.Dock(i, true, UsesGap(i, in.GapFlag));
  }
  return out;
}

bool StickyWindow(const Input& in, int i) {
  if (i < 0 || i >= ChildCount) return false;
  const Child& c = in.Children.at(i);
  return in.StationVisible && (c.StickLeft || c.StickRight);
}

}  // namespace modVexaDocking
