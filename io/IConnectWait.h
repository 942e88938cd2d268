#pragma once
// The modal wait a TCP connect runs in. Run() returns only after
// CloseWindow() (or the object's destruction); the message loop keeps
// running meanwhile. A user's Cancel (or the close box) raises Canceled,
// possibly more than once; the waiter decides what to do and closes.
//
// An object may be destroyed while its own Run() is on the stack (the
// program exits during a connect): Run() must then return without touching
// it.
#include <QObject>
#include <QString>
#include <functional>

class IConnectWait : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IConnectWait() override = default;
  virtual void Run(const QString& strStatus, const QString& strCaption) = 0;
  virtual void CloseWindow() = 0;
  virtual bool IsWaiting() const = 0;

 signals:
  void Canceled();
};

namespace modConnectWait {
using Factory = std::function<IConnectWait*()>;
// Makes the wait that the next connect uses (the program's wait window
// unless a factory was installed).
IConnectWait* Create();
// Tests install their own; an empty factory restores the default.
void SetFactory(Factory factory);
}  // namespace modConnectWait
