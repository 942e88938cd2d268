#pragma once
// What the terminal window needs of the VEXA work station: it creates the
// station when it is first needed, lends it the VEXA channel, tells it to
// connect and disconnect as the port changes hands, and relays its requests
// (ports, show commands, options) to the objects that carry them out.
//
// The station object owns its top-level window (Window()); closing that
// window only hides it.
#include "terminal/IPortStationWindow.h"

#include <QString>

class frmDualPortSettings;

// Load creates the station's protocol objects and child windows; its
// channel is the VEXA port's (the terminal channel while the port is
// shared).
class IVexaWorkStation : public IPortStationWindow {
  Q_OBJECT
 public:
  using IPortStationWindow::IPortStationWindow;
  ~IVexaWorkStation() override = default;

  virtual void setVexaProtocolTimeout(float sngTimeout) = 0;
  // A window's items join the get list only while it is visible.
  virtual void setProgramPyranceWorkStationOnVisible(bool boolValue) = 0;
  virtual void setProgramPulseEdgePlotOnVisible(bool boolValue) = 0;
  virtual void setProgramSmithChartOnVisible(bool boolValue) = 0;
  // Shown once at the next get-list programming that finds its items.
  virtual void setStartupWindowVexaPulseEdgePlot(bool boolValue) = 0;
  virtual void setStartupWindowVexaSmithChart(bool boolValue) = 0;
  virtual void setShowAdvancedOptions(bool boolShowAdvanced) = 0;
  // The station or one of its child windows is the active window.
  virtual bool ActiveForm() const = 0;
  virtual void Connect(frmDualPortSettings* objPortSettings) = 0;
  virtual void Disconnect() = 0;
  // The program's exit: a disconnect waits at most this long for each
  // answer of the unit (0: as long as the protocol's resends take).
  virtual void setDisconnectAnswerLimitMs(int intLimitMs) { Q_UNUSED(intLimitMs); }
  virtual void InterfaceDisable() = 0;
  virtual void RunVexaHost() = 0;
  virtual void SetVexaPortStatus(frmDualPortSettings* objPortSettings) = 0;
  virtual void Restore() = 0;
  virtual void Moved() = 0;
  virtual void mnuWorkStationPyrance_Click() = 0;
  virtual void mnuToolsStripChart_Click() = 0;
  virtual void mnuToolsScatterPlot_Click() = 0;
  virtual void mnuToolsScope_Click() = 0;
  virtual void mnuToolsDataLogging_Click() = 0;

 signals:
  void Activated();
  void Closing();
  void ShowAdvancedOptions(bool boolShowAdvanced);
  void UpdateConnectionStatus(const QString& strConnectionStatus);
  void ShowVexaWorkStation();
  void ShowTerminalOptions();
  void SetRetryTimeout();
};
