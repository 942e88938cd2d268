// The Smith chart window's menus, toolbar, port mirrors and Help commands.
#include "charts/widgets/clsCommandSurface.h"
#include "common/about/frmAbout.h"
#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "io/modPortMenus.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"

#include <QAction>
#include <QToolBar>

void frmSmithChartMulti::BuildCommands() {
  using I = clsCommandSurface::Item;
  using E = ChildWindowEvent;
  // The Smith chart's own port-button keys: one pair serves the VEXA port.
  clsPortStatusMirror::PortControls vexa = clsPortStatusMirror::VexaPortControls();
  vexa.OpenButton = QStringLiteral("portopen");
  vexa.CloseButton = QStringLiteral("portclose");
  m_ports.setVexaPortControls(vexa);
  clsPortStatusMirror::PortControls terminal = clsPortStatusMirror::TerminalPortControls();
  terminal.OpenButton.clear();
  terminal.CloseButton.clear();
  m_ports.setTerminalPortControls(terminal);

  QList<I> rows{
      I::Menu("mnuFile", "&File"),
      I::Entry("mnuFile", "mnuFileSaveGraphAs", "&Save Smith Chart As...", "Ctrl+H",
               [this] { mnuFileSaveGraphAs_Click(); })
          .OnToolbar("savegraphas", 13, "Save Smith Chart As...    Ctrl+H"),
      I::Entry("mnuFile", "mnuFilePrintGraph", "&Print Smith Chart...", "Ctrl+P",
               [this] { mnuFilePrintGraph_Click(); }),
      I::Separator("mnuFile"),
      I::Entry("mnuFile", "mnuFileClose", "&Close", {}, [this] { mnuFileClose_Click(); }),
      I::Menu("mnuEdit", "&Edit"),
      I::Entry("mnuEdit", "mnuEditCut", "C&ut", "Ctrl+X", [] { modMain::CutActiveControl(); }),
      I::Entry("mnuEdit", "mnuEditCopy", "&Copy", "Ctrl+C", [] { modMain::CopyActiveControl(); }),
      I::Entry("mnuEdit", "mnuEditPaste", "&Paste", "Ctrl+V", [] { modMain::PasteActiveControl(); }),
      I::Entry("mnuEdit", "mnuEditSelectAll", "Select &All", "Ctrl+A", [] { modMain::SelectAllActiveControl(); }),
      I::Menu("mnuView", "&View"),
      I::Entry("mnuView", "mnuViewShowOptions", "&Show Options", "F8", [this] { ShowOptions(true); })
          .OnToolbar("optionsshow", 20, "Show Options    F8"),
      I::Entry("mnuView", "mnuViewHideOptions", "&Hide Options", "Shift+F8", [this] { ShowOptions(false); })
          .OnToolbar("optionshide", 21, "Hide Options    Shift+F8"),
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewReplay", "Replay", "F3", [this] { mnuViewReplay_Click(); })
          .OnToolbar("replaystart", 15, "Replay    F3"),
      I::Entry("mnuView", "mnuViewReplayStop", "Stop Replay", "Shift+F3", [this] { mnuViewReplayStop_Click(); })
          .OnToolbar("replaystop", 16, "Replay Stop    Shift+F3"),
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewClearAllChannels", "&Clear All Channels", "F4",
               [this] { mnuViewClearAllChannels_Click(); })
          .OnToolbar("clearallchannels", 18, "Clear All Channels    F4"),
      I::Menu("mnuWorkStation", "&Work Station"),
      I::Raise("mnuWorkStation", "mnuWorkStationTerminal", "Show &Terminal", "Ctrl+J", E::ShowTerminal)
          .OnToolbar("showterminal", 1, "Show Terminal    Ctrl+J"),
      I::Raise("mnuWorkStation", "mnuWorkStationPyrance", "Show &RF Work Station", "Ctrl+W", E::ShowPyranceWorkStation)
          .OnToolbar("showpyranceworkstation", 2, "Show RF Work Station    Ctrl+W"),
      I::Raise("mnuWorkStation", "mnuWorkStationVexa", "Show &VEXA Work Station", "Ctrl+G", E::ShowVexaWorkStation)
          .OnToolbar("showvexaworkstation", 3, "Show VEXA Work Station    Ctrl+G"),
      I::Raise("mnuWorkStation", "mnuWorkStationZephrel", "Show &Zephrel Work Station", "Ctrl+U",
               E::ShowZephrelWorkStation)
          .OnToolbar("showzephrelworkstation", 4, "Show Zephrel Work Station    Ctrl+U"),
      I::ToolbarSeparator(5),
      I::Menu("mnuTerminalPort", "Te&rminal Port"),
      I::Raise("mnuTerminalPort", "mnuTerminalPortOpen", "&Open Port", "F5", E::OpenPort),
      I::Raise("mnuTerminalPort", "mnuTerminalPortClose", "C&lose Port", "Shift+F5", E::ClosePort),
      I::Separator("mnuTerminalPort"),
  };
  rows << clsCommandSurface::PortSubmenus("mnuTerminalPort", "mnuTerminalPort", 0, "F12", "Ctrl+");
  rows << I::Raise("mnuTerminalPort", "mnuTerminalPortSettings", "Port &Settings...", "F6", E::ShowPortSettings)
       << I::Menu("mnuVexaPort", "&VEXA Port")
       << I::Raise("mnuVexaPort", "mnuVexaPortOpen", "&Open Port", "F7", E::OpenPort)
              .OnToolbar("portopen", 6, "Open VEXA Port    F7")
       << I::Raise("mnuVexaPort", "mnuVexaPortClose", "C&lose Port", "Shift+F7", E::ClosePort)
              .OnToolbar("portclose", 7, "Close VEXA Port    Shift+F7")
       << I::Separator("mnuVexaPort");
  rows << clsCommandSurface::PortSubmenus("mnuVexaPort", "mnuVexaPort", 1, "Shift+F12", "Ctrl+Shift+");
  // The button's tooltip names the menu's own shortcut, Shift+F6.
  rows << I::Raise("mnuVexaPort", "mnuVexaPortSettings", "Port &Settings...", "Shift+F6", E::ShowPortSettings)
              .OnToolbar("portsettings", 8, "VEXA Port Settings...    Shift+F6")
       << I::ToolbarSeparator(9) << I::Menu("mnuZephrelPort", "&Zephrel Port")
       << I::Raise("mnuZephrelPort", "mnuZephrelPortOpen", "&Open Port", {}, E::OpenPort)
              .OnToolbar("zephrelportopen", 10, "Open Zephrel Port")
       << I::Raise("mnuZephrelPort", "mnuZephrelPortClose", "C&lose Port", {}, E::ClosePort)
              .OnToolbar("zephrelportclose", 11, "Close Zephrel Port")
       << I::ToolbarSeparator(12) << I::ToolbarSeparator(14) << I::ToolbarSeparator(17) << I::ToolbarSeparator(19)
       << I::Menu("mnuHelp", "&Help")
       << I::Entry("mnuHelp", "mnuHelpShowDebugLog", "Show &Debug Log", "F9", [this] { mnuHelpShowDebugLog_Click(); })
       << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                   [this] { mnuHelpClearDebugLog_Click(); })
       << I::Separator("mnuHelp")
       << I::Entry("mnuHelp", "mnuHelpAbout", "&About Tessaline", {}, [this] { mnuHelpAbout_Click(); });
  m_commands.setErrorLog(QStringLiteral("frmSmithChartMulti"), [this]() -> clsErrorLog& { return DebugLog(); });
  m_commands.Build(this, rows);
  setMenuBar(m_commands.MenuBar());
  tbrToolbar = m_commands.ToolBar();
  tbrToolbar->setParent(m_client);
  tbrToolbar->move(0, 0);
  tbrToolbar->show();
  // Disabled in the design: Save until a channel holds a point, Stop Replay
  // until a replay runs, Show Options while the panel shows.
  for (const char* name : {"mnuFileSaveGraphAs", "mnuViewReplayStop", "mnuViewShowOptions"})
    m_commands.setEnabled(QString::fromLatin1(name), false);
  modPortMenus::SetBaudRateMenuTags(m_commands.ArrayItems(QStringLiteral("mnuTerminalPortBaudRateValue"), 12));
  modPortMenus::SetBaudRateMenuTags(m_commands.ArrayItems(QStringLiteral("mnuVexaPortBaudRateValue"), 12));
}

clsErrorLog& frmSmithChartMulti::DebugLog() {
  if (m_errorLog) return *m_errorLog;
  if (!m_privateLog) m_privateLog = std::make_unique<clsErrorLog>();
  return *m_privateLog;
}

void frmSmithChartMulti::mnuHelpShowDebugLog_Click() { DebugLog().PrintMessageBoxErrorLog(); }

void frmSmithChartMulti::mnuHelpClearDebugLog_Click() { DebugLog().ClearErrorLog(); }

void frmSmithChartMulti::mnuHelpAbout_Click() {
  frmAbout about;
  about.exec();
}
