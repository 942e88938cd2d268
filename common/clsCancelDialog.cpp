/*
 * Creates the controls that wait windows share, and handles Cancel. The constructor gives them no
 * positions; a derived class has to call PlaceControls before the window is shown, and feeds the
 * status bar through the protected setters.
 */
#include "common/clsCancelDialog.h"

#include "common/modLook.h"
#include "common/modProgram.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

clsCancelDialog::clsCancelDialog(QWidget* parent) : clsSmallDialog(parent) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Please Wait")));
  lblPleaseWait = new QLabel(QStringLiteral("This may take a few moments.  Please wait or cancel."), this);
  lblPleaseWait->setFont(modLook::Arial(9.75));
  lneOKCancelSeperator = modLook::MakeSeparator(this);
  picTabIndex0 = new QWidget(this);
  // An empty widget that can take the focus, so that Show can keep it off Cancel, where a stray
  // Space would press the button.
  picTabIndex0->setFocusPolicy(Qt::StrongFocus);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setFont(modLook::Arial(9.75));
  // Keeps the dialog from making Cancel its default button, which Enter would press.
  cmdCancel->setAutoDefault(false);
  connect(cmdCancel, &QPushButton::clicked, this, &clsCancelDialog::cmdCancel_Click);
  sbrStatus = new QStatusBar(this);
  sbrStatus->setSizeGripEnabled(false);
  sbrStatus->setAutoFillBackground(true);
  sbrStatus->setPalette(QPalette());
  sbrPanel1 = new QLabel(sbrStatus);
  sbrStatus->addWidget(sbrPanel1, 1);
  setTabOrder(picTabIndex0, cmdCancel);
}

QString clsCancelDialog::StatusLine() const { return sbrPanel1->text(); }
bool clsCancelDialog::StatusBold() const { return sbrPanel1->font().bold(); }
bool clsCancelDialog::CancelEnabled() const { return cmdCancel->isEnabled(); }

void clsCancelDialog::setStatusLine(const QString& text) { sbrPanel1->setText(text); }

void clsCancelDialog::setStatusBold(bool bold) {
  QFont f = sbrPanel1->font();
  f.setBold(bold);
  sbrPanel1->setFont(f);
}

void clsCancelDialog::enableCancel() { cmdCancel->setEnabled(true); }

void clsCancelDialog::PlaceControls(int clientWidth, int clientHeight, int labelWidth, int lineY, int cancelLeft,
                                    int cancelTop, const QRect& focusHolder) {
  // Has to come first, because the separator's length is taken from width(), which this call sets.
  modLook::FixClientTwips(this, clientWidth, clientHeight);
  modLook::PlaceTwips(lblPleaseWait, 120, 120, labelWidth, 255);
  modLook::PlaceSeparator(lneOKCancelSeperator, lineY, width());
  modLook::PlaceTwips(cmdCancel, cancelLeft, cancelTop, 1335, 375);
  modLook::PlaceTwips(picTabIndex0, focusHolder.x(), focusHolder.y(), focusHolder.width(), focusHolder.height());
  // The bar fills the lowest 375 twips: a client height of 2000 puts it at 1625.
  modLook::PlaceTwips(sbrStatus, 0, clientHeight - 375, clientWidth, 375);
}

void clsCancelDialog::Show(bool modal) {
  // Set before showing, since exec() returns only when the window is hidden.
  picTabIndex0->setFocus();
  if (modal)
    exec();
  else
    show();
}

void clsCancelDialog::cmdCancel_Click() {
  // Disabled before the signal, so a handler that calls enableCancel has the last word and the
  // button cannot be pressed again while handlers run.
  cmdCancel->setEnabled(false);
  emit Canceled();
}

void clsCancelDialog::CancelKeyPressed() {
  // Esc: only while the button can be pressed.
  if (cmdCancel->isEnabled()) cmdCancel_Click();
}
