#include "common/clsCancelDialog.h"

#include "common/modLook.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

clsCancelDialog::clsCancelDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  modLook::ApplyDialogLook(this);
  picTabIndex0 = new QWidget(this);
  picTabIndex0->setFocusPolicy(Qt::StrongFocus);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setFont(modLook::Arial(9.75));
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

void clsCancelDialog::Show(bool modal) {
  picTabIndex0->setFocus();
  if (modal)
    exec();
  else
    show();
}

void clsCancelDialog::Unload() {
  m_unloading = true;
  close();
}

void clsCancelDialog::cmdCancel_Click() {
  cmdCancel->setEnabled(false);
  emit Canceled();
}

void clsCancelDialog::reject() {
  // Esc: only while the button can be pressed.
  if (cmdCancel->isEnabled()) cmdCancel_Click();
}

void clsCancelDialog::closeEvent(QCloseEvent* e) {
  if (m_unloading) {
    e->accept();
    return;
  }
  e->ignore();
  cmdCancel_Click();
}
