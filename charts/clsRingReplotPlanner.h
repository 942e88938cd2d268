#pragma once
// Redraws every stored point of the shown rings, series by series in index
// order, each from its oldest to its newest point, in slices of at most
// SliceSlots points that never run past the last slot of the ring. The
// first slice of a series is drawn at once, every further one on a timer
// tick. The newest slot is taken when a series' pass begins, so points
// stored during the pass (drawn by their own append) are not drawn again.
#include "charts/clsReplotPlanner.h"

#include <QString>
#include <functional>

class clsRingReplotPlanner : public clsReplotArming {
 public:
  static constexpr int SliceSlots = 1001;

  clsRingReplotPlanner(const IReplotRings& rings, IReplotSink& sink);

  // A failure inside a tick ends the replot and is reported here.
  void SetLogger(std::function<void(const QString&)> log) { m_log = std::move(log); }

  // Starts from the first series, dropping a replot under way.
  void Replot();
  void Stop();
  void Tick();
  bool Running() const { return m_series >= 0 && m_series < m_rings.ReplotAxisCount(); }

  int intReplotSeries() const { return m_series; }
  int lngReplotNext() const { return m_next; }
  int lngReplotLast() const { return m_last; }
  bool boolReplotWrapped() const { return m_wrapped; }

 private:
  void NextSeries();

  const IReplotRings& m_rings;
  IReplotSink& m_sink;
  std::function<void(const QString&)> m_log;
  int m_series = -1;
  int m_next = 0;
  int m_last = 0;
  bool m_wrapped = false;
};
