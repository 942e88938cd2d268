#pragma once
// The pace of a picture's repaints, on the project clock: any number of
// drawings before a repaint share it, and a repaint comes no sooner than
// the interval after the one before, so a fast stream costs the GUI thread
// one repaint a step, not one per point.
#include <cstdint>

class clsRepaintCap {
 public:
  explicit clsRepaintCap(int intervalMs) : m_intervalNs(int64_t(intervalMs) * 1'000'000) {}

  // Something was drawn at nowNs. Returns the milliseconds until the
  // repaint that shows it (0: at once), or -1 when one is on its way.
  int Drawn(int64_t nowNs) {
    if (m_pending) return -1;
    m_pending = true;
    if (!m_painted) return 0;
    const int64_t since = nowNs - m_paintedNs;
    if (since >= m_intervalNs) return 0;
    // Whole milliseconds, rounded up, so the repaint never comes early.
    return int((m_intervalNs - since + 999'999) / 1'000'000);
  }
  // The picture was repainted at nowNs (for whatever reason).
  void Painted(int64_t nowNs) {
    m_pending = false;
    m_painted = true;
    m_paintedNs = nowNs;
  }
  bool Pending() const { return m_pending; }

 private:
  int64_t m_intervalNs;
  bool m_pending = false;
  bool m_painted = false;
  int64_t m_paintedNs = 0;
};
