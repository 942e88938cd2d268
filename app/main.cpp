#include "app/clsQclHostAdapter.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "terminal/clsCommandLine.h"
#include "terminal/clsInstanceLock.h"
#include "terminal/frmTerminal.h"
#include "terminal/standins/modStandIns.h"
#include "terminaltools/clsMacroButtons.h"
#include "terminaltools/options/frmTerminalOptions.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A termination request from outside (SIGTERM, SIGINT, SIGHUP) reaches the
// window's message loop through a socket pair and runs the Exit command, so
// the ports close in order as on the window's own close.
int g_signalFds[2] = {-1, -1};

void OnSignal(int) {
  const char c = 1;
  [[maybe_unused]] const auto n = ::write(g_signalFds[0], &c, 1);
}

void WatchTerminationSignals(frmTerminal& window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char c;
    [[maybe_unused]] const auto n = ::read(g_signalFds[1], &c, 1);
    window.mnuFileExit_Click();
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(modProgram::ProgramTitle);
  // The terminal window ends the program when its unload step has run,
  // whichever windows are still open or hidden.
  QApplication::setQuitOnLastWindowClosed(false);

  clsInstanceLock instance;
  const bool other = instance.Acquire();

  clsTerminalNeighbours neighbours = modStandIns::MakeNeighbours();
  neighbours.CreateQclHost = [] { return std::make_unique<clsQclHostAdapter>(); };
  neighbours.CreateMacroButtons = [] { return std::make_shared<clsMacroButtons>(); };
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
  WatchTerminationSignals(window);
  window.setOtherInstanceRunning(other);
  window.setCommandLine(clsCommandLine::ArgumentText(QCoreApplication::arguments()));
  window.Form_Load();
  if (window.Unloaded()) return 0;
  return QApplication::exec();
}
