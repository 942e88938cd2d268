/*
 * Draws the lamp pictures when they are first asked for and keeps them in a cache for the rest of
 * the run. Key is the one place that spells a picture's name; Image finds the choices behind a
 * name by building the eight keys and comparing.
 */
#include "pulsesmith/widgets/modDrawLinesImages.h"

#include <QHash>
#include <QPainter>

namespace modDrawLinesImages {

QString Key(bool boolDrawLines, bool boolDown, bool boolWhite) {
  return QString::fromLatin1(boolDrawLines ? "Green" : "Red") + QString::fromLatin1(boolDown ? "Down" : "Up") +
         QString::fromLatin1(boolWhite ? "WhiteBackground" : "BlackBackground");
}

namespace {
QPixmap Draw(bool green, bool down, bool white) {
  QPixmap pm(32, 18);
  pm.fill(white ? Qt::white : Qt::black);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF lamp = QRectF(3, 3, 26, 11).translated(0, down ? 1 : 0);
  const QColor rim(128, 128, 128);
  const QColor light = white ? QColor(192, 192, 192) : QColor(224, 224, 224);
  p.setBrush(Qt::NoBrush);
  // Lower-left rim, then (raised only) the upper and right rim.
  p.setPen(QPen(light, 2));
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: this runs
  // from 135° over the left and bottom to 315°.
  p.drawArc(lamp.adjusted(-1, -1, 1, 1), 135 * 16, 180 * 16);
  if (!down) {
    p.setPen(QPen(rim, 2));
    p.drawArc(lamp.adjusted(-1, -1, 1, 1), -45 * 16, 180 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(green ? QColor(0, 255, 0) : QColor(255, 0, 0));
  p.drawEllipse(lamp);
  return pm;
}
}  // namespace

QPixmap Image(const QString& key) {
  static QHash<QString, QPixmap> cache;
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  for (int i = 0; i < 8; ++i) {
    // For i = 5 the bits give red, up and white, so the key is "RedUpWhiteBackground".
    const bool green = !(i & 1), down = i & 2, white = i & 4;
    if (Key(green, down, white) == key) return cache[key] = Draw(green, down, white);
  }
  return QPixmap();
}

}  // namespace modDrawLinesImages
