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
// The connection sequence, the read-back loop and the put panel are not
// part of this class yet: Connect notes the request, and the members those
// parts call (the status bars, lamps, tabs, lists and control rows) are
// reachable here.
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

#include <QPointer>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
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
class clsPanelStatusBar;
class clsVexaCommandTable;
class clsVexaFltWrnTable;
class clsVexaHost;
class clsVexaHostLoader;
class clsVexaParser;
class clsVexaStationWindow;
class clsXTimer;

class frmVexaWorkStation : public IVexaWorkStation {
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
  void setProgramPyranceWorkStationOnVisible(bool boolValue) override { ProgramPyranceWorkStationOnVisible = boolValue; }
  void setProgramPulseEdgePlotOnVisible(bool boolValue) override { ProgramPulseEdgePlotOnVisible = boolValue; }
  void setProgramSmithChartOnVisible(bool boolValue) override { ProgramSmithChartOnVisible = boolValue; }
  void setStartupWindowVexaPulseEdgePlot(bool boolValue) override { StartupWindowVexaPulseEdgePlot = boolValue; }
  void setStartupWindowVexaSmithChart(bool boolValue) override { StartupWindowVexaSmithChart = boolValue; }
  void setShowAdvancedOptions(bool boolShowAdvanced) override { m_showAdvancedOptions = boolShowAdvanced; }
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
  // Rows stacked in page 1 (or 2, 3) against the page's inner height.
  void SetRowScrollRange(const QVector<QWidget*>& rows, QScrollBar* vsb);
  // Seams of the read-back list model and the put panel's last-sent file.
  void ResetListModel();
  void LoadPutCommandLastSent();
  void SavePutCommandLastSent();
  // The connection status in its three places: the VEXA status bar, the
  // Pyrance work station and UpdateConnectionStatus.
  void ShowConnectionStatus(const QString& strStatus);
  void ClearUnitInformation();
  void EnableControls(bool boolEnable);

  // ---- State the connection sequence and the options use ----
  int ConnectState = StateDisconnected;
  bool ConnectEnabled = true;
  bool Disconnecting() const { return ConnectState >= 22 && ConnectState <= 26; }
  bool ProgramPyranceWorkStationOnVisible = false;
  bool ProgramPulseEdgePlotOnVisible = false;
  bool ProgramSmithChartOnVisible = false;
  bool StartupWindowVexaPulseEdgePlot = false;
  bool StartupWindowVexaSmithChart = false;
  bool ShowAdvancedOptionsShown() const { return m_showAdvancedOptions; }
  float VexaProtocolTimeout() const { return m_vexaProtocolTimeout; }
  // What Connect was last asked (the sequence is not wired in yet).
  int ConnectRequests() const { return m_connectRequests; }
  frmDualPortSettings* LastConnectPortSettings() const { return m_lastConnectPortSettings; }
  IIOChannel* IOChannelObj() const { return m_channel; }
  QString VexaPortStatus() const { return m_vexaPortStatus; }
  int RememberedWindowState() const { return m_layout.RememberedWindowState; }
  const modVexaLayout::StationLayout& LastLayout() const { return m_layout; }

  // ---- Objects ----
  clsVexaHost* objVexaHost() const { return m_host.get(); }
  clsVexaHostLoader* objVexaHostLoader() const { return m_loader.get(); }
  std::shared_ptr<clsVexaCommandTable> CommandTable() const { return m_commandTable; }
  std::shared_ptr<clsVexaFltWrnTable> FaultWarningTable() const { return m_faultWarningTable; }
  clsVexaParser* Parser() const { return m_parser.get(); }
  frmWaitCancel* frmDisconnectCancel() const { return m_disconnectCancel; }
  IVexaChildWindow* Child(int intIndex) const;
  IVexaPyranceWindow* frmPyrance() const { return m_pyrance.get(); }
  IVexaScopeWindow* frmScope() const { return m_scope.get(); }
  clsVexaListModel ListModel;
  QVector<qint32> FaultVectorWords{0};
  QVector<qint32> WarningVectorWords{0};
  // Initialised by the load for the read-back loop and the control panel.
  std::array<qint16, 4> StatusLampItemIndex{-1, -1, -1, -1};  // RF on, fault, warning, has control
  bool AutoEnableLatch = true;
  qint16 LastControlPutIndex = -1;
  qint16 InterfaceEnablePutIndex = -1;
  qint16 LastTableRevision = -1;
  qint16 ProductInfoCommandIndex = -1;
  bool ReconnectFlag = false;
  bool CollectionFilterRebuilding = false;
  QString ProductInformation;
  bool PulsingCapable = false, ArcDetectionCapable = false, MatchCapable = false;
  int FrequencyTuningAlgorithm = 0;

  // ---- Controls ----
  QToolBar* tbrToolbar = nullptr;
  QWidget* tabData = nullptr;
  QTabBar* tabDataTabs = nullptr;
  std::array<QFrame*, modVexaLayout::PageCount> picTab{};
  QPushButton* cmdShowControl = nullptr;
  QPushButton* cmdHideControl = nullptr;
  QScrollBar* vsbScrollReadBacks = nullptr;
  QScrollBar* vsbScrollFaults = nullptr;
  QScrollBar* vsbScrollWarnings = nullptr;
  QListWidget* lstCollectionList = nullptr;
  QListWidget* lstCollectionListFiltered = nullptr;
  QLineEdit* txtFilterCollectionList = nullptr;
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
  clsXTimer* tmrConnect = nullptr;
  clsXTimer* tmrReadBacks = nullptr;
  clsXTimer* tmrListsPerSecond = nullptr;
  clsXTimer* tmrFlashHasControl = nullptr;
  clsXTimer* tmrFlashHasControlStop = nullptr;
  clsXTimer* tmrButtonScroll = nullptr;
  clsXTimer* tmrControlColorChange = nullptr;

  // The virtual screen in twips (tests place monitors where they like).
  void setVirtualScreenSource(std::function<modVexaStationSettings::Screen()> source);
  modVexaStationSettings::Screen VirtualScreen() const;

 private:
  void BuildWindow();
  void BuildMenus();
  void BuildPages();
  void SelectTab(int intTab, int intPreviousTab);
  void LoadChild(int intIndex);
  void RestoreWindowPosition(QWidget* window, int intIndex);
  void ApplyLayout();
  modVexaDocking::Input DockingInput() const;
  void ShowChild(int intIndex);
  bool Step(const std::function<void()>& step);
  clsErrorLog& Log();
  int WindowStateValue() const;

  clsVexaStationChildren m_creators;
  std::unique_ptr<clsVexaStationWindow> m_window;
  std::unique_ptr<clsVexaHost> m_host;
  std::unique_ptr<clsVexaHostLoader> m_loader;
  std::shared_ptr<clsVexaCommandTable> m_commandTable;
  std::shared_ptr<clsVexaFltWrnTable> m_faultWarningTable;
  std::unique_ptr<clsVexaParser> m_parser;
  std::unique_ptr<IVexaPyranceWindow> m_pyrance;
  std::unique_ptr<IVexaChildWindow> m_strip;
  std::unique_ptr<IVexaChildWindow> m_scatter;
  std::unique_ptr<IVexaChildWindow> m_pulseEdge;
  std::unique_ptr<IVexaChildWindow> m_smith;
  std::unique_ptr<IVexaScopeWindow> m_scope;
  std::unique_ptr<IVexaChildWindow> m_logging;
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
  int m_connectRequests = 0;
  QPointer<frmDualPortSettings> m_lastConnectPortSettings;
  QString m_vexaPortStatus;
};
