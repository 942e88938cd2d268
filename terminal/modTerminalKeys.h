#pragma once
// What a key pressed in the terminal pane means. The pane is no editor:
// every keystroke that makes a character goes to the unit as one byte,
// keys that would move the caret or edit locally do nothing, and a few
// Ctrl keys run window commands. Pure functions, so the table is tested
// without a window.
#include <QByteArray>
#include <QString>
#include <Qt>

namespace modTerminalKeys {

enum class enmKeyAction {
  None,               // the key makes nothing here (navigation, F keys, ...)
  SendBytes,          // send Bytes, as typed characters
  Paste,              // Edit > Paste
  OpenRecipe,         // File > Open Recipe...
  ShowRecipeBuilder,  // Tools > Show Recipe Builder
  ResetTimerTick,     // Tools > Reset Timer Tick to 0
};

struct KeyResult {
  enmKeyAction Action = enmKeyAction::None;
  QByteArray Bytes;
  // Characters of the key's text that have no single byte (dropped).
  QString Dropped;
};

// Only Shift, Ctrl and Alt count; keypad and group-switch flags do not.
Qt::KeyboardModifiers ShiftState(Qt::KeyboardModifiers mods);
bool CtrlAlone(Qt::KeyboardModifiers mods);

// The meaning of a key press in the terminal pane: key is the Qt key code,
// text what the platform says the key types (may be empty or, for Ctrl
// keys, a letter or a control character depending on the platform).
KeyResult TranslateTerminalKey(int key, Qt::KeyboardModifiers mods, const QString& text);

// Text committed by an input method: each character one byte.
KeyResult TranslateText(const QString& text);

// Ctrl alone with a digit 1 to 9 of the main keyboard: the macro button
// number (1 to 9); 0 for every other key.
int MacroButtonNumber(int key, Qt::KeyboardModifiers mods);

// The Ctrl keys of the history pane (Ctrl alone with E, R or M); None for
// every other key, which the pane handles as usual.
enmKeyAction HistoryPaneCommand(int key, Qt::KeyboardModifiers mods);

}  // namespace modTerminalKeys
