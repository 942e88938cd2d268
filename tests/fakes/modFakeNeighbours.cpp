/*
 * Returns the neighbours by value, with a CreateQclHost that makes a fresh fake host at each call.
 */
#include "tests/fakes/modFakeNeighbours.h"

#include "tests/fakes/clsQclHostFake.h"

namespace modFakeNeighbours {
clsTerminalNeighbours MakeNeighbours() {
  clsTerminalNeighbours n;
  n.CreateQclHost = [] { return std::make_unique<clsQclHostFake>(); };
  return n;
}
}  // namespace modFakeNeighbours
