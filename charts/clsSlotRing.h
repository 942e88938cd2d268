#pragma once
// The ring under every chart store: a slot count fixed at construction and
// one column of lazily allocated slots per kind of value a point keeps
// (slot k of every column belongs to one point). A column takes its memory
// block by block at the first write into each, so a store nobody feeds
// costs only its bookkeeping, and a copy shares the blocks until either
// side writes into one. One slot always stays free: a ring of
// n slots holds at most n - 1 points. Emptying restarts at slot 0 and leaves
// the slots' stale contents where they are.
#include "charts/clsLazySlots.h"

#include <cstddef>
#include <stdexcept>
#include <tuple>
#include <utility>

template <class... Columns>
class clsSlotRing {
 public:
  explicit clsSlotRing(int slotCount) : clsSlotRing(CheckedSlots(slotCount), std::index_sequence_for<Columns...>{}) {}

  int Capacity() const { return m_slotCount; }
  int lngFirst() const { return m_first; }
  int lngNext() const { return m_next; }
  bool IsEmpty() const { return m_first == m_next; }
  int Count() const {
    const int n = m_next - m_first;
    return n >= 0 ? n : n + m_slotCount;
  }
  // True when the point just stored is the only one since the ring was
  // emptied (an emptied ring restarts at slot 0).
  bool RingHasOnePoint() const { return m_first + 1 == m_next; }
  // False until any column's first slot is written.
  bool SlotsAllocated() const {
    return std::apply([](const auto&... c) { return (c.Allocated() || ...); }, m_columns);
  }

  // Call after writing slot lngNext(): moves lngNext on and, when the ring
  // was full, drops the oldest point.
  void AdvanceRing() {
    m_next = NextSlot(m_next);
    if (m_next == m_first) m_first = NextSlot(m_first);
  }
  // Back to slot 0; the slots keep their stale contents.
  void EmptyRing() { m_first = m_next = 0; }
  // Empty, and every column gives its memory back (or its share of it).
  void ReleaseSlots() {
    EmptyRing();
    std::apply([](auto&... c) { (c.Release(), ...); }, m_columns);
  }

  // Slots of the oldest and newest points; only meaningful when not empty.
  int OldestSlot() const { return m_first; }
  int NewestSlot() const { return PrevSlot(m_next); }
  int PrevSlot(int k) const { return k == 0 ? m_slotCount - 1 : k - 1; }
  int NextSlot(int k) const { return k + 1 == m_slotCount ? 0 : k + 1; }

  // Slot k of column I; a write through the reference allocates the column.
  template <std::size_t I>
  auto& At(int k) {
    return std::get<I>(m_columns)[std::size_t(k)];
  }
  template <std::size_t I>
  const auto& At(int k) const {
    return std::get<I>(m_columns)[std::size_t(k)];
  }

  // Calls f(slot) for every slot from `from` to `to` inclusive, wrapping
  // from the last slot to slot 0 when `to` lies before `from`.
  template <class F>
  void WalkSlots(int from, int to, F&& f) const {
    for (int k = from;; k = NextSlot(k)) {
      f(k);
      if (k == to) break;
    }
  }
  // The stored points, oldest first.
  template <class F>
  void WalkPoints(F&& f) const {
    if (!IsEmpty()) WalkSlots(m_first, NewestSlot(), f);
  }

  // Becomes a slot-for-slot copy of other, sharing its columns' blocks
  // until either side writes into one.
  void CopyFrom(const clsSlotRing& other) {
    if (this == &other) return;
    m_slotCount = other.m_slotCount;
    m_first = other.m_first;
    m_next = other.m_next;
    CopyColumns(other, std::index_sequence_for<Columns...>{});
  }

 private:
  template <std::size_t... I>
  clsSlotRing(int slotCount, std::index_sequence<I...>)
      : m_slotCount(slotCount), m_columns((void(I), std::size_t(slotCount))...) {}

  template <std::size_t... I>
  void CopyColumns(const clsSlotRing& other, std::index_sequence<I...>) {
    (std::get<I>(m_columns).CopyFrom(std::get<I>(other.m_columns)), ...);
  }

  static int CheckedSlots(int slotCount) {
    if (slotCount < 2) throw std::invalid_argument("a chart ring needs at least two slots");
    return slotCount;
  }

  int m_slotCount;
  std::tuple<clsLazySlots<Columns>...> m_columns;
  int m_first = 0;
  int m_next = 0;
};
