#pragma once
// Numbers typed into entry boxes and written back into them. The test and
// the conversion are one rule, so a text that passes the test converts, and
// every text written back passes: an optionally signed decimal number with
// "." as the decimal point, an optional exponent ("500.000e-3", "1E3") and
// blanks around it. Grouping and the desktop's decimal comma are not taken
// ("1,5" is not numeric), whatever the locale.
#include <QString>
#include <limits>
#include <optional>

namespace modNumericText {
// False for an empty text, one that is not numeric, or one outside the
// range of a double.
bool ParseNumber(const QString& text, double& value);
inline bool IsNumeric(const QString& text) {
  double v = 0;
  return ParseNumber(text, v);
}
// The forms of number a box takes.
enum class NumberForm {
  Plain,       // ParseNumber's form
  CLocale,     // what the C locale reads, digit grouping too ("1,500")
  CUngrouped,  // what the C locale reads without digit grouping
};
enum class NumberRefusal { None, NotANumber, OutOfRange };
struct NumberReading {
  NumberRefusal refusal = NumberRefusal::NotANumber;
  double value = 0;
  explicit operator bool() const { return refusal == NumberRefusal::None; }
};
// The one reader of typed numbers: text of form within [lo, hi]. An
// infinite reading is out of range, NaN is not a number.
NumberReading ReadNumber(const QString& text, NumberForm form = NumberForm::Plain,
                         double lo = std::numeric_limits<double>::lowest(),
                         double hi = std::numeric_limits<double>::max());
// A whole number: the reading rounded halves to even, within [lo, hi].
std::optional<qint64> ReadWhole(const QString& text, qint64 lo, qint64 hi, NumberForm form = NumberForm::Plain);
// A single-precision number: the reading within the range of a float.
std::optional<float> ReadSingle(const QString& text, NumberForm form = NumberForm::Plain);

// A single-precision value as it is shown: at most seven significant
// digits, no exponent for ordinary sizes, no trailing zeros ("55", "0.25",
// "1.05").
QString SingleText(float value);
// The shortest such text (seven to nine significant digits) that reads
// back as exactly this single, for values handed back to a unit.
QString SingleExactText(float value);
}  // namespace modNumericText
