#include "charts/widgets/modXYAxisLabels.h"

#include "common/modMain.h"

namespace modXYAxisLabels {

float LabelStep(float origin, float end) { return (end - origin) / 4.0f; }

AxisLabels SetAxisLabels(bool shown, bool boolean, float step, float end) {
  AxisLabels labels;
  if (!shown) return labels;
  if (boolean) {
    labels[0] = QStringLiteral("True");
    labels[LabelCount - 1] = QStringLiteral("False");
    return labels;
  }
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
  if (fromLeft == LabelCount - 1) return pictureLeft + pictureWidth - labelWidth;
  return pictureLeft + fromLeft * gridSpacing - labelWidth / 2.0;
}

std::array<std::optional<double>, LabelCount> XLabelStackTops(const std::array<bool, LabelCount>& shown,
                                                              double pictureBottom, double labelHeight) {
  std::array<std::optional<double>, LabelCount> tops;
  double top = pictureBottom + XLabelGap;
  for (int s = 0; s < LabelCount; ++s) {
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

}  // namespace modXYAxisLabels
