// The port-status mirrors of the chart windows over a real two-port model:
// the serial terminal port on a pty, a TCP/IP client port, the VEXA port
// sharing the terminal port, and a real UDP channel for the Zephrel mirror.
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "io/clsUdpClientPort.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "tests/support/PtyPair.h"

#include <QAction>
#include <QMainWindow>
#include <QtTest>

using I = clsCommandSurface::Item;
using E = ChildWindowEvent;
using M = frmDualPortSettings;

namespace {
// A window with the three port menus and the strip chart's port buttons.
struct Rig {
  // Declared first, so it is in place before the model is built and goes only after the model has
  // gone.
  clsScriptedDialogService boxes;  // a failed open shows its box here
  PtyPair pty;
  M ports;
  QMainWindow window;
  clsCommandSurface commands;
  // Takes pointers to the surface and the window, so it must be declared after both: they are then
  // built before it and destroyed after it.
  clsPortStatusMirror mirror{&commands, &window};

  Rig() {
    pty.holdSlaveOpen();
    // Serial port number 1 now means the slave end of the pty. The constructor gives that number
    // to port 0 further down, so OpenTerminalPort() opens the pty and needs no real device.
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    ports.Load();
    // The model keeps its settings in the store: start every case alike.
    ports.setPortType(0, M::SerialPortType);
    // Index 0 is the terminal port and index 1 the VEXA port. The case about sharing changes index
    // 1 to UseTerminalPortType, which a stored setting could otherwise carry into other cases.
    ports.setPortType(1, M::SerialPortType);
    ports.setSerialPortNumber(0, 1);
    QList<I> rows;
    // Adds the rows of one port's menu. The key is the stem of the button names: "terminalport"
    // with first = 1 gives "terminalportopen" at 1 and "terminalportclose" at 2, so the next port
    // has to start at 3. The index p is the port's place in the model, or negative for a port the
    // model does not hold.
    const auto port = [&rows](const QString& menu, const QString& caption, const QString& key, int first, int p) {
      rows << I::Menu(menu, caption)
           << I::Raise(menu, menu + "Open", "&Open Port", {}, E::OpenPort).OnToolbar(key + "open", first)
           << I::Raise(menu, menu + "Close", "C&lose Port", {}, E::ClosePort).OnToolbar(key + "close", first + 1);
      // The Zephrel port passes -1 and so gets Open and Close alone, without submenus or settings.
      // Its case can therefore check only those two items, their buttons and the caption.
      if (p >= 0) {
        rows << I::Separator(menu) << clsCommandSurface::PortSubmenus(menu, menu, p, {}, {})
             << I::Raise(menu, menu + "Settings", "Port &Settings...", {}, E::ShowPortSettings);
      }
    };
    port("mnuTerminalPort", "Te&rminal Port", "terminalport", 1, 0);
    port("mnuVexaPort", "&VEXA Port", "vexaport", 3, 1);
    port("mnuZephrelPort", "&Zephrel Port", "zephrelport", 5, -1);
    // The mirror already holds the surface's address, but the items it switches exist only from
    // here on, so no status may be mirrored earlier.
    commands.Build(&window, rows);
  }
  // Reads the state back from the model instead of assuming that the open worked. Boxes caught on
  // the way are printed, so that a failed QVERIFY comes with its reason in the log.
  bool OpenTerminalPort() {
    ports.setPortOpen(M::TerminalPortIndex, true);
    for (const auto& b : boxes.boxes) qWarning() << b.title << b.text;
    return ports.PortOpen(M::TerminalPortIndex);
  }
  // Gives the indexes from "from" to "to", both included, whose items are ticked, in rising order.
  // Comparing the whole list with {5} proves that item 5 is ticked and also that no other item in
  // the range is, which catches an old tick left standing.
  QList<int> Ticked(const QString& name, int from, int to) const {
    QList<int> out;
    for (int i = from; i <= to; ++i)
      if (commands.isChecked(name, i)) out << i;
    return out;
  }
};
}  // namespace

// Apart from the caption rule, the cases put a port into some state, call the mirror and read back
// menus, buttons and window title. They call the mirror again after a change and do not count on
// it following the port by itself.
class tst_clsPortStatusMirror : public QObject {
  Q_OBJECT
 private slots:
  void captionRule_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("caption");
    QTest::newRow("closed") << false << "VEXA Strip Chart - Tessaline - Norvane Devices, Inc.";
    QTest::newRow("open") << true << "Port 3 at 9600 - VEXA Strip Chart - Tessaline - Norvane Devices, Inc.";
  }
  // The status text is passed in both rows, so the closed row also shows that it is left out while
  // the port is closed.
  void captionRule() {
    QFETCH(bool, open);
    QFETCH(QString, caption);
    QCOMPARE(clsPortStatusMirror::PortCaption(open, "Port 3 at 9600", "VEXA Strip Chart"), caption);
  }

  void closedSerialTerminalPort() {
    Rig r;
    // Port 5 is only a setting here. Nothing is opened, so no such device has to exist.
    r.ports.setSerialPortNumber(0, 5);
    r.ports.setBaudRate(0, 76800);
    r.mirror.SetTerminalPortStatus(r.ports, "Arvelle Strip Chart");
    QVERIFY(r.commands.isEnabled("mnuTerminalPortOpen"));
    QVERIFY(!r.commands.isEnabled("mnuTerminalPortClose"));
    QVERIFY(r.commands.isButtonEnabled("terminalportopen"));
    QVERIFY(!r.commands.isButtonEnabled("terminalportclose"));
    QVERIFY(r.commands.isEnabled("mnuTerminalPortNumber"));
    QVERIFY(r.commands.isEnabled("mnuTerminalPortBaudRate"));
    QVERIFY(r.commands.isEnabled("mnuTerminalPortSettings"));
    QCOMPARE(r.Ticked("mnuTerminalPortTypeValue", 0, 1), QList<int>{0});
    QCOMPARE(r.Ticked("mnuTerminalPortNumberValue", 1, 16), QList<int>{5});
    // Baud rate items are numbered by their place in the list, not by the rate: 76800 is item 9,
    // and 9600 is item 5 in the VEXA case below.
    QCOMPARE(r.Ticked("mnuTerminalPortBaudRateValue", 0, 11), QList<int>{9});
    QCOMPARE(r.window.windowTitle(), modProgram::Caption("Arvelle Strip Chart"));
    // The VEXA menus are not touched by the terminal mirror.
    QVERIFY(r.Ticked("mnuVexaPortTypeValue", 0, 2).isEmpty());
  }

  void openSerialTerminalPort() {
    Rig r;
    QVERIFY(r.OpenTerminalPort());
    r.mirror.SetTerminalPortStatus(r.ports, "Arvelle Strip Chart");
    QVERIFY(!r.commands.isEnabled("mnuTerminalPortOpen"));
    QVERIFY(r.commands.isEnabled("mnuTerminalPortClose"));
    QVERIFY(!r.commands.isButtonEnabled("terminalportopen"));
    QVERIFY(r.commands.isButtonEnabled("terminalportclose"));
    QCOMPARE(r.window.windowTitle(),
             r.ports.ShortPortStatusString(0) + " - " + modProgram::Caption("Arvelle Strip Chart"));
    // The title above is compared with the model's own status string, which would match even if
    // that string were wrong. This check fixes its start separately, with the port number 1 set by
    // the rig.
    QVERIFY(r.window.windowTitle().startsWith("Port 1 at "));
    // Closed again: the caption loses its status.
    r.ports.setPortOpen(0, false);
    r.mirror.SetTerminalPortStatus(r.ports, "Arvelle Strip Chart");
    QCOMPARE(r.window.windowTitle(), modProgram::Caption("Arvelle Strip Chart"));
    QVERIFY(r.commands.isEnabled("mnuTerminalPortOpen"));
  }

  void tcpPortDisablesNumberAndBaudAndKeepsTheirTicks() {
    Rig r;
    r.ports.setSerialPortNumber(0, 4);
    // Puts the tick on number 4 while the port is still serial, so that there is a tick to keep
    // after the change to TCP/IP.
    r.mirror.SetTerminalPortStatus(r.ports, "X");
    r.ports.setPortType(0, M::TcpIpClientType);
    r.mirror.SetTerminalPortStatus(r.ports, "X");
    QVERIFY(!r.commands.isEnabled("mnuTerminalPortNumber"));
    QVERIFY(!r.commands.isEnabled("mnuTerminalPortBaudRate"));
    QVERIFY(r.commands.isEnabled("mnuTerminalPortSettings"));
    QCOMPARE(r.Ticked("mnuTerminalPortTypeValue", 0, 1), QList<int>{1});
    QCOMPARE(r.Ticked("mnuTerminalPortNumberValue", 1, 16), QList<int>{4});
    // Back to serial: enabled again.
    r.ports.setPortType(0, M::SerialPortType);
    r.mirror.SetTerminalPortStatus(r.ports, "X");
    QVERIFY(r.commands.isEnabled("mnuTerminalPortNumber"));
  }

  // The VEXA port has index 1, but its open state, number and baud rate are expected to be those
  // of port 0. Only the type tick is its own: item 2, which the terminal port's menu is not asked
  // about.
  void vexaPortUsingTheTerminalPortMirrorsItButTicksType2() {
    Rig r;
    r.ports.setPortType(1, M::UseTerminalPortType);
    r.ports.setSerialPortNumber(0, 1);
    r.ports.setBaudRate(0, 9600);
    QVERIFY(r.OpenTerminalPort());
    r.mirror.SetVexaPortStatus(r.ports, "VEXA Strip Chart");
    QCOMPARE(r.Ticked("mnuVexaPortTypeValue", 0, 2), QList<int>{2});
    QVERIFY(!r.commands.isEnabled("mnuVexaPortOpen"));
    QVERIFY(r.commands.isEnabled("mnuVexaPortClose"));
    QVERIFY(!r.commands.isButtonEnabled("vexaportopen"));
    QVERIFY(r.commands.isButtonEnabled("vexaportclose"));
    QVERIFY(r.commands.isEnabled("mnuVexaPortNumber"));  // the terminal port is serial
    QCOMPARE(r.Ticked("mnuVexaPortNumberValue", 1, 16), QList<int>{1});
    QCOMPARE(r.Ticked("mnuVexaPortBaudRateValue", 0, 11), QList<int>{5});
    QCOMPARE(r.window.windowTitle(),
             r.ports.ShortPortStatusString(0) + " - " + modProgram::Caption("VEXA Strip Chart"));
    // The terminal port's buttons are not the VEXA mirror's.
    QVERIFY(r.commands.isButtonEnabled("terminalportopen"));
  }

  void zephrelChannel() {
    Rig r;
    clsUdpClientPort udp;
    udp.setPort(0);
    r.mirror.SetZephrelPortStatus(udp, "Zephrel Strip Chart");
    QVERIFY(r.commands.isEnabled("mnuZephrelPortOpen"));
    QVERIFY(!r.commands.isEnabled("mnuZephrelPortClose"));
    QVERIFY(r.commands.isButtonEnabled("zephrelportopen"));
    QVERIFY(!r.commands.isButtonEnabled("zephrelportclose"));
    QCOMPARE(r.window.windowTitle(), modProgram::Caption("Zephrel Strip Chart"));
    udp.setPortOpen(true);
    QVERIFY(udp.PortOpen());
    r.mirror.SetZephrelPortStatus(udp, "Zephrel Strip Chart");
    QVERIFY(!r.commands.isEnabled("mnuZephrelPortOpen"));
    QVERIFY(r.commands.isButtonEnabled("zephrelportclose"));
    // Port 0 was asked for, so a number above 0 is the one obtained by opening. The title must
    // show this number and not the 0 that was set.
    QVERIFY(udp.Port() > 0);
    QCOMPARE(r.window.windowTitle(),
             "Port " + QString::number(udp.Port()) + " - " + modProgram::Caption("Zephrel Strip Chart"));
  }

  void aWindowWithOtherKeysAndFewerMenus() {
    // A plot whose VEXA buttons are "portopen"/"portclose" and which has no
    // terminal port menu at all.
    QMainWindow w;
    clsCommandSurface c;
    c.Build(&w, {I::Menu("mnuVexaPort", "&VEXA Port"),
                 I::Raise("mnuVexaPort", "mnuVexaPortOpen", "&Open Port", "F7", E::OpenPort).OnToolbar("portopen", 1),
                 I::Raise("mnuVexaPort", "mnuVexaPortClose", "C&lose Port", "Shift+F7", E::ClosePort)
                     .OnToolbar("portclose", 2)});
    clsPortStatusMirror mirror(&c, &w);
    // Must come before the first VEXA status call. The stem "port" leads to "portopen" and
    // "portclose", where the rig's window uses "vexaportopen" and "vexaportclose".
    mirror.setVexaPortControls(clsPortStatusMirror::ControlsFor("mnuVexaPort", "port"));
    M ports;
    // The settings stay as loaded, since the checks below depend only on the port being closed.
    ports.Load();
    mirror.SetVexaPortStatus(ports, "VEXA Smith Chart");
    mirror.SetTerminalPortStatus(ports, "VEXA Smith Chart");  // nothing to mirror but the caption
    QVERIFY(c.isButtonEnabled("portopen"));
    QVERIFY(!c.isButtonEnabled("portclose"));
    QCOMPARE(w.windowTitle(), modProgram::Caption("VEXA Smith Chart"));
  }
};

// The cases create main windows, so they need the full application object that QTEST_MAIN sets up.
QTEST_MAIN(tst_clsPortStatusMirror)
#include "tst_clsPortStatusMirror.moc"
