// The Pyrance work station's menus and toolbar from one table, the menu
// requests it hands its owner, the owner's mirrors of its children's
// commands, and the system-controller download command.
#include "pyrance/widgets/frmPyranceWorkStation.h"

#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "io/frmDualPortSettings.h"
#include "pyrance/clsPyranceCommands.h"

#include <QAction>
#include <QPointer>
#include <exception>

namespace {

using I = clsCommandSurface::Item;
using E = ChildWindowEvent;
using R = PyranceRequest;

// One key serves the menu row, the click passed to m_panel->ClickMenu and the state read back in
// MirrorMenus. The same name stands again as a literal in kAdvancedItems and in the Tools rows, so
// a rename must reach all of them.
const QString kCycleTestItem = QStringLiteral("mnuToolsTestMORLAN129");

// The entries the advanced options show and hide, besides the frame.
const char* const kAdvancedItems[] = {
    "mnuToolsDash2",
    "mnuToolsSmithChartTest",
    "mnuToolsTestMORLAN129",
    "mnuToolsDash4",
    "mnuToolsDownloadPyranceSysCtrlPpcFpga",
    "mnuToolsDownloadPyranceCompFpga",
    "mnuToolsDownloadPyranceCompDsp",
    "mnuToolsDownloadCaldrixCompDsp",
};

// I::Separator takes only a parent, which is enough for a line that stays put. The two lines that
// come and go with the advanced options need a name, because setVisible finds its entry by name.
I NamedSeparator(const QString& parent, const QString& name) {
  I s = I::Separator(parent);
  s.Name = name;
  return s;
}

}  // namespace

// Passes one request on by up to three routes in a fixed order: the dedicated signal, the general
// signal, then the owner's handler. The routes are not alternatives, so a receiver that uses both
// Requested and the handler gets the request twice.
void frmPyranceWorkStation::Request(PyranceRequest request, bool boolFlag) {
  // A request may start a save whose wait or box runs a loop, in which an
  // exit unloads this window: nothing of it is touched after that.
  const QPointer<frmPyranceWorkStation> alive(this);
  // This request has a signal of its own and still goes on to Requested and the handler below.
  if (request == R::AutoInterfaceEnableClick) emit AutoInterfaceEnableClick();
  if (!alive) return;
  emit Requested(request, boolFlag);
  if (!alive) return;
  if (m_requests) {
    // A copy: the handler runs on even if this window goes inside it.
    const auto handler = m_requests;
    // This stays the last statement: the window may be gone when the handler returns, so no member
    // may be used after it.
    handler(request, boolFlag);
  }
}

// Collects all rows in one list, builds the menus and toolbar from it, then sets the load states
// and ties the entries to the panel. The states address entries by name, so they can only follow
// Build.
void frmPyranceWorkStation::BuildCommands() {
  // Shorthand for an entry whose click does nothing but raise a request. Entries that the window
  // or its panel carries out themselves use I::Entry with their own lambda. An empty key leaves
  // the entry without a shortcut.
  const auto ask = [this](const QString& parent, const QString& name, const QString& caption, const QString& key,
                          R request) {
    // The request is captured by value because the click comes long after this call has returned.
    return I::Entry(parent, name, caption, key, [this, request] { Request(request); });
  };
  // Rows stand in menu order, while the number in OnToolbar gives the place on the toolbar. The
  // Options row, for example, comes after Show Scope with its 27, yet its button has position 8.
  QList<I> rows;
  rows << I::Menu("mnuFile", "&File")
       << ask("mnuFile", "mnuFileStartDataLogging", "&Start Data Logging", "Ctrl+S", R::DataLoggingStart)
              .OnToolbar("startlogging", 10)
       << ask("mnuFile", "mnuFileStopDataLogging", "Stop Data &Logging", "Ctrl+L", R::DataLoggingStop)
              .OnToolbar("stoplogging", 11)
       << I::Separator("mnuFile")
       << clsCommandSurface::StripChartFileRows(16, [this] { Request(R::StripChartSaveGraphAs); },
                                                [this] { Request(R::StripChartPrintGraph); })
       << I::Separator("mnuFile")
       << ask("mnuFile", "mnuFileScatterPlotSaveAs", "Save Sc&atter Plot As...", {}, R::ScatterPlotSaveAs)
              .OnToolbar("scatterplotsaveas", 19)
       << ask("mnuFile", "mnuFileScatterPlotPrint", "Print Sca&tter Plot...", {}, R::ScatterPlotPrint)
       << I::Separator("mnuFile")
       << ask("mnuFile", "mnuFileScopeOpen", "Open Scope File...", {}, R::ScopeOpenFile)
              .OnToolbar("scopeopen", 28)
       << ask("mnuFile", "mnuFileScopeSaveAs", "Sa&ve Scope As...", {}, R::ScopeSaveAs)
              .OnToolbar("scopesaveas", 29)
       << ask("mnuFile", "mnuFileScopeSaveAll", "Save All Cached Scope Files To...", {}, R::ScopeSaveAll)
              .OnToolbar("scopesaveall", 30)
       << ask("mnuFile", "mnuFileScopePrint", "Print Scope...", {}, R::ScopePrint)
       << I::Separator("mnuFile")
       << I::Entry("mnuFile", "mnuFileClose", "&Close", {}, [this] { mnuFileClose_Click(); });

  rows << clsCommandSurface::EditRows(true);

  rows << I::Menu("mnuView", "&View")
       << ask("mnuView", "mnuViewStripChartSetTimeScrollingAutoFit", "Strip Chart - S&et Time, Scrolling, and Auto-Fit",
              "F2", R::StripChartSetTimeScrollingAutoFit)
       << ask("mnuView", "mnuViewStripChartSetTimeScrolling", "Strip Chart - Set T&ime and Scrolling", "Shift+F2",
              R::StripChartSetTimeScrolling)
       << I::Separator("mnuView")
       << ask("mnuView", "mnuViewStripChartScrolling", "Strip Chart - &Scrolling Time Axis", "F3",
              R::StripChartTimeAxisScrolling)
       << ask("mnuView", "mnuViewStripChartFixed", "Strip Chart - &Fixed Time Axis", "Shift+F3",
              R::StripChartTimeAxisFixed)
       << I::Separator("mnuView")
       << ask("mnuView", "mnuViewStripChartClearAllAxes", "Strip Chart - &Clear All Axes", "F4",
              R::StripChartClearAllAxes)
       << ask("mnuView", "mnuViewScatterPlotClearAllAxes", "Sca&tter Plot - Clear All Axes", "Shift+F4",
              R::ScatterPlotClearAllAxes)
       << ask("mnuView", "mnuViewPulseEdgePlotClearAllAxes", "P&ulse Edge Plot - Clear All Axes", "Ctrl+Shift+F4",
              R::PulseEdgePlotClearAllAxes)
       << ask("mnuView", "mnuViewSmithChartClearAllChannels", "S&mith Chart - Clear All Channels", {},
              R::SmithChartClearAllChannels);

  // The Control items run the panel's commands of the same index; item 6
  // raises AutoInterfaceEnableClick whatever the control events flag says.
  rows << I::Menu("mnuControlList", "&Control");
  // The place in this array is the control index handed to cmdControl_Click, so the order is
  // fixed: "RF On" is 0 and "Fault Reset" is 4. Reordering the captions would make them run each
  // other's commands.
  const std::pair<const char*, const char*> control[] = {{"RF O&n", "Ctrl+N"},
                                                         {"RF O&ff", "Ctrl+Q"},
                                                         {"Interface &Enable", "Ctrl+E"},
                                                         {"&Interface Disable", "Ctrl+I"},
                                                         {"Fa&ult Reset", "Ctrl+Y"}};
  // The index is captured by value; a reference would point to a loop variable that no longer
  // exists when the item is clicked. Indexed(i) gives the five items of the same name their
  // separate keys, such as "mnuControl(2)".
  for (int i = 0; i < 5; ++i)
    rows << I::Entry("mnuControlList", "mnuControl", control[i].first, control[i].second,
                     [this, i] { m_panel->Commands().cmdControl_Click(i); })
                .Indexed(i);
  // The index jumps from 4 to 6, as the menu has no item 5. The tick of item 6 is not set by the
  // click but by MirrorMenus, from the panel's state.
  rows << I::Separator("mnuControlList")
       << I::Entry("mnuControlList", "mnuControl", "Auto Interface Enable", {},
                   [this] { m_panel->Commands().cmdControl_Click(6); })
              .Indexed(6)
              .TickedByOwner();

  using S = clsCommandSurface::Station;
  // Both station commands only raise a request, since showing the other windows is the owner's
  // work.
  clsCommandSurface::WorkStationMenuShape stations({S::Terminal, S::Vexa}, 1);
  stations.MenuCaption = QStringLiteral("W&ork Station");
  stations.Commands.insert(S::Terminal, [this] { Request(R::ShowTerminal); });
  stations.Commands.insert(S::Vexa, [this] { Request(R::ShowVexaWorkStation); });
  rows << clsCommandSurface::WorkStationRows(stations);

  // Show and Hide Advanced Options send the same request with true or false and change nothing
  // here themselves. The menu changes when the owner answers through setShowAdvancedOptions.
  rows << I::Menu("mnuTools", "&Tools")
       << ask("mnuTools", "mnuToolsDataLogging", "Show &Data Logging", "Ctrl+D", R::ShowDataLogging)
              .OnToolbar("datalogging", 12)
       << ask("mnuTools", "mnuToolsDataLoggingOptions", "Data &Logging Options...", "Ctrl+F",
              R::ShowDataLoggingOptions)
              .OnToolbar("dataloggingoptions", 13)
       << I::Separator("mnuTools")
       << ask("mnuTools", "mnuToolsStripChart", "Show S&trip Chart", "Ctrl+T", R::ShowStripChart)
              .OnToolbar("stripchart", 15)
       << ask("mnuTools", "mnuToolsScatterPlot", "Show S&catter Plot", "Ctrl+K", R::ShowScatterPlot)
              .OnToolbar("scatterplot", 18)
       << ask("mnuTools", "mnuToolsPulseEdgePlot", "Show P&ulse Edge Plot", "Ctrl+U", R::ShowPulseEdgePlot)
              .OnToolbar("pulseedgeplot", 21)
       << ask("mnuTools", "mnuToolsSmithChart", "Show S&mith Chart", "Ctrl+M", R::ShowSmithChart)
              .OnToolbar("smithchart", 24)
       << ask("mnuTools", "mnuToolsScope", "Show Sco&pe", "Ctrl+P", R::ShowScope).OnToolbar("scopeshow", 27)
       << NamedSeparator("mnuTools", "mnuToolsDash2")
       << ask("mnuTools", "mnuToolsSmithChartTest", "Test Smith Chart Using &Random Data", {},
              R::SmithChartToggleTesting)
              .TickedByOwner()
       << I::Entry("mnuTools", "mnuToolsTestMORLAN129", "Cycle RF On/Off Test for MORLAN-129", {},
                   [this] { m_panel->ClickMenu(kCycleTestItem); })
              .TickedByOwner()
       << I::Separator("mnuTools")
       << ask("mnuTools", "mnuToolsOptions", "&Options", "Ctrl+O", R::ShowTerminalOptions)
              .OnToolbar("terminaloptions", 8, "Options...    Ctrl+O")
       << I::Separator("mnuTools")
       << I::Entry("mnuTools", "mnuToolsShowAdvancedOptions", "Show &Advanced Options...", "F8",
                   [this] { Request(R::ShowAdvancedOptions, true); })
       << I::Entry("mnuTools", "mnuToolsHideAdvancedOptions", "&Hide Advanced Options", "Shift+F8",
                   [this] { Request(R::ShowAdvancedOptions, false); })
       << NamedSeparator("mnuTools", "mnuToolsDash4")
       << I::Entry("mnuTools", "mnuToolsDownloadPyranceSysCtrlPpcFpga",
                   "Do&wnload Pyrance System Controller PPC and FPGA Software...", "Ctrl+Z",
                   [this] { mnuToolsDownloadPyranceSysCtrlPpcFpga_Click(); })
       << ask("mnuTools", "mnuToolsDownloadPyranceCompFpga", "Download Pyrance Compensator &FPGA Software...", {},
              R::DownloadPyranceCompensatorFpga)
       << ask("mnuTools", "mnuToolsDownloadPyranceCompDsp", "Download Pyr&ance Compensator DSP Software...", {},
              R::DownloadPyranceCompensatorDsp)
       << ask("mnuTools", "mnuToolsDownloadCaldrixCompDsp", "Download &Caldrix DSP Software...", {},
              R::DownloadCaldrixCompensatorDsp);

  // The "port" prefix must match the one given to m_ports further down, which looks up "portopen"
  // and "portclose". Positions 4, 5 and 6 lie between the separators at 3 and 7.
  rows << clsCommandSurface::PortMenu(
      {clsCommandSurface::Port::Vexa, clsCommandSurface::VexaStationPortKeys(), "port", 4, 5, 6});

  rows << I::Menu("mnuHelp", "&Help")
       << I::Entry("mnuHelp", "mnuHelpDebugLog", "Show &Debug Log", "F9",
                   [this] { m_panel->ErrorLog().PrintMessageBoxErrorLog(); })
       << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                   [this] { m_panel->ErrorLog().ClearErrorLog(); })
       << I::Separator("mnuHelp")
       << ask("mnuHelp", "mnuHelpAboutVexaUnit", "&About Tessaline", "F5", R::ShowAbout);

  // The two save buttons without a menu entry, and the separators between
  // the toolbar's nine groups.
  rows << I::Button("pulseedgeplotsaveas", 22, "Save Pulse Edge Plot As...",
                    [this] { Request(R::PulseEdgePlotSaveGraphAs); })
       << I::Button("smithchartsaveas", 25, "Save Smith Chart As...", [this] { Request(R::SmithChartSaveGraphAs); });
  // These positions must stay free of buttons. The logging group, for example, fills 10 to 13
  // between the separators at 9 and 14, so another button there means renumbering everything
  // behind it.
  for (int position : {3, 7, 9, 14, 17, 20, 23, 26}) rows << I::ToolbarSeparator(position);

  m_commands.setEvents(m_events);
  // The log is fetched through the panel at each use instead of being held as a reference, because
  // setErrorLogObj can give the panel another one later.
  m_commands.setErrorLog(QStringLiteral("frmPyranceWorkStation"), [this]() -> clsErrorLog& { return m_panel->ErrorLog(); });
  m_commands.Build(this, rows);
  // QMainWindow takes ownership of the menu bar it is given.
  setMenuBar(m_commands.MenuBar());
  addToolBar(m_commands.ToolBar());

  // The buttons' short descriptions.
  const std::pair<const char*, const char*> descriptions[] = {
      {"showterminal", "Show Terminal"},
      {"showvexaworkstation", "Show VEXA Work Station"},
      {"portopen", "Open Port"},
      {"portclose", "Close Port"},
      {"portsettings", "Port Settings..."},
      {"terminaloptions", "Options..."},
      {"startlogging", "Start Data Logging"},
      {"stoplogging", "Stop Data Logging"},
      {"datalogging", "Show Data Logging"},
      {"dataloggingoptions", "Data Logging Options..."},
      {"stripchart", "Show Strip Chart"},
      {"stripchartsaveas", "Save Strip Chart As..."},
      {"scatterplot", "Show Scatter Plot"},
      {"scatterplotsaveas", "Save Scatter Plot As..."},
      {"pulseedgeplot", "Show Pulse Edge Plot"},
      {"pulseedgeplotsaveas", "Save Pulse Edge Plot As..."},
      {"smithchart", "Show Smith Chart"},
      {"smithchartsaveas", "Save Smith Chart As..."},
      {"scopeshow", "Show Scope"},
      {"scopeopen", "Open Scope File..."},
      {"scopesaveas", "Save Scope As..."},
      {"scopesaveall", "Save All Cached Scope Files To..."},
  };
  // Some of these keys, such as "showterminal", belong to buttons that the shared row builders
  // supply. A key without a button is skipped, so a misspelt one shows up only as a missing status
  // tip.
  for (const auto& [key, text] : descriptions)
    if (QAction* b = m_commands.Button(QLatin1String(key))) b->setStatusTip(QLatin1String(text));

  // The load states.
  for (const char* name : {"mnuFileSaveStripChartGraphAs", "mnuFilePrintStripChartGraph", "mnuFileScatterPlotSaveAs",
                           "mnuFileScatterPlotPrint", "mnuFileScopeSaveAs", "mnuFileScopePrint",
                           "mnuViewPulseEdgePlotClearAllAxes", "mnuViewSmithChartClearAllChannels",
                           "mnuToolsPulseEdgePlot", "mnuToolsSmithChart", "mnuToolsHideAdvancedOptions"})
    m_commands.setEnabled(QLatin1String(name), false);
  // The save buttons of the plots wait for their windows, like their entries.
  m_commands.setButtonEnabled(QStringLiteral("pulseedgeplotsaveas"), false);
  // This button has no menu entry, so it is addressed by its toolbar key through setButtonEnabled
  // and not by a menu name.
  m_commands.setButtonEnabled(QStringLiteral("smithchartsaveas"), false);
  // Hidden at load to agree with the disabled Hide Advanced Options entry above; Show Advanced
  // Options is left enabled.
  for (const char* name : kAdvancedItems) m_commands.setVisible(QLatin1String(name), false);

  // The VEXA port's buttons are "portopen" and "portclose" here.
  m_ports.setVexaPortControls(clsPortStatusMirror::ControlsFor(QStringLiteral("mnuVexaPort"), QStringLiteral("port")));
  // The signal reports later changes only, so the direct call after it fetches the states the
  // panel already has.
  connect(m_panel, &clsPyrancePanel::MenuChanged, this, &frmPyranceWorkStation::MirrorMenus);
  MirrorMenus();
}

// Reads every mirrored state afresh instead of being told which one changed, so it may be called
// at any time after Build and repeated without effect.
void frmPyranceWorkStation::MirrorMenus() {
  // Index 5 is left out because the menu has no such item. An item added to the Control menu must
  // be added here too, or its enabled state will not follow the panel.
  for (int i : {0, 1, 2, 3, 4, 6}) {
    // The panel knows an item by one combined key, such as "mnuControl(2)", while the command
    // surface takes the name and the index apart.
    const QString key = clsCommandSurface::ArrayName(QStringLiteral("mnuControl"), i);
    m_commands.setEnabled(QStringLiteral("mnuControl"), i, m_panel->MenuEnabled(key));
  }
  // Of the Control items only number 6 carries a tick.
  m_commands.setChecked(QStringLiteral("mnuControl"), 6, m_panel->MenuChecked(QStringLiteral("mnuControl(6)")));
  // Enabled and visible are separate: the panel decides whether the test can run, while
  // setShowAdvancedOptions decides whether the entry is seen.
  m_commands.setEnabled(kCycleTestItem, m_panel->MenuEnabled(kCycleTestItem));
  m_commands.setChecked(kCycleTestItem, m_panel->MenuChecked(kCycleTestItem));
}

// ---------------------------------------------------------------- the owner's mirrors

void frmPyranceWorkStation::SetDataLoggingStatus(bool boolStartEnabled, bool boolStopEnabled,
                                                 const QString& strStatus) {
  m_commands.setEnabled(QStringLiteral("mnuFileStartDataLogging"), boolStartEnabled);
  m_commands.setEnabled(QStringLiteral("mnuFileStopDataLogging"), boolStopEnabled);
  // Bars count from 0, so 1 is the second one. The text goes through the panel and not straight to
  // the label, which keeps the registry and the window in step.
  m_panel->SetStatusPanelText(1, 3, strStatus);
}

// The entry is disabled at load and stays so until the owner passes true.
void frmPyranceWorkStation::setStripChartSaveGraphAsEnabled(bool b) {
  m_commands.setEnabled(QStringLiteral("mnuFileSaveStripChartGraphAs"), b);
}

void frmPyranceWorkStation::setStripChartPrintGraphEnabled(bool b) {
  m_commands.setEnabled(QStringLiteral("mnuFilePrintStripChartGraph"), b);
}

void frmPyranceWorkStation::setScatterPlotSaveAsEnabled(bool b) {
  m_commands.setEnabled(QStringLiteral("mnuFileScatterPlotSaveAs"), b);
}

void frmPyranceWorkStation::setScatterPlotPrintEnabled(bool b) {
  m_commands.setEnabled(QStringLiteral("mnuFileScatterPlotPrint"), b);
}

// Also sets the save button, so an owner that wants it in a different state must call
// setPulseEdgePlotSaveGraphAsEnabled after this one. The Show button needs no call of its own,
// since it belongs to the Tools row.
void frmPyranceWorkStation::setPulseEdgePlotEnabled(bool b) {
  m_commands.setEnabled(QStringLiteral("mnuToolsPulseEdgePlot"), b);
  m_commands.setEnabled(QStringLiteral("mnuViewPulseEdgePlotClearAllAxes"), b);
  setPulseEdgePlotSaveGraphAsEnabled(b);
  setPulseEdgePlotPrintGraphEnabled(b);
}

void frmPyranceWorkStation::setPulseEdgePlotSaveGraphAsEnabled(bool b) {
  m_commands.setButtonEnabled(QStringLiteral("pulseedgeplotsaveas"), b);
}

// Works like setPulseEdgePlotEnabled: the save button follows, and a differing state for it has to
// be set afterwards.
void frmPyranceWorkStation::setSmithChartEnabled(bool b) {
  m_commands.setEnabled(QStringLiteral("mnuToolsSmithChart"), b);
  m_commands.setEnabled(QStringLiteral("mnuViewSmithChartClearAllChannels"), b);
  setSmithChartSaveGraphAsEnabled(b);
}

void frmPyranceWorkStation::setSmithChartSaveGraphAsEnabled(bool b) {
  m_commands.setButtonEnabled(QStringLiteral("smithchartsaveas"), b);
}

// Unlike saving and printing a scope, opening a scope file is not disabled at load.
void frmPyranceWorkStation::setScopeOpenEnabled(bool b) { m_commands.setEnabled(QStringLiteral("mnuFileScopeOpen"), b); }

// Covers "Save Scope As" only; "Save All Cached Scope Files To" is a separate entry that this
// leaves alone.
void frmPyranceWorkStation::setScopeSaveAsEnabled(bool b) {
  m_commands.setEnabled(QStringLiteral("mnuFileScopeSaveAs"), b);
}

void frmPyranceWorkStation::setScopePrintEnabled(bool b) { m_commands.setEnabled(QStringLiteral("mnuFileScopePrint"), b); }

// The click on the entry only sends SmithChartToggleTesting; the tick moves when the owner reports
// the new state here.
void frmPyranceWorkStation::setSmithChartTestChecked(bool b) {
  m_commands.setChecked(QStringLiteral("mnuToolsSmithChartTest"), b);
}

// Applies the state without raising a request, so the owner can call it from its handler without
// starting a loop. With true, frame 6 and the advanced entries appear, Show is disabled and Hide
// enabled; false reverses all of it.
void frmPyranceWorkStation::setShowAdvancedOptions(bool boolShowAdvanced) {
  // The frame is switched in the panel's registry, which its widget mirrors, and not on the widget
  // directly.
  m_panel->Controls().SetVisible(m_panel->Id(QStringLiteral("fmeFrame"), 6), boolShowAdvanced);
  m_commands.setEnabled(QStringLiteral("mnuToolsShowAdvancedOptions"), !boolShowAdvanced);
  m_commands.setEnabled(QStringLiteral("mnuToolsHideAdvancedOptions"), boolShowAdvanced);
  for (const char* name : kAdvancedItems) m_commands.setVisible(QLatin1String(name), boolShowAdvanced);
}

// ---------------------------------------------------------------- system-controller download

void frmPyranceWorkStation::mnuToolsDownloadPyranceSysCtrlPpcFpga_Click() {
  // The owner closes the VEXA port before the download object exists.
  m_events->Raise(ChildWindowEvent::ClosePort);
  // Declared outside the try block so that the download object still exists while a failure is
  // shown and logged.
  std::unique_ptr<IPyranceSystemControllerDownload> download;
  try {
    // A missing factory is thrown as a failure so that it ends in the same box and log entry as a
    // failed download. The last line of the box then reads "0: No system controller download
    // available".
    if (!m_downloadFactory) throw PyranceDownloadFailure(0, QStringLiteral("No system controller download available"));
    download = m_downloadFactory();
    if (!download) throw PyranceDownloadFailure(0, QStringLiteral("The system controller download could not be created"));
    // Set before the download starts, so that its entries go to the same log the failure box
    // refers the user to.
    download->setErrorLogObj(m_panel->ErrorLogShared());
    // Runs the whole download before returning. A normal return shows no box here.
    download->SoftwareDownload();
  } catch (const std::exception& e) {
    // The handler catches every std::exception, but only a PyranceDownloadFailure has a number.
    // For other types the pointer cast gives null and the box shows 0.
    const auto* numbered = dynamic_cast<const PyranceDownloadFailure*>(&e);
    const QString description = QString::fromStdString(e.what());
    const QString crlf = QStringLiteral("\r\n");
    modDialogs::Service().MessageBox(
        this, IDialogService::Icon::Warning,
        modProgram::BoxTitle(QStringLiteral("Error Downloading Sys Ctrl Software")),
        QStringLiteral("There was an error downloading the system controller software.  The download will exit "
                       "unsuccessfully.  Please check the debug log for details.") +
            crlf + crlf + QString::number(numbered ? numbered->Number : 0) + QStringLiteral(": ") + description);
    // The log gets the description under this handler's name; the number appears only in the box.
    m_panel->LogError(QStringLiteral("mnuToolsDownloadPyranceSysCtrlPpcFpga_Click"), description);
  }
  download.reset();
}
