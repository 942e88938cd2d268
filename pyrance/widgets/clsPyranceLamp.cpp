/*
 * Draws a circle from a stored fill colour, border colour and border width, and schedules a
 * repaint only when a setter brings a different value.
 */
#include "pyrance/widgets/clsPyranceLamp.h"

#include "common/modColor.h"

#include <QPainter>

clsPyranceLamp::clsPyranceLamp(QWidget* parent) : QWidget(parent) { setFixedSize(18, 18); }

void clsPyranceLamp::setFillColor(uint32_t v) {
  if (v == m_fill) return;
  m_fill = v;
  update();
}

void clsPyranceLamp::setBorder(uint32_t color, int width) {
  if (color == m_border && width == m_borderWidth) return;
  m_border = color;
  m_borderWidth = width;
  update();
}

void clsPyranceLamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int w = qMax(1, m_borderWidth);
  QPen pen(modColor::ToQColor(m_border & 0x80FFFFFFu));
  pen.setWidth(w);
  p.setPen(pen);
  // The mask clears bits 24 to 30, so the default fill 0x02885400 is drawn as 0x00885400.
  p.setBrush(modColor::ToQColor(m_fill & 0x80FFFFFFu));
  // Half the pen's width falls outside the outline, so the circle is drawn inwards to keep the
  // border inside the widget; width 1 gives an inset of 1.
  const qreal inset = w / 2.0 + 0.5;
  p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
