#include "common/clsWindowFrame.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

// The window system's decoration around `w`: its own once it has been
// shown, else that of the program's other shown windows (the window
// manager gives them all the same), else none.
QMargins Decoration(const QWidget* w) {
  if (w->windowFlags() & Qt::FramelessWindowHint) return {};
  if (QWindow* h = w->windowHandle(); h && !h->frameMargins().isNull()) return h->frameMargins();
  QMargins most;
  for (QWindow* o : QGuiApplication::topLevelWindows()) {
    if (!o->isVisible() || o == w->windowHandle() || (o->flags() & Qt::FramelessWindowHint)) continue;
    if (o->type() != Qt::Window && o->type() != Qt::Dialog) continue;
    const QMargins m = o->frameMargins();
    most = QMargins(std::max(most.left(), m.left()), std::max(most.top(), m.top()), std::max(most.right(), m.right()),
                    std::max(most.bottom(), m.bottom()));
  }
  return most;
}

QScreen* ScreenOf(const QRect& frame) {
  QScreen* best = nullptr;
  qint64 most = 0;
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect r = s->geometry().intersected(frame);
    const qint64 area = qint64(r.width()) * r.height();
    if (area > most) {
      most = area;
      best = s;
    }
  }
  return best ? best : QGuiApplication::primaryScreen();
}

// Fits `window`, whose frame stands at `framePos` with the decoration `m`.
void Fit(QWidget* window, const QPoint& framePos, const QMargins& m) {
  const QSize around(m.left() + m.right(), m.top() + m.bottom());
  const QRect frame(framePos, window->size() + around);
  QScreen* screen = ScreenOf(frame);
  if (!screen) return;
  const QRect fit = clsWindowFrame::FitFrame(frame, screen->availableGeometry(), window->minimumSize() + around);
  if (fit.size() != frame.size()) window->resize(fit.size() - around);
  if (fit.topLeft() != window->pos()) window->move(fit.topLeft());
}

// A window shown before the window manager has framed any of the
// program's windows was fitted without its decoration: once it is on the
// screen, framed, it is fitted again with it. The place it asked for is
// where the window manager put its frame; the window's own idea of its
// place may still be the one from before the frame. One pass, then it goes.
class FitWhenFramed : public QObject {
 public:
  explicit FitWhenFramed(QWidget* window) : QObject(window), m_window(window), m_asked(window->pos()) {
    setObjectName(QString::fromLatin1(Name));
    window->installEventFilter(this);
    window->windowHandle()->installEventFilter(this);
  }
  static constexpr const char* Name = "clsWindowFrame.FitWhenFramed";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_window) return false;
    // A move by the program (the docking, a stored place) is a new place
    // asked for; one from the window system is not.
    if (watched == m_window && event->type() == QEvent::Move && !event->spontaneous()) m_asked = m_window->pos();
    if (event->type() != QEvent::Expose || watched != m_window->windowHandle()) return false;
    QWindow* w = m_window->windowHandle();
    if (!w->isExposed()) return false;
    // Without a window manager the frame stays empty, and the first fit
    // was the right one.
    const QMargins m = w->frameMargins();
    m_window->removeEventFilter(this);
    w->removeEventFilter(this);
    deleteLater();
    if (!m.isNull() && !(m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
      Fit(m_window, m_asked, m);
    return false;
  }

 private:
  QPointer<QWidget> m_window;
  QPoint m_asked;
};

// Places every window and dialog at each show the program makes.
class ScreenPlacement : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType type = w->windowType();
    if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog)) clsWindowFrame::PlaceOnScreen(w);
    return false;
  }
};

}  // namespace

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
    case QEvent::Show:
      // Shown by the program (not back from minimised by the window system).
      if (watched == m_window && !event->spontaneous()) PlaceOnScreen(m_window);
      return false;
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

QRect clsWindowFrame::FitFrame(const QRect& frame, const QRect& available, const QSize& minimum) {
  const int w = std::max(std::min(frame.width(), available.width()), minimum.width());
  const int h = std::max(std::min(frame.height(), available.height()), minimum.height());
  // The far edge comes back first, then the near one: what cannot fit
  // hangs past the right and bottom edges, never past the title bar's.
  const int x = std::max(std::min(frame.x(), available.x() + available.width() - w), available.x());
  const int y = std::max(std::min(frame.y(), available.y() + available.height() - h), available.y());
  return QRect(x, y, w, h);
}

void clsWindowFrame::PlaceOnScreen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QMargins m = Decoration(window);
  // A window's position is its frame's.
  Fit(window, window->pos(), m);
  if (m.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint) && window->windowHandle() &&
      !window->findChild<QObject*>(QString::fromLatin1(FitWhenFramed::Name), Qt::FindDirectChildrenOnly))
    new FitWhenFramed(window);
}

void clsWindowFrame::PlaceEveryWindow() {
  static ScreenPlacement* placement = nullptr;
  if (placement || !qApp) return;
  placement = new ScreenPlacement(qApp);
  qApp->installEventFilter(placement);
}
