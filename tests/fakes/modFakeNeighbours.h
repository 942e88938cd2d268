#pragma once
// The terminal window's neighbours for its tests: only the QCL host is
// given (a fake); a test fills in the others it needs.
#include "terminal/clsTerminalNeighbours.h"

namespace modFakeNeighbours {
clsTerminalNeighbours MakeNeighbours();
}  // namespace modFakeNeighbours
