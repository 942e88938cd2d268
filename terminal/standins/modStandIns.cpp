#include "terminal/standins/modStandIns.h"

#include "terminal/standins/clsArvelleWorkStationStandIn.h"
#include "terminal/standins/clsQclHostStandIn.h"

namespace modStandIns {
clsTerminalNeighbours MakeNeighbours() {
  clsTerminalNeighbours n;
  n.CreateArvelleWorkStation = [] { return std::make_unique<clsArvelleWorkStationStandIn>(); };
  n.CreateQclHost = [] { return std::make_unique<clsQclHostStandIn>(); };
  return n;
}
}  // namespace modStandIns
