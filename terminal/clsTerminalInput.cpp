/*
 * Turns events from two filters into bytes, commands and macro presses. The filter on the pane and
 * its viewport swallows keys and clicks: a key goes through PaneEvent to HandleKey, which has
 * modTerminalKeys translate it and then types bytes on the channel or runs a command. A second
 * filter, on the application, only looks at the attached window's keys, so a macro key still
 * reaches the pane afterwards. Key and mouse paths end in PinCaret, which puts the caret back
 * where the commands object says it is.
 */
#include "terminal/clsTerminalInput.h"

#include "io/IIOChannel.h"
#include "terminal/IMacroButtonPresser.h"
#include "terminal/ITerminalInputCommands.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <exception>

using modTerminalKeys::enmKeyAction;

namespace {
class clsWindowKeyWatcher : public QObject {
 public:
  explicit clsWindowKeyWatcher(clsTerminalInput* owner, QWidget* frm) : QObject(owner), m_owner(owner), m_window(frm) {}
  void setWindow(QWidget* frm) { m_window = frm; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !m_window || !watched->isWidgetType()) return false;
    // A key goes first to the focused control and then up its parents;
    // the window looks at it once, at the focused control, and lets it go on.
    auto* w = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    // With no focused control the key goes to the window itself, hence the second test.
    if (w->window() == m_window && (w == focus || (!focus && w == m_window))) {
      auto* ke = static_cast<QKeyEvent*>(event);
      m_owner->HandleWindowKey(ke->key(), ke->modifiers());
    }
    return false;
  }

 private:
  clsTerminalInput* m_owner;
  QPointer<QWidget> m_window;
};
}  // namespace

clsTerminalInput::clsTerminalInput(QObject* parent) : QObject(parent) {}

clsTerminalInput::~clsTerminalInput() {
  // The watcher is a child of this object and is deleted only after this body, so the pointer
  // still holds here. qApp is null when the application object has gone first.
  if (m_windowWatcher && qApp) qApp->removeEventFilter(m_windowWatcher);
}

clsErrorLog& clsTerminalInput::StepLog() { return m_errorLog.Get(); }

void clsTerminalInput::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_errorLog.Set(std::move(objNewErrorLog)); }

void clsTerminalInput::setIOChannelObj(IIOChannel* objChannel) { m_channel = objChannel; }

void clsTerminalInput::AttachTerminalPane(QWidget* txtTerminal) {
  m_pane = txtTerminal;
  if (!txtTerminal) return;
  if (auto* p = qobject_cast<QPlainTextEdit*>(txtTerminal)) {
    p->setReadOnly(true);
    p->setUndoRedoEnabled(false);
    // Read-only hides the caret; keyboard selectability shows it again (the
    // keys themselves never reach the pane).
    p->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
  } else if (auto* t = qobject_cast<QTextEdit*>(txtTerminal)) {
    t->setReadOnly(true);
    t->setUndoRedoEnabled(false);
    t->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
  }
  txtTerminal->setAcceptDrops(false);
  txtTerminal->setFocusPolicy(Qt::StrongFocus);
  txtTerminal->installEventFilter(this);
  // Mouse and drop events of a scroll area arrive at its viewport, not at the widget itself, so
  // the viewport needs the filter too.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(txtTerminal)) {
    m_viewport = area->viewport();
    m_viewport->setAcceptDrops(false);
    m_viewport->installEventFilter(this);
  }
}

void clsTerminalInput::AttachWindow(QWidget* frm) {
  m_window = frm;
  if (!m_windowWatcher) {
    auto* watcher = new clsWindowKeyWatcher(this, frm);
    m_windowWatcher = watcher;
    // A filter on the application runs before those on single objects, so a macro key is seen here
    // before PaneEvent swallows it.
    if (qApp) qApp->installEventFilter(watcher);
  } else {
    static_cast<clsWindowKeyWatcher*>(m_windowWatcher)->setWindow(frm);
  }
}

void clsTerminalInput::HandleKey(int key, Qt::KeyboardModifiers mods, const QString& text) {
  const modTerminalKeys::KeyResult r = modTerminalKeys::TranslateTerminalKey(key, mods, text);
  if (!r.Dropped.isEmpty()) LogDropped(r.Dropped);
  if (r.Action == enmKeyAction::SendBytes)
    TypeBytes(r.Bytes);
  else if (r.Action != enmKeyAction::None)
    RunCommand(r.Action);
  // Pinned last, so that a command that moved the caret is covered too.
  Step([&] { PinCaret(); });
}

// The port is checked again for each byte, so an Enter in the middle decides what happens to the
// rest. With "a", 13, "b" on a closed port, "a" is dropped, 13 opens the port and is sent, and "b"
// goes out if the open succeeded.
void clsTerminalInput::TypeBytes(const QByteArray& bytBytes) {
  for (char ch : bytBytes) {
    // A plain char may be signed: the byte E9 hex would be -23, but as quint8 it is 233 and
    // reaches HoldSend as U+00E9.
    const quint8 b = quint8(ch);
    Step([&] { PinCaret(); });
    if (m_channel && m_channel->PortOpen()) {
      if (HoldSend && HoldSend(QString(QChar(b)))) continue;
      Step([&] { m_channel->SendByte(b); });
    } else if (b == 13) {
      if (m_commands) Step([&] { m_commands->OpenTerminalPort(); });
      // The open may have failed; a closed channel sends nothing.
      if (m_channel) Step([&] { m_channel->SendByte(b); });
    }
  }
}

bool clsTerminalInput::HandleWindowKey(int key, Qt::KeyboardModifiers mods) {
  // Button numbers count from 1 and indexes from 0: Ctrl+3 gives n = 3, needs at least three
  // buttons and presses index 2.
  const int n = modTerminalKeys::MacroButtonNumber(key, mods);
  if (n == 0 || !m_macros) return false;
  bool pressed = false;
  Step([&] {
    if (m_macros->MacroButtonCount() >= n && m_macros->MacroButtonsEnabled()) {
      // Set before the press, so a press that fails partway still counts as pressed.
      pressed = true;
      m_macros->PressMacroButton(n - 1);
    }
  });
  return pressed;
}

void clsTerminalInput::PinCaret() {
  if (!m_pane || !m_commands) return;
  const qint32 caret = m_commands->TerminalCaret();
  auto place = [caret](auto* edit) {
    QTextCursor c = edit->textCursor();
    // The count includes the closing paragraph mark, so an empty document gives last = 0. For
    // "abc" it is 4 and last is 3: a caret of 9 is held to 3, and one of -1 to 0.
    const int last = edit->document()->characterCount() - 1;
    const int pos = qBound(0, int(caret), qMax(0, last));
    // A selection is cleared even when the position is right, because setPosition drops the
    // anchor.
    if (c.position() == pos && !c.hasSelection()) return;
    c.setPosition(pos);
    edit->setTextCursor(c);
  };
  if (auto* p = qobject_cast<QPlainTextEdit*>(m_pane.data()))
    place(p);
  else if (auto* t = qobject_cast<QTextEdit*>(m_pane.data()))
    place(t);
}

void clsTerminalInput::RunCommand(enmKeyAction action) {
  if (!m_commands) return;
  Step([&] {
    switch (action) {
      case enmKeyAction::Paste:
        m_commands->Paste();
        break;
      case enmKeyAction::OpenRecipe:
        m_commands->OpenRecipe();
        break;
      case enmKeyAction::ShowRecipeBuilder:
        m_commands->ShowRecipeBuilder();
        break;
      case enmKeyAction::ResetTimerTick:
        m_commands->ResetTimerTick();
        break;
      default:
        break;
    }
  });
}

void clsTerminalInput::LogDropped(const QString& strDropped) {
  if (m_droppedLogged) return;
  m_droppedLogged = true;
  QString codes;
  // Goes by UTF-16 unit: a euro sign is listed as U+20AC, a character above FFFF as its two
  // surrogates.
  for (QChar c : strDropped)
    codes += QStringLiteral(" U+") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
  m_errorLog.LogError(QStringLiteral("frmTerminal: txtTerminal_KeyPress - A typed character has no single-byte code "
                                     "and was not sent:") +
                      codes + QStringLiteral(" (further such characters are dropped without this line)"));
}

bool clsTerminalInput::eventFilter(QObject* watched, QEvent* event) {
  if (m_pane && watched == m_pane) return PaneEvent(event);
  if (m_viewport && watched == m_viewport) return ViewportEvent(event);
  return false;
}

bool clsTerminalInput::PaneEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      HandleKey(ke->key(), ke->modifiers(), ke->text());
      return true;
    }
    case QEvent::KeyRelease:
      return true;
    case QEvent::InputMethod: {
      // Composed text comes in this event, not as key presses. Only the committed part is sent;
      // the preedit text is ignored.
      auto* ie = static_cast<QInputMethodEvent*>(event);
      const modTerminalKeys::KeyResult r = modTerminalKeys::TranslateText(ie->commitString());
      if (!r.Dropped.isEmpty()) LogDropped(r.Dropped);
      TypeBytes(r.Bytes);
      return true;
    }
    case QEvent::FocusIn:
      if (m_commands) Step([&] { m_commands->TerminalFocusChanged(true); });
      Step([&] { PinCaret(); });
      return false;
    case QEvent::FocusOut:
      if (m_commands) Step([&] { m_commands->TerminalFocusChanged(false); });
      return false;
    case QEvent::ContextMenu:
      return true;  // the window's own menu opens on the button release
    default:
      return false;
  }
}

// Swallowing press, move and release keeps the pane from starting a selection. Wheel and paint
// events take the default branch, so scrolling and drawing go on as usual.
bool clsTerminalInput::ViewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (m_pane) m_pane->setFocus(Qt::MouseFocusReason);
      Step([&] { PinCaret(); });
      return true;
    case QEvent::MouseMove:
      Step([&] { PinCaret(); });
      return true;
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() == Qt::RightButton && m_commands)
        Step([&] { m_commands->ShowTerminalPopup(me->globalPosition().toPoint()); });
      Step([&] { PinCaret(); });
      return true;
    }
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}
