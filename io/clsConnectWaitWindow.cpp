#include "io/clsConnectWaitWindow.h"

#include "common/frmWaitCancel.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

clsConnectWaitWindow::clsConnectWaitWindow() {
  m_window = new frmWaitCancel();
  connect(m_window, &frmWaitCancel::Canceled, this, &IConnectWait::Canceled);
}

clsConnectWaitWindow::~clsConnectWaitWindow() {
  if (m_grace) m_grace->quit();
  if (!m_window) return;
  m_window->disconnect(this);
  if (m_waiting) {
    // Its exec() is still on the stack: end it and let the loop delete it.
    m_window->CloseWindow();
    m_window->deleteLater();
  } else {
    delete m_window.data();
  }
}

void clsConnectWaitWindow::Run(const QString& strStatus, const QString& strCaption) {
  if (m_waiting || !m_window) return;
  m_window->setWindowTitle(strCaption);
  m_window->setShowStatusEllipsis(true);
  m_window->setStatus(strStatus);
  m_waiting = true;
  m_closed = false;
  QPointer<clsConnectWaitWindow> self(this);
  // A connect that ends within the grace shows no window at all: one that
  // comes and goes in a few milliseconds moves the focus for nothing, and
  // the window manager's late focus for it can leave the keyboard nowhere.
  {
    QEventLoop grace;
    m_grace = &grace;
    QTimer::singleShot(ShowAfterMs, &grace, &QEventLoop::quit);
    grace.exec();
  }
  if (!self) return;
  m_grace = nullptr;
  if (m_closed || !m_window) {
    m_waiting = false;
    return;
  }
  // The window that asked (the terminal after F5) owns the wait while it
  // stands, so the window manager hands the focus back to it, and gets the
  // activation back if the wait leaves it nowhere: typing goes on there.
  m_asker = QApplication::activeWindow();
  if (m_asker == m_window) m_asker = nullptr;
  QPointer<frmWaitCancel> w = m_window;
  w->winId();
  if (m_asker && m_asker->windowHandle()) w->windowHandle()->setTransientParent(m_asker->windowHandle());
  w->exec();
  if (!self) return;
  m_waiting = false;
  GiveBackActivation();
}

void clsConnectWaitWindow::GiveBackActivation() {
  QWidget* now = QApplication::activeWindow();
  if (m_asker && m_asker->isVisible() && (!now || now == m_window || !now->isVisible())) m_asker->activateWindow();
}

void clsConnectWaitWindow::CloseWindow() {
  m_closed = true;
  if (m_grace) m_grace->quit();
  if (m_window) m_window->CloseWindow();
}
