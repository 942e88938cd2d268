#pragma once
// The VEXA work station window: its controls (clsVexaStationControls,
// read through Controls()), its layout by modVexaLayout, the docking of
// its stuck children by modVexaDocking, its menus and toolbar as one
// command table, its load and unload, and the settings section
// "VexaWorkStation". Closing it only hides it.
//
// Every object is created before any load step runs, and each load and
// unload step runs on its own (a failing one is logged and skipped), so no
// later call meets a missing host, child or wait window.
//
// The other roles are objects of their own: the children are the rows of
// clsVexaStationChildSet, their events go through clsVexaStationRelays,
// the engine site clsVexaStationSite owns the connection engine from the
// load to the unload and shows what it must through the window's narrow
// view IVexaStationView, the three software downloads are
// clsVexaDownloads, and the control panel and the put-command panel are
// clsVexaPutPanel.
#include "common/clsErrorLog.h"
#include "common/frmWaitCancel.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "terminal/IVexaWorkStation.h"
#include "vexachildren/clsVexaListModel.h"
#include "vexastation/IVexaPutPanelSite.h"
#include "vexastation/clsVexaStationChildSet.h"
#include "vexastation/IVexaStationView.h"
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
class clsVexaDownloads;
class clsVexaStationRelays;
class clsStationWindow;
class clsXTimer;

class frmVexaWorkStation : public IVexaWorkStation,
                           private IVexaPutPanelSite,
                           private IVexaChildHostSite,
                           private IVexaStationView {
  Q_OBJECT
 public:
  // Child-window indexes (menus, settings keys, docking).
  using enum modVexaChildren::Index;
  static constexpr int ChildCount = modVexaChildren::Count;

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
  QAction* DownloadItem(int intIndex) const;
  // Shows the About window modal; tests answer it without a loop.
  std::function<void(QDialog&)> ShowModalDialog;

  // ---- Child-window relays (clsVexaStationRelays.cpp) ----
  // The state of one print item's copies after a Show command or Closing.
  void CopyPrintState(int intIndex);

  // ---- Read-back rows and panels (frmVexaWorkStationView.cpp) ----
  // The read-back loop: from the load to the unload, else null.
  clsVexaReadBackLoop* ReadBackLoop() const { return m_engineSite->ReadBackLoop(); }
  // The read-back row r is bound to (command index, word) of its value.
  VexaReadBackRow ReadBackRowBinding(int r) const;
  bool PulseEdgePlotCommandsEnabled() const { return m_engineSite->PulseEdgePlotCommandsEnabled(); }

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
  clsVexaConnection* Connection() const { return m_engineSite->Connection(); }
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
  IVexaPyranceWindow* frmPyrance() const { return m_children.frmPyrance(); }
  IVexaScopeWindow* frmScope() const { return m_children.frmScope(); }
  IVexaStripChartWindow* frmStrip() const { return m_children.frmStrip(); }
  IVexaScatterPlotWindow* frmScatter() const { return m_children.frmScatter(); }
  IVexaPulseEdgePlotWindow* frmPulseEdge() const { return m_children.frmPulseEdge(); }
  IVexaSmithChartWindow* frmSmith() const { return m_children.frmSmith(); }
  clsVexaListModel ListModel;
  // The unit as the connection sequence read it (empty while not loaded).
  QString ProductInformation() const;

  // The controls, menu entries and timers.
  const clsVexaStationControls& Controls() const { return m_c; }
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
  // Pyrance work station and the data logging window.
  static constexpr bool DockGapAlways = true;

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
  void setDisconnectAnswerLimitMs(int intLimitMs) override;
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

  // ---- IVexaStationView: what the engine site shows (frmVexaWorkStationView.cpp) ----
  void SetVexaStatusText(const QString& strStatus) override;
  void SetUnitStatusText(int intPanel, const QString& strText) override;
  void PaintLamp(VexaLamp l, quint32 lngColor) override;
  void EnableLampLabel(VexaLamp l) override;
  void SetControlEnabled(VexaControl c, bool boolEnabled) override;
  bool ControlEnabled(VexaControl c) const override;
  void SetControlTag(VexaControl c, const QString& strTag) override;
  void SetFaultsWarningsTabsEnabled(bool boolFaults, bool boolWarnings) override;
  void SetChildCommandsEnabled(int intIndex, bool boolEnabled) override;
  void ClearReadBackRows() override;
  void SetReadBackRows(const QVector<VexaReadBackRow>& rows) override;
  void SetReadBackRowText(int intRow, const QString& strText) override;
  std::optional<QString> ReadBackRowText(int intRow) const override;
  void ResetRowScrollBars() override;
  void ShowFaults(const QStringList& texts) override;
  void ShowWarnings(const QStringList& texts) override;
  void FillCollectionLists(const QList<VexaCollectionEntry>& all, const QList<VexaFilteredEntry>& filtered) override;
  QString FilterCollectionListText() const override;
  int PutListIndex() const override;
  void SetControlPanelBackColor(quint32 lngColor) override;
  void LoadPutCommandInfo() override;
  void txtFilter_Change() override;
  QList<PutCommandLastSent> LastSentPuts() const override;
  bool AutoInterfaceEnableReady() const override;
  void PressInterfaceEnable() override;
  void PressInterfaceDisable() override;
  bool StationShown() const override;
  bool StationActive() const override { return ActiveForm(); }
  bool SmithChartTestOn() const override;
  void RunShowCommand(int intIndex) override;
  void ShowWarningBox(const QString& strTitle, const QString& strText) override;
  frmWaitCancel* DisconnectWait() const override { return m_disconnectCancel; }
  // The widget or menu entry the engine names, else null.
  QWidget* ControlWidget(VexaControl c) const;
  QAction* ControlAction(VexaControl c) const;
  QFrame* Lamp(VexaLamp l) const;
  // Fills a fault or warning panel: row k's label at 180 + 480 k twips,
  // its lamp at 120 + 480 k; with no text the none text and a green lamp.
  void ShowFaultWarningList(const QStringList& texts, QVector<QLabel*>& labels, QVector<QFrame*>& lamps,
                            const QString& strNone);

  // ---- IVexaPutPanelSite: what the put panel uses of the station ----
  QWidget* PanelWindow() override { return Window(); }
  clsErrorLog& PanelLog() override { return Log(); }
  bool PanelStep(const std::function<void()>& step, const std::source_location& where) override {
    return Step(step, where);
  }
  clsVexaParser* PanelParser() const override { return Parser(); }
  clsVexaHost* PanelHost() const override { return objVexaHost(); }
  std::shared_ptr<clsVexaCommandTable> PanelCommandTable() const override { return CommandTable(); }
  clsVexaConnection* PanelConnection() const override { return Connection(); }
  IVexaPyranceWindow* PanelPyrance() const override { return m_children.frmPyrance(); }
  bool InterfaceHasControl() const override;
  QLabel* HasControlLabel() const override { return m_c.lblStatusInterfaceHasControl; }
  void SetPanelBackColor(quint32 lngColor) override { SetControlPanelBackColor(lngColor); }
  void SetAutoInterfaceEnableTick(bool boolChecked) override;
  double EditorPageWidth() const override;
  void ControlRowsChanged() override;

  // ---- IVexaChildHostSite: what the child host uses of the station ----
  bool ChildStep(const std::function<void()>& step, const std::source_location& where) override {
    return Step(step, where);
  }
  ErrorLogPtr ChildLog() override { return m_log.Shared(); }
  void ChildLoading(int intIndex) override;
  void ChildLoaded(int intIndex, IVexaChildWindow& child) override;

  // ---- Window events and building ----
  void Form_Unload();
  void Form_Resize();
  // True when the key was Esc and File > Close ran.
  bool Form_KeyPress(int intKeyAscii);
  void BuildWindow();
  void BuildMenus();
  void BuildPages();
  void SelectTab(int intTab, int intPreviousTab);
  void RestoreWindowPosition(QWidget* window, int intIndex);
  bool Step(const std::function<void()>& step,
            const std::source_location& where = std::source_location::current());
  clsErrorLog& Log();
  int WindowStateValue() const;
  void CreateConnection();
  modVexaStationSettings::Screen VirtualScreen() const;

  // ---- Layout, rows' scrolling and docking (frmVexaWorkStationLayout.cpp) ----
  void ApplyLayout();
  // Places the control frames' buttons for the frames' width, the frames
  // one below the other, and sizes the control view's scrolling content.
  void ArrangeControlFrames();
  // The control frames' top in twips, and whether the control view's
  // content is taller than the page.
  double ControlFramesTop() const;
  bool ControlViewScrolls() const;
  // The scroll range of rows stacked in page 1 (or 2, 3) against the
  // pages' inner height.
  void UpdateScrollBar(const QVector<QWidget*>& rows, QScrollBar* vsb);
  // Hides the rows above the bar's value and lays the rest out from the
  // page's top (the six scroll handlers).
  void vsbScrollReadBacks_Change();
  void vsbScrollFaults_Change();
  void vsbScrollWarnings_Change();
  void ConnectRowScrollBars();
  modVexaDocking::Input DockingInput() const;

  // ---- Station commands ----
  void ShowChild(int intIndex);
  void ShowChildAndReprogram(int intIndex);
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
  std::shared_ptr<clsVexaFltWrnTable> FaultWarningTable() const;
  // Runs a child's own command as a step: a failure is logged and skipped.
  void RunChildCommand(int intIndex, VexaChildCommand c);
  // The advanced options' Tools entries shown or hidden.
  void ShowDownloadItems(bool boolShow);
  bool InStationFamily(const QWindow* w) const;

  clsVexaStationControls m_c;
  clsVexaStationChildren m_creators;
  std::unique_ptr<clsStationWindow> m_window;
  clsErrorLogRef m_log;
  // The children: their rows, adapters and host.
  clsVexaStationChildSet m_children{m_creators, static_cast<IVexaChildHostSite&>(*this)};
  // The site of the connection engine, the read-back loop and the scope's
  // puts; it owns the engine from the load to the unload.
  std::unique_ptr<clsVexaStationSite> m_engineSite;
  // The control panel and the put-command panel.
  std::unique_ptr<clsVexaPutPanel> m_panel;
  // The children's events relayed to the station's commands and requests.
  std::unique_ptr<clsVexaStationRelays> m_relays;
  // The three software downloads' Tools items.
  std::unique_ptr<clsVexaDownloads> m_downloads;
  QPointer<frmWaitCancel> m_disconnectCancel;
  QPointer<IIOChannel> m_channel;
  std::function<modVexaStationSettings::Screen()> m_screenSource;
  modVexaLayout::StationLayout m_layout;
  int m_currentTab = 0;
  bool m_loaded = false;
  bool m_unloaded = false;
  bool m_showAdvancedOptions = false;
  float m_vexaProtocolTimeout = 0.5f;
  bool m_vexaProtocolTimeoutGiven = false;
  modMain::DialogState cdlFiles;
  clsCommandSurface* m_commands = nullptr;
  std::unique_ptr<clsPortStatusMirror> m_portMirror;
  // The station's own requests, raised by its menus and re-raised from its
  // children, go to the terminal as its events.
  clsChildWindowEvents m_stationEvents;
};
