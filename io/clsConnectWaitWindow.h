#pragma once
// The connect wait shown to the user: the program's modal wait window with
// its animated status and Cancel.
#include "io/IConnectWait.h"

#include <QPointer>
#include <QWidget>

#include "common/frmWaitCancel.h"

class QEventLoop;

class clsConnectWaitWindow : public IConnectWait {
  Q_OBJECT
 public:
  // The window shows only once the connect has taken this long.
  static constexpr int ShowAfterMs = 250;
  clsConnectWaitWindow();
  ~clsConnectWaitWindow() override;
  void Run(const QString& strStatus, const QString& strCaption) override;
  void CloseWindow() override;
  bool IsWaiting() const override { return m_waiting; }
  frmWaitCancel* Window() const { return m_window; }

 private:
  // The activation goes back to the window that asked for the wait when
  // the wait leaves it with no shown window.
  void GiveBackActivation();

  QPointer<frmWaitCancel> m_window;
  QPointer<QWidget> m_asker;
  QEventLoop* m_grace = nullptr;
  bool m_closed = false;
  bool m_waiting = false;
};
