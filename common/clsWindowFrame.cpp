#include "common/clsWindowFrame.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

clsWindowFrame::clsWindowFrame(QWidget* window) : QObject(window), m_window(window) {
  Watch(window);
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &clsWindowFrame::FocusWindowChanged);
}

void clsWindowFrame::Watch(QWidget* w) {
  w->installEventFilter(this);
  for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
}

clsWindowFrame::EscAction clsWindowFrame::ForEscape(const QWidget* window, QObject* watched, QEvent* event) {
  const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
  if (!keyEvent) return EscAction::None;
  auto* widget = qobject_cast<QWidget*>(watched);
  // A menu, wait window or dialog made as the window's child is a window
  // of its own and takes its own Esc.
  if (!widget || widget->window() != window) return EscAction::None;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return EscAction::None;
  event->accept();
  return event->type() == QEvent::KeyPress ? EscAction::Close : EscAction::Swallow;
}

bool clsWindowFrame::eventFilter(QObject* watched, QEvent* event) {
  if (!m_window) return false;
  switch (event->type()) {
    case QEvent::ChildAdded: {
      // Controls placed later see Esc the same way.
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child && child->isWidgetType()) Watch(static_cast<QWidget*>(child));
      return false;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      if (!m_escapeCloses) return false;
      const EscAction esc = ForEscape(m_window, watched, event);
      if (esc == EscAction::Close && Close) Close();
      return esc != EscAction::None;
    }
    case QEvent::Close:
      return watched == m_window && CloseEvent(event);
    case QEvent::WindowStateChange:
      if (watched == m_window) {
        if (!(m_window->windowState() & Qt::WindowMinimized)) setLastState(m_window->windowState());
        emit StateChanged();
      }
      return false;
    default: return false;
  }
}

bool clsWindowFrame::CloseEvent(QEvent* event) {
  // A close the window system sends (the close box) is the user's; a close
  // from code is the owner's.
  const bool user = event->spontaneous();
  const bool goOn = QueryUnload ? QueryUnload(user) : m_unloading;
  if (goOn) return false;  // the window's own close handling runs
  event->ignore();
  if (!QueryUnload && Close) Close();
  return true;
}

bool clsWindowFrame::IsOwn(const QWindow* w) const {
  if (!w || !m_window) return false;
  QWindow* mine = m_window->windowHandle();
  for (const QWindow* p = w; p; p = p->transientParent())
    if (mine && p == mine) return true;
  // A dialog or box made as a child of one of the window's widgets.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowHandle() != w) continue;
    for (QWidget* p = top; p; p = p->parentWidget())
      if (p == m_window) return true;
  }
  return Family && Family(w);
}

void clsWindowFrame::FocusWindowChanged(QWindow* now) {
  // Another program is active: the next focus window of ours decides.
  if (!now || !m_window) return;
  const bool cameFromOutside = !m_lastFocusOwn;
  m_lastFocusOwn = IsOwn(now);
  if (cameFromOutside && now == m_window->windowHandle() && (!MayActivate || MayActivate())) emit Activated();
}

void clsWindowFrame::Restore() {
  if (!m_window) return;
  const Qt::WindowStates keep =
      m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  m_window->setWindowState(keep | m_lastState);
  m_window->raise();
  m_window->activateWindow();
}
