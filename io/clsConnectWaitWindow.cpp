#include "io/clsConnectWaitWindow.h"

#include "common/frmWaitCancel.h"

clsConnectWaitWindow::clsConnectWaitWindow() {
  m_window = new frmWaitCancel();
  connect(m_window, &frmWaitCancel::Canceled, this, &IConnectWait::Canceled);
}

clsConnectWaitWindow::~clsConnectWaitWindow() {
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
  QPointer<clsConnectWaitWindow> self(this);
  m_window->exec();
  if (self) m_waiting = false;
}

void clsConnectWaitWindow::CloseWindow() {
  if (m_window) m_window->CloseWindow();
}
