#include "ChartTestSupport.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "charts/widgets/clsXYPlotMouse.h"

#include <QSignalSpy>
#include <QtTest>

class tst_clsXYPlotMouse : public QObject {
  Q_OBJECT

 private slots:
  // The wait for a second click is run out by hand, standing in for the
  // double-click time.
  void singleRightClickOpensThePopupOnlyAfterTheWait() {
    clsRecordingSurface surface;
    clsTestStopwatch* watch = nullptr;
    clsXYPlotModel model(XYPlotConfig::Scatter(), surface, MakeTestStopwatch(watch));
    clsXYPlotMouse mouse(model);
    QSignalSpy popup(&mouse, &clsXYPlotMouse::PopupRequested);
    mouse.MouseUp({0.5, 0.5}, Qt::RightButton, {10, 20});
    QCOMPARE(popup.count(), 0);
    mouse.RightClicks().tmrDoubleClickTimer_Tick();
    QCOMPARE(popup.count(), 1);
    QCOMPARE(popup.first().first().toPoint(), QPoint(10, 20));
  }

  void doubleRightClickAutoFitsAndOpensNoPopup() {
    clsRecordingSurface surface;
    clsTestStopwatch* watch = nullptr;
    clsXYPlotModel model(XYPlotConfig::Scatter(), surface, MakeTestStopwatch(watch));
    model.SetVisible(0, true);
    model.Series(0).AutoFit = false;
    model.AppendPoint(0, 10, 10);
    clsXYPlotMouse mouse(model);
    QSignalSpy popup(&mouse, &clsXYPlotMouse::PopupRequested);
    QSignalSpy changed(&mouse, &clsXYPlotMouse::AxesChanged);
    mouse.MouseUp({0.5, 0.5}, Qt::RightButton);
    mouse.MouseUp({0.5, 0.5}, Qt::RightButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.Series(0).Y.sngEnd, 11.0f);
    QVERIFY(model.Series(0).AutoFit);
    QCOMPARE(popup.count(), 0);
  }

  void leftDragZooms() {
    clsRecordingSurface surface;
    clsTestStopwatch* watch = nullptr;
    clsXYPlotModel model(XYPlotConfig::PulseEdge(), surface, MakeTestStopwatch(watch));
    model.SetVisible(0, true);
    clsXYPlotMouse mouse(model);
    QSignalSpy changed(&mouse, &clsXYPlotMouse::AxesChanged);
    mouse.MouseDown({0.75, 0.1}, Qt::LeftButton);
    mouse.MouseMove({0.5, 0.5});
    mouse.MouseUp({0.25, 0.9}, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.XAxisOf(0).sngOrigin, 0.00025f);
    QCOMPARE(model.XAxisOf(0).sngEnd, 0.00075f);
    QVERIFY(!model.ZoomDrag().Active());
  }

  // The zoom box is drawn over the picture, never into it: the backing image
  // of the real canvas is bit for bit what it was before the drag, through
  // the drag and after a release that ends it.
  void zoomDragLeavesThePictureUntouched() {
    clsPlotCanvas canvas;
    canvas.resize(161, 101);
    canvas.SetPictureSize(QSize(160, 100));
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    clsTestStopwatch* watch = nullptr;
    clsXYPlotModel model(XYPlotConfig::Scatter(), canvas, MakeTestStopwatch(watch));
    model.SetPointSize(3);
    for (int n : {0, 1}) {
      model.SetVisible(n, true);
      model.Series(n).AutoFit = false;
      model.Series(n).DrawLines = true;
      model.Series(n).X.sngEnd = model.Series(n).Y.sngEnd = 10;
    }
    model.Series(1).lngColour = 0x0000FF;
    for (int i = 0; i < 30; ++i) {
      model.AppendPoint(0, float(i % 10), float((i * 7) % 11));
      model.AppendPoint(1, float((i * 3) % 10), float(i % 9));
    }
    const QImage before = canvas.BackingImage();
    QVERIFY(before != QImage(before.size(), before.format()));  // something was drawn
    clsXYPlotMouse mouse(model);
    mouse.MouseDown({0.75, 0.25}, Qt::LeftButton);
    for (double t : {0.7, 0.5, 0.3, 0.25}) {
      mouse.MouseMove({t, 1.0 - t});
      QVERIFY(canvas.ZoomBoxVisible());
      QCOMPARE(canvas.BackingImage(), before);
    }
    QCOMPARE(canvas.ZoomBoxGeometry(), QRect(QPoint(40, 25), QPoint(120, 75)));
    // A release on the start's own x zooms nothing and only ends the drag.
    QSignalSpy changed(&mouse, &clsXYPlotMouse::AxesChanged);
    mouse.MouseUp({0.75, 0.9}, Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!canvas.ZoomBoxVisible());
    QCOMPARE(canvas.BackingImage(), before);
  }
};

QTEST_MAIN(tst_clsXYPlotMouse)
#include "tst_clsXYPlotMouse.moc"
