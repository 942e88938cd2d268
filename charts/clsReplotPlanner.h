#pragma once
// Redraws the points of several series rings that fall in a time window,
// spread over timer ticks: per series, one tick locates the stretch of
// slots in the window (from the slot before its first point to the first
// point past its end), then each tick draws at most BatchSlots of it,
// wrapping once from the last slot to slot 0.
#include <QString>
#include <functional>

class clsSeriesRing;

// What every replot reads: the rings and which of them are shown.
class IReplotRings {
 public:
  virtual ~IReplotRings() = default;
  virtual int ReplotAxisCount() const = 0;
  virtual const clsSeriesRing& ReplotRing(int axis) const = 0;
  // Only ticked (active) axes are drawn.
  virtual bool ReplotAxisActive(int axis) const = 0;
};

// What the windowed planner reads besides: the time window.
class IReplotData : public IReplotRings {
 public:
  virtual float ReplotXOrigin() const = 0;
  virtual float ReplotXEnd() const = 0;
};

// Where points go: slot of axis, drawn with a line from its predecessor
// unless slot is the first slot of the stretch.
class IReplotSink {
 public:
  virtual ~IReplotSink() = default;
  virtual void PlotPoint(int axis, int first, int slot) = 0;
};

// The 1 ms one-shot timer that drives the ticks (a QTimer in the canvas).
class IReplotTimer {
 public:
  virtual ~IReplotTimer() = default;
  virtual void StartReplotTimer() = 0;
  virtual void StopReplotTimer() = 0;
};

// The armed state of a sliced replot and the tick timer behind it. Without
// a timer the owner calls Tick while Armed().
class clsReplotArming {
 public:
  void SetTimer(IReplotTimer* timer) { m_timer = timer; }
  bool Armed() const { return m_armed; }

 protected:
  void Arm() {
    m_armed = true;
    if (m_timer) m_timer->StartReplotTimer();
  }
  void Disarm() {
    m_armed = false;
    if (m_timer) m_timer->StopReplotTimer();
  }

 private:
  IReplotTimer* m_timer = nullptr;
  bool m_armed = false;
};

class clsReplotPlanner : public clsReplotArming {
 public:
  static constexpr int BatchSlots = 501;

  clsReplotPlanner(const IReplotData& data, IReplotSink& sink);

  // Failures inside a tick end the replot and are reported here.
  void SetLogger(std::function<void(const QString&)> log) { m_log = std::move(log); }

  // Starts a replot from the first axis, dropping one under way. A window
  // that starts at or after the newest point draws nothing.
  void Replot(float newestTime);
  void Stop();
  // One timer tick.
  void Tick();

  // Searches of the locate step (also used by tests).
  int FindReplotStart(const clsSeriesRing& ring, int from, int to) const;
  int FindReplotStop(const clsSeriesRing& ring, int from, int to, int last) const;

  int intReplotState() const { return m_state; }
  int intReplotAxis() const { return m_axis; }
  int lngReplotIndex() const { return m_index; }
  int lngReplotStart() const { return m_start; }
  int lngReplotStop() const { return m_stop; }

 private:
  void ReplotNextAxis();
  void Locate();
  void ReplotBatch(int endSlot, bool final);
  void ContinueReplot(int k);

  const IReplotData& m_data;
  IReplotSink& m_sink;
  std::function<void(const QString&)> m_log;
  int m_state = 0;
  int m_axis = -1;
  int m_index = 0;
  int m_start = 0;
  int m_stop = 0;
};
