/*
 * Keeps two plain pointers, neither owned, so an installed indicator must be taken out before it
 * is destroyed. With both null, calls land on an object that does nothing.
 */
#include "common/modWait.h"

namespace {
class clsNoWaitIndicator : public IWaitIndicator {
 public:
  void BeginWait() override {}
  void EndWait() override {}
};

IWaitIndicator* g_indicator = nullptr;
IWaitIndicator* g_default = nullptr;
}  // namespace

namespace modWait {
IWaitIndicator& Indicator() {
  static clsNoWaitIndicator none;
  if (g_indicator) return *g_indicator;
  return g_default ? *g_default : none;
}
void SetIndicator(IWaitIndicator* indicator) { g_indicator = indicator; }
void SetDefaultIndicator(IWaitIndicator* indicator) { g_default = indicator; }
}  // namespace modWait
