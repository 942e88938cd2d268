// The engine site's calls into the station's Pyrance work station and its
// scope. The Pyrance station: Connect once the lists are programmed, every
// read-back of list 0, the last-sent values after the binding, its items
// of a programming pass, the mirrors of the plots and of the fault and
// warning tabs, and the disconnect. The scope: its puts go to the command
// host by put-table position or by description, every finished put goes
// back with its outcome, and it learns the unit's put table.
#include "vexastation/clsVexaStationSite.h"

#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaParser.h"
#include "vexastation/IVexaStationView.h"
#include "vexastation/clsVexaStationChildSet.h"
#include "vexastation/core/clsVexaConnection.h"

namespace {
const QString kPrefix = QStringLiteral("frmVexaWorkStation: ");
}

// ---------------------------------------------------------------- the Pyrance work station

void clsVexaStationSite::PyranceConnect() {
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->Connect(); });
}

void clsVexaStationSite::PyranceDisplayData(qint16 intVexaCommandIndex, const Variant& vntData) {
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->DisplayData(intVexaCommandIndex, vntData); });
}

void clsVexaStationSite::ReplayLastSentPuts(const clsVexaCommandTable& table) {
  IVexaPyranceWindow* p = m_children.frmPyrance();
  if (!p) return;
  // A copy: a value written back must not change the list being walked.
  const QList<PutCommandLastSent> sent = m_view.LastSentPuts();
  for (const PutCommandLastSent& e : sent) {
    if (e.Description.isEmpty()) continue;
    Step([&] { p->ControlTextDefault(table.SearchPutTableForIndex(e.Description), e.Value()); });
  }
}

void clsVexaStationSite::PyranceAddItems(clsVexaParser& parser, int list, clsVexaListModel& model) {
  IVexaPyranceWindow* p = m_children.frmPyrance();
  if (!p || !m_connection) return;
  const clsVexaConnection& c = *m_connection;
  p->AddItems(&parser, list, model, c.PulsingCapable(), c.ArcDetectionCapable(), c.MatchCapable(),
              c.FrequencyTuningAlgorithm());
}

void clsVexaStationSite::PyranceSetPulseEdgePlotEnabled(bool boolEnabled) {
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->setPulseEdgePlotEnabled(boolEnabled); });
}

void clsVexaStationSite::PyranceSetSmithChartEnabled(bool boolEnabled) {
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->setSmithChartEnabled(boolEnabled); });
}

void clsVexaStationSite::PyranceFaultsWarningsTabEnabled(bool boolFaults, bool boolWarnings) {
  if (IVexaPyranceWindow* p = m_children.frmPyrance())
    Step([&] { p->FaultsWarningsTabEnabled(boolFaults, boolWarnings); });
}

void clsVexaStationSite::PyranceDisconnect() {
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->Disconnect(); });
}

void clsVexaStationSite::PyrancePutSingleFinished(bool success, qint16 index) {
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->PutSingleFinished(success, index); });
}

// ---------------------------------------------------------------- the scope

bool clsVexaStationSite::ScopePut(qint16 index, const Variant& value) {
  if (!m_connection) return false;
  return m_connection->VexaParser().PutSingleByIndex(m_connection->VexaHost(), index, value) == clsVexaHost::Queued;
}

void clsVexaStationSite::frmScope_SendVexaPutCommand(qint16 index, const Variant& value) {
  if (index < 0) return;  // a command the unit lacks
  if (ScopePut(index, value)) return;
  Log().LogError(kPrefix + QStringLiteral("frmScope_SendVexaPutCommand - Bad PutSingleByIndex"));
}

void clsVexaStationSite::frmScope_SendVexaPutCommandDescription(const QString& description, const Variant& value) {
  const std::shared_ptr<clsVexaCommandTable> table = m_connection ? m_connection->CommandTable() : nullptr;
  const qint16 index = table ? table->SearchPutTableForIndex(description) : qint16(-1);
  if (index < 0) {
    Log().LogError(kPrefix + QStringLiteral("frmScope_SendVexaPutCommandDescription - Unknown Command Description: ") +
                   description);
    return;
  }
  if (ScopePut(index, value)) return;
  Log().LogError(kPrefix + QStringLiteral("frmScope_SendVexaPutCommandDescription - Bad PutSingleByIndex"));
}

void clsVexaStationSite::ScopePutSingleFinished(qint16 index) {
  if (IVexaScopeWindow* s = m_children.frmScope()) Step([&] { s->PutSingleFinished(index); });
}

void clsVexaStationSite::ScopePutSingleFinished(qint16 index, bool boolSuccess) {
  if (IVexaScopeWindow* s = m_children.frmScope()) Step([&] { s->PutSingleFinished(index, boolSuccess); });
}

void clsVexaStationSite::ScopeProgramGetList() {
  const std::shared_ptr<clsVexaCommandTable> table = m_connection ? m_connection->CommandTable() : nullptr;
  if (IVexaScopeWindow* s = m_children.frmScope(); s && table) Step([&] { s->ProgramGetList(*table); });
}

void clsVexaStationSite::ScopeStop() {
  if (IVexaScopeWindow* s = m_children.frmScope()) Step([&] { s->cmdScopeStop(); });
}

void clsVexaStationSite::ScopeDisconnect() {
  if (IVexaScopeWindow* s = m_children.frmScope()) Step([&] { s->Disconnect(); });
}
