#pragma once
// The strip chart, scatter plot, pulse-edge plot and Smith chart as the
// VEXA work station feeds them: besides what every child offers, the item
// lists it loads and the values its read-back dispatch appends. Members
// added here keep a body that does nothing, so a test double need only
// override what it watches.
#include "vexastation/IVexaChildWindow.h"

class IVexaStripChartWindow : public IVexaChildWindow {};
class IVexaScatterPlotWindow : public IVexaChildWindow {};
class IVexaPulseEdgePlotWindow : public IVexaChildWindow {};
class IVexaSmithChartWindow : public IVexaChildWindow {};
