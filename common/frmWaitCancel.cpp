/*
 * Shows a wait window whose status line is the stored text plus a cycling run of dots, redrawn by
 * a timer until CloseWindow hides it.
 */
#include "common/frmWaitCancel.h"

#include "common/clsXTimer.h"

#include <QRect>

namespace {
constexpr int ClientWidth = 9135;
constexpr int ClientHeight = 1470;
}  // namespace

frmWaitCancel::frmWaitCancel(QWidget* parent) : clsCancelDialog(parent) {
  PlaceControls(ClientWidth, ClientHeight, 7095, 480, 7680, 600, QRect(480, 600, 2055, 375));
  tmrUpdateEllipsis = new clsXTimer(this);
  tmrUpdateEllipsis->setInterval(EllipsisIntervalMs);
  connect(tmrUpdateEllipsis, &clsXTimer::Tick, this, &frmWaitCancel::tmrUpdateEllipsis_Tick);
}

void frmWaitCancel::CloseWindow() {
  enableCancel();
  tmrUpdateEllipsis->setEnabled(false);
  hide();
}

void frmWaitCancel::setStatus(const QString& strNewStatus) {
  m_status = strNewStatus;
  setStatusLine(m_status);
  m_dots = 0;
}

void frmWaitCancel::setShowStatusEllipsis(bool boolShowEllipsis) {
  tmrUpdateEllipsis->setEnabled(boolShowEllipsis);
  // The first tick shows one dot. A setStatus call after this resets the count, so the first tick
  // then shows none.
  m_dots = 1;
}

void frmWaitCancel::tmrUpdateEllipsis_Tick() {
  tmrUpdateEllipsis->setEnabled(false);
  // Built from m_status each time, so dots never pile up.
  setStatusLine(m_status + QString(m_dots, QLatin1Char('.')));
  if (++m_dots > 3) m_dots = 0;
  // The next tick comes a full interval after this one.
  tmrUpdateEllipsis->setEnabled(true);
}
