// The scope's plot engine: zoom table, decimal patterns, time window, Y
// fit, the sliced plot run, the rainbow walk, the lamp and the colour ramp.
#include "scope/core/clsScopeView.h"
#include "scope/core/modDecimalPattern.h"
#include "scope/core/modScopeColours.h"
#include "scope/core/modScopeReadout.h"
#include "tests/scope/ScopeViewFixture.h"

#include <QtTest>
#include <cmath>

using ScopeViewFixture::Recorder;

namespace {

// The two lists run in parallel: the format at a position belongs to the column at the same
// position.
const QStringList FourColumns{"Time(s)", "Forward Power", "Reverse Power", "Frequency"};
const QStringList FourFormats{"%lu", "%f", "%f", "%f"};

// 0 to 0.5 s in 1001 points; Forward ramps 0..1, Reverse is flat 5.0,
// Frequency flat 1 MHz.
QJsonObject HalfSecondFile() {
  // Point p stands at p * 0.0005 s, so the last one, p = 1000, is at 0.5 s, where Forward reaches
  // 1.0.
  return ScopeViewFixture::Spec(1001, "0.0005", FourColumns, FourFormats, [](const QString& c, int p) -> double {
    if (c == "Forward Power") return p / 1000.0;
    if (c == "Reverse Power") return 5.0;
    return 1000000.0;
  });
}

}  // namespace

// The tests share the loaded half-second file but build a view of their own, because zoom, window
// and axis ranges live in the view.
class tst_clsScopeView : public QObject {
  Q_OBJECT

  clsSbfReader m_half;

 private slots:
  // Qt Test runs this slot before the others and skips them if it fails, so they can count on a
  // loaded file.
  void initTestCase() { QVERIFY(ScopeViewFixture::Load(m_half, HalfSecondFile())); }

  void zoomTable() {
    const auto& t = clsScopeView::ZoomTable();
    QCOMPARE(int(t.size()), 23);
    QCOMPARE(QString(t[11].text), QString("10 msec/div"));
    QCOMPARE(t[22].secondsPerDiv, 50.0);
    clsSbfReader r;
    clsScopeView v(r);
    // Steps up to 18 label time in milliseconds, hence the factor 1000; from 19, which is 1
    // sec/div, the labels are in seconds.
    v.setZoomIndex(18);
    QCOMPARE(v.TimeUnitsMultiplier(), 1000.0);
    v.setZoomIndex(19);
    QCOMPARE(v.TimeUnitsMultiplier(), 1.0);
    QCOMPARE(v.CursorFormat(), QString("0.0##"));
    // A stored index outside the table never indexes it.
    v.setZoomIndex(40);
    // An index that is too high or negative falls back to 11, the 10 msec/div step, instead of
    // going to the nearest end of the table.
    QCOMPARE(v.ZoomIndex(), 11);
    v.setZoomIndex(-1);
    QCOMPARE(v.ZoomIndex(), 11);
  }

  // In a pattern each 0 after the point is a place that is kept and each # a place shown only when
  // needed: with "0.0##", 30 gives "30.0" and 1.23456 gives "1.235".
  void decimalPattern_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // The double nearest 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. Rounding the decimal text gives 1.01.
    QTest::newRow("1.005 rounds up on its decimal text") << 1.005 << "0.00" << "1.01";
    QTest::newRow("2.5 away from zero") << 2.5 << "0" << "3";
    QTest::newRow("-2.5 away from zero") << -2.5 << "0" << "-3";
    QTest::newRow("0.0371 to 0.04") << 0.0371 << "0.00" << "0.04";
    QTest::newRow("0.0275 to 0.03") << 0.0275 << "0.00" << "0.03";
    QTest::newRow("label keeps one decimal") << 30.0 << "0.0##" << "30.0";
    QTest::newRow("label up to three") << 1.23456 << "0.0##" << "1.235";
    QTest::newRow("carry into the whole part") << 9.9996 << "0.000" << "10.000";
    QTest::newRow("microseconds") << 0.0000015 << "0.000000" << "0.000002";
    // The value rounds to zero, and the minus sign has to go with it.
    QTest::newRow("tiny negative shows no sign") << -0.001 << "0.00" << "0.00";
    // This value does not fit a signed 32-bit integer, so the whole part needs a wider type.
    QTest::newRow("32-bit unsigned top") << 4294967295.0 << "0" << "4294967295";
    // A value that is not a number is shown as zero in the pattern's own form.
    QTest::newRow("not finite") << std::nan("") << "0.0" << "0.0";
  }
  void decimalPattern() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(modDecimalPattern::Format(value, pattern), text);
  }

  // A standard window spans six divisions and carries four labels, two divisions apart. At step 11
  // that is 6 * 10 msec = 60 msec, labelled 0, 20, 40 and 60.
  void setTimeWindow_data() {
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("customStart");  // NaN: standard zoom
    QTest::addColumn<double>("customEnd");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("windowStart");
    QTest::addColumn<double>("windowEnd");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<bool>("custom");
    // NaN marks a row without a custom window; zero could not, since it is a valid start time.
    const double no = std::nan("");
    QTest::newRow("no file at 11") << false << 11 << no << no << 0.0 << 0.0 << 0.06 << "0.0 20.0 40.0 60.0"
                                   << "msecs" << false;
    // Rounded to hundredths, 0.0371 would become 0.04 and cut off the requested start. The window
    // begins at 0.03 and ends 6 * 25 msec later, at 0.18.
    QTest::newRow("start moved back at 12") << true << 12 << no << no << 0.0371 << 0.03 << 0.18
                                            << "30.0 80.0 130.0 180.0" << "msecs" << false;
    // At this step the window is 6 s wide, so starting at 0 shows the whole half-second file
    // whatever start was asked for.
    QTest::newRow("1 sec/div starts at the first time")
        << true << 19 << no << no << 0.3 << 0.0 << 6.0 << "0.0 2.0 4.0 6.0" << "secs" << false;
    // The window is pulled back to end at the last time: 0.5 - 0.15 = 0.35.
    QTest::newRow("start past the end") << true << 12 << no << no << 0.7 << 0.35 << 0.5
                                        << "350.0 400.0 450.0 500.0" << "msecs" << false;
    // A custom window keeps its own width of 30 msec, whatever the zoom step says, and its labels
    // stand a third of that width apart.
    QTest::newRow("custom window kept") << true << 10 << 0.015 << 0.045 << 0.015 << 0.015 << 0.045
                                        << "15.0 25.0 35.0 45.0" << "msecs" << true;
    // Start and end are equal, so the view drops the custom window and uses the 60 msec of step 11
    // from the same start.
    QTest::newRow("custom window without width returns to the step")
        << true << 11 << 0.02 << 0.02 << 0.02 << 0.02 << 0.08 << "20.0 40.0 60.0 80.0" << "msecs" << false;
  }
  void setTimeWindow() {
    QFETCH(bool, withFile);
    QFETCH(int, zoom);
    QFETCH(double, customStart);
    QFETCH(double, customEnd);
    QFETCH(double, start);
    QFETCH(double, windowStart);
    QFETCH(double, windowEnd);
    QFETCH(QString, labels);
    QFETCH(QString, seconds);
    QFETCH(bool, custom);
    clsSbfReader empty;
    clsScopeView v(withFile ? m_half : empty);
    v.setZoomIndex(zoom);
    if (!std::isnan(customStart)) v.SetCustomWindow(customStart, customEnd);
    // This call settles the window, so the zoom step and any custom window must be set before it.
    v.SetTimeWindow(start);
    // QCOMPARE allows doubles a small relative error, but an expected 0.0 matches only an exact
    // zero.
    QCOMPARE(v.WindowStart(), windowStart);
    QCOMPARE(v.WindowEnd(), windowEnd);
    QCOMPARE(QStringList(v.XLabels().begin(), v.XLabels().end()).join(' '), labels);
    QCOMPARE(v.SecondsLabel(), seconds);
    QCOMPARE(v.CustomZoom(), custom);
    // The point range must not be reversed, even without a file or with a start beyond the last
    // time.
    QVERIFY(v.StartPoint() <= v.EndPoint());
  }

  // The moved column is the action's return value. It is false when the view is already at the
  // limit, though the custom flag may still change.
  void zoomAndScroll_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("customStart");  // NaN: a standard window from `start`
    QTest::addColumn<double>("customEnd");
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("zoomAfter");
    QTest::addColumn<double>("windowStart");
    QTest::addColumn<double>("windowEnd");
    QTest::addColumn<bool>("custom");
    const double no = std::nan("");
    // Step 0 shows six divisions of 1 microsecond, so the window ends at 0.100006.
    QTest::newRow("zoom in at the finest step") << 0 << no << no << 0.1 << "in" << false << 0 << 0.1 << 0.100006 << false;
    // The step cannot grow, so the result is false and the window stays, but the custom flag is
    // cleared all the same.
    QTest::newRow("zoom out at the coarsest ends a custom zoom")
        << 22 << 0.1 << 0.2 << 0.1 << "out" << false << 22 << 0.1 << 0.2 << false;
    // The window 0.1 to 0.25 has its centre at 0.175. A 60 msec window around it would start at
    // 0.145; the expected start is 0.15, in whole hundredths.
    QTest::newRow("zoom in around the centre") << 12 << no << no << 0.1 << "in" << true << 11 << 0.15 << 0.21 << false;
    // With a custom window only the step index goes down; the times on screen stay as they were.
    QTest::newRow("zoom in keeps a custom zoom") << 11 << 0.015 << 0.045 << 0.015 << "in" << true << 10 << 0.015
                                                 << 0.045 << true;
    QTest::newRow("back at the first point") << 11 << no << no << 0.0 << "back" << false << 11 << 0.0 << 0.06 << false;
    // A scroll moves five of the six divisions, so one stays in view: 0.2 - 5 * 0.01 = 0.15.
    QTest::newRow("back by five divisions") << 11 << no << no << 0.2 << "back" << true << 11 << 0.15 << 0.21 << false;
    // The full scroll would start at -0.02, so it is cut at 0. The window still moved, hence true.
    QTest::newRow("back stops at the first time") << 11 << no << no << 0.03 << "back" << true << 11 << 0.0 << 0.06
                                                  << false;
    // The 6 s window already holds the last point, so there is nothing further to show.
    QTest::newRow("forward at the last point") << 19 << no << no << 0.0 << "forward" << false << 19 << 0.0 << 6.0
                                               << false;
    QTest::newRow("forward by five divisions") << 11 << no << no << 0.1 << "forward" << true << 11 << 0.15 << 0.21
                                               << false;
    // Five divisions on would be 0.525, past the file. One division before the end is 0.5 - 0.025
    // = 0.475, which becomes 0.47. The window gets its standard 0.15 s again and may run past the
    // last time.
    QTest::newRow("forward near the end: one division before the last time")
        << 12 << 0.4 << 0.45 << 0.4 << "forward" << true << 12 << 0.47 << 0.62 << false;
    // A division is 0.75 s here, so one division before the end would be negative; the window
    // starts at 0 instead. The custom window ends, so the call counts as a move.
    QTest::newRow("forward on a file shorter than a division")
        << 18 << 0.0 << 0.1 << 0.0 << "forward" << true << 18 << 0.0 << 4.5 << false;
  }
  void zoomAndScroll() {
    QFETCH(int, zoom);
    QFETCH(double, customStart);
    QFETCH(double, customEnd);
    QFETCH(double, start);
    QFETCH(QString, action);
    QFETCH(bool, moved);
    QFETCH(int, zoomAfter);
    QFETCH(double, windowStart);
    QFETCH(double, windowEnd);
    QFETCH(bool, custom);
    clsScopeView v(m_half);
    v.setZoomIndex(zoom);
    if (!std::isnan(customStart)) v.SetCustomWindow(customStart, customEnd);
    v.SetTimeWindow(start);
    // An action word that matches none of the four would leave m false, and only rows that expect
    // a move would notice.
    bool m = false;
    if (action == "in") m = v.ZoomInStep();
    if (action == "out") m = v.ZoomOutStep();
    if (action == "back") m = v.ScrollBackward();
    if (action == "forward") m = v.ScrollForward();
    QCOMPARE(m, moved);
    QCOMPARE(v.ZoomIndex(), zoomAfter);
    QCOMPARE(v.WindowStart(), windowStart);
    QCOMPARE(v.WindowEnd(), windowEnd);
    QCOMPARE(v.CustomZoom(), custom);
  }

  // Away from the ends, in and then out keeps the window's centre.
  void zoomInOutKeepsCentre() {
    clsScopeView v(m_half);
    v.setZoomIndex(12);
    v.SetTimeWindow(0.1);
    const double centre = (v.WindowStart() + v.WindowEnd()) / 2;
    // The step in gives 0.15 to 0.21 with its centre at 0.18, so the step out has to come back to
    // 0.1 to 0.25 for the centre to be 0.175 again.
    QVERIFY(v.ZoomInStep());
    QVERIFY(v.ZoomOutStep());
    QCOMPARE(v.ZoomIndex(), 12);
    QCOMPARE((v.WindowStart() + v.WindowEnd()) / 2, centre);
  }

  void zoomBox() {
    clsScopeView v(m_half);
    v.setZoomIndex(11);
    v.SetTimeWindow(0);
    v.SetYRange(0, 0, 100);
    // The corners are fractions of the graph. In time, 0.25 to 0.75 of 0 to 0.06 s gives 0.015 to
    // 0.045; in Y, the same part of 0 to 100 gives 25 to 75.
    QCOMPARE(v.ZoomIn(0, 0.25f, 0.25f, 0.75f, 0.75f), clsScopeView::ZoomBoxResult::Zoomed);
    QCOMPARE(v.WindowStart(), 0.015);
    QCOMPARE(v.WindowEnd(), 0.045);
    QCOMPARE(QStringList(v.XLabels().begin(), v.XLabels().end()).join(' '), QString("15.0 25.0 35.0 45.0"));
    QCOMPARE(v.YOrigin(0), 25.0);
    QCOMPARE(v.YEnd(0), 75.0);
    QCOMPARE(QStringList(v.YAxisLabels(0).text.begin(), v.YAxisLabels(0).text.end()).join(' '), QString("25 50 75"));
    QVERIFY(v.YAxisLabels(0).visible);
    QVERIFY(v.CustomZoom());
    // The first box turns a standard window into a custom one and lowers the step index by one,
    // from 11 to 10.
    QCOMPARE(v.ZoomIndex(), 10);
    // A second box inside the custom window leaves the index alone; the
    // corners may come in either order.
    QCOMPARE(v.ZoomIn(0, 0.75f, 0.75f, 0.25f, 0.25f), clsScopeView::ZoomBoxResult::Zoomed);
    QCOMPARE(v.ZoomIndex(), 10);
    // The fractions now apply to the custom window: 0.015 + 0.25 * 0.03 = 0.0225.
    QCOMPARE(v.WindowStart(), 0.0225);
    QCOMPARE(v.WindowEnd(), 0.0375);
  }

  // A box that rounds to a window without width changes nothing.
  void zoomBoxWithoutWidth() {
    clsScopeView v(m_half);
    v.setZoomIndex(0);
    v.SetTimeWindow(0.1);
    v.SetYRange(0, 0, 100);
    const double start = v.WindowStart(), end = v.WindowEnd();
    // The window is 6 microseconds wide, so the box covers 0.12 of one, and both edges come to
    // 0.100003 at microsecond precision.
    QCOMPARE(v.ZoomIn(0, 0.5f, 0.2f, 0.52f, 0.8f), clsScopeView::ZoomBoxResult::Refused);
    QCOMPARE(v.WindowStart(), start);
    QCOMPARE(v.WindowEnd(), end);
    QVERIFY(!v.CustomZoom());
    QCOMPARE(v.ZoomIndex(), 0);
    // The box has a proper height, yet the Y range stays too: a refusal applies to the box as a
    // whole.
    QCOMPARE(v.YEnd(0), 100.0);
  }

  // The point x + jy is the reflection coefficient G. The impedance is 50 * (1 + G) / (1 - G), and
  // the SWR is (1 + |G|) / (1 - |G|).
  void smithReadout_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("text");  // empty: outside, text kept
    const QString inf(QChar(0x221E));
    QTest::newRow("centre") << 0.0 << 0.0
                            << "Gamma Magnitude: 0.000, Gamma Phase: 0.000\r\nReal Impedance: 50.000, Imag "
                               "Impedance: 0.000\r\nSWR: 1.000";
    // For G = 0.5j the quotient is 0.6 + 0.8j, times 50 is 30 + 40j, and the SWR is 1.5 / 0.5 = 3.
    QTest::newRow("0.5j") << 0.0 << 0.5
                          << "Gamma Magnitude: 0.500, Gamma Phase: 90.000\r\nReal Impedance: 30.000, Imag "
                             "Impedance: 40.000\r\nSWR: 3.000";
    // The magnitude of 1 makes the SWR's divisor zero, so the infinity sign is shown, while the
    // impedance stays finite at 50j.
    QTest::newRow("j: total reflection") << 0.0 << 1.0
                                         << "Gamma Magnitude: 1.000, Gamma Phase: 90.000\r\nReal Impedance: 0.000, "
                                            "Imag Impedance: 50.000\r\nSWR: " + inf;
    // Here 1 - G is zero as well, so both impedance parts are shown as infinite.
    QTest::newRow("1: open circuit") << 1.0 << 0.0
                                     << "Gamma Magnitude: 1.000, Gamma Phase: 0.000\r\nReal Impedance: " + inf +
                                            ", Imag Impedance: " + inf + "\r\nSWR: " + inf;
    // The magnitude is about 1.27, outside the unit circle, so no text is returned at all.
    QTest::newRow("outside the circle") << 0.9 << 0.9 << "";
  }
  void smithReadout() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, text);
    const auto t = modScopeReadout::SmithText(x, y, ComplexNumber{50, 0});
    QCOMPARE(t.has_value(), !text.isEmpty());
    if (t) QCOMPARE(*t, text);
  }

  void graphReadout() {
    // The pattern passed in governs X only: by it Y would read 3.1416, but Y shows 3.14. A cursor
    // pair that is not set leaves its line out.
    QCOMPARE(modScopeReadout::GraphText(0.0123456, 3.14159, "0.0###", std::nullopt, std::nullopt),
             QString("X: 0.0123, Y: 3.14"));
    // Each delta is the second cursor minus the first: 0.05 - 0.01 = 0.04 and 7.25 - 2.0 = 5.25.
    QCOMPARE(modScopeReadout::GraphText(0.02, 7.5, "0.0##", std::make_pair(0.01, 0.05), std::make_pair(2.0, 7.25)),
             QString("X: 0.02, Y: 7.5\r\nCursor X: 0.01, 0.05, Delta: 0.04\r\nCursor Y: 2.0, 7.25, Delta: 5.25"));
  }

  void markers() {
    clsSbfReader empty;
    clsScopeView none(empty);
    none.SetTimeWindow(0);
    // The arguments are the bar's start, end and width, 13320 - 720 = 12600. Without a file the
    // markers take the bar's two ends, and the tails reach 120 units further out on each side.
    auto m = none.UpdateZoomWindowMarkers(720, 13320, 12600);
    QCOMPARE(m.startX, 720.0);
    QCOMPARE(m.endX, 13320.0);
    QCOMPARE(m.startTailX, 600.0);
    QCOMPARE(m.endTailX, 13440.0);
    clsScopeView v(m_half);
    v.setZoomIndex(19);
    v.SetTimeWindow(0);
    m = v.UpdateZoomWindowMarkers(720, 13320, 12600);
    QCOMPARE(m.startX, 720.0);
    // The last point of 1001 stands just short of the bar's end.
    QCOMPARE(m.endX, 720 + 1000.0 / 1001 * 12600);
  }

  // "Choose Y-axis" stands for no channel selected. A graph has a rainbow and a red channel, and
  // the fit covers both together.
  void fitYAxis_data() {
    QTest::addColumn<QString>("rainbow");
    QTest::addColumn<QString>("red");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("end");
    QTest::addColumn<QString>("labels");  // empty: hidden
    // A flat channel has no height of its own, so it gets four units on each side: 5 - 4 = 1 and 5
    // + 4 = 9.
    QTest::newRow("flat 5.0") << "Reverse Power" << "Choose Y-axis" << true << 1.0 << 9.0 << "1 5 9";
    QTest::newRow("0 to 1") << "Choose Y-axis" << "Forward Power" << true << -5.0 << 3.0 << "-5 -1 3";
    // Together the channels reach from 0 to 5 and get one unit on each side, -1 to 6. The middle,
    // 2.5, is labelled 3.
    QTest::newRow("both channels widen") << "Reverse Power" << "Forward Power" << true << -1.0 << 6.0 << "-1 3 6";
    // The file holds 1000000 Hz and the axis shows kHz, so the range lies around 1000.
    QTest::newRow("frequency in kHz") << "Frequency" << "Choose Y-axis" << true << 996.0 << 1004.0
                                      << "996 1000 1004";
    QTest::newRow("no channel, no labels") << "Choose Y-axis" << "Choose Y-axis" << true << -4.0 << 4.0 << "";
    // The range is fitted as if the graph were visible; only the labels are hidden.
    QTest::newRow("hidden graph, no labels") << "Reverse Power" << "Choose Y-axis" << false << 1.0 << 9.0 << "";
  }
  void fitYAxis() {
    QFETCH(QString, rainbow);
    QFETCH(QString, red);
    QFETCH(bool, visible);
    QFETCH(double, origin);
    QFETCH(double, end);
    QFETCH(QString, labels);
    clsScopeView v(m_half);
    v.setZoomIndex(19);
    // At step 19 the window covers the whole file, so no part of a channel is missing from the
    // fit.
    v.SetTimeWindow(0);
    v.FitYAxis(0, rainbow, red, visible);
    QCOMPARE(v.YOrigin(0), origin);
    QCOMPARE(v.YEnd(0), end);
    const auto& l = v.YAxisLabels(0);
    QCOMPARE(l.visible, !labels.isEmpty());
    if (l.visible) QCOMPARE(QStringList(l.text.begin(), l.text.end()).join(' '), labels);
  }

  // A "%lu" channel at its top value still fits and labels (64-bit ceiling).
  void fitYAxisUnsignedTop() {
    clsSbfReader r;
    QVERIFY(ScopeViewFixture::Load(r, ScopeViewFixture::Spec(10, "0.001", {"Time(s)", "Forward Power"}, {"%lu", "%lu"},
                                                              [](const QString&, int) { return 4294967295.0; })));
    clsScopeView v(r);
    v.setZoomIndex(19);
    v.SetTimeWindow(0);
    v.FitYAxis(0, "Choose Y-axis", "Forward Power", true);
    QCOMPARE(v.YOrigin(0), 4294967291.0);
    // The flat value plus four is 4294967299, beyond the unsigned 32-bit top of 4294967295, so
    // both range and label need more than 32 bits.
    QCOMPARE(v.YEnd(0), 4294967299.0);
    QCOMPARE(v.YAxisLabels(0).text[2], QString("4294967299"));
  }

  void valueToGraphUnits() {
    QCOMPARE(float(clsScopeView::GraphMap(0, 1).ToUnit(0.25)), 0.25f);
    // A window without width never divides by zero.
    QCOMPARE(float(clsScopeView::GraphMap(0.5, 0.5).ToUnit(0.25)), 0.0f);
    // ToData is the way back from ToUnit: halfway between 10 and 20 is 15.
    QCOMPARE(clsScopeView::GraphMap(10, 20).ToData(0.5f), 15.0);
  }

  // 2500 points draw in three ticks: 0-1000, 1000-2000, 2000-2499.
  void plotSlices() {
    clsSbfReader r;
    QVERIFY(ScopeViewFixture::Load(r, ScopeViewFixture::Spec(2500, "0.0001", {"Time(s)", "Forward Power"}, {"%lu", "%f"},
                                                              [](const QString&, int p) { return double(p % 7); })));
    clsScopeView v(r);
    Recorder g0, g1, g2, smith;
    v.SetSurfaces({&g0, &g1, &g2}, &smith);
    // The first argument is the dot size checked below, and the second turns on the joining lines;
    // rainbowWalk passes false for it and expects none.
    v.SetDrawOptions(3, true, 0, true);
    v.setZoomIndex(19);
    // The last point is at 0.2499 s, well inside the 6 s window, so the run takes in all 2500
    // points.
    v.SetTimeWindow(0);
    QCOMPARE(v.StartPoint(), 0);
    QCOMPARE(v.EndPoint(), 2499);
    v.FitYAxis(0, "Choose Y-axis", "Forward Power", true);
    QString status;
    // This call only clears the surfaces and prepares the run; the points are drawn by the
    // PlotTick calls that follow.
    QVERIFY(v.PlotScopeData(&status));
    QCOMPARE(status, QString("Displayed: capture.sbf, Number of Points: 2500"));
    QList<int> drawn;
    QList<int> firsts;
    int ticks = 0;
    bool again = true;
    // The previous picture stays on screen from the clear to the last slice.
    for (Recorder* g : {&g0, &g1, &g2, &smith}) QCOMPARE(g->heldAtClear, QVector<bool>{true});
    // PlotTick returns false with the last slice. The limit of 10 makes a run that does not end
    // fail the test instead of hanging it.
    while (again && ticks < 10) {
      for (Recorder* g : {&g0, &g1, &g2, &smith}) QVERIFY(g->held);
      const int before = g0.dots.size();
      // PlotPoint must be read before the tick, since it tells where the coming slice starts.
      firsts << v.PlotPoint();
      again = v.PlotTick();
      drawn << g0.dots.size() - before;
      ++ticks;
    }
    // The surfaces are released only after the last slice, so the finished picture replaces the
    // old one in one go.
    for (Recorder* g : {&g0, &g1, &g2, &smith}) QVERIFY(!g->held);
    QCOMPARE(ticks, 3);
    QCOMPARE(firsts, (QList<int>{0, 1000, 2000}));
    // Neighbouring slices share their border point, so that a line can continue from it: 0 to 1000
    // is 1001 dots, and 2000 to 2499 is 500.
    QCOMPARE(drawn, (QList<int>{1001, 1001, 500}));
    QCOMPARE(g0.dots.first().size, 3);
    // Lines join every point but the first of the run; the redrawn points
    // of a slice join to themselves.
    QCOMPARE(g0.lines, 2501);
    QVERIFY(g1.dots.isEmpty());
    QVERIFY(smith.dots.isEmpty());
  }

  void rainbowWalk() {
    clsScopeView v(m_half);
    Recorder g0, g1, g2;
    // The Smith surface may be null; the plot then draws on the three graphs alone.
    v.SetSurfaces({&g0, &g1, &g2}, nullptr);
    v.SetDrawOptions(1, false, 0, false);
    v.SetRainbowColours(modScopeColours::RainbowColours(1));
    v.setZoomIndex(19);
    v.SetTimeWindow(0);
    v.FitYAxis(0, "Forward Power", "Choose Y-axis", true);
    QVERIFY(v.PlotScopeData());
    while (v.PlotTick()) QVERIFY(v.RainbowIndex() <= 149.0f);
    // The table has 150 colours, 0 to 149. The walk over 1001 points takes 1000 steps, about 0.149
    // each, and must end on the last colour without passing it.
    QCOMPARE(v.RainbowIndex(), 149.0f);
    QCOMPARE(g0.dots.first().colour, modScopeColours::RampColour(0));
    QCOMPARE(g0.dots.last().colour, modScopeColours::RampColour(149));
    QCOMPARE(g0.lines, 0);
  }

  // A file of one point draws that point in the first colour.
  void onePointFile() {
    clsSbfReader r;
    QVERIFY(ScopeViewFixture::Load(r, ScopeViewFixture::Spec(1, "0.001", {"Time(s)", "Forward Power"}, {"%lu", "%f"},
                                                              [](const QString&, int) { return 2.0; })));
    clsScopeView v(r);
    Recorder g0, g1, g2;
    v.SetSurfaces({&g0, &g1, &g2}, nullptr);
    v.SetTimeWindow(0);
    v.FitYAxis(0, "Forward Power", "Forward Power", true);
    QVERIFY(v.PlotScopeData());
    // With a single point there is no second one to walk to, so the step is zero and no division
    // by a point count less one may take place.
    QCOMPARE(v.RainbowStep(), 0.0f);
    QVERIFY(!v.PlotTick());
    // Both channels are set to Forward Power, so the one point gives two dots, the red one first
    // and the rainbow one after it.
    QCOMPARE(g0.dots.size(), 2);
    QCOMPARE(g0.dots[0].colour, modScopeColours::Red);
    QCOMPARE(g0.dots[1].colour, v.RainbowColours()[0]);
  }

  void noFileClearsOnly() {
    clsSbfReader r;
    clsScopeView v(r);
    Recorder g0, g1, g2, smith;
    v.SetSurfaces({&g0, &g1, &g2}, &smith);
    // False tells the caller that there is no run to tick, but the surfaces have been cleared all
    // the same.
    QVERIFY(!v.PlotScopeData());
    QCOMPARE(g2.clears, 1);
    QCOMPARE(smith.clears, 1);
    // Nothing to draw: the cleared picture shows at once.
    QVERIFY(!g2.held);
    QVERIFY(!smith.held);
    // A tick without a prepared run must do nothing and return false.
    QVERIFY(!v.PlotTick());
  }

  // A flash is a toggle: a green lamp goes dark, and a dark one turns green. Which dark shade is
  // used depends on the background, 0 for black and 1 for white.
  void lamp_data() {
    using namespace modScopeColours;
    QTest::addColumn<bool>("idle");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<uint>("fill");
    QTest::addColumn<int>("background");
    QTest::addColumn<uint>("next");
    QTest::newRow("idle is dark, black") << true << false << "Scope: Stopped" << uint(Green) << 0 << uint(LampDarkBlack);
    QTest::newRow("idle is dark, white") << true << false << "Scope: Stopped" << uint(Green) << 1 << uint(LampDarkWhite);
    // Armed gives green whatever the lamp showed before, so repeated calls do not make it blink.
    QTest::newRow("armed is steady") << false << false << "Scope: Armed" << uint(Green) << 0 << uint(Green);
    QTest::newRow("armed lights a dark lamp") << false << false << "Scope: Armed" << uint(LampDarkBlack) << 0
                                              << uint(Green);
    QTest::newRow("working flashes on") << false << false << "Scope: Downloading" << uint(LampDarkBlack) << 0
                                        << uint(Green);
    QTest::newRow("working flashes off") << false << false << "Scope: Downloading" << uint(Green) << 1
                                         << uint(LampDarkWhite);
    // Loading outranks both the idle state and the armed panel text, so the lamp flashes in this
    // row and the next.
    QTest::newRow("loading while idle flashes") << true << true << "Scope: Stopped" << uint(LampDarkWhite) << 1
                                                << uint(Green);
    QTest::newRow("loading while armed flashes") << false << true << "Scope: Armed" << uint(Green) << 0
                                                 << uint(LampDarkBlack);
  }
  void lamp() {
    QFETCH(bool, idle);
    QFETCH(bool, loading);
    QFETCH(QString, panel);
    QFETCH(uint, fill);
    QFETCH(int, background);
    QFETCH(uint, next);
    // The function keeps no state: the colour on screen goes in as fill and the next one comes
    // out, so the caller has to pass back the last result for the flashing to work.
    QCOMPARE(uint(clsScopeView::LampFill(idle, loading, panel, fill, background)), next);
  }

  void rainbowTables() {
    using namespace modScopeColours;
    const RainbowTable white = RainbowColours(1);
    const RainbowTable black = RainbowColours(0);
    // The table for a white background starts at black and the one for a black background ends at
    // white, so the extreme that would vanish against the background is left out at that end.
    QCOMPARE(white[0], Black);
    QCOMPARE(black[149], White);
    // The two tables overlap: the last 44 colours of the white one, 106 to 149, are the first 44
    // of the black one.
    for (int k = 0; k <= 43; ++k) QCOMPARE(white[size_t(106 + k)], black[size_t(k)]);
    // The anchors lie on the ramp.
    QCOMPARE(RampColour(1), uint32_t(36 | (0 << 8) | (45 << 16)));
    // A colour packs three values of one byte each, the first in the low byte: 77, 183 and 72 make
    // 0x48B74D.
    QCOMPARE(RampColour(128), uint32_t(77 | (183 << 8) | (72 << 16)));
    QCOMPARE(RampColour(208), uint32_t(179 | (184 << 8) | (255 << 16)));
    // A bad stored background is black and is kept as 0.
    QCOMPARE(RainbowColours(5), black);
    QCOMPARE(ValidBackground(5), 0);
  }
};

// The view draws on recorders instead of widgets, so the tests need no GUI application and run
// without a display.
QTEST_GUILESS_MAIN(tst_clsScopeView)
#include "tst_clsScopeView.moc"
