// The Smith chart's data file: rows per second for four full channels
// (100000 rows of 36 fields), snapshot, formatting and the write through
// the save-file writer included, in steps of 64 rows as the window drives
// it. Target: 100000 rows in under two seconds.
//
// Figures from a Release build on a shared, busy machine (Dec 2026): four
// full channels, 100000 rows (53 MB) in 1.24 s, 81 000 rows/s; before the
// time-of-day text was kept per second, 2.1 s.
//
//   tessaline_bench smith_csv [folder] [points a channel]   (the file goes to the folder, default /tmp;
//                                                        the channels full by default)
#include "common/modMain.h"
#include "pulsesmith/clsSmithChartStore.h"
#include "pulsesmith/clsSmithCsvExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

int BenchSmithCsv(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
  const int points = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, modSmith::MaxPoints + 10) : modSmith::MaxPoints + 10;
  const QString path = folder + QStringLiteral("/bench_smith_csv.csv");
  clsSmithChartStore store;
  store.StartStopwatch();
  for (int i = 0; i < points; ++i)
    for (qint16 ch = 0; ch < 4; ++ch)
      store.AppendGammaPoint(ch, PolarNumber{0.05 + 0.9 * std::fabs(std::sin(0.001 * i + ch)), 0.0007 * i - 3.0});
  double best = 1e300;
  int rows = 0;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer t;
    t.start();
    clsSmithCsvExport x(store, {true, true, true, true});
    if (!x.Begin(path, modMain::MakeFileHeader(QString::fromLatin1(clsSmithCsvExport::FileKind), QString()))) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    ExportResult r;
    while ((r = x.WriteStep()) == ExportResult::Running) {
    }
    if (r != ExportResult::Complete) return 1;
    best = std::min(best, double(t.nsecsElapsed()) / 1e9);
    rows = x.RowTotal();
  }
  std::printf("four full channels: %d rows in %.3f s, %.0f rows/s, %lld bytes\n", rows, best, rows / best,
              (long long)QFileInfo(path).size());
  return 0;
}
