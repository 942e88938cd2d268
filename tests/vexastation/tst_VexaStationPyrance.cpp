// The VEXA work station's calls that reach its Pyrance work station from
// the read-back loop: Connect, each read-back, the plot mirrors and the
// fault and warning tabs; and its system-controller download item, which
// the Pyrance station runs.
#include "commands/clsCommandSurface.h"
#include "protocols/clsVexaCommandTable.h"
#include "tests/protocols/VexaImages.h"
#include "tests/vexastation/VexaStationFixture.h"

#include <QTabBar>
#include <QtTest>

class tst_VexaStationPyrance : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function, so settings saved by one test do not carry over into the next.
  void init() { VexaStationFixture::ClearSection(); }

  void readBackLoopCallsReachThePyranceStation() {
    VexaStationFixture f;
    clsFakePyrance* p = f.Pyrance();
    QVERIFY(p);
    f.Station->EngineSite().PyranceConnect();
    QCOMPARE(p->Connects, 1);
    f.Station->EngineSite().PyranceDisplayData(7, Variant(true));
    f.Station->EngineSite().PyranceDisplayData(9, Variant(250.0f));
    QCOMPARE(p->Displayed.size(), 2);
    // QCOMPARE needs both sides to have the same type, hence the cast of the index.
    QCOMPARE(p->Displayed[0].first, qint16(7));
    QCOMPARE(p->Displayed[0].second, Variant(true));
    QCOMPARE(p->Displayed[1].second, Variant(250.0f));
    f.Station->EngineSite().SetPulseEdgePlotCommandsEnabled(true);
    f.Station->EngineSite().SetSmithChartCommandsEnabled(false);
    QCOMPARE(p->PulseEdgePlotEnabled, QList<bool>{true});
    QCOMPARE(p->SmithChartEnabled, QList<bool>{false});
    QVERIFY(f.Station->PulseEdgePlotCommandsEnabled());
    // The two flags differ so that a swap would show: the first governs tab 2 and the second tab
    // 3.
    f.Station->EngineSite().SetFaultsWarningsTabsEnabled(false, true);
    QCOMPARE(p->FaultsWarningsTabs.last(), qMakePair(false, true));
    QVERIFY(!f.Station->Controls().tabDataTabs->isTabEnabled(2));
    QVERIFY(f.Station->Controls().tabDataTabs->isTabEnabled(3));
    QVERIFY(f.Station->Commands()->Run(QStringLiteral("mnuToolsDownloadPyranceSysCtrlPpcFpga")));
    QCOMPARE(p->SystemControllerDownloads, 1);
  }

  // The last-sent values replayed after a list programming: every entry's
  // whole value (all words of a multi-word one) under its put index.
  void lastSentValuesAreReplayedWhole() {
    VexaStationFixture f;
    clsFakePyrance* p = f.Pyrance();
    QVERIFY(p);
    clsVexaCommandTable table;
    // In each row the first number is the put index expected back, the second the type and the
    // fourth the word count. The type and word count match those given to AddPutCommandLastSent
    // below.
    QVERIFY(table.LoadGetPutTables(VexaImages::CommandImage(
        {}, {{0, 4, 4, 0, 0, 1, "Setpoint"}, {1, 2, 5, 3, 0, 1, "Pulse Times"}, {2, 1, 5, 2, 0, 1, "Enables"}})));
    clsVexaPutCommands& sent = f.Station->PutPanel().PutCommands;
    // Entries already held by the panel would be replayed too and upset the exact count of four.
    sent.ClearLastSent();
    const std::vector<Variant> times{qint32(1), qint32(2), qint32(3)};
    const std::vector<Variant> enables{true, false};
    sent.AddPutCommandLastSent("Setpoint", Variant(2.5f), 4, 0);
    sent.AddPutCommandLastSent("Pulse Times", Variant(times), 2, 3);
    sent.AddPutCommandLastSent("Enables", Variant(enables), 1, 2);
    // This description is missing from the table. Its value is still handed on, under index -1,
    // rather than dropped.
    sent.AddPutCommandLastSent("Not In This Unit", Variant(qint32(4)), 2, 0);
    p->ControlTexts.clear();
    f.Station->EngineSite().ReplayLastSentPuts(table);
    QCOMPARE(p->ControlTexts.size(), 4);
    // The replay is expected in the order the entries were added.
    const QList<QPair<int, Variant>> want{
        {0, Variant(2.5f)}, {1, Variant(times)}, {2, Variant(enables)}, {-1, Variant(qint32(4))}};
    for (int i = 0; i < want.size(); ++i) {
      QCOMPARE(p->ControlTexts[i].first, want[i].first);
      QVERIFY2(p->ControlTexts[i].second == want[i].second, qPrintable(p->ControlTexts[i].second.Describe()));
    }
  }

  // Without a Pyrance station the calls do nothing.
  void withoutPyranceStation() {
    clsVexaChildJournal journal = std::make_shared<QStringList>();
    clsVexaStationChildren children = FakeChildren(journal);
    // With no factory for it, the station comes up without a Pyrance station, which the null check
    // below confirms before the calls are tried.
    children.CreatePyranceWorkStation = nullptr;
    VexaStationFixture f(true, std::move(children));
    QVERIFY(!f.Station->frmPyrance());
    f.Station->EngineSite().PyranceConnect();
    f.Station->EngineSite().PyranceDisplayData(7, Variant(true));
    f.Station->EngineSite().SetFaultsWarningsTabsEnabled(true, true);
    // The menu command still reports success although there is no station to carry out the
    // download.
    QVERIFY(f.Station->Commands()->Run(QStringLiteral("mnuToolsDownloadPyranceSysCtrlPpcFpga")));
  }
};

QTEST_MAIN(tst_VexaStationPyrance)
#include "tst_VexaStationPyrance.moc"
