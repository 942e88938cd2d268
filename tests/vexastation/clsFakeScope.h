#pragma once
// A scope window double for the VEXA work station's tests: it journals
// like the other fakes and counts Disconnect, put feedback and the
// Stop presses it is given.
#include "vexachildren/IVexaScopeWindow.h"
#include "tests/vexastation/clsFakeDataLogging.h"
#include "tests/vexastation/clsFakePyrance.h"
#include "tests/vexastation/clsFakeVexaChild.h"
#include "vexastation/clsVexaStationChildren.h"

class clsFakeScope : public clsFakeVexaChild<IVexaScopeWindow> {
 public:
  explicit clsFakeScope(clsVexaChildJournal journal)
      : clsFakeVexaChild(QStringLiteral("Scope"), std::move(journal)) {}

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

// Fakes for all seven children (no data logging: an empty creator leaves
// it out unless a test gives one), all in one journal.
inline clsVexaStationChildren FakeChildren(clsVexaChildJournal journal = nullptr) {
  clsVexaStationChildren c;
  auto plain = [journal]<typename Interface>(const char* name, Interface*) {
    return [journal, name]() -> std::unique_ptr<Interface> {
      return std::make_unique<clsFakeVexaChild<Interface>>(QLatin1String(name), journal);
    };
  };
  c.CreatePyranceWorkStation = [journal] { return std::make_unique<clsFakePyrance>(journal); };
  c.CreateStripChart = plain("StripChart", static_cast<IVexaStripChartWindow*>(nullptr));
  c.CreateScatterPlot = plain("ScatterPlot", static_cast<IVexaScatterPlotWindow*>(nullptr));
  c.CreatePulseEdgePlot = plain("PulseEdgePlot", static_cast<IVexaPulseEdgePlotWindow*>(nullptr));
  c.CreateSmithChart = plain("SmithChart", static_cast<IVexaSmithChartWindow*>(nullptr));
  c.CreateDataLogging = [journal] { return std::make_unique<clsFakeDataLogging>(journal); };
  c.CreateScope = [journal] { return std::make_unique<clsFakeScope>(journal); };
  return c;
}
