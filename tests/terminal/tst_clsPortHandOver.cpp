// Who has the terminal port: the hand-over between the terminal, its
// recipe builder, the Arvelle work station and the VEXA work station, with
// the stand-in stations, a real port settings model on a pty and a test
// clock for the 300 ms hand-back.
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "terminal/clsPortHandOver.h"
#include "terminal/clsScreenEngine.h"
#include "tests/terminal/ArvelleWorkStationFake.h"
#include "tests/terminal/RecipeBuilderFake.h"
#include "tests/terminal/VexaWorkStationFake.h"
#include "tests/support/PtyPair.h"

#include <QtTest>

using M = frmDualPortSettings;

namespace {
struct Rig {
  PtyPair pty;
  clsScriptedDialogService boxes;
  clsTestClock clock;
  M ports;
  clsScreenEngine engine;
  clsVexaWorkStationFake vexa;
  clsArvelleWorkStationFake arvelle;
  clsRecipeBuilderFake recipe;
  clsPortHandOver hub;
  bool terminalSide = false;  // the active window is the terminal's side
  bool unloading = false;
  int sentToBack = 0;

  explicit Rig(bool shared) {
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    ports.Load();
    if (shared) ports.setPortType(M::VexaPortIndex, M::UseTerminalPortType);
    arvelle.setIOChannelObj(ports.TerminalIOChannelObj());
    vexa.setIOChannelObj(ports.VexaIOChannelObj());
    engine.setIOChannelObj(ports.TerminalIOChannelObj());
    vexa.setActiveOverride(false);
    arvelle.setActiveOverride(false);
    hub.setPortSettings(&ports);
    hub.setScreenEngine(&engine);
    hub.setVexaWorkStation(&vexa);
    hub.setArvelleWorkStation(&arvelle);
    hub.setRecipeBuilder(&recipe);
    hub.TerminalSideActive = [this] { return terminalSide; };
    hub.Unloading = [this] { return unloading; };
    hub.SendTerminalToBack = [this] { ++sentToBack; };
    engine.StartReceive();
  }
  bool OpenTerminalPort() {
    ports.setPortOpen(M::TerminalPortIndex, true);
    pty.read(64, 20);
    return ports.PortOpen(M::TerminalPortIndex);
  }
  // The terminal (or its recipe builder) became active; 300 ms later the
  // hand-back looks at the active window.
  void ActivateTerminalSide(bool stillActiveWhenTimerFires = true) {
    hub.Form_Activate();
    clock.Advance(299);
    terminalSide = stillActiveWhenTimerFires;
  }
  void ActivateVexa() {
    vexa.setActiveOverride(true);
    arvelle.setActiveOverride(false);
    terminalSide = false;
    emit vexa.Activated();
  }
  void ActivateArvelle() {
    arvelle.setActiveOverride(true);
    vexa.setActiveOverride(false);
    terminalSide = false;
    emit arvelle.Activated();
  }
};
}  // namespace

class tst_clsPortHandOver : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    modSettings::DeleteSetting("DualPortSettings");
    modSettings::DeleteSetting("MsCommPortSettings");
  }

  void sharedVexaPortHaltsAndResumesTheRecipe() {
    Rig r(true);
    QObject::connect(&r.vexa, &IVexaWorkStation::Activated, &r.hub, &clsPortHandOver::frmVexaStation_Activated);
    QVERIFY(r.OpenTerminalPort());
    QVERIFY(r.hub.VexaSharesTerminalPort());
    r.arvelle.setActiveOverride(true);
    r.arvelle.Connect();
    r.pty.read(8, 50);
    QVERIFY(r.engine.ReceiveEnabled());
    QVERIFY(!r.recipe.Halt());  // a recipe running in the terminal

    r.ActivateVexa();
    QCOMPARE(r.sentToBack, 1);
    QVERIFY(!r.arvelle.Connected());
    QVERIFY(!r.engine.ReceiveEnabled());
    QVERIFY(r.recipe.Halt());
    QVERIFY(r.vexa.Connected());

    // Back to the terminal: nothing changes before 300 ms have passed.
    r.vexa.setActiveOverride(false);
    r.ActivateTerminalSide();
    QVERIFY(r.vexa.Connected());
    QVERIFY(!r.engine.ReceiveEnabled());
    r.clock.Advance(1);
    QVERIFY(!r.vexa.Connected());
    QVERIFY(r.engine.ReceiveEnabled());
    QVERIFY(!r.recipe.Halt());
    // A shared port is taken back whole: no interface disable on it.
    QCOMPARE(r.vexa.InterfaceDisableCalls(), 0);
  }

  void theWaitOfTheHandBackDoesNotDecideIt_data() {
    QTest::addColumn<bool>("shared");
    QTest::newRow("shared port") << true;
    QTest::newRow("own port") << false;
  }

  // The station's disconnect wait holds the activation while it runs: the
  // terminal, active when the 300 ms ran out, still takes the port back,
  // and after a shared port's disconnect it comes in front for typing.
  void theWaitOfTheHandBackDoesNotDecideIt() {
    QFETCH(bool, shared);
    Rig r(shared);
    QVERIFY(r.OpenTerminalPort());
    int fronts = 0;
    r.hub.BringTerminalToFront = [&] { ++fronts; };
    r.ActivateVexa();
    r.hub.frmVexaStation_Activated();
    QVERIFY(r.vexa.Connected());
    QObject::connect(&r.vexa, &IVexaWorkStation::UpdateConnectionStatus, &r.hub, [&] { r.terminalSide = false; });
    r.vexa.setActiveOverride(false);
    r.ActivateTerminalSide();
    r.clock.Advance(1);
    QCOMPARE(r.vexa.Connected(), !shared);
    QVERIFY(r.engine.ReceiveEnabled());
    QVERIFY(!r.recipe.Halt());
    QCOMPARE(r.vexa.InterfaceDisableCalls(), shared ? 0 : 1);
    QCOMPARE(fronts, shared ? 1 : 0);
  }

  void ownVexaPortGetsInterfaceDisable() {
    Rig r(false);
    QVERIFY(r.OpenTerminalPort());
    QVERIFY(!r.hub.VexaSharesTerminalPort());
    r.arvelle.setActiveOverride(true);
    r.arvelle.Connect();
    r.ActivateVexa();
    r.hub.frmVexaStation_Activated();
    // An own port: the terminal keeps its port and the Arvelle station stays.
    QVERIFY(r.arvelle.Connected());
    QVERIFY(r.engine.ReceiveEnabled());
    QVERIFY(!r.recipe.Halt());
    QVERIFY(r.vexa.Connected());
    QVERIFY(r.vexa.InterfaceEnabled());

    r.vexa.setActiveOverride(false);
    r.arvelle.setActiveOverride(false);
    r.ActivateTerminalSide();
    r.clock.Advance(1);
    QCOMPARE(r.vexa.InterfaceDisableCalls(), 1);
    QVERIFY(r.vexa.Connected());
    QVERIFY(!r.vexa.InterfaceEnabled());
    QVERIFY(!r.arvelle.Connected());  // inactive: disconnected by the hand-back

    // The VEXA station again: its auto enable turns the interface back on.
    r.ActivateVexa();
    r.hub.frmVexaStation_Activated();
    QVERIFY(r.vexa.InterfaceEnabled());
  }

  void arvelleActivatedWithThePortClosed() {
    Rig r(true);
    r.vexa.Connect(&r.ports);
    r.ActivateArvelle();
    r.hub.frmArvelleStation_Activated();
    QCOMPARE(r.sentToBack, 1);
    QVERIFY(!r.arvelle.Connected());
    QCOMPARE(r.arvelle.DisconnectCalls(), 1);
    QVERIFY(!r.engine.ReceiveEnabled());
    QVERIFY(r.recipe.Halt());
    QVERIFY(!r.vexa.Connected());  // a sharing VEXA station lets go

    // The port settings dialog active when the timer fires: the receive
    // timer stays stopped.
    r.arvelle.setActiveOverride(false);
    r.ActivateTerminalSide(false);
    r.clock.Advance(1);
    QVERIFY(!r.engine.ReceiveEnabled());
    QVERIFY(r.recipe.Halt());
    // The terminal active when it fires: the terminal has the port again.
    r.ActivateTerminalSide(true);
    r.clock.Advance(1);
    QVERIFY(r.engine.ReceiveEnabled());
    QVERIFY(!r.recipe.Halt());
  }

  void arvelleActivatedWithThePortOpenConnects() {
    Rig r(false);
    QVERIFY(r.OpenTerminalPort());
    r.ActivateArvelle();
    r.hub.frmArvelleStation_Activated();
    QVERIFY(r.arvelle.Connected());
    QCOMPARE(r.pty.read(1, 1000), QByteArray("\x1b"));  // its ESC before the poll
    QVERIFY(!r.engine.ReceiveEnabled());
    QVERIFY(r.recipe.Halt());
  }

  void portDialogOpenedWithinTheDelay() {
    Rig r(true);
    QVERIFY(r.OpenTerminalPort());
    r.arvelle.setActiveOverride(true);
    r.arvelle.Connect();
    r.vexa.Connect(&r.ports);
    r.arvelle.setActiveOverride(false);
    r.engine.StopReceive();
    r.recipe.setHalt(true);
    r.ActivateTerminalSide(false);  // the dialog is active 300 ms later
    r.clock.Advance(1);
    QVERIFY(!r.arvelle.Connected());
    QVERIFY(!r.vexa.Connected());
    QVERIFY(!r.engine.ReceiveEnabled());
    QVERIFY(r.recipe.Halt());
  }

  void activeStationsKeepThePortOnTheHandBack() {
    Rig r(true);
    QVERIFY(r.OpenTerminalPort());
    r.vexa.Connect(&r.ports);
    r.vexa.setActiveOverride(true);
    r.ActivateTerminalSide(false);
    r.clock.Advance(1);
    QVERIFY(r.vexa.Connected());
    QCOMPARE(r.vexa.DisconnectCalls(), 0);
  }

  void nothingOnceUnloading() {
    Rig r(true);
    r.vexa.Connect(&r.ports);
    r.engine.StopReceive();
    r.ActivateTerminalSide(true);
    r.unloading = true;
    r.clock.Advance(1);
    QVERIFY(r.vexa.Connected());
    QCOMPARE(r.arvelle.DisconnectCalls(), 0);
    QVERIFY(!r.engine.ReceiveEnabled());
    QVERIFY(!r.hub.ActivateTimer()->Enabled());
  }

  void missingPartiesAreSkipped() {
    clsTestClock clock;
    clsPortHandOver hub;
    hub.TerminalSideActive = [] { return true; };
    hub.frmVexaStation_Activated();
    hub.frmArvelleStation_Activated();
    hub.Form_Activate();
    clock.Advance(300);
    QVERIFY(!hub.ActivateTimer()->Enabled());
  }
};

QTEST_MAIN(tst_clsPortHandOver)
#include "tst_clsPortHandOver.moc"
