#pragma once
// Texts and places of the X-Y plots' axis labels, as pure functions of the
// ranges, the series shown, the grid spacing and the label sizes, so the
// windows only copy the results onto their labels. Places are in the
// window's units (twips or pixels alike).
#include <QString>
#include <array>
#include <functional>
#include <optional>

class clsXYPlotModel;

namespace modXYAxisLabels {

inline constexpr int LabelCount = 5;
// Gap between the picture's bottom edge and the first row of X labels.
inline constexpr double XLabelGap = 40.0;

// One axis' five labels: a text where shown, nothing where hidden.
using AxisLabels = std::array<std::optional<QString>, LabelCount>;

// Label k of a numeric axis shows end - k x step (label 0 the end, label 4
// the origin); a boolean axis shows "True" at label 0 and "False" at label
// 4 alone; a hidden axis shows nothing. The value is worked out in floats.
AxisLabels SetAxisLabels(bool shown, bool boolean, float step, float end);
// The label step of a numeric range: a quarter of it.
float LabelStep(float origin, float end);
// The shared X axis of the pulse-edge plot: label i shows origin + i x step.
AxisLabels SharedXLabels(float origin, float end);

// Left edge of X label k of the given width. With zeroAtRight label 0 ends
// at the picture's right edge and label 4 starts at its left edge; without
// it the other way round. Labels 1 to 3 are centred on their grid lines.
double XLabelLeft(int k, double labelWidth, double pictureLeft, double pictureWidth, double gridSpacing,
                  bool zeroAtRight);

// Tops of the labels of one row stacked below the picture, series 1 to 5:
// nothing for a series whose label is hidden.
std::array<std::optional<double>, LabelCount> XLabelStackTops(const std::array<bool, LabelCount>& shown,
                                                              double pictureBottom, double labelHeight);

// Tops of the labels of Y row k, stacked and centred on the row's grid line
// in series order; nothing for a series whose label is hidden.
std::array<std::optional<double>, LabelCount> YLabelStackTops(int k, const std::array<bool, LabelCount>& shown,
                                                              double pictureTop, double gridSpacing,
                                                              double labelHeight);

// The mouse readout of one axis at picture position u: prefix and the
// value origin + (end - origin) x u in engineering notation.
QString Readout(const QString& prefix, float origin, float end, double u);

// Where a plot's labels sit: the picture's edges, the grid spacing of the
// axis and the height of one label; widthOf gives a label's own width for
// its text.
struct LabelFrame {
  double pictureLeft = 0;
  double pictureTop = 0;
  double pictureWidth = 0;
  double pictureHeight = 0;
  double gridSpacing = 0;
  double labelHeight = 0;
  std::function<double(const QString&)> widthOf;
};

// One axis' five labels of one series as the window copies them: the text
// (nothing where hidden) and the place of each shown one.
struct PlacedAxisLabels {
  AxisLabels texts;
  std::array<double, LabelCount> lefts{};
  std::array<std::optional<double>, LabelCount> tops;
};
using PlacedLabels = std::array<PlacedAxisLabels, LabelCount>;

// Puts every shown boolean X axis on its fixed range, then writes and places
// the X labels of the five series (index = series). A plot with a shared X
// has one row, held by series 0, running from the origin at the left; Y
// places are left to the layout (lefts and tops stay empty for Y).
PlacedLabels UpdateAndMoveXLabels(clsXYPlotModel& model, const LabelFrame& frame);
// The same for the Y labels: texts and tops; the lefts belong to the layout.
PlacedLabels UpdateAndMoveYLabels(clsXYPlotModel& model, const LabelFrame& frame);

}  // namespace modXYAxisLabels
