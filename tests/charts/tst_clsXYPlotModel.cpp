/*
 * Drives clsXYPlotModel both as a scatter plot, where each series has its own X axis, and as a
 * pulse-edge plot, where all series share one. Points enter through AppendPoint, are kept in a
 * ring per series and tracked for the auto ranges, and reach the recording surface either at once
 * or through the replot planner, whose ticks the tests fire themselves. The checks then read the
 * rings, axis ranges and recorded marks. Visibility, AutoFit and ranges are set before the append
 * or replot they should affect, because they decide what that call draws and moves.
 */
#include "ChartTestSupport.h"
#include "charts/clsXYPlotModel.h"
#include "common/modClock.h"

#include <QtTest>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

// Lets XYPlotConfig be a column type in the data tables; the macro has to stand at global scope,
// outside the namespace below.
Q_DECLARE_METATYPE(XYPlotConfig)

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// A power of two: append order / Scale is exact in floats.
constexpr float Scale = 131072.0f;

// A model on a recording surface with a hand-driven stopwatch.
struct Fixture {
  explicit Fixture(const XYPlotConfig& c) : model(c, surface, MakeTestStopwatch(watch)) {}
  // Runs the replot to its end; returns the points drawn per tick.
  QList<int> RunReplot() {
    // Entry 0 is what the surface already holds when this is called, which right after ReplotAll
    // on a cleared surface is the slice ReplotAll drew itself. Each later entry is the number of
    // dots one planner tick added.
    QList<int> perTick;
    int before = 0;
    perTick.append(surface.Dots());
    before = surface.Dots();
    while (model.Planner().Armed()) {
      model.Planner().Tick();
      perTick.append(surface.Dots() - before);
      before = surface.Dots();
    }
    return perTick;
  }
  // The order of these members matters. The surface must exist before the model takes it, and the
  // nullptr initializer of watch must run before the model's initializer lets MakeTestStopwatch
  // fill the pointer in; declared after model, watch would be reset to null.
  clsRecordingSurface surface;
  clsTestStopwatch* watch = nullptr;
  clsXYPlotModel model;
};

// The table rows every test runs on both plots.
const std::array<std::pair<const char*, XYPlotConfig>, 2>& BothPlots() {
  static const std::array<std::pair<const char*, XYPlotConfig>, 2> plots{
      {{"scatter", XYPlotConfig::Scatter()}, {"pulse-edge", XYPlotConfig::PulseEdge()}}};
  return plots;
}

// QCOMPARE treats nearly equal floats as equal, so the bit patterns are compared where a result
// has to be the exact 32-bit value.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Tests that need
// a model build their own Fixture, so no series, range or mark carries over from one row to the
// next.
class tst_clsXYPlotModel : public QObject {
  Q_OBJECT

 private slots:
  void autoRanges_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<float>("origin");
    QTest::addColumn<float>("end");
    // Differing values give a margin of a tenth of their span on both sides: 10 and 20 give 9 to
    // 21, and adding 22 makes the span 12 and the range 8.8 to 23.2. Equal values use a tenth of
    // their magnitude, so 5 gives 4.5 to 5.5, and a lone 0 gives 0.1 either way. In the last row
    // 105 lies inside the 90 to 110 made for 100 alone, yet the range is still redone from the
    // real span.
    const struct {
      const char* name;
      QList<float> values;
      float origin, end;
    } cases[] = {
        {"10 20", {10, 20}, 9, 21},
        {"10 20 15 stays", {10, 20, 15}, 9, 21},
        {"10 20 15 22", {10, 20, 15, 22}, 8.8f, 23.2f},
        {"20 10", {20, 10}, 9, 21},
        {"5 5 5", {5, 5, 5}, 4.5f, 5.5f},
        {"0", {0}, -0.1f, 0.1f},
        {"-5 by magnitude", {-5}, -5.5f, -4.5f},
        {"-5 -5", {-5, -5}, -5.5f, -4.5f},
        {"first then inside first range", {100, 105}, 99.5f, 105.5f},
    };
    for (const auto& [name, cfg] : BothPlots()) {
      for (const auto& c : cases)
        QTest::addRow("%s %s", name, c.name) << cfg << c.values << c.origin << c.end;
    }
  }
  // Both axes of both plots follow one range rule; the results are exact
  // 32-bit floats.
  void autoRanges() {
    QFETCH(XYPlotConfig, config);
    QFETCH(QList<float>, values);
    QFETCH(float, origin);
    QFETCH(float, end);
    Fixture f(config);
    f.model.SetVisible(0, true);
    // The same value goes to X and Y, so one expected range serves both axes. On the pulse-edge
    // plot XAxisOf(0) is the shared axis, which has received just these values.
    for (float v : values) f.model.AppendPoint(0, v, v);
    const XYAxisTrack& y = f.model.Series(0).Y.track;
    const XYAxisTrack& x = f.model.XAxisOf(0).track;
    QCOMPARE(Bits(y.sngAutoOrigin), Bits(origin));
    QCOMPARE(Bits(y.sngAutoEnd), Bits(end));
    QCOMPARE(Bits(x.sngAutoOrigin), Bits(origin));
    QCOMPARE(Bits(x.sngAutoEnd), Bits(end));
    // AutoFit on and visible: the displayed ranges follow.
    QCOMPARE(f.model.Series(0).Y.sngOrigin, origin);
    QCOMPARE(f.model.XAxisOf(0).sngEnd, end);
  }

  // One bad coordinate is enough to drop the whole pair, so each row keeps the other one finite.
  void nonFiniteChangesNothing_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    for (const auto& [name, cfg] : BothPlots()) {
      QTest::addRow("%s NaN X", name) << cfg << NaN << 1.0f;
      QTest::addRow("%s NaN Y", name) << cfg << 1.0f << NaN;
      QTest::addRow("%s +inf X", name) << cfg << Inf << 1.0f;
      QTest::addRow("%s -inf Y", name) << cfg << 1.0f << -Inf;
      QTest::addRow("%s +inf Y", name) << cfg << 1.0f << Inf;
    }
  }
  void nonFiniteChangesNothing() {
    QFETCH(XYPlotConfig, config);
    QFETCH(float, x);
    QFETCH(float, y);
    Fixture f(config);
    f.model.SetVisible(0, true);
    f.model.AppendPoint(0, 10, 10);
    f.model.AppendPoint(0, 20, 20);
    // These are copies on purpose: references would follow the model, and the comparisons after
    // the append would then compare a value with itself.
    const XYAxisTrack xBefore = f.model.XAxisOf(0).track;
    const XYAxisTrack yBefore = f.model.Series(0).Y.track;
    const int marks = int(f.surface.marks.size());
    const int clears = f.surface.clears;
    f.model.AppendPoint(0, x, y);
    QCOMPARE(f.model.Series(0).ring.Count(), 2);
    QCOMPARE(f.model.XAxisOf(0).track.sngAutoOrigin, xBefore.sngAutoOrigin);
    QCOMPARE(f.model.XAxisOf(0).track.sngAutoEnd, xBefore.sngAutoEnd);
    QCOMPARE(f.model.Series(0).Y.track.sngMin, yBefore.sngMin);
    QCOMPARE(f.model.Series(0).Y.track.sngMax, yBefore.sngMax);
    QCOMPARE(f.model.Series(0).Y.track.sngAutoEnd, yBefore.sngAutoEnd);
    QCOMPARE(int(f.surface.marks.size()), marks);
    QCOMPARE(f.surface.clears, clears);
    // The ranges stay usable: the next finite point still tracks.
    f.model.AppendPoint(0, 30, 30);
    QCOMPARE(f.model.Series(0).Y.track.sngMax, 30.0f);
  }

  void axisOutsideRangeFailsBeforeStoring_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<int>("axis");
    for (const auto& [name, cfg] : BothPlots()) {
      QTest::addRow("%s -1", name) << cfg << -1;
      QTest::addRow("%s 5", name) << cfg << 5;
      QTest::addRow("%s 32767", name) << cfg << 32767;
    }
  }
  void axisOutsideRangeFailsBeforeStoring() {
    QFETCH(XYPlotConfig, config);
    QFETCH(int, axis);
    Fixture f(config);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.model.AppendPoint(axis, 1, 1));
    // With a NaN as well as a bad axis the call must still throw, so the axis is checked before
    // non-finite points are dropped silently.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.model.AppendPoint(axis, NaN, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.model.XListIndex(axis, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.model.YListIndex(axis, 0));
    for (int n = 0; n < clsXYPlotModel::SeriesCount; ++n) QVERIFY(f.model.Series(n).ring.IsEmpty());
    QVERIFY(!f.model.XAxisOf(0).track.boolHasData);
  }

  // The ring has slots 0 to 99999 and keeps at most 99999 points, so one slot is left over. Head
  // is the slot the next point goes to and Tail the oldest point. The X value equals the append
  // order, which makes slot i hold the value i during the first pass.
  void ringKeeps99999Points() {
    Fixture f(XYPlotConfig::Scatter());
    XYSeries& s = f.model.Series(2);
    for (int i = 0; i < 99999; ++i) f.model.AppendPoint(2, float(i), 1);
    QCOMPARE(s.Tail(), 0);
    QCOMPARE(s.Head(), 99999);
    QCOMPARE(s.ring.Count(), 99999);
    // This point fills slot 99999, so Head wraps to 0 and the oldest point, in slot 0, is given up
    // by moving Tail to 1. The next append overwrites slot 0 and moves Tail to 2.
    f.model.AppendPoint(2, 99999, 1);
    QCOMPARE(s.Head(), 0);
    QCOMPARE(s.Tail(), 1);
    QCOMPARE(s.ring.sngX(99999), 99999.0f);
    f.model.AppendPoint(2, 100000, 1);
    QCOMPARE(s.Tail(), s.Head() + 1);
    QCOMPARE(s.ring.Count(), 99999);
    QCOMPARE(s.ring.sngX(s.Tail()), 2.0f);  // the oldest left is the third point
    // Nothing was drawn for a hidden series.
    QCOMPARE(int(f.surface.marks.size()), 0);
  }

  // Each point carries two times from separate sources: the relative time from the stopwatch and
  // the time of day from the wall clock. The stopwatch reading is set by hand and does not move
  // with the wall clock.
  void storesTimesWithEachPoint() {
    clsTestClock wall(QDateTime(QDate(2026, 3, 4), QTime(13, 59, 59, 600)));
    Fixture f(XYPlotConfig::PulseEdge());
    f.model.ClearAllAxes();
    f.watch->reading = 1.5;
    f.model.AppendPoint(1, 0.001f, 3);
    QCOMPARE(f.model.Series(1).ring.sngRelativeTime(0), 1.5f);
    // The wall clock's time of day in the locale's long format, point by point.
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QCOMPARE(f.model.Series(1).ring.strTime(0), QTime(13, 59, 59).toString(format));
    // 59.600 plus 300 ms is 59.900 and still shows the old second; the 100 ms after it reach
    // exactly 14:00:00.
    wall.Advance(300);
    f.model.AppendPoint(1, 0.002f, 3);
    QCOMPARE(f.model.Series(1).ring.strTime(1), QTime(13, 59, 59).toString(format));
    wall.Advance(100);
    f.model.AppendPoint(1, 0.003f, 3);
    QCOMPARE(f.model.Series(1).ring.strTime(2), QTime(14, 0, 0).toString(format));
    const int starts = f.watch->starts;
    f.model.ClearAxis(1);
    QCOMPARE(f.watch->starts, starts);  // one series' clear leaves the stopwatch
    f.model.ClearAllAxes();
    QCOMPARE(f.watch->starts, starts + 1);
  }

  // The expected slots follow from the total: of 140000 points the ring drops the first 40001, so
  // the oldest left sits in slot 40001, while the newest, number 139999, is in slot 39999 and Head
  // is 40000.
  void replotDrawsEachPointOnceOldestFirst_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<int>("total");  // points appended; the ring keeps 99999
    QTest::addColumn<int>("tail");
    QTest::addColumn<int>("head");
    for (const auto& [name, cfg] : BothPlots()) {
      QTest::addRow("%s unwrapped", name) << cfg << 2500 << 0 << 2500;
      QTest::addRow("%s head 40000 tail 40001", name) << cfg << 140000 << 40001 << 40000;
      QTest::addRow("%s head 0 tail 1", name) << cfg << 100000 << 1 << 0;
      QTest::addRow("%s one point", name) << cfg << 1 << 0 << 1;
    }
  }
  void replotDrawsEachPointOnceOldestFirst() {
    QFETCH(XYPlotConfig, config);
    QFETCH(int, total);
    QFETCH(int, tail);
    QFETCH(int, head);
    Fixture f(config);
    // Series 2 hidden while filling (its points draw nothing), series 4
    // also holds points: the replot goes on to it.
    for (int i = 0; i < total; ++i) f.model.AppendPoint(1, float(i), 0.5f);
    f.model.AppendPoint(3, 0.0f, 0.5f);
    QCOMPARE(f.model.Series(1).Tail(), tail);
    QCOMPARE(f.model.Series(1).Head(), head);
    // Both series are shown only after filling, so every dot on the surface comes from the replot.
    // AutoFit goes off so that the ranges set below stay as they are.
    for (int n : {1, 3}) {
      f.model.SetVisible(n, true);
      f.model.Series(n).AutoFit = false;
    }
    f.model.XAxisOf(1).sngOrigin = 0;
    // The last points of the 140000 row lie beyond this end, at about 1.07 in unit X, and are
    // expected among the marks like the others.
    f.model.XAxisOf(1).sngEnd = Scale;  // unit X = the append order, exactly scaled
    // This matters on the scatter plot, where series 4 has an X axis of its own; the pulse-edge
    // plot maps it through the shared axis set above.
    f.model.Series(3).X.sngEnd = 1;
    f.model.ReplotAll();
    const QList<int> perTick = f.RunReplot();
    const int stored = std::min(total, 99999);
    // The extra dot is the single point of series 4, which shows that the replot goes on after the
    // wrapped series is done.
    QCOMPARE(f.surface.Dots(), stored + 1);
    for (int t : perTick) QVERIFY2(t <= clsReplotPlanner::SliceSlots, qPrintable(QString::number(t)));
    // Oldest first: the X values rise through series 2, then series 4.
    const float firstX = float(total - stored);
    for (int k = 0; k < stored; ++k) QCOMPARE(f.surface.marks[k].from.x() * Scale, double(firstX + float(k)));
    QVERIFY(!f.model.Planner().Running());
  }

  // A wrapped ring is drawn in two passes, from Tail to the last slot and then from slot 0 up to
  // Head. A slice that reaches the last slot ends there, short, and is not topped up from the
  // second pass.
  void replotSlicesNeverRunPastTheLastSlot() {
    Fixture f(XYPlotConfig::Scatter());
    for (int i = 0; i < 140000; ++i) f.model.AppendPoint(0, float(i), 0);
    f.model.SetVisible(0, true);
    f.model.Series(0).AutoFit = false;
    f.model.ReplotAll();
    const QList<int> perTick = f.RunReplot();
    // 40001..99999 is 59999 points: 59 full slices and one of 940.
    QCOMPARE(perTick.value(0), 1001);
    QCOMPARE(perTick.value(59), 940);
    QCOMPARE(perTick.value(60), 1001);  // the second pass starts at slot 0
  }

  // A new point lands in the ring while the planner is still walking it. It must be drawn either
  // by the append or by the replot, since doing both would give a second mark and doing neither
  // would lose it.
  void pointAppendedDuringReplotIsDrawnOnce() {
    Fixture f(XYPlotConfig::Scatter());
    f.model.SetVisible(0, true);
    f.model.Series(0).AutoFit = false;
    for (int i = 0; i < 3000; ++i) f.model.AppendPoint(0, float(i), 0);
    f.model.ReplotAll();
    // 3000 points need more than one slice, so the replot is still under way here and the next
    // append falls in the middle of it.
    QVERIFY(f.model.Planner().Armed());
    f.model.AppendPoint(0, 5000, 0);
    f.RunReplot();
    int seen = 0;
    // The X range is still 0 to 1, so unit X equals the value and 5000 picks out the late point.
    for (const auto& m : f.surface.marks) seen += m.from.x() == 5000.0 ? 1 : 0;
    QCOMPARE(seen, 1);
    QCOMPARE(f.surface.Dots(), 3001);
  }

  // A line starts at the point before the new one in append order, which after a wrap is in the
  // last slot and not in the slot with the next lower number. The pulse-edge X range starts as 0
  // to 0.001, so 0.001 is unit X 1.
  void drawLinesJoinAcrossTheWrapButNotFromTheOldest() {
    Fixture f(XYPlotConfig::PulseEdge());
    f.model.SetVisible(0, true);
    XYSeries& s = f.model.Series(0);
    s.AutoFit = false;
    s.DrawLines = true;
    f.model.AppendPoint(0, 0.0f, 0.25f);
    QCOMPARE(f.surface.Lines(), 0);  // the first point after a clear
    f.model.AppendPoint(0, 0.0005f, 0.5f);
    QCOMPARE(f.surface.Lines(), 1);
    QCOMPARE(f.surface.marks.last().from, QPointF(0.0, 0.25));
    // Fill up to the wrap: the point written to slot 0 joins slot 99999.
    while (s.Head() != 99999) {
      // The filler goes straight into the ring, past AppendPoint, so it draws nothing and leaves
      // the ranges alone while Head is brought to the last slot.
      s.ring.sngX(s.Head()) = 0;
      s.ring.sngY(s.Head()) = 0;
      s.ring.AdvanceRing();
    }
    QCOMPARE(s.Head(), 99999);
    f.model.AppendPoint(0, 0.0f, 0.0f);  // slot 99999
    f.model.AppendPoint(0, 0.001f, 1.0f);  // slot 0
    QCOMPARE(f.surface.marks.last().line, true);
    QCOMPARE(f.surface.marks.last().from, QPointF(0.0, 0.0));
    QCOMPARE(f.surface.marks.last().to, QPointF(1.0, 1.0));
  }

  // While the picture is off screen the points go into the store and
  // nothing is drawn nor are labels moved; shown again, the labels move
  // once and the picture is the replot of the store, as if never hidden.
  void hiddenPictureDrawsNothingAndReplotsWhenShown_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<bool>("lines");
    for (const auto& [name, cfg] : BothPlots()) {
      QTest::addRow("%s dots", name) << cfg << false;
      QTest::addRow("%s lines", name) << cfg << true;
    }
  }
  void hiddenPictureDrawsNothingAndReplotsWhenShown() {
    QFETCH(XYPlotConfig, config);
    QFETCH(bool, lines);
    // Both models receive the same points. The one that stays shown is the yardstick for what the
    // hidden one has to draw when it comes back.
    Fixture hidden(config), shown(config);
    int moved = 0;
    hidden.model.onAxesMoved = [&moved] { ++moved; };
    for (Fixture* f : {&hidden, &shown}) {
      for (int n : {0, 2}) {
        f->model.SetVisible(n, true);
        f->model.Series(n).DrawLines = lines;
      }
    }
    hidden.model.AppendPoint(0, 1, 1);
    // Any replot the first point started is finished before hiding, so the counts taken below
    // cannot be changed by leftover work.
    hidden.RunReplot();
    hidden.model.SetPictureShown(false);
    const int clears = hidden.surface.clears;
    const int marks = int(hidden.surface.marks.size());
    // Label moves from the visible phase are dropped, leaving the counter to show what happens
    // while hidden and on the return.
    moved = 0;
    shown.model.AppendPoint(0, 1, 1);
    // Growing values move the auto ranges on every point.
    for (int i = 2; i < 40; ++i)
      for (Fixture* f : {&hidden, &shown}) {
        f->model.AppendPoint(0, float(i), float(i * i));
        f->model.AppendPoint(2, float(-i), float(i));
      }
    QCOMPARE(hidden.surface.clears, clears);
    QCOMPARE(int(hidden.surface.marks.size()), marks);
    QCOMPARE(moved, 0);
    QVERIFY(!hidden.model.Planner().Armed());
    hidden.model.SetPictureShown(true);
    QCOMPARE(moved, 1);
    hidden.RunReplot();
    // The shown model has drawn its points in append order, the two series mixed. A full replot
    // puts its marks in series order, so the two lists can be compared entry by entry.
    shown.model.ReplotAll();
    shown.RunReplot();
    // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps the
    // index below within both lists.
    QCOMPARE(hidden.surface.marks.size(), shown.surface.marks.size());
    for (qsizetype k = 0; k < shown.surface.marks.size(); ++k) {
      QCOMPARE(hidden.surface.marks[k].from, shown.surface.marks[k].from);
      QCOMPARE(hidden.surface.marks[k].to, shown.surface.marks[k].to);
      QCOMPARE(hidden.surface.marks[k].line, shown.surface.marks[k].line);
    }
    // Shown again with nothing new: no replot, no label move.
    hidden.model.SetPictureShown(false);
    const int after = hidden.surface.clears;
    hidden.model.SetPictureShown(true);
    QCOMPARE(hidden.surface.clears, after);
    QCOMPARE(moved, 1);
  }

  // A replot under way when the picture goes off screen is finished from
  // the store when it is shown again.
  void replotCutShortByHidingFinishesWhenShown() {
    Fixture f(XYPlotConfig::Scatter());
    f.model.SetVisible(0, true);
    f.model.Series(0).AutoFit = false;
    for (int i = 0; i < 3000; ++i) f.model.AppendPoint(0, float(i), 0);
    f.model.ReplotAll();
    QVERIFY(f.model.Planner().Armed());
    // The first slice is already on the surface at this moment. The final count of 3000 shows that
    // the replot begins again on a cleared surface and does not add that slice twice.
    f.model.SetPictureShown(false);
    QVERIFY(!f.model.Planner().Armed());
    f.model.SetPictureShown(true);
    f.RunReplot();
    QCOMPARE(f.surface.Dots(), 3000);
  }

  // An unticked series is still stored and tracked: 10 and 20 give it an auto range of 9 to 21
  // while its displayed range stays 0 to 1.
  void hiddenSeriesStoresTracksButMovesNoAxis() {
    Fixture f(XYPlotConfig::Scatter());
    f.model.AppendPoint(0, 10, 10);
    f.model.AppendPoint(0, 20, 20);
    QCOMPARE(f.model.Series(0).Y.track.sngAutoEnd, 21.0f);
    QCOMPARE(f.model.Series(0).Y.sngEnd, 1.0f);
    QCOMPARE(f.surface.clears, 0);
    // Ticking a series does not by itself fit its axes, nor does the replot; the fit comes with
    // the next appended point.
    f.model.SetVisible(0, true);
    f.model.ReplotAll();
    f.RunReplot();
    QCOMPARE(f.surface.Dots(), 2);
    f.model.AppendPoint(0, 15, 15);  // inside the range, but the axes refit now
    QCOMPARE(f.model.Series(0).Y.sngEnd, 21.0f);
  }

  // A refit in the middle of a drag would change the scale under the zoom box, so the append
  // leaves the displayed range at 0 to 1 and the drag stays active.
  void noAutoFitDuringADrag() {
    Fixture f(XYPlotConfig::Scatter());
    f.model.SetVisible(0, true);
    f.model.ZoomDrag().Press({0, 0}, true);
    f.model.AppendPoint(0, 10, 10);
    QCOMPARE(f.model.Series(0).Y.sngOrigin, 0.0f);
    QCOMPARE(f.model.Series(0).Y.sngEnd, 1.0f);
    QVERIFY(f.model.ZoomDrag().Active());
  }

  // A full replot ends a drag; the box drawn for it goes with it.
  void aReplotDuringADragTakesTheBoxAway() {
    Fixture f(XYPlotConfig::Scatter());
    // At least one series has to be shown, or PressDrag starts no drag and there is no box to take
    // away.
    f.model.SetVisible(0, true);
    f.model.PressDrag({0.2, 0.2});
    f.model.MoveDrag({0.6, 0.7});
    QVERIFY(f.surface.zoomShown);
    f.model.ReplotAll();
    QVERIFY(!f.model.ZoomDrag().Active());
    QVERIFY(!f.model.ZoomDrag().BoxShown());
    QVERIFY(!f.surface.zoomShown);
  }

  // Boolean is decided per axis: with a boolean X the numeric Y of the same series still follows
  // its values, here to 21 for 10 and 20.
  void booleanAxesAreNotTrackedNorMoved() {
    Fixture f(XYPlotConfig::Scatter());
    f.model.SetVisible(0, true);
    XYSeries& s = f.model.Series(0);
    s.X.boolIsBoolean = true;
    f.model.AppendPoint(0, -1, 10);
    f.model.AppendPoint(0, 0, 20);
    QVERIFY(!s.X.track.boolHasData);
    QCOMPARE(s.X.sngEnd, 1.0f);
    QCOMPARE(s.Y.sngEnd, 21.0f);

    Fixture p(XYPlotConfig::PulseEdge());
    p.model.SetVisible(0, true);
    p.model.Series(0).Y.boolIsBoolean = true;
    p.model.AppendPoint(0, 0.001f, -1);
    p.model.AppendPoint(0, 0.002f, 0);
    QVERIFY(!p.model.Series(0).Y.track.boolHasData);
    QCOMPARE(p.model.Series(0).Y.sngEnd, 1.0f);
    // The values 0.001 and 0.002 span 0.001, and a tenth of that above the larger gives 0.0021.
    QCOMPARE(p.model.XAxisOf(0).sngEnd, 0.0021f);  // a boolean series still refits the shared X
  }

  void pulseEdgeSharesXOverEverySeries() {
    Fixture f(XYPlotConfig::PulseEdge());
    QCOMPARE(f.model.XAxisOf(0).sngEnd, 0.001f);
    f.model.SetVisible(0, true);
    // This point supplies the maximum of the shared X although its series is hidden. With 0.1 the
    // span is 0.4, so the origin becomes 0.1 minus 0.04.
    f.model.AppendPoint(3, 0.5f, 1);  // unticked: tracked all the same
    f.model.AppendPoint(0, 0.1f, 1);
    const XYAxis& x = f.model.XAxisOf(0);
    // The addresses are compared, not the values, to show that two series get the very same axis
    // object.
    QCOMPARE(&x, &f.model.XAxisOf(4));
    QCOMPARE(x.track.sngMin, 0.1f);
    QCOMPARE(x.track.sngMax, 0.5f);
    QCOMPARE(x.sngOrigin, 0.06f);
    for (int n = 0; n < 5; ++n) {
      // The shared X has no item of its own to choose, so every series answers to list index 0 and
      // to no other.
      QVERIFY(f.model.XListIndex(n, 0));
      QVERIFY(!f.model.XListIndex(n, 1));
    }
  }

  void clearingTheOnlyTickedSeriesRestartsX_data() {
    QTest::addColumn<bool>("otherTicked");
    QTest::addColumn<bool>("restarted");
    QTest::newRow("only ticked") << false << true;
    QTest::newRow("another ticked") << true << false;
  }
  void clearingTheOnlyTickedSeriesRestartsX() {
    QFETCH(bool, otherTicked);
    QFETCH(bool, restarted);
    Fixture f(XYPlotConfig::PulseEdge());
    f.model.SetVisible(1, true);
    f.model.SetVisible(2, otherTicked);
    f.model.AppendPoint(1, 0.1f, 1);
    f.model.AppendPoint(1, 0.2f, 1);
    // The shared X tracks values, not whose they are, so one series' share cannot be taken out of
    // it. It restarts only when no other ticked series depends on it; otherwise the old minimum of
    // 0.1 stays.
    f.model.ClearAxisCommand(1);
    // Series 2 is hidden in the first row and shown in the second, but its point reaches the
    // shared tracking either way. After a restart 0.9 is both minimum and maximum.
    f.model.AppendPoint(2, 0.9f, 1);
    QCOMPARE(f.model.XAxisOf(0).track.sngMin == 0.9f, restarted);
    QCOMPARE(f.model.XAxisOf(0).track.sngMax, 0.9f);
  }

  void scatterClearKeepsOtherSeries() {
    Fixture f(XYPlotConfig::Scatter());
    f.model.SetVisible(1, true);
    f.model.SetVisible(2, true);
    f.model.AppendPoint(1, 1, 1);
    f.model.AppendPoint(2, 7, 7);
    // On the scatter plot a clear empties one ring and restarts that series' tracking, then the
    // replot draws what the others still hold.
    f.model.ClearAxisCommand(1);
    f.RunReplot();
    QVERIFY(f.model.Series(1).ring.IsEmpty());
    QCOMPARE(f.model.Series(2).ring.Count(), 1);
    QCOMPARE(f.surface.Dots(), 1);
    // The next value starts tracking afresh.
    f.model.AppendPoint(1, 50, 50);
    QCOMPARE(f.model.Series(1).Y.track.sngMin, 50.0f);
  }

  void autoFitAll_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<bool>("common");
    for (const auto& [name, cfg] : BothPlots()) {
      QTest::addRow("%s common", name) << cfg << true;
      QTest::addRow("%s own", name) << cfg << false;
    }
  }
  // Two shown series with auto ranges 0..10 and 5..20 (on both axes).
  void autoFitAll() {
    QFETCH(XYPlotConfig, config);
    QFETCH(bool, common);
    Fixture f(config);
    for (int n : {0, 1}) {
      f.model.SetVisible(n, true);
      XYSeries& s = f.model.Series(n);
      // AutoFit starts off and the auto ranges are written directly, so only AutoFitAll can bring
      // them to the displayed ranges.
      s.AutoFit = false;
      s.Y.track.sngAutoOrigin = n == 0 ? 0 : 5;
      s.Y.track.sngAutoEnd = n == 0 ? 10 : 20;
      s.X.track = s.Y.track;
    }
    if (config.boolSharedX) {  // the shared X's own auto range
      f.model.XAxisOf(0).track.sngAutoOrigin = 0;
      f.model.XAxisOf(0).track.sngAutoEnd = 20;
    }
    // A common fit gives every shown series the union, 0 to 20, and turns AutoFit off, since
    // following its own values would part the series again. The own fit gives each its tracked
    // range and turns AutoFit on. The result tells whether anything changed.
    QVERIFY(f.model.AutoFitAll(common));
    for (int n : {0, 1}) {
      const XYSeries& s = f.model.Series(n);
      QCOMPARE(s.AutoFit, !common);
      QCOMPARE(f.model.XAxisOf(n).sngOrigin, common || config.boolSharedX || n == 0 ? 0.0f : 5.0f);
      QCOMPARE(f.model.XAxisOf(n).sngEnd, common || config.boolSharedX || n == 1 ? 20.0f : 10.0f);
      QCOMPARE(s.Y.sngOrigin, common || n == 0 ? 0.0f : 5.0f);
      QCOMPARE(s.Y.sngEnd, common || n == 1 ? 20.0f : 10.0f);
    }
    QVERIFY(!f.model.AutoFitAll(common));  // a second run changes nothing
    f.model.ZoomDrag().Press({0, 0}, true);
    // A new auto end gives the call something to apply, so its false result comes from the drag
    // and not from ranges that already match.
    f.model.Series(0).Y.track.sngAutoEnd = 99;
    QVERIFY(!f.model.AutoFitAll(false));  // not during a drag
  }

  void dialogAppliedOnAllReachesEverySeries_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<bool>("isX");
    QTest::addColumn<int>("targets");
    QTest::newRow("scatter X") << XYPlotConfig::Scatter() << true << 5;
    QTest::newRow("scatter Y") << XYPlotConfig::Scatter() << false << 5;
    QTest::newRow("pulse-edge Y") << XYPlotConfig::PulseEdge() << false << 5;
    QTest::newRow("pulse-edge shared X") << XYPlotConfig::PulseEdge() << true << 1;
  }
  void dialogAppliedOnAllReachesEverySeries() {
    QFETCH(XYPlotConfig, config);
    QFETCH(bool, isX);
    QFETCH(int, targets);
    Fixture f(config);
    f.model.SetVisible(2, true);  // ticked or not makes no difference
    f.model.Series(4).Y.boolIsBoolean = true;
    // The series whose dialog it was comes first in the returned list. The shared X counts as one
    // target, while separate axes give one target per series, hidden and boolean ones included.
    const QList<int> got = f.model.ApplyDialogRange(2, isX, {-3, 7}, true);
    QCOMPARE(got.size(), targets);
    QCOMPARE(got.first(), 2);
    for (int n = 0; n < 5; ++n) {
      const XYAxis& a = isX ? f.model.XAxisOf(n) : f.model.Series(n).Y;
      QCOMPARE(a.sngOrigin, -3.0f);
      QCOMPARE(a.sngEnd, 7.0f);
      // A shared X switches off the AutoFit of the shown series alone.
      QCOMPARE(f.model.Series(n).AutoFit, targets == 1 && n != 2);
    }
  }

  // The fixed range runs downwards, so a stored -1 falls near unit 1 and a 0 near unit 0. The
  // margin grows with the series, 0.02 for index 0 and 0.1 for index 4, which keeps boolean traces
  // of different series apart.
  void booleanAxesHaveAFixedRangeAndNoDialog() {
    Fixture f(XYPlotConfig::Scatter());
    for (int n : {0, 4}) {
      f.model.SetVisible(n, true);
      f.model.Series(n).Y.boolIsBoolean = true;
      f.model.Series(n).X.boolIsBoolean = true;
    }
    f.model.Series(2).Y.boolIsBoolean = true;  // hidden: left alone
    f.model.FixBooleanRanges();
    QCOMPARE(f.model.Series(0).Y.sngOrigin, 0.02f);
    QCOMPARE(f.model.Series(0).Y.sngEnd, -1.02f);
    QCOMPARE(f.model.Series(4).X.sngOrigin, 0.1f);
    QCOMPARE(f.model.Series(4).X.sngEnd, -1.1f);
    QCOMPARE(f.model.Series(2).Y.sngEnd, 1.0f);
    QVERIFY(!f.model.AxisHasDialog(0, true));
    QVERIFY(!f.model.AxisHasDialog(0, false));
    QVERIFY(f.model.AxisHasDialog(1, false));
    Fixture p(XYPlotConfig::PulseEdge());
    p.model.Series(0).Y.boolIsBoolean = true;
    QVERIFY(p.model.AxisHasDialog(0, true));  // the shared X always has one
    QVERIFY(!p.model.AxisHasDialog(0, false));
  }

  // The two corners may come in any order, but a box without width or height is refused, as its
  // new range would have no span.
  void zoom_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<bool>("zooms");
    for (const auto& [name, cfg] : BothPlots()) {
      QTest::addRow("%s left to right", name) << cfg << QPointF(0.25, 0.5) << QPointF(0.75, 1.0) << true;
      QTest::addRow("%s right to left", name) << cfg << QPointF(0.75, 1.0) << QPointF(0.25, 0.5) << true;
      QTest::addRow("%s mixed corners", name) << cfg << QPointF(0.25, 1.0) << QPointF(0.75, 0.5) << true;
      QTest::addRow("%s equal X", name) << cfg << QPointF(0.5, 0.2) << QPointF(0.5, 0.9) << false;
      QTest::addRow("%s equal Y", name) << cfg << QPointF(0.2, 0.4) << QPointF(0.9, 0.4) << false;
    }
  }
  void zoom() {
    QFETCH(XYPlotConfig, config);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(bool, zooms);
    Fixture f(config);
    f.model.SetVisible(0, true);  // numeric
    f.model.SetVisible(1, true);  // boolean: X and Y on the scatter plot, Y on pulse-edge
    XYSeries& b = f.model.Series(1);
    b.Y.boolIsBoolean = b.X.boolIsBoolean = true;
    f.model.FixBooleanRanges();
    XYAxis& x = f.model.XAxisOf(0);
    // The scatter X starts as 0 to 1 and the pulse-edge X as 0 to 0.001; setting both alike lets
    // one set of expected numbers serve both plots.
    x.sngOrigin = 0;
    x.sngEnd = 0.001f;
    f.model.Series(0).Y.sngEnd = 8;
    f.model.PressDrag(start);
    QVERIFY(f.model.ZoomDrag().Active());
    f.model.MoveDrag(end);
    QVERIFY(f.surface.zoomShown);
    // The drag ends and the box goes on release even when the box is too thin to zoom; in that
    // case AutoFit and the ranges stay as they were.
    QCOMPARE(f.model.ReleaseDrag(end, true), zooms);
    QVERIFY(!f.model.ZoomDrag().Active() && !f.surface.zoomShown);
    QCOMPARE(f.model.Series(0).AutoFit, !zooms);
    QVERIFY(b.AutoFit);  // a boolean series keeps it
    // 0.04 is the fixed margin for series index 1, so the zoom has not moved the boolean axis.
    QCOMPARE(b.Y.sngOrigin, 0.04f);
    if (zooms) {
      // A quarter and three quarters of 0 to 0.001 give the new X range, and the upper half of 0
      // to 8 gives 4 to 8 for Y.
      QCOMPARE(x.sngOrigin, 0.00025f);
      QCOMPARE(x.sngEnd, 0.00075f);
      QCOMPARE(f.model.Series(0).Y.sngOrigin, 4.0f);
      QCOMPARE(f.model.Series(0).Y.sngEnd, 8.0f);
    } else {
      QCOMPARE(x.sngEnd, 0.001f);
      QCOMPARE(f.model.Series(0).Y.sngEnd, 8.0f);
    }
  }

  // The later move and release must also do nothing, since they arrive from the mouse whether or
  // not the press started a drag.
  void pressWithNothingShownStartsNoDrag() {
    Fixture f(XYPlotConfig::Scatter());
    f.model.PressDrag({0.1, 0.1});
    QVERIFY(!f.model.ZoomDrag().Active());
    f.model.MoveDrag({0.9, 0.9});
    QVERIFY(!f.surface.zoomShown);
    QVERIFY(!f.model.ReleaseDrag({0.9, 0.9}, true));
  }

  void pulseEdgeBooleanSeriesRefitsXAfterAZoom() {
    Fixture f(XYPlotConfig::PulseEdge());
    f.model.SetVisible(0, true);
    f.model.Series(0).Y.boolIsBoolean = true;
    f.model.AppendPoint(0, 0.0f, -1);
    f.model.AppendPoint(0, 0.001f, 0);
    const float fittedEnd = f.model.XAxisOf(0).sngEnd;
    // The shared X was fitted to -0.0001 to 0.0011, so this box narrows it to 0.0002 to 0.0008.
    // The boolean series keeps its AutoFit through the zoom.
    QVERIFY(f.model.ZoomIn({0.25, 0.25}, {0.75, 0.75}));
    QVERIFY(f.model.XAxisOf(0).sngEnd < fittedEnd);
    // 0.0005 lies inside the values already tracked, so the refit brings back exactly the range
    // from before the zoom.
    f.model.AppendPoint(0, 0.0005f, -1);
    QCOMPARE(f.model.XAxisOf(0).sngEnd, fittedEnd);
  }

  void loadList_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<QList<int>>("listed");
    // Four items and the spare: item 1 cannot be graphed, item 2 is boolean.
    QTest::newRow("scatter skips") << XYPlotConfig::Scatter() << QList<int>{0, 2, 3};
    QTest::newRow("pulse-edge lists all") << XYPlotConfig::PulseEdge() << QList<int>{0, 1, 2, 3};
  }
  void loadList() {
    QFETCH(XYPlotConfig, config);
    QFETCH(QList<int>, listed);
    Fixture f(config);
    // The model is given a ticked series with a point first, so that the checks below show
    // LoadList unticking and emptying it.
    f.model.SetVisible(0, true);
    f.model.AppendPoint(0, 1, 1);
    QVERIFY(f.model.LoadList({"a", "b", "c", "d", "spare"}, {false, false, true, false, true},
                             {false, true, false, false, true}));
    QList<int> got;
    for (const auto& e : f.model.ChooserEntries()) got.append(e.intListIndex);
    QCOMPARE(got, listed);
    for (int n = 0; n < 5; ++n) {
      // As many series are usable as there are entries to choose from: three on the scatter plot
      // and four on the pulse-edge plot.
      QCOMPARE(f.model.SeriesEnabled(n), n < listed.size());
      QVERIFY(!f.model.Visible(n));
      QVERIFY(f.model.Series(n).ring.IsEmpty());
    }
    for (int n = 0; n < listed.size(); ++n) {
      // Series n starts on the n-th listed entry, which is not item n once an item was skipped: on
      // the scatter plot series index 1 gets item 2.
      QVERIFY(f.model.YListIndex(n, listed[n]));
      QCOMPARE(f.model.XListIndex(n, listed[n]), !config.boolSharedX || listed[n] == 0);
      QCOMPARE(f.model.Series(n).Y.boolIsBoolean, listed[n] == 2);
      QCOMPARE(f.model.Series(n).X.boolIsBoolean, !config.boolSharedX && listed[n] == 2);
    }
    // The three lists must have the same length; here the boolean list is one short and the call
    // is refused.
    QVERIFY(!f.model.LoadList({"a", "spare"}, {false}, {false, false}));
  }

  void farOffPointsAreClampedAndZeroSpansGiveZero() {
    const auto unit = [](float v, float origin, float end) {
      XYAxis axis;
      axis.sngOrigin = origin;
      axis.sngEnd = end;
      return clsXYPlotModel::UnitMapOf(axis).ToUnit(v);
    };
    const float limit = float(modPlotMath::BoundedUnitLimit);
    QCOMPARE(unit(5, 1, 1), 0.0f);
    // Adding 1 to -3e38 is lost in float rounding, so origin and end are equal and the span is
    // zero. The zero-span rule has to win over the clamp, although the value is far off.
    QCOMPARE(unit(3e38f, -3e38f, -3e38f + 1), 0.0f);
    QCOMPARE(unit(1e30f, 0, 1), limit);
    QCOMPARE(unit(-1e30f, 0, 1), -limit);
    QCOMPARE(unit(0.5f, 0, 2), 0.25f);
  }

  // The key is built from three independent parts: the colour from on or off, Up or Down from the
  // mouse button, and a suffix added when the background is not black.
  void switchImageKeys_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("black");
    QTest::addColumn<QString>("key");
    QTest::newRow("on up black") << true << false << true << "GreenUp";
    QTest::newRow("on down black") << true << true << true << "GreenDown";
    QTest::newRow("off up black") << false << false << true << "RedUp";
    QTest::newRow("off down black") << false << true << true << "RedDown";
    QTest::newRow("on up white") << true << false << false << "GreenUpWhiteBackground";
    QTest::newRow("on down white") << true << true << false << "GreenDownWhiteBackground";
    QTest::newRow("off up white") << false << false << false << "RedUpWhiteBackground";
    QTest::newRow("off down white") << false << true << false << "RedDownWhiteBackground";
  }
  void switchImageKeys() {
    QFETCH(bool, on);
    QFETCH(bool, pressed);
    QFETCH(bool, black);
    QFETCH(QString, key);
    QCOMPARE(clsXYPlotModel::ToggleImageKey(on, pressed, black), key);
  }

  // A release flips the switch of its own series only, and only inside the
  // image; nothing is refitted or drawn by the switch itself.
  void switchReleaseFlipsInsideOnly_data() {
    QTest::addColumn<XYPlotConfig>("config");
    QTest::addColumn<bool>("autoFit");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("flips");
    // The image is 32 by 18. Its left and top edges belong to it and its right and bottom edges do
    // not, so x 31.9 counts as inside and x 32 as outside.
    const struct {
      const char* name;
      QPointF at;
      bool flips;
    } cases[] = {
        {"origin corner", {0, 0}, true},     {"inside", {10, 5}, true},
        {"last pixel", {31.9, 17.9}, true},  {"right edge", {32, 5}, false},
        {"bottom edge", {5, 18}, false},     {"left of it", {-0.1, 5}, false},
        {"above it", {5, -1}, false},
    };
    for (const auto& [plot, config] : BothPlots())
      for (bool autoFit : {true, false})
        for (const auto& c : cases)
          QTest::addRow("%s %s %s", plot, autoFit ? "auto-fit" : "draw-lines", c.name)
              << config << autoFit << c.at << c.flips;
  }
  void switchReleaseFlipsInsideOnly() {
    QFETCH(XYPlotConfig, config);
    QFETCH(bool, autoFit);
    QFETCH(QPointF, at);
    QFETCH(bool, flips);
    Fixture f(config);
    const auto which = autoFit ? clsXYPlotModel::Toggle::AutoFit : clsXYPlotModel::Toggle::DrawLines;
    const int n = 2;
    const bool before = f.model.ToggleState(n, which);
    // The image key is taken before and after the release, so a state that flips without its
    // picture, or the reverse, fails.
    const QString upBefore = f.model.ToggleImageKey(n, which, false, true);
    QCOMPARE(f.model.ReleaseToggle(n, which, at.x(), at.y(), 32, 18), flips);
    QCOMPARE(f.model.ToggleState(n, which), flips ? !before : before);
    QCOMPARE(f.model.ToggleImageKey(n, which, false, true) != upBefore, flips);
    // The untouched series must still have the starting state, AutoFit on and DrawLines off.
    for (int k = 0; k < clsXYPlotModel::SeriesCount; ++k) {
      if (k == n) continue;
      QCOMPARE(f.model.Series(k).AutoFit, true);
      QCOMPARE(f.model.Series(k).DrawLines, false);
    }
    // The other switch of the same series is left alone.
    if (autoFit)
      QCOMPARE(f.model.Series(n).DrawLines, false);
    else
      QCOMPARE(f.model.Series(n).AutoFit, true);
    QCOMPARE(f.surface.Dots(), 0);
    QVERIFY(!f.model.Planner().Armed());
    // A second release inside flips it back.
    if (flips) {
      QVERIFY(f.model.ReleaseToggle(n, which, 0, 0, 32, 18));
      QCOMPARE(f.model.ToggleState(n, which), before);
    }
    // The position is inside the image, so the exception comes from the series index, whose last
    // valid value is 4.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.model.ReleaseToggle(5, which, 0, 0, 32, 18));
  }
};

// No GUI application is needed because the model draws on a recording surface instead of a window.
QTEST_GUILESS_MAIN(tst_clsXYPlotModel)
#include "tst_clsXYPlotModel.moc"
