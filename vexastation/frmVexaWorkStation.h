#pragma once
// The VEXA work station window: it owns the VEXA protocol objects and its
// seven child windows (Pyrance work station, strip chart, scatter plot,
// pulse-edge plot, Smith chart, scope, data logging; the rows of its
// clsVexaChildHost), keeps the settings
// section "VexaWorkStation", relays its children's activation to the
// terminal, lays itself out by the arithmetic of modVexaLayout and docks
// its stuck children by modVexaDocking. Closing it only hides it.
//
// Every object is created before any load step runs, and each load and
// unload step runs on its own (a failing one is logged and skipped), so no
// later call meets a missing host, child or wait window.
//
// The connection sequence runs in the widget-free engine clsVexaConnection,
// which the station owns from its load to its unload; its adapter
// clsVexaStationSite is the engine's and the read-back loop's site (status
// bars, the Pyrance station's status, the modal disconnect wait, the
// connected-state controls, lamps, rows and the collection lists), and the
// owner of the scope's puts. The control panel and the put-command panel
// are clsVexaPutPanel.
#include "common/clsErrorLog.h"
#include "common/frmWaitCancel.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "terminal/IVexaWorkStation.h"
#include "vexachildren/clsVexaListModel.h"
#include "vexastation/IVexaPutPanelSite.h"
#include "vexastation/clsVexaChildHost.h"
#include "vexastation/clsVexaStationSite.h"
#include "vexastation/clsVexaPutPanel.h"
#include "vexastation/clsVexaStationChildren.h"
#include "vexastation/clsVexaStationControls.h"
#include "vexastation/modVexaDocking.h"
#include "vexastation/modVexaLayout.h"
#include "vexastation/modVexaStationSettings.h"
#include "vexastation/core/IVexaConnectionSite.h"
#include "vexastation/core/IVexaReadBackSite.h"
#include "vexastation/core/clsVexaPutCommands.h"
#include "common/clsChildWindowEvents.h"

#include <QPointer>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <source_location>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QWindow;
class QFrame;
class QScrollArea;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabBar;
class QToolBar;
class QWidget;
class Panelry;
class clsCommandSurface;
class clsPanelStatusBar;
class clsPortStatusMirror;
class clsVexaCommandTable;
class clsVexaFltWrnTable;
class clsVexaHost;
class clsVexaParser;
class clsVexaConnection;
class clsVexaReadBackLoop;
class clsStationWindow;
class clsXTimer;

class frmVexaWorkStation : public IVexaWorkStation,
                           private IVexaPutPanelSite,
                           private IVexaChildHostSite,
                           private clsVexaStationControls {
  Q_OBJECT
 public:
  // Child-window indexes (menus, settings keys, docking).
  enum ChildIndex { Pyrance = 0, StripChart, ScatterPlot, PulseEdgePlot, SmithChart, Scope, DataLogging };
  static constexpr int ChildCount = ChildWindowCount;

  explicit frmVexaWorkStation(clsVexaStationChildren children);
  ~frmVexaWorkStation() override;

  // The station as the terminal drives it.
  IVexaWorkStation& AsWorkStation() { return *this; }

  // The two Show commands the terminal's interface leaves out.
  void mnuToolsPulseEdgePlot_Click();
  void mnuToolsSmithChart_Click();

  // ---- Window events ----
  void Form_Load();
  void Form_Activate();
  // The close box (boolUserClose) only hides; any other close proceeds.
  bool Form_QueryUnload(bool boolUserClose);

  // ---- Members the other parts of the station call ----
  void tabData_Click(int intPreviousTab);
  void setShowControlView(bool boolShowControl);
  void mnuViewHideControl_Click();
  void mnuViewShowControl_Click();
  void mnuFileClose_Click();
  void mnuWindowStickLeft_Click(int intIndex);
  void mnuWindowStickRight_Click(int intIndex);
  bool StickyWindow(int sckWindow) const;
  // A new programming pass while connected (the Show commands of the
  // Pyrance station, the pulse-edge plot and the Smith chart call it when
  // the last pass left their items out).
  void ReprogramGetList();

  // ---- Menus and toolbar (frmVexaWorkStationMenus.cpp) ----
  // The nine menus and the 22-button toolbar, made from one table; entries
  // by name ("mnuFileClose", "mnuControl(2)"), buttons by key.
  clsCommandSurface* Commands() const { return m_commands; }
  // Runs the command of the button with that key (exact); an unknown key
  // does nothing.
  void tbrToolbar_ButtonClick(const QString& strKey);
  void mnuFileStartDataLogging_Click();
  void mnuFileStopDataLogging_Click();
  // The three software downloads' Tools entries: 0 FPGA, 1 compensator DSP,
  // 2 Caldrix DSP.
  QAction* DownloadItem(int intIndex) const {
    return intIndex >= 0 && intIndex < 3 ? mnuToolsDownload.at(intIndex) : nullptr;
  }
  // Shows the About window modal; tests answer it without a loop.
  std::function<void(QDialog&)> ShowModalDialog;

  // ---- Child-window relays (frmVexaWorkStationRelays.cpp) ----
  // The state of one print item's copies after a Show command or Closing.
  void CopyPrintState(int intIndex);

  // ---- Read-back rows and panels (frmVexaWorkStationReadBacks.cpp) ----
  // The read-back loop: from the load to the unload, else null.
  clsVexaReadBackLoop* ReadBackLoop() const { return m_readBacks.get(); }
  // The read-back row r is bound to (command index, word) of its value.
  VexaReadBackRow ReadBackRowBinding(int r) const;
  bool PulseEdgePlotCommandsEnabled() const { return m_pulseEdgeCommandsEnabled; }

  // ---- State the connection sequence and the options use ----
  int ConnectState() const;
  bool ConnectEnabled() const;
  void setConnectEnabled(bool boolEnabled);
  bool ProgramPyranceWorkStationOnVisible = false;
  bool ProgramPulseEdgePlotOnVisible = false;
  bool ProgramSmithChartOnVisible = false;
  bool StartupWindowVexaPulseEdgePlot = false;
  bool StartupWindowVexaSmithChart = false;
  // The connection engine: from the load to the unload, else null.
  clsVexaConnection* Connection() const { return m_connection.get(); }
  const modVexaLayout::StationLayout& LastLayout() const { return m_layout; }

  // ---- Objects ----
  clsVexaHost* objVexaHost() const;
  std::shared_ptr<clsVexaCommandTable> CommandTable() const;
  clsVexaParser* Parser() const;
  frmWaitCancel* frmDisconnectCancel() const { return m_disconnectCancel; }
  IVexaChildWindow* Child(int intIndex) const;
  // Child intIndex's window name ("VEXA Strip Chart"), as its caption and
  // its port status name it.
  static QString ChildName(int intIndex);
  IVexaPyranceWindow* frmPyrance() const { return m_pyrance.get(); }
  IVexaScopeWindow* frmScope() const { return m_scope.get(); }
  IVexaStripChartWindow* frmStrip() const { return m_strip.get(); }
  IVexaScatterPlotWindow* frmScatter() const { return m_scatter.get(); }
  IVexaPulseEdgePlotWindow* frmPulseEdge() const { return m_pulseEdge.get(); }
  IVexaSmithChartWindow* frmSmith() const { return m_smith.get(); }
  clsVexaListModel ListModel;
  // The unit as the connection sequence read it (empty while not loaded).
  QString ProductInformation() const;

  // The controls, menu entries and timers.
  const clsVexaStationControls& Controls() const { return *this; }
  // ---- Control panel and put-command panel (clsVexaPutPanel) ----
  clsVexaPutPanel& PutPanel() const { return *m_panel; }
  // ---- The site of the connection engine, the read-back loop and the
  // scope's puts (clsVexaStationSite) ----
  clsVexaStationSite& EngineSite() const { return *m_engineSite; }

  // The virtual screen in twips (tests place monitors where they like).
  void setVirtualScreenSource(std::function<modVexaStationSettings::Screen()> source);

 private:
  static constexpr int ControlRowCount = clsVexaPutPanel::ControlRowCount;
  // The disconnected connect state of the connection sequence.
  static constexpr int StateDisconnected = 26;
  // On this platform the docking always leaves the 70-twip gap beside the
  // Pyrance work station and the data logging window (the flag that chose
  // it by the operating system's version is fixed True).
  static constexpr bool VistaFlag = true;

  // ---- IVexaWorkStation (callers use the interface) ----
  QWidget* Window() override;
  void Load() override { Form_Load(); }
  void Unload() override { Form_Unload(); }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  void setIOChannelObj(IIOChannel* objNewIOChannel) override;
  void setVexaProtocolTimeout(float sngTimeout) override;
  void setProgramPyranceWorkStationOnVisible(bool boolValue) override;
  void setProgramPulseEdgePlotOnVisible(bool boolValue) override;
  void setProgramSmithChartOnVisible(bool boolValue) override;
  void setStartupWindowVexaPulseEdgePlot(bool boolValue) override;
  void setStartupWindowVexaSmithChart(bool boolValue) override;
  void setShowAdvancedOptions(bool boolShowAdvanced) override;
  bool ActiveForm() const override;
  void Connect(frmDualPortSettings* objPortSettings) override;
  void Disconnect() override;
  void InterfaceDisable() override;
  void RunVexaHost() override;
  void SetVexaPortStatus(frmDualPortSettings* objPortSettings) override;
  void Restore() override;
  void Moved() override;
  void mnuWorkStationPyrance_Click() override;
  void mnuToolsStripChart_Click() override;
  void mnuToolsScatterPlot_Click() override;
  void mnuToolsScope_Click() override;
  void mnuToolsDataLogging_Click() override;

  // ---- Window events ----
  void Form_Unload();
  void Form_Resize();
  // True when the key was Esc and File > Close ran.
  bool Form_KeyPress(int intKeyAscii);

  // ---- Station commands, relays and state ----
  void frmPyrance_Closing();
  // The scroll range of rows stacked in page 1 (or 2, 3) against the
  // pages' inner height.
  void UpdateScrollBar(const QVector<QWidget*>& rows, QScrollBar* vsb);
  // Hides the rows above the bar's value and lays the rest out from the
  // page's top (the six scroll handlers).
  void vsbScrollReadBacks_Change();
  void vsbScrollFaults_Change();
  void vsbScrollWarnings_Change();
  // Empties the read-back list model and the pulse-edge list.
  void ClearLists();
  // The connection status in its three places: the VEXA status bar, the
  // Pyrance work station and UpdateConnectionStatus.
  void ShowConnectionStatus(const QString& strStatus);
  void ClearUnitInformation();
  void EnableControls(bool boolEnable);
  void StartDisconnect();
  void mnuFileOpenCollectionList_Click();
  void mnuFileSaveCollectionListAs_Click();
  void mnuFileSaveVexaGetPutTable_Click();
  void mnuFileSaveVexaFaultWarningTable_Click();
  void mnuFileScopeOpen_Click();
  void mnuControlAutoInterfaceEnable_Click();
  void mnuToolsSmithChartTest_Click();
  void mnuToolsDownloadPyranceSysCtrlPpcFpga_Click();
  void mnuHelpAboutVexaUnit_Click();
  void mnuVexaPortOpen_Click();
  // The random-data Smith test is on (its Tools entry ticked).
  bool SmithChartTestOn() const;
  std::shared_ptr<clsVexaFltWrnTable> FaultWarningTable() const;
  // The Show entry (with its button) and the clearing entry of the
  // pulse-edge plot or the Smith chart, while the unit has their items.
  void EnableChildCommands(int intIndex, bool boolEnabled);
  // Runs a child's own command as a step: a failure is logged and skipped.
  void RunChildCommand(int intIndex, VexaChildCommand c);
  // The Pyrance station's menu requests run the station's commands.
  void frmPyrance_Request(PyranceRequest r, bool boolShowAdvanced);
  void frmPyrance_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData, bool boolSaveLastSent);
  void frmStrip_YAxisActivated(int intYAxisIndex, int intListIndex);
  void frmStrip_YAxisDeactivated(int intListIndex);
  void frmLogging_LoggingStateChanged();
  void DisablePrintItems(int intIndex);
  // Fills a fault or warning panel: row k's label at 180 + 480 k twips,
  // its lamp at 120 + 480 k; with no text the none text and a green lamp.
  void ShowFaultWarningList(const QStringList& texts, QVector<QLabel*>& labels, QVector<QFrame*>& lamps,
                            const QString& strNone);
  bool SmithChartCommandsEnabled() const { return m_smithCommandsEnabled; }
  // The scope's side of the children's load: its puts come to the station.
  void ScopeAttach();
  bool ShowAdvancedOptionsShown() const { return m_showAdvancedOptions; }
  float VexaProtocolTimeout() const { return m_vexaProtocolTimeout; }
  // The port settings the terminal passed with the last Connect.
  frmDualPortSettings* LastConnectPortSettings() const { return m_lastConnectPortSettings; }
  IIOChannel* IOChannelObj() const { return m_channel; }
  QString VexaPortStatus() const { return m_vexaPortStatus; }
  int RememberedWindowState() const { return m_layout.RememberedWindowState; }
  QVector<qint32> FaultVectorWords{0};
  QVector<qint32> WarningVectorWords{0};
  modVexaStationSettings::Screen VirtualScreen() const;
  // ---- Data logging ----
  IVexaDataLoggingWindow* frmDataLogging() const { return m_logging.get(); }
  // ---- Pyrance work station (frmVexaWorkStationPyrance.cpp) ----
  // The station's mirrors of the pulse-edge plot, the Smith chart and the
  // fault and warning tabs on the Pyrance station.
  void PyranceSetPulseEdgePlotEnabled(bool boolEnabled);
  void PyranceSetSmithChartEnabled(bool boolEnabled);
  void PyranceFaultsWarningsTabEnabled(bool boolFaults, bool boolWarnings);

 private:
  void BuildWindow();
  void BuildMenus();
  void BuildPages();
  void SelectTab(int intTab, int intPreviousTab);
  void LoadChild(int intIndex);
  void RestoreWindowPosition(QWidget* window, int intIndex);
  void ApplyLayout();
  // Places the control frames' buttons for the frames' width, the frames
  // one below the other, and sizes the control view's scrolling content.
  void ArrangeControlFrames();
  // The control frames' top in twips, and whether the control view's
  // content is taller than the page.
  double ControlFramesTop() const;
  bool ControlViewScrolls() const;
  modVexaDocking::Input DockingInput() const;
  void ShowChild(int intIndex);
  bool Step(const std::function<void()>& step,
            const std::source_location& where = std::source_location::current());
  clsErrorLog& Log();
  int WindowStateValue() const;

  void CreateConnection();
  void ReleaseConnection();
  QFrame* Lamp(VexaLamp l) const;

  // The control panel and the put-command panel, and what they use of the
  // station.
  std::unique_ptr<clsVexaPutPanel> m_panel;
  QWidget* PanelWindow() override { return Window(); }
  clsErrorLog& PanelLog() override { return Log(); }
  bool PanelStep(const std::function<void()>& step, const std::source_location& where) override {
    return Step(step, where);
  }
  clsVexaParser* PanelParser() const override { return Parser(); }
  clsVexaHost* PanelHost() const override { return objVexaHost(); }
  std::shared_ptr<clsVexaCommandTable> PanelCommandTable() const override { return CommandTable(); }
  clsVexaConnection* PanelConnection() const override { return m_connection.get(); }
  IVexaPyranceWindow* PanelPyrance() const override { return m_pyrance.get(); }
  bool InterfaceHasControl() const override;
  QLabel* HasControlLabel() const override { return lblStatusInterfaceHasControl; }
  void SetPanelBackColor(quint32 lngColor) override { SetControlPanelBackColor(lngColor); }
  void SetAutoInterfaceEnableTick(bool boolChecked) override;
  double EditorPageWidth() const override;
  void ControlRowsChanged() override;
  void LoadPutCommandInfo();
  void txtFilter_Change();
  clsVexaStationChildren m_creators;
  std::unique_ptr<clsStationWindow> m_window;
  std::unique_ptr<clsVexaConnection> m_connection;
  std::unique_ptr<clsVexaReadBackLoop> m_readBacks;
  bool m_pulseEdgeCommandsEnabled = false;
  bool m_smithCommandsEnabled = false;
  void ShowChildAndReprogram(int intIndex);
  void ConnectRowScrollBars();
  std::array<quint32, 4> m_lampColors{};
  int m_waitDepth = 0;
  // The children's adapters, and the host whose rows they are.
  clsVexaChildSlot<IVexaPyranceWindow> m_pyrance;
  clsVexaChildSlot<IVexaStripChartWindow> m_strip;
  clsVexaChildSlot<IVexaScatterPlotWindow> m_scatter;
  clsVexaChildSlot<IVexaPulseEdgePlotWindow> m_pulseEdge;
  clsVexaChildSlot<IVexaSmithChartWindow> m_smith;
  clsVexaChildSlot<IVexaScopeWindow> m_scope;
  clsVexaChildSlot<IVexaDataLoggingWindow> m_logging;
  clsVexaChildHost m_children{static_cast<IVexaChildHostSite&>(*this)};
  bool ChildStep(const std::function<void()>& step, const std::source_location& where) override {
    return Step(step, where);
  }
  ErrorLogPtr ChildLog() override { return m_log.Shared(); }
  void ChildLoading(int intIndex) override;
  void ChildLoaded(int intIndex, IVexaChildWindow& child) override;
  QPointer<frmWaitCancel> m_disconnectCancel;
  clsErrorLogRef m_log;
  QPointer<IIOChannel> m_channel;
  std::function<modVexaStationSettings::Screen()> m_screenSource;
  modVexaLayout::StationLayout m_layout;
  int m_currentTab = 0;
  bool m_loaded = false;
  bool m_unloaded = false;
  bool m_showAdvancedOptions = false;
  float m_vexaProtocolTimeout = 0.5f;
  bool m_vexaProtocolTimeoutGiven = false;
  QPointer<frmDualPortSettings> m_lastConnectPortSettings;
  QString m_vexaPortStatus;

  // Menus, toolbar and relays.
  void WireChildRelays(int intIndex);
  void WirePyranceHandlers();
  void AutoEnableInterfaceStep();
  void AutoEnableInterface();
  void AutomaticInterfaceEnable();
  void PressInterfaceDisable();
  bool InStationFamily(const QWindow* w) const;
  clsCommandSurface* m_commands = nullptr;
  std::unique_ptr<clsPortStatusMirror> m_portMirror;
  // The station's own requests, raised by its menus and re-raised from its
  // children, go to the terminal as its events.
  clsChildWindowEvents m_stationEvents;

  // ---- The three software downloads (frmVexaWorkStationDownloads.cpp) ----
  void mnuToolsDownloadPyranceCompFpga_Click();
  void mnuToolsDownloadPyranceCompDsp_Click();
  void mnuToolsDownloadCaldrixCompDsp_Click();
  // The items in the Tools menu (made when missing), advanced options only.
  void BuildDownloadMenu();
  void ShowDownloadItems(bool boolShow);
  void RunSoftwareDownload(IVexaSoftwareDownload::Target target);
  std::array<QAction*, 3> mnuToolsDownload{};
  QAction* mnuToolsDownloadDash = nullptr;
  modMain::DialogState cdlFiles;

  // ---- What the connection engine, the read-back loop and the scope see
  // of the station, through clsVexaStationSite ----
  friend class clsVexaStationSite;
  std::unique_ptr<clsVexaStationSite> m_engineSite;
  bool SmithChartTestRandomData() const { return SmithChartTestOn(); }
  void SetVexaStatusText(const QString& strStatus);
  void SetPyranceConnectionStatus(const QString& strStatus);
  void SetUnitStatusText(int intPanel, const QString& strText);
  void SetLampFillColor(VexaLamp l, quint32 lngColor);
  quint32 LampFillColor(VexaLamp l) const;
  void SetControlPanelBackColor(quint32 lngColor);
  void ClearReadBackRows();
  void ScopePutSingleFinished(qint16 intVexaCommandIndex);
  void ScopePutSingleFinished(qint16 intVexaCommandIndex, bool boolSuccess);
  void ScopeProgramGetList();
  bool StationActive() const { return ActiveForm(); }
  void tmrReadBacks_Timer();
  void RebuildStatusTab();
  void SetReadBackRows(const QVector<VexaReadBackRow>& rows);
  void ResetRowScrollBars();
  void EnableLampLabel(const QString& strDescription);
  void SetPulseEdgePlotCommandsEnabled(bool boolEnabled);
  void SetSmithChartCommandsEnabled(bool boolEnabled);
  void SetFaultsWarningsTabsEnabled(bool boolFaults, bool boolWarnings);
  bool WindowVisible(VexaReadBackWindow w) const;
  void ShowPulseEdgePlot() { mnuToolsPulseEdgePlot_Click(); }
  void ShowSmithChart() { mnuToolsSmithChart_Click(); }
  void PyranceAddItems(clsVexaParser& parser, int intGetListIndex, clsVexaListModel& model);
  void ShowWarningBox(const QString& strTitle, const QString& strText);
  void SetReadBackRowText(int intRow, const QString& strText);
  std::optional<QString> ReadBackRowText(int intRow) const;
  void SetStatusLamp(VexaLamp l, quint32 lngColor) { SetLampFillColor(l, lngColor); }
  void ShowFaults(const QStringList& texts);
  void ShowWarnings(const QStringList& texts);
  void frmScope_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData);
  void frmScope_SendVexaPutCommandDescription(const QString& strVexaDescription, const Variant& vntData);
  // The end of a disconnection runs Stop Data Logging.
  void StopDataLogging();
  // The read-back loop's calls that reach the Pyrance station.
  void PyranceConnect();
  void PyranceDisplayData(qint16 intVexaCommandIndex, const Variant& vntData);
  void ReplayLastSentPuts(const clsVexaCommandTable& table);
};
