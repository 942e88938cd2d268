/*
 * Shows a centred notice and turns activation and closing into signals.
 */
#include "terminal/standins/clsStandInWindow.h"

#include "common/modProgram.h"

#include <QCloseEvent>
#include <QLabel>

clsStandInWindow::clsStandInWindow(const QString& name, QWidget* parent) : QMainWindow(parent) {
  setObjectName(name);
  setWindowTitle(modProgram::Caption(name));
  auto* label = new QLabel(name + QStringLiteral(" (not available in this build)"), this);
  label->setAlignment(Qt::AlignCenter);
  setCentralWidget(label);
  resize(480, 240);
}

void clsStandInWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // ActivationChange also arrives when the window loses activation, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) emit Activated();
}

void clsStandInWindow::closeEvent(QCloseEvent* event) {
  // Only a close from the window system hides and signals; close() called in code is accepted
  // without Closing.
  if (event->spontaneous()) {
    event->ignore();
    hide();
    emit Closing();
    return;
  }
  event->accept();
}
