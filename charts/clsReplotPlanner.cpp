/*
 * Spreads redrawing over ticks by re-arming after each piece of work. Replot picks an axis through
 * NextAxis, and Tick then runs the stepped function, locates a time-window stretch or draws a
 * slice, moving to the next axis when a stretch is done. An axis index equal to AxisCount marks
 * the planner idle, and Stop sets it before any new pass begins. The rings may change between
 * ticks, so emptiness and the newest slot are read again as the work goes on.
 */
#include "charts/clsReplotPlanner.h"

#include "charts/clsSeriesRing.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

clsReplotPlanner::clsReplotPlanner(const IReplotData& data, IReplotSink& sink)
    : m_pass(Pass::TimeWindow), m_rings(&data), m_window(&data), m_sink(&sink) {}

clsReplotPlanner::clsReplotPlanner(const IReplotRings& rings, IReplotSink& sink)
    : m_pass(Pass::WholeRing), m_rings(&rings), m_window(nullptr), m_sink(&sink) {}

clsReplotPlanner::clsReplotPlanner() : m_pass(Pass::Stepped), m_rings(nullptr), m_window(nullptr), m_sink(nullptr) {}

bool clsReplotPlanner::Running() const { return m_step || (m_axis >= 0 && m_axis < AxisCount()); }

// While this is true the owner leaves new points of the axis to the replot. Axes before m_axis are
// finished, so their points are not held back.
bool clsReplotPlanner::DrawsNewestOf(int axis) const {
  if (m_pass != Pass::TimeWindow || m_step || !Running() || axis < m_axis || axis >= AxisCount()) return false;
  if (!m_rings->ReplotAxisActive(axis)) return false;
  // A later axis, or this one before its stretch is located, takes every
  // point up to its newest; a located stretch only when it ends there.
  return axis > m_axis || m_state == 0 || m_toNewest;
}

void clsReplotPlanner::Arm() {
  m_armed = true;
  if (m_timer) m_timer->StartReplotTimer();
}

void clsReplotPlanner::Disarm() {
  m_armed = false;
  if (m_timer) m_timer->StopReplotTimer();
}

void clsReplotPlanner::Replot(float newestTime) {
  if (!m_window) throw std::logic_error("only a time-window planner replots up to a time");
  Stop();
  // When the window starts at or after the newest time, the planner stays as Stop left it: idle,
  // with nothing armed.
  if (m_window->ReplotXOrigin() < newestTime) {
    m_axis = -1;
    NextAxis();
  }
}

void clsReplotPlanner::Replot() {
  if (m_pass != Pass::WholeRing) throw std::logic_error("only a whole-ring planner replots without a time");
  Stop();
  m_axis = -1;
  NextAxis();
}

void clsReplotPlanner::Run(std::function<bool()> step) {
  Stop();
  m_step = std::move(step);
  if (m_step) Arm();
}

void clsReplotPlanner::Stop() {
  Disarm();
  m_state = 0;
  m_axis = AxisCount();
  m_step = nullptr;
}

void clsReplotPlanner::NextAxis() {
  m_state = 0;
  m_index = m_start = m_stop = 0;
  m_wrapped = false;
  m_toNewest = false;
  for (int a = m_axis + 1; a < AxisCount(); ++a) {
    const clsSeriesRing& ring = m_rings->ReplotRing(a);
    if (ring.IsEmpty() || !m_rings->ReplotAxisActive(a)) continue;
    m_axis = a;
    if (m_pass == Pass::TimeWindow) {
      Arm();  // the next tick locates the stretch
    } else {
      BeginStretch(ring.OldestSlot(), ring.NewestSlot());
      // The whole-ring pass draws its first slice here, and a finished series comes straight back
      // to NextAxis. Several short series can therefore be drawn within one call to Replot.
      Tick();
    }
    return;
  }
  m_axis = AxisCount();
}

void clsReplotPlanner::Tick() {
  // Disarming first makes each tick a single shot: a path with work left must call Arm again, and
  // one that finishes just returns.
  Disarm();
  if (!Running()) return;
  try {
    if (m_step) {
      if (m_step())
        Arm();
      else
        m_step = nullptr;
    } else if (m_state == 0) {
      Locate();
    } else {
      DrawSlice();
    }
  } catch (const std::exception& e) {
    Disarm();
    m_axis = AxisCount();
    m_step = nullptr;
    if (m_log) m_log(QStringLiteral("tmrReplotData_Timer - ") + QString::fromLocal8Bit(e.what()));
  }
}

void clsReplotPlanner::Locate() {
  const clsSeriesRing& ring = m_rings->ReplotRing(m_axis);
  if (ring.IsEmpty()) {  // emptied since this axis was chosen
    NextAxis();
    return;
  }
  const int first = ring.lngFirst();
  const int last = ring.NewestSlot();
  const int lastSlot = ring.Capacity() - 1;
  int start = 0, stop = 0;
  // In an unwrapped ring slot order is time order. Once wrapped, the older points run from first
  // to the last slot and the newer ones from 0 to last: of ten slots with first 5 and newest 3,
  // slots 5 to 9 come before 0 to 3.
  if (last >= first) {
    if (last == first) {
      m_sink->PlotPoint(m_axis, first, last);
      NextAxis();
      return;
    }
    start = FindReplotStart(ring, first, last);
    stop = FindReplotStop(ring, start, last, last);
  } else {
    // The X values at the two sides of the wrap tell which part holds each end of the window, so
    // each search walks one part only.
    start = ring.sngX(lastSlot) > m_window->ReplotXOrigin() ? FindReplotStart(ring, first, lastSlot)
                                                             : FindReplotStart(ring, 0, last);
    stop = ring.sngX(0) < m_window->ReplotXEnd() ? FindReplotStop(ring, 0, last, last)
                                                  : FindReplotStop(ring, start, lastSlot, last);
  }
  BeginStretch(start, stop);
  m_toNewest = stop == last;
  Arm();
}

int clsReplotPlanner::FindReplotStart(const clsSeriesRing& ring, int from, int to) const {
  const float origin = m_window->ReplotXOrigin();
  for (int k = from; k <= to; ++k) {
    // Stepping back one slot lets the line enter the window from its left. With X 1, 2, 3, 4 in
    // slots 0 to 3 and origin 2.5, the result is slot 1. The oldest point has no predecessor and
    // is returned itself.
    if (ring.sngX(k) > origin) return k == ring.lngFirst() ? k : std::max(k - 1, 0);
  }
  return ring.lngFirst();
}

int clsReplotPlanner::FindReplotStop(const clsSeriesRing& ring, int from, int to, int last) const {
  const float end = m_window->ReplotXEnd();
  if (ring.sngX(last) < end) return last;
  for (int k = from; k <= to; ++k) {
    // The first point past the end is included so that the line runs out of the window; a point
    // exactly at the end does not stop the search.
    if (ring.sngX(k) > end) return k;
  }
  return last;
}

void clsReplotPlanner::BeginStretch(int start, int stop) {
  m_state = 1;
  m_start = start;
  m_stop = stop;
  m_index = start;
  m_wrapped = start > stop;
}

void clsReplotPlanner::DrawSlice() {
  const clsSeriesRing& ring = m_rings->ReplotRing(m_axis);
  if (m_pass == Pass::WholeRing && ring.IsEmpty()) {  // emptied since its pass began
    NextAxis();
    return;
  }
  const int lastSlot = ring.Capacity() - 1;
  const int slice = m_pass == Pass::TimeWindow ? BatchSlots : SliceSlots;
  // A wrapped stretch is drawn to the last slot first. With 2000 slots, start 1500 and stop 300, a
  // time-window pass draws 1500 to 1999, then 0 to 300.
  const int sliceEnd = m_wrapped ? lastSlot : m_stop;
  const int upTo = std::min(sliceEnd, m_index + slice - 1);
  for (int k = m_index; k <= upTo; ++k) m_sink->PlotPoint(m_axis, m_start, k);
  if (upTo < sliceEnd) {
    m_index = upTo + 1;
  } else if (m_wrapped) {
    m_index = 0;
    m_wrapped = false;
  } else if (m_toNewest && !ring.IsEmpty() && ring.NewestSlot() != m_stop) {
    // Points stored while the stretch was drawn: on to the newest.
    const int newest = ring.NewestSlot();
    m_index = upTo == lastSlot ? 0 : upTo + 1;
    // The new points may themselves cross the wrap. With ten slots, a stretch that stopped at 7
    // and a newest slot of 1, drawing resumes at 8 with the wrap flag set.
    m_wrapped = newest < m_index;
    m_stop = newest;
  } else {
    NextAxis();
    return;
  }
  Arm();
}
