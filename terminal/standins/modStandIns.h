#pragma once
// The terminal's neighbours as stand-ins, for the parts of the program
// that are not built yet.
#include "terminal/clsTerminalNeighbours.h"

namespace modStandIns {
clsTerminalNeighbours MakeNeighbours();
}  // namespace modStandIns
