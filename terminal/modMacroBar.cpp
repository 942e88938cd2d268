/*
 * Works in one direction: a scroll position gives the lefts, the lefts and widths give the shown
 * count, and the count gives the scroll range. The first button in view is recognised by its left
 * alone, so ScrolledLefts and FirstShownMacroButton must agree on FirstLeftTwips.
 */
#include "terminal/modMacroBar.h"

#include <algorithm>

namespace modMacroBar {

int PlaceMacroButton(int previousLeft, int previousWidth) { return previousLeft + previousWidth + GapTwips; }

QVector<int> ScrolledLefts(const QVector<int>& widths, int scrollPosition) {
  QVector<int> lefts(widths.size());
  if (widths.isEmpty()) return lefts;
  // The first width sets the step for the whole bar, so scrolling lands on an edge only if the
  // buttons are equally wide.
  const int step = widths.at(0) + GapTwips;
  // A button landing exactly on the window's edge is the first in view.
  auto edge = [](int left) { return left == 0 ? FirstLeftTwips : left; };
  // With widths of 1215 and position 1 the lefts are -1335, 0 turned into 120, then 1455.
  lefts[0] = edge(-(scrollPosition * step));
  for (qsizetype i = 1; i < widths.size(); ++i) lefts[i] = edge(PlaceMacroButton(lefts.at(i - 1), widths.at(i - 1)));
  return lefts;
}

int FirstShownMacroButton(const QVector<int>& lefts) {
  const auto it = std::find(lefts.begin(), lefts.end(), FirstLeftTwips);
  return it == lefts.end() ? 0 : int(it - lefts.begin());
}

int LastShownMacroButton(const QVector<int>& lefts, const QVector<int>& widths, int innerWidth) {
  const qsizetype n = std::min(lefts.size(), widths.size());
  for (qsizetype i = 0; i < n; ++i)
    if (lefts.at(i) + widths.at(i) > innerWidth) return int(i) - 1;
  return int(n) - 1;
}

int ShownMacroButtonCount(bool barShown, const QVector<int>& lefts, const QVector<int>& widths, int innerWidth) {
  if (!barShown) return 0;
  const int shown = LastShownMacroButton(lefts, widths, innerWidth) - FirstShownMacroButton(lefts) + 1;
  return std::max(0, shown);
}

ScrollRange UpdateMacroButtonScrollBar(int buttonCount, int shownCount, int position) {
  ScrollRange r;
  r.Max = std::max(0, buttonCount - shownCount);
  // Max is at least 0, as clamp needs. Ten buttons with four shown give Max 6, so position 8
  // becomes 6.
  r.Position = std::clamp(position, 0, r.Max);
  r.Relayout = position > r.Max;
  return r;
}

QString LabelText(int index) {
  return index >= 0 && index < KeyedButtons ? QStringLiteral("Ctrl+%1").arg(index + 1) : QString();
}

QString ShownCaption(const QString& strCaption) {
  return strCaption.size() <= 10 ? strCaption : strCaption.left(8) + QStringLiteral("..");
}

QString NumberedRecipeFileName(int index) { return QStringLiteral("Recipe%1.xml").arg(index); }

}  // namespace modMacroBar
