/*
 * Forwards window and frame events to callbacks that the owner may leave unset. An unset
 * QueryUnload lets a close go on; the others are then skipped. The frame's Close arrives as
 * KeyPress with 27, the Esc code.
 */
#include "common/clsStationWindow.h"

#include <QEvent>

clsStationWindow::clsStationWindow(QWidget* parent) : QMainWindow(parent), m_frame(new clsWindowFrame(this)) {
  m_frame->QueryUnload = [this](bool user) { return !QueryUnload || QueryUnload(user); };
  m_frame->Close = [this] {
    if (KeyPress) KeyPress(27);
  };
  connect(m_frame, &clsWindowFrame::Activated, this, [this] {
    if (Activate) Activate();
  });
}

void clsStationWindow::InstallKeyPreview() {
  // Needs the central widget already set; one set later goes unwatched until the next call.
  if (centralWidget()) centralWidget()->installEventFilter(this);
}

bool clsStationWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize && Resize) Resize();
  return QMainWindow::eventFilter(watched, event);
}

void clsStationWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimising and restoring change the state the layout remembers.
  if (event->type() == QEvent::WindowStateChange && Resize) Resize();
}
