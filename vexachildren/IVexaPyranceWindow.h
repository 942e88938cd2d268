#pragma once
// The Pyrance work station as the VEXA work station drives it: besides
// what every child offers, the connection status, the second status bar's
// two unit panels, Disconnect, put feedback and the binding of its
// controls to the unit's commands (AddItems).
#include "protocols/Variant.h"
#include "vexachildren/IVexaChildWindow.h"

#include <functional>

class clsVexaParser;
struct clsVexaListModel;

// The Pyrance work station's menu requests, in the order it declares them;
// the owner runs one of its own commands for each. Only ShowAdvancedOptions
// carries an argument (the flag).
enum class PyranceRequest {
  AutoInterfaceEnableClick, ShowTerminal, ShowDataLogging, ShowDataLoggingOptions,
  DataLoggingStart, DataLoggingStop, ShowStripChart, StripChartSaveGraphAs,
  StripChartPrintGraph, StripChartSetTimeScrollingAutoFit, StripChartSetTimeScrolling,
  StripChartTimeAxisFixed, StripChartTimeAxisScrolling, StripChartClearAllAxes,
  ShowScatterPlot, ScatterPlotSaveAs, ScatterPlotPrint, ScatterPlotClearAllAxes,
  ShowPulseEdgePlot, PulseEdgePlotSaveGraphAs, PulseEdgePlotPrintGraph, PulseEdgePlotClearAllAxes,
  ShowSmithChart, SmithChartClearAllChannels, SmithChartSaveGraphAs, SmithChartPrintGraph,
  SmithChartToggleTesting, ShowScope, ScopeOpenFile, ScopeSaveAs, ScopeSaveAll, ScopePrint,
  ShowVexaWorkStation, ShowAbout, ShowTerminalOptions, ShowAdvancedOptions,
  DownloadPyranceCompensatorFpga, DownloadPyranceCompensatorDsp, DownloadCaldrixCompensatorDsp,
};
inline constexpr int PyranceRequestCount = 39;

class IVexaPyranceWindow : public IVexaChildWindow {
 public:
  // Panel 2 of its first status bar.
  virtual void SetConnectionStatus(const QString& strConnectionStatus) = 0;
  // Its second status bar (sbrStatus index 1): panel 1 the unit serial
  // number text, panel 2 the unit software text.
  virtual void setUnitStatusPanel(int intPanel, const QString& strText) = 0;
  virtual void Disconnect() = 0;
  virtual void PutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) = 0;
  // The owner is about to send a put of that index: the boxes bound to it
  // drop the colour of an earlier put until this one's answer.
  virtual void ClearPutFeedback(int /*intCommandIndex*/) {}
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

  // Fills its controls' values once the read-back lists are programmed.
  virtual void Connect() {}
  // One read-back value for every control bound to that get index.
  virtual void DisplayData(qint16 /*intVexaCommandIndex*/, const Variant& /*vntData*/) {}
  virtual void FaultsWarningsTabEnabled(bool /*boolFaultsEnabled*/, bool /*boolWarningsEnabled*/) {}
  virtual void setPulseEdgePlotEnabled(bool /*boolEnabled*/) {}
  virtual void setSmithChartEnabled(bool /*boolEnabled*/) {}
  virtual void setShowAdvancedOptions(bool /*boolShowAdvanced*/) {}
  virtual void SetDataLoggingStatus(bool /*boolStartEnabled*/, bool /*boolStopEnabled*/, const QString& /*strStatus*/) {}
  // Its copies of the children's Save, Open and Print commands, which the
  // owner keeps in step with the children.
  virtual void setStripChartSaveGraphAsEnabled(bool /*boolEnabled*/) {}
  virtual void setStripChartPrintGraphEnabled(bool /*boolEnabled*/) {}
  virtual void setScatterPlotSaveAsEnabled(bool /*boolEnabled*/) {}
  virtual void setScatterPlotPrintEnabled(bool /*boolEnabled*/) {}  // mnuFileScatterPlotPrint
  virtual void setPulseEdgePlotSaveGraphAsEnabled(bool /*boolEnabled*/) {}
  virtual void setPulseEdgePlotPrintGraphEnabled(bool /*boolEnabled*/) {}  // changes nothing
  virtual void setSmithChartSaveGraphAsEnabled(bool /*boolEnabled*/) {}
  virtual void setScopeOpenEnabled(bool /*boolEnabled*/) {}
  virtual void setScopeSaveAsEnabled(bool /*boolEnabled*/) {}
  virtual void setScopePrintEnabled(bool /*boolEnabled*/) {}  // mnuFileScopePrint
  // The check mark of its "Test Smith Chart Using &Random Data" entry.
  virtual void setSmithChartTestChecked(bool /*boolChecked*/) {}
  // Where its menu requests and its puts go; set by the owner before Load.
  // A put carries the bound put index, the value in the unit's units and
  // whether the last-sent list records it.
  virtual void setRequestHandler(std::function<void(PyranceRequest, bool)> /*handler*/) {}
  virtual void setPutHandler(std::function<void(qint16, const Variant&, bool)> /*handler*/) {}
  // Its system-controller software download (it raises ClosePort first);
  // returns when the download is over. The owner's own item runs this one.
  virtual void RunSystemControllerDownload() {}
};
