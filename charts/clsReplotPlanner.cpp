#include "charts/clsReplotPlanner.h"

#include "charts/clsSeriesRing.h"

#include <algorithm>
#include <exception>

clsReplotPlanner::clsReplotPlanner(const IReplotData& data, IReplotSink& sink) : m_data(data), m_sink(sink) {}

void clsReplotPlanner::Replot(float newestTime) {
  Stop();
  if (m_data.ReplotXOrigin() < newestTime) {
    m_axis = -1;
    ReplotNextAxis();
  }
}

void clsReplotPlanner::Stop() {
  Disarm();
  m_state = 0;
}

void clsReplotPlanner::ReplotNextAxis() {
  m_state = 0;
  m_index = m_start = m_stop = 0;
  for (int a = m_axis + 1; a < m_data.ReplotAxisCount(); ++a) {
    if (!m_data.ReplotRing(a).IsEmpty() && m_data.ReplotAxisActive(a)) {
      m_axis = a;
      Arm();
      return;
    }
  }
  m_axis = m_data.ReplotAxisCount();
}

void clsReplotPlanner::Tick() {
  Disarm();
  try {
    if (m_axis < 0 || m_axis >= m_data.ReplotAxisCount()) return;
    if (m_state == 0) {
      Locate();
    } else {
      const int lastSlot = m_data.ReplotRing(m_axis).Capacity() - 1;
      if (m_start > m_stop && m_index >= m_start)
        ReplotBatch(lastSlot, false);
      else
        ReplotBatch(m_stop, true);
    }
  } catch (const std::exception& e) {
    Disarm();
    if (m_log) m_log(QStringLiteral("tmrReplotData_Timer - ") + QString::fromLocal8Bit(e.what()));
  }
}

void clsReplotPlanner::Locate() {
  const clsSeriesRing& ring = m_data.ReplotRing(m_axis);
  if (ring.IsEmpty()) {  // emptied since this axis was chosen
    ReplotNextAxis();
    return;
  }
  const int first = ring.lngFirst();
  const int last = ring.NewestSlot();
  const int lastSlot = ring.Capacity() - 1;
  if (last >= first) {
    if (last == first) {
      m_sink.PlotPoint(m_axis, first, last);
      ReplotNextAxis();
      return;
    }
    m_start = FindReplotStart(ring, first, last);
    m_stop = FindReplotStop(ring, m_start, last, last);
  } else {
    m_start = ring.sngX(lastSlot) > m_data.ReplotXOrigin() ? FindReplotStart(ring, first, lastSlot)
                                                            : FindReplotStart(ring, 0, last);
    m_stop = ring.sngX(0) < m_data.ReplotXEnd() ? FindReplotStop(ring, 0, last, last)
                                                 : FindReplotStop(ring, m_start, lastSlot, last);
  }
  m_state = 1;
  ContinueReplot(m_start);
}

int clsReplotPlanner::FindReplotStart(const clsSeriesRing& ring, int from, int to) const {
  const float origin = m_data.ReplotXOrigin();
  for (int k = from; k <= to; ++k) {
    if (ring.sngX(k) > origin) return k == ring.lngFirst() ? k : std::max(k - 1, 0);
  }
  return ring.lngFirst();
}

int clsReplotPlanner::FindReplotStop(const clsSeriesRing& ring, int from, int to, int last) const {
  const float end = m_data.ReplotXEnd();
  if (ring.sngX(last) < end) return last;
  for (int k = from; k <= to; ++k) {
    if (ring.sngX(k) > end) return k;
  }
  return last;
}

void clsReplotPlanner::ReplotBatch(int endSlot, bool final) {
  const int upTo = std::min(endSlot, m_index + BatchSlots - 1);
  for (int k = m_index; k <= upTo; ++k) m_sink.PlotPoint(m_axis, m_start, k);
  if (upTo == endSlot) {
    if (final)
      ReplotNextAxis();
    else
      ContinueReplot(0);
  } else {
    ContinueReplot(m_index + BatchSlots);
  }
}

void clsReplotPlanner::ContinueReplot(int k) {
  m_index = k;
  Arm();
}
