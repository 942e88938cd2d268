#pragma once
// The window of a stand-in neighbour: a plain top-level window that says
// what it stands for, raises Activated when it becomes active and only
// hides when closed (raising Closing).
#include <QMainWindow>

class clsStandInWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit clsStandInWindow(const QString& strName, QWidget* parent = nullptr);

 signals:
  void Activated();
  void Closing();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};
