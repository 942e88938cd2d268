#include "ChartTestSupport.h"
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
    QVERIFY(!model.Dragging);
  }
};

QTEST_MAIN(tst_clsXYPlotMouse)
#include "tst_clsXYPlotMouse.moc"
