#pragma once
// The texts of the scope's read-out box: the Smith chart's reflection
// coefficient, impedance and standing-wave ratio under the pointer, and
// the graphs' time and value with the cursor values.
#include "pulsesmith/modComplex.h"

#include <QString>
#include <optional>
#include <utility>

namespace modScopeReadout {

// Three lines for the reflection coefficient x + jy against the reference
// impedance z0, each number "0.000"; an infinite ratio or impedance (on the
// unit circle, and the open circuit at 1) reads "∞". Nothing (the box keeps
// its text) outside the unit circle or when a result cannot be had.
std::optional<QString> SmithText(double x, double y, const ComplexNumber& z0);

// "X: t, Y: v", then "Cursor X: c0, c1, Delta: d" when the X cursors are
// shown and "Cursor Y: ..." when the graph's first Y cursor is; t and the
// X cursors in the zoom step's read-out pattern, the values "0.0#". Lines
// end in CR LF.
QString GraphText(double t, double v, const QString& cursorFormat,
                  const std::optional<std::pair<double, double>>& xCursors,
                  const std::optional<std::pair<double, double>>& yCursors);

}  // namespace modScopeReadout
