// Speed of the X-Y plots' drawing road, for the scatter and the pulse-edge
// configuration, with five shown series whose rings are full (99999 points
// each), DrawLines and AutoFit on, into a 1000 x 600 backing image:
//   - appends per second spread round the five series, each a dot and a
//     line (target: at least 50000; the read-back loop at 115200 baud feeds
//     a few thousand at most);
//   - full replots of 5 x 99999 points driven tick by tick, with the
//     longest tick (target: none above 5 ms) and the points drawn per
//     second of tick time (target: at least 1000000).
//
//   - the data file of the five full series, comma-separated and text, in
//     the window's slices (target: a full 99999-row file in under 2 s).
//
//   tessaline_bench xy_plot [appends] [replots]
//
// Figures from a Release build on a shared, busy machine (Dec 2026):
// scatter 86000 appends/s, pulse-edge 77000 appends/s; full replots of
// 499995 points in about 500 ticks, the longest tick 1.4 ms (99 % under
// 1 ms), 2.2 and 1.8 million points per second of tick time. Data file of
// five full series (99999 rows): scatter CSV 0.80 s (125000 rows/s), text
// 0.96 s (105000 rows/s); pulse-edge CSV 0.46 s, text 0.67 s; the snapshot
// takes about 50 ms of that.
#include "charts/clsXYPlotExport.h"
#include "charts/clsXYPlotModel.h"
#include "common/modMain.h"
#include "charts/widgets/clsPlotCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
class clsStepStopwatch final : public IStopwatch {
 public:
  void StartTimer() override { m_reading = 0; }
  double ElapsedTime() const override { return (m_reading += 0.001); }

 private:
  mutable double m_reading = 0;
};

void Run(const char* name, const XYPlotConfig& config, long appends, int replots) {
  clsPlotCanvas canvas;
  canvas.SetPictureSize(QSize(1000, 600));
  clsXYPlotModel model(config, canvas, std::make_unique<clsStepStopwatch>());
  model.SetPointSize(2);
  for (int n = 0; n < clsXYPlotModel::SeriesCount; ++n) {
    model.SetVisible(n, true);
    model.Series(n).DrawLines = true;
  }
  // A slow wave with noise on Y against a rising, repeating X.
  auto x = [](long k) { return float(double(k % 20000) * 1e-6); };
  auto y = [](long k) {
    return float(0.8 * std::sin(double(k) * 6.283185307 / 20000.0) + double((k * 37) % 21 - 10) / 100.0);
  };
  long k = 0;
  for (; k < 5L * (clsXYPlotModel::RingSlots - 1); ++k) model.AppendPoint(int(k % 5), x(k / 5), y(k));
  model.Planner().Stop();

  QElapsedTimer t;
  t.start();
  for (long i = 0; i < appends; ++i, ++k) model.AppendPoint(int(k % 5), x(k / 5), y(k));
  const double appendSeconds = double(t.nsecsElapsed()) / 1e9;
  model.Planner().Stop();
  std::printf("%s appends: %ld in %.3f s = %.0f appends/s (full rings, dot + line, auto-fit)\n", name, appends,
              appendSeconds, double(appends) / appendSeconds);

  std::vector<double> tickMs;
  double tickSeconds = 0;
  long points = 0;
  for (int r = 0; r < replots; ++r) {
    QElapsedTimer tick;
    tick.start();
    model.ReplotAll();  // the first slice is drawn at once
    double ms = double(tick.nsecsElapsed()) / 1e6;
    tickMs.push_back(ms);
    tickSeconds += ms / 1e3;
    while (model.Planner().Armed()) {
      tick.start();
      model.Planner().Tick();
      ms = double(tick.nsecsElapsed()) / 1e6;
      tickMs.push_back(ms);
      tickSeconds += ms / 1e3;
    }
    for (int n = 0; n < clsXYPlotModel::SeriesCount; ++n) points += model.Series(n).ring.Count();
  }
  std::sort(tickMs.begin(), tickMs.end());
  std::printf("%s replots: %d of %ld points, %zu ticks, longest tick %.3f ms, 99th percentile %.3f ms, "
              "%.0f points/s of tick time\n",
              name, replots, points / std::max(replots, 1), tickMs.size(), tickMs.back(),
              tickMs[size_t(double(tickMs.size() - 1) * 0.99)], double(points) / tickSeconds);

  // The data file of the five full series, comma-separated and aligned
  // text, written in the slices the window uses.
  const XYExportRules rules = config.boolSharedX ? XYExportRules::PulseEdge() : XYExportRules::Scatter();
  std::array<QString, 5> texts;
  texts.fill(QStringLiteral("Forward Power (W)"));
  QTemporaryDir dir;
  for (bool csv : {true, false}) {
    QElapsedTimer all;
    all.start();
    const clsXYPlotExport snap = clsXYPlotExport::TakeSnapshot(model, rules, texts, texts);
    const double snapMs = double(all.nsecsElapsed()) / 1e6;
    clsXYPlotExport::Job job(snap, dir.filePath(csv ? "bench.csv" : "bench.txt"), csv);
    auto r = job.Start(modMain::MakeFileHeader(rules.strFileKind, QString()));
    double longest = 0;
    while (r == clsXYPlotExport::Result::Running) {
      QElapsedTimer slice;
      slice.start();
      r = job.Step(20000, {});
      longest = std::max(longest, double(slice.nsecsElapsed()) / 1e6);
    }
    const double seconds = double(all.nsecsElapsed()) / 1e9;
    std::printf("%s %s file: %d rows of 5 series in %.3f s (snapshot %.1f ms) = %.0f rows/s, longest slice of "
                "20000 positions %.2f ms%s\n",
                name, csv ? "CSV" : "text", snap.RowCount(), seconds, snapMs, double(snap.RowCount()) / seconds,
                longest, r == clsXYPlotExport::Result::Complete ? "" : " (FAILED)");
  }
}
}  // namespace

int BenchXyPlot(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long appends = argc > 1 ? std::atol(argv[1]) : 500000;
  const int replots = argc > 2 ? std::atoi(argv[2]) : 3;
  Run("scatter", XYPlotConfig::Scatter(), appends, replots);
  Run("pulse-edge", XYPlotConfig::PulseEdge(), appends, replots);
  return 0;
}
