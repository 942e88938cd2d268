/*
 * Rejects rings under two slots and moves the indices, keeping one slot free so that equal indices
 * mean empty.
 */
#include "charts/clsSeriesRing.h"

#include <stdexcept>

namespace {
size_t CheckedSlots(int slotCount) {
  if (slotCount < 2) throw std::invalid_argument("a series ring needs at least two slots");
  return size_t(slotCount);
}
}  // namespace

clsSeriesRing::clsSeriesRing(int slotCount)
    : m_x(CheckedSlots(slotCount)), m_y(size_t(slotCount)), m_time(size_t(slotCount)) {}

int clsSeriesRing::Count() const {
  // With ten slots, next 2 and first 3 give -1, hence nine points.
  const int n = m_next - m_first;
  return n >= 0 ? n : n + Capacity();
}

void clsSeriesRing::AdvanceRing() {
  m_next = NextSlot(m_next);
  if (m_next == m_first) m_first = NextSlot(m_first);
}
