// The engine site without the station window: a fake view records what
// the window would show, the fake children stand in for the windows, and
// the real engine and read-back loop the site owns run against the fake
// VEXA unit on the test clock. One ticked item is read back to its row,
// and one disconnect leaves the view, the lamps and the children as the
// window would have them.
#include <QtTest>
#include <algorithm>

#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modMain.h"
#include "tests/vexastation/clsFakeScope.h"
#include "tests/vexastation/core/FakeVexaUnit.h"
#include "vexachildren/clsVexaListModel.h"
#include "vexastation/IVexaStationView.h"
#include "vexastation/clsVexaStationChildSet.h"
#include "vexastation/clsVexaStationSite.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"

namespace {

struct FakeView final : IVexaStationView {
  QStringList vexaStatus;
  QHash<int, QString> unitStatus;
  QHash<VexaLamp, quint32> lamps;
  QHash<VexaControl, bool> enabled;
  QVector<VexaReadBackRow> rows;
  QHash<int, QString> rowTexts;
  QList<VexaCollectionEntry> all;
  QList<VexaFilteredEntry> filtered;
  QStringList faults, warnings;
  QStringList calls;

  void SetVexaStatusText(const QString& s) override { vexaStatus << s; }
  void SetUnitStatusText(int p, const QString& s) override { unitStatus[p] = s; }
  void PaintLamp(VexaLamp l, quint32 c) override { lamps[l] = c; }
  void EnableLampLabel(VexaLamp) override { calls << QStringLiteral("EnableLampLabel"); }
  void SetControlEnabled(VexaControl c, bool b) override { enabled[c] = b; }
  bool ControlEnabled(VexaControl c) const override { return enabled.value(c, false); }
  void SetControlTag(VexaControl, const QString&) override {}
  void SetFaultsWarningsTabsEnabled(bool, bool) override { calls << QStringLiteral("Tabs"); }
  void SetChildCommandsEnabled(int, bool) override {}
  void ClearReadBackRows() override {
    rows.clear();
    rowTexts.clear();
  }
  void SetReadBackRows(const QVector<VexaReadBackRow>& r) override {
    rows = r;
    rowTexts.clear();
  }
  void SetReadBackRowText(int r, const QString& t) override { rowTexts[r] = t; }
  std::optional<QString> ReadBackRowText(int r) const override {
    if (r < 0 || r >= rows.size()) return std::nullopt;
    return rowTexts.value(r);
  }
  void ResetRowScrollBars() override {}
  void ShowFaults(const QStringList& t) override { faults = t; }
  void ShowWarnings(const QStringList& t) override { warnings = t; }
  void FillCollectionLists(const QList<VexaCollectionEntry>& a, const QList<VexaFilteredEntry>& f) override {
    all = a;
    filtered = f;
  }
  QString FilterCollectionListText() const override { return {}; }
  int PutListIndex() const override { return -1; }
  void SetControlPanelBackColor(quint32) override {}
  void LoadPutCommandInfo() override {}
  void txtFilter_Change() override {}
  QList<PutCommandLastSent> LastSentPuts() const override { return {}; }
  bool AutoInterfaceEnableReady() const override { return false; }
  void PressInterfaceEnable() override { calls << QStringLiteral("PressInterfaceEnable"); }
  void PressInterfaceDisable() override { calls << QStringLiteral("PressInterfaceDisable"); }
  bool StationShown() const override { return false; }
  bool StationActive() const override { return false; }
  bool SmithChartTestOn() const override { return false; }
  void RunShowCommand(int) override {}
  void ShowWarningBox(const QString& title, const QString&) override { calls << QStringLiteral("Box ") + title; }
  // No wait window: the disconnect runs on the engine's own timer.
  frmWaitCancel* DisconnectWait() const override { return nullptr; }
};

struct StepsNow final : IVexaChildHostSite {
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  bool ChildStep(const std::function<void()>& step, const std::source_location&) override {
    step();
    return true;
  }
  ErrorLogPtr ChildLog() override { return log; }
};

struct SiteRig {
  clsTestClock clock;
  FakeChannel ch;
  FakeVexaUnit unit;
  FakeView view;
  StepsNow host;
  clsVexaChildJournal journal = std::make_shared<QStringList>();
  clsVexaStationChildSet children{FakeChildren(journal), host};
  clsErrorLogRef log;
  clsVexaListModel model;
  clsVexaStationSite site{view, children, log};
  clsVexaConnection* engine = nullptr;

  SiteRig() {
    QFile::remove(modMain::DataFilePath(QStringLiteral("CollectionList.txt")));
    children.Host().CreateAll();
    unit.Attach(ch);
    engine = &site.CreateEngine(model);
    engine->setErrorLogObj(log.Shared());
    site.ReadBackLoop()->setErrorLogObj(log.Shared());
    engine->setIOChannelObj(&ch);
    engine->Load();
  }
  ~SiteRig() { site.ReleaseEngine(); }
  bool RunUntil(const std::function<bool()>& done, int maxMs = 120000) {
    for (int ms = 0; ms < maxMs; ++ms) {
      if (done()) return true;
      clock.Advance(1);
    }
    return done();
  }
  int Filtered(const QString& description) const {
    for (int i = 0; i < view.filtered.size(); ++i)
      if (view.filtered.at(i).Description == description) return i;
    return -1;
  }
  clsFakeScope* Scope() const { return dynamic_cast<clsFakeScope*>(children.frmScope()); }
  clsFakePyrance* Pyrance() const { return dynamic_cast<clsFakePyrance*>(children.frmPyrance()); }
};

}  // namespace

class tst_clsVexaStationSite : public QObject {
  Q_OBJECT
 private slots:
  // Connected, the collection lists reach the view; a ticked item gets its
  // row, bound to its get record, and the row shows the unit's value.
  void oneReadBackListReachesTheView() {
    SiteRig r;
    r.engine->Connect();
    QVERIFY(r.RunUntil([&] { return r.engine->ConnectState() == clsVexaConnection::csConnected; }));
    QVERIFY(r.RunUntil([&] { return r.engine->ReadBackState() == 2; }));
    QVERIFY(r.view.vexaStatus.contains(QStringLiteral("VEXA: Connected")));
    QVERIFY(r.view.unitStatus.value(1).contains(QLatin1String("SN-0001")));
    QCOMPARE(r.view.all.size(), r.view.filtered.size());
    const int row = r.Filtered(QStringLiteral("Forward Power"));
    QVERIFY(row >= 0);
    QVERIFY(r.view.rows.isEmpty());

    r.engine->lstCollectionListFiltered_ItemCheck(row, true);
    QVERIFY(r.RunUntil([&] { return !r.view.rowTexts.value(0).isEmpty(); }));
    QCOMPARE(r.view.rows.size(), 1);
    QCOMPARE(r.view.rows.at(0).Caption, QStringLiteral("Forward Power"));
    QCOMPARE(r.view.rows.at(0).CommandIndex, qint16(r.unit.GetIndex("Forward Power")));
    QCOMPARE(r.view.rowTexts.value(0), modMain::FormatEngineering(12.5));
    const auto& full = r.engine->lstCollectionList();
    QVERIFY(std::any_of(full.begin(), full.end(),
                        [](const auto& e) { return e.Description == QLatin1String("Forward Power") && e.Checked; }));
    QCOMPARE(r.model.Item(0).strCaption, QStringLiteral("Forward Power"));
  }

  // The disconnect without a wait window runs on the engine's timer to
  // its end: the unit leaves VEXA mode, the view's lamps are off, its unit
  // controls and status labels are disabled, the unit information is
  // cleared, and the scope and the Pyrance station hear of it.
  void oneDisconnectReachesTheViewAndTheChildren() {
    SiteRig r;
    r.engine->Connect();
    QVERIFY(r.RunUntil([&] { return r.engine->ConnectState() == clsVexaConnection::csConnected; }));
    QVERIFY(r.RunUntil([&] { return r.engine->ReadBackState() == 2; }));
    r.engine->Disconnect();
    QVERIFY(!r.site.InDisconnectWait());
    QVERIFY(r.RunUntil([&] { return r.engine->ConnectState() == clsVexaConnection::csDisconnected; }));
    QCOMPARE(r.unit.transcript.last(), QStringLiteral("ESC"));
    QCOMPARE(r.view.vexaStatus.last(), QStringLiteral("VEXA: Disconnected"));
    QCOMPARE(r.view.unitStatus.value(1), QStringLiteral("Unit Serial Number: ?"));
    for (VexaLamp l : {VexaLamp::shpStatusRfOn, VexaLamp::shpStatusFault, VexaLamp::shpStatusWarning,
                       VexaLamp::shpStatusInterfaceHasControl}) {
      QCOMPARE(r.view.lamps.value(l), clsVexaConnection::LampOffColor);
      QCOMPARE(r.site.LampFillColor(l), clsVexaConnection::LampOffColor);
    }
    for (VexaControl c : {VexaControl::cmdControlInterfaceEnable, VexaControl::lstPutList, VexaControl::cmdSend,
                          VexaControl::lblStatusRfOn, VexaControl::lblStatusInterfaceHasControl})
      QVERIFY2(!r.view.ControlEnabled(c), qPrintable(QString::number(int(c))));
    QVERIFY(r.Scope()->Disconnects >= 1);
    QVERIFY(r.Pyrance()->Disconnects >= 1);
  }
};

QTEST_MAIN(tst_clsVexaStationSite)
#include "tst_clsVexaStationSite.moc"
