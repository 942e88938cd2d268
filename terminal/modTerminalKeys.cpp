#include "terminal/modTerminalKeys.h"

namespace modTerminalKeys {

namespace {
KeyResult Send(quint8 b) {
  KeyResult r;
  r.Action = enmKeyAction::SendBytes;
  r.Bytes.append(char(b));
  return r;
}

KeyResult Command(enmKeyAction a) {
  KeyResult r;
  r.Action = a;
  return r;
}

bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

// The control character a Ctrl key types, as a terminal keyboard does:
// Ctrl+A .. Ctrl+Z give 1 .. 26 and Ctrl+[ \ ] give 27 .. 29. Some
// platforms put that character into the key's text, others the letter, so
// the key code decides. 0 when the key types no control character.
quint8 ControlCharacter(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return quint8(key - Qt::Key_A + 1);
  switch (key) {
    case Qt::Key_BracketLeft:
      return 27;
    case Qt::Key_Backslash:
      return 28;
    case Qt::Key_BracketRight:
      return 29;
    default:
      return 0;
  }
}
}  // namespace

Qt::KeyboardModifiers ShiftState(Qt::KeyboardModifiers mods) {
  return mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

bool CtrlAlone(Qt::KeyboardModifiers mods) { return ShiftState(mods) == Qt::ControlModifier; }

KeyResult TranslateText(const QString& text) {
  KeyResult r;
  for (QChar c : text) {
    if (c.unicode() <= 0xFF)
      r.Bytes.append(char(c.unicode()));
    else
      r.Dropped.append(c);
  }
  if (!r.Bytes.isEmpty()) r.Action = enmKeyAction::SendBytes;
  return r;
}

KeyResult TranslateTerminalKey(int key, Qt::KeyboardModifiers mods, const QString& text) {
  const Qt::KeyboardModifiers state = ShiftState(mods);
  const bool ctrl = state.testFlag(Qt::ControlModifier);
  const bool alt = state.testFlag(Qt::AltModifier);
  const bool ctrlAlone = state == Qt::ControlModifier;

  // Keys that would move the caret do nothing: the cursor is the unit's.
  if (IsNavigationKey(key)) return {};

  if (ctrlAlone) {
    switch (key) {
      case Qt::Key_X:
        return Send(24);
      case Qt::Key_V:
        return Command(enmKeyAction::Paste);
      case Qt::Key_E:
        return Command(enmKeyAction::OpenRecipe);
      case Qt::Key_R:
        return Command(enmKeyAction::ShowRecipeBuilder);
      case Qt::Key_M:
        return Command(enmKeyAction::ResetTimerTick);
      case Qt::Key_A:
        return {};  // no local select-all
      default:
        break;
    }
  }

  switch (key) {
    case Qt::Key_Backspace:
      // Ctrl+Backspace types DEL on a terminal keyboard.
      return Send(ctrl ? 127 : 8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab and Shift+Tab stay in the pane as the character.
      return Send(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Send(ctrl ? 10 : 13);
    case Qt::Key_Escape:
      return Send(27);
    default:
      break;
  }

  // Ctrl with Alt is AltGr on many keyboards: the key types its text.
  if (ctrl && !alt) {
    const quint8 b = ControlCharacter(key);
    return b ? Send(b) : KeyResult{};
  }
  // Alt alone is for the menus' access keys; it types nothing.
  if (alt && !ctrl) return {};

  // Drop what the platform reports as control characters for keys that
  // are handled above or type nothing (Delete gives 0x7F on some systems).
  QString typed;
  for (QChar c : text)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) typed.append(c);
  return TranslateText(typed);
}

int MacroButtonNumber(int key, Qt::KeyboardModifiers mods) {
  if (!CtrlAlone(mods) || mods.testFlag(Qt::KeypadModifier)) return 0;
  if (key >= Qt::Key_1 && key <= Qt::Key_9) return key - Qt::Key_0;
  return 0;
}

enmKeyAction HistoryPaneCommand(int key, Qt::KeyboardModifiers mods) {
  if (!CtrlAlone(mods)) return enmKeyAction::None;
  switch (key) {
    case Qt::Key_E:
      return enmKeyAction::OpenRecipe;
    case Qt::Key_R:
      return enmKeyAction::ShowRecipeBuilder;
    case Qt::Key_M:
      return enmKeyAction::ResetTimerTick;
    default:
      return enmKeyAction::None;
  }
}

}  // namespace modTerminalKeys
