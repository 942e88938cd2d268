#pragma once
// What the control panel and the put-command panel use of the station that
// shows them: the unit's objects, the "Interface Has Control" lamp and its
// label, the Pyrance station that mirrors each value sent, the panel's
// colour and the layout that follows the rows shown.
#include "common/clsErrorLog.h"

#include <functional>
#include <memory>
#include <source_location>

class QLabel;
class QWidget;
class IVexaPyranceWindow;
class clsVexaCommandTable;
class clsVexaConnection;
class clsVexaHost;
class clsVexaParser;

class IVexaPutPanelSite {
 public:
  virtual ~IVexaPutPanelSite() = default;
  // The window the panel's boxes belong to.
  virtual QWidget* PanelWindow() = 0;
  virtual clsErrorLog& PanelLog() = 0;
  // Runs one step; a failure is logged with the caller's place and skipped.
  virtual bool PanelStep(const std::function<void()>& step, const std::source_location& where) = 0;
  virtual clsVexaParser* PanelParser() const = 0;
  virtual clsVexaHost* PanelHost() const = 0;
  virtual std::shared_ptr<clsVexaCommandTable> PanelCommandTable() const = 0;
  // From the load to the unload, else null.
  virtual clsVexaConnection* PanelConnection() const = 0;
  virtual IVexaPyranceWindow* PanelPyrance() const = 0;
  // The "Interface Has Control" lamp is green.
  virtual bool InterfaceHasControl() const = 0;
  virtual QLabel* HasControlLabel() const = 0;
  virtual void SetPanelBackColor(quint32 lngColor) = 0;
  // The Control menu's tick of Auto Enable.
  virtual void SetAutoInterfaceEnableTick(bool boolChecked) = 0;
  // The page width in twips the editors may fill (the scroll bar left out).
  virtual double EditorPageWidth() const = 0;
  // The rows shown changed: the frames follow them, the view scrolls once
  // they need it.
  virtual void ControlRowsChanged() = 0;
};
