// The VEXA work station's read-back loop against the simulated unit
// (tests/peers/vexa_unit.py --chart-table --chart-formula) over loopback
// TCP, with the program's own strip chart, scatter plot, pulse-edge plot
// and Smith chart fed every list: list cycles per second with the scatter
// plot, the pulse-edge plot and the Smith chart shown, next to the same
// loop with them hidden. Target: shown / hidden at least 0.9 (the views
// cost the loop at most a tenth of its rate). The two states take turns,
// so a change of the machine's load touches both.
//
//   tessaline_bench vexa_charts [seconds per measurement, default 3] [rounds, default 3]
//                     [views shown: any of s (scatter), p (pulse edge), m
//                     (Smith), t (strip chart); default spm]
//
// Run from a Release build; it works in a temporary home (settings and
// data folder) and draws on the offscreen platform unless a display is set.
//
// Figures from a Release build on a shared machine under a load of about 11
// on 8 cores (Dec 2026), 3 rounds of 3 s: hidden 520 lists/s, the three
// views shown 549 lists/s, ratio 1.05 (all four views shown: 494 and 503,
// 1.02). Before the plot canvas capped its repaints at one per 40 ms the
// same run gave 529 and 362 lists/s, ratio 0.68: each list repainted every
// shown view (the Smith chart alone cost a quarter of the loop).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "protocols/clsVexaHost.h"
#include "tests/protocols/PeerChannel.h"
#include "tests/support/PeerProcess.h"
#include "tests/vexastation/VexaChartsFixture.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/frmVexaWorkStation.h"

int BenchVexaCharts(int argc, char** argv) {
  QTemporaryDir home;
  VexaChartsFixture::BenchEnvironment(home.path(), TESSALINE_SOURCE_DIR "/tests/peers");
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const QString which = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("spm");

  if (!VexaChartsFixture::WriteListFiles(modMain::GetDataFolder())) return std::puts("list files not written"), 1;
  PeerProcess unit;
  const QString first = unit.startPython(QStringLiteral("vexa_unit.py"), {"--tcp", "--chart-table", "--chart-formula"});
  std::unique_ptr<clsChannelBase> channel = ChannelToPeer(QStringLiteral("tcp"), first, 0);
  if (!channel) return std::printf("unit did not start: %s\n", qPrintable(first)), 1;
  auto log = std::make_shared<clsErrorLog>();
  frmVexaWorkStation station(VexaChartsFixture::ProgramChildren());
  station.AsWorkStation().setErrorLogObj(log);
  channel->setPortOpen(true);
  station.AsWorkStation().Load();
  QObject::connect(channel.get(), &IIOChannel::DataAvailable, &station, &IVexaWorkStation::RunVexaHost);
  station.AsWorkStation().setIOChannelObj(channel.get());
  station.AsWorkStation().Connect(nullptr);
  long cycles = 0;
  QObject::connect(station.objVexaHost(), &clsVexaHost::GetListFinished, &station,
                   [&](bool ok, qint16 list, qint16, const QByteArray&) { cycles += ok && list == 0; });
  if (!QTest::qWaitFor([&] { return cycles > 10; }, 60000))
    return std::printf("not polling: %s\n", qPrintable(log->GetErrorLog())), 1;

  QList<QWidget*> views;
  for (auto [letter, child] : {std::pair{'s', frmVexaWorkStation::ScatterPlot}, std::pair{'p', frmVexaWorkStation::PulseEdgePlot},
                               std::pair{'m', frmVexaWorkStation::SmithChart}, std::pair{'t', frmVexaWorkStation::StripChart}})
    if (which.contains(QLatin1Char(letter))) views << station.Child(child)->Window();
  // The program's own event loop (QTest::qWait sleeps between its rounds).
  auto run = [](int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  };
  auto measure = [&](bool shown) {
    for (QWidget* w : views) w->setVisible(shown);
    run(300);  // the first paint of a shown view is not the steady state
    const long from = cycles;
    QElapsedTimer t;
    t.start();
    run(int(seconds * 1000));
    return double(cycles - from) / (double(t.nsecsElapsed()) / 1e9);
  };
  double hidden = 0, shown = 0;
  for (int r = 0; r < rounds; ++r) {
    const double h = measure(false), s = measure(true);
    std::printf("round %d: hidden %.1f lists/s, shown %.1f lists/s, ratio %.3f\n", r + 1, h, s, s / h);
    hidden += h;
    shown += s;
  }
  std::printf("mean: hidden %.1f lists/s, shown %.1f lists/s, ratio %.3f (target at least 0.9)\n", hidden / rounds,
              shown / rounds, shown / hidden);
  station.AsWorkStation().Unload();
  channel->setPortOpen(false);
  return 0;
}
