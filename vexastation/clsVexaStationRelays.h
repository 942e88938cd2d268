#pragma once
// The VEXA work station's handling of its seven children's events, as
// tables: the requests each child raises (re-raised to the terminal, or
// run as the station's own commands), the availability of the children's
// Save, Open and Print commands mirrored into the station's menus, toolbar
// and the Pyrance station, what a child's Closing switches off, the list
// files the children's choices are written to, the logging state, and the
// Pyrance station's menu requests and puts.
#include "common/clsErrorLog.h"
#include "vexachildren/IVexaPyranceWindow.h"

#include <functional>

class IVexaWorkStation;
class clsChildWindowEvents;
class clsCommandSurface;
class clsPanelStatusBar;
class clsVexaListModel;
class clsVexaPutPanel;
class clsVexaStationChildSet;
class clsVexaStationSite;

class clsVexaStationRelays {
 public:
  // What the relays use of the station: its signals (and the context of
  // the connections), children, command table and own requests, the list
  // model, the engine site, the put panel and the status bar.
  struct Station {
    IVexaWorkStation& WorkStation;
    clsVexaStationChildSet& Children;
    clsCommandSurface& Commands;
    clsChildWindowEvents& Events;
    clsVexaListModel& ListModel;
    clsVexaStationSite& Site;
    clsVexaPutPanel& Panel;
    clsPanelStatusBar* StatusBar;
    clsErrorLogRef& Log;
    std::function<bool()> StationVisible;
  };
  explicit clsVexaStationRelays(Station station) : m_s(std::move(station)) {}

  // The Pyrance station's requests and puts, before it loads.
  void WirePyranceHandlers();
  // Child intIndex's events and notices, once it has loaded.
  void WireChildRelays(int intIndex);
  // The state of one print item's copies after a Show command.
  void CopyPrintState(int intIndex);

 private:
  bool Step(const std::function<void()>& step, const std::source_location& where = std::source_location::current());
  void DisablePrintItems(int intIndex);
  void frmPyrance_Closing();
  void frmPyrance_Request(PyranceRequest r, bool boolShowAdvanced);
  void frmPyrance_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData, bool boolSaveLastSent);
  void frmStrip_YAxisActivated(int intYAxisIndex, int intListIndex);
  void frmStrip_YAxisDeactivated(int intListIndex);
  void frmLogging_LoggingStateChanged();

  Station m_s;
};
