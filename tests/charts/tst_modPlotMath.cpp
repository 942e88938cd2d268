/*
 * Checks the plot arithmetic in modPlotMath: data to unit position and unit position to pixel, the
 * way back, and the span changes behind zooming, paging and scrolling, plus line clipping. Most
 * tests feed literal inputs through one function and compare the result with numbers worked out by
 * hand. Where many cases share one check, a table of rows supplies them and the test body runs
 * once per row. No state passes between tests, so they do not depend on order.
 */
#include "charts/modPlotMath.h"

#include <QtTest>
#include <cmath>
#include <limits>

using modPlotMath::Span;
// QVariant must be able to hold a Span before it can serve as a table column in the zoom and
// paging tests.
Q_DECLARE_METATYPE(Span)

namespace {
// The tolerance is 1e-4 absolute up to magnitude 1 and relative beyond, so the expected value goes
// second: around 50 it allows 0.005. A NaN on either side makes the comparison false.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b)); }
}  // namespace

// Qt Test pairs a slot with its rows by name: X_data runs before X. Each QFETCH must repeat a
// column's name and type exactly, because the lookup happens at run time.
class tst_modPlotMath : public QObject {
  Q_OBJECT
 private slots:
  void mapsRoundTrip() {
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE((modPlotMath::UnitMap<double>{0, 20}.ToUnit(5)), 0.25);
    QCOMPARE((modPlotMath::UnitMap<double>{0, 20}.ToData(0.25)), 5.0);
    // Corners of a 101 x 51 picture: x 0..1 over columns, y 0..1 bottom up.
    QCOMPARE(modPlotMath::UnitToPixelX(0, 101), 0.0);
    QCOMPARE(modPlotMath::UnitToPixelX(1, 101), 100.0);
    QCOMPARE(modPlotMath::UnitToPixelY(0, 51), 50.0);
    QCOMPARE(modPlotMath::UnitToPixelY(1, 51), 0.0);
    QCOMPARE(modPlotMath::PixelToUnitX(50, 101), 0.5);
    QCOMPARE(modPlotMath::PixelToUnitY(50, 51), 0.0);
  }

  void degenerateInputsStayFiniteAndClamped_data() {
    QTest::addColumn<double>("unit");
    QTest::addColumn<int>("pixel");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("+inf") << inf << int(modPlotMath::PixelLimit);
    QTest::newRow("-inf") << -inf << -int(modPlotMath::PixelLimit);
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("1e30") << 1e30 << int(modPlotMath::PixelLimit);
    // The last of 101 columns is 100, so 0.5 lands on 50 and passes through unclamped.
    QTest::newRow("inside") << 0.5 << 50;
  }
  void degenerateInputsStayFiniteAndClamped() {
    QFETCH(double, unit);
    QFETCH(int, pixel);
    QCOMPARE(modPlotMath::ToPixel(modPlotMath::UnitToPixelX(unit, 101)), pixel);
  }

  void zeroSpanMapsToTheOrigin() {
    QCOMPARE((modPlotMath::UnitMap<double>{2, 2}.ToUnit(3)), 0.0);
    // A finite distance divided by infinity is 0 as well, so the infinity-over-infinity rows in
    // unitRules are the ones that tell the rules apart.
    QCOMPARE((modPlotMath::UnitMap<double>{2, std::numeric_limits<double>::infinity()}.ToUnit(3)), 0.0);
  }

  // Each user's rule: the strip chart and the Smith chart keep any result of
  // a finite span, the scope only refuses equal ends, the X-Y plots (in
  // Single) drop what is not finite and clamp far-off points.
  void unitRules_data() {
    // The rule travels as an int, which needs no metatype registration, and is cast back in the
    // test body.
    QTest::addColumn<int>("rule");
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("unit");
    using R = modPlotMath::UnitRule;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double limit = modPlotMath::BoundedUnitLimit;
    for (R r : {R::EqualEndsToZero, R::FiniteSpan, R::Bounded}) {
      const QByteArray n = QByteArray::number(int(r));
      QTest::newRow("inside, rule " + n) << int(r) << 10.0 << 20.0 << 15.0 << 0.5;
      // (12.5 - 20) / (10 - 20) = 0.75: a falling axis still counts from its origin.
      QTest::newRow("reversed axis, rule " + n) << int(r) << 20.0 << 10.0 << 12.5 << 0.75;
      QTest::newRow("equal ends, rule " + n) << int(r) << 2.0 << 2.0 << 3.0 << 0.0;
      QTest::newRow("far above, rule " + n) << int(r) << 0.0 << 1.0 << 1e30 << (r == R::Bounded ? limit : 1e30);
      QTest::newRow("far below, rule " + n) << int(r) << 0.0 << 1.0 << -1e30 << (r == R::Bounded ? -limit : -1e30);
    }
    QTest::newRow("scope: infinite span divides") << int(R::EqualEndsToZero) << 0.0 << inf << inf << nan;
    QTest::newRow("strip chart: infinite span gives 0") << int(R::FiniteSpan) << 0.0 << inf << inf << 0.0;
    QTest::newRow("scope: NaN value kept") << int(R::EqualEndsToZero) << 0.0 << 1.0 << nan << nan;
    QTest::newRow("strip chart: NaN value kept") << int(R::FiniteSpan) << 0.0 << 1.0 << nan << nan;
    QTest::newRow("X-Y: NaN value gives 0") << int(R::Bounded) << 0.0 << 1.0 << nan << 0.0;
  }
  void unitRules() {
    QFETCH(int, rule);
    QFETCH(double, origin);
    QFETCH(double, end);
    QFETCH(double, value);
    QFETCH(double, unit);
    const auto r = modPlotMath::UnitRule(rule);
    // Bounded runs in float and the others in double. The in-range results 0.5 and 0.75 are exact
    // in float, so the strict double comparison below holds for both.
    const double got = r == modPlotMath::UnitRule::Bounded
                           ? double(modPlotMath::UnitMap<float>{float(origin), float(end), r}.ToUnit(float(value)))
                           : modPlotMath::UnitMap<double>{origin, end, r}.ToUnit(value);
    // NaN is unequal even to itself, so it gets its own check.
    if (std::isnan(unit))
      QVERIFY2(std::isnan(got), qPrintable(QString::number(got)));
    else
      QCOMPARE(got, unit);
  }

  // Unit positions back to data land on the value they came from, in both
  // arithmetics, for the windows' readouts and zoom boxes.
  void unitMapRoundTrip_data() {
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("value");
    QTest::newRow("0..20") << 0.0 << 20.0 << 5.0;
    // (-3.5 + 8) / 6 = 0.75, and -8 + 0.75 * 6 gives -3.5 again.
    QTest::newRow("negative axis") << -8.0 << -2.0 << -3.5;
    QTest::newRow("reversed") << 100.0 << 0.0 << 25.0;
    QTest::newRow("Smith scale") << -1.015 << 1.015 << 0.5;
  }
  void unitMapRoundTrip() {
    QFETCH(double, origin);
    QFETCH(double, end);
    QFETCH(double, value);
    const modPlotMath::UnitMap<double> d{origin, end};
    QVERIFY(std::fabs(d.ToData(d.ToUnit(value)) - value) <= 1e-12 * std::max(1.0, std::fabs(value)));
    const modPlotMath::UnitMap<float> f{float(origin), float(end), modPlotMath::UnitRule::Bounded};
    QVERIFY(Near(f.ToData(f.ToUnit(float(value))), float(value)));
  }

  void zoom_data() {
    QTest::addColumn<Span>("span");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<float>("minSpan");
    QTest::addColumn<bool>("clampAtZero");
    QTest::addColumn<Span>("expected");
    const float t = modPlotMath::MinTimeSpan, v = modPlotMath::MinValueSpan;
    QTest::newRow("time 0-20 from 0.75 to 0.25") << Span{0, 20} << 0.75 << 0.25 << t << true << Span{5, 15};
    QTest::newRow("time reversed drag") << Span{0, 20} << 0.25 << 0.75 << t << true << Span{5, 15};
    QTest::newRow("value 0-100 from 0.8 to 0.2") << Span{0, 100} << 0.8 << 0.2 << v << false << Span{20, 80};
    // -0.1 of 20 would start at -2; clamping moves only the origin, so the end stays at 10.
    QTest::newRow("time before 0 starts at 0") << Span{0, 20} << -0.1 << 0.5 << t << true << Span{0, 10};
    QTest::newRow("value below 0 is kept") << Span{0, 100} << -0.1 << 0.5 << v << false << Span{-10, 50};
    // The drag covers 0.00025 * 20 = 0.005, below the minimum, so the end moves out while the
    // origin stays at 10.
    QTest::newRow("0.005 s widened to 0.01 s") << Span{0, 20} << 0.5 << 0.50025 << t << true << Span{10, 10.01f};
    QTest::newRow("value narrower than 0.00001") << Span{0, 100} << 0.5 << 0.5000000001 << v << false
                                                  << Span{50, 50.00001f};
  }
  void zoom() {
    QFETCH(Span, span);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(float, minSpan);
    QFETCH(bool, clampAtZero);
    QFETCH(Span, expected);
    const Span z = modPlotMath::ZoomSpan(span, a, b, minSpan, clampAtZero);
    QVERIFY2(Near(z.sngOrigin, expected.sngOrigin), qPrintable(QString::number(z.sngOrigin)));
    QVERIFY2(Near(z.sngEnd, expected.sngEnd), qPrintable(QString::number(z.sngEnd)));
    // Near cannot tell 50.00001 from 50, so the minimum width is checked directly. The 0.999
    // leaves room for float rounding of the ends.
    QVERIFY(z.Width() >= minSpan * 0.999f);
  }

  void floorNeverLeavesAZeroSpan() {
    // At 1e9 a float cannot hold origin + 0.00001: the span still is not 0.
    const Span s = modPlotMath::FloorSpan(Span{1e9f, 1e9f}, modPlotMath::MinValueSpan);
    // Neighbouring floats are 64 apart here, so only a strict increase can be asked for, not a
    // particular width.
    QVERIFY(s.sngEnd > s.sngOrigin);
    QCOMPARE(modPlotMath::FloorSpan(Span{0, 0}, modPlotMath::MinTimeSpan), (Span{0, 0.01f}));
    QCOMPARE(modPlotMath::FloorSpan(Span{0, 20}, modPlotMath::MinTimeSpan), (Span{0, 20}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN width is not less than any minimum, so a plain "too narrow" comparison would let it
    // through.
    QVERIFY(!std::isnan(modPlotMath::FloorSpan(Span{0, nan}, modPlotMath::MinTimeSpan).sngEnd));
  }

  void paging_data() {
    QTest::addColumn<Span>("span");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<Span>("back");
    // A full page back would give -15 to 5; the move stops at 0 and keeps the width of 20.
    QTest::newRow("5-25 back to 0-20") << Span{5, 25} << true << Span{0, 20};
    QTest::newRow("40-60 back to 20-40") << Span{40, 60} << true << Span{20, 40};
    // With no room to move the result is an empty optional, so the third column is only a filler
    // that is never compared.
    QTest::newRow("at 0-20 nothing") << Span{0, 20} << false << Span{};
  }
  void paging() {
    QFETCH(Span, span);
    QFETCH(bool, moves);
    QFETCH(Span, back);
    const auto b = modPlotMath::ScrollBackward(span);
    QCOMPARE(b.has_value(), moves);
    if (moves) QCOMPARE(*b, back);
    // The next page starts where the old one ended, while ScrollToEnd puts the origin at the given
    // 33; both keep the width of 20.
    QCOMPARE(modPlotMath::PageForward(Span{0, 20}), (Span{20, 40}));
    QCOMPARE(modPlotMath::ScrollToEnd(Span{0, 20}, 33), (Span{33, 53}));
  }

  void clipKeepsTheDirectionOfAFarLine() {
    QPointF a(-1e12, 50), b(50, 50);
    // ClipSegment moves the end points in place, so each case needs its own pair of variables.
    QVERIFY(modPlotMath::ClipSegment(a, b, QRectF(0, 0, 100, 100)));
    QCOMPARE(a, QPointF(0, 50));
    QCOMPARE(b, QPointF(50, 50));
    // Both ends lie left of the rectangle, so nothing is visible although their heights span it.
    QPointF c(-10, -10), d(-5, 200);
    QVERIFY(!modPlotMath::ClipSegment(c, d, QRectF(0, 0, 100, 100)));
    QPointF e(-100, -100), f(200, 200);
    QVERIFY(modPlotMath::ClipSegment(e, f, QRectF(0, 0, 100, 100)));
    QCOMPARE(e, QPointF(0, 0));
    QCOMPARE(f, QPointF(100, 100));
  }
};

// Supplies a main without a GUI application, which is enough for plain arithmetic and QPointF.
QTEST_GUILESS_MAIN(tst_modPlotMath)
#include "tst_modPlotMath.moc"
