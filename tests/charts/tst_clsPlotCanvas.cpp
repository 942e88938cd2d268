#include "ChartTestSupport.h"
#include "charts/clsStripChartModel.h"
#include "charts/clsRepaintCap.h"
#include "charts/clsSeriesRing.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "common/frmCapture.h"
#include "common/modClock.h"

#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <limits>

namespace {

QString GoldenPath() {
  return qEnvironmentVariable("TESSALINE_SOURCE_DIR") + "/tests/charts/data/strip_canvas_golden.png";
}

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int r = 0; r < x.height(); ++r)
    for (int c = 0; c < x.width(); ++c) n += x.pixel(c, r) != y.pixel(c, r) ? 1 : 0;
  return n;
}

int CountColour(const QImage& img, QRgb colour) {
  int n = 0;
  for (int r = 0; r < img.height(); ++r)
    for (int c = 0; c < img.width(); ++c) n += (img.pixel(c, r) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
  return n;
}

// A fixed data set: two numeric axes with lines (one running off the top),
// one boolean axis, dots of three pixels.
struct FixedChart {
  FixedChart() : model(MakeTestStopwatch(watch)) {
    canvas.SetPictureSize(QSize(160, 100));
    model.SetSurface(&canvas);
    canvas.AttachPlanner(&model.Planner());
    model.LoadList({"a", "b", "c", ""}, {false, false, true, false}, {false, false, false, false});
    for (int i = 0; i < 3; ++i) model.SetAxisTicked(i, true);
    model.SelectScrollingType(0);
    model.intPointSize = 3;
    model.Axis(0).boolYDrawLines = true;
    model.Axis(1).boolYDrawLines = true;
    model.Axis(2).boolYDrawLines = true;
    model.Axis(0).sngYEnd = 10;
    model.Axis(1).sngYOrigin = -5;
    model.Axis(1).sngYEnd = 5;
    model.MoveYLabels();
    for (int i = 0; i < 40; ++i) {
      watch->reading = 0.5 * i;
      model.AppendSinglePoint(0, float((i * 7) % 11));
      model.AppendSinglePoint(1, float(i % 13) - 6.0f);  // -6 and 6 fall outside -5..5
      model.AppendBooleanPoint(2, (i / 5) % 2 == 0);
    }
  }
  clsTestStopwatch* watch = nullptr;
  clsStripChartModel model;
  clsPlotCanvas canvas;
};

// A whole-ring replot over one ring of n points, counting what it draws.
struct CountedRings final : IReplotRings, IReplotSink {
  explicit CountedRings(int n) : ring(100000) {
    for (int i = 0; i < n; ++i) ring.AdvanceRing();
  }
  int ReplotAxisCount() const override { return 1; }
  const clsSeriesRing& ReplotRing(int) const override { return ring; }
  bool ReplotAxisActive(int) const override { return true; }
  void PlotPoint(int, int, int) override { ++drawn; }
  clsSeriesRing ring;
  int drawn = 0;
};

// Records the rectangles of a widget's paint events.
class PaintRects final : public QObject {
 public:
  explicit PaintRects(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) rects.append(static_cast<QPaintEvent*>(e)->rect());
    return false;
  }
  QList<QRect> rects;
};

// A smoothed circle and line, as a chart grid draws over its picture.
void PaintSmoothGrid(QPainter& p, QSize size) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(179, 179, 179), 1.5));
  p.drawEllipse(QRectF(2.5, 3.5, size.width() - 6.0, size.height() - 7.0));
  p.drawLine(QPointF(0, 0), QPointF(size.width() - 1, size.height() / 2.0));
}

}  // namespace

class tst_clsPlotCanvas : public QObject {
  Q_OBJECT
 private slots:
  void replotMatchesTheGoldenPicture() {
    FixedChart c;
    c.model.Replot();
    QVERIFY(c.canvas.ReplotTimerActive());
    QTRY_VERIFY(!c.canvas.ReplotTimerActive());
    const QImage replotted = c.canvas.BackingImage();
    if (qEnvironmentVariableIsSet("TESSALINE_UPDATE_GOLDEN")) {
      QVERIFY(replotted.save(GoldenPath()));
      QSKIP("golden picture written");
    }
    const QImage golden(GoldenPath());
    QVERIFY2(!golden.isNull(), qPrintable(GoldenPath()));
    QCOMPARE(DifferentPixels(replotted, golden), 0);

    // Where ImageMagick is installed it must agree.
    const QString compare = QStandardPaths::findExecutable("compare");
    if (compare.isEmpty()) return;
    const QString actual = qEnvironmentVariable("TESSALINE_TEST_OUTPUT") + "/strip_canvas_actual.png";
    QVERIFY(replotted.save(actual));
    QProcess p;
    p.start(compare, {"-metric", "AE", actual, GoldenPath(), "null:"});
    QVERIFY(p.waitForFinished());
    QCOMPARE(QString::fromLatin1(p.readAllStandardError()).trimmed(), QStringLiteral("0"));
  }

  void everyAxisShowsInItsColour() {
    FixedChart c;
    const QImage img = c.canvas.BackingImage();
    QVERIFY(CountColour(img, qRgb(255, 0, 0)) > 100);    // axis 0, red
    QVERIFY(CountColour(img, qRgb(0, 255, 255)) > 100);  // axis 1, cyan
    QVERIFY(CountColour(img, qRgb(255, 255, 0)) > 100);  // axis 2, yellow
    // The boolean trace lies near the top (True) and bottom (False) edges.
    int topRowYellow = 0;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < 10; ++y) topRowYellow += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFF00 ? 1 : 0;
    QVERIFY(topRowYellow > 0);
  }

  void dotIsAsWideAsThePointSize_data() {
    QTest::addColumn<int>("size");
    for (int n : {1, 2, 3, 4, 6}) QTest::newRow(qPrintable(QString::number(n))) << n;
  }
  void dotIsAsWideAsThePointSize() {
    QFETCH(int, size);
    clsPlotCanvas canvas;
    canvas.SetPictureSize(QSize(21, 21));
    canvas.PlotDot(QPointF(0.5, 0.5), size, 0x00FF00);
    const QImage img = canvas.BackingImage();
    QRect box;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) == 0x00FF00) box |= QRect(x, y, 1, 1);
    QCOMPARE(box.width(), size);
    QCOMPARE(box.height(), size);
    QVERIFY(box.contains(10, 10));
  }

  // Grid and cursor lines stand on the pixel a point of the same unit
  // position takes: unit 1 on the last column and row, 0.5 on the point's.
  void linesStandWhereThePointsStand_data() {
    QTest::addColumn<double>("unit");
    QTest::newRow("left edge") << 0.0;
    QTest::newRow("middle") << 0.5;
    QTest::newRow("a third") << 1.0 / 3.0;
    QTest::newRow("right edge") << 1.0;
  }
  void linesStandWhereThePointsStand() {
    QFETCH(double, unit);
    clsPlotCanvas canvas;
    canvas.SetPictureSize(QSize(101, 51));
    canvas.SetBackColour(0x000000);
    canvas.PlotDot(QPointF(unit, unit), 1, 0x0000FF);
    const QPoint dot = modPlotMath::ToPixel(canvas.UnitToPixel(QPointF(unit, unit)));
    const QRgb grid = qRgb(128, 128, 128), cursor = qRgb(255, 255, 255);
    auto column = [](const QImage& img, int x, QRgb c) {
      int n = 0;
      for (int y = 0; y < img.height(); ++y) n += img.pixel(x, y) == c ? 1 : 0;
      return n;
    };
    auto row = [](const QImage& img, int y, QRgb c) {
      int n = 0;
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c ? 1 : 0;
      return n;
    };
    canvas.SetVerticalGridLines({unit});
    canvas.SetHorizontalGridLines({unit});
    QImage shown = canvas.ComposedImage();
    QCOMPARE(column(shown, dot.x(), grid), shown.height());
    QCOMPARE(row(shown, dot.y(), grid), shown.width());
    // Cursor lines over the grid, in their own colour.
    canvas.SetCursorLines({unit}, {unit}, 0xFFFFFF);
    shown = canvas.ComposedImage();
    QCOMPARE(column(shown, dot.x(), cursor), shown.height());
    QCOMPARE(row(shown, dot.y(), cursor), shown.width());
    canvas.SetCursorLines({}, {}, 0xFFFFFF);
    QCOMPARE(column(canvas.ComposedImage(), dot.x(), cursor), 0);
  }

  void clearPaintsTheBackground() {
    FixedChart c;
    c.canvas.SetBackColour(0xFFFFFF);
    const QImage img = c.canvas.BackingImage();
    QCOMPARE(CountColour(img, qRgb(255, 255, 255)), img.width() * img.height());
  }

  void farAndNonFinitePositionsAreSafe_data() {
    QTest::addColumn<QPointF>("from");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("far left") << QPointF(-1e12, 0.5);
    QTest::newRow("huge") << QPointF(-1e300, 0.5);
    QTest::newRow("-inf") << QPointF(-inf, 0.5);
  }
  void farAndNonFinitePositionsAreSafe() {
    QFETCH(QPointF, from);
    clsPlotCanvas canvas;
    canvas.SetPictureSize(QSize(101, 51));
    canvas.PlotLine(from, QPointF(0.5, 0.5), 0x0000FF);
    const QImage img = canvas.BackingImage();
    // The line keeps its direction: the middle row is red from the left edge.
    QCOMPARE(img.pixel(0, 25) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(img.pixel(50, 25) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(img.pixel(60, 25) & 0xFFFFFF, 0u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    canvas.PlotDot(QPointF(nan, nan), 3, 0x00FF00);
    canvas.PlotDot(QPointF(1e300, -1e300), 3, 0x00FF00);
    canvas.PlotLine(QPointF(nan, 0), QPointF(0.5, nan), 0x00FF00);
  }

  void zoomBoxIsAnOverlay() {
    FixedChart c;
    c.canvas.resize(161, 101);
    c.canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.canvas));
    c.model.Replot();
    QTRY_VERIFY(!c.canvas.ReplotTimerActive());
    const QImage before = c.canvas.BackingImage();
    c.model.BeginZoomDrag(0.75f, 0.25f);
    c.model.MoveZoomBox(0.25f, 0.75f);
    QVERIFY(c.canvas.ZoomBoxVisible());
    QCOMPARE(c.canvas.ZoomBoxGeometry(), QRect(QPoint(40, 25), QPoint(120, 75)));
    QCOMPARE(DifferentPixels(c.canvas.BackingImage(), before), 0);  // the picture is untouched
    c.model.Replot();
    QVERIFY(!c.canvas.ZoomBoxVisible());
  }

  void mouseIsReportedInUnitCoordinates() {
    clsPlotCanvas canvas;
    canvas.resize(101, 51);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QSignalSpy down(&canvas, &clsPlotCanvas::GraphMouseDown);
    QSignalSpy up(&canvas, &clsPlotCanvas::GraphMouseUp);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 0));
    QTest::mouseRelease(&canvas, Qt::RightButton, {}, QPoint(50, 50));
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    QVERIFY(down.at(0).at(1).value<Qt::KeyboardModifiers>() & Qt::ShiftModifier);
    QCOMPARE(down.at(0).at(2).toDouble(), 1.0);
    QCOMPARE(down.at(0).at(3).toDouble(), 1.0);
    QCOMPARE(up.at(0).at(2).toDouble(), 0.5);
    QCOMPARE(up.at(0).at(3).toDouble(), 0.0);
  }

  // A held canvas goes on showing its last picture through a clear and a
  // redraw; the release shows the new picture.
  void heldPictureShowsUntilReleased() {
    clsPlotCanvas canvas;
    canvas.resize(60, 40);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    canvas.PlotDot(QPointF(0.5, 0.5), 9, 0x0000FF);
    const QImage old = canvas.grab().toImage();
    QVERIFY(CountColour(old, qRgb(255, 0, 0)) > 0);
    canvas.HoldPicture(true);
    canvas.ClearGraph();
    QCOMPARE(DifferentPixels(canvas.grab().toImage(), old), 0);
    canvas.PlotDot(QPointF(0.25, 0.5), 9, 0x00FF00);
    QCOMPARE(DifferentPixels(canvas.grab().toImage(), old), 0);
    canvas.HoldPicture(false);
    const QImage now = canvas.grab().toImage();
    QCOMPARE(CountColour(now, qRgb(255, 0, 0)), 0);
    QVERIFY(CountColour(now, qRgb(0, 255, 0)) > 0);
  }

  void resizeClearsAndAsksForAReplot() {
    clsPlotCanvas canvas;
    QSignalSpy resized(&canvas, &clsPlotCanvas::GraphResized);
    canvas.resize(80, 40);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QVERIFY(resized.count() >= 1);
    QCOMPARE(canvas.BackingImage().size(), QSize(80, 40));
  }

  void detachedPlannerLosesItsTimer() {
    clsTestStopwatch* w = nullptr;
    clsStripChartModel model(MakeTestStopwatch(w));
    {
      clsPlotCanvas canvas;
      canvas.AttachPlanner(&model.Planner());
    }
    model.Replot();  // the canvas is gone: nothing may reach it
    QVERIFY(!model.Planner().Armed());
  }
  // The canvas drives its planner's ticks on the project clock: 1001
  // points a slice, the first at once, one slice per 1 ms and none while the
  // clock stands still, however long the event loop runs.
  void replotSlicesTickOnTheProjectClock() {
    clsTestClock clock;
    CountedRings rings(2500);
    clsReplotPlanner planner(rings, rings);
    clsPlotCanvas canvas;
    canvas.AttachPlanner(&planner);
    planner.Replot();
    QCOMPARE(rings.drawn, 1001);
    QVERIFY(canvas.ReplotTimerActive());
    QTest::qWait(20);
    QCOMPARE(rings.drawn, 1001);
    clock.Advance(1);
    QCOMPARE(rings.drawn, 2002);
    clock.Advance(1);
    QCOMPARE(rings.drawn, 2500);
    QVERIFY(!canvas.ReplotTimerActive());
    QVERIFY(!planner.Armed());
    canvas.AttachPlanner(nullptr);
  }

  // At most one repaint per 40 ms: drawings share the pending one, and one
  // asked for too soon after the last waits out the rest of the interval.
  void repaintCap_data() {
    QTest::addColumn<QList<int>>("events");  // >= 0: drawn at that ms; -1 - t: painted at t
    QTest::addColumn<QList<int>>("delays");  // what each drawing was told
    QTest::newRow("first drawing repaints at once") << QList<int>{0} << QList<int>{0};
    QTest::newRow("drawings share a pending repaint") << QList<int>{0, 1, 2} << QList<int>{0, -1, -1};
    QTest::newRow("soon after a repaint waits the rest")
        << QList<int>{0, -1 - 5, 15, 16} << QList<int>{0, 30, -1};
    QTest::newRow("a full interval later paints at once") << QList<int>{0, -1 - 5, 45} << QList<int>{0, 0};
    QTest::newRow("exactly the interval") << QList<int>{0, -1 - 0, 40} << QList<int>{0, 0};
    QTest::newRow("one ms short") << QList<int>{0, -1 - 0, 39} << QList<int>{0, 1};
  }
  void repaintCap() {
    QFETCH(QList<int>, events);
    QFETCH(QList<int>, delays);
    clsRepaintCap cap(clsPlotCanvas::RepaintIntervalMs);
    QList<int> told;
    for (int e : events) {
      if (e >= 0)
        told.append(cap.Drawn(int64_t(e) * 1000000));
      else
        cap.Painted(int64_t(-1 - e) * 1000000);
    }
    QCOMPARE(told, delays);
  }

  // The canvas keeps the cap on the project clock: a picture drawn soon
  // after a repaint is shown once the clock has moved on by the interval.
  void canvasRepaintWaitsForTheProjectClock() {
    clsTestClock clock;
    clsPlotCanvas canvas;
    canvas.resize(50, 50);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    canvas.repaint();  // the last repaint, at the clock's present
    QVERIFY(!canvas.RepaintPending());
    canvas.PlotDot(QPointF(0.5, 0.5), 3, 0xFFFFFF);
    QVERIFY(canvas.RepaintPending());
    QTest::qWait(60);  // real time passes, the project clock does not
    QVERIFY(canvas.RepaintPending());
    clock.Advance(clsPlotCanvas::RepaintIntervalMs);
    QTRY_VERIFY(!canvas.RepaintPending());
  }

  // The overlay is drawn once for a picture size, not on every repaint.
  void overlayIsDrawnOncePerSize() {
    clsPlotCanvas canvas;
    canvas.resize(80, 60);
    int drawn = 0;
    canvas.SetOverlayPainter([&drawn](QPainter& p, QSize size) {
      ++drawn;
      PaintSmoothGrid(p, size);
    });
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    canvas.repaint();
    canvas.repaint();
    (void)canvas.ComposedImage();
    QCOMPARE(drawn, 1);
    canvas.resize(90, 60);
    canvas.repaint();
    QCOMPARE(drawn, 2);
    canvas.SetOverlayPainter(PaintSmoothGrid);
    canvas.repaint();
    canvas.repaint();
    QCOMPARE(drawn, 2);
  }

  // The overlay shows as if it were painted straight over the picture:
  // smoothed edges differ by at most one level of a colour (the layer's
  // blend rounds apart from a direct one), everything else not at all.
  void overlayShowsAsPaintedOverThePicture() {
    clsPlotCanvas canvas;
    canvas.SetPictureSize(QSize(120, 90));
    canvas.SetBackColour(0x203040);
    for (int k = 0; k < 30; ++k) canvas.PlotDot(QPointF(k / 30.0, (k % 7) / 7.0), 5, 0x00FFFF - 0x070503 * k);
    canvas.SetOverlayPainter(PaintSmoothGrid);
    QImage direct = canvas.BackingImage().copy();
    {
      QPainter p(&direct);
      PaintSmoothGrid(p, direct.size());
    }
    const QImage composed = canvas.ComposedImage();
    int worst = 0;
    for (int y = 0; y < direct.height(); ++y)
      for (int x = 0; x < direct.width(); ++x) {
        const QRgb u = composed.pixel(x, y), v = direct.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)), std::abs(qBlue(u) - qBlue(v))});
      }
    QVERIFY(worst <= 1);
    QVERIFY(DifferentPixels(composed, direct) < direct.width() * direct.height() / 100);
    // The grid is there.
    QVERIFY(DifferentPixels(composed, canvas.BackingImage()) > 200);
  }

  // A repaint covers what was drawn since the last one, not the whole
  // picture; an expose in the meantime does not swallow the drawing.
  void repaintCoversOnlyWhatWasDrawn() {
    clsTestClock clock;
    clsPlotCanvas canvas;
    canvas.resize(200, 150);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    PaintRects paints(&canvas);
    canvas.repaint();  // the last repaint, at the clock's present
    paints.rects.clear();
    canvas.PlotDot(QPointF(0.25, 0.5), 3, 0xFFFFFF);
    canvas.PlotLine(QPointF(0.25, 0.5), QPointF(0.3, 0.4), 0xFFFFFF);
    const QPoint a = modPlotMath::ToPixel(canvas.UnitToPixel(QPointF(0.25, 0.5)));
    const QPoint b = modPlotMath::ToPixel(canvas.UnitToPixel(QPointF(0.3, 0.4)));
    const QRect drawn = QRect(a - QPoint(1, 1), a + QPoint(1, 1)) |
                        QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
    canvas.repaint(QRect(150, 0, 50, 150));  // an expose elsewhere
    clock.Advance(clsPlotCanvas::RepaintIntervalMs);
    QTRY_VERIFY(paints.rects.size() >= 2);
    QCOMPARE(paints.rects.at(0), QRect(150, 0, 50, 150));
    QCOMPARE(paints.rects.at(1), drawn);
    QVERIFY(!canvas.RepaintPending());
    // What is shown is the picture.
    QCOMPARE(DifferentPixels(canvas.grab().toImage(), canvas.ComposedImage()), 0);
  }

  // What Qt cannot paint (cut off by the parent, under an opaque sibling)
  // counts as shown: once the part in sight is painted, no repaint is
  // asked for again, however long the clock runs on.
  void partlyOutOfSightStopsRepainting_data() {
    QTest::addColumn<QRect>("canvasAt");  // in a 200 x 150 parent
    QTest::addColumn<QRect>("coverAt");   // an opaque sibling above it; empty for none
    QTest::newRow("cut off by its parent") << QRect(0, 0, 200, 300) << QRect();
    QTest::newRow("under an opaque sibling") << QRect(0, 0, 200, 150) << QRect(0, 75, 200, 75);
  }
  void partlyOutOfSightStopsRepainting() {
    QFETCH(QRect, canvasAt);
    QFETCH(QRect, coverAt);
    clsTestClock clock;
    QWidget parent;
    parent.resize(200, 150);
    auto* canvas = new clsPlotCanvas(&parent);
    canvas->setGeometry(canvasAt);
    if (!coverAt.isEmpty()) {
      auto* cover = new QWidget(&parent);
      cover->setAutoFillBackground(true);
      cover->setGeometry(coverAt);
      cover->raise();
    }
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTRY_VERIFY(!canvas->RepaintPending());
    PaintRects paints(canvas);
    // A trace from the top, in sight, to the bottom, out of it.
    clock.Advance(clsPlotCanvas::RepaintIntervalMs);
    for (int k = 0; k <= 20; ++k) canvas->PlotDot(QPointF(0.5, 1.0 - k / 20.0), 3, 0xFFFFFF);
    canvas->PlotLine(QPointF(0.25, 1.0), QPointF(0.25, 0.0), 0xFFFFFF);
    QTRY_VERIFY(!paints.rects.isEmpty());
    QVERIFY(!canvas->RepaintPending());
    const int painted = int(paints.rects.size());
    for (int i = 0; i < 10; ++i) {
      clock.Advance(clsPlotCanvas::RepaintIntervalMs);
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    QCOMPARE(int(paints.rects.size()), painted);
    QVERIFY(!canvas->RepaintPending());
  }

  // A capture that falls back to grab() (no screen to read, as here)
  // paints the window into its picture; a dot drawn before it and one
  // drawn after both reach the screen.
  void captureByGrabLeavesBothPointsOnScreen() {
    clsTestClock clock;
    QWidget window;
    window.resize(200, 150);
    auto* canvas = new clsPlotCanvas(&window);
    canvas->setGeometry(0, 0, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!canvas->RepaintPending());
    canvas->repaint();  // the last repaint, at the clock's present
    const QPointF first(0.25, 0.5), second(0.75, 0.5);
    canvas->PlotDot(first, 5, 0xFFFFFF);
    QVERIFY(canvas->RepaintPending());  // waits for the clock
    frmCapture capture;
    const QPixmap picture = capture.CaptureForm(canvas);
    QVERIFY(!capture.FrameIncluded());
    QVERIFY(!picture.isNull());
    clock.Advance(clsPlotCanvas::RepaintIntervalMs);
    canvas->PlotDot(second, 5, 0xFFFFFF);
    clock.Advance(clsPlotCanvas::RepaintIntervalMs);
    QTRY_VERIFY(!canvas->RepaintPending());
    const auto onScreen = [&](QPointF unit) {
      const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
      const QPoint at = canvas->mapTo(&window, modPlotMath::ToPixel(canvas->UnitToPixel(unit)));
      return (screen.pixel(at * screen.devicePixelRatio()) & 0xFFFFFF) == 0xFFFFFF;
    };
    QTRY_VERIFY(onScreen(second));
    QVERIFY(onScreen(first));
  }
};

QTEST_MAIN(tst_clsPlotCanvas)
#include "tst_clsPlotCanvas.moc"
