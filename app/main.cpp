#include "app/clsPyranceSystemDownloadAdapter.h"
#include "app/clsQclHostAdapter.h"
#include "app/clsVexaSoftwareDownloadAdapter.h"
#include "arvelle/frmArvelleWorkStation.h"
#include "charts/widgets/clsVexaScatterPlotWindow.h"
#include "charts/widgets/clsVexaStripChartWindow.h"
#include "common/clsTerminationRequest.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "datalog/widgets/clsVexaDataLoggingChild.h"
#include "downloads/clsTerminalDspDownload.h"
#include "pyrance/widgets/clsVexaPyranceWindow.h"
#include "pulsesmith/widgets/clsVexaPulseEdgePlotWindow.h"
#include "pulsesmith/widgets/clsVexaSmithChartWindow.h"
#include "scope/clsVexaScopeWindow.h"
#include "terminal/clsCommandLine.h"
#include "terminal/clsInstanceLock.h"
#include "terminal/frmTerminal.h"
#include "terminaltools/clsMacroButtons.h"
#include "terminaltools/frmAddMacroButtonHost.h"
#include "terminaltools/frmRecipeBuilderHost.h"
#include "terminaltools/options/frmTerminalOptions.h"
#include "vexastation/frmVexaWorkStation.h"
#include "zephrel/frmZephrelWorkStation.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(modProgram::ProgramTitle);
  // The terminal window ends the program when its unload step has run,
  // whichever windows are still open or hidden.
  QApplication::setQuitOnLastWindowClosed(false);

  clsInstanceLock instance;
  const bool other = instance.Acquire();

  clsTerminalNeighbours neighbours;
  neighbours.CreateQclHost = [] { return std::make_unique<clsQclHostAdapter>(); };
  neighbours.CreateZephrelWorkStation = [] { return std::make_unique<frmZephrelWorkStation>(); };
  // The VEXA work station and its seven child windows.
  neighbours.CreateVexaWorkStation = [] {
    clsVexaStationChildren children;
    children.CreateDataLogging = [] { return std::make_unique<clsVexaDataLoggingChild>(); };
    children.CreatePyranceWorkStation = [] {
      auto pyrance = std::make_unique<clsVexaPyranceWindow>();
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
  neighbours.CreateMacroButtons = [] { return std::make_shared<clsMacroButtons>(); };
  neighbours.CreateDspDownload = [] { return std::make_unique<clsTerminalDspDownload>(); };
  neighbours.CreateRecipeBuilder = [] { return std::make_unique<frmRecipeBuilderHost>(); };
  neighbours.CreateAddMacroButton = [] { return std::make_unique<frmAddMacroButtonHost>(); };
  // The options dialog is created during the window's load and logs to the
  // window's log, which exists by then.
  auto sharedLog = std::make_shared<ErrorLogPtr>();
  neighbours.CreateTerminalOptions = [sharedLog] {
    auto o = std::make_unique<frmTerminalOptions>();
    if (*sharedLog) o->setErrorLogObj(*sharedLog);
    return o;
  };
  frmTerminal window(std::move(neighbours));
  *sharedLog = window.ErrorLogObj();
  // A settings store that cannot be written shows in the debug log.
  modSettings::SetWriteFailureReport([log = window.ErrorLogObj()](const QString& line) { log->LogError(line); });
  QObject::connect(&window, &frmTerminal::UnloadFinished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  // A termination request from outside (SIGTERM, SIGINT, SIGHUP) runs the
  // Exit command, so the ports close in order as on the window's own close,
  // at any point: open boxes and wait windows are dismissed first.
  clsTerminationRequest termination;
  QObject::connect(&termination, &clsTerminationRequest::Requested, &window, &frmTerminal::mnuFileExit_Click);
  QObject::connect(&window, &frmTerminal::UnloadFinished, &termination, &clsTerminationRequest::ExitFinished);
  termination.WatchSignals();
  window.setOtherInstanceRunning(other);
  window.setCommandLine(clsCommandLine::ArgumentText(QCoreApplication::arguments()));
  window.Form_Load();
  // An exit that ran to its end inside the load (in a box's loop) leaves no
  // loop for the quit to end.
  if (window.Unloaded()) return 0;
  return QApplication::exec();
}
