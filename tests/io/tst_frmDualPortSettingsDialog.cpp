// The Port Settings window over the two-port model: lists and codes, the
// device shown for a port number, Apply, OK, Cancel, the close box, the
// recent-host boxes, and Open and Close against a pseudo-terminal and a
// loopback listener.
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modSettings.h"
#include "framectl/Panelry.h"
#include "io/clsMsCommPort.h"
#include "io/clsTcpClientPort.h"
#include "io/frmDualPortSettings.h"
#include "io/frmDualPortSettingsDialog.h"
#include "io/modSerialDevices.h"
#include "tests/io/ChannelTestSupport.h"
#include "tests/support/PtyPair.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using M = frmDualPortSettings;
using D = frmDualPortSettingsDialog;

namespace {
// Setting names in this section end in the port index: 0 for the terminal port, 1 for the VEXA
// port. A test that needs a stored value must save it here before it builds its Fixture, because
// the model loads it there.
const QString S = QStringLiteral("DualPortSettings");

// Copies the whole section, so a test can show that nothing at all was saved (empty map) or that
// nothing changed (equal maps), not just that one key is right.
QMap<QString, QString> Store() {
  QMap<QString, QString> m;
  for (const QString& k : modSettings::Keys(S)) m[k] = modSettings::GetSetting(S, k);
  return m;
}

QStringList Items(QComboBox* box) {
  QStringList l;
  for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
  return l;
}

// Returns the raw text rather than a list of hosts, so the line ends and the closing empty line
// are compared too.
QString IpListFile() {
  QString text;
  modMain::ReadWholeFile(modMain::DataFilePath("IpList.txt"), text);
  return text;
}

// A loaded model with its window; serial ports 1 and 3 lead to a pty.
struct Fixture {
  // Declared before the model so that it is destroyed after it: a port that a test leaves open
  // still has its device while the model goes away.
  PtyPair pty;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  M model;
  std::unique_ptr<D> dlg;
  // The order matters. The device overrides must stand before the window is built, as it shows the
  // device of port 1 from the start. The log must be set before Load, because a failure to load
  // the host list is expected in it.
  Fixture() {
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    modSerialDevices::SetDeviceOverride(3, pty.slavePath());
    model.setErrorLogObj(log);
    model.Load();
    dlg = std::make_unique<D>(&model);
  }
  // The window was given the address of the model and must go first. The member order gives the
  // same result, since dlg is declared last.
  ~Fixture() { dlg.reset(); }
  // Finds a control by its object name anywhere below the window, so these names are part of what
  // the tests depend on. A wrong name ends the whole run through qFatal, and callers never receive
  // null. The window keeps ownership of the control.
  template <class T>
  T* get(const QString& name) const {
    T* w = dlg->findChild<T*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }
  QComboBox* combo(const QString& name) const { return get<QComboBox>(name); }
  QPushButton* button(const QString& name) const { return get<QPushButton>(name); }
  QLineEdit* tcpPort(int p) const { return get<QLineEdit>("txtTcpPort" + QString::number(p)); }
  QComboBox* host(int p) const { return combo("cboIpAddress" + QString::number(p)); }
  // Type 0 is serial, 1 is TCP/IP and 2 shares the terminal port. Type 2 exists for the VEXA port
  // only, so option(0, 2) would end in qFatal.
  QRadioButton* option(int p, int type) const {
    return get<QRadioButton>((p == 0 ? "optTerminalPortType" : "optVexaPortType") + QString::number(type));
  }
  Panelry* frame(const QString& name) const { return get<Panelry>(name); }
  // The text sits in a label placed inside the status bar, not in the bar's own message, so it is
  // read from the first child label.
  QString status(int p) const {
    return get<QStatusBar>("sbrPortStatus" + QString::number(p))->findChild<QLabel*>()->text();
  }
  // Selects by the shown text, so a test does not depend on list positions. A failed QVERIFY2
  // marks the test as failed but returns from this helper only; the early return keeps index -1
  // from clearing the box.
  void choose(const QString& name, const QString& text) const {
    QComboBox* box = combo(name);
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
  }
  // Focus and key events need an active window, and activation arrives through the event loop,
  // hence the wait. Tests that only click buttons or set texts can leave the window hidden.
  void showActive() const {
    dlg->show();
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
  }
};
}  // namespace

// Each test builds its own Fixture on emptied settings, works the controls as a user would, and
// then compares the places a change can reach: the model's edited and applied values, the stored
// section, the host list file and the controls themselves. Index 0 is the terminal port and 1 the
// VEXA port throughout. Message boxes are read from m_boxes->boxes, so an empty list there means
// that the user was told nothing.
class tst_frmDualPortSettingsDialog : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;
  std::unique_ptr<ScriptedConnectWait> m_waits;

 private slots:
  // Settings and the host list outlive a Fixture, so both are removed before each test; otherwise
  // the hosts applied in one test would fill the boxes of the next. A new dialog service also
  // starts with an empty list of boxes, which the tests that expect exactly one box rely on.
  void init() {
    modSettings::DeleteSetting(S);
    modSettings::DeleteSetting("MsCommPortSettings");
    QFile::remove(modMain::DataFilePath("IpList.txt"));
    m_boxes = std::make_unique<clsScriptedDialogService>();
    m_waits = std::make_unique<ScriptedConnectWait>();
  }
  void cleanup() {
    m_boxes.reset();
    m_waits.reset();
  }

  void firstStartShowsTheDefaults() {
    Fixture f;
    QCOMPARE(f.dlg->windowTitle(), QString("Port Settings - Tessaline - Norvane Devices, Inc."));
    auto* tabs = f.get<QTabWidget>("tabPort");
    QCOMPARE(tabs->tabText(0), QString("Terminal Port"));
    QCOMPARE(tabs->tabText(1), QString("VEXA Port"));
    QCOMPARE(tabs->currentIndex(), 0);
    for (int p = 0; p < 2; ++p) {
      const QString n = QString::number(p);
      QVERIFY(f.option(p, 0)->isChecked());
      QCOMPARE(f.combo("cboCommPortNumber" + n)->currentText(), QString("1"));
      QCOMPARE(f.combo("cboBaudRate" + n)->currentText(), QString("115200"));
      QCOMPARE(f.combo("cboParity" + n)->currentText(), QString("None"));
      QCOMPARE(f.combo("cboDataBits" + n)->currentText(), QString("8"));
      QCOMPARE(f.combo("cboStopBits" + n)->currentText(), QString("1"));
      QCOMPARE(f.combo("cboFlowControl" + n)->currentText(), QString("None"));
      QCOMPARE(f.tcpPort(p)->text(), QString("11235"));
      QCOMPARE(f.host(p)->currentText(), QString());
      QCOMPARE(f.host(p)->count(), 0);
      QVERIFY(f.frame("fmeCommPort" + n)->isEnabled());
      QVERIFY(!f.frame("fmeTCPIP" + n)->isEnabled());
      QVERIFY(f.button("cmdOpenPort" + n)->isEnabled());
      QVERIFY(!f.button("cmdClosePort" + n)->isEnabled());
    }
    // Sharing is offered in one direction only: the VEXA port can use the terminal port, not the
    // other way round.
    QVERIFY(f.dlg->findChild<QRadioButton*>("optVexaPortType2"));
    QVERIFY(!f.dlg->findChild<QRadioButton*>("optTerminalPortType2"));
    QCOMPARE(Items(f.combo("cboBaudRate0")),
             QStringList({"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "76800", "115200",
                          "230400"}));
    QCOMPARE(Items(f.combo("cboParity0")), QStringList({"None", "Even", "Odd", "Mark"}));
    QCOMPARE(Items(f.combo("cboStopBits1")), QStringList({"1", "1.5", "2"}));
    QCOMPARE(Items(f.combo("cboFlowControl1")), QStringList({"None", "XOn / XOff", "Hardware"}));
    QCOMPARE(f.combo("cboCommPortNumber0")->count(), 16);
    QCOMPARE(f.status(0), QString("Terminal Port Closed"));
    QCOMPARE(f.status(1), QString("VEXA Port Closed"));
    QVERIFY(!f.button("cmdApply")->isEnabled());
    // init removed IpList.txt, so the first start finds no host list. That is logged once, and the
    // host boxes simply stay empty.
    QCOMPARE(LogCount(f.log, "frmDualPortSettings: LoadIpList - "), 1);
  }

  // The code belongs to the text, not to the list position.
  void listTextsAndCodes_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Even stands at list index 1 but has code 2, and Odd stands at index 2 but has code 1.
    // Storing the index instead of the code would swap the two.
    QTest::newRow("parity even") << "CommParity" << "cboParity" << 2 << "Even";
    QTest::newRow("parity odd") << "CommParity" << "cboParity" << 1 << "Odd";
    QTest::newRow("parity mark") << "CommParity" << "cboParity" << 3 << "Mark";
    // The code is not the number shown: 1.5 has code 1, so a conversion of the text to a whole
    // number would not do for this list.
    QTest::newRow("stop bits 1.5") << "CommStopBits" << "cboStopBits" << 1 << "1.5";
    QTest::newRow("stop bits 2") << "CommStopBits" << "cboStopBits" << 2 << "2";
    QTest::newRow("xon/xoff") << "CommFlowControl" << "cboFlowControl" << 1 << "XOn / XOff";
    QTest::newRow("hardware") << "CommFlowControl" << "cboFlowControl" << 2 << "Hardware";
    QTest::newRow("data bits") << "CommDataBits" << "cboDataBits" << 6 << "6";
    QTest::newRow("baud") << "CommBaudRate" << "cboBaudRate" << 76800 << "76800";
    QTest::newRow("port number") << "CommPortNumber" << "cboCommPortNumber" << 16 << "16";
  }
  void listTextsAndCodes() {
    QFETCH(QString, key);
    QFETCH(QString, list);
    QFETCH(int, code);
    QFETCH(QString, text);
    {  // stored code -> shown text, on the VEXA tab
      // This half stores under port 1 and the other half applies under port 0, so both key endings
      // are covered. The value must be saved before the Fixture loads the model.
      modSettings::SaveSetting(S, key + "1", QString::number(code));
      Fixture f;
      QCOMPARE(f.combo(list + "1")->currentText(), text);
    }
    // Empties the section again, so the second window starts from the defaults on both tabs.
    modSettings::DeleteSetting(S);
    {  // chosen text -> applied and stored code, on the terminal tab
      Fixture f;
      // No row uses a default value, because Qt sends no index change signal when the chosen entry
      // is already the current one.
      f.choose(list + "0", text);
      QVERIFY(f.button("cmdApply")->isEnabled());
      f.button("cmdApply")->click();
      QCOMPARE(modSettings::GetSetting(S, key + "0"), QString::number(code));
      QVERIFY(!f.button("cmdApply")->isEnabled());
    }
  }

  void theDeviceOfAPortNumberIsShown() {
    Fixture f;
    auto* device = f.get<QLabel>("lblCommPortDevice0");
    QCOMPARE(device->text(), f.pty.slavePath());  // port 1 points at the pty
    f.choose("cboCommPortNumber0", "4");
    // Port 4 has no override and shows the serial device numbered one lower, 3. Port 16 below
    // shows the USB device numbered five lower, 11.
    QCOMPARE(device->text(), QString("/dev/ttyS3"));
    f.choose("cboCommPortNumber0", "16");
    QCOMPARE(device->text(), QString("/dev/ttyUSB11"));
    f.choose("cboCommPortNumber0", "3");
    QCOMPARE(device->text(), f.pty.slavePath());
    // The VEXA tab still stands on port 1, which shows that the choices on the terminal tab did
    // not touch its label.
    QCOMPARE(f.get<QLabel>("lblCommPortDevice1")->text(), f.pty.slavePath());
  }

  void applyCommitsWhatTheControlsShow() {
    Fixture f;
    // Opened on the pty with the default settings, so that Apply has an open port to deal with.
    f.model.setPortOpen(0, true);
    QVERIFY(f.model.PortOpen(0));
    // Created after the port was opened, so the events of opening are not in the list and it can
    // be compared as a whole.
    ModelRecorder rec(&f.model);
    f.choose("cboBaudRate0", "9600");
    f.choose("cboDataBits0", "7");
    QVERIFY(f.button("cmdApply")->isEnabled());
    QVERIFY(rec.events.isEmpty());  // editing alone changes nothing
    // The model keeps edited and applied values apart. Until Apply, only the edited ones follow
    // the controls, and the open port goes on with 115200.
    QCOMPARE(f.model.Applied(0).BaudRate, 115200);
    f.button("cmdApply")->click();
    QCOMPARE(f.model.Applied(0).BaudRate, 9600);
    QCOMPARE(f.model.Applied(0).DataBits, 7);
    // The two changed values are the first and third fields. The zeros are the codes of the
    // untouched parity, stop bits and flow control.
    QCOMPARE(f.model.SerialChannel(0)->Settings(), QString("9600,0,7,0,0"));
    // Only two controls were changed, but Apply stores the unchanged settings as well, which fills
    // the section with 18 keys.
    QCOMPARE(Store().size(), 18);
    // The order is part of the check: the port is reported closed before the settings are reported
    // changed. The VEXA port did not change and raises no event.
    QCOMPARE(rec.events, QStringList({"TerminalPortClosing", "TerminalPortClosed", "TerminalPortSettingsChanged"}));
    // The open port was closed by the change and is shown so.
    QCOMPARE(f.status(0), QString("Terminal Port Closed"));
    QVERIFY(f.button("cmdOpenPort0")->isEnabled());
    QVERIFY(!f.button("cmdApply")->isEnabled());
  }

  void okAppliesAndHides() {
    Fixture f;
    f.showActive();
    f.option(1, 1)->click();
    f.host(1)->setEditText("127.0.0.1");
    // Blanks around the number are accepted: the text passes the numeric check without a message
    // box.
    f.tcpPort(1)->setText(" 2101 ");
    f.button("cmdOK")->click();
    QVERIFY(!f.dlg->isVisible());
    QCOMPARE(f.model.VexaPortType(), 1);
    QCOMPARE(f.model.Applied(1).TcpPortNumber, 2101);
    QCOMPARE(f.tcpPort(1)->text(), QString("2101"));  // written back as a whole number
    QCOMPARE(modSettings::GetSetting(S, "TcpRemoteHostIp1"), QString("127.0.0.1"));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  // A refused TCP port keeps the window up with the focus in that box,
  // also when the box is on the tab not shown; nothing is saved.
  void okWithABadTcpPortStays_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString notNumeric = "TCP Port Number Is Not Numeric - Tessaline";
    const QString range = "TCP Port Number Is Out Of Range - Tessaline";
    QTest::newRow("letter, terminal tab") << 0 << "11a35" << notNumeric;
    QTest::newRow("letter, VEXA tab") << 1 << "x" << notNumeric;
    // The rows lie just outside the accepted range: 65536 is one above the highest port number,
    // and the 0 below is one under the lowest.
    QTest::newRow("above 65535") << 0 << "65536" << range;
    QTest::newRow("zero") << 1 << "0" << range;
    // A fraction counts as numeric, so it passes the first check and is refused by the range
    // check, with that title.
    QTest::newRow("fraction") << 0 << "2101.5" << range;
  }
  void okWithABadTcpPortStays() {
    QFETCH(int, port);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Fixture f;
    f.showActive();
    // TCP/IP has to be chosen first, because the port number box is checked for that type.
    f.option(port, 1)->click();
    f.tcpPort(port)->setText(text);
    // Puts the terminal tab in front, so in the VEXA rows the refused box starts out hidden and
    // the window has to change the tab itself.
    f.model.ShowTerminalPortTab();
    f.button("cmdOK")->click();
    QVERIFY(f.dlg->isVisible());
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, title);
    QCOMPARE(f.get<QTabWidget>("tabPort")->currentIndex(), port);
    // Focus can arrive only after events have been processed, so this is polled. The whole text is
    // then selected, and the next key typed replaces it.
    QTRY_VERIFY(f.tcpPort(port)->hasFocus());
    QCOMPARE(f.tcpPort(port)->selectedText(), text);
    QVERIFY(Store().isEmpty());
    // The TCP/IP choice was valid by itself but is not applied either: one refused value holds
    // back the whole set. The edits stay pending, so Apply remains enabled.
    QCOMPARE(f.model.PortType(port), 0);
    QVERIFY(f.button("cmdApply")->isEnabled());
  }

  // The bad text is typed while TCP/IP is chosen and stays in the box when sharing is chosen. A
  // shared port uses the terminal port's connection, so its own number does not matter and Apply
  // must go through without a message box.
  void sharingDisablesBothFramesAndSkipsTheTcpCheck() {
    Fixture f;
    f.option(1, 1)->click();
    f.tcpPort(1)->setText("not a number");
    QVERIFY(f.frame("fmeTCPIP1")->isEnabled());
    f.option(1, 2)->click();
    QVERIFY(!f.frame("fmeCommPort1")->isEnabled());
    QVERIFY(!f.frame("fmeTCPIP1")->isEnabled());
    f.button("cmdApply")->click();
    QVERIFY(m_boxes->boxes.isEmpty());
    QCOMPARE(f.model.VexaPortType(), 2);
    QVERIFY(f.model.VexaIOIsTerminalIO());
  }

  void cancelRestoresTypeAndEnabling() {
    Fixture f;
    f.model.setPortOpen(0, true);
    QVERIFY(f.model.PortOpen(0));
    f.showActive();
    ModelRecorder rec(&f.model);
    // Taken after the port was opened, so the comparison at the end covers only what the edits and
    // Cancel do, whatever opening may have stored.
    const auto stored = Store();
    f.option(1, 1)->click();
    QVERIFY(!f.frame("fmeCommPort1")->isEnabled());
    QVERIFY(f.frame("fmeTCPIP1")->isEnabled());
    f.option(0, 1)->click();
    f.choose("cboBaudRate0", "300");
    f.choose("cboParity1", "Mark");
    f.tcpPort(0)->setText("9");
    f.button("cmdCancel")->click();
    QVERIFY(!f.dlg->isVisible());
    QVERIFY(f.option(1, 0)->isChecked());
    QVERIFY(!f.option(1, 1)->isChecked());
    QVERIFY(f.option(0, 0)->isChecked());
    // The ticked option and the enabled frames are separate states, so both are checked: an option
    // set back without its frames would leave the wrong group usable.
    QVERIFY(f.frame("fmeCommPort1")->isEnabled());
    QVERIFY(!f.frame("fmeTCPIP1")->isEnabled());
    QVERIFY(f.frame("fmeCommPort0")->isEnabled());
    QCOMPARE(f.combo("cboBaudRate0")->currentText(), QString("115200"));
    QCOMPARE(f.combo("cboParity1")->currentText(), QString("None"));
    QCOMPARE(f.tcpPort(0)->text(), QString("11235"));
    // The model's edited copy must go back as well; otherwise the dropped choice would be
    // committed by the next Apply.
    QCOMPARE(f.model.Edited(1).PortType, 0);
    // Nothing applied, saved or closed.
    QVERIFY(rec.events.isEmpty());
    QCOMPARE(Store(), stored);
    // Apply with a changed rate closes an open port, as applyCommitsWhatTheControlsShow proves.
    // Cancel must leave it open.
    QVERIFY(f.model.PortOpen(0));
    QCOMPARE(f.model.Applied(0).BaudRate, 115200);
  }

  void closeBoxAndEscActAsCancel() {
    Fixture f;
    f.showActive();
    f.choose("cboBaudRate1", "600");
    f.dlg->close();
    QVERIFY(!f.dlg->isVisible());
    // Checked while the window is hidden: the values go back as part of closing, not at the next
    // showing. The same window is then shown again, so closing must hide it and not destroy it.
    QCOMPARE(f.combo("cboBaudRate1")->currentText(), QString("115200"));
    f.showActive();
    f.choose("cboBaudRate1", "600");
    QTest::keyClick(f.dlg.get(), Qt::Key_Escape);
    QVERIFY(!f.dlg->isVisible());
    QCOMPARE(f.combo("cboBaudRate1")->currentText(), QString("115200"));
    QVERIFY(Store().isEmpty());
  }

  void tabsFollowTheModel() {
    Fixture f;
    auto* tabs = f.get<QTabWidget>("tabPort");
    // QIcon has no comparison, so the icons are compared as rendered images.
    const QImage terminal = f.dlg->windowIcon().pixmap(32).toImage();
    f.model.ShowVexaPortTab();
    QCOMPARE(tabs->currentIndex(), 1);
    const QImage vexa = f.dlg->windowIcon().pixmap(32).toImage();
    QVERIFY(vexa != terminal);
    // The opposite direction from ShowVexaPortTab above: here the tab control changes first and
    // the model has to follow. The icon must return to the first image.
    tabs->setCurrentIndex(0);  // the user clicks the terminal tab
    QCOMPARE(f.model.SelectedTab(), 0);
    QCOMPARE(f.dlg->windowIcon().pixmap(32).toImage(), terminal);
  }

  void openAndCloseASerialPort() {
    Fixture f;
    f.choose("cboCommPortNumber0", "3");
    f.choose("cboBaudRate0", "38400");
    f.button("cmdOpenPort0")->click();  // applies first
    QVERIFY2(f.model.PortOpen(0), qPrintable(f.log->GetErrorLog()));
    // Port 3 and 38400 were only edited, never applied by hand, so this text proves that Open took
    // them over first.
    QCOMPARE(f.status(0), QString("Terminal Port Opened on 3 at 38400"));
    QVERIFY(!f.button("cmdOpenPort0")->isEnabled());
    QVERIFY(f.button("cmdClosePort0")->isEnabled());
    QVERIFY(f.pty.write("hello"));
    // The bytes reach the channel through the event loop, so the count is polled until it gets to
    // the five of "hello".
    QTRY_COMPARE(f.model.SerialChannel(0)->BytesBuffered(), 5);
    QVERIFY(f.model.TerminalIOChannelObj()->SendString("ok"));
    QCOMPARE(f.pty.read(2, 2000), QByteArray("ok"));
    f.button("cmdClosePort0")->click();
    QVERIFY(!f.model.PortOpen(0));
    QCOMPARE(f.status(0), QString("Terminal Port Closed"));
    QVERIFY(f.button("cmdOpenPort0")->isEnabled());
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void aSerialPortThatWillNotOpen() {
    Fixture f;
    // Set before port 9 is chosen, because the choice looks up the device and shows it in the
    // label.
    modSerialDevices::SetDeviceOverride(9, "/nonexistent/tty9");
    f.choose("cboCommPortNumber1", "9");
    QCOMPARE(f.get<QLabel>("lblCommPortDevice1")->text(), QString("/nonexistent/tty9"));
    f.button("cmdOpenPort1")->click();
    QVERIFY(!f.model.PortOpen(1));
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("Comm Port Open Error - Tessaline"));
    QCOMPARE(f.status(1), QString("VEXA Port Closed"));
    modSerialDevices::SetDeviceOverride(9, "");
  }

  void openAndCloseATcpPort() {
    QTcpServer server;
    // Port 0 lets the system pick a free port, so the test cannot collide with a listener already
    // running. The number is read back below.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString n = QString::number(server.serverPort());
    Fixture f;
    f.model.ShowVexaPortTab();
    f.option(1, 1)->click();
    // Typed key by key, as a user would, while most other tests set the text directly.
    QTest::keyClicks(f.host(1), "127.0.0.1");
    f.tcpPort(1)->setText(n);
    f.button("cmdOpenPort1")->click();
    QVERIFY2(f.model.PortOpen(1), qPrintable(f.log->GetErrorLog()));
    QTRY_VERIFY(server.hasPendingConnections());
    // The server owns this socket. It is declared before the Fixture, so both outlive the model's
    // end of the connection.
    QTcpSocket* peer = server.nextPendingConnection();
    QCOMPARE(f.status(1), "VEXA Port Opened on " + n + " at 127.0.0.1");
    QCOMPARE(f.model.ShortPortStatusString(1), "Port " + n + " at 127.0.0.1");
    QVERIFY(f.button("cmdClosePort1")->isEnabled());
    // The host went into both boxes' lists and into the file at once.
    QCOMPARE(Items(f.host(0)), QStringList{"127.0.0.1"});
    QCOMPARE(Items(f.host(1)), QStringList{"127.0.0.1"});
    // Each host ends with CR LF, and one empty line closes the list.
    QCOMPARE(IpListFile(), QString("127.0.0.1\r\n\r\n"));
    QVERIFY(f.model.VexaIOChannelObj()->SendString("ping"));
    QTRY_COMPARE(peer->bytesAvailable(), 4);
    f.button("cmdClosePort1")->click();
    QVERIFY(!f.model.PortOpen(1));
    QCOMPARE(f.status(1), QString("VEXA Port Closed"));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void aTcpPortThatRefuses() {
    quint16 port = 0;
    {
      // Lives only in this block. Once it is gone, the number is known but nobody listens on it,
      // so the connection to it is refused at once instead of running into a wait.
      QTcpServer s;
      QVERIFY(s.listen(QHostAddress::LocalHost, 0));
      port = s.serverPort();
    }
    Fixture f;
    f.option(0, 1)->click();
    f.host(0)->setEditText("127.0.0.1");
    f.tcpPort(0)->setText(QString::number(port));
    f.button("cmdOpenPort0")->click();
    QVERIFY(!f.model.PortOpen(0));
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("TCP/IP Client Port Open Error - Tessaline"));
    // Applied although the open failed.
    QCOMPARE(modSettings::GetSetting(S, "PortType0"), QString("1"));
  }

  void recentHostsMoveToTheTop() {
    QVERIFY(modMain::WriteWholeFile(modMain::DataFilePath("IpList.txt"), "b\r\na\r\nc\r\na\r\n\r\n"));
    Fixture f;
    // Loaded as they are, duplicates too; each box shows its stored host.
    QCOMPARE(Items(f.host(0)), QStringList({"b", "a", "c", "a"}));
    QCOMPARE(Items(f.host(1)), Items(f.host(0)));
    QCOMPARE(f.host(0)->currentText(), QString());
    QCOMPARE(f.host(1)->currentText(), QString());
    f.option(0, 1)->click();
    f.host(0)->setCurrentIndex(2);  // "c" chosen from the list
    f.button("cmdApply")->click();
    // From b, a, c, a the chosen "c" moves from index 2 to the top, and the rest keep their order,
    // including both copies of "a".
    QCOMPARE(Items(f.host(0)), QStringList({"c", "b", "a", "a"}));
    QCOMPARE(Items(f.host(1)), QStringList({"c", "b", "a", "a"}));
    QCOMPARE(f.host(0)->currentText(), QString("c"));
    QCOMPARE(f.host(1)->currentText(), QString());  // the other box keeps its host
    QCOMPARE(IpListFile(), QString("c\r\nb\r\na\r\na\r\n\r\n"));
    // A host typed that is already listed: moved up, not added twice.
    f.host(0)->setEditText("a");
    f.button("cmdApply")->click();
    // From c, b, a, a only the first "a" is taken out before the host goes on top, which gives a,
    // c, b, a. The second copy stays.
    QCOMPARE(Items(f.host(0)), QStringList({"a", "c", "b", "a"}));
    // Case counts.
    f.host(0)->setEditText("A");
    f.button("cmdApply")->click();
    // "A" matches neither copy of "a", so it is added as a fifth entry. The other port's box is
    // read here, as both boxes show the same list.
    QCOMPARE(Items(f.host(1)), QStringList({"A", "a", "c", "b", "a"}));
  }

  void tenHostsSurviveARestart() {
    {
      // The block destroys this window and its model before the next Fixture loads, which stands
      // in for a restart.
      Fixture f;
      f.option(0, 1)->click();
      for (int i = 1; i <= 12; ++i) {
        f.host(0)->setEditText("unit" + QString::number(i));
        f.button("cmdApply")->click();
      }
      QCOMPARE(f.host(0)->count(), 12);  // no limit while running
      QCOMPARE(f.host(1)->count(), 12);
    }
    Fixture f;
    QStringList expect;
    // The newest comes first: unit12 down to unit3 makes ten. The two oldest, unit1 and unit2, are
    // dropped.
    for (int i = 12; i >= 3; --i) expect << "unit" + QString::number(i);
    QCOMPARE(Items(f.host(0)), expect);
    QCOMPARE(f.host(0)->currentText(), QString("unit12"));  // the stored host
  }

  void ctrlASelectsTheWholeHostText() {
    Fixture f;
    // A serial port has its TCP/IP frame disabled, and a disabled box cannot take the focus.
    f.option(0, 1)->click();
    f.host(0)->setEditText("10.0.0.1");
    f.showActive();
    f.host(0)->setFocus();
    QTRY_VERIFY(f.host(0)->hasFocus());
    // Removes any selection that came with the focus, so the one found below can only come from
    // the key.
    f.host(0)->lineEdit()->deselect();
    QTest::keyClick(f.host(0), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.host(0)->lineEdit()->selectedText(), QString("10.0.0.1"));
    QCOMPARE(f.host(0)->currentText(), QString("10.0.0.1"));  // the key went no further
    QTest::keyClick(f.tcpPort(0), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.tcpPort(0)->text(), QString("11235"));
  }
};

// The class is declared in a source file, so its moc output has to be included after it; without
// that the program would not link.
QTEST_MAIN(tst_frmDualPortSettingsDialog)
#include "tst_frmDualPortSettingsDialog.moc"
