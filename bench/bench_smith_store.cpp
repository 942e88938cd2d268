// Point intake of the Smith chart's channel store: appends per second into
// full, wrapping rings (radians and degrees, with a drawing sink that only
// counts), reads of derived points per second, and the cost of copying all
// four rings as a replay does. Real clock, so the time-of-day and stopwatch
// reads are part of the cost.
//
//   tessaline_bench smith_store [appends a channel, default 250000]
//
// Figures from an -O2 build on a shared, busy machine (Dec 2026): appends
// 240 000 points/s in radians, 255 000 in degrees (some 3.4 µs of the 4 µs
// is reading the local time of day); derived reads with the time text
// 550 000 points/s; Gamma alone 19 million/s; copying the four rings
// (32 bytes a slot) 3.7 ms. An owner feeds a few thousand points a second.
// Later, in alternate runs against the time text built anew for every
// point (Release, one core): derived reads 0.65 to 0.89 million/s before,
// 3.9 to 8.0 million/s with the format worked out once a locale and the
// last second's text kept. With the copy sharing the rings' blocks
// (alternate runs, one core, Release): the copy of four full rings 6.6 to
// 9.8 ms before, 0.03 to 0.04 ms now; appends unchanged (6.2 to 6.4
// million/s before, 6.1 to 6.3 million now).
#include "pulsesmith/ISmithChartSink.h"
#include "pulsesmith/clsSmithChartStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

class clsCountingSink : public ISmithChartSink {
 public:
  qint64 drawn = 0;
  void DrawNewPoint(SmithChannel&, const ComplexNumber&, const ComplexNumber& to) override {
    drawn += to.Real > 2.0;  // keeps the call from being optimised away
  }
  void ClearPicture() override {}
  void StopReplay() override {}
};

double Rate(qint64 n, qint64 ns) { return ns > 0 ? double(n) * 1e9 / double(ns) : 0.0; }

}  // namespace

int BenchSmithStore(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  clsSmithChartStore store;
  clsCountingSink sink;
  store.SetSink(&sink);
  store.StartStopwatch();

  // Each ring wraps twice and a half at the default count.
  const qint64 kPerChannel = argc > 1 ? std::max(1L, std::atol(argv[1])) : 250000;
  QElapsedTimer t;
  t.start();
  for (qint64 n = 0; n < kPerChannel; ++n)
    for (qint16 ch = 0; ch < 4; ++ch)
      (void)store.AppendGammaPoint(ch, PolarNumber{double(n % 1000) / 1000.0, double(n % 628) / 100.0 - 3.14});
  const qint64 radiansNs = t.nsecsElapsed();

  t.restart();
  for (qint64 n = 0; n < kPerChannel; ++n)
    for (qint16 ch = 0; ch < 4; ++ch)
      (void)store.AppendGammaPointDegrees(ch, PolarNumber{double(n % 1000) / 1000.0, double(n % 360) - 180.0});
  const qint64 degreesNs = t.nsecsElapsed();

  // What the data-file writer and the readout do: every stored point read.
  double sum = 0;
  qint64 reads = 0;
  t.restart();
  for (int ch = 0; ch < 4; ++ch) {
    const SmithChannel& r = store.Channels(ch);
    for (qint32 i = r.OldestIndex(); i != r.NextIndex(); i = NextRingIndex(i)) {
      const SmithPoint p = r.Points(i);
      sum += p.Impedance.Real + p.TimeText.size();
      ++reads;
    }
  }
  const qint64 readNs = t.nsecsElapsed();

  // Gamma alone, as the tail drawing and the replay read it.
  t.restart();
  qint64 gammas = 0;
  for (int ch = 0; ch < 4; ++ch) {
    const SmithChannel& r = store.Channels(ch);
    for (qint32 i = r.OldestIndex(); i != r.NextIndex(); i = NextRingIndex(i)) {
      sum += r.Gamma(i).Imaginary;
      ++gammas;
    }
  }
  const qint64 gammaNs = t.nsecsElapsed();

  SmithChannel snapshot[4] = {SmithChannel(0), SmithChannel(1), SmithChannel(2), SmithChannel(3)};
  t.restart();
  for (int ch = 0; ch < 4; ++ch) snapshot[ch].CopyFrom(store.Channels(ch));
  const qint64 copyNs = t.nsecsElapsed();

  std::printf("appends, radians:  %.0f points/s (%lld points)\n", Rate(4 * kPerChannel, radiansNs),
              (long long)(4 * kPerChannel));
  std::printf("appends, degrees:  %.0f points/s\n", Rate(4 * kPerChannel, degreesNs));
  std::printf("derived reads:     %.0f points/s (%lld points)\n", Rate(reads, readNs), (long long)reads);
  std::printf("gamma reads:       %.0f points/s\n", Rate(gammas, gammaNs));
  std::printf("copy of 4 rings:   %.2f ms (%zu bytes a slot)\n", double(copyNs) / 1e6, sizeof(SmithSlot));
  std::printf("(checksum %g, drawn %lld)\n", sum, (long long)sink.drawn);
  return 0;
}
