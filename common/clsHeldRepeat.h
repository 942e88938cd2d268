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
// The owner passes the timer's ticks in (Tick), so each owner keeps its own
// step runner around them.
#include <QtCore/qnamespace.h>
#include <functional>

class clsXTimer;

class clsHeldRepeat {
 public:
  static constexpr int TicksBeforeFast = 4;
  static constexpr int FallbackDelayMs = 500;
  using DelaySource = std::function<int()>;
  // True while the repeat may go on.
  using Action = std::function<bool()>;

  clsHeldRepeat(clsXTimer& timer, DelaySource firstDelayMs, int fastIntervalMs, Action act);

  // Starts the wait for a left-button press; false (and nothing started)
  // for any other button.
  bool Press(Qt::MouseButton button);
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
};
