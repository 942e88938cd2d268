/*
 * Treats a chart point as a reflection coefficient, drops it when it lies outside the unit circle,
 * and derives each text separately, so one failed value leaves the others filled.
 */
#include "pulsesmith/modSmithReadout.h"

#include "pulsesmith/SmithChannel.h"

#include <QLocale>
#include <cmath>

namespace modSmithReadout {

QString FormatValue(double v) {
  QString s = QLocale::c().toString(v, 'f', 3);
  // A value such as −0.0002 rounds to this text, and only its sign is dropped.
  if (s == QLatin1String("-0.000")) s.remove(0, 1);
  return s;
}

std::optional<SmithReadout> HoverReadout(double x, double y) {
  using namespace modComplex;
  const ComplexNumber gamma{x, y};
  const Result<PolarNumber> polar = ComplexToPolar(gamma);
  if (!polar.Ok() || polar.Value.Magnitude > 1.0) return std::nullopt;
  SmithReadout r;
  r.GammaMag = FormatValue(polar.Value.Magnitude);
  if (const Result<double> deg = RadiansToDegrees(polar.Value.Angle); deg.Ok()) r.GammaPhaseDegrees = FormatValue(deg.Value);
  if (const Result<double> swr = GammaToSwr(polar.Value.Magnitude); swr.Ok())
    r.StandingWaveRatio = FormatValue(swr.Value);
  else if (swr.IsInfinite())
    r.StandingWaveRatio = Infinite;
  // The two infinities are independent: at (0, 1) the ratio is infinite, yet the impedance is 0 +
  // 50j.
  if (const Result<ComplexNumber> z = GammaToImpedance(gamma, modSmith::ReferenceImpedance); z.Ok()) {
    r.RealImpedance = FormatValue(z.Value.Real);
    r.ImaginaryImpedance = FormatValue(z.Value.Imaginary);
  } else if (z.IsInfinite()) {
    r.RealImpedance = Infinite;
    r.ImaginaryImpedance = Infinite;
  }
  return r;
}

}  // namespace modSmithReadout
