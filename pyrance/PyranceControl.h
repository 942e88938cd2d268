#pragma once
// One control of the Pyrance panel as the panel's code sees it: what the
// window holds under an array name and index ("txtControl", 40), with the
// properties the shell and the binding read and write. The widgets mirror
// these values; nothing here knows a widget.
#include <QString>
#include <QStringList>
#include <cstdint>

enum class PyranceControlKind {
  Page,           // picTab(n): one page of a tab
  Frame,          // a captioned group frame (fmeFrame, fmeControlStatus)
  Label,          // a caption label
  ValueLabel,     // a bordered read-back label
  TextBox,
  ComboBox,
  CommandButton,
  CheckBox,
  Lamp,           // a round status lamp (shape)
};

struct PyranceControl {
  QString array;          // "txtControl"; the name itself for a control outside an array
  int index = -1;         // -1 for a control outside an array
  PyranceControlKind kind = PyranceControlKind::Label;
  QString parent;         // key of the page or frame that holds it; empty: the window itself;
                          // "tabFeature" for the pages
  int row = 0;            // line inside its frame (column inside a page)
  QString text;           // caption or text
  QString toolTip;
  QStringList items;      // combo-box items, in list order
  int listIndex = -1;     // combo box: chosen position, -1 none
  bool checked = false;   // check box
  QString tag;            // binding mark
  bool enabled = true;
  bool visible = true;
  uint32_t backColor = 0;   // text and combo boxes: the entry colour
  uint32_t fillColor = 0;   // lamps
  uint32_t borderColor = 0; // lamps
  int borderWidth = 1;      // lamps, pixels

  // "txtControl(40)", or the name alone outside an array.
  QString Key() const;
  bool IsEntry() const { return kind == PyranceControlKind::TextBox || kind == PyranceControlKind::ComboBox; }
};

namespace modPyranceColors {
inline constexpr uint32_t FormBackColor = 0x02885400;   // the window background, also the lamp-off colour
inline constexpr uint32_t WindowColor = 0x80000005;     // system window colour: the resting entry colour
inline constexpr uint32_t LampOff = 0x02885400;
inline constexpr uint32_t Green = 0x0000FF00;
inline constexpr uint32_t Cyan = 0x00FFFF00;            // the "RF On" lamp while RF is on
inline constexpr uint32_t Yellow = 0x0000FFFF;
inline constexpr uint32_t White = 0x00FFFFFF;
inline constexpr uint32_t FeedbackGreen = 0x0200BC82;
}  // namespace modPyranceColors
