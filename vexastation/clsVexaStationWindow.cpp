#include "vexastation/clsVexaStationWindow.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>

clsVexaStationWindow::clsVexaStationWindow(QWidget* parent) : QMainWindow(parent) {}

void clsVexaStationWindow::InstallKeyPreview() {
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool clsVexaStationWindow::eventFilter(QObject* watched, QEvent* event) {
  // Controls placed later (the read-back rows) see Esc the same way.
  if (event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child && child->isWidgetType()) {
      child->installEventFilter(this);
      for (QWidget* w : static_cast<QWidget*>(child)->findChildren<QWidget*>()) w->installEventFilter(this);
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && KeyPress && KeyPress(27)) return true;
  }
  if (watched == centralWidget() && event->type() == QEvent::Resize && Resize) Resize();
  return QMainWindow::eventFilter(watched, event);
}

void clsVexaStationWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && Activate) Activate();
  // Minimising and restoring change the state the layout remembers.
  if (event->type() == QEvent::WindowStateChange && Resize) Resize();
}

void clsVexaStationWindow::closeEvent(QCloseEvent* event) {
  // A close the window system sends (the close box) is the user's; a
  // close from code is the owner's unload.
  if (QueryUnload && !QueryUnload(event->spontaneous())) {
    event->ignore();
    return;
  }
  event->accept();
}
