/*
 * Builds a set of terminal neighbours, assigning only the CreateQclHost factory.
 */
#include "terminal/standins/modStandIns.h"

#include "terminal/standins/clsQclHostStandIn.h"

namespace modStandIns {
clsTerminalNeighbours MakeNeighbours() {
  clsTerminalNeighbours n;
  // Runs later, capturing nothing; each call makes a new host.
  n.CreateQclHost = [] { return std::make_unique<clsQclHostStandIn>(); };
  return n;
}
}  // namespace modStandIns
