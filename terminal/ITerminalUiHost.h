#pragma once
// What the window's panes, bars and view commands (clsTerminalUi) use of the
// terminal window: the window they are built into, its debug log, engine,
// neighbours and channels, its menu items by name, and the port, tools and
// work-station commands they run. The window's own events reach them from
// the window (it connects them), not through this interface.
#include "common/clsErrorLog.h"

class IIOChannel;
class IRecipeBuilder;
class ITerminalOptionsDialog;
class QAction;
class QString;
class QWidget;
class clsScreenEngine;
class frmDualPortSettings;

class ITerminalUiHost {
 public:
  virtual ~ITerminalUiHost() = default;

  // The top-level terminal window: parent of the parts, its caption and focus.
  virtual QWidget* TerminalWindow() = 0;
  virtual const ErrorLogPtr& ErrorLogObj() = 0;
  virtual clsScreenEngine* ScreenEngine() const = 0;
  virtual ITerminalOptionsDialog* Options() const = 0;
  virtual frmDualPortSettings* PortSettings() const = 0;
  virtual IRecipeBuilder* RecipeBuilder() const = 0;
  virtual IIOChannel* TerminalIOChannel() const = 0;
  virtual IIOChannel* VexaIOChannel() const = 0;
  virtual int MacroButtonCount() const = 0;
  virtual QAction* Action(const QString& strObjectName) const = 0;
  // The window a dialog of the hub stands over: the one the user asked
  // from (a work station's prompt is that station's), else the terminal.
  virtual QWidget* DialogOwner() const = 0;

  // Port commands (p = 0 terminal, 1 VEXA).
  virtual void PortOpenCommand(int p) = 0;
  virtual void PortCloseCommand(int p) = 0;
  virtual void PortTypeCommand(int p, int ptPortType) = 0;
  virtual void PortCycleTypeCommand(int p) = 0;
  virtual void PortSettingsCommand(int p) = 0;
  // Tools and Work Station menu commands.
  virtual void mnuToolsOptions_Click() = 0;
  virtual void mnuToolsResetTimerTick_Click() = 0;
  virtual void mnuWorkStationArvelle_Click() = 0;
  virtual void mnuWorkStationPyrance_Click() = 0;
  virtual void mnuWorkStationVexa_Click() = 0;
  virtual void mnuWorkStationZephrel_Click() = 0;
};
