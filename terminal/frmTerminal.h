#pragma once
// The terminal window: the program's start object. Its load step creates
// the shared debug log and every long-lived window and object (work
// stations, port settings, options, recipe builder, macro buttons, QCL
// host), lends the two port channels to whoever talks over them, restores
// its geometry, applies the command line and starts the receive timer that
// feeds the screen engine. Closing it runs the ordered exit: the VEXA port,
// then the terminal port, each waited for with a time limit, then the
// unload step.
//
// The window is built in parts: this file holds start-up, exit, the
// channel hand-out, the work-station hub and the Help, Tools and Work
// Station menus; the panes' keys and views, the port menus, status bars and
// toolbar, sends, logging and printing attach to the members below.
#include "common/clsErrorLog.h"
#include "common/modSteps.h"
#include "io/IIOChannel.h"
#include "terminal/IMacroButtons.h"
#include "terminal/ITerminalFileMenuHost.h"
#include "terminal/ITerminalScreenSink.h"
#include "terminal/ITerminalUiHost.h"
#include "terminal/clsTerminalNeighbours.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class clsCommandSurface;
class clsTerminalFileMenu;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class clsPortHandOver;
class clsScreenEngine;
class clsTerminalPaneUpdater;
class clsTerminalUi;
class clsXTimer;
class frmDualPortSettings;
class frmWaitCancelProgress;

class frmTerminal : public QMainWindow,
                    public ITerminalScreenSink,
                    public ITerminalUiHost,
                    public ITerminalFileMenuHost,
                    public IMacroButtonCaptionSink {
  Q_OBJECT
 public:
  static constexpr int ExitIntervalMs = 1;
  static constexpr int OpenDefaultMacroButtonsIntervalMs = 1;
  // How long the exit waits for each port to report closed.
  static constexpr int DefaultExitWaitLimitMs = 5000;
  // How long the exit lets the VEXA station wait for an answer of its unit.
  static constexpr int ExitAnswerLimitMs = 1000;

  explicit frmTerminal(clsTerminalNeighbours objNeighbours, QWidget* parent = nullptr);
  ~frmTerminal() override;

  // ---- Start-up and exit ----
  // The command line after the program name; read by ParseCommandLine.
  void setCommandLine(const QString& strArguments) { m_commandLine = strArguments; }
  // Whether another instance runs (decided by the caller before the load).
  void setOtherInstanceRunning(bool boolOtherRunning) { m_otherInstance = boolOtherRunning; }
  void Form_Load();
  bool Unloading() const { return boolUnloading; }
  bool Unloaded() const { return m_unloaded; }
  int InstanceCount() const { return m_instanceCount; }
  void setExitWaitLimitMs(int intLimitMs) { m_exitWaitLimitMs = intLimitMs; }
  void ParseCommandLine();

  // ---- Channels ----
  void SetTerminalIOChannel(IIOChannel* objNewIOChannel);
  void SetVexaIOChannel(IIOChannel* objNewIOChannel);
  IIOChannel* TerminalIOChannel() const { return m_terminalChannel; }
  IIOChannel* VexaIOChannel() const { return m_vexaChannel; }
  // The File and Edit items for logging, saving, printing and sending.
  clsTerminalFileMenu* FileMenu() const { return m_fileMenu; }

  // ---- What the window's parts work with ----
  const ErrorLogPtr& ErrorLogObj();
  clsScreenEngine* ScreenEngine() const { return m_engine; }
  frmDualPortSettings* PortSettings() const { return frmPortSettings.get(); }
  clsPortHandOver* HandOver() const { return m_handOver; }
  // The work stations, each built the first time it is asked for (and only
  // once the load has begun and before the exit).
  IVexaWorkStation* VexaStation();
  IArvelleWorkStation* ArvelleStation();
  IZephrelWorkStation* ZephrelStation();
  // Whether a station was built (asking does not build it).
  bool VexaStationBuilt() const { return frmVexaStation != nullptr; }
  bool ArvelleStationBuilt() const { return frmArvelleStation != nullptr; }
  bool ZephrelStationBuilt() const { return frmZephrelStation != nullptr; }
  ITerminalOptionsDialog* Options() const { return frmOptions.get(); }
  IRecipeBuilder* RecipeBuilder() const { return frmRecipe.get(); }
  IAddMacroButton* AddMacroButtons() const { return frmAddMacroButtons.get(); }
  IQclHost* QclHost() const { return objQclHost.get(); }
  std::shared_ptr<IMacroButtons> MacroButtons();
  frmWaitCancelProgress* SendProgress() const { return frmSendProgress; }
  QPlainTextEdit* TerminalPane() const { return txtTerminal; }
  QPlainTextEdit* HistoryPane() const { return txtHistory; }
  QWidget* HistoryFrame() const { return fraHistory; }
  int MacroButtonCount() const { return int(cmdMacro.size()); }
  bool AdvancedOptionsVisible() const { return m_advancedVisible; }
  QAction* Action(const QString& strObjectName) const;
  QMenu* PopupFormMacro() const { return mnuPopupFormMacro; }
  QMenu* PopupMacro() const { return mnuPopupMacro; }
  QScrollBar* MacroScrollBar() const { return hsbScrollMacroButtons; }
  QPushButton* MacroButton(int i) const { return i >= 0 && i < cmdMacro.size() ? cmdMacro.at(i) : nullptr; }
  QLabel* MacroLabel(int i) const { return i >= 0 && i < lblMacro.size() ? lblMacro.at(i) : nullptr; }
  int CurrentMacroButton() const { return m_currentMacro; }

  // ---- The macro-button bar ----
  void SetMacroButtonCaption(qint32 lngIndex, const QString& strShownCaption, const QString& strToolTip) override;
  void cmdMacro_Click(int index);
  // The button popup for button index (a right-click on it or its label).
  void ShowMacroButtonPopup(int index, const QPoint& globalPos);
  void DeleteMacroButton();
  void mnuToolsDeleteAllMacroButtons_Click();
  void MoveMacroButton(int step);
  void hsbScrollMacroButtons_Change();
  // The panes, bars, View and port menus (toolbar, status bars, layout).
  clsTerminalUi* Ui() const { return m_ui; }
  // The menu bar's rows.
  clsCommandSurface* Commands() const { return m_commands; }

  // ---- History pane (shown, height in twips) ----
  void SetHistoryVisible(bool boolVisible);
  bool HistoryVisible() const;
  void setHistoryHeight(float fltTwips);
  float HistoryHeight() const { return m_historyHeight; }
  // The last window state other than minimised (0 normal, 2 maximised).
  int LastWindowState() const { return m_lastState; }

  // ---- Hub ----
  void ShowTerminalWindow();
  void SetAdvancedOptionsVisible(bool boolShowAdvanced);
  // The windows whose activation gives the port back to the terminal.
  bool TerminalSideActive() const;
  // In front and active with the keyboard in the pane, unless another
  // window of the terminal side is active.
  void BringToFrontForTyping();

  // ---- What the window's parts see of it (ITerminalUiHost,
  // ITerminalFileMenuHost; the members above complete them) ----
  QWidget* TerminalWindow() override { return this; }
  QWidget* DialogOwner() const override;

  // ---- ITerminalScreenSink ----
  void SetBoxTextAndCaret(enmTerminalBox box, const QString& strText, qint32 lngCaret) override;
  void UpdateReceiveBufferPanel(qint32 lngPendingLength) override;
  void Beep() override;
  bool HistoryPaneActive() const override;
  bool HistoryPaneVisible() const override;

 public slots:
  void mnuFileExit_Click();
  void tmrExit_Timer();
  void tmrOpenDefaultMacroButtons_Timer();
  void tmrUpdateHistory_Timer();
  void Form_Resize();

  void mnuHelpDebugLog_Click();
  void mnuHelpClearDebugLog_Click();
  void mnuHelpCommandLineArguments_Click();
  void mnuHelpAbout_Click();

  void mnuWorkStationArvelle_Click();
  void mnuWorkStationPyrance_Click();
  void mnuWorkStationVexa_Click();
  void mnuWorkStationZephrel_Click();
  void mnuToolsResetTimerTick_Click();
  void mnuToolsOptions_Click();
  void mnuToolsShowAdvancedOptions_Click();
  void mnuToolsHideAdvancedOptions_Click();
  // Asks for the current service password (when one is set), then for a
  // new one twice.
  void mnuToolsChangeServicePassword_Click();
  void mnuToolsAddMacroButton_Click();
  void mnuToolsRecipeBuilder_Click();
  void mnuToolsRecipeRun_Click();
  void mnuToolsRecipeStop_Click();
  // The DSP download over the terminal port (frmTerminalDspDownload.cpp).
  void mnuToolsDownloadDeRUroDspSoftware_Click();
  void frmRecipe_RecipeButtonsUpdated();

  // Port commands (p = 0 terminal, 1 VEXA), for menus, toolbar and relays.
  void PortOpenCommand(int p);
  void PortCloseCommand(int p);
  void PortTypeCommand(int p, int ptPortType);
  void PortCycleTypeCommand(int p);
  void PortSettingsCommand(int p);

  // The port settings model's twelve events.
  void frmPortSettings_TerminalPortOpened();
  void frmPortSettings_TerminalPortClosing();
  void frmPortSettings_TerminalPortClosed();
  void frmPortSettings_TerminalPortTypeChanged();
  void frmPortSettings_TerminalPortSettingsChanged();
  void frmPortSettings_VexaPortOpened();
  void frmPortSettings_VexaPortClosing();
  void frmPortSettings_VexaPortClosed();
  void frmPortSettings_VexaPortTypeChanged();
  void frmPortSettings_VexaPortSettingsChanged();
  void frmPortSettings_VexaTcpClientDataAvailable();
  void frmPortSettings_VexaCommPortDataAvailable();

  void frmOptions_Apply();
  void frmOptions_ResetTimerTick();
  void frmAddMacroButtons_ButtonAdded();

 signals:
  // The unload step has run; the program ends when this is raised.
  void UnloadFinished();
  // The pending received text's length changed (the status bar shows it).
  void ReceiveBufferSizeChanged(qint32 lngPendingLength);
  // The port displays: the caption, menus, toolbar and status bars follow
  // the port (p = 0 terminal, 1 VEXA).
  void PortDisplayChanged(int p);
  // The VEXA work station's connection status (the VEXA status bar shows it).
  void VexaConnectionStatusChanged(const QString& strConnectionStatus);
  // Port Settings asked for: the dialog on the port's tab, modal.
  void PortSettingsRequested(int p);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Form_MouseUp: the right button over the window's own surface shows the
  // macro-button pop-up menu.
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void BuildMenus();
  void WireNeighbours();
  // The work stations built on first use (frmTerminalStations.cpp).
  bool MayBuildStation(bool& boolTried);
  // Creates a station and loads it with the debug log (nullptr: none).
  template <typename T>
  T* CreateStation(const std::function<std::unique_ptr<T>()>& creator, std::unique_ptr<T>& holder);
  void BuildVexaStation();
  void BuildArvelleStation();
  void BuildZephrelStation();
  void WireVexaStation(IVexaWorkStation& station);
  void WireArvelleStation(IArvelleWorkStation& station);
  void ApplyOptionsToVexaStation();
  void Form_Unload();
  void HookWindows();
  void UnhookWindows();
  void RestoreGeometry();
  void SaveGeometry();
  void StartupWindows();
  // Processes events until the port reads closed or the limit passes.
  void WaitForPortClosed(int p, const QString& strPortName);
  void TerminalPortDisplay();
  void VexaPortDisplay();
  void LogError(const QString& strProcedure, const QString& strDetail);
  // One step of the load, exit or unload sequence, run on its own: a step
  // that fails is skipped with a line in the debug log naming it.
  template <typename F>
  void Step(F&& f, const std::source_location& where = std::source_location::current()) {
    modSteps::Run(*ErrorLogObj(), QStringLiteral("frmTerminal"), std::forward<F>(f), where);
  }
  bool CheckServicePassword(const QString& strPassword) const;
  // Whether a service password is set; a damaged one is reported (a box and
  // a debug-log line of strProc) and counts as not set.
  bool ServicePasswordSet(const QString& strProc);

  // The debug log is declared first so it outlives every object below that
  // may log while it is unloaded.
  ErrorLogPtr m_errorLog;

  clsTerminalNeighbours m_neighbours;
  std::unique_ptr<frmDualPortSettings> frmPortSettings;
  std::unique_ptr<IVexaWorkStation> frmVexaStation;
  std::unique_ptr<IArvelleWorkStation> frmArvelleStation;
  std::unique_ptr<IZephrelWorkStation> frmZephrelStation;
  bool m_vexaTried = false;
  bool m_arvelleTried = false;
  bool m_zephrelTried = false;
  std::unique_ptr<ITerminalOptionsDialog> frmOptions;
  std::unique_ptr<IRecipeBuilder> frmRecipe;
  std::unique_ptr<IAddMacroButton> frmAddMacroButtons;
  std::unique_ptr<IQclHost> objQclHost;
  std::shared_ptr<IMacroButtons> m_macroButtons;
  QPointer<IIOChannel> m_terminalChannel;
  QPointer<IIOChannel> m_vexaChannel;
  clsTerminalFileMenu* m_fileMenu = nullptr;

  clsScreenEngine* m_engine = nullptr;
  clsTerminalPaneUpdater* m_paneUpdater = nullptr;  // the terminal pane follows the engine
  clsPortHandOver* m_handOver = nullptr;
  clsXTimer* tmrExit = nullptr;
  clsXTimer* tmrOpenDefaultMacroButtons = nullptr;
  frmWaitCancelProgress* frmSendProgress = nullptr;

  // Panes and bars.
  clsTerminalUi* m_ui = nullptr;
  clsCommandSurface* m_commands = nullptr;
  QPlainTextEdit* txtTerminal = nullptr;
  QWidget* fraHistory = nullptr;
  QLabel* lblHistoryCaption = nullptr;
  QPlainTextEdit* txtHistory = nullptr;
  QWidget* fraMacro = nullptr;
  QScrollBar* hsbScrollMacroButtons = nullptr;
  QMenu* mnuPopupMacro = nullptr;
  QAction* mnuPopupMacroMoveButtonLeft = nullptr;
  QAction* mnuPopupMacroMoveButtonRight = nullptr;
  int m_currentMacro = 0;
  // Lays the bar out for the scroll position and sets the scroll bar's range.
  void LayoutMacroBar();
  void UpdateMacroButtonScrollBar();
  QList<QPushButton*> cmdMacro;
  QList<QLabel*> lblMacro;

 protected:
  // Menus, for the window's parts to add their items to.
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuView = nullptr;
  QMenu* mnuTerminalPort = nullptr;
  QMenu* mnuVexaPort = nullptr;
  QMenu* mnuTools = nullptr;
  QMenu* mnuWorkStation = nullptr;
  QMenu* mnuHelp = nullptr;
  QMenu* mnuPopupFormMacro = nullptr;
  QAction* mnuPopupFormMacroAdd = nullptr;
  QAction* mnuPopupFormMacroDeleteAll = nullptr;
  QAction* mnuFileExit = nullptr;
  QAction* mnuToolsShowAdvancedOptions = nullptr;
  QAction* mnuToolsHideAdvancedOptions = nullptr;
  QAction* mnuToolsDash4 = nullptr;
  QAction* mnuToolsDownloadDeRUroDspSoftware = nullptr;

 private:
  QString m_commandLine;
  bool m_otherInstance = false;
  bool boolUnloading = false;
  bool m_unloaded = false;
  bool m_loaded = false;
  bool m_exitApproved = false;
  bool boolStartupRfShown = false;
  bool m_macroButtonsCreated = false;
  bool m_arvellePlaced = false;
  bool m_zephrelPlaced = false;
  bool m_recipePlaced = false;
  bool m_addMacroPlaced = false;
  bool m_advancedVisible = false;
  int m_instanceCount = 0;
  int m_lastState = 0;
  float m_historyHeight = 800.0f;
  int m_exitWaitLimitMs = DefaultExitWaitLimitMs;
  qint32 m_pendingShown = -1;
  qint64 m_droppedShown = 0;
  qint32 m_pendingDue = 0;
  QTimer* tmrReceivePanel = nullptr;  // paces the receive-buffer panel
};
