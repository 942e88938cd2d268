/*
 * Reports to a test, through its signals, when the window becomes active and when the user closes
 * it.
 */
#include "tests/fakes/clsFakeWindow.h"

#include "common/modProgram.h"

#include <QCloseEvent>
#include <QLabel>

clsFakeWindow::clsFakeWindow(const QString& name, QWidget* parent) : QMainWindow(parent) {
  setObjectName(name);
  setWindowTitle(modProgram::Caption(name));
  auto* label = new QLabel(name + QStringLiteral(" (test double)"), this);
  label->setAlignment(Qt::AlignCenter);
  setCentralWidget(label);
  resize(480, 240);
}

void clsFakeWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The event also comes when the window loses activation, hence the second check.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) emit Activated();
}

void clsFakeWindow::closeEvent(QCloseEvent* event) {
  // Spontaneous events come from the window system; a close() from code is accepted and raises no
  // Closing.
  if (event->spontaneous()) {
    event->ignore();
    hide();
    emit Closing();
    return;
  }
  event->accept();
}
