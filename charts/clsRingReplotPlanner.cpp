/*
 * Walks each shown ring from its oldest slot to the newest one noted by NextSeries, one slice per
 * Tick. Stop parks the series index at the series count, which Running reads as idle, and Replot
 * then starts from -1.
 */
#include "charts/clsRingReplotPlanner.h"

#include "charts/clsSeriesRing.h"

#include <algorithm>
#include <exception>

clsRingReplotPlanner::clsRingReplotPlanner(const IReplotRings& rings, IReplotSink& sink)
    : m_rings(rings), m_sink(sink) {}

void clsRingReplotPlanner::Replot() {
  Stop();
  m_series = -1;
  NextSeries();
}

void clsRingReplotPlanner::Stop() {
  Disarm();
  m_series = m_rings.ReplotAxisCount();
}

void clsRingReplotPlanner::NextSeries() {
  const int count = m_rings.ReplotAxisCount();
  for (int s = m_series + 1; s < count; ++s) {
    const clsSeriesRing& ring = m_rings.ReplotRing(s);
    if (ring.IsEmpty() || !m_rings.ReplotAxisActive(s)) continue;
    m_series = s;
    m_next = ring.OldestSlot();
    m_last = ring.NewestSlot();
    m_wrapped = m_next > m_last;
    // Tick returns here when a series is finished, so short series follow one another without
    // waiting for a timer tick.
    Tick();
    return;
  }
  m_series = count;
}

void clsRingReplotPlanner::Tick() {
  Disarm();
  if (!Running()) return;
  try {
    const clsSeriesRing& ring = m_rings.ReplotRing(m_series);
    if (ring.IsEmpty()) {  // emptied since its pass began
      NextSeries();
      return;
    }
    const int lastSlot = ring.Capacity() - 1;
    int end = std::min(m_next + SliceSlots - 1, lastSlot);
    bool final = false;
    // Before the wrap m_last lies at a lower slot than m_next, so the end test waits until
    // m_wrapped is cleared. With 3000 slots and m_next 2500, this slice ends at 2999 and the next
    // starts at 0.
    if (!m_wrapped && end >= m_last) {
      end = m_last;
      final = true;
    }
    for (int k = m_next; k <= end; ++k) m_sink.PlotPoint(m_series, ring.OldestSlot(), k);
    if (final) {
      NextSeries();
      return;
    }
    m_next = end + 1;
    if (m_next > lastSlot) {
      m_next = 0;
      m_wrapped = false;
    }
    Arm();
  } catch (const std::exception& e) {
    Disarm();
    m_series = m_rings.ReplotAxisCount();
    if (m_log) m_log(QStringLiteral("tmrReplotData_Timer - ") + QString::fromLocal8Bit(e.what()));
  }
}
