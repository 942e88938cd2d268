/*
 * Places the window's parts from top to bottom: the toolbar and, when visible, the options panel
 * fix the chart's top, the remaining space fixes its side, and its bottom edge fixes the readout
 * rows. The tail length functions are separate and share only the rounding and range rules.
 */
#include "pulsesmith/modSmithLayout.h"

#include "common/modNumeric.h"
#include "common/modNumericText.h"

#include <QLocale>
#include <algorithm>
#include <limits>

namespace modSmithLayout {

qint32 Nearest(double x) {
  const double r = modNumeric::RoundHalfEvenDouble(x);
  // The negated test also catches NaN, which fails every comparison and must not reach the cast.
  if (!(r >= double(std::numeric_limits<qint32>::min()))) return std::numeric_limits<qint32>::min();
  if (r > double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
  return qint32(r);
}

Output Layout(const Input& in) {
  Output out;
  out.panelTop = in.toolbarTop + in.toolbarHeight + 30;
  out.chartTopOffset = in.optionsVisible
                           ? Nearest(double(in.toolbarHeight) + in.toolbarTop + in.panelHeight + 120)
                           : Nearest(double(in.toolbarHeight) + in.toolbarTop + 60);
  const int T = out.chartTopOffset;
  // With readouts shown, a chart limited by height ends 810 above the client bottom, so the rows
  // start 710, 480 and 250 above it.
  out.availableHeight = in.hideReadouts ? Nearest(double(in.clientHeight) - 100 - T)
                                        : Nearest(double(in.clientHeight) - 810 - T);
  const int side = in.clientWidth > out.availableHeight ? out.availableHeight : in.clientWidth;
  // A window too small (or minimised) for a chart leaves it as it was.
  out.chart = side < 0 ? in.chart : QRect(0, T, side, side);
  // QRect::bottom() would be one less than this sum.
  const int bottom = out.chart.top() + out.chart.height();
  out.rowTops[0] = Nearest(double(bottom) + 100);
  out.rowTops[1] = Nearest(double(bottom) + 330);
  out.rowTops[2] = Nearest(double(bottom) + 560);
  if (in.hideReadouts) {
    out.replayingTop = in.clientHeight - 260;
    out.replayingLeft = out.chart.left() + out.chart.width() + 120;
  } else {
    out.replayingTop = out.rowTops[2];
    out.replayingLeft = GammaMagLeft;
  }
  return out;
}

qint32 ClampTailLength(qint64 v) { return qint32(std::clamp<qint64>(v, 0, MaxTailLength)); }

TailLengthEntry ParseTailLength(const QString& text, qint32 current) {
  const auto r = modNumericText::ReadNumber(text.trimmed(), modNumericText::NumberForm::CLocale);
  if (!r) return {};
  const auto n =
      modNumeric::RoundHalfEven(r.value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
  // 2.5 is stored as 2, −4 as 0 and 5000 as 3000.
  return {true, n ? ClampTailLength(*n) : current};
}

}  // namespace modSmithLayout
