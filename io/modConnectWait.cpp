#include "io/IConnectWait.h"
#include "io/clsEventLoopWait.h"

namespace {
modConnectWait::Factory& Installed() {
  static modConnectWait::Factory f;
  return f;
}
}  // namespace

namespace modConnectWait {
IConnectWait* Create() {
  if (Installed()) return Installed()();
  return new clsEventLoopWait();
}
void SetFactory(Factory factory) { Installed() = std::move(factory); }
}  // namespace modConnectWait
