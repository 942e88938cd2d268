/*
 * Builds a read-only text box with a grip strip under it, both placed by hand, and watches them
 * through one event filter that turns mouse, focus and key events into resizes, signals and
 * commands. A timer tick only asks the screen engine to refresh; new text enters through
 * SetTextAndCaret. The engine and the command object may both be null, and the steps that need
 * them are then skipped.
 */
#include "terminal/clsHistoryPane.h"

#include "common/clsXTimer.h"
#include "terminal/ITerminalInputCommands.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/modTerminalKeys.h"
#include "terminal/modTerminalView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <exception>

using modTerminalKeys::enmKeyAction;

clsHistoryPane::clsHistoryPane(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  txtHistory = new QPlainTextEdit(this);
  txtHistory->setObjectName(QStringLiteral("txtHistory"));
  txtHistory->setProperty("Tag", QStringLiteral("txtHistory"));
  txtHistory->setReadOnly(true);
  txtHistory->setUndoRedoEnabled(false);
  txtHistory->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtHistory->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The box shows no menu of its own; eventFilter reports the right button through PopupRequested
  // instead.
  txtHistory->setContextMenuPolicy(Qt::PreventContextMenu);
  txtHistory->installEventFilter(this);
  // Mouse events go to the viewport of a scroll area, not to the box, while focus and key events
  // go to the box, so both need the filter.
  txtHistory->viewport()->installEventFilter(this);
  // Any user action on the scroll bar (drag, click, wheel) focuses the pane.
  for (QScrollBar* bar : {txtHistory->verticalScrollBar(), txtHistory->horizontalScrollBar()}) {
    // Setting the bar's value from code does not emit actionTriggered, so the scrolling done by
    // SetTextAndCaret takes no focus.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this](int) {
      if (!txtHistory->hasFocus()) txtHistory->setFocus(Qt::MouseFocusReason);
    });
  }

  // The sizing edge along the bottom.
  m_grip = new QWidget(this);
  m_grip->setObjectName(QStringLiteral("historySizer"));
  m_grip->setCursor(Qt::SizeVerCursor);
  m_grip->setAutoFillBackground(true);
  m_grip->setBackgroundRole(QPalette::Mid);
  m_grip->installEventFilter(this);

  tmrUpdateHistory = new clsXTimer(this);
  tmrUpdateHistory->setInterval(RefreshIntervalMs);
  connect(tmrUpdateHistory, &clsXTimer::Tick, this, &clsHistoryPane::tmrUpdateHistory_Timer);
  PlaceChildren();
}

clsHistoryPane::~clsHistoryPane() = default;

void clsHistoryPane::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_errorLog.Set(std::move(objNewErrorLog)); }

void clsHistoryPane::SetTextAndCaret(const QString& strText, qint32 lngCaret) {
  m_sourceText = strText;
  txtHistory->setPlainText(strText);
  QTextCursor c = txtHistory->textCursor();
  const int pos = modTerminalView::PanePosition(strText, lngCaret);
  // characterCount includes the final paragraph mark, so the last valid position is one less; an
  // empty box has a count of 1 and allows only 0.
  c.setPosition(qBound(0, pos, txtHistory->document()->characterCount() - 1));
  txtHistory->setTextCursor(c);
  txtHistory->ensureCursorVisible();
}

QString clsHistoryPane::Text() const { return txtHistory->toPlainText(); }

bool clsHistoryPane::IsActiveControl() const {
  QWidget* w = window();
  // The window remembers its focus widget while it is inactive, so this stays true when the user
  // switches to another window, where hasFocus would not.
  return w && w->focusWidget() == txtHistory;
}

void clsHistoryPane::StartRefreshTimer() { tmrUpdateHistory->setEnabled(true); }
void clsHistoryPane::StopRefreshTimer() { tmrUpdateHistory->setEnabled(false); }

void clsHistoryPane::tmrUpdateHistory_Timer() {
  // Off during the refresh, so the next interval starts after the work ends. A logged exception
  // still reaches the restart below.
  tmrUpdateHistory->setEnabled(false);
  if (m_engine && m_engine->ShuttingDown()) return;
  try {
    if (m_engine) m_engine->RefreshHistory(false);
  } catch (const std::exception& e) {
    m_errorLog.LogError(QStringLiteral("frmTerminal: tmrUpdateHistory_Timer - ") + QString::fromLocal8Bit(e.what()));
  }
  tmrUpdateHistory->setEnabled(true);
}

void clsHistoryPane::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  PlaceChildren();
  // Emitted after the children are placed, so a listener finds them at their new sizes.
  emit Resized();
}

void clsHistoryPane::PlaceChildren() {
  // In a pane lower than the grip, the grip shrinks and the text box gets height 0, never a
  // negative one.
  const int grip = qMin(GripHeight, height());
  txtHistory->setGeometry(0, 0, width(), height() - grip);
  m_grip->setGeometry(0, height() - grip, width(), grip);
}

bool clsHistoryPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grip) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) return false;
        m_dragging = true;
        // Global coordinates, because the grip itself moves as the pane is resized under the
        // mouse.
        m_dragStartY = int(me->globalPosition().y());
        m_dragStartHeight = height();
        return true;
      }
      case QEvent::MouseMove: {
        if (!m_dragging) return false;
        auto* me = static_cast<QMouseEvent*>(event);
        // A press at y 400 on a pane 200 high, moved to 430, gives 230; moved to 150 it gives -50,
        // raised to 5 so the grip can still be caught.
        const int h = qMax(GripHeight, m_dragStartHeight + int(me->globalPosition().y()) - m_dragStartY);
        if (h != height()) resize(width(), h);
        return true;
      }
      case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
      default:
        return false;
    }
  }
  if (watched == txtHistory) {
    switch (event->type()) {
      case QEvent::FocusIn:
        emit FocusChanged(true);
        break;
      case QEvent::FocusOut:
        emit FocusChanged(false);
        break;
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const enmKeyAction a = modTerminalKeys::HistoryPaneCommand(ke->key(), ke->modifiers());
        if (a == enmKeyAction::None) break;
        if (m_commands) {
          try {
            if (a == enmKeyAction::OpenRecipe)
              m_commands->OpenRecipe();
            else if (a == enmKeyAction::ShowRecipeBuilder)
              m_commands->ShowRecipeBuilder();
            else if (a == enmKeyAction::ResetTimerTick)
              m_commands->ResetTimerTick();
          } catch (const std::exception& e) {
            m_errorLog.LogError(QStringLiteral("frmTerminal: txtHistory_KeyDown - ") + QString::fromLocal8Bit(e.what()));
          }
        }
        // A command key is consumed even when no command object is set or the command threw, so
        // the box never acts on it.
        return true;
      }
      default:
        break;
    }
    return false;
  }
  if (watched == txtHistory->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::RightButton) emit PopupRequested(me->globalPosition().toPoint());
  }
  return false;
}
