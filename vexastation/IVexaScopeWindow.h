#pragma once
// The scope window as the VEXA work station drives it: besides what every
// child offers, Disconnect, put feedback for its own puts and its Stop
// button pressed by code.
#include "vexastation/IVexaChildWindow.h"

class IVexaScopeWindow : public IVexaChildWindow {
 public:
  virtual void Disconnect() = 0;
  virtual void PutSingleFinished(qint16 intVexaCommandIndex) = 0;
  // As a click on Stop: does nothing while Stop is disabled.
  virtual void cmdScopeStop() = 0;
};
