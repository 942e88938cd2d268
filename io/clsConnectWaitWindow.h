#pragma once
// The connect wait shown to the user: the program's modal wait window with
// its animated status and Cancel.
#include "io/IConnectWait.h"

#include <QPointer>

#include "common/frmWaitCancel.h"

class clsConnectWaitWindow : public IConnectWait {
  Q_OBJECT
 public:
  clsConnectWaitWindow();
  ~clsConnectWaitWindow() override;
  void Run(const QString& strStatus, const QString& strCaption) override;
  void CloseWindow() override;
  bool IsWaiting() const override { return m_waiting; }
  frmWaitCancel* Window() const { return m_window; }

 private:
  QPointer<frmWaitCancel> m_window;
  bool m_waiting = false;
};
