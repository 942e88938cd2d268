/*
 * Every function rejects inf and NaN inputs first, itself or through the function it calls, then
 * computes and tests the outcome, so that a Value marked Ok is finite. The conversions are built
 * from the basic operations and pass a failure upwards instead of computing on with it.
 * GammaToImpedance and ImpedanceToGamma test their denominators themselves, because ComplexDivide
 * answers a zero divisor with an Ok zero.
 */
#include "pulsesmith/modComplex.h"

#include <cmath>

namespace modComplex {
namespace {

bool Finite(double x) { return std::isfinite(x); }
bool Finite(const ComplexNumber& z) { return Finite(z.Real) && Finite(z.Imaginary); }
// The comparison is exact: −0.0 counts as zero, but a part of 1e-300 does not and is left to the
// later checks in ComplexDivide.
bool IsZero(const ComplexNumber& z) { return z.Real == 0.0 && z.Imaginary == 0.0; }

template <typename T>
Result<T> Failure() {
  // The zero in Value is only a filler, so callers must look at Kind before they read it.
  return Result<T>{ResultKind::Failed, T{}};
}
template <typename T>
Result<T> Infinity() {
  return Result<T>{ResultKind::Infinite, T{}};
}

// An Ok result when every part came out finite; any inf or NaN means an
// overflow or an invalid operation happened on the way.
Result<ComplexNumber> Checked(const ComplexNumber& z) {
  return Finite(z) ? Result<ComplexNumber>{ResultKind::Ok, z} : Failure<ComplexNumber>();
}
Result<double> Checked(double x) { return Finite(x) ? Result<double>{ResultKind::Ok, x} : Failure<double>(); }

}  // namespace

Result<PolarNumber> ComplexToPolar(const ComplexNumber& z) {
  if (!Finite(z)) return Failure<PolarNumber>();
  const double squares = z.Real * z.Real + z.Imaginary * z.Imaginary;
  // A part of 1e200 squares to inf and fails here, although the magnitude itself would fit in a
  // double.
  if (!Finite(squares)) return Failure<PolarNumber>();
  const Result<double> angle = Atan2(z.Real, z.Imaginary);
  if (!angle.Ok()) return Failure<PolarNumber>();
  return Result<PolarNumber>{ResultKind::Ok, PolarNumber{std::sqrt(squares), angle.Value}};
}

Result<ComplexNumber> PolarToComplex(const PolarNumber& p) {
  // The cosine of an infinite angle is an invalid operation.
  if (!Finite(p.Magnitude) || !Finite(p.Angle)) return Failure<ComplexNumber>();
  return Checked(ComplexNumber{std::cos(p.Angle) * p.Magnitude, std::sin(p.Angle) * p.Magnitude});
}

Result<ComplexNumber> ComplexAdd(const ComplexNumber& a, const ComplexNumber& b) {
  if (!Finite(a) || !Finite(b)) return Failure<ComplexNumber>();
  return Checked(ComplexNumber{a.Real + b.Real, a.Imaginary + b.Imaginary});
}

Result<ComplexNumber> ComplexSubtract(const ComplexNumber& a, const ComplexNumber& b) {
  if (!Finite(a) || !Finite(b)) return Failure<ComplexNumber>();
  return Checked(ComplexNumber{a.Real - b.Real, a.Imaginary - b.Imaginary});
}

Result<ComplexNumber> ComplexMultiply(const ComplexNumber& a, const ComplexNumber& b) {
  if (!Finite(a) || !Finite(b)) return Failure<ComplexNumber>();
  // An overflowing product leaves inf or NaN in the sum, which Checked sees.
  return Checked(ComplexNumber{a.Real * b.Real - b.Imaginary * a.Imaginary,
                               a.Imaginary * b.Real + b.Imaginary * a.Real});
}

// Multiplies a by the conjugate of b and scales by 1 / |b|². For (1 + 2j) / (3 + 4j), d = 25 and k
// = 0.04, giving 11 × 0.04 = 0.44 and 2 × 0.04 = 0.08.
Result<ComplexNumber> ComplexDivide(const ComplexNumber& a, const ComplexNumber& b) {
  if (!Finite(a) || !Finite(b)) return Failure<ComplexNumber>();
  // ImpedanceToGamma depends on this being Ok when z0 is zero: n becomes 0, u = −1 and v = 1.
  if (IsZero(b)) return Result<ComplexNumber>{ResultKind::Ok, ComplexNumber{}};
  const double d = b.Real * b.Real + b.Imaginary * b.Imaginary;
  // d = 0 here means the squares of a non-zero divisor underflowed; the
  // quotient is then beyond reach, not zero.
  if (!Finite(d) || d == 0.0) return Failure<ComplexNumber>();
  const double k = 1.0 / d;
  // A divisor of 1e-155 gets this far with d near 1e-310, whose reciprocal is beyond the double
  // range.
  if (!Finite(k)) return Failure<ComplexNumber>();
  return Checked(ComplexNumber{(a.Real * b.Real + a.Imaginary * b.Imaginary) * k,
                               (a.Imaginary * b.Real - a.Real * b.Imaginary) * k});
}

// With gamma = 0.5 and z0 = 50, s = 1.5 and t = 0.5, so q = 3 and the impedance is 150.
Result<ComplexNumber> GammaToImpedance(const ComplexNumber& gamma, const ComplexNumber& z0) {
  if (!Finite(gamma) || !Finite(z0)) return Failure<ComplexNumber>();
  const Result<ComplexNumber> s = ComplexAdd(ComplexOne, gamma);
  const Result<ComplexNumber> t = ComplexSubtract(ComplexOne, gamma);
  if (!s.Ok() || !t.Ok()) return Failure<ComplexNumber>();
  // The zero divisor rule would turn an open circuit into a short.
  if (IsZero(t.Value)) return Infinity<ComplexNumber>();
  const Result<ComplexNumber> q = ComplexDivide(s.Value, t.Value);
  if (!q.Ok()) return Failure<ComplexNumber>();
  return ComplexMultiply(z0, q.Value);
}

Result<ComplexNumber> ImpedanceToGamma(const ComplexNumber& z, const ComplexNumber& z0) {
  // Needs no input check of its own, since ComplexDivide refuses non-finite z or z0. For z = 150
  // and z0 = 50, n is about 3 and the result about 2 / 4 = 0.5.
  const Result<ComplexNumber> n = ComplexDivide(z, z0);
  if (!n.Ok()) return Failure<ComplexNumber>();
  const Result<ComplexNumber> u = ComplexSubtract(n.Value, ComplexOne);
  const Result<ComplexNumber> v = ComplexAdd(n.Value, ComplexOne);
  if (!u.Ok() || !v.Ok()) return Failure<ComplexNumber>();
  // z = −z0: the zero divisor rule would report a perfect match.
  if (IsZero(v.Value)) return Infinity<ComplexNumber>();
  return ComplexDivide(u.Value, v.Value);
}

Result<double> RadiansToDegrees(double x) {
  if (!Finite(x)) return Failure<double>();
  return Checked((180.0 / Pi) * x);
}

Result<double> DegreesToRadians(double x) {
  if (!Finite(x)) return Failure<double>();
  return Checked((Pi / 180.0) * x);
}

Result<PolarNumber> PolarDegreesToRadians(const PolarNumber& p) {
  // DegreesToRadians sees only the angle, so the magnitude has to be checked here.
  if (!Finite(p.Magnitude)) return Failure<PolarNumber>();
  const Result<double> angle = DegreesToRadians(p.Angle);
  if (!angle.Ok()) return Failure<PolarNumber>();
  return Result<PolarNumber>{ResultKind::Ok, PolarNumber{p.Magnitude, angle.Value}};
}

Result<double> GammaToSwr(double g) {
  if (!Finite(g)) return Failure<double>();
  const double d = 1.0 - g;
  // Only an exact 0 counts as infinite; a g just below 1 gives a very large finite ratio. For g =
  // 0.5 the ratio is 1.5 / 0.5 = 3.
  if (d == 0.0) return Infinity<double>();
  return Checked((g + 1.0) / d);
}

Result<double> Atan2(double x, double y) {
  // A NaN would fall through every comparison below.
  if (!Finite(x) || !Finite(y)) return Failure<double>();
  // Handling small x first also keeps the division below away from a zero divisor.
  if (std::fabs(x) < Atan2Threshold) {
    if (std::fabs(y) < Atan2Threshold) return Result<double>{ResultKind::Ok, 0.0};
    return Result<double>{ResultKind::Ok, y > 0.0 ? HalfPi : -HalfPi};
  }
  const double ratio = y / x;
  // With x = 1e-7, a y above about 1.8e301 overflows the quotient.
  if (!Finite(ratio)) return Failure<double>();
  const double a = std::atan(ratio);
  // atan only covers −HalfPi to +HalfPi, so points in the left half are moved by half a turn. (−1,
  // −1) has ratio 1 and gives 0.785 − Pi = −2.356; (−1, 1) gives −0.785 + Pi = 2.356.
  if (x < 0.0) return Result<double>{ResultKind::Ok, y < 0.0 ? a - Pi : a + Pi};
  return Result<double>{ResultKind::Ok, a};
}

}  // namespace modComplex
