#pragma once
// What the VEXA work station uses of each of its seven child windows (the
// Pyrance work station, strip chart, scatter plot, pulse-edge plot, Smith
// chart, scope and data logging): its settings section and log, load and
// unload, caption, the menus and toolbar buttons an owner hides, and its
// top-level window, whose position and visibility the station sets. The
// child raises Activated, Closing and its other requests through Events(),
// and its chart and logging notices through Notices().
//
// A child only hides when the user closes it; it lives from the station's
// load to its unload.
#include "common/clsErrorLog.h"

#include <QString>

class QWidget;
class clsChildWindowEvents;
class clsChildWindowNotices;
class frmDualPortSettings;

// The children's own commands that the station's menus, toolbar and relays
// run (RunCommand) or mirror (CommandEnabled). A child runs only those it
// has; the others do nothing and read as disabled.
enum class VexaChildCommand {
  SaveGraphAs,       // strip chart, scatter, pulse-edge plot, Smith chart
  PrintGraph,        // the same four
  ClearAllAxes,      // strip chart, scatter and pulse-edge plots
  ClearAllChannels,  // Smith chart
  SetTimeScrollingAutoFit,  // strip chart View menu
  SetTimeScrolling,
  TimeAxisFixed,            // the Fixed time-axis option, as its selection
  TimeAxisScrolling,        // the Scrolling option
  ScopeOpen,         // scope File menu
  ScopeSaveAs,
  ScopeSaveAll,
  ScopePrint,
  StartLogging,      // data logging buttons cmdStartLogging, cmdStopLogging,
  StopLogging,       // cmdOptions (the options dialog, modal)
  LoggingOptions,
};

class IVexaChildWindow {
 public:
  virtual ~IVexaChildWindow() = default;

  virtual QWidget* Window() = 0;
  virtual clsChildWindowEvents* Events() = 0;
  // The settings section its load and unload use; set before Load. The
  // Pyrance work station keeps its own section and ignores it.
  virtual void setWinRegistrySection(const QString& strWinRegSection) = 0;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;
  virtual void setCaption(const QString& strCaption) = 0;
  // Owner-hidden controls: a menu by its name ("mnuTerminalPort"), a
  // toolbar button by its position from 1. An unknown one is ignored.
  virtual void setMenuVisible(const QString& strMenuName, bool boolVisible) = 0;
  virtual void setToolbarButtonVisible(int intButtonIndex, bool boolVisible) = 0;

  // Its chart and logging notices; null for a child that has none.
  virtual clsChildWindowNotices* Notices() { return nullptr; }
  // Runs the command as the child's own menu item or button would (a
  // dialog it opens is modal: this returns when it has closed).
  virtual void RunCommand(VexaChildCommand /*c*/) {}
  // Whether the child offers the command now (its item or button enabled).
  virtual bool CommandEnabled(VexaChildCommand /*c*/) const { return false; }
  // Mirrors the VEXA port in its VEXA Port menus and toolbar and sets its
  // caption from the port status and strWindowCaption, its name.
  virtual void SetVexaPortStatus(const frmDualPortSettings& /*frmPortSettings*/,
                                 const QString& /*strWindowCaption*/) {}
  // Back to its last non-minimised state, with the focus.
  virtual void Restore() {}
  // The data logger's state as text (its ToString); empty for the others.
  virtual QString StatusText() const { return {}; }
};
