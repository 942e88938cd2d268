#pragma once
// What the keyboard needs of the macro-button bar: how many buttons it
// shows, whether they are usable, and pressing one as a click would. The
// window's `clsTerminalUi` implements it over its macro-button bar.
class IMacroButtonPresser {
 public:
  virtual ~IMacroButtonPresser() = default;
  // Buttons shown on the bar (0 for an empty bar).
  virtual int MacroButtonCount() const = 0;
  // The buttons are enabled while the terminal port is open.
  virtual bool MacroButtonsEnabled() const = 0;
  // Runs the command of button index (0-based) as its click does.
  virtual void PressMacroButton(int index) = 0;
};
