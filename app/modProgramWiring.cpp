/*
 * Builds the table of factory functions through which the terminal window creates its work
 * stations, dialogs, downloads and QCL host. Calling Neighbours creates none of these objects; it
 * only fills in lambdas, and an object comes into being when the window calls its factory. The
 * VEXA entry nests a second table in the same way, so the station in turn creates its own children
 * on demand. The one piece of shared state is the log holder, which the caller fills after the
 * window has been constructed.
 */
#include "app/modProgramWiring.h"

#include "app/clsPyranceSystemDownloadAdapter.h"
#include "app/clsQclHostAdapter.h"
#include "app/clsVexaSoftwareDownloadAdapter.h"
#include "arvelle/frmArvelleWorkStation.h"
#include "charts/widgets/clsVexaScatterPlotWindow.h"
#include "charts/widgets/clsVexaStripChartWindow.h"
#include "datalog/widgets/clsVexaDataLoggingChild.h"
#include "downloads/clsTerminalDspDownload.h"
#include "pulsesmith/widgets/clsVexaPulseEdgePlotWindow.h"
#include "pulsesmith/widgets/clsVexaSmithChartWindow.h"
#include "pyrance/widgets/clsVexaPyranceWindow.h"
#include "scope/clsVexaScopeWindow.h"
#include "terminaltools/clsMacroButtons.h"
#include "terminaltools/frmAddMacroButtonHost.h"
#include "terminaltools/frmRecipeBuilderHost.h"
#include "terminaltools/options/frmTerminalOptions.h"
#include "vexastation/frmVexaWorkStation.h"
#include "zephrel/frmZephrelWorkStation.h"

namespace modProgramWiring {

clsTerminalNeighbours Neighbours(std::shared_ptr<ErrorLogPtr> sharedLog) {
  clsTerminalNeighbours neighbours;
  neighbours.CreateQclHost = [] { return std::make_unique<clsQclHostAdapter>(); };
  neighbours.CreateZephrelWorkStation = [] { return std::make_unique<frmZephrelWorkStation>(); };
  // The VEXA work station and its seven child windows.
  neighbours.CreateVexaWorkStation = [] {
    // The child table is built inside the lambda, so each station gets a set of its own and takes
    // it over by the move below.
    clsVexaStationChildren children;
    children.CreateDataLogging = [] { return std::make_unique<clsVexaDataLoggingChild>(); };
    children.CreatePyranceWorkStation = [] {
      auto pyrance = std::make_unique<clsVexaPyranceWindow>();
      // The download factory is set before the window is handed out, so whoever receives the
      // window finds it in place; the download itself is made only when that factory is called.
      pyrance->setSystemControllerDownloadFactory([] { return std::make_unique<clsPyranceSystemDownloadAdapter>(); });
      return pyrance;
    };
    children.CreateScope = [] { return std::make_unique<clsVexaScopeWindow>(); };
    children.CreateStripChart = [] { return std::make_unique<clsVexaStripChartWindow>(); };
    children.CreateScatterPlot = [] { return std::make_unique<clsVexaScatterPlotWindow>(); };
    children.CreatePulseEdgePlot = [] { return std::make_unique<clsVexaPulseEdgePlotWindow>(); };
    children.CreateSmithChart = [] { return std::make_unique<clsVexaSmithChartWindow>(); };
    children.CreateSoftwareDownload = [] { return std::make_unique<clsVexaSoftwareDownloadAdapter>(); };
    return std::make_unique<frmVexaWorkStation>(std::move(children));
  };
  neighbours.CreateArvelleWorkStation = [] { return std::make_unique<frmArvelleWorkStation>(); };
  // Made as a shared_ptr, unlike the other factories here, so more than one holder can keep the
  // object alive.
  neighbours.CreateMacroButtons = [] { return std::make_shared<clsMacroButtons>(); };
  neighbours.CreateDspDownload = [] { return std::make_unique<clsTerminalDspDownload>(); };
  neighbours.CreateRecipeBuilder = [] { return std::make_unique<frmRecipeBuilderHost>(); };
  neighbours.CreateAddMacroButton = [] { return std::make_unique<frmAddMacroButtonHost>(); };
  // The lambda captures the holder and not the log inside it, because the log does not exist yet
  // when this line runs. In main the holder starts empty, the window is built from this table, its
  // log is then put into the holder, and a dialog created in Form_Load finds it there.
  neighbours.CreateTerminalOptions = [sharedLog] {
    auto o = std::make_unique<frmTerminalOptions>();
    // With the holder still empty the dialog is returned without a log having been set.
    if (*sharedLog) o->setErrorLogObj(*sharedLog);
    return o;
  };
  return neighbours;
}

}  // namespace modProgramWiring
