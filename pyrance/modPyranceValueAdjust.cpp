/*
 * Turns the text of an entry box into the text to show next and the value to send, without
 * touching a widget. Adjust parses the text; each operation then converts its operands to the type
 * it works in, computes, clamps to the limits and formats the result. An operand or result that
 * does not fit leaves through Fail, which sets neither text nor value. Nothing is kept between
 * calls.
 */
#include "pyrance/modPyranceValueAdjust.h"

#include "common/modNumeric.h"
#include "common/modNumericText.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace modPyranceValueAdjust {

namespace {

const QString kOverflow = QStringLiteral("Overflow");

Result Fail() {
  Result r;
  r.outcome = Outcome::OutOfRange;
  r.error = kOverflow;
  return r;
}

Result Done(const QString& text, const QVariant& value) {
  Result r;
  r.outcome = Outcome::Done;
  r.text = text;
  r.value = value;
  return r;
}

// Leaves out untouched on failure, so callers test the result before reading it. Halves go to the
// even neighbour: 2.5 gives 2, 3.5 gives 4.
bool ToLong(double x, int32_t& out) {
  const auto v = modNumeric::RoundHalfEven(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!v) return false;
  out = int32_t(*v);
  return true;
}

// The range is tested before the cast because converting a double beyond the float range is
// undefined in C++.
bool ToSingle(double x, float& out) {
  if (!std::isfinite(x) || std::fabs(x) > double(FLT_MAX)) return false;
  out = float(x);
  return true;
}

template <typename T>
T Clamp(T v, T lo, T hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace

float SingleFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

QString NotNumericText(const QString& words) {
  return QStringLiteral("The ") + words + QStringLiteral(" is not numeric.  Please enter a new ") + words +
         QStringLiteral(" and try again.");
}

// Tries growing precision until the text reads back equal: 27120.001 gives 27120 at 7 digits,
// which differs, and 27120.001 at 8. The zero test also keeps a negative zero from showing as -0.
QString DoubleText(double v) {
  if (v == 0) return QStringLiteral("0");
  for (int digits = 7; digits <= 17; ++digits) {
    const QString s = QString::number(v, 'g', digits);
    if (s.toDouble() == v) return s;
  }
  return QString::number(v, 'g', 17);
}

Result Adjust(Operation op, const QString& text, double step, double min, double max, double factor) {
  double x = 0;
  // A default Result carries NotNumeric, so text that does not parse needs no further setup.
  if (!modNumericText::ParseNumber(text, x)) return Result{};
  switch (op) {
    case Operation::ControlAdjustLong:
    case Operation::ControlAdjustLongNoSend: {
      int32_t v = 0, s = 0, lo = 0, hi = 0;
      if (!ToLong(x, v) || !ToLong(step, s) || !ToLong(min, lo) || !ToLong(max, hi)) return Fail();
      int32_t sum = 0;
      // The overflow test precedes the clamp: 2147483647 plus 1 fails even if the upper limit
      // would have caught it.
      if (__builtin_add_overflow(v, s, &sum)) return Fail();
      sum = Clamp(sum, lo, hi);
      return Done(QString::number(sum), op == Operation::ControlAdjustLong ? QVariant(int(sum)) : QVariant());
    }
    case Operation::ControlScaleLong: {
      // The box gets the clamped value before rounding, the unit the rounded one: 1.25 with factor
      // 10 gives 12.5, sends 12 and still shows 1.25.
      double v = x * factor;
      if (!std::isfinite(v)) return Fail();
      v = Clamp(v, min, max);
      int32_t sent = 0;
      if (!ToLong(v, sent)) return Fail();
      return Done(DoubleText(v / factor), QVariant(int(sent)));
    }
    case Operation::ControlScaleSingle: {
      float xf = 0, f = 0, lo = 0, hi = 0;
      if (!ToSingle(x, xf) || !ToSingle(factor, f) || !ToSingle(min, lo) || !ToSingle(max, hi)) return Fail();
      float v = xf * f;
      if (!std::isfinite(v)) return Fail();
      v = Clamp(v, lo, hi);
      const float shown = v / f;
      // A factor of 0 makes the division infinite or NaN and ends here as Overflow.
      if (!std::isfinite(shown)) return Fail();
      return Done(modNumericText::SingleText(shown), QVariant(v));
    }
    case Operation::ControlAdjustSingle: {
      float xf = 0, s = 0, lo = 0, hi = 0;
      if (!ToSingle(x, xf) || !ToSingle(step, s) || !ToSingle(min, lo) || !ToSingle(max, hi)) return Fail();
      float v = xf + s;
      if (!std::isfinite(v)) return Fail();
      v = Clamp(v, lo, hi);
      return Done(modNumericText::SingleText(v), QVariant(v));
    }
    case Operation::ControlScaleAdjustLong: {
      float xf = 0, s = 0, lo = 0, hi = 0;
      int32_t fi = 0;
      if (!ToSingle(x, xf) || !ToSingle(step, s) || !ToSingle(min, lo) || !ToSingle(max, hi) || !ToLong(factor, fi))
        return Fail();
      const float f = float(fi);
      float v = xf * f;
      // The step is added after scaling, so it counts in sent units: 1.25 with factor 10 and step
      // 1 gives 13.5, sends 14 and shows 1.35.
      v = v + s;
      if (!std::isfinite(v)) return Fail();
      v = Clamp(v, lo, hi);
      int32_t sent = 0;
      if (!ToLong(double(v), sent)) return Fail();
      return Done(modNumericText::SingleText(v / f), QVariant(int(sent)));
    }
  }
  return Result{};
}

}  // namespace modPyranceValueAdjust
