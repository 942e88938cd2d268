// The active scope's site without the scope window: a fake view records
// what the window would show, and the real state machine, downloader and
// tick the site binds run against the simulated unit over HTTP. A capture
// the unit offers reaches the view's store; Start with a setting that is
// not a number shows the view's refusal on that box and sends nothing;
// the window's load state decides what the machine may do.
#include "common/clsXTimer.h"
#include "common/modMain.h"
#include "scope/IScopeAcquisitionView.h"
#include "scope/clsScopeAcquisitionSite.h"
#include "scope/core/netDownload.h"
#include "tests/support/PeerProcess.h"

#include <QtTest>

namespace {

struct FakeView final : IScopeAcquisitionView {
  QStringList puts;
  ScopeSetupValues values;
  bool start = true;
  QStringList statuses;
  QStringList refusals;
  QList<ScopeSettingBox> refusedBoxes;
  ScopeLoadState state = ScopeLoadState::Loaded;
  QStringList stored;

  void RaisePut(qint16 i, const Variant& v) override { puts << QString::number(i) + '=' + v.Describe(); }
  void RaisePutByDescription(const QString& d, const Variant& v) override { puts << d + '=' + v.Describe(); }
  ScopeSetupValues SetupValues() const override { return values; }
  bool StartEnabled() const override { return start; }
  void SetStartEnabled(bool b) override { start = b; }
  bool StopEnabled() const override { return true; }
  void ShowScopeStatus(const QString& s) override { statuses << s; }
  void RefuseSetting(ScopeSettingBox box, const QString& title, const QString&) override {
    refusals << title;
    refusedBoxes << box;
  }
  void ShowTcpIpRequired() override { refusals << QStringLiteral("TCP/IP"); }
  ScopeLoadState LoadState() const override { return state; }
  bool CsvExportRunning() const override { return false; }
  QString NewestCachedPath() const override { return {}; }
  void StoreCapture(const QString& path, const QString& name, const QByteArray& data) override {
    stored << path + '|' + name + '|' + QString::number(data.size());
  }
};

struct Rig {
  FakeView view;
  netDownload download;
  clsXTimer tick;
  clsErrorLogRef log;
  clsScopeAcquisitionSite site{view, download, tick, log};
  Rig() { tick.setInterval(1); }
};

}  // namespace

Q_DECLARE_METATYPE(ScopeLoadState)

class tst_clsScopeAcquisitionSite : public QObject {
  Q_OBJECT

 private slots:
  // Polling the unit that holds a capture: its page offers the file, the
  // site fetches it and the tick hands it to the view's store, named in
  // the data folder.
  void aCaptureFromTheUnitReachesTheView() {
    PeerProcess unit;
    const QString first = unit.startPython(QStringLiteral("vexa_unit.py"), {"--tcp", "--http", "--captured"});
    QVERIFY2(first.startsWith("HTTP "), qPrintable(first));
    Rig r;
    clsScopeAcquisition& a = r.site.Acquisition();
    a.setIpAddress(QStringLiteral("127.0.0.1"));
    a.setHttpPort(first.mid(5).toInt());
    a.SetState(5, 0, 2);
    r.view.start = false;
    r.tick.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(!r.view.stored.isEmpty(), 60000);
    const QStringList parts = r.view.stored.first().split('|');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0], modMain::GetDataFolder() + parts[1]);
    QVERIFY(parts[1].endsWith(QLatin1String(".sbf"), Qt::CaseInsensitive));
    QVERIFY(parts[2].toInt() > 0);
    // The 1 ms tick goes on polling after the capture is stored (a busy
    // machine may let it reach the next run's "Arming" before this looks):
    // what counts is that the download was followed by its completion.
    const qsizetype downloading = r.view.statuses.indexOf(QStringLiteral("Scope: Downloading"));
    QVERIFY2(downloading >= 0, qPrintable(r.view.statuses.join('|')));
    QVERIFY2(r.view.statuses.indexOf(QStringLiteral("Scope: Completed"), downloading) > downloading,
             qPrintable(r.view.statuses.join('|')));
    QVERIFY(r.view.refusals.isEmpty());
  }

  // Start with a number of points that is not a number: the first tick
  // of the setup shows the refusal on that box, and no put goes out.
  void aRefusedSettingReachesItsBox() {
    Rig r;
    r.view.values.TriggerSource = QStringLiteral("Want RF On");
    r.view.values.NumberOfPoints = QStringLiteral("ten");
    r.site.Acquisition().cmdScopeStart_Click(1);
    QVERIFY(!r.view.start);
    for (int i = 0; i < 3 && r.view.refusals.isEmpty(); ++i) r.site.Acquisition().tmrScopeUpdate_Timer();
    QCOMPARE(r.view.refusals, QStringList{"Scope Number of Points Not a Number"});
    QCOMPARE(r.view.refusedBoxes, QList<ScopeSettingBox>{ScopeSettingBox::NumberOfPoints});
    QVERIFY(r.view.puts.isEmpty());
  }

  // A reset is ignored before the load has run and during it; the tick
  // does nothing once the window is unloaded.
  void theLoadStateGatesTheMachine_data() {
    QTest::addColumn<ScopeLoadState>("state");
    QTest::addColumn<bool>("resets");
    QTest::addColumn<bool>("ticks");
    QTest::newRow("created") << ScopeLoadState::Created << false << true;
    QTest::newRow("loading") << ScopeLoadState::Loading << false << true;
    QTest::newRow("loaded") << ScopeLoadState::Loaded << true << true;
    QTest::newRow("unloaded") << ScopeLoadState::Unloaded << true << false;
  }
  void theLoadStateGatesTheMachine() {
    QFETCH(ScopeLoadState, state);
    QFETCH(bool, resets);
    QFETCH(bool, ticks);
    Rig r;
    r.view.state = state;
    r.site.Acquisition().ResetScope();
    QCOMPARE(r.view.statuses.contains("Scope: Resetting"), resets);
    QCOMPARE(r.tick.Enabled(), resets);
    // Idle with a stop to come: the tick moves the machine on.
    r.site.Acquisition().SetState(0, 4, 1);
    r.site.Acquisition().tmrScopeUpdate_Timer();
    QCOMPARE(r.site.Acquisition().State() == 4, ticks);
  }
};

QTEST_MAIN(tst_clsScopeAcquisitionSite)
#include "tst_clsScopeAcquisitionSite.moc"
