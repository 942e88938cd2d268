#include "app/modProgramWiring.h"
#include "common/clsTerminationRequest.h"
#include "common/clsWindowFrame.h"
#include "common/modLook.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "terminal/clsCommandLine.h"
#include "terminal/clsInstanceLock.h"
#include "terminal/frmTerminal.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(modProgram::ProgramTitle);
  modLook::InstallProgramStyle();
  // Every window opens whole on the screen it goes to.
  clsWindowFrame::PlaceEveryWindow();
  // The terminal window ends the program when its unload step has run,
  // whichever windows are still open or hidden.
  QApplication::setQuitOnLastWindowClosed(false);

  clsInstanceLock instance;
  const bool other = instance.Acquire();

  auto sharedLog = std::make_shared<ErrorLogPtr>();
  frmTerminal window(modProgramWiring::Neighbours(sharedLog));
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
