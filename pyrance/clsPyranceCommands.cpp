/*
 * Turns clicks on the panel's buttons, check box and combos into puts to the unit. A button's
 * index selects a table row with an action and a typed value, while the put index comes from a
 * control's Tag, which has to hold a number by the time of the click. Combos derive their value
 * from the list position. The pulse-mode sequence replays Enter on a run of text boxes and closes
 * with an end mark where one is needed; its own buttons, the master/slave switch and the send-all
 * button share it.
 */
#include "pyrance/clsPyranceCommands.h"

#include "pyrance/clsPyranceEntry.h"
#include "pyrance/clsPyrancePanel.h"

namespace {

using A = clsPyranceCommands::Action;
using Command = clsPyranceCommands::Command;

// The cast fixes the type inside the variant: it holds a 16-bit integer, where a bare int would
// make it a 32-bit one.
QVariant Int(int v) { return QVariant::fromValue<qint16>(qint16(v)); }

// Rows are found by their index field, not by position, so gaps do no harm, and of two equal
// indexes the first would win. The type counts as much as the number: 17 sends a 16-bit 0, 20 a
// Boolean false.
const Command kCommands[] = {
    {0, A::RfOn, true},         {1, A::RfOff, false},       {2, A::Direct, true},
    {3, A::Direct, false},      {4, A::Put, Int(0)},        {6, A::AutoEnable, {}},
    {15, A::PulsingEnable, true}, {16, A::PulsingEnable, false},
    {17, A::Put, Int(0)},       {18, A::Put, Int(1)},       {19, A::Put, true},
    {20, A::Put, false},        {21, A::Put, Int(0)},       {22, A::Put, Int(0)},
    {23, A::Put, Int(0)},       {24, A::Put, true},         {25, A::Put, false},
    {26, A::Put, true},         {27, A::Put, false},        {28, A::Put, true},
    {29, A::Put, false},        {30, A::Put, false},        {31, A::Put, true},
    {32, A::Put, Int(0)},       {33, A::Put, Int(0)},       {34, A::Put, Int(1)},
    {35, A::Put, Int(0)},       {36, A::Put, Int(1)},       {37, A::Put, Int(2)},
    {38, A::Put, Int(3)},       {68, A::PulseMode, {}},     {69, A::Cw, {}},
    {70, A::MasterSlave, Int(1)}, {71, A::MasterSlave, Int(2)},
    {72, A::Put, true},         {73, A::Put, false},        {74, A::Put, Int(1)},
    {75, A::Put, Int(0)},       {76, A::PulseMode, {}},     {77, A::Cw, {}},
    {78, A::MasterSlave, Int(1)}, {79, A::MasterSlave, Int(2)},
    {80, A::Put, Int(1)},       {81, A::Put, Int(0)},
};

// The state-1 duty factor 1.5 runs the unit CW; below 4 states the same
// mark in the duty factor of the last state ends the state set.
constexpr double kEndMark = 1.5;

const QString kCmd = QStringLiteral("cmdControl");
const QString kCbo = QStringLiteral("cboControl");
const QString kTxt = QStringLiteral("txtControl");

}  // namespace

const Command* clsPyranceCommands::FindCommand(int index) {
  for (const Command& c : kCommands)
    if (c.index == index) return &c;
  return nullptr;
}

// When the result is false, how keeps whatever the caller had in it, so test the result before
// using it.
bool clsPyranceCommands::ComboPut(int index, ComboValue& how) {
  if ((index >= 64 && index <= 67) || index == 86 || index == 87 || index == 95) {
    how = ComboValue::Position;
    return true;
  }
  if (index == 92 || (index >= 105 && index <= 108)) {
    how = ComboValue::Boolean;
    return true;
  }
  return false;
}

// The handlers capture this, so the object must stay alive and in place for as long as the panel
// can call them.
clsPyranceCommands::clsPyranceCommands(clsPyrancePanel& panel) : m_panel(panel) {
  m_panel.SetClickHandler(kCmd, [this](int i) { cmdControl_Click(i); });
  m_panel.SetClickHandler(QStringLiteral("chkControl"), [this](int i) { chkControl_Click(i); });
  m_panel.SetComboClickHandler(kCbo, [this](int i) { cboControl_Click(i); });
  m_panel.SetClickHandler(QStringLiteral("cmdControlSendAllPulseSettings"),
                          [this](int) { cmdControlSendAllPulseSettings_Click(); });
  m_panel.SetClickHandler(QStringLiteral("cmdControlSendAllFrequencySettings"),
                          [this](int) { cmdControlSendAllFrequencySettings_Click(); });
}

// A Tag of "-1" passes here; a missing control, a Tag that is no number or one outside 16 bits
// (32768, say) fails and is logged under the caller's procedure name. tag is written on success
// only.
bool clsPyranceCommands::ButtonTag(const QString& array, int index, int& tag, const QString& procedure) {
  const int id = m_panel.Controls().Find(array, index);
  int v = 0;
  if (id < 0 || !m_panel.Controls().TagNumber(id, v)) {
    m_panel.LogError(procedure, QStringLiteral("Type mismatch"));
    return false;
  }
  // A put index is a 16-bit Integer.
  if (v < -32768 || v > 32767) {
    m_panel.LogError(procedure, QStringLiteral("Overflow"));
    return false;
  }
  tag = v;
  return true;
}

void clsPyranceCommands::cmdControl_Click(int index) {
  const QString proc = QStringLiteral("cmdControl_Click");
  const Command* c = FindCommand(index);
  if (!c) {
    m_panel.LogError(proc, QStringLiteral("Unknown Control Array Index: ") + QString::number(index));
    return;
  }
  // This action and the next two return before the Tag is read, so an unreadable Tag on their
  // buttons does not hold them up.
  if (c->action == A::AutoEnable) {
    emit m_panel.AutoInterfaceEnableClick();
    return;
  }
  if (c->action == A::RfOff) {
    m_panel.TurnRfOff();
    return;
  }
  if (c->action == A::PulseMode) {
    SendPulseModeSettings();
    return;
  }
  int tag = 0;
  if (!ButtonTag(kCmd, index, tag, proc)) return;
  QVariant value = c->value;
  switch (c->action) {
    case A::Put: m_panel.SendPutCommand(tag, value, true); break;
    case A::RfOn:
      m_panel.SendPutCommand(tag, value, true);
      m_panel.StartRfOnTimeCountdown();
      break;
    case A::Direct: emit m_panel.SendVexaPutCommand(tag, value, true); break;
    // Button 15 sends Boolean true, or a 16-bit 1 when boolPulsingModePut is set; button 16 sends
    // false or 0.
    case A::PulsingEnable:
      // Units without a "Pulsing Enable" put switch by "Pulsing Mode".
      if (m_panel.boolPulsingModePut) value = Int(c->value.toBool() ? 1 : 0);
      m_panel.SendPutCommand(tag, value, true);
      break;
    case A::Cw: {
      m_panel.boolShowDutyFactor1Feedback = false;
      QVariant mark(kEndMark);
      m_panel.SendPutCommand(tag, mark, false);
      m_panel.Entry().txtControl_KeyPress(40);
      break;
    }
    case A::MasterSlave: {
      // The lamp's colour at the moment of the click decides. When pulsing, three things go out in
      // turn: 1.5 to button 69's Tag, the mode (1 or 2), then the pulse sequence. Otherwise the
      // mode goes alone. Both Tags are read before the first put, so a bad one leaves the unit as
      // it was.
      const bool pulsing = m_panel.Control(QStringLiteral("shpStatus"), 32).fillColor == modPyranceColors::Green;
      int cwTag = 0, markTag = -1;
      if (pulsing) {
        // Back to pulse mode needs every box of the sequence: checked
        // before the unit is taken out of it.
        if (!PulseSequenceReady(markTag)) return;
        if (!ButtonTag(kCmd, 69, cwTag, proc)) return;
        QVariant mark(kEndMark);
        m_panel.SendPutCommand(cwTag, mark, false);
      }
      m_panel.SendPutCommand(tag, value, true);
      if (pulsing) SendPulseModeSettings();
      break;
    }
    default: break;
  }
}

// The check box index is looked up in the same table as the buttons, so the two arrays share one
// numbering.
void clsPyranceCommands::chkControl_Click(int index) {
  if (m_panel.boolControlEventsEnabled) cmdControl_Click(index);
}

void clsPyranceCommands::cboControl_Click(int index) {
  if (!m_panel.boolControlEventsEnabled) return;
  const QString proc = QStringLiteral("cboControl_Click");
  ComboValue how{};
  if (!ComboPut(index, how)) {
    m_panel.LogError(proc, QStringLiteral("Unknown Control Array Index: ") + QString::number(index));
    return;
  }
  int tag = 0;
  if (!ButtonTag(kCbo, index, tag, proc)) return;
  const int position = m_panel.Control(kCbo, index).listIndex;
  // At position 1, combo 92 sends Boolean true and combo 64 a 16-bit 1. With nothing selected (-1)
  // they send false and -1.
  QVariant value = how == ComboValue::Boolean ? QVariant(position == 1) : Int(position);
  m_panel.SendPutCommand(tag, value, true);
}

// Position 0 gives 39, 44, 40, 41; position 1 adds 45, 42; position 2 or above also adds 46, 43.
// No selection (-1) counts as position 0.
std::vector<int> clsPyranceCommands::PulseSequenceBoxes() const {
  const int p = m_panel.Control(QStringLiteral("cboNumberOfStates")).listIndex;
  std::vector<int> boxes{39, 44, 40, 41};
  if (p > 0) boxes.insert(boxes.end(), {45, 42});
  if (p > 1) boxes.insert(boxes.end(), {46, 43});
  return boxes;
}

bool clsPyranceCommands::PulseSequenceReady(int& markTag) {
  for (int box : PulseSequenceBoxes())
    if (!m_panel.Entry().ControlCanSend(box)) return false;
  // The end mark's index is read first too: a sequence it cannot end is
  // not begun.
  const int p = m_panel.Control(QStringLiteral("cboNumberOfStates")).listIndex;
  // The mark goes to the first box of the next pair, the one not sent: 45 at position 0, 46 at
  // position 1. From position 2 on there is no such box, and markTag stays -1.
  markTag = -1;
  return p > 1 || ButtonTag(kTxt, p == 1 ? 46 : 45, markTag, QStringLiteral("SendPulseModeSettings"));
}

bool clsPyranceCommands::SendPulseModeSettings() {
  int markTag = -1;
  if (!PulseSequenceReady(markTag)) return false;
  for (int box : PulseSequenceBoxes()) m_panel.Entry().txtControl_KeyPress(box);
  // This limit has to match the one in PulseSequenceReady, which reads markTag only up to position
  // 1; otherwise the mark would go to index -1.
  if (m_panel.Control(QStringLiteral("cboNumberOfStates")).listIndex <= 1) {
    QVariant mark(kEndMark);
    m_panel.SendPutCommand(markTag, mark, false);
  }
  return true;
}

void clsPyranceCommands::EnterIfBound(int box) {
  const int id = m_panel.Id(kTxt, box);
  if (m_panel.Controls().IsBound(id)) m_panel.Entry().txtControl_KeyPress(box);
}

// Runs the ordinary click handler, so boolControlEventsEnabled still applies.
void clsPyranceCommands::ComboIfBound(int combo) {
  if (m_panel.Controls().IsBound(m_panel.Id(kCbo, combo))) cboControl_Click(combo);
}

// A refused sequence does not stop the rest: the bound combos and boxes are still worked through.
void clsPyranceCommands::cmdControlSendAllPulseSettings_Click() {
  SendPulseModeSettings();
  for (int i = 64; i <= 67; ++i) ComboIfBound(i);
  for (int i = 52; i <= 63; ++i) EnterIfBound(i);
}

// Unlike the pulse sequence, nothing is checked up front; each bound box or combo is handled on
// its own, in this order.
void clsPyranceCommands::cmdControlSendAllFrequencySettings_Click() {
  for (int i = 82; i <= 85; ++i) EnterIfBound(i);
  for (int i = 105; i <= 108; ++i) ComboIfBound(i);
  for (int i = 48; i <= 51; ++i) EnterIfBound(i);
  for (int i = 109; i <= 112; ++i) EnterIfBound(i);
}
