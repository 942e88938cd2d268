#pragma once
// What the terminal window needs of the VEXA work station: it creates the
// station when it is first needed, lends it the VEXA channel, tells it to
// connect and disconnect as the port changes hands, and relays its requests
// (ports, show commands, options) to the objects that carry them out.
//
// The station object owns its top-level window (Window()); closing that
// window only hides it.
#include "common/clsErrorLog.h"

#include <QObject>
#include <QString>

class IIOChannel;
class QWidget;
class frmDualPortSettings;

class IVexaWorkStation : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IVexaWorkStation() override = default;

  virtual QWidget* Window() = 0;
  // Creates the station's protocol objects and child windows.
  virtual void Load() = 0;
  virtual void Unload() = 0;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  // The VEXA port's channel (the terminal channel while the port is shared).
  virtual void setIOChannelObj(IIOChannel* objNewIOChannel) = 0;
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
  void OpenPort();
  void ClosePort();
  void ShowPortSettings();
  void CyclePortType();
  void SetPortType(int ptPortType);
  void SetPortNumber(int lngPortNumber);
  void SetBaudRate(int lngBaudRate);
  void UpdateConnectionStatus(const QString& strConnectionStatus);
  void ShowVexaWorkStation();
  void ShowTerminal();
  void ShowTerminalOptions();
  void SetRetryTimeout();
};
