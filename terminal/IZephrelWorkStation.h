#pragma once
// What the terminal window needs of the Zephrel work station, which works
// on a UDP port of its own.
#include "terminal/IStationWindow.h"

class IZephrelWorkStation : public IStationWindow {
  Q_OBJECT
 public:
  using IStationWindow::IStationWindow;
  ~IZephrelWorkStation() override = default;

  // Opens its UDP port (an open port on the same number stays open).
  virtual void mnuZephrelPortOpen_Click() = 0;

 signals:
  void ShowTerminal();
};
