#pragma once
// Decimal number patterns as the scope's labels and read-outs use them:
// "0.000", "0.0##", "0". Each "0" after the point is a decimal always shown,
// each "#" one shown only when it is not a trailing zero. The value is
// rounded to the last decimal the pattern allows, halves away from zero, on
// its decimal text (15 significant digits), not on its binary value: 1.005
// is "1.01" although the nearest double lies just below it. "." is the
// decimal point whatever the locale.
#include <QString>

namespace modDecimalPattern {

// The value in the pattern; a value that is not finite gives "0".
QString Format(double value, const QString& pattern);
// The value rounded by the pattern: formatted and read back.
double Round(double value, const QString& pattern);

}  // namespace modDecimalPattern
