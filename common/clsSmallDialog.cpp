/*
 * Routes every way of closing a dialog to its cancel hooks. A close event is refused and passed to
 * CloseBoxPressed unless Unload has set m_unloading; Esc arrives through reject.
 */
#include "common/clsSmallDialog.h"

#include "common/modLook.h"
#include "common/modMain.h"

#include <QCloseEvent>
#include <QKeyEvent>

clsSmallDialog::clsSmallDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  modLook::ApplyDialogLook(this);
}

void clsSmallDialog::Unload() {
  // Must precede close(), which runs closeEvent before it returns.
  m_unloading = true;
  close();
}

// QDialog's own reject would hide the dialog; leaving it out lets the hook decide.
void clsSmallDialog::reject() { CancelKeyPressed(); }

void clsSmallDialog::closeEvent(QCloseEvent* e) {
  if (m_unloading) {
    e->accept();
    return;
  }
  e->ignore();
  CloseBoxPressed();
}

bool clsSmallDialog::SelectAllOnCtrlA(QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto* k = static_cast<QKeyEvent*>(event);
  if (k->key() != Qt::Key_A || k->modifiers() != Qt::ControlModifier) return false;
  event->accept();
  // Claimed as a shortcut override, it then arrives as a key press.
  if (type == QEvent::ShortcutOverride) return false;
  modMain::SelectAllActiveControl();
  return true;
}
