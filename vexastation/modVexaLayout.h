#pragma once
// The VEXA work station's layout as arithmetic: from the window's inner
// size and the current places of its controls to their new places, in
// twips. Each assignment stands on its own: a negative width or height is
// refused and leaves that control as it was (a window shrunk below its
// content), and the later steps go on with what the control then has.
// The window copies the result onto its widgets.
#include <array>

namespace modVexaLayout {

// The column rule's switch: page widths from this on use the fixed columns.
inline constexpr double FixedColumnsFrom = 9345.0;
inline constexpr double ColumnFactor = 0.526;
inline constexpr double MinimumValueWidth = 300.0;

struct Box {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
};

enum Page { CollectionPage = 0, ReadBackPage = 1, FaultPage = 2, WarningPage = 3, ControlPage = 4 };
inline constexpr int PageCount = 5;
inline constexpr int StatusAndControlTab = 1;

struct StationLayout {
  // ---- What the layout reads ----
  double InnerWidth = 0;   // W
  double InnerHeight = 0;  // H
  double StatusBarHeight = 285;  // h, the height of sbrUnitStatus
  bool Minimized = false;
  int WindowState = 0;           // 0 normal, 1 minimised, 2 maximised
  bool ControlViewShown = true;  // "&Hide Control View" enabled
  int SelectedTab = StatusAndControlTab;
  double PageBorder = 15;        // each side: inner size = size - 2 x border
  double ControlLabelWidth = 255;    // lblControl 0
  bool ControlUpDownVisible = true;  // cmdControlDown 0
  double ControlDownWidth = 375;     // cmdControlDown 0
  // Room the control view's columns leave at its right edge for the view's
  // own scroll bar, while its content is taller than the page.
  double ControlViewScrollBar = 0;

  // ---- Places, read and written ----
  Box Tab{0, 420, 0, 0};
  std::array<Box, PageCount> Pages{};
  Box ShowControl{0, 0, 255, 0};
  Box HideControl{0, 0, 255, 0};
  std::array<Box, 3> ScrollBars{Box{0, 0, 255, 0}, Box{0, 0, 255, 0}, Box{0, 0, 255, 0}};  // read-backs, faults, warnings
  Box CollectionList{120, 1440, 0, 0};  // lstCollectionList and lstCollectionListFiltered
  Box FilterCollectionList{1080, 960, 0, 0};
  Box UnitStatus, VexaStatus, Status;   // sbrUnitStatus, sbrVexaStatus, sbrStatus
  double ReadBackLeft = 4920, ReadBackWidth = 3975;  // every txtReadBack
  double ControlLabelLeft = 4560;                    // every lblControl
  Box ControlText{4800, 0, 3495, 0};                 // every txtControl
  Box ControlCombo{4800, 0, 4455, 0};                // every cboControl
  double ControlDownLeft = 8400, ControlUpLeft = 8880;
  Box PutList{120, 600, 4215, 0};                    // lstPutList
  Box Send{4800, 2400, 4455, 375};                   // cmdSend
  Box Filter{1080, 120, 0, 0};                       // txtFilter
  double FrameLeft = 4800;                           // fmeInterfaceEnable, fmeRfOnOff
  double LampTop = 0, LampLabelTop = 0;

  // ---- What the layout keeps ----
  int RememberedWindowState = 0;  // the last state other than minimised
  int Refused = 0;                // assignments skipped by the last run
};

// Steps 1 to 13 of the layout: everything but the scroll ranges and the
// docking pass, which the window runs after it has placed its widgets.
void Layout(StationLayout& s);

// A page's size inside its border.
double InnerWidth(const StationLayout& s, int page);
double InnerHeight(const StationLayout& s, int page);

}  // namespace modVexaLayout
