#pragma once
// The frame every chart, plot, scope, logging and station window shares:
// - the close box runs the window's Close (it hides) until the owner's
//   unload has begun, then the window closes;
// - Esc pressed in any of the window's own controls, now or placed later,
//   runs Close once and goes no further; the menus, wait windows and
//   dialogs made as its children keep their own Esc;
// - Activated when the window becomes the program's focus window coming
//   from a window that is not its own (not back from its own box or
//   dialog, nor from a member of its family);
// - Restore brings back the last normal or maximised state;
// - a window about to be shown, at its first size or a stored one, lies
//   within the available area of its screen (PlaceOnScreen).
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QRect>
#include <functional>

class QWindow;

class clsWindowFrame : public QObject {
  Q_OBJECT
 public:
  // `window` is the top-level window framed; the frame is its child.
  explicit clsWindowFrame(QWidget* window);

  // The window's Close command, which the close box and Esc run.
  std::function<void()> Close;
  // Decides a close instead of the rule above (true: it goes on); the
  // argument tells whether it is the user's (the close box).
  std::function<bool(bool userClose)> QueryUnload;
  // Further windows whose activation counts as the window's own (a
  // station's children and their boxes).
  std::function<bool(const QWindow*)> Family;
  // Whether Activated may be raised now (false while not loaded).
  std::function<bool()> MayActivate;

  // Whether Esc runs Close (a window whose Esc means nothing leaves it to
  // its controls).
  void setEscapeCloses(bool b) { m_escapeCloses = b; }

  // From here on the close box closes the window.
  void setUnloading(bool boolUnloading) { m_unloading = boolUnloading; }
  bool Unloading() const { return m_unloading; }

  // The window, one of its own boxes or dialogs, or a member of its family.
  bool IsOwn(const QWindow* w) const;

  // Normal (no flag), maximised or full screen: what Restore brings back.
  Qt::WindowStates LastState() const { return m_lastState; }
  void setLastState(Qt::WindowStates s) { m_lastState = s & (Qt::WindowMaximized | Qt::WindowFullScreen); }
  // Out of minimised into the last state, raised and active.
  void Restore();
  // The window's next focus counts as coming from outside, whatever had
  // the focus before: for a return from one of the window's own tool
  // windows that stood in for it (a modal form, not a box).
  void CountNextActivation() { m_lastFocusOwn = false; }

  // What the window's Esc rule makes of `event` seen on `watched`
  // (accepted when not None).
  enum class EscAction { None, Swallow, Close };
  static EscAction ForEscape(const QWidget* window, QObject* watched, QEvent* event);

  // Where a window whose frame would lie at `frame` goes on a screen whose
  // free area is `available`: moved up and left first, made smaller only
  // where it cannot fit, never below `minimum` (its smallest frame).
  static QRect FitFrame(const QRect& frame, const QRect& available, const QSize& minimum);
  // `window` (not minimised, maximised or full screen) by FitFrame on the
  // screen it mostly lies on, or on the primary screen when it lies on
  // none. The frame runs this as its window is shown. While no window of
  // the program has been framed yet (at start-up) the decoration is not
  // known: the window is fitted once more at its first expose, framed.
  static void PlaceOnScreen(QWidget* window);
  // From now on every window and dialog of the program, framed or not, is
  // placed so at each show (not menus, tool tips or other popups).
  static void PlaceEveryWindow();

 signals:
  void Activated();
  // Minimised, maximised or restored.
  void StateChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch(QWidget* w);
  void FocusWindowChanged(QWindow* now);
  bool CloseEvent(QEvent* event);

  QPointer<QWidget> m_window;
  bool m_unloading = false;
  bool m_escapeCloses = true;
  bool m_lastFocusOwn = false;  // the program's last focus window was this window's own
  Qt::WindowStates m_lastState;
};
