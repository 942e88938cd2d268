#pragma once
// A scope window double for the VEXA work station's tests: it journals
// like the other stand-ins and counts Disconnect, put feedback and the
// Stop presses it is given.
#include "vexastation/IVexaScopeWindow.h"
#include "vexastation/standins/clsVexaChildStandIn.h"

class clsFakeScope : public clsVexaChildStandIn<IVexaScopeWindow> {
 public:
  explicit clsFakeScope(clsVexaStandInJournal journal)
      : clsVexaChildStandIn(QStringLiteral("Scope"), std::move(journal)) {}

  void Disconnect() override { ++Disconnects; }
  void PutSingleFinished(qint16 index) override { LastPutIndex = index; }
  void cmdScopeStop() override { ++StopPresses; }
  void PutSingleFinished(qint16 index, bool ok) override {
    LastPutIndex = index;
    LastPutOk = ok;
  }
  void ProgramGetList(const clsVexaCommandTable&) override { ++GetListsProgrammed; }
  void SetVexaPortStatus(const frmDualPortSettings&, const QString& caption) override { PortCaption = caption; }
  void setOwner(IVexaScopeOwner* owner) override { Owner = owner; }
  bool LastPutOk = true;
  int GetListsProgrammed = 0;
  QString PortCaption;
  IVexaScopeOwner* Owner = nullptr;

  int Disconnects = 0;
  int StopPresses = 0;
  qint16 LastPutIndex = -1;
};

// The stand-in children with the fake scope, all in one journal.
#include "vexastation/standins/modVexaStandIns.h"
inline clsVexaStationChildren FakeChildren(clsVexaStandInJournal journal = nullptr) {
  clsVexaStationChildren c = modVexaStandIns::MakeChildren(journal);
  c.CreateScope = [journal] { return std::make_unique<clsFakeScope>(journal); };
  return c;
}
