#pragma once
// The keyboard and mouse of the terminal pane. The pane shows what the unit
// sends and is not an editor: each typed character goes out at once as one
// byte on the terminal channel (no local echo), keys that would move the
// caret, select or edit do nothing, Tab stays in the pane as the
// character, clicks and drags leave the caret where the screen engine put
// it, and Enter on a closed port opens it. The window also sees Ctrl+1 to
// Ctrl+9 before any of its controls, to press the first nine macro buttons.
#include "common/clsErrorLog.h"
#include "common/modSteps.h"
#include "io/IIOChannel.h"
#include "terminal/modTerminalKeys.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>

class IMacroButtonPresser;
class ITerminalInputCommands;
class QWidget;

class clsTerminalInput : public QObject {
  Q_OBJECT
 public:
  explicit clsTerminalInput(QObject* parent = nullptr);
  ~clsTerminalInput() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  // The terminal channel, lent by the window; replaced on a type change.
  void setIOChannelObj(IIOChannel* objChannel);
  IIOChannel* IOChannelObj() const { return m_channel; }
  // Not owned.
  void setCommands(ITerminalInputCommands* objCommands) { m_commands = objCommands; }
  void setMacroButtons(IMacroButtonPresser* objMacros) { m_macros = objMacros; }
  // Asked before each typed byte goes out on an open port: true when it was
  // held for later (a station holds the port), so it is not sent now.
  std::function<bool(const QString&)> HoldSend;

  // Takes over the keys, clicks and focus of the terminal pane (a
  // QPlainTextEdit or QTextEdit): it becomes read-only with a visible
  // caret, without its own context menu, drops or undo.
  void AttachTerminalPane(QWidget* txtTerminal);
  // Watches the keys of every control of this window for the macro keys.
  void AttachWindow(QWidget* frm);

  // A key pressed in the terminal pane (the pane never acts on it itself).
  void HandleKey(int key, Qt::KeyboardModifiers mods, const QString& text);
  // Characters typed into the pane: each byte is sent while the port is
  // open; Enter on a closed port opens it and then sends 13; anything
  // else typed while it is closed is dropped without a message.
  void TypeBytes(const QByteArray& bytBytes);
  // Ctrl+1 .. Ctrl+9 seen by the window: presses the button when the bar
  // shows at least that many and they are enabled. True when pressed.
  bool HandleWindowKey(int key, Qt::KeyboardModifiers mods);
  // Puts the pane's caret at the screen engine's caret.
  void PinCaret();

  // True once a character without a single byte was logged.
  bool DroppedCharacterLogged() const { return m_droppedLogged; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One step of an input handler, run on its own: a failing command or send
  // is skipped with a line in the debug log naming it, and the next runs.
  template <typename F>
  void Step(F&& f, const std::source_location& where = std::source_location::current()) {
    modSteps::Run(StepLog(), QStringLiteral("frmTerminal"), std::forward<F>(f), where);
  }
  clsErrorLog& StepLog();
  bool PaneEvent(QEvent* event);
  bool ViewportEvent(QEvent* event);
  void RunCommand(modTerminalKeys::enmKeyAction action);
  void LogDropped(const QString& strDropped);

  clsErrorLogRef m_errorLog;
  QPointer<IIOChannel> m_channel;
  ITerminalInputCommands* m_commands = nullptr;
  IMacroButtonPresser* m_macros = nullptr;
  QPointer<QWidget> m_pane;
  QPointer<QWidget> m_viewport;
  QPointer<QWidget> m_window;
  // Sees every key of the application, apart from this object's own
  // filters on the pane, so no event is looked at twice.
  QObject* m_windowWatcher = nullptr;
  bool m_droppedLogged = false;
};
