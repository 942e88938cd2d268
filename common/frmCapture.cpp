#include "common/frmCapture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPixmap frmCapture::CaptureForm(QWidget* frmSrc) {
  m_frameIncluded = false;
  if (!frmSrc) return QPixmap();
  QWidget* w = frmSrc->window();
  const QRect outer = w->frameGeometry();
  if (w->isVisible() && outer != w->geometry() && QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (QScreen* s = w->screen()) {
      // Read from the screen, frame and all, in the screen's coordinates.
      const QPoint at = outer.topLeft() - s->geometry().topLeft();
      QPixmap shot = s->grabWindow(0, at.x(), at.y(), outer.width(), outer.height());
      if (!shot.isNull() && shot.size() == outer.size() * shot.devicePixelRatio()) {
        m_frameIncluded = true;
        return shot;
      }
    }
  }
  return w->grab();
}
