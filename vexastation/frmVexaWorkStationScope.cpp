// The station's side of the scope: the scope's puts go to the command host
// by put-table position or by description, every finished put goes back
// with its outcome, and the scope learns the unit's put table and the VEXA
// port's state.
#include "vexastation/frmVexaWorkStation.h"

#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaParser.h"

namespace {
const QString ScopeLogPrefix = QStringLiteral("frmVexaWorkStation: ");
}

void frmVexaWorkStation::frmScope_SendVexaPutCommand(qint16 index, const Variant& value) {
  if (index < 0) return;  // a command the unit lacks
  clsVexaParser* parser = Parser();
  clsVexaHost* host = objVexaHost();
  if (parser && host && parser->PutSingleByIndex(*host, index, value) == clsVexaHost::Queued) return;
  Log().LogError(ScopeLogPrefix + QStringLiteral("frmScope_SendVexaPutCommand - Bad PutSingleByIndex"));
}

void frmVexaWorkStation::frmScope_SendVexaPutCommandDescription(const QString& description, const Variant& value) {
  const std::shared_ptr<clsVexaCommandTable> table = CommandTable();
  const qint16 index = table ? table->SearchPutTableForIndex(description) : qint16(-1);
  if (index < 0) {
    Log().LogError(ScopeLogPrefix + QStringLiteral("frmScope_SendVexaPutCommandDescription - Unknown Command Description: ") +
                   description);
    return;
  }
  clsVexaParser* parser = Parser();
  clsVexaHost* host = objVexaHost();
  if (parser && host && parser->PutSingleByIndex(*host, index, value) == clsVexaHost::Queued) return;
  Log().LogError(ScopeLogPrefix + QStringLiteral("frmScope_SendVexaPutCommandDescription - Bad PutSingleByIndex"));
}

void frmVexaWorkStation::ScopePutSingleFinished(qint16 index, bool boolSuccess) {
  if (m_scope) Step([&] { m_scope->PutSingleFinished(index, boolSuccess); });
}

void frmVexaWorkStation::ScopeProgramGetList() {
  const std::shared_ptr<clsVexaCommandTable> table = CommandTable();
  if (m_scope && table) Step([&] { m_scope->ProgramGetList(*table); });
}

void frmVexaWorkStation::ScopeAttach() {
  if (m_scope) m_scope->setOwner(m_engineSite.get());
}
