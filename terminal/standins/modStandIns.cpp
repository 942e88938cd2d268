#include "terminal/standins/modStandIns.h"

#include "terminal/standins/clsQclHostStandIn.h"
#include "terminal/standins/clsZephrelWorkStationStandIn.h"

namespace modStandIns {
clsTerminalNeighbours MakeNeighbours() {
  clsTerminalNeighbours n;
  n.CreateZephrelWorkStation = [] { return std::make_unique<clsZephrelWorkStationStandIn>(); };
  n.CreateQclHost = [] { return std::make_unique<clsQclHostStandIn>(); };
  return n;
}
}  // namespace modStandIns
