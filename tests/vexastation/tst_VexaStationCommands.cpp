// The station's menus and toolbar over command fakes of its children:
// captions, shortcuts, tool tips and creation states, the toolbar's key
// dispatch, the Show commands, the advanced options, the port status with
// its fan-out, the file commands' boxes, About, Connect's flow-control
// question and the automatic enable against the fake unit.
#include "commands/clsCommandSurface.h"
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "io/modSerialDevices.h"
#include "terminal/clsPanelStatusBar.h"
#include "tests/support/PtyPair.h"
#include "tests/protocols/ExportChecks.h"
#include "tests/vexastation/ConnectedStationRig.h"
#include "protocols/clsVexaHost.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

using M = frmDualPortSettings;
// The common ending of the station's window title. A closed port gives "VEXA Work Station - " and
// this; an open one puts the port's short status in front of both.
const QString kTail = QStringLiteral("Tessaline - Norvane Devices, Inc.");

using Rig = CommandStationRig;

// Connected to the fake unit, with the put table's "Ifc Enable" at 1.
struct Connected : ConnectedStationRig<> {
  // The names become the fake unit's put table in this order. IfcPuts depends on it: "Ifc Enable"
  // must stay second, at index 1, or its search text matches nothing.
  Connected() : ConnectedStationRig({"Setup Get List", "Ifc Enable", "Gen On|Off"}) {}
  // Counts the transcript lines that contain the put with the given data byte in hex. The tests
  // look for "a5" after an enable and "5a" after an interface disable. The count covers the whole
  // life of the unit, so a test that wants new puts compares it with an earlier count.
  int IfcPuts(const char* hex) const {
    return int(unit.transcript.filter(QStringLiteral("PUT 1 Ifc Enable %1").arg(QLatin1String(hex))).size());
  }
  // Brings the station to the front and waits until it sees itself as active, which the tests of
  // Connect while active need first. activateWindow is a request to the window system, while
  // setActiveWindow changes Qt's own record at once. The result is false if the wait times out, so
  // callers wrap it in QVERIFY.
  bool Activate() {
    r.S().AsWorkStation().Window()->show();
    r.S().AsWorkStation().Window()->activateWindow();
    QApplication::setActiveWindow(r.S().AsWorkStation().Window());
    return QTest::qWaitFor([&] { return r.S().AsWorkStation().ActiveForm(); });
  }
};

}  // namespace

// Every test builds its own Rig or Connected, so windows, journal and fake unit start fresh. What
// outlives a test is the stored settings, which init clears, and the serial device override, which
// the test that sets it takes back.
class tst_VexaStationCommands : public QObject {
  Q_OBJECT
 private slots:
  // The tests count on the defaults of an empty section, such as the automatic enable being
  // ticked. connectWhileConnectedAndActive stores "0" for it in one row, and without this clearing
  // that value would reach the tests that run later.
  void init() { VexaStationFixture::ClearSection(); }

  // Reads the captions from the real menu bar, so both the order and the mnemonic letters marked
  // by the ampersand count.
  void nineMenusInOrder() {
    Rig r;
    QStringList captions;
    for (QAction* a : static_cast<QMainWindow*>(r.S().AsWorkStation().Window())->menuBar()->actions()) captions << a->text();
    QCOMPARE(captions, (QStringList{"&File", "&Edit", "&View", "&Control", "W&ork Station", "&Tools", "&VEXA Port",
                                    "&Window", "&Help"}));
  }

  // One row per menu entry. Index -1 stands for an entry that is not part of an array; any other
  // index picks the element, so mnuControl with 2 is "RF O&n". An empty keys column means that the
  // entry must have no shortcut, as with port 10, where the Ctrl+F keys of the lower ports have
  // ended.
  void captionsAndShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("keys");
    const QList<std::tuple<const char*, int, const char*, const char*>> rows{
        {"mnuFileOpenCollectionList", -1, "Op&en Collection List...", ""},
        {"mnuFileSaveCollectionListAs", -1, "Save Collect&ion List As...", ""},
        {"mnuFileSaveVexaGetPutTable", -1, "Save VEXA &Get/Put Table As...", ""},
        {"mnuFileSaveVexaFaultWarningTable", -1, "Save VEXA &Fault/Warning Table As...", ""},
        {"mnuFileStartDataLogging", -1, "&Start Data Logging", "Ctrl+S"},
        {"mnuFileStopDataLogging", -1, "Stop Data &Logging", "Ctrl+L"},
        {"mnuFileSaveStripChartGraphAs", -1, "Save Strip C&hart As...", "Ctrl+H"},
        {"mnuFilePrintStripChartGraph", -1, "&Print Strip Chart...", ""},
        {"mnuFileScatterPlotSaveAs", -1, "Save Sc&atter Plot As...", ""},
        {"mnuFileScatterPlotPrint", -1, "Print Sca&tter Plot...", ""},
        {"mnuFileSavePulseEdgePlotGraphAs", -1, "Save P&ulse Edge Plot As...", ""},
        {"mnuFilePrintPulseEdgePlotGraph", -1, "Print Pulse Edge Pl&ot...", ""},
        {"mnuFileSaveSmithChartGraphAs", -1, "Save S&mith Chart As...", ""},
        {"mnuFilePrintSmithChartGraph", -1, "Print Smith Cha&rt...", ""},
        {"mnuFileScopeOpen", -1, "Ope&n Scope File...", ""},
        {"mnuFileScopeSaveAs", -1, "Sa&ve Scope As...", ""},
        {"mnuFileScopeSaveAll", -1, "Save All &Cached Scope Files To...", ""},
        {"mnuFileScopePrint", -1, "Print Scope...", ""},
        {"mnuFileClose", -1, "&Close", ""},
        {"mnuEditCut", -1, "C&ut", "Ctrl+X"},
        {"mnuEditCopy", -1, "&Copy", "Ctrl+C"},
        {"mnuEditPaste", -1, "&Paste", "Ctrl+V"},
        {"mnuEditSelectAll", -1, "Select &All", "Ctrl+A"},
        {"mnuViewShowControl", -1, "Sh&ow Control View", "F8"},
        {"mnuViewHideControl", -1, "&Hide Control View", "Shift+F8"},
        {"mnuViewStripChartSetTimeScrollingAutoFit", -1, "Strip Chart - S&et Time, Scrolling, and Auto-Fit", "F2"},
        {"mnuViewStripChartSetTimeScrolling", -1, "Strip Chart - Set T&ime and Scrolling", "Shift+F2"},
        {"mnuViewStripChartScrolling", -1, "Strip Chart - &Scrolling Time Axis", "F3"},
        {"mnuViewStripChartFixed", -1, "Strip Chart - &Fixed Time Axis", "Shift+F3"},
        {"mnuViewStripChartClearAllAxes", -1, "Strip Chart - &Clear All Axes", "F4"},
        {"mnuViewScatterPlotClearAllAxes", -1, "Sca&tter Plot - Clear All Axes", "Shift+F4"},
        {"mnuViewPulseEdgePlotClearAllAxes", -1, "P&ulse Edge Plot - Clear All Axes", "Ctrl+Shift+F4"},
        {"mnuViewSmithChartClearAllChannels", -1, "S&mith Chart - Clear All Channels", ""},
        {"mnuControl", 0, "Interface &Enable", "Ctrl+E"},
        {"mnuControl", 1, "&Interface Disable", "Ctrl+I"},
        {"mnuControl", 2, "RF O&n", "Ctrl+N"},
        {"mnuControl", 3, "RF O&ff", "Ctrl+Q"},
        {"mnuControlAutoInterfaceEnable", -1, "Auto Interface Enable", ""},
        {"mnuWorkStationTerminal", -1, "Show &Terminal", "Ctrl+J"},
        {"mnuWorkStationPyrance", -1, "Show &RF Work Station", "Ctrl+W"},
        {"mnuToolsDataLogging", -1, "Show &Data Logging", "Ctrl+D"},
        {"mnuToolsDataLoggingOptions", -1, "Data &Logging Options...", "Ctrl+F"},
        {"mnuToolsStripChart", -1, "Show S&trip Chart", "Ctrl+T"},
        {"mnuToolsScatterPlot", -1, "Show S&catter Plot", "Ctrl+K"},
        {"mnuToolsPulseEdgePlot", -1, "Show P&ulse Edge Plot", "Ctrl+U"},
        {"mnuToolsSmithChart", -1, "Show S&mith Chart", "Ctrl+M"},
        {"mnuToolsScope", -1, "Show Sco&pe", "Ctrl+P"},
        {"mnuToolsSmithChartTest", -1, "Test Smith Chart Using &Random Data", ""},
        {"mnuToolsOptions", -1, "&Options...", "Ctrl+O"},
        {"mnuToolsShowAdvancedOptions", -1, "Show &Advanced Options...", ""},
        {"mnuToolsHideAdvancedOptions", -1, "&Hide Advanced Options", ""},
        {"mnuToolsDownloadPyranceSysCtrlPpcFpga", -1, "Do&wnload Pyrance System Controller PPC and FGPA Software...", ""},
        {"mnuToolsDownloadPyranceCompFpga", -1, "Download Pyrance Compensator &FPGA Software...", ""},
        {"mnuToolsDownloadPyranceCompDsp", -1, "Download Pyr&ance Compensator DSP Software...", ""},
        {"mnuToolsDownloadCaldrixCompDsp", -1, "Download &Caldrix DSP Software...", ""},
        {"mnuVexaPortOpen", -1, "&Open Port", "F7"},
        {"mnuVexaPortClose", -1, "C&lose Port", "Shift+F7"},
        {"mnuVexaPortType", -1, "Port T&ype", ""},
        {"mnuVexaPortTypeValue", 0, "&Serial Port (RS-232)", ""},
        {"mnuVexaPortTypeValue", 1, "&TCP/IP Client", ""},
        {"mnuVexaPortTypeValue", 2, "&Use the Terminal Port for VEXA Communications", ""},
        {"mnuVexaPortTypeCycleNext", -1, "&Cycle to Next Port Type", "F12"},
        {"mnuVexaPortNumber", -1, "&Port Number", ""},
        {"mnuVexaPortNumberValue", 1, "Port 1", "Ctrl+F1"},
        {"mnuVexaPortNumberValue", 9, "Port 9", "Ctrl+F9"},
        {"mnuVexaPortNumberValue", 10, "Port 10", ""},
        {"mnuVexaPortNumberValue", 16, "Port 16", ""},
        {"mnuVexaPortBaudRate", -1, "&Baud Rate", ""},
        {"mnuVexaPortBaudRateValue", 0, "Baud 300", ""},
        {"mnuVexaPortBaudRateValue", 11, "Baud 230400", ""},
        {"mnuVexaPortSettings", -1, "Port &Settings...", "F6"},
        {"mnuWindowStickToLeft", -1, "Stick to &Left", ""},
        {"mnuWindowStickToRight", -1, "Stick to &Right", ""},
        {"mnuWindowStickLeft", 0, "Pyrance / K&VOR / Caldrix Work Station", ""},
        {"mnuWindowStickRight", 5, "Sco&pe", ""},
        {"mnuWindowStickLeft", 6, "&Data Logging", ""},
        {"mnuHelpDebugLog", -1, "Show &Debug Log", "F9"},
        {"mnuHelpClearDebugLog", -1, "&Clear Debug Log", "Shift+F9"},
        {"mnuHelpAboutVexaUnit", -1, "&About Tessaline", "F5"},
    };
    // The row name is built from the entry's name and index, since the name alone repeats within
    // an array: the four mnuControl rows would otherwise be indistinguishable in the test output.
    for (const auto& [name, index, caption, keys] : rows)
      QTest::newRow(qPrintable(clsCommandSurface::ArrayName(QLatin1String(name), index)))
          << QString::fromLatin1(name) << index << QString::fromLatin1(caption) << QString::fromLatin1(keys);
  }
  void captionsAndShortcuts() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, keys);
    Rig r;
    QAction* a = r.C().Action(name, index);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    // The portable text form does not change with the platform or the language, so "Ctrl+S"
    // compares equal everywhere. An action without a shortcut gives an empty string, which matches
    // the empty column.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), keys);
  }

  // A submenu appears in its parent's action list under its own caption, so submenus, plain
  // entries and separators can be compared in one list. Each separator is written as "-", which
  // makes a lost or moved divider fail too.
  void cycleAndPortSubmenusStandInTheVexaPortMenu() {
    Rig r;
    QStringList order;
    for (QAction* a : r.C().Menu("mnuVexaPort")->actions()) order << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(order, (QStringList{"&Open Port", "C&lose Port", "-", "Port T&ype", "-", "&Cycle to Next Port Type",
                                 "&Port Number", "&Baud Rate", "Port &Settings..."}));
  }

  // The table mirrors the toolbar position by position, with a null key for a separator. Tips are
  // compared to the letter, including the run of spaces before the shortcut, which is three for
  // "Save Strip Chart As..." and four for the others that have one.
  void toolbarKeysAndTips() {
    Rig r;
    const QList<std::pair<const char*, const char*>> expected{
        {"showterminal", "Show Terminal    Ctrl+J"},
        {"showpyranceworkstation", "Show RF Work Station    Ctrl+W"},
        {nullptr, nullptr},
        {"portopen", "Open VEXA Port    F7"},
        {"portclose", "Close VEXA Port    Shift+F7"},
        {"portsettings", "VEXA Port Settings...    F6"},
        {nullptr, nullptr},
        {"terminaloptions", "Options...    Ctrl+O"},
        {nullptr, nullptr},
        {"startlogging", "Start Data Logging    Ctrl+S"},
        {"stoplogging", "Stop Data Logging    Ctrl+L"},
        {"datalogging", "Show Data Logging    Ctrl+D"},
        {"dataloggingoptions", "Data Logging Options...    Ctrl+F"},
        {nullptr, nullptr},
        {"stripchart", "Show Strip Chart    Ctrl+T"},
        {"stripchartsaveas", "Save Strip Chart As...   Ctrl+H"},
        {nullptr, nullptr},
        {"scatterplot", "Show Scatter Plot    Ctrl+K"},
        {"scatterplotsaveas", "Save Scatter Plot As..."},
        {nullptr, nullptr},
        {"pulseedgeplot", "Show Pulse Edge Plot    Ctrl+U"},
        {"pulseedgeplotsaveas", "Save Pulse Edge Plot As..."},
        {nullptr, nullptr},
        {"smithchart", "Show Smith Chart    Ctrl+M"},
        {"smithchartsaveas", "Save Smith Chart As..."},
        {nullptr, nullptr},
        {"scopeshow", "Show Scope    Ctrl+P"},
        {"scopeopen", "Open Scope File..."},
        {"scopesaveas", "Save Scope As..."},
        {"scopesaveall", "Save All Cached Scope Files To..."},
    };
    // The count includes the separators: 22 buttons and 8 dividers make 30 positions. It is
    // checked first because the loop below asks for each of these positions.
    QCOMPARE(r.C().ButtonCount(), expected.size());
    int buttons = 0;
    for (int p = 1; p <= expected.size(); ++p) {
      // Toolbar positions start at 1 and the table at 0, so position 4 is compared with entry 3,
      // "portopen".
      QAction* b = r.C().ButtonAt(p);
      const auto& [key, tip] = expected.at(p - 1);
      if (!key) {
        QVERIFY2(b->isSeparator(), qPrintable(QString::number(p)));
        continue;
      }
      ++buttons;
      // The key is kept in the action's data. It is the same text that tbrToolbar_ButtonClick
      // takes, so a wrong key here would mean a button that runs another command or none.
      QCOMPARE(b->data().toString(), QLatin1String(key));
      QCOMPARE(b->toolTip(), QLatin1String(tip));
    }
    QCOMPARE(buttons, 22);
  }

  // The states before any port status, connection or child window has had a say. The names double
  // as failure messages, so a failing loop tells which entry was wrong.
  void creationStates() {
    Rig r;
    for (const char* n : {"mnuFileSaveVexaGetPutTable", "mnuFileSaveVexaFaultWarningTable", "mnuFileSaveStripChartGraphAs",
                          "mnuFilePrintStripChartGraph", "mnuFileScatterPlotSaveAs", "mnuFileScatterPlotPrint",
                          "mnuFileSavePulseEdgePlotGraphAs", "mnuFilePrintPulseEdgePlotGraph",
                          "mnuFileSaveSmithChartGraphAs", "mnuFilePrintSmithChartGraph", "mnuFileScopeSaveAs",
                          "mnuFileScopePrint", "mnuViewPulseEdgePlotClearAllAxes", "mnuViewSmithChartClearAllChannels",
                          "mnuToolsPulseEdgePlot", "mnuToolsSmithChart", "mnuToolsHideAdvancedOptions"})
      QVERIFY2(!r.C().isEnabled(QLatin1String(n)), n);
    // These entries start enabled even where the matching toolbar button does not: mnuVexaPortOpen
    // and mnuFileStartDataLogging are on here, while "portopen" and "startlogging" are expected
    // off below. Menu and toolbar have to be checked apart for that reason.
    for (const char* n : {"mnuFileScopeOpen", "mnuFileStartDataLogging", "mnuFileStopDataLogging", "mnuVexaPortOpen",
                          "mnuToolsShowAdvancedOptions", "mnuFileClose", "mnuToolsScope"})
      QVERIFY2(r.C().isEnabled(QLatin1String(n)), n);
    // The separators around the advanced entries are hidden along with them, otherwise the Tools
    // menu would show dividers with nothing between them.
    for (const char* n : {"mnuToolsDash2", "mnuToolsSmithChartTest", "mnuToolsDash4",
                          "mnuToolsDownloadPyranceSysCtrlPpcFpga", "mnuToolsDownloadPyranceCompFpga",
                          "mnuToolsDownloadPyranceCompDsp", "mnuToolsDownloadCaldrixCompDsp"})
      QVERIFY2(!r.C().isVisible(QLatin1String(n)), n);
    QVERIFY(r.C().isChecked(QStringLiteral("mnuControlAutoInterfaceEnable")));
    // Both port buttons are off until the first SetVexaPortStatus; portStatusClosedAndOpen shows
    // that call turning on the one that fits the port.
    for (const char* k : {"portopen", "portclose", "startlogging", "stripchartsaveas", "scatterplotsaveas",
                          "pulseedgeplot", "pulseedgeplotsaveas", "smithchart", "smithchartsaveas", "scopesaveas"})
      QVERIFY2(!r.C().isButtonEnabled(QLatin1String(k)), k);
    for (const char* k : {"showterminal", "stoplogging", "scopeopen", "scopesaveall", "portsettings", "stripchart"})
      QVERIFY2(r.C().isButtonEnabled(QLatin1String(k)), k);
  }

  // The journal column names the entry that a click must leave in the children's shared journal.
  // An empty one means that the click must do nothing, which covers a key that differs from a real
  // one in case alone and a key that does not exist.
  void toolbarDispatch_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("journal");
    QTest::newRow("save strip chart") << "stripchartsaveas" << "StripChart.RunCommand SaveGraphAs";
    QTest::newRow("save scatter plot") << "scatterplotsaveas" << "ScatterPlot.RunCommand SaveGraphAs";
    QTest::newRow("save pulse edge") << "pulseedgeplotsaveas" << "PulseEdgePlot.RunCommand SaveGraphAs";
    QTest::newRow("save smith") << "smithchartsaveas" << "SmithChart.RunCommand SaveGraphAs";
    QTest::newRow("scope save as") << "scopesaveas" << "Scope.RunCommand ScopeSaveAs";
    QTest::newRow("scope save all") << "scopesaveall" << "Scope.RunCommand ScopeSaveAll";
    QTest::newRow("scope open") << "scopeopen" << "Scope.RunCommand ScopeOpen";
    QTest::newRow("start logging") << "startlogging" << "DataLogging.RunCommand StartLogging";
    QTest::newRow("stop logging") << "stoplogging" << "DataLogging.RunCommand StopLogging";
    QTest::newRow("logging options") << "dataloggingoptions" << "DataLogging.RunCommand LoggingOptions";
    QTest::newRow("show strip chart") << "stripchart" << "StripChart.Restore";
    QTest::newRow("show scope") << "scopeshow" << "Scope.Restore";
    QTest::newRow("case counts") << "StripChartSaveAs" << "";
    QTest::newRow("unknown") << "nosuchkey" << "";
  }
  void toolbarDispatch() {
    QFETCH(QString, key);
    QFETCH(QString, journal);
    Rig r;
    // Remembers the length of the journal so that entries written before the click, for instance
    // while the station was built, are left out of the comparison.
    const int before = r.J->size();
    QSignalSpy port(&r.S(), &IVexaWorkStation::OpenPort);
    r.S().tbrToolbar_ButtonClick(key);
    const QStringList added = r.J->mid(before);
    if (journal.isEmpty()) {
      // An unknown key must neither reach a child nor raise OpenPort. The journal would not show
      // the signal, so the spy covers it.
      QVERIFY2(added.isEmpty(), qPrintable(added.join('|')));
      QCOMPARE(port.size(), 0);
    } else {
      // Looks for the entry rather than comparing the whole list, so a click may write other
      // entries beside the expected one.
      QVERIFY2(added.contains(journal), qPrintable(added.join('|')));
    }
  }

  // These five buttons are answered by signals instead of by a child, so nothing changes in the
  // rig itself. Five clicks must give five signals in total, and an extra one would push the sum
  // past that.
  void toolbarRequests() {
    Rig r;
    QSignalSpy open(&r.S(), &IVexaWorkStation::OpenPort);
    QSignalSpy close(&r.S(), &IVexaWorkStation::ClosePort);
    QSignalSpy settings(&r.S(), &IVexaWorkStation::ShowPortSettings);
    QSignalSpy terminal(&r.S(), &IVexaWorkStation::ShowTerminal);
    QSignalSpy options(&r.S(), &IVexaWorkStation::ShowTerminalOptions);
    for (const char* k : {"portopen", "portclose", "portsettings", "showterminal", "terminaloptions"})
      r.S().tbrToolbar_ButtonClick(QLatin1String(k));
    QCOMPARE(open.size() + close.size() + settings.size() + terminal.size() + options.size(), 5);
    QCOMPARE(open.size(), 1);
    QCOMPARE(options.size(), 1);
  }

  // Checks which value each array entry sends along. For the type and the port number it is the
  // entry's index, 2 and 16; for the baud rate it is the rate itself, so index 9 sends 76800 and
  // not 9.
  void portItemsRaiseTheirArguments() {
    Rig r;
    QSignalSpy type(&r.S(), &IVexaWorkStation::SetPortType);
    QSignalSpy number(&r.S(), &IVexaWorkStation::SetPortNumber);
    QSignalSpy baud(&r.S(), &IVexaWorkStation::SetBaudRate);
    QSignalSpy cycle(&r.S(), &IVexaWorkStation::CyclePortType);
    r.C().Action("mnuVexaPortTypeValue", 2)->trigger();
    r.C().Action("mnuVexaPortNumberValue", 16)->trigger();
    r.C().Action("mnuVexaPortBaudRateValue", 9)->trigger();
    r.C().Action("mnuVexaPortTypeCycleNext")->trigger();
    // value(0) gives an empty entry when no signal came, so a missing signal turns into 0 and
    // fails the comparison instead of stopping the program on an index out of range.
    QCOMPARE(type.value(0).value(0).toInt(), 2);
    QCOMPARE(number.value(0).value(0).toInt(), 16);
    QCOMPARE(baud.value(0).value(0).toInt(), 76800);
    QCOMPARE(cycle.size(), 1);
    // The port's own state ticks the items, not the click.
    QVERIFY(!r.C().isChecked("mnuVexaPortBaudRateValue", 9));
  }

  // Most rows are named after the shortcut or the action they stand for. Each pairs a station
  // entry with the one journal line it must cause, made up of the child's name and the command it
  // was told to run.
  void viewAndChildCommandsRunTheChildren_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("journal");
    QTest::newRow("F2") << "mnuViewStripChartSetTimeScrollingAutoFit" << "StripChart.RunCommand SetTimeScrollingAutoFit";
    QTest::newRow("Shift+F2") << "mnuViewStripChartSetTimeScrolling" << "StripChart.RunCommand SetTimeScrolling";
    QTest::newRow("F3") << "mnuViewStripChartScrolling" << "StripChart.RunCommand TimeAxisScrolling";
    QTest::newRow("Shift+F3") << "mnuViewStripChartFixed" << "StripChart.RunCommand TimeAxisFixed";
    QTest::newRow("F4") << "mnuViewStripChartClearAllAxes" << "StripChart.RunCommand ClearAllAxes";
    QTest::newRow("Shift+F4") << "mnuViewScatterPlotClearAllAxes" << "ScatterPlot.RunCommand ClearAllAxes";
    QTest::newRow("pulse clear") << "mnuViewPulseEdgePlotClearAllAxes" << "PulseEdgePlot.RunCommand ClearAllAxes";
    QTest::newRow("smith clear") << "mnuViewSmithChartClearAllChannels" << "SmithChart.RunCommand ClearAllChannels";
    QTest::newRow("print strip") << "mnuFilePrintStripChartGraph" << "StripChart.RunCommand PrintGraph";
    QTest::newRow("print scatter") << "mnuFileScatterPlotPrint" << "ScatterPlot.RunCommand PrintGraph";
    QTest::newRow("print pulse") << "mnuFilePrintPulseEdgePlotGraph" << "PulseEdgePlot.RunCommand PrintGraph";
    QTest::newRow("print smith") << "mnuFilePrintSmithChartGraph" << "SmithChart.RunCommand PrintGraph";
    QTest::newRow("print scope") << "mnuFileScopePrint" << "Scope.RunCommand ScopePrint";
  }
  void viewAndChildCommandsRunTheChildren() {
    QFETCH(QString, entry);
    QFETCH(QString, journal);
    Rig r;
    const int before = r.J->size();
    // Disabled entries run all the same when another part asks.
    QVERIFY(r.C().Run(entry));
    // Compares everything written since the mark, so the entry must run exactly one command on one
    // child. This is stricter than the search in toolbarDispatch.
    QCOMPARE(r.J->mid(before), QStringList{journal});
  }

  // The print entry and the Pyrance station's copy follow the child's own
  // Print command when the window is shown.
  void showCommandsCopyThePrintState_data() {
    // "read" is the command whose enabled state the child is asked for, "entry" the station's
    // print entry that takes it over, and "mirror" the name under which the Pyrance fake keeps its
    // copy. The scope is asked for ScopePrint where the charts are asked for PrintGraph. An empty
    // mirror stands for a child that has no copy.
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("mirror");
    QTest::newRow("strip") << int(frmVexaWorkStation::StripChart) << "mnuToolsStripChart" << "mnuFilePrintStripChartGraph"
                           << "PrintGraph" << "StripChartPrintGraph";
    QTest::newRow("scatter") << int(frmVexaWorkStation::ScatterPlot) << "mnuToolsScatterPlot" << "mnuFileScatterPlotPrint"
                             << "PrintGraph" << "ScatterPlotPrint";
    QTest::newRow("pulse") << int(frmVexaWorkStation::PulseEdgePlot) << "mnuToolsPulseEdgePlot"
                           << "mnuFilePrintPulseEdgePlotGraph" << "PrintGraph" << "PulseEdgePlotPrintGraph";
    QTest::newRow("smith: no copy") << int(frmVexaWorkStation::SmithChart) << "mnuToolsSmithChart"
                                    << "mnuFilePrintSmithChartGraph" << "PrintGraph" << "";
    QTest::newRow("scope") << int(frmVexaWorkStation::Scope) << "mnuToolsScope" << "mnuFileScopePrint" << "ScopePrint"
                           << "ScopePrint";
  }
  // Shows the child twice, first with its Print command enabled and then disabled. The second pass
  // matters because a station that could turn its entry on but not off again would get through the
  // first.
  void showCommandsCopyThePrintState() {
    QFETCH(int, child);
    QFETCH(QString, show);
    QFETCH(QString, entry);
    QFETCH(QString, read);
    QFETCH(QString, mirror);
    Rig r;
    (*r.R(child).Enabled)[read] = true;
    QVERIFY(r.C().Run(show));
    QVERIFY(r.S().Child(child)->Window()->isVisible());
    // The station must restore the window as well as make it visible, and the journal is where the
    // fake notes that. The window's object name serves as the prefix of its entries.
    QVERIFY(r.J->contains(r.S().Child(child)->Window()->objectName() + ".Restore"));
    QVERIFY(r.C().isEnabled(entry));
    if (!mirror.isEmpty()) QCOMPARE(r.P()->Mirrors.value(mirror), true);
    (*r.R(child).Enabled)[read] = false;
    r.C().Run(show);
    QVERIFY(!r.C().isEnabled(entry));
    if (!mirror.isEmpty()) QCOMPARE(r.P()->Mirrors.value(mirror), false);
    // Holds for every row: no copy of the Smith chart's state may turn up under a name formed like
    // that of the scatter plot.
    QVERIFY(!r.P()->Mirrors.contains("SmithChartPrint"));
  }

  // The order is what is tested. The fake scope has printing disabled until it receives ScopeOpen
  // and enables it during that command, so a station that read the state before running the
  // command would copy the old false.
  void scopeOpenCopiesThePrintStateAfterOpening() {
    Rig r;
    // The record refers to the child's map of enabled commands by pointer, so what is written
    // through this copy is what the station reads from the scope.
    clsCommandRecord scope = r.R(frmVexaWorkStation::Scope);
    scope.Enabled->insert("ScopePrint", false);
    dynamic_cast<clsCommandScope*>(r.S().frmScope())->OnRun = [&](VexaChildCommand c) {
      if (c == VexaChildCommand::ScopeOpen) scope.Enabled->insert("ScopePrint", true);
    };
    r.C().Run("mnuFileScopeOpen");
    QVERIFY(r.C().isEnabled("mnuFileScopePrint"));
    QCOMPARE(r.P()->Mirrors.value("ScopePrint"), true);
  }

  // Notes whether the Pyrance window is visible at the moment OpenPort is raised. The expected
  // list with a single false proves two things at once: the signal came exactly once, and it came
  // before the window was shown.
  void showRfWorkStationOpensThePortFirst() {
    Rig r;
    QWidget* pyrance = r.S().frmPyrance()->Window();
    QList<bool> visibleAtOpen;
    connect(&r.S(), &IVexaWorkStation::OpenPort, this, [&] { visibleAtOpen << pyrance->isVisible(); });
    r.C().Run("mnuWorkStationPyrance");
    QCOMPARE(visibleAtOpen, QList<bool>{false});
    // Shown although the port did not open.
    QVERIFY(pyrance->isVisible());
  }

  // State 26 is the disconnected state, and the read-back timer must stay off. Here showing the
  // plot must not start any programming; showPulseEdgePlotReprogramsHeldBackItems covers the
  // connected case, where it does.
  void showPulseEdgeWhileDisconnectedOnlyShows() {
    Rig r;
    r.S().mnuToolsPulseEdgePlot_Click();
    QVERIFY(r.S().Child(frmVexaWorkStation::PulseEdgePlot)->Window()->isVisible());
    QCOMPARE(r.S().ConnectState(), 26);
    QVERIFY(!r.S().Controls().tmrReadBacks->Enabled());
  }

  // The tick lives in three places that must agree: the value the read-back loop asks its site
  // for, the station's own menu entry and the Pyrance station's copy. The test flips it once from
  // the Pyrance side and once from the menu, so both directions are seen to update the others.
  void smithTestTickIsMirrored() {
    Rig r;
    QVERIFY(!r.S().EngineSite().SmithChartTestRandomData());
    r.P()->Request(PyranceRequest::SmithChartToggleTesting, false);
    QVERIFY(r.S().EngineSite().SmithChartTestRandomData());
    QVERIFY(r.C().isChecked("mnuToolsSmithChartTest"));
    QCOMPARE(r.P()->Mirrors.value("SmithChartTest"), true);
    r.C().Action("mnuToolsSmithChartTest")->trigger();
    QVERIFY(!r.C().isChecked("mnuToolsSmithChartTest"));
    QCOMPARE(r.P()->Mirrors.value("SmithChartTest"), false);
  }

  // Running the Show or Hide entry does no more than raise the signal with true or false. The
  // entries change when setShowAdvancedOptions is called, which the test does itself in place of
  // the terminal. Exactly one of Show and Hide is then enabled.
  void advancedOptions() {
    Rig r;
    QSignalSpy asked(&r.S(), &IVexaWorkStation::ShowAdvancedOptions);
    r.C().Run("mnuToolsShowAdvancedOptions");
    r.C().Run("mnuToolsHideAdvancedOptions");
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).at(0).toBool(), true);
    QCOMPARE(asked.at(1).at(0).toBool(), false);
    r.S().AsWorkStation().setShowAdvancedOptions(true);
    QVERIFY(!r.C().isEnabled("mnuToolsShowAdvancedOptions"));
    QVERIFY(r.C().isEnabled("mnuToolsHideAdvancedOptions"));
    for (const char* n : {"mnuToolsDash2", "mnuToolsSmithChartTest", "mnuToolsDash4",
                          "mnuToolsDownloadPyranceSysCtrlPpcFpga", "mnuToolsDownloadCaldrixCompDsp"})
      QVERIFY2(r.C().isVisible(QLatin1String(n)), n);
    QCOMPARE(r.P()->Mirrors.value("ShowAdvancedOptions"), true);
    r.S().AsWorkStation().setShowAdvancedOptions(false);
    QVERIFY(!r.C().isVisible("mnuToolsDownloadPyranceSysCtrlPpcFpga"));
    QCOMPARE(r.P()->Mirrors.value("ShowAdvancedOptions"), false);
    // The system-controller entry is the Pyrance station's own.
    r.C().Run("mnuToolsDownloadPyranceSysCtrlPpcFpga");
    // The entry was hidden again by the call above and still runs, because Run does not ask for
    // visibility. The count belongs to the Pyrance fake, which shows that the station passed the
    // command on.
    QCOMPARE(r.P()->SysCtrlDownloads, 1);
  }

  // Close behaves in two ways. With the Pyrance window visible the station just hides itself,
  // since that window is still in use. With it hidden the station raises Closing as well, and does
  // so before it hides.
  void closeWithAndWithoutThePyranceStation() {
    Rig r;
    QSignalSpy closing(&r.S(), &IVexaWorkStation::Closing);
    r.S().AsWorkStation().Window()->show();
    r.S().frmPyrance()->Window()->show();
    r.C().Run("mnuFileClose");
    QCOMPARE(closing.size(), 0);
    QVERIFY(r.S().AsWorkStation().Window()->isHidden());
    r.S().AsWorkStation().Window()->show();
    r.S().frmPyrance()->Window()->hide();
    // Starts as true so that a signal that does not come fails the check below just like one that
    // comes too late. The slot overwrites it with the real state of the window at the time of the
    // signal.
    bool hiddenAtClosing = true;
    connect(&r.S(), &IVexaWorkStation::Closing, this, [&] { hiddenAtClosing = r.S().AsWorkStation().Window()->isHidden(); });
    r.C().Run("mnuFileClose");
    QCOMPARE(closing.size(), 1);
    QVERIFY(!hiddenAtClosing);
    QVERIFY(r.S().AsWorkStation().Window()->isHidden());
  }

  // Left and right exclude each other: choosing the right side clears the left tick. Moved is the
  // call that lets stuck windows follow the station, so an unchanged position after it shows that
  // the scope's tick has no effect on its place.
  void stickingKeepsTheScopeTickButNeverPlacesIt() {
    Rig r;
    r.S().AsWorkStation().Window()->show();
    QWidget* scope = r.S().frmScope()->Window();
    r.S().AsWorkStation().mnuToolsScope_Click();
    const QPoint at = scope->pos();
    r.C().Action("mnuWindowStickLeft", frmVexaWorkStation::Scope)->trigger();
    QVERIFY(r.C().isChecked("mnuWindowStickLeft", frmVexaWorkStation::Scope));
    r.C().Action("mnuWindowStickRight", frmVexaWorkStation::Scope)->trigger();
    QVERIFY(!r.C().isChecked("mnuWindowStickLeft", frmVexaWorkStation::Scope));
    QVERIFY(r.C().isChecked("mnuWindowStickRight", frmVexaWorkStation::Scope));
    r.S().AsWorkStation().Moved();
    QCOMPARE(scope->pos(), at);
  }

  // The download entry is run on a station that has not connected. Afterwards connecting must be
  // allowed and Activated raised once, which is how the terminal is led to call Connect again. A
  // station that waited for a disconnect first would have shown its wait window.
  void downloadWithThePortClosedStillReconnects() {
    Rig r;
    QSignalSpy activated(&r.S(), &IVexaWorkStation::Activated);
    r.S().AsWorkStation().setShowAdvancedOptions(true);
    r.C().Run("mnuToolsDownloadPyranceCompDsp");
    QVERIFY(r.S().ConnectEnabled());
    QCOMPARE(activated.size(), 1);
    // Already disconnected: no wait window was shown.
    QVERIFY(!r.S().frmDisconnectCancel()->isVisible());
  }

  // First the user cancels, which must end quietly without a message; then a file with an entry
  // the station does not know is opened, which must give one box and one log entry.
  void openCollectionListBoxes() {
    Rig r;
    {
      // With no file answers scripted, the Open box counts as cancelled. The braces end this
      // service before the next one is made, so the two do not overlap and the second starts with
      // empty lists.
      clsScriptedDialogService boxes;  // the Open box cancelled
      r.C().Run("mnuFileOpenCollectionList");
      QCOMPARE(boxes.dialogTitles, QStringList{"Open Collection List - Tessaline"});
      QVERIFY(boxes.boxes.isEmpty());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("No Such Entry\r\n");
    // Closing writes the buffered line to disk. The station opens the file by its path, and
    // without this it could find an empty one.
    file.close();
    clsScriptedDialogService boxes;
    boxes.fileAnswers = {path};
    r.C().Run("mnuFileOpenCollectionList");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("Open Collection List File Error - Tessaline"));
    QCOMPARE(boxes.boxes.at(0).text,
             QStringLiteral("There was an error opening the collection list file.  Please check the debug log for details."));
    QVERIFY(r.f.Log->GetErrorLog().contains(
        "frmVexaWorkStation: mnuFileOpenCollectionList_Click - OpenCollectionList Error"));
  }

  // A save the user asks for reports its failure every time, not once per
  // path as the periodic saves do.
  void saveCollectionListAsFailsAloudEachTime() {
    Rig r;
    QTemporaryDir dir;
    // The folder in the path does not exist, so the file cannot be created whatever rights the
    // user has. Two answers are scripted because each attempt asks for the file name anew.
    const QString path = dir.filePath("no such folder/list.txt");
    clsScriptedDialogService boxes;
    boxes.fileAnswers = {path, path};
    for (int attempt = 1; attempt <= 2; ++attempt) {
      r.C().Run("mnuFileSaveCollectionListAs");
      QCoreApplication::processEvents();  // a box deferred to the event loop shows too
      // The box count must equal the attempt number, 1 and then 2. If the second failure were kept
      // quiet because the path had failed before, the count would stay at 1. The log is held to
      // the same count below.
      QCOMPARE(boxes.boxes.size(), attempt);
      const clsScriptedDialogService::Box& box = boxes.boxes.last();
      QCOMPARE(box.icon, IDialogService::Icon::Warning);
      QCOMPARE(box.title, QStringLiteral("Save Collection List File Error - Tessaline"));
      // The number and the reason follow.
      QVERIFY2(QRegularExpression(QStringLiteral("^There was an error saving the collection list file\\.\r\n\r\n"
                                                 "\\d+: .+"))
                   .match(box.text)
                   .hasMatch(),
               qPrintable(box.text));
      QCOMPARE(r.f.Log->GetErrorLog().count(QStringLiteral("frmVexaWorkStation: mnuFileSaveCollectionListAs_Click - ")),
               attempt);
    }
    QCOMPARE(boxes.dialogTitles.size(), 2);
    QVERIFY(!QFile::exists(path));
  }

  // Before a connection the unit's details are unknown, and each of the eight lines must show a
  // question mark rather than an empty value.
  void aboutBeforeAConnection() {
    Rig r;
    QString shown;
    // Takes the place of running the dialog modally, which would block the test until someone
    // closed the box. The text has to be read in here, while the dialog is there to be searched.
    r.S().ShowModalDialog = [&](QDialog& d) {
      for (auto* t : d.findChildren<QPlainTextEdit*>())
        if (t->objectName() == QLatin1String("txtVexaProductInfo")) shown = t->toPlainText();
    };
    r.C().Run("mnuHelpAboutVexaUnit");
    QCOMPARE(shown, QStringLiteral("Software Version: ?\nSoftware Checksum: ?\nSoftware Compile Date: ?\n"
                                   "Software Compile Time: ?\nUnit Part Number: ?\nUnit Serial Number: ?\n"
                                   "Product Type: ?\nProduct ID: ?"));
  }

  // ---- the port status ----

  void portStatusClosedAndOpen() {
    // Uses a pseudo-terminal as serial port 3, so that the port can really be opened without
    // hardware. The same checks are made with the port closed and then open, since the title, the
    // two menu entries and the two buttons must all turn round together.
    clsScriptedDialogService boxes;
    PtyPair pty;
    pty.holdSlaveOpen();
    // The override sends port number 3 to the pseudo-terminal and applies beyond this test's own
    // objects, which is why the last line takes it back with an empty path. The port has to be
    // closed before that.
    modSerialDevices::SetDeviceOverride(3, pty.slavePath());
    M ports;
    ports.Load();
    ports.setPortType(1, M::SerialPortType);
    ports.setSerialPortNumber(1, 3);
    Rig r;
    r.S().AsWorkStation().SetVexaPortStatus(&ports);
    QCOMPARE(r.S().AsWorkStation().Window()->windowTitle(), "VEXA Work Station - " + kTail);
    QVERIFY(r.C().isEnabled("mnuVexaPortOpen"));
    QVERIFY(!r.C().isEnabled("mnuVexaPortClose"));
    QVERIFY(r.C().isButtonEnabled("portopen"));
    QVERIFY(!r.C().isButtonEnabled("portclose"));
    QVERIFY(r.C().isEnabled("mnuVexaPortNumber"));
    QVERIFY(r.C().isChecked("mnuVexaPortNumberValue", 3));
    // Panel 1 must show the very text the port form makes, so the station adds no wording of its
    // own.
    QCOMPARE(r.S().Controls().sbrStatus->PanelText(1), ports.PortStatusString(1));
    // The fan-out: the seven children in order, with their names.
    QStringList fanOut;
    // Keeps just the status entries, since the journal holds other calls too. The comparison then
    // fixes the order, the name each child is given for its title, and that one call by the
    // terminal reaches each child exactly once.
    for (const QString& e : *r.J)
      if (e.contains(".SetVexaPortStatus ")) fanOut << e;
    QCOMPARE(fanOut, (QStringList{"Pyrance.SetVexaPortStatus RF Work Station",
                                  "StripChart.SetVexaPortStatus VEXA Strip Chart",
                                  "ScatterPlot.SetVexaPortStatus VEXA Scatter Plot",
                                  "PulseEdgePlot.SetVexaPortStatus VEXA Pulse Edge Plot",
                                  "SmithChart.SetVexaPortStatus VEXA Smith Chart", "Scope.SetVexaPortStatus VEXA Scope",
                                  "DataLogging.SetVexaPortStatus VEXA Data Logging"}));

    // Opens the port first and checks that it really opened, so that a failing pseudo-terminal is
    // not mistaken for a wrong title or a wrong menu state.
    ports.setPortOpen(1, true);
    QVERIFY(ports.PortOpen(1));
    r.S().AsWorkStation().SetVexaPortStatus(&ports);
    QCOMPARE(r.S().AsWorkStation().Window()->windowTitle(), ports.ShortPortStatusString(1) + " - VEXA Work Station - " + kTail);
    QVERIFY(!r.C().isEnabled("mnuVexaPortOpen"));
    QVERIFY(r.C().isEnabled("mnuVexaPortClose"));
    QVERIFY(!r.C().isButtonEnabled("portopen"));
    QVERIFY(r.C().isButtonEnabled("portclose"));
    ports.setPortOpen(1, false);
    modSerialDevices::SetDeviceOverride(3, QString());
  }

  // A TCP connection has neither a port number nor a baud rate, so both submenus go off, while the
  // type submenu ticks entry 1. In the calls on ports the first argument, also 1, selects the VEXA
  // port and not the type.
  void tcpPortDisablesNumberAndRate() {
    M ports;
    ports.Load();
    ports.setPortType(1, M::TcpIpClientType);
    Rig r;
    r.S().AsWorkStation().SetVexaPortStatus(&ports);
    QVERIFY(!r.C().isEnabled("mnuVexaPortNumber"));
    QVERIFY(!r.C().isEnabled("mnuVexaPortBaudRate"));
    QVERIFY(r.C().isChecked("mnuVexaPortTypeValue", 1));
  }

  // ---- Connect ----

  void connectAsksAboutFlowControl_data() {
    // The shared row has no Cancel partner: declining is covered by the row for the station's own
    // port.
    QTest::addColumn<int>("vexaType");
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("own serial port, OK") << int(M::SerialPortType) << true;
    QTest::newRow("own serial port, Cancel") << int(M::SerialPortType) << false;
    QTest::newRow("shared terminal port, OK") << int(M::UseTerminalPortType) << true;
  }
  // Connect looks at the flow control of the port that VEXA traffic will really use. In the
  // own-port rows that is port 1, and port 0 keeps Hardware to prove that it is neither asked
  // about nor changed. In the shared row it is port 0, which OK must set to None.
  void connectAsksAboutFlowControl() {
    QFETCH(int, vexaType);
    QFETCH(bool, answerOk);
    clsScriptedDialogService boxes;
    M ports;
    ports.Load();
    ports.setPortType(0, M::SerialPortType);
    ports.setPortType(1, vexaType);
    // The port the VEXA station uses has XOn/XOff (the terminal port when
    // shared), the other one keeps Hardware.
    const int used = vexaType == M::UseTerminalPortType ? 0 : 1;
    ports.setFlowControl(0, used == 0 ? M::FlowControlXOnXOff : M::FlowControlHardware);
    if (used == 1) ports.setFlowControl(1, M::FlowControlXOnXOff);
    Rig r;
    QSignalSpy open(&r.S(), &IVexaWorkStation::OpenPort);
    QSignalSpy activated(&r.S(), &IVexaWorkStation::Activated);
    boxes.boxAnswers = {answerOk ? IDialogService::Result::Ok : IDialogService::Result::Cancel};
    r.S().AsWorkStation().Connect(&ports);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("Invalid Terminal Port Flow Control Setting For VEXA - Tessaline"));
    QCOMPARE(boxes.boxes.at(0).text,
             QStringLiteral("The terminal ports flow control is set to something other then None.  No flow control is "
                            "required for VEXA communications.  Do you wish to close the port, set its flow control to "
                            "None, and try to reopen the port?\r\n\r\nOK: Set Flow Control To None And Connect To "
                            "VEXA\r\nCancel: Don't Connect To VEXA"));
    QCOMPARE(ports.FlowControl(1), answerOk ? int(M::FlowControlNone) : int(M::FlowControlXOnXOff));
    // After OK the station does not open the port itself but asks for it through OpenPort. Nobody
    // listens here, so the port stays closed and the state checked below is the disconnected one.
    // After Cancel no request may go out.
    QCOMPARE(open.size(), answerOk ? 1 : 0);
    if (used == 0) QCOMPARE(ports.FlowControl(0), int(M::FlowControlNone));
    else QCOMPARE(ports.FlowControl(0), int(M::FlowControlHardware));
    // With the port still closed the sequence ends disconnected at once.
    QCOMPARE(r.S().ConnectState(), 26);
    QCOMPARE(activated.size(), 0);
  }

  // The terminal took the port back while the station connected, then the
  // user came back to the station and declined the flow-control question:
  // the interface disable kept for the connection is dropped.
  void declinedFlowControlQuestionDropsTheKeptDisable() {
    // The order builds the situation step by step: start connecting, ask for a disable halfway,
    // then call Connect again with a port that needs the question. Connect with a null pointer
    // carries no port settings and so asks nothing, which leaves the one box counted later to the
    // second call.
    Connected c;
    frmVexaWorkStation& s = c.r.S();
    s.AsWorkStation().Load();
    s.AsWorkStation().setIOChannelObj(&c.ch);
    c.pump.start();
    s.AsWorkStation().Connect(nullptr);
    // State 2 or higher means that the sequence is under way, and the next line makes sure it has
    // not finished. The test depends on this window, because a disable in the connected state is
    // sent to the unit instead of being kept for later.
    QVERIFY(c.Until([&] { return s.ConnectState() >= 2; }));
    QVERIFY(s.ConnectState() < int(clsVexaConnection::csConnected));
    s.AsWorkStation().InterfaceDisable();
    QVERIFY(s.Connection()->InterfaceDisableAsked());
    M ports;
    ports.Load();
    ports.setPortType(0, M::SerialPortType);
    ports.setPortType(1, M::SerialPortType);
    ports.setFlowControl(1, M::FlowControlXOnXOff);
    c.boxes.boxAnswers = {IDialogService::Result::Cancel};
    s.AsWorkStation().Connect(&ports);
    QCOMPARE(c.boxes.boxes.size(), 1);
    // Cancel drops the request but leaves the running connection alone, which goes on to the
    // connected state below. If the request had survived, the unit would have received a "5a" put
    // once connected, and the last count would not be 0.
    QVERIFY(!s.Connection()->InterfaceDisableAsked());
    QVERIFY(c.Until([&] { return s.ConnectState() == clsVexaConnection::csConnected; }) && c.ListsLoaded());
    QCOMPARE(c.IfcPuts("5a"), 0);
  }

  // Two cases without a question. First the VEXA port is TCP and the terminal port has XOn/XOff: a
  // port that VEXA does not use must not matter. Then the VEXA port is serial with no flow
  // control, while the terminal port keeps its setting. One empty box list at the end covers both
  // calls.
  void noQuestionWithoutFlowControlOrOverTcp() {
    clsScriptedDialogService boxes;
    M ports;
    ports.Load();
    ports.setPortType(1, M::TcpIpClientType);
    ports.setPortType(0, M::SerialPortType);
    ports.setFlowControl(0, M::FlowControlXOnXOff);
    Rig r;
    r.S().AsWorkStation().Connect(&ports);
    ports.setPortType(1, M::SerialPortType);
    ports.setFlowControl(1, M::FlowControlNone);
    r.S().AsWorkStation().Connect(&ports);
    QVERIFY(boxes.boxes.isEmpty());
  }

  // A box of the station's own closing hands the activation back: no
  // second Activated, so the terminal's Connect does not ask again.
  void activatedOnlyFromOutside() {
    // Starts from a window that does not belong to the station, so that the first activation comes
    // from outside. The waiting checks are needed because a change of the active window is
    // delivered through the event loop and not within the call.
    Rig r;
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(other.isActiveWindow());
    QSignalSpy activated(&r.S(), &IVexaWorkStation::Activated);
    r.S().AsWorkStation().Window()->show();
    r.S().AsWorkStation().Window()->activateWindow();
    QApplication::setActiveWindow(r.S().AsWorkStation().Window());
    QTRY_COMPARE(activated.size(), 1);
    {
      // The station's window is the parent, which is what marks the box as one of the station's
      // own. It is destroyed at the closing brace, and the activation then has to return to the
      // station without a signal.
      QDialog box(r.S().AsWorkStation().Window());
      box.show();
      box.activateWindow();
      QApplication::setActiveWindow(&box);
      QTRY_VERIFY(box.isActiveWindow());
    }
    r.S().AsWorkStation().Window()->activateWindow();
    QApplication::setActiveWindow(r.S().AsWorkStation().Window());
    QTRY_VERIFY(r.S().AsWorkStation().Window()->isActiveWindow());
    // A signal that must not come cannot be waited for, so the loop runs for a short while to let
    // a late one arrive before the count is compared.
    QTest::qWait(20);
    QCOMPARE(activated.size(), 1);
    // From the outside window again: raised.
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(other.isActiveWindow());
    r.S().AsWorkStation().Window()->activateWindow();
    QApplication::setActiveWindow(r.S().AsWorkStation().Window());
    QTRY_COMPARE(activated.size(), 2);
  }

  // A child window counts as part of the active station, but a dialog opened over that child does
  // not. The first half proves the true answer, so the false at the end is due to the dialog and
  // not to a window that was never active.
  void activeFormIsFalseForAChildsDialog() {
    Rig r;
    QWidget* logging = r.S().Child(frmVexaWorkStation::DataLogging)->Window();
    logging->show();
    logging->activateWindow();
    QApplication::setActiveWindow(logging);
    QTRY_VERIFY(r.S().AsWorkStation().ActiveForm());
    QDialog options(logging);
    options.show();
    options.activateWindow();
    QApplication::setActiveWindow(&options);
    QTRY_VERIFY(options.isActiveWindow());
    QVERIFY(!r.S().AsWorkStation().ActiveForm());
  }

  // ---- the automatic enable on the fake unit ----

  void connectWhileConnectedAndActive_data() {
    // Connect on a station that is already connected and in front sends one more enable if the
    // option is ticked and none if not.
    QTest::addColumn<bool>("autoTicked");
    QTest::newRow("Auto Enable ticked") << true;
    QTest::newRow("unticked") << false;
  }
  void connectWhileConnectedAndActive() {
    QFETCH(bool, autoTicked);
    // Stored before the station exists, so that it comes up with this choice instead of the
    // default left by init.
    modSettings::SaveSetting(modVexaStationSettings::Section, "AutoInterfaceEnable", autoTicked ? "1" : "0");
    Connected c;
    QVERIFY(c.Connect());
    QVERIFY(c.Activate());
    // Loading the lists may already have sent an enable, as it does when the option is ticked, so
    // the test counts from here. The expected result is one more than this in the ticked row and
    // the same number in the other.
    const int before = c.IfcPuts("a5");
    c.r.S().AsWorkStation().Connect(nullptr);
    QVERIFY(c.Settle());
    QCOMPARE(c.IfcPuts("a5"), before + (autoTicked ? 1 : 0));
    // A second Connect must not tear down the running connection and start the sequence again.
    QCOMPARE(c.r.S().ConnectState(), int(clsVexaConnection::csConnected));
  }

  // Follows the count of "a5" puts through the whole story: 1 after the lists load, still 1 after
  // a disable and two reprogrammings, and 2 once Connect has lifted the hold.
  void interfaceDisableHoldsUntilConnect() {
    Connected c;
    QVERIFY(c.Connect());
    // The lists loaded with Auto Enable ticked: one enable.
    QCOMPARE(c.IfcPuts("a5"), 1);
    c.r.S().AsWorkStation().InterfaceDisable();
    QVERIFY(c.Settle());
    QCOMPARE(c.IfcPuts("5a"), 1);
    // Two reprogrammings: the loop's automatic enable stays held back.
    for (int k = 0; k < 2; ++k) {
      // The number of list setups seen so far. The comparison at the end of the loop proves that
      // the unit really was programmed again, without which an unchanged enable count would mean
      // nothing.
      const int setups = int(c.unit.transcript.filter(" Setup Get List ").size());
      c.r.S().ReprogramGetList();
      // The loop must have left state 2 as soon as the reprogramming is asked for. Otherwise the
      // wait below could be met by the lists loaded before, and the counts would be taken too
      // early.
      QVERIFY(c.r.S().Connection()->ReadBackState() != 2);
      QVERIFY(c.ListsLoaded());
      QVERIFY(c.unit.transcript.filter(" Setup Get List ").size() > setups);
    }
    QCOMPARE(c.IfcPuts("a5"), 1);
    // Connect while active re-arms it.
    QVERIFY(c.Activate());
    // Connect sends the enable because the station is active at this point, hence the Activate
    // before it. Settle lets the put reach the unit before the count is read.
    c.r.S().AsWorkStation().Connect(nullptr);
    QVERIFY(c.Settle());
    QCOMPARE(c.IfcPuts("a5"), 2);
  }

  // The whole table only while the advanced options are shown; the rows
  // as Python's csv module reads them.
  void getPutTableExportFollowsTheAdvancedOptions() {
    Connected c;
    // Added before connecting, because the station takes its table from the unit. Appending leaves
    // the earlier entries at their places, so the index that IfcPuts searches for stays valid.
    c.unit.puts.append(FakeVexaUnit::Item{"Service Trim", 2, 4, 0, {}, {}, 0});
    QVERIFY(c.Connect());
    QVERIFY(c.r.C().isEnabled("mnuFileSaveVexaGetPutTable"));
    QTemporaryDir dir;
    // The answers are used in order: the first save goes to user.csv and the second, made after
    // the advanced options are shown, to entire.csv.
    c.boxes.fileAnswers = {dir.filePath("user.csv"), dir.filePath("entire.csv")};
    c.r.C().Run("mnuFileSaveVexaGetPutTable");
    c.r.S().AsWorkStation().setShowAdvancedOptions(true);
    c.r.C().Run("mnuFileSaveVexaGetPutTable");
    QCOMPARE(c.boxes.dialogTitles, (QStringList{"Save VEXA Table As", "Save Entire VEXA Table As"}));
    const QStringList user = ExportChecks::CsvRowsFromPython(dir.filePath("user.csv"));
    const QStringList entire = ExportChecks::CsvRowsFromPython(dir.filePath("entire.csv"));
    QVERIFY(!user.isEmpty());
    // The rows come back with their columns joined by bars and the entry's name last. Section -1
    // takes the part after the last bar.
    auto names = [](const QStringList& rows) {
      QStringList out;
      for (const QString& r : rows) out << r.section('|', -1);
      return out;
    };
    QVERIFY(names(user).contains("Setup Get List"));
    QVERIFY(!names(user).contains("Service Trim"));
    QVERIFY(names(entire).contains("Service Trim"));
    // Exactly one row more: the table for ordinary users must leave out "Service Trim" and nothing
    // else.
    QCOMPARE(entire.size(), user.size() + 1);
  }

  // Held back while the plot was hidden: showing it programs them in.
  void showPulseEdgePlotReprogramsHeldBackItems() {
    // The unit gets two items for the plot, and they go in before its last get entry so that this
    // one stays last. The option that holds them back has to be set before Connect, since the
    // lists are programmed as part of connecting.
    Connected c;
    for (const char* d : {"Scatter Time", "Scatter Forward"})
      c.unit.gets.insert(c.unit.gets.size() - 1, FakeVexaUnit::Item{d, 4, 4, 0, modVexa::SingleToBytes(1.0f), {}});
    c.r.S().AsWorkStation().setProgramPulseEdgePlotOnVisible(true);
    QVERIFY(c.Connect());
    QVERIFY(!c.r.S().ReadBackLoop()->boolPulseEdgeProgrammed);
    // At creation the entry and its button were off, as creationStates shows. Here they are on
    // although the items are not programmed yet, because showing the plot is what programs them.
    QVERIFY(c.r.C().isEnabled("mnuToolsPulseEdgePlot"));
    QVERIFY(c.r.C().isButtonEnabled("pulseedgeplot"));
    c.r.S().mnuToolsPulseEdgePlot_Click();
    // Read straight after the click, without running the event loop: the read-back must already be
    // back at its starting state, so that the wait below is for the new lists and not for the old
    // ones.
    QCOMPARE(c.r.S().Connection()->ReadBackState(), 0);
    QVERIFY(c.ListsLoaded());
    QVERIFY(c.r.S().ReadBackLoop()->boolPulseEdgeProgrammed);
  }

  // The station is loaded and has its channel but has not been told to connect. The request must
  // leave the automatic-enable latch set, while no disable put may appear in the unit's
  // transcript.
  void interfaceDisableWhileDisconnectedSendsNothing() {
    Connected c;
    c.r.S().AsWorkStation().Load();
    c.r.S().AsWorkStation().setIOChannelObj(&c.ch);
    c.r.S().AsWorkStation().InterfaceDisable();
    QVERIFY(c.r.S().Connection()->AutoEnableLatch());
    QCOMPARE(c.IfcPuts("5a"), 0);
  }
};

// Supplies main with an application object and runs the private slots in order, pairing each test
// with its _data function by name. The include below it is needed because a class with Q_OBJECT
// that is defined in a source file has its generated code compiled along with that file.
QTEST_MAIN(tst_VexaStationCommands)
#include "tst_VexaStationCommands.moc"
