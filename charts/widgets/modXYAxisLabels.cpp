/*
 * Works out the texts of the axis labels from the ranges in the plot model, then their places from
 * the frame the window passes in. The two Update functions drive the rest: they fix boolean ranges
 * in the model, write the texts, and let the presence of a text decide which labels take up room
 * in a stack.
 */
#include "charts/widgets/modXYAxisLabels.h"

#include "charts/clsXYPlotModel.h"
#include "common/modMain.h"

namespace modXYAxisLabels {

// Five labels span four steps: -10 to 10 gives a step of 5.
float LabelStep(float origin, float end) { return (end - origin) / 4.0f; }

AxisLabels SetAxisLabels(bool shown, bool boolean, float step, float end) {
  AxisLabels labels;
  if (!shown) return labels;
  if (boolean) {
    labels[0] = QStringLiteral("True");
    labels[LabelCount - 1] = QStringLiteral("False");
    return labels;
  }
  // Counts down from the end: with end 10 and step 5 the labels are 10, 5, 0, -5 and -10.
  for (int k = 0; k < LabelCount; ++k) labels[size_t(k)] = modMain::FormatEngineering(double(end - float(k) * step));
  return labels;
}

AxisLabels SharedXLabels(float origin, float end) {
  const float step = LabelStep(origin, end);
  AxisLabels labels;
  for (int i = 0; i < LabelCount; ++i)
    labels[size_t(i)] = modMain::FormatEngineering(double(origin + float(i) * step));
  return labels;
}

double XLabelLeft(int k, double labelWidth, double pictureLeft, double pictureWidth, double gridSpacing,
                  bool zeroAtRight) {
  const int fromLeft = zeroAtRight ? LabelCount - 1 - k : k;  // grid line counted from the left
  if (fromLeft == 0) return pictureLeft;
  // The outer labels are aligned to the picture's edges instead of centred, so they do not stick
  // out past it.
  if (fromLeft == LabelCount - 1) return pictureLeft + pictureWidth - labelWidth;
  return pictureLeft + fromLeft * gridSpacing - labelWidth / 2.0;
}

std::array<std::optional<double>, LabelCount> XLabelStackTops(const std::array<bool, LabelCount>& shown,
                                                              double pictureBottom, double labelHeight) {
  std::array<std::optional<double>, LabelCount> tops;
  double top = pictureBottom + XLabelGap;
  for (int s = 0; s < LabelCount; ++s) {
    // A hidden series takes no height. With the bottom at 1000, a height of 200 and only series 0
    // and 2 shown, their tops are 1040 and 1240.
    if (!shown[size_t(s)]) continue;
    tops[size_t(s)] = top;
    top += labelHeight;
  }
  return tops;
}

std::array<std::optional<double>, LabelCount> YLabelStackTops(int k, const std::array<bool, LabelCount>& shown,
                                                              double pictureTop, double gridSpacing,
                                                              double labelHeight) {
  int count = 0;
  for (bool b : shown) count += b ? 1 : 0;
  std::array<std::optional<double>, LabelCount> tops;
  // Half the stack's height goes above the grid line. With the picture's top at 100, spacing 400,
  // row 1 and two labels of height 200, the tops are 300 and 500, centred on the line at 500.
  double top = pictureTop + k * gridSpacing - count * labelHeight / 2.0;
  for (int s = 0; s < LabelCount; ++s) {
    if (!shown[size_t(s)]) continue;
    tops[size_t(s)] = top;
    top += labelHeight;
  }
  return tops;
}

QString Readout(const QString& prefix, float origin, float end, double u) {
  return prefix + modMain::FormatEngineering(double(origin + (end - origin) * float(u)));
}

namespace {

// A shown boolean axis takes its fixed range before its labels are written.
void FixBoolean(XYAxis& axis, bool shown, int n) {
  // The range is written into the model's own axis, so later readers of the model see it too.
  // Hidden axes keep their range.
  if (!shown || !axis.boolIsBoolean) return;
  const modPlotMath::Span fixed = clsXYPlotModel::BooleanRange(n);
  axis.sngOrigin = fixed.sngOrigin;
  axis.sngEnd = fixed.sngEnd;
}

AxisLabels LabelsOf(const XYAxis& axis, bool shown) {
  // The step is left at 0 where SetAxisLabels does not read it.
  const float step = (shown && !axis.boolIsBoolean) ? LabelStep(axis.sngOrigin, axis.sngEnd) : 0.0f;
  return SetAxisLabels(shown, axis.boolIsBoolean, step, axis.sngEnd);
}

// Collects, for label position k, which series have a text there; the stacking functions need this
// row by row, while the texts are held series by series.
std::array<bool, LabelCount> ShownAt(const PlacedLabels& placed, int k) {
  std::array<bool, LabelCount> shown{};
  for (int s = 0; s < LabelCount; ++s) shown[size_t(s)] = placed[size_t(s)].texts[size_t(k)].has_value();
  return shown;
}

}  // namespace

PlacedLabels UpdateAndMoveXLabels(clsXYPlotModel& model, const LabelFrame& frame) {
  PlacedLabels placed;
  const bool shared = model.Config().boolSharedX;
  if (shared) {
    const XYAxis& x = model.XAxisOf(0);
    placed[0].texts = SharedXLabels(x.sngOrigin, x.sngEnd);
  } else {
    for (int n = 0; n < clsXYPlotModel::SeriesCount; ++n) {
      XYAxis& x = model.Series(n).X;
      FixBoolean(x, model.Visible(n), n);
      placed[size_t(n)].texts = LabelsOf(x, model.Visible(n));
    }
  }
  const double bottom = frame.pictureTop + frame.pictureHeight;
  for (int k = 0; k < LabelCount; ++k) {
    // Texts of all series must be written before this, as the stack of one row depends on every
    // series shown in it.
    const auto tops = XLabelStackTops(ShownAt(placed, k), bottom, frame.labelHeight);
    for (int s = 0; s < LabelCount; ++s) {
      PlacedAxisLabels& row = placed[size_t(s)];
      row.tops[size_t(k)] = tops[size_t(s)];
      const auto& text = row.texts[size_t(k)];
      if (!text) continue;
      // Without widthOf the width counts as 0, so a middle label starts on its grid line.
      const double width = frame.widthOf ? frame.widthOf(*text) : 0.0;
      // A shared axis has its origin at label 0 on the left; separate axes have their end at label
      // 0, hence the mirrored order.
      row.lefts[size_t(k)] =
          XLabelLeft(k, width, frame.pictureLeft, frame.pictureWidth, frame.gridSpacing, !shared);
    }
  }
  return placed;
}

PlacedLabels UpdateAndMoveYLabels(clsXYPlotModel& model, const LabelFrame& frame) {
  PlacedLabels placed;
  for (int n = 0; n < clsXYPlotModel::SeriesCount; ++n) {
    XYAxis& y = model.Series(n).Y;
    FixBoolean(y, model.Visible(n), n);
    placed[size_t(n)].texts = LabelsOf(y, model.Visible(n));
  }
  for (int k = 0; k < LabelCount; ++k) {
    const auto tops = YLabelStackTops(k, ShownAt(placed, k), frame.pictureTop, frame.gridSpacing, frame.labelHeight);
    for (int s = 0; s < LabelCount; ++s) placed[size_t(s)].tops[size_t(k)] = tops[size_t(s)];
  }
  return placed;
}

}  // namespace modXYAxisLabels
