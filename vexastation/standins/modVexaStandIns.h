#pragma once
// The VEXA work station's children as stand-ins, for the windows that are
// not built yet (the scope and the four charts are built: their creators
// stay empty here). All of them write into one journal when given.
#include "vexastation/clsVexaStationChildren.h"
#include "vexastation/standins/clsVexaChildStandIn.h"

namespace modVexaStandIns {
clsVexaStationChildren MakeChildren(clsVexaStandInJournal journal = nullptr);
}  // namespace modVexaStandIns
