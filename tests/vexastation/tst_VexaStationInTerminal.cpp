// The real VEXA work station under the terminal window, as the program
// builds it: created and loaded hidden at start-up, shown from the
// terminal's Work Station menu, docked on the terminal's move hook, and
// its "VexaWorkStation" section written by the terminal's exit.
#include "VexaStationFixture.h"

#include "common/modDialogs.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QTest>

class tst_VexaStationInTerminal : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    ResetTerminalStore();
    VexaStationFixture::ClearSection();
  }

  void startsShowsAndSavesAtExit() {
    clsScriptedDialogService boxes;  // the VEXA port may not open here
    TerminalFixture f;
    f.vexaStation = [] { return std::make_unique<frmVexaWorkStation>(FakeChildren()); };
    f.Load();
    auto* v = dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation());
    QVERIFY(v);
    QVERIFY(v->Window()->isHidden());
    QVERIFY(v->objVexaHost());
    QCOMPARE(Record(v->Child(frmVexaWorkStation::StripChart)).Section, QStringLiteral("VexaStripChart"));
    // The terminal hands the station its log before the load: the children
    // have it.
    QVERIFY(Record(v->Child(frmVexaWorkStation::Scope)).Log == f.w->ErrorLogObj());

    f.w->findChild<QAction*>(QStringLiteral("mnuWorkStationVexa"))->trigger();
    QVERIFY(v->Window()->isVisible());
    // A move of the station's window reaches the docking through the
    // terminal's hook.
    v->mnuWindowStickRight_Click(frmVexaWorkStation::StripChart);
    v->mnuToolsStripChart_Click();
    QWidget* strip = v->Child(frmVexaWorkStation::StripChart)->Window();
    v->Window()->move(60, 30);
    QTRY_COMPARE(strip->x(), v->Window()->frameGeometry().right() + 1);

    f.w->mnuFileExit_Click();
    QTRY_VERIFY_WITH_TIMEOUT(f.w->Unloaded(), 10000);
    modSettings::Sync();
    QCOMPARE(VexaStationFixture::Stored(QStringLiteral("FormLeft")), QStringLiteral("900"));
    QCOMPARE(VexaStationFixture::Stored(QStringLiteral("LastTab")), QStringLiteral("1"));
    QCOMPARE(VexaStationFixture::Stored(QStringLiteral("StickyWindowRight1")), QStringLiteral("True"));
  }
};

QTEST_MAIN(tst_VexaStationInTerminal)
#include "tst_VexaStationInTerminal.moc"
