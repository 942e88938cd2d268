/*
 * Wraps the scope form behind the calls its owner makes on a child window. Calls go down to
 * m_form, mostly unchanged, while the form's put requests go up to m_owner and its menu state
 * changes to m_notices. Menu commands are translated to the form's item names before they run.
 */
#include "scope/clsVexaScopeWindow.h"

#include "commands/clsCommandSurface.h"

#include <QPushButton>

clsVexaScopeWindow::clsVexaScopeWindow() : m_form(std::make_unique<frmScopePlot>()) {
  // m_owner is tested at each signal, not at connection time, so it may be set later or cleared;
  // with no owner the put is dropped.
  QObject::connect(m_form.get(), &frmScopePlot::SendVexaPutCommand, m_form.get(),
                   [this](qint16 index, const Variant& v) {
                     if (m_owner) m_owner->frmScope_SendVexaPutCommand(index, v);
                   });
  QObject::connect(m_form.get(), &frmScopePlot::SendVexaPutCommandDescription, m_form.get(),
                   [this](const QString& d, const Variant& v) {
                     if (m_owner) m_owner->frmScope_SendVexaPutCommandDescription(d, v);
                   });
  // Signal to signal: the notices object emits its own signal with what the form sent.
  QObject::connect(m_form.get(), &frmScopePlot::OpenFileEnabledChange, &m_notices,
                   &clsChildWindowNotices::OpenFileEnabledChange);
  QObject::connect(m_form.get(), &frmScopePlot::SaveGraphAsEnabledChange, &m_notices,
                   &clsChildWindowNotices::SaveGraphAsEnabledChange);
}

// A loaded window that was never unloaded stores its settings as it goes.
clsVexaScopeWindow::~clsVexaScopeWindow() = default;

QWidget* clsVexaScopeWindow::Window() { return m_form.get(); }
clsChildWindowEvents* clsVexaScopeWindow::Events() { return m_form->Events(); }
void clsVexaScopeWindow::setWinRegistrySection(const QString& s) { m_form->setWinRegistrySection(s); }
void clsVexaScopeWindow::setErrorLogObj(ErrorLogPtr log) { m_form->setErrorLogObj(std::move(log)); }
void clsVexaScopeWindow::Load() { m_form->Form_Load(); }

// The form unloads before it is hidden. It is not destroyed here, so m_form still points to a live
// window afterwards.
void clsVexaScopeWindow::Unload() {
  m_form->Form_Unload();
  m_form->hide();
}

void clsVexaScopeWindow::setCaption(const QString& s) { m_form->setWindowTitle(s); }

void clsVexaScopeWindow::setMenuVisible(const QString& name, bool visible) {
  m_form->Commands().setVisible(name, visible);
}
void clsVexaScopeWindow::setToolbarButtonVisible(int position, bool visible) {
  m_form->Commands().setButtonVisible(position, visible);
}

void clsVexaScopeWindow::Disconnect() { m_form->Disconnect(); }
// The form without a result counts as success.
void clsVexaScopeWindow::PutSingleFinished(qint16 index) { PutSingleFinished(index, true); }
void clsVexaScopeWindow::PutSingleFinished(qint16 index, bool boolSuccess) {
  // Recorded before the form is told, so anything that runs during its handling already finds the
  // new index.
  m_lastPut = index;
  m_form->PutSingleFinished(index, boolSuccess);
}

void clsVexaScopeWindow::cmdScopeStop() {
  // The button is found by its object name; if that name changes in the form, this call silently
  // does nothing. Clicking it takes the same path as the user's click, and a disabled button is
  // left alone.
  auto* stop = m_form->findChild<QPushButton*>(QStringLiteral("cmdScopeStop"));
  if (stop && stop->isEnabled()) stop->click();
}

void clsVexaScopeWindow::ProgramGetList(const clsVexaCommandTable& table) { m_form->ProgramGetList(table); }
void clsVexaScopeWindow::SetVexaPortStatus(const frmDualPortSettings& ports, const QString& caption) {
  m_form->SetVexaPortStatus(ports, caption);
}

// An empty name means that the command is not one of this window's: RunCommand then does nothing
// and CommandEnabled answers false. A new scope command needs its case here to have any effect.
QString clsVexaScopeWindow::ItemOf(VexaChildCommand c) {
  switch (c) {
    case VexaChildCommand::ScopeOpen:
      return QStringLiteral("mnuFileScopeOpen");
    case VexaChildCommand::ScopeSaveAs:
      return QStringLiteral("mnuFileScopeSaveAs");
    case VexaChildCommand::ScopeSaveAll:
      return QStringLiteral("mnuFileScopeSaveAll");
    case VexaChildCommand::ScopePrint:
      return QStringLiteral("mnuFileScopePrint");
    default:
      return {};
  }
}

// As a click on the item: the surface abandons a command that fails.
void clsVexaScopeWindow::RunCommand(VexaChildCommand c) {
  const QString item = ItemOf(c);
  if (!item.isEmpty()) m_form->Commands().Run(item);
}

bool clsVexaScopeWindow::CommandEnabled(VexaChildCommand c) const {
  const QString item = ItemOf(c);
  return !item.isEmpty() && m_form->Commands().isEnabled(item);
}

void clsVexaScopeWindow::Restore() { m_form->Restore(); }
