// The scope window's command surface: the menus with their captions and
// shortcuts, the fourteen toolbar entries, what every item, shortcut and
// button runs (told apart by what each leaves behind: a raised event, a
// dialog, a box, the print dialog, the options panel, the debug log), the
// enable pairs of Show and Hide Options, Save As following the loads, and
// the closes.
#include "commands/clsCommandSurface.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "common/frmErrorLog.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modSettings.h"
#include "scope/frmScopePlot.h"
#include "tests/scope/ScopeViewFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

namespace {

// Settings section that belongs to these tests alone: Rig empties it before building a window, and
// showAndHideOptions reads the stored panel state back from it.
const QString Section = QStringLiteral("VexaScope");

// Input for the one test that loads a file, saveAsFollowsTheLoads. The generator ignores the name
// it is given and returns its number as the value, so the data is the same on each run.
QJsonObject Capture() {
  return ScopeViewFixture::Spec(101, "0.001", {"Time(s)", "Forward Power"}, {"%lu", "%f"},
                                [](const QString&, int p) { return double(p); });
}

// A loaded window, shown and active, whose dialogs are answered and whose
// doings are written down as short texts.
struct Rig {
  // Shared with the window, so a test can write a line through this pointer and later see whether
  // a command emptied the same log.
  std::shared_ptr<clsErrorLog> log = std::make_shared<clsErrorLog>();
  // Declared ahead of w, so it is constructed before the window and destroyed after it. It
  // collects the dialog titles and message boxes that Doings reads.
  clsScriptedDialogService dialogs;
  std::unique_ptr<frmScopePlot> w;
  QStringList seen;

  // Pass false when a test only reads captions, order or geometry. Anything that needs key input
  // or focus must have the window shown and active.
  explicit Rig(bool shown = true) {
    // Clears what an earlier window stored, such as the OptionsVisible value "False" that
    // showAndHideOptions leaves behind, so each Rig starts from the defaults.
    modSettings::DeleteSetting(Section);
    w = std::make_unique<frmScopePlot>();
    // The section and the log are set before Form_Load, so both are in place while the load runs.
    w->setWinRegistrySection(Section);
    w->setErrorLogObj(log);
    w->Form_Load();
    w->setWindowTitle(QStringLiteral("VEXA Scope"));
    // Takes the place of the real print dialog, which would block the run. It notes the title and
    // returns false to the command.
    w->setPrintDialog([this](QWidget*, QPrinter&, const QString& title, int&) {
      seen << QStringLiteral("print dialog: ") + title;
      return false;
    });
    // Turns each raised event into one text. The argument is added only for the three events that
    // set a value, so baud rate 76800 reads "event: SetBaudRate 76800" while opening the port
    // reads just "event: OpenPort".
    QObject::connect(w->Events(), &clsChildWindowEvents::Raised, w.get(), [this](ChildWindowEvent e, int arg) {
      QString text = QStringLiteral("event: ") + QString::fromLatin1(ChildWindowEventName(e));
      if (e == ChildWindowEvent::SetBaudRate || e == ChildWindowEvent::SetPortNumber ||
          e == ChildWindowEvent::SetPortType)
        text += QStringLiteral(" ") + QString::number(arg);
      seen << text;
    });
    if (shown) {
      w->show();
      w->activateWindow();
      // Shortcuts and keyboard focus work only in an active window, and activation is
      // asynchronous, so the constructor waits for it here.
      QVERIFY(QTest::qWaitForWindowActive(w.get()));
      // Delivers what is still queued from showing the window, so that it lands in the list before
      // the list is emptied and not in the middle of a test.
      QCoreApplication::processEvents();
    }
    // The activation is no command's doing.
    seen.clear();
  }
  // An error log window left visible would be found by the next Rig's Doings, which searches all
  // top-level widgets, and would add "debug log shown" to a row that has nothing to do with it.
  ~Rig() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<frmErrorLog*>(top)) top->hide();
  }
  clsCommandSurface& C() const { return w->Commands(); }

  // What happened besides the events: dialogs, boxes, the panel, the log.
  QStringList Doings(bool optionsBefore, int logLinesBefore) {
    // The order of the result is fixed: events, dialogs, boxes, panel, hidden window, debug log.
    // Expected texts with several parts must follow it, as "event: Closing|hidden" does.
    QStringList out = seen;
    for (const QString& t : dialogs.dialogTitles) out << QStringLiteral("dialog: ") + t;
    for (const auto& b : dialogs.boxes) out << QStringLiteral("box: ") + b.title;
    // Only a change against the state passed in is reported, so a panel that was already shown or
    // hidden adds nothing.
    if (w->OptionsShown() != optionsBefore)
      out << (w->OptionsShown() ? QStringLiteral("options shown") : QStringLiteral("options hidden"));
    if (w->isHidden()) out << QStringLiteral("hidden");
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<frmErrorLog*>(top) && top->isVisible()) out << QStringLiteral("debug log shown");
    // A log that was empty from the start would look the same as one just cleared, so callers that
    // wrote no line pass 0 and switch this check off.
    if (logLinesBefore > 0 && log->GetErrorLog().isEmpty()) out << QStringLiteral("debug log cleared");
    return out;
  }
};

// The rows every item, shortcut and button is checked against.
void AddDoings() {
  // The rows must stream their values in this column order. Qt Test converts the const char*
  // values to QString, which is why the row tables can hold plain literals.
  QTest::addColumn<QString>("how");      // "item", "key" or "button"
  QTest::addColumn<QString>("what");     // item name, key sequence or toolbar key
  QTest::addColumn<int>("index");        // control array index, -1 none
  QTest::addColumn<bool>("hideFirst");   // the panel hidden before
  QTest::addColumn<QString>("expected");
}

}  // namespace

// Each test builds its own Rig, so no window state passes from one test or data row to the next.
// Slots ending in _data supply the rows for the test of the same name.
class tst_frmScopePlotCommands : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each data row. Without it, text copied
  // earlier could make the copy and paste checks pass by accident.
  void init() { QGuiApplication::clipboard()->clear(); }

  void menuCaptionsAndShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    // An index of -1 stands for a single item; any other value picks one member of a control
    // array.
    struct Row {
      const char* name;
      int index;
      const char* caption;
      const char* shortcut;
    };
    // The control arrays are sampled, not listed in full. Ports 9 and 10 mark a border: 9 still
    // has a Ctrl+Shift shortcut and 10 has none.
    const Row rows[] = {
        {"mnuFile", -1, "&File", ""},
        {"mnuFileScopeOpen", -1, "&Open Scope File...", "Ctrl+O"},
        {"mnuFileScopeSaveAs", -1, "S&ave Scope As...", "Ctrl+S"},
        {"mnuFileScopeSaveAll", -1, "&Save All Cached Scope Files To...", "Ctrl+H"},
        {"mnuFileScopePrint", -1, "&Print Scope...", "Ctrl+P"},
        {"mnuFileClose", -1, "&Close", ""},
        {"mnuEdit", -1, "&Edit", ""},
        {"mnuEditCopy", -1, "&Copy", "Ctrl+C"},
        {"mnuEditPaste", -1, "&Paste", "Ctrl+V"},
        {"mnuView", -1, "&View", ""},
        {"mnuViewShowOptions", -1, "&Show Options", "F8"},
        {"mnuViewHideOptions", -1, "&Hide Options", "Shift+F8"},
        {"mnuWorkStation", -1, "&Work Station", ""},
        {"mnuWorkStationTerminal", -1, "Show &Terminal", "Ctrl+J"},
        {"mnuWorkStationPyrance", -1, "Show &RF Work Station", "Ctrl+W"},
        {"mnuWorkStationVexa", -1, "Show &VEXA Work Station", "Ctrl+G"},
        {"mnuVexaPort", -1, "&VEXA Port", ""},
        {"mnuVexaPortOpen", -1, "&Open Port", "F7"},
        {"mnuVexaPortClose", -1, "C&lose Port", "Shift+F7"},
        {"mnuVexaPortType", -1, "Port T&ype", ""},
        {"mnuVexaPortTypeValue", 0, "&Serial Port (RS-232)", ""},
        {"mnuVexaPortTypeValue", 1, "&TCP/IP Client", ""},
        {"mnuVexaPortTypeValue", 2, "&Use the Terminal Port for VEXA Communications", ""},
        {"mnuVexaPortTypeCycleNext", -1, "&Cycle to Next Port Type", "Shift+F12"},
        {"mnuVexaPortNumber", -1, "&Port Number", ""},
        {"mnuVexaPortNumberValue", 1, "Port 1", "Ctrl+Shift+F1"},
        {"mnuVexaPortNumberValue", 9, "Port 9", "Ctrl+Shift+F9"},
        {"mnuVexaPortNumberValue", 10, "Port 10", ""},
        {"mnuVexaPortNumberValue", 16, "Port 16", ""},
        {"mnuVexaPortBaudRate", -1, "&Baud Rate", ""},
        {"mnuVexaPortBaudRateValue", 0, "Baud 300", ""},
        {"mnuVexaPortBaudRateValue", 11, "Baud 230400", ""},
        {"mnuVexaPortSettings", -1, "Port &Settings...", "F6"},
        {"mnuHelp", -1, "&Help", ""},
        {"mnuHelpShowDebugLog", -1, "Show &Debug Log", "F9"},
        {"mnuHelpClearDebugLog", -1, "&Clear Debug Log", "Shift+F9"},
        {"mnuHelpAbout", -1, "&About Tessaline", ""},
    };
    // The row name is built from name and index together, because members of one array share a
    // name: mnuVexaPortTypeValue alone gives three rows.
    for (const Row& r : rows)
      QTest::newRow(qPrintable(clsCommandSurface::ArrayName(r.name, r.index)))
          << r.name << r.index << r.caption << r.shortcut;
  }
  void menuCaptionsAndShortcuts() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    Rig r(false);
    QAction* a = r.C().Action(name, index);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    // An empty text makes an empty key sequence, so rows without a shortcut also prove that the
    // item has none.
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
  }

  void menuBarAndFileMenuOrder() {
    Rig r(false);
    QStringList bar;
    for (QAction* a : r.C().MenuBar()->actions()) bar << a->text();
    QCOMPARE(bar, (QStringList{"&File", "&Edit", "&View", "&Work Station", "&VEXA Port", "&Help"}));
    QStringList file;
    // Separators are written as "-", so their position is compared along with the captions.
    for (QAction* a : r.C().Menu("mnuFile")->actions()) file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(file, (QStringList{"&Open Scope File...", "S&ave Scope As...", "&Save All Cached Scope Files To...",
                                "&Print Scope...", "-", "&Close"}));
    QStringList port;
    for (QAction* a : r.C().Menu("mnuVexaPort")->actions()) port << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(port, (QStringList{"&Open Port", "C&lose Port", "-", "Port T&ype", "&Port Number", "&Baud Rate",
                                "Port &Settings..."}));
    // The baud-rate items carry their rates as tags.
    QCOMPARE(r.C().Action("mnuVexaPortBaudRateValue", 9)->data().toString(), QStringLiteral("76800"));
    // The menu bar lies above the client area, whose top strip is the toolbar.
    QVERIFY(r.C().MenuBar()->geometry().bottom() < r.w->ClientArea()->geometry().top());
    QCOMPARE(r.C().ToolBar()->parentWidget(), r.w->ClientArea());
    // A widget's geometry is relative to its parent, so 0 here is the top edge of the client area,
    // not of the window.
    QCOMPARE(r.C().ToolBar()->geometry().top(), 0);
  }

  void toolbarEntriesInOrder() {
    Rig r(false);
    // A null key marks a separator; the tip and the enabled flag of such an entry are not looked
    // at.
    struct Entry {
      const char* key;
      const char* tip;
      bool enabled;
    };
    // The flags describe a window just loaded: no file yet, so Save As is off, and the panel is
    // visible, so Show Options is off and Hide Options is on.
    const Entry entries[] = {
        {"showterminal", "Show Terminal    Ctrl+J", true},
        {"showpyranceworkstation", "Show RF Work Station    Ctrl+W", true},
        {"showvexaworkstation", "Show VEXA Work Station    Ctrl+G", true},
        {nullptr, nullptr, true},
        {"vexaportopen", "Open VEXA Port    F7", true},
        {"vexaportclose", "Close VEXA Port    Shift+F7", true},
        {"vexaportsettings", "VEXA Port Settings...    F6", true},
        {nullptr, nullptr, true},
        {"opengraph", "Open Scope File...    Ctrl+O", true},
        {"savegraphas", "Save Scope As...    Ctrl+S", false},
        {"saveallfiles", "Save All Cached Scope Files To...    Ctrl+H", true},
        {nullptr, nullptr, true},
        {"optionsshow", "Show Options    F8", false},
        {"optionshide", "Hide Options    Shift+F8", true},
    };
    // Both counts include the separators: eleven buttons and three separators make fourteen.
    QCOMPARE(r.C().ButtonCount(), 14);
    QCOMPARE(r.C().ToolBar()->actions().size(), 14);
    // ButtonAt counts from 1 while the table and the action list count from 0. Position 4, the
    // first separator, is therefore entries[3] and actions().at(3).
    for (int p = 1; p <= 14; ++p) {
      const Entry& e = entries[p - 1];
      QAction* b = r.C().ButtonAt(p);
      QCOMPARE(r.C().ToolBar()->actions().at(p - 1), b);
      if (!e.key) {
        QVERIFY2(b->isSeparator(), qPrintable(QString::number(p)));
        continue;
      }
      QCOMPARE(b->objectName(), QString::fromLatin1(e.key));
      QCOMPARE(b->toolTip(), QString::fromLatin1(e.tip));
      // The key is given as the message because the condition alone would not tell which button
      // failed.
      QVERIFY2(b->isEnabled() == e.enabled, e.key);
    }
  }

  // Every item, its shortcut and its button (where it has one) run the
  // same handler.
  void everyCommandRunsItsHandler_data() {
    AddDoings();
    // One entry expands into as many as three test rows with the same expected text. A null key or
    // button means that the command has no such route and the row is left out.
    struct Row {
      const char* item;
      int index;
      const char* key;
      const char* button;
      bool hideFirst;
      const char* expected;
    };
    // Port type and port number events carry the array index itself, but baud rate events carry
    // the rate: index 9 is expected to raise 76800, the value menuBarAndFileMenuOrder finds as
    // that item's tag.
    const Row rows[] = {
        {"mnuFileScopeOpen", -1, "Ctrl+O", "opengraph", false, "dialog: Open Scope File - Tessaline"},
        {"mnuFileScopeSaveAs", -1, "Ctrl+S", "savegraphas", false, "dialog: Save Scope File As - Tessaline"},
        {"mnuFileScopeSaveAll", -1, "Ctrl+H", "saveallfiles", false, "box: No Scope Files to Save - Tessaline"},
        {"mnuFileScopePrint", -1, "Ctrl+P", nullptr, false, "print dialog: Print VEXA Scope - Tessaline"},
        {"mnuFileClose", -1, nullptr, nullptr, false, "event: Closing|hidden"},
        {"mnuViewShowOptions", -1, "F8", "optionsshow", true, "options shown"},
        {"mnuViewHideOptions", -1, "Shift+F8", "optionshide", false, "options hidden"},
        {"mnuWorkStationTerminal", -1, "Ctrl+J", "showterminal", false, "event: ShowTerminal"},
        {"mnuWorkStationPyrance", -1, "Ctrl+W", "showpyranceworkstation", false, "event: ShowPyranceWorkStation"},
        {"mnuWorkStationVexa", -1, "Ctrl+G", "showvexaworkstation", false, "event: ShowVexaWorkStation"},
        {"mnuVexaPortOpen", -1, "F7", "vexaportopen", false, "event: OpenPort"},
        {"mnuVexaPortClose", -1, "Shift+F7", "vexaportclose", false, "event: ClosePort"},
        {"mnuVexaPortSettings", -1, "F6", "vexaportsettings", false, "event: ShowPortSettings"},
        {"mnuVexaPortTypeCycleNext", -1, "Shift+F12", nullptr, false, "event: CyclePortType"},
        {"mnuVexaPortTypeValue", 0, nullptr, nullptr, false, "event: SetPortType 0"},
        {"mnuVexaPortTypeValue", 1, nullptr, nullptr, false, "event: SetPortType 1"},
        {"mnuVexaPortTypeValue", 2, nullptr, nullptr, false, "event: SetPortType 2"},
        {"mnuVexaPortNumberValue", 1, "Ctrl+Shift+F1", nullptr, false, "event: SetPortNumber 1"},
        {"mnuVexaPortNumberValue", 9, "Ctrl+Shift+F9", nullptr, false, "event: SetPortNumber 9"},
        {"mnuVexaPortNumberValue", 16, nullptr, nullptr, false, "event: SetPortNumber 16"},
        {"mnuVexaPortBaudRateValue", 0, nullptr, nullptr, false, "event: SetBaudRate 300"},
        {"mnuVexaPortBaudRateValue", 9, nullptr, nullptr, false, "event: SetBaudRate 76800"},
        {"mnuVexaPortBaudRateValue", 11, nullptr, nullptr, false, "event: SetBaudRate 230400"},
        {"mnuHelpShowDebugLog", -1, "F9", nullptr, false, "debug log shown"},
        {"mnuHelpClearDebugLog", -1, "Shift+F9", nullptr, false, "debug log cleared"},
    };
    for (const Row& r : rows) {
      const QString name = clsCommandSurface::ArrayName(r.item, r.index);
      // Only the item row passes the control array index. A key sequence or toolbar key identifies
      // its command alone, so those rows pass -1.
      QTest::newRow(qPrintable("item " + name)) << "item" << r.item << r.index << r.hideFirst << r.expected;
      if (r.key)
        QTest::newRow(qPrintable(QStringLiteral("key %1 (%2)").arg(r.key, name)))
            << "key" << r.key << -1 << r.hideFirst << r.expected;
      if (r.button)
        QTest::newRow(qPrintable(QStringLiteral("button %1").arg(r.button)))
            << "button" << r.button << -1 << r.hideFirst << r.expected;
    }
  }
  void everyCommandRunsItsHandler() {
    QFETCH(QString, how);
    QFETCH(QString, what);
    QFETCH(int, index);
    QFETCH(bool, hideFirst);
    QFETCH(QString, expected);
    Rig r;
    // Every button can be pressed: Save As after a load, Show Options with
    // the panel hidden.
    r.w->SetSaveGraphAsEnabled(true);
    // Used by the Show Options rows alone: with the panel visible the command is disabled, and
    // there would be no change to observe.
    if (hideFirst) r.w->ShowOptions(false);
    // Gives Clear Debug Log something to erase; the 1 passed to Doings below switches on the check
    // for it.
    r.log->LogError(QStringLiteral("a line"));
    // Read after the optional hiding, so the test's own preparation is not counted. For F8 the
    // state goes from false to true and gives "options shown".
    const bool optionsBefore = r.w->OptionsShown();
    if (how == "item") {
      QVERIFY(r.C().Run(what, index));
    } else if (how == "key") {
      // The shortcut reaches the window from a control that has the focus.
      r.w->Graph(0)->setFocus();
      QTest::keySequence(r.w.get(), QKeySequence(what));
    } else {
      QAction* b = r.C().Button(what);
      QVERIFY(b);
      // Triggering a disabled action does nothing, so this check reports the real cause instead of
      // an empty result further down.
      QVERIFY(b->isEnabled());
      b->trigger();
    }
    // The whole joined text is compared, so a command that does its job but also causes a second
    // effect fails as well.
    QCOMPARE(r.Doings(optionsBefore, 1).join('|'), expected);
  }

  void anUnknownKeyDoesNothing() {
    Rig r;
    const bool optionsBefore = r.w->OptionsShown();
    // The real key is "opengraph"; the capitals show that keys are matched by exact case.
    r.w->tbrToolbar_ButtonClick(QStringLiteral("OpenGraph"));
    r.w->tbrToolbar_ButtonClick(QStringLiteral("scopeopen"));
    r.w->tbrToolbar_ButtonClick(QString());
    QVERIFY(r.Doings(optionsBefore, 0).isEmpty());
    // A valid key through the same entry point shows that the silence above came from the keys and
    // not from a handler that never answers. Doings adds up since the Rig was built, so the single
    // box also confirms the earlier calls left nothing.
    r.w->tbrToolbar_ButtonClick(QStringLiteral("saveallfiles"));
    QCOMPARE(r.Doings(optionsBefore, 0), QStringList{"box: No Scope Files to Save - Tessaline"});
  }

  void aboutShowsTheAboutWindowModally() {
    Rig r;
    QString modal;
    // Must be queued before Run, which does not return while the modal window is open. The timer
    // fires inside that window's own event loop, notes the class name and closes it. If no modal
    // window appears, the name stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        modal = QString::fromLatin1(m->metaObject()->className());
        m->close();
      }
    });
    QVERIFY(r.C().Run(QStringLiteral("mnuHelpAbout")));
    QCOMPARE(modal, QStringLiteral("frmAbout"));
    QVERIFY(!QApplication::activeModalWidget());
  }

  void copyAndPasteActOnTheFocusedBox() {
    Rig r;
    auto* value = r.w->findChild<QLineEdit*>(QStringLiteral("txtScopePretrigger"));
    auto* points = r.w->findChild<QLineEdit*>(QStringLiteral("txtScopeNumberOfPoints"));
    value->setText(QStringLiteral("12.5"));
    value->setFocus();
    // Copy and paste act on whichever widget has the focus, and the focus change may arrive late,
    // so the test waits for it before running the command.
    QTRY_COMPARE(QApplication::focusWidget(), value);
    value->selectAll();
    QVERIFY(r.C().Run(QStringLiteral("mnuEditCopy")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12.5"));
    points->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), points);
    // With everything selected the paste replaces the old content; otherwise the text would be
    // inserted into whatever the box already held.
    points->selectAll();
    QVERIFY(r.C().Run(QStringLiteral("mnuEditPaste")));
    QCOMPARE(points->text(), QStringLiteral("12.5"));
  }

  // With the panel shown F8 and its button are disabled; Shift+F8 hides the
  // panel and the Smith chart, swaps the pairs, and the graphs move up into
  // the freed room. The unload stores the state.
  void showAndHideOptions() {
    Rig r;
    auto& c = r.C();
    QVERIFY(r.w->OptionsShown());
    QVERIFY(!c.isEnabled("mnuViewShowOptions"));
    QVERIFY(!c.isButtonEnabled("optionsshow"));
    QVERIFY(c.isEnabled("mnuViewHideOptions"));
    QVERIFY(c.isButtonEnabled("optionshide"));
    // Integer division gives 243 here and 64 after hiding, so the first graph is expected to move
    // up by 179 pixels.
    QCOMPARE(r.w->Graph(0)->y(), 3650 / 15);
    const int heightBefore = r.w->Graph(0)->height();
    r.w->Graph(0)->setFocus();
    // Show Options is disabled at this point, so its shortcut must leave the panel as it is.
    QTest::keySequence(r.w.get(), QKeySequence(QStringLiteral("F8")));
    QVERIFY(r.w->OptionsShown());
    QTest::keySequence(r.w.get(), QKeySequence(QStringLiteral("Shift+F8")));
    QVERIFY(!r.w->OptionsShown());
    QVERIFY(r.w->findChild<QGroupBox*>(QStringLiteral("fmeOptions"))->isHidden());
    QVERIFY(r.w->SmithChart()->isHidden());
    QVERIFY(c.isEnabled("mnuViewShowOptions"));
    QVERIFY(c.isButtonEnabled("optionsshow"));
    QVERIFY(!c.isEnabled("mnuViewHideOptions"));
    QVERIFY(!c.isButtonEnabled("optionshide"));
    QCOMPARE(r.w->Graph(0)->y(), 960 / 15);
    QVERIFY(r.w->Graph(0)->height() > heightBefore);
    // Called directly so the stored value can be read while the window object still exists.
    r.w->Form_Unload();
    QCOMPARE(modSettings::GetSetting(Section, QStringLiteral("OptionsVisible")), QStringLiteral("False"));
  }

  // Save As is disabled at load and comes back with its button after a
  // good load; each change is followed by exactly one notice, which finds
  // the item and the button already set. A notice comes even when nothing
  // changed.
  void saveAsFollowsTheLoads() {
    Rig r;
    auto& c = r.C();
    QVERIFY(!c.isEnabled("mnuFileScopeSaveAs"));
    QVERIFY(!c.isButtonEnabled("savegraphas"));
    QStringList saveAs, open;
    // The lambda runs during the signal, so it records the state at the moment of the notice, not
    // the final one. The first digit is the menu item and the second the button: "11" means both
    // enabled, "00" both disabled.
    connect(r.w.get(), &frmScopePlot::SaveGraphAsEnabledChange, r.w.get(), [&] {
      saveAs << QStringLiteral("%1%2").arg(c.isEnabled("mnuFileScopeSaveAs")).arg(c.isButtonEnabled("savegraphas"));
    });
    connect(r.w.get(), &frmScopePlot::OpenFileEnabledChange, r.w.get(), [&] {
      open << QStringLiteral("%1%2").arg(c.isEnabled("mnuFileScopeOpen")).arg(c.isButtonEnabled("opengraph"));
    });
    QVERIFY(ScopeViewFixture::Load(r.w->Reader(), Capture()));
    // One good load sends two notices for each command: off when it begins and on when it has
    // finished.
    QCOMPARE(saveAs, (QStringList{"00", "11"}));
    QCOMPARE(open, (QStringList{"00", "11"}));
    QVERIFY(r.w->SaveGraphAsEnabled());
    // A file that fails leaves Save As off.
    r.w->Reader().SetAndParseFile(QStringLiteral("/data/bad.sbf"), QByteArray("no header"));
    while (r.w->Reader().Loading()) r.w->Reader().Tick();
    // Two notices came from the good load and one from the failed load, which switches Save As off
    // and sends no second notice. Opening a file is enabled again in either case.
    QCOMPARE(saveAs.size(), 3);
    QCOMPARE(saveAs.last(), QStringLiteral("00"));
    QCOMPARE(open.last(), QStringLiteral("11"));
    saveAs.clear();
    // Save As is already off after the failed load, so this call changes nothing and still has to
    // send its notice.
    r.w->SetSaveGraphAsEnabled(false);
    QCOMPARE(saveAs, QStringList{"00"});
  }

  // File > Close, Escape and the close box each raise Closing once and hide
  // the window, which stays loaded.
  void eachCloseRaisesClosingOnce_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("File > Close") << "menu";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "box";
  }
  void eachCloseRaisesClosingOnce() {
    QFETCH(QString, how);
    Rig r;
    // Spies on the separate Closing signal, not on the general Raised signal that Rig listens to.
    QSignalSpy closing(r.w->Events(), &clsChildWindowEvents::Closing);
    if (how == "menu") {
      QVERIFY(r.C().Run(QStringLiteral("mnuFileClose")));
    } else if (how == "escape") {
      r.w->Graph(0)->setFocus();
      // The key goes to the graph, not to the window, so this also covers Escape pressed while a
      // child control has the focus.
      QTest::keyClick(r.w->Graph(0), Qt::Key_Escape);
    } else {
      // The window system's close, as the close box sends it.
      QCloseEvent box;
      // An event built by hand does not count as coming from the window system. The flag is
      // protected in QEvent, so Qt Test's helper sets it; sendEvent would clear it again, which is
      // why notify is called directly.
      QSpontaneKeyEvent::setSpontaneous(&box);
      qApp->notify(r.w.get(), &box);  // sendEvent would make it the owner's close
      // The window refuses the close and hides itself instead, which keeps it loaded for the
      // checks below.
      QVERIFY(!box.isAccepted());
    }
    QCOMPARE(closing.count(), 1);
    QVERIFY(r.w->isHidden());
    QVERIFY(!r.w->FormUnloaded());
  }
};

// Supplies main with a QApplication, which widgets need. The moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_frmScopePlotCommands)
#include "tst_frmScopePlotCommands.moc"
