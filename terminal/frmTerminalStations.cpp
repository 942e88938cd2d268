// The three work stations are built the first time something needs them
// (a Work Station command, a start-up window, a port they work on), not in
// the terminal's load: a station the user never opens costs neither start-up
// time nor memory. A station built later is given, at once, what it would
// have been told since the load: the debug log, its channel, the port
// status, the options and whether the advanced options show.
#include "common/clsXTimer.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "terminal/clsPortHandOver.h"
#include "terminal/frmTerminal.h"

namespace {
using M = frmDualPortSettings;
}  // namespace

bool frmTerminal::MayBuildStation(bool& boolTried) {
  // Once tried, never again: a creator that gave nothing (or a load that
  // failed) is not retried on every call. Nothing is built after the exit
  // began.
  if (boolTried || !m_loaded || boolUnloading || m_unloaded) return false;
  boolTried = true;
  return true;
}

IVexaWorkStation* frmTerminal::VexaStation() {
  if (!frmVexaStation && MayBuildStation(m_vexaTried)) BuildVexaStation();
  return frmVexaStation.get();
}

IArvelleWorkStation* frmTerminal::ArvelleStation() {
  if (!frmArvelleStation && MayBuildStation(m_arvelleTried)) BuildArvelleStation();
  return frmArvelleStation.get();
}

IZephrelWorkStation* frmTerminal::ZephrelStation() {
  if (!frmZephrelStation && MayBuildStation(m_zephrelTried)) BuildZephrelStation();
  return frmZephrelStation.get();
}

template <typename T>
T* frmTerminal::CreateStation(const std::function<std::unique_ptr<T>()>& creator, std::unique_ptr<T>& holder) {
  Step([&] {
    if (creator) holder = creator();
  });
  T* station = holder.get();
  if (!station) return nullptr;
  // The debug log comes first, so failures of its load reach it.
  Step([&] {
    station->setErrorLogObj(ErrorLogObj());
    station->Load();
  });
  return station;
}

void frmTerminal::BuildVexaStation() {
  IVexaWorkStation* v = CreateStation(m_neighbours.CreateVexaWorkStation, frmVexaStation);
  if (!v) return;
  // Its requests are handled before anything below can raise one.
  Step([&] { WireVexaStation(*v); });
  Step([&] {
    if (m_vexaChannel) v->setIOChannelObj(m_vexaChannel);
  });
  Step([&] { HookWindows(); });
  Step([&] { ApplyOptionsToVexaStation(); });
  Step([&] {
    if (m_advancedVisible) v->setShowAdvancedOptions(true);
  });
  Step([&] {
    if (frmPortSettings) v->SetVexaPortStatus(frmPortSettings.get());
  });
}

void frmTerminal::BuildArvelleStation() {
  IArvelleWorkStation* a = CreateStation(m_neighbours.CreateArvelleWorkStation, frmArvelleStation);
  if (!a) return;
  Step([&] { WireArvelleStation(*a); });
  Step([&] {
    if (m_terminalChannel) a->setIOChannelObj(m_terminalChannel);
  });
  Step([&] {
    if (frmPortSettings) a->SetTerminalPortStatus(frmPortSettings.get());
  });
}

void frmTerminal::BuildZephrelStation() {
  IZephrelWorkStation* z = CreateStation(m_neighbours.CreateZephrelWorkStation, frmZephrelStation);
  if (!z) return;
  Step([&] { connect(z, &IZephrelWorkStation::ShowTerminal, this, &frmTerminal::ShowTerminalWindow); });
}

void frmTerminal::ApplyOptionsToVexaStation() {
  IVexaWorkStation* v = frmVexaStation.get();
  ITerminalOptionsDialog* o = frmOptions.get();
  if (!v || !o) return;
  // The station takes the timeout at once (no reconnect), the get-list
  // economies and its two start-up windows.
  v->setVexaProtocolTimeout(o->VexaProtocolTimeout());
  v->setProgramPyranceWorkStationOnVisible(o->ProgramPyranceWorkStationOnVisible());
  v->setProgramPulseEdgePlotOnVisible(o->ProgramPulseEdgePlotOnVisible());
  v->setProgramSmithChartOnVisible(o->ProgramSmithChartOnVisible());
  v->setStartupWindowVexaPulseEdgePlot(o->StartupWindowVexaPulseEdgePlot());
  v->setStartupWindowVexaSmithChart(o->StartupWindowVexaSmithChart());
}

void frmTerminal::WireVexaStation(IVexaWorkStation& station) {
  using V = IVexaWorkStation;
  IVexaWorkStation* v = &station;
  m_handOver->setVexaWorkStation(v);
  connect(v, &V::Activated, m_handOver, &clsPortHandOver::frmVexaStation_Activated);
  connect(v, &V::Closing, this, [this] {
    if (isHidden()) tmrExit->setEnabled(true);
  });
  connect(v, &V::OpenPort, this, [this] { PortOpenCommand(M::VexaPortIndex); });
  connect(v, &V::ClosePort, this, [this] { PortCloseCommand(M::VexaPortIndex); });
  connect(v, &V::ShowPortSettings, this, [this] { PortSettingsCommand(M::VexaPortIndex); });
  connect(v, &V::SetPortType, this, [this](int t) { PortTypeCommand(M::VexaPortIndex, t); });
  connect(v, &V::CyclePortType, this, [this] { PortCycleTypeCommand(M::VexaPortIndex); });
  connect(v, &V::SetPortNumber, this, [this](int n) {
    if (frmPortSettings) frmPortSettings->setSerialPortNumber(M::VexaPortIndex, n);
  });
  connect(v, &V::SetBaudRate, this, [this](int b) {
    if (frmPortSettings) frmPortSettings->setBaudRate(M::VexaPortIndex, b);
  });
  connect(v, &V::UpdateConnectionStatus, this, &frmTerminal::VexaConnectionStatusChanged);
  connect(v, &V::ShowVexaWorkStation, this, &frmTerminal::mnuWorkStationVexa_Click);
  connect(v, &V::ShowTerminal, this, &frmTerminal::ShowTerminalWindow);
  connect(v, &V::ShowTerminalOptions, this, &frmTerminal::mnuToolsOptions_Click);
  connect(v, &V::ShowAdvancedOptions, this, [this](bool b) {
    if (b) {
      mnuToolsShowAdvancedOptions_Click();
    } else {
      mnuToolsHideAdvancedOptions_Click();
    }
  });
  connect(v, &V::SetRetryTimeout, this, [this] {
    if (frmVexaStation && frmOptions) frmVexaStation->setVexaProtocolTimeout(frmOptions->VexaProtocolTimeout());
  });
}

void frmTerminal::WireArvelleStation(IArvelleWorkStation& station) {
  using A = IArvelleWorkStation;
  IArvelleWorkStation* a = &station;
  m_handOver->setArvelleWorkStation(a);
  connect(a, &A::Activated, m_handOver, &clsPortHandOver::frmArvelleStation_Activated);
  connect(a, &A::OpenPort, this, [this] { PortOpenCommand(M::TerminalPortIndex); });
  connect(a, &A::ClosePort, this, [this] { PortCloseCommand(M::TerminalPortIndex); });
  connect(a, &A::ShowPortSettings, this, [this] { PortSettingsCommand(M::TerminalPortIndex); });
  connect(a, &A::SetPortType, this, [this](int t) { PortTypeCommand(M::TerminalPortIndex, t); });
  connect(a, &A::CyclePortType, this, [this] { PortCycleTypeCommand(M::TerminalPortIndex); });
  connect(a, &A::SetPortNumber, this, [this](int n) {
    if (frmPortSettings) frmPortSettings->setSerialPortNumber(M::TerminalPortIndex, n);
  });
  connect(a, &A::SetBaudRate, this, [this](int b) {
    if (frmPortSettings) frmPortSettings->setBaudRate(M::TerminalPortIndex, b);
  });
  connect(a, &A::GetFlowControl, this, [this](int& f) {
    if (frmPortSettings) f = frmPortSettings->FlowControl(M::TerminalPortIndex);
  });
  connect(a, &A::SetFlowControlXOnXOff, this, [this] {
    if (frmPortSettings) frmPortSettings->setFlowControl(M::TerminalPortIndex, M::FlowControlXOnXOff);
  });
  connect(a, &A::ShowTerminal, this, &frmTerminal::ShowTerminalWindow);
  connect(a, &A::ShowArvelleWorkStation, this, &frmTerminal::mnuWorkStationArvelle_Click);
}
