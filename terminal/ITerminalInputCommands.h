#pragma once
// The window commands that keys and clicks in the terminal and history
// panes run. The terminal window implements them; tests record the calls.
#include <QPoint>
#include <QtGlobal>

class ITerminalInputCommands {
 public:
  virtual ~ITerminalInputCommands() = default;
  virtual void OpenTerminalPort() = 0;   // Terminal Port > Open Port
  virtual void Paste() = 0;              // Edit > Paste
  virtual void OpenRecipe() = 0;         // File > Open Recipe...
  virtual void ShowRecipeBuilder() = 0;  // Tools > Show Recipe Builder
  virtual void ResetTimerTick() = 0;     // Tools > Reset Timer Tick to 0
  // The screen engine's caret as a position in the terminal pane's text
  // (modTerminalView::PanePosition).
  virtual qint32 TerminalCaret() const = 0;
  // The terminal pane's right-click menu, at a global position.
  virtual void ShowTerminalPopup(const QPoint& globalPos) { Q_UNUSED(globalPos); }
  // The terminal pane gained or lost the focus (Edit > Paste follows it).
  virtual void TerminalFocusChanged(bool hasFocus) { Q_UNUSED(hasFocus); }
};
