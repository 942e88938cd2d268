#pragma once
// A connect wait without a window: a nested event loop that ends on
// CloseWindow. Used where no wait window can be shown, and by tests, which
// raise Canceled themselves.
#include "io/IConnectWait.h"

class QEventLoop;

class clsEventLoopWait : public IConnectWait {
  Q_OBJECT
 public:
  using IConnectWait::IConnectWait;
  ~clsEventLoopWait() override;
  void Run(const QString& strStatus, const QString& strCaption) override;
  void CloseWindow() override;
  bool IsWaiting() const override { return m_loop != nullptr; }
  QString Status() const { return m_status; }
  QString Caption() const { return m_caption; }

 signals:
  // Raised once the loop runs, so a test can act inside the wait.
  void Started();

 private:
  QEventLoop* m_loop = nullptr;
  bool m_closeRequested = false;
  QString m_status;
  QString m_caption;
};
