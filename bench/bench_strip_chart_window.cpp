// Speed of the strip chart window itself, over its model: appends per
// second into a shown window (offscreen) with five active axes, each
// auto-fitting, so a value outside the range refits the axis and restacks
// the value labels, and the scrolling time axis pages and recaptions the
// time labels. A unit answering 1000 lists a second with five charted items
// needs 5000 appends a second; the target is 20 times that, 100000, with
// the window's events processed every 1000 appends as the GUI loop would.
//
//   tessaline_bench strip_chart_window [appends]
//
// Figures from a Release build on a shared, busy machine (Dec 2026, two
// runs of 500000 appends): 651000 and 871000 appends/s.
#include "charts/widgets/frmStripChart.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>

namespace {
class clsStepStopwatch final : public IStopwatch {
 public:
  void StartTimer() override { m_reading = 0; }
  double ElapsedTime() const override { return (m_reading += 0.001); }

 private:
  mutable double m_reading = 0;
};
}  // namespace

int BenchStripChartWindow(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long appends = argc > 1 ? std::atol(argv[1]) : 500000;

  frmStripChart w(std::make_unique<clsStepStopwatch>());
  w.setWinRegistrySection(QStringLiteral("BenchStripChart"));
  w.Load();
  w.LoadList({"a", "b", "c", "d", "e", ""}, QList<bool>(6, false), QList<bool>(6, false));
  for (int i = 0; i < frmStripChart::AxisCount; ++i) w.chkYActive[size_t(i)]->setChecked(true);
  w.show();
  QCoreApplication::processEvents();

  // A wave that grows slowly, so the auto-fit keeps widening now and then.
  auto value = [](long n) {
    return float((1.0 + double(n) / 200000.0) * std::sin(double(n) * 6.283185307 / 20000.0) +
                 double((n * 37) % 21 - 10) / 100.0);
  };
  long refits = 0;
  float lastEnd = w.Model().Axis(0).sngYEnd;
  QElapsedTimer t;
  t.start();
  for (long n = 0; n < appends; ++n) {
    w.AppendSinglePoint(int(n % 5), value(n));
    if (w.Model().Axis(0).sngYEnd != lastEnd) {
      lastEnd = w.Model().Axis(0).sngYEnd;
      ++refits;
    }
    if (n % 1000 == 999) QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  const double s = double(t.nsecsElapsed()) / 1e9;
  std::printf("window appends: %ld in %.3f s = %.0f appends/s (five auto-fitting axes, %ld refits of Y1, "
              "time window now %.1f to %.1f s)\n",
              appends, s, double(appends) / s, refits, double(w.Model().sngXOrigin), double(w.Model().sngXEnd));
  w.Unload();
  return 0;
}
