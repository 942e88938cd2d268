#pragma once
// The scope window: up to three graphs of a scope file on one time axis,
// a Smith chart of the reflection coefficient, the acquisition options and
// the scope-working lamp. The VEXA work station creates one, hands it its
// settings section and the debug log, loads it, shows and hides it, and
// unloads it at exit; a user's close only hides it and raises Closing.
//
// Geometry is kept in twips, 15 to a pixel. The layout and the plot engine
// are widget-free (modScopeLayout, clsScopeView); this window applies them
// to its controls, which stand in the client area below the menu bar; the
// toolbar is the client area's top strip. The menus, their shortcuts and
// the toolbar come from one table of the shared command surface.
//
// The active scope is the widget-free clsScopeAcquisition, run by its site
// (clsScopeAcquisitionSite) on the tick tmrScopeUpdate and the downloader
// netScope; the window is the site's view over the options, the Start,
// Stop and Force buttons and status panel 1. Its HTTP requests go to the
// VEXA port's host on port 80; the key "HttpPort" of the window's settings
// section (absent by default) names another port, so that tests can point
// the scope at a simulated unit on 127.0.0.1.
#include "charts/clsReplotPlanner.h"
#include "charts/widgets/modGraphFiles.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "common/clsHeldRepeat.h"
#include "common/modMain.h"
#include "protocols/Variant.h"
#include "scope/clsSbfParser.h"
#include "scope/clsScopeClientArea.h"
#include "scope/IScopeAcquisitionView.h"
#include "scope/clsScopeGraphMouse.h"
#include "scope/core/clsScopeAcquisition.h"
#include "scope/core/clsScopeFileRing.h"
#include "scope/core/clsScopeView.h"
#include "scope/core/modScopeLayout.h"
#include "scope/core/modScopeSettings.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <complex>
#include <functional>
#include <memory>
#include <source_location>

class QCheckBox;
class clsWindowFrame;
class QComboBox;
class QPrinter;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class clsCommandSurface;
class clsScopeAcquisitionSite;
class clsPlotCanvas;
class clsXTimer;
class clsPortStatusMirror;
class clsVexaCommandTable;
class frmDualPortSettings;
class netDownload;

class frmScopePlot : public QWidget, private IScopeAcquisitionView {
  Q_OBJECT
 public:
  static constexpr int Graphs = 3;
  // The client area as the window is created, in twips.
  static constexpr int DesignClientWidth = 15495;
  static constexpr int DesignClientHeight = 8580;

  explicit frmScopePlot(QWidget* parent = nullptr);
  ~frmScopePlot() override;

  // ---- What the owner uses ----
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  QString WinRegistrySection() const { return m_section; }
  void setWinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  clsChildWindowEvents* Events() { return &m_events; }
  // The menus and toolbar; entries by their names ("mnuFileScopeOpen").
  clsCommandSurface& Commands() const { return *m_commands; }
  // The area below the menu bar that the layout fills.
  QWidget* ClientArea() const { return picClient; }
  // Runs the load once; a load after the unload does nothing.
  void Form_Load();
  // Stores the settings and stops the timers; once only.
  void Form_Unload();
  // Back to the last state that was not minimised, with the focus.
  void Restore();
  // File > Close: raises Closing and hides the window.
  void mnuFileClose_Click();
  // The window's outer position in twips, as the owner stores it.
  int LeftTwips() const;
  int TopTwips() const;
  void MoveTwips(int left, int top);

  // ---- The file cache and the File commands (the owner's menus run them) ----
  void cmdScopePreviousFile_Click();
  void cmdScopeNextFile_Click();
  int32_t NewestScopeFileIndex() const { return m_ring.NewestScopeFileIndex(); }
  bool ScopeFileCacheEmpty() const { return m_ring.ScopeFileCacheEmpty(); }
  // Enters a file of the data folder in the ring; false (and a log line)
  // when the reused slot's file could not be deleted.
  bool AddScopeFileName(const QString& strFileName);
  void mnuFileScopeOpen_Click();
  void mnuFileScopeSaveAs_Click();
  void mnuFileScopeSaveAll_Click();
  void mnuFileScopePrint_Click();
  modMain::DialogState& FilesDialog() { return cdlFiles; }
  // Tests point the print dialog at a PDF file; nullptr restores the real
  // dialog.
  using PrintDialog = modGraphFiles::PrintDialog;
  void setPrintDialog(PrintDialog dialog);

  // ---- The active scope (the owner's calls) ----
  // Binds the setting controls to the unit's put table and enables what
  // the unit supports.
  void ProgramGetList(const clsVexaCommandTable& objVexaGetPutTable);
  // Every finished put, with its outcome (false: refused or timed out).
  void PutSingleFinished(qint16 intVexaCommandIndex, bool boolSuccess = true);
  void Disconnect();
  // The VEXA port changed: its type and host, the port menus, the caption.
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void setIpAddress(const QString& strScopeIpAddress);
  QString IpAddress() const;
  int32_t VexaPortType() const { return lngVexaPortType; }
  clsScopeAcquisition& Acquisition();
  netDownload* NetScope() const { return netScope; }
  clsXTimer* ScopeUpdateTimer() const { return tmrScopeUpdate; }
  void cmdScopeStart_Click();
  void cmdScopeStop_Click();
  void cmdScopeForce_Click();
  void tmrScopeUpdate_Timer();
  void ResetScope();
  void UpdateTriggerControls();
  void UpdateSamplesPerSecondEnabled();
  static constexpr const char* HttpPortKey = modScopeSettings::HttpPortKey;
  // The value kind of trigger source item index: -1 none, 0 integer,
  // 1 float, 4 truth value.
  static int TriggerKind(int index);

  // ---- State shared by the window's parts ----
  bool FormLoading() const { return m_loadState == ScopeLoadState::Loading; }
  bool FormUnloaded() const { return m_loadState == ScopeLoadState::Unloaded; }
  int LastWindowState() const { return intLastWindowState; }
  int32_t BackgroundColor() const { return lngBackgroundColor; }
  clsSbfParser& Reader() { return *objSbfParser; }
  clsScopeView& View() { return m_view; }
  clsScopeFileRing& FileRing() { return m_ring; }
  const modScopeLayout::Layout& CurrentLayout() const { return m_layout; }
  // The active scope's state; 0 is idle.
  int32_t ScopeState() const;
  void SetScopeState(int32_t state);
  QString StatusPanel(int panel) const;
  void SetStatusPanel(int panel, const QString& text);
  uint32_t LampFill() const { return m_lampFill; }
  // The panel's state, as the Hide Options item's enabled state keeps it.
  bool OptionsShown() const;
  // The pairs the last unload stored, in their order.
  const modScopeSettings::KeyValues& StoredSettings() const { return m_stored; }
  clsXTimer* PlotTimer() const { return tmrPlotScopeData; }
  clsXTimer* LampTimer() const { return tmrBlinkScopeWorking; }
  clsPlotCanvas* Graph(int i) const { return picGraph[size_t(i)]; }
  clsPlotCanvas* SmithChart() const { return picSmithChart; }

  // ---- Handlers and engine operations ----
  void ShowOptions(bool boolShowOptions);
  void optBackgroundColor_Click(int Index);
  void chkShowCursorsX_Click();
  void chkShowCursorsY_Click();
  void cboNumberOfGraphs_Click();
  void cboScopeTriggerSource_Click();
  void Form_Resize();
  void SetTimeWindow(double dblStart);
  void UpdateZoomWindowMarkers();
  void RefreshGraphs();
  void PlotScopeData();
  void tmrPlotScopeData_Timer();
  void tmrBlinkScopeWorking_Timer();
  void SetSaveGraphAsEnabled(bool boolEnabled);
  void HideAxisLocations();
  void SetOpenFileEnabled(bool boolEnabled);
  bool OpenFileEnabled() const;
  bool SaveGraphAsEnabled() const;
  // The menu handlers of the Edit and Help menus.
  void mnuEditCopy_Click();
  void mnuEditPaste_Click();
  void mnuViewShowOptions_Click() { ShowOptions(true); }
  void mnuViewHideOptions_Click() { ShowOptions(false); }
  void mnuHelpShowDebugLog_Click();
  void mnuHelpClearDebugLog_Click();
  void mnuHelpAbout_Click();
  // A toolbar button by its key; an unknown key does nothing.
  void tbrToolbar_ButtonClick(const QString& strKey);
  void objSbfParser_StartLoading();
  void objSbfParser_DoneLoading();
  void cmdZoomIn_Click();
  void cmdZoomOut_Click();
  void cmdScrollForward_Click();
  void cmdScrollBackward_Click();
  // A press on a scroll button: only the left button starts the repeat.
  void StartButtonRepeat(Qt::MouseButton Button, QPushButton* ScrollButton);
  void tmrButtonScroll_Timer();
  clsXTimer* ScrollTimer() const { return tmrButtonScroll; }
  static constexpr int FastRepeatMs = 150;
  // The pointer in a graph or the Smith chart, in its own units.
  void GraphMouseDown(int Index, Qt::MouseButton Button, double x, double y);
  void GraphMouseMove(int Index, double x, double y);
  void GraphMouseUp(int Index, Qt::MouseButton Button, double x, double y);
  void picSmithChart_MouseMove(double X, double Y);
  // The pointer shapes the graphs show.
  using Pointer = clsScopeGraphMouse::Pointer;
  Pointer PointerShape() const { return m_mouse->Shape(); }
  QLabel* AxisLocations() const { return lblAxisLocations; }
  bool ZoomBoxDrawn() const { return m_mouse->Zoom().BoxShown(); }

 signals:
  void SaveGraphAsEnabledChange();
  void OpenFileEnabledChange();
  // A status bar panel (1 to 3) was given a text.
  void StatusPanelChanged(int panel, const QString& text);
  // The active scope's puts, for the owner to queue.
  void SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData);
  void SendVexaPutCommandDescription(const QString& strVexaDescription, const Variant& vntData);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void BuildCommands();
  // The menu bar on top, the client area below it.
  void PlaceClientArea();
  void LogError(const QString& procedure, const QString& text);
  // A load step: a failure is logged and the load goes on.
  template <typename F>
  void LoadStep(F&& step, const std::source_location& where = std::source_location::current());
  bool HandleKey(QKeyEvent* key);
  void ApplyLayout();
  // Shows the view's time window: X labels, markers, the step text.
  void ApplyTimeWindow();
  void ApplyYLabels();
  void SetLampFill(uint32_t fill);
  void SetPointer(Pointer shape);
  void Scroll(bool forward);
  void PlaceCursorLines();
  void UpdateAxisLocations(int graph, double x, double y);
  void ZoomIn(int graph, QPointF start, QPointF end);
  modScopeSettings::KeyValues UnloadSettings() const;

  // Stops the plot and a running capture, then reads the slot's file.
  void ShowCachedFile(int32_t slot);
  // The active scope's side of the window.
  void CreateAcquisition();
  void ConnectAcquisitionControls();
  void ReadHttpPort();
  // The window as the active scope's view.
  void RaisePut(qint16 intVexaCommandIndex, const Variant& vntData) override;
  void RaisePutByDescription(const QString& strVexaDescription, const Variant& vntData) override;
  ScopeSetupValues SetupValues() const override;
  bool StartEnabled() const override;
  void SetStartEnabled(bool boolEnabled) override;
  bool StopEnabled() const override;
  void ShowScopeStatus(const QString& strStatus) override { SetStatusPanel(1, strStatus); }
  void RefuseSetting(ScopeSettingBox box, const QString& strTitle, const QString& strText) override;
  void ShowTcpIpRequired() override;
  ScopeLoadState LoadState() const override { return m_loadState; }
  bool CsvExportRunning() const override;
  QString NewestCachedPath() const override;
  void StoreCapture(const QString& strPath, const QString& strFileName, const QByteArray& bytData) override;

  QString m_section = QStringLiteral("Scope");
  modMain::DialogState cdlFiles;
  QPixmap picCapture;
  PrintDialog m_printDialog;
  clsErrorLogRef m_log;
  clsChildWindowEvents m_events;
  std::unique_ptr<clsSbfParser> objSbfParser;
  clsScopeView m_view;
  // Drives the view's plot run from graph 1's picture timer.
  clsReplotPlanner m_plotPlanner;
  clsScopeFileRing m_ring;
  modScopeLayout::Layout m_layout = modScopeLayout::Designed();
  modScopeSettings::KeyValues m_stored;

  ScopeLoadState m_loadState = ScopeLoadState::Created;
  int intLastWindowState = modScopeLayout::Normal;
  clsWindowFrame* m_frame = nullptr;
  int32_t lngBackgroundColor = 0;
  int32_t lngVexaPortType = 0;
  std::unique_ptr<clsScopeAcquisitionSite> m_acquisitionSite;
  clsScopeAcquisition* m_acquisition = nullptr;  // the site's
  std::unique_ptr<clsPortStatusMirror> m_portStatus;
  netDownload* netScope = nullptr;
  std::complex<double> cpxReferenceImpedance{50.0, 0.0};
  uint32_t m_lampFill = 0x02000000;
  // Scroll auto-repeat.
  QPushButton* cmdScrollRepeatButton = nullptr;
  std::unique_ptr<clsHeldRepeat> m_scrollRepeat;  // on tmrButtonScroll
  // Cursor drags and the zoom box.
  clsScopeGraphMouse* m_mouse = nullptr;
  // The cursor lines: shown as their boxes are ticked, in the foreground
  // colour of the background chosen.
  bool m_cursorsXShown = false;
  bool m_cursorsYShown = false;
  uint32_t m_cursorColour = 0xFFFFFF;
  QLabel* lblAxisLocations = nullptr;
  const QEvent* m_lastKey = nullptr;
  QPointer<QWidget> m_lastKeyReceiver;

  clsXTimer* tmrScopeUpdate = nullptr;
  clsXTimer* tmrPlotScopeData = nullptr;
  clsXTimer* tmrButtonScroll = nullptr;
  clsXTimer* tmrBlinkScopeWorking = nullptr;

  // Controls
  clsCommandSurface* m_commands = nullptr;
  clsScopeClientArea* picClient = nullptr;
  QWidget* tbrToolbar = nullptr;
  QStatusBar* sbrStatus = nullptr;
  std::array<QLabel*, 3> m_panels{};
  clsPlotCanvas* picSmithChart = nullptr;
  QGroupBox* fmeOptions = nullptr;
  QComboBox* cboScopeTriggerSource = nullptr;
  QComboBox* cboScopeTriggerCompare = nullptr;
  QComboBox* cboScopeTriggerBoolean = nullptr;
  QLineEdit* txtScopeTriggerValue = nullptr;
  QLineEdit* txtScopePretrigger = nullptr;
  QLineEdit* txtScopeSamplesPerSecond = nullptr;
  QLineEdit* txtScopeNumberOfPoints = nullptr;
  QCheckBox* chkMaxSamplesPerSecond = nullptr;
  QCheckBox* chkShowCursorsX = nullptr;
  QCheckBox* chkShowCursorsY = nullptr;
  QCheckBox* chkDrawLines = nullptr;
  QComboBox* cboPointSize = nullptr;
  QGroupBox* fmeBackgroundColor = nullptr;
  std::array<QRadioButton*, 2> optBackgroundColor{};
  QWidget* shpScopeWorking = nullptr;
  QPushButton* cmdScopeStart = nullptr;
  QPushButton* cmdScopeStop = nullptr;
  QPushButton* cmdScopeForce = nullptr;
  QPushButton* cmdScrollBackward = nullptr;
  QPushButton* cmdScrollForward = nullptr;
  QPushButton* cmdZoomOut = nullptr;
  QLineEdit* txtZoom = nullptr;
  QPushButton* cmdZoomIn = nullptr;
  QPushButton* cmdScopePreviousFile = nullptr;
  QPushButton* cmdScopeNextFile = nullptr;
  QLabel* lblNumberOfGraphs = nullptr;
  QComboBox* cboNumberOfGraphs = nullptr;
  std::array<clsPlotCanvas*, Graphs> picGraph{};
  std::array<std::array<QLabel*, 3>, Graphs> lblY{};
  std::array<QLabel*, Graphs> lblRainbowY{};
  std::array<QComboBox*, Graphs> cboRainbowY{};
  std::array<QLabel*, Graphs> lblRedY{};
  std::array<QComboBox*, Graphs> cboRedY{};
  std::array<QLabel*, 4> lblX{};
  QLabel* lblSeconds = nullptr;
};
