#pragma once
// Tells single clicks from double clicks by the system's double-click time:
// a Click starts the wait; a second Click within it raises DoubleClick; the
// wait running out raises SingleClick. Three quick clicks thus give
// DoubleClick, then SingleClick once the time has passed.
#include <QObject>

class clsXTimer;

class clsClickEvents : public QObject {
  Q_OBJECT
 public:
  explicit clsClickEvents(QObject* parent = nullptr);
  ~clsClickEvents() override;

  void Click();
  // The double-click time in milliseconds, read once at creation.
  int DoubleClickTime() const;

 signals:
  void SingleClick();
  void DoubleClick();

 public slots:
  void tmrDoubleClickTimer_Tick();

 private:
  clsXTimer* tmrDoubleClickTimer = nullptr;
};
