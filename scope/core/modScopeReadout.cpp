/*
 * Builds the read-out texts from plain numbers and keeps no state between calls. The Smith chart
 * path turns the point into polar form, derives phase, impedance and standing-wave ratio from it,
 * and gives up before any text is built if one of them fails. The graph path starts with the
 * pointer's line and appends one line for each cursor pair it is given.
 */
#include "scope/core/modScopeReadout.h"

#include "scope/core/modDecimalPattern.h"

#include <cmath>

namespace modScopeReadout {

namespace {

const QString Three = QStringLiteral("0.000");
const QString Infinity = QString(QChar(0x221E));
const QString CrLf = QStringLiteral("\r\n");

}  // namespace

std::optional<QString> SmithText(double x, double y, const ComplexNumber& z0) {
  const ComplexNumber gamma{x, y};
  const auto polar = modComplex::ComplexToPolar(gamma);
  if (!polar.Ok() || polar.Value.Magnitude > 1.0) return std::nullopt;
  const auto degrees = modComplex::RadiansToDegrees(polar.Value.Angle);
  const auto z = modComplex::GammaToImpedance(gamma, z0);
  const auto swr = modComplex::GammaToSwr(polar.Value.Magnitude);
  // The phase must be Ok, but impedance and ratio need only not have failed: a result that is
  // neither Ok nor failed is the infinite one, written as the symbol below.
  if (!degrees.Ok() || z.IsFailed() || swr.IsFailed()) return std::nullopt;
  auto num = [](double v) { return modDecimalPattern::Format(v, Three); };
  const QString re = z.Ok() ? num(z.Value.Real) : Infinity;
  const QString im = z.Ok() ? num(z.Value.Imaginary) : Infinity;
  return QStringLiteral("Gamma Magnitude: ") + num(polar.Value.Magnitude) + QStringLiteral(", Gamma Phase: ") +
         num(degrees.Value) + CrLf + QStringLiteral("Real Impedance: ") + re + QStringLiteral(", Imag Impedance: ") +
         im + CrLf + QStringLiteral("SWR: ") + (swr.Ok() ? num(swr.Value) : Infinity);
}

QString GraphText(double t, double v, const QString& cursorFormat,
                  const std::optional<std::pair<double, double>>& xCursors,
                  const std::optional<std::pair<double, double>>& yCursors) {
  const QString two = QStringLiteral("0.0#");
  QString text = QStringLiteral("X: ") + modDecimalPattern::Format(t, cursorFormat) + QStringLiteral(", Y: ") +
                 modDecimalPattern::Format(v, two);
  // Appends to text by reference, so the order of the calls is the order of the lines. The delta
  // has no sign: cursors at 3 and 1 or at 1 and 3 both give 2.
  auto line = [&](const char* head, const std::pair<double, double>& c, const QString& pattern) {
    text += CrLf + QString::fromLatin1(head) + modDecimalPattern::Format(c.first, pattern) + QStringLiteral(", ") +
            modDecimalPattern::Format(c.second, pattern) + QStringLiteral(", Delta: ") +
            modDecimalPattern::Format(std::fabs(c.first - c.second), pattern);
  };
  if (xCursors) line("Cursor X: ", *xCursors, cursorFormat);
  if (yCursors) line("Cursor Y: ", *yCursors, two);
  return text;
}

}  // namespace modScopeReadout
