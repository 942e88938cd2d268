/*
 * Tells a window's event filter whether a key event is that window's own plain Esc.
 */
#include "charts/widgets/modWindowEscape.h"

#include <QKeyEvent>
#include <QWidget>

namespace modWindowEscape {

Action ForWindow(const QWidget* window, QObject* watched, QEvent* event) {
  const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
  if (!keyEvent) return Action::None;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window) return Action::None;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return Action::None;
  // Accepting the ShortcutOverride makes Qt deliver Esc as an ordinary KeyPress rather than run a
  // shortcut, and that press then gives Close.
  event->accept();
  return event->type() == QEvent::KeyPress ? Action::Close : Action::Swallow;
}

}  // namespace modWindowEscape
