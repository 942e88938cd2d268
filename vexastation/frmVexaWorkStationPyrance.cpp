// The VEXA work station's calls into its Pyrance work station that the
// read-back loop makes: Connect once the lists are programmed, every
// read-back of list 0, the last-sent values after the binding, and the
// mirrors of the plots and of the fault and warning tabs.
#include "protocols/clsVexaCommandTable.h"
#include "vexastation/frmVexaWorkStation.h"

void frmVexaWorkStation::PyranceConnect() {
  if (m_pyrance) Step([&] { m_pyrance->Connect(); });
}

void frmVexaWorkStation::PyranceDisplayData(qint16 intVexaCommandIndex, const Variant& vntData) {
  if (m_pyrance) Step([&] { m_pyrance->DisplayData(intVexaCommandIndex, vntData); });
}

void frmVexaWorkStation::ReplayLastSentPuts(const clsVexaCommandTable& table) {
  if (!m_pyrance) return;
  // A copy: a value written back must not change the list being walked.
  const QList<PutCommandLastSent> sent = m_panel->PutCommands.LastSentList();
  for (const PutCommandLastSent& e : sent) {
    if (e.Description.isEmpty()) continue;
    Step([&] { m_pyrance->ControlTextDefault(table.SearchPutTableForIndex(e.Description), e.Value()); });
  }
}

void frmVexaWorkStation::PyranceSetPulseEdgePlotEnabled(bool boolEnabled) {
  if (m_pyrance) Step([&] { m_pyrance->setPulseEdgePlotEnabled(boolEnabled); });
}

void frmVexaWorkStation::PyranceSetSmithChartEnabled(bool boolEnabled) {
  if (m_pyrance) Step([&] { m_pyrance->setSmithChartEnabled(boolEnabled); });
}

void frmVexaWorkStation::PyranceFaultsWarningsTabEnabled(bool boolFaults, bool boolWarnings) {
  if (m_pyrance) Step([&] { m_pyrance->FaultsWarningsTabEnabled(boolFaults, boolWarnings); });
}

void frmVexaWorkStation::mnuToolsDownloadPyranceSysCtrlPpcFpga_Click() {
  if (m_pyrance) Step([&] { m_pyrance->RunSystemControllerDownload(); });
}
