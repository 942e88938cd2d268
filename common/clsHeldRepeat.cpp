/*
 * Repeats a held button's action on the owner's timer, whose enabled state is also what Held
 * reports. Press starts the timer and puts an event filter on the control, the owner passes ticks
 * to Tick, and a refused action or a filtered event ends the hold through Release.
 */
#include "common/clsHeldRepeat.h"

#include "common/clsXTimer.h"

#include <QEvent>
#include <QObject>

// Sees the held control's events; the release stays with the owner.
class clsHeldRepeat::Watch : public QObject {
 public:
  explicit Watch(clsHeldRepeat& repeat) : m_repeat(repeat) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowBlocked:     // a modal window came up
      case QEvent::WindowDeactivate:  // another window took the activation
      case QEvent::Hide:
        m_repeat.Release();
        break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  clsHeldRepeat& m_repeat;
};

clsHeldRepeat::clsHeldRepeat(clsXTimer& timer, DelaySource firstDelayMs, int fastIntervalMs, Action act)
    : m_timer(timer), m_delay(std::move(firstDelayMs)), m_fastMs(fastIntervalMs), m_act(std::move(act)) {}

clsHeldRepeat::~clsHeldRepeat() {
  if (m_held && m_watch) m_held->removeEventFilter(m_watch.get());
}

bool clsHeldRepeat::Press(Qt::MouseButton button, QObject* held) {
  if (button != Qt::LeftButton) return false;
  // Ends an earlier hold first, so its control loses the filter before m_held is overwritten.
  Release();
  m_ticks = 0;
  m_timer.setInterval(m_delay ? m_delay() : FallbackDelayMs);
  m_timer.setEnabled(true);
  if (held) {
    if (!m_watch) m_watch = std::make_unique<Watch>(*this);
    m_held = held;
    held->installEventFilter(m_watch.get());
  }
  return true;
}

void clsHeldRepeat::Tick() {
  // A tick delivered after Release is dropped, so the action does not run once more.
  if (!m_timer.Enabled()) return;
  // With a delay of 500 ms the first four ticks are 500 ms apart; the fourth sets the fast
  // interval, then acts.
  if (++m_ticks == TicksBeforeFast) m_timer.setInterval(m_fastMs);
  if (!m_act || !m_act()) Release();
}

void clsHeldRepeat::Release() {
  m_timer.setEnabled(false);
  if (m_held && m_watch) m_held->removeEventFilter(m_watch.get());
  m_held = nullptr;
}

bool clsHeldRepeat::Held() const { return m_timer.Enabled(); }
