#pragma once
// The modal "Please Wait" window shown while a long operation (a TCP or
// telnet connect, a data-file write) runs in its owner's own events and
// timers.
//
// Use:
//   frmWaitCancel w;                       // once, kept for later showings
//   connect(&w, &frmWaitCancel::Canceled, owner, &Owner::StopTheWork);
//   w.setWindowTitle(...);                  // caption of this wait
//   w.setShowStatusEllipsis(true);
//   w.setStatus("Connecting");
//   w.exec();   // or w.Show(); returns once CloseWindow() is called
//
// CloseWindow() may be called from any event handler while the window is
// up (socket, timer, Canceled handler): it re-enables Cancel, stops the dots
// and hides the window, which ends exec(). Called while the window is not
// shown it does nothing visible, and the next exec() waits for the next
// CloseWindow(). Canceled comes from the Cancel button (which disables
// itself first), from Esc while the button is enabled, and from every use
// of the close box; the window stays up until CloseWindow(), so handlers
// only set flags and must tolerate repeats.
#include "common/clsCancelDialog.h"

class clsXTimer;

class frmWaitCancel : public clsCancelDialog {
  Q_OBJECT
 public:
  static constexpr int EllipsisIntervalMs = 500;

  explicit frmWaitCancel(QWidget* parent = nullptr);

  void CloseWindow();
  // Writes the text into the status line at once and restarts the dots at 0.
  void setStatus(const QString& strNewStatus);
  // Starts or stops the 500 ms dots (1, 2, 3, 0, 1, ... after the status).
  void setShowStatusEllipsis(bool boolShowEllipsis);
  QString Status() const { return m_status; }

 public slots:
  void tmrUpdateEllipsis_Tick();

 private:
  clsXTimer* tmrUpdateEllipsis = nullptr;
  QString m_status;
  int m_dots = 1;
};
