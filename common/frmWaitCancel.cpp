#include "common/frmWaitCancel.h"

#include "common/clsXTimer.h"
#include "common/modLook.h"
#include "common/modProgram.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {
constexpr int ClientWidth = 9135;
constexpr int ClientHeight = 1470;
}  // namespace

frmWaitCancel::frmWaitCancel(QWidget* parent) : clsCancelDialog(parent) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Please Wait")));
  modLook::FixClientTwips(this, ClientWidth, ClientHeight);
  lblPleaseWait = new QLabel(QStringLiteral("This may take a few moments.  Please wait or cancel."), this);
  lblPleaseWait->setFont(modLook::Arial(9.75));
  modLook::PlaceTwips(lblPleaseWait, 120, 120, 7095, 255);
  lneOKCancelSeperator = modLook::MakeSeparator(this);
  modLook::PlaceSeparator(lneOKCancelSeperator, 480, width());
  modLook::PlaceTwips(cmdCancel, 7680, 600, 1335, 375);
  modLook::PlaceTwips(picTabIndex0, 480, 600, 2055, 375);
  modLook::PlaceTwips(sbrStatus, 0, ClientHeight - 375, ClientWidth, 375);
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
  m_dots = 1;
}

void frmWaitCancel::tmrUpdateEllipsis_Tick() {
  tmrUpdateEllipsis->setEnabled(false);
  setStatusLine(m_status + QString(m_dots, QLatin1Char('.')));
  if (++m_dots > 3) m_dots = 0;
  // The next tick comes a full interval after this one.
  tmrUpdateEllipsis->setEnabled(true);
}
