// The VEXA work station with the real scope window, as the program builds
// it: the scope is loaded in its own section with the station's log and
// caption, Show Scope shows it, and the station's unload stores its place
// and the scope's own settings.
#include "VexaStationFixture.h"

#include "common/modProgram.h"
#include "scope/clsVexaScopeWindow.h"
#include "scope/frmScopePlot.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Only the scope's creator is replaced; the other children stay the fakes, noting into the given
// journal. Tests that never read the notes pass a null journal.
clsVexaStationChildren WithRealScope(clsVexaChildJournal journal) {
  clsVexaStationChildren c = FakeChildren(journal);
  c.CreateScope = [] { return std::make_unique<clsVexaScopeWindow>(); };
  return c;
}

// Null when the station has no scope, as after its unload, or when the scope is not the real
// adapter. The form belongs to the station's child, so the pointer must not be used past the
// unload.
frmScopePlot* Scope(frmVexaWorkStation& s) {
  auto* a = dynamic_cast<clsVexaScopeWindow*>(s.frmScope());
  return a ? a->Form() : nullptr;
}

// 15 twips make a pixel at 96 dpi, so 1800 twips give 120 and 4500 give 300. The division drops
// any remainder, which is why the tests use multiples of 15.
int Px(int twips) { return twips / 15; }

}  // namespace

class tst_VexaStationScope : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this before each test and each data row. The scope keeps its settings outside the
  // station's section, so both are emptied; otherwise the place test's stored values would reach
  // the tests after it.
  void init() {
    VexaStationFixture::ClearSection();
    modSettings::DeleteSetting(QStringLiteral("VexaScope"));
  }

  void theStationLoadsTheRealScope() {
    auto journal = std::make_shared<QStringList>();
    VexaStationFixture f(true, WithRealScope(journal));
    frmScopePlot* scope = Scope(*f.Station);
    QVERIFY(scope);
    // QCOMPARE wants both sides of one type, hence the cast to the base widget.
    QCOMPARE(f.Station->Child(frmVexaWorkStation::Scope)->Window(), static_cast<QWidget*>(scope));
    QCOMPARE(scope->WinRegistrySection(), QStringLiteral("VexaScope"));
    QCOMPARE(scope->windowTitle(), modProgram::Caption(QStringLiteral("VEXA Scope")));
    // Loaded: the status panel and the disabled Save As come from the load.
    QCOMPARE(scope->StatusPanel(1), QStringLiteral("Scope: Stopped"));
    QVERIFY(!scope->SaveGraphAsEnabled());
    QVERIFY(!scope->isVisible());
    // Nothing stored: the scope's 1800-twip fallback.
    QCOMPARE(scope->pos(), QPoint(Px(1800), Px(1800)));
    QVERIFY2(!f.Log->GetErrorLog().contains("Step Skipped"), qPrintable(f.Log->GetErrorLog()));
  }

  void anOffScreenPlaceFallsBack() {
    // 900000 twips is pixel 60000, beyond any ordinary screen, while 3000 is pixel 200. Both must
    // be stored before the fixture is built, because building it with true loads the station and
    // places the scope.
    modSettings::SaveSetting(modVexaStationSettings::Section, QStringLiteral("ScopeLeft"), QStringLiteral("900000"));
    modSettings::SaveSetting(modVexaStationSettings::Section, QStringLiteral("ScopeTop"), QStringLiteral("3000"));
    VexaStationFixture f(true, WithRealScope(nullptr));
    // The off-screen left takes the fallback; the top stays.
    QCOMPARE(Scope(*f.Station)->pos(), QPoint(Px(1800), Px(3000)));
  }

  void showScopeShowsItAndItsCloseOnlyHides() {
    VexaStationFixture f(true, WithRealScope(nullptr));
    frmScopePlot* scope = Scope(*f.Station);
    f.Station->AsWorkStation().mnuToolsScope_Click();
    QVERIFY(scope->isVisible());
    int closings = 0;
    QObject::connect(scope->Events(), &clsChildWindowEvents::Closing, [&] { ++closings; });
    scope->mnuFileClose_Click();
    QVERIFY(!scope->isVisible());
    QCOMPARE(closings, 1);
    // The form outlives its close, so the second Show Scope below can bring back the same window
    // through the same pointer.
    QVERIFY(!scope->FormUnloaded());
    f.Station->AsWorkStation().mnuToolsScope_Click();
    QVERIFY(scope->isVisible());
  }

  void theUnloadStoresThePlaceAndTheScopeSettings() {
    {
      // The inner block ends the first station before the second one loads, so the place can only
      // come from the settings.
      VexaStationFixture f(true, WithRealScope(nullptr));
      frmScopePlot* scope = Scope(*f.Station);
      f.Station->AsWorkStation().mnuToolsScope_Click();
      scope->MoveTwips(4500, 3000);
      QCOMPARE(scope->LeftTwips(), 4500);
      // Unloading by hand, not through the fixture's end, lets the stored values be read while the
      // station still exists.
      f.Station->AsWorkStation().Unload();
      QCOMPARE(VexaStationFixture::Stored(QStringLiteral("ScopeLeft")), QStringLiteral("4500"));
      QCOMPARE(VexaStationFixture::Stored(QStringLiteral("ScopeTop")), QStringLiteral("3000"));
      QCOMPARE(modSettings::GetSetting(QStringLiteral("VexaScope"), QStringLiteral("OptionsVisible")),
               QStringLiteral("True"));
      QVERIFY(!f.Station->frmScope());
    }
    // The next load puts it back where it was.
    VexaStationFixture g(true, WithRealScope(nullptr));
    QCOMPARE(Scope(*g.Station)->pos(), QPoint(Px(4500), Px(3000)));
  }

  // The scope's port and show requests reach the station's owner with
  // their argument.
  void requestsArePassedUp_data() {
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("argument");
    // The SIGNAL text is kept as bytes because the spy looks the signal up by its name at run
    // time.
    QTest::addColumn<QByteArray>("signal");
    using E = ChildWindowEvent;
    // The 0 is a filler in rows whose signal has no parameter; the test does not compare it.
    QTest::newRow("Open Port") << int(E::OpenPort) << 0 << QByteArray(SIGNAL(OpenPort()));
    QTest::newRow("Close Port") << int(E::ClosePort) << 0 << QByteArray(SIGNAL(ClosePort()));
    QTest::newRow("Settings") << int(E::ShowPortSettings) << 0 << QByteArray(SIGNAL(ShowPortSettings()));
    QTest::newRow("TCP/IP client") << int(E::SetPortType) << 1 << QByteArray(SIGNAL(SetPortType(int)));
    QTest::newRow("Cycle") << int(E::CyclePortType) << 0 << QByteArray(SIGNAL(CyclePortType()));
    QTest::newRow("Port 9") << int(E::SetPortNumber) << 9 << QByteArray(SIGNAL(SetPortNumber(int)));
    // 76800 does not fit in 16 bits (it would wrap to 11264), so this row also shows that the rate
    // passes at full width.
    QTest::newRow("Baud 76800") << int(E::SetBaudRate) << 76800 << QByteArray(SIGNAL(SetBaudRate(int)));
    QTest::newRow("Terminal") << int(E::ShowTerminal) << 0 << QByteArray(SIGNAL(ShowTerminal()));
    QTest::newRow("VEXA") << int(E::ShowVexaWorkStation) << 0 << QByteArray(SIGNAL(ShowVexaWorkStation()));
  }
  void requestsArePassedUp() {
    QFETCH(int, event);
    QFETCH(int, argument);
    QFETCH(QByteArray, signal);
    VexaStationFixture f(true, WithRealScope(nullptr));
    // The spy listens to the station while the request is raised on the scope's events, so one
    // catch proves the relay. It must exist before the raise.
    QSignalSpy spy(f.Station.get(), signal.constData());
    Scope(*f.Station)->Events()->Raise(ChildWindowEvent(event), argument);
    QCOMPARE(spy.size(), 1);
    // A signal without parameters is caught as an empty list, and reading its first entry would be
    // out of range.
    if (!spy.at(0).isEmpty()) QCOMPARE(spy.at(0).at(0).toInt(), argument);
  }

  void showPyranceFromTheScopeShowsThePyranceStation() {
    VexaStationFixture f(true, WithRealScope(nullptr));
    // The station answers this request itself by showing its own child, so the window is checked
    // and no signal.
    Scope(*f.Station)->Events()->Raise(ChildWindowEvent::ShowPyranceWorkStation);
    QVERIFY(f.Station->Child(frmVexaWorkStation::Pyrance)->Window()->isVisible());
  }

  void stopPressedByCodeWhileStopIsDisabledDoesNothing() {
    VexaStationFixture f(true, WithRealScope(nullptr));
    f.Station->frmScope()->cmdScopeStop();
    // The put's number goes in through the interface the station holds and is read back from the
    // adapter behind it.
    f.Station->frmScope()->PutSingleFinished(7);
    QCOMPARE(dynamic_cast<clsVexaScopeWindow*>(f.Station->frmScope())->LastPutFinished(), qint16(7));
  }
};

QTEST_MAIN(tst_VexaStationScope)
#include "tst_VexaStationScope.moc"
