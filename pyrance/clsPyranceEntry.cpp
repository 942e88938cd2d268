/*
 * Turns typing and step clicks in the entry boxes into checked values that are sent to the unit.
 * The constructor registers the click and Enter handlers, which find the Field of a box and end in
 * Apply. Apply reads the put index from a control's Tag, has Adjust work on the box's text, writes
 * the result back and sends it. Enter uses a step of 0, so the entry itself is checked and sent.
 * Preset stepping is the exception: it changes the box and sends nothing.
 */
#include "pyrance/clsPyranceEntry.h"

#include "common/modProgram.h"
#include "pyrance/clsPyrancePanel.h"

#include <cmath>

namespace {

using Op = modPyranceValueAdjust::Operation;
using modPyranceValueAdjust::MaxLong;
using modPyranceValueAdjust::SingleFromBits;
using Field = clsPyranceEntry::Field;

// The numbers are the lower and upper limit, the factor between shown and sent value, and the fast
// and slow step. Both steps are 0 in the fields of txtControl, whose steps come from the panel's
// ControlStepSize instead.
const Field kRampUp{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Ramp Up Time - ", "ramp up time"};
const Field kRampDown{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Ramp Down Time - ", "ramp down time"};
const Field kHighTime{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Pulse High Time - ", "pulse high time"};
const Field kLowTime{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Pulse Low Time - ", "pulse low time"};
const Field kPulseFrequency{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Pulse Frequency - ", "pulse frequency"};
const Field kDutyCycle{Op::ControlAdjustSingle, 0, 100, 1, 0, 0, "Invalid Pulse Duty Cycle - ", "pulse duty cycle"};
const Field kOffsetPhase{Op::ControlAdjustSingle, 0, 360, 1, 0, 0, "Invalid Pulse Offset Phase - ", "pulse offset phase"};
const Field kRfDelay{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Pulse RF Delay - ", "pulse RF delay"};
const Field kSetpoint{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Setpoint - ", "setpoint"};
const Field kDutyFactor{Op::ControlAdjustSingle, 0, 1, 1, 0, 0, "Invalid Pulse Duty Factor - ", "pulse duty factor"};
// With a factor of 1000 an entry of 12.5 is sent as 12500. clsPyranceDefaults divides by 1000 when
// it fills the same boxes, so a change of factor has to be made in both places.
const Field kFreqRamp{Op::ControlScaleLong, 0, MaxLong, 1000, 0, 0, "Invalid Frequency Edge Ramp Time - ",
                      "frequency edge ramp time"};
const Field kDriveRamp{Op::ControlScaleLong, 0, MaxLong, 1000, 0, 0, "Invalid Drive Edge Ramp Time - ",
                       "drive edge ramp time"};
const Field kSetpointRamp{Op::ControlScaleLong, 0, MaxLong, 1000, 0, 0, "Invalid Setpoint Edge Ramp Time - ",
                          "setpoint edge ramp time"};
const Field kPowerRamp{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Power Setpoint Ramp Time - ",
                       "power setpoint ramp time"};
const Field kFrequency{Op::ControlScaleLong, 0, MaxLong, 1000, 0, 0, "Invalid Frequency - ", "frequency"};
const Field kStartFrequency{Op::ControlScaleLong, 0, MaxLong, 1000, 0, 0, "Invalid Start Frequency - ",
                            "start frequency"};
const Field kMinFrequency{Op::ControlScaleLong, 0, MaxLong, 1000, 0, 0, "Invalid Minimum Frequency - ",
                          "minimum frequency"};
const Field kMaxFrequency{Op::ControlScaleLong, 0, MaxLong, 1000, 0, 0, "Invalid Maximum Frequency - ",
                          "maximum frequency"};
// Milliseconds shown, seconds sent; the factor is the unit's single 0.001.
const Field kTuneDelay{Op::ControlScaleSingle, 0, 2147483648.0, double(SingleFromBits(0x3A83126F)), 0, 0,
                       "Invalid RF On Tune Delay - ", "RF on tune delay"};
const Field kTuneOnLevel{Op::ControlAdjustLong, 0, MaxLong, 1, 0, 0, "Invalid Low Power Tune On Level - ",
                         "low power tune on level"};
// The upper limit is 0, so only zero and negative gains are accepted.
const Field kDftGain{Op::ControlAdjustSingle, double(SingleFromBits(0xFF7FFFFD)), 0, 1, 0, 0, "Invalid DFT Gain - ",
                     "DFT gain"};
const Field kTuneDelayEdge{Op::ControlScaleLong, 0, MaxLong, 1000, 0, 0, "Invalid Pulse Edge Tune Delay - ",
                           "pulse edge tune delay"};

// The position in the array is the index of the txtControlFrequency box. FrequencyField checks
// against 0 to 6, so its bounds must change along with the length of this array.
const Field kFrequencyFields[7] = {
    {Op::ControlAdjustLong, 0, MaxLong, 1, 100000, 10000, "Invalid Frequency - ", "frequency"},
    {Op::ControlAdjustLong, 0, MaxLong, 1, 100000, 10000, "Invalid AFT Frequency Upper Limit - ",
     "AFT frequency upper limit"},
    {Op::ControlAdjustLong, 0, MaxLong, 1, 100000, 10000, "Invalid AFT Frequency Lower Limit - ",
     "AFT frequency lower limit"},
    {Op::ControlAdjustLong, 0, MaxLong, 1, 100000, 10000, "Invalid AFT Start Frequency - ", "AFT start frequency"},
    {Op::ControlAdjustSingle, 0, 2147483648.0, 1, 1.0, double(0.1f), "Invalid AFT Start Delay - ", "AFT start delay"},
    {Op::ControlAdjustSingle, 0, 2147483648.0, 1, double(0.1f), double(0.01f), "Invalid AFT Toggle Threshold - ",
     "AFT toggle threshold"},
    {Op::ControlAdjustLong, 0, MaxLong, 1, 100000, 10000, "Invalid Frequency - ", "frequency"},
};

const Field kArc2{Op::ControlAdjustLong, 0, 99999999, 1, 10000, 1000, "Invalid Arc Threshold - ", "arc threshold"};
const Field kArc5{Op::ControlAdjustLong, 1000, 10000, 1, 1000, 100, "Invalid Arc Mitigation Duration - ",
                  "arc mitigation duration"};
const Field kArc6{Op::ControlAdjustLong, 500, 10000, 1, 1000, 100, "Invalid Arc Mitigation RF On Time - ",
                  "arc mitigation RF on time"};
// Shown as the scale, sent in tenths.
const Field kArc7{Op::ControlScaleAdjustLong, 10, 255, 10, 10, 1, "Invalid Arc Auto-Threshold Scale - ",
                  "arc auto-threshold scale"};

// Entries 0 to 2 are cap positions with a box and a button each. Entry 3 is the preset number,
// which buttons 3 and 4 share.
const Field kMatchFields[4] = {
    {Op::ControlAdjustLong, 0, 999, 1, 50, 1, "Invalid Shunt Cap Position - ", "shunt cap position"},
    {Op::ControlAdjustLong, 0, 999, 1, 50, 1, "Invalid Series Cap Position - ", "series cap position"},
    {Op::ControlAdjustLong, 0, 999, 1, 50, 1, "Invalid Auxiliary Cap Position - ", "auxiliary cap position"},
    {Op::ControlAdjustLong, 0, 255, 1, 0, 1, "Invalid Cap Preset Number - ", "cap preset number"},
};

const QString kTxt = QStringLiteral("txtControl");

}  // namespace

// Maps an index of txtControl to its limits and wording. Boxes with the same meaning share a
// Field, as 11 and 39 do, and null means that the box takes no adjustment, which ControlRun logs.
const Field* clsPyranceEntry::ControlField(int i) {
  switch (i) {
    case 7: return &kRampUp;
    case 8: return &kRampDown;
    case 9: return &kHighTime;
    case 10: return &kLowTime;
    case 11:
    case 39: return &kPulseFrequency;
    case 12: return &kDutyCycle;
    case 13: return &kOffsetPhase;
    case 14: return &kRfDelay;
    case 88: return &kStartFrequency;
    case 89: return &kMinFrequency;
    case 90: return &kMaxFrequency;
    case 91: return &kTuneDelay;
    case 94: return &kTuneOnLevel;
    case 96: return &kDftGain;
    case 97:
    case 98: return &kPowerRamp;
    default: break;
  }
  // The first range and the second share limits and wording, but each box sends to the put in its
  // own Tag.
  if ((i >= 40 && i <= 43) || (i >= 99 && i <= 103)) return &kSetpoint;
  if (i >= 44 && i <= 46) return &kDutyFactor;
  if (i >= 48 && i <= 51) return &kFreqRamp;
  if (i >= 52 && i <= 55) return &kDriveRamp;
  if (i >= 56 && i <= 59) return &kSetpointRamp;
  if (i >= 60 && i <= 63) return &kPowerRamp;
  if (i >= 82 && i <= 85) return &kFrequency;
  if (i >= 109 && i <= 112) return &kTuneDelayEdge;
  return nullptr;
}

const Field* clsPyranceEntry::FrequencyField(int i) { return i >= 0 && i <= 6 ? &kFrequencyFields[i] : nullptr; }

// The other arc boxes have no Field, so a click or Enter on them ends in ControlArcAdjust without
// effect.
const Field* clsPyranceEntry::ArcField(int i) {
  switch (i) {
    case 2: return &kArc2;
    case 5: return &kArc5;
    case 6: return &kArc6;
    case 7: return &kArc7;
    default: return nullptr;
  }
}

const Field* clsPyranceEntry::MatchField(int i) { return i >= 0 && i <= 3 ? &kMatchFields[i] : nullptr; }

// The handlers keep a pointer to this object, so it has to stay alive and in place for as long as
// the panel can call them.
clsPyranceEntry::clsPyranceEntry(clsPyrancePanel& panel) : m_panel(panel) {
  const auto steps = [this](double sign, bool fast) {
    return [this, sign, fast](int index) {
      // The index comes from the clicked button and is checked before it is used on the step
      // table.
      if (index < 0 || index >= clsPyrancePanel::StepRows) return;
      // Looked up at the click, not at registration, so a changed step size applies from the next
      // click on.
      const auto& row = m_panel.ControlStepSize[size_t(index)];
      ControlAdjust(index, sign * (fast ? row.Fast : row.Slow));
    };
  };
  m_panel.SetClickHandler("cmdControlFastDown", steps(-1, true));
  m_panel.SetClickHandler("cmdControlSlowDown", steps(-1, false));
  m_panel.SetClickHandler("cmdControlSlowUp", steps(1, false));
  m_panel.SetClickHandler("cmdControlFastUp", steps(1, true));

  using Adjuster = void (clsPyranceEntry::*)(int, double);
  // Makes one handler from an adjust method, the lookup of its Field, a direction and a speed. A
  // fast click downwards on frequency box 0 therefore steps by -100000.
  const auto fieldSteps = [this](Adjuster adjust, const Field* (*field)(int), double sign, bool fast) {
    return [this, adjust, field, sign, fast](int index) {
      // An index without a Field is ignored, so the step sizes are never read through a null
      // pointer.
      if (const Field* f = field(index)) (this->*adjust)(index, sign * (fast ? f->fastStep : f->slowStep));
    };
  };
  m_panel.SetClickHandler("cmdControlFrequencyFastDown",
                          fieldSteps(&clsPyranceEntry::ControlFrequencyAdjust, &FrequencyField, -1, true));
  m_panel.SetClickHandler("cmdControlFrequencySlowDown",
                          fieldSteps(&clsPyranceEntry::ControlFrequencyAdjust, &FrequencyField, -1, false));
  m_panel.SetClickHandler("cmdControlFrequencySlowUp",
                          fieldSteps(&clsPyranceEntry::ControlFrequencyAdjust, &FrequencyField, 1, false));
  m_panel.SetClickHandler("cmdControlFrequencyFastUp",
                          fieldSteps(&clsPyranceEntry::ControlFrequencyAdjust, &FrequencyField, 1, true));
  m_panel.SetClickHandler("cmdControlArcFastDown", fieldSteps(&clsPyranceEntry::ControlArcAdjust, &ArcField, -1, true));
  m_panel.SetClickHandler("cmdControlArcSlowDown",
                          fieldSteps(&clsPyranceEntry::ControlArcAdjust, &ArcField, -1, false));
  m_panel.SetClickHandler("cmdControlArcSlowUp", fieldSteps(&clsPyranceEntry::ControlArcAdjust, &ArcField, 1, false));
  m_panel.SetClickHandler("cmdControlArcFastUp", fieldSteps(&clsPyranceEntry::ControlArcAdjust, &ArcField, 1, true));
  // The preset number, index 3, has no fast step, hence the limit to the three cap positions.
  m_panel.SetClickHandler("cmdControlMatchFastDown", [this](int i) { if (i <= 2) MatchStep(i, -50); });
  m_panel.SetClickHandler("cmdControlMatchSlowDown", [this](int i) { MatchStep(i, -1); });
  m_panel.SetClickHandler("cmdControlMatchSlowUp", [this](int i) { MatchStep(i, 1); });
  m_panel.SetClickHandler("cmdControlMatchFastUp", [this](int i) { if (i <= 2) MatchStep(i, 50); });
  m_panel.SetClickHandler("cmdControlMatch", [this](int i) { cmdControlMatch_Click(i); });

  // Enter has a handler for each control array, since the arrays look up different Fields.
  m_panel.SetEnterHandler("txtControl", [this](int i) { txtControl_KeyPress(i); });
  m_panel.SetEnterHandler("txtControlFrequency", [this](int i) { txtControlFrequency_KeyPress(i); });
  m_panel.SetEnterHandler("txtControlArc", [this](int i) { txtControlArc_KeyPress(i); });
  m_panel.SetEnterHandler("txtControlMatch", [this](int i) { txtControlMatch_KeyPress(i); });
}

// The index is assigned only on success, and the error text only when the caller passes a place
// for it.
bool clsPyranceEntry::PutIndex(int id, int& index, QString* error) const {
  int v = 0;
  if (!m_panel.Controls().TagNumber(id, v)) {
    if (error) *error = QStringLiteral("Type mismatch");
    return false;
  }
  // A put index is a 16-bit Integer.
  if (v < -32768 || v > 32767) {
    if (error) *error = QStringLiteral("Overflow");
    return false;
  }
  index = v;
  return true;
}

clsPyranceEntry::Run clsPyranceEntry::Apply(int boxId, const QString& tagSource, const Field& f, double step,
                                            QString* error, bool check) {
  // For the operation that does not send, no Tag is needed, so a missing or unreadable one cannot
  // make it fail.
  const bool sends = f.op != modPyranceValueAdjust::Operation::ControlAdjustLongNoSend;
  int put = -1;
  // Resolved before the entry is touched: if the put is unknown, the box keeps its text and no
  // warning appears.
  if (sends && !PutIndex(m_panel.Controls().FindKey(tagSource), put, error)) return Run::Failed;
  const auto r = modPyranceValueAdjust::Adjust(f.op, m_panel.Controls().At(boxId).text, step, f.min, f.max, f.factor);
  switch (r.outcome) {
    case modPyranceValueAdjust::Outcome::NotNumeric:
      // The operator gets the warning directly and the text is selected for retyping. The result
      // is Warned, not Failed, so that ControlRun does not log it as well.
      m_panel.ShowEntryWarning(QString::fromLatin1(f.titlePrefix) + modProgram::ProgramTitle,
                               modPyranceValueAdjust::NotNumericText(QString::fromLatin1(f.words)));
      m_panel.SelectAllInTextBox(boxId);
      return Run::Warned;
    case modPyranceValueAdjust::Outcome::OutOfRange:
      // Nothing is shown here; the reason reaches only a caller that passed an error string.
      if (error) *error = r.error;
      return Run::Failed;
    case modPyranceValueAdjust::Outcome::Done: break;
  }
  // A check ends before the box is rewritten or anything is sent. The warning for a non-numeric
  // entry comes earlier and appears during a check too.
  if (check) return Run::Sent;
  // The box gets the adjusted text before the put goes out, so it shows the value being sent.
  m_panel.Controls().SetText(boxId, r.text);
  // Sent is also the result when the operation only changes the box; it means that the entry was
  // accepted.
  if (!sends) return Run::Sent;
  QVariant value = r.value;
  m_panel.SendPutCommand(put, value, true);
  return Run::Sent;
}

// Shared by the real adjustment and the dry run, so both judge an entry by the same Field and the
// same Tag.
clsPyranceEntry::Run clsPyranceEntry::ControlRun(int intControlIndex, double step, bool check) {
  const Field* f = ControlField(intControlIndex);
  if (!f) {
    m_panel.LogError(QStringLiteral("ControlAdjust"),
                     QStringLiteral("No Adjust For Control Index: ") + QString::number(intControlIndex));
    return Run::Failed;
  }
  const int box = m_panel.Id(kTxt, intControlIndex);
  QString error;
  // The box's own key is the Tag source: a txtControl box sends to the put bound to itself.
  const Run r = Apply(box, m_panel.Controls().At(box).Key(), *f, step, &error, check);
  // Only failures are logged; after a warning the operator already knows.
  if (r == Run::Failed)
    m_panel.LogError(QStringLiteral("ControlAdjust"),
                     QStringLiteral("Control Index: ") + QString::number(intControlIndex) + QStringLiteral(" - ") + error);
  return r;
}

void clsPyranceEntry::ControlAdjust(int intControlIndex, double step) { ControlRun(intControlIndex, step, false); }

// With a step of 0 the entry is judged as it stands. True means that its Tag and value would both
// be accepted at this moment.
bool clsPyranceEntry::ControlCanSend(int intControlIndex) { return ControlRun(intControlIndex, 0, true) == Run::Sent; }

void clsPyranceEntry::ControlFrequencyAdjust(int index, double step) {
  const Field* f = FrequencyField(index);
  if (!f) return;
  const int box = m_panel.Id(QStringLiteral("txtControlFrequency"), index);
  // No error string is passed, so an unreadable Tag or a result out of range leaves the box
  // unchanged without a log entry, unlike in ControlRun.
  Apply(box, m_panel.Controls().At(box).Key(), *f, step, nullptr);
}

void clsPyranceEntry::ControlArcAdjust(int index, double step) {
  const Field* f = ArcField(index);
  if (!f) return;
  const int box = m_panel.Id(QStringLiteral("txtControlArc"), index);
  Apply(box, m_panel.Controls().At(box).Key(), *f, step, nullptr);
}

void clsPyranceEntry::cmdControlMatch_Click(int index) {
  if (index < 0 || index > 4) return;
  // Buttons 3 and 4 both work on box 3, the preset number.
  const int boxIndex = index <= 2 ? index : 3;
  const int box = m_panel.Id(QStringLiteral("txtControlMatch"), boxIndex);
  // Recall and Store send the preset number to their own put.
  const QString tag = index <= 2 ? m_panel.Controls().At(box).Key() : QStringLiteral("cmdControlMatch(%1)").arg(index);
  // The lookup cannot be null, because boxIndex is between 0 and 3 by now.
  Field f = *MatchField(boxIndex);
  Apply(box, tag, f, 0, nullptr);
}

// Steps a cap position and sends it at once, but steps the preset number in its box only.
void clsPyranceEntry::MatchStep(int index, int step) {
  const Field* field = MatchField(index);
  if (!field) return;
  const int box = m_panel.Id(QStringLiteral("txtControlMatch"), index);
  // A copy, because the operation is replaced below and the shared table must stay as it is.
  Field f = *field;
  if (index == 3) {
    // Stepping through presets must not recall or store one on the way. The number goes out when
    // button 3 or 4 is clicked or Enter is pressed in the box.
    f.op = modPyranceValueAdjust::Operation::ControlAdjustLongNoSend;
    Apply(box, QStringLiteral("cmdControlMatch(3)"), f, step, nullptr);
    return;
  }
  Apply(box, m_panel.Controls().At(box).Key(), f, step, nullptr);
}

void clsPyranceEntry::txtControl_KeyPress(int index) {
  // A step of 0 sends the entry as typed, after the same checks as a step click.
  ControlAdjust(index, 0);
  // Selected after the adjustment, because that may have replaced the text; the next typing then
  // overwrites the old entry.
  m_panel.SelectAllInTextBox(m_panel.Id(kTxt, index));
}

void clsPyranceEntry::txtControlFrequency_KeyPress(int index) {
  ControlFrequencyAdjust(index, 0);
  m_panel.SelectAllInTextBox(m_panel.Id(QStringLiteral("txtControlFrequency"), index));
}

void clsPyranceEntry::txtControlArc_KeyPress(int index) {
  ControlArcAdjust(index, 0);
  m_panel.SelectAllInTextBox(m_panel.Id(QStringLiteral("txtControlArc"), index));
}

void clsPyranceEntry::txtControlMatch_KeyPress(int index) {
  // Enter acts like the button of the same index. In box 3 it therefore sends to the put of
  // cmdControlMatch(3), never to that of button 4.
  cmdControlMatch_Click(index);
  m_panel.SelectAllInTextBox(m_panel.Id(QStringLiteral("txtControlMatch"), index));
}
