/*
 * Paints the current edge picture and passes mouse and key input on as signals, leaving their
 * meaning to the receiver.
 */
#include "datalog/widgets/clsTriggerEdgePicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

clsTriggerEdgePicture::clsTriggerEdgePicture(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void clsTriggerEdgePicture::setPicture(const QString& key, const QPixmap& picture) {
  m_key = key;
  m_picture = picture;
  update();
}

void clsTriggerEdgePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, m_picture);
  if (hasFocus()) {
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced to keep the right and bottom sides visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void clsTriggerEdgePicture::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseReleased(event->position().toPoint());
  event->accept();
}

void clsTriggerEdgePicture::keyPressEvent(QKeyEvent* event) {
  emit KeyPressed(event->key());
  event->accept();
}
