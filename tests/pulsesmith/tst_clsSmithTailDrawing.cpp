// Tail drawing on the plot canvas, compared bit for bit with reference
// renderings made of the same exclusive-or primitives.
#include "SmithTestSupport.h"
#include "pulsesmith/widgets/modSmithGrid.h"

#include <QPainter>
#include <QTest>


class tst_clsSmithTailDrawing : public QObject {
  Q_OBJECT
 private slots:
  void tailKeepsNewestPoints_data() {
    QTest::addColumn<int>("tail");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<int>("points");
    QTest::newRow("tail 2, P1..P4") << 2 << true << 4;
    QTest::newRow("tail 0 keeps the newest dot") << 0 << true << 9;
    QTest::newRow("tail 0 without lines") << 0 << false << 9;
    QTest::newRow("tail 3 without lines") << 3 << false << 12;
    QTest::newRow("tail 30, 120 points") << 30 << true << 120;
  }
  // After every append the picture is the reference of the newest
  // TailLength + 1 points: a new line drawn and erased in one append
  // leaves nothing behind.
  void tailKeepsNewestPoints() {
    QFETCH(int, tail);
    QFETCH(bool, lines);
    QFETCH(int, points);
    Chart c;
    c.store.Channels(0).TailLength = tail;
    c.store.Channels(0).DrawLines = lines;
    for (int k = 0; k < points; ++k) {
      const ComplexNumber p = PathPoint(k, 0);
      c.Append(0, p.Real, p.Imaginary);
      const int from = std::max(0, k - tail);
      QVERIFY2(c.pic.Image() == Reference({c.Stored(0, from, k + 1)}, {255u}, lines),
               qPrintable(QString("after point %1").arg(k + 1)));
      QVERIFY(c.store.Channels(0).TailCount <= tail + 1);
    }
  }

  void segmentTwiceRestores_data() {
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    // Steps in every octant, with ties where Bresenham's direction shows,
    // a zero-length step and one that leaves the picture.
    QTest::newRow("octant 1") << 0.7 << 0.3;
    QTest::newRow("octant 2") << 0.3 << 0.7;
    QTest::newRow("octant 3") << -0.3 << 0.7;
    QTest::newRow("octant 4") << -0.7 << 0.3;
    QTest::newRow("octant 5") << -0.7 << -0.3;
    QTest::newRow("octant 6") << -0.3 << -0.7;
    QTest::newRow("octant 7") << 0.3 << -0.7;
    QTest::newRow("octant 8") << 0.7 << -0.3;
    QTest::newRow("two by one") << 0.2 << 0.1;
    QTest::newRow("one by two") << -0.1 << 0.2;
    QTest::newRow("diagonal") << 0.5 << 0.5;
    QTest::newRow("zero length") << 0.0 << 0.0;
    QTest::newRow("off the picture") << 3.0 << -2.5;
  }
  void segmentTwiceRestores() {
    QFETCH(double, dx);
    QFETCH(double, dy);
    const ComplexNumber a{0.1, -0.05}, b{0.1 + dx, -0.05 + dy};
    Chart c;
    const QImage blank = c.pic.Image();
    // The erase of a tail: the line drawn again from the other end.
    c.pic.surface.XorLine(float(a.Real), float(a.Imaginary), float(b.Real), float(b.Imaginary), 255);
    if (dx != 0 || dy != 0) QVERIFY(c.pic.Image() != blank);
    c.pic.surface.XorLine(float(b.Real), float(b.Imaginary), float(a.Real), float(a.Imaginary), 255);
    QVERIFY(c.pic.Image() == blank);
    // A whole segment with its dot, twice.
    c.drawing.DrawSegment(0, a, b);
    c.drawing.DrawSegment(0, a, b);
    QVERIFY(c.pic.Image() == blank);
    // A zero-length segment draws its dot and nothing else.
    c.drawing.DrawSegment(0, a, a);
    Picture dot;
    dot.surface.XorDot(float(a.Real), float(a.Imaginary), clsSmithTailDrawing::PointWidth, 255);
    QVERIFY(c.pic.Image() == dot.Image());
  }

  void eachTailShowsItsPickerColour_data() {
    QTest::addColumn<uint32_t>("back");
    QTest::newRow("black") << 0u;
    QTest::newRow("white") << 0xFFFFFFu;
  }
  void eachTailShowsItsPickerColour() {
    QFETCH(uint32_t, back);
    Chart c(back);
    const ComplexNumber at[4] = {{-0.5, 0.5}, {0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}};
    for (int ch = 0; ch < 4; ++ch) c.Append(ch, at[ch].Real, at[ch].Imaginary);
    for (int ch = 0; ch < 4; ++ch) {
      const QPoint px = modPlotMathPixel(c.pic.canvas, at[ch]);
      QCOMPARE(c.pic.Image().pixelColor(px), Shown(clsSmithTailDrawing::DefaultColors[ch]));
    }
  }

  // A full redraw after many appends, with wrapped tails, shows what the
  // incremental drawing showed.
  void redrawEqualsIncremental() {
    Chart c;
    const int tails[4] = {0, 2, 30, 7};
    for (int ch = 0; ch < 4; ++ch) c.store.Channels(ch).TailLength = tails[ch];
    c.store.Channels(3).DrawLines = false;
    for (int k = 0; k < 150; ++k)
      for (int ch = 0; ch < 4; ++ch) {
        const ComplexNumber p = PathPoint(k, ch);
        c.Append(ch, p.Real, p.Imaginary);
      }
    const QImage incremental = c.pic.Image();
    c.drawing.RedrawAllChannels();
    QVERIFY(c.pic.Image() == incremental);
    // And it is the reference of each channel's newest points.
    QList<QList<ComplexNumber>> ref;
    for (int ch = 0; ch < 3; ++ch) ref.append(c.Stored(ch, 150 - tails[ch] - 1, 150));
    Picture both;
    for (int ch = 0; ch < 3; ++ch) DrawReference(both, ref[ch], clsSmithTailDrawing::DefaultColors[ch], true);
    DrawReference(both, c.Stored(3, 150 - 8, 150), 65280u, false);
    QVERIFY(c.pic.Image() == both.Image());
  }

  // Unticked: the channel goes; ticked again: only its newest dot, and the
  // next point adds a line from it.
  void untickAndTickShowsNewestDot() {
    Chart c;
    for (int k = 0; k < 5; ++k) c.Append(0, PathPoint(k, 0).Real, PathPoint(k, 0).Imaginary);
    c.store.SetChannelVisible(0, false);
    c.drawing.ResetTailAndRedraw(c.drawing.DrawnRecord(0));
    const QImage blank = Picture().Image();
    QVERIFY(c.pic.Image() == blank);
    c.Append(0, 0.3, 0.3);
    c.Append(0, -0.2, 0.4);
    QVERIFY(c.pic.Image() == blank);
    c.store.SetChannelVisible(0, true);
    c.drawing.ResetTailAndRedraw(c.drawing.DrawnRecord(0));
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 6, 7)}, {255u}, true));
    QCOMPARE(c.store.Channels(0).TailCount, 1);
    c.Append(0, -0.6, -0.1);
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 6, 8)}, {255u}, true));
  }

  // A new colour recolours the whole tail at once; the erases that follow
  // use it too, so no pixel of the old colour stays behind.
  void colourChangeLeavesNoStrayPixel() {
    Chart c;
    c.store.Channels(0).TailLength = 3;
    for (int k = 0; k < 6; ++k) c.Append(0, PathPoint(k, 0).Real, PathPoint(k, 0).Imaginary);
    c.drawing.SetColor(0, 0x00FF00FF);
    c.drawing.RedrawAllChannels();
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 2, 6)}, {0x00FF00FFu}, true));
    for (int k = 6; k < 12; ++k) c.Append(0, PathPoint(k, 0).Real, PathPoint(k, 0).Imaginary);
    QVERIFY(c.pic.Image() == Reference({c.Stored(0, 8, 12)}, {0x00FF00FFu}, true));
  }

  // A reset on an empty channel counts no dot, so the tail that follows is
  // full length.
  void resetOnEmptyChannelCountsNothing() {
    Chart c;
    c.store.Channels(1).TailLength = 2;
    c.drawing.ResetTailAndRedraw(c.store.Channels(1));
    QCOMPARE(c.store.Channels(1).TailCount, 0);
    for (int k = 0; k < 5; ++k) c.Append(1, PathPoint(k, 1).Real, PathPoint(k, 1).Imaginary);
    QCOMPARE(c.store.Channels(1).TailCount, 3);
    QVERIFY(c.pic.Image() == Reference({c.Stored(1, 2, 5)}, {16776960u}, true));
  }

  // The grid lies over the tail layer: tails that cross it and are erased
  // leave the shown picture as it was.
  void gridIntactAfterTailsCrossIt() {
    Chart c;
    c.pic.canvas.SetOverlayPainter(modSmithGrid::PaintGrid);
    const QImage before = c.pic.canvas.ComposedImage();
    QVERIFY(before != c.pic.Image());  // the grid is there
    c.store.Channels(0).TailLength = 1;
    for (int k = 0; k < 40; ++k) c.Append(0, PathPoint(k, 0).Real, PathPoint(k, 0).Imaginary);
    QVERIFY(c.pic.canvas.ComposedImage() != before);
    c.store.ClearAllChannels();
    QVERIFY(c.pic.canvas.ComposedImage() == before);
  }

  // Clear All empties the picture.
  void clearAllEmptiesPicture() {
    Chart c;
    for (int ch = 0; ch < 4; ++ch) c.Append(ch, 0.1 * ch, 0.2);
    c.store.ClearAllChannels();
    QVERIFY(c.pic.Image() == Picture().Image());
  }

 private:
  static QPoint modPlotMathPixel(const clsPlotCanvas& canvas, const ComplexNumber& g) {
    const QPointF px = canvas.UnitToPixel(clsSmithTailCanvas::ToUnit(float(g.Real), float(g.Imaginary)));
    return QPoint(int(std::lround(px.x())), int(std::lround(px.y())));
  }
};

QTEST_MAIN(tst_clsSmithTailDrawing)
#include "tst_clsSmithTailDrawing.moc"
