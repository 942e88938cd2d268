#pragma once
// What the Smith chart shows for the point under the mouse: the reflection
// coefficient's magnitude and phase, the standing-wave ratio and the
// impedance against 50 ohms, each in the "0.000" form with "." as the
// separator. A total reflection shows "∞" as its ratio and an open circuit
// "∞" as both impedance parts (never the 0.000 of a short).
#include <QString>
#include <optional>

struct SmithReadout {
  // A value that could not be worked out stays empty: its label keeps
  // what it showed.
  std::optional<QString> GammaMag;
  std::optional<QString> GammaPhaseDegrees;
  std::optional<QString> StandingWaveRatio;
  std::optional<QString> RealImpedance;
  std::optional<QString> ImaginaryImpedance;
};

namespace modSmithReadout {
inline const QString Infinite = QStringLiteral("\u221E");
// "0.000": at least one integer digit, three decimals, a minus sign for a
// negative value that does not round to zero.
QString FormatValue(double v);
// The readout at (x, y) in the chart's scale; nothing when the point lies
// outside the unit circle (the readout keeps its values).
std::optional<SmithReadout> HoverReadout(double x, double y);
}  // namespace modSmithReadout
