#pragma once
// The Smith chart's drawing scale, shared by the Smith chart window and the
// scope's Smith chart: -ChartScale at the left to +ChartScale at the right
// and likewise bottom to top, so a reflection coefficient sits at (real,
// imaginary) and the unit circle clears the picture's edges.
#include "charts/modPlotMath.h"

#include <QPointF>

namespace modSmith {

inline constexpr double ChartScale = 1.015;
// One axis of the chart (either: the scale is square).
inline constexpr modPlotMath::UnitMap<double> ChartAxis{-ChartScale, ChartScale, modPlotMath::UnitRule::FiniteSpan};

// Chart coordinates to the picture's unit square and back.
inline QPointF ChartToUnit(double x, double y) { return QPointF(ChartAxis.ToUnit(x), ChartAxis.ToUnit(y)); }
inline QPointF UnitToChart(double ux, double uy) { return QPointF(ChartAxis.ToData(ux), ChartAxis.ToData(uy)); }

}  // namespace modSmith
