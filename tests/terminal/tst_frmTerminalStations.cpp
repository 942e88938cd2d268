// The work stations are built the first time something needs them: the
// terminal's load builds none of them, the first show builds its station
// once (loaded with the debug log, and told what it would have heard since
// the load), a start-up chart or a VEXA port of its own builds the VEXA
// station during the load, and an exit builds nothing.
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "io/modSerialDevices.h"
#include "tests/support/PtyPair.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

using M = frmDualPortSettings;

namespace {
// How many times each station's creator ran.
struct Counts {
  int Vexa = 0;
  int Arvelle = 0;
  int Zephrel = 0;
};

void CountCreations(TerminalFixture& f, Counts& n) {
  f.vexaStation = [&n] {
    ++n.Vexa;
    return std::make_unique<clsVexaWorkStationFake>();
  };
  f.arvelleStation = [&n] {
    ++n.Arvelle;
    return std::make_unique<clsArvelleWorkStationFake>();
  };
  f.zephrelStation = [&n] {
    ++n.Zephrel;
    return std::make_unique<clsZephrelWorkStationFake>();
  };
}

void Trigger(frmTerminal& w, const QString& action) {
  QAction* a = w.findChild<QAction*>(action);
  QVERIFY2(a, qPrintable(action));
  a->trigger();
}
}  // namespace

class tst_frmTerminalStations : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;  // a port may fail to open here

 private slots:
  void init() {
    ResetTerminalStore();
    m_boxes = std::make_unique<clsScriptedDialogService>();
  }
  void cleanup() { m_boxes.reset(); }

  void showBuildsItsStationOnce_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("vexa");
    QTest::addColumn<bool>("arvelle");
    QTest::addColumn<bool>("zephrel");
    QTest::newRow("VEXA") << "mnuWorkStationVexa" << true << false << false;
    QTest::newRow("RF (the VEXA station's)") << "mnuWorkStationPyrance" << true << false << false;
    QTest::newRow("Arvelle") << "mnuWorkStationArvelle" << false << true << false;
    QTest::newRow("Zephrel") << "mnuWorkStationZephrel" << false << false << true;
  }
  void showBuildsItsStationOnce() {
    QFETCH(QString, action);
    QFETCH(bool, vexa);
    QFETCH(bool, arvelle);
    QFETCH(bool, zephrel);
    TerminalFixture f;
    Counts n;
    CountCreations(f, n);
    f.Load();
    QVERIFY(!f.w->VexaStationBuilt());
    QVERIFY(!f.w->ArvelleStationBuilt());
    QVERIFY(!f.w->ZephrelStationBuilt());
    QCOMPARE(n.Vexa + n.Arvelle + n.Zephrel, 0);

    Trigger(*f.w, action);
    Trigger(*f.w, action);
    QCOMPARE(f.w->VexaStationBuilt(), vexa);
    QCOMPARE(f.w->ArvelleStationBuilt(), arvelle);
    QCOMPARE(f.w->ZephrelStationBuilt(), zephrel);
    QCOMPARE(n.Vexa, int(vexa));
    QCOMPARE(n.Arvelle, int(arvelle));
    QCOMPARE(n.Zephrel, int(zephrel));
    if (vexa) {
      QVERIFY(f.Vexa()->LoadedWithLog());
      QVERIFY(f.Vexa()->Log() == f.w->ErrorLogObj());
    }
    if (arvelle) {
      QVERIFY(f.Arvelle()->LoadedWithLog());
      QVERIFY(f.Arvelle()->Window()->isVisible());
    }
    if (zephrel) {
      QVERIFY(f.Zephrel()->LoadedWithLog());
      QVERIFY(f.Zephrel()->Window()->isVisible());
    }
  }

  // A station built after the load hears what the load told the others:
  // its channel, the options, the advanced options, the port status.
  void lateStationHearsWhatTheLoadSaid() {
    modSettings::SaveSetting(QStringLiteral("TerminalStartup"), QStringLiteral("ShowAdvanced"),
                             QStringLiteral("True"));
    TerminalFixture f;
    f.options = [](clsTerminalOptionsFake& o) {
      o.Timeout = 7.5f;
      o.ProgramSmith = true;
      o.StartPulseEdge = true;
    };
    f.Load();
    QVERIFY(!f.w->VexaStationBuilt());
    clsVexaWorkStationFake* v = f.Vexa();  // built by asking
    QVERIFY(v);
    QVERIFY(v->Loaded());
    QVERIFY(v->IOChannel());
    QVERIFY(v->IOChannel() == f.w->VexaIOChannel());
    QCOMPARE(v->VexaProtocolTimeout(), 7.5f);
    QVERIFY(v->ProgramSmithOnVisible);
    QVERIFY(!v->ProgramPulseEdgeOnVisible);
    QVERIFY(v->StartupPulseEdge);
    QVERIFY(!v->StartupSmith);
    QVERIFY(v->AdvancedOptionsShown());
    QCOMPARE(v->PortStatus(), f.Ports()->PortStatusString(M::VexaPortIndex));
    // Its requests reach the terminal: Show Terminal shows the window.
    f.w->hide();
    emit v->ShowTerminal();
    QVERIFY(f.w->isVisible());

    clsArvelleWorkStationFake* a = f.Arvelle();
    QVERIFY(a);
    QVERIFY(a->IOChannel());
    QVERIFY(a->IOChannel() == f.w->TerminalIOChannel());
    QCOMPARE(a->PortStatus(), f.Ports()->PortStatusString(M::TerminalPortIndex));
  }

  void startupChartBuildsTheVexaStation() {
    TerminalFixture f;
    f.options = [](clsTerminalOptionsFake& o) { o.StartStripChart = true; };
    f.Load();
    QVERIFY(f.w->VexaStationBuilt());
    QCOMPARE(f.Vexa()->ToolShows(), 1);
    QVERIFY(!f.w->ArvelleStationBuilt());
  }

  // On a port of its own the station connects while hidden, so the port's
  // opening in the load builds it.
  void ownVexaPortBuildsAndConnectsTheStation() {
    PtyPair pty;
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(2, pty.slavePath());
    TerminalFixture f;
    f.Load(QStringLiteral("/VEXAPORT=2"));
    QVERIFY(f.Ports()->PortOpen(M::VexaPortIndex));
    QVERIFY(f.w->VexaStationBuilt());
    QVERIFY(f.Vexa()->Connected());
    QVERIFY(f.Vexa()->Window()->isHidden());
  }

  void exitBuildsNoStation() {
    TerminalFixture f;
    Counts n;
    CountCreations(f, n);
    f.Load();
    QSignalSpy unloaded(f.w.get(), &frmTerminal::UnloadFinished);
    f.w->mnuFileExit_Click();
    QVERIFY(unloaded.count() || unloaded.wait(5000));
    QVERIFY(f.w->Unloaded());
    // Nothing is built once the exit ran, not even by asking.
    QVERIFY(!f.w->VexaStation());
    QVERIFY(!f.w->ArvelleStation());
    QVERIFY(!f.w->ZephrelStation());
    QCOMPARE(n.Vexa + n.Arvelle + n.Zephrel, 0);
  }
};

QTEST_MAIN(tst_frmTerminalStations)
#include "tst_frmTerminalStations.moc"
