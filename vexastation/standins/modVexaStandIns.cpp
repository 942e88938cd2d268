#include "vexastation/standins/modVexaStandIns.h"

#include "vexastation/standins/clsPyranceStandIn.h"

namespace modVexaStandIns {
clsVexaStationChildren MakeChildren(clsVexaStandInJournal j) {
  clsVexaStationChildren c;
  auto plain = [j](const char* name) {
    return [j, name]() -> std::unique_ptr<IVexaChildWindow> {
      return std::make_unique<clsVexaChildStandIn<>>(QLatin1String(name), j);
    };
  };
  c.CreatePyranceWorkStation = [j] { return std::make_unique<clsPyranceStandIn>(j); };
  c.CreateStripChart = plain("StripChart");
  c.CreateScatterPlot = plain("ScatterPlot");
  c.CreatePulseEdgePlot = plain("PulseEdgePlot");
  c.CreateSmithChart = plain("SmithChart");
  c.CreateDataLogging = plain("DataLogging");
  return c;
}
}  // namespace modVexaStandIns
