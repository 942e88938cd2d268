// The terminal window with the real Arvelle work station against the
// simulated QCL unit, over a pty (the serial channel) and over loopback
// TCP: the station shown from the terminal connects, its lamps, values and
// fault box follow the state the test sets in the unit, the strip chart
// gets the items on its axes, a data log holds the 17 items of each reply
// (read back with Python's csv module), and activating the terminal window
// disconnects the station so no further "T" reaches the unit.
//
// The whole station in one run, over both transports: polls and commands,
// the advanced options unlocked by a key the unit accepts (a refused one
// first), the report tool, and the FPGA image download of an .mcs file
// that the unit records byte for byte, with its success and, by the unit's
// failure switch, its error verdict; no key reaches the debug log in clear.
// A picture of the unlocked station is kept under test-output/arvelle.
#include "arvelle/clsArvelleFpgaDownload.h"
#include "arvelle/clsArvellePoll.h"
#include "common/clsXTimer.h"
#include "protocols/clsQclHost.h"
#include "arvelle/clsArvelleStationWindow.h"
#include "arvelle/frmArvelleGenRep.h"
#include "arvelle/frmArvelleWorkStation.h"
#include "arvelle/modArvelleGenRep.h"
#include "charts/widgets/frmStripChart.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "datalog/widgets/frmDataLogging.h"
#include "downloads/clsSecretsFile.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "terminal/frmTerminal.h"
#include "tests/fakes/clsTerminalOptionsFake.h"
#include "tests/support/PasswordPrompt.h"
#include "tests/support/PeerProcess.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using modArvelleStatus::Lamp;
using modArvelleStatus::Value;

namespace {
constexpr int Ms = 15000;

// The simulated unit with its control connection.
struct Unit {
  PeerProcess peer;
  QTcpSocket control;
  QString where;  // "PTY <path>" or "PORT <n>"

  bool Start(const QString& transport, const QStringList& state, const QStringList& more = {}) {
    QStringList args{"--" + transport, "--arvelle", "--control-port", "0"};
    args << more;
    for (const QString& s : state) args << "--state" << s;
    where = peer.startPython(QStringLiteral("qcl_unit.py"), args);
    if (where.isEmpty()) return false;
    QProcess& p = peer.process();
    if (!p.canReadLine() && !p.waitForReadyRead(Ms)) return false;
    const QString line = QString::fromLatin1(p.readLine()).trimmed();
    if (!line.startsWith(QLatin1String("CONTROL "))) return false;
    control.connectToHost(QStringLiteral("127.0.0.1"), quint16(line.mid(8).toInt()));
    return control.waitForConnected(Ms);
  }
  QString Ask(const QString& request) {
    control.write((request + "\n").toLatin1());
    control.flush();
    while (!control.canReadLine())
      if (!control.waitForReadyRead(Ms)) return QStringLiteral("<no answer>");
    return QString::fromLatin1(control.readLine()).trimmed();
  }
  int Count(const QString& command) { return Ask("count " + command).toInt(); }
  // Every command received so far, in the order received.
  QStringList Commands() { return Ask("commands").split('|', Qt::SkipEmptyParts); }
};

// Dummy service keys of the simulated unit: the first is also the report
// tool's; the third is one the unit refuses.
const QString FirstKey = QStringLiteral("qzx");
const QString SecondKey = QStringLiteral("wvj");
const QString WrongKey = QStringLiteral("mno");

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small Intel-hex image with the configuration block the report tool
// looks for (at 0x000C0000), CR LF line ends: made by srec_cat when it is
// installed, else written here record by record.
QString MakeMcs(const QTemporaryDir& dir) {
  QByteArray data;
  for (int i = 0; i < 96; ++i) data.append(char((0x21 + i * 5) & 0xff));
  const QString bin = dir.filePath("image.bin");
  const QString mcs = dir.filePath("image.mcs");
  QFile b(bin);
  if (!b.open(QIODevice::WriteOnly)) return {};
  b.write(data);
  b.close();
  const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
  if (!srec.isEmpty()) {
    QProcess p;
    p.start(srec, {bin, "-binary", "-offset", "0x000C0000", "-o", mcs, "-intel", "-obs=16", "-line-termination=crlf"});
    if (p.waitForFinished(Ms) && p.exitCode() == 0) return mcs;
  }
  QByteArray text = ":02000004000CEE\r\n";
  for (int at = 0; at < data.size(); at += 16) {
    const QByteArray chunk = data.mid(at, 16);
    QByteArray rec;
    rec.append(char(chunk.size())).append(char(at >> 8)).append(char(at & 0xff)).append(char(0)).append(chunk);
    int sum = 0;
    for (char c : rec) sum += quint8(c);
    rec.append(char((0x100 - (sum & 0xff)) & 0xff));
    text += ":" + rec.toHex().toUpper() + "\r\n";
  }
  text += ":00000001FF\r\n";
  QFile m(mcs);
  if (!m.open(QIODevice::WriteOnly)) return {};
  m.write(text);
  return mcs;
}

// Each data row of a CSV data log as its fields, read by Python's csv module.
QJsonArray ReadCsvRows(const QString& path) {
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {"-c",
            "import csv, json, sys\n"
            "lines = open(sys.argv[1], newline='', encoding='latin-1').read().splitlines()\n"
            "start = lines.index('<DATA>') + 1\n"
            "print(json.dumps([r for r in csv.reader(lines[start:]) if r]))\n",
            path});
  if (!py.waitForFinished(Ms)) return {};
  return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
}
}  // namespace

class tst_ArvelleEndToEnd : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;
  std::unique_ptr<frmTerminal> m_w;

  frmArvelleWorkStation* Station() const {
    return m_w ? dynamic_cast<frmArvelleWorkStation*>(m_w->ArvelleStation()) : nullptr;
  }

  void LoadTerminal(const QString& commandLine) {
    clsTerminalNeighbours n;
    n.CreateArvelleWorkStation = [] { return std::make_unique<frmArvelleWorkStation>(); };
    n.CreateTerminalOptions = [] { return std::make_unique<clsTerminalOptionsFake>(); };
    m_w = std::make_unique<frmTerminal>(std::move(n));
    m_w->setCommandLine(commandLine);
    m_w->Form_Load();
  }

  // Shows the station from the terminal and waits until it is connected.
  bool ShowStation() {
    m_w->mnuWorkStationArvelle_Click();
    QWidget* win = Station()->Window();
    if (!QTest::qWaitForWindowExposed(win)) return false;
    if (!Station()->Connected()) {
      QApplication::setActiveWindow(win);
      // Whether the platform reports it active varies; being connected is what counts.
      (void)QTest::qWaitForWindowActive(win);
    }
    return QTest::qWaitFor([&] { return Station()->Connected(); }, Ms);
  }

  // Starts the simulated unit on a pty named as serial port `port`, loads
  // the terminal on it and shows the station, connected.
  bool StationOnPty(Unit& u, int port, const QStringList& state) {
    if (!u.Start("pty", state)) return false;
    modSerialDevices::SetDeviceOverride(port, u.where.mid(4));
    LoadTerminal(QStringLiteral("/TERMPORT=%1 /TERMBAUD=115200").arg(port));
    return ShowStation();
  }

  void FollowsTheUnit(Unit& u, const QString& portCaption) {
    frmArvelleWorkStation* st = Station();
    QVERIFY(st);
    QVERIFY(ShowStation());
    clsArvelleStationWindow* w = st->StationWindow();
    QVERIFY2(QTest::qWaitFor([&] { return w->ValueText(Value::Setpoint) == QLatin1String("150"); }, Ms),
             qPrintable(st->ErrorLog().GetErrorLog().right(3000)));
    QCOMPARE(w->LampColor(Lamp::RfOn), modArvelleStatus::LampGreen);
    QCOMPARE(w->FaultsText(), QString("No Faults"));
    QCOMPARE(w->ValueText(Value::Interface), QString("RS-232"));
    QVERIFY2(st->Window()->windowTitle().startsWith(portCaption), qPrintable(st->Window()->windowTitle()));
    QVERIFY(st->Window()->windowTitle().endsWith(" - Arvelle Work Station - Tessaline - Norvane Devices, Inc."));

    QCOMPARE(u.Ask("set rf=0 setpoint=300 fault=0000000000010001 forward=290 interface=000001 high=2500"),
             QString("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::Setpoint), QString("300"), Ms);
    QTRY_COMPARE_WITH_TIMEOUT(w->LampColor(Lamp::RfOn), modArvelleStatus::LampOff, Ms);
    QTRY_COMPARE_WITH_TIMEOUT(w->FaultsText(), QString("Overheat\r\nRapidlane Board Rebooted\r\n"), Ms);
    QCOMPARE(w->LampColor(Lamp::Fault), modArvelleStatus::LampYellow);
    QCOMPARE(w->ValueText(Value::Forward), QString("290"));
    QCOMPARE(w->ValueText(Value::Interface), QString("WQF"));
    QCOMPARE(w->ValueText(Value::PulseHighTime), QString("2.5"));

    // A reply the station cannot read shows "?" and the poll goes on.
    QCOMPARE(u.Ask("t-reply short"), QString("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::Setpoint), QString("?"), Ms);
    QVERIFY(st->ErrorLog().GetErrorLog().contains("frmArvelleWorkStation: UpdateT - Error: "));
    QCOMPARE(u.Ask("t-reply normal"), QString("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::Setpoint), QString("300"), Ms);

    // The strip chart's axes: the setpoint on axis 0, RF On on axis 4.
    frmStripChart* chart = st->StripChart();
    QTRY_VERIFY_WITH_TIMEOUT(chart->Model().Ring(0).Count() > 2, Ms);
    QVERIFY(chart->Model().Ring(4).Count() > 2);
  }

  void ActivatingTheTerminalDisconnects(Unit& u) {
    frmArvelleWorkStation* st = Station();
    QApplication::setActiveWindow(m_w.get());
    m_w->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return !st->Connected(); }, Ms));
    const int before = u.Count("T");
    // The last "T" may still be answered; after that none follows.
    QTest::qWait(400);
    const int settled = u.Count("T");
    QVERIFY(settled <= before + 1);
    QTest::qWait(400);
    QCOMPARE(u.Count("T"), settled);
    QCOMPARE(st->StationWindow()->ValueText(Value::Setpoint), QString());
  }

 private slots:
  void initTestCase() {
    QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3")));
    // The run on a real X server gets the sources' folder only.
    if (qEnvironmentVariableIsEmpty("TESSALINE_PEERS"))
      qputenv("TESSALINE_PEERS", (qEnvironmentVariable("TESSALINE_SOURCE_DIR") + "/tests/peers").toLocal8Bit());
  }
  void init() {
    for (const char* s : {"TerminalStartup", "DualPortSettings", "MsCommPortSettings", "ArvelleDataLogging",
                          "ArvelleStripChart"})
      modSettings::DeleteSetting(QString::fromLatin1(s));
    m_boxes = std::make_unique<clsScriptedDialogService>();
  }
  void cleanup() {
    if (m_w) {
      QSignalSpy unloaded(m_w.get(), &frmTerminal::UnloadFinished);
      m_w->mnuFileExit_Click();
      if (!m_w->Unloaded()) unloaded.wait(Ms);
    }
    m_w.reset();
    m_boxes.reset();
  }

  void overAPty() {
    Unit u;
    QVERIFY(u.Start("pty", {"rf=1", "setpoint=150"}));
    QVERIFY(u.where.startsWith("PTY "));
    modSerialDevices::SetDeviceOverride(4, u.where.mid(4));
    LoadTerminal(QStringLiteral("/TERMPORT=4 /TERMBAUD=115200"));
    QVERIFY2(m_w->PortSettings()->PortOpen(frmDualPortSettings::TerminalPortIndex),
             qPrintable(m_w->ErrorLogObj()->GetErrorLog()));
    FollowsTheUnit(u, QStringLiteral("Port 4 at 115200 - "));
    ActivatingTheTerminalDisconnects(u);
  }

  void overTcp() {
    Unit u;
    QVERIFY(u.Start("tcp", {"rf=1", "setpoint=150"}));
    QVERIFY(u.where.startsWith("PORT "));
    const QString port = u.where.mid(5);
    LoadTerminal(QStringLiteral("/TERMHOST=127.0.0.1:") + port);
    QVERIFY2(m_w->PortSettings()->PortOpen(frmDualPortSettings::TerminalPortIndex),
             qPrintable(m_w->ErrorLogObj()->GetErrorLog()));
    FollowsTheUnit(u, QStringLiteral("Port ") + port + QStringLiteral(" at 127.0.0.1 - "));
    ActivatingTheTerminalDisconnects(u);
  }

  // The children's port requests go up through the station to the
  // terminal window, which carries them out on the terminal port.
  void childPortRequestsReachTheTerminal() {
    Unit u;
    QVERIFY(StationOnPty(u, 6, {"rf=1", "setpoint=150"}));
    frmArvelleWorkStation* st = Station();
    frmDualPortSettings* ports = m_w->PortSettings();
    st->DataLogging()->Events()->Raise(ChildWindowEvent::ClosePort);
    QTRY_VERIFY_WITH_TIMEOUT(!ports->PortOpen(frmDualPortSettings::TerminalPortIndex), Ms);
    QVERIFY(!st->Connected());
    QCOMPARE(st->Window()->windowTitle(), QString("Arvelle Work Station - Tessaline - Norvane Devices, Inc."));
    QVERIFY(st->StationWindow()->Commands().isButtonEnabled("portopen"));
    QVERIFY(!st->StationWindow()->Commands().isButtonEnabled("portclose"));
    QCOMPARE(st->StripChart()->windowTitle(), QString("Arvelle Strip Chart - Tessaline - Norvane Devices, Inc."));
    st->StripChart()->Events().Raise(ChildWindowEvent::SetBaudRate, 57600);
    QCOMPARE(ports->BaudRate(frmDualPortSettings::TerminalPortIndex), 57600);
    st->StripChart()->Events().Raise(ChildWindowEvent::OpenPort);
    QTRY_VERIFY_WITH_TIMEOUT(ports->PortOpen(frmDualPortSettings::TerminalPortIndex), Ms);
    QCOMPARE(st->Window()->windowTitle(),
             QString("Port 6 at 57600 - Arvelle Work Station - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(st->StripChart()->windowTitle(),
             QString("Port 6 at 57600 - Arvelle Strip Chart - Tessaline - Norvane Devices, Inc."));
    QVERIFY(st->StationWindow()->Commands().isButtonEnabled("portclose"));
    m_w->hide();
    st->DataLogging()->Events()->Raise(ChildWindowEvent::ShowTerminal);
    QTRY_VERIFY_WITH_TIMEOUT(m_w->isVisible(), Ms);
  }

  // The terminal's activation timer can fire while a modal tool window of
  // the station is closing and no window is active: it then disconnects
  // the station. The station's return to the front hands the port back.
  void aModalToolLeavesTheStationPolling() {
    Unit u;
    QVERIFY(StationOnPty(u, 7, {"rf=0", "setpoint=0"}));
    frmArvelleWorkStation* st = Station();
    QTRY_VERIFY_WITH_TIMEOUT(st->Connected(), Ms);
    bool disconnectedWhileOpen = false;
    QTimer::singleShot(0, st, [&] {
      st->Disconnect();  // what the terminal's timer does with no window active
      disconnectedWhileOpen = !st->Connected();
      st->GenRep()->cmdClose_Click();
    });
    st->mnuToolsGenRep_Click();
    QVERIFY(disconnectedWhileOpen);
    QVERIFY(st->Connected());
    const int polls = u.Count("T");
    QVERIFY(QTest::qWaitFor([&] { return u.Count("T") > polls; }, Ms));

    // The same timer firing after the tool window has gone but before the
    // window system has made the station active again.
    QTimer::singleShot(0, st, [&] { st->GenRep()->cmdClose_Click(); });
    st->mnuToolsGenRep_Click();
    st->Disconnect();
    QTRY_VERIFY_WITH_TIMEOUT(st->Connected(), Ms);
    const int pollsAfter = u.Count("T");
    QVERIFY(QTest::qWaitFor([&] { return u.Count("T") > pollsAfter; }, Ms));
  }

  // Buttons and entries reach the unit as the exact commands, and the next
  // status reply shows what they changed.
  void controlsReachTheUnit() {
    Unit u;
    QVERIFY(StationOnPty(u, 7, {"rf=0", "setpoint=0"}));
    frmArvelleWorkStation* st = Station();
    clsArvelleStationWindow* w = st->StationWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::Setpoint), QString("0"), Ms);
    w->txtControlEntry[0]->setText("150");
    w->cmdControlSend[0]->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::Setpoint), QString("150"), Ms);
    w->cmdControlRfOn->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->LampColor(Lamp::RfOn), modArvelleStatus::LampGreen, Ms);
    w->cmdControlLevelingModeExternal->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::LevelingMode), QString("External"), Ms);
    w->txtControlEntry[2]->setText("2.5");
    QTest::keyClick(w->txtControlEntry[2], Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::PulseLowTime), QString("2"), Ms);
    w->cmdControlPulsingEnable->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->LampColor(Lamp::PulsingEnabled), modArvelleStatus::LampGreen, Ms);
    // A setpoint within the send delay after RF Off overwrites it, as any
    // newer command does: only the setpoint reaches the unit. RF Off on its
    // own then does.
    w->cmdControlRfOff->click();
    w->txtControlEntry[0]->setText("40");
    w->cmdControlStep[0][0]->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::Setpoint), QString("0"), Ms);
    QCOMPARE(w->LampColor(Lamp::RfOn), modArvelleStatus::LampGreen);
    w->cmdControlRfOff->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->LampColor(Lamp::RfOn), modArvelleStatus::LampOff, Ms);
    QStringList controls;
    for (const QString& c : u.Ask("commands").split(u'|'))
      if (c != QLatin1String("T")) controls << c;
    QCOMPARE(controls, QStringList({"P000150", "N", "G", "X000002", "U", "P000000", "F"}));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void aDataLogHoldsTheSeventeenItemsOfEachReply() {
    Unit u;
    QVERIFY(u.Start("pty", {"rf=1", "setpoint=150", "forward=140"}));
    modSerialDevices::SetDeviceOverride(5, u.where.mid(4));
    LoadTerminal(QStringLiteral("/TERMPORT=5 /TERMBAUD=115200"));
    frmArvelleWorkStation* st = Station();
    QTemporaryDir dir;
    frmDataLogging* logging = st->DataLogging();
    frmDataLoggingOptions& o = logging->Options();
    o.SelectFolder(dir.path());
    o.SelectFileNaming(0);
    o.SelectSamplingRate(0);
    o.SelectTriggerType(0);
    o.ApplyOptions(false);
    QVERIFY(ShowStation());
    QTRY_COMPARE_WITH_TIMEOUT(st->StationWindow()->ValueText(Value::Setpoint), QString("150"), Ms);
    QVERIFY(st->StationWindow()->Commands().ButtonClick("startlogging"));
    QTRY_COMPARE_WITH_TIMEOUT(logging->LoggingState(), dlLogging, Ms);
    QVERIFY(st->StationWindow()->StatusPanel(2).startsWith("Logging: "));
    const int start = u.Count("T");
    QVERIFY(QTest::qWaitFor([&] { return u.Count("T") >= start + 5; }, Ms));
    QVERIFY(st->StationWindow()->Commands().ButtonClick("stoplogging"));
    QTRY_COMPARE_WITH_TIMEOUT(logging->LoggingState(), dlStopped, Ms);
    const QStringList files = QDir(dir.path()).entryList({"*.csv"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QJsonArray rows = ReadCsvRows(dir.filePath(files.first()));
    QVERIFY2(rows.size() >= 4, qPrintable(QString::number(rows.size())));
    const QJsonArray header = rows.at(0).toArray();
    QStringList names;
    for (const auto& v : header) names << v.toString();
    const QStringList& items = st->Items().ItemDescriptions();
    for (const QString& d : items) QVERIFY2(names.contains(d), qPrintable(d + " in " + names.join(",")));
    const int setpoint = int(names.indexOf("Setpoint (W)"));
    const int vector = int(names.indexOf("Fault Vector"));
    const int leveling = int(names.indexOf("Power Leveling Mode"));
    for (int r = 1; r < rows.size(); ++r) {
      const QJsonArray row = rows.at(r).toArray();
      QCOMPARE(row.size(), header.size());
      QCOMPARE(row.at(setpoint).toString(), QString("150"));
      QCOMPARE(row.at(vector).toString(), QString("0000000000000000"));
      QCOMPARE(row.at(leveling).toString(), QString("Forward"));
    }
  }

  // One whole session with the station; over TCP the download's
  // flow-control question is answered OK (a TCP port has none to set).
  void theWholeStation_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("pty") << "pty";
    QTest::newRow("tcp") << "tcp";
  }
  void theWholeStation() {
    QFETCH(QString, transport);
    QTemporaryDir dir;
    const QString image = MakeMcs(dir);
    QVERIFY(!image.isEmpty());
    const QString record = dir.filePath("record.bin");
    clsSecretsFile secrets;
    QVERIFY(secrets.Save(modArvelleGenRep::SecretsSection, modArvelleGenRep::ServiceKeyName, FirstKey));
    QVERIFY(secrets.Save(modArvelleGenRep::SecretsSection, clsArvelleFpgaDownload::SecondServiceKeyName, SecondKey));
    Unit u;
    QVERIFY(u.Start(transport, {"rf=1", "setpoint=150"},
                    {"--key", FirstKey, "--second-key", SecondKey, "--fpga-record", record}));
    const bool pty = transport == QLatin1String("pty");
    if (pty) {
      modSerialDevices::SetDeviceOverride(9, u.where.mid(4));
      LoadTerminal(QStringLiteral("/TERMPORT=9 /TERMBAUD=115200"));
      // The download wants XOn/XOff on a serial port.
      m_w->PortSettings()->setFlowControl(frmDualPortSettings::TerminalPortIndex, frmDualPortSettings::FlowControlXOnXOff);
      if (!m_w->PortSettings()->PortOpen(frmDualPortSettings::TerminalPortIndex))
        m_w->PortSettings()->setPortOpen(frmDualPortSettings::TerminalPortIndex, true);
    } else {
      LoadTerminal(QStringLiteral("/TERMHOST=127.0.0.1:") + u.where.mid(5));
    }
    QVERIFY2(m_w->PortSettings()->PortOpen(frmDualPortSettings::TerminalPortIndex),
             qPrintable(m_w->ErrorLogObj()->GetErrorLog()));
    frmArvelleWorkStation* st = Station();
    QVERIFY(ShowStation());
    clsArvelleStationWindow* w = st->StationWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->ValueText(Value::Setpoint), QString("150"), Ms);
    w->cmdControlRfOff->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->LampColor(Lamp::RfOn), modArvelleStatus::LampOff, Ms);

    // A key the unit refuses shows nothing; the one it takes shows all.
    AnswerPasswordPrompt(WrongKey);
    st->mnuToolsShowAdvancedOptions_Click();
    QTRY_COMPARE_WITH_TIMEOUT(u.Count("k" + WrongKey), 1, Ms);
    const int afterRefusal = u.Count("T");
    QTRY_VERIFY_WITH_TIMEOUT(u.Count("T") > afterRefusal + 1, Ms);
    QVERIFY(!st->AdvancedOptionsShown());
    AnswerPasswordPrompt(FirstKey);
    st->mnuToolsShowAdvancedOptions_Click();
    QTRY_VERIFY_WITH_TIMEOUT(st->AdvancedOptionsShown(), Ms);
    QVERIFY(w->Commands().isButtonVisible(frmArvelleWorkStation::GenRepButtonPosition));

    // The report tool, with no poll while it is open. The unit's log of
    // what it received shows the order on the link: a poll the station
    // sent just before the tool opened may still be on its way then (on a
    // busy machine it arrives late), but it arrives before the tool's
    // first command; none may follow that command.
    m_boxes->fileAnswers << image;
    QString report;
    QStringList whileOpen;
    QTimer::singleShot(0, st, [&] {
      frmArvelleGenRep* g = st->GenRep();
      const qsizetype before = u.Commands().size();
      g->txtUnitSerialNumber->setText("SN 0007");
      g->cmdRunGenRep_Click();
      report = g->txtGenRepReport->toPlainText();
      whileOpen = u.Commands().mid(before);
      g->cmdClose_Click();
    });
    QVERIFY(w->Commands().ButtonClick("genrep"));
    QVERIFY2(report.contains("Gen Rep Result: "), qPrintable(report + st->ErrorLog().GetErrorLog().right(2000)));
    const qsizetype firstOwn =
        std::find_if(whileOpen.cbegin(), whileOpen.cend(), [](const QString& c) { return c != QLatin1String("T"); }) -
        whileOpen.cbegin();
    QVERIFY2(firstOwn < whileOpen.size(), qPrintable(whileOpen.join('|')));
    QVERIFY2(firstOwn <= 1, qPrintable(QStringLiteral("more than the one poll on its way: ") + whileOpen.join('|')));
    QVERIFY2(!whileOpen.mid(firstOwn).contains(QStringLiteral("T")),
             qPrintable(QStringLiteral("a poll while the tool was open: ") + whileOpen.join('|')));
    QCOMPARE(u.Count("K" + FirstKey.toUpper()), 1);
    QCOMPARE(u.Count("R"), 1);
    const int afterReport = u.Count("T");
    QVERIFY2(QTest::qWaitFor([&] { return u.Count("T") > afterReport; }, Ms),
             qPrintable(QStringLiteral("connected %1 poll %2 busy %3 ").arg(st->Connected()).arg(st->Poll().ReceiveLoopTimer().Enabled()).arg(st->QclHost().Busy()) + u.Ask("commands").right(200) + st->ErrorLog().GetErrorLog().right(1500)));

    // The download: the unit records exactly the file, and says so.
    const QByteArray file = ReadAll(image);
    QVERIFY(file.endsWith(":00000001FF\r\n"));
    if (!pty) m_boxes->boxAnswers << IDialogService::Result::Ok;
    m_boxes->boxes.clear();
    m_boxes->fileAnswers << image;
    QVERIFY(w->Commands().Run("mnuToolsDownloadFpgaSoftware"));
    QStringList titles;
    for (const auto& b : m_boxes->boxes) titles << b.title;
    QStringList want{"Download FPGA Software Success - Tessaline"};
    if (!pty) want.prepend("Invalid Port Flow Control Setting - Tessaline");
    QCOMPARE(titles, want);
    QCOMPARE(ReadAll(record), file);
    QCOMPARE(u.Count("DY"), 1);
    const int afterDownload = u.Count("T");
    QTRY_VERIFY_WITH_TIMEOUT(u.Count("T") > afterDownload, Ms);

    // By the unit's failure switch: the error box and no recovery line.
    QCOMPARE(u.Ask("fpga-fail 20"), QString("OK"));
    if (!pty) m_boxes->boxAnswers << IDialogService::Result::Ok;
    m_boxes->boxes.clear();
    m_boxes->fileAnswers << image;
    st->mnuToolsDownloadFpgaSoftware_Click();
    QVERIFY(!m_boxes->boxes.isEmpty());
    QCOMPARE(m_boxes->boxes.last().title, QString("Download FPGA Software Error - Tessaline"));
    QVERIFY2(m_boxes->boxes.last().text.contains("error code: 32 - "), qPrintable(m_boxes->boxes.last().text));
    QCOMPARE(ReadAll(record), file + file);
    const int afterFailure = u.Count("T");
    QTRY_VERIFY_WITH_TIMEOUT(u.Count("T") > afterFailure, Ms);

    // The debug log as its window shows it: no key in clear.
    m_w->ErrorLogObj()->PrintMessageBoxErrorLog();
    QString shown;
    for (QWidget* tl : QApplication::topLevelWidgets())
      if (tl->isVisible())
        for (QPlainTextEdit* e : tl->findChildren<QPlainTextEdit*>())
          if (e->toPlainText().contains("clsQclHost")) shown = e->toPlainText();
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.contains("k****"));
    for (const QString& k : {FirstKey, SecondKey, WrongKey, FirstKey.toUpper()})
      QVERIFY2(!shown.contains(k), qPrintable(k));
  }

  // The connected station with its advanced options shown.
  void screenshotOfTheUnlockedStation() {
    Unit u;
    QVERIFY(u.Start("pty", {"rf=1", "setpoint=150", "forward=148", "output=612"}, {"--key", FirstKey}));
    modSerialDevices::SetDeviceOverride(10, u.where.mid(4));
    LoadTerminal(QStringLiteral("/TERMPORT=10 /TERMBAUD=115200"));
    frmArvelleWorkStation* st = Station();
    QVERIFY(ShowStation());
    QTRY_COMPARE_WITH_TIMEOUT(st->StationWindow()->ValueText(Value::ControllerOutput), QString("612"), Ms);
    AnswerPasswordPrompt(FirstKey);
    st->mnuToolsShowAdvancedOptions_Click();
    QTRY_VERIFY_WITH_TIMEOUT(st->AdvancedOptionsShown(), Ms);
    QTest::qWait(200);
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath()) + QStringLiteral("/arvelle");
    QVERIFY(QDir().mkpath(out));
    const QImage shot = st->Window()->grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save(out + QStringLiteral("/arvelle_station_advanced.png")));
  }
};

QTEST_MAIN(tst_ArvelleEndToEnd)
#include "tst_ArvelleEndToEnd.moc"
