// The two-port model: records, persistence, the commit's event order, the
// shared VEXA port and the open and close actions, against real peers
// (a pseudo-terminal and loopback listeners).
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modSettings.h"
#include "io/clsEventLoopWait.h"
#include "io/clsMsCommPort.h"
#include "io/clsTcpClientPort.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "tests/io/ChannelTestSupport.h"
#include "tests/support/PtyPair.h"

#include <QFile>
#include <QTcpServer>
#include <QtTest>

using M = frmDualPortSettings;

namespace {
// The settings section that holds the keys of both ports; a key ends in 0 for the terminal port
// and in 1 for the VEXA port.
const QString S = QStringLiteral("DualPortSettings");

// Copies the section into a map, so one comparison catches changed values as well as added or
// missing keys.
QMap<QString, QString> Store() {
  QMap<QString, QString> m;
  for (const QString& k : modSettings::Keys(S)) m[k] = modSettings::GetSetting(S, k);
  return m;
}
}  // namespace

// The settings and the host list file lie outside the Fixture and outlive it. init() therefore
// wipes them before each test, and a test stores what it needs before it calls Load().
class tst_frmDualPortSettings : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;
  // Stands in for the wait during a TCP connect. A test sets its duringWait hook to decide what
  // happens while the connect is pending.
  std::unique_ptr<ScriptedConnectWait> m_waits;

  // Load() is left to the test, so that settings can be stored and a recorder attached first.
  struct Fixture {
    PtyPair pty;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    M model;
    Fixture() {
      pty.holdSlaveOpen();
      // Numbers 1 and 3 lead to the same pseudo-terminal. 1 is the default port number and 3 is
      // the one tests pick when they need a different number that still opens.
      modSerialDevices::SetDeviceOverride(1, pty.slavePath());
      modSerialDevices::SetDeviceOverride(3, pty.slavePath());
      model.setErrorLogObj(log);
    }
  };

 private slots:
  void init() {
    modSettings::DeleteSetting(S);
    modSettings::DeleteSetting("MsCommPortSettings");
    QFile::remove(modMain::DataFilePath("IpList.txt"));
    // A new service for each test, so the recorded boxes count from zero.
    m_boxes = std::make_unique<clsScriptedDialogService>();
    m_waits = std::make_unique<ScriptedConnectWait>();
  }
  void cleanup() {
    // Released here, so the next init() builds its replacement with no older one still alive.
    m_boxes.reset();
    m_waits.reset();
  }

  void emptyStoreDefaults() {
    Fixture f;
    // Attached before Load(), because the start-up signals are raised inside it.
    ModelRecorder rec(&f.model);
    f.model.Load();
    // The TCP channels taking their stored port are relayed, then come the
    // six start-up signals.
    QCOMPARE(rec.events, QStringList({"TerminalPortSettingsChanged", "VexaPortSettingsChanged", "TerminalPortClosed",
                                      "TerminalPortTypeChanged", "TerminalPortSettingsChanged", "VexaPortClosed",
                                      "VexaPortTypeChanged", "VexaPortSettingsChanged"}));
    for (int p = 0; p < 2; ++p) {
      const M::PortRecord& a = f.model.Applied(p);
      QCOMPARE(a.PortType, 0);
      QCOMPARE(a.SerialPortNumber, 1);
      QCOMPARE(a.BaudRate, 115200);
      QCOMPARE(a.Parity, 0);
      QCOMPARE(a.DataBits, 8);
      QCOMPARE(a.StopBits, 0);
      QCOMPARE(a.FlowControl, 0);
      QCOMPARE(a.TcpPortNumber, 11235);
      QCOMPARE(a.RemoteHost, QString());
      QVERIFY(!f.model.PortOpen(p));
      QCOMPARE(f.model.ShortPortStatusString(p), QString("Closed"));
      // The edited record keeps the TCP port as text, so that unusable input can be held until it
      // is applied; the applied record holds a number.
      QCOMPARE(f.model.Edited(p).TcpPortText, QString("11235"));
    }
    QCOMPARE(f.model.PortStatusString(0), QString("Terminal Port Closed"));
    QCOMPARE(f.model.PortStatusString(1), QString("VEXA Port Closed"));
    // The cast gives both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(f.model.TerminalIOChannelObj(), static_cast<IIOChannel*>(f.model.SerialChannel(0)));
    QCOMPARE(f.model.VexaIOChannelObj(), static_cast<IIOChannel*>(f.model.SerialChannel(1)));
    QCOMPARE(f.model.SerialChannel(0)->Settings(), QString("115200,0,8,0,0"));
    QCOMPARE(f.model.TcpChannel(1)->Port(), 11235);
    QVERIFY(!f.model.ApplyEnabled());
    // init() removed the host list file, and loading without it leaves one log entry.
    QCOMPARE(LogCount(f.log, "frmDualPortSettings: LoadIpList - "), 1);
  }

  void sharedVexaPortResolvesToTheTerminalPort() {
    // Type 2 on the VEXA port means that it shares the terminal port and has no channel of its own
    // in use.
    modSettings::SaveSetting(S, "PortType1", "2");
    modSettings::SaveSetting(S, "CommPortNumber0", "3");
    modSettings::SaveSetting(S, "CommBaudRate0", "9600");
    modSettings::SaveSetting(S, "CommPortNumber1", "7");
    Fixture f;
    f.model.Load();
    // VexaPortType() returns the stored choice, while PortType(1) looks through the sharing and
    // returns the terminal port's type, here 0 for serial.
    QCOMPARE(f.model.VexaPortType(), 2);
    QCOMPARE(f.model.PortType(1), 0);
    QVERIFY(f.model.VexaIOIsTerminalIO());
    QCOMPARE(f.model.VexaIOChannelObj(), f.model.TerminalIOChannelObj());
    // The VEXA port's own stored number is 7, but while it shares, the getters answer with the
    // terminal port's 3 and 9600.
    QCOMPARE(f.model.SerialPortNumber(1), 3);
    QCOMPARE(f.model.BaudRate(1), 9600);
    ModelRecorder rec(&f.model);
    f.model.setPortOpen(1, true);  // acts on the terminal port
    QVERIFY2(f.model.PortOpen(0), qPrintable(f.log->GetErrorLog()));
    QVERIFY(f.model.PortOpen(1));
    QCOMPARE(rec.events, QStringList({"TerminalPortOpened", "VexaPortOpened"}));
    QCOMPARE(f.model.ShortPortStatusString(1), QString("Port 3 at 9600"));
    QCOMPARE(f.model.PortStatusString(0), QString("Terminal Port Opened on 3 at 9600"));
    QCOMPARE(f.model.PortStatusString(1), QString("VEXA Port Opened on 3 at 9600"));
    // The terminal's bytes are not relayed, shared or not.
    QVERIFY(f.pty.write("abc"));
    QTRY_COMPARE(f.model.SerialChannel(0)->BytesBuffered(), 3);
    rec.events.clear();
    f.model.setPortOpen(1, false);
    // The twin follows each terminal event directly, so the order is closing, closing, closed,
    // closed and not one port after the other.
    QCOMPARE(rec.events, QStringList({"TerminalPortClosing", "VexaPortClosing", "TerminalPortClosed", "VexaPortClosed"}));
  }

  // While the VEXA port shares, each terminal-port event has its twin,
  // type and settings changes too.
  void sharedPortTwinsTypeAndSettingsEvents() {
    modSettings::SaveSetting(S, "PortType1", "2");
    Fixture f;
    f.model.Load();
    f.model.setPortOpen(0, true);
    QVERIFY(f.model.PortOpen(0));
    ModelRecorder rec(&f.model);
    // The open port has to close before new settings apply, so the closing pairs come first and
    // the settings pair last.
    f.model.setBaudRate(1, 9600);  // acts on the terminal port
    QCOMPARE(rec.events, QStringList({"TerminalPortClosing", "VexaPortClosing", "TerminalPortClosed", "VexaPortClosed",
                                      "TerminalPortSettingsChanged", "VexaPortSettingsChanged"}));
    QCOMPARE(f.model.BaudRate(0), 9600);
    QCOMPARE(modSettings::GetSetting(S, "CommBaudRate0"), QString("9600"));
    // The change is stored under the terminal port's key. The VEXA port's own baud rate stays as
    // it was, ready for when sharing ends.
    QCOMPARE(modSettings::GetSetting(S, "CommBaudRate1"), QString("115200"));
    rec.events.clear();
    // The baud change has already closed the port, so this time no closing events come first.
    f.model.setPortType(0, 1);
    QCOMPARE(rec.events, QStringList({"TerminalPortTypeChanged", "VexaPortTypeChanged"}));
    // The resolved type follows the terminal port to TCP, and the stored choice remains 2. The
    // shared channel is now the terminal port's TCP channel.
    QCOMPARE(f.model.PortType(1), 1);
    QCOMPARE(f.model.VexaPortType(), 2);
    QCOMPARE(f.model.VexaIOChannelObj(), static_cast<IIOChannel*>(f.model.TcpChannel(0)));
  }

  void serialToSharedWithTheTerminalPortOpen() {
    Fixture f;
    f.model.Load();
    f.model.setPortOpen(0, true);
    QVERIFY(f.model.PortOpen(0));
    ModelRecorder rec(&f.model);
    // Choosing to share closes the terminal port although its own settings do not change.
    f.model.setPortType(1, 2);
    // The closing events have no VEXA twin, because the port closes before the new type takes
    // effect.
    QCOMPARE(rec.events, QStringList({"TerminalPortClosing", "TerminalPortClosed", "VexaPortTypeChanged"}));
    QVERIFY(!f.model.PortOpen(0));
    QCOMPARE(modSettings::GetSetting(S, "PortType1"), QString("2"));
  }

  void sharedToSerialWithTheTerminalPortOpen() {
    modSettings::SaveSetting(S, "PortType1", "2");
    modSettings::SaveSetting(S, "CommPortNumber1", "5");
    Fixture f;
    f.model.Load();
    f.model.setPortOpen(0, true);
    QVERIFY(f.model.PortOpen(0));
    ModelRecorder rec(&f.model);
    f.model.setPortType(1, 0);
    // The reverse of the case above: the port closes while sharing still holds, so the twins are
    // raised, and the type change comes last.
    QCOMPARE(rec.events, QStringList({"TerminalPortClosing", "VexaPortClosing", "TerminalPortClosed", "VexaPortClosed",
                                      "VexaPortTypeChanged"}));
    // The VEXA port's own number 5 was kept through the sharing and is what its serial channel
    // uses now.
    QCOMPARE(f.model.SerialChannel(1)->Port(), 5);
    QCOMPARE(f.model.VexaIOChannelObj(), static_cast<IIOChannel*>(f.model.SerialChannel(1)));
  }

  void baudChangeClosesTheOpenPort() {
    Fixture f;
    f.model.Load();
    f.model.setPortOpen(0, true);
    QVERIFY(f.model.PortOpen(0));
    ModelRecorder rec(&f.model);
    // The setter commits at once: it closes the port, reconfigures the channel and stores the
    // value. The port stays closed until someone opens it.
    f.model.setBaudRate(0, 9600);
    QCOMPARE(rec.events, QStringList({"TerminalPortClosing", "TerminalPortClosed", "TerminalPortSettingsChanged"}));
    QVERIFY(!f.model.PortOpen(0));
    QCOMPARE(f.model.SerialChannel(0)->Settings(), QString("9600,0,8,0,0"));
    QCOMPARE(modSettings::GetSetting(S, "CommBaudRate0"), QString("9600"));
    QCOMPARE(f.model.PortStatusString(0), QString("Terminal Port Closed"));
  }

  void changingNumberAndSettingsGivesTwoSettingsRelays() {
    Fixture f;
    f.model.Load();
    f.model.setPortOpen(0, true);
    ModelRecorder rec(&f.model);
    // Edits are made on a copy and handed back with setEdited(). Nothing reaches the channel
    // before ApplySettings().
    M::EditedRecord e = f.model.Edited(0);
    e.SerialPortNumber = 3;
    e.Parity = 2;
    f.model.setEdited(0, e);
    QVERIFY(f.model.ApplySettings(false));
    // The port number and the line settings reach the channel as two changes, each with its own
    // signal. The first one finds the port open and closes it, so there is a single closing pair.
    QCOMPARE(rec.events, QStringList({"TerminalPortClosing", "TerminalPortClosed", "TerminalPortSettingsChanged",
                                      "TerminalPortSettingsChanged"}));
  }

  // The first column is the stored type of port 0, 0 for serial and 1 for TCP; the second selects
  // the setter call in the switch below.
  void refusedSetters_data() {
    QTest::addColumn<int>("tcpPort0");
    QTest::addColumn<int>("action");
    QTest::newRow("number on a TCP port") << 1 << 0;
    QTest::newRow("host on a serial port") << 0 << 1;
    QTest::newRow("baud not in the list") << 0 << 2;
    QTest::newRow("number not in the list") << 0 << 3;
    // Type 2 is a valid choice for the VEXA port alone; the terminal port has nothing to share.
    QTest::newRow("type 2 on the terminal port") << 0 << 4;
    QTest::newRow("type 3 on the VEXA port") << 0 << 5;
    QTest::newRow("flow on a TCP port") << 1 << 6;
    QTest::newRow("baud on a TCP port") << 1 << 7;
  }
  void refusedSetters() {
    QFETCH(int, tcpPort0);
    QFETCH(int, action);
    modSettings::SaveSetting(S, "PortType0", QString::number(tcpPort0));
    Fixture f;
    f.model.Load();
    // Taken after Load(), so that the comparison covers the setter call and nothing that loading
    // may do.
    const auto before = Store();
    ModelRecorder rec(&f.model);
    switch (action) {
      case 0: f.model.setSerialPortNumber(0, 4); break;
      case 1: f.model.TcpIpHost(0, "127.0.0.1", 2000); break;
      case 2: f.model.setBaudRate(0, 14400); break;
      case 3: f.model.setSerialPortNumber(0, 17); break;
      case 4: f.model.setPortType(0, 2); break;
      case 5: f.model.setPortType(1, 3); break;
      case 6: f.model.setFlowControl(0, 1); break;
      case 7: f.model.setBaudRate(0, 9600); break;
    }
    // A refused setter is silent: no event, no change in the store and no box. Callers have to
    // read the value back to find out.
    QVERIFY(rec.events.isEmpty());
    QCOMPARE(Store(), before);
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void flowControlOutsideTheCodesBecomesNone() {
    Fixture f;
    f.model.Load();
    // Moves to 1 first, so that the fall back to 0 is a visible change.
    f.model.setFlowControl(0, 1);
    QCOMPARE(f.model.FlowControl(0), 1);
    QCOMPARE(f.model.SerialChannel(0)->Handshaking(), 1);
    // Unlike a baud rate outside the list, which is ignored, an unknown flow code is replaced by 0
    // and stored.
    f.model.setFlowControl(0, 7);
    QCOMPARE(f.model.FlowControl(0), 0);
    QCOMPARE(modSettings::GetSetting(S, "CommFlowControl0"), QString("0"));
  }

  void badTcpPortTextIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString notNumeric = "TCP Port Number Is Not Numeric - Tessaline";
    const QString range = "TCP Port Number Is Out Of Range - Tessaline";
    QTest::newRow("letter") << "112a5" << notNumeric;
    QTest::newRow("empty") << "" << notNumeric;
    QTest::newRow("too large") << "70000" << range;
    QTest::newRow("zero") << "0" << range;
    QTest::newRow("negative") << "-1" << range;
    // 1e3 and 80.5 pass as numeric, so they get past the first check and are refused with the
    // range title, even though 1e3 equals 1000. An accepted port has to be a whole number in plain
    // digits.
    QTest::newRow("exponent") << "1e3" << range;
    QTest::newRow("fraction") << "80.5" << range;
  }
  void badTcpPortTextIsRefused() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    modSettings::SaveSetting(S, "PortType0", "1");
    Fixture f;
    f.model.Load();
    const auto before = Store();
    QSignalSpy focus(&f.model, &M::FocusTcpPortBox);
    M::EditedRecord e = f.model.Edited(0);
    // The text is the one fault in this edit. The host is valid, so the checks below can show that
    // it is not recorded either.
    e.TcpPortText = text;
    e.RemoteHost = "127.0.0.1";
    f.model.setEdited(0, e);
    // The argument asks for quiet: the result is still false, but neither the box nor the focus
    // signal appears.
    QVERIFY(!f.model.ApplySettings(true));  // quietly: no box
    QVERIFY(m_boxes->boxes.isEmpty());
    QVERIFY(!f.model.ApplySettings(false));
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, title);
    QCOMPARE(m_boxes->boxes[0].icon, IDialogService::Icon::Warning);
    if (title.contains("Numeric"))
      QCOMPARE(m_boxes->boxes[0].text,
               QString("The TCP port number is not a numeric value.  The TCP port number must be a number to open the "
                       "port.  Please enter a new port number."));
    // One signal for two refusals, since the quiet attempt raised none. Its argument is the index
    // of the port whose text was refused.
    QCOMPARE(focus.size(), 1);
    QCOMPARE(focus[0][0].toInt(), 0);
    QCOMPARE(Store(), before);
    QCOMPARE(f.model.Applied(0).TcpPortNumber, 11235);
    // The refused edit stays pending, so the user can correct it and apply again.
    QVERIFY(f.model.ApplyEnabled());
    QVERIFY(f.model.IpList().isEmpty());  // nothing recorded either
    // The setter never uses such a number.
    f.model.TcpIpHost(0, "127.0.0.1", 70000);
    // The setter drops 70000 outright and the applied port remains 11235.
    QCOMPARE(f.model.Applied(0).TcpPortNumber, 11235);
  }

  void aRefusedSecondPortLeavesTheFirstUntouched() {
    modSettings::SaveSetting(S, "PortType0", "1");
    modSettings::SaveSetting(S, "PortType1", "1");
    Fixture f;
    f.model.Load();
    ModelRecorder rec(&f.model);
    M::EditedRecord e0 = f.model.Edited(0), e1 = f.model.Edited(1);
    e0.RemoteHost = "unit-a";
    e0.TcpPortText = "2000";
    // Above 65535, so the second port is refused while the first one's edit is valid.
    e1.TcpPortText = "99999";
    f.model.setEdited(0, e0);
    f.model.setEdited(1, e1);
    // Both ports are checked before either is committed. With a check and commit per port, unit-a
    // and 2000 would already be in use by the time 99999 is refused.
    QVERIFY(!f.model.ApplySettings(true));
    QCOMPARE(f.model.Applied(0).RemoteHost, QString());
    QCOMPARE(f.model.Applied(0).TcpPortNumber, 11235);
    QCOMPARE(f.model.TcpChannel(0)->Port(), 11235);
    QVERIFY(f.model.IpList().isEmpty());
    QVERIFY(rec.events.isEmpty());
    // The store began empty, so the missing key shows that neither Load() nor the refused commit
    // wrote it.
    QVERIFY(!modSettings::Keys(S).contains("TcpRemoteHostIp0"));
  }

  void applyWithoutChangeSavesEighteenKeysQuietly() {
    Fixture f;
    f.model.Load();
    ModelRecorder rec(&f.model);
    // Applying writes the full set even if nothing was edited: nine values for each of two ports
    // make 18 keys. No channel changes, so no event is raised.
    QVERIFY(f.model.ApplySettings(false));
    QVERIFY(rec.events.isEmpty());
    const auto st = Store();
    QCOMPARE(st.size(), 18);
    QCOMPARE(st.value("PortType0"), QString("0"));
    QCOMPARE(st.value("CommBaudRate1"), QString("115200"));
    QCOMPARE(st.value("TcpPortNumber1"), QString("11235"));
    QCOMPARE(st.value("TcpRemoteHostIp0"), QString(""));
  }

  void allEighteenKeysRoundTrip() {
    // Nearly every value differs from its default, so a key that is skipped or read from the wrong
    // port shows up.
    const QMap<QString, QString> stored{
        {"PortType0", "1"},        {"CommPortNumber0", "4"}, {"CommBaudRate0", "57600"}, {"CommParity0", "3"},
        {"CommDataBits0", "7"},    {"CommStopBits0", "2"},   {"CommFlowControl0", "2"},  {"TcpPortNumber0", "2101"},
        {"TcpRemoteHostIp0", "Unit-7.local"},                {"PortType1", "2"},         {"CommPortNumber1", "16"},
        {"CommBaudRate1", "300"},  {"CommParity1", "1"},     {"CommDataBits1", "5"},     {"CommStopBits1", "1"},
        {"CommFlowControl1", "1"}, {"TcpPortNumber1", "65535"}, {"TcpRemoteHostIp1", "127.0.0.2"}};
    for (auto it = stored.begin(); it != stored.end(); ++it) modSettings::SaveSetting(S, it.key(), it.value());
    Fixture f;
    f.model.Load();
    const M::PortRecord& a0 = f.model.Applied(0);
    QCOMPARE(a0.PortType, 1);
    QCOMPARE(a0.SerialPortNumber, 4);
    QCOMPARE(a0.BaudRate, 57600);
    QCOMPARE(a0.Parity, 3);
    QCOMPARE(a0.DataBits, 7);
    QCOMPARE(a0.StopBits, 2);
    QCOMPARE(a0.FlowControl, 2);
    QCOMPARE(a0.TcpPortNumber, 2101);
    QCOMPARE(a0.RemoteHost, QString("Unit-7.local"));
    QCOMPARE(f.model.Applied(1).TcpPortNumber, 65535);
    QCOMPARE(f.model.TcpChannel(0)->RemoteHost(), QString("Unit-7.local"));
    // The VEXA port shares here, yet its own serial channel is still set up from its own stored
    // values.
    QCOMPARE(f.model.SerialChannel(1)->Settings(), QString("300,1,5,1,1"));
    // Empties the section, so that the comparison below sees what ApplySettings() writes from the
    // model and not the entries stored above.
    modSettings::DeleteSetting(S);
    QVERIFY(f.model.ApplySettings(false));
    QCOMPARE(Store(), stored);
  }

  void storedValuesOutsideTheListsBecomeDefaults() {
    // Each bad value falls back on its own: type 2 does not exist for the terminal port, 14400 is
    // not in the baud list, x is not a number and 99999 is above the port range.
    modSettings::SaveSetting(S, "PortType0", "2");
    modSettings::SaveSetting(S, "CommBaudRate0", "14400");
    modSettings::SaveSetting(S, "CommPortNumber0", "x");
    modSettings::SaveSetting(S, "TcpPortNumber0", "99999");
    Fixture f;
    f.model.Load();
    QCOMPARE(f.model.Applied(0).PortType, 0);
    QCOMPARE(f.model.Applied(0).BaudRate, 115200);
    QCOMPARE(f.model.Applied(0).SerialPortNumber, 1);
    QCOMPARE(f.model.Applied(0).TcpPortNumber, 11235);
  }

  void tcpStatusTextsAndVexaDataRelay() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    modSettings::SaveSetting(S, "PortType1", "1");
    modSettings::SaveSetting(S, "TcpRemoteHostIp1", "127.0.0.1");
    // The listener's port is chosen by the system, so it has to be stored before Load() reads it.
    modSettings::SaveSetting(S, "TcpPortNumber1", QString::number(server.serverPort()));
    Fixture f;
    f.model.Load();
    ModelRecorder rec(&f.model);
    f.model.setPortOpen(1, true);
    QVERIFY(f.model.PortOpen(1));
    QCOMPARE(rec.events, QStringList{"VexaPortOpened"});
    const QString n = QString::number(server.serverPort());
    // A TCP status names the port and then the host, where a serial status names the port and then
    // the baud rate.
    QCOMPARE(f.model.PortStatusString(1), "VEXA Port Opened on " + n + " at 127.0.0.1");
    QCOMPARE(f.model.ShortPortStatusString(1), "Port " + n + " at 127.0.0.1");
    QVERIFY(!f.model.OpenPortEnabled(1));
    QVERIFY(f.model.ClosePortEnabled(1));
    // The accept needs the event loop; before that nextPendingConnection() would return null.
    QTRY_VERIFY(server.hasPendingConnections());
    server.nextPendingConnection()->write("x");
    // Looks for the event anywhere in the list, since the opening event is recorded ahead of it.
    QTRY_VERIFY(rec.events.contains("VexaTcpClientDataAvailable"));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void vexaSerialDataIsRelayed() {
    // Number 3 leads to the pseudo-terminal, so bytes written at its other end arrive on the VEXA
    // serial channel.
    modSettings::SaveSetting(S, "CommPortNumber1", "3");
    Fixture f;
    f.model.Load();
    ModelRecorder rec(&f.model);
    f.model.setPortOpen(1, true);
    QVERIFY(f.model.PortOpen(1));
    QVERIFY(f.pty.write("v"));
    // Serial and TCP arrivals on the VEXA port have separate signals; the terminal port's bytes
    // are not relayed at all.
    QTRY_VERIFY(rec.events.contains("VexaCommPortDataAvailable"));
  }

  // The first column picks how the connect ends, the second the number of error boxes expected.
  // Endings the user chose give none, failures give one.
  void connectEndings_data() {
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("boxes");
    QTest::newRow("cancel") << 0 << 0;
    QTest::newRow("time-out") << 1 << 1;
    QTest::newRow("user closes during the wait") << 2 << 0;
    QTest::newRow("refused") << 3 << 1;
  }
  void connectEndings() {
    QFETCH(int, ending);
    QFETCH(int, boxes);
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    // Declared before the Fixture, so it outlives the model that runs on its time.
    clsTestClock clock;
    // The lambda's server is destroyed when it returns, which leaves a number nobody listens on,
    // and the connect is refused. The other endings use the listener that leaves the connect
    // pending.
    const quint16 port = ending == 3 ? [] {
      QTcpServer s;
      s.listen(QHostAddress::LocalHost, 0);
      return s.serverPort();
    }() : quiet.port();
    modSettings::SaveSetting(S, "PortType0", "1");
    modSettings::SaveSetting(S, "TcpRemoteHostIp0", "127.0.0.1");
    modSettings::SaveSetting(S, "TcpPortNumber0", QString::number(port));
    Fixture f;
    f.model.Load();
    // Runs inside the setPortOpen() call below, while the connect is pending. Ending 2 therefore
    // calls back into a model that is still busy opening.
    m_waits->duringWait = [&] {
      if (ending == 0) emit m_waits->wait->Canceled();
      // Moving the test clock brings on the time-out without a real wait.
      if (ending == 1) clock.Advance(30000);
      if (ending == 2) f.model.setPortOpen(0, false);
    };
    f.model.setPortOpen(0, true);
    QVERIFY(!f.model.PortOpen(0));
    QCOMPARE(m_boxes->boxes.size(), boxes);
    if (boxes) {
      QCOMPARE(m_boxes->boxes[0].title, QString("TCP/IP Client Port Open Error - Tessaline"));
      QVERIFY(m_boxes->boxes[0].text.startsWith("There was an error opening the TCP/IP port.  Please make sure"));
    }
  }

  void modelDestroyedDuringTheConnectWait() {
    UnansweredListener quiet;
    QVERIFY(quiet.ready());
    modSettings::SaveSetting(S, "PortType0", "1");
    modSettings::SaveSetting(S, "TcpRemoteHostIp0", "127.0.0.1");
    modSettings::SaveSetting(S, "TcpPortNumber0", QString::number(quiet.port()));
    // On the heap, so that the hook can delete it in the middle of its own call.
    auto* model = new M();
    model->Load();
    // A QPointer becomes null when its object dies, which shows that the deletion really took
    // place during the wait.
    QPointer<M> guard(model);
    m_waits->duringWait = [&] { delete model; };
    // The model is gone when the wait returns, so the rest of this call must not touch any member
    // or show a box.
    model->setPortOpen(0, true);
    QVERIFY(guard.isNull());
    // Carries out pending deleteLater() calls now, so that leftovers are destroyed inside this
    // test and not in a later one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void serialOpenFailureShowsTheCommPortBox() {
    modSettings::SaveSetting(S, "CommPortNumber0", "12");
    Fixture f;
    // Port 12 is a valid number, so the settings are accepted and the failure comes from opening
    // the device.
    modSerialDevices::SetDeviceOverride(12, "/nonexistent/tty");
    f.model.Load();
    f.model.setPortOpen(0, true);
    QVERIFY(!f.model.PortOpen(0));
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("Comm Port Open Error - Tessaline"));
    QCOMPARE(m_boxes->boxes[0].text,
             QString("There was an error opening the comm port.  Please make sure the port is not opened in another "
                     "application and that the port number and settings are valid, then try again."));
    // The override is not held by the Fixture and would last into later tests, so it is replaced
    // here.
    modSerialDevices::SetDeviceOverride(12, "");
  }

  void openingAnOpenPortKeepsItOpen() {
    Fixture f;
    f.model.Load();
    f.model.setPortOpen(0, true);
    // Attached after the first opening, so an empty list shows that the second request neither
    // closes nor reopens the port.
    ModelRecorder rec(&f.model);
    f.model.setPortOpen(0, true);
    QVERIFY(f.model.PortOpen(0));
    QVERIFY(rec.events.isEmpty());
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void recentHostList() {
    // Lines end in CR LF and a blank line closes the list. The file gives b, a, b, and the stored
    // host a then moves to the front.
    QVERIFY(modMain::WriteWholeFile(modMain::DataFilePath("IpList.txt"), "b\r\na\r\nb\r\n\r\n"));
    modSettings::SaveSetting(S, "PortType0", "1");
    modSettings::SaveSetting(S, "TcpRemoteHostIp0", "a");
    Fixture f;
    f.model.Load();
    // Duplicates in the file load as they are; the stored host moved to the top.
    QCOMPARE(f.model.IpList(), QStringList({"a", "b", "b"}));
    // Each call puts a new host at the front: 3 loaded plus 12 added make 15.
    for (int i = 0; i < 12; ++i) f.model.TcpIpHost(0, "host" + QString::number(i), 2000);
    QCOMPARE(f.model.IpList().size(), 15);  // no limit while running
    QCOMPARE(f.model.IpList().first(), QString("host11"));
    // A host already listed is moved and not added again, so the list still has 15 entries.
    f.model.TcpIpHost(0, "host3", 2000);
    QCOMPARE(f.model.IpList().first(), QString("host3"));
    QCOMPARE(f.model.IpList().count("host3"), 1);
    // Saved already, before any exit: the ten newest.
    QString text;
    QVERIFY(modMain::ReadWholeFile(modMain::DataFilePath("IpList.txt"), text));
    // host3 leads, then host11 down to host4, then host2, because host3 has left its old place.
    // That makes ten; host1, host0, a and both b entries are cut from the file though they remain
    // in memory.
    QStringList expect{"host3", "host11", "host10", "host9", "host8", "host7", "host6", "host5", "host4", "host2"};
    // The last host has its own line end, and the second one is the closing blank line.
    QCOMPARE(text, expect.join("\r\n") + "\r\n\r\n");
  }
};

// Unlike the guiless variant, this creates a GUI application object when the Qt GUI modules are
// linked in.
QTEST_MAIN(tst_frmDualPortSettings)
#include "tst_frmDualPortSettings.moc"
