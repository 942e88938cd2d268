#pragma once
// Stands in for the scope window under the VEXA work station: it counts
// Disconnect, put feedback and the Stop presses it is given.
#include "vexastation/IVexaScopeWindow.h"
#include "vexastation/standins/clsVexaChildStandIn.h"

class clsScopeStandIn : public clsVexaChildStandIn<IVexaScopeWindow> {
 public:
  explicit clsScopeStandIn(clsVexaStandInJournal journal)
      : clsVexaChildStandIn(QStringLiteral("Scope"), std::move(journal)) {}

  void Disconnect() override { ++Disconnects; }
  void PutSingleFinished(qint16 index) override { LastPutIndex = index; }
  void cmdScopeStop() override { ++StopPresses; }

  int Disconnects = 0;
  int StopPresses = 0;
  qint16 LastPutIndex = -1;
};
