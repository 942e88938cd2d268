#include "terminal/modTerminalLayout.h"

#include "terminal/clsScreenEngine.h"

#include <cmath>

namespace modTerminalLayout {

int TwipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

int HistoryHeightFor(int currentHeight) {
  if (currentHeight * TwipsPerPixel < HistoryMinimumTwips) return TwipsToPixels(HistoryGrownTwips);
  return currentHeight;
}

Result Compute(const Input& in) {
  Result r;
  const int w = qMax(0, in.ScaleWidth);
  const int h = in.ScaleHeight;

  const int extra = qMax(0, in.StatusExtraHeight);
  r.MacroButtonTop = h - TwipsToPixels(MacroButtonTopFromBottomTwips) - extra;
  r.MacroLabelTop = h - TwipsToPixels(MacroLabelTopFromBottomTwips) - extra;
  r.MacroScrollTop = h - TwipsToPixels(MacroScrollTopFromBottomTwips) - extra;
  r.MacroScrollWidth = w;

  // The VEXA bar along the bottom edge, the terminal bar right above it
  // (two bar heights up while both are as high), 10 twips wider than the
  // window (a pixel: more would cut its last panel's text).
  const int vexaHeight = in.VexaStatusBarHeight > 0 ? in.VexaStatusBarHeight : in.StatusBarHeight;
  const int bars = in.StatusBarHeight + vexaHeight;
  r.TerminalStatus = QRect(0, h - bars, w + TwipsToPixels(StatusBarOverhangTwips), in.StatusBarHeight);
  r.VexaStatus = QRect(0, h - vexaHeight, w, vexaHeight);

  int terminalTop = in.ToolbarHeight;
  if (in.HistoryVisible) {
    const int historyHeight = HistoryHeightFor(in.HistoryHeight);
    const int historyTop = in.ToolbarHeight + in.LabelHeight;
    r.History = QRect(0, historyTop, w, historyHeight);
    terminalTop = historyTop + historyHeight;
    const int labelWidth = qMax(0, w - in.CloseButtonWidth);
    r.Label = QRect(0, in.ToolbarHeight, labelWidth, in.LabelHeight);
    r.CloseButton = QRect(labelWidth, in.ToolbarHeight, in.CloseButtonWidth, in.LabelHeight);
  }

  int terminalHeight = in.MacroButtonsShown ? h - terminalTop - TwipsToPixels(MacroBarReserveTwips) - extra
                                            : h - bars - terminalTop;
  // A window too small for the pane gives it no height rather than a
  // negative one.
  terminalHeight = qMax(0, terminalHeight);
  r.Terminal = QRect(0, terminalTop, w, terminalHeight);
  r.LineCount = clsScreenEngine::LineCountFor(terminalHeight, in.LineHeight);
  return r;
}

}  // namespace modTerminalLayout
