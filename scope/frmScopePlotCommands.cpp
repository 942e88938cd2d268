// The scope window's command surface: the menus, their shortcuts and the
// toolbar as one table, and the handlers the table runs that are not the
// File commands or the relays to the owner.
#include "commands/clsCommandSurface.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "commands/clsPortStatusMirror.h"
#include "common/about/frmAbout.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "scope/frmScopePlot.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QToolBar>

namespace {
using I = clsCommandSurface::Item;
using E = ChildWindowEvent;

const QString OpenItem = QStringLiteral("mnuFileScopeOpen");
const QString SaveAsItem = QStringLiteral("mnuFileScopeSaveAs");
const QString ShowOptionsItem = QStringLiteral("mnuViewShowOptions");
const QString HideOptionsItem = QStringLiteral("mnuViewHideOptions");
}  // namespace

void frmScopePlot::BuildCommands() {
  QList<I> t{
      I::Menu("mnuFile", "&File"),
      I::Entry("mnuFile", OpenItem, "&Open Scope File...", "Ctrl+O", [this] { mnuFileScopeOpen_Click(); })
          .OnToolbar("opengraph", 9),
      I::Entry("mnuFile", SaveAsItem, "S&ave Scope As...", "Ctrl+S", [this] { mnuFileScopeSaveAs_Click(); })
          .OnToolbar("savegraphas", 10),
      I::Entry("mnuFile", "mnuFileScopeSaveAll", "&Save All Cached Scope Files To...", "Ctrl+H",
               [this] { mnuFileScopeSaveAll_Click(); })
          .OnToolbar("saveallfiles", 11),
      I::Entry("mnuFile", "mnuFileScopePrint", "&Print Scope...", "Ctrl+P", [this] { mnuFileScopePrint_Click(); }),
      I::Separator("mnuFile"),
      I::Entry("mnuFile", "mnuFileClose", "&Close", {}, [this] { mnuFileClose_Click(); }),
      I::Menu("mnuEdit", "&Edit"),
      I::Entry("mnuEdit", "mnuEditCopy", "&Copy", "Ctrl+C", [this] { mnuEditCopy_Click(); }),
      I::Entry("mnuEdit", "mnuEditPaste", "&Paste", "Ctrl+V", [this] { mnuEditPaste_Click(); }),
      I::Menu("mnuView", "&View"),
      I::Entry("mnuView", ShowOptionsItem, "&Show Options", "F8", [this] { mnuViewShowOptions_Click(); })
          .OnToolbar("optionsshow", 13),
      I::Entry("mnuView", HideOptionsItem, "&Hide Options", "Shift+F8", [this] { mnuViewHideOptions_Click(); })
          .OnToolbar("optionshide", 14),
  };
  using S = clsCommandSurface::Station;
  t << clsCommandSurface::WorkStationRows({{S::Terminal, S::Pyrance, S::Vexa}, 1}) << I::ToolbarSeparator(4);
  // The chart windows' VEXA keys, but Port Settings on F6.
  clsCommandSurface::PortKeys keys = clsCommandSurface::VexaPortKeys();
  keys.Settings = QStringLiteral("F6");
  t << clsCommandSurface::PortMenu({clsCommandSurface::Port::Vexa, keys, "vexaport", 5, 6, 7})
    << I::ToolbarSeparator(8) << I::ToolbarSeparator(12);
  t << I::Menu("mnuHelp", "&Help")
    << I::Entry("mnuHelp", "mnuHelpShowDebugLog", "Show &Debug Log", "F9", [this] { mnuHelpShowDebugLog_Click(); })
    << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                [this] { mnuHelpClearDebugLog_Click(); })
    << I::Separator("mnuHelp")
    << I::Entry("mnuHelp", "mnuHelpAbout", "&About " + modProgram::ProgramTitle, {}, [this] { mnuHelpAbout_Click(); });

  m_commands = new clsCommandSurface(this);
  m_commands->setEvents(&m_events);
  m_commands->setErrorLog(QStringLiteral("frmScope"), [this]() -> clsErrorLog& { return m_log.Get(); });
  m_commands->Build(this, t);
  // The toolbar is the client area's top strip and keeps the desktop's
  // colours whatever the background scheme.
  QToolBar* bar = m_commands->ToolBar();
  bar->setParent(picClient);
  bar->setAutoFillBackground(true);
  modLook::UseSystemColours(bar);
  bar->show();
  tbrToolbar = bar;
  modLook::UseSystemColours(m_commands->MenuBar());
  // As created: Save As and Show Options disabled.
  m_commands->setEnabled(SaveAsItem, false);
  m_commands->setEnabled(ShowOptionsItem, false);
  m_portStatus = std::make_unique<clsPortStatusMirror>(m_commands, this);
}

void frmScopePlot::tbrToolbar_ButtonClick(const QString& strKey) { m_commands->ButtonClick(strKey); }

bool frmScopePlot::OptionsShown() const { return m_commands->isEnabled(HideOptionsItem); }
bool frmScopePlot::OpenFileEnabled() const { return m_commands->isEnabled(OpenItem); }
bool frmScopePlot::SaveGraphAsEnabled() const { return m_commands->isEnabled(SaveAsItem); }

void frmScopePlot::ShowOptions(bool boolShowOptions) {
  fmeOptions->setVisible(boolShowOptions);
  picSmithChart->setVisible(boolShowOptions);
  // The command that would change nothing is disabled.
  m_commands->setEnabled(ShowOptionsItem, !boolShowOptions);
  m_commands->setEnabled(HideOptionsItem, boolShowOptions);
  Form_Resize();
}

// Each sets the item with its button, then tells the owner, which reads the
// item back; the notice comes even when nothing changed.
void frmScopePlot::SetOpenFileEnabled(bool boolEnabled) {
  m_commands->setEnabled(OpenItem, boolEnabled);
  emit OpenFileEnabledChange();
}

void frmScopePlot::SetSaveGraphAsEnabled(bool boolEnabled) {
  m_commands->setEnabled(SaveAsItem, boolEnabled);
  emit SaveGraphAsEnabledChange();
}

void frmScopePlot::mnuEditCopy_Click() { modMain::CopyActiveControl(); }
void frmScopePlot::mnuEditPaste_Click() { modMain::PasteActiveControl(); }
void frmScopePlot::mnuHelpShowDebugLog_Click() { m_log.Get().PrintMessageBoxErrorLog(); }
void frmScopePlot::mnuHelpClearDebugLog_Click() { m_log.Get().ClearErrorLog(); }

void frmScopePlot::mnuHelpAbout_Click() {
  frmAbout about;
  about.exec();
}
