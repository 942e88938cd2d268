/*
 * Shows progress as a bar and a status line, both drawn from values the owner sets. Each timer
 * tick first emits Update so the owner can refresh those values, then composes the line from the
 * status, percentage and dots. m_updating, set by StartUpdate and cleared by CloseWindow, decides
 * whether a tick starts the timer again.
 */
#include "common/frmWaitCancelProgress.h"

#include "common/clsXTimer.h"
#include "common/modColor.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumeric.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {
constexpr int ClientWidth = 8670;
constexpr int ClientHeight = 2310;
}  // namespace

frmWaitCancelProgress::frmWaitCancelProgress(QWidget* parent) : clsCancelDialog(parent) {
  PlaceControls(ClientWidth, ClientHeight, 4815, 1320, 7200, 1440, QRect(120, 1440, 375, 255));
  lblProgress = new QLabel(QStringLiteral("Progress:"), this);
  lblProgress->setFont(modLook::Arial(9.75));
  modLook::PlaceTwips(lblProgress, 120, 455, 3735, 255);
  pbrProgress = new QProgressBar(this);
  pbrProgress->setTextVisible(false);
  modLook::PlaceTwips(pbrProgress, 120, 720, 8415, 495);
  modMain::SetProgressBarColor(pbrProgress, modColor::White);
  modMain::SetProgressBackColor(pbrProgress, modColor::SeparatorColor);
  tmrUpdate = new clsXTimer(this);
  tmrUpdate->setInterval(UpdateIntervalMs);
  connect(tmrUpdate, &clsXTimer::Tick, this, &frmWaitCancelProgress::tmrUpdate_Tick);
  SyncBar();
}

void frmWaitCancelProgress::StartUpdate() {
  m_updating = true;
  tmrUpdate->setEnabled(true);
}

void frmWaitCancelProgress::CloseWindow() {
  enableCancel();
  m_updating = false;  // a tick running now must not re-arm the timer
  tmrUpdate->setEnabled(false);
  hide();
}

void frmWaitCancelProgress::setMin(int32_t lngMin) {
  m_min = lngMin;
  SyncBar();
}

void frmWaitCancelProgress::setMax(int32_t lngMax) {
  m_max = lngMax;
  SyncBar();
}

void frmWaitCancelProgress::setValue(int32_t lngValue) {
  // Clamps to the range in force now, so set the range first: 500 under a maximum of 100 is stored
  // as 100, and raising the maximum later does not bring it back.
  if (lngValue < m_min)
    m_value = m_min;
  else if (lngValue > m_max)
    m_value = m_max;
  else
    m_value = lngValue;
  SyncBar();
}

void frmWaitCancelProgress::SyncBar() {
  // The bar itself cannot hold a minimum above its maximum.
  pbrProgress->setRange(m_min, m_max >= m_min ? m_max : m_min);
  // Bounds only what the bar shows. With m_value at 80, setMax(50) puts the bar at 50 while
  // Value() and PercentText() still use 80.
  pbrProgress->setValue(qBound(pbrProgress->minimum(), m_value, pbrProgress->maximum()));
}

QString frmWaitCancelProgress::PercentText() const {
  return QString::number(modNumeric::PercentHalfEven(m_value, m_max)) + QLatin1Char('%');
}

void frmWaitCancelProgress::setStatus(const QString& strNewStatus) {
  m_status = strNewStatus;
  // Shows the percentage at once but no dots; those wait for the ticks.
  setStatusLine(m_showPercent ? m_status + PercentText() : m_status);
  setStatusBold(false);
  m_dots = 0;
}

void frmWaitCancelProgress::setShowStatusEllipsis(bool boolShowEllipsis) {
  m_showEllipsis = boolShowEllipsis;
  m_dots = 1;
}

void frmWaitCancelProgress::tmrUpdate_Tick() {
  tmrUpdate->setEnabled(false);
  QPointer<frmWaitCancelProgress> self(this);
  emit Update();
  if (!self) return;  // the owner released the window in its handler
  // Read after Update, so a status or value set in the handler shows in this same tick.
  QString line = m_status;
  if (m_showPercent) line += PercentText();
  if (m_showEllipsis) {
    line += QString(m_dots, QLatin1Char('.'));
    if (++m_dots > 3) m_dots = 0;
  }
  if (m_flashBold) setStatusBold(!StatusBold());
  setStatusLine(line);
  // Tested only now because the Update handler may have called CloseWindow.
  if (m_updating) tmrUpdate->setEnabled(true);
}
