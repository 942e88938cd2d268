// Recipe steps per second: a recipe of 10 000 byte steps played by the
// runner over the serial channel into a pseudo-terminal, with every status
// update delivered, against the 1000 steps a second of the 1 ms tick (one
// step a tick). The target is at least 0.8 of that; the real pace is the
// platform's timer granularity.
//
// Usage: tessaline_bench recipe_runner [steps, default 10000]
// Run from a Release build.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "terminaltools/clsRecipeModel.h"
#include "terminaltools/clsRecipeRunner.h"
#include "tests/support/PtyPair.h"

namespace {
constexpr int SerialPortNumber = 9;
constexpr double TickStepsPerSecond = 1000.0;
}  // namespace

int BenchRecipeRunner(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int steps = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;

  PtyPair pty;
  if (!pty.isValid()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  pty.holdSlaveOpen();
  modSerialDevices::SetDeviceOverride(SerialPortNumber, pty.slavePath());
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsMsCommPort port;
  port.setErrorLogObj(log);
  port.setPort(SerialPortNumber);
  port.setPortOpen(true);
  if (!port.PortOpen()) {
    std::fprintf(stderr, "the serial channel did not open: %s\n", qPrintable(log->GetErrorLog()));
    return 1;
  }

  clsRecipeModel model;
  for (int i = 0; i < steps; ++i) model.AddByteStep(QString::number(i % 256, 16), true);
  clsRecipeRunner runner(&model);
  runner.setIOChannelObj(&port);

  qint64 received = 0;
  QSocketNotifier reader(pty.masterFd(), QSocketNotifier::Read);
  QObject::connect(&reader, &QSocketNotifier::activated, [&] {
    char buf[4096];
    const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
    if (n > 0) received += n;
  });
  qint64 statuses = 0;
  QObject::connect(&runner, &clsRecipeRunner::RecipeStatusUpdated, [&](const QString&) { ++statuses; });
  QElapsedTimer t;
  qint64 runNs = 0;
  QObject::connect(&runner, &clsRecipeRunner::RecipeStopped, &app, [&] {
    runNs = t.nsecsElapsed();
    // Let the last bytes through the pty.
    QElapsedTimer drain;
    drain.start();
    while (received < steps && drain.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    app.quit();
  }, Qt::QueuedConnection);

  t.start();
  runner.Run();
  app.exec();
  const double seconds = runNs / 1e9;
  const double perSecond = steps / seconds;
  std::printf("byte steps: %d, received bytes: %lld, status updates: %lld\n", steps, received, statuses);
  std::printf("elapsed: %.3f s, steps per second: %.1f (%.2f of the 1 ms tick's %.0f; target 0.80)\n", seconds,
              perSecond, perSecond / TickStepsPerSecond, TickStepsPerSecond);
  port.setPortOpen(false);
  std::printf("target: %s\n", perSecond >= 0.8 * TickStepsPerSecond ? "met" : "NOT met");
  // A figure below the target is reported, not failed: the short run under
  // CTest checks that every byte went through.
  return received == steps ? 0 : 1;
}
