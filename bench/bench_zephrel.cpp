// The Zephrel work station's receive tick at its cap: full ticks of 20
// packets (200 records, 2800 channel values, 400 Smith chart points)
// through the decoder into the real strip chart, Smith chart and data
// logging windows of a loaded station, offscreen, with a log being written
// for every record. Reported against the tick cap of 20 000 packets a
// second (20 packets every 1 ms).
//
//   QT_QPA_PLATFORM=offscreen HOME=$(mktemp -d) tessaline_bench zephrel [ticks]
//
// Three runs: the children hidden and no log (the data path and the
// stores), the same with a log written for every record, and the strip
// chart and Smith chart shown with their replot timers running between the
// ticks, as on a desktop, still logging.
//
// Figures from a Release build on a shared, busy machine (Dec 2026, load
// 10 to 15), 1000 ticks: not logging 11 800 to 11 900 packets/s (0.59 of
// the cap); logging every record 2 500 to 2 900 (0.13 to 0.14); charts
// shown and logging 1 700 to 2 400 (0.09 to 0.12). The decoder itself is a
// small part: with logging most of the time goes to the log's free-space
// and file-length checks before each record (a file-system call each),
// without it to the strip chart's and Smith chart's stores (the Smith
// store reads the time of day for every point).
// Later (TZ unset, the zone offset looked up once a minute, load 10):
// not logging 31 400 packets/s (1.57 x the cap); logging 4 400 (0.22); at
// load 37 not logging 13 300 (0.67).
// With each Smith chart point's Gamma worked out once at its intake (kept
// for the tail's erase) and no polar impedance worked out there, three
// alternate runs on cores 10-11 at load 18 to 20, medians: not logging
// 27 900 before, 35 000 after (1.40 and 1.75 x the cap); logging 8 200
// and 8 100; shown and logging 7 000 and 7 400. Not logging, what is left
// is the clock read for every point's time (about 15 %), the arctangent
// of each pulse half's Gamma and the sine and cosine of its intake (about
// 22 %), and the hidden strip chart's and Smith chart's drawing (about
// 25 %); no system call is made on the way.
#include "charts/widgets/frmStripChart.h"
#include "common/modDialogs.h"
#include "datalog/widgets/frmDataLogging.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"
#include "zephrel/frmZephrelWorkStation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Packet p: the fields wander so that every chart keeps moving.
QByteArray Packet(int p) {
  QByteArray b(560, '\0');
  for (int r = 0; r < 10; ++r) {
    const int k = p * 10 + r;
    const float f[] = {50.0f + float(k % 100), 5.0f, 1.0f, 0.1f, 0, 100.0f + float(k % 7),
                       25.0f + float(k % 50), -2.5f, 0.5f, 0.0f, 0, 10.0f + float(k % 3)};
    for (int i = 0; i < 12; ++i) {
      const quint32 v = (i == 4 || i == 10) ? quint32(13560000 + k) : std::bit_cast<quint32>(f[i]);
      qToBigEndian(v, b.data() + 56 * r + 4 * i);
    }
    qToBigEndian(quint32(k * 3), b.data() + 56 * r + 48);
    qToBigEndian(quint32(1000 + k), b.data() + 56 * r + 52);
  }
  return b;
}

double Run(frmZephrelWorkStation& z, int ticks, bool pumpEvents) {
  std::vector<QByteArray> packets;
  for (int p = 0; p < 64; ++p) packets.push_back(Packet(p));
  int next = 0;
  int left = 0;
  z.DataPath().setSource({[&] { return qint64(left) * 560; },
                          [&](QByteArray& d) {
                            if (left == 0) return false;
                            --left;
                            d = packets[size_t(next++ % 64)];
                            return true;
                          }});
  QElapsedTimer t;
  t.start();
  qint64 decoded = 0;
  for (int i = 0; i < ticks; ++i) {
    left = 20;
    z.tmrReceive_Timer();
    decoded += 20 - left;
    if (pumpEvents) QCoreApplication::processEvents();
  }
  const double s = double(t.nsecsElapsed()) / 1e9;
  return s > 0 ? double(decoded) / s : 0.0;
}

}  // namespace

int BenchZephrel(int argc, char** argv) {
  QApplication app(argc, argv);
  const int ticks = argc > 1 ? std::atoi(argv[1]) : 1000;
  const bool bareOnly = argc > 2 && std::strcmp(argv[2], "bare") == 0;
  clsScriptedDialogService boxes;
  QTemporaryDir logs;
  frmZephrelWorkStation z;
  z.Load();
  frmDataLoggingOptions& o = z.DataLogging()->Options();
  o.SelectFolder(logs.path());
  o.SelectFileNaming(0);
  o.SelectSamplingRate(0);
  o.SelectTriggerType(0);
  o.ApplyOptions(false);
  const double bare = Run(z, ticks, false);
  std::printf("children hidden, not logging: %.0f packets/s (%.2f x the cap of 20000/s)\n", bare, bare / 20000.0);
  if (bareOnly) {
    z.Unload();
    return 0;
  }
  z.mnuFileStartDataLogging_Click();
  if (z.DataLogging()->LoggingState() != dlLogging) std::printf("warning: the log did not start\n");

  const double hidden = Run(z, ticks, false);
  std::printf("children hidden, logging: %.0f packets/s (%.2f x the cap of 20000/s)\n", hidden, hidden / 20000.0);
  z.mnuToolsStripChart_Click();
  z.mnuToolsSmithChart_Click();
  const double shown = Run(z, ticks, true);
  std::printf("strip and Smith chart shown, logging: %.0f packets/s (%.2f x the cap)\n", shown, shown / 20000.0);
  z.mnuFileStopDataLogging_Click();
  z.Unload();
  return 0;
}
