#pragma once
// The scope window as the VEXA work station drives it: besides what every
// child offers, Disconnect, put feedback for its own puts and its Stop
// button pressed by code; the active scope's binding to the unit's put
// table, the VEXA port's state, and the owner that queues its puts.
#include "protocols/Variant.h"
#include "vexachildren/IVexaChildWindow.h"

class clsVexaCommandTable;

// The owner's side of the scope's two put events.
class IVexaScopeOwner {
 public:
  virtual ~IVexaScopeOwner() = default;
  virtual void frmScope_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData) = 0;
  virtual void frmScope_SendVexaPutCommandDescription(const QString& strVexaDescription, const Variant& vntData) = 0;
};

class IVexaScopeWindow : public IVexaChildWindow {
 public:
  virtual void Disconnect() = 0;
  virtual void PutSingleFinished(qint16 intVexaCommandIndex) = 0;
  // The same with the put's outcome (false: refused or timed out).
  virtual void PutSingleFinished(qint16 intVexaCommandIndex, bool /*boolSuccess*/) {
    PutSingleFinished(intVexaCommandIndex);
  }
  // As a click on Stop: does nothing while Stop is disabled.
  virtual void cmdScopeStop() = 0;
  virtual void ProgramGetList(const clsVexaCommandTable& /*objVexaGetPutTable*/) {}
  // The owner the scope's puts go to; nullptr drops them.
  virtual void setOwner(IVexaScopeOwner* /*objOwner*/) {}
};
