#pragma once
// The Pyrance work station as the VEXA work station drives it: besides
// what every child offers, the connection status, the second status bar's
// two unit panels, Disconnect, put feedback and the binding of its
// controls to the unit's commands (AddItems).
#include "protocols/Variant.h"
#include "vexastation/IVexaChildWindow.h"

class clsVexaParser;
struct clsVexaListModel;

class IVexaPyranceWindow : public IVexaChildWindow {
 public:
  // Panel 2 of its first status bar.
  virtual void SetConnectionStatus(const QString& strConnectionStatus) = 0;
  // Its second status bar (sbrStatus index 1): panel 1 the unit serial
  // number text, panel 2 the unit software text.
  virtual void setUnitStatusPanel(int intPanel, const QString& strText) = 0;
  virtual void Disconnect() = 0;
  virtual void PutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) = 0;
  // Binds its controls by description and appends its items not yet in get
  // list intGetListIndex to the list model.
  virtual void AddItems(clsVexaParser* objVexaParser, int intGetListIndex, clsVexaListModel& objListModel,
                        bool boolPulsingCapable, bool boolArcDetectionCapable, bool boolMatchCapable,
                        int intFrequencyTuningAlgorithm) = 0;
  // Shows the value in its entry boxes bound to that put index, converted
  // to their units, sending nothing; an index below 0 does nothing.
  virtual void ControlTextDefault(int /*intCommandIndex*/, const Variant& /*vntData*/) {}
  // Ticks or clears its "Auto" box and Control menu item without raising
  // its own AutoInterfaceEnableClick.
  virtual void setAutoInterfaceEnable(bool /*boolAutoEnable*/) {}
  // Replaces the text of its status box intIndex (4 faults, 5 warnings).
  virtual void setStatusText(int /*intIndex*/, const QString& /*strText*/) {}
};
