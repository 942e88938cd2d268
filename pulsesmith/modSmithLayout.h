#pragma once
// The Smith chart window's arithmetic, free of widgets: where the layout
// puts the options panel, the chart square, the readout rows and the
// "Replaying" label, and how a typed tail length becomes a stored one.
// All sizes are twips in the window's client coordinates.
#include <QRect>
#include <QString>
#include <QtGlobal>

namespace modSmithLayout {

inline constexpr int MaxTailLength = 3000;
// Readout caption column of "Gamma Magnitude:", where "Replaying" sits.
inline constexpr int GammaMagLeft = 3960;

struct Input {
  int clientWidth = 0;
  int clientHeight = 0;
  int toolbarTop = 0;
  int toolbarHeight = 0;
  bool optionsVisible = true;
  int panelHeight = 3195;
  bool hideReadouts = false;
  QRect chart;  // where the chart is now
};

struct Output {
  int panelTop = 0;
  int chartTopOffset = 0;   // T
  int availableHeight = 0;  // H
  QRect chart;              // the largest square that fits, or as it was
  int rowTops[3] = {0, 0, 0};
  int replayingLeft = 0;
  int replayingTop = 0;
};

// Halves to even into 32 bits (values beyond clamp to the range).
qint32 Nearest(double x);
Output Layout(const Input& in);

// A typed tail length: NotNumeric shows the warning and changes nothing;
// otherwise value is what to store (clamped to 0..3000, or the current
// length when the number does not fit in 32 bits).
struct TailLengthEntry {
  bool numeric = false;
  qint32 value = 0;
};
TailLengthEntry ParseTailLength(const QString& text, qint32 current);
// A tail length read from the settings, kept within 0..3000.
qint32 ClampTailLength(qint64 v);

}  // namespace modSmithLayout
