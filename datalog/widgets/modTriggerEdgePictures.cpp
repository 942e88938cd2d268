/*
 * Paints the picture for one key into a fresh pixmap, back to front: background, translucent
 * bands, dashed threshold lines, then the wave. The key picks only colours and bands; lines and
 * wave follow from the size and the two heights, so pictures of equal geometry line up when
 * swapped.
 */
#include "datalog/widgets/modTriggerEdgePictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace modTriggerEdgePictures {

const QStringList& Keys() {
  static const QStringList k{QStringLiteral("wave"),           QStringLiteral("waveabove"),
                             QStringLiteral("wavebelow"),      QStringLiteral("waveabovebelow"),
                             QStringLiteral("wavebetween"),    QStringLiteral("disabledwave")};
  return k;
}

QPixmap Picture(const QString& key, QSize size, int highY, int lowY) {
  if (!Keys().contains(key) || size.isEmpty()) return QPixmap();
  const bool disabled = key == QLatin1String("disabledwave");
  const int w = size.width();
  const int h = size.height();
  QPixmap pm(size);
  pm.fill(disabled ? QColor(0x60, 0x60, 0x60) : QColor(0x10, 0x10, 0x18));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);

  // The lit bands of the edge.
  const QColor lit(0xFF, 0xD7, 0x00, 0x70);
  // The combined key sets both flags, so its two bands are painted by the same two fills as the
  // single ones.
  const bool above = key == QLatin1String("waveabove") || key == QLatin1String("waveabovebelow");
  const bool below = key == QLatin1String("wavebelow") || key == QLatin1String("waveabovebelow");
  const bool between = key == QLatin1String("wavebetween");
  if (above) p.fillRect(QRect(0, 0, w, highY + 1), lit);
  if (below) p.fillRect(QRect(0, lowY, w, h - lowY), lit);
  if (between) p.fillRect(QRect(0, highY, w, lowY - highY + 1), lit);

  // The threshold lines.
  p.setPen(QPen(disabled ? QColor(0x90, 0x90, 0x90) : QColor(0xE0, 0x40, 0x40), 1, Qt::DashLine));
  p.drawLine(0, highY, w, highY);
  p.setPen(QPen(disabled ? QColor(0x90, 0x90, 0x90) : QColor(0x40, 0x80, 0xF0), 1, Qt::DashLine));
  p.drawLine(0, lowY, w, lowY);

  // Two periods of a wave that swings past both lines.
  const double mid = (highY + lowY) / 2.0;
  // With h 100, highY 30 and lowY 70, mid is 50 and amp is min(44, 20 + 18) = 38, so the wave runs
  // from 12 to 88.
  const double amp = std::max(4.0, std::min(mid - 6.0, (lowY - highY) / 2.0 + (h - lowY) * 0.6));
  QPainterPath path;
  for (int x = 0; x <= w; ++x) {
    // Y grows downward, so the minus makes the wave rise first.
    const double y = mid - amp * std::sin(x * 4.0 * M_PI / std::max(1, w));
    if (x == 0)
      path.moveTo(x, y);
    else
      path.lineTo(x, y);
  }
  p.setPen(QPen(disabled ? QColor(0xA8, 0xA8, 0xA8) : QColor(0x40, 0xF0, 0x80), 2));
  p.drawPath(path);
  return pm;
}

}  // namespace modTriggerEdgePictures
