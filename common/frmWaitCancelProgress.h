#pragma once
// The modal progress window shown while a long operation (a text-file send,
// a software download) runs in its owner's own events and timers.
//
// Use, before each showing:
//   w.setWindowTitle(...);
//   w.setMin(0); w.setMax(total); w.setValue(0);
//   w.setShowStatusPercentComplete(true);   // and/or ellipsis, flash bold
//   w.setStatus("Sending Text File: name: ");
//   w.StartUpdate();
//   w.exec();     // or w.Show(); returns once CloseWindow() is called
//
// Every 500 ms after StartUpdate the window raises Update (the owner copies
// its count of work done into setValue there), then redraws the status line:
// the status text, the percentage Value / Max x 100 rounded half to even
// with "%" (the minimum is not subtracted; a Max of 0 shows "0%"), the dots,
// and a bold toggle, as the flags ask. The next tick comes 500 ms after
// the Update handler returns.
//
// CloseWindow() re-enables Cancel, stops the ticks and hides the window,
// ending exec(); it may be called from any handler, Update included.
// Canceled: as frmWaitCancel (button, Esc while enabled, every close box).
#include "common/clsCancelDialog.h"

#include <cstdint>

class clsXTimer;
class QLabel;
class QProgressBar;

class frmWaitCancelProgress : public clsCancelDialog {
  Q_OBJECT
 public:
  static constexpr int UpdateIntervalMs = 500;

  explicit frmWaitCancelProgress(QWidget* parent = nullptr);

  void StartUpdate();
  void CloseWindow();
  // The bar's range, passed on unchecked.
  void setMin(int32_t lngMin);
  void setMax(int32_t lngMax);
  // Clamped to Min..Max.
  void setValue(int32_t lngValue);
  void setStatus(const QString& strNewStatus);
  void setFlashStatusBold(bool boolFlashBold) { m_flashBold = boolFlashBold; }
  void setShowStatusPercentComplete(bool boolShowPercent) { m_showPercent = boolShowPercent; }
  void setShowStatusEllipsis(bool boolShowEllipsis);

  int32_t Min() const { return m_min; }
  int32_t Max() const { return m_max; }
  int32_t Value() const { return m_value; }
  // "25%" for the current value and maximum.
  QString PercentText() const;
  bool Updating() const { return m_updating; }

 signals:
  void Update();

 public slots:
  void tmrUpdate_Tick();

 private:
  void SyncBar();

  QLabel* lblProgress = nullptr;
  QProgressBar* pbrProgress = nullptr;
  clsXTimer* tmrUpdate = nullptr;
  QString m_status;
  int m_dots = 1;
  bool m_showEllipsis = false;
  bool m_showPercent = false;
  bool m_flashBold = false;
  bool m_updating = false;  // between StartUpdate and CloseWindow
  int32_t m_min = 0;
  int32_t m_max = 100;
  int32_t m_value = 0;
};
