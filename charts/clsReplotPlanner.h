#pragma once
// The one replot planner of the chart windows: redraws the points of
// several series rings, series by series in index order, spread over timer
// ticks, each tick drawing at most a slice of one series' stretch of slots
// and wrapping once from the last slot to slot 0. The canvas the points go
// to drives the ticks on the project clock (clsPlotCanvas::AttachPlanner).
//
// Three kinds of pass; the first two find a series' stretch:
// - TimeWindow (the strip chart): one tick of its own locates the stretch
//   in the time window (from the slot before its first point in the window
//   to the first point past its end); then each tick draws at most
//   BatchSlots of it. A stretch that reaches the newest point goes on to
//   the points stored meanwhile, so they join the trace in order
//   (DrawsNewestOf tells the owner to leave them to the replot).
// - WholeRing (the X-Y plots): every stored point, oldest to newest, the
//   newest taken when the series' pass begins (points stored meanwhile are
//   drawn by their own append); the first slice is drawn at once, every
//   further one on a tick, at most SliceSlots a slice.
// - Stepped (the scope): a run that slices its own drawing, one step a
//   tick while the step says more is to come.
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

// What the time-window pass reads besides: the time window.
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

// The 1 ms tick that drives a planner (the canvas's timer on the project
// clock).
class IReplotTimer {
 public:
  virtual ~IReplotTimer() = default;
  virtual void StartReplotTimer() = 0;
  virtual void StopReplotTimer() = 0;
};

class clsReplotPlanner {
 public:
  static constexpr int BatchSlots = 501;   // a tick of the time-window pass
  static constexpr int SliceSlots = 1001;  // a tick of the whole-ring pass

  // A time-window planner.
  clsReplotPlanner(const IReplotData& data, IReplotSink& sink);
  // A whole-ring planner.
  clsReplotPlanner(const IReplotRings& rings, IReplotSink& sink);
  // A planner of stepped runs only.
  clsReplotPlanner();

  // Ticks come from this timer; without one the owner calls Tick while
  // Armed().
  void SetTimer(IReplotTimer* timer) { m_timer = timer; }
  bool Armed() const { return m_armed; }

  // Failures inside a tick end the replot and are reported here.
  void SetLogger(std::function<void(const QString&)> log) { m_log = std::move(log); }

  // Starts a time-window replot from the first axis, dropping one under
  // way. A window that starts at or after the newest point draws nothing.
  void Replot(float newestTime);
  // Starts a whole-ring replot from the first series, dropping one under
  // way; its first slice is drawn before this returns.
  void Replot();
  // Starts a stepped run, dropping a replot under way: step draws one
  // slice a tick and returns whether another is to come. The first step
  // comes with the first tick.
  void Run(std::function<bool()> step);
  void Stop();
  // One timer tick.
  void Tick();
  // A series or a stepped run is still to be drawn.
  bool Running() const;
  // A time-window replot under way will still draw the newest points of
  // this axis, a point stored now among them: the owner leaves it to the
  // replot instead of drawing it ahead of its predecessors.
  bool DrawsNewestOf(int axis) const;

  // Searches of the locate step (also used by tests).
  int FindReplotStart(const clsSeriesRing& ring, int from, int to) const;
  int FindReplotStop(const clsSeriesRing& ring, int from, int to, int last) const;

  // The state of the pass: 0 while the stretch is still to be located, 1
  // while it is drawn.
  int intReplotState() const { return m_state; }
  int intReplotAxis() const { return m_axis; }
  // The next slot to draw, and the stretch.
  int lngReplotIndex() const { return m_index; }
  int lngReplotStart() const { return m_start; }
  int lngReplotStop() const { return m_stop; }
  // The slots still to draw run past the last slot to slot 0.
  bool boolReplotWrapped() const { return m_wrapped; }

 private:
  enum class Pass { TimeWindow, WholeRing, Stepped };

  void Arm();
  void Disarm();
  void NextAxis();
  void Locate();
  void BeginStretch(int start, int stop);
  void DrawSlice();

  int AxisCount() const { return m_rings ? m_rings->ReplotAxisCount() : 0; }

  Pass m_pass;
  const IReplotRings* m_rings;
  const IReplotData* m_window;  // the time-window pass only
  IReplotSink* m_sink;
  std::function<bool()> m_step;  // the stepped run under way
  IReplotTimer* m_timer = nullptr;
  std::function<void(const QString&)> m_log;
  bool m_armed = false;
  int m_state = 0;
  int m_axis = -1;
  int m_index = 0;
  int m_start = 0;
  int m_stop = 0;
  bool m_wrapped = false;
  bool m_toNewest = false;  // the stretch ends at the newest point
};
