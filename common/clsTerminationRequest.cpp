/*
 * Turns a signal or a direct call into an orderly dismissal of modal windows. The signal handler
 * writes a byte to a socket pair, whose notifier calls Request from the event loop, where Qt calls
 * are allowed. Request dismisses what is open, installs an application-wide filter for boxes shown
 * later and emits Requested; ExitFinished then makes a last pass that also cancels wait windows.
 */
#include "common/clsTerminationRequest.h"

#include "common/clsCancelDialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The write end the signal handler uses; only async-signal-safe calls there.
volatile sig_atomic_t g_writeFd = -1;

void OnSignal(int) {
  const int fd = g_writeFd;
  if (fd < 0) return;
  const char c = 1;
  [[maybe_unused]] const auto n = ::write(fd, &c, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
}  // namespace

clsTerminationRequest::clsTerminationRequest(QObject* parent) : QObject(parent) {}

clsTerminationRequest::~clsTerminationRequest() {
  if (m_signalFds[0] >= 0) {
    // Default handling comes back before the descriptor is cleared and closed, so that no handler
    // writes to a closed or reused descriptor.
    if (g_writeFd == m_signalFds[0]) {
      struct sigaction sa {};
      sa.sa_handler = SIG_DFL;
      sigemptyset(&sa.sa_mask);
      for (int s : kSignals) sigaction(s, &sa, nullptr);
      g_writeFd = -1;
    }
    ::close(m_signalFds[0]);
    ::close(m_signalFds[1]);
  }
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool clsTerminationRequest::WatchSignals() {
  if (m_signalFds[0] >= 0) return true;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_signalFds) != 0) return false;
  auto* notifier = new QSocketNotifier(m_signalFds[1], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char c[16];
    // One read takes up to 16 bytes, so signals that arrive close together can end in a single
    // Request.
    [[maybe_unused]] const auto n = ::read(m_signalFds[1], c, sizeof c);
    Request();
  });
  // Set before the handlers go in, so that the first signal already finds its descriptor.
  g_writeFd = m_signalFds[0];
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &sa, nullptr);
  return true;
}

void clsTerminationRequest::Request() {
  // The filter is installed once, but a repeated request dismisses and emits again.
  if (!m_requested) {
    m_requested = true;
    // From now on a box that opens is dismissed as soon as its loop runs.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
  }
  DismissModalWindows();
  emit Requested();
}

void clsTerminationRequest::ExitFinished() {
  if (!m_requested) return;
  m_exitFinished = true;
  DismissModalWindows();
}

bool clsTerminationRequest::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // Dismissed from the box's own loop: a box hidden before its loop
    // starts would leave that loop waiting for ever.
    if (w->isWindow() && w->isModal() && !m_dismissQueued) {
      // One queued pass covers all boxes shown before it runs.
      m_dismissQueued = true;
      QTimer::singleShot(0, this, [this] {
        m_dismissQueued = false;
        DismissModalWindows();
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

void clsTerminationRequest::DismissModalWindows() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isModal()) windows.append(w);
  // Dismissing one window can run code that deletes or hides another, hence the guarded pointers
  // and the fresh visibility check.
  for (const QPointer<QWidget>& w : windows) {
    if (!w || !w->isVisible()) continue;
    if (auto* wait = qobject_cast<clsCancelDialog*>(w.data())) {
      // The owner stops its work and closes its window, as on Cancel.
      if (m_exitFinished && wait->CancelEnabled()) wait->cmdCancel_Click();
    } else if (auto* dialog = qobject_cast<QDialog*>(w.data())) {
      dialog->reject();
    } else {
      w->close();
    }
  }
}
