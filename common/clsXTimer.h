#pragma once
// A timer object for classes without a window. Engines follow one pattern:
// each Tick disables the timer, runs the current state and re-arms it.
//
// Rules: interval 0 never ticks; setting Enabled to the value it has does
// nothing; a new Interval restarts the period. Every start begins a new
// run: a tick is dropped only while an earlier tick of the same run is still
// executing (a handler that runs a nested event loop), never because of a
// tick of an earlier run. A Tick handler that throws stops the timer for
// good and Enabled then reads false; it ticks again only when it is
// enabled anew.
#include <QObject>
#include <cstdint>

class QTimer;

class clsXTimer : public QObject {
  Q_OBJECT
 public:
  explicit clsXTimer(QObject* parent = nullptr);
  ~clsXTimer() override;

  bool Enabled() const { return m_enabled; }
  void setEnabled(bool NewValue);
  int Interval() const { return m_interval; }
  void setInterval(int NewInterval);
  // True while a system timer runs for this object.
  bool Running() const { return m_run != 0; }

  // Called by the timer back end (a QTimer, or the test clock) for run.
  void SystemTick(uint64_t run);

 signals:
  void Tick();

 private:
  void StartRun();
  void StopRun();

  bool m_enabled = false;
  int m_interval = 0;
  uint64_t m_run = 0;       // the running run, 0 when stopped
  uint64_t m_busyRun = 0;   // the run whose tick is executing now
  QTimer* m_qtimer = nullptr;
  static uint64_t s_nextRun;
};
