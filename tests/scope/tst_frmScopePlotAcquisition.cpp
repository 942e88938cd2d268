// The active scope as the scope window binds it: the controls enabled by
// the unit's put table and disabled by Disconnect, the pretrigger a
// trigger source sets, the VEXA port's type and host from the port
// settings (the terminal port's when the VEXA port uses it), the HTTP port
// override, the puts raised as signals, Enter in a setting box, the
// store step with a capture that cannot be written, and the reads that
// end a run with a failure (refused, silent, too long, redirected, too
// slow, or a capture name that cannot be taken).
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "protocols/clsVexaCommandTable.h"
#include "scope/core/netDownload.h"
#include "scope/frmScopePlot.h"
#include "tests/support/PeerProcess.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
const QString Section = QStringLiteral("VexaScope");
}

class tst_frmScopePlotAcquisition : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  clsVexaCommandTable m_table;
  std::shared_ptr<clsErrorLog> m_log = std::make_shared<clsErrorLog>();

  std::unique_ptr<frmScopePlot> Make() {
    auto w = std::make_unique<frmScopePlot>();
    w->setWinRegistrySection(Section);
    w->setErrorLogObj(m_log);
    w->Form_Load();
    return w;
  }
  template <typename T>
  static T* Child(frmScopePlot& w, const char* name) {
    return w.findChild<T*>(QLatin1String(name));
  }
  // Port settings with the terminal port a TCP/IP client of host and the
  // VEXA port of vexaType (2: the terminal port).
  // A window polling the simulated unit (with its capture offered and
  // fault as its HTTP fault) in a Start run whose arming is done, the
  // first status panel's texts gathered in panel1; the caller starts the
  // tick. Nothing when the unit does not start.
  std::unique_ptr<frmScopePlot> PollingUnit(PeerProcess& unit, const QString& fault, QStringList& panel1) {
    const QString first =
        unit.startPython(QStringLiteral("vexa_unit.py"), {"--tcp", "--http", "--captured", "--http-fault", fault});
    if (!first.startsWith("HTTP ")) {
      qWarning("the unit did not start: %s", qPrintable(first));
      return nullptr;
    }
    modSettings::SaveSetting(Section, frmScopePlot::HttpPortKey, first.mid(5));
    auto w = Make();
    auto ports = Ports(1, "127.0.0.1", "127.0.0.1");
    w->SetVexaPortStatus(*ports, "VEXA Scope");
    connect(w.get(), &frmScopePlot::StatusPanelChanged, this, [&panel1](int p, const QString& t) {
      if (p == 1) panel1 << t;
    });
    w->Acquisition().SetState(5, 0, 2);
    Child<QPushButton>(*w, "cmdScopeStart")->setEnabled(false);
    return w;
  }
  // The run ended with status on screen, a log line matching logged, and
  // Start enabled again.
  bool RunEndedWith(frmScopePlot& w, const QString& status, const QString& logged) {
    const QString log = m_log->GetErrorLog();
    const bool ended = w.StatusPanel(1) == status && log.contains(QRegularExpression("frmScope: " + logged)) &&
                       w.Acquisition().State() == 0 && w.Acquisition().Mode() == 1 &&
                       Child<QPushButton>(w, "cmdScopeStart")->isEnabled();
    if (!ended) qWarning("status %s, log %s", qPrintable(w.StatusPanel(1)), qPrintable(log));
    return ended;
  }

  std::unique_ptr<frmDualPortSettings> Ports(int vexaType, const QString& terminalHost, const QString& vexaHost) {
    auto p = std::make_unique<frmDualPortSettings>();
    p->setWinRegistrySection(QStringLiteral("ScopeTestPorts"));
    p->Load();
    p->setPortType(0, 1);
    p->TcpIpHost(0, terminalHost, 11235);
    p->setPortType(1, vexaType == 2 ? 1 : vexaType);
    if (vexaType != 0) p->TcpIpHost(1, vexaHost, 11236);
    if (vexaType == 2) p->setPortType(1, 2);
    return p;
  }

 private slots:
  void initTestCase() {
    QProcess dump;
    dump.start(QStringLiteral("/usr/bin/python3"),
               {PeerProcess::peersDir() + "/vexa_unit.py", "--scope", "--dump-images", m_dir.filePath("images")});
    QVERIFY(dump.waitForFinished(20000) && dump.exitCode() == 0);
    QFile image(m_dir.filePath("images/getput.bin"));
    QVERIFY(image.open(QIODevice::ReadOnly));
    QVERIFY(m_table.LoadGetPutTables(image.readAll()));
    QVERIFY(m_table.SearchPutTableForIndex("Scope Action") >= 0);
  }
  void init() {
    modSettings::DeleteSetting(Section);
    modSettings::DeleteSetting(QStringLiteral("ScopeTestPorts"));
    m_log->ClearErrorLog();
  }

  void putTableEnablesAndDisconnectDisables() {
    auto w = Make();
    w->Disconnect();
    const char* const controls[] = {"cmdScopeStart", "cmdScopeStop", "cmdScopeForce", "cboScopeTriggerSource",
                                    "txtScopePretrigger", "txtScopeNumberOfPoints", "lblScopePretrigger"};
    for (const char* c : controls) QVERIFY2(!Child<QWidget>(*w, c)->isEnabled(), c);
    QCOMPARE(w->StatusPanel(1), QString("Scope: Stopped"));
    w->ProgramGetList(m_table);
    for (const char* c : controls) QVERIFY2(Child<QWidget>(*w, c)->isEnabled(), c);
    QCOMPARE(Child<QWidget>(*w, "txtScopePretrigger")->property("Tag").toString(),
             QString::number(m_table.SearchPutTableForIndex("Scope Pretrigger")));
    QCOMPARE(w->Acquisition().ScopeActionIndex(), m_table.SearchPutTableForIndex("Scope Action"));
    // Use Max ticked (the default) keeps the samples box disabled.
    QVERIFY(Child<QWidget>(*w, "chkMaxSamplesPerSecond")->isEnabled());
    QVERIFY(!Child<QWidget>(*w, "txtScopeSamplesPerSecond")->isEnabled());
    w->Disconnect();
    for (const char* c : controls) QVERIFY2(!Child<QWidget>(*w, c)->isEnabled(), c);
  }

  void aTableWithoutScopeActionLeavesTheButtonsOff() {
    clsVexaCommandTable empty;
    auto w = Make();
    w->Disconnect();
    w->ProgramGetList(empty);
    QVERIFY(!Child<QWidget>(*w, "cmdScopeStart")->isEnabled());
    QVERIFY(!Child<QWidget>(*w, "cboScopeTriggerSource")->isEnabled());
    QCOMPARE(Child<QWidget>(*w, "cboScopeTriggerSource")->property("Tag").toString(), QString("-1"));
  }

  void triggerSourceSetsThePretrigger_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("pretrigger");
    QTest::addColumn<bool>("booleanShown");
    QTest::newRow("fault") << "Fault" << "99" << true;
    QTest::newRow("want rf on") << "Want RF On" << "5" << true;
    QTest::newRow("forward power") << "Forward Power" << "5" << false;
    QTest::newRow("auto") << "Auto-Trigger" << "5" << false;
  }
  void triggerSourceSetsThePretrigger() {
    QFETCH(QString, source);
    QFETCH(QString, pretrigger);
    QFETCH(bool, booleanShown);
    auto w = Make();
    w->ProgramGetList(m_table);
    auto* c = Child<QComboBox>(*w, "cboScopeTriggerSource");
    c->setCurrentIndex(c->findText(source == "Fault" ? "Pulsing" : "Fault"));
    c->setCurrentIndex(c->findText(source));
    QCOMPARE(Child<QLineEdit>(*w, "txtScopePretrigger")->text(), pretrigger);
    QCOMPARE(!Child<QWidget>(*w, "cboScopeTriggerBoolean")->isHidden(), booleanShown);
    QCOMPARE(Child<QWidget>(*w, "txtScopeTriggerValue")->isEnabled(), source != "Auto-Trigger");
    // No run goes: the choice tells the unit's scope to stop.
    QCOMPARE(w->Acquisition().Mode(), 1);
    QCOMPARE(w->Acquisition().NextState(), 4);
  }

  void aSerialVexaPortShowsTheBox() {
    clsScriptedDialogService dialogs;
    auto w = Make();
    w->ProgramGetList(m_table);
    auto ports = Ports(0, "127.0.0.2", "");
    w->SetVexaPortStatus(*ports, "VEXA Scope");
    QCOMPARE(w->VexaPortType(), 0);
    const QString status = w->StatusPanel(1);
    Child<QPushButton>(*w, "cmdScopeStart")->click();
    Child<QPushButton>(*w, "cmdScopeForce")->click();
    QCOMPARE(dialogs.boxes.size(), 2);
    QCOMPARE(dialogs.boxes[0].title, QString("TCP/IP Required for Active Scope"));
    QVERIFY(dialogs.boxes[0].text.startsWith("The active scope requires that the VEXA connection uses a TCP/IP"));
    QVERIFY(Child<QWidget>(*w, "cmdScopeStart")->isEnabled());
    QVERIFY(!w->ScopeUpdateTimer()->Enabled());
    QCOMPARE(w->StatusPanel(1), status);
    QCOMPARE(w->Acquisition().NextState(), 0);
  }

  void hostComesFromThePortTheVexaTrafficUses_data() {
    QTest::addColumn<int>("vexaType");
    QTest::addColumn<QString>("host");
    QTest::newRow("own TCP port") << 1 << "127.0.0.3";
    QTest::newRow("terminal port") << 2 << "127.0.0.2";
  }
  void hostComesFromThePortTheVexaTrafficUses() {
    QFETCH(int, vexaType);
    QFETCH(QString, host);
    auto w = Make();
    auto ports = Ports(vexaType, "127.0.0.2", "127.0.0.3");
    QCOMPARE(ports->VexaIOIsTerminalIO(), vexaType == 2);
    w->SetVexaPortStatus(*ports, "VEXA Scope");
    QCOMPARE(w->VexaPortType(), 1);
    QCOMPARE(w->IpAddress(), host);
    QCOMPARE(w->windowTitle(), QString("VEXA Scope - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(w->Acquisition().StatusUrl(), QUrl("http://" + host + "/scope.xml"));
  }

  void theHttpPortCanBeOverridden() {
    auto ports = Ports(1, "127.0.0.2", "127.0.0.3");
    modSettings::SaveSetting(Section, frmScopePlot::HttpPortKey, "8123");
    auto w = Make();
    QCOMPARE(w->Acquisition().HttpPort(), 8123);
    modSettings::SaveSetting(Section, frmScopePlot::HttpPortKey, "99999");
    w->SetVexaPortStatus(*ports, "VEXA Scope");
    QCOMPARE(w->Acquisition().HttpPort(), 80);
    QVERIFY(m_log->GetErrorLog().contains("frmScope: ReadHttpPort - Invalid HTTP port: 99999"));
    // The override is never stored by the window itself.
    w->Form_Unload();
    modSettings::DeleteSetting(Section, frmScopePlot::HttpPortKey);
    auto again = Make();
    QCOMPARE(again->Acquisition().HttpPort(), 80);
    QVERIFY(!modSettings::Keys(Section).contains(frmScopePlot::HttpPortKey));
  }

  void startRaisesTheSetupPuts() {
    auto w = Make();
    w->ProgramGetList(m_table);
    auto ports = Ports(1, "127.0.0.2", "127.0.0.3");
    w->SetVexaPortStatus(*ports, "VEXA Scope");
    QSignalSpy byIndex(w.get(), &frmScopePlot::SendVexaPutCommand);
    QSignalSpy byName(w.get(), &frmScopePlot::SendVexaPutCommandDescription);
    Child<QPushButton>(*w, "cmdScopeStart")->click();
    QVERIFY(!Child<QWidget>(*w, "cmdScopeStart")->isEnabled());
    QTRY_COMPARE(w->StatusPanel(1), QString("Scope: Setting Up"));
    QCOMPARE(byName.count(), 19);  // setup, 16 channels, fast collection, trigger type
    QCOMPARE(byIndex.count(), 5);  // samples, points, pretrigger, source, value
    QCOMPARE(byName.at(0).at(0).toString(), QString("Scope Setup"));
    QCOMPARE(byIndex.at(0).at(0).value<qint16>(), m_table.SearchPutTableForIndex("Scope Samples Per Sec"));
    QCOMPARE(byIndex.last().at(0).value<qint16>(), m_table.SearchPutTableForIndex("Scope Trigger Value"));
    // The owner reports the trigger value finished: the arm goes out.
    w->PutSingleFinished(m_table.SearchPutTableForIndex("Scope Trigger Value"));
    QTRY_COMPARE(w->StatusPanel(1), QString("Scope: Arming"));
    QCOMPARE(byIndex.last().at(0).value<qint16>(), m_table.SearchPutTableForIndex("Scope Action"));
    // A refused arm ends the run.
    w->PutSingleFinished(m_table.SearchPutTableForIndex("Scope Action"), false);
    QCOMPARE(w->StatusPanel(1), QString("Scope: Stopped"));
    QVERIFY(Child<QWidget>(*w, "cmdScopeStart")->isEnabled());
    QVERIFY(m_log->GetErrorLog().contains("frmScope: PutSingleFinished - "));
  }

  void enterInASettingBoxResets() {
    auto w = Make();
    w->ProgramGetList(m_table);
    w->show();
    auto* box = Child<QLineEdit>(*w, "txtScopeNumberOfPoints");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w->StatusPanel(1), QString("Scope: Resetting"));
    QCOMPARE(w->Acquisition().NextState(), 4);
    QCOMPARE(box->selectedText(), box->text());
  }

  void aCaptureThatCannotBeWrittenIsShownButNotCached() {
    clsScriptedDialogService dialogs;
    auto w = Make();
    const QString folder = modMain::GetDataFolder();
    QVERIFY(!folder.isEmpty());
    const int32_t newest = w->NewestScopeFileIndex();
    const QString before = w->FileRing().FileName(newest);
    // A name of its own for each run: the test home outlives a run.
    const QString name = QStringLiteral("capro%1.sbf").arg(QDateTime::currentMSecsSinceEpoch());
    // A folder in the capture's place: the file cannot be written, even
    // for a test run by the superuser.
        QVERIFY(QDir(folder).mkpath(name));
    // A capture arrives: the page offers it, its bytes come, the tick stores.
    // The read goes to a port that was just free: it can start, and its own
    // end never comes, as the test hands the bytes over itself.
    quint16 closed = 0;
    {
      QTcpServer s;
      QVERIFY(s.listen(QHostAddress::LocalHost, 0));
      closed = s.serverPort();
    }
    w->Acquisition().setIpAddress("127.0.0.1");
    w->Acquisition().setHttpPort(closed);
    w->Acquisition().SetState(6, 0, 2);
    w->Acquisition().netScope_DownloadSuccess(
        ("<STATUS>Scope State Is: Download Captured Data:<BR><a href=" + name + ">x</a>").toLatin1());
    QCOMPARE(w->Acquisition().State(), 7);
    w->Acquisition().netScope_DownloadSuccess("not a real scope file");
    w->tmrScopeUpdate_Timer();
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY(dialogs.boxes[0].title.startsWith("Save To File Error"));
    QCOMPARE(w->Reader().FileName(), folder + name);
    QVERIFY(QFileInfo(folder + name).isDir());
    QDir(folder).rmdir(name);
    QCOMPARE(w->NewestScopeFileIndex(), newest);
    QCOMPARE(w->FileRing().FileName(newest), before);
    QCOMPARE(w->StatusPanel(1), QString("Scope: Completed"));
  }

  // A read the unit refuses or leaves silent, against the simulated unit:
  // the run ends with the failure in the status bar, Start enabled again,
  // and nothing is stored. A status page longer than its own small limit
  // fails the same way, long before the limit of a capture.
  void aFailedReadShowsItsFailure_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a capture too long") << "capture-flood-length" << "Scope: Download Failed"
                                        << "netDownload: AsyncReadComplete - 299: The reply announces 1073741824";
    QTest::newRow("a capture that stalls") << "capture-stall" << "Scope: Download Failed"
                                           << "netDownload: AsyncReadComplete - 4: Nothing arrived for 500 ms";
    QTest::newRow("a page without end") << "flood" << "Scope: Getting Status Failed"
                                        << "netDownload: AsyncReadComplete - 299: The reply is longer than the 65536";
    // A redirect is not followed, to a body without end or anywhere else.
    QTest::newRow("a redirected page") << "redirect" << "Scope: Getting Status Failed"
                                       << "netDownload: AsyncReadComplete - 5: HTTP 302: ";
    QTest::newRow("a redirected capture") << "capture-redirect" << "Scope: Download Failed"
                                          << "netDownload: AsyncReadComplete - 5: HTTP 302: ";
    // A capture offered under a name that cannot be taken is a failed read.
    QTest::newRow("a refused capture name") << "unsafe" << "Scope: Download Failed"
                                            << "netScope_DownloadSuccess - ../cap001.sbf";
    QTest::newRow("a capture name without end") << "no-gt" << "Scope: Download Failed"
                                                << "netScope_DownloadSuccess - No End of the Capture Name: cap001.sbf";
  }
  void aFailedReadShowsItsFailure() {
    QFETCH(QString, fault);
    QFETCH(QString, status);
    QFETCH(QString, logged);
    PeerProcess unit;
    QStringList panel1;
    auto w = PollingUnit(unit, fault, panel1);
    QVERIFY(w);
    w->NetScope()->setTimeoutMs(500);
    const int32_t newest = w->NewestScopeFileIndex();
    const QString before = w->FileRing().FileName(newest);
    w->ScopeUpdateTimer()->setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(panel1.contains(status), 60000);
    QVERIFY(RunEndedWith(*w, status, QRegularExpression::escape(logged)));
    QCOMPARE(w->NewestScopeFileIndex(), newest);
    QCOMPARE(w->FileRing().FileName(newest), before);
    QCOMPARE(panel1.contains("Scope: Downloading"), fault.startsWith("capture-"));
    QVERIFY(!panel1.contains("Scope: Completed"));
    const qint64 limit = fault.startsWith("capture-") ? clsScopeAcquisition::CaptureMaxBytes
                                                      : clsScopeAcquisition::StatusPageMaxBytes;
    QVERIFY(w->NetScope()->PeakBytesHeld() <= limit + netDownload::ReplyBufferBytes);
  }

  // On the test clock, a read the unit drips a byte at a time while the
  // clock moves 2 s with each byte: the status page fails at its deadline
  // of three time-outs (the 15th step), a capture at the end of the first
  // time-out period below its lowest rate (the 5th); until then the run
  // waits for the read, and afterwards nothing more is asked.
  void aDrippedReadFailsByItsLimits_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("logged");
    QTest::newRow("the status page") << "drip" << 6 << 15 << "Scope: Getting Status Failed"
                                     << "netDownload: AsyncReadComplete - 4: The read did not end within 30000 ms";
    QTest::newRow("a capture") << "capture-drip" << 7 << 5 << "Scope: Download Failed"
                               << "netDownload: AsyncReadComplete - 4: \\d+ bytes arrived in 10000 ms, below the "
                                  "8192 bytes a second";
  }
  void aDrippedReadFailsByItsLimits() {
    QFETCH(QString, fault);
    QFETCH(int, state);
    QFETCH(int, steps);
    QFETCH(QString, status);
    QFETCH(QString, logged);
    clsTestClock clock;
    PeerProcess unit;
    QStringList panel1;
    auto w = PollingUnit(unit, fault, panel1);
    QVERIFY(w);
    QCOMPARE(w->NetScope()->TimeoutMs(), netDownload::DefaultTimeoutMs);
    w->ScopeUpdateTimer()->setEnabled(true);
    clock.Advance(1);  // the tick asks for the page
    // A capture's page comes whole; its read starts at once.
    QTRY_COMPARE_WITH_TIMEOUT(w->Acquisition().State(), state, 20000);
    int step = 0;
    while (!panel1.contains(status)) {
      QVERIFY2(step < steps, qPrintable(panel1.join(" | ")));
      QCOMPARE(w->Acquisition().State(), state);
      const qint64 had = w->NetScope()->BytesReceived();
      QTRY_VERIFY_WITH_TIMEOUT(w->NetScope()->BytesReceived() > had, 20000);
      clock.Advance(2000);
      ++step;
    }
    QCOMPARE(step, steps);
    QVERIFY(RunEndedWith(*w, status, logged));
    QVERIFY(w->NetScope()->PendingReadName().isEmpty());
    clock.Advance(100);
    QCOMPARE(w->Acquisition().State(), 0);
    QVERIFY(w->NetScope()->PendingReadName().isEmpty());
  }

  void anUnsafeNameWritesNothing() {
    auto w = Make();
    const QString folder = modMain::GetDataFolder();
    const QString outside = QDir(folder).absoluteFilePath("../evil.sbf");
    QFile::remove(outside);
    w->Acquisition().SetState(6, 0, 2);
    w->Acquisition().netScope_DownloadSuccess(
        "<STATUS>Scope State Is: Download Captured Data:<BR><a href=../evil.sbf>x</a>");
    // The run ends with the failure on screen.
    QCOMPARE(w->Acquisition().State(), 0);
    QCOMPARE(w->StatusPanel(1), QString("Scope: Download Failed"));
    for (int i = 0; i < 5; ++i) w->tmrScopeUpdate_Timer();
    QVERIFY(!QFile::exists(outside));
    QVERIFY(m_log->GetErrorLog().contains("frmScope: netScope_DownloadSuccess - ../evil.sbf"));
  }
};

QTEST_MAIN(tst_frmScopePlotAcquisition)
#include "tst_frmScopePlotAcquisition.moc"
