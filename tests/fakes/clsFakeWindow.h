#pragma once
// A test double's window: a plain top-level window that says
// what it stands for, raises Activated when it becomes active and only
// hides when closed (raising Closing).
#include <QMainWindow>

class clsFakeWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit clsFakeWindow(const QString& strName, QWidget* parent = nullptr);

 signals:
  void Activated();
  void Closing();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};
