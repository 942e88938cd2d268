#pragma once
// The Pyrance work station's shell without widgets: the controls (through
// the registry), the window-level state, the six tabs with their pages, the
// four settings kept between runs, the timers, the put path with its "Has
// Control" reminder, the put-feedback colour reset, the auto-repeat of held
// step buttons and the RF on-time countdown. frmPyranceWorkStation shows it
// and feeds it the user's input; tests drive it directly on the test clock.
#include "common/clsErrorLog.h"
#include "common/clsSettingsTable.h"
#include "common/clsHeldRepeat.h"
#include "common/clsHighResTimer.h"
#include "pyrance/clsPyranceControls.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class clsPyranceBinding;
class clsPyranceCommands;
class clsPyranceCycleTest;
class clsPyranceDefaults;
class clsPyranceDisplay;
class clsPyranceEntry;
class clsXTimer;
class QWidget;

class clsPyrancePanel : public QObject {
  Q_OBJECT
 public:
  static constexpr int TimerCount = 5;
  static constexpr int StepRows = 114;
  // A held step button repeats this often from its fourth repeat on.
  static constexpr int RepeatFastMs = 150;
  inline static const QString SettingsSection = QStringLiteral("PyranceWorkStation");
  // The panel's stored keys, in the order its unload writes them.
  static clsSettingsTable Settings();

  struct StepSize {
    int16_t Fast = 0;
    int16_t Slow = 0;
  };

  explicit clsPyrancePanel(QObject* parent = nullptr);
  ~clsPyrancePanel() override;

  clsPyranceControls& Controls() { return m_controls; }
  const clsPyranceControls& Controls() const { return m_controls; }
  // The id of a control the window must hold; a wrong name is a program
  // fault and aborts.
  int Id(const QString& array, int index = -1) const;
  PyranceControl const& Control(const QString& array, int index = -1) const;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_errorLog.Set(std::move(objNewErrorLog)); }
  clsErrorLog& ErrorLog() { return m_errorLog.Get(); }
  // The same log to hand on (the private one is made first when none was given).
  ErrorLogPtr ErrorLogShared() { return m_errorLog.Shared(); }
  void LogError(const QString& procedure, const QString& detail);

  // Where message boxes are parented, and how the system's double-click
  // time is read at each press; both come from the window.
  void setDialogParent(QWidget* w) { m_dialogParent = w; }
  QWidget* DialogParent() const { return m_dialogParent; }
  void setDoubleClickTime(std::function<int()> f) { m_doubleClickTime = std::move(f); }

  // ---- Load and unload ----
  void Form_Load();
  void Form_Unload();
  bool Loaded() const { return m_loaded; }

  // ---- Tabs and pages ----
  int CurrentTab() const { return m_currentTab; }
  // Makes a tab current and runs the tab switch with the previous tab, also
  // when the tab is current already. A disabled or unknown tab is refused.
  bool SetCurrentTab(int tab);
  bool TabEnabled(int tab) const;
  void SetTabEnabled(int tab, bool enabled);
  void tabFeature_Click(int previousTab);
  // Whether page picTab(n) is shown.
  bool PageVisible(int page) const;

  // ---- Status bars ----
  QString StatusPanelText(int bar, int panel) const;  // panels counted from 1
  void SetStatusPanelText(int bar, int panel, const QString& text);

  // ---- Number of pulse states ----
  void cboNumberOfStates_Click();

  // ---- Put path ----
  void SendPutCommand(int intCommandIndex, QVariant& vntData, bool boolSaveLastSent);

  // ---- Buttons pressed in code and by the user ----
  // Runs the control's click handler directly: a button pressed in code acts
  // even while it is disabled, as its own click handler would.
  void PressButton(int id);
  // The click handlers by array ("cmdControlFastUp" ...), given by the
  // parts of the panel that own each array; index is the array index.
  void SetClickHandler(const QString& array, std::function<void(int index)> handler);
  void SetComboClickHandler(const QString& array, std::function<void(int index)> handler);
  void SetCycleTestTick(std::function<void()> tick) { m_cycleTestTick = std::move(tick); }
  // Enter in a text box of an array runs the array's Enter handler; false
  // when the array has none (the key then passes on).
  void SetEnterHandler(const QString& array, std::function<void(int index)> handler);
  bool PressEnter(int id);
  // Gives the box the focus and selects its whole text (the window does it).
  void setSelectAllHook(std::function<void(int id)> f) { m_selectAll = std::move(f); }
  void SelectAllInTextBox(int id) {
    if (m_selectAll) m_selectAll(id);
  }
  // Enter and the step buttons of the entry arrays.
  clsPyranceEntry& Entry() { return *m_entry; }
  // The command buttons, the "Auto" check box, the combos and the send-all
  // buttons.
  clsPyranceCommands& Commands() { return *m_commands; }
  // The RF on/off cycle test behind "mnuToolsTestMORLAN129" and tmrTimer(4).
  clsPyranceCycleTest& CycleTest() { return *m_cycleTest; }
  // Ticks or clears Control item 6 and the "Auto" check box with the
  // control events off, so the echo raises nothing; the flag is True after.
  void AutoInterfaceEnable(bool boolAutoEnable);

  // ---- Binding to the unit's commands, Connect and Disconnect ----
  clsPyranceBinding& Binding() { return *m_binding; }
  // One read-back from the unit, shown by the slot bound to its get index.
  void DisplayData(qint16 intVexaCommandIndex, const QVariant& vntData);
  clsPyranceDisplay& Display() { return *m_display; }

  // ---- Menu items the panel's code enables and ticks ----
  // The Control menu ("mnuControl(0)" to "mnuControl(6)") and the cycle
  // test item ("mnuToolsTestMORLAN129"); the menus mirror these. False for
  // an item the window lacks.
  bool MenuEnabled(const QString& key) const;
  bool MenuChecked(const QString& key) const;
  bool SetMenuEnabled(const QString& key, bool enabled);
  bool SetMenuChecked(const QString& key, bool checked);
  // The click handler of a menu item, run by ClickMenu (false: none).
  void SetMenuClickHandler(const QString& key, std::function<void()> handler);
  bool ClickMenu(const QString& key);

  // ---- Entry defaults ----
  // The VEXA work station's last-sent value of a put, written into the
  // controls bound to it; nothing is sent.
  void ControlTextDefault(int intCommandIndex, const QVariant& vntData);
  clsPyranceDefaults& Defaults() { return *m_defaults; }

  // ---- Auto-repeat of step buttons ----
  // intButton: 1 left, 2 right, 4 middle. Only the left button repeats.
  // held: the button's widget, watched for a window from elsewhere that
  // takes its mouse-up.
  void StartButtonRepeat(int intButton, int cmdButton, QObject* held = nullptr);
  // A mouse-up on a step button: the repeat stops, whatever the button.
  void StopButtonRepeat();
  // The warning box of an entry field. A box raised while a step button
  // repeats stops the repeat first, so held buttons cannot stack boxes.
  void ShowEntryWarning(const QString& strTitle, const QString& strText);

  // ---- RF on-time countdown ----
  // What RF On runs after its put has gone to SendPutCommand.
  void StartRfOnTimeCountdown();
  void StopRfOnTimeCountdown();
  void TurnRfOff();

  // ---- Put feedback ----
  // One finished put: its boxes turn green when it succeeded while the Has
  // Control lamp was green, else yellow, until their colour timers run out.
  // The result is always empty.
  QVariant PutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex);
  // A put of that index is about to go (from here or from the VEXA work
  // station's put panel): the colour of an earlier one leaves its boxes, so
  // that this put's own answer colours them.
  void ClearPutFeedback(int intCommandIndex);
  // The period of every colour timer, 3000 ms by design; tests shorten it.
  void SetColorTimerInterval(int ms);

  // ---- Faults / Warnings tab ----
  void FaultsWarningsTabEnabled(bool boolFaultsEnabled, bool boolWarningsEnabled);

  // ---- Timers ----
  clsXTimer* tmrTimer(int i) const { return m_timers.at(size_t(i)); }
  int ColorTimerCount() const { return int(m_colorTimers.size()); }
  clsXTimer* tmrControlColorChange(int i) const { return m_colorTimers.at(size_t(i)).timer; }
  QString ColorTimerTag(int i) const { return m_colorTimers.at(size_t(i)).tag; }
  void SetColorTimerTag(int i, const QString& tag) { m_colorTimers.at(size_t(i)).tag = tag; }
  void DisableTimers();
  void DisableColorChangeTimers();
  void tmrTimer_Timer(int index);
  void tmrControlColorChange_Timer(int index);

  // ---- Window-level state ----
  bool boolControlEventsEnabled = true;
  bool boolMultiStatePulsing = false;
  bool boolMultiStateFrequency = false;
  bool boolPulsingPeriodGet = false;
  bool boolPulsingModePut = false;
  bool boolPulsingModeGet = false;
  bool boolShowDutyFactor1Feedback = true;
  int lngColorTimerCount = 0;
  std::array<StepSize, StepRows> ControlStepSize{};
  double curRfOnTime = 0;
  int cmdButtonRepeat = -1;  // id of the held step button
  bool boolCycleTestRfOn = false;

 signals:
  void SendVexaPutCommand(int intVexaCommandIndex, QVariant& vntData, bool boolSaveLastSent);
  // The "Auto" check box or the Control menu's "Auto Interface Enable".
  void AutoInterfaceEnableClick();
  void CurrentTabChanged(int tab);
  void TabEnabledChanged(int tab, bool enabled);
  void StatusPanelChanged(int bar, int panel);
  void MenuChanged(const QString& key);

 private:
  void ButtonRepeatTimer();
  void FlashHasControlTimer();
  void FlashHasControlStopTimer();
  void RfOnTimeCountdownTimer();
  void FillStepTable();
  void CreateColorTimers();
  void ShowPage(int page, bool visible);
  void OnListIndexSet(int id);

  struct ColorTimer {
    clsXTimer* timer = nullptr;
    QString tag = QStringLiteral("-1");
  };

  clsPyranceControls m_controls;
  clsErrorLogRef m_errorLog;
  QWidget* m_dialogParent = nullptr;
  std::function<int()> m_doubleClickTime;
  std::array<clsXTimer*, TimerCount> m_timers{};
  std::unique_ptr<clsHeldRepeat> m_repeat;  // on tmrTimer(0)
  std::vector<ColorTimer> m_colorTimers;
  int m_colorInterval = 3000;
  std::unique_ptr<clsHighResTimer> objHighResTimer;
  int m_currentTab = 0;
  std::array<bool, 6> m_tabEnabled{true, true, true, true, true, true};
  QString m_status[2][4];
  QHash<QString, std::function<void(int)>> m_clickHandlers;
  QHash<QString, std::function<void(int)>> m_comboHandlers;
  std::function<void()> m_cycleTestTick;
  QHash<QString, std::function<void(int)>> m_enterHandlers;
  std::function<void(int)> m_selectAll;
  std::unique_ptr<clsPyranceEntry> m_entry;
  std::unique_ptr<clsPyranceCommands> m_commands;
  std::unique_ptr<clsPyranceDefaults> m_defaults;
  std::unique_ptr<clsPyranceBinding> m_binding;
  std::unique_ptr<clsPyranceDisplay> m_display;
  std::unique_ptr<clsPyranceCycleTest> m_cycleTest;
  struct MenuState {
    bool enabled = true;
    bool checked = false;
    std::function<void()> click;
  };
  QHash<QString, MenuState> m_menus;
  bool m_loaded = false;
};
