/*
 * Keeps a list of lines and one colour, and paints them as filled rectangles on the widget.
 */
#include "scope/clsScopeClientArea.h"

#include "common/modColor.h"

#include <QPainter>

void clsScopeClientArea::SetMarkLines(const QList<QLine>& lines) {
  // An unchanged list causes no repaint.
  if (lines == m_lines) return;
  m_lines = lines;
  update();
}

void clsScopeClientArea::SetMarkColour(uint32_t colour) {
  if (colour == m_colour) return;
  m_colour = colour;
  update();
}

// QRect includes both corners: a line from (5, 20) to (5, 10) fills 1 by 11 pixels.
void clsScopeClientArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor c = modColor::ToQColor(m_colour);
  // Each line as the rectangle of its pixels, so both ends show.
  for (const QLine& l : m_lines)
    p.fillRect(QRect(QPoint(qMin(l.x1(), l.x2()), qMin(l.y1(), l.y2())), QPoint(qMax(l.x1(), l.x2()), qMax(l.y1(), l.y2()))),
               c);
}
