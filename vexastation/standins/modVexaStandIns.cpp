#include "vexastation/standins/modVexaStandIns.h"

namespace modVexaStandIns {
clsVexaStationChildren MakeChildren(clsVexaStandInJournal j) {
  clsVexaStationChildren c;
  auto plain = [j]<typename Interface = IVexaChildWindow>(const char* name, Interface* = nullptr) {
    return [j, name]() -> std::unique_ptr<Interface> {
      return std::make_unique<clsVexaChildStandIn<Interface>>(QLatin1String(name), j);
    };
  };
  c.CreateStripChart = plain("StripChart", static_cast<IVexaStripChartWindow*>(nullptr));
  c.CreateScatterPlot = plain("ScatterPlot", static_cast<IVexaScatterPlotWindow*>(nullptr));
  c.CreatePulseEdgePlot = plain("PulseEdgePlot", static_cast<IVexaPulseEdgePlotWindow*>(nullptr));
  c.CreateSmithChart = plain("SmithChart", static_cast<IVexaSmithChartWindow*>(nullptr));
  return c;
}
}  // namespace modVexaStandIns
