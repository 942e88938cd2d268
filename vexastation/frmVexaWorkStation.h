#pragma once
// The VEXA work station window: it owns the VEXA protocol objects and its
// seven child windows (Pyrance work station, strip chart, scatter plot,
// pulse-edge plot, Smith chart, scope, data logging), keeps the settings
// section "VexaWorkStation", relays its children's activation to the
// terminal, lays itself out by the arithmetic of modVexaLayout and docks
// its stuck children by modVexaDocking. Closing it only hides it.
//
// Every object is created before any load step runs, and each load and
// unload step runs on its own (a failing one is logged and skipped), so no
// later call meets a missing host, child or wait window.
//
// The connection sequence runs in the widget-free engine clsVexaConnection,
// which the station owns from its load to its unload; the station is the
// engine's site (status bars, the Pyrance station's status, the modal
// disconnect wait, the connected-state controls, lamps and the collection
// lists). The read-back loop and the put panel are not part of this class
// yet: their members are seams.
#include "common/clsErrorLog.h"
#include "common/frmWaitCancel.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "terminal/IVexaWorkStation.h"
#include "vexastation/clsVexaListModel.h"
#include "vexastation/clsVexaStationChildren.h"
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
class clsVexaHostLoader;
class clsVexaParser;
class clsVexaConnection;
class clsVexaReadBackLoop;
class clsVexaStationWindow;
class clsXTimer;

class frmVexaWorkStation : public IVexaWorkStation,
                           public IVexaConnectionSite,
                           public IVexaScopeOwner,
                           public IVexaReadBackSite {
  Q_OBJECT
 public:
  // Child-window indexes (menus, settings keys, docking).
  enum ChildIndex { Pyrance = 0, StripChart, ScatterPlot, PulseEdgePlot, SmithChart, Scope, DataLogging };
  static constexpr int ChildCount = 7;
  static constexpr int ControlRowCount = 8;
  // The disconnected connect state (Part of the connection sequence).
  static constexpr int StateDisconnected = 26;
  // On this platform the docking always leaves the 70-twip gap beside the
  // Pyrance work station and the data logging window (the flag that chose
  // it by the operating system's version is fixed True).
  static constexpr bool VistaFlag = true;

  explicit frmVexaWorkStation(clsVexaStationChildren children);
  ~frmVexaWorkStation() override;

  // ---- IVexaWorkStation ----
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
  void mnuToolsPulseEdgePlot_Click();
  void mnuToolsSmithChart_Click();

  // ---- Window events ----
  void Form_Load();
  void Form_Unload();
  void Form_Activate();
  void Form_Resize();
  // True when the key was Esc and File > Close ran.
  bool Form_KeyPress(int intKeyAscii);
  // The close box (boolUserClose) only hides; any other close proceeds.
  bool Form_QueryUnload(bool boolUserClose);

  // ---- Members the other parts of the station call ----
  void tabData_Click(int intPreviousTab);
  void setShowControlView(bool boolShowControl);
  void mnuViewHideControl_Click();
  void mnuViewShowControl_Click();
  void mnuFileClose_Click();
  void frmPyrance_Closing();
  void mnuWindowStickLeft_Click(int intIndex);
  void mnuWindowStickRight_Click(int intIndex);
  bool StickyWindow(int sckWindow) const;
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
  // The put panel's last-sent file (seams).
  void LoadPutCommandLastSent();
  void SavePutCommandLastSent();
  // The connection status in its three places: the VEXA status bar, the
  // Pyrance work station and UpdateConnectionStatus.
  void ShowConnectionStatus(const QString& strStatus);
  void ClearUnitInformation();
  void EnableControls(bool boolEnable);
  void StartDisconnect();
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
  void mnuFileOpenCollectionList_Click();
  void mnuFileSaveCollectionListAs_Click();
  void mnuFileSaveVexaGetPutTable_Click();
  void mnuFileSaveVexaFaultWarningTable_Click();
  void mnuFileStartDataLogging_Click();
  void mnuFileStopDataLogging_Click();
  void mnuFileScopeOpen_Click();
  void mnuControlAutoInterfaceEnable_Click();
  void mnuToolsSmithChartTest_Click();
  void mnuToolsDownloadPyranceSysCtrlPpcFpga_Click();
  void mnuHelpAboutVexaUnit_Click();
  void mnuVexaPortOpen_Click();
  // The random-data Smith test is on (its Tools entry ticked).
  bool SmithChartTestOn() const;
  bool SmithChartTestRandomData() const override { return SmithChartTestOn(); }
  // Shows the About window modal; tests answer it without a loop.
  std::function<void(QDialog&)> ShowModalDialog;
  // The Show entry (with its button) and the clearing entry of the
  // pulse-edge plot or the Smith chart, while the unit has their items.
  void EnableChildCommands(int intIndex, bool boolEnabled);
  // Runs a child's own command as a step: a failure is logged and skipped.
  void RunChildCommand(int intIndex, VexaChildCommand c);

  // ---- Child-window relays (frmVexaWorkStationRelays.cpp) ----
  // The Pyrance station's menu requests run the station's commands.
  void frmPyrance_Request(PyranceRequest r, bool boolShowAdvanced);
  void frmPyrance_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData, bool boolSaveLastSent);
  void frmStrip_YAxisActivated(int intYAxisIndex, int intListIndex);
  void frmStrip_YAxisDeactivated(int intListIndex);
  void frmLogging_LoggingStateChanged();
  // The state of one print item's copies after a Show command or Closing.
  void CopyPrintState(int intIndex);
  void DisablePrintItems(int intIndex);

  // ---- IVexaConnectionSite ----
  void SetVexaStatusText(const QString& strStatus) override;
  void SetPyranceConnectionStatus(const QString& strStatus) override;
  void SetUnitStatusText(int intPanel, const QString& strText) override;
  void ShowDisconnectWait(const QString& strCaption, const QString& strStatus) override;
  void CloseDisconnectWait() override;
  void SetControlEnabled(VexaControl c, bool boolEnabled) override;
  bool ControlEnabled(VexaControl c) const override;
  void SetControlTag(VexaControl c, const QString& strTag) override;
  void SetLampFillColor(VexaLamp l, quint32 lngColor) override;
  quint32 LampFillColor(VexaLamp l) const override;
  void SetControlPanelBackColor(quint32 lngColor) override;
  int PutListIndex() const override;
  void ClearReadBackRows() override;
  void SetCollectionListFiltered(const QList<VexaFilteredEntry>& entries) override;
  QString FilterCollectionListText() const override;
  void ScopeStop() override;
  void ScopeDisconnect() override;
  void ScopePutSingleFinished(qint16 intVexaCommandIndex) override;
  void ScopePutSingleFinished(qint16 intVexaCommandIndex, bool boolSuccess) override;
  void ScopeProgramGetList() override;
  void PyranceDisconnect() override;
  void PyrancePutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) override;
  bool StationActive() const override { return ActiveForm(); }
  void tmrReadBacks_Timer() override;
  void RebuildStatusTab() override;

  // ---- IVexaReadBackSite (frmVexaWorkStationReadBacks.cpp) ----
  void SetReadBackRows(const QVector<VexaReadBackRow>& rows) override;
  void ResetRowScrollBars() override;
  void EnableLampLabel(const QString& strDescription) override;
  void SetPulseEdgePlotCommandsEnabled(bool boolEnabled) override;
  void SetSmithChartCommandsEnabled(bool boolEnabled) override;
  void SetFaultsWarningsTabsEnabled(bool boolFaults, bool boolWarnings) override;
  bool WindowVisible(VexaReadBackWindow w) const override;
  void ShowPulseEdgePlot() override { mnuToolsPulseEdgePlot_Click(); }
  void ShowSmithChart() override { mnuToolsSmithChart_Click(); }
  void PyranceAddItems(clsVexaParser& parser, int intGetListIndex, clsVexaListModel& model) override;
  void ShowWarningBox(const QString& strTitle, const QString& strText) override;
  void SetReadBackRowText(int intRow, const QString& strText) override;
  void SetStatusLamp(VexaLamp l, quint32 lngColor) override { SetLampFillColor(l, lngColor); }
  std::optional<QString> ReadBackRowText(int intRow) const override;
  void ShowFaults(const QStringList& texts) override;
  void ShowWarnings(const QStringList& texts) override;
  // Fills a fault or warning panel: row k's label at 180 + 480 k twips,
  // its lamp at 120 + 480 k; with no text the none text and a green lamp.
  void ShowFaultWarningList(const QStringList& texts, QVector<QLabel*>& labels, QVector<QFrame*>& lamps,
                            const QString& strNone);
  // The read-back loop: from the load to the unload, else null.
  clsVexaReadBackLoop* ReadBackLoop() const { return m_readBacks.get(); }
  // The read-back row r is bound to (command index, word) of its value.
  VexaReadBackRow ReadBackRowBinding(int r) const;
  bool PulseEdgePlotCommandsEnabled() const { return m_pulseEdgeCommandsEnabled; }
  bool SmithChartCommandsEnabled() const { return m_smithCommandsEnabled; }

  // ---- The scope's puts (frmVexaWorkStationScope.cpp) ----
  void frmScope_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData) override;
  void frmScope_SendVexaPutCommandDescription(const QString& strVexaDescription, const Variant& vntData) override;
  // The scope's side of the children's load: its puts come to the station.
  void ScopeAttach();

  // ---- State the connection sequence and the options use ----
  int ConnectState() const;
  bool ConnectEnabled() const;
  void setConnectEnabled(bool boolEnabled);
  bool Disconnecting() const { return ConnectState() >= 22 && ConnectState() <= 26; }
  bool ProgramPyranceWorkStationOnVisible = false;
  bool ProgramPulseEdgePlotOnVisible = false;
  bool ProgramSmithChartOnVisible = false;
  bool StartupWindowVexaPulseEdgePlot = false;
  bool StartupWindowVexaSmithChart = false;
  bool ShowAdvancedOptionsShown() const { return m_showAdvancedOptions; }
  float VexaProtocolTimeout() const { return m_vexaProtocolTimeout; }
  // The port settings the terminal passed with the last Connect.
  frmDualPortSettings* LastConnectPortSettings() const { return m_lastConnectPortSettings; }
  // The connection engine: from the load to the unload, else null.
  clsVexaConnection* Connection() const { return m_connection.get(); }
  IIOChannel* IOChannelObj() const { return m_channel; }
  QString VexaPortStatus() const { return m_vexaPortStatus; }
  int RememberedWindowState() const { return m_layout.RememberedWindowState; }
  const modVexaLayout::StationLayout& LastLayout() const { return m_layout; }

  // ---- Objects ----
  clsVexaHost* objVexaHost() const;
  clsVexaHostLoader* objVexaHostLoader() const;
  std::shared_ptr<clsVexaCommandTable> CommandTable() const;
  std::shared_ptr<clsVexaFltWrnTable> FaultWarningTable() const;
  clsVexaParser* Parser() const;
  frmWaitCancel* frmDisconnectCancel() const { return m_disconnectCancel; }
  IVexaChildWindow* Child(int intIndex) const;
  // Child intIndex's window name ("VEXA Strip Chart"), as its caption and
  // its port status name it.
  static QString ChildName(int intIndex);
  IVexaPyranceWindow* frmPyrance() const { return m_pyrance.get(); }
  IVexaScopeWindow* frmScope() const { return m_scope.get(); }
  clsVexaListModel ListModel;
  QVector<qint32> FaultVectorWords{0};
  QVector<qint32> WarningVectorWords{0};
  // The unit as the connection sequence read it (empty while not loaded).
  QString ProductInformation() const;

  // ---- Controls ----
  QToolBar* tbrToolbar = nullptr;
  QWidget* tabData = nullptr;
  QTabBar* tabDataTabs = nullptr;
  std::array<QFrame*, modVexaLayout::PageCount> picTab{};
  // The control view's controls scroll inside page 4 when the page is
  // shorter than they need.
  QScrollArea* scrControlView = nullptr;
  QWidget* picControlView = nullptr;
  QPushButton* cmdShowControl = nullptr;
  QPushButton* cmdHideControl = nullptr;
  QScrollBar* vsbScrollReadBacks = nullptr;
  QScrollBar* vsbScrollFaults = nullptr;
  QScrollBar* vsbScrollWarnings = nullptr;
  QListWidget* lstCollectionList = nullptr;
  QListWidget* lstCollectionListFiltered = nullptr;
  QLineEdit* txtFilterCollectionList = nullptr;
  std::array<QLabel*, 3> lblInstructions{};
  QVector<QLabel*> lblReadBack;     // index 0 is the pattern row
  QVector<QLineEdit*> txtReadBack;
  QVector<QFrame*> shpFault;
  QVector<QLabel*> lblFault;
  QVector<QFrame*> shpWarning;
  QVector<QLabel*> lblWarning;
  QLineEdit* txtFilter = nullptr;
  QListWidget* lstPutList = nullptr;
  QPushButton* cmdSend = nullptr;
  std::array<QLabel*, ControlRowCount> lblControl{};
  std::array<QLineEdit*, ControlRowCount> txtControl{};
  std::array<QComboBox*, ControlRowCount> cboControl{};
  std::array<QPushButton*, ControlRowCount> cmdControlDown{};
  std::array<QPushButton*, ControlRowCount> cmdControlUp{};
  Panelry* fmeInterfaceEnable = nullptr;
  Panelry* fmeRfOnOff = nullptr;
  QPushButton* cmdControlInterfaceEnable = nullptr;
  QPushButton* cmdControlInterfaceDisable = nullptr;
  QPushButton* cmdControlRfOn = nullptr;
  QPushButton* cmdControlRfOff = nullptr;
  QCheckBox* chkAutoInterfaceEnable = nullptr;
  QFrame* shpStatusRfOn = nullptr;
  QFrame* shpStatusFault = nullptr;
  QFrame* shpStatusWarning = nullptr;
  QFrame* shpStatusInterfaceHasControl = nullptr;
  QLabel* lblStatusRfOn = nullptr;
  QLabel* lblStatusFault = nullptr;
  QLabel* lblStatusWarning = nullptr;
  QLabel* lblStatusInterfaceHasControl = nullptr;
  clsPanelStatusBar* sbrStatus = nullptr;
  clsPanelStatusBar* sbrVexaStatus = nullptr;
  clsPanelStatusBar* sbrUnitStatus = nullptr;

  // ---- Menus ----
  QAction* mnuFileSaveVexaGetPutTable = nullptr;
  QAction* mnuFileSaveVexaFaultWarningTable = nullptr;
  QAction* mnuFileClose = nullptr;
  QAction* mnuViewShowControl = nullptr;
  QAction* mnuViewHideControl = nullptr;
  std::array<QAction*, 4> mnuControl{};
  QAction* mnuControlAutoInterfaceEnable = nullptr;
  std::array<QAction*, ChildCount> mnuWindowStickLeft{};
  std::array<QAction*, ChildCount> mnuWindowStickRight{};
  std::array<QAction*, 12> mnuVexaPortBaudRateValue{};

  // ---- Timers ----
  // The first three and the colour timer are the engine's (null outside
  // the load-to-unload span).
  clsXTimer* tmrConnect = nullptr;
  clsXTimer* tmrReadBacks = nullptr;
  clsXTimer* tmrListsPerSecond = nullptr;
  clsXTimer* tmrFlashHasControl = nullptr;
  clsXTimer* tmrFlashHasControlStop = nullptr;
  clsXTimer* tmrButtonScroll = nullptr;
  clsXTimer* tmrControlColorChange = nullptr;

  // ---- Control panel and put-command panel ----
  // The station's put routine: flashes "Interface Has Control" when the
  // interface has no control, returns the host's status (2 queued, 1 port
  // not open, 0 queue full, -1 not convertible).
  int SendPutSingle(int intPutIndex, const Variant& vntValue);
  void cmdControlInterfaceEnable_Click();
  void cmdControlInterfaceDisable_Click();
  void cmdControlRfOn_Click();
  void cmdControlRfOff_Click();
  void chkAutoInterfaceEnable_Click();
  void tmrFlashHasControl_Timer();
  void tmrFlashHasControlStop_Timer();
  void tmrControlColorChange_Timer();
  void LoadPutCommandInfo() override;
  void txtFilter_Change() override;
  void lstPutList_Click();
  void cmdSend_Click();
  int FindPutCommandInfo(int intPutIndex) const { return PutCommands.FindPutCommandInfo(intPutIndex); }
  void StepControlValue(int intRow, int intLine, bool boolIncrement);
  // intButton: 1 left, 2 right, 4 middle.
  void StartButtonScroll(int intButton, QPushButton* button);
  void tmrButtonScroll_Timer();
  void StopButtonScroll();
  int PanelPutIndex() const;
  void setPanelPutIndex(int intPutIndex);
  // The panel's put commands: the information table and the last-sent list.
  clsVexaPutCommands PutCommands;
  // Where "VexaPutCommandInfo.csv" is read from: "System" beside the program.
  QString SystemFolder;
  // The system double-click time in ms (tests give their own).
  std::function<int()> DoubleClickTime;

  // The virtual screen in twips (tests place monitors where they like).
  void setVirtualScreenSource(std::function<modVexaStationSettings::Screen()> source);
  modVexaStationSettings::Screen VirtualScreen() const;

  // ---- Data logging (frmVexaWorkStationLogging.cpp) ----
  // The logging list, the read-back values by list index and the logging
  // ticks of the graph list file, handed to the data logging window.
  void DataLoggingLoadList(const QVector<QString>& captions, const QVector<bool>& booleans,
                           const QVector<bool>& triggers, const QVector<bool>& checked) override;
  void DataLoggingLogBooleanValue(int lngIndex, bool boolValue) override;
  void DataLoggingLogSingleValue(int lngIndex, float sngValue) override;
  void DataLoggingLogStringValue(int lngIndex, const QString& strValue) override;
  bool DataLoggingItemChecked(int intListIndex) const override;
  bool SetDataLoggingItemChecked(int intListIndex, bool boolChecked) override;
  // The end of a disconnection runs Stop Data Logging.
  void StopDataLogging() override;
  IVexaDataLoggingWindow* frmDataLogging() const { return m_logging.get(); }

  // ---- Pyrance work station (frmVexaWorkStationPyrance.cpp) ----
  // The read-back loop's calls that reach the Pyrance station.
  void PyranceConnect() override;
  void PyranceDisplayData(qint16 intVexaCommandIndex, const Variant& vntData) override;
  void ReplayLastSentPuts(const clsVexaCommandTable& table) override;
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
  QWidget* ControlWidget(VexaControl c) const;
  QAction* ControlAction(VexaControl c) const;
  QFrame* Lamp(VexaLamp l) const;

  // Control panel and put-command panel (their own source file).
  void BuildControlPanels();
  void RecordLastSent(const QString& strDescription, const Variant& vntValue, qint32 lngDataType, qint16 intWords);
  void ReportSendFailure(const QString& strError);
  void NonNumericBox(QLineEdit* box);
  int m_scrollTicks = 0;
  QPointer<QPushButton> m_scrollButton;
  bool m_panelsBuilt = false;
  clsVexaStationChildren m_creators;
  std::unique_ptr<clsVexaStationWindow> m_window;
  std::unique_ptr<clsVexaConnection> m_connection;
  std::unique_ptr<clsVexaReadBackLoop> m_readBacks;
  bool m_pulseEdgeCommandsEnabled = false;
  bool m_smithCommandsEnabled = false;
  void ShowChildAndReprogram(int intIndex);
  void ConnectRowScrollBars();
  std::array<quint32, 4> m_lampColors{};
  int m_waitDepth = 0;
  std::unique_ptr<IVexaPyranceWindow> m_pyrance;
  std::unique_ptr<IVexaStripChartWindow> m_strip;
  std::unique_ptr<IVexaScatterPlotWindow> m_scatter;
  std::unique_ptr<IVexaPulseEdgePlotWindow> m_pulseEdge;
  std::unique_ptr<IVexaSmithChartWindow> m_smith;
  std::unique_ptr<IVexaScopeWindow> m_scope;
  std::unique_ptr<IVexaDataLoggingWindow> m_logging;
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
  void AutoEnableInterface() override;
  void AutomaticInterfaceEnable() override;
  void PressInterfaceDisable() override;
  bool InStationFamily(const QWindow* w) const;
  void FocusWindowChanged(QWindow* w);
  clsCommandSurface* m_commands = nullptr;
  std::unique_ptr<clsPortStatusMirror> m_portMirror;
  // The station's own requests, raised by its menus and re-raised from its
  // children, go to the terminal as its events.
  clsChildWindowEvents m_stationEvents;
  bool m_lastFocusInFamily = false;

  // ---- The three software downloads (frmVexaWorkStationDownloads.cpp) ----
 public:
  void mnuToolsDownloadPyranceCompFpga_Click();
  void mnuToolsDownloadPyranceCompDsp_Click();
  void mnuToolsDownloadCaldrixCompDsp_Click();
  // 0 FPGA, 1 compensator DSP, 2 Caldrix DSP.
  QAction* DownloadItem(int intIndex) const {
    return intIndex >= 0 && intIndex < 3 ? mnuToolsDownload.at(intIndex) : nullptr;
  }

 private:
  // The items in the Tools menu (made when missing), advanced options only.
  void BuildDownloadMenu();
  void ShowDownloadItems(bool boolShow);
  void RunSoftwareDownload(IVexaSoftwareDownload::Target target);
  std::array<QAction*, 3> mnuToolsDownload{};
  QAction* mnuToolsDownloadDash = nullptr;
  modMain::DialogState cdlFiles;

  // ---- Charts (frmVexaWorkStationCharts.cpp) ----
 public:
  // The lists the read-back loop hands the charts, the choices the list
  // files restore and save, and the values its dispatch appends. A chart
  // that refuses or fails one call costs only that call: it is logged
  // (a failure) or dropped by the chart's own checks (a value), and the
  // reply's other values and the polling go on.
  void StripChartLoadList(const clsVexaListModel& model) override;
  void ScatterPlotLoadList(const clsVexaListModel& model) override;
  void PulseEdgePlotLoadList(const QVector<clsVexaPulseEdgeItem>& items) override;
  bool SetStripChartAxis(int intAxis, const QString& strCaption, bool boolActive) override;
  bool ScatterSeriesActive(int intSeries) const override;
  bool ScatterXListIndex(int intSeries, int intListIndex) const override;
  bool ScatterYListIndex(int intSeries, int intListIndex) const override;
  bool SetScatterSeriesActive(int intSeries, bool boolActive) override;
  bool SetScatterXItem(int intSeries, const QString& strCaption) override;
  bool SetScatterYItem(int intSeries, const QString& strCaption) override;
  QString PulseEdgeSeriesItem(int intSeries) const override;
  bool PulseEdgeSeriesActive(int intSeries) const override;
  bool SetPulseEdgeSeries(int intSeries, const QString& strItem, bool boolActive) override;
  void StripChartAppendSinglePoint(int intAxis, float sngValue) override;
  void StripChartAppendBooleanPoint(int intAxis, bool boolValue) override;
  void ScatterPlotAppendPoint(int intAxis, float sngX, float sngY) override;
  void PulseEdgePlotAppendPoint(int intAxis, float sngX, float sngY) override;
  bool PulseEdgeYListIndex(int intAxis, int intIndex) const override;
  void SmithChartAppendGammaPointDegrees(int intChannel, double dblMagnitude, double dblDegrees) override;
  IVexaStripChartWindow* frmStrip() const { return m_strip.get(); }
  IVexaScatterPlotWindow* frmScatter() const { return m_scatter.get(); }
  IVexaPulseEdgePlotWindow* frmPulseEdge() const { return m_pulseEdge.get(); }
  IVexaSmithChartWindow* frmSmith() const { return m_smith.get(); }

 private:
  // Runs one call to a chart; a failure is logged and only that call lost.
  template <typename R, typename F>
  R ChartCall(R fallback, F&& call,
              const std::source_location& where = std::source_location::current()) const;
};
