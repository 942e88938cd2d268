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
  // grab() paints the window into the picture with its widgets' own paint
  // events, which take what they paint as shown (a chart's pending points):
  // every widget is repainted afterwards (an update of the window alone
  // leaves its opaque children out), so the screen keeps all of it.
  QPixmap picture = w->grab();
  if (w->isVisible()) {
    w->update();
    for (QWidget* c : w->findChildren<QWidget*>())
      if (c->isVisible()) c->update();
  }
  return picture;
}
