#pragma once
// The Pyrance RF work station window: the fixed 15345 x 8250 twip front
// panel with its window-level frames, the six tabs of tabFeature over the
// pages picTab(0) to picTab(7), and two status bars. Every control is a
// mirror of its entry in the panel's registry (clsPyrancePanel), which the
// shell and the later parts of the panel address; the user's input goes
// back into the registry and to the panel's handlers.
//
// The VEXA work station creates and loads it once, hides it on File >
// Close, Esc and the title-bar close, and unloads it at program exit.
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "pyrance/clsPyranceBinding.h"
#include "pyrance/clsPyrancePanel.h"
#include "pyrance/IPyranceSystemControllerDownload.h"
#include "vexachildren/IVexaPyranceWindow.h"

#include <QHash>
#include <QMainWindow>
#include <QVariant>
#include <vector>

class clsWindowFrame;

class QLabel;
class frmDualPortSettings;
class QTabBar;

class frmPyranceWorkStation : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmPyranceWorkStation(QWidget* parent = nullptr);
  ~frmPyranceWorkStation() override;

  clsPyrancePanel& Panel() { return *m_panel; }
  clsPyranceControls& Controls() { return m_panel->Controls(); }
  // Activated and Closing are raised through it; the menus' events join it.
  clsChildWindowEvents* Events() { return m_events; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_panel->setErrorLogObj(std::move(objNewErrorLog)); }

  // Form_Load: the shell's load steps, then the fixed size.
  void Form_Load();
  // The owner's unload at program exit: saves the settings, stops the
  // timers and really closes the window.
  void Unload();
  // Out of minimised into its last state, raised and active.
  void Restore();
  // File > Close: raises Closing, then hides the window.
  void mnuFileClose_Click();
  // The owner hands back each value it keeps as last sent.
  void ControlTextDefault(int intCommandIndex, const QVariant& vntData) {
    m_panel->ControlTextDefault(intCommandIndex, vntData);
  }

  // Binds every control to the unit's commands by description (see
  // clsPyranceBinding); Connect and Disconnect switch the bound panel on
  // and off.
  void AddItems(clsVexaParser& objVexaParser, int intGetListIndex, clsVexaListModel& objListModel,
                bool boolPulsingCapable, bool boolArcDetectionCapable, bool boolMatchCapable,
                int intFrequencyTuningAlgorithm) {
    m_panel->Binding().AddItems(objVexaParser, intGetListIndex, objListModel, boolPulsingCapable,
                                boolArcDetectionCapable, boolMatchCapable, intFrequencyTuningAlgorithm);
  }
  void Connect() { m_panel->Binding().Connect(); }
  void DisplayData(qint16 intVexaCommandIndex, const QVariant& vntData) {
    m_panel->DisplayData(intVexaCommandIndex, vntData);
  }
  void Disconnect() { m_panel->Binding().Disconnect(); }
  QVariant PutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) {
    return m_panel->PutSingleFinished(boolSuccess, intVexaCommandIndex);
  }
  void FaultsWarningsTabEnabled(bool boolFaultsEnabled, bool boolWarningsEnabled) {
    m_panel->FaultsWarningsTabEnabled(boolFaultsEnabled, boolWarningsEnabled);
  }
  // The VEXA port (index 1 of the dialog) in the first status bar's panel
  // 1, the VEXA Port menu, the port buttons and the caption.
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings);
  // Panel 2 of the first status bar.
  void SetConnectionStatus(const QString& strConnectionStatus) {
    m_panel->SetStatusPanelText(0, 2, strConnectionStatus);
  }

  // ---- Menus, toolbar and the owner's mirrors (frmPyranceWorkStationMenus.cpp) ----
  // The eight menus and the toolbar; entries by name ("mnuFileClose",
  // "mnuControl(2)"), buttons by key ("stripchartsaveas").
  clsCommandSurface& Commands() { return m_commands; }
  // Where the menu requests go (the owner's handler); unset, they go nowhere.
  void setRequestHandler(std::function<void(PyranceRequest, bool)> handler) { m_requests = std::move(handler); }
  // Start and Stop follow the data logging window; the text goes to the
  // logging panel of the second status bar.
  void SetDataLoggingStatus(bool boolStartEnabled, bool boolStopEnabled, const QString& strStatus);
  void setStripChartSaveGraphAsEnabled(bool boolEnabled);
  void setStripChartPrintGraphEnabled(bool boolEnabled);
  void setScatterPlotSaveAsEnabled(bool boolEnabled);
  void setScatterPlotPrintEnabled(bool boolEnabled);
  // Show, its button and Clear All Axes; then the save (and print) copies.
  void setPulseEdgePlotEnabled(bool boolEnabled);
  void setPulseEdgePlotSaveGraphAsEnabled(bool boolEnabled);
  // The window has no pulse-edge print command: the value changes nothing.
  void setPulseEdgePlotPrintGraphEnabled(bool /*boolEnabled*/) {}
  void setSmithChartEnabled(bool boolEnabled);
  void setSmithChartSaveGraphAsEnabled(bool boolEnabled);
  void setScopeOpenEnabled(bool boolEnabled);
  void setScopeSaveAsEnabled(bool boolEnabled);
  void setScopePrintEnabled(bool boolEnabled);
  void setSmithChartTestChecked(bool boolChecked);
  // The "Control Loop Mode" frame, Show/Hide Advanced Options and the
  // advanced Tools items.
  void setShowAdvancedOptions(bool boolShowAdvanced);
  void AutoInterfaceEnable(bool boolAutoEnable) { m_panel->AutoInterfaceEnable(boolAutoEnable); }
  // The toolbar's click by key; an unknown key does nothing.
  void tbrToolbar_ButtonClick(const QString& strKey) { m_commands.ButtonClick(strKey); }
  // Where the system-controller download comes from; without one the
  // command ends with its failure box.
  void setSystemControllerDownloadFactory(PyranceSystemControllerDownloadFactory factory) {
    m_downloadFactory = std::move(factory);
  }
  // Closes the VEXA port (ClosePort), then runs one download to its end.
  void mnuToolsDownloadPyranceSysCtrlPpcFpga_Click();

  // The widget that shows a control; nullptr for a name the window lacks.
  QWidget* Widget(const QString& array, int index = -1) const;
  QTabBar* tabFeature() const { return m_tabs; }
  QLabel* StatusPanel(int bar, int panel) const;

 signals:
  void SendVexaPutCommand(int intVexaCommandIndex, QVariant& vntData, bool boolSaveLastSent);
  void AutoInterfaceEnableClick();
  // One of the menu requests the owner carries out; the flag only for
  // ShowAdvancedOptions.
  void Requested(PyranceRequest request, bool boolFlag);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Esc that no panel control saw: from the tab bar, the toolbar, or the
  // window itself once Disconnect has disabled every control.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls(QWidget* windowArea, QWidget* pageArea);
  QWidget* MakeWidget(int id, QWidget* parent);
  void LayOut(const QString& containerKey, QWidget* container, bool isFrame);
  void Mirror(int id);
  void MirrorStatusPanel(int bar, int panel);
  bool IsStepButton(int id) const;
  void BuildCommands();
  void Request(PyranceRequest request, bool boolFlag = false);
  // The panel's menu states (Control items, the cycle test) on the menus.
  void MirrorMenus();

  clsPyrancePanel* m_panel = nullptr;
  clsChildWindowEvents* m_events = nullptr;
  QTabBar* m_tabs = nullptr;
  std::vector<QWidget*> m_widgets;  // by control id
  QHash<QObject*, int> m_ids;
  QLabel* m_statusPanels[2][4] = {};
  clsWindowFrame* m_frame = nullptr;
  clsCommandSurface m_commands;
  clsPortStatusMirror m_ports{&m_commands, this};
  std::function<void(PyranceRequest, bool)> m_requests;
  PyranceSystemControllerDownloadFactory m_downloadFactory;
};
