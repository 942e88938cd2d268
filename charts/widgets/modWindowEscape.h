#pragma once
// Esc that closes a chart window from wherever the focus is in it. The
// window's filter watches all of its controls, and so also the menus, wait
// windows and dialogs made as its children: those take their own Esc (a
// menu closes, a wait window cancels), so only a control whose top-level
// window is the chart itself counts.
class QEvent;
class QObject;
class QWidget;

namespace modWindowEscape {

enum class Action {
  None,     // not the window's Esc: let the event go on
  Swallow,  // the shortcut check of the window's Esc: accepted, nothing runs
  Close,    // the window's Esc key press: run Close and swallow the key
};

// What `window`'s event filter does with `event` seen on `watched`.
// Accepts the event when the answer is not None.
Action ForWindow(const QWidget* window, QObject* watched, QEvent* event);

}  // namespace modWindowEscape
