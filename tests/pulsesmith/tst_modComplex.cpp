// The complex-number helpers: every documented edge case and the mended
// failure and infinity rows in one table, then Python's cmath as an outside
// reference over random and boundary inputs.
#include "pulsesmith/modComplex.h"

#include <QProcess>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

using namespace modComplex;

namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// The kinds are kept as plain ints because the data table stores them in an int column.
constexpr int KindOk = int(ResultKind::Ok);
constexpr int KindInfinite = int(ResultKind::Infinite);
constexpr int KindFailed = int(ResultKind::Failed);

// One shape for the three result types, so that a table row can state the outcome of any helper.
// Failed is the default, so an Outcome that was never filled cannot pass for a success.
struct Outcome {
  ResultKind Kind = ResultKind::Failed;
  QList<double> Values;  // empty unless Ok
};

// Values are read only when the result is Ok; for the other kinds the list stays empty, and the
// size check in the tests then confirms that none were expected. The order is real, imaginary.
Outcome Out(const Result<ComplexNumber>& r) {
  return {r.Kind, r.Ok() ? QList<double>{r.Value.Real, r.Value.Imaginary} : QList<double>{}};
}
// The order is magnitude, then angle, so the angle is the last value here just as it is for Atan2.
// The comparison with Python relies on that.
Outcome Out(const Result<PolarNumber>& r) {
  return {r.Kind, r.Ok() ? QList<double>{r.Value.Magnitude, r.Value.Angle} : QList<double>{}};
}
Outcome Out(const Result<double>& r) { return {r.Kind, r.Ok() ? QList<double>{r.Value} : QList<double>{}}; }

// Calls a helper by name with its arguments flattened into doubles, the
// way both tables below spell a case.
Outcome Call(const QString& fn, const QList<double>& a) {
  // c(i) takes arguments i and i + 1, so for {1, 2, 3, -4} c(0) is 1 + 2j and c(2) is 3 - 4j. at()
  // stops the program in a debug build if a row has too few numbers.
  auto c = [&](int i) { return ComplexNumber{a.at(i), a.at(i + 1)}; };
  auto p = [&](int i) { return PolarNumber{a.at(i), a.at(i + 1)}; };
  if (fn == u"ComplexToPolar") return Out(ComplexToPolar(c(0)));
  if (fn == u"PolarToComplex") return Out(PolarToComplex(p(0)));
  if (fn == u"ComplexAdd") return Out(ComplexAdd(c(0), c(2)));
  if (fn == u"ComplexSubtract") return Out(ComplexSubtract(c(0), c(2)));
  if (fn == u"ComplexMultiply") return Out(ComplexMultiply(c(0), c(2)));
  if (fn == u"ComplexDivide") return Out(ComplexDivide(c(0), c(2)));
  if (fn == u"GammaToImpedance") return Out(GammaToImpedance(c(0), c(2)));
  if (fn == u"ImpedanceToGamma") return Out(ImpedanceToGamma(c(0), c(2)));
  if (fn == u"RadiansToDegrees") return Out(RadiansToDegrees(a.at(0)));
  if (fn == u"DegreesToRadians") return Out(DegreesToRadians(a.at(0)));
  if (fn == u"PolarDegreesToRadians") return Out(PolarDegreesToRadians(p(0)));
  if (fn == u"GammaToSwr") return Out(GammaToSwr(a.at(0)));
  // x comes first here, the reverse of std::atan2.
  if (fn == u"Atan2") return Out(Atan2(a.at(0), a.at(1)));
  // A misspelt name ends the program, so neither a table row nor a line from the Python script can
  // be skipped unnoticed.
  qFatal("unknown helper %s", qPrintable(fn));
}

// Compares the stored bytes, so 0.0 and -0.0 differ here although == calls them equal.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Seventeen significant digits are enough to tell any two doubles apart, so a failure text shows
// even a difference in the last bit.
QString Text(const QList<double>& v) {
  QStringList s;
  for (double x : v) s << QString::number(x, 'g', 17);
  return s.join(QLatin1String(", "));
}

}  // namespace

// The fixed table, the list of departures and the outside reference cover the same helpers: the
// first two pin down the exact special values, the third checks the ordinary arithmetic on many
// inputs.
class tst_modComplex : public QObject {
  Q_OBJECT
 private slots:
  void constants() {
    // The literals, not the full-precision values.
    QVERIFY(SameBits(Pi, 3.14159265358979));
    QVERIFY(SameBits(HalfPi, 1.5707963267949));
    // The literals end after 15 and 14 digits, about 3e-15 away from the nearest doubles to the
    // true values. Replacing them with M_PI would break the exact rows below.
    QVERIFY(Pi != M_PI);
    QVERIFY(HalfPi != M_PI_2);
  }

  // tolerance 0: bit for bit; otherwise |got − want| <= tolerance × max(|want|, 1).
  void helpers_data() {
    QTest::addColumn<QString>("fn");
    QTest::addColumn<QList<double>>("args");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("want");
    QTest::addColumn<double>("tolerance");
    using L = QList<double>;
    // A row without values is for a result that is not Ok, and a row without a tolerance is
    // compared exactly.
    auto row = [](const char* name, const char* fn, L args, int kind, L want = {}, double tol = 0.0) {
      QTest::newRow(name) << QString::fromLatin1(fn) << args << kind << want << tol;
    };
    // Atan2 takes x first; its quadrants, the imaginary-axis band and the pi literal.
    row("atan2 (-1, 0) is the pi literal", "Atan2", {-1, 0}, KindOk, {3.14159265358979});
    // std::atan2 would give -pi for a negative zero y. Here the sign of the zero is ignored and
    // the whole negative real axis has the angle +pi.
    row("atan2 (-1, -0.0) is +pi, not -pi", "Atan2", {-1, -0.0}, KindOk, {3.14159265358979});
    // Just below the negative axis the angle is near -pi while on the axis it is +pi, so the jump
    // lies immediately under the axis.
    row("atan2 (-1, -1e-6) near -pi", "Atan2", {-1, -0.000001}, KindOk, {-3.14159265358979 + 0.000001}, 1e-15);
    row("atan2 (-1, 1e-6) near +pi", "Atan2", {-1, 0.000001}, KindOk, {3.14159265358979 - 0.000001}, 1e-15);
    row("atan2 (0, 0)", "Atan2", {0, 0}, KindOk, {0});
    // |x| is below 1e-7 and y is not, so the point counts as lying on the imaginary axis and gets
    // exactly the half-pi literal, with the sign of y.
    row("atan2 (5e-8, 1) exact half pi", "Atan2", {5e-8, 1}, KindOk, {1.5707963267949});
    row("atan2 (5e-8, -1) exact minus half pi", "Atan2", {5e-8, -1}, KindOk, {-1.5707963267949});
    row("atan2 (-5e-8, 1) exact half pi", "Atan2", {-5e-8, 1}, KindOk, {1.5707963267949});
    // With both parts inside the band the point counts as the origin and the angle is 0, although
    // plain mathematics would give pi / 4.
    row("atan2 (5e-8, 5e-8) is 0", "Atan2", {5e-8, 5e-8}, KindOk, {0});
    row("atan2 (0, 9.9e-8) is 0", "Atan2", {0, 9.9e-8}, KindOk, {0});
    // The band is open at its edge: 1e-7 itself is outside, so this is the ordinary atan(1) = pi /
    // 4.
    row("atan2 (1e-7, 1e-7) is past the band", "Atan2", {1e-7, 1e-7}, KindOk, {0.78539816339744828}, 1e-15);
    row("atan2 x first: (1, 2)", "Atan2", {1, 2}, KindOk, {1.1071487177940904}, 1e-15);
    row("atan2 first quadrant", "Atan2", {1, 1}, KindOk, {0.78539816339744828}, 1e-15);
    // In the left half-plane atan(y / x) is half a turn off: atan(-1) = -0.785, and adding the pi
    // literal gives 2.356. Below the axis, as in the next row, pi is subtracted instead.
    row("atan2 second quadrant", "Atan2", {-1, 1}, KindOk, {-0.78539816339744828 + 3.14159265358979}, 1e-15);
    row("atan2 third quadrant", "Atan2", {-1, -1}, KindOk, {0.78539816339744828 - 3.14159265358979}, 1e-15);
    row("atan2 fourth quadrant", "Atan2", {1, -1}, KindOk, {-0.78539816339744828}, 1e-15);
    row("atan2 NaN x fails", "Atan2", {Nan, 1}, KindFailed);
    row("atan2 NaN y fails", "Atan2", {1, Nan}, KindFailed);
    row("atan2 infinite x fails", "Atan2", {-Inf, 0}, KindFailed);
    row("atan2 infinite y fails", "Atan2", {0, Inf}, KindFailed);
    // 1e305 / 1e-5 is 1e310, more than a double can hold. As x lies outside the band there is no
    // snap to half pi, and the overflow is reported as a failure.
    row("atan2 overflowing y/x fails", "Atan2", {1e-5, 1e305}, KindFailed);

    row("polar of j", "ComplexToPolar", {0, 1}, KindOk, {1, 1.5707963267949});
    row("polar of 0", "ComplexToPolar", {0, 0}, KindOk, {0, 0});
    row("polar of -1", "ComplexToPolar", {-1, 0}, KindOk, {1, 3.14159265358979});
    row("polar of 3+4j", "ComplexToPolar", {3, 4}, KindOk, {5, 0.92729521800161219}, 1e-15);
    // The magnitude goes through the sum of squares: 1e154 squared is 1e308 and still fits, while
    // 1e155 squared is 1e310 and does not. The next row therefore fails although 1e155 is itself a
    // valid double.
    row("polar of 1e154, square fits", "ComplexToPolar", {1e154, 0}, KindOk, {1e154, 0}, 1e-15);
    row("polar of 1e155, square overflows", "ComplexToPolar", {1e155, 0}, KindFailed);
    row("polar of magnitude 1e200 fails", "ComplexToPolar", {0, 1e200}, KindFailed);
    row("polar of NaN fails", "ComplexToPolar", {Nan, 0}, KindFailed);
    row("polar of inf fails", "ComplexToPolar", {0, -Inf}, KindFailed);

    row("rect of (1, 0)", "PolarToComplex", {1, 0}, KindOk, {1, 0});
    // The half-pi literal is about 3.4e-15 too large, so its cosine is not quite 0; the real part
    // comes out near -1.7e-15 and needs the tolerance.
    row("rect of (0.5, half pi)", "PolarToComplex", {0.5, 1.5707963267949}, KindOk, {0, 0.5}, 1e-13);
    row("rect of (2, pi)", "PolarToComplex", {2, 3.14159265358979}, KindOk, {-2, 0}, 1e-13);
    // This direction squares nothing, so a magnitude that ComplexToPolar refuses is accepted here.
    row("rect of magnitude 1e200 fits", "PolarToComplex", {1e200, 0}, KindOk, {1e200, 0});
    row("rect of infinite angle fails", "PolarToComplex", {1, Inf}, KindFailed);
    row("rect of NaN angle fails", "PolarToComplex", {1, Nan}, KindFailed);
    row("rect of NaN magnitude fails", "PolarToComplex", {Nan, 0}, KindFailed);
    row("rect of infinite magnitude fails", "PolarToComplex", {-Inf, 0}, KindFailed);

    row("add", "ComplexAdd", {1, 2, 3, -4}, KindOk, {4, -2});
    // 1e308 + 1e308 exceeds the largest double, about 1.8e308. An infinite sum is reported as
    // Failed and not handed on as a value.
    row("add overflows", "ComplexAdd", {1e308, 0, 1e308, 0}, KindFailed);
    row("add NaN fails", "ComplexAdd", {1, Nan, 1, 1}, KindFailed);
    row("subtract", "ComplexSubtract", {1, 2, 3, -4}, KindOk, {-2, 6});
    row("subtract overflows", "ComplexSubtract", {0, -1e308, 0, 1e308}, KindFailed);
    // (3 - 8) + (4 + 6)j = -5 + 10j. The divide row further down takes this product and gets 1 +
    // 2j back.
    row("multiply", "ComplexMultiply", {1, 2, 3, 4}, KindOk, {-5, 10});
    row("multiply j by j", "ComplexMultiply", {0, 1, 0, 1}, KindOk, {-1, 0});
    row("multiply overflows", "ComplexMultiply", {1e200, 0, 1e200, 0}, KindFailed);
    // Infinity times 0 is NaN, which must not get out as an Ok value.
    row("multiply inf by 0 fails", "ComplexMultiply", {Inf, 0, 0, 0}, KindFailed);
    row("divide", "ComplexDivide", {-5, 10, 3, 4}, KindOk, {1, 2}, 1e-15);
    row("divide 1 by j", "ComplexDivide", {1, 0, 0, 1}, KindOk, {0, -1});
    // A divisor of exactly zero is a defined case with an Ok result. A negative zero counts as
    // zero too, as the next row shows.
    row("divide by zero is 0+0j", "ComplexDivide", {1, 2, 0, 0}, KindOk, {0, 0});
    row("divide 0 by zero is 0+0j", "ComplexDivide", {0, 0, 0, -0.0}, KindOk, {0, 0});
    row("divide by huge: |b|^2 overflows", "ComplexDivide", {1, 0, 1e155, 0}, KindFailed);
    // 1e-200 squared underflows to 0, but the divisor itself is not zero. The zero test therefore
    // has to look at the divisor and not at its square, or this would come back as 0 + 0j.
    row("divide by tiny: |b|^2 underflows to 0", "ComplexDivide", {1, 0, 1e-200, 0}, KindFailed);
    // 1e-155 squared is 1e-310, still above 0, but its reciprocal 1e310 overflows. This is a
    // different way to fail from the row before.
    row("divide by tiny: 1/|b|^2 overflows", "ComplexDivide", {1, 0, 1e-155, 0}, KindFailed);
    row("divide: quotient overflows", "ComplexDivide", {1e300, 0, 1e-10, 0}, KindFailed);
    row("divide NaN fails", "ComplexDivide", {Nan, 0, 1, 0}, KindFailed);
    row("divide by NaN fails", "ComplexDivide", {1, 0, 0, Nan}, KindFailed);

    row("impedance of gamma 0", "GammaToImpedance", {0, 0, 50, 0}, KindOk, {50, 0});
    // z = z0 (1 + g) / (1 - g): for g = -1 the numerator is 0, so a short gives 0 + 0j.
    row("impedance of gamma -1 (short)", "GammaToImpedance", {-1, 0, 50, 0}, KindOk, {0, 0});
    row("impedance of gamma j", "GammaToImpedance", {0, 1, 50, 0}, KindOk, {0, 50}, 1e-15);
    // (1 + 0.5j) / (1 - 0.5j) = (0.75 + 1j) / 1.25 = 0.6 + 0.8j, and 50 times that is 30 + 40j.
    // The row for 30 + 40j in the next group goes the other way.
    row("impedance of gamma 0.5j", "GammaToImpedance", {0, 0.5, 50, 0}, KindOk, {30, 40}, 1e-15);
    // Here 1 - g is 0. The rule that a division by zero gives 0 + 0j must not apply, or an open
    // would look like a short; Infinite is a kind of its own for this.
    row("impedance of gamma 1 (open) is infinite", "GammaToImpedance", {1, 0, 50, 0}, KindInfinite);
    row("impedance of gamma 1-0j (open) is infinite", "GammaToImpedance", {1, -0.0, 50, 0}, KindInfinite);
    // With g = 1 + 1e-9j, 1 - g is -1e-9j and the quotient is -1 + 2e9j; times 50 this is -50 +
    // 1e11j. Only an exact 1 is infinite, with no band around it.
    row("impedance next to open is finite", "GammaToImpedance", {1, 1e-9, 50, 0}, KindOk, {-50, 1e11}, 1e-12);
    row("impedance of gamma 1e200 fails", "GammaToImpedance", {1e200, 0, 50, 0}, KindFailed);
    row("impedance of NaN gamma fails", "GammaToImpedance", {Nan, 0, 50, 0}, KindFailed);
    row("impedance with NaN z0 fails", "GammaToImpedance", {0, 0, Nan, 0}, KindFailed);

    row("gamma of 50", "ImpedanceToGamma", {50, 0, 50, 0}, KindOk, {0, 0});
    // (100 - 50) / (100 + 50) = 1/3.
    row("gamma of 100", "ImpedanceToGamma", {100, 0, 50, 0}, KindOk, {1.0 / 3.0, 0}, 1e-15);
    row("gamma of 0 (short)", "ImpedanceToGamma", {0, 0, 50, 0}, KindOk, {-1, 0});
    row("gamma of 30+40j", "ImpedanceToGamma", {30, 40, 50, 0}, KindOk, {0, 0.5}, 1e-15);
    // If z / z0 is taken as 0 by the division rule, (0 - 1) / (0 + 1) is -1. Computing (z - z0) /
    // (z + z0) directly would give +1, so changing the order of the arithmetic changes this
    // result.
    row("gamma with z0 = 0 is -1", "ImpedanceToGamma", {75, 5, 0, 0}, KindOk, {-1, 0});
    // z + z0 is 0 while z0 is not, so the coefficient has no finite value and the kind is
    // Infinite, not Failed.
    row("gamma of -z0 is infinite", "ImpedanceToGamma", {-50, 0, 50, 0}, KindInfinite);
    row("gamma of 1e200 fails", "ImpedanceToGamma", {1e200, 0, 50, 0}, KindFailed);
    row("gamma of NaN fails", "ImpedanceToGamma", {0, Nan, 50, 0}, KindFailed);

    row("swr of 0", "GammaToSwr", {0}, KindOk, {1});
    row("swr of 0.5", "GammaToSwr", {0.5}, KindOk, {3});
    // (1 + 2) / (1 - 2) = -3: a magnitude above 1 is neither refused nor clamped.
    row("swr of 2 is negative", "GammaToSwr", {2}, KindOk, {-3});
    row("swr of 1 is infinite", "GammaToSwr", {1}, KindInfinite);
    // With g = 1 - 2^-52 the quotient is (2 - 2^-52) / 2^-52 = 2^53 - 1, the largest kind of value
    // just before the infinite case.
    row("swr just below 1 is huge", "GammaToSwr", {1 - 0x1p-52}, KindOk, {0x1p53 - 1}, 1e-15);
    row("swr of NaN fails", "GammaToSwr", {Nan}, KindFailed);
    row("swr of inf fails", "GammaToSwr", {Inf}, KindFailed);

    row("degrees of the pi literal", "RadiansToDegrees", {3.14159265358979}, KindOk, {180}, 1e-15);
    row("degrees of 0", "RadiansToDegrees", {0}, KindOk, {0});
    // 1e307 times about 57.3 is 5.7e308, beyond the range of a double, although the input is
    // finite.
    row("degrees overflow", "RadiansToDegrees", {1e307}, KindFailed);
    row("degrees of NaN fail", "RadiansToDegrees", {Nan}, KindFailed);
    row("radians of 180 is the pi literal", "DegreesToRadians", {180}, KindOk, {3.14159265358979}, 1e-15);
    // Half the 15-digit pi is not the half-pi literal: 5e-15 apart.
    row("radians of -90", "DegreesToRadians", {-90}, KindOk, {-1.5707963267949}, 1e-14);
    // The same input as the row before, now compared exactly: the conversion works from the pi
    // literal and not from the half-pi one.
    row("radians of -90 is half the pi literal", "DegreesToRadians", {-90}, KindOk, {-3.14159265358979 / 2});
    row("radians of inf fail", "DegreesToRadians", {-Inf}, KindFailed);
    row("polar degrees (0.5, 90)", "PolarDegreesToRadians", {0.5, 90}, KindOk, {0.5, 1.5707963267949}, 1e-14);
    // 0.1 + 0.2 is not exactly 0.3, so any arithmetic done on the magnitude is likely to show in
    // its last bits.
    row("polar degrees keep magnitude bits", "PolarDegreesToRadians", {0.1 + 0.2, 45}, KindOk,
        {0.30000000000000004, 0.78539816339744828}, 1e-15);
    row("polar degrees infinite magnitude fails", "PolarDegreesToRadians", {Inf, 0}, KindFailed);
    row("polar degrees NaN angle fails", "PolarDegreesToRadians", {1, Nan}, KindFailed);
  }
  void helpers() {
    QFETCH(QString, fn);
    QFETCH(QList<double>, args);
    QFETCH(int, kind);
    QFETCH(QList<double>, want);
    QFETCH(double, tolerance);
    const Outcome got = Call(fn, args);
    QCOMPARE(int(got.Kind), kind);
    // The sizes are compared before the loop, so indexing both lists by the same i stays within
    // range, and a failed result ends here with two empty lists.
    QCOMPARE(got.Values.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
      // An Ok result must hold finite numbers. This is checked by itself so that an infinity or
      // NaN is reported as such.
      QVERIFY2(std::isfinite(got.Values[i]), qPrintable(Text(got.Values)));
      // The comparison is ==, so a result of -0.0 is accepted where the row says 0.
      if (tolerance == 0.0)
        QVERIFY2(got.Values[i] == want[i], qPrintable(Text(got.Values) + " want " + Text(want)));
      else
        QVERIFY2(std::fabs(got.Values[i] - want[i]) <= tolerance * std::max(std::fabs(want[i]), 1.0),
                 qPrintable(Text(got.Values) + " want " + Text(want)));
    }
    // A magnitude travels through the degree conversion untouched.
    if (fn == u"PolarDegreesToRadians" && got.Kind == ResultKind::Ok) QVERIFY(SameBits(got.Values[0], args[0]));
  }

  // The departures from plain mathematics, each against the value cmath
  // gives, so no tolerance can hide them.
  void documentedDepartures() {
    // The 15-digit pi literal near ±pi.
    QCOMPARE(Atan2(-1, 0).Value, 3.14159265358979);
    // QCOMPARE on doubles allows a small relative difference, far more than the 3e-15 between the
    // two values of pi, so the inequality here is what really tells them apart. std::atan2 takes y
    // first.
    QVERIFY(Atan2(-1, 0).Value != std::atan2(0.0, -1.0));
    QCOMPARE(DegreesToRadians(180).Value, 3.14159265358979);
    QVERIFY(DegreesToRadians(180).Value != M_PI);
    QCOMPARE(RadiansToDegrees(M_PI).Value, (180.0 / 3.14159265358979) * M_PI);
    // M_PI is slightly larger than the literal, so the result lies about 1.9e-13 above 180.
    QVERIFY(RadiansToDegrees(M_PI).Value != 180.0);
    // The negative real axis is +pi even with a negative zero part.
    QCOMPARE(Atan2(-2, -0.0).Value, Pi);
    QCOMPARE(std::atan2(-0.0, -2.0), -M_PI);
    // The 1e-7 band snaps to the axis.
    QCOMPARE(Atan2(9e-8, 0.001).Value, HalfPi);
    // The true angle misses half pi by about 9e-8 / 0.001 = 9e-5, so the snap is a real change of
    // value and not rounding.
    QVERIFY(std::fabs(std::atan2(0.001, 9e-8) - HalfPi) > 1e-5);
    // Both parts are inside the band, so the result is 0, where plain mathematics gives three
    // quarters of pi.
    QCOMPARE(Atan2(-9e-8, 9e-8).Value, 0.0);
    // Division by zero is 0 + 0j, not an error.
    const Result<ComplexNumber> q = ComplexDivide({3, -2}, {0, 0});
    QVERIFY(q.Ok());
    QCOMPARE(q.Value.Real, 0.0);
    QCOMPARE(q.Value.Imaginary, 0.0);
  }

  void argumentsAreNotChanged() {
    const ComplexNumber gamma{1, 0};
    const PolarNumber degrees{0.5, 90};
    // The copy is not const, so a helper that took its argument by non-const reference would still
    // compile, and the change would show against the untouched original.
    PolarNumber copy = degrees;
    (void)GammaToImpedance(gamma, {50, 0});
    (void)PolarDegreesToRadians(copy);
    QCOMPARE(copy.Magnitude, degrees.Magnitude);
    QCOMPARE(copy.Angle, degrees.Angle);
  }

  // Python's cmath, run as an outside program, over random and boundary
  // inputs; within 1e-12 relative wherever plain mathematics applies.
  void agreesWithPythonCmath() {
    // The environment variable names the folder of the script. If it is not set, the path is wrong
    // and the check below fails with that path as its text.
    const QString script = qEnvironmentVariable("TESSALINE_PEERS") + QStringLiteral("/complex_reference.py");
    QVERIFY2(QFile::exists(script), qPrintable(script));
    QProcess py;
    // The fixed seed is meant to give the same inputs on every run, so a failing case can be
    // repeated.
    py.start(QStringLiteral("/usr/bin/python3"), {script, QStringLiteral("--seed"), QStringLiteral("31415"),
                                                   QStringLiteral("--count"), QStringLiteral("400")});
    // A program that did not start also makes waitForFinished return false, so the exit status and
    // code are read only for a process that really ran.
    QVERIFY2(py.waitForFinished(120000), "the reference script did not finish");
    QCOMPARE(py.exitStatus(), QProcess::NormalExit);
    QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
    const QList<QByteArray> lines = py.readAllStandardOutput().split('\n');

    constexpr double Tolerance = 1e-12;
    QMap<QString, int> compared;
    int cases = 0;
    for (const QByteArray& raw : lines) {
      const QString line = QString::fromLatin1(raw).trimmed();
      if (line.isEmpty()) continue;
      // Each line has the form "helper arguments = kind values", all separated by spaces. The
      // equals sign with its two spaces must occur once, or the count check below fails.
      const QStringList sides = line.split(QLatin1String(" = "));
      QCOMPARE(sides.size(), 2);
      QStringList left = sides[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
      QStringList right = sides[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
      const QString fn = left.takeFirst();
      const QString kind = right.takeFirst();
      QList<double> args, ref;
      // strtod also reads "inf", "nan" and hexadecimal floating-point numbers, so the script may
      // write its numbers in any of these forms.
      for (const QString& s : left) args << std::strtod(s.toLatin1().constData(), nullptr);
      for (const QString& s : right) ref << std::strtod(s.toLatin1().constData(), nullptr);
      const Outcome got = Call(fn, args);
      // The failure text for every check of this case: the script's line, then the kind and the
      // values the helper gave.
      const QByteArray where = (line + QLatin1String(" -> ") + QString::number(int(got.Kind)) + QLatin1Char(' ') +
                                Text(got.Values))
                                   .toLatin1();
      ++cases;

      // Where the reference overflows, the helper must report Failed. These cases, like the
      // infinite and zerodiv ones, have no ordinary value to compare and are not counted in
      // compared.
      if (kind == u"overflow") {
        QVERIFY2(got.Kind == ResultKind::Failed, where.constData());
        continue;
      }
      if (kind == u"infinite") {
        QVERIFY2(got.Kind == ResultKind::Infinite, where.constData());
        continue;
      }
      if (kind == u"zerodiv") {
        // 0 + 0j from the division; z0 = 0 makes the reflection coefficient -1.
        QVERIFY2(got.Kind == ResultKind::Ok, where.constData());
        const QList<double> want =
            fn == u"ImpedanceToGamma" ? QList<double>{-1.0, 0.0} : QList<double>{0.0, 0.0};
        QVERIFY2(got.Values == want, where.constData());
        continue;
      }
      QVERIFY2(got.Kind == ResultKind::Ok, where.constData());
      QCOMPARE(got.Values.size(), ref.size());
      const bool polar = fn == u"ComplexToPolar" || fn == u"PolarDegreesToRadians";
      const bool angleOnly = fn == u"Atan2";
      if (kind == u"snap" || kind == u"cut") {
        // The angle is the documented one; a magnitude still agrees.
        const double x = args[0], y = args[1];
        // A cut case lies on the negative real axis and must give +Pi. A snap case has x inside
        // the band: a y that is also inside gives 0, otherwise the sign of y picks the half-pi
        // literal. The check is exact.
        const double angle = kind == u"cut" ? Pi : (std::fabs(y) < Atan2Threshold ? 0.0 : (y > 0 ? HalfPi : -HalfPi));
        // last() is the angle for both helpers concerned: the only value of Atan2 and the second
        // one of ComplexToPolar.
        QVERIFY2(got.Values.last() == angle, where.constData());
        if (polar) QVERIFY2(std::fabs(got.Values[0] - ref[0]) <= Tolerance * std::fabs(ref[0]), where.constData());
        Q_UNUSED(x);
        // These are counted under keys such as "Atan2 snap", apart from the plain name, so they
        // cannot help a helper reach its required number of ordinary comparisons.
        compared[fn + QLatin1Char(' ') + kind]++;
        continue;
      }
      // Each part is checked relative to its own reference; where the reference is 0 the allowed
      // error is 0 as well, so the result must be 0.
      if (polar || angleOnly) {
        for (int i = 0; i < ref.size(); ++i)
          QVERIFY2(std::fabs(got.Values[i] - ref[i]) <= Tolerance * std::fabs(ref[i]), where.constData());
      } else if (ref.size() == 2) {
        // A complex result: the error's size against the result's size.
        const double err = std::hypot(got.Values[0] - ref[0], got.Values[1] - ref[1]);
        QVERIFY2(err <= Tolerance * std::hypot(ref[0], ref[1]), where.constData());
      } else {
        QVERIFY2(std::fabs(got.Values[0] - ref[0]) <= Tolerance * std::fabs(ref[0]), where.constData());
      }
      if (fn == u"PolarDegreesToRadians") QVERIFY2(SameBits(got.Values[0], args[0]), where.constData());
      compared[fn]++;
    }
    // Every helper was really compared, many times.
    for (const char* fn : {"ComplexToPolar", "PolarToComplex", "ComplexAdd", "ComplexSubtract", "ComplexMultiply",
                           "ComplexDivide", "GammaToImpedance", "ImpedanceToGamma", "RadiansToDegrees",
                           "DegreesToRadians", "PolarDegreesToRadians", "GammaToSwr", "Atan2"})
      QVERIFY2(compared.value(QString::fromLatin1(fn)) >= 200, fn);
    // Guards against a script that stops producing the special cases, in which case the branch
    // above would go untested without a failure.
    QVERIFY(compared.value(QStringLiteral("Atan2 snap")) > 0);
    QVERIFY(compared.value(QStringLiteral("Atan2 cut")) > 0);
    // Counts every line with a case, the failed, infinite and zero-division ones included, so an
    // output cut short is noticed.
    QVERIFY(cases > 5000);
  }
};

// These tests need no windows, so they run with a core application and without a display.
QTEST_GUILESS_MAIN(tst_modComplex)
#include "tst_modComplex.moc"
