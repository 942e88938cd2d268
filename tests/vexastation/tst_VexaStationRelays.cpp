// The station's relays of its children's events over command fakes: each
// request re-raised or run as the station's command, the Save/Open/Print
// mirrors into the menus, toolbar and Pyrance station, what Closing turns
// off, the axis and list-file relays, the logging-state mirror, every one
// of the Pyrance station's menu requests and its put relay on the fake unit.
#include "commands/clsCommandSurface.h"
#include "common/clsChildWindowNotices.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "protocols/clsVexaHost.h"
#include "terminal/clsPanelStatusBar.h"
#include "tests/vexastation/ConnectedStationRig.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using W = frmVexaWorkStation;

// A station on command fakes, with its outgoing events written to Raised in order. A test raises a
// child's event or notice and then compares Raised, the command surface or the fakes' journal.
struct Rig {
  // Declared before the fixture because members are initialised in declaration order and the
  // fixture's fakes are built on this journal.
  clsVexaChildJournal J = std::make_shared<QStringList>();
  VexaStationFixture f{false, CommandFakeChildren(J)};
  QStringList Raised;  // the station's events, "Name" or "Name argument"
  explicit Rig(bool load = true) {
    f.Journal = J;
    IVexaWorkStation* s = f.Station.get();
    // The slots capture this Rig, so it must stay at the address where it was built for as long as
    // the station can raise events.
    auto note = [this, s](auto signal, const char* name) {
      QObject::connect(s, signal, s, [this, name] { Raised << QLatin1String(name); });
    };
    // Same for signals with one argument, turned to text through QVariant: a port type of 2 is
    // noted as "SetPortType 2" and a true flag as "ShowAdvancedOptions true".
    auto noteArg = [this, s](auto signal, const char* name) {
      QObject::connect(s, signal, s, [this, name](auto a) { Raised << QLatin1String(name) + ' ' + QVariant(a).toString(); });
    };
    // The connections are made before Load, so an event raised while loading would be recorded
    // too. Tests that compare the whole list rely on Load raising none.
    note(&IVexaWorkStation::Activated, "Activated");
    note(&IVexaWorkStation::Closing, "Closing");
    note(&IVexaWorkStation::OpenPort, "OpenPort");
    note(&IVexaWorkStation::ClosePort, "ClosePort");
    note(&IVexaWorkStation::ShowPortSettings, "ShowPortSettings");
    note(&IVexaWorkStation::CyclePortType, "CyclePortType");
    noteArg(&IVexaWorkStation::SetPortType, "SetPortType");
    noteArg(&IVexaWorkStation::SetPortNumber, "SetPortNumber");
    noteArg(&IVexaWorkStation::SetBaudRate, "SetBaudRate");
    note(&IVexaWorkStation::ShowVexaWorkStation, "ShowVexaWorkStation");
    note(&IVexaWorkStation::ShowTerminal, "ShowTerminal");
    note(&IVexaWorkStation::ShowTerminalOptions, "ShowTerminalOptions");
    noteArg(&IVexaWorkStation::ShowAdvancedOptions, "ShowAdvancedOptions");
    if (load) f.Station->AsWorkStation().Load();
  }
  frmVexaWorkStation& S() { return *f.Station; }
  clsCommandSurface& C() { return *f.Station->Commands(); }
  // The record comes back by value, but its Enabled, Status and Notices members are pointers.
  // Writing through a copy therefore changes what the fake child reports.
  clsCommandRecord R(int i) { return CommandRecord(f.Station->Child(i)); }
  // Gives null if the Pyrance station is of another type, so the tests depend on the fixture being
  // built with CommandFakeChildren.
  clsRelayPyrance* P() { return dynamic_cast<clsRelayPyrance*>(f.Station->frmPyrance()); }
};

// Listed in the order of the station's child numbers, since tests use a child number as an index
// here and turn a name back into a number with indexOf.
const QStringList kNames{"Pyrance", "StripChart", "ScatterPlot", "PulseEdgePlot", "SmithChart", "Scope", "DataLogging"};

}  // namespace

class tst_VexaStationRelays : public QObject {
  Q_OBJECT
 private slots:
  void init() { VexaStationFixture::ClearSection(); }

  // Makes ten rows for every child, so a relay wired for one child and forgotten for another shows
  // up under that child's name.
  void requestsGoUpUnchanged_data() {
    QTest::addColumn<int>("child");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("raised");
    using E = ChildWindowEvent;
    for (int c = 0; c < W::ChildCount; ++c) {
      const QByteArray n = kNames.at(c).toLatin1();
      auto row = [&](const char* what, E e, int a, const QString& raised) {
        QTest::newRow(n + " " + what) << c << int(e) << a << raised;
      };
      row("open", E::OpenPort, 0, "OpenPort");
      row("close", E::ClosePort, 0, "ClosePort");
      row("settings", E::ShowPortSettings, 0, "ShowPortSettings");
      row("cycle", E::CyclePortType, 0, "CyclePortType");
      row("type", E::SetPortType, 2, "SetPortType 2");
      row("number", E::SetPortNumber, 9, "SetPortNumber 9");
      row("baud", E::SetBaudRate, 115200, "SetBaudRate 115200");
      row("terminal", E::ShowTerminal, 0, "ShowTerminal");
      row("vexa", E::ShowVexaWorkStation, 0, "ShowVexaWorkStation");
      // An empty expectation means the request must raise nothing at the station.
      row("arvelle: not handled", E::ShowArvelleWorkStation, 0, "");
    }
  }
  void requestsGoUpUnchanged() {
    QFETCH(int, child);
    QFETCH(int, event);
    QFETCH(int, argument);
    QFETCH(QString, raised);
    Rig r;
    r.S().Child(child)->Events()->Raise(ChildWindowEvent(event), argument);
    // The whole list is compared, so an extra event fails as well as a missing one. The empty case
    // needs its own branch, because a list holding one empty string is not an empty list.
    QCOMPARE(r.Raised, raised.isEmpty() ? QStringList{} : QStringList{raised});
  }

  void showPyranceFromAChartOpensThePortFirst_data() {
    QTest::addColumn<int>("child");
    // Starts at 1 to leave out child 0, the Pyrance station itself.
    for (int c = 1; c < W::ChildCount; ++c) QTest::newRow(kNames.at(c).toLatin1()) << c;
  }
  void showPyranceFromAChartOpensThePortFirst() {
    QFETCH(int, child);
    Rig r;
    QWidget* pyrance = r.S().frmPyrance()->Window();
    // Starts as true so that the later check fails if OpenPort is not raised at all.
    bool shownAtOpen = true;
    // The slot runs inside the signal and samples visibility at that moment. That is how the test
    // sees the order, port first and window second, and not just that both happened.
    connect(&r.S(), &IVexaWorkStation::OpenPort, this, [&] { shownAtOpen = pyrance->isVisible(); });
    r.S().Child(child)->Events()->Raise(ChildWindowEvent::ShowPyranceWorkStation);
    QCOMPARE(r.Raised, QStringList{"OpenPort"});
    QVERIFY(!shownAtOpen);
    QVERIFY(pyrance->isVisible());
  }

  void activatedFromEveryChild() {
    Rig r;
    for (int c = 0; c < W::ChildCount; ++c) r.S().Child(c)->Events()->Raise(ChildWindowEvent::Activated);
    // Counts instead of comparing the whole list, so it requires one Activated per child whatever
    // else is raised.
    QCOMPARE(r.Raised.count("Activated"), W::ChildCount);
  }

  // ---- Table 2: Closing ----

  void closingDisablesOnlyThePrintItems_data() {
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("mirror");
    QTest::addColumn<QString>("save");
    QTest::newRow("strip") << int(W::StripChart) << "PrintGraph" << "mnuFilePrintStripChartGraph" << "StripChartPrintGraph"
                           << "mnuFileSaveStripChartGraphAs";
    QTest::newRow("scatter") << int(W::ScatterPlot) << "PrintGraph" << "mnuFileScatterPlotPrint" << "ScatterPlotPrint"
                             << "mnuFileScatterPlotSaveAs";
    QTest::newRow("pulse edge") << int(W::PulseEdgePlot) << "PrintGraph" << "mnuFilePrintPulseEdgePlotGraph"
                                << "PulseEdgePlotPrintGraph" << "mnuFileSavePulseEdgePlotGraphAs";
    // The empty mirror name says that closing the Smith chart leaves the Pyrance station's mirrors
    // as they were.
    QTest::newRow("smith: the station's item only") << int(W::SmithChart) << "PrintGraph" << "mnuFilePrintSmithChartGraph"
                                                    << "" << "mnuFileSaveSmithChartGraphAs";
    QTest::newRow("scope") << int(W::Scope) << "ScopePrint" << "mnuFileScopePrint" << "ScopePrint" << "mnuFileScopeSaveAs";
  }
  void closingDisablesOnlyThePrintItems() {
    QFETCH(int, child);
    QFETCH(QString, read);
    QFETCH(QString, print);
    QFETCH(QString, mirror);
    QFETCH(QString, save);
    Rig r;
    // Every print item on, as after the Show commands, and the Save items.
    for (int c = W::StripChart; c <= W::Scope; ++c) {
      // Both command names are switched on for every window, so the loop need not know that the
      // scope's print command is named differently from the charts'.
      r.R(c).Enabled->insert("PrintGraph", true);
      r.R(c).Enabled->insert("ScopePrint", true);
      r.S().CopyPrintState(c);
    }
    // Switched on beforehand so that the check after Closing can tell "left alone" from "was off
    // anyway".
    r.C().setEnabled(save, true);
    // Snapshot of the Pyrance station's mirrors. After Closing the complete map is compared with
    // it, one entry changed at most, which also catches a mirror that was switched by mistake.
    const QMap<QString, bool> before = r.P()->Mirrors;
    r.S().Child(child)->Events()->Raise(ChildWindowEvent::Closing);
    QVERIFY(!r.C().isEnabled(print));
    QVERIFY(r.C().isEnabled(save));
    QMap<QString, bool> expected = before;
    if (!mirror.isEmpty()) expected[mirror] = false;
    QCOMPARE(r.P()->Mirrors, expected);
    // The other windows' print items stay.
    int stillOn = 0;
    for (const char* n : {"mnuFilePrintStripChartGraph", "mnuFileScatterPlotPrint", "mnuFilePrintPulseEdgePlotGraph",
                          "mnuFilePrintSmithChartGraph", "mnuFileScopePrint"})
      stillOn += r.C().isEnabled(QLatin1String(n)) ? 1 : 0;
    // Five print items were on and one window closed, so four must remain.
    QCOMPARE(stillOn, 4);
    // A chart's Closing is handled within the station and is not passed up as the station's own
    // Closing.
    QVERIFY(r.Raised.isEmpty());
    Q_UNUSED(read);
  }

  void closingTheStripChartHoldsUntilItsShowCommand() {
    Rig r;
    // The fake's print command stays enabled for the whole test. The item going off is thus due to
    // Closing alone, and it comes back because the Show command copies the child's state again.
    r.R(W::StripChart).Enabled->insert("PrintGraph", true);
    r.S().AsWorkStation().mnuToolsStripChart_Click();
    QVERIFY(r.C().isEnabled("mnuFilePrintStripChartGraph"));
    r.S().Child(W::StripChart)->Events()->Raise(ChildWindowEvent::Closing);
    QVERIFY(!r.C().isEnabled("mnuFilePrintStripChartGraph"));
    QCOMPARE(r.P()->Mirrors.value("StripChartPrintGraph"), false);
    r.S().AsWorkStation().mnuToolsStripChart_Click();
    QVERIFY(r.C().isEnabled("mnuFilePrintStripChartGraph"));
    QCOMPARE(r.P()->Mirrors.value("StripChartPrintGraph"), true);
  }

  void pyranceClosingOnlyWhileTheStationIsHidden() {
    Rig r;
    // The Pyrance station's Closing goes up only when the station's own window is hidden. With the
    // window showing, the same event must leave Raised empty.
    r.S().AsWorkStation().Window()->show();
    r.P()->Events()->Raise(ChildWindowEvent::Closing);
    QVERIFY(r.Raised.isEmpty());
    r.S().AsWorkStation().Window()->hide();
    r.P()->Events()->Raise(ChildWindowEvent::Closing);
    QCOMPARE(r.Raised, QStringList{"Closing"});
  }

  // ---- Table 1: the availability mirrors ----

  void availabilityMirrors_data() {
    // "notice" picks the signal to emit and "read" the child's command whose state is copied.
    // "entry", "key" and "mirror" name the places it must reach: menu item, toolbar button and
    // Pyrance station.
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mirror");
    QTest::newRow("strip save") << int(W::StripChart) << "save" << "SaveGraphAs" << "mnuFileSaveStripChartGraphAs"
                                << "stripchartsaveas" << "StripChartSaveGraphAs";
    QTest::newRow("scatter save") << int(W::ScatterPlot) << "save" << "SaveGraphAs" << "mnuFileScatterPlotSaveAs"
                                  << "scatterplotsaveas" << "ScatterPlotSaveAs";
    QTest::newRow("pulse save") << int(W::PulseEdgePlot) << "save" << "SaveGraphAs" << "mnuFileSavePulseEdgePlotGraphAs"
                                << "pulseedgeplotsaveas" << "PulseEdgePlotSaveGraphAs";
    QTest::newRow("smith save") << int(W::SmithChart) << "save" << "SaveGraphAs" << "mnuFileSaveSmithChartGraphAs"
                                << "smithchartsaveas" << "SmithChartSaveGraphAs";
    QTest::newRow("scope open") << int(W::Scope) << "open" << "ScopeOpen" << "mnuFileScopeOpen" << "scopeopen"
                                << "ScopeOpen";
    QTest::newRow("scope save") << int(W::Scope) << "save" << "ScopeSaveAs" << "mnuFileScopeSaveAs" << "scopesaveas"
                                << "ScopeSaveAs";
  }
  void availabilityMirrors() {
    QFETCH(int, child);
    QFETCH(QString, notice);
    QFETCH(QString, read);
    QFETCH(QString, entry);
    QFETCH(QString, key);
    QFETCH(QString, mirror);
    Rig r;
    clsCommandRecord c = r.R(child);
    auto raise = [&] {
      if (notice == "open")
        emit c.Notices->OpenFileEnabledChange();
      else
        emit c.Notices->SaveGraphAsEnabledChange();
    };
    // Goes on, off and on again to see both changes. Ending on "on" is needed by the last check,
    // which expects the item to survive Closing.
    for (bool on : {true, false, true}) {
      c.Enabled->insert(read, on);
      raise();
      QCOMPARE(r.C().isEnabled(entry), on);
      QCOMPARE(r.C().isButtonEnabled(key), on);
      // The fallback is the opposite of the expected state, so a mirror that was not set fails
      // instead of passing by default.
      QCOMPARE(r.P()->Mirrors.value(mirror, !on), on);
    }
    // A hidden window keeps its Save and Open items.
    r.S().Child(child)->Events()->Raise(ChildWindowEvent::Closing);
    QVERIFY(r.C().isEnabled(entry));
  }

  void stripChartPrintOnlyWhileShown() {
    Rig r;
    clsCommandRecord c = r.R(W::StripChart);
    c.Enabled->insert("PrintGraph", true);
    emit c.Notices->PrintGraphEnabledChange();
    // The chart's print command is enabled, but its window has not been shown yet, so neither the
    // menu item nor the mirror may come on.
    QVERIFY(!r.C().isEnabled("mnuFilePrintStripChartGraph"));
    // The fallback of true makes a missing entry fail; the station must really have sent false.
    QCOMPARE(r.P()->Mirrors.value("StripChartPrintGraph", true), false);
    r.S().Child(W::StripChart)->Window()->show();
    emit c.Notices->PrintGraphEnabledChange();
    QVERIFY(r.C().isEnabled("mnuFilePrintStripChartGraph"));
    QCOMPARE(r.P()->Mirrors.value("StripChartPrintGraph"), true);
    c.Enabled->insert("PrintGraph", false);
    emit c.Notices->PrintGraphEnabledChange();
    QVERIFY(!r.C().isEnabled("mnuFilePrintStripChartGraph"));
  }

  // ---- the list files ----

  void axisRelaysUpdateTheModelAndSaveTheList() {
    QTemporaryDir dir;
    Rig r;
    // The slash is added because file names are appended directly to the folder. The lambda refers
    // to dir, which is declared before the Rig and so outlives it.
    r.S().Connection()->DataFolder = [&] { return dir.path() + '/'; };
    // Nine items give the valid indexes 0 to 8. The calls near the end use 9, one past the last,
    // and -1.
    for (int i = 0; i < 9; ++i)
      r.S().ListModel.AddListItem(qint16(i), 0, QStringLiteral("Item %1").arg(i), false, false, false, true);
    const QString file = dir.filePath("GraphDataLogListV3.csv");
    clsCommandRecord c = r.R(W::StripChart);
    // Puts item 7 on axis 2. The relay has to update the model and then save the list, and the
    // checks below look at both.
    emit c.Notices->YAxisActivated(2, QStringLiteral("Item 7"), 7, false);
    QVERIFY(r.S().ListModel.Items.at(7).boolStripActive);
    QCOMPARE(r.S().ListModel.Items.at(7).intStripYAxis, qint16(2));
    QVERIFY(QFileInfo::exists(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The file has no heading line, so item 7 is the line at index 7. Its third and fourth fields
    // are the active flag and the axis, here True and 2.
    QVERIFY(lines.at(7).startsWith("Item 7,0,True,2,"));
    f.close();
    // Removing the file makes the next existence check prove a fresh save and not the one before.
    // The same is done again before the calls with indexes outside the model.
    QVERIFY(QFile::remove(file));
    emit c.Notices->YAxisDeactivated(2, 7);
    QVERIFY(!r.S().ListModel.Items.at(7).boolStripActive);
    // An item that has left its axis carries -1 as its axis number.
    QCOMPARE(r.S().ListModel.Items.at(7).intStripYAxis, qint16(-1));
    QVERIFY(QFileInfo::exists(file));
    // Outside the model: nothing written past it, the file saved still.
    QVERIFY(QFile::remove(file));
    emit c.Notices->YAxisActivated(1, QStringLiteral("?"), 9, false);
    emit c.Notices->YAxisActivated(1, QStringLiteral("?"), -1, false);
    QCOMPARE(r.S().ListModel.Count(), 9);
    QVERIFY(QFileInfo::exists(file));
  }

  // Scatter axis changes and logging options are saved to the same list file, while the pulse-edge
  // plot has a file of its own.
  void listNoticesWriteTheirFiles_data() {
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("file");
    QTest::newRow("scatter axis") << int(W::ScatterPlot) << "GraphDataLogListV3.csv";
    QTest::newRow("pulse-edge axis") << int(W::PulseEdgePlot) << "PulseEdgePlotListV1.csv";
    QTest::newRow("logging options") << int(W::DataLogging) << "GraphDataLogListV3.csv";
  }
  void listNoticesWriteTheirFiles() {
    QFETCH(int, child);
    QFETCH(QString, file);
    QTemporaryDir dir;
    Rig r;
    r.S().Connection()->DataFolder = [&] { return dir.path() + '/'; };
    // Both lists get one entry, so each save has something to write whichever notice is raised.
    r.S().ListModel.AddListItem(0, 0, QStringLiteral("Power"), false, false, false, true);
    r.S().ListModel.PulseEdgeList.append(clsVexaPulseEdgeItem{QStringLiteral("Scatter Power"), 1, false});
    clsCommandRecord c = r.R(child);
    // The data-logging window announces its changes through OptionsChanged, the two plots through
    // AxisChanged.
    if (child == W::DataLogging)
      emit c.Notices->OptionsChanged();
    else
      emit c.Notices->AxisChanged();
    QVERIFY(QFileInfo::exists(dir.filePath(file)));
  }

  void loggingStateMirror() {
    Rig r;
    clsCommandRecord c = r.R(W::DataLogging);
    // Start off and Stop on is the state while logging runs. It has to arrive at the menu items,
    // the toolbar buttons and the Pyrance station, with the status text in panel 2.
    c.Enabled->insert("StartLogging", false);
    c.Enabled->insert("StopLogging", true);
    *c.Status = QStringLiteral("Logging: run.csv");
    // The state argument is not consulted: the logger's buttons decide.
    emit c.Notices->LoggingStateChanged(0);
    QVERIFY(!r.C().isEnabled("mnuFileStartDataLogging"));
    QVERIFY(r.C().isEnabled("mnuFileStopDataLogging"));
    QVERIFY(!r.C().isButtonEnabled("startlogging"));
    QVERIFY(r.C().isButtonEnabled("stoplogging"));
    QCOMPARE(r.S().Controls().sbrStatus->PanelText(2), QStringLiteral("Logging: run.csv"));
    // The pair holds the Start state first and the Stop state second.
    QCOMPARE(r.P()->LoggingStatus, qMakePair(false, true));
    QCOMPARE(r.P()->LoggingText, QStringLiteral("Logging: run.csv"));
    c.Enabled->insert("StartLogging", true);
    c.Enabled->insert("StopLogging", false);
    *c.Status = QStringLiteral("Logging Stopped");
    emit c.Notices->LoggingStateChanged(1);
    QVERIFY(r.C().isButtonEnabled("startlogging"));
    QVERIFY(!r.C().isEnabled("mnuFileStopDataLogging"));
    QCOMPARE(r.P()->LoggingStatus, qMakePair(true, false));
  }

  // ---- Table 4: the Pyrance station's requests ----

  void pyranceHandlersAreSetBeforeItsLoad() {
    Rig r;
    // The fake notes during its own Load whether the handlers were in place, so the test has only
    // to read the result.
    QVERIFY(r.P()->HandlersAtLoad);
  }

  void pyranceRequests_data() {
    QTest::addColumn<int>("request");
    // How each row is judged. "raised X" expects a station event, "shown X" a visible child
    // window, and "auto", "smith test" and "about" have checks of their own. Other texts must
    // appear word for word in the fakes' journal.
    QTest::addColumn<QString>("effect");
    using R = PyranceRequest;
    const QList<std::pair<R, const char*>> rows{
        {R::AutoInterfaceEnableClick, "auto"},
        {R::ShowTerminal, "raised ShowTerminal"},
        {R::ShowDataLogging, "shown DataLogging"},
        {R::ShowDataLoggingOptions, "DataLogging.RunCommand LoggingOptions"},
        {R::DataLoggingStart, "DataLogging.RunCommand StartLogging"},
        {R::DataLoggingStop, "DataLogging.RunCommand StopLogging"},
        {R::ShowStripChart, "StripChart.Restore"},
        {R::StripChartSaveGraphAs, "StripChart.RunCommand SaveGraphAs"},
        {R::StripChartPrintGraph, "StripChart.RunCommand PrintGraph"},
        {R::StripChartSetTimeScrollingAutoFit, "StripChart.RunCommand SetTimeScrollingAutoFit"},
        {R::StripChartSetTimeScrolling, "StripChart.RunCommand SetTimeScrolling"},
        {R::StripChartTimeAxisFixed, "StripChart.RunCommand TimeAxisFixed"},
        {R::StripChartTimeAxisScrolling, "StripChart.RunCommand TimeAxisScrolling"},
        {R::StripChartClearAllAxes, "StripChart.RunCommand ClearAllAxes"},
        {R::ShowScatterPlot, "ScatterPlot.Restore"},
        {R::ScatterPlotSaveAs, "ScatterPlot.RunCommand SaveGraphAs"},
        {R::ScatterPlotPrint, "ScatterPlot.RunCommand PrintGraph"},
        {R::ScatterPlotClearAllAxes, "ScatterPlot.RunCommand ClearAllAxes"},
        {R::ShowPulseEdgePlot, "PulseEdgePlot.Restore"},
        {R::PulseEdgePlotSaveGraphAs, "PulseEdgePlot.RunCommand SaveGraphAs"},
        {R::PulseEdgePlotPrintGraph, "PulseEdgePlot.RunCommand PrintGraph"},
        {R::PulseEdgePlotClearAllAxes, "PulseEdgePlot.RunCommand ClearAllAxes"},
        {R::ShowSmithChart, "SmithChart.Restore"},
        {R::SmithChartClearAllChannels, "SmithChart.RunCommand ClearAllChannels"},
        {R::SmithChartSaveGraphAs, "SmithChart.RunCommand SaveGraphAs"},
        {R::SmithChartPrintGraph, "SmithChart.RunCommand PrintGraph"},
        {R::SmithChartToggleTesting, "smith test"},
        {R::ShowScope, "Scope.Restore"},
        {R::ScopeOpenFile, "Scope.RunCommand ScopeOpen"},
        {R::ScopeSaveAs, "Scope.RunCommand ScopeSaveAs"},
        {R::ScopeSaveAll, "Scope.RunCommand ScopeSaveAll"},
        {R::ScopePrint, "Scope.RunCommand ScopePrint"},
        {R::ShowVexaWorkStation, "raised ShowVexaWorkStation"},
        {R::ShowAbout, "about"},
        {R::ShowTerminalOptions, "raised ShowTerminalOptions"},
        {R::ShowAdvancedOptions, "raised ShowAdvancedOptions true"},
        {R::DownloadPyranceCompensatorFpga, "raised Activated"},
        {R::DownloadPyranceCompensatorDsp, "raised Activated"},
        {R::DownloadCaldrixCompensatorDsp, "raised Activated"},
    };
    // Together with the order check below, this makes a request added to the enumeration fail here
    // until it has a row in its proper place.
    QCOMPARE(rows.size(), PyranceRequestCount);
    for (int k = 0; k < rows.size(); ++k) {
      QCOMPARE(int(rows.at(k).first), k);  // the declared order
      // The number keeps row names apart where the effect is the same, as with the three downloads
      // that expect "raised Activated".
      QTest::newRow(rows.at(k).second + QByteArray(" #") + QByteArray::number(k)) << k << QString(rows.at(k).second);
    }
  }
  void pyranceRequests() {
    QFETCH(int, request);
    QFETCH(QString, effect);
    Rig r;
    bool about = false;
    // Replaces the modal display, so the About request sets a flag and returns instead of waiting
    // for someone to close the dialog.
    r.S().ShowModalDialog = [&](QDialog&) { about = true; };
    const bool autoBefore = r.S().PutPanel().chkAutoInterfaceEnable->isChecked();
    // The journal already holds entries from building and loading the station. Only those after
    // this point belong to the request.
    const int before = r.J->size();
    // Every request is sent with true as its argument. It becomes visible in the
    // ShowAdvancedOptions row, whose event text ends in "true".
    r.P()->Request(PyranceRequest(request), true);
    const QStringList added = r.J->mid(before);
    if (effect == "auto") {
      // Compared with the state before the request, because the request toggles the box and does
      // not set a fixed value. The menu item's tick must agree with it.
      QCOMPARE(r.S().PutPanel().chkAutoInterfaceEnable->isChecked(), !autoBefore);
      QCOMPARE(r.C().isChecked("mnuControlAutoInterfaceEnable"), !autoBefore);
    } else if (effect.startsWith("raised ")) {
      // mid(7) drops "raised " and leaves the event text. The search accepts other events beside
      // it. In the next branch mid(6) drops "shown " in the same way.
      QVERIFY2(r.Raised.contains(effect.mid(7)), qPrintable(r.Raised.join('|')));
    } else if (effect.startsWith("shown ")) {
      QVERIFY(r.S().Child(kNames.indexOf(effect.mid(6)))->Window()->isVisible());
    } else if (effect == "smith test") {
      QVERIFY(r.S().EngineSite().SmithChartTestRandomData());
    } else if (effect == "about") {
      QVERIFY(about);
    } else {
      QVERIFY2(added.contains(effect), qPrintable(added.join('|')));
    }
  }

  void scopeFileItemsRunTheScopesCommands() {
    Rig r;
    // Triggering a disabled QAction does nothing, so the four items are enabled first.
    for (const char* n : {"mnuFileScopeOpen", "mnuFileScopeSaveAs", "mnuFileScopeSaveAll", "mnuFileScopePrint"})
      r.C().Action(QLatin1String(n))->setEnabled(true);
    // Open copies the scope's print state to its item afterwards.
    r.R(W::Scope).Enabled->insert("ScopePrint", true);
    const int before = r.J->size();
    for (const char* n : {"mnuFileScopeOpen", "mnuFileScopeSaveAs", "mnuFileScopeSaveAll", "mnuFileScopePrint"})
      r.C().Action(QLatin1String(n))->trigger();
    // Compares everything added to the journal, so the order counts and an item that ran a second
    // command would fail.
    QCOMPARE(r.J->mid(before), (QStringList{"Scope.RunCommand ScopeOpen", "Scope.RunCommand ScopeSaveAs",
                                            "Scope.RunCommand ScopeSaveAll", "Scope.RunCommand ScopePrint"}));
  }
};

// ---- the Pyrance put relay on the fake unit ----

namespace {
struct Connected : ConnectedStationRig<Rig> {
  // The order of these names gives the put indexes used below: Setpoint is 2 and Frequency is 3. A
  // name inserted before them would shift the numbers in the tests.
  Connected() : ConnectedStationRig({"Setup Get List", "Ifc Enable", "Setpoint", "Frequency"}) {
    unit.puts.append(FakeVexaUnit::Item{"Name", 5, 5, 2, {}, {}});  // a String of two words, index 4
  }
  // Writes the setting before the base class connects. Tests must come through this function for
  // the connection to be made with that value stored.
  bool Connect() {
    modSettings::SaveSetting(modVexaStationSettings::Section, "AutoInterfaceEnable", "0");
    return ConnectedStationRig::Connect();
  }
  // A name that is not in the list leaves the selection unchanged and reports nothing, so the
  // caller checks the current item afterwards.
  void Select(const QString& d) {
    const auto found = r.S().PutPanel().lstPutList->findItems(d, Qt::MatchExactly);
    if (!found.isEmpty()) r.S().PutPanel().lstPutList->setCurrentItem(found.first());
  }
  // Null when no put with this description has been recorded, which the tests use as their
  // yes-or-no answer.
  const PutCommandLastSent* LastSent(const QString& d) const {
    return r.f.Station->PutPanel().PutCommands.FindLastSent(d);
  }
};
}  // namespace

class tst_VexaStationPyrancePuts : public QObject {
  Q_OBJECT
 private slots:
  // The saved last-sent list is deleted as well, so that a value recorded by an earlier test
  // cannot pass for one recorded by this test.
  void init() {
    VexaStationFixture::ClearSection();
    QFile::remove(modMain::DataFilePath(QStringLiteral("PutCommandLastSent.csv")));
  }

  void shownInTheFirstBoxWhenSelected_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");  // 0 Single, 1 Long, 2 String
    QTest::addColumn<QString>("box");
    // Engineering format keeps the exponent a multiple of three, so 12345 appears as 12.345e+3 and
    // not 1.2345e+4.
    QTest::newRow("a Single in engineering format") << "Setpoint" << 2 << 0 << "12.345e+3";
    QTest::newRow("a Long in decimal") << "Frequency" << 3 << 1 << "7";
    QTest::newRow("a String as its text") << "Name" << 4 << 2 << "Unit A";
    // Here the put goes to index 2, Setpoint, while Frequency is selected. The box belongs to the
    // selected command and has to keep its text.
    QTest::newRow("another command: untouched") << "Frequency" << 2 << 0 << "keep";
  }
  void shownInTheFirstBoxWhenSelected() {
    QFETCH(QString, selected);
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(QString, box);
    Connected c;
    QVERIFY(c.Connect());
    c.Select(selected);
    QCOMPARE(c.r.S().PutPanel().lstPutList->currentItem()->text(), selected);
    // A known text is placed in the box after selecting, so that "untouched" can be told from
    // "rewritten".
    c.r.S().PutPanel().txtControl.at(0)->setText(QStringLiteral("keep"));
    // Lines already in the transcript, from connecting, are left out of the count below.
    const int from = int(c.unit.transcript.size());
    // The type held by the Variant follows the kind: a float for Single, a 32-bit integer for Long
    // and a string for String.
    const Variant value = kind == 0 ? Variant(12345.0f) : kind == 1 ? Variant(qint32(7)) : Variant(QStringLiteral("Unit A"));
    c.r.P()->Put(qint16(index), value, true);
    QCOMPARE(c.r.S().PutPanel().txtControl.at(0)->text(), box);
    // Exactly one line must appear, so a put sent twice fails. The space after the index keeps
    // "PUT 2 " from matching an index such as 20.
    QVERIFY(c.Until([&] { return c.unit.transcript.mid(from).filter(QStringLiteral("PUT %1 ").arg(index)).size() == 1; }));
    const QString d = index == 2 ? QStringLiteral("Setpoint") : index == 3 ? QStringLiteral("Frequency") : QStringLiteral("Name");
    // The put is recorded under its description even when another command is selected and the box
    // was left alone.
    QVERIFY(c.LastSent(d));
    QVERIFY(!c.r.f.Log->GetErrorLog().contains("Bad Put Single"));
  }

  void notRecordedWhenTheHostRefuses() {
    Connected c;
    QVERIFY(c.Connect());
    const int texts = int(c.r.P()->ControlTexts.size());
    // Closing the fake channel after the connection is made is what causes the host to refuse the
    // put.
    c.ch.setPortOpen(false);
    c.r.P()->Put(2, Variant(1.5f), true);
    QVERIFY(c.r.f.Log->GetErrorLog().contains("frmVexaWorkStation: frmPyrance_SendVexaPutCommand - Bad Put Single"));
    QVERIFY(!c.LastSent(QStringLiteral("Setpoint")));
    // A refused put must leave no trace but the log entry: no last-sent record and no new text
    // handed to the Pyrance station.
    QCOMPARE(c.r.P()->ControlTexts.size(), texts);
  }

  void recordedOnlyWhenAsked() {
    Connected c;
    QVERIFY(c.Connect());
    // The unrecorded put has to come first. Once the second has left its record, the absence could
    // no longer be checked.
    c.r.P()->Put(3, Variant(qint32(9)), false);
    QVERIFY(!c.LastSent(QStringLiteral("Frequency")));
    c.r.P()->Put(3, Variant(qint32(9)), true);
    QVERIFY(c.LastSent(QStringLiteral("Frequency")));
  }
};

// Runs both test classes in one program. Each object lives in its own block, so the first is
// destroyed before the second is built. The results are joined with a bitwise or, so a failure in
// the first is kept when the second passes.
int RunRelayClasses(int argc, char** argv) {
  int status = 0;
  {
    tst_VexaStationRelays t;
    status |= QTest::qExec(&t, argc, argv);
  }
  {
    tst_VexaStationPyrancePuts t;
    status |= QTest::qExec(&t, argc, argv);
  }
  return status;
}
TESSALINE_TEST_MAIN_FUNCTION(Widgets, RunRelayClasses)
#include "tst_VexaStationRelays.moc"
