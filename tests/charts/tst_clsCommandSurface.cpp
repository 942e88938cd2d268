// The command surface of the chart windows: one table makes the menu bar,
// nested menus, a pop-up menu and the toolbar; entries are found by name,
// toolbar buttons by key and by position, and every row runs its command or
// raises its child-window event.
#include "commands/clsCommandSurface.h"
#include "charts/widgets/frmScatterPlot.h"
#include "charts/widgets/frmStripChart.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "common/frmErrorLog.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>
#include <memory>
#include <stdexcept>

using I = clsCommandSurface::Item;
using E = ChildWindowEvent;

namespace {
// A fresh window with one table of rows, built again by each test that needs it. The commands
// capture this and write to ran, so a Rig must stay where it was made. The surface is declared
// after the window and the event object it is given, so it is destroyed before them.
struct Rig {
  QMainWindow window;
  clsChildWindowEvents events;
  clsCommandSurface commands;
  QStringList ran;

  // The rows are not in toolbar order: the Save row comes first but asks for position 4, and the
  // port rows after it take 1 and 2. The position given decides the place on the toolbar, while
  // the order of the rows decides the place in a menu.
  Rig() {
    commands.setEvents(&events);
    QList<I> rows{
        I::Menu("mnuFile", "&File"),
        I::Entry("mnuFile", "mnuFileSave", "&Save Chart As...", "Ctrl+H", [this] { ran << "save"; })
            .OnToolbar("savegraphas", 4),
        I::Separator("mnuFile"),
        I::Entry("mnuFile", "mnuFileClose", "&Close", {}, [this] { ran << "close"; }),
        I::Menu("mnuPort", "Te&rminal Port"),
        I::Raise("mnuPort", "mnuPortOpen", "&Open Port", "F5", E::OpenPort)
            .OnToolbar("portopen", 1, "Open Terminal Port    F5"),
        I::Raise("mnuPort", "mnuPortClose", "C&lose Port", "Shift+F5", E::ClosePort)
            .OnToolbar("portclose", 2, "Close Terminal Port    Shift+F5"),
        I::ToolbarSeparator(3),
        I::Separator("mnuPort"),
    };
    // The first name is the menu the submenus hang under and the second starts their own names,
    // which gives mnuPortType, mnuPortNumber and mnuPortBaudRate. The 1 brings a third port type
    // into the list; portSubmenus passes 0 and counts two.
    rows << clsCommandSurface::PortSubmenus("mnuPort", "mnuPort", 1, "Shift+F12", "Ctrl+Shift+");
    // These rows cover what the menu bar does not hold: a menu that stands alone, and a button
    // with no entry behind it, which can be reached by key or position only.
    rows << I::Popup("mnuPopup", "Popup Menu")
         << I::Entry("mnuPopup", "mnuPopupClear", "&Clear All Axes", {}, [this] { ran << "popupclear"; })
         << I::Button("onlybutton", 5, "Only A Button", [this] { ran << "button"; });
    commands.Build(&window, rows);
    // Build makes the bars but leaves placing them to the window's owner. Both calls hand the bar
    // to the main window, which then owns it.
    window.setMenuBar(commands.MenuBar());
    window.addToolBar(commands.ToolBar());
  }
};

// The debug log's viewer fails while it is installed; the program's viewer
// comes back at the end.
struct FailingViewer {
  // The viewer is set on the class, not on one log, so while this object lives the failure holds
  // for other logs too. Keep its scope as short as the call under test.
  FailingViewer() {
    clsErrorLog::SetViewer([](clsErrorLog&) { throw std::runtime_error("Viewer Gone"); });
  }
  // Done in the destructor because a failed QVERIFY returns from the test at once; the program's
  // viewer comes back on that path as well.
  ~FailingViewer() { clsErrorLog::SetViewer(&frmErrorLog::ShowLog); }
};

// The log's lines without their dates.
QStringList LoggedTexts(const clsErrorLog& log) {
  // A log entry reads as a date, a comma with a blank, then the text. Taking the sections from 1
  // on cuts at the first such comma only, so "date, a, b" gives "a, b". Skipping empty parts drops
  // the piece after a closing line end.
  QStringList out;
  for (const QString& line : log.GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    out << line.section(QStringLiteral(", "), 1);
  return out;
}

// Separators become "-", so one list comparison checks order, captions and separators together.
// The ampersands of the captions are kept, and a submenu shows up under its title.
QStringList Titles(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}
}  // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once for each of its rows. The class has no members, so no
// state passes from one test to the next through it.
class tst_clsCommandSurface : public QObject {
  Q_OBJECT
 private slots:
  void menuBarAndNestedMenusFollowTheTable() {
    Rig r;
    QCOMPARE(Titles(r.commands.MenuBar()->actions()), (QStringList{"&File", "Te&rminal Port"}));
    QCOMPARE(Titles(r.commands.Menu("mnuFile")->actions()), (QStringList{"&Save Chart As...", "-", "&Close"}));
    // The first three places come from the Rig's own rows and the last three from PortSubmenus,
    // which were added after the closing separator.
    QCOMPARE(Titles(r.commands.Menu("mnuPort")->actions()),
             (QStringList{"&Open Port", "C&lose Port", "-", "Port T&ype", "&Port Number", "&Baud Rate"}));
    QCOMPARE(Titles(r.commands.Menu("mnuPortType")->actions()),
             (QStringList{"&Serial Port (RS-232)", "&TCP/IP Client", "&Use the Terminal Port for VEXA Communications",
                          "-", "&Cycle to Next Port Type"}));
    // The pop-up is never on the menu bar.
    QVERIFY(r.commands.Menu("mnuPopup"));
    QVERIFY(!r.commands.MenuBar()->actions().contains(r.commands.Menu("mnuPopup")->menuAction()));
    // Entries are the window's controls, found by object name.
    QCOMPARE(r.window.findChild<QAction*>("mnuFileClose"), r.commands.Action("mnuFileClose"));
    // A member of a control array carries its index in its object name, so port 16 is looked up as
    // "mnuPortNumberValue(16)" in the window and as name plus index on the surface.
    QCOMPARE(r.window.findChild<QAction*>("mnuPortNumberValue(16)"), r.commands.Action("mnuPortNumberValue", 16));
    QCOMPARE(r.window.findChild<QMenu*>("mnuPortBaudRate"), r.commands.Menu("mnuPortBaudRate"));
    QCOMPARE(r.commands.Action("mnuFileSave")->shortcut(), QKeySequence("Ctrl+H"));
  }

  // Reads the rows PortSubmenus returns without building a window, so the parent "p" need not
  // exist.
  void portSubmenus() {
    const QList<I> terminal = clsCommandSurface::PortSubmenus("p", "mnuT", 0, "F12", "Ctrl+");
    int types = 0;
    QStringList shortcuts;
    QStringList tags;
    for (const I& i : terminal) {
      if (i.Name == "mnuTTypeValue") ++types;
      if (i.Name == "mnuTNumberValue") shortcuts << i.Shortcut;
      if (i.Name == "mnuTBaudRateValue") tags << i.Tag.toString();
      if (i.Name == "mnuTTypeCycleNext") QCOMPARE(i.Shortcut, QStringLiteral("F12"));
    }
    QCOMPARE(types, 2);
    QCOMPARE(shortcuts.size(), 16);
    QCOMPARE(shortcuts.first(), QStringLiteral("Ctrl+F1"));
    // The list counts from 0 and the ports from 1: place 8 is port 9 with Ctrl+F9. Port 10, at
    // place 9, and those after it are rows without a key, which is why the list still has 16
    // members.
    QCOMPARE(shortcuts[8], QStringLiteral("Ctrl+F9"));
    QCOMPARE(shortcuts[9], QString());
    // The rate is kept as text in the tag, and a row's place here is its index in the array: 300
    // is 0 and 76800 is 9, as portItemsRaiseTheirValues uses them.
    QCOMPARE(tags, (QStringList{"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "76800",
                                "115200", "230400"}));
  }

  // One port menu a row maker: names, keys, toolbar places and tooltips.
  void portMenus_data() {
    using P = clsCommandSurface::Port;
    // The port kind travels through the table as an int and is cast back in portMenus.
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("station");
    QTest::addColumn<QStringList>("menu");
    // The order is fixed, as portMenus reads by place: open, close, settings, cycle, first port
    // number. A row for Zephrel needs the first two only.
    QTest::addColumn<QStringList>("keys");
    // Tips stand in the order open, close, settings; a button the port does not have is simply
    // missing from the list.
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("terminal") << int(P::Terminal) << false
                              << QStringList{"&Open Port", "C&lose Port", "-", "Port T&ype", "&Port Number",
                                             "&Baud Rate", "Port &Settings..."}
                              << QStringList{"F5", "Shift+F5", "F6", "F12", "Ctrl+F1"}
                              << QStringList{"Open Terminal Port    F5", "Close Terminal Port    Shift+F5",
                                             "Terminal Port Settings...    F6"};
    QTest::newRow("VEXA in a chart") << int(P::Vexa) << false
                                     << QStringList{"&Open Port", "C&lose Port", "-", "Port T&ype", "&Port Number",
                                                    "&Baud Rate", "Port &Settings..."}
                                     << QStringList{"F7", "Shift+F7", "Shift+F6", "Shift+F12", "Ctrl+Shift+F1"}
                                     << QStringList{"Open VEXA Port    F7", "Close VEXA Port    Shift+F7",
                                                    "VEXA Port Settings...    Shift+F6"};
    // In a station the cycle entry moves out of the Port Type submenu into the port menu itself,
    // with a separator before it. The keys for settings, cycling and port numbers are those of the
    // terminal row, while open and close keep F7 and Shift+F7.
    QTest::newRow("VEXA in a station") << int(P::Vexa) << true
                                       << QStringList{"&Open Port", "C&lose Port", "-", "Port T&ype", "-",
                                                      "&Cycle to Next Port Type", "&Port Number", "&Baud Rate",
                                                      "Port &Settings..."}
                                       << QStringList{"F7", "Shift+F7", "F6", "F12", "Ctrl+F1"}
                                       << QStringList{"Open VEXA Port    F7", "Close VEXA Port    Shift+F7",
                                                      "VEXA Port Settings...    F6"};
    QTest::newRow("Zephrel") << int(P::Zephrel) << false << QStringList{"&Open Port", "C&lose Port"}
                             << QStringList{"", ""} << QStringList{"Open Zephrel Port", "Close Zephrel Port"};
  }
  void portMenus() {
    QFETCH(int, which);
    QFETCH(bool, station);
    QFETCH(QStringList, menu);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, tips);
    using P = clsCommandSurface::Port;
    const P port = P(which);
    // The station test must come before the one for Vexa: the station row is a Vexa port too and
    // would otherwise take the chart's keys. Zephrel falls through to an empty set of keys.
    clsCommandSurface::PortKeys k = port == P::Terminal ? clsCommandSurface::TerminalPortKeys()
                                    : station          ? clsCommandSurface::VexaStationPortKeys()
                                    : port == P::Vexa  ? clsCommandSurface::VexaPortKeys()
                                                       : clsCommandSurface::PortKeys{};
    // "port" starts the button keys, giving portopen, portclose and portsettings; 1, 2 and 3 are
    // their toolbar positions. Zephrel is given the third as well, yet the expected tips show that
    // no settings button comes of it.
    clsCommandSurface::PortMenuShape shape(port, k, "port", 1, 2, 3);
    shape.CycleInPortMenu = station;
    QMainWindow window;
    clsChildWindowEvents events;
    QList<E> raised;
    // Keeps the events in the order they come, so the last comparison checks both which events
    // were raised and that there were no more.
    connect(&events, &clsChildWindowEvents::Raised, &window, [&](E e, int) { raised << e; });
    clsCommandSurface c;
    c.setEvents(&events);
    c.Build(&window, clsCommandSurface::PortMenu(shape));
    const QString name = port == P::Terminal ? "mnuTerminalPort" : port == P::Vexa ? "mnuVexaPort" : "mnuZephrelPort";
    QVERIFY(c.Menu(name));
    QCOMPARE(Titles(c.Menu(name)->actions()), menu);
    QCOMPARE(c.Action(name + "Open")->shortcut(), QKeySequence(keys[0]));
    QCOMPARE(c.Action(name + "Close")->shortcut(), QKeySequence(keys[1]));
    QStringList shown;
    // A button that does not exist answers null and is passed over, so comparing the lists also
    // proves that Zephrel has no settings button.
    for (const char* b : {"portopen", "portclose", "portsettings"})
      if (c.Button(b)) shown << c.Button(b)->toolTip();
    QCOMPARE(shown, tips);
    if (port != P::Zephrel) {
      QCOMPARE(c.Action(name + "Settings")->shortcut(), QKeySequence(keys[2]));
      QCOMPARE(c.Action(name + "TypeCycleNext")->shortcut(), QKeySequence(keys[3]));
      QCOMPARE(c.Action(name + "NumberValue", 1)->shortcut(), QKeySequence(keys[4]));
      QCOMPARE(c.ButtonAt(3), c.Button("portsettings"));
    }
    QCOMPARE(c.ButtonAt(1), c.Button("portopen"));
    // Open goes through the menu entry and Close through the toolbar button, so one comparison
    // covers both ways to an event.
    QVERIFY(c.Run(name + "Open"));
    QVERIFY(c.ButtonClick("portclose"));
    QCOMPARE(raised, (QList<E>{E::OpenPort, E::ClosePort}));
  }

  // Open and Close may run the window's own commands instead.
  void portMenuWithOwnCommands() {
    QStringList ran;
    clsCommandSurface::PortMenuShape shape(clsCommandSurface::Port::Zephrel, {"F5", "Shift+F5"}, "port", 1, 2);
    // The commands have to be in the shape before PortMenu is called, since the rows are made from
    // it there.
    shape.OpenCommand = [&ran] { ran << "open"; };
    shape.CloseCommand = [&ran] { ran << "close"; };
    QMainWindow window;
    clsChildWindowEvents events;
    int raised = 0;
    connect(&events, &clsChildWindowEvents::Raised, &window, [&](E, int) { ++raised; });
    clsCommandSurface c;
    c.setEvents(&events);
    c.Build(&window, clsCommandSurface::PortMenu(shape));
    QVERIFY(c.Run("mnuZephrelPortOpen"));
    QVERIFY(c.ButtonClick("portclose"));
    QCOMPARE(ran, (QStringList{"open", "close"}));
    // A command given in the shape takes the place of the event; it does not run beside it.
    QCOMPARE(raised, 0);
    // The same button has the bare tip "Open Zephrel Port" in portMenus, where no key is given.
    // With F5 in the shape the key follows after four blanks.
    QCOMPARE(c.Button("portopen")->toolTip(), QStringLiteral("Open Zephrel Port    F5"));
  }

  // A tool tip is the caption without its access key marks, then four blanks and the shortcut.
  // Without a shortcut the blanks are left out as well.
  void toolTips_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("tip");
    QTest::newRow("shortcut") << "&Save Strip Chart As..." << "Ctrl+H" << "Save Strip Chart As...    Ctrl+H";
    QTest::newRow("none") << "Open Zephrel Port" << "" << "Open Zephrel Port";
    QTest::newRow("mid mark") << "S&et Time, Scrolling, and Auto-Fit" << "F2"
                              << "Set Time, Scrolling, and Auto-Fit    F2";
    // A doubled ampersand stands for a real one: "&&" becomes "&" and "&P" becomes "P", so the tip
    // reads "Save & Print".
    QTest::newRow("literal ampersand") << "Save && &Print" << "" << "Save & Print";
  }
  void toolTips() {
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, tip);
    QCOMPARE(clsCommandSurface::ToolTipOf(caption, shortcut), tip);
  }

  void toolbarByPositionWithSeparatorsCounted() {
    Rig r;
    // The separator takes a position like a button: 1 portopen, 2 portclose, 3 separator, 4
    // savegraphas, 5 onlybutton.
    QCOMPARE(r.commands.ButtonCount(), 5);
    QCOMPARE(r.commands.ButtonAt(1)->objectName(), QStringLiteral("portopen"));
    QCOMPARE(r.commands.ButtonAt(2)->objectName(), QStringLiteral("portclose"));
    QVERIFY(r.commands.ButtonAt(3)->isSeparator());
    QCOMPARE(r.commands.ButtonAt(4)->objectName(), QStringLiteral("savegraphas"));
    QCOMPARE(r.commands.ButtonAt(5)->objectName(), QStringLiteral("onlybutton"));
    // Positions count from 1, and one outside the toolbar answers null, so callers must test the
    // result before using it.
    QVERIFY(!r.commands.ButtonAt(0));
    QVERIFY(!r.commands.ButtonAt(6));
    QCOMPARE(r.commands.ToolBar()->actions(),
             (QList<QAction*>{r.commands.ButtonAt(1), r.commands.ButtonAt(2), r.commands.ButtonAt(3),
                              r.commands.ButtonAt(4), r.commands.ButtonAt(5)}));
    // Given and derived tool tips.
    QCOMPARE(r.commands.Button("portopen")->toolTip(), QStringLiteral("Open Terminal Port    F5"));
    // This row gave no tip of its own, so it is derived from the caption "&Save Chart As..." and
    // the key Ctrl+H. The port button above shows the text given to OnToolbar.
    QCOMPARE(r.commands.Button("savegraphas")->toolTip(), QStringLiteral("Save Chart As...    Ctrl+H"));

    // Hiding by position hides the button only, not the entry.
    r.commands.HideToolbarButton(4);
    QVERIFY(!r.commands.isButtonVisible(4));
    QVERIFY(r.commands.isVisible("mnuFileSave"));
    // A separator is hidden by its position too, and the buttons beside it stay as they are.
    r.commands.HideToolbarButton(3);
    QVERIFY(!r.commands.ButtonAt(3)->isVisible());
    QVERIFY(r.commands.isButtonVisible(2));
  }

  // A position left out of the table is filled with a hidden item, so "c" is still found at 3 and
  // the count is 3 with two buttons given.
  void gapInPositionsKeepsLaterPlaces() {
    QMainWindow w;
    clsCommandSurface c;
    // Must stand before Build, which writes the warning. QtTest fails the test if the message
    // never comes, so this line checks the warning as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("position 2 has no button"));
    c.Build(&w, {I::Button("a", 1, "A", {}), I::Button("c", 3, "C", {})});
    QCOMPARE(c.ButtonCount(), 3);
    QCOMPARE(c.ButtonAt(3)->objectName(), QStringLiteral("c"));
    QVERIFY(!c.ButtonAt(2)->isVisible());
  }

  // A window with menus and no buttons (the data logging window) never
  // places its toolbar: a click on each menu title opens that menu.
  void menuBarOfWindowWithoutButtonsTakesClicks() {
    QMainWindow w;
    clsCommandSurface c;
    c.Build(&w, {I::Menu("mnuFile", "&File"), I::Entry("mnuFile", "mnuFileClose", "&Close", {}, {}),
                 I::Menu("mnuEdit", "&Edit"), I::Entry("mnuEdit", "mnuEditCopy", "&Copy", {}, {})});
    w.setMenuBar(c.MenuBar());
    w.setCentralWidget(new QWidget);
    w.resize(400, 200);
    w.show();
    // The bar's entries have their final places only once the window is laid out and on screen,
    // and the geometry below depends on that.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(c.ToolBar()->isHidden());
    for (const char* name : {"mnuFile", "mnuEdit"}) {
      QMenu* menu = c.Menu(QString::fromLatin1(name));
      const QRect r = c.MenuBar()->actionGeometry(menu->menuAction());
      const QPoint centre = c.MenuBar()->mapTo(&w, r.center());
      // The click below is sent to the menu bar itself and would reach it even if another widget
      // lay on top. Asking the window which child is at that point is what shows that the bar is
      // uncovered.
      QCOMPARE(w.childAt(centre), c.MenuBar());
      QTest::mouseClick(c.MenuBar(), Qt::LeftButton, {}, r.center());
      // The menu may open a little after the click, so the check is repeated until it is visible
      // or the time runs out.
      QTRY_VERIFY(menu->isVisible());
      // An open menu takes the mouse for itself, so it is closed before the next title is clicked.
      menu->hide();
    }
  }

  // A row whose parent menu is not in the table is dropped with a warning, and the rest of the
  // table is still built.
  void unknownParentIsLeftOut() {
    QMainWindow w;
    clsCommandSurface c;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no menu \"mnuNone\""));
    c.Build(&w, {I::Menu("mnuFile", "&File"), I::Entry("mnuNone", "mnuLost", "Lost", {}, {})});
    QVERIFY(!c.Action("mnuLost"));
    QVERIFY(c.Menu("mnuFile"));
  }

  void buttonKeysAreComparedExactly_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("runs");
    QTest::newRow("exact") << "savegraphas" << true;
    QTest::newRow("case") << "SaveGraphAs" << false;
    QTest::newRow("trailing blank") << "savegraphas " << false;
    QTest::newRow("prefix") << "savegraph" << false;
    QTest::newRow("empty") << "" << false;
    // Entry names and button keys are looked up apart: the Save row has both, but ButtonClick
    // knows it as savegraphas only.
    QTest::newRow("entry name is no key") << "mnuFileSave" << false;
  }
  void buttonKeysAreComparedExactly() {
    QFETCH(QString, key);
    QFETCH(bool, runs);
    Rig r;
    QSignalSpy raised(&r.events, &clsChildWindowEvents::Raised);
    QCOMPARE(r.commands.ButtonClick(key), runs);
    QCOMPARE(r.ran, runs ? QStringList{"save"} : QStringList{});
    // Even the key that matches raises no event, because the Save row carries a command.
    QCOMPARE(raised.count(), 0);
  }

  void clicksRunCommandsAndRaiseEvents() {
    Rig r;
    QSignalSpy raised(&r.events, &clsChildWindowEvents::Raised);
    // An event comes out twice, as the general Raised signal with its number and as a signal of
    // its own, so both can be counted.
    QSignalSpy opened(&r.events, &clsChildWindowEvents::OpenPort);
    r.commands.Button("portopen")->trigger();
    r.commands.Action("mnuPortOpen")->trigger();
    QCOMPARE(opened.count(), 2);
    r.commands.Action("mnuFileClose")->trigger();
    r.commands.Action("mnuPopupClear")->trigger();
    r.commands.Button("onlybutton")->trigger();
    QCOMPARE(r.ran, (QStringList{"close", "popupclear", "button"}));
    r.commands.ButtonAt(3)->trigger();  // a separator does nothing
    // Still the two from opening the port: neither the three commands nor the separator added one.
    QCOMPARE(raised.count(), 2);
  }

  // The argument comes from different places: a baud rate from the row's tag, a port number or
  // type from its index, and the cycle entry passes 0. Index -1 asks for an entry that is not part
  // of an array.
  void portItemsRaiseTheirValues_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("argument");
    QTest::newRow("Baud 76800") << "mnuPortBaudRateValue" << 9 << int(E::SetBaudRate) << 76800;
    QTest::newRow("Baud 300") << "mnuPortBaudRateValue" << 0 << int(E::SetBaudRate) << 300;
    QTest::newRow("Port 16") << "mnuPortNumberValue" << 16 << int(E::SetPortNumber) << 16;
    QTest::newRow("TCP/IP") << "mnuPortTypeValue" << 1 << int(E::SetPortType) << 1;
    QTest::newRow("use terminal") << "mnuPortTypeValue" << 2 << int(E::SetPortType) << 2;
    QTest::newRow("cycle") << "mnuPortTypeCycleNext" << -1 << int(E::CyclePortType) << 0;
  }
  void portItemsRaiseTheirValues() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, event);
    QFETCH(int, argument);
    Rig r;
    QSignalSpy raised(&r.events, &clsChildWindowEvents::Raised);
    QAction* a = r.commands.Action(name, index);
    QVERIFY(a);
    // Qt flips the tick of a checkable action when it is triggered, so the state is taken
    // beforehand to show that the surface leaves it as it was.
    const bool before = a->isChecked();
    a->trigger();
    QCOMPARE(raised.count(), 1);
    QCOMPARE(raised[0][0].value<ChildWindowEvent>(), ChildWindowEvent(event));
    QCOMPARE(raised[0][1].toInt(), argument);
    // A click moves no tick: the owner ticks what the port really is.
    QCOMPARE(a->isChecked(), before);
  }

  void baudArgumentComesFromTheTag() {
    Rig r;
    QSignalSpy baud(&r.events, &clsChildWindowEvents::SetBaudRate);
    // The tag is changed after the build, so 1234 can only arrive if it is read and turned into a
    // number at the moment of the click. The row started out as 2400.
    r.commands.Action("mnuPortBaudRateValue", 3)->setData(QStringLiteral("1234"));
    r.commands.Action("mnuPortBaudRateValue", 3)->trigger();
    QCOMPARE(baud.count(), 1);
    QCOMPARE(baud[0][0].toInt(), 1234);
  }

  void enableCheckAndHideByName() {
    Rig r;
    // Disabling an entry takes its toolbar button along, but setButtonEnabled further down reaches
    // the button alone. An owner that wants them to differ must therefore set the button last.
    r.commands.setEnabled("mnuFileSave", false);
    QVERIFY(!r.commands.isEnabled("mnuFileSave"));
    QVERIFY(!r.commands.isButtonEnabled("savegraphas"));
    r.commands.setButtonEnabled("savegraphas", true);
    QVERIFY(r.commands.isButtonEnabled("savegraphas"));
    QVERIFY(!r.commands.isEnabled("mnuFileSave"));
    // A submenu is enabled as an entry.
    r.commands.setEnabled("mnuPortNumber", false);
    QVERIFY(!r.commands.Menu("mnuPortNumber")->menuAction()->isEnabled());
    r.commands.setChecked("mnuPortNumberValue", 7, true);
    QVERIFY(r.commands.isChecked("mnuPortNumberValue", 7));
    // Hiding a whole menu of the bar.
    r.commands.setVisible("mnuPort", false);
    QVERIFY(!r.commands.Menu("mnuPort")->menuAction()->isVisible());
    QVERIFY(r.commands.Menu("mnuFile")->menuAction()->isVisible());
    // Unknown names change nothing and answer false.
    r.commands.setEnabled("mnuNothing", true);
    QVERIFY(!r.commands.isEnabled("mnuNothing"));
    QVERIFY(!r.commands.Run("mnuNothing"));
  }

  // An entry made checkable without TickedByOwner flips its own tick when clicked and still runs
  // its command, unlike the port entries.
  void plainCheckableEntryAndIndexedVisibility() {
    QMainWindow w;
    clsCommandSurface c;
    int runs = 0;
    c.Build(&w, {I::Menu("m", "M"), I::Entry("m", "tick", "Tick", {}, [&] { ++runs; }).MakeCheckable(),
                 I::Entry("m", "arr", "A0", {}, {}).Indexed(0), I::Entry("m", "arr", "A1", {}, {}).Indexed(1)});
    c.Action("tick")->trigger();
    QVERIFY(c.isChecked("tick"));
    QCOMPARE(runs, 1);
    // With an index, only that member of the array changes; the one at 0 stays visible.
    c.setVisible("arr", 1, false);
    QVERIFY(c.isVisible("arr", 0));
    QVERIFY(!c.isVisible("arr", 1));
  }

  void arrayEntriesSharingTheirName() {
    QMainWindow w;
    clsCommandSurface c;
    QList<int> chosen;
    QList<I> rows{I::Menu("m", "M")};
    // Each command takes its own copy of i. By reference they would refer to a loop variable that
    // is gone when the entry is clicked.
    for (int i = 0; i < 3; ++i)
      rows << I::Entry("m", "arr", QStringLiteral("A%1").arg(i), {}, [&chosen, i] { chosen << i; })
                  .Indexed(i)
                  .TickedByOwner()
                  .ShareName();
    rows << I::Entry("m", "own", "Own", {}, {}).Indexed(0);
    c.Build(&w, rows);
    // One object name for the array, in its order; an entry without the
    // flag keeps "name(index)".
    const QList<QAction*> found = w.findChildren<QAction*>(QStringLiteral("arr"));
    QCOMPARE(found.size(), 3);
    QCOMPARE(found, c.ArrayItems("arr", 3));
    QVERIFY(w.findChild<QAction*>(QStringLiteral("own(0)")));
    c.setChecked("arr", 1, true);
    // The tick was put on 1 and the click goes to 2: the command runs with 2, but the tick stays
    // on 1 until the owner moves it.
    c.Action("arr", 2)->trigger();
    QCOMPARE(chosen, QList<int>{2});
    QVERIFY(c.isChecked("arr", 1));
    QVERIFY(!c.isChecked("arr", 2));
  }

  // Run answers true only if there was an entry to run, so a caller can tell a menu or an unknown
  // name from a command that was carried out.
  void runningAnEntryByName() {
    Rig r;
    QVERIFY(r.commands.Run("mnuFileClose"));
    QVERIFY(!r.commands.Run("mnuFile"));  // a menu is not run
    QCOMPARE(r.ran, QStringList{"close"});
  }

  // An exception must not travel on through Qt's event handling, so the surface catches it where
  // the command is run. The entry clicked afterwards works as usual.
  void aThrowingCommandIsAbandoned() {
    QMainWindow w;
    clsCommandSurface c;
    int after = 0;
    c.Build(&w, {I::Menu("m", "M"), I::Entry("m", "bad", "Bad", {}, [] { throw std::runtime_error("x"); }),
                 I::Entry("m", "good", "Good", {}, [&] { ++after; })});
    // With no log given, the line names the window's class.
    QTest::ignoreMessage(QtWarningMsg, "QMainWindow: bad - Command Abandoned: x");
    c.Action("bad")->trigger();
    c.Action("good")->trigger();
    QCOMPARE(after, 1);
  }

  // Whichever way a failing row runs, the owner's log gets one line naming
  // the window, the entry and the reason, and the surface goes on.
  void aThrowingCommandIsLogged_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("line");
    QTest::newRow("menu click, standard exception") << "click" << "frmSample: mnuFileBad - Command Abandoned: Disk Full";
    // The command throws a plain 3, which is no standard exception and has no text, so the line
    // says "Unknown Failure". The (3) after the name is the entry's index, not the value thrown.
    QTest::newRow("by name, control array, anything thrown")
        << "run" << "frmSample: mnuPortValue(3) - Command Abandoned: Unknown Failure";
    // With no entry name to show, the line uses the button's key.
    QTest::newRow("toolbar-only button") << "button" << "frmSample: badbutton - Command Abandoned: No Printer";
  }
  void aThrowingCommandIsLogged() {
    QFETCH(QString, how);
    QFETCH(QString, line);
    QMainWindow w;
    clsCommandSurface c;
    QStringList ran;
    connect(&c, &clsCommandSurface::Ran, &c, [&](const QString& name, int) { ran << name; });
    c.Build(&w, {I::Menu("mnuFile", "File"),
                 I::Entry("mnuFile", "mnuFileBad", "Bad", {}, [] { throw std::runtime_error("Disk Full"); }),
                 I::Entry("mnuFile", "mnuPortValue", "Three", {}, [] { throw 3; }).Indexed(3),
                 I::Button("badbutton", 1, "Bad", [] { throw std::logic_error("No Printer"); })});
    // The log is asked for at the failure: one set after the build counts.
    clsErrorLog log;
    // The surface is given a function that returns the log, not the log itself, and calls it when
    // a command fails.
    c.setErrorLog(QStringLiteral("frmSample"), [&]() -> clsErrorLog& { return log; });
    if (how == "click")
      c.Action("mnuFileBad")->trigger();
    else if (how == "run")
      QVERIFY(c.Run("mnuPortValue", 3));
    else
      QVERIFY(c.ButtonClick("badbutton"));
    QCOMPARE(LoggedTexts(log), QStringList{line});
    // Ran is sent once for a command that was abandoned too, so a listener must not take it as a
    // sign of success.
    QCOMPARE(ran.size(), 1);
  }

  // The chart windows' own commands: one that fails leaves one line naming
  // the window and the entry.
  void aChartWindowsFailingCommandIsLogged_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("owner");
    QTest::newRow("strip chart") << 0 << "frmStripChart";
    QTest::newRow("scatter plot") << 1 << "frmScatterPlot";
  }
  void aChartWindowsFailingCommandIsLogged() {
    QFETCH(int, window);
    QFETCH(QString, owner);
    // Shared with the window, so the test can read the same log the window writes to.
    auto log = std::make_shared<clsErrorLog>();
    std::unique_ptr<QMainWindow> w;
    clsCommandSurface* commands = nullptr;
    if (window == 0) {
      auto strip = std::make_unique<frmStripChart>();
      strip->setErrorLogObj(log);
      // The pointer is taken before the window is moved into w. Only the ownership moves, not the
      // window, so it stays valid as long as w holds the window.
      commands = &strip->Commands();
      w = std::move(strip);
    } else {
      auto plot = std::make_unique<frmScatterPlot>();
      plot->setErrorLogObj(log);
      commands = &plot->Commands();
      w = std::move(plot);
    }
    {
      // The inner block puts the program's viewer back as soon as the command has run, before the
      // log is checked.
      FailingViewer failing;
      // Run answers true although the command throws: the entry was found and started, and the
      // failure goes to the log.
      QVERIFY(commands->Run(QStringLiteral("mnuHelpShowDebugLog")));
    }
    QCOMPARE(LoggedTexts(*log), QStringList{owner + ": mnuHelpShowDebugLog - Command Abandoned: Viewer Gone"});
  }

  void shortcutRunsTheEntry() {
    Rig r;
    r.window.show();
    r.window.activateWindow();
    // Qt hands shortcuts to the active window only, so the key must not be sent before the window
    // has become active.
    QVERIFY(QTest::qWaitForWindowActive(&r.window));
    QSignalSpy closing(&r.events, &clsChildWindowEvents::ClosePort);
    // Shift+F5 belongs to Close and F5 alone to Open, so the count also shows that the two are
    // kept apart.
    QTest::keyClick(&r.window, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(closing.count(), 1);
    // A hidden entry's shortcut does nothing.
    r.commands.setVisible("mnuPortClose", false);
    QTest::keyClick(&r.window, Qt::Key_F5, Qt::ShiftModifier);
    // The spy counts from its start, so 1 is the key press from before the entry was hidden.
    QCOMPARE(closing.count(), 1);
  }
};

// Makes the QApplication that widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_clsCommandSurface)
#include "tst_clsCommandSurface.moc"
