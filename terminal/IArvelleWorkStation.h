#pragma once
// What the terminal window needs of the Arvelle work station: a QCL front
// panel that works on the terminal channel while it is connected. The
// terminal window connects and disconnects it as the port changes hands
// and carries out its port requests on the terminal port.
#include "terminal/IPortStationWindow.h"

class frmDualPortSettings;

class IArvelleWorkStation : public IPortStationWindow {
  Q_OBJECT
 public:
  using IPortStationWindow::IPortStationWindow;
  ~IArvelleWorkStation() override = default;

  // The station, its strip chart, data logging or recipe builder is active.
  virtual bool ActiveForm() const = 0;
  // Not connected: sends ESC, clears the receive buffers, starts its poll.
  virtual void Connect() = 0;
  // Connected: stops its poll, halts its recipe, stops its QCL command.
  virtual void Disconnect() = 0;
  virtual void SetTerminalPortStatus(frmDualPortSettings* objPortSettings) = 0;

 signals:
  void Activated();
  // The handler fills in the terminal port's flow control (1 = XOn/XOff).
  void GetFlowControl(int& cfcFlowControl);
  void SetFlowControlXOnXOff();
  void ShowArvelleWorkStation();
};
