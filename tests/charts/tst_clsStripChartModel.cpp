/*
 * Exercises the strip chart model without a window or a real timer: points go in at chosen
 * stopwatch times, and the tests read back the stored samples, the axis ranges, the emitted
 * signals and the marks sent to a recording surface. Each test builds its own Chart, so no state
 * passes from one test to the next. The usual path is to tick an axis, append points, trigger an
 * action such as a zoom, fit or scroll, and compare the resulting time window and value range.
 * Replots are paced by the model's planner, which the tests tick by hand, so drawing runs only as
 * far as a test lets it.
 */
#include "ChartTestSupport.h"
#include "charts/clsStripChartModel.h"
#include "common/clsErrorLog.h"
#include "common/modClock.h"

#include <QSignalSpy>
#include <QtTest>
#include <array>
#include <limits>

using modPlotMath::Span;

namespace {

// A chart with five numeric items loaded and a hand-driven stopwatch.
struct Chart {
  // The model is built with a stopwatch that the test also reaches through watch; the surface is
  // attached before the list is loaded.
  Chart() : model(MakeTestStopwatch(watch)) {
    model.SetSurface(&surface);
    // The empty last string is a spare element that yields no entry, but it counts towards the
    // length. Both flag lists therefore need six values for five items, or LoadList refuses them.
    QStringList items{"A", "B", "C", "D", "E", ""};
    model.LoadList(items, QList<bool>(6, false), QList<bool>(6, false));
  }
  void At(double t) { watch->reading = t; }
  // The stopwatch is set before the call because AppendSinglePoint takes no time argument: the
  // model reads the time itself while storing the value.
  void Append(int axis, double t, float v) {
    At(t);
    model.AppendSinglePoint(axis, v);
  }
  // Runs the replot the way the canvas's timer would.
  void DrainReplot() {
    while (model.Planner().Armed()) model.Planner().Tick();
  }
  // Must stay declared before model. Members are initialised in declaration order, so the nullptr
  // is written first and MakeTestStopwatch then fills in the real pointer; with the order swapped,
  // the nullptr would overwrite it and At would dereference null.
  clsTestStopwatch* watch = nullptr;
  clsStripChartModel model;
  clsRecordingSurface surface;
};

}  // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row and picks up its columns by name with
// QFETCH or QTEST. A renamed column has to change in both places.
class tst_clsStripChartModel : public QObject {
  Q_OBJECT
 private slots:
  // Pins the defaults that later tests build on without setting them: a window of 0 to 20,
  // scrolling type 1 and a value range of 0 to 1. Changing one of these shifts the expected
  // numbers in many other tests.
  void initialState() {
    Chart c;
    QCOMPARE(c.model.TimeSpan(), (Span{0, 20}));
    QCOMPARE(c.model.ScrollingType, 1);
    QCOMPARE(c.model.sngAutoFitXEnd, 20.f);
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(c.model.Axis(i).sngYOrigin, 0.f);
      QCOMPARE(c.model.Axis(i).sngYEnd, 1.f);
      QCOMPARE(c.model.Axis(i).clrYColor, clsStripChartModel::DefaultColours[size_t(i)]);
      QCOMPARE(c.model.Ring(i).Capacity(), 100000);
    }
  }

  void appendStoresPointAndTime() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.Append(0, 1.5, 42);
    const StripAxisRing& r = c.model.Ring(0);
    QCOMPARE(r.lngNext(), 1);
    QCOMPARE(r.sngX(0), 1.5f);
    QCOMPARE(r.sngY(0), 42.f);
    QCOMPARE(r.strTime(0).size(), 8);  // "HH:mm:ss"
    QCOMPARE(c.model.sngNewestTime(), 1.5f);
    QCOMPARE(c.surface.Dots(), 1);
  }

  // The time text comes from the wall clock, not from the stopwatch readings 1 to 4. It cuts
  // fractions off instead of rounding: 58.500 plus 499 ms is 58.999 and still reads :58, one more
  // millisecond gives :59, and a further second crosses midnight to 00:00:00.
  void timeOfDayTextFollowsTheWallClockBySecond() {
    // The clock is not handed to the chart; creating it is enough for the model to use it, so it
    // has to be alive while the points are appended.
    clsTestClock wall(QDateTime(QDate(2026, 3, 4), QTime(23, 59, 58, 500)));
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.Append(0, 1, 1);
    wall.Advance(499);
    c.Append(0, 2, 1);
    wall.Advance(1);
    c.Append(0, 3, 1);
    wall.Advance(1000);
    c.Append(0, 4, 1);
    const StripAxisRing& r = c.model.Ring(0);
    QCOMPARE(r.strTime(0), QStringLiteral("23:59:58"));
    QCOMPARE(r.strTime(1), QStringLiteral("23:59:58"));
    QCOMPARE(r.strTime(2), QStringLiteral("23:59:59"));
    QCOMPARE(r.strTime(3), QStringLiteral("00:00:00"));
  }

  void nonFiniteValuesAreDropped_data() {
    QTest::addColumn<float>("value");
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("+inf") << std::numeric_limits<float>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<float>::infinity();
  }
  // A dropped value must leave no trace at all. One good point, 5 at time 1, sets the state first;
  // the bad value then comes at time 2. Had its time been taken, the newest time would be 2 and
  // the fitted end 2.3 instead of 1.15.
  void nonFiniteValuesAreDropped() {
    QFETCH(float, value);
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.Axis(0).boolYAutoFit = true;
    c.Append(0, 1, 5);
    // Taken after the good point, so that only reads caused by the bad value would show up.
    const int reads = c.watch->reads;
    const int marks = int(c.surface.marks.size());
    c.Append(0, 2, value);
    QCOMPARE(c.watch->reads, reads);  // the clock is not read
    QCOMPARE(c.model.Ring(0).lngNext(), 1);
    QCOMPARE(c.model.sngNewestTime(), 1.f);
    QCOMPARE(int(c.surface.marks.size()), marks);
    QCOMPARE(c.model.Axis(0).sngDataLow, 4.f);
    QCOMPARE(c.model.Axis(0).sngFitHigh, 6.f);
    QCOMPARE(c.model.sngAutoFitXEnd, 1.15f);
  }

  // The range moves only when a value reaches one of its limits. The first value 5 gives 4 to 6;
  // 5.5 lies inside and changes nothing, although 5.5 plus 1 would be 6.5; 6 touches the upper
  // limit and moves it to 7. The fitted time end is the newest time plus 15 percent, so 3 gives
  // 3.45.
  void rangesFollowTheRule() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.Append(0, 1, 5);
    QCOMPARE(c.model.Axis(0).sngDataLow, 4.f);
    QCOMPARE(c.model.Axis(0).sngDataHigh, 6.f);
    QCOMPARE(c.model.Axis(0).sngFitLow, 4.f);
    QCOMPARE(c.model.Axis(0).sngFitHigh, 6.f);
    c.Append(0, 2, 5.5f);
    // The ring keeps the plain maximum of the stored values, while the axis keeps the range with
    // its margin, so the two differ here.
    QCOMPARE(c.model.Ring(0).sngDataMax, 5.5f);
    QCOMPARE(c.model.Axis(0).sngDataHigh, 6.f);
    c.Append(0, 3, 6);
    QCOMPARE(c.model.Axis(0).sngDataLow, 4.f);
    QCOMPARE(c.model.Axis(0).sngDataHigh, 7.f);
    QCOMPARE(c.model.sngAutoFitXEnd, 3.45f);
  }

  // True is stored as -1 and false as 0. Neither value touches the ring's minimum and maximum or
  // the axis range, but the points still move time on: the newest one at 4 gives a fitted end of
  // 4.6.
  void booleanPointsLeaveTheRangesAlone() {
    Chart c;
    c.model.SetAxisTicked(1, true);
    c.model.Axis(1).boolYIsBoolean = true;
    c.At(2);
    c.model.AppendBooleanPoint(1, true);
    c.At(4);
    c.model.AppendBooleanPoint(1, false);
    const StripAxisRing& r = c.model.Ring(1);
    QCOMPARE(r.sngY(0), -1.f);
    QCOMPARE(r.sngY(1), 0.f);
    QCOMPARE(r.sngDataMin, 0.f);
    QCOMPARE(r.sngDataMax, 0.f);
    QCOMPARE(c.model.Axis(1).sngDataHigh, 1.f);
    QVERIFY(!c.model.Axis(1).boolFitStarted);
    QCOMPARE(c.model.sngAutoFitXEnd, 4.6f);
  }

  // Valid axis indexes are 0 to 4. Outside them the append throws, unlike a non-finite value,
  // which is dropped silently.
  void axisIndexOutsideRangeIsACallerError() {
    Chart c;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, c.model.AppendSinglePoint(5, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, c.model.AppendBooleanPoint(-1, true));
  }

  // Ticking an axis while none is active starts the stopwatch again, so the trace begins near 0
  // and not at the 50 seconds that had already passed. A second axis must not do this, or its
  // points would fall before those already stored for the first.
  void firstActivationRestartsTheClock() {
    Chart c;
    c.At(50);
    const int starts = c.watch->starts;
    c.model.SetAxisTicked(0, true);
    QCOMPARE(c.watch->starts, starts + 1);
    c.Append(0, 0.25, 1);
    QCOMPARE(c.model.Ring(0).sngX(0), 0.25f);
    c.model.SetAxisTicked(1, true);  // a second axis keeps the clock
    QCOMPARE(c.watch->starts, starts + 1);
  }

  // After OverflowTimer the stopwatch counts from 0 again, and the model adds the time reached so
  // far: 10 carried over plus a new reading of 0.5 is stored as 10.5. Times in the ring therefore
  // keep rising across the restart.
  void overflowTimerCarriesTimeOn() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.Append(0, 10, 1);
    c.model.OverflowTimer();
    c.Append(0, 0.5, 1);
    QCOMPARE(c.model.Ring(0).sngX(1), 10.5f);
  }

  // With the only active axis unticked, its ring is emptied, the newest time goes back to 0 and
  // the last save signal carries false.
  void lastUntickClearsAndResets() {
    Chart c;
    QSignalSpy deactivated(&c.model, &clsStripChartModel::YAxisDeactivated);
    QSignalSpy save(&c.model, &clsStripChartModel::SaveGraphAsEnabledChange);
    c.model.SetAxisTicked(2, true);
    c.Append(2, 3, 1);
    c.model.SetAxisTicked(2, false);
    QCOMPARE(deactivated.count(), 1);
    QCOMPARE(deactivated.at(0).at(0).toInt(), 2);
    QCOMPARE(deactivated.at(0).at(1).toInt(), 2);
    QVERIFY(c.model.Ring(2).IsEmpty());
    QCOMPARE(c.model.sngNewestTime(), 0.f);
    QCOMPARE(save.last().at(0).toBool(), false);
    QVERIFY(!c.model.boolAnyAxisActive);
  }

  // Entries holds every graphable item, while only five axes exist, so enabledAxes is the smaller
  // of the two counts. The list indexes refer to the full list that was passed in: with b and d
  // excluded, c keeps index 2 although it is the second entry.
  void loadList_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<bool>>("canNot");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("listIndexes");
    QTest::addColumn<int>("enabledAxes");
    QTest::newRow("cannot-graph items skipped")
        << QStringList{"a", "b", "c", "d", ""} << QList<bool>{false, true, false, true, false}
        << QStringList{"a", "c"} << QList<int>{0, 2} << 2;
    QTest::newRow("seven graphable items")
        << QStringList{"1", "2", "3", "4", "5", "6", "7", ""} << QList<bool>(8, false)
        << QStringList{"1", "2", "3", "4", "5", "6", "7"} << QList<int>{0, 1, 2, 3, 4, 5, 6} << 5;
    QTest::newRow("only the spare element") << QStringList{""} << QList<bool>{false} << QStringList{}
                                            << QList<int>{} << 0;
  }
  // Axes 0 and 3 are ticked before the spies are attached, so the load has to deactivate exactly
  // those two, and the signals of the first load made by Chart are not counted.
  void loadList() {
    QFETCH(QStringList, items);
    QFETCH(QList<bool>, canNot);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, listIndexes);
    QFETCH(int, enabledAxes);
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.SetAxisTicked(3, true);
    QSignalSpy deactivated(&c.model, &clsStripChartModel::YAxisDeactivated);
    QSignalSpy chosen(&c.model, &clsStripChartModel::NewYAxisChosen);
    QList<bool> isBoolean(items.size(), false);
    // Marks one item as boolean to show that flags are looked up by list index. In the first row
    // item 2 lands on axis 1, so axis 1 must be the boolean one. The size check keeps the
    // one-element row from writing past the end.
    if (items.size() > 3) isBoolean[2] = true;
    QVERIFY(c.model.LoadList(items, isBoolean, canNot));
    QCOMPARE(deactivated.count(), 2);
    QStringList texts;
    QList<int> indexes;
    for (const auto& e : c.model.Entries()) {
      texts << e.strText;
      indexes << e.intListIndex;
    }
    QCOMPARE(texts, entries);
    QCOMPARE(indexes, listIndexes);
    QCOMPARE(chosen.count(), enabledAxes);
    for (int n = 0; n < 5; ++n) {
      const StripAxisState& a = c.model.Axis(n);
      QCOMPARE(a.boolEnabled, n < enabledAxes);
      QVERIFY(!a.chkYActive);
      if (n < enabledAxes) {
        // Axis n shows the n-th graphable item, by the owner's index.
        QCOMPARE(a.intYListIndex, listIndexes[n]);
        QCOMPARE(a.boolYIsBoolean, isBoolean[listIndexes[n]]);
        QCOMPARE(chosen.at(n).at(2).toInt(), listIndexes[n]);
      }
    }
    QVERIFY(!c.model.boolAnyAxisActive);
  }

  // A refused load is reported twice: by the false return value and by an entry in the attached
  // error log.
  void loadListWithMismatchedArraysFailsAndLogs() {
    Chart c;
    auto log = std::make_shared<clsErrorLog>();
    c.model.SetErrorLogObj(log);
    QVERIFY(!c.model.LoadList(QStringList{"a", "b", ""}, QList<bool>(3, false), QList<bool>{false}));
    QVERIFY(log->GetErrorLog().contains("frmStripChart: LoadList - "));
  }

  // The one rule of every chart's item list: the arrays have one length,
  // checked before any item is offered.
  void loadListLengthRule_data() {
    QTest::addColumn<int>("booleans");
    QTest::addColumn<int>("canNots");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("all alike") << 4 << 4 << true;
    QTest::newRow("is-boolean short") << 3 << 4 << false;
    QTest::newRow("is-boolean long") << 5 << 4 << false;
    QTest::newRow("cannot-be-graphed short") << 4 << 2 << false;
    QTest::newRow("cannot-be-graphed long") << 4 << 6 << false;
  }
  // Chart has already loaded five items, so the expected 0 entries and the disabled axis 0 show
  // that a refused load does not keep the former list. AxisListsLoaded is not sent in that case.
  void loadListLengthRule() {
    QFETCH(int, booleans);
    QFETCH(int, canNots);
    QFETCH(bool, loaded);
    Chart c;
    auto log = std::make_shared<clsErrorLog>();
    c.model.SetErrorLogObj(log);
    // Attached after Chart is built, so the load in its constructor does not add to the count.
    QSignalSpy lists(&c.model, &clsStripChartModel::AxisListsLoaded);
    QCOMPARE(c.model.LoadList({"a", "b", "c", ""}, QList<bool>(booleans, false), QList<bool>(canNots, false)), loaded);
    QCOMPARE(c.model.Entries().size(), loaded ? 3 : 0);
    QCOMPARE(lists.count(), loaded ? 1 : 0);
    QCOMPARE(c.model.Axis(0).boolEnabled, loaded);
    QCOMPARE(log->GetErrorLog().contains("frmStripChart: LoadList - the item lists differ in length"), !loaded);
  }

  // ---- Time window ----

  void pointPastTheEndPagesForward() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.Append(0, 19, 0.5f);
    const int clears = c.surface.clears;
    c.Append(0, 20.01, 0.5f);
    QCOMPARE(c.model.TimeSpan(), (Span{20, 40}));
    QCOMPARE(c.surface.clears, clears + 1);
    QCOMPARE(c.surface.Dots(), 1);  // only the new point, near the left edge
    QVERIFY(c.surface.marks.last().to.x() < 0.001);
  }

  // Type 0 holds the window still, so the point at 25 leaves 0 to 20 in place. Several later tests
  // select it to append far-off times without paging.
  void fixedTimeAxisDoesNotPage() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.SelectScrollingType(0);
    c.Append(0, 25, 1);
    QCOMPARE(c.model.TimeSpan(), (Span{0, 20}));
  }

  // Origin and end are both 5, which leaves no width to page by or to scale a point with.
  // Appending must widen the window to at least MinTimeSpan.
  void zeroSpanNeverSticks() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.sngXOrigin = 5;
    c.model.sngXEnd = 5;
    c.Append(0, 6, 1);
    QVERIFY(c.model.TimeSpan().Width() >= modPlotMath::MinTimeSpan);
  }

  void scrollBackward_data() {
    QTest::addColumn<Span>("before");
    QTest::addColumn<Span>("after");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("replots");
    QTest::newRow("5-25 to 0-20, Fixed") << Span{5, 25} << Span{0, 20} << 0 << true;
    QTest::newRow("50-70 to 30-50, Fixed") << Span{50, 70} << Span{30, 50} << 0 << true;
    QTest::newRow("at 0-20 nothing at all") << Span{0, 20} << Span{0, 20} << 1 << false;
  }
  // Going back moves by one window width but never before 0: 5 to 25 would become -15 to 5, so it
  // is shifted to 0 to 20 with its width kept. A real move also switches to type 0; at 0 to 20
  // nothing moves, so type 1 stays and nothing is cleared.
  void scrollBackward() {
    QFETCH(Span, before);
    Chart c;
    c.model.SetTimeSpan(before);
    const int clears = c.surface.clears;
    c.model.cmdScrollBackward_Click();
    QTEST(c.model.TimeSpan(), "after");
    QTEST(c.model.ScrollingType, "type");
    QFETCH(bool, replots);
    QCOMPARE(c.surface.clears > clears, replots);
  }

  void scrollForwardKeepsTheMode_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("Fixed") << 0;
    QTest::newRow("Scrolling") << 1;
  }
  // Unlike scrolling back, which switches to type 0, going forward leaves the selected type as it
  // was.
  void scrollForwardKeepsTheMode() {
    QFETCH(int, type);
    Chart c;
    c.model.SelectScrollingType(type);
    c.model.cmdScrollForward_Click();
    QCOMPARE(c.model.TimeSpan(), (Span{20, 40}));
    QCOMPARE(c.model.ScrollingType, type);
  }

  // The window moves to 20 to 40 while the newest point is at 5, so there is nothing to draw. The
  // old dot is cleared and the planner stays unarmed.
  void windowAfterTheNewestPointStartsNoReplot() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.Append(0, 5, 1);
    c.model.cmdScrollForward_Click();
    QVERIFY(!c.model.Planner().Armed());
    QCOMPARE(c.surface.marks.size(), 0);
  }

  // The newest time becomes the left edge and the width of 20 is kept, giving 33 to 53. Type 0
  // makes sure that appending 33 has not already moved the window.
  void scrollToEndStartsAtTheNewestPoint() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.SelectScrollingType(0);
    c.Append(0, 33, 1);
    c.model.ScrollToEnd();
    QCOMPARE(c.model.TimeSpan(), (Span{33, 53}));
  }

  // ---- Fitting ----

  void autoFitAll_data() {
    QTest::addColumn<bool>("useMax");
    QTest::addColumn<Span>("y0");
    QTest::addColumn<Span>("y1");
    QTest::newRow("each axis its own range") << false << Span{6, 54} << Span{199, 201};
    QTest::newRow("same maximum range") << true << Span{6, 201} << Span{6, 201};
  }
  // Time is fitted from the earliest point, 3, to the newest plus 15 percent, 115. Values 10 to 50
  // get a tenth of their width on each side, 6 to 54, while the single value 200 gets 1 on each
  // side. With chkUseMax both numeric axes take the lowest low and the highest high, 6 to 201.
  // Auto-fit is switched off on all three ticked axes afterwards.
  void autoFitAll() {
    QFETCH(bool, useMax);
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.SetAxisTicked(1, true);
    c.model.SetAxisTicked(2, true);
    c.model.Axis(2).boolYIsBoolean = true;  // boolean: fit off, range comes back fixed
    c.model.Axis(0).boolYAutoFit = true;
    c.model.Axis(1).boolYAutoFit = true;
    c.model.Axis(2).boolYAutoFit = true;
    c.model.SelectScrollingType(0);
    c.Append(0, 3, 10);
    c.Append(1, 5, 200);
    c.Append(0, 100, 50);
    c.model.chkUseMax = useMax;
    c.model.AutoFitAll();
    QCOMPARE(c.model.sngXOrigin, 3.f);
    QCOMPARE(c.model.sngXEnd, 115.f);
    QFETCH(Span, y0);
    QFETCH(Span, y1);
    QCOMPARE((Span{c.model.Axis(0).sngYOrigin, c.model.Axis(0).sngYEnd}), y0);
    QCOMPARE((Span{c.model.Axis(1).sngYOrigin, c.model.Axis(1).sngYEnd}), y1);
    QCOMPARE(c.model.Axis(2).sngYOrigin, 0.09f);
    QCOMPARE(c.model.Axis(2).sngYEnd, -1.09f);
    for (int i = 0; i < 3; ++i) QVERIFY(!c.model.Axis(i).boolYAutoFit);
  }

  // With no axis ticked only the time window is set, from 0 to sngAutoFitXEnd, and the value
  // ranges stay as they are, here the origin of 3.
  void autoFitAllWithoutTickedAxis() {
    Chart c;
    c.model.Axis(0).sngYOrigin = 3;
    c.model.AutoFitAll();
    QCOMPARE(c.model.TimeSpan(), (Span{0, 20}));
    QCOMPARE(c.model.Axis(0).sngYOrigin, 3.f);
    // The clock at 0: the window still gets the narrowest time span.
    c.model.sngAutoFitXEnd = 0;
    c.model.AutoFitAll();
    QCOMPARE(c.model.sngXOrigin, 0.f);
    QCOMPARE(c.model.sngXEnd, 0.01f);
  }

  // Unticking empties the ring without wiping its slots, so a fit has to ask whether the ring is
  // empty before it reads slot 0. Taking the stale time 1 would start the window at 1 instead of
  // 3.
  void autoFitAllPassesOverAJustTickedEmptyAxis() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.SetAxisTicked(1, true);
    c.model.SelectScrollingType(0);
    c.Append(1, 1, 7);  // slot 0 of axis 1 at time 1
    c.Append(0, 3, 10);
    c.Append(0, 100, 50);
    c.model.SetAxisTicked(1, false);
    c.model.SetAxisTicked(1, true);  // emptied; slot 0 keeps the stale time
    QVERIFY(c.model.Ring(1).IsEmpty());
    c.model.chkUseMax = true;
    c.model.AutoFitAll();
    QCOMPARE(c.model.TimeSpan(), (Span{3, 115}));
    QCOMPARE(c.model.Axis(0).sngYOrigin, 6.f);
    QCOMPARE(c.model.Axis(0).sngYEnd, 54.f);
    // The empty axis adds no stale range of its own, but takes the shared one.
    QCOMPARE((Span{c.model.Axis(1).sngYOrigin, c.model.Axis(1).sngYEnd}), (Span{6, 54}));
    // An origin no fit would produce makes a change visible: without the shared range, an empty
    // axis must keep its -2 to 54 untouched.
    c.model.Axis(1).sngYOrigin = -2;
    c.model.chkUseMax = false;
    c.model.AutoFitAll();
    QCOMPARE((Span{c.model.Axis(1).sngYOrigin, c.model.Axis(1).sngYEnd}), (Span{-2, 54}));
  }

  // Following costs a clear and a replot, so it happens only when the range changes. The value 5.5
  // lies inside 4 to 6 and clears nothing; 6 raises the end to 7 and clears exactly once.
  void autoFitFollowsOnlyWhenTheRangeWidens() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.Axis(0).boolYAutoFit = true;
    c.Append(0, 1, 5);  // range 4..6: differs from 0..1, replots
    QCOMPARE(c.model.Axis(0).sngYOrigin, 4.f);
    QCOMPARE(c.model.Axis(0).sngYEnd, 6.f);
    const int clears = c.surface.clears;
    c.Append(0, 2, 5.5f);
    QCOMPARE(c.surface.clears, clears);
    c.Append(0, 3, 6);
    QCOMPARE(c.model.Axis(0).sngYEnd, 7.f);
    QCOMPARE(c.surface.clears, clears + 1);
  }

  // ---- Zoom ----

  void zoomIn_data() {
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<Span>("time");
    QTest::addColumn<Span>("value");
    QTest::newRow("example") << QPointF(0.75, 0.8) << QPointF(0.25, 0.2) << Span{5, 15} << Span{20, 80};
    QTest::newRow("reversed drag") << QPointF(0.25, 0.2) << QPointF(0.75, 0.8) << Span{5, 15} << Span{20, 80};
    QTest::newRow("before 0 starts at 0") << QPointF(-0.5, 0.2) << QPointF(0.25, 0.8) << Span{0, 5} << Span{20, 80};
  }
  // Follows a whole drag: begin, move, release. The release applies the box, ends the drag, hides
  // the box and turns auto-fit off, since the next widening point would otherwise overwrite the
  // zoomed range.
  void zoomIn() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.Axis(0).sngYEnd = 100;
    c.model.Axis(0).boolYAutoFit = true;
    c.model.BeginZoomDrag(float(from.x()), float(from.y()));
    c.model.MoveZoomBox(float(to.x()), float(to.y()));
    QVERIFY(c.surface.zoomShown);
    c.model.ZoomIn(float(to.x()), float(to.y()));
    QTEST(c.model.TimeSpan(), "time");
    QTEST((Span{c.model.Axis(0).sngYOrigin, c.model.Axis(0).sngYEnd}), "value");
    QVERIFY(!c.model.Axis(0).boolYAutoFit);
    QVERIFY(!c.model.ZoomDrag().Active());
    QVERIFY(!c.surface.zoomShown);
  }

  // A tiny box is widened to the smallest spans allowed: 0.00025 of 20 seconds is 0.005, below the
  // floor of 0.01.
  void zoomFloors() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.Axis(0).sngYEnd = 100;
    c.model.BeginZoomDrag(0.5f, 0.5f);
    c.model.ZoomIn(0.50025f, 0.5000001f);
    QVERIFY(qAbs(c.model.TimeSpan().Width() - 0.01f) < 1e-5f);
    const float w = c.model.Axis(0).sngYEnd - c.model.Axis(0).sngYOrigin;
    // The factor 0.999 leaves room for rounding, as neighbouring floats near 50 are about 0.000004
    // apart.
    QVERIFY(w >= modPlotMath::MinValueSpan * 0.999f && w < 0.0001f);
  }

  void releaseAtTheStartChangesNothing_data() {
    QTest::addColumn<QPointF>("release");
    QTest::newRow("same x") << QPointF(0.5, 0.9);
    QTest::newRow("same y") << QPointF(0.9, 0.3);
  }
  // A box without width or without height is no zoom, even if the other direction moved a long
  // way. The window, the auto-fit flag and the picture must all stay.
  void releaseAtTheStartChangesNothing() {
    QFETCH(QPointF, release);
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.Axis(0).boolYAutoFit = true;
    c.model.BeginZoomDrag(0.5f, 0.3f);
    const int clears = c.surface.clears;
    c.model.ZoomIn(float(release.x()), float(release.y()));
    QCOMPARE(c.model.TimeSpan(), (Span{0, 20}));
    QVERIFY(c.model.Axis(0).boolYAutoFit);
    QCOMPARE(c.surface.clears, clears);
  }

  // The boolean range is fixed, 0.06 to -1.06 on axis 1 and 0.09 to -1.09 on axis 2. It runs
  // downwards because true is stored as -1, with a margin outside both values. Zooming from 0.2 to
  // 0.8 would have cut it to about -0.16 to -0.84.
  void booleanAxesAreNotZoomed() {
    Chart c;
    c.model.SetAxisTicked(1, true);
    c.model.Axis(1).boolYIsBoolean = true;
    c.model.MoveYLabels();
    c.model.BeginZoomDrag(0.2f, 0.2f);
    c.model.ZoomIn(0.8f, 0.8f);
    QCOMPARE(c.model.Axis(1).sngYOrigin, 0.06f);
    QCOMPARE(c.model.Axis(1).sngYEnd, -1.06f);
  }

  // ---- Drawing and look ----

  void plotPointDrawsDotThenLine() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.Axis(0).boolYDrawLines = true;
    c.model.intPointSize = 3;
    c.Append(0, 5, 0.25f);
    c.Append(0, 10, 0.75f);
    QCOMPARE(c.surface.marks.size(), 3);  // dot, dot, line
    const auto& dot = c.surface.marks[1];
    QVERIFY(!dot.line);
    QCOMPARE(dot.size, 3);
    QCOMPARE(dot.colour, 255u);
    QCOMPARE(dot.to, QPointF(0.5, 0.75));
    const auto& line = c.surface.marks[2];
    QVERIFY(line.line);
    QCOMPARE(line.from, QPointF(0.25, 0.25));
    QCOMPARE(line.to, QPointF(0.5, 0.75));
  }

  // Even steps go to axis 0 and odd ones to axis 4, at times 0 to 14.5, all inside the window. The
  // expected 30 dots, not 60, show that the replot replaces the earlier picture. Values up to 29
  // lie far above the range 0 to 1 and still count as dots.
  void replotRedrawsTheWindow() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.model.SetAxisTicked(4, true);
    for (int i = 0; i < 30; ++i) c.Append(i % 2 ? 4 : 0, 0.5 * i, float(i));
    c.model.Replot();
    c.DrainReplot();
    QCOMPARE(c.surface.Dots(), 30);
  }

  // Auto-fit rescales the chart again and again while points stream in;
  // the paced replot runs a tick between the points. At every moment the
  // picture is the new trace drawn so far: each axis's dots in ring order
  // from where its replot began, each line joining the last two dots
  // drawn. Points that arrive during the replot join it in order, and
  // once the stream stops every point is on the picture.
  void autoFitReplotShowsTheTraceInOrder_data() {
    QTest::addColumn<int>("ticksBetweenPoints");
    QTest::newRow("a tick between points") << 1;
    QTest::newRow("three ticks between points") << 3;
  }
  void autoFitReplotShowsTheTraceInOrder() {
    QFETCH(int, ticksBetweenPoints);
    Chart c;
    // Type 0 does not page, so the clears during the stream come from refitted value ranges.
    c.model.SelectScrollingType(0);
    for (int a = 0; a < 2; ++a) {
      c.model.SetAxisTicked(a, true);
      c.model.Axis(a).boolYAutoFit = true;
      c.model.Axis(a).boolYDrawLines = true;
    }
    c.model.sngXOrigin = 0;
    c.model.sngXEnd = 1000;
    // Per axis, since the last clear: the last two dots drawn.
    struct Trace {
      int dots = 0;
      QPointF last, beforeLast;
    };
    std::array<Trace, 2> traces;
    qsizetype seen = 0;
    // No real count is -1, so the first check always takes the reset branch.
    int clears = -1;
    int faults = 0;
    // Reads only the marks added since the last call. A clear empties the surface's list, so a
    // changed clear count restarts both the reading position and the traces. It has to run after
    // each append and each tick, or a clear could discard marks that were never checked.
    const auto check = [&] {
      if (c.surface.clears != clears) {
        clears = c.surface.clears;
        seen = 0;
        traces = {};
      }
      for (; seen < c.surface.marks.size(); ++seen) {
        const clsRecordingSurface::Mark& m = c.surface.marks[seen];
        // A mark carries no axis number, so its colour tells the axis. This relies on axes 0 and 1
        // having different colours and being the only ones ticked.
        const int a = m.colour == c.model.Axis(0).clrYColor ? 0 : 1;
        Trace& t = traces[size_t(a)];
        if (!m.line) {
          t.beforeLast = t.last;
          t.last = m.from;
          ++t.dots;
          continue;
        }
        // A line ends at the dot just drawn and starts at the one before
        // it; the first dot of a trace may bring the line from its
        // predecessor outside the picture.
        if (m.to != t.last || (t.dots > 1 && m.from != t.beforeLast)) ++faults;
      }
    };
    // Derived from the planner's batch size, so the stream stays longer than two batches if that
    // constant changes.
    const int points = 2 * clsReplotPlanner::BatchSlots + 300;
    for (int i = 0; i < points; ++i) {
      const double t = 0.05 * (i + 1);
      // A swing that grows now and then widens the fitted range again.
      const float swing = float(i % 40) * float(1 + i / 100);
      c.Append(0, t, swing);
      check();
      c.Append(1, t, -0.5f * swing + float(i % 3));
      check();
      for (int k = 0; k < ticksBetweenPoints && c.model.Planner().Armed(); ++k) {
        c.model.Planner().Tick();
        check();
      }
    }
    QCOMPARE(faults, 0);
    // Guards the test itself: without many rescales, the order check would pass without having
    // tested much.
    QVERIFY(c.surface.clears > 10);  // rescaled again and again
    c.DrainReplot();
    check();
    QCOMPARE(faults, 0);
    // After draining, each axis shows exactly as many dots as points were appended, so no point is
    // lost or drawn twice where replot and new points meet.
    QCOMPARE(traces[0].dots, points);
    QCOMPARE(traces[1].dots, points);
  }

  void imageKeys_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("white");
    QTest::addColumn<QString>("key");
    QTest::newRow("on, black") << true << false << "GreenUp";
    QTest::newRow("off, black") << false << false << "RedUp";
    QTest::newRow("on, white") << true << true << "GreenUpWhiteBackground";
    QTest::newRow("off, white") << false << true << "RedUpWhiteBackground";
  }
  // Only axis 3 gets the flags, and both signals come once per axis in axis order, so entry 3 of
  // each spy belongs to it. The background scheme adds a suffix to the key, and the flag picks its
  // first part.
  void imageKeys() {
    QFETCH(bool, on);
    QFETCH(bool, white);
    QFETCH(QString, key);
    Chart c;
    c.model.boolWhiteScheme = white;
    c.model.Axis(3).boolYAutoFit = on;
    c.model.Axis(3).boolYDrawLines = on;
    QSignalSpy fit(&c.model, &clsStripChartModel::AutoFitImageChanged);
    QSignalSpy lines(&c.model, &clsStripChartModel::DrawLinesImageChanged);
    c.model.ShowAutoFitImages();
    c.model.ShowDrawLinesImages();
    QCOMPARE(fit.count(), 5);
    QCOMPARE(fit.at(3).at(1).toString(), key);
    QCOMPARE(lines.at(3).at(1).toString(), key);
  }

  // Clearing moves the window to start at 0 and keeps its width, but not below the floor: 7 to
  // 7.005 is only 0.005 wide and becomes 0 to 0.01. As axis 0 is still ticked, the stopwatch
  // starts again so that new points begin at 0 too.
  void clearAllAxesKeepsASpanAndRestartsWhenActive() {
    Chart c;
    c.model.SetAxisTicked(0, true);
    c.Append(0, 4, 1);
    c.model.SetTimeSpan(Span{7, 7.005f});
    const int starts = c.watch->starts;
    c.model.mnuViewClearAllAxes_Click();
    QCOMPARE(c.model.sngXOrigin, 0.f);
    QVERIFY(qAbs(c.model.sngXEnd - 0.01f) < 1e-6f);
    QCOMPARE(c.watch->starts, starts + 1);
    QVERIFY(c.model.Ring(0).IsEmpty());
    QCOMPARE(c.model.Ring(0).sngDataMax, 0.f);
  }
};

QTEST_GUILESS_MAIN(tst_clsStripChartModel)
#include "tst_clsStripChartModel.moc"
