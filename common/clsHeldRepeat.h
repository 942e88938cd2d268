#pragma once
// The auto-repeat of a held step or scroll button, on a timer object its
// owner keeps (so it runs on the project clock and the owner's timer rules).
// A left-button press waits the first delay (read at each press, usually the
// desktop's double-click time) and acts; it acts again after the same delay
// three more times, and after that at the owner's fast rate. Release
// stops it, and so does an action that reports it cannot go on (its button
// disabled, its window unloading). The press itself does not act: the
// button's own click on release is the first step.
//
// A window from elsewhere that comes up during the hold (a box, a wait
// window) takes the mouse-up, whether or not the held button had the
// focus: given the held control, the repeat watches it and stops when its
// window is blocked by a modal window or loses activation, or the control
// is hidden.
//
// The owner passes the timer's ticks in (Tick), so each owner keeps its own
// step runner around them.
#include <QPointer>
#include <QtCore/qnamespace.h>
#include <functional>
#include <memory>

class clsXTimer;

class clsHeldRepeat {
 public:
  static constexpr int TicksBeforeFast = 4;
  static constexpr int FallbackDelayMs = 500;
  using DelaySource = std::function<int()>;
  // True while the repeat may go on.
  using Action = std::function<bool()>;

  clsHeldRepeat(clsXTimer& timer, DelaySource firstDelayMs, int fastIntervalMs, Action act);
  ~clsHeldRepeat();

  // Starts the wait for a left-button press; false (and nothing started)
  // for any other button. The held control, when given, is watched until
  // the release.
  bool Press(Qt::MouseButton button, QObject* held = nullptr);
  void Tick();
  void Release();

  bool Held() const;
  int Ticks() const { return m_ticks; }

 private:
  clsXTimer& m_timer;
  DelaySource m_delay;
  int m_fastMs;
  Action m_act;
  int m_ticks = 0;
  class Watch;
  std::unique_ptr<Watch> m_watch;
  QPointer<QObject> m_held;
};
