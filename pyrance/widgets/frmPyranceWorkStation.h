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
#include "charts/widgets/clsPortStatusMirror.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "pyrance/clsPyranceBinding.h"
#include "pyrance/clsPyrancePanel.h"

#include <QHash>
#include <QMainWindow>
#include <QVariant>
#include <vector>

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
  // 1 and the caption; the port menus follow once the window has them.
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings);
  // Panel 2 of the first status bar.
  void SetConnectionStatus(const QString& strConnectionStatus) {
    m_panel->SetStatusPanelText(0, 2, strConnectionStatus);
  }

  // The widget that shows a control; nullptr for a name the window lacks.
  QWidget* Widget(const QString& array, int index = -1) const;
  QTabBar* tabFeature() const { return m_tabs; }
  QLabel* StatusPanel(int bar, int panel) const;

 signals:
  void SendVexaPutCommand(int intVexaCommandIndex, QVariant& vntData, bool boolSaveLastSent);
  void AutoInterfaceEnableClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls(QWidget* windowArea, QWidget* pageArea);
  QWidget* MakeWidget(int id, QWidget* parent);
  void LayOut(const QString& containerKey, QWidget* container, bool isFrame);
  void Mirror(int id);
  void MirrorStatusPanel(int bar, int panel);
  bool IsStepButton(int id) const;

  clsPyrancePanel* m_panel = nullptr;
  clsChildWindowEvents* m_events = nullptr;
  QTabBar* m_tabs = nullptr;
  std::vector<QWidget*> m_widgets;  // by control id
  QHash<QObject*, int> m_ids;
  QLabel* m_statusPanels[2][4] = {};
  bool m_unloading = false;
  // No command surface yet: the mirror writes the caption alone.
  clsPortStatusMirror m_ports{nullptr, this};
};
