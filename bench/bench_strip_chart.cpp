// Speed of the strip chart's drawing road with five full rings (99999
// points each), into a 1000 x 600 backing image, dots of 2 pixels joined by
// lines:
//   - appends per second, spread round the five axes, each a dot and a line
//     (a unit answering 1000 lists a second with five charted items needs
//     5000; the target is 20 times that, 100000);
//   - full replots per second of the five rings through the planner, with
//     the longest single tick (targets: a replot within 1 s, no tick over
//     5 ms).
//   - the full export of the five rings as a data file, comma-separated and
//     as text, through the save command with its wait window (target:
//     100000 rows a second).
// The stopwatch is a counter moved 1 ms per point. The values are a slow
// wave with noise; the appends page the time window as a scrolling chart
// does, and the replot's window covers every point still in the rings, so
// each replot draws all 499995 points.
//
//   tessaline_bench strip_chart [appends] [replots]
//
// Figures from a Release build on a shared, busy machine (Dec 2026, two
// runs): 1.2 and 1.7 million appends/s; a full five-ring replot in 0.22 and
// 0.25 s (1005 ticks), the longest tick 1.7 and 4.4 ms, 99 % of ticks
// under 0.5 ms. The export of the five full rings: 161000 rows/s as CSV
// (14.3 MB), 127000 rows/s as text (45.8 MB).
#include "charts/clsStripChartModel.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "charts/clsStripChartExport.h"
#include "charts/widgets/clsChartFileCommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
class clsStepStopwatch final : public IStopwatch {
 public:
  void StartTimer() override { m_reading = 0; }
  // Each reading is 1 ms on from the last.
  double ElapsedTime() const override { return (m_reading += 0.001); }

 private:
  mutable double m_reading = 0;
};
}  // namespace

int BenchStripChart(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long appends = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int replots = argc > 2 ? std::atoi(argv[2]) : 5;

  clsStripChartModel model(std::make_unique<clsStepStopwatch>());
  clsPlotCanvas canvas;
  canvas.SetPictureSize(QSize(1000, 600));
  model.SetSurface(&canvas);
  model.LoadList({"a", "b", "c", "d", "e", ""}, QList<bool>(6, false), QList<bool>(6, false));
  model.intPointSize = 2;
  for (int i = 0; i < clsStripChartModel::AxisCount; ++i) {
    model.SetAxisTicked(i, true);
    model.Axis(i).boolYDrawLines = true;
    model.Axis(i).sngYOrigin = -1.2f;
    model.Axis(i).sngYEnd = 1.2f;
  }

  // Fill the rings.
  // A slow wave with noise on it, as a read-back value looks.
  auto value = [](long n) {
    return float(0.8 * std::sin(double(n) * 6.283185307 / 20000.0) + double((n * 37) % 21 - 10) / 100.0);
  };
  model.sngXEnd = 60.0f;  // a scrolling minute: the appends page it on
  long n = 0;
  for (; n < 5L * (StripAxisRing::SlotCount - 1); ++n) model.AppendSinglePoint(int(n % 5), value(n));
  for (int i = 0; i < clsStripChartModel::AxisCount; ++i)
    if (model.Ring(i).Count() != StripAxisRing::SlotCount - 1) std::fprintf(stderr, "ring %d not full\n", i);

  QElapsedTimer t;
  t.start();
  for (long k = 0; k < appends; ++k, ++n) model.AppendSinglePoint(int(n % 5), value(n));
  const double appendSeconds = double(t.nsecsElapsed()) / 1e9;
  std::printf("appends: %ld in %.3f s = %.0f appends/s (full rings, dot + line each)\n", appends, appendSeconds,
              double(appends) / appendSeconds);

  // The window over all points still in the rings.
  model.sngXOrigin = model.Ring(0).sngX(model.Ring(0).lngFirst());
  model.sngXEnd = model.sngNewestTime();

  // Replots driven tick by tick as the 1 ms timer would, without its waits.
  clsReplotPlanner& planner = model.Planner();
  canvas.AttachPlanner(nullptr);
  std::vector<double> tickMs;
  double totalDraw = 0;
  long ticks = 0;
  for (int r = 0; r < replots; ++r) {
    QElapsedTimer whole;
    whole.start();
    model.Replot();
    while (planner.Armed()) {
      QElapsedTimer tick;
      tick.start();
      planner.Tick();
      tickMs.push_back(double(tick.nsecsElapsed()) / 1e6);
      ++ticks;
    }
    totalDraw += double(whole.nsecsElapsed()) / 1e9;
  }
  std::sort(tickMs.begin(), tickMs.end());
  const double worstTick = tickMs.empty() ? 0 : tickMs.back();
  const double p99 = tickMs.empty() ? 0 : tickMs[size_t(double(tickMs.size() - 1) * 0.99)];
  std::printf("replots: %d of 5 x %d points in %.3f s = %.2f replots/s, %.3f s each, %ld ticks each, "
              "longest tick %.3f ms, 99th percentile %.3f ms\n",
              replots, StripAxisRing::SlotCount - 1, totalDraw, double(replots) / totalDraw, totalDraw / replots,
              ticks / std::max(replots, 1), worstTick, p99);

  // The export, written as the Save command writes it.
  QWidget window;
  clsChartFileCommands commands(
      ChartFileTexts::StripChart(),
      [&model](const QString& path, bool csv) {
        return clsStripChartExport::MakeJob(clsStripChartExport::TakeSnapshot(model), path, csv);
      },
      &window);
  QTemporaryDir dir;
  for (const bool csv : {true, false}) {
    const QString path = dir.filePath(csv ? QStringLiteral("bench.csv") : QStringLiteral("bench.txt"));
    QElapsedTimer e;
    e.start();
    commands.WriteGraphToCsvTxt(path, csv);
    const double s = double(e.nsecsElapsed()) / 1e9;
    const int rows = StripAxisRing::SlotCount - 1;
    std::printf("export (%s): %d rows of 5 axes, %.1f MB in %.3f s = %.0f rows/s, %d slices between the window's events\n",
                csv ? "csv" : "text", rows, double(QFileInfo(path).size()) / 1e6, s, double(rows) / s,
                commands.Slices());
  }
  return 0;
}
