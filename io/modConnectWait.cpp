#include "io/IConnectWait.h"
#include "io/clsConnectWaitWindow.h"
#include "io/clsEventLoopWait.h"

#include <QApplication>

namespace {
modConnectWait::Factory& Installed() {
  static modConnectWait::Factory f;
  return f;
}
}  // namespace

namespace modConnectWait {
IConnectWait* Create() {
  if (Installed()) return Installed()();
  // Without a widget application there is no window to show.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return new clsConnectWaitWindow();
  return new clsEventLoopWait();
}
void SetFactory(Factory factory) { Installed() = std::move(factory); }
}  // namespace modConnectWait
