// The Zephrel work station on a real UDP port on loopback: the port box and
// its stored number, the open and closed states with their captions and
// panels, the children's hidden menus and buttons and their relays, the
// first-show offsets, Esc and the close commands that only hide it while
// decoding goes on.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QUdpSocket>
#include <QtTest>
#include <cmath>

#include "charts/widgets/frmStripChart.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "datalog/widgets/frmDataLogging.h"
#include "framectl/Panelry.h"
#include "io/clsUdpClientPort.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"
#include "tests/support/PeerProcess.h"
#include "tests/zephrel/ZephrelTestSupport.h"
#include "zephrel/frmZephrelWorkStation.h"

namespace {
// Where the station keeps its port number. Tests read the setting directly to see whether an
// attempt to open has stored anything.
const QString Section = QStringLiteral("ZephrelWorkStation");
const QString Key = QStringLiteral("UdpPortNumber");

// A UDP port nobody holds right now.
quint16 FreePort() {
  // Binding to port 0 lets the system choose. The socket closes on return, so the number is free
  // but not reserved, and callers still check that the station could open it.
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

// Sends from a throwaway socket and does not wait for arrival. Receiving needs the event loop, so
// tests poll with the QTRY macros before they compare.
void Send(quint16 port, const QByteArray& datagram) {
  QUdpSocket s;
  s.writeDatagram(datagram, QHostAddress::LocalHost, port);
}

// The part that every window title here ends with. An open port is put in front of it as "Port n -
// ".
QString Caption(const QString& name) { return name + QStringLiteral(" - Tessaline - Norvane Devices, Inc."); }
}  // namespace

// Runs a complete station with its child windows, timers and socket for each test. Message boxes
// go to a list that the tests can inspect, so no test has to answer one.
class tst_frmZephrelWorkStation : public QObject {
  Q_OBJECT

  std::unique_ptr<clsScriptedDialogService> m_boxes;
  std::unique_ptr<frmZephrelWorkStation> z;

  // Goes through the same handler as the menu command. It does not check the result, because some
  // tests expect the opening to fail.
  void OpenOn(quint16 port) {
    z->txtUdpPort->setText(QString::number(port));
    z->mnuZephrelPortOpen_Click();
  }
  bool Open() const { return z->Channel()->PortOpen(); }

 private slots:
  // Stored settings outlive a test, so the four sections are deleted before Load reads them;
  // otherwise a port number saved by one test would turn up in the next. The dialog service exists
  // before the station, so that a box raised during Load is recorded too.
  void init() {
    for (const char* s : {"ZephrelWorkStation", "ZephrelStripChart", "ZephrelSmithChart", "ZephrelDataLogging"})
      modSettings::DeleteSetting(QLatin1String(s));
    m_boxes = std::make_unique<clsScriptedDialogService>();
    z = std::make_unique<frmZephrelWorkStation>();
    z->Load();
  }
  // The station goes before the dialog service, in the reverse of the order in init. Unload also
  // runs here after the test that has already called it, so a second call has to be harmless.
  void cleanup() {
    if (z) z->Unload();
    z.reset();
    m_boxes.reset();
  }

  void loadsClosedWithItsChildrenAndTheDefaultPort() {
    QCOMPARE(z->txtUdpPort->text(), QStringLiteral("11250"));
    QVERIFY(!Open());
    QCOMPARE(z->Window()->windowTitle(), Caption(QStringLiteral("Zephrel Work Station")));
    QCOMPARE(z->StatusPanelText(0, 1), QStringLiteral("Zephrel Port Closed"));
    QCOMPARE(z->StatusPanelText(1, 1), QStringLiteral("Packets Per Second: 0"));
    QCOMPARE(z->StatusPanelText(1, 2), QStringLiteral("Receive Buffer Size: 0"));
    QCOMPARE(z->StatusPanelText(2, 1), QStringLiteral("Logging Stopped"));
    // One state is shown in three places, the menu command, the toolbar button and the push
    // button, and they have to agree.
    QVERIFY(z->Commands().isEnabled(QStringLiteral("mnuZephrelPortOpen")));
    QVERIFY(!z->Commands().isEnabled(QStringLiteral("mnuZephrelPortClose")));
    QVERIFY(z->cmdOpenPort->isEnabled() && !z->cmdClosePort->isEnabled());
    QVERIFY(z->Commands().isButtonEnabled(QStringLiteral("portopen")));
    QVERIFY(!z->Commands().isButtonEnabled(QStringLiteral("portclose")));
    QVERIFY(!z->fmeStatus->Enabled());
    QVERIFY(z->lblUdpPortNumber->isEnabled());
    QVERIFY(!z->lblSensor[0]->isEnabled());
    QVERIFY(!z->ReceiveTimer()->isActive() && !z->PacketsPerSecondTimer()->isActive());
    // The children, each with its own section and the port mirrored.
    QCOMPARE(z->StripChart()->WinRegistrySection(), QStringLiteral("ZephrelStripChart"));
    QCOMPARE(z->SmithChart()->RegistrySection(), QStringLiteral("ZephrelSmithChart"));
    QCOMPARE(z->StripChart()->windowTitle(), Caption(QStringLiteral("Zephrel Strip Chart")));
    QCOMPARE(z->SmithChart()->windowTitle(), Caption(QStringLiteral("Zephrel Smith Chart")));
    QCOMPARE(z->DataLogging()->windowTitle(), Caption(QStringLiteral("Zephrel Data Logging")));
    // Channels 0 to 4 on axes 0 to 4, everything ticked for logging.
    for (int k = 0; k < 5; ++k) {
      QVERIFY(z->StripChart()->chkYActive[size_t(k)]->isChecked());
      // The data path has its own record of which channel is on which axis. It must match the
      // strip chart's check boxes from the start, or the first packets would be routed to the
      // wrong axes.
      QVERIFY(z->DataPath().ItemOnAxis(k));
      QCOMPARE(z->DataPath().ItemAxisIndex(k), k);
    }
    QVERIFY(!z->DataPath().ItemOnAxis(5));
    QVERIFY(z->Commands().isEnabled(QStringLiteral("mnuFileStartDataLogging")));
    QVERIFY(!z->Commands().isEnabled(QStringLiteral("mnuFileStopDataLogging")));
    // Loading with no stored settings is a normal start and must not raise a box.
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void firstOpenSavesTheDefaultAndBindsIt() {
    z->mnuZephrelPortOpen_Click();
    // The number is stored even if the bind then fails, so this check comes before the skip and
    // also holds on a machine where the port is taken.
    QCOMPARE(modSettings::GetSetting(Section, Key), QStringLiteral("11250"));
    if (!Open()) QSKIP("UDP port 11250 is held by another program on this machine");
    QCOMPARE(z->Channel()->Port(), 11250);
    QCOMPARE(z->Window()->windowTitle(), QStringLiteral("Port 11250 - ") + Caption(QStringLiteral("Zephrel Work Station")));
    QCOMPARE(z->StatusPanelText(0, 1), QStringLiteral("Zephrel Port Opened on 11250"));
    QCOMPARE(z->StripChart()->windowTitle(), QStringLiteral("Port 11250 - ") + Caption(QStringLiteral("Zephrel Strip Chart")));
    QCOMPARE(z->DataLogging()->windowTitle(),
             QStringLiteral("Port 11250 - ") + Caption(QStringLiteral("Zephrel Data Logging")));
    QCOMPARE(z->SmithChart()->windowTitle(), QStringLiteral("Port 11250 - ") + Caption(QStringLiteral("Zephrel Smith Chart")));
    QVERIFY(!z->Commands().isEnabled(QStringLiteral("mnuZephrelPortOpen")));
    QVERIFY(z->Commands().isEnabled(QStringLiteral("mnuZephrelPortClose")));
    // The child windows carry their own open and close commands, which must follow the state of
    // the station.
    QVERIFY(z->StripChart()->Commands().isEnabled(QStringLiteral("mnuZephrelPortClose")));
    QVERIFY(!z->StripChart()->Commands().isEnabled(QStringLiteral("mnuZephrelPortOpen")));
    QVERIFY(z->fmeStatus->Enabled() && z->lblSensor[1]->isEnabled());
    QVERIFY(z->ReceiveTimer()->isActive() && z->PacketsPerSecondTimer()->isActive());
    // Open again with the same number: nothing changes.
    QSignalSpy closed(z->Channel(), &IIOChannel::PortClosed);
    z->mnuZephrelPortOpen_Click();
    QVERIFY(Open());
    QCOMPARE(closed.count(), 0);
  }

  void theStoredNumberComesBackAtTheNextLoad() {
    // The station reads the setting in Load, so it has to be stored before the new station is
    // loaded. Changing it later would not alter the box.
    modSettings::SaveSetting(Section, Key, QStringLiteral("40123"));
    z.reset();
    z = std::make_unique<frmZephrelWorkStation>();
    z->Load();
    QCOMPARE(z->txtUdpPort->text(), QStringLiteral("40123"));
  }

  void aPortBoxThatIsNotANumberGetsTheBox_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    // A blank inside the number is refused, while blanks around it are accepted in the rounding
    // test below. A comma does not count as a decimal sign.
    QTest::newRow("a number and letters") << "112 50";
    QTest::newRow("decimal comma") << "1,5";
  }
  void aPortBoxThatIsNotANumberGetsTheBox() {
    QFETCH(QString, text);
    // A widget has focus only while its window is active, so the window must really be up before
    // the check on hasFocus.
    z->Window()->show();
    QVERIFY(QTest::qWaitForWindowActive(z->Window()));
    z->txtUdpPort->setText(text);
    z->mnuZephrelPortOpen_Click();
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QStringLiteral("UDP Port Number Is Not Numeric - Tessaline"));
    QCOMPARE(m_boxes->boxes[0].text,
             QStringLiteral("The UDP port number is not a numeric value.  The UDP port number must be a number to "
                            "open the port.  Please enter a new port number."));
    QVERIFY(z->txtUdpPort->hasFocus());
    // The whole text is selected, so the next key typed replaces it. In the empty row both sides
    // are empty.
    QCOMPARE(z->txtUdpPort->selectedText(), text);
    QVERIFY(!Open());
    // The text is judged before anything is stored; a bad entry must not come back at the next
    // load.
    QVERIFY(modSettings::GetSetting(Section, Key).isEmpty());
  }

  void halvesRoundToEven_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("saved");
    // A half goes to the even neighbour: 2.5 to 2, but 1.5 also to 2 and 3.5 to 4. 4.01235e4 is
    // 40123.5 and gives 40124. 65535.4 is above the highest port until it is rounded, so the range
    // has to be tested on the rounded number.
    QTest::newRow("2.5") << "2.5" << "2";
    QTest::newRow("3.5") << "3.5" << "4";
    QTest::newRow("leading zeros and blanks") << " 0040123 " << "40123";
    QTest::newRow("exponent") << "4.01235e4" << "40124";
    QTest::newRow("65535.4") << "65535.4" << "65535";
    QTest::newRow("1.5") << "1.5" << "2";
  }
  void halvesRoundToEven() {
    QFETCH(QString, text);
    QFETCH(QString, saved);
    z->txtUdpPort->setText(text);
    z->mnuZephrelPortOpen_Click();
    QVERIFY(m_boxes->boxes.isEmpty());
    QCOMPARE(modSettings::GetSetting(Section, Key), saved);
    // Compares the number given to the channel and not whether the port is open, as the system may
    // refuse a low port such as 2 to an ordinary user.
    QCOMPARE(z->Channel()->Port(), saved.toInt());
  }

  void numbersOutsideThePortRangeChangeNothing_data() {
    QTest::addColumn<QString>("text");
    // The range is 1 to 65535 after rounding: 0.5 falls to 0 and 65535.5 rises to 65536, both
    // outside. Cut to 16 bits, 76786 would become 76786 - 65536 = 11250 and pass as a valid port.
    // 1e400 is too large for a double, so the conversion itself has to be handled.
    QTest::newRow("0") << "0";
    QTest::newRow("0.5, even to 0") << "0.5";
    QTest::newRow("65536") << "65536";
    QTest::newRow("65535.5, even to 65536") << "65535.5";
    QTest::newRow("76786, which would wrap to 11250") << "76786";
    QTest::newRow("12 digits") << "123456789012";
    QTest::newRow("negative") << "-5";
    QTest::newRow("beyond a double") << "1e400";
  }
  void numbersOutsideThePortRangeChangeNothing() {
    QFETCH(QString, text);
    // Starts from an open port, because the point is that a refused number neither closes it nor
    // replaces the stored one.
    const quint16 port = FreePort();
    OpenOn(port);
    QVERIFY(Open());
    QSignalSpy closed(z->Channel(), &IIOChannel::PortClosed);
    z->txtUdpPort->setText(text);
    z->mnuZephrelPortOpen_Click();
    QCOMPARE(m_boxes->boxes.size(), 1);
    // Only the start of the title is fixed here, for all rows alike.
    QVERIFY(m_boxes->boxes[0].title.startsWith(QStringLiteral("UDP Port Number Is ")));
    // The port stays open where it was, the setting keeps its number.
    QVERIFY(Open());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(z->Channel()->Port(), int(port));
    QCOMPARE(modSettings::GetSetting(Section, Key), QString::number(port));
  }

  void anotherNumberClosesThenOpensOnTheNewPort() {
    const quint16 a = FreePort();
    OpenOn(a);
    QVERIFY(Open());
    // The system may hand out the same number twice, and an equal number would leave the port open
    // instead of moving it.
    quint16 b = FreePort();
    while (b == a) b = FreePort();
    QStringList seen;
    // The panel is read inside the signal handler, so the test proves both the order, closed and
    // then opened, and that the text is already up to date when each signal arrives here.
    connect(z->Channel(), &IIOChannel::PortClosed, this,
            [&] { seen << QStringLiteral("closed:") + z->StatusPanelText(0, 1); });
    connect(z->Channel(), &IIOChannel::PortOpened, this,
            [&] { seen << QStringLiteral("opened:") + z->StatusPanelText(0, 1); });
    OpenOn(b);
    QCOMPARE(seen, (QStringList{QStringLiteral("closed:Zephrel Port Closed"),
                                QStringLiteral("opened:Zephrel Port Opened on ") + QString::number(b)}));
    QVERIFY(Open());
    QCOMPARE(z->Window()->windowTitle(),
             QStringLiteral("Port %1 - ").arg(b) + Caption(QStringLiteral("Zephrel Work Station")));
  }

  void aPortAlreadyBoundStaysClosedWithTheChannelsLogLine() {
    QUdpSocket holder;
    // Without sharing, a second bind to this port fails. Holding it on every local address makes
    // the result independent of the address the station uses.
    QVERIFY(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
    OpenOn(holder.localPort());
    QVERIFY(!Open());
    QCOMPARE(z->StatusPanelText(0, 1), QStringLiteral("Zephrel Port Closed"));
    QVERIFY(z->Commands().isEnabled(QStringLiteral("mnuZephrelPortOpen")));
    // A failed bind is reported in the error log and not in a box, unlike a bad entry in the port
    // box.
    QVERIFY2(z->ErrorLog().GetErrorLog().contains(QStringLiteral("clsUdpClientPort: OpenPort - ")),
             qPrintable(z->ErrorLog().GetErrorLog()));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void packetsReachTheLabelsChartsAndLog() {
    const quint16 port = FreePort();
    OpenOn(port);
    QVERIFY(Open());
    Send(port, ZephrelBytes::NumberedPacket(0));
    // Record 9 of the packet: field k holds 180 + k.
    QTRY_COMPARE(z->lblRealVoltageValue[0]->text(), QStringLiteral("180"));
    QCOMPARE(z->lblImaginaryCurrentValue[0]->text(), QStringLiteral("183"));
    QCOMPARE(z->lblFrequencyValue[0]->text(), QStringLiteral("184"));
    QCOMPARE(z->lblSetpointValue[1]->text(), QStringLiteral("191"));
    QCOMPARE(z->lblStatusValue->text(), QStringLiteral("192"));
    QCOMPARE(z->lblTimestampValue->text(), QStringLiteral("193"));
    QCOMPARE(z->StatusPanelText(1, 2), QStringLiteral("Receive Buffer Size: 560"));
    // Each of the 10 records gives one point per charted channel.
    QCOMPARE(z->StripChart()->Model().Ring(0).Count(), 10);
    QCOMPARE(z->StripChart()->Model().Ring(4).Count(), 10);
    QVERIFY(!z->SmithChart()->GraphEmpty());
    // The text changes when the rate timer fires, not when the packet arrives, and returns to 0
    // one interval later if nothing else comes. The poll has to catch it in between.
    QTRY_COMPARE_WITH_TIMEOUT(z->StatusPanelText(1, 1), QStringLiteral("Packets Per Second: 1"), 5000);
    // Unticking axis 0 stops channel 0's chart values at once.
    z->StripChart()->chkYActive[0]->setChecked(false);
    QVERIFY(!z->DataPath().ItemOnAxis(0));
    Send(port, ZephrelBytes::NumberedPacket(1));
    QTRY_COMPARE(z->lblRealVoltageValue[0]->text(), QStringLiteral("1180"));
    // Channel 1 goes from 10 to 20 points, so removing one axis leaves the others running.
    QCOMPARE(z->StripChart()->Model().Ring(1).Count(), 20);
  }

  void aWrongSizedDatagramIsDroppedAloneOnTheRealChannel() {
    const quint16 port = FreePort();
    OpenOn(port);
    // Held back so all three wait for one tick.
    z->ReceiveTimer()->stop();
    Send(port, QByteArray(559, '\x41'));
    Send(port, ZephrelBytes::NumberedPacket(2));
    Send(port, QByteArray(561, '\x41'));
    QTRY_COMPARE(z->UdpClientPort()->PendingDatagrams(), 3);
    z->tmrReceive_Timer();
    // 559 + 560 + 561 = 1680: the size covers all datagrams waiting, including those about to be
    // dropped.
    QCOMPARE(z->StatusPanelText(1, 2), QStringLiteral("Receive Buffer Size: 1680"));
    QCOMPARE(z->lblRealVoltageValue[0]->text(), QStringLiteral("2180"));
    QCOMPARE(z->DataPath().PacketCount(), 1);
    QCOMPARE(z->DataPath().DatagramsDropped(), 2);
  }

  // The sender's burst of packets, each followed by a datagram one byte
  // short: every packet is decoded (the ones over 20 a tick wait for the
  // next), every short datagram dropped alone.
  void aBurstWithWrongSizesFromTheSender() {
    const quint16 port = FreePort();
    OpenOn(port);
    PeerProcess sender;
    // The first line from the script shows that it is running and has the right port. 60 packets
    // and 60 short datagrams follow.
    QCOMPARE(sender.startPython(QStringLiteral("zephrel_sender.py"),
                                {QStringLiteral("--port"), QString::number(port), QStringLiteral("--count"),
                                 QStringLiteral("60"), QStringLiteral("--burst"), QStringLiteral("60"),
                                 QStringLiteral("--wrong-size"), QStringLiteral("559")}),
             QStringLiteral("SENDING %1").arg(port));
    // This wait blocks the event loop, so the station's timers do not fire during it. The decoding
    // takes place in the polls below and needs at least three ticks, as 60 packets are three times
    // 20.
    QVERIFY(sender.process().waitForFinished(30000));
    // Record k = 599 is the last one sent.
    QTRY_COMPARE(z->lblTimestampValue->text(), QStringLiteral("1599"));
    QTRY_COMPARE(z->DataPath().DatagramsDropped(), 60);
    // 60 packets of 10 records: no point was lost between one tick and the next.
    QCOMPARE(z->StripChart()->Model().Ring(0).Count(), 600);
    // Pulse low of record 599: V = 74 - 2.5j, I = 0.5, so Z = 148 - 5j and
    // Γ = (98 - 5j) / (198 - 5j).
    const ComplexNumber g = z->SmithChart()->Store().PreviousGamma(1);
    // Multiplying by the conjugate 198 + 5j gives (98 * 198 + 25) / (198 * 198 + 25) = 19429 /
    // 39229 for the real part and (490 - 990) / 39229 = -500 / 39229 for the imaginary part. The
    // fields arrive as floats, so the comparison allows a small difference.
    QVERIFY(std::fabs(g.Real - 19429.0 / 39229.0) < 1e-6);
    QVERIFY(std::fabs(g.Imaginary + 500.0 / 39229.0) < 1e-6);
  }

  // Not-a-number fields from the sender: the labels say so, the charts drop
  // them, the Smith chart gets no point for such a half.
  void notANumberFromTheSender() {
    const quint16 port = FreePort();
    OpenOn(port);
    PeerProcess sender;
    QVERIFY(!sender.startPython(QStringLiteral("zephrel_sender.py"),
                                {QStringLiteral("--port"), QString::number(port), QStringLiteral("--count"),
                                 QStringLiteral("2"), QStringLiteral("--rate"), QStringLiteral("0"),
                                 QStringLiteral("--nan")})
                 .isEmpty());
    QVERIFY(sender.process().waitForFinished(30000));
    // Two packets hold 20 records, and the last one, number 19, has timestamp 1019.
    QTRY_COMPARE(z->lblTimestampValue->text(), QStringLiteral("1019"));
    QCOMPARE(z->lblRealVoltageValue[0]->text(), QStringLiteral("NaN"));
    QCOMPARE(z->lblSetpointValue[1]->text(), QStringLiteral("NaN"));
    QCOMPARE(z->lblImaginaryVoltageValue[0]->text(), QStringLiteral("5"));
    // Channel 0 has no usable value and its ring stays empty, while channel 1 from the same
    // records receives all 20. Values are judged one by one, not by record.
    QCOMPARE(z->StripChart()->Model().Ring(0).Count(), 0);
    QCOMPARE(z->StripChart()->Model().Ring(1).Count(), 20);
    // Empty after 20 records: neither pulse half gave a point in any of them.
    QVERIFY(z->SmithChart()->GraphEmpty());
  }

  void closeAndReopenStartFromEmptyValues() {
    const quint16 port = FreePort();
    OpenOn(port);
    Send(port, ZephrelBytes::NumberedPacket(0));
    QTRY_COMPARE(z->lblRealVoltageValue[0]->text(), QStringLiteral("180"));
    // Keeps the second packet unread in the channel, so that the close has something to discard.
    z->ReceiveTimer()->stop();
    Send(port, ZephrelBytes::NumberedPacket(1));
    QTRY_COMPARE(z->UdpClientPort()->PendingDatagrams(), 1);
    z->mnuZephrelPortClose_Click();
    QVERIFY(!Open());
    // Labels are emptied on closing, so old measurements cannot be taken for current ones.
    QVERIFY(z->lblRealVoltageValue[0]->text().isEmpty());
    QVERIFY(!z->lblRealVoltageValue[0]->isEnabled());
    QVERIFY(!z->fmeStatus->Enabled());
    QCOMPARE(z->StatusPanelText(1, 1), QStringLiteral("Packets Per Second: 0"));
    QCOMPARE(z->StatusPanelText(1, 2), QStringLiteral("Receive Buffer Size: 0"));
    QCOMPARE(z->UdpClientPort()->BytesBuffered(), 0);
    // The log names the bytes thrown away, here the one unread packet of 560.
    QVERIFY(z->ErrorLog().GetErrorLog().contains(QStringLiteral("ClearReceiveBuffers - Byte Count Cleared: 560")));
    z->mnuZephrelPortOpen_Click();
    QVERIFY(Open());
    QVERIFY(z->lblRealVoltageValue[0]->isEnabled());
    // Still empty after the reopening: packet 1 was discarded and must not appear in the new
    // session.
    QVERIFY(z->lblRealVoltageValue[0]->text().isEmpty());
    QCOMPARE(z->StatusPanelText(1, 1), QStringLiteral("Packets Per Second: 0"));
  }

  void escAndCloseHideTheWindowWhileDecodingGoesOn() {
    const quint16 port = FreePort();
    OpenOn(port);
    z->Window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(z->Window()));
    // The key goes to the text box, where the focus would be in normal use, and must still reach
    // the window's own handling.
    QTest::keyClick(z->txtUdpPort, Qt::Key_Escape);
    QVERIFY(z->Window()->isHidden());
    QVERIFY(Open());
    Send(port, ZephrelBytes::NumberedPacket(3));
    QTRY_COMPARE(z->lblRealVoltageValue[0]->text(), QStringLiteral("3180"));
    // Decoding depends on the port and the timers, not on a visible window, so the chart fills
    // while the station is hidden.
    QCOMPARE(z->StripChart()->Model().Ring(0).Count(), 10);
    z->Window()->show();
    // Runs the command by name, as the menu would. The window was shown again first, because it
    // was already hidden by Esc.
    z->Commands().Run(QStringLiteral("mnuFileClose"));
    QVERIFY(z->Window()->isHidden());
    QVERIFY(Open());
  }

  void childrenHideWhatTheStationDoesNotServe() {
    clsCommandSurface& s = z->StripChart()->Commands();
    // Names of commands for other ports and work stations. The windows are never shown in this
    // test, so the answers come from the state of the commands and not from what is on the screen.
    for (const char* m : {"mnuTerminalPort", "mnuVexaPort", "mnuWorkStationArvelle", "mnuWorkStationPyrance",
                          "mnuWorkStationVexa"}) {
      QVERIFY2(!s.isVisible(QLatin1String(m)), m);
      QVERIFY2(!z->DataLogging()->Commands().isVisible(QLatin1String(m)), m);
    }
    QVERIFY(s.isVisible(QStringLiteral("mnuZephrelPort")));
    QVERIFY(s.isVisible(QStringLiteral("mnuWorkStationZephrel")));
    for (int b = 1; b <= 23; ++b) {
      // Buttons are numbered from 1. Hidden are 2 to 4 and 6 to 13, which leaves 1, 5 and 14 to
      // 23. The comparison checks both directions, so a button hidden by mistake fails as well.
      const bool hidden = (b >= 2 && b <= 4) || (b >= 6 && b <= 13);
      QVERIFY2(s.isButtonVisible(b) == !hidden, qPrintable(QString::number(b)));
    }
    clsCommandSurface& m = z->SmithChart()->Commands();
    for (const char* n : {"mnuTerminalPort", "mnuVexaPort", "mnuWorkStationPyrance", "mnuWorkStationVexa"})
      QVERIFY2(!m.isVisible(QLatin1String(n)), n);
    // The Smith chart has a toolbar of its own with different numbers, so the strip chart's list
    // does not apply to it.
    for (int b : {2, 3, 5, 6, 7, 8}) QVERIFY(!m.isButtonVisible(b));
    for (int b : {1, 4, 10, 11, 13}) QVERIFY(m.isButtonVisible(b));
  }

  void theToolbarHasItsFourteenButtons() {
    clsCommandSurface& c = z->Commands();
    QCOMPARE(c.ButtonCount(), 14);
    // An empty key stands for a separator. Separators take a number too: the 14 places are 10
    // buttons and 4 separators, so inserting one shifts every later number.
    const QStringList keys{"terminal", "", "portopen", "portclose", "", "startlogging", "stoplogging",
                           "datalogging", "dataloggingoptions", "", "stripchart", "stripchartsaveas", "", "smithchart"};
    for (int i = 0; i < 14; ++i) {
      // The list counts from 0, the toolbar from 1.
      QAction* b = c.ButtonAt(i + 1);
      QVERIFY(b);
      if (keys[i].isEmpty())
        QVERIFY(b->isSeparator());
      else
        QCOMPARE(c.Button(keys[i]), b);
    }
    QCOMPARE(c.Button(QStringLiteral("portopen"))->toolTip(), QStringLiteral("Open Zephrel Port    F5"));
    QCOMPARE(c.Button(QStringLiteral("portclose"))->toolTip(), QStringLiteral("Close Zephrel Port    Shift+F5"));
    QCOMPARE(c.Button(QStringLiteral("smithchart"))->toolTip(), QStringLiteral("Show Smith Chart    Ctrl+M"));
    // Keys are case-sensitive: a wrong spelling runs nothing and returns false.
    QVERIFY(!c.ButtonClick(QStringLiteral("PortOpen")));
    QSignalSpy terminal(z.get(), &IZephrelWorkStation::ShowTerminal);
    QVERIFY(c.ButtonClick(QStringLiteral("terminal")));
    QCOMPARE(terminal.count(), 1);
  }

  void childRequestsRunTheStationsOwnCommands() {
    const quint16 port = FreePort();
    // Only fills the box. The open requests from the children must use the number found there,
    // since they bring none themselves.
    z->txtUdpPort->setText(QString::number(port));
    QSignalSpy terminal(z.get(), &IZephrelWorkStation::ShowTerminal);
    QSignalSpy activated(z.get(), &frmZephrelWorkStation::Activated);
    z->StripChart()->Events().Raise(ChildWindowEvent::OpenPort);
    QVERIFY(Open());
    z->SmithChart()->Events().Raise(ChildWindowEvent::ClosePort);
    QVERIFY(!Open());
    // All three children are tried because each has its own event object and its own connection to
    // the station. One missing connection would not show in the others.
    z->DataLogging()->Events()->Raise(ChildWindowEvent::OpenPort);
    QVERIFY(Open());
    z->DataLogging()->Events()->Raise(ChildWindowEvent::ClosePort);
    QVERIFY(!Open());
    z->SmithChart()->Events().Raise(ChildWindowEvent::ShowTerminal);
    z->DataLogging()->Events()->Raise(ChildWindowEvent::ShowTerminal);
    QCOMPARE(terminal.count(), 2);
    // The Smith chart's activation is not the station's.
    z->SmithChart()->Events().Raise(ChildWindowEvent::Activated);
    QCOMPARE(activated.count(), 0);
    z->StripChart()->Events().Raise(ChildWindowEvent::Activated);
    z->DataLogging()->Events()->Raise(ChildWindowEvent::Activated);
    QCOMPARE(activated.count(), 2);
    // Confirms that nothing above has shown the window, so the next request alone makes it
    // visible.
    QVERIFY(z->Window()->isHidden());
    z->SmithChart()->Events().Raise(ChildWindowEvent::ShowZephrelWorkStation);
    QVERIFY(z->Window()->isVisible());
  }

  void childrenAreFirstShownOffsetFromTheStation() {
    z->Window()->move(200, 150);
    z->Window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(z->Window()));
    // Read back after the window is up, because the window manager may have moved it away from the
    // requested place.
    const QPoint at = z->Window()->pos();
    z->mnuToolsDataLogging_Click();
    z->mnuToolsStripChart_Click();
    z->mnuToolsSmithChart_Click();
    // Each child has its own distance, 20, 40 or 60 in both directions, so they do not cover one
    // another when all are opened.
    QCOMPARE(z->DataLogging()->pos(), at + QPoint(20, 20));
    QCOMPARE(z->StripChart()->pos(), at + QPoint(40, 40));
    QCOMPARE(z->SmithChart()->pos(), at + QPoint(60, 60));
    QVERIFY(z->StripChart()->isVisible() && z->SmithChart()->isVisible() && z->DataLogging()->isVisible());
    // Moved by the user, shown again: the child stays where it was put.
    z->StripChart()->move(10, 10);
    z->StripChart()->hide();
    z->mnuToolsStripChart_Click();
    QCOMPARE(z->StripChart()->pos(), QPoint(10, 10));
  }

  void printStripChartFollowsTheStripChart() {
    const quint16 port = FreePort();
    OpenOn(port);
    z->mnuToolsStripChart_Click();
    Send(port, ZephrelBytes::NumberedPacket(0));
    // Printing becomes available on the chart itself once it has points to draw; the station's
    // command then follows.
    QTRY_VERIFY(z->StripChart()->Commands().isEnabled(QStringLiteral("mnuFilePrintGraph")));
    QTRY_VERIFY(z->Commands().isEnabled(QStringLiteral("mnuFilePrintStripChartGraph")));
    QVERIFY(z->Commands().isEnabled(QStringLiteral("mnuFileSaveStripChartGraphAs")));
    QVERIFY(z->Commands().isButtonEnabled(QStringLiteral("stripchartsaveas")));
    // Closing hides the chart but keeps its points. The station's print command goes off all the
    // same, and comes back with the next show without a new packet.
    z->StripChart()->mnuFileClose_Click();
    QVERIFY(!z->Commands().isEnabled(QStringLiteral("mnuFilePrintStripChartGraph")));
    z->mnuToolsStripChart_Click();
    QVERIFY(z->Commands().isEnabled(QStringLiteral("mnuFilePrintStripChartGraph")));
  }

  void loggingCommandsMirrorTheLoggingWindow() {
    QSignalSpy state(z->DataLogging(), &frmDataLogging::LoggingStateChanged);
    z->mnuFileStartDataLogging_Click();
    // One start gives one signal. The station takes its commands and panel from the logging
    // window, so a repeated signal would mean repeated updates.
    QCOMPARE(state.count(), 1);
    QVERIFY(!z->Commands().isEnabled(QStringLiteral("mnuFileStartDataLogging")));
    QVERIFY(!z->Commands().isButtonEnabled(QStringLiteral("startlogging")));
    QVERIFY(z->Commands().isEnabled(QStringLiteral("mnuFileStopDataLogging")));
    QVERIFY(z->Commands().isButtonEnabled(QStringLiteral("stoplogging")));
    // Just the start of the text is fixed, as the remainder is not part of this test.
    QVERIFY2(z->StatusPanelText(2, 1).startsWith(QStringLiteral("Logging: ")), qPrintable(z->StatusPanelText(2, 1)));
    z->mnuFileStopDataLogging_Click();
    QCOMPARE(z->StatusPanelText(2, 1), QStringLiteral("Logging Stopped"));
    QVERIFY(z->Commands().isEnabled(QStringLiteral("mnuFileStartDataLogging")));
    QVERIFY(!z->Commands().isEnabled(QStringLiteral("mnuFileStopDataLogging")));
  }

  void activeFormCountsTheStripChartAndLoggingButNotTheSmithChart() {
    QSignalSpy activated(z.get(), &frmZephrelWorkStation::Activated);
    z->Window()->show();
    z->Window()->activateWindow();
    // The window system activates windows in its own time, so each step waits before asking for
    // the active form.
    QVERIFY(QTest::qWaitForWindowActive(z->Window()));
    QVERIFY(z->ActiveForm());
    // At least one, because activation may be reported more than once while a window comes up.
    QVERIFY(activated.count() >= 1);
    z->mnuToolsStripChart_Click();
    QVERIFY(QTest::qWaitForWindowActive(z->StripChart()));
    QVERIFY(z->ActiveForm());
    z->mnuToolsSmithChart_Click();
    QVERIFY(QTest::qWaitForWindowActive(z->SmithChart()));
    // The station is still visible at this point, but the active window is the Smith chart, and
    // that one is left out of the answer.
    QVERIFY(!z->ActiveForm());
    z->mnuToolsDataLogging_Click();
    QVERIFY(QTest::qWaitForWindowActive(z->DataLogging()));
    QVERIFY(z->ActiveForm());
  }

  void unloadReleasesTheChannelAndStopsTheTimers() {
    const quint16 port = FreePort();
    OpenOn(port);
    QSignalSpy closed(z->Channel(), &IIOChannel::PortClosed);
    z->Unload();
    // Unload gives up the channel without announcing a close, so listeners must not count on
    // PortClosed when the station goes away.
    QCOMPARE(closed.count(), 0);
    QVERIFY(!z->UdpClientPort());
    QVERIFY(!z->StripChart() && !z->SmithChart() && !z->DataLogging());
    // The timers still exist after Unload, unlike the channel and the children, so they can be
    // asked. One left running would call into a station that has nothing to read from.
    QVERIFY(!z->ReceiveTimer()->isActive() && !z->PacketsPerSecondTimer()->isActive());
    // The port is free again.
    QUdpSocket s;
    // An exclusive bind succeeds only if the station's socket is really closed, not merely
    // forgotten.
    QVERIFY(s.bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress));
  }
};

// Creates the full GUI application that widgets need, so these tests require a platform on which
// windows can be shown and activated.
QTEST_MAIN(tst_frmZephrelWorkStation)
#include "tst_frmZephrelWorkStation.moc"
