#pragma once
// A station window that works on a port the terminal window owns (the
// Arvelle and VEXA work stations): it is lent the port's channel, and asks
// for the port's changes and for the terminal as its signals, which the
// terminal window carries out.
#include "common/clsChildWindowEvents.h"
#include "terminal/IStationWindow.h"

#include <vector>

class IIOChannel;

class IPortStationWindow : public IStationWindow {
  Q_OBJECT
 public:
  using IStationWindow::IStationWindow;
  ~IPortStationWindow() override = default;

  virtual void setIOChannelObj(IIOChannel* objNewIOChannel) = 0;

 signals:
  void OpenPort();
  void ClosePort();
  void ShowPortSettings();
  void CyclePortType();
  void SetPortType(int ptPortType);
  void SetPortNumber(int lngPortNumber);
  void SetBaudRate(int lngBaudRate);
  void ShowTerminal();

 protected:
  // The port requests and Show Terminal raised on `objEvents` (by the
  // station's menus and its children's) as the signals above, then the
  // station's own `rows`.
  void RelayPortRequests(clsChildWindowEvents* objEvents, std::vector<ChildWindowRelay> rows = {});
};
