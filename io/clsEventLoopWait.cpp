/*
 * Blocks the caller of Run in a nested event loop until CloseWindow or the destructor quits it.
 */
#include "io/clsEventLoopWait.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

clsEventLoopWait::~clsEventLoopWait() {
  if (m_loop) m_loop->quit();
}

void clsEventLoopWait::Run(const QString& strStatus, const QString& strCaption) {
  if (m_loop) return;
  m_status = strStatus;
  m_caption = strCaption;
  m_closeRequested = false;
  QEventLoop loop;
  m_loop = &loop;
  QPointer<clsEventLoopWait> self(this);
  QTimer::singleShot(0, &loop, [this, self] {
    if (self) emit Started();
  });
  loop.exec();
  // The object may have been destroyed inside exec, so its member is written only if it still
  // stands.
  if (self) m_loop = nullptr;
}

void clsEventLoopWait::CloseWindow() {
  m_closeRequested = true;
  if (m_loop) m_loop->quit();
}
