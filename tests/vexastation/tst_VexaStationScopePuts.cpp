// The station's side of the scope's puts: a negative position is dropped
// silently, a description the unit's table lacks and a put that cannot be
// queued each leave their log line; the station is the scope's owner from
// its load, its port status reaches the scope as "VEXA Scope", and a
// finished put reaches the scope with its outcome.
#include "VexaStationFixture.h"

#include "io/frmDualPortSettings.h"
#include "scope/clsVexaScopeWindow.h"
#include "scope/frmScopePlot.h"

#include <QTest>

namespace {
clsFakeScope* FakeScope(frmVexaWorkStation& s) { return dynamic_cast<clsFakeScope*>(s.frmScope()); }
}  // namespace

class tst_VexaStationScopePuts : public QObject {
  Q_OBJECT
 private slots:
  void init() { VexaStationFixture::ClearSection(); }

  void putsThatCannotGoOutAreLogged() {
    VexaStationFixture f;
    QCOMPARE(FakeScope(*f.Station)->Owner, static_cast<IVexaScopeOwner*>(&f.Station->EngineSite()));
    f.Log->ClearErrorLog();
    f.Station->EngineSite().frmScope_SendVexaPutCommand(-1, qint32(2));
    QVERIFY(f.Log->GetErrorLog().isEmpty());
    // Not connected: the port is closed, so nothing is queued.
    f.Station->EngineSite().frmScope_SendVexaPutCommand(0, qint32(2));
    QVERIFY(f.Log->GetErrorLog().contains("frmVexaWorkStation: frmScope_SendVexaPutCommand - Bad PutSingleByIndex"));
    f.Station->EngineSite().frmScope_SendVexaPutCommandDescription("Scope Setup", qint32(16));
    QVERIFY(f.Log->GetErrorLog().contains(
        "frmVexaWorkStation: frmScope_SendVexaPutCommandDescription - Unknown Command Description: Scope Setup"));
  }

  void theRealScopesPutsReachTheStation() {
    clsVexaStationChildren c = FakeChildren(nullptr);
    c.CreateScope = [] { return std::make_unique<clsVexaScopeWindow>(); };
    VexaStationFixture f(true, std::move(c));
    f.Log->ClearErrorLog();
    frmScopePlot* scope = dynamic_cast<clsVexaScopeWindow*>(f.Station->frmScope())->Form();
    emit scope->SendVexaPutCommandDescription("Scope Action", qint32(1));
    QVERIFY(f.Log->GetErrorLog().contains("Unknown Command Description: Scope Action"));
  }

  void portStatusAndOutcomesReachTheScope() {
    VexaStationFixture f;
    frmDualPortSettings ports;
    ports.setWinRegistrySection("ScopePutsPorts");
    ports.Load();
    f.Station->AsWorkStation().SetVexaPortStatus(&ports);
    QCOMPARE(FakeScope(*f.Station)->PortCaption, QString("VEXA Scope"));
    f.Station->EngineSite().ScopePutSingleFinished(5, false);
    QCOMPARE(FakeScope(*f.Station)->LastPutIndex, qint16(5));
    QVERIFY(!FakeScope(*f.Station)->LastPutOk);
  }
};

QTEST_MAIN(tst_VexaStationScopePuts)
#include "tst_VexaStationScopePuts.moc"
