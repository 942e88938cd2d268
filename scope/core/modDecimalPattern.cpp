/*
 * Rounds and prints numbers by working on their decimal digits as text. Format reads the pattern
 * through ParsePattern, lays the digits on a grid around the point, rounds there with a carry and
 * trims zeros. Round reads that text back, so a rounded value and its label agree.
 */
#include "scope/core/modDecimalPattern.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace modDecimalPattern {

namespace {

struct Decimals {
  int shown = 0;  // always shown
  int most = 0;   // shown at most
};

// Counts only what follows the point, so "0.0##" gives 1 shown and 3 at most, and a pattern
// without a point gives no decimals.
Decimals ParsePattern(const QString& pattern) {
  Decimals d;
  const qsizetype point = pattern.indexOf(QLatin1Char('.'));
  if (point < 0) return d;
  for (qsizetype i = point + 1; i < pattern.size(); ++i) {
    if (pattern.at(i) == QLatin1Char('0')) {
      ++d.shown;
      ++d.most;
    } else if (pattern.at(i) == QLatin1Char('#')) {
      ++d.most;
    }
  }
  return d;
}

}  // namespace

QString Format(double value, const QString& pattern) {
  const Decimals dec = ParsePattern(pattern);
  if (!std::isfinite(value)) value = 0.0;
  const bool negative = value < 0;
  // 15 significant digits: "d.dddddddddddddde+XX".
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
  // digits[k] stands for 10^(intCount - 1 - k).
  int intCount = exponent + 1;
  if (value == 0.0) {
    digits = "0";
    intCount = 1;
  }
  // Put the digits on a fixed grid: intPart.fracPart with enough room.
  std::string intPart;
  std::string fracPart;
  // 1234.5 has exponent 3, so four digits go before the point. 0.00125 has exponent -3, so
  // intCount is -2 and two zeros go in front of the digits 125.
  if (intCount > 0) {
    for (int k = 0; k < intCount; ++k) intPart.push_back(k < int(digits.size()) ? digits[size_t(k)] : '0');
    for (size_t k = size_t(intCount); k < digits.size(); ++k) fracPart.push_back(digits[k]);
  } else {
    intPart = "0";
    fracPart.assign(size_t(-intCount), '0');
    fracPart += digits;
  }
  // Round to dec.most decimals, halves away from zero (on the magnitude).
  if (int(fracPart.size()) > dec.most) {
    const bool up = fracPart[size_t(dec.most)] >= '5';
    fracPart.resize(size_t(dec.most));
    if (up) {
      int k = dec.most - 1;
      for (; k >= 0; --k) {
        if (fracPart[size_t(k)] == '9') {
          fracPart[size_t(k)] = '0';
        } else {
          ++fracPart[size_t(k)];
          break;
        }
      }
      // The carry ran through all decimals, or there were none to hold it, and moves on to the
      // whole part: 0.996 at two decimals becomes 1.00, and 99.5 with "0" becomes 100.
      if (k < 0) {
        int j = int(intPart.size()) - 1;
        for (; j >= 0; --j) {
          if (intPart[size_t(j)] == '9') {
            intPart[size_t(j)] = '0';
          } else {
            ++intPart[size_t(j)];
            break;
          }
        }
        if (j < 0) intPart.insert(intPart.begin(), '1');
      }
    }
  }
  while (int(fracPart.size()) < dec.shown) fracPart.push_back('0');
  while (int(fracPart.size()) > dec.shown && fracPart.back() == '0') fracPart.pop_back();
  while (intPart.size() > 1 && intPart.front() == '0') intPart.erase(intPart.begin());
  // The sign is dropped when rounding leaves only zeros, so -0.001 in "0.0" gives "0.0".
  bool zero = true;
  for (char c : intPart + fracPart)
    if (c != '0') zero = false;
  std::string out = (negative && !zero) ? "-" : "";
  out += intPart;
  if (!fracPart.empty()) out += "." + fracPart;
  return QString::fromLatin1(out.c_str());
}

double Round(double value, const QString& pattern) { return Format(value, pattern).toDouble(); }

}  // namespace modDecimalPattern
