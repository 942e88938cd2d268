#include "common/clsSmallDialog.h"

#include "common/modLook.h"

#include <QCloseEvent>

clsSmallDialog::clsSmallDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  modLook::ApplyDialogLook(this);
}

void clsSmallDialog::Unload() {
  m_unloading = true;
  close();
}

void clsSmallDialog::reject() { CancelKeyPressed(); }

void clsSmallDialog::closeEvent(QCloseEvent* e) {
  if (m_unloading) {
    e->accept();
    return;
  }
  e->ignore();
  CloseBoxPressed();
}
