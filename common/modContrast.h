#pragma once
// Text contrast by WCAG's relative-luminance rule, so every place that picks
// or checks a text colour for a ground agrees on what "readable" means.
// Header only: the frame library, which links nothing of the program, uses
// it too.
#include <QColor>
#include <algorithm>
#include <cmath>

namespace modContrast {

// Body text needs 4.5:1 against its ground; an indicator or a border 3:1.
inline constexpr double TextRatio = 4.5;
inline constexpr double IndicatorRatio = 3.0;

inline double Channel(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double Luminance(const QColor& c) {
  const QColor rgb = c.toRgb();
  return 0.2126 * Channel(rgb.red()) + 0.7152 * Channel(rgb.green()) + 0.0722 * Channel(rgb.blue());
}

inline double Ratio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The preferred text colour when it reads on the ground, else black or
// white, whichever reads better.
inline QColor ReadableOn(const QColor& ground, const QColor& preferred) {
  if (preferred.isValid() && Ratio(preferred, ground) >= TextRatio) return preferred;
  const QColor black(Qt::black), white(Qt::white);
  return Ratio(black, ground) >= Ratio(white, ground) ? black : white;
}

}  // namespace modContrast
