// The Smith chart window's command surface: every command and the event it
// raises from one table (menu items, toolbar keys and shortcuts), Select
// All on the tail-length box, the replay commands' enabled swap, the port
// mirrors over the real two-port model and a real UDP channel, and the two
// owners' hide lists.
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "io/clsUdpClientPort.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"
#include "pulsesmith/widgets/modSmithChartOwners.h"
#include "tests/support/PtyPair.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>
#include <memory>

using E = ChildWindowEvent;
using M = frmDualPortSettings;

namespace {

// Showing and activating are requests to the window system, so the window may not be active when
// the constructor returns. Tests that type shortcuts first call qWaitForWindowActive.
struct Window {
  frmSmithChartMulti w;
  Window() {
    w.Load();
    w.show();
    w.activateWindow();
  }
};

// The 21 buttons' keys in position order; separators are empty.
const QStringList ButtonKeys = {"showterminal", "showpyranceworkstation", "showvexaworkstation",
                                "showzephrelworkstation", "", "portopen", "portclose", "portsettings", "",
                                "zephrelportopen", "zephrelportclose", "", "savegraphas", "", "replaystart",
                                "replaystop", "", "clearallchannels", "", "optionsshow", "optionshide"};

}  // namespace

// The slots share no window: each test slot builds its own, and the table-driven ones build a
// fresh one per row, so a mark or enabled state set by one case cannot leak into the next.
class tst_frmSmithChartCommands : public QObject {
  Q_OBJECT

 private slots:
  // how: "menu" runs the named entry (name or name(index)), "button" clicks
  // the toolbar key, "key" types the shortcut into the active window.
  void commandRaisesEvent_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("argument");
    // The row's name is built from how and what, so that pair has to stay unique for a failure to
    // point at one row. The event travels as an int, which spares ChildWindowEvent a metatype; the
    // argument defaults to 0 for commands that carry none.
    const auto row = [](const char* how, const char* what, E e, int arg = 0) {
      QTest::addRow("%s %s", how, what) << QString::fromLatin1(how) << QString::fromLatin1(what) << int(e) << arg;
    };
    row("menu", "mnuTerminalPortOpen", E::OpenPort);
    row("menu", "mnuVexaPortOpen", E::OpenPort);
    row("menu", "mnuZephrelPortOpen", E::OpenPort);
    row("button", "portopen", E::OpenPort);
    row("button", "zephrelportopen", E::OpenPort);
    row("menu", "mnuTerminalPortClose", E::ClosePort);
    row("menu", "mnuVexaPortClose", E::ClosePort);
    row("menu", "mnuZephrelPortClose", E::ClosePort);
    row("button", "portclose", E::ClosePort);
    row("button", "zephrelportclose", E::ClosePort);
    row("button", "portsettings", E::ShowPortSettings);
    row("menu", "mnuTerminalPortSettings", E::ShowPortSettings);
    row("menu", "mnuVexaPortSettings", E::ShowPortSettings);
    // The number in brackets is the entry's index in its menu array. For port types and port
    // numbers the event argument equals that index.
    row("menu", "mnuTerminalPortTypeValue(1)", E::SetPortType, 1);
    row("menu", "mnuVexaPortTypeValue(2)", E::SetPortType, 2);
    row("menu", "mnuVexaPortTypeCycleNext", E::CyclePortType);
    row("menu", "mnuTerminalPortNumberValue(12)", E::SetPortNumber, 12);
    // For baud rates the argument is the rate itself, not the index: entry 9 must raise 76800 and
    // entry 11 must raise 230400.
    row("menu", "mnuVexaPortBaudRateValue(9)", E::SetBaudRate, 76800);
    row("menu", "mnuTerminalPortBaudRateValue(11)", E::SetBaudRate, 230400);
    row("button", "showterminal", E::ShowTerminal);
    row("button", "showpyranceworkstation", E::ShowPyranceWorkStation);
    row("button", "showvexaworkstation", E::ShowVexaWorkStation);
    row("button", "showzephrelworkstation", E::ShowZephrelWorkStation);
    row("menu", "mnuFileClose", E::Closing);
    row("key", "F5", E::OpenPort);
    row("key", "Shift+F7", E::ClosePort);
    row("key", "Shift+F6", E::ShowPortSettings);
    row("key", "F12", E::CyclePortType);
    // Function keys with Ctrl pick a port number directly, so Ctrl+F3 must arrive as SetPortNumber
    // with argument 3.
    row("key", "Ctrl+F3", E::SetPortNumber, 3);
    row("key", "Ctrl+Shift+F9", E::SetPortNumber, 9);
    row("key", "Ctrl+U", E::ShowZephrelWorkStation);
  }
  void commandRaisesEvent() {
    QFETCH(QString, how);
    QFETCH(QString, what);
    QFETCH(int, event);
    QFETCH(int, argument);
    Window win;
    // Activated comes first, before the command under test.
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    // No subscriber but the spy: every event is raised all the same.
    QList<QPair<int, int>> raised;
    // Connecting after the window is active keeps the Activated event out of the list. Connected
    // earlier, it would be counted too and the size check below would fail.
    connect(&win.w.Events(), &clsChildWindowEvents::Raised, this,
            [&raised](ChildWindowEvent e, int arg) { raised.append({int(e), arg}); });
    if (how == "menu") {
      // Splits an indexed name: "mnuTerminalPortNumberValue(12)" gives the name before the
      // bracket, then "12)" loses its last character and becomes index 12. A name without a
      // bracket is run with index -1.
      const qsizetype paren = what.indexOf('(');
      const QString name = paren < 0 ? what : what.left(paren);
      const int index = paren < 0 ? -1 : what.mid(paren + 1).chopped(1).toInt();
      QVERIFY(win.w.Commands().Run(name, index));
    } else if (how == "button") {
      QVERIFY(win.w.Commands().ButtonClick(what));
    } else {
      QTest::keySequence(&win.w, QKeySequence(what));
    }
    // Exactly one event is required, so a command wired up twice fails here just as one that
    // raises nothing does.
    QCOMPARE(raised.size(), 1);
    QCOMPARE(raised[0].first, event);
    QCOMPARE(raised[0].second, argument);
  }

  void toolbarKeysAndPositions() {
    Window win;
    clsCommandSurface& c = win.w.Commands();
    QCOMPARE(c.ButtonCount(), 21);
    // Toolbar positions count from 1 while ButtonKeys counts from 0, hence p - 1. An empty key in
    // the list must line up with a separator, so inserting a button means updating the list at the
    // same position.
    for (int p = 1; p <= 21; ++p) {
      QAction* b = c.ButtonAt(p);
      QVERIFY(b);
      QCOMPARE(b->isSeparator(), ButtonKeys[p - 1].isEmpty());
      if (!b->isSeparator()) QCOMPARE(b->objectName(), ButtonKeys[p - 1]);
    }
    // A tooltip holds the caption, four spaces and the shortcut. The shortcut text must agree with
    // the one that commandRaisesEvent types, Shift+F6 in this case.
    QCOMPARE(c.Button("portsettings")->toolTip(), QString("VEXA Port Settings...    Shift+F6"));
    QCOMPARE(c.Button("showterminal")->toolTip(), QString("Show Terminal    Ctrl+J"));
    // An unknown key, or one of the other plots' keys, does nothing.
    QVERIFY(!c.ButtonClick("vexaportopen"));
    // This key differs from the real "portopen" in case alone, which pins the lookup as
    // case-sensitive.
    QVERIFY(!c.ButtonClick("PortOpen"));
  }

  void designStartStates() {
    // The window is built by hand instead of through the Window fixture because the spy has to be
    // attached before Load, to show that loading emits no change signal.
    frmSmithChartMulti w;
    QSignalSpy change(&w, &frmSmithChartMulti::SaveGraphAsEnabledChange);
    w.Load();
    QCOMPARE(change.size(), 0);
    clsCommandSurface& c = w.Commands();
    QVERIFY(!c.isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(!c.isButtonEnabled("savegraphas"));
    QVERIFY(!c.isEnabled("mnuViewReplayStop"));
    QVERIFY(!c.isButtonEnabled("replaystop"));
    // Compared with the panel's actual state, not a fixed value, because that state is a stored
    // setting and may differ when the test starts.
    QCOMPARE(c.isEnabled("mnuViewShowOptions"), !w.OptionsVisible());
    // The entry's data holds the rate that its command raises; index 9 must agree with the 76800
    // in the event table.
    QCOMPARE(c.Action("mnuTerminalPortBaudRateValue", 9)->data().toInt(), 76800);
    // The first point enables Save and tells the owner.
    QCOMPARE(w.AppendGammaPoint(0, PolarNumber{0.5, 0.1}), SmithAppendResult::Stored);
    QCOMPARE(change.size(), 1);
    QVERIFY(c.isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(c.isButtonEnabled("savegraphas"));
    // Clearing removes the stored point, so Save goes back to disabled and the owner hears a
    // second change signal.
    c.Run("mnuViewClearAllChannels");
    QCOMPARE(change.size(), 2);
    QVERIFY(!c.isButtonEnabled("savegraphas"));
    // Options: the entries and buttons follow the panel.
    c.ButtonClick("optionshide");
    QVERIFY(!w.OptionsVisible());
    QVERIFY(c.isButtonEnabled("optionsshow"));
    QVERIFY(!c.isButtonEnabled("optionshide"));
  }

  void ctrlASelectsTheTailLengthBox() {
    Window win;
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    auto* box = win.w.findChild<QLineEdit*>("txtTailLength1");
    // If no box has that name, the second line edit in child order is used. This relies on the
    // boxes being created in channel order.
    if (!box) {
      const auto boxes = win.w.findChildren<QLineEdit*>();
      QVERIFY(boxes.size() >= 2);
      box = boxes[1];
    }
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->setText("1234");
    // Selects just the "2" of "1234", so the full selection checked below can only come from
    // Ctrl+A and not from an earlier state.
    box->setSelection(1, 1);
    QTest::keySequence(&win.w, QKeySequence("Ctrl+A"));
    QCOMPARE(box->selectedText(), QString("1234"));
  }

  void replayKeysSwapTheCommands() {
    Window win;
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    // Stores one point first so that the replay has something to play.
    QCOMPARE(win.w.AppendGammaPoint(0, PolarNumber{0.5, 0.1}), SmithAppendResult::Stored);
    clsCommandSurface& c = win.w.Commands();
    // F3 starts and Shift+F3 stops. The menu entry and the toolbar button are checked separately,
    // since both have to follow the replay state.
    QTest::keySequence(&win.w, QKeySequence("F3"));
    QVERIFY(win.w.Replay().Replaying());
    QVERIFY(!c.isEnabled("mnuViewReplay"));
    QVERIFY(!c.isButtonEnabled("replaystart"));
    QVERIFY(c.isEnabled("mnuViewReplayStop"));
    QVERIFY(c.isButtonEnabled("replaystop"));
    QTest::keySequence(&win.w, QKeySequence("Shift+F3"));
    QVERIFY(!win.w.Replay().Replaying());
    QVERIFY(c.isButtonEnabled("replaystart"));
    QVERIFY(!c.isButtonEnabled("replaystop"));
  }

  void ownersHideLists_data() {
    QTest::addColumn<int>("owner");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("kept");
    // The missing positions are 4 and 10 to 12: the Zephrel workstation button, the two Zephrel
    // port buttons and the separator after them, which would otherwise double up with the one at
    // 9.
    QTest::newRow("VEXA station") << 0 << QList<int>{1, 2, 3, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21}
                                  << QStringList{"mnuTerminalPort", "mnuZephrelPort", "mnuWorkStationZephrel"}
                                  << QStringList{"mnuVexaPort", "mnuWorkStationPyrance", "mnuWorkStationVexa"};
    // Positions 2, 3 and 5 to 8 are missing here: two workstation buttons, a separator and the
    // three port buttons. Separator 9 stays to divide the terminal button from the Zephrel port
    // buttons.
    QTest::newRow("Zephrel station") << 1 << QList<int>{1, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}
                                     << QStringList{"mnuTerminalPort", "mnuVexaPort", "mnuWorkStationPyrance",
                                                    "mnuWorkStationVexa"}
                                     << QStringList{"mnuZephrelPort", "mnuWorkStationZephrel", "mnuWorkStationTerminal"};
  }
  void ownersHideLists() {
    QFETCH(int, owner);
    QFETCH(QList<int>, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, kept);
    // The window is loaded but not shown, so the checks read the visibility held by the commands
    // and do not depend on anything being on screen.
    frmSmithChartMulti w;
    w.Load();
    modSmithChartOwners::Apply(w, owner == 0 ? modSmithChartOwners::VexaStation() : modSmithChartOwners::ZephrelStation());
    clsCommandSurface& c = w.Commands();
    QList<int> visible;
    for (int p = 1; p <= c.ButtonCount(); ++p) {
      if (c.isButtonVisible(p)) visible << p;
      // Positions and keys stay where they were.
      if (!ButtonKeys[p - 1].isEmpty()) QCOMPARE(c.ButtonAt(p)->objectName(), ButtonKeys[p - 1]);
    }
    QCOMPARE(visible, shown);
    for (const QString& n : hidden) QVERIFY2(!c.isVisible(n), qPrintable(n));
    for (const QString& n : kept) QVERIFY2(c.isVisible(n), qPrintable(n));
  }

  void vexaPortMirror() {
    clsScriptedDialogService boxes;
    PtyPair pty;
    pty.holdSlaveOpen();
    // Maps serial port number 1 to the pseudo-terminal's slave path, so the test can really open a
    // port without hardware. The override must be in place before the port is opened.
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    M ports;
    ports.Load();
    // Port 0 is a real serial port, and port 1 is set to share it. Number 1 and 9600 baud are
    // given to port 0 alone.
    ports.setPortType(0, M::SerialPortType);
    ports.setPortType(1, M::UseTerminalPortType);
    ports.setSerialPortNumber(0, 1);
    ports.setBaudRate(0, 9600);
    frmSmithChartMulti w;
    w.Load();
    clsCommandSurface& c = w.Commands();
    // Closed: caption without a status; Open on, Close off.
    w.SetVexaPortStatus(ports, "VEXA Smith Chart");
    QCOMPARE(w.windowTitle(), modProgram::Caption("VEXA Smith Chart"));
    QVERIFY(c.isButtonEnabled("portopen"));
    QVERIFY(!c.isButtonEnabled("portclose"));
    // Type 2 follows the open serial terminal port.
    ports.setPortOpen(M::TerminalPortIndex, true);
    QVERIFY(ports.PortOpen(M::TerminalPortIndex));
    w.SetVexaPortStatus(ports, "VEXA Smith Chart");
    // The number and baud marks checked below come from the terminal port, because port 1 was
    // never given its own. Baud entry 5 stands for 9600.
    QVERIFY(c.isChecked("mnuVexaPortTypeValue", 2));
    QVERIFY(!c.isEnabled("mnuVexaPortOpen"));
    QVERIFY(!c.isButtonEnabled("portopen"));
    QVERIFY(c.isButtonEnabled("portclose"));
    QVERIFY(c.isEnabled("mnuVexaPortNumber"));
    QVERIFY(c.isChecked("mnuVexaPortNumberValue", 1));
    QVERIFY(c.isChecked("mnuVexaPortBaudRateValue", 5));
    QCOMPARE(w.windowTitle(), ports.ShortPortStatusString(0) + " - " + modProgram::Caption("VEXA Smith Chart"));
    // TCP/IP: number and baud disabled, the marks kept.
    ports.setPortOpen(M::TerminalPortIndex, false);
    ports.setPortType(1, M::TcpIpClientType);
    w.SetVexaPortStatus(ports, "VEXA Smith Chart");
    QVERIFY(!c.isEnabled("mnuVexaPortNumber"));
    QVERIFY(!c.isEnabled("mnuVexaPortBaudRate"));
    QVERIFY(c.isChecked("mnuVexaPortNumberValue", 1));
    QCOMPARE(w.windowTitle(), modProgram::Caption("VEXA Smith Chart"));
  }

  void zephrelMirrorOverUdp() {
    frmSmithChartMulti w;
    w.Load();
    clsCommandSurface& c = w.Commands();
    clsUdpClientPort udp;
    // Binding to UDP port 0 lets the system choose a free port, so the test cannot clash with one
    // in use.
    udp.setPort(0);
    w.SetZephrelPortStatus(udp, "Zephrel Smith Chart");
    QCOMPARE(w.windowTitle(), modProgram::Caption("Zephrel Smith Chart"));
    QVERIFY(c.isButtonEnabled("zephrelportopen"));
    QVERIFY(!c.isButtonEnabled("zephrelportclose"));
    udp.setPortOpen(true);
    QVERIFY(udp.PortOpen());
    w.SetZephrelPortStatus(udp, "Zephrel Smith Chart");
    QVERIFY(!c.isEnabled("mnuZephrelPortOpen"));
    QVERIFY(c.isEnabled("mnuZephrelPortClose"));
    QVERIFY(c.isButtonEnabled("zephrelportclose"));
    // After opening, Port() must report the port actually bound instead of 0, because the caption
    // is built from it: port 50123 would give "Port 50123 - Zephrel Smith Chart - " and so on.
    QVERIFY(udp.Port() > 0);
    QCOMPARE(w.windowTitle(), "Port " + QString::number(udp.Port()) + " - Zephrel Smith Chart - " +
                                  modProgram::ProgramTitle + " - " + modProgram::CompanyName);
    // The VEXA buttons are not the Zephrel mirror's.
    QVERIFY(c.isButtonEnabled("portopen"));
  }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_frmSmithChartCommands)
#include "tst_frmSmithChartCommands.moc"
