#pragma once
// What the screen engine needs of the terminal window: its two panes (the
// terminal pane, redrawn after every batch, and the history pane, redrawn
// by the history refresh), the receive-buffer status panel and the beep.
// The window implements it; tests record the calls.
#include <QString>

enum class enmTerminalBox { Terminal, History };

class ITerminalScreenSink {
 public:
  virtual ~ITerminalScreenSink() = default;
  // Sets the pane's whole text, then its caret (characters before it).
  virtual void SetBoxTextAndCaret(enmTerminalBox box, const QString& strText, qint32 lngCaret) = 0;
  // The pending text's length changed ("Receive Buffer Size: " panel).
  virtual void UpdateReceiveBufferPanel(qint32 lngPendingLength) { Q_UNUSED(lngPendingLength); }
  // BEL was received.
  virtual void Beep() {}
  // History refresh: a focused or hidden history pane is not redrawn.
  virtual bool HistoryPaneActive() const { return false; }
  virtual bool HistoryPaneVisible() const { return true; }
};
