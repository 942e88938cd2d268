#include "charts/clsSeriesRing.h"

#include <stdexcept>

clsSeriesRing::clsSeriesRing(int slotCount) {
  if (slotCount < 2) throw std::invalid_argument("a series ring needs at least two slots");
  m_x.assign(size_t(slotCount), 0.0f);
  m_y.assign(size_t(slotCount), 0.0f);
  m_time.resize(size_t(slotCount));
}

int clsSeriesRing::Count() const {
  const int n = m_next - m_first;
  return n >= 0 ? n : n + Capacity();
}

void clsSeriesRing::AdvanceRing() {
  m_next = NextSlot(m_next);
  if (m_next == m_first) m_first = NextSlot(m_first);
}
