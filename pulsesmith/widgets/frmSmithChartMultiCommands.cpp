// The Smith chart window's menus, toolbar, port mirrors and Help commands.
#include "commands/clsCommandSurface.h"
#include "common/about/frmAbout.h"
#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "io/modPortMenus.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"

#include <QAction>
#include <QToolBar>

// Every toolbar button has a fixed 1-based position, and the numbers given here fill 1 to 21
// without a gap. The owners' hide lists in modSmithChartOwners name these same positions, so
// moving a button here means changing those lists too.
void frmSmithChartMulti::BuildCommands() {
  using I = clsCommandSurface::Item;
  // The Smith chart's own port-button keys: one pair serves the VEXA port.
  clsPortStatusMirror::PortControls vexa = clsPortStatusMirror::VexaPortControls();
  vexa.OpenButton = QStringLiteral("portopen");
  vexa.CloseButton = QStringLiteral("portclose");
  m_ports.setVexaPortControls(vexa);
  clsPortStatusMirror::PortControls terminal = clsPortStatusMirror::TerminalPortControls();
  // The terminal port has no button on this toolbar: its PortMenu row below passes no button
  // positions, so the mirror gets empty keys for it.
  terminal.OpenButton.clear();
  terminal.CloseButton.clear();
  m_ports.setTerminalPortControls(terminal);

  QList<I> rows = clsCommandSurface::GraphFileRows(QStringLiteral("Smith Chart"), 13,
                                                   [this] { mnuFileSaveGraphAs_Click(); },
                                                   [this] { mnuFilePrintGraph_Click(); },
                                                   [this] { mnuFileClose_Click(); });
  rows << clsCommandSurface::EditRows(true)
       << clsCommandSurface::ViewOptionsRows([this](bool show) { ShowOptions(show); }, 20, 21);
  rows << QList<I>{
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewReplay", "Replay", "F3", [this] { mnuViewReplay_Click(); })
          .OnToolbar("replaystart", 15, "Replay    F3"),
      I::Entry("mnuView", "mnuViewReplayStop", "Stop Replay", "Shift+F3", [this] { mnuViewReplayStop_Click(); })
          .OnToolbar("replaystop", 16, "Replay Stop    Shift+F3"),
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewClearAllChannels", "&Clear All Channels", "F4",
               [this] { mnuViewClearAllChannels_Click(); })
          .OnToolbar("clearallchannels", 18, "Clear All Channels    F4"),
  };
  using S = clsCommandSurface::Station;
  // The four stations take buttons 1 to 4 in the order listed, which makes the Zephrel station
  // button 4, the one that VexaStation hides.
  rows << clsCommandSurface::WorkStationRows({{S::Terminal, S::Pyrance, S::Vexa, S::Zephrel}, 1})
       << I::ToolbarSeparator(5);
  using P = clsCommandSurface::Port;
  rows << clsCommandSurface::PortMenu({P::Terminal, clsCommandSurface::TerminalPortKeys()})
       << clsCommandSurface::PortMenu({P::Vexa, clsCommandSurface::VexaPortKeys(), "port", 6, 7, 8})
       << I::ToolbarSeparator(9) << clsCommandSurface::PortMenu({P::Zephrel, {}, "zephrelport", 10, 11})
       << I::ToolbarSeparator(12) << I::ToolbarSeparator(14) << I::ToolbarSeparator(17) << I::ToolbarSeparator(19)
       << I::Menu("mnuHelp", "&Help")
       << I::Entry("mnuHelp", "mnuHelpShowDebugLog", "Show &Debug Log", "F9", [this] { mnuHelpShowDebugLog_Click(); })
       << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                   [this] { mnuHelpClearDebugLog_Click(); })
       << I::Separator("mnuHelp")
       << I::Entry("mnuHelp", "mnuHelpAbout", "&About Tessaline", {}, [this] { mnuHelpAbout_Click(); });
  // The log goes in as a function, so the choice between the owner's log and the private one is
  // made when it is called and not while the menus are built.
  m_commands.setErrorLog(QStringLiteral("frmSmithChartMulti"), [this]() -> clsErrorLog& { return DebugLog(); });
  m_commands.Build(this, rows);
  setMenuBar(m_commands.MenuBar());
  tbrToolbar = m_commands.ToolBar();
  // The toolbar becomes a plain child of the client area instead of a docked one. Qt hides a
  // widget when its parent changes, so the show() below is needed.
  tbrToolbar->setParent(m_client);
  tbrToolbar->move(0, 0);
  tbrToolbar->show();
  // Disabled at the start, each until it can act: Save until a channel
  // holds a point, Stop Replay until a replay runs, Show Options while the
  // panel shows.
  for (const char* name : {"mnuFileSaveGraphAs", "mnuViewReplayStop", "mnuViewShowOptions"})
    m_commands.setEnabled(QString::fromLatin1(name), false);
  // Both calls look up menu items by array name, so they have to come after Build, which creates
  // them.
  modPortMenus::SetBaudRateMenuTags(m_commands.ArrayItems(QStringLiteral("mnuTerminalPortBaudRateValue"), 12));
  modPortMenus::SetBaudRateMenuTags(m_commands.ArrayItems(QStringLiteral("mnuVexaPortBaudRateValue"), 12));
}

// The owner's log wins whenever one is set. Otherwise a private log is made on first use and kept
// by the window, so callers always get a valid reference; entries already in the private log are
// not carried over.
clsErrorLog& frmSmithChartMulti::DebugLog() {
  if (m_errorLog) return *m_errorLog;
  if (!m_privateLog) m_privateLog = std::make_unique<clsErrorLog>();
  return *m_privateLog;
}

void frmSmithChartMulti::mnuHelpShowDebugLog_Click() { DebugLog().PrintMessageBoxErrorLog(); }

void frmSmithChartMulti::mnuHelpClearDebugLog_Click() { DebugLog().ClearErrorLog(); }

void frmSmithChartMulti::mnuHelpAbout_Click() {
  // exec() runs the box modally and returns when it is closed, so a local object is enough.
  frmAbout about;
  about.exec();
}
