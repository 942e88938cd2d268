// Smith chart drawing: appends per second with four visible channels drawn
// with their tails at tail length 30 and 3000 (an append draws at most two
// segments whatever the tail), a full redraw of four tails of 3000, the
// start of a replay (the snapshot of 4 × 100001 slots) and appends while a
// replay runs. Drawn on the real plot canvas at the default window's chart
// size, offscreen.
//
//   QT_QPA_PLATFORM=offscreen tessaline_bench smith_chart [appends a channel, default 150000]
//
// Targets: at least 100 000 appends/s at both tail lengths; a redraw of
// four tails of 3000 under 10 ms; a replay start under 50 ms.
//
// Figures from a Release build on a shared, busy machine (Dec 2026, load
// 9 to 15): the store alone 240 000 to 345 000 appends/s; with four drawn
// tails 170 000 to 270 000 at tail 30 and 190 000 to 225 000 at tail 3000;
// RedrawAllChannels of four tails of 3000 4.7 to 7 ms; a replay start 3.6
// to 4.4 ms. Most of an append is the store's reading of the time of day.
// Later (one core, Release): the first replay start, which takes the
// snapshot's memory, 6.0 to 6.7 ms; each later one 1.24 to 1.33 ms. With
// the snapshot sharing the rings' blocks, in alternate runs against that
// (one core, Release): the first start 6.54 to 6.77 ms before, 0.11 to
// 0.15 ms now; later ones 1.08 to 1.19 ms before, 0.02 to 0.03 ms now;
// appends during a replay (blocks copied as written) 2.17 to 2.29 million
// points/s before, 2.03 to 2.19 million now.
#include "charts/widgets/clsPlotCanvas.h"
#include "pulsesmith/clsSmithChartStore.h"
#include "pulsesmith/clsSmithReplay.h"
#include "pulsesmith/clsSmithTailDrawing.h"
#include "pulsesmith/widgets/clsSmithTailCanvas.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace {

double Rate(qint64 n, qint64 ns) { return ns > 0 ? double(n) * 1e9 / double(ns) : 0.0; }

PolarNumber Wander(qint64 n, int ch) {
  return PolarNumber{0.3 + 0.65 * std::fabs(std::sin(0.013 * double(n) + ch)), 0.031 * double(n) + ch};
}

}  // namespace

int BenchSmithChart(int argc, char** argv) {
  QApplication app(argc, argv);
  clsPlotCanvas canvas;
  canvas.SetPictureSize(QSize(460, 460));
  clsSmithTailCanvas surface(canvas);
  clsSmithChartStore store;
  clsSmithTailDrawing drawing(store, &surface);
  clsSmithReplay replay(store, drawing);
  store.SetSink(&drawing);
  store.StartStopwatch();

  // Each ring wraps at the default count.
  const qint64 kPerChannel = argc > 1 ? std::max(1L, std::atol(argv[1])) : 150000;
  // The store alone (nothing drawn), for comparison.
  for (int ch = 0; ch < 4; ++ch) store.SetChannelVisible(ch, false);
  {
    QElapsedTimer t;
    t.start();
    for (qint64 n = 0; n < kPerChannel; ++n)
      for (int ch = 0; ch < 4; ++ch) (void)store.AppendGammaPoint(qint16(ch), Wander(n, ch));
    std::printf("appends, nothing drawn: %.0f points/s\n", Rate(4 * kPerChannel, t.nsecsElapsed()));
  }
  for (int ch = 0; ch < 4; ++ch) store.SetChannelVisible(ch, true);
  for (qint32 tail : {30, 3000}) {
    for (int ch = 0; ch < 4; ++ch) {
      store.Channels(ch).TailLength = tail;
      drawing.ResetTailAndRedraw(store.Channels(ch));
    }
    QElapsedTimer t;
    t.start();
    for (qint64 n = 0; n < kPerChannel; ++n)
      for (int ch = 0; ch < 4; ++ch) (void)store.AppendGammaPoint(qint16(ch), Wander(n, ch));
    const qint64 ns = t.nsecsElapsed();
    std::printf("appends, tail %4d: %.0f points/s (%lld points, 4 visible channels)\n", tail, Rate(4 * kPerChannel, ns),
                (long long)(4 * kPerChannel));
  }

  // Four tails of 3000 are drawn now.
  constexpr int kRedraws = 50;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kRedraws; ++i) drawing.RedrawAllChannels();
  std::printf("RedrawAllChannels, 4 tails of 3000: %.2f ms\n", double(t.nsecsElapsed()) / 1e6 / kRedraws);

  // The first start takes the snapshot's memory; the later ones reuse it.
  constexpr int kStarts = 10;
  qint64 startNs = 0, firstNs = 0;
  for (int i = 0; i <= kStarts; ++i) {
    t.restart();
    replay.mnuViewReplay_Click();
    (i == 0 ? firstNs : startNs) += t.nsecsElapsed();
    replay.mnuViewReplayStop_Click();
  }
  std::printf("replay start (snapshot of 4 x %d slots): first %.2f ms, then %.2f ms\n", modSmith::RingSlots,
              double(firstNs) / 1e6, double(startNs) / 1e6 / kStarts);

  // Points arriving while a replay runs write into blocks the snapshot
  // shares: each block is copied at its first such write.
  replay.mnuViewReplay_Click();
  t.restart();
  for (qint64 n = 0; n < kPerChannel; ++n)
    for (int ch = 0; ch < 4; ++ch) (void)store.AppendGammaPoint(qint16(ch), Wander(n, ch));
  const qint64 duringNs = t.nsecsElapsed();
  replay.mnuViewReplayStop_Click();
  std::printf("appends during a replay, tail 3000: %.0f points/s\n", Rate(4 * kPerChannel, duringNs));
  return 0;
}
