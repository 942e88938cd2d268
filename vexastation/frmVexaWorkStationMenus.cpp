// The VEXA work station's nine menus and 22-button toolbar as one table
// of the shared command surface, and the station's own commands behind
// them. Most entries run a child window's own command, a control panel
// button, or raise one of the station's requests to the terminal window.
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/about/frmAbout.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "terminal/clsPanelStatusBar.h"
#include "common/clsStationWindow.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"
#include "vexastation/clsVexaDownloads.h"
#include "vexastation/clsVexaStationRelays.h"
#include "vexastation/frmVexaWorkStation.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolBar>

namespace {

using I = clsCommandSurface::Item;
using E = ChildWindowEvent;
using C = VexaChildCommand;

// Starts the log lines of the collection list handlers; the method's name and the failure follow
// it.
const QString kPrefix = QStringLiteral("frmVexaWorkStation: ");
// Descriptions and patterns alternate between the bars. Opening and saving share this filter, so
// both dialogs offer the same kinds of file.
const QString kCollectionFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

// A separator that the advanced options show and hide, found by its name.
I NamedSeparator(const QString& parent, const QString& name) {
  // The factory takes just the parent menu. Without a name set afterwards, setVisible could not
  // address this line, and it would stay on screen while the entries beside it are hidden.
  I s = I::Separator(parent);
  s.Name = name;
  return s;
}

// The entries hidden and shown with the advanced options.
const std::array<const char*, 7> kAdvancedEntries{"mnuToolsDash2",
                                                  "mnuToolsSmithChartTest",
                                                  "mnuToolsDash4",
                                                  "mnuToolsDownloadPyranceSysCtrlPpcFpga",
                                                  "mnuToolsDownloadPyranceCompFpga",
                                                  "mnuToolsDownloadPyranceCompDsp",
                                                  "mnuToolsDownloadCaldrixCompDsp"};

// Disabled when the window is made; every other entry starts enabled.
const std::array<const char*, 17> kDisabledAtCreation{
    "mnuFileSaveVexaGetPutTable",       "mnuFileSaveVexaFaultWarningTable", "mnuFileSaveStripChartGraphAs",
    "mnuFilePrintStripChartGraph",      "mnuFileScatterPlotSaveAs",         "mnuFileScatterPlotPrint",
    "mnuFileSavePulseEdgePlotGraphAs",  "mnuFilePrintPulseEdgePlotGraph",   "mnuFileSaveSmithChartGraphAs",
    "mnuFilePrintSmithChartGraph",      "mnuFileScopeSaveAs",               "mnuFileScopePrint",
    "mnuViewShowControl",               "mnuViewPulseEdgePlotClearAllAxes", "mnuViewSmithChartClearAllChannels",
    "mnuToolsPulseEdgePlot",            "mnuToolsSmithChart"};

}  // namespace

// Keeps a fixed order: the rows are collected in t, Build turns them into actions, the members in
// m_c are looked up by name, and the starting states come last. Nothing can be looked up or
// disabled before Build. Names are plain strings, so renaming a row means changing it in the
// lookups, in the two lists above and in the handlers that use it.
void frmVexaWorkStation::BuildMenus() {
  using S = frmVexaWorkStation;
  // This helper and the three after it return click handlers. They capture the index, command,
  // target or method pointer by value, because the handlers run long after BuildMenus has returned
  // and its locals are gone.
  auto child = [this](int index, C c) { return [this, index, c] { RunChildCommand(index, c); }; };
  auto call = [this](void (S::*f)()) { return [this, f] { Step([&] { (this->*f)(); }); }; };
  // m_downloads is read when the entry is clicked, not now. It need not exist while the menus are
  // built, but it must by the first click.
  auto download = [this](IVexaSoftwareDownload::Target target) {
    return [this, target] { Step([&] { m_downloads->Run(target); }); };
  };
  // get() supplies a raw pointer because the smart pointer has no ->* operator of its own. The
  // inner parentheses are needed because ->* binds more weakly than the call.
  auto panel = [this](void (clsVexaPutPanel::*f)()) { return [this, f] { Step([&] { (m_panel.get()->*f)(); }); }; };

  // An entry gives its parent menu first and its own name second. The number in OnToolbar is a
  // place on the toolbar, not in the menu, so Start Data Logging from File (10) and Show Data
  // Logging from Tools (12) stand close together there.
  QList<I> t;
  t << I::Menu("mnuFile", "&File")
    << I::Entry("mnuFile", "mnuFileOpenCollectionList", "Op&en Collection List...", {},
                call(&S::mnuFileOpenCollectionList_Click))
    << I::Entry("mnuFile", "mnuFileSaveCollectionListAs", "Save Collect&ion List As...", {},
                call(&S::mnuFileSaveCollectionListAs_Click))
    << I::Separator("mnuFile")
    << I::Entry("mnuFile", "mnuFileSaveVexaGetPutTable", "Save VEXA &Get/Put Table As...", {},
                call(&S::mnuFileSaveVexaGetPutTable_Click))
    << I::Entry("mnuFile", "mnuFileSaveVexaFaultWarningTable", "Save VEXA &Fault/Warning Table As...", {},
                call(&S::mnuFileSaveVexaFaultWarningTable_Click))
    << I::Separator("mnuFile")
    << I::Entry("mnuFile", "mnuFileStartDataLogging", "&Start Data Logging", "Ctrl+S",
                call(&S::mnuFileStartDataLogging_Click))
           .OnToolbar("startlogging", 10)
    << I::Entry("mnuFile", "mnuFileStopDataLogging", "Stop Data &Logging", "Ctrl+L", call(&S::mnuFileStopDataLogging_Click))
           .OnToolbar("stoplogging", 11)
    << I::Separator("mnuFile")
    // The button's tooltip has three spaces before its key.
    << clsCommandSurface::StripChartFileRows(16, child(StripChart, C::SaveGraphAs), child(StripChart, C::PrintGraph),
                                             QStringLiteral("Save Strip Chart As...   Ctrl+H"))
    << I::Separator("mnuFile")
    << I::Entry("mnuFile", "mnuFileScatterPlotSaveAs", "Save Sc&atter Plot As...", {}, child(ScatterPlot, C::SaveGraphAs))
           .OnToolbar("scatterplotsaveas", 19)
    << I::Entry("mnuFile", "mnuFileScatterPlotPrint", "Print Sca&tter Plot...", {}, child(ScatterPlot, C::PrintGraph))
    << I::Separator("mnuFile")
    << I::Entry("mnuFile", "mnuFileSavePulseEdgePlotGraphAs", "Save P&ulse Edge Plot As...", {},
                child(PulseEdgePlot, C::SaveGraphAs))
           .OnToolbar("pulseedgeplotsaveas", 22)
    << I::Entry("mnuFile", "mnuFilePrintPulseEdgePlotGraph", "Print Pulse Edge Pl&ot...", {},
                child(PulseEdgePlot, C::PrintGraph))
    << I::Separator("mnuFile")
    << I::Entry("mnuFile", "mnuFileSaveSmithChartGraphAs", "Save S&mith Chart As...", {},
                child(SmithChart, C::SaveGraphAs))
           .OnToolbar("smithchartsaveas", 25)
    << I::Entry("mnuFile", "mnuFilePrintSmithChartGraph", "Print Smith Cha&rt...", {}, child(SmithChart, C::PrintGraph))
    << I::Separator("mnuFile")
    << I::Entry("mnuFile", "mnuFileScopeOpen", "Ope&n Scope File...", {}, call(&S::mnuFileScopeOpen_Click))
           .OnToolbar("scopeopen", 28)
    << I::Entry("mnuFile", "mnuFileScopeSaveAs", "Sa&ve Scope As...", {}, child(Scope, C::ScopeSaveAs))
           .OnToolbar("scopesaveas", 29)
    << I::Entry("mnuFile", "mnuFileScopeSaveAll", "Save All &Cached Scope Files To...", {}, child(Scope, C::ScopeSaveAll))
           .OnToolbar("scopesaveall", 30)
    << I::Entry("mnuFile", "mnuFileScopePrint", "Print Scope...", {}, child(Scope, C::ScopePrint))
    << I::Separator("mnuFile")
    << I::Entry("mnuFile", "mnuFileClose", "&Close", {}, call(&S::mnuFileClose_Click));

  t << clsCommandSurface::EditRows(true);

  // The child index chooses the window and the command says what to do, so one ClearAllAxes serves
  // the strip chart, the scatter plot and the pulse edge plot.
  t << I::Menu("mnuView", "&View")
    << I::Entry("mnuView", "mnuViewShowControl", "Sh&ow Control View", "F8", call(&S::mnuViewShowControl_Click))
    << I::Entry("mnuView", "mnuViewHideControl", "&Hide Control View", "Shift+F8", call(&S::mnuViewHideControl_Click))
    << I::Separator("mnuView")
    << I::Entry("mnuView", "mnuViewStripChartSetTimeScrollingAutoFit", "Strip Chart - S&et Time, Scrolling, and Auto-Fit",
                "F2", child(StripChart, C::SetTimeScrollingAutoFit))
    << I::Entry("mnuView", "mnuViewStripChartSetTimeScrolling", "Strip Chart - Set T&ime and Scrolling", "Shift+F2",
                child(StripChart, C::SetTimeScrolling))
    << I::Separator("mnuView")
    << I::Entry("mnuView", "mnuViewStripChartScrolling", "Strip Chart - &Scrolling Time Axis", "F3",
                child(StripChart, C::TimeAxisScrolling))
    << I::Entry("mnuView", "mnuViewStripChartFixed", "Strip Chart - &Fixed Time Axis", "Shift+F3",
                child(StripChart, C::TimeAxisFixed))
    << I::Separator("mnuView")
    << I::Entry("mnuView", "mnuViewStripChartClearAllAxes", "Strip Chart - &Clear All Axes", "F4",
                child(StripChart, C::ClearAllAxes))
    << I::Entry("mnuView", "mnuViewScatterPlotClearAllAxes", "Sca&tter Plot - Clear All Axes", "Shift+F4",
                child(ScatterPlot, C::ClearAllAxes))
    << I::Entry("mnuView", "mnuViewPulseEdgePlotClearAllAxes", "P&ulse Edge Plot - Clear All Axes", "Ctrl+Shift+F4",
                child(PulseEdgePlot, C::ClearAllAxes))
    << I::Entry("mnuView", "mnuViewSmithChartClearAllChannels", "S&mith Chart - Clear All Channels", {},
                child(SmithChart, C::ClearAllChannels));

  // The four entries share the name mnuControl and are told apart by the indexes 0 to 3, which the
  // lookup after Build relies on. They call the put panel's own click methods, so the menu does
  // not repeat what those do.
  t << I::Menu("mnuControlList", "&Control")
    << I::Entry("mnuControlList", "mnuControl", "Interface &Enable", "Ctrl+E",
                panel(&clsVexaPutPanel::cmdControlInterfaceEnable_Click))
           .Indexed(0)
    << I::Entry("mnuControlList", "mnuControl", "&Interface Disable", "Ctrl+I",
                panel(&clsVexaPutPanel::cmdControlInterfaceDisable_Click))
           .Indexed(1)
    << I::Entry("mnuControlList", "mnuControl", "RF O&n", "Ctrl+N", panel(&clsVexaPutPanel::cmdControlRfOn_Click))
           .Indexed(2)
    << I::Entry("mnuControlList", "mnuControl", "RF O&ff", "Ctrl+Q", panel(&clsVexaPutPanel::cmdControlRfOff_Click))
           .Indexed(3)
    << I::Separator("mnuControlList")
    << I::Entry("mnuControlList", "mnuControlAutoInterfaceEnable", "Auto Interface Enable", {},
                call(&S::mnuControlAutoInterfaceEnable_Click))
           .TickedByOwner();

  clsCommandSurface::WorkStationMenuShape stations(
      {clsCommandSurface::Station::Terminal, clsCommandSurface::Station::Pyrance}, 1);
  stations.MenuCaption = QStringLiteral("W&ork Station");
  // This station supplies the handler for Pyrance; the Terminal entry is left to whatever
  // WorkStationRows gives it.
  stations.Commands.insert(clsCommandSurface::Station::Pyrance, call(&S::mnuWorkStationPyrance_Click));
  t << clsCommandSurface::WorkStationRows(stations);

  // Options and the two advanced entries just emit signals. Clicking Show Advanced Options changes
  // nothing in the station by itself; the entries and the flag change when setShowAdvancedOptions
  // is called.
  t << I::Menu("mnuTools", "&Tools")
    << I::Entry("mnuTools", "mnuToolsDataLogging", "Show &Data Logging", "Ctrl+D", call(&S::mnuToolsDataLogging_Click))
           .OnToolbar("datalogging", 12)
    << I::Entry("mnuTools", "mnuToolsDataLoggingOptions", "Data &Logging Options...", "Ctrl+F",
                child(DataLogging, C::LoggingOptions))
           .OnToolbar("dataloggingoptions", 13)
    << I::Separator("mnuTools")
    << I::Entry("mnuTools", "mnuToolsStripChart", "Show S&trip Chart", "Ctrl+T", call(&S::mnuToolsStripChart_Click))
           .OnToolbar("stripchart", 15)
    << I::Entry("mnuTools", "mnuToolsScatterPlot", "Show S&catter Plot", "Ctrl+K", call(&S::mnuToolsScatterPlot_Click))
           .OnToolbar("scatterplot", 18)
    << I::Entry("mnuTools", "mnuToolsPulseEdgePlot", "Show P&ulse Edge Plot", "Ctrl+U",
                call(&S::mnuToolsPulseEdgePlot_Click))
           .OnToolbar("pulseedgeplot", 21)
    << I::Entry("mnuTools", "mnuToolsSmithChart", "Show S&mith Chart", "Ctrl+M", call(&S::mnuToolsSmithChart_Click))
           .OnToolbar("smithchart", 24)
    << I::Entry("mnuTools", "mnuToolsScope", "Show Sco&pe", "Ctrl+P", call(&S::mnuToolsScope_Click))
           .OnToolbar("scopeshow", 27)
    << NamedSeparator("mnuTools", "mnuToolsDash2")
    << I::Entry("mnuTools", "mnuToolsSmithChartTest", "Test Smith Chart Using &Random Data", {},
                call(&S::mnuToolsSmithChartTest_Click))
           .TickedByOwner()
    << I::Separator("mnuTools")
    << I::Entry("mnuTools", "mnuToolsOptions", "&Options...", "Ctrl+O", [this] { emit ShowTerminalOptions(); })
           .OnToolbar("terminaloptions", 8)
    << I::Separator("mnuTools")
    << I::Entry("mnuTools", "mnuToolsShowAdvancedOptions", "Show &Advanced Options...", {},
                [this] { emit ShowAdvancedOptions(true); })
    << I::Entry("mnuTools", "mnuToolsHideAdvancedOptions", "&Hide Advanced Options", {},
                [this] { emit ShowAdvancedOptions(false); })
    << NamedSeparator("mnuTools", "mnuToolsDash4")
    << I::Entry("mnuTools", "mnuToolsDownloadPyranceSysCtrlPpcFpga",
                "Do&wnload Pyrance System Controller PPC and FGPA Software...", {},
                call(&S::mnuToolsDownloadPyranceSysCtrlPpcFpga_Click))
    << I::Entry("mnuTools", "mnuToolsDownloadPyranceCompFpga", "Download Pyrance Compensator &FPGA Software...", {},
                download(IVexaSoftwareDownload::Target::PyranceCompensatorFpga))
    << I::Entry("mnuTools", "mnuToolsDownloadPyranceCompDsp", "Download Pyr&ance Compensator DSP Software...", {},
                download(IVexaSoftwareDownload::Target::PyranceCompensatorDsp))
    << I::Entry("mnuTools", "mnuToolsDownloadCaldrixCompDsp", "Download &Caldrix DSP Software...", {},
                download(IVexaSoftwareDownload::Target::CaldrixDsp));

  // The VEXA Port menu: the port-type items, then Cycle to Next in the
  // menu itself, the port numbers (Ctrl+F1 to Ctrl+F9) and the rates.
  clsCommandSurface::PortMenuShape port{clsCommandSurface::Port::Vexa, clsCommandSurface::VexaStationPortKeys(), "port",
                                       4, 5, 6};
  port.CycleInPortMenu = true;
  t << clsCommandSurface::PortMenu(port);

  t << I::Menu("mnuWindow", "&Window") << I::Menu("mnuWindowStickToLeft", "Stick to &Left", "mnuWindow")
    << I::Menu("mnuWindowStickToRight", "Stick to &Right", "mnuWindow");
  // The loop index serves as entry index, row in the child set and child index in the docking
  // code, so the three must keep the same order. It is captured by copy, which leaves each handler
  // with its own number.
  for (int i = 0; i < ChildCount; ++i)
    t << I::Entry("mnuWindowStickToLeft", "mnuWindowStickLeft", clsVexaStationChildSet::Row(i).StickCaption, {},
                  [this, i] { mnuWindowStickLeft_Click(i); })
             .Indexed(i)
             .TickedByOwner();
  // Same children in the same order as on the left. The stick handlers rely on that when they
  // clear the opposite side's tick by index.
  for (int i = 0; i < ChildCount; ++i)
    t << I::Entry("mnuWindowStickToRight", "mnuWindowStickRight", clsVexaStationChildSet::Row(i).StickCaption, {},
                  [this, i] { mnuWindowStickRight_Click(i); })
             .Indexed(i)
             .TickedByOwner();

  t << I::Menu("mnuHelp", "&Help")
    << I::Entry("mnuHelp", "mnuHelpDebugLog", "Show &Debug Log", "F9", [this] { Log().PrintMessageBoxErrorLog(); })
    << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9", [this] { Log().ClearErrorLog(); })
    << I::Separator("mnuHelp")
    << I::Entry("mnuHelp", "mnuHelpAboutVexaUnit", "&About Tessaline", "F5", call(&S::mnuHelpAboutVexaUnit_Click));

  // These are the places that the toolbar numbers leave free: 10 to 13 are logging, 14 is a gap,
  // 15 and 16 are the strip chart. A button put in between means shifting the later numbers and
  // these together.
  for (int p : {3, 7, 9, 14, 17, 20, 23, 26}) t << I::ToolbarSeparator(p);

  // The station is the parent, so Qt deletes the command surface along with it and nothing here
  // has to free it.
  m_commands = new clsCommandSurface(this);
  m_commands->setObjectName(QStringLiteral("objCommands"));
  m_commands->setEvents(&m_stationEvents);
  // Hands over a function and not the log itself, so the log is looked up when an error has to be
  // written.
  m_commands->setErrorLog(QStringLiteral("frmVexaWorkStation"), [this]() -> clsErrorLog& { return Log(); });
  m_commands->Build(m_window.get(), t);
  m_window->setMenuBar(m_commands->MenuBar());
  m_c.tbrToolbar = m_commands->ToolBar();
  // ApplyLayout places the toolbar by hand in the central widget's coordinates, so it becomes a
  // child of that widget and does not go into the main window's toolbar area.
  m_c.tbrToolbar->setParent(m_window->centralWidget());

  // The members other parts of the station address.
  m_c.mnuFileSaveVexaGetPutTable = m_commands->Action(QStringLiteral("mnuFileSaveVexaGetPutTable"));
  m_c.mnuFileSaveVexaFaultWarningTable = m_commands->Action(QStringLiteral("mnuFileSaveVexaFaultWarningTable"));
  m_c.mnuFileClose = m_commands->Action(QStringLiteral("mnuFileClose"));
  m_c.mnuViewShowControl = m_commands->Action(QStringLiteral("mnuViewShowControl"));
  m_c.mnuViewHideControl = m_commands->Action(QStringLiteral("mnuViewHideControl"));
  // The index picks among rows of the same name: 0 is Interface Enable and 3 is RF Off, as set by
  // Indexed above.
  for (int i = 0; i < 4; ++i) m_c.mnuControl.at(i) = m_commands->Action(QStringLiteral("mnuControl"), i);
  m_c.mnuControlAutoInterfaceEnable = m_commands->Action(QStringLiteral("mnuControlAutoInterfaceEnable"));
  // DockingInput reads its ticks from these actions and the stick handlers change them, so entry i
  // must stay child i.
  for (int i = 0; i < ChildCount; ++i) {
    m_c.mnuWindowStickLeft.at(i) = m_commands->Action(QStringLiteral("mnuWindowStickLeft"), i);
    m_c.mnuWindowStickRight.at(i) = m_commands->Action(QStringLiteral("mnuWindowStickRight"), i);
  }
  for (int i = 0; i < int(m_c.mnuVexaPortBaudRateValue.size()); ++i)
    m_c.mnuVexaPortBaudRateValue.at(i) = m_commands->Action(QStringLiteral("mnuVexaPortBaudRateValue"), i);

  // The creation states.
  for (const char* n : kDisabledAtCreation) m_commands->setEnabled(QLatin1String(n), false);
  // Hide starts disabled and the advanced entries start hidden, which together show the options as
  // off. setShowAdvancedOptions later changes both.
  m_commands->setEnabled(QStringLiteral("mnuToolsHideAdvancedOptions"), false);
  for (const char* n : kAdvancedEntries) m_commands->setVisible(QLatin1String(n), false);
  // Later clicks flip the panel's check box and leave the tick to follow it, so the box and this
  // tick have to start out alike.
  m_commands->setChecked(QStringLiteral("mnuControlAutoInterfaceEnable"), true);
  // Buttons are addressed by the keys given to OnToolbar and not by entry names: "startlogging" is
  // the button of mnuFileStartDataLogging.
  for (const char* key : {"portopen", "portclose", "startlogging"}) m_commands->setButtonEnabled(QLatin1String(key), false);
  m_commands->setButtonEnabled(QStringLiteral("stoplogging"), true);
  m_commands->setButtonEnabled(QStringLiteral("scopeopen"), true);

  // Made after Build because it works on the finished command surface. The prefixes must match the
  // names and the key used for the port menu's rows, or the mirror would address entries that do
  // not exist.
  m_portMirror = std::make_unique<clsPortStatusMirror>(m_commands, m_window.get());
  m_portMirror->setVexaPortControls(clsPortStatusMirror::ControlsFor(QStringLiteral("mnuVexaPort"), QStringLiteral("port")));
}

// The key is the text given to OnToolbar, such as "scopeopen". A click that arrives before
// BuildMenus has made the command surface is ignored.
void frmVexaWorkStation::tbrToolbar_ButtonClick(const QString& key) {
  if (m_commands) m_commands->ButtonClick(key);
}

// Without the child window the command is dropped silently. A failure inside the child stays
// within the step, so a caller such as mnuFileScopeOpen_Click carries on with its next line.
void frmVexaWorkStation::RunChildCommand(int i, VexaChildCommand c) {
  IVexaChildWindow* w = Child(i);
  if (w) Step([&] { w->RunCommand(c); });
}

// Serves the two children whose Tools and View entries are disabled at creation; other indexes
// change nothing. Call it after BuildMenus, which makes m_commands.
void frmVexaWorkStation::SetChildCommandsEnabled(int i, bool b) {
  if (i == PulseEdgePlot) {
    m_commands->setEnabled(QStringLiteral("mnuToolsPulseEdgePlot"), b);
    m_commands->setEnabled(QStringLiteral("mnuViewPulseEdgePlotClearAllAxes"), b);
  } else if (i == SmithChart) {
    m_commands->setEnabled(QStringLiteral("mnuToolsSmithChart"), b);
    m_commands->setEnabled(QStringLiteral("mnuViewSmithChartClearAllChannels"), b);
  }
}

// The menu tick is itself the state, so there is no second flag to keep in line with it. Before
// the menus are built the answer is false.
bool frmVexaWorkStation::SmithChartTestOn() const {
  return m_commands && m_commands->isChecked(QStringLiteral("mnuToolsSmithChartTest"));
}

// ---------------------------------------------------------------- File

void frmVexaWorkStation::mnuFileOpenCollectionList_Click() {
  // cdlFiles carries the dialog's result: the chosen path is read back from its FileName. The save
  // handlers pass the same object, so what one dialog leaves in it is there for the next.
  const modMain::DialogResult r =
      modMain::ShowOpenDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Open Collection List")), kCollectionFilter,
                              this);
  if (r != modMain::DialogResult::Chosen) return;  // a cancel is silent
  const QString title = modProgram::BoxTitle(QStringLiteral("Open Collection List File Error"));
  const QString sentence = QStringLiteral("There was an error opening the collection list file.  Please check the debug log for details.");
  try {
    // A missing connection and a false result both fall through to the log line and the box below.
    // Neither brings a description, so the box sends the user to the debug log.
    if (Connection() && Connection()->OpenCollectionList(cdlFiles.FileName)) return;
    Log().LogError(kPrefix + QStringLiteral("mnuFileOpenCollectionList_Click - OpenCollectionList Error"));
    modDialogs::Service().MessageBox(m_window.get(), IDialogService::Icon::Warning, title, sentence);
  } catch (const std::exception& e) {
    // An exception does bring a text, which goes into the log and the box alike. The "0: " fills
    // the place of an error number, giving the same form as the save handler's messages.
    const QString d = QString::fromUtf8(e.what());
    Log().LogError(kPrefix + QStringLiteral("mnuFileOpenCollectionList_Click - ") + d);
    modDialogs::Service().MessageBox(m_window.get(), IDialogService::Icon::Warning, title,
                                     sentence + QStringLiteral("\r\n\r\n0: ") + d);
  }
}

void frmVexaWorkStation::mnuFileSaveCollectionListAs_Click() {
  const modMain::DialogResult r = modMain::ShowSaveDialog(
      cdlFiles, modProgram::BoxTitle(QStringLiteral("Save Collection List As")), kCollectionFilter, false, this);
  if (r != modMain::DialogResult::Chosen || !ReadBackLoop()) return;
  // A save the user asked for reports every failure here, not through the
  // once-per-path box of the periodic saves. A write failure comes back as
  // "number: description".
  QString error;
  // Two kinds of failure meet in error: a false return fills it through the pointer, and an
  // exception is put into the same form. One log line and one box can then serve both.
  try {
    if (ReadBackLoop()->SaveCollectionList(cdlFiles.FileName, &error)) return;
  } catch (const std::exception& e) {
    error = QStringLiteral("0: ") + QString::fromUtf8(e.what());
  }
  Log().LogError(kPrefix + QStringLiteral("mnuFileSaveCollectionListAs_Click - ") + error);
  modDialogs::Service().MessageBox(m_window.get(), IDialogService::Icon::Warning,
                                   modProgram::BoxTitle(QStringLiteral("Save Collection List File Error")),
                                   QStringLiteral("There was an error saving the collection list file.\r\n\r\n") + error);
}

// Holding the table through a local shared_ptr keeps it alive while the save dialog is open, even
// if the station takes up another table meanwhile. Without a table nothing happens. The fault and
// warning save below works the same way.
void frmVexaWorkStation::mnuFileSaveVexaGetPutTable_Click() {
  // The whole table only while the advanced options are shown.
  if (const std::shared_ptr<clsVexaCommandTable> t = CommandTable()) t->SaveVexaTableAs(cdlFiles, !m_showAdvancedOptions, this);
}

void frmVexaWorkStation::mnuFileSaveVexaFaultWarningTable_Click() {
  if (const std::shared_ptr<clsVexaFltWrnTable> t = FaultWarningTable()) t->SaveVEXAFaultWarningTableAs(cdlFiles, this);
}

// This and the stop command go through RunChildCommand, so they do nothing while there is no data
// logging window.
void frmVexaWorkStation::mnuFileStartDataLogging_Click() { RunChildCommand(DataLogging, VexaChildCommand::StartLogging); }
void frmVexaWorkStation::mnuFileStopDataLogging_Click() { RunChildCommand(DataLogging, VexaChildCommand::StopLogging); }

void frmVexaWorkStation::mnuFileScopeOpen_Click() {
  RunChildCommand(Scope, VexaChildCommand::ScopeOpen);
  // Has to follow the open, so that it copies the scope's print state as it stands afterwards. It
  // also runs when the open failed, since RunChildCommand keeps that failure to itself.
  m_relays->CopyPrintState(Scope);
}

// ---------------------------------------------------------------- Control and Tools

void frmVexaWorkStation::mnuControlAutoInterfaceEnable_Click() {
  // The box's own change handling ticks the entry and tells the Pyrance
  // station.
  m_panel->chkAutoInterfaceEnable->setCheckState(
      m_panel->chkAutoInterfaceEnable->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Reads the present tick and sets the opposite by hand, as the entry is ticked by its owner. The
// station's own tick changes first, so it holds even if passing it to the Pyrance window fails.
void frmVexaWorkStation::mnuToolsSmithChartTest_Click() {
  const bool on = !SmithChartTestOn();
  m_commands->setChecked(QStringLiteral("mnuToolsSmithChartTest"), on);
  if (m_children.frmPyrance()) Step([&] { m_children.frmPyrance()->setSmithChartTestChecked(on); });
}


// The Pyrance window carries out this download itself, while the other three go through
// m_downloads. Without that window the entry does nothing.
void frmVexaWorkStation::mnuToolsDownloadPyranceSysCtrlPpcFpga_Click() {
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->RunSystemControllerDownload(); });
}

// Just raises the request; the port is opened by whoever handles the event.
void frmVexaWorkStation::mnuVexaPortOpen_Click() { m_stationEvents.Raise(ChildWindowEvent::OpenPort); }

void frmVexaWorkStation::mnuHelpAboutVexaUnit_Click() {
  auto about = std::make_unique<frmAbout>(m_window.get());
  // Has a step of its own, so the box still opens when the product information cannot be read. An
  // empty text counts as unknown.
  Step([&] {
    const QString info = ProductInformation();
    if (info.isEmpty())
      about->VexaProductInfoUnknown();
    else
      about->setVexaProductInfo(info);
  });
  Step([&] {
    // When ShowModalDialog is set it takes the place of exec(), so the box can be handled without
    // starting exec's event loop.
    if (ShowModalDialog)
      ShowModalDialog(*about);
    else
      about->exec();
  });
  // Released even when showing it failed.
}

// ---------------------------------------------------------------- advanced options

void frmVexaWorkStation::setShowAdvancedOptions(bool b) {
  // Set first and outside the steps, so that saving the get/put table follows the new choice even
  // when a later step fails.
  m_showAdvancedOptions = b;
  Step([&] {
    m_commands->setEnabled(QStringLiteral("mnuToolsShowAdvancedOptions"), !b);
    m_commands->setEnabled(QStringLiteral("mnuToolsHideAdvancedOptions"), b);
  });
  Step([&] { ShowDownloadItems(b); });
  Step([&] {
    if (m_children.frmPyrance()) m_children.frmPyrance()->setShowAdvancedOptions(b);
  });
  Step([&] {
    if (!Connection()) return;
    // The flag goes in before the reload, so the tables are loaded under the new choice. The other
    // order would load them under the old one.
    Connection()->setAdvancedOptionsShown(b);
    Connection()->ReloadGetPutTables();
  });
}

// Uses the same list as BuildMenus. It includes the two named separators, so the dividing lines
// come and go with their entries.
void frmVexaWorkStation::ShowDownloadItems(bool b) {
  for (const char* n : kAdvancedEntries) m_commands->setVisible(QLatin1String(n), b);
}

// ---------------------------------------------------------------- port status

void frmVexaWorkStation::SetVexaPortStatus(frmDualPortSettings* ps) {
  if (!ps) return;
  // Read ahead of the steps, so the status bar text does not depend on how updating the menus
  // turns out.
  const QString status = ps->PortStatusString(frmDualPortSettings::VexaPortIndex);
  // Menus, ticks and buttons (the caption comes last, below).
  Step([&] { m_portMirror->SetVexaPortStatus(*ps, QStringLiteral("VEXA Work Station")); });
  Step([&] { m_c.sbrStatus->setPanelText(1, status); });
  // The children in index order: Pyrance, strip chart, scatter, pulse edge,
  // Smith chart, scope, data logging.
  for (int i = 0; i < ChildCount; ++i) {
    // A child that does not exist is skipped. The others get the port status with their own name,
    // one step per child, so a failing window does not keep the rest from being told.
    IVexaChildWindow* c = Child(i);
    if (c) Step([&] { c->SetVexaPortStatus(*ps, ChildName(i)); });
  }
  Step([&] {
    const bool open = ps->PortOpen(frmDualPortSettings::VexaPortIndex);
    m_window->setWindowTitle(clsPortStatusMirror::PortCaption(
        open, ps->ShortPortStatusString(frmDualPortSettings::VexaPortIndex), QStringLiteral("VEXA Work Station")));
  });
}

// Null until m_downloads has been made, so callers have to test the result.
QAction* frmVexaWorkStation::DownloadItem(int i) const { return m_downloads ? m_downloads->Item(i) : nullptr; }
