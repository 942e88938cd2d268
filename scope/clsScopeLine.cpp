/*
 * Shows a line as a child widget filled with one colour, its geometry being the line itself.
 */
#include "scope/clsScopeLine.h"

#include "common/modColor.h"

#include <QPainter>

clsScopeLine::clsScopeLine(QWidget* parent, uint32_t colour) : QWidget(parent), m_colour(colour) {
  // Clicks and moves pass through to the picture beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // paintEvent fills the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void clsScopeLine::SetEnds(int x1, int y1, int x2, int y2) {
  setGeometry(QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2))));
}

void clsScopeLine::SetColour(uint32_t colour) {
  m_colour = colour;
  update();
}

void clsScopeLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), modColor::ToQColor(m_colour));
}
