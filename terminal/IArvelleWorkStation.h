#pragma once
// What the terminal window needs of the Arvelle work station: a QCL front
// panel that works on the terminal channel while it is connected. The
// terminal window connects and disconnects it as the port changes hands
// and carries out its port requests on the terminal port.
#include "common/clsErrorLog.h"

#include <QObject>

class IIOChannel;
class QWidget;
class frmDualPortSettings;

class IArvelleWorkStation : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IArvelleWorkStation() override = default;

  virtual QWidget* Window() = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  virtual void setIOChannelObj(IIOChannel* objNewIOChannel) = 0;
  // The station, its strip chart, data logging or recipe builder is active.
  virtual bool ActiveForm() const = 0;
  // Not connected: sends ESC, clears the receive buffers, starts its poll.
  virtual void Connect() = 0;
  // Connected: stops its poll, halts its recipe, stops its QCL command.
  virtual void Disconnect() = 0;
  virtual void SetTerminalPortStatus(frmDualPortSettings* objPortSettings) = 0;

 signals:
  void Activated();
  void OpenPort();
  void ClosePort();
  void ShowPortSettings();
  void CyclePortType();
  void SetPortType(int ptPortType);
  void SetPortNumber(int lngPortNumber);
  void SetBaudRate(int lngBaudRate);
  // The handler fills in the terminal port's flow control (1 = XOn/XOff).
  void GetFlowControl(int& cfcFlowControl);
  void SetFlowControlXOnXOff();
  void ShowTerminal();
  void ShowArvelleWorkStation();
};
