// The active scope end to end, built as the program builds it: the
// terminal window with the real VEXA work station and the real scope,
// started with /VEXAHOST against the simulated unit on 127.0.0.1, the
// scope's HTTP port pointed at the unit's own. Start sends the setup and
// arms; each capture the unit makes is fetched and lands byte for byte in
// the data folder; Stop stops the unit's scope; Force with "Auto-Trigger"
// makes one capture and stops; closing the VEXA port mid-run disables the
// scope and leaves it stopped.
#include "VexaStationFixture.h"

#include "common/modDialogs.h"
#include "common/modMain.h"
#include "io/frmDualPortSettings.h"
#include "scope/clsVexaScopeWindow.h"
#include "scope/frmScopePlot.h"
#include "tests/support/PeerProcess.h"
#include "tests/terminal/TerminalWindowSupport.h"
#include "vexastation/core/clsVexaConnection.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int WaitMs = 60000;

QStringList ScopePuts(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (const QString& l : QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts))
    if (l.startsWith(QLatin1String("Scope "))) out << l;
  return out;
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing: ") + path.toLocal8Bit() + ">";
}

QStringList SetupPuts(const QString& source, int type, int value, int fast) {
  QStringList p{"Scope Setup=16"};
  const QStringList ch{"Actual Setpoint", "Forward Power", "Reverse Power", "Gamma Real",
                       "Gamma Imag",      "Pulse State",   "PA Drive Setpoint", "Frequency"};
  for (int i = 0; i < 8; ++i) p << QStringLiteral("Scope Channel %1=%2").arg(i + 1).arg(ch[i]);
  for (int i = 9; i <= 16; ++i) p << QStringLiteral("Scope Channel %1=Disabled").arg(i);
  p << "Scope Samples Per Sec=500000" << "Scope Data Points=200" << "Scope Pretrigger=5"
    << QStringLiteral("Scope Fast Collection=%1").arg(fast) << "Scope Trigger Source=" + source;
  if (type >= 0) p << QStringLiteral("Scope Trigger Type=%1").arg(type);
  p << QStringLiteral("Scope Trigger Value=%1").arg(value);
  return p;
}
}  // namespace

class tst_VexaScopeEndToEnd : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ResetTerminalStore();
    VexaStationFixture::ClearSection();
    modSettings::DeleteSetting(QStringLiteral("VexaScope"));
  }

  void capturesThroughTheProgram() {
    QTemporaryDir dir;
    const QString putLog = dir.filePath("puts.txt");
    const QString trigger = dir.filePath("trigger");
    QVERIFY(QDir().mkpath(dir.filePath("served")));
    PeerProcess unit;
    const QString first = unit.startPython(
        QStringLiteral("vexa_unit.py"), {"--tcp", "--http", "--put-log", putLog, "--capture-dir", dir.filePath("served"),
                                         "--trigger-file", trigger});
    QVERIFY2(first.startsWith("HTTP "), qPrintable(first));
    QString second;
    QVERIFY(QTest::qWaitFor([&] {
      if (unit.process().canReadLine()) second = QString::fromLatin1(unit.process().readLine()).trimmed();
      return !second.isEmpty();
    }, 10000));
    QVERIFY2(second.startsWith("PORT "), qPrintable(second));
    modSettings::SaveSetting(QStringLiteral("VexaScope"), frmScopePlot::HttpPortKey, first.mid(5));

    clsScriptedDialogService boxes;
    TerminalFixture f;
    // The station as the program makes it, with the real scope.
    f.vexaStation = [] {
      clsVexaStationChildren children = FakeChildren();
      children.CreateScope = [] { return std::make_unique<clsVexaScopeWindow>(); };
      return std::make_unique<frmVexaWorkStation>(std::move(children));
    };
    f.Load(QStringLiteral("/VEXAHOST=127.0.0.1:") + second.mid(5));
    auto* v = dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation());
    QVERIFY(v);
    QVERIFY2(QTest::qWaitFor([&] { return v->ConnectState() == clsVexaConnection::csConnected; }, WaitMs),
             qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    v->AsWorkStation().mnuToolsScope_Click();
    frmScopePlot* scope = dynamic_cast<clsVexaScopeWindow*>(v->frmScope())->Form();
    QVERIFY(scope->isVisible());
    QStringList panel1;
    connect(scope, &frmScopePlot::StatusPanelChanged, this, [&](int p, const QString& t) {
      if (p == 1) panel1 << t;
    });
    auto* start = scope->findChild<QPushButton*>("cmdScopeStart");
    QVERIFY(start->isEnabled());
    QCOMPARE(scope->IpAddress(), QString("127.0.0.1"));
    QCOMPARE(scope->VexaPortType(), 1);
    scope->findChild<QLineEdit*>("txtScopeNumberOfPoints")->setText("200");

    // Start: the setup in order, then the arm; the page goes Armed.
    start->click();
    const QStringList setup = SetupPuts("Want RF On", 0, 1, 1);
    QVERIFY2(QTest::qWaitFor([&] { return ScopePuts(putLog).size() >= 25; }, WaitMs), qPrintable(ScopePuts(putLog).join('\n')));
    QCOMPARE(ScopePuts(putLog), setup + QStringList{"Scope Action=2"});
    QVERIFY(QTest::qWaitFor([&] { return panel1.contains("Scope: Armed"); }, WaitMs));

    // The unit triggers: cap001.sbf is fetched, stored and shown.
    const QString folder = modMain::GetDataFolder();
    QFile::remove(folder + "cap001.sbf");
    QFile::remove(folder + "cap002.sbf");
    QFile::remove(folder + "cap003.sbf");
    QVERIFY(QFile(trigger).open(QIODevice::WriteOnly));
    QVERIFY2(QTest::qWaitFor([&] { return scope->StatusPanel(3).startsWith("Displayed: cap001.sbf"); }, WaitMs),
             qPrintable(panel1.join(", ") + " / " + scope->StatusPanel(3)));
    QCOMPARE(Bytes(folder + "cap001.sbf"), Bytes(dir.filePath("served/cap001.sbf")));
    QCOMPARE(scope->StatusPanel(3), QString("Displayed: cap001.sbf, Number of Points: 200"));
    QVERIFY(panel1.contains("Scope: Downloading"));
    QVERIFY(panel1.contains("Scope: Completed"));
    // It arms again and takes the next capture.
    QVERIFY(QTest::qWaitFor([&] { return ScopePuts(putLog).count("Scope Action=2") == 2; }, WaitMs));
    QVERIFY(QFile(trigger).open(QIODevice::WriteOnly));
    QVERIFY(QTest::qWaitFor([&] { return scope->StatusPanel(3).startsWith("Displayed: cap002.sbf"); }, WaitMs));
    QCOMPARE(Bytes(folder + "cap002.sbf"), Bytes(dir.filePath("served/cap002.sbf")));
    QCOMPARE(ScopePuts(putLog).count("Scope Setup=16"), 1);  // no new setup between captures

    // Stop: the unit's scope is told to stop.
    scope->findChild<QPushButton*>("cmdScopeStop")->click();
    QVERIFY(QTest::qWaitFor([&] { return scope->StatusPanel(1) == "Scope: Stopped"; }, WaitMs));
    QCOMPARE(ScopePuts(putLog).last(), QString("Scope Action=1"));
    QVERIFY(start->isEnabled());

    // Force with "Auto-Trigger": one capture, then the stop.
    auto* source = scope->findChild<QComboBox*>("cboScopeTriggerSource");
    source->setCurrentIndex(source->findText("Auto-Trigger"));
    QVERIFY(QTest::qWaitFor([&] { return scope->StatusPanel(1) == "Scope: Stopped"; }, WaitMs));
    const int before = int(ScopePuts(putLog).size());
    panel1.clear();
    scope->findChild<QPushButton*>("cmdScopeForce")->click();
    QVERIFY(QTest::qWaitFor([&] { return scope->StatusPanel(3).startsWith("Displayed: cap003.sbf"); }, WaitMs));
    QVERIFY(QTest::qWaitFor([&] { return scope->StatusPanel(1) == "Scope: Stopped"; }, WaitMs));
    QCOMPARE(Bytes(folder + "cap003.sbf"), Bytes(dir.filePath("served/cap003.sbf")));
    const QStringList forced =
        SetupPuts("Disabled", -1, 0, 1) + QStringList({"Scope Action=2", "Scope Action=3", "Scope Action=1"});
    QCOMPARE(ScopePuts(putLog).mid(before), forced);
    QVERIFY(panel1.contains("Scope: Triggering"));
    QVERIFY(panel1.contains("Scope: Completed"));

    // A run that the closing of the VEXA port ends: the scope's controls go
    // off and nothing more is fetched.
    source->setCurrentIndex(source->findText("Want RF On"));
    QVERIFY(QTest::qWaitFor([&] { return scope->StatusPanel(1) == "Scope: Stopped"; }, WaitMs));
    panel1.clear();
    start->click();
    QVERIFY(QTest::qWaitFor([&] { return panel1.contains("Scope: Armed"); }, WaitMs));
    f.Ports()->setPortOpen(frmDualPortSettings::VexaPortIndex, false);
    QVERIFY(QTest::qWaitFor([&] { return v->ConnectState() == clsVexaConnection::csDisconnected; }, WaitMs));
    QVERIFY(!start->isEnabled());
    QVERIFY(!scope->findChild<QPushButton*>("cmdScopeStop")->isEnabled());
    QVERIFY(!source->isEnabled());
    QCOMPARE(scope->StatusPanel(1), QString("Scope: Stopped"));
    QVERIFY(QFile(trigger).open(QIODevice::WriteOnly));
    QTest::qWait(300);
    QCOMPARE(scope->Acquisition().State(), 0);
    QVERIFY(!QFile::exists(folder + "cap004.sbf"));
    QVERIFY(!scope->StatusPanel(3).startsWith("Displayed: cap004.sbf"));

    f.w->mnuFileExit_Click();
    QVERIFY(QTest::qWaitFor([&] { return f.w->Unloaded(); }, WaitMs));
  }
};

QTEST_MAIN(tst_VexaScopeEndToEnd)
#include "tst_VexaScopeEndToEnd.moc"
