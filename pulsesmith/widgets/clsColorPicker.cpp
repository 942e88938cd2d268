/*
 * A click opens the colour dialog, and an accepted colour goes through setColor, which stores it,
 * repaints the button and tells listeners.
 */
#include "pulsesmith/widgets/clsColorPicker.h"

#include "common/modColor.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionToolButton>

clsColorPicker::clsColorPicker(QWidget* parent) : QToolButton(parent) {
  // Its own face in either colour scheme of the window around it.
  QPalette pal = palette();
  // Writing a role back unchanged marks it as set on this widget, so the parent's palette no
  // longer replaces it.
  pal.setColor(QPalette::Button, pal.color(QPalette::Button));
  pal.setColor(QPalette::Window, pal.color(QPalette::Window));
  setPalette(pal);
  connect(this, &QToolButton::clicked, this, &clsColorPicker::Pick);
}

void clsColorPicker::setColor(uint32_t lngColor) {
  // The top byte is cleared before the comparison, so values differing only there raise no signal.
  lngColor &= 0xFFFFFFu;
  if (lngColor == m_color) return;
  m_color = lngColor;
  update();
  emit ColorChanged(m_color);
}

void clsColorPicker::Pick() {
  // A cancelled dialog returns an invalid colour.
  const QColor c = QColorDialog::getColor(modColor::ToQColor(m_color), this);
  if (c.isValid()) setColor(modColor::FromQColor(c));
}

void clsColorPicker::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  QPainter p(this);
  p.fillRect(rect().adjusted(4, 4, -4, -4), modColor::ToQColor(m_color));
  p.setPen(Qt::black);
  // drawRect with this pen reaches one pixel further right and down than its rectangle, hence 5
  // where the fill has 4.
  p.drawRect(rect().adjusted(4, 4, -5, -5));
}
