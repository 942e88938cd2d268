#pragma once
// Where the terminal window's parts go, from top to bottom: the toolbar,
// the history caption bar with its close button, the history pane (as high
// as the user dragged it, never below 800 twips), the terminal pane taking
// the rest, the macro-button bar, and the terminal and VEXA status bars at
// the bottom edge. All values are pixels of the window's client area (15
// twips per pixel). A pure function; the window applies the result.
#include <QRect>

namespace modTerminalLayout {

inline constexpr int TwipsPerPixel = 15;
// Below this the history pane is made HistoryGrownTwips high.
inline constexpr int HistoryMinimumTwips = 800;
// How far the terminal status bar reaches past the window's right edge.
inline constexpr int StatusBarOverhangTwips = 10;
inline constexpr int HistoryGrownTwips = 1000;
// Offsets from the bottom of the client area.
inline constexpr int MacroButtonTopFromBottomTwips = 1200;
inline constexpr int MacroLabelTopFromBottomTwips = 1440;
inline constexpr int MacroScrollTopFromBottomTwips = 840;
inline constexpr int MacroBarReserveTwips = 1545;

int TwipsToPixels(double twips);

struct Input {
  int ScaleWidth = 0;
  int ScaleHeight = 0;
  int ToolbarHeight = 0;
  bool HistoryVisible = true;
  int HistoryHeight = 0;  // the pane's current height
  int LabelHeight = 0;
  int CloseButtonWidth = 0;
  int StatusBarHeight = 0;  // of the terminal status bar
  int VexaStatusBarHeight = 0;
  // How much higher the two bars stand than at one line of text each (a
  // bar whose panels need a second line): the macro bar moves up by it.
  int StatusExtraHeight = 0;
  bool MacroButtonsShown = false;  // the bar holds buttons
  double LineHeight = 0;           // of one line in the terminal font
};

struct Result {
  QRect History;  // empty when hidden
  QRect Label;
  QRect CloseButton;
  QRect Terminal;
  QRect TerminalStatus;
  QRect VexaStatus;
  int MacroButtonTop = 0;
  int MacroLabelTop = 0;
  int MacroScrollTop = 0;
  int MacroScrollWidth = 0;
  // The lines the terminal screen keeps: Fix(pane height / line height - 3),
  // at least 1.
  int LineCount = 1;
};

// The history height the layout gives a pane of the current height.
int HistoryHeightFor(int currentHeight);
Result Compute(const Input& in);

}  // namespace modTerminalLayout
