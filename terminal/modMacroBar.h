#pragma once
// The arithmetic of the terminal's macro-button bar, in twips: where each
// button stands for a scroll position, which buttons fit in the window and
// the scroll bar's range. Pure functions; the window applies the results
// to its buttons and labels.
#include <QString>
#include <QVector>

namespace modMacroBar {

inline constexpr int FirstLeftTwips = 120;  // the first button in view
inline constexpr int GapTwips = 120;
inline constexpr int ButtonWidthTwips = 1215;
inline constexpr int ButtonHeightTwips = 285;
inline constexpr int LabelHeightTwips = 255;
inline constexpr int ScrollHeightTwips = 255;
// Labels name the Ctrl+1 to Ctrl+9 keys; the rest are empty.
inline constexpr int KeyedButtons = 9;

// The Left of button n from the Left and Width of button n - 1.
int PlaceMacroButton(int previousLeft, int previousWidth);
// The Lefts of all buttons with the button at scrollPosition first in view.
QVector<int> ScrolledLefts(const QVector<int>& widths, int scrollPosition);
// The lowest index whose Left is exactly FirstLeftTwips; 0 when none is.
int FirstShownMacroButton(const QVector<int>& lefts);
// The index before the first button that reaches past innerWidth; the
// highest index when all fit. -1 when not even button 0 fits.
int LastShownMacroButton(const QVector<int>& lefts, const QVector<int>& widths, int innerWidth);
// 0 while the bar is hidden, else last shown - first shown + 1 (0 when
// none fits).
int ShownMacroButtonCount(bool barShown, const QVector<int>& lefts, const QVector<int>& widths, int innerWidth);

struct ScrollRange {
  int Max = 0;
  int Position = 0;
  // The position had to move down to Max: lay the bar out again.
  bool Relayout = false;
};
ScrollRange UpdateMacroButtonScrollBar(int buttonCount, int shownCount, int position);

QString LabelText(int index);
// A caption as a bar button shows it: whole up to 10 characters, else its
// first 8 and "..".
QString ShownCaption(const QString& strCaption);
// The numbered recipe file of the recipe button at index.
QString NumberedRecipeFileName(int index);

}  // namespace modMacroBar
