/*
 * Tests the axis label code first piece by piece (texts, left edges, stack tops, readouts) and
 * then as a whole through a plot model. The two UpdateAndMove calls take a model and a frame and
 * give back texts and positions per series. They also write to the model: a shown boolean axis is
 * given a fixed range, and the X call does this for X only, the Y call for Y. Text widths come
 * from a function in the frame, so the expected positions do not depend on a font.
 */
#include "ChartTestSupport.h"
#include "charts/clsXYPlotModel.h"
#include "charts/widgets/modXYAxisLabels.h"

#include <QtTest>

using namespace modXYAxisLabels;
using Tops = std::array<std::optional<double>, LabelCount>;
using Shown = std::array<bool, LabelCount>;

Q_DECLARE_METATYPE(Shown)

class tst_modXYAxisLabels : public QObject {
  Q_OBJECT

 private slots:
  // Numeric labels count down from the axis end: for 0 to 20 the step is 5, so label 0 reads 20,
  // label 2 reads 10 and label 4 reads the origin.
  void axisLabelTexts() {
    const AxisLabels numeric = SetAxisLabels(true, false, LabelStep(0, 20), 20);
    QCOMPARE(*numeric[0], QStringLiteral("20.000"));
    QCOMPARE(*numeric[2], QStringLiteral("10.000"));
    QCOMPARE(*numeric[4], QStringLiteral("0"));
    // Step and end are both 0 here, yet the outer labels still read True and False, so boolean
    // texts do not come from the numbers.
    const AxisLabels boolean = SetAxisLabels(true, true, 0, 0);
    QCOMPARE(*boolean[0], QStringLiteral("True"));
    QCOMPARE(*boolean[4], QStringLiteral("False"));
    for (int k : {1, 2, 3}) QVERIFY(!boolean[size_t(k)]);
    // An axis that is not shown gets empty entries, not empty strings.
    for (const auto& l : SetAxisLabels(false, false, 1, 4)) QVERIFY(!l);
    // The pulse-edge X runs from the origin at label 0.
    const AxisLabels shared = SharedXLabels(0, 0.001f);
    QCOMPARE(*shared[0], QStringLiteral("0"));
    QCOMPARE(*shared[4], QStringLiteral("1.000e-3"));
  }

  void xLabelOrder_data() {
    QTest::addColumn<bool>("zeroAtRight");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("left");
    // Picture 100..500, grid every 100, labels 40 wide.
    QTest::newRow("scatter 0 ends at the right") << true << 0 << 460.0;
    QTest::newRow("scatter 1 centred on line 3") << true << 1 << 380.0;
    QTest::newRow("scatter 4 at the left") << true << 4 << 100.0;
    QTest::newRow("pulse-edge 0 at the left") << false << 0 << 100.0;
    QTest::newRow("pulse-edge 1 centred on line 1") << false << 1 << 180.0;
    QTest::newRow("pulse-edge 4 ends at the right") << false << 4 << 460.0;
  }
  void xLabelOrder() {
    QFETCH(bool, zeroAtRight);
    QFETCH(int, k);
    QFETCH(double, left);
    QCOMPARE(XLabelLeft(k, 40, 100, 400, 100, zeroAtRight), left);
  }

  // Series 1, 3 and 4 shown: each row is a stack of three centred on its
  // grid line, in series order; X columns stack below the picture.
  void labelStacks() {
    // Counted from zero these are entries 0, 2 and 3; the two hidden ones must leave no gap in the
    // stack.
    const Shown shown{true, false, true, true, false};
    for (int k = 0; k < LabelCount; ++k) {
      const Tops y = YLabelStackTops(k, shown, 10, 100, 20);
      const double line = 10 + k * 100;
      // Three labels of height 20 make a stack of 60, so it starts 30 above the line.
      QCOMPARE(*y[0], line - 30);
      QCOMPARE(*y[2], line - 10);
      QCOMPARE(*y[3], line + 10);
      QVERIFY(!y[1] && !y[4]);
    }
    const Tops x = XLabelStackTops(shown, 410, 20);
    // The first X label starts 40 below the bottom edge passed in, whatever the label height: 410
    // + 40 here, 350 + 40 in the model test.
    QCOMPARE(*x[0], 450.0);
    QCOMPARE(*x[2], 470.0);
    QCOMPARE(*x[3], 490.0);
    QVERIFY(!x[1] && !x[4]);
    // A stack of one is centred too: row 2 lies at 200, so a label 20 high starts at 190.
    const Tops one = YLabelStackTops(2, {false, true, false, false, false}, 0, 100, 20);
    QCOMPARE(*one[1], 190.0);
  }

  void readouts() {
    QCOMPARE(Readout(QStringLiteral("X: "), 0, 0.001f, 0), QStringLiteral("X: 0"));
    // Halfway from 0 to 24690 is 12345, written with three decimals and an exponent that is a
    // multiple of three.
    QCOMPARE(Readout(QStringLiteral("Y2: "), 0, 24690, 0.5), QStringLiteral("Y2: 12.345e+3"));
  }

  // Series 0 and 3 numeric, 1 boolean, 2 boolean but hidden, 4 hidden.
  // Picture 100..500 across and 50..350 down, grid every 100, labels 40
  // wide and 10 high.
  void labelsComposeFromTheModel() {
    clsRecordingSurface surface;
    clsTestStopwatch* watch = nullptr;
    clsXYPlotModel model(XYPlotConfig::Scatter(), surface, MakeTestStopwatch(watch), 16);
    for (int n : {0, 1, 3}) model.SetVisible(n, true);
    for (int n = 0; n < clsXYPlotModel::SeriesCount; ++n) {
      model.Series(n).X.sngOrigin = model.Series(n).Y.sngOrigin = 0;
      model.Series(n).X.sngEnd = model.Series(n).Y.sngEnd = 20;
    }
    // A range of 5 to 6 differs from the fixed boolean range, so the checks can tell an axis that
    // was rewritten from one left alone.
    for (int n : {1, 2}) {
      model.Series(n).X.boolIsBoolean = true;
      model.Series(n).Y.boolIsBoolean = true;
      model.Series(n).X.sngOrigin = model.Series(n).Y.sngOrigin = 5;
      model.Series(n).X.sngEnd = model.Series(n).Y.sngEnd = 6;
    }
    // Left, top, width, height, grid spacing and label height, then the function that measures a
    // text.
    LabelFrame frame{100, 50, 400, 300, 100, 10, [](const QString&) { return 40.0; }};

    const PlacedLabels x = UpdateAndMoveXLabels(model, frame);
    QCOMPARE(*x[0].texts[0], QStringLiteral("20.000"));
    QCOMPARE(*x[0].texts[4], QStringLiteral("0"));
    QCOMPARE(x[0].lefts[0], 460.0);
    QCOMPARE(x[0].lefts[1], 380.0);
    QCOMPARE(x[0].lefts[4], 100.0);
    // The shown boolean axis took its fixed range; the hidden one did not.
    QCOMPARE(model.Series(1).X.sngOrigin, 0.04f);
    QCOMPARE(model.Series(1).X.sngEnd, -1.04f);
    QCOMPARE(model.Series(2).X.sngOrigin, 5.0f);
    QCOMPARE(model.Series(1).Y.sngOrigin, 5.0f);  // the X labels leave Y alone
    QCOMPARE(*x[1].texts[0], QStringLiteral("True"));
    QCOMPARE(*x[1].texts[4], QStringLiteral("False"));
    QVERIFY(!x[1].texts[2]);
    for (int s : {2, 4})
      for (int k = 0; k < LabelCount; ++k) QVERIFY(!x[size_t(s)].texts[size_t(k)]);
    // Stacked below the picture; hidden labels take no room.
    QCOMPARE(*x[0].tops[0], 390.0);
    QCOMPARE(*x[1].tops[0], 400.0);
    QCOMPARE(*x[3].tops[0], 410.0);
    // Series 1 has no middle label, so in this column series 3 moves up from 410 to 400.
    QCOMPARE(*x[3].tops[2], 400.0);
    QVERIFY(!x[1].tops[2]);

    const PlacedLabels y = UpdateAndMoveYLabels(model, frame);
    QCOMPARE(model.Series(1).Y.sngOrigin, 0.04f);
    QCOMPARE(model.Series(2).Y.sngEnd, 6.0f);
    QCOMPARE(*y[0].texts[1], QStringLiteral("15.000"));
    QCOMPARE(*y[1].texts[0], QStringLiteral("True"));
    // Row 0: three labels centred on the top edge; row 2: two on its line.
    QCOMPARE(*y[0].tops[0], 35.0);
    QCOMPARE(*y[1].tops[0], 45.0);
    QCOMPARE(*y[3].tops[0], 55.0);
    // Row 2 lies at 50 + 200 = 250; its two labels of height 10 start at 240 and 250.
    QCOMPARE(*y[0].tops[2], 240.0);
    QCOMPARE(*y[3].tops[2], 250.0);
    QVERIFY(!y[4].tops[0]);
  }

  void sharedXLabelsRunFromTheLeft() {
    clsRecordingSurface surface;
    clsTestStopwatch* watch = nullptr;
    clsXYPlotModel model(XYPlotConfig::PulseEdge(), surface, MakeTestStopwatch(watch), 16);
    model.XAxisOf(0).sngOrigin = 0;
    model.XAxisOf(0).sngEnd = 0.001f;
    LabelFrame frame{100, 50, 400, 300, 100, 10, [](const QString&) { return 40.0; }};
    const PlacedLabels x = UpdateAndMoveXLabels(model, frame);
    QCOMPARE(*x[0].texts[0], QStringLiteral("0"));
    QCOMPARE(*x[0].texts[4], QStringLiteral("1.000e-3"));
    QCOMPARE(x[0].lefts[0], 100.0);
    QCOMPARE(x[0].lefts[4], 460.0);
    QCOMPARE(*x[0].tops[0], 390.0);
    // One X axis serves the whole plot, so its labels are given out under series 0 alone.
    for (int s = 1; s < LabelCount; ++s) QVERIFY(!x[size_t(s)].texts[0]);
  }
};

QTEST_GUILESS_MAIN(tst_modXYAxisLabels)
#include "tst_modXYAxisLabels.moc"
