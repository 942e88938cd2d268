// The VEXA work station's calls that reach its Pyrance work station from
// the read-back loop: Connect, each read-back, the plot mirrors and the
// fault and warning tabs; and its system-controller download item, which
// the Pyrance station runs.
#include "tests/vexastation/VexaStationFixture.h"

#include <QTabBar>
#include <QtTest>

class tst_VexaStationPyrance : public QObject {
  Q_OBJECT

 private slots:
  void init() { VexaStationFixture::ClearSection(); }

  void readBackLoopCallsReachThePyranceStation() {
    VexaStationFixture f;
    clsFakePyrance* p = f.Pyrance();
    QVERIFY(p);
    f.Station->PyranceConnect();
    QCOMPARE(p->Connects, 1);
    f.Station->PyranceDisplayData(7, Variant(true));
    f.Station->PyranceDisplayData(9, Variant(250.0f));
    QCOMPARE(p->Displayed.size(), 2);
    QCOMPARE(p->Displayed[0].first, qint16(7));
    QCOMPARE(p->Displayed[0].second, Variant(true));
    QCOMPARE(p->Displayed[1].second, Variant(250.0f));
    f.Station->SetPulseEdgePlotCommandsEnabled(true);
    f.Station->SetSmithChartCommandsEnabled(false);
    QCOMPARE(p->PulseEdgePlotEnabled, QList<bool>{true});
    QCOMPARE(p->SmithChartEnabled, QList<bool>{false});
    QVERIFY(f.Station->PulseEdgePlotCommandsEnabled());
    f.Station->SetFaultsWarningsTabsEnabled(false, true);
    QCOMPARE(p->FaultsWarningsTabs.last(), qMakePair(false, true));
    QVERIFY(!f.Station->tabDataTabs->isTabEnabled(2));
    QVERIFY(f.Station->tabDataTabs->isTabEnabled(3));
    f.Station->mnuToolsDownloadPyranceSysCtrlPpcFpga_Click();
    QCOMPARE(p->SystemControllerDownloads, 1);
  }

  // Without a Pyrance station the calls do nothing.
  void withoutPyranceStation() {
    clsVexaChildJournal journal = std::make_shared<QStringList>();
    clsVexaStationChildren children = FakeChildren(journal);
    children.CreatePyranceWorkStation = nullptr;
    VexaStationFixture f(true, std::move(children));
    QVERIFY(!f.Station->frmPyrance());
    f.Station->PyranceConnect();
    f.Station->PyranceDisplayData(7, Variant(true));
    f.Station->SetFaultsWarningsTabsEnabled(true, true);
    f.Station->mnuToolsDownloadPyranceSysCtrlPpcFpga_Click();
  }
};

QTEST_MAIN(tst_VexaStationPyrance)
#include "tst_VexaStationPyrance.moc"
