#include "common/clsHeldRepeat.h"

#include "common/clsXTimer.h"

clsHeldRepeat::clsHeldRepeat(clsXTimer& timer, DelaySource firstDelayMs, int fastIntervalMs, Action act)
    : m_timer(timer), m_delay(std::move(firstDelayMs)), m_fastMs(fastIntervalMs), m_act(std::move(act)) {}

bool clsHeldRepeat::Press(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return false;
  m_ticks = 0;
  m_timer.setInterval(m_delay ? m_delay() : FallbackDelayMs);
  m_timer.setEnabled(true);
  return true;
}

void clsHeldRepeat::Tick() {
  if (!m_timer.Enabled()) return;
  if (++m_ticks == TicksBeforeFast) m_timer.setInterval(m_fastMs);
  if (!m_act || !m_act()) Release();
}

void clsHeldRepeat::Release() { m_timer.setEnabled(false); }

bool clsHeldRepeat::Held() const { return m_timer.Enabled(); }
