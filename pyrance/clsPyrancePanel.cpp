/*
 * Holds the state of a control panel in m_controls and passes its button, Enter, list and menu
 * events to handlers registered by array name or menu key. A put leaves through SendPutCommand as
 * a signal; its answer comes to PutSingleFinished, which colours the entry boxes whose Tag holds
 * the command index, and a colour timer with that Tag later returns them to the window colour. The
 * fixed timers drive button repeat, the lamp flash and its stop, the RF on-time countdown and the
 * cycle test. Form_Load restores the stored choices after construction, and Form_Unload writes
 * them back and stops the timers.
 */
#include "pyrance/clsPyrancePanel.h"

#include "common/clsSettingsReader.h"
#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "common/modSteps.h"
#include "pyrance/clsPyranceBinding.h"
#include "pyrance/clsPyranceCommands.h"
#include "pyrance/clsPyranceCycleTest.h"
#include "pyrance/clsPyranceDefaults.h"
#include "pyrance/clsPyranceDisplay.h"
#include "pyrance/clsPyranceEntry.h"
#include "pyrance/modPyranceLayout.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

using namespace modPyranceColors;

// The four setting keys serve both the table that reads them and the write in Form_Unload, so a
// changed key loses the value stored under the old one.
const QString kMultiStatePulsing = QStringLiteral("MultiStatePulsing");
const QString kMultiStateFrequency = QStringLiteral("MultiStateFrequency");
const QString kFeatureTab = QStringLiteral("FeatureTab");
const QString kNumberOfPulseStates = QStringLiteral("NumberOfPulseStates");
const QString kRfOnTimeLeft = QStringLiteral("RF On Time Left (sec): ");

constexpr auto BooleanText = &clsSettingsReader::BooleanText;

// A Currency value as plain decimal text: no trailing zeros, "." always.
QString CurrencyText(double v) {
  // Four decimals guarantee a point in the text, and the zero-chopping loop stops there: 100 gives
  // "100.0000", then "100.", then "100", not "1". 12.5 gives "12.5", and -0.00001 gives "-0.0000",
  // which ends as "0".
  QString s = QString::number(v, 'f', 4);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

}  // namespace

// The layout is built first because the later steps look controls up in it. The helper objects
// take the panel by reference while it is still being constructed, so they are made after the
// controls and timers exist.
clsPyrancePanel::clsPyrancePanel(QObject* parent) : QObject(parent) {
  modPyranceLayout::Build(m_controls);
  m_doubleClickTime = [] { return 500; };
  static const int designIntervals[TimerCount] = {1, 1, 1, 1, 500};
  for (int i = 0; i < TimerCount; ++i) {
    auto* t = new clsXTimer(this);
    t->setInterval(designIntervals[i]);
    connect(t, &clsXTimer::Tick, this, [this, i] { tmrTimer_Timer(i); });
    m_timers[size_t(i)] = t;
  }
  // Timer 0 belongs to the held-button repeat, which presses whatever id cmdButtonRepeat holds at
  // that moment. The first delay is asked for through a function, so a replaced m_doubleClickTime
  // takes effect without rebuilding this object; an empty one gives the fallback delay.
  m_repeat = std::make_unique<clsHeldRepeat>(
      *m_timers[0], [this] { return m_doubleClickTime ? m_doubleClickTime() : clsHeldRepeat::FallbackDelayMs; },
      RepeatFastMs, [this] {
        PressButton(cmdButtonRepeat);
        return true;
      });
  // Colour timer 0 always exists; the load adds one per text box and combo
  // box.
  CreateColorTimers();
  for (int i = 0; i < 2; ++i)
    for (int p = 0; p < 4; ++p) m_status[i][p].clear();
  m_status[1][0] = QStringLiteral("Unit Serial Number: ?");
  m_status[1][1] = QStringLiteral("Unit Software: V?.?.?");
  m_status[1][2] = QStringLiteral("Logging Stopped");
  m_status[1][3] = kRfOnTimeLeft + QStringLiteral("N/A");
  connect(&m_controls, &clsPyranceControls::ListIndexSet, this, &clsPyrancePanel::OnListIndexSet);
  m_entry = std::make_unique<clsPyranceEntry>(*this);
  m_commands = std::make_unique<clsPyranceCommands>(*this);
  m_defaults = std::make_unique<clsPyranceDefaults>(*this);
  m_binding = std::make_unique<clsPyranceBinding>(*this);
  m_display = std::make_unique<clsPyranceDisplay>(*this);
  // The menu setters and SetMenuClickHandler ignore a key that is not in this map, so a menu must
  // be entered here before its state or handler can be set.
  for (int i = 0; i <= 6; ++i) m_menus.insert(QStringLiteral("mnuControl(%1)").arg(i), MenuState{});
  m_menus.insert(QStringLiteral("mnuToolsTestMORLAN129"), MenuState{});
  // "Auto Interface Enable" starts ticked, like the station's own setting.
  m_menus[QStringLiteral("mnuControl(6)")].checked = true;
  m_cycleTest = std::make_unique<clsPyranceCycleTest>(*this);
}

// Defined here, where the helper classes are complete, because unique_ptr needs their full
// definitions to delete them.
clsPyrancePanel::~clsPyrancePanel() = default;

// For controls the layout must contain: a missing one ends the program, so callers use the id
// without testing it. Where a control may be absent, use m_controls.Find and test for a negative
// id, as ShowPage does.
int clsPyrancePanel::Id(const QString& array, int index) const {
  const int id = m_controls.Find(array, index);
  if (id < 0) {
    std::fprintf(stderr, "frmPyranceWorkStation: no control %s(%d)\n", qPrintable(array), index);
    std::abort();
  }
  return id;
}

const PyranceControl& clsPyrancePanel::Control(const QString& array, int index) const {
  return m_controls.At(Id(array, index));
}

void clsPyrancePanel::LogError(const QString& procedure, const QString& detail) {
  m_errorLog.LogError(QStringLiteral("frmPyranceWorkStation: ") + procedure + QStringLiteral(" - ") + detail);
}

// ---------------------------------------------------------------- load

clsSettingsTable clsPyrancePanel::Settings() {
  using R = SettingsRow;
  // A stored text that does not read leaves its flag, tab or list as it was.
  const auto position = [](const QString& key) {
    // The range is the whole of int, so the table itself turns back no readable int. Whether the
    // number fits is decided on use, for example by SetCurrentTab for the stored tab.
    return R::Whole(key, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).KeepingOnFault();
  };
  return clsSettingsTable(SettingsSection, {position(kNumberOfPulseStates), position(kFeatureTab),
                                            R::Boolean(kMultiStatePulsing, true).KeepingOnFault(),
                                            R::Boolean(kMultiStateFrequency, true).KeepingOnFault()});
}

// The order matters. The single- or multi-state flags are read before the stored tab is applied,
// because tabFeature_Click picks the page from them. Tabs 3 to 5 are disabled before it too, so a
// stored 4 is refused by SetCurrentTab and the current tab stays.
void clsPyrancePanel::Form_Load() {
  const clsSettingsTable::Values stored = Settings().Read();
  const auto value = [&stored](const QString& key) -> std::optional<double> {
    const auto it = stored.constFind(key);
    // A key without a stored value gives nullopt, and the member it would have set keeps its
    // present value.
    if (it == stored.constEnd()) return std::nullopt;
    return it->number;
  };
  // Control events on; no pulsing get or put is pending.
  boolControlEventsEnabled = true;
  boolPulsingPeriodGet = boolPulsingModePut = boolPulsingModeGet = false;
  // The stored single- or multi-state choice picks each tab's page; a flag
  // that does not read as a Boolean stays False. The page chosen is shown
  // once its tab is current.
  if (const auto flag = value(kMultiStatePulsing)) boolMultiStatePulsing = *flag != 0;
  // Pages 2 and 6 are the two faces of tab 2, pages 1 and 7 those of tab 1. At most one page of a
  // pair is shown, and neither while another tab is current.
  ShowPage(2, !boolMultiStatePulsing && m_currentTab == 2);
  ShowPage(6, boolMultiStatePulsing && m_currentTab == 2);
  if (const auto flag = value(kMultiStateFrequency)) boolMultiStateFrequency = *flag != 0;
  ShowPage(1, !boolMultiStateFrequency && m_currentTab == 1);
  ShowPage(7, boolMultiStateFrequency && m_currentTab == 1);
  // The arc, match and fault/warning tabs stay greyed until a unit says it
  // has them.
  for (int tab : {3, 4, 5}) SetTabEnabled(tab, false);
  // The stored tab; a value that is not a selectable tab leaves the current
  // tab.
  if (const auto tab = value(kFeatureTab)) SetCurrentTab(int(*tab));
  // The baud-rate menu's tags come with the menus. The has-control flash
  // and its stop.
  tmrTimer(1)->setInterval(350);
  tmrTimer(2)->setInterval(5000);
  FillStepTable();
  // The stored number of pulse states, and these choice boxes at their
  // first items, set with control events off so that nothing is sent.
  boolControlEventsEnabled = false;
  // This also enables or disables the third and fourth state boxes, since OnListIndexSet passes
  // the new position to cboNumberOfStates_Click.
  if (const auto states = value(kNumberOfPulseStates))
    m_controls.SetListIndex(Id(QStringLiteral("cboNumberOfStates")), int(*states));
  for (int i : {64, 65, 66, 67, 86, 87, 92, 95, 105, 106, 107, 108})
    m_controls.SetListIndex(Id(QStringLiteral("cboControl"), i), 0);
  boolControlEventsEnabled = true;
  boolShowDutyFactor1Feedback = true;
  // ClearPutFeedback and PutSingleFinished loop up to the smaller of this count and the number of
  // timers made, so at 0 they touch no colour timer.
  lngColorTimerCount = 0;
  // The constructor's call made timer 0 alone; this second call finds the list filled and adds the
  // rest.
  CreateColorTimers();
  // No timer runs until a unit is connected.
  DisableTimers();
  DisableColorChangeTimers();
  m_loaded = true;
}

// Writes the list position, not the number of states: position 2 stands for four states. Form_Load
// hands the same position back to SetListIndex.
void clsPyrancePanel::Form_Unload() {
  const PyranceControl& states = Control(QStringLiteral("cboNumberOfStates"));
  Settings().Write({{kNumberOfPulseStates, QString::number(states.listIndex)},
                    {kFeatureTab, QString::number(m_currentTab)},
                    {kMultiStatePulsing, BooleanText(boolMultiStatePulsing)},
                    {kMultiStateFrequency, BooleanText(boolMultiStateFrequency)}});
  DisableTimers();
  DisableColorChangeTimers();
  objHighResTimer.reset();
  m_loaded = false;
}

// Sets the fast and slow step for the listed indices and leaves other entries of ControlStepSize
// as they were.
void clsPyrancePanel::FillStepTable() {
  struct Row {
    int index;
    int16_t fast, slow;
  };
  static const Row rows[] = {{99, 500, 50},  {100, 500, 50}, {101, 500, 50}, {102, 500, 50}, {103, 500, 50},
                             {7, 1000, 100}, {8, 1000, 100}, {9, 100, 10},   {10, 100, 10},  {11, 100, 10},
                             {12, 10, 5},    {13, 45, 10},   {14, 100, 10}};
  for (const Row& r : rows) ControlStepSize[size_t(r.index)] = {r.fast, r.slow};
}

// Works in two stages: a call on an empty list makes one timer and returns, and a later call fills
// up to one more than the number of entry boxes. With 30 such boxes that is 31 timers; a further
// call adds none.
void clsPyrancePanel::CreateColorTimers() {
  const auto add = [this] {
    ColorTimer c;
    c.timer = new clsXTimer(this);
    c.timer->setInterval(m_colorInterval);
    // The tick handler captures this position rather than a reference to the element, because
    // push_back may move the elements to new memory.
    const int i = int(m_colorTimers.size());
    connect(c.timer, &clsXTimer::Tick, this, [this, i] { tmrControlColorChange_Timer(i); });
    m_colorTimers.push_back(c);
  };
  if (m_colorTimers.empty()) {
    add();
    return;
  }
  // One member more than there are text and combo boxes; a second load
  // finds them made.
  int entries = 0;
  for (int id = 0; id < m_controls.Count(); ++id)
    if (m_controls.At(id).IsEntry()) ++entries;
  while (int(m_colorTimers.size()) < entries + 1) add();
}

// ---------------------------------------------------------------- tabs

bool clsPyrancePanel::SetCurrentTab(int tab) {
  // A tab that is out of range or disabled is refused before anything changes, so false means the
  // old tab and its page still stand.
  if (tab < 0 || tab >= modPyranceLayout::TabCount || !m_tabEnabled[size_t(tab)]) return false;
  const int previous = m_currentTab;
  // The new tab is stored before the signal and tabFeature_Click, as both are to see it as
  // current; the old one is handed on so that its pages can be hidden. Choosing the current tab
  // again passes through here too and leaves its page shown.
  m_currentTab = tab;
  emit CurrentTabChanged(tab);
  tabFeature_Click(previous);
  return true;
}

bool clsPyrancePanel::TabEnabled(int tab) const {
  return tab >= 0 && tab < modPyranceLayout::TabCount && m_tabEnabled[size_t(tab)];
}

// Signals only a real change. Disabling the current tab does not leave it, so a caller must first
// choose another one, as FaultsWarningsTabEnabled does.
void clsPyrancePanel::SetTabEnabled(int tab, bool enabled) {
  if (tab < 0 || tab >= modPyranceLayout::TabCount || m_tabEnabled[size_t(tab)] == enabled) return;
  m_tabEnabled[size_t(tab)] = enabled;
  emit TabEnabledChanged(tab, enabled);
}

// Hides before it shows, so that a reselected tab ends up visible. Going from tab 2 to tab 1 with
// boolMultiStateFrequency set hides pages 2 and 6, keeps page 1 hidden and shows page 7.
void clsPyrancePanel::tabFeature_Click(int previousTab) {
  ShowPage(previousTab, false);
  if (previousTab == 2) ShowPage(6, false);
  if (previousTab == 1) ShowPage(7, false);
  if (m_currentTab == 2) {
    ShowPage(2, !boolMultiStatePulsing);
    ShowPage(6, boolMultiStatePulsing);
  } else if (m_currentTab == 1) {
    ShowPage(1, !boolMultiStateFrequency);
    ShowPage(7, boolMultiStateFrequency);
  } else {
    ShowPage(m_currentTab, true);
  }
}

// Uses Find instead of Id, so a page number without a picTab control is ignored rather than ending
// the program.
void clsPyrancePanel::ShowPage(int page, bool visible) {
  const int id = m_controls.Find(QStringLiteral("picTab"), page);
  if (id >= 0) m_controls.SetVisible(id, visible);
}

bool clsPyrancePanel::PageVisible(int page) const {
  const int id = m_controls.Find(QStringLiteral("picTab"), page);
  return id >= 0 && m_controls.At(id).visible;
}

// ---------------------------------------------------------------- status bars

QString clsPyrancePanel::StatusPanelText(int bar, int panel) const {
  // Bars count from 0 but panels from 1: panel 4 of bar 1, the RF time left, is stored at
  // m_status[1][3].
  if (bar < 0 || bar > 1 || panel < 1 || panel > 4) return QString();
  return m_status[bar][panel - 1];
}

// Unchanged text raises no signal, so a countdown tick that leaves the shown tenth of a second as
// it was causes no update.
void clsPyrancePanel::SetStatusPanelText(int bar, int panel, const QString& text) {
  if (bar < 0 || bar > 1 || panel < 1 || panel > 4 || m_status[bar][panel - 1] == text) return;
  m_status[bar][panel - 1] = text;
  emit StatusPanelChanged(bar, panel);
}

// ---------------------------------------------------------------- number of states

void clsPyrancePanel::cboNumberOfStates_Click() {
  // Position 0 means two states, 1 three and 2 four. At position 1 the third state's heading is
  // enabled while the fourth's heading and boxes 43 and 46 are disabled.
  const int position = Control(QStringLiteral("cboNumberOfStates")).listIndex;
  const QString head = QStringLiteral("lblControlState");
  const QString box = QStringLiteral("txtControl");
  m_controls.SetEnabled(Id(head, 0), true);
  m_controls.SetEnabled(Id(head, 1), true);
  const bool s3 = position > 0;
  m_controls.SetEnabled(Id(head, 2), s3);
  // A box that is not bound stays disabled whatever the state count. PutSingleFinished later reads
  // the enabled state of boxes 45 and 46 to decide whether an answer is shown.
  for (int i : {42, 45}) m_controls.SetEnabled(Id(box, i), s3 && m_controls.IsBound(Id(box, i)));
  const bool s4 = position > 1;
  m_controls.SetEnabled(Id(head, 3), s4);
  for (int i : {43, 46}) m_controls.SetEnabled(Id(box, i), s4 && m_controls.IsBound(Id(box, i)));
}

// Runs for positions set by code as well as by the user, which is why Form_Load clears
// boolControlEventsEnabled around its own settings. An array without a registered handler is
// ignored.
void clsPyrancePanel::OnListIndexSet(int id) {
  const PyranceControl& c = m_controls.At(id);
  if (c.array == QLatin1String("cboNumberOfStates")) {
    cboNumberOfStates_Click();
    return;
  }
  const auto h = m_comboHandlers.constFind(c.array);
  if (h != m_comboHandlers.constEnd()) (*h)(c.index);
}

// ---------------------------------------------------------------- put path

void clsPyrancePanel::SendPutCommand(int intCommandIndex, QVariant& vntData, bool boolSaveLastSent) {
  // The lamp decides only whether the flashing starts; the put is sent in either case.
  if (Control(QStringLiteral("shpStatus"), 1).fillColor != Green) {
    // Already running timers keep their period: the flashing ends 5000 ms
    // after the first put of a burst.
    tmrTimer(1)->setEnabled(true);
    tmrTimer(2)->setEnabled(true);
  }
  // Must come before the signal: a directly connected receiver could answer during the emit, and
  // clearing afterwards would wipe out that new feedback.
  ClearPutFeedback(intCommandIndex);
  emit SendVexaPutCommand(intCommandIndex, vntData, boolSaveLastSent);
}

void clsPyrancePanel::ClearPutFeedback(int intCommandIndex) {
  // The colour of an earlier put would tell nothing of this one: the boxes
  // of the command stay uncoloured until a put's own answer.
  for (int t = 0; t < lngColorTimerCount && t < ColorTimerCount(); ++t) {
    const ColorTimer& c = m_colorTimers[size_t(t)];
    bool ok = false;
    // A Tag that is not a number converts to 0 and would match command 0, hence the test of ok.
    // Calling the tick handler directly stops the timer and restores the colour at once, as if its
    // time had run out.
    if (c.timer->Enabled() && c.tag.toInt(&ok) == intCommandIndex && ok) tmrControlColorChange_Timer(t);
  }
}

// Alternates a thick yellow and a thin white border, using the present border colour as its
// memory; a green lamp gets the steady white border. With the intervals set in Form_Load, 350 ms
// against 5000 ms, there are about 14 changes before timer 2 ends the flashing.
void clsPyrancePanel::FlashHasControlTimer() {
  const int lamp = Id(QStringLiteral("shpStatus"), 1);
  tmrTimer(1)->setEnabled(false);
  const PyranceControl& c = m_controls.At(lamp);
  if (c.fillColor == Green)
    m_controls.SetBorder(lamp, White, 1);
  else if (c.borderColor == Yellow)
    m_controls.SetBorder(lamp, White, 1);
  else
    m_controls.SetBorder(lamp, Yellow, 3);
  tmrTimer(1)->setEnabled(true);
}

// Stops itself as well as the flash, so it fires once per burst. The border is reset because the
// last flash may have left it yellow.
void clsPyrancePanel::FlashHasControlStopTimer() {
  tmrTimer(2)->setEnabled(false);
  tmrTimer(1)->setEnabled(false);
  m_controls.SetBorder(Id(QStringLiteral("shpStatus"), 1), White, 1);
}

void clsPyrancePanel::ControlTextDefault(int intCommandIndex, const QVariant& vntData) {
  m_defaults->ControlTextDefault(intCommandIndex, vntData);
}

void clsPyrancePanel::DisplayData(qint16 intVexaCommandIndex, const QVariant& vntData) {
  m_display->DisplayData(intVexaCommandIndex, vntData);
}

// ---------------------------------------------------------------- menus

bool clsPyrancePanel::MenuEnabled(const QString& key) const {
  // An unknown key reads as disabled; MenuChecked likewise reads it as unticked.
  const auto m = m_menus.constFind(key);
  return m != m_menus.constEnd() && m->enabled;
}

bool clsPyrancePanel::MenuChecked(const QString& key) const {
  const auto m = m_menus.constFind(key);
  return m != m_menus.constEnd() && m->checked;
}

// The result tells whether the key exists, not whether the state changed; MenuChanged is emitted
// for a change alone.
bool clsPyrancePanel::SetMenuEnabled(const QString& key, bool enabled) {
  const auto m = m_menus.find(key);
  if (m == m_menus.end()) return false;
  if (m->enabled != enabled) {
    m->enabled = enabled;
    emit MenuChanged(key);
  }
  return true;
}

bool clsPyrancePanel::SetMenuChecked(const QString& key, bool checked) {
  const auto m = m_menus.find(key);
  if (m == m_menus.end()) return false;
  if (m->checked != checked) {
    m->checked = checked;
    emit MenuChanged(key);
  }
  return true;
}

void clsPyrancePanel::SetMenuClickHandler(const QString& key, std::function<void()> handler) {
  const auto m = m_menus.find(key);
  if (m != m_menus.end()) m->click = std::move(handler);
}

// True means that a handler was found and run. The menu's enabled state plays no part here.
bool clsPyrancePanel::ClickMenu(const QString& key) {
  const auto m = m_menus.constFind(key);
  if (m == m_menus.constEnd() || !m->click) return false;
  // A copy: the handler may replace itself.
  const std::function<void()> click = m->click;
  click();
  return true;
}

// ---------------------------------------------------------------- buttons

void clsPyrancePanel::PressButton(int id) {
  // The id is a position among the controls, while the handler is found by array name and receives
  // the index within that array. One handler therefore serves a whole array.
  if (id < 0 || id >= m_controls.Count()) return;
  const PyranceControl& c = m_controls.At(id);
  const auto h = m_clickHandlers.constFind(c.array);
  if (h != m_clickHandlers.constEnd()) (*h)(c.index);
}

// Registering an array again replaces its earlier handler; the combo and Enter tables work the
// same way.
void clsPyrancePanel::SetClickHandler(const QString& array, std::function<void(int)> handler) {
  m_clickHandlers.insert(array, std::move(handler));
}

void clsPyrancePanel::SetComboClickHandler(const QString& array, std::function<void(int)> handler) {
  m_comboHandlers.insert(array, std::move(handler));
}

void clsPyrancePanel::SetEnterHandler(const QString& array, std::function<void(int)> handler) {
  m_enterHandlers.insert(array, std::move(handler));
}

// False tells the caller that no Enter handler took the key, either because the id is out of range
// or because the array has none.
bool clsPyrancePanel::PressEnter(int id) {
  if (id < 0 || id >= m_controls.Count()) return false;
  const PyranceControl& c = m_controls.At(id);
  const auto h = m_enterHandlers.constFind(c.array);
  if (h == m_enterHandlers.constEnd()) return false;
  (*h)(c.index);
  return true;
}

void clsPyrancePanel::StartButtonRepeat(int intButton, int cmdButton, QObject* held) {
  // Buttons are numbered 1 (left), 2 (right) and 4 (middle) here.
  if (!m_repeat->Press(intButton == 1 ? Qt::LeftButton : Qt::NoButton, held)) return;
  // Stored only once Press has accepted the button, so a refused press, such as one with the right
  // button, does not change which control is being repeated.
  cmdButtonRepeat = cmdButton;
}

void clsPyrancePanel::StopButtonRepeat() { m_repeat->Release(); }

void clsPyrancePanel::ButtonRepeatTimer() { m_repeat->Tick(); }

// Without the stop, the repeat could go on pressing the button while the box is open and raise the
// same warning again.
void clsPyrancePanel::ShowEntryWarning(const QString& strTitle, const QString& strText) {
  // The mouse-up of a held button lands on the box, not on the button.
  StopButtonRepeat();
  modDialogs::Service().MessageBox(m_dialogParent, IDialogService::Icon::Warning, strTitle, strText,
                                   IDialogService::Buttons::Ok);
}

// ---------------------------------------------------------------- RF on-time countdown

void clsPyrancePanel::StartRfOnTimeCountdown() {
  // Nothing starts while lamp 0 is cyan, nor when the text of txtControl(104) is not a number.
  if (Control(QStringLiteral("shpStatus"), 0).fillColor == Cyan) return;
  double seconds = 0;
  if (!modNumericText::ParseNumber(Control(QStringLiteral("txtControl"), 104).text, seconds)) return;
  // Currency keeps four decimals.
  curRfOnTime = modNumeric::RoundHalfEvenDouble(seconds * 10000.0) / 10000.0;
  // Tested after the rounding: 0.00004 becomes 0 and starts no countdown. Written as a negated
  // comparison, it would turn back a NaN as well.
  if (!(curRfOnTime > 0)) return;
  tmrTimer(3)->setEnabled(true);
  const QString text = CurrencyText(curRfOnTime);
  m_controls.SetText(Id(QStringLiteral("lblStatusValue"), 97), text);
  SetStatusPanelText(1, 4, kRfOnTimeLeft + text);
  // Made on first use, since Form_Unload discards it. It is started anew for each countdown
  // because RfOnTimeCountdownTimer compares its elapsed time with the full curRfOnTime.
  if (!objHighResTimer) objHighResTimer = std::make_unique<clsHighResTimer>();
  objHighResTimer->StartTimer();
}

// Takes the time left from the clock at each tick instead of counting ticks, so late ticks add no
// error. With 10 seconds set and 3.26 elapsed it shows "6.7"; from 10 on it switches RF off.
void clsPyrancePanel::RfOnTimeCountdownTimer() {
  if (!objHighResTimer) objHighResTimer = std::make_unique<clsHighResTimer>();
  const double elapsed = objHighResTimer->ElapsedTime();
  if (elapsed >= curRfOnTime) {
    TurnRfOff();
    return;
  }
  const QString text = QString::number(curRfOnTime - elapsed, 'f', 1);
  m_controls.SetText(Id(QStringLiteral("lblStatusValue"), 97), text);
  SetStatusPanelText(1, 4, kRfOnTimeLeft + text);
}

// Ends the timer and the display but sends nothing; the put that switches RF off is made by
// TurnRfOff.
void clsPyrancePanel::StopRfOnTimeCountdown() {
  tmrTimer(3)->setEnabled(false);
  m_controls.SetText(Id(QStringLiteral("lblStatusValue"), 97), QStringLiteral("N/A"));
  SetStatusPanelText(1, 4, kRfOnTimeLeft + QStringLiteral("N/A"));
}

void clsPyrancePanel::TurnRfOff() {
  // Stopped first, so that further ticks cannot repeat the put and the display shows "N/A" even if
  // the Tag check below fails.
  StopRfOnTimeCountdown();
  int index = 0;
  // The put's index comes from the Tag of cmdControl(1). It has to fit 16 bits, the width in which
  // PutSingleFinished receives the answer's index; otherwise the failure is logged and no put is
  // made.
  if (!m_controls.TagNumber(Id(QStringLiteral("cmdControl"), 1), index) || index < -32768 || index > 32767) {
    LogError(QStringLiteral("TurnRfOff"), QStringLiteral("Type mismatch"));
    return;
  }
  // A named variable is needed because SendPutCommand takes its data by non-const reference.
  QVariant off(false);
  SendPutCommand(index, off, true);
}

// ---------------------------------------------------------------- timers

void clsPyrancePanel::DisableTimers() {
  for (clsXTimer* t : m_timers) t->setEnabled(false);
}

void clsPyrancePanel::DisableColorChangeTimers() {
  for (ColorTimer& c : m_colorTimers) c.timer->setEnabled(false);
}

// The constructor connects each fixed timer here with its position, so these case numbers must
// match the order in m_timers. Timer 4 does nothing until a cycle test tick is set.
void clsPyrancePanel::tmrTimer_Timer(int index) {
  switch (index) {
    case 0: ButtonRepeatTimer(); break;
    case 1: FlashHasControlTimer(); break;
    case 2: FlashHasControlStopTimer(); break;
    case 3: RfOnTimeCountdownTimer(); break;
    case 4:
      if (m_cycleTestTick) m_cycleTestTick();
      break;
    default: DisableTimers(); break;
  }
}

// Works as a one-shot: the timer stops itself, then the entry boxes with the same Tag text go back
// to the window colour together, since one command may have several boxes.
void clsPyrancePanel::tmrControlColorChange_Timer(int index) {
  if (index < 0 || index >= ColorTimerCount()) return;
  ColorTimer& c = m_colorTimers[size_t(index)];
  c.timer->setEnabled(false);
  for (int id = 0; id < m_controls.Count(); ++id) {
    const PyranceControl& box = m_controls.At(id);
    if (box.IsEntry() && box.tag == c.tag) m_controls.SetBackColor(id, WindowColor);
  }
}

// The value is kept as well as applied, so that timers made later by CreateColorTimers get it too.
void clsPyrancePanel::SetColorTimerInterval(int ms) {
  m_colorInterval = ms;
  for (ColorTimer& c : m_colorTimers) c.timer->setInterval(ms);
}

// ---------------------------------------------------------------- put feedback

QVariant clsPyrancePanel::PutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) {
  const int index = intVexaCommandIndex;
  // A Tag without a number matches no command, because TagNumber's result is tested before the
  // value is compared.
  const auto tagIs = [this, index](int id) {
    int v = 0;
    return m_controls.TagNumber(id, v) && v == index;
  };
  // The completion of the CW Mode marker put shows nothing.
  if (tagIs(Id(QStringLiteral("txtControl"), 44)) && !boolShowDutyFactor1Feedback) {
    // Set back at once, so that a single completion is swallowed and the next one for this command
    // is shown again.
    boolShowDutyFactor1Feedback = true;
    return {};
  }
  // Nor does a put to a duty-factor box the state count has switched off.
  for (int i : {45, 46}) {
    const int box = Id(QStringLiteral("txtControl"), i);
    // Returns for the whole command, not just this box: other boxes with the same Tag stay
    // uncoloured too.
    if (tagIs(box) && !m_controls.At(box).enabled) return {};
  }
  // Green needs both a successful put and a green lamp; a success without the green lamp is shown
  // yellow, like a failure.
  const bool green = boolSuccess && Control(QStringLiteral("shpStatus"), 1).fillColor == Green;
  for (int id = 0; id < m_controls.Count(); ++id) {
    const PyranceControl& box = m_controls.At(id);
    if (!box.IsEntry()) continue;
    // A Tag without a number (empty as the window is built, until the first
    // Disconnect) marks a box no put reaches.
    if (!tagIs(id)) continue;
    // A box still showing an earlier feedback keeps it, unless this put
    // failed: a failure must never be left looking like a success.
    const bool resting = box.backColor == WindowColor;
    // Matters when two puts are sent before either is answered: if the first fails and the second
    // succeeds, the box stays yellow until its timer ends. In the other order the failure turns a
    // green box yellow.
    if (!resting && boolSuccess) continue;
    m_controls.SetBackColor(id, green ? FeedbackGreen : Yellow);
    for (int t = 0; t < lngColorTimerCount && t < ColorTimerCount(); ++t) {
      ColorTimer& c = m_colorTimers[size_t(t)];
      // Timers are paired with boxes by equal Tag text, so a box whose Tag no timer carries is
      // coloured without a timer to restore it.
      if (c.tag != box.tag) continue;
      // A failure over a running feedback gives it a full period again.
      if (!resting) c.timer->setEnabled(false);
      c.timer->setEnabled(true);
    }
  }
  return {};
}

// ---------------------------------------------------------------- faults / warnings tab

void clsPyrancePanel::FaultsWarningsTabEnabled(bool boolFaultsEnabled, bool boolWarningsEnabled) {
  const int faults = Id(QStringLiteral("txtStatus"), 4);
  const int warnings = Id(QStringLiteral("txtStatus"), 5);
  // Both texts are emptied on each call, even if the fields stay enabled, so earlier messages do
  // not remain.
  m_controls.SetText(faults, QString());
  m_controls.SetText(warnings, QString());
  m_controls.SetEnabled(Id(QStringLiteral("fmeFrame"), 3), boolFaultsEnabled);
  m_controls.SetEnabled(faults, boolFaultsEnabled);
  m_controls.SetEnabled(Id(QStringLiteral("fmeFrame"), 4), boolWarningsEnabled);
  m_controls.SetEnabled(warnings, boolWarningsEnabled);
  const bool either = boolFaultsEnabled || boolWarningsEnabled;
  // The tab is left before it is disabled, because SetTabEnabled does not move the current tab.
  if (m_currentTab == 5 && !either) SetCurrentTab(0);
  SetTabEnabled(5, either);
}

// ---------------------------------------------------------------- auto interface enable

void clsPyrancePanel::AutoInterfaceEnable(bool boolAutoEnable) {
  // Cleared before the menu and the check box change, so that the box's click handler can tell
  // this change from the user's.
  boolControlEventsEnabled = false;
  // Each step is skipped on failure; the flag is set again whatever happened.
  modSteps::Run(m_errorLog.Get(), QStringLiteral("frmPyranceWorkStation"),
                [&] { SetMenuChecked(QStringLiteral("mnuControl(6)"), boolAutoEnable); });
  modSteps::Run(m_errorLog.Get(), QStringLiteral("frmPyranceWorkStation"), [&] {
    const int id = m_controls.Find(QStringLiteral("chkControl"), 6);
    if (id >= 0 && m_controls.At(id).checked != boolAutoEnable) {
      // The new state is set before the click runs, so the handler sees the box as it will stay. A
      // box already in the wanted state gets no click.
      m_controls.SetChecked(id, boolAutoEnable);
      // The box's click runs for the change and finds the events off.
      PressButton(id);
    }
  });
  // Sets the flag to true rather than to its earlier value, so code that has events off must clear
  // it again after calling this.
  boolControlEventsEnabled = true;
}
