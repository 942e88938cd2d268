/*
 * Fills and updates the parallel arrays that describe the station's items, with one index
 * addressing the same item in all of them.
 */
#include "arvelle/clsArvelleItemList.h"

void clsArvelleItemList::SetListItem(int i, const QString& strDescription, bool boolIsBoolean,
                                     bool boolCannotBeGraphed, bool boolOnAxis, bool boolTicked,
                                     bool boolCanBeTrigger) {
  if (!IsItem(i)) return;
  m_descriptions[i] = strDescription;
  m_isBoolean[i] = boolIsBoolean;
  m_cannotBeGraphed[i] = boolCannotBeGraphed;
  m_onAxis[i] = boolOnAxis;
  m_ticked[i] = boolTicked;
  m_canBeTrigger[i] = boolCanBeTrigger;
}

// A row's position in the table is its item index, so reordering rows renumbers the items.
void clsArvelleItemList::LoadDefaults() {
  enum Kind { Number, Text, OnOff };
  static const struct {
    const char* description;
    Kind kind;
  } items[ItemCount] = {
      {"Setpoint (W)", Number},
      {"Forward Power (W)", Number},
      {"Reflected Power (W)", Number},
      {"Delivered Power (W)", Number},
      {"Power Leveling Mode", Text},
      {"RF On", OnOff},
      {"Pulsing High Time (usec)", Number},
      {"Pulsing Low Time (usec)", Number},
      {"Pulsing Enabled", OnOff},
      {"Controller Output", Number},
      {"Interface In Control", Text},
      {"CEX Enabled", OnOff},
      {"Interlock OK", OnOff},
      {"Fault", OnOff},
      {"Fault Vector", Text},
      {"Out Of Regulation", OnOff},
      {"Power Limiting", OnOff},
  };
  for (int i = 0; i < ItemCount; ++i) {
    const Kind k = items[i].kind;
    // The kind sets three flags: OnOff makes an item boolean, and Text makes it neither graphable
    // nor usable as a trigger. "RF On" is thus boolean and may trigger; "Fault Vector" is neither.
    SetListItem(i, QString::fromLatin1(items[i].description), k == OnOff, k == Text, false, true, k != Text);
  }
}

void clsArvelleItemList::YAxisActivated(int intYAxisIndex, int intListIndex) {
  if (!IsItem(intListIndex)) return;
  m_onAxis[intListIndex] = true;
  m_axisIndex[intListIndex] = intYAxisIndex;
}

void clsArvelleItemList::YAxisDeactivated(int intListIndex) {
  if (!IsItem(intListIndex)) return;
  // The axis index keeps its old value, so it means something only while the item is on an axis.
  m_onAxis[intListIndex] = false;
}
