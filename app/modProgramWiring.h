#pragma once
// The terminal window's neighbours as the program wires them: the real work
// stations with their child windows, dialogs, downloads and engines. The
// program and the window-audit test build their windows from this one place.
#include "common/clsErrorLog.h"
#include "terminal/frmTerminal.h"

#include <memory>

namespace modProgramWiring {

// The options dialog is created during the window's load and logs to the
// window's log, which exists by then: the caller puts the window's log into
// sharedLog once the window is made.
clsTerminalNeighbours Neighbours(std::shared_ptr<ErrorLogPtr> sharedLog);

}  // namespace modProgramWiring
