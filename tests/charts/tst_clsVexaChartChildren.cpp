// The strip chart and the scatter plot as the VEXA work station's
// children: the lists one entry per item (the window's spare element is
// the adapter's), a choice restored by chooser text or refused, the
// window's notices as the child's, its commands and their states, the
// values through the window's own checks, and the owner-hidden controls.
#include "charts/clsXYPlotModel.h"
#include "charts/widgets/clsVexaScatterPlotWindow.h"
#include "charts/widgets/clsVexaStripChartWindow.h"
#include "common/modSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>
#include <limits>

namespace {
const QStringList Items{"Forward Power", "RF On", "Unit Name", "Temperature"};
const QList<bool> Booleans{false, true, false, false};
const QList<bool> Texts{false, false, true, false};
constexpr float Inf = std::numeric_limits<float>::infinity();

QStringList Entries(QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}
}  // namespace

class tst_clsVexaChartChildren : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    for (const char* s : {"TestVexaStrip", "TestVexaScatter"}) modSettings::DeleteSetting(QLatin1String(s));
  }

  void stripChartTakesTheStationsCalls() {
    clsVexaStripChartWindow c;
    c.setWinRegistrySection("TestVexaStrip");
    c.Load();
    c.setErrorLogObj(std::make_shared<clsErrorLog>());
    frmStripChart* w = c.Chart();
    QCOMPARE(c.Window(), static_cast<QWidget*>(w));
    QCOMPARE(c.Events(), &w->Events());
    QVERIFY(c.LoadList(Items, Booleans, Texts));
    // Every item but the text one; none lost to the window's spare element.
    QCOMPARE(Entries(w->cboYs[1]), QStringList({"Forward Power", "RF On", "Temperature"}));

    QSignalSpy on(c.Notices(), &clsChildWindowNotices::YAxisActivated);
    QSignalSpy off(c.Notices(), &clsChildWindowNotices::YAxisDeactivated);
    QSignalSpy save(c.Notices(), &clsChildWindowNotices::SaveGraphAsEnabledChange);
    QVERIFY(c.SetYAxis(1, "Temperature", true));
    QCOMPARE(w->cboYs[1]->currentText(), QString("Temperature"));
    QVERIFY(w->chkYActive[1]->isChecked());
    QCOMPARE(on.size(), 1);
    QCOMPARE(on.at(0).at(0).toInt(), 1);
    QCOMPARE(on.at(0).at(1).toString(), QString("Temperature"));
    QCOMPARE(on.at(0).at(2).toInt(), 3);
    QVERIFY(c.SetYAxis(1, "Temperature", false));
    QCOMPARE(off.size(), 1);
    // A caption the chooser lacks, or an axis the chart lacks: refused,
    // nothing changed.
    QVERIFY(!c.SetYAxis(1, "Unit Name", true));
    QVERIFY(!c.SetYAxis(5, "Temperature", true));
    QVERIFY(!c.SetYAxis(-1, "Temperature", true));
    QCOMPARE(w->cboYs[1]->currentText(), QString("Temperature"));
    QVERIFY(!w->chkYActive[1]->isChecked());

    // Points on a ticked axis make the chart savable, and the notice says so.
    QVERIFY(c.SetYAxis(0, "Forward Power", true));
    c.AppendSinglePoint(0, 1.5f);
    c.AppendSinglePoint(0, Inf);
    c.AppendSinglePoint(0, std::numeric_limits<float>::quiet_NaN());
    c.AppendSinglePoint(0, 2.5f);
    QTRY_VERIFY(c.CommandEnabled(VexaChildCommand::SaveGraphAs));
    QVERIFY(save.size() >= 1);
    QCOMPARE(c.CommandEnabled(VexaChildCommand::SaveGraphAs), w->Commands().isEnabled("mnuFileSaveGraphAs"));
    QCOMPARE(c.CommandEnabled(VexaChildCommand::PrintGraph), w->Commands().isEnabled("mnuFilePrintGraph"));

    // The time-axis options read as their selection.
    c.RunCommand(VexaChildCommand::TimeAxisFixed);
    QVERIFY(c.CommandEnabled(VexaChildCommand::TimeAxisFixed));
    QVERIFY(!c.CommandEnabled(VexaChildCommand::TimeAxisScrolling));
    c.RunCommand(VexaChildCommand::TimeAxisScrolling);
    QCOMPARE(w->ScrollingType(), 1);
    QVERIFY(c.CommandEnabled(VexaChildCommand::TimeAxisScrolling));
    // Commands of other children do nothing and read as disabled.
    c.RunCommand(VexaChildCommand::ScopeOpen);
    QVERIFY(!c.CommandEnabled(VexaChildCommand::ClearAllChannels));

    // The owner hides by name and by position; Restore of a hidden chart
    // does nothing.
    c.setMenuVisible("mnuTerminalPort", false);
    c.setToolbarButtonVisible(2, false);
    QVERIFY(!w->Commands().isVisible("mnuTerminalPort"));
    QVERIFY(!w->Commands().isButtonVisible(2));
    QVERIFY(w->Commands().isButtonVisible(1));
    c.setMenuVisible("mnuNoSuchMenu", false);
    QVERIFY(!w->isVisible());
    c.Restore();
    c.setCaption("VEXA Strip Chart - x");
    QCOMPARE(w->windowTitle(), QString("VEXA Strip Chart - x"));
    c.Unload();
  }

  void scatterPlotTakesTheStationsCalls() {
    clsVexaScatterPlotWindow c;
    c.setWinRegistrySection("TestVexaScatter");
    c.Load();
    frmScatterPlot* w = c.Chart();
    QVERIFY(c.LoadList(Items, Booleans, Texts));
    QCOMPARE(Entries(w->cboXs[0]), QStringList({"Forward Power", "RF On", "Temperature"}));

    QSignalSpy axis(c.Notices(), &clsChildWindowNotices::AxisChanged);
    QSignalSpy save(c.Notices(), &clsChildWindowNotices::SaveGraphAsEnabledChange);
    QVERIFY(c.SetXItem(0, "Temperature"));
    QVERIFY(c.SetYItem(0, "RF On"));
    QVERIFY(c.XListIndex(0, 3) && !c.XListIndex(0, 0));
    QVERIFY(c.YListIndex(0, 1) && !c.YListIndex(0, 3));
    QVERIFY(!c.SetXItem(0, "Unit Name"));
    QVERIFY(!c.SetYItem(7, "RF On"));
    QVERIFY(!c.XListIndex(7, 3) && !c.YListIndex(-1, 1));
    QVERIFY(!c.SeriesActive(0));
    const int before = int(axis.size());
    QVERIFY(c.SetSeriesActive(0, true));
    QVERIFY(c.SeriesActive(0));
    QVERIFY(axis.size() > before);
    QVERIFY(save.size() >= 1);
    QVERIFY(c.CommandEnabled(VexaChildCommand::SaveGraphAs));
    QVERIFY(!c.SetSeriesActive(5, true));

    // The unit's values pass the plot's own checks: only pairs of numbers.
    c.AppendPoint(0, 1.0f, -1.0f);
    c.AppendPoint(0, Inf, 2.0f);
    c.AppendPoint(0, 3.0f, std::numeric_limits<float>::quiet_NaN());
    c.AppendPoint(0, 4.0f, 0.0f);
    QCOMPARE(w->Model().Series(0).ring.Count(), 2);
    QVERIFY(c.CommandEnabled(VexaChildCommand::ClearAllAxes));
    c.RunCommand(VexaChildCommand::ClearAllAxes);
    QCOMPARE(w->Model().Series(0).ring.Count(), 0);

    c.setToolbarButtonVisible(4, false);
    QVERIFY(!w->Commands().isButtonVisible(4));
    c.Restore();
    c.Unload();
  }
};

QTEST_MAIN(tst_clsVexaChartChildren)
#include "tst_clsVexaChartChildren.moc"
