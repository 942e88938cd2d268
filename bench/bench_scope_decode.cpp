// The scope file reader on a 100000-point, 8-channel capture (3.2 MB of
// samples), made by the fixture writer tests/peers/sbf_file.py:
//   - the decode core's rate, ticks run back to back;
//   - the work of one tick (301 points), mean and worst;
//   - the load driven by the real 1 ms timer against the cadence limit
//     (one 301-point tick per millisecond);
//   - the CSV export rate into a file;
//   - the scope's plot tick: 1001 points on three graph pictures and the
//     Smith chart, red and rainbow traces, lines on, mean and worst.
//
// Usage: tessaline_bench scope_decode [rounds, default 5]
// Run from a Release build; the writer is found through TESSALINE_PEERS or
// the source tree this binary was built from.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <vector>

#include "charts/widgets/clsPlotCanvas.h"
#include "scope/core/clsSbfReader.h"
#include "scope/core/clsScopeCsvExport.h"
#include "scope/core/clsScopeView.h"

namespace {

constexpr int Points = 100000;
constexpr int Channels = 8;

QString PeersDir() {
  const QString env = qEnvironmentVariable("TESSALINE_PEERS");
  return env.isEmpty() ? QStringLiteral(TESSALINE_SOURCE_DIR "/tests/peers") : env;
}

QByteArray MakeCapture(const QString& path) {
  QJsonArray columns{QStringLiteral("Time(s)")}, formats{QStringLiteral("%lu")};
  const char* names[Channels] = {"Forward Power", "Reverse Power", "Frequency", "Gamma Real",
                                 "Gamma Imag",    "Phase",         "Current",   "Voltage"};
  const char* kinds[Channels] = {"%f", "%f", "%lu", "%f", "%f", "%ld", "%lx", "%f"};
  for (int i = 0; i < Channels; ++i) {
    columns.append(QString::fromLatin1(names[i]));
    formats.append(QString::fromLatin1(kinds[i]));
  }
  const QJsonObject spec{{"points", Points}, {"columns", columns}, {"formats", formats},
                         {"trigger", "-0.002"}, {"period", "0.0000001"}};
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {PeersDir() + QStringLiteral("/sbf_file.py"), QStringLiteral("write"), path,
            QString::fromUtf8(QJsonDocument(spec).toJson(QJsonDocument::Compact))});
  if (!py.waitForFinished(300000) || py.exitCode() != 0) {
    std::fprintf(stderr, "sbf_file.py failed: %s\n", py.readAllStandardError().constData());
    return {};
  }
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The CPU time of this thread: a tick preempted by another process on a
// shared machine shows in wall time but not here.
double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

}  // namespace

int BenchScopeDecode(int argc, char** argv) {
  // The plot pictures need a GUI platform, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QTemporaryDir dir;
  const QByteArray file = MakeCapture(dir.filePath(QStringLiteral("bench.sbf")));
  if (file.isEmpty()) return 1;
  const qsizetype samples = file.size() - (file.indexOf("</scope-binary-file-header>\r\n") + 29);
  std::printf("capture: %d points, %d channels, %lld sample bytes\n", Points, Channels, (long long)samples);

  clsSbfReader r;
  // Decode core, ticks back to back; per-tick times as they come.
  double bestRate = 0, meanTickUs = 0, worstTickUs = 0;
  long long ticks = 0;
  std::vector<double> tickUs;
  double worstCpuUs = 0;
  for (int k = 0; k < rounds; ++k) {
    if (!r.SetAndParseFile(QStringLiteral("bench.sbf"), file)) return 1;
    QElapsedTimer all, one;
    all.start();
    qint64 sumNs = 0;
    while (r.Loading()) {
      const double cpu0 = ThreadCpuUs();
      one.start();
      r.Tick();
      const qint64 ns = one.nsecsElapsed();
      worstCpuUs = std::max(worstCpuUs, ThreadCpuUs() - cpu0);
      sumNs += ns;
      worstTickUs = std::max(worstTickUs, ns / 1000.0);
      tickUs.push_back(ns / 1000.0);
      ++ticks;
    }
    const double secs = all.nsecsElapsed() / 1e9;
    if (!r.Success()) return 1;
    bestRate = std::max(bestRate, samples / secs / 1e6);
    meanTickUs += sumNs / 1000.0;
  }
  meanTickUs /= ticks;
  std::printf("decode core: %.1f MB/s (best of %d; target >= 100)\n", bestRate, rounds);
  std::sort(tickUs.begin(), tickUs.end());
  const long long over = std::count_if(tickUs.begin(), tickUs.end(), [](double us) { return us >= 1000; });
  std::printf("tick work: mean %.1f us, 99th percentile %.1f us, worst %.1f us over %lld ticks; %lld at 1 ms or more "
              "(target: every tick < 1000 us; on a shared machine a preempted tick counts too)\n",
              meanTickUs, tickUs[size_t(tickUs.size() * 0.99)], worstTickUs, ticks, over);
  std::printf("tick work in CPU time: worst %.1f us\n", worstCpuUs);

  // The load on the real 1 ms timer, against one tick a millisecond.
  const int tickCount = (Points + clsSbfReader::PointsPerTick - 1) / clsSbfReader::PointsPerTick;
  const double cadenceMs = tickCount * double(clsSbfReader::TickIntervalMs);
  double bestLoadMs = 1e300;
  for (int k = 0; k < rounds; ++k) {
    QEventLoop loop;
    QObject::connect(&r, &clsSbfReader::DoneLoading, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    if (!r.SetAndParseFile(QStringLiteral("bench.sbf"), file)) return 1;
    loop.exec();
    bestLoadMs = std::min(bestLoadMs, t.nsecsElapsed() / 1e6);
    if (!r.Success()) return 1;
  }
  std::printf("timer-driven load: %.1f ms against the cadence limit of %.0f ms (%d ticks); ratio %.2f (target <= 2)\n",
              bestLoadMs, cadenceMs, tickCount, bestLoadMs / cadenceMs);

  // CSV export into a file, with the writer's yields doing nothing.
  double bestCsv = 0;
  qint64 csvBytes = 0;
  for (int k = 0; k < rounds; ++k) {
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    QElapsedTimer t;
    t.start();
    clsScopeCsvExport job(r, path);
    ExportResult e = job.Start({});
    while (e == ExportResult::Running) e = job.Step([] { return false; });
    if (e != ExportResult::Complete) {
      std::fprintf(stderr, "CSV failed: %s\n", qPrintable(job.Fault()));
      return 1;
    }
    const double secs = t.nsecsElapsed() / 1e9;
    csvBytes = QFile(path).size();
    bestCsv = std::max(bestCsv, csvBytes / secs / 1e6);
  }
  std::printf("CSV export: %.1f MB/s of %lld bytes (best of %d; target >= 20)\n", bestCsv, (long long)csvBytes, rounds);

  // The plot tick: three graph pictures of the scope's default size, both
  // traces on each, lines on, the Smith chart too; the window spans the
  // whole capture so every tick draws its full 1001 points.
  std::array<clsPlotCanvas, 3> graphs;
  clsPlotCanvas smith;
  for (auto& g : graphs) g.SetPictureSize(QSize(840, 350));
  smith.SetPictureSize(QSize(177, 177));
  clsScopeView view(r);
  view.SetSurfaces({&graphs[0], &graphs[1], &graphs[2]}, &smith);
  view.SetDrawOptions(4, true, 2, true);
  view.SetRainbowColours(modScopeColours::RainbowColours(0));
  view.setZoomIndex(22);
  view.SetTimeWindow(r.Min(0));
  for (int g = 0; g < 3; ++g) view.FitYAxis(g, QStringLiteral("Reverse Power"), QStringLiteral("Forward Power"), true);
  std::vector<double> plotUs;
  double plotWorstCpuUs = 0;
  for (int k = 0; k < rounds; ++k) {
    view.PlotScopeData();
    bool again = true;
    while (again) {
      const double cpu0 = ThreadCpuUs();
      QElapsedTimer one;
      one.start();
      again = view.PlotTick();
      plotUs.push_back(one.nsecsElapsed() / 1000.0);
      plotWorstCpuUs = std::max(plotWorstCpuUs, ThreadCpuUs() - cpu0);
    }
  }
  double plotMean = 0;
  for (double us : plotUs) plotMean += us;
  plotMean /= double(plotUs.size());
  std::sort(plotUs.begin(), plotUs.end());
  std::printf("plot tick (1001 points, 3 graphs, 2 traces, lines, Smith): mean %.1f us, 99th percentile %.1f us, "
              "worst %.1f us (CPU %.1f us) over %zu ticks (target: worst < 5000 us)\n",
              plotMean, plotUs[size_t(plotUs.size() * 0.99)], plotUs.back(), plotWorstCpuUs, plotUs.size());
  return 0;
}
