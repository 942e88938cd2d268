// The pulse-edge plot and the Smith chart as the VEXA work station's
// children: the pulse-edge list one entry per item, a series restored by
// its chooser's text and tick or refused, the gamma pairs through the
// chart's own checks (a refused pair reads false), the save notices and
// the Clear All commands.
#include "pulsesmith/widgets/clsVexaPulseEdgePlotWindow.h"
#include "pulsesmith/widgets/clsVexaSmithChartWindow.h"
#include "common/modSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

class tst_clsVexaPulseSmithChildren : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    for (const char* s : {"TestVexaPulse", "TestVexaSmith"}) modSettings::DeleteSetting(QLatin1String(s));
  }

  void pulseEdgePlotTakesTheStationsCalls() {
    clsVexaPulseEdgePlotWindow c;
    c.setWinRegistrySection("TestVexaPulse");
    c.Load();
    frmPulseEdgePlot* w = c.Chart();
    QVERIFY(c.LoadList({"Scatter Level 1", "Scatter Level 2"}, {false, true}));
    QCOMPARE(w->cboYs[0]->count(), 2);
    QSignalSpy axis(c.Notices(), &clsChildWindowNotices::AxisChanged);
    QVERIFY(c.SetSeries(3, "Scatter Level 2", true));
    QCOMPARE(c.SeriesItem(3), QString("Scatter Level 2"));
    QVERIFY(c.SeriesActive(3));
    QVERIFY(c.YListIndex(3, 1) && !c.YListIndex(3, 0));
    QVERIFY(axis.size() >= 1);
    QVERIFY(!c.SetSeries(3, "Scatter Level 9", false));
    QVERIFY(c.SeriesActive(3));
    QVERIFY(!c.SetSeries(5, "Scatter Level 1", true));
    QCOMPARE(c.SeriesItem(9), QString());
    QVERIFY(c.SetSeries(3, "Scatter Level 2", false));
    QVERIFY(!c.SeriesActive(3));
    c.AppendPoint(0, 0.5f, 2.0f);
    c.AppendPoint(0, 0.75f, std::numeric_limits<float>::infinity());
    QCOMPARE(w->Model().Series(0).ring.Count(), 1);
    c.RunCommand(VexaChildCommand::ClearAllAxes);
    QCOMPARE(w->Model().Series(0).ring.Count(), 0);
    c.Unload();
  }

  void smithChartTakesTheStationsCalls() {
    auto c = std::make_unique<clsVexaSmithChartWindow>();
    c->setWinRegistrySection("TestVexaSmith");
    c->Load();
    auto log = std::make_shared<clsErrorLog>();
    c->setErrorLogObj(log);
    frmSmithChartMulti* w = c->Chart();
    QCOMPARE(w->RegistrySection(), QString("TestVexaSmith"));
    QSignalSpy save(c->Notices(), &clsChildWindowNotices::SaveGraphAsEnabledChange);
    QVERIFY(!c->CommandEnabled(VexaChildCommand::SaveGraphAs));
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    QVERIFY(!c->AppendGammaPointDegrees(0, nan, 10.0));
    QVERIFY(!c->AppendGammaPointDegrees(0, 0.5, inf));
    QVERIFY(!c->AppendGammaPointDegrees(4, 0.5, 10.0));
    QVERIFY(!c->AppendGammaPointDegrees(-1, 0.5, 10.0));
    QVERIFY(w->GraphEmpty());
    QVERIFY(c->AppendGammaPointDegrees(1, 0.5, -30.0));
    QVERIFY(!w->GraphEmpty());
    QVERIFY(save.size() >= 1);
    QVERIFY(c->CommandEnabled(VexaChildCommand::SaveGraphAs));
    QVERIFY(!c->CommandEnabled(VexaChildCommand::ClearAllAxes));
    c->RunCommand(VexaChildCommand::ClearAllChannels);
    QVERIFY(w->GraphEmpty());
    QVERIFY(!c->CommandEnabled(VexaChildCommand::SaveGraphAs));
    c->setMenuVisible("mnuZephrelPort", false);
    QVERIFY(!w->Commands().isVisible("mnuZephrelPort"));
    c->Restore();
    // Destroyed without an unload: the chart no longer holds the log.
    c.reset();
    log.reset();
  }
};

QTEST_MAIN(tst_clsVexaPulseSmithChildren)
#include "tst_clsVexaPulseSmithChildren.moc"
