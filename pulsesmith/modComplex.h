#pragma once
// Complex arithmetic of reflection coefficients: rectangular and polar
// form, the four operations, reflection coefficient to impedance and back,
// standing-wave ratio, degrees and radians, and a four-quadrant arctangent.
// Used by the Smith chart, the scope's Smith readout and the Zephrel work
// station; every caller passes a reference impedance of 50 + 0j ohms.
//
// The functions keep no state and never change their arguments. C++ traps
// no floating-point error, so each one checks its inputs and results and
// says in its result's Kind what it produced: a number, "infinite" (the impedance
// of an open circuit, the ratio of a total reflection), or a failure (an
// overflow or an invalid operation, such as a square beyond the double
// range, the cosine of an infinite angle or a NaN argument). A failure
// never comes back as inf, NaN or a made-up 0.
#include <cstdint>

struct ComplexNumber {
  double Real = 0.0;
  double Imaginary = 0.0;
};

struct PolarNumber {
  double Magnitude = 0.0;
  double Angle = 0.0;  // radians unless a function says degrees
};

namespace modComplex {

// These literals, not the full-precision values, are what the stored and
// exported numbers were always computed with.
inline constexpr double Pi = 3.14159265358979;
inline constexpr double HalfPi = 1.5707963267949;
// Atan2 treats a real part smaller than this as lying on the imaginary axis.
inline constexpr double Atan2Threshold = 1e-7;
inline constexpr ComplexNumber ComplexOne{1.0, 0.0};

enum class ResultKind : std::uint8_t {
  Ok,        // Value holds the result
  Infinite,  // the result is infinite (a zero denominator); Value holds no number
  Failed,    // overflow or invalid operation; Value holds no number
};

template <typename T>
struct [[nodiscard]] Result {
  ResultKind Kind = ResultKind::Failed;
  T Value{};
  bool Ok() const { return Kind == ResultKind::Ok; }
  bool IsInfinite() const { return Kind == ResultKind::Infinite; }
  bool IsFailed() const { return Kind == ResultKind::Failed; }
};

// Magnitude sqrt(Real² + Imaginary²), angle Atan2(Real, Imaginary).
Result<PolarNumber> ComplexToPolar(const ComplexNumber& z);
// (cos(Angle) × Magnitude, sin(Angle) × Magnitude), angle in radians.
Result<ComplexNumber> PolarToComplex(const PolarNumber& p);

Result<ComplexNumber> ComplexAdd(const ComplexNumber& a, const ComplexNumber& b);
Result<ComplexNumber> ComplexSubtract(const ComplexNumber& a, const ComplexNumber& b);
Result<ComplexNumber> ComplexMultiply(const ComplexNumber& a, const ComplexNumber& b);
// a / b through 1 / |b|²; 0 + 0j (Ok) when both parts of b are zero. A
// divisor whose |b|² overflows, or underflows to zero or to a value whose
// reciprocal overflows, fails instead of giving a silent 0.
Result<ComplexNumber> ComplexDivide(const ComplexNumber& a, const ComplexNumber& b);

// z0 × (1 + gamma) / (1 − gamma); Infinite for gamma = 1 + 0j (an open
// circuit), which must not read as the 0 + 0j of a short.
Result<ComplexNumber> GammaToImpedance(const ComplexNumber& gamma, const ComplexNumber& z0);
// (z / z0 − 1) / (z / z0 + 1). z0 = 0 + 0j gives −1 + 0j through the zero
// divisor rule; z = −z0 (a zero final denominator) is Infinite.
Result<ComplexNumber> ImpedanceToGamma(const ComplexNumber& z, const ComplexNumber& z0);

// (180 / Pi) × x and (Pi / 180) × x, the quotient formed first.
Result<double> RadiansToDegrees(double x);
Result<double> DegreesToRadians(double x);
// The same magnitude, bit for bit, with the angle turned into radians.
Result<PolarNumber> PolarDegreesToRadians(const PolarNumber& p);

// (1 + g) / (1 − g) for the magnitude g of a reflection coefficient;
// Infinite when 1 − g is exactly 0. A magnitude above 1 gives a negative
// ratio, as it always has.
Result<double> GammaToSwr(double g);

// The angle of the point (x, y) in −Pi..+Pi. Note the order: the real part
// x FIRST, the reverse of std::atan2. A point with |x| < 1e-7 gets exactly
// 0 (when |y| < 1e-7 too), +HalfPi or −HalfPi; a point on the negative real
// axis gets +Pi, even for y = −0.0.
Result<double> Atan2(double x, double y);

}  // namespace modComplex
