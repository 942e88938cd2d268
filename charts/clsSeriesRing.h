#pragma once
// A ring of timed points with a capacity fixed at construction. Slot k of
// the time, value and time-of-day arrays belongs to one point; each array
// takes its memory at its first write and is never reallocated after. One
// slot always stays free, so a ring of n slots holds at most n - 1 points.
#include "charts/clsLazySlots.h"

#include <QString>

class clsSeriesRing {
 public:
  explicit clsSeriesRing(int slotCount);

  int Capacity() const { return int(m_x.size()); }
  int lngFirst() const { return m_first; }
  int lngNext() const { return m_next; }
  bool IsEmpty() const { return m_first == m_next; }
  // False until the first slot is written.
  bool SlotsAllocated() const { return m_x.Allocated() || m_y.Allocated() || m_time.Allocated(); }
  int Count() const;
  // True when the point just stored is the only one since the ring was
  // emptied (an emptied ring restarts at slot 0).
  bool RingHasOnePoint() const { return m_first + 1 == m_next; }

  // Call after writing slot lngNext(): moves lngNext on and, when the ring
  // was full, drops the oldest point.
  void AdvanceRing();
  // Back to slot 0; the slots keep their stale contents.
  void EmptyRing() { m_first = m_next = 0; }

  // Slots of the oldest and newest points; only meaningful when not empty.
  int OldestSlot() const { return m_first; }
  int NewestSlot() const { return PrevSlot(m_next); }
  int PrevSlot(int k) const { return k == 0 ? Capacity() - 1 : k - 1; }
  int NextSlot(int k) const { return k + 1 == Capacity() ? 0 : k + 1; }

  float& sngX(int k) { return m_x[size_t(k)]; }
  float sngX(int k) const { return m_x[size_t(k)]; }
  float& sngY(int k) { return m_y[size_t(k)]; }
  float sngY(int k) const { return m_y[size_t(k)]; }
  QString& strTime(int k) { return m_time[size_t(k)]; }
  const QString& strTime(int k) const { return m_time[size_t(k)]; }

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

 private:
  clsLazySlots<float> m_x;
  clsLazySlots<float> m_y;
  clsLazySlots<QString> m_time;
  int m_first = 0;
  int m_next = 0;
};
