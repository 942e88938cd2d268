// The scope window's layout as a function of the client size, the options
// panel, the graph count and the layout before.
#include "scope/core/modScopeLayout.h"

#include <QtTest>

using namespace modScopeLayout;

namespace {
// Starts from Designed() unless a test passes an earlier layout. Tests about what survives from
// one layout to the next call LayOut directly with the previous result.
Layout Run(Input in, Layout before = Designed()) { return LayOut(in, before); }
}  // namespace

// Each slot feeds an Input to LayOut and checks the returned Layout. LayOut's second argument
// carries the state: values that a call cannot or must not recompute, such as sizes, last window
// state and cursor fractions, come from there.
class tst_modScopeLayout : public QObject {
  Q_OBJECT

 private slots:
  void workedExample() {
    const Layout l = Run(Input{});
    // Width 12600 is the client width 15495 less 720 on the left and 2055 + 120 on the right.
    QCOMPARE(l.graph[0], QRectF(720, 960, 12600, 6820));
    QCOMPARE(l.lblRainbowY[0].left(), 13380.0);
    QCOMPARE(l.cboRainbowY[0].top(), 960.0 + 255);
    QCOMPARE(l.lblRedY[0].top(), 960.0 + 255 + 360 + 60);
    QCOMPARE(l.cboRedY[0].left(), 13380.0);
    QCOMPARE(l.lblX[0].topLeft(), QPointF(720, 7820));
    // The end label is aligned by its right edge, so its full width of 330 comes off. The inner
    // label on the next line is centred on its grid line, so only half, 165, does.
    QCOMPARE(l.lblX[3].left(), 720 + 12600 - 330.0);
    QCOMPARE(l.lblX[1].left(), 720 + 2 * 2100 - 165.0);
    QCOMPARE(l.lblSeconds.left(), 720 + 3 * 2100 - 187.5);
    QCOMPARE(l.lblSeconds.top(), 7820.0);
    QCOMPARE(l.bar, QLineF(720, 8040, 13320, 8040));
    QCOMPARE(l.TickBottom(), 8160.0);
    QVERIFY(l.TickBottom() < 8580 - 285);
    QCOMPARE(l.rowTop, 590.0);
    QCOMPARE(l.lampTop, 610.0);
    // Index 2 is the top label and index 0 the bottom one. The outer two stay within the graph's
    // height, and the middle one is centred by half its height of 210.
    QCOMPARE(l.lblY[0][2].top(), 960.0);
    QCOMPARE(l.lblY[0][1].top(), 960 + 3410 - 105.0);
    QCOMPARE(l.lblY[0][0].top(), 960 + 6820 - 210.0);
    // Grid positions are relative to the graph, without the 720 and 960 offsets: a sixth of the
    // width and quarters of the height.
    QCOMPARE(l.vertGridX[0], 2100.0);
    QCOMPARE(l.horzGridY[2], 3 * 1705.0);
    // The grab tolerance is 100 units as a fraction of the graph, so it must be recomputed when
    // the size changes.
    QCOMPARE(l.sngGrabToleranceX, 100.0 / 12600);
    QCOMPARE(l.sngGrabToleranceY, 100.0 / 6820);
    // Graphs 2 and 3 stack under graph 1 even when hidden.
    QCOMPARE(l.graph[1], QRectF(720, 960 + 6820 + 120, 12600, 6820));
  }

  // n is the index of the last visible graph, so 0 means one. The stack's bottom stays at 7780 and
  // gaps of 120 come off first: two graphs get (6820 - 120) / 2 = 3350 each, or (4130 - 120) / 2 =
  // 2005 with the panel shown.
  void graphCounts_data() {
    QTest::addColumn<bool>("options");
    QTest::addColumn<int>("n");
    QTest::addColumn<QRectF>("graph1");
    QTest::addColumn<double>("lblXTop");
    QTest::addColumn<double>("barY");
    QTest::addColumn<double>("rowTop");
    QTest::newRow("panel hidden, one graph") << false << 0 << QRectF(720, 960, 12600, 6820) << 7820.0 << 8040.0 << 590.0;
    QTest::newRow("panel hidden, two graphs") << false << 1 << QRectF(720, 960, 12600, 3350) << 7820.0 << 8040.0 << 590.0;
    QTest::newRow("panel hidden, three graphs")
        << false << 2 << QRectF(720, 960, 12600, 2193.3333333333335) << 7820.0 << 8040.0 << 590.0;
    QTest::newRow("panel shown, one graph") << true << 0 << QRectF(720, 3650, 12600, 4130) << 7820.0 << 8040.0 << 3270.0;
    QTest::newRow("panel shown, two graphs") << true << 1 << QRectF(720, 3650, 12600, 2005) << 7820.0 << 8040.0 << 3270.0;
  }
  void graphCounts() {
    QFETCH(bool, options);
    QFETCH(int, n);
    QFETCH(QRectF, graph1);
    QFETCH(double, lblXTop);
    QFETCH(double, barY);
    QFETCH(double, rowTop);
    Input in;
    in.optionsShown = options;
    in.n = n;
    const Layout l = Run(in);
    QCOMPARE(l.graph[0], graph1);
    QCOMPARE(l.lblX[0].top(), lblXTop);
    QCOMPARE(l.bar.y1(), barY);
    QCOMPARE(l.rowTop, rowTop);
    QCOMPARE(l.lblNumberOfGraphsTop, rowTop + 40);
    QCOMPARE(l.lampTop, rowTop + 20);
  }

  // Minimised: the graphs keep their sizes and the last state stays.
  void minimised() {
    Input in;
    in.windowState = Maximised;
    const Layout max = Run(in);
    QCOMPARE(max.intLastWindowState, int(Maximised));
    in.windowState = Minimised;
    // A zero client size would leave no room for a graph, so equal results show the sizes came
    // from max.
    in.clientWidth = 0;
    in.clientHeight = 0;
    const Layout min = LayOut(in, max);
    QCOMPARE(min.graph[0], max.graph[0]);
    QCOMPARE(min.lblX[0], max.lblX[0]);
    QCOMPARE(min.intLastWindowState, int(Maximised));
  }

  // A graph side must exceed 500. Height loses 1760, so 2261 gives 501 and is taken, while 2260
  // gives 500 and keeps the old size. Width loses 2895, so 3395 also gives 500 and is refused.
  void tooSmall_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("both too small") << 3000.0 << 2000.0 << QSizeF(12600, 6820);
    QTest::newRow("height only") << 15495.0 << 2260.0 << QSizeF(12600, 6820);
    QTest::newRow("height just fits") << 15495.0 << 2261.0 << QSizeF(12600, 501);
    QTest::newRow("width only") << 3395.0 << 8580.0 << QSizeF(12600, 6820);
  }
  void tooSmall() {
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QSizeF, size);
    const Layout before = Run(Input{});
    Input in;
    in.clientWidth = width;
    in.clientHeight = height;
    QCOMPARE(LayOut(in, before).graph[0].size(), size);
  }

  // No graph count: the steps that need it keep their values.
  void noGraphCount() {
    const Layout before = Run(Input{});
    Input in;
    in.n = -1;
    // With a graph count this height would give 6000 - 1760 = 4240. The old 6820 stays, while the
    // width still follows the client.
    in.clientHeight = 6000;
    in.clientWidth = 12000;
    const Layout l = LayOut(in, before);
    QCOMPARE(l.graph[0].height(), 6820.0);
    QCOMPARE(l.graph[0].width(), 12000 - 2055 - 120 - 720.0);
    QCOMPARE(l.lblX[0].top(), 7820.0);
    QCOMPARE(l.bar.y1(), 8040.0);
    QCOMPARE(l.bar.x2(), 720 + l.graph[0].width());
  }

  void cursors() {
    Input loading;
    // Cursors are not placed while the form loads. The next layout places them once, and
    // cursorsPlaced travels on in the Layout.
    loading.formLoading = true;
    Layout l = Run(loading);
    QVERIFY(!l.cursorsPlaced);
    l = LayOut(Input{}, l);
    QVERIFY(l.cursorsPlaced);
    // Cursors are stored as fractions of the graph and start 240 units in from its edges, on the
    // hidden third graph too.
    QCOMPARE(l.cursorX[0] * l.innerWidth, 240.0);
    QCOMPARE(l.cursorX[1] * l.innerWidth, 12600 - 240.0);
    QCOMPARE(l.cursorY[2][1] * l.innerHeight, 6820 - 240.0);
    // Dragged to a quarter, it stays there across a resize and a panel toggle.
    l.cursorX[0] = 0.25;
    Input resized;
    resized.clientWidth = 11000;
    l = LayOut(resized, l);
    QCOMPARE(l.cursorX[0], 0.25);
    resized.optionsShown = true;
    l = LayOut(resized, l);
    QCOMPARE(l.cursorX[0], 0.25);
    // The untouched cursor keeps its first fraction, 12360 / 12600. Placing it again at the new
    // width of 8105 would give 7865 / 8105 and fail here.
    QCOMPARE(l.cursorX[1] * 12600, 12600 - 240.0);
  }
};

// The layout is plain geometry, so no GUI application is needed. The moc include must follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_modScopeLayout)
#include "tst_modScopeLayout.moc"
