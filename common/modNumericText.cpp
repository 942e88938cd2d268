/*
 * Turns typed text into numbers and single-precision values back into text, independent of the
 * desktop's locale. ReadNumber picks the parser for the form asked for and checks the range;
 * ReadWhole and ReadSingle build on it and add rounding or narrowing. In the other direction,
 * GText does the formatting for both output functions, and SingleExactText parses its own result
 * to see whether enough digits were kept.
 */
#include "common/modNumericText.h"

#include "common/modNumeric.h"

#include <QLocale>
#include <cmath>

namespace modNumericText {

bool ParseNumber(const QString& text, double& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  int i = 0;
  const int n = int(t.size());
  const auto digit = [&](int k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
  if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) ++i;
  int digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && t[i] == QLatin1Char('.')) {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
    ++i;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  // Anything left over refuses the text: "1,5" stops at the comma. value is written only on
  // success.
  if (i != n) return false;
  // The C locale whatever the desktop's: the same digits read the same.
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  value = v;
  return true;
}

NumberReading ReadNumber(const QString& text, NumberForm form, double lo, double hi) {
  double v = 0;
  bool ok = false;
  switch (form) {
    case NumberForm::Plain: ok = ParseNumber(text, v); break;
    case NumberForm::CLocale: v = QLocale::c().toDouble(text, &ok); break;
    case NumberForm::CUngrouped: {
      QLocale c = QLocale::c();
      c.setNumberOptions(QLocale::RejectGroupSeparator);
      v = c.toDouble(text, &ok);
      break;
    }
  }
  if (!ok || std::isnan(v)) return {};
  if (!(v >= lo && v <= hi)) return {NumberRefusal::OutOfRange, v};
  return {NumberRefusal::None, v};
}

std::optional<qint64> ReadWhole(const QString& text, qint64 lo, qint64 hi, NumberForm form) {
  const NumberReading r = ReadNumber(text, form);
  if (!r) return std::nullopt;
  // The range applies to the rounded value: with hi = 10, "10.5" gives 10 but "10.6" rounds to 11
  // and is refused.
  const auto n = modNumeric::RoundHalfEven(r.value, lo, hi);
  if (!n) return std::nullopt;
  return qint64(*n);
}

std::optional<float> ReadSingle(const QString& text, NumberForm form) {
  const double most = double(std::numeric_limits<float>::max());
  // Checked as a double, since converting a value beyond a float's range is undefined.
  const NumberReading r = ReadNumber(text, form, -most, most);
  if (!r) return std::nullopt;
  return float(r.value);
}

namespace {
QString GText(float value, int digits) {
  // Negative zero also compares equal to 0, so it loses its sign here.
  if (value == 0) return QStringLiteral("0");
  QString s = QString::number(double(value), 'g', digits);
  if (s.contains(QLatin1Char('e'))) {
    // Small and huge values keep the exponent form, without padding zeros.
    return s;
  }
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  return s;
}
}  // namespace

QString SingleText(float value) { return GText(value, 7); }

QString SingleExactText(float value) {
  // Nine significant digits always come back as the same single; fewer
  // often do and read better.
  for (int digits = 7; digits < 9; ++digits) {
    const QString s = GText(value, digits);
    bool ok = false;
    // For 16777216, seven digits give 1.677722e+07, a different single, so the eight-digit text is
    // returned.
    if (QLocale::c().toFloat(s, &ok) == value && ok) return s;
  }
  return GText(value, 9);
}

}  // namespace modNumericText
