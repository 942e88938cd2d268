/*
 * Stands in for the terminal's port, window commands and macro bar, and keeps what the input code
 * did in public fields that a test can preset and read back. The three are independent, except
 * that clsRecordingCommands can open a clsSendRecordingChannel through openOnEnter.
 */
#pragma once
// Fakes for the terminal window's input tests: a channel that records what
// is sent, window commands that record their calls, and a macro bar.
#include "io/IIOChannel.h"
#include "terminal/IMacroButtonPresser.h"
#include "terminal/ITerminalInputCommands.h"

#include <QByteArray>
#include <QStringList>

class clsSendRecordingChannel : public IIOChannel {
 public:
  bool open = true;
  QByteArray sent;
  QStringList events;  // "send <n>" and "close"; shared order with others

  void setErrorLogObj(ErrorLogPtr) override {}
  qint32 Port() const override { return 1; }
  void setPort(qint32) override {}
  QString Settings() const override { return {}; }
  void setSettings(const QString&) override {}
  bool PortOpen() const override { return open; }
  void setPortOpen(bool b) override { open = b; }
  // A closed port refuses the byte and records nothing. On an open one, 27 adds one byte to sent
  // and "send 27" to events.
  bool SendByte(quint8 b) override {
    if (!open) return false;
    sent.append(char(b));
    events << QStringLiteral("send %1").arg(b);
    return true;
  }
  // Adds to sent but not to events, so a block sent this way has no place in the order kept there.
  bool SendBytes(const QByteArray& b) override {
    if (!open) return false;
    sent += b;
    return true;
  }
  bool SendString(const QString& s) override { return SendBytes(s.toLatin1()); }
  bool ReadByte(quint8&) override { return false; }
  bool ReadBytes(QByteArray&) override { return false; }
  bool ReadString(QString&) override { return false; }
  void ClearReceiveBuffers() override {}
};

class clsRecordingCommands : public ITerminalInputCommands {
 public:
  QStringList calls;
  qint32 caret = 0;
  // Not owned, so it must outlive its use here; with null, OpenTerminalPort records the call and
  // opens nothing.
  clsSendRecordingChannel* openOnEnter = nullptr;  // the port Open Port opens

  void OpenTerminalPort() override {
    calls << QStringLiteral("open");
    if (openOnEnter) openOnEnter->open = true;
  }
  void Paste() override { calls << QStringLiteral("paste"); }
  void OpenRecipe() override { calls << QStringLiteral("openrecipe"); }
  void ShowRecipeBuilder() override { calls << QStringLiteral("recipebuilder"); }
  void ResetTimerTick() override { calls << QStringLiteral("resettick"); }
  // Returns the preset caret and leaves no entry in calls.
  qint32 TerminalCaret() const override { return caret; }
  void ShowTerminalPopup(const QPoint&) override { calls << QStringLiteral("popup"); }
  void TerminalFocusChanged(bool has) override { calls << (has ? QStringLiteral("focusin") : QStringLiteral("focusout")); }
};

class clsFakeMacroBar : public IMacroButtonPresser {
 public:
  int count = 0;
  bool enabled = true;
  QList<int> pressed;
  int MacroButtonCount() const override { return count; }
  bool MacroButtonsEnabled() const override { return enabled; }
  // Takes the index without checking count or enabled, so a press made while the bar is disabled
  // still shows up in pressed.
  void PressMacroButton(int index) override { pressed << index; }
};
