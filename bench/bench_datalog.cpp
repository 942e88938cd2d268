// Records written per second by the logging engine: 20 ticked singles per
// record, as fast as possible, into a CSV and a fixed-width text log in a
// temporary folder. Every record pays its free-space query (statvfs) and
// its file-length query (fstat) and one write of its line, as in use.
//
//   tessaline_bench datalog [records]
//
// Target: at least 10 000 records/s, about 100 times what a 115200-baud
// VEXA link delivers for the same list.
//
// Figures from an -O2 build on a shared, busy machine (Dec 2026), 100 000
// records, log on the root file system: CSV 23 000 to 28 000 records/s
// (36 to 43 us a record), text 22 000 to 25 000 records/s (40 to 46 us).
// Most of a record is its write and its two queries; taking the wall
// clock once a line instead of once a value tripled the rate.
#include "tests/datalog/DataLogEngineFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

double Run(int extensionIndex, int records) {
  QTemporaryDir dir;
  FakeDataLogSettings s;
  clsDataLogEngine engine(s);
  s.Engine = &engine;
  s.Folder = dir.path();
  s.Date = s.Time = s.Relative = true;
  s.Descriptions.clear();
  for (int i = 0; i < 20; ++i) s.Descriptions << QStringLiteral("Read-back value %1").arg(i + 1);
  s.Checked = QVector<bool>(20, true);
  s.ExtensionIndex = extensionIndex;
  s.Separator = QStringLiteral(";");
  s.MaxKb = 1 << 30;
  engine.ApplyReset();
  engine.mnuFileStartDataLogging_Click();
  QElapsedTimer t;
  t.start();
  for (int r = 0; r < records; ++r)
    for (int i = 0; i < 20; ++i) engine.LogSingleValue(i, float(r) * 0.001f + float(i));
  const qint64 ns = t.nsecsElapsed();
  const qint64 bytes = QFileInfo(engine.LogFileName()).size();
  engine.mnuFileStopDataLogging_Click();
  const double rate = double(records) * 1e9 / double(ns);
  std::printf("%-4s %d records, %lld bytes: %.0f records/s (%.2f us a record)\n",
              extensionIndex == 0 ? "csv" : "txt", records, static_cast<long long>(bytes), rate,
              double(ns) / 1000.0 / records);
  return rate;
}

}  // namespace

int BenchDatalog(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int records = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  const double csv = Run(0, records);
  const double txt = Run(1, records);
  const bool ok = csv >= 10000 && txt >= 10000;
  std::printf("target 10000 records/s: %s\n", ok ? "met" : "NOT met");
  // Reported, not failed: the short run under CTest checks no figure.
  return 0;
}
