// The Pyrance work station's menus and toolbar over one command table:
// every entry and key with its caption, shortcut, tool tip and what it
// raises or runs; the load states; the owner's enable properties, the
// logging status, the advanced options, the auto-enable echo, the VEXA
// port mirror, and the system-controller download command.
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "pyrance/IPyranceSystemControllerDownload.h"
#include "pyrance/clsPyranceCommands.h"
#include "pyrance/widgets/frmPyranceWorkStation.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QPointer>
#include <QtTest>

namespace {

// Indexed by the numeric value of a PyranceRequest, so the order has to follow the enum. A request
// inserted in the middle of the enum needs its name at the same place here, or later tests report
// a neighbour's name.
const char* const kRequestNames[] = {
    "AutoInterfaceEnableClick", "ShowTerminal", "ShowDataLogging", "ShowDataLoggingOptions", "DataLoggingStart",
    "DataLoggingStop", "ShowStripChart", "StripChartSaveGraphAs", "StripChartPrintGraph",
    "StripChartSetTimeScrollingAutoFit", "StripChartSetTimeScrolling", "StripChartTimeAxisFixed",
    "StripChartTimeAxisScrolling", "StripChartClearAllAxes", "ShowScatterPlot", "ScatterPlotSaveAs",
    "ScatterPlotPrint", "ScatterPlotClearAllAxes", "ShowPulseEdgePlot", "PulseEdgePlotSaveGraphAs",
    "PulseEdgePlotPrintGraph", "PulseEdgePlotClearAllAxes", "ShowSmithChart", "SmithChartClearAllChannels",
    "SmithChartSaveGraphAs", "SmithChartPrintGraph", "SmithChartToggleTesting", "ShowScope", "ScopeOpenFile",
    "ScopeSaveAs", "ScopeSaveAll", "ScopePrint", "ShowVexaWorkStation", "ShowAbout", "ShowTerminalOptions",
    "ShowAdvancedOptions", "DownloadPyranceCompensatorFpga", "DownloadPyranceCompensatorDsp",
    "DownloadCaldrixCompensatorDsp"};
// Stops the build when the enum grows or shrinks without this table. It compares counts alone, so
// two names in the wrong order still compile and show up as wrong journal entries.
static_assert(std::size(kRequestNames) == PyranceRequestCount);

// A loaded window whose requests and events land in one journal:
// "ShowTerminal", "ShowAdvancedOptions(1)", "event ClosePort", "event SetBaudRate(9600)".
struct Window {
  // Declared before the window, so it is constructed first and destroyed last. The window is not
  // handed this object, yet the message boxes it opens are read back from dialogs.boxes.
  clsScriptedDialogService dialogs;
  frmPyranceWorkStation w;
  QStringList journal;
  std::shared_ptr<clsErrorLog> log = std::make_shared<clsErrorLog>();
  QStringList lines;

  Window() {
    // Saved panel settings outlive a test run. Deleting the section before Form_Load keeps values
    // left by an earlier run from changing the load states the tests expect.
    modSettings::DeleteSetting(clsPyrancePanel::SettingsSection);
    w.setErrorLogObj(log);
    QObject::connect(log.get(), &clsErrorLog::LineLogged, log.get(), [this](const QString& l) { lines << l; });
    // The flag is written only for ShowAdvancedOptions, where it tells the Show entry from the
    // Hide entry: "ShowAdvancedOptions(1)" against "ShowAdvancedOptions(0)". Other requests are
    // journaled by bare name.
    w.setRequestHandler([this](PyranceRequest r, bool flag) {
      QString s = QLatin1String(kRequestNames[int(r)]);
      if (r == PyranceRequest::ShowAdvancedOptions) s += QStringLiteral("(%1)").arg(int(flag));
      journal << s;
    });
    // Only the three events that carry a value get it in brackets. Choosing 9600 baud gives "event
    // SetBaudRate(9600)", while ClosePort gives plain "event ClosePort".
    QObject::connect(w.Events(), &clsChildWindowEvents::Raised, &w, [this](ChildWindowEvent e, int arg) {
      QString s = QStringLiteral("event ") + QLatin1String(ChildWindowEventName(e));
      if (e == ChildWindowEvent::SetPortType || e == ChildWindowEvent::SetPortNumber ||
          e == ChildWindowEvent::SetBaudRate)
        s += QStringLiteral("(%1)").arg(arg);
      journal << s;
    });
    // Panel commands sent to the VEXA unit land in the same journal as index and value, such as
    // "put 6=true", so their order against requests and events can be checked too.
    QObject::connect(&w, &frmPyranceWorkStation::SendVexaPutCommand, &w,
                     [this](int index, QVariant& v, bool) { journal << QStringLiteral("put %1=%2").arg(index).arg(v.toString()); });
    // Runs after the handlers are connected, so anything raised while loading is journaled. The
    // journal is not cleared afterwards, and a test that compares it exactly therefore also proves
    // that loading raised nothing. The log lines are cleared, because loading may write some.
    w.Form_Load();
    lines.clear();
  }
  // Members go in reverse order, so lines is destroyed before the log and the window. Cutting the
  // log's connections first keeps a line logged during teardown from being appended to a list that
  // is gone.
  ~Window() { log->disconnect(); }
  clsCommandSurface& c() { return w.Commands(); }
};

// A download double: records its runs, cancels or fails as told.
struct FakeDownload : IPyranceSystemControllerDownload {
  // Borrowed from the test and written to even by the destructor, so the list has to outlive the
  // download object.
  QStringList* journal;
  bool fail = false;
  explicit FakeDownload(QStringList* j, bool f) : journal(j), fail(f) {}
  // Journals whether a log arrived, not which one: "download log" for a non-null pointer,
  // "download no log" for null.
  void setErrorLogObj(ErrorLogPtr l) override { *journal << (l ? "download log" : "download no log"); }
  void SoftwareDownload() override {
    *journal << QStringLiteral("download run");
    // Thrown after the run is journaled, so a failed run still leaves "download run". The number
    // and the text come back in the message box as "91: Object variable not set".
    if (fail) throw PyranceDownloadFailure(91, QStringLiteral("Object variable not set"));
  }
  // Makes the release visible. The entry appears on the normal path and also when SoftwareDownload
  // throws, because the owning unique_ptr destroys the object during unwinding.
  ~FakeDownload() override { *journal << QStringLiteral("download released"); }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Apart from the first, the tests build a fresh Window, once per row where there are
// rows, so ticks, enabled states and journal entries do not carry over.
class tst_frmPyranceWorkStationMenus : public QObject {
  Q_OBJECT

 private slots:
  // The station behind the window starts the strip chart's save on the
  // button's request; an exit inside the save's wait unloads the window
  // (here: deletes it in its owner's handler). The click ends without
  // touching the window or its command surface again.
  void exitDuringASaveStartedByTheButton() {
    clsScriptedDialogService dialogs;
    modSettings::DeleteSetting(clsPyrancePanel::SettingsSection);
    // Created with new because the handler below deletes it in the middle of a click. The Window
    // fixture holds its window as a member and would destroy it a second time.
    auto* w = new frmPyranceWorkStation;
    w->setErrorLogObj(std::make_shared<clsErrorLog>());
    w->Form_Load();
    // A QPointer turns null when its widget is destroyed, so the test can ask whether the window
    // is gone without using the dangling raw pointer.
    QPointer<QWidget> window = w;
    int handled = 0;
    // Counts calls to the request handler. The Requested signal comes first and its slot deletes
    // the window, so the count has to stay at 0: calling the handler afterwards would mean reading
    // a member of a deleted object.
    w->setRequestHandler([&handled](PyranceRequest, bool) { ++handled; });
    QObject::connect(w, &frmPyranceWorkStation::Requested, w, [w](PyranceRequest r, bool) {
      // Deletes the sender from inside its own signal, and the button's action goes with it. Code
      // that runs after the emit has to check that the window still exists before it touches a
      // member.
      if (r == PyranceRequest::StripChartSaveGraphAs) delete w;
    });
    QAction* button = w->Commands().Button(QStringLiteral("stripchartsaveas"));
    QVERIFY(button);
    // Save Strip Chart starts disabled and is normally enabled by the owner. It is enabled by hand
    // so that trigger() goes through as a user's click would.
    button->setEnabled(true);
    button->trigger();
    QVERIFY(window.isNull());
    QCOMPARE(handled, 0);
  }

  void menuBar() {
    Window f;
    QStringList menus;
    // The captions are compared with their ampersands, so a moved mnemonic fails as well as a
    // changed word or a changed order.
    for (QAction* a : f.c().MenuBar()->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Control", "W&ork Station", "&Tools", "&VEXA Port",
                                 "&Help"}));
  }

  // Every entry: caption, shortcut and what choosing it raises ("" for an
  // entry that raises nothing).
  void entries_data() {
    QTest::addColumn<QString>("name");
    // -1 stands for an entry that is addressed by name alone. 0 and up picks one element of a
    // group that shares a name, such as mnuVexaPortTypeValue 0 to 2.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("raises");
    struct Row {
      const char *name;
      int index;
      const char *caption, *shortcut, *raises;
    };
    // Port numbers and baud rates are sampled, not listed in full. A port number entry raises its
    // own index (16 gives SetPortNumber(16)), while a baud entry raises the rate its index
    // selects: 0 gives 300, 5 gives 9600 and 11 gives 230400.
    const Row rows[] = {
        {"mnuFileStartDataLogging", -1, "&Start Data Logging", "Ctrl+S", "DataLoggingStart"},
        {"mnuFileStopDataLogging", -1, "Stop Data &Logging", "Ctrl+L", "DataLoggingStop"},
        {"mnuFileSaveStripChartGraphAs", -1, "Save Strip C&hart As...", "Ctrl+H", "StripChartSaveGraphAs"},
        {"mnuFilePrintStripChartGraph", -1, "&Print Strip Chart...", "", "StripChartPrintGraph"},
        {"mnuFileScatterPlotSaveAs", -1, "Save Sc&atter Plot As...", "", "ScatterPlotSaveAs"},
        {"mnuFileScatterPlotPrint", -1, "Print Sca&tter Plot...", "", "ScatterPlotPrint"},
        {"mnuFileScopeOpen", -1, "Open Scope File...", "", "ScopeOpenFile"},
        {"mnuFileScopeSaveAs", -1, "Sa&ve Scope As...", "", "ScopeSaveAs"},
        {"mnuFileScopeSaveAll", -1, "Save All Cached Scope Files To...", "", "ScopeSaveAll"},
        {"mnuFileScopePrint", -1, "Print Scope...", "", "ScopePrint"},
        {"mnuFileClose", -1, "&Close", "", "event Closing"},
        {"mnuEditCut", -1, "C&ut", "Ctrl+X", ""},
        {"mnuEditCopy", -1, "&Copy", "Ctrl+C", ""},
        {"mnuEditPaste", -1, "&Paste", "Ctrl+V", ""},
        {"mnuEditSelectAll", -1, "Select &All", "Ctrl+A", ""},
        {"mnuViewStripChartSetTimeScrollingAutoFit", -1, "Strip Chart - S&et Time, Scrolling, and Auto-Fit", "F2",
         "StripChartSetTimeScrollingAutoFit"},
        {"mnuViewStripChartSetTimeScrolling", -1, "Strip Chart - Set T&ime and Scrolling", "Shift+F2",
         "StripChartSetTimeScrolling"},
        {"mnuViewStripChartScrolling", -1, "Strip Chart - &Scrolling Time Axis", "F3", "StripChartTimeAxisScrolling"},
        {"mnuViewStripChartFixed", -1, "Strip Chart - &Fixed Time Axis", "Shift+F3", "StripChartTimeAxisFixed"},
        {"mnuViewStripChartClearAllAxes", -1, "Strip Chart - &Clear All Axes", "F4", "StripChartClearAllAxes"},
        {"mnuViewScatterPlotClearAllAxes", -1, "Sca&tter Plot - Clear All Axes", "Shift+F4", "ScatterPlotClearAllAxes"},
        {"mnuViewPulseEdgePlotClearAllAxes", -1, "P&ulse Edge Plot - Clear All Axes", "Ctrl+Shift+F4",
         "PulseEdgePlotClearAllAxes"},
        {"mnuViewSmithChartClearAllChannels", -1, "S&mith Chart - Clear All Channels", "", "SmithChartClearAllChannels"},
        {"mnuControl", 6, "Auto Interface Enable", "", "AutoInterfaceEnableClick"},
        {"mnuWorkStationTerminal", -1, "Show &Terminal", "Ctrl+J", "ShowTerminal"},
        {"mnuWorkStationVexa", -1, "Show &VEXA Work Station", "Ctrl+G", "ShowVexaWorkStation"},
        {"mnuToolsDataLogging", -1, "Show &Data Logging", "Ctrl+D", "ShowDataLogging"},
        {"mnuToolsDataLoggingOptions", -1, "Data &Logging Options...", "Ctrl+F", "ShowDataLoggingOptions"},
        {"mnuToolsStripChart", -1, "Show S&trip Chart", "Ctrl+T", "ShowStripChart"},
        {"mnuToolsScatterPlot", -1, "Show S&catter Plot", "Ctrl+K", "ShowScatterPlot"},
        {"mnuToolsPulseEdgePlot", -1, "Show P&ulse Edge Plot", "Ctrl+U", "ShowPulseEdgePlot"},
        {"mnuToolsSmithChart", -1, "Show S&mith Chart", "Ctrl+M", "ShowSmithChart"},
        {"mnuToolsScope", -1, "Show Sco&pe", "Ctrl+P", "ShowScope"},
        {"mnuToolsSmithChartTest", -1, "Test Smith Chart Using &Random Data", "", "SmithChartToggleTesting"},
        {"mnuToolsOptions", -1, "&Options", "Ctrl+O", "ShowTerminalOptions"},
        {"mnuToolsShowAdvancedOptions", -1, "Show &Advanced Options...", "F8", "ShowAdvancedOptions(1)"},
        {"mnuToolsHideAdvancedOptions", -1, "&Hide Advanced Options", "Shift+F8", "ShowAdvancedOptions(0)"},
        {"mnuToolsDownloadPyranceCompFpga", -1, "Download Pyrance Compensator &FPGA Software...", "",
         "DownloadPyranceCompensatorFpga"},
        {"mnuToolsDownloadPyranceCompDsp", -1, "Download Pyr&ance Compensator DSP Software...", "",
         "DownloadPyranceCompensatorDsp"},
        {"mnuToolsDownloadCaldrixCompDsp", -1, "Download &Caldrix DSP Software...", "", "DownloadCaldrixCompensatorDsp"},
        {"mnuVexaPortOpen", -1, "&Open Port", "F7", "event OpenPort"},
        {"mnuVexaPortClose", -1, "C&lose Port", "Shift+F7", "event ClosePort"},
        {"mnuVexaPortTypeValue", 0, "&Serial Port (RS-232)", "", "event SetPortType(0)"},
        {"mnuVexaPortTypeValue", 1, "&TCP/IP Client", "", "event SetPortType(1)"},
        {"mnuVexaPortTypeValue", 2, "&Use the Terminal Port for VEXA Communications", "", "event SetPortType(2)"},
        {"mnuVexaPortTypeCycleNext", -1, "&Cycle to Next Port Type", "F12", "event CyclePortType"},
        {"mnuVexaPortNumberValue", 1, "Port 1", "Ctrl+F1", "event SetPortNumber(1)"},
        {"mnuVexaPortNumberValue", 9, "Port 9", "Ctrl+F9", "event SetPortNumber(9)"},
        {"mnuVexaPortNumberValue", 16, "Port 16", "", "event SetPortNumber(16)"},
        {"mnuVexaPortBaudRateValue", 0, "Baud 300", "", "event SetBaudRate(300)"},
        {"mnuVexaPortBaudRateValue", 5, "Baud 9600", "", "event SetBaudRate(9600)"},
        {"mnuVexaPortBaudRateValue", 11, "Baud 230400", "", "event SetBaudRate(230400)"},
        {"mnuVexaPortSettings", -1, "Port &Settings...", "F6", "event ShowPortSettings"},
        {"mnuHelpDebugLog", -1, "Show &Debug Log", "F9", ""},
        {"mnuHelpClearDebugLog", -1, "&Clear Debug Log", "Shift+F9", ""},
        {"mnuHelpAboutVexaUnit", -1, "&About Tessaline", "F5", "ShowAbout"},
    };
    // The row name includes the index, so elements of one group get distinct names and a failure
    // points at the exact entry.
    for (const Row& r : rows)
      QTest::newRow(qPrintable(clsCommandSurface::ArrayName(QLatin1String(r.name), r.index)))
          << QString::fromLatin1(r.name) << r.index << QString::fromLatin1(r.caption) << QString::fromLatin1(r.shortcut)
          << QString::fromLatin1(r.raises);
  }

  void entries() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, raises);
    Window f;
    QAction* a = f.c().Action(name, index);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    // PortableText gives the same spelling on every platform and in every language, "Ctrl+S" for
    // example. An entry without a shortcut yields an empty string, which matches the "" in its
    // row.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
    // Control events off: the menu item still raises AutoInterfaceEnableClick.
    f.w.Panel().boolControlEventsEnabled = false;
    // As a click would, disabled or hidden as it may be at load.
    f.c().Run(name, index);
    // Compares the whole journal, so a second request or a stray event fails just like a wrong
    // one. An entry that raises nothing has to leave the journal empty.
    QCOMPARE(f.journal, raises.isEmpty() ? QStringList{} : QStringList{raises});
  }

  // The Control items 0 to 4 run the panel's command of the same index;
  // unbound, the command logs and sends nothing.
  void controlItems() {
    Window f;
    const std::pair<const char*, const char*> items[] = {
        {"RF O&n", "Ctrl+N"}, {"RF O&ff", "Ctrl+Q"}, {"Interface &Enable", "Ctrl+E"}, {"&Interface Disable", "Ctrl+I"},
        {"Fa&ult Reset", "Ctrl+Y"}};
    QList<int> ran;
    for (int i = 0; i < 5; ++i) {
      QAction* a = f.c().Action("mnuControl", i);
      QVERIFY(a);
      QCOMPARE(a->text(), QLatin1String(items[i].first));
      QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), QLatin1String(items[i].second));
    }
    // Bound by hand: the RF On button's Tag.
    clsPyranceControls& r = f.w.Controls();
    // The Tag holds the index the command is sent to. With "6" on button 0, running RF On journals
    // "put 6=true": the 6 comes from the Tag, not from the menu item's index.
    r.SetTag(r.Find("cmdControl", 0), QStringLiteral("6"));
    f.c().Run("mnuControl", 0);
    QCOMPARE(f.journal, QStringList{"put 6=true"});
    // Item 6 is ticked only by AutoInterfaceEnable.
    QVERIFY(f.c().isChecked("mnuControl", 6));
    f.journal.clear();
    // Running item 6 only raises the request. If the entry toggled itself as an ordinary checkable
    // action does, the tick would be off on the next line, ahead of any answer from the owner.
    f.c().Run("mnuControl", 6);
    QVERIFY(f.c().isChecked("mnuControl", 6));
  }

  void toolbar_data() {
    QTest::addColumn<QString>("key");
    // Counted from 1 with separators included, which is why the numbers jump from 2 to 4. 0 marks
    // a key that must not have a button.
    QTest::addColumn<int>("position");
    // The tool tip carries the shortcut after four spaces, where there is one. The description is
    // the plain text expected as the action's status tip.
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("raises");
    struct Row {
      const char* key;
      int position;
      const char *tip, *description, *raises;
    };
    // The last two rows are keys without a button. "StripChart" differs from the real "stripchart"
    // only in case, so the row proves that key lookup is case-sensitive.
    const Row rows[] = {
        {"showterminal", 1, "Show Terminal    Ctrl+J", "Show Terminal", "ShowTerminal"},
        {"showvexaworkstation", 2, "Show VEXA Work Station    Ctrl+G", "Show VEXA Work Station", "ShowVexaWorkStation"},
        {"portopen", 4, "Open VEXA Port    F7", "Open Port", "event OpenPort"},
        {"portclose", 5, "Close VEXA Port    Shift+F7", "Close Port", "event ClosePort"},
        {"portsettings", 6, "VEXA Port Settings...    F6", "Port Settings...", "event ShowPortSettings"},
        {"terminaloptions", 8, "Options...    Ctrl+O", "Options...", "ShowTerminalOptions"},
        {"startlogging", 10, "Start Data Logging    Ctrl+S", "Start Data Logging", "DataLoggingStart"},
        {"stoplogging", 11, "Stop Data Logging    Ctrl+L", "Stop Data Logging", "DataLoggingStop"},
        {"datalogging", 12, "Show Data Logging    Ctrl+D", "Show Data Logging", "ShowDataLogging"},
        {"dataloggingoptions", 13, "Data Logging Options...    Ctrl+F", "Data Logging Options...",
         "ShowDataLoggingOptions"},
        {"stripchart", 15, "Show Strip Chart    Ctrl+T", "Show Strip Chart", "ShowStripChart"},
        {"stripchartsaveas", 16, "Save Strip Chart As...    Ctrl+H", "Save Strip Chart As...", "StripChartSaveGraphAs"},
        {"scatterplot", 18, "Show Scatter Plot    Ctrl+K", "Show Scatter Plot", "ShowScatterPlot"},
        {"scatterplotsaveas", 19, "Save Scatter Plot As...", "Save Scatter Plot As...", "ScatterPlotSaveAs"},
        {"pulseedgeplot", 21, "Show Pulse Edge Plot    Ctrl+U", "Show Pulse Edge Plot", "ShowPulseEdgePlot"},
        {"pulseedgeplotsaveas", 22, "Save Pulse Edge Plot As...", "Save Pulse Edge Plot As...",
         "PulseEdgePlotSaveGraphAs"},
        {"smithchart", 24, "Show Smith Chart    Ctrl+M", "Show Smith Chart", "ShowSmithChart"},
        {"smithchartsaveas", 25, "Save Smith Chart As...", "Save Smith Chart As...", "SmithChartSaveGraphAs"},
        {"scopeshow", 27, "Show Scope    Ctrl+P", "Show Scope", "ShowScope"},
        {"scopeopen", 28, "Open Scope File...", "Open Scope File...", "ScopeOpenFile"},
        {"scopesaveas", 29, "Save Scope As...", "Save Scope As...", "ScopeSaveAs"},
        {"scopesaveall", 30, "Save All Cached Scope Files To...", "Save All Cached Scope Files To...", "ScopeSaveAll"},
        {"StripChart", 0, "", "", ""},
        {"nosuchkey", 0, "", "", ""},
    };
    for (const Row& r : rows)
      QTest::newRow(r.key) << QString::fromLatin1(r.key) << r.position << QString::fromLatin1(r.tip)
                           << QString::fromLatin1(r.description) << QString::fromLatin1(r.raises);
  }

  void toolbar() {
    QFETCH(QString, key);
    QFETCH(int, position);
    QFETCH(QString, toolTip);
    QFETCH(QString, description);
    QFETCH(QString, raises);
    Window f;
    if (position > 0) {
      QAction* b = f.c().Button(key);
      QVERIFY(b);
      // The key and the position must lead to the same action, which ties each key to its place on
      // the bar.
      QCOMPARE(f.c().ButtonAt(position), b);
      QCOMPARE(b->toolTip(), toolTip);
      QCOMPARE(b->statusTip(), description);
    } else {
      QVERIFY(!f.c().Button(key));
    }
    // Called with the key directly, so the button's enabled state plays no part. For an unknown
    // key the call has to return quietly and leave the journal empty.
    f.w.tbrToolbar_ButtonClick(key);
    QCOMPARE(f.journal, raises.isEmpty() ? QStringList{} : QStringList{raises});
  }

  void toolbarShape() {
    Window f;
    // 22 buttons and 8 separators make the 30 positions. A new button shifts the later ones, so
    // both the separator list below and the positions in toolbar_data have to move with it.
    QCOMPARE(f.c().ButtonCount(), 30);
    QStringList separators;
    for (int p = 1; p <= 30; ++p)
      if (f.c().ButtonAt(p)->isSeparator()) separators << QString::number(p);
    QCOMPARE(separators, (QStringList{"3", "7", "9", "14", "17", "20", "23", "26"}));
    QCOMPARE(f.c().ToolBar()->iconSize().isEmpty(), false);
  }

  // The events 31 and 36 exist but nothing of this window raises them.
  void noPrintOfPulseEdgeOrSmith() {
    Window f;
    // Runs the command of every item in the table, whether or not the user could reach it at load.
    // No download factory is set here, so the download command ends in its warning box, which the
    // scripted dialogs take.
    for (const clsCommandSurface::Item& it : f.c().Items())
      if (it.Command) it.Command();
    QVERIFY(!f.journal.contains("PulseEdgePlotPrintGraph"));
    QVERIFY(!f.journal.contains("SmithChartPrintGraph"));
  }

  void loadStates() {
    Window f;
    // QVERIFY2 is given the entry's name because a failure inside the loop would otherwise show
    // only the line, not which entry was wrong.
    for (const char* n : {"mnuFileSaveStripChartGraphAs", "mnuFilePrintStripChartGraph", "mnuFileScatterPlotSaveAs",
                          "mnuFileScatterPlotPrint", "mnuFileScopeSaveAs", "mnuFileScopePrint",
                          "mnuViewPulseEdgePlotClearAllAxes", "mnuViewSmithChartClearAllChannels",
                          "mnuToolsPulseEdgePlot", "mnuToolsSmithChart", "mnuToolsHideAdvancedOptions"})
      QVERIFY2(!f.c().isEnabled(n), n);
    for (const char* n : {"mnuFileStartDataLogging", "mnuFileStopDataLogging", "mnuFileScopeOpen",
                          "mnuFileScopeSaveAll", "mnuToolsShowAdvancedOptions", "mnuToolsStripChart"})
      QVERIFY2(f.c().isEnabled(n), n);
    // The same eight entries that setShowAdvancedOptions shows and hides, so the window loads with
    // the advanced options off.
    for (const char* n : {"mnuToolsDash2", "mnuToolsSmithChartTest", "mnuToolsTestMORLAN129", "mnuToolsDash4",
                          "mnuToolsDownloadPyranceSysCtrlPpcFpga", "mnuToolsDownloadPyranceCompFpga",
                          "mnuToolsDownloadPyranceCompDsp", "mnuToolsDownloadCaldrixCompDsp"})
      QVERIFY2(!f.c().isVisible(n), n);
    QVERIFY(f.c().isChecked("mnuControl", 6));
    // Disconnect at the owner's load: the Control items and the cycle test off.
    f.w.Disconnect();
    for (int i : {0, 1, 2, 3, 4, 6}) QVERIFY(!f.c().isEnabled("mnuControl", i));
    QVERIFY(!f.c().isEnabled("mnuToolsTestMORLAN129"));
    // Connect undoes the disabling, and showing the advanced options brings the entry into view
    // before its state is read. It comes back enabled but not ticked.
    f.w.Connect();
    f.w.setShowAdvancedOptions(true);
    QVERIFY(f.c().isEnabled("mnuToolsTestMORLAN129"));
    QVERIFY(!f.c().isChecked("mnuToolsTestMORLAN129"));
  }

  // Each property: the entries and buttons it sets, in both directions.
  void enableProperties_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("StripChartSaveGraphAs") << "StripChartSaveGraphAs" << QStringList{"mnuFileSaveStripChartGraphAs"}
                                           << QStringList{"stripchartsaveas"};
    QTest::newRow("StripChartPrintGraph") << "StripChartPrintGraph" << QStringList{"mnuFilePrintStripChartGraph"}
                                          << QStringList{};
    QTest::newRow("ScatterPlotSaveAs") << "ScatterPlotSaveAs" << QStringList{"mnuFileScatterPlotSaveAs"}
                                       << QStringList{"scatterplotsaveas"};
    QTest::newRow("ScatterPlotPrint") << "ScatterPlotPrint" << QStringList{"mnuFileScatterPlotPrint"} << QStringList{};
    // One property drives four things here, among them the save button that the next row's
    // property also sets. Neither setter combines its value with the other's, so the last call
    // decides the button.
    QTest::newRow("PulseEdgePlot") << "PulseEdgePlot"
                                   << QStringList{"mnuToolsPulseEdgePlot", "mnuViewPulseEdgePlotClearAllAxes"}
                                   << QStringList{"pulseedgeplot", "pulseedgeplotsaveas"};
    QTest::newRow("PulseEdgePlotSaveGraphAs") << "PulseEdgePlotSaveGraphAs" << QStringList{}
                                              << QStringList{"pulseedgeplotsaveas"};
    // As with the pulse edge plot, the save button is shared with the row below, and the later of
    // the two calls decides its state.
    QTest::newRow("SmithChart") << "SmithChart"
                                << QStringList{"mnuToolsSmithChart", "mnuViewSmithChartClearAllChannels"}
                                << QStringList{"smithchart", "smithchartsaveas"};
    QTest::newRow("SmithChartSaveGraphAs") << "SmithChartSaveGraphAs" << QStringList{}
                                           << QStringList{"smithchartsaveas"};
    QTest::newRow("ScopeOpen") << "ScopeOpen" << QStringList{"mnuFileScopeOpen"} << QStringList{"scopeopen"};
    QTest::newRow("ScopeSaveAs") << "ScopeSaveAs" << QStringList{"mnuFileScopeSaveAs"} << QStringList{"scopesaveas"};
    QTest::newRow("ScopePrint") << "ScopePrint" << QStringList{"mnuFileScopePrint"} << QStringList{};
  }

  void enableProperties() {
    QFETCH(QString, property);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, buttons);
    Window f;
    // Maps a row's property name to the setter under test. A new property needs both a data row
    // and an entry here; at() throws for a name without an entry instead of calling through a null
    // pointer.
    const std::map<QString, void (frmPyranceWorkStation::*)(bool)> setters{
        {"StripChartSaveGraphAs", &frmPyranceWorkStation::setStripChartSaveGraphAsEnabled},
        {"StripChartPrintGraph", &frmPyranceWorkStation::setStripChartPrintGraphEnabled},
        {"ScatterPlotSaveAs", &frmPyranceWorkStation::setScatterPlotSaveAsEnabled},
        {"ScatterPlotPrint", &frmPyranceWorkStation::setScatterPlotPrintEnabled},
        {"PulseEdgePlot", &frmPyranceWorkStation::setPulseEdgePlotEnabled},
        {"PulseEdgePlotSaveGraphAs", &frmPyranceWorkStation::setPulseEdgePlotSaveGraphAsEnabled},
        {"SmithChart", &frmPyranceWorkStation::setSmithChartEnabled},
        {"SmithChartSaveGraphAs", &frmPyranceWorkStation::setSmithChartSaveGraphAsEnabled},
        {"ScopeOpen", &frmPyranceWorkStation::setScopeOpenEnabled},
        {"ScopeSaveAs", &frmPyranceWorkStation::setScopeSaveAsEnabled},
        {"ScopePrint", &frmPyranceWorkStation::setScopePrintEnabled},
    };
    // Everything else keeps its state: a snapshot of all entries and buttons.
    const auto snapshot = [&f] {
      QStringList s;
      // Each string is the entry's name and index followed by 1 or 0 for its enabled state. The
      // table is walked in the same order each time, so two snapshots can be compared position by
      // position. Items without a name are left out.
      for (const clsCommandSurface::Item& it : f.c().Items())
        if (!it.Name.isEmpty())
          s << clsCommandSurface::ArrayName(it.Name, it.Index) + QString::number(f.c().isEnabled(it.Name, it.Index));
      for (int p = 1; p <= f.c().ButtonCount(); ++p)
        s << QString::number(p) + QString::number(f.c().ButtonAt(p)->isEnabled());
      return s;
    };
    // On, off, on covers both directions whatever the state at load. An entry that starts enabled,
    // such as ScopeOpen's, sees its first real change in the second pass.
    for (bool on : {true, false, true}) {
      QStringList before = snapshot();
      (f.w.*setters.at(property))(on);
      for (const QString& e : entries) QCOMPARE(f.c().isEnabled(e), on);
      for (const QString& b : buttons) QCOMPARE(f.c().isButtonEnabled(b), on);
      QStringList after = snapshot();
      int changed = 0;
      for (int i = 0; i < before.size(); ++i) changed += before[i] != after[i];
      // An upper limit, not an exact count, because setting a state that already holds changes
      // nothing. PulseEdgePlot may change at most 2 entries and 2 buttons, so a fifth difference
      // means that something unrelated moved.
      QVERIFY(changed <= entries.size() + buttons.size());
    }
    // The pulse-edge print copy changes nothing at all.
    const QStringList before = snapshot();
    f.w.setPulseEdgePlotPrintGraphEnabled(true);
    f.w.setPulseEdgePlotPrintGraphEnabled(false);
    QCOMPARE(snapshot(), before);
    // Setting a property is the owner's own act, so no setter in this test may raise a request or
    // an event in return.
    QVERIFY(f.journal.isEmpty());
  }

  void smithChartTestCheck() {
    Window f;
    f.w.setSmithChartTestChecked(true);
    QVERIFY(f.c().isChecked("mnuToolsSmithChartTest"));
    // A click asks the owner and leaves the tick to it.
    f.c().Run("mnuToolsSmithChartTest");
    QVERIFY(f.c().isChecked("mnuToolsSmithChartTest"));
    // The journal holds only the click's request, which also shows that ticking the entry through
    // the setter raised nothing.
    QCOMPARE(f.journal, QStringList{"SmithChartToggleTesting"});
    f.w.setSmithChartTestChecked(false);
    QVERIFY(!f.c().isChecked("mnuToolsSmithChartTest"));
  }

  void dataLoggingStatus() {
    Window f;
    QCOMPARE(f.w.StatusPanel(1, 3)->text(), QStringLiteral("Logging Stopped"));
    // The first argument enables Start, the second Stop, for the menu entry and the toolbar button
    // alike. The text goes to the status panel unchanged, so the caller has to keep it in step
    // with the two flags.
    f.w.SetDataLoggingStatus(false, true, QStringLiteral("Logging To File: x.csv"));
    QVERIFY(!f.c().isEnabled("mnuFileStartDataLogging"));
    QVERIFY(!f.c().isButtonEnabled("startlogging"));
    QVERIFY(f.c().isEnabled("mnuFileStopDataLogging"));
    QVERIFY(f.c().isButtonEnabled("stoplogging"));
    QCOMPARE(f.w.StatusPanel(1, 3)->text(), QStringLiteral("Logging To File: x.csv"));
    f.w.SetDataLoggingStatus(true, false, QStringLiteral("Logging Stopped"));
    QVERIFY(f.c().isButtonEnabled("startlogging"));
    QVERIFY(!f.c().isButtonEnabled("stoplogging"));
  }

  void showAdvancedOptions() {
    Window f;
    const QStringList advanced{"mnuToolsDash2",
                               "mnuToolsSmithChartTest",
                               "mnuToolsTestMORLAN129",
                               "mnuToolsDash4",
                               "mnuToolsDownloadPyranceSysCtrlPpcFpga",
                               "mnuToolsDownloadPyranceCompFpga",
                               "mnuToolsDownloadPyranceCompDsp",
                               "mnuToolsDownloadCaldrixCompDsp"};
    for (bool on : {true, false}) {
      f.w.setShowAdvancedOptions(on);
      QCOMPARE(f.w.Panel().Control("fmeFrame", 6).visible, on);
      // Show and Hide are never enabled together: exactly one of them is available, matching the
      // current state.
      QCOMPARE(f.c().isEnabled("mnuToolsShowAdvancedOptions"), !on);
      QCOMPARE(f.c().isEnabled("mnuToolsHideAdvancedOptions"), on);
      for (const QString& n : advanced) QCOMPARE(f.c().isVisible(n), on);
    }
    // The setter is silent. An owner that answers the ShowAdvancedOptions request by calling it is
    // therefore not asked again, which would otherwise go round in a loop.
    QVERIFY(f.journal.isEmpty());
  }

  // The echo of the owner's setting raises nothing and leaves the events on.
  void autoInterfaceEnable() {
    Window f;
    // A function and not a stored value, because the check box has to be read afresh after each
    // call.
    const auto box = [&f] { return f.w.Panel().Control("chkControl", 6).checked; };
    f.w.AutoInterfaceEnable(false);
    QVERIFY(!f.c().isChecked("mnuControl", 6));
    QVERIFY(!box());
    f.w.AutoInterfaceEnable(true);
    QVERIFY(f.c().isChecked("mnuControl", 6));
    QVERIFY(box());
    // Repeating the current value must be as quiet as changing it.
    f.w.AutoInterfaceEnable(true);
    QVERIFY(f.journal.isEmpty());
    QVERIFY(f.w.Panel().boolControlEventsEnabled);
    f.w.Panel().boolControlEventsEnabled = false;
    f.w.AutoInterfaceEnable(false);
    // The echo does not restore the flag it found: it was false before the call and is true
    // afterwards. A caller that needs the control events off has to clear the flag again after
    // AutoInterfaceEnable.
    QVERIFY(f.w.Panel().boolControlEventsEnabled);
    QVERIFY(f.journal.isEmpty());
    // The check box's click raises only while the events are on.
    f.w.Panel().boolControlEventsEnabled = false;
    // The panel's check box obeys the flag, unlike menu item 6, which entries() runs with the flag
    // off and which still raises its request.
    f.w.Panel().PressButton(f.w.Panel().Id("chkControl", 6));
    QVERIFY(f.journal.isEmpty());
    f.w.Panel().boolControlEventsEnabled = true;
    f.w.Panel().PressButton(f.w.Panel().Id("chkControl", 6));
    QCOMPARE(f.journal, QStringList{"AutoInterfaceEnableClick"});
  }

  void fileCloseHides() {
    Window f;
    // The window has to be visible first, or the check that Close hid it would pass without Close
    // doing anything.
    f.w.show();
    f.c().Action("mnuFileClose")->trigger();
    QVERIFY(!f.w.isVisible());
    // Closing is raised once even though the window is only hidden. The object still exists
    // afterwards and can be read.
    QCOMPARE(f.journal, QStringList{"event Closing"});
  }

  void debugLogItems() {
    Window f;
    // Gives the log some content, so that the empty log at the end is the work of the Clear entry.
    f.log->LogError(QStringLiteral("one line"));
    QVERIFY(!f.log->GetErrorLog().isEmpty());
    f.c().Action("mnuHelpClearDebugLog")->trigger();
    // Trimmed because a cleared log may still hand back white space.
    QVERIFY(f.log->GetErrorLog().trimmed().isEmpty());
  }

  // Open/Close and their buttons by the VEXA port, the serial-only submenus
  // and the ticks.
  void vexaPortMenus() {
    Window f;
    frmDualPortSettings ports;
    ports.Load();
    // The 1 selects which of the two ports is meant, here the one whose state the VEXA menus
    // mirror. It is not a serial port number.
    ports.setPortType(1, frmDualPortSettings::TcpIpClientType);
    f.w.SetVexaPortStatus(ports);
    // The status call only reads the settings; the port type must come out as it went in.
    QCOMPARE(ports.PortType(1), int(frmDualPortSettings::TcpIpClientType));
    // Nothing has opened the port, so Open is offered and Close is not, in the menu and on the
    // toolbar.
    QVERIFY(f.c().isEnabled("mnuVexaPortOpen"));
    QVERIFY(f.c().isButtonEnabled("portopen"));
    QVERIFY(!f.c().isEnabled("mnuVexaPortClose"));
    QVERIFY(!f.c().isButtonEnabled("portclose"));
    // Port number and baud rate mean nothing for a TCP/IP connection, so both submenus are off
    // until the type is serial.
    QVERIFY(!f.c().isEnabled("mnuVexaPortNumber"));
    QVERIFY(!f.c().isEnabled("mnuVexaPortBaudRate"));
    QVERIFY(f.c().isChecked("mnuVexaPortTypeValue", 1));
    QVERIFY(!f.c().isChecked("mnuVexaPortTypeValue", 0));
    QCOMPARE(f.w.windowTitle(), modProgram::Caption(QStringLiteral("RF Work Station")));
    ports.setPortType(1, frmDualPortSettings::SerialPortType);
    ports.setSerialPortNumber(1, 3);
    // The second call has to undo the first: the serial submenus come back on and the type tick
    // moves from 1 to 0. The number entries are indexed by the port number itself, so 3 is ticked
    // and 1 is not.
    f.w.SetVexaPortStatus(ports);
    QVERIFY(f.c().isEnabled("mnuVexaPortNumber"));
    QVERIFY(f.c().isEnabled("mnuVexaPortBaudRate"));
    QVERIFY(f.c().isChecked("mnuVexaPortTypeValue", 0));
    QVERIFY(f.c().isChecked("mnuVexaPortNumberValue", 3));
    QVERIFY(!f.c().isChecked("mnuVexaPortNumberValue", 1));
  }

  // The download: ClosePort first, then one object created, given the log,
  // run and released; a cancelled prompt shows nothing and the port stays
  // closed (nothing opens it).
  void systemControllerDownload() {
    Window f;
    // The factory is called when the command runs, not when it is set, and its journal entry shows
    // the moment of creation relative to ClosePort.
    f.w.setSystemControllerDownloadFactory([&f] {
      f.journal << QStringLiteral("download created");
      return std::make_unique<FakeDownload>(&f.journal, false);
    });
    f.w.setShowAdvancedOptions(true);
    QAction* a = f.c().Action("mnuToolsDownloadPyranceSysCtrlPpcFpga");
    QCOMPARE(a->text(), QStringLiteral("Do&wnload Pyrance System Controller PPC and FPGA Software..."));
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+Z"));
    f.c().Run("mnuToolsDownloadPyranceSysCtrlPpcFpga");
    // The order matters: the port is closed before the download object exists, and the log is
    // handed over before the run, so that the run can already write to it. "download released"
    // shows that the window does not keep the object.
    QCOMPARE(f.journal, (QStringList{"event ClosePort", "download created", "download log", "download run",
                                     "download released"}));
    // A run that returns without throwing leaves no message box and no log line.
    QVERIFY(f.dialogs.boxes.isEmpty());
    QVERIFY(f.lines.isEmpty());
  }

  void systemControllerDownloadFails_data() {
    // False leaves the factory unset. The command then reports a failure of its own with number 0,
    // through the same box and log line as a download that throws.
    QTest::addColumn<bool>("factory");
    QTest::addColumn<QString>("detail");
    QTest::newRow("download fails") << true << "91: Object variable not set";
    QTest::newRow("no download") << false << "0: No system controller download available";
  }

  void systemControllerDownloadFails() {
    QFETCH(bool, factory);
    QFETCH(QString, detail);
    Window f;
    if (factory)
      f.w.setSystemControllerDownloadFactory([&f] { return std::make_unique<FakeDownload>(&f.journal, true); });
    f.w.mnuToolsDownloadPyranceSysCtrlPpcFpga_Click();
    // The port is closed before the window finds out whether a download can be made, so this holds
    // even without a factory.
    QCOMPARE(f.journal.first(), QStringLiteral("event ClosePort"));
    if (factory) QCOMPARE(f.journal.last(), QStringLiteral("download released"));
    // Checked before the box is read: a failed QCOMPARE returns from the test, so boxes[0] is
    // never reached on an empty list.
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(f.dialogs.boxes[0].icon, IDialogService::Icon::Warning);
    QCOMPARE(f.dialogs.boxes[0].title, QStringLiteral("Error Downloading Sys Ctrl Software - ") + modProgram::ProgramTitle);
    QCOMPARE(f.dialogs.boxes[0].text,
             QStringLiteral("There was an error downloading the system controller software.  The download will exit "
                            "unsuccessfully.  Please check the debug log for details.\r\n\r\n") +
                 detail);
    QCOMPARE(f.lines.size(), 1);
    // The log line carries the description without its number. For "91: Object variable not set",
    // section 1 after splitting at ": " is "Object variable not set".
    QVERIFY2(f.lines[0].contains(QStringLiteral("frmPyranceWorkStation: mnuToolsDownloadPyranceSysCtrlPpcFpga_Click - ") +
                                 detail.section(QStringLiteral(": "), 1)),
             qPrintable(f.lines[0]));
    // A failed download does not reopen the port; that is left to the user.
    QVERIFY(!f.journal.contains("event OpenPort"));
  }
};

// Creates the application object that widgets need before any test runs. The moc output is
// included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(tst_frmPyranceWorkStationMenus)
#include "tst_frmPyranceWorkStationMenus.moc"
