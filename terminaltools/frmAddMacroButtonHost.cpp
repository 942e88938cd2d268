/*
 * Creates the dialog window and passes its ButtonAdded signal on as the interface's own.
 */
#include "terminaltools/frmAddMacroButtonHost.h"

frmAddMacroButtonHost::frmAddMacroButtonHost() : m_window(std::make_unique<frmAddMacroButton>()) {
  connect(m_window.get(), &frmAddMacroButton::ButtonAdded, this, &IAddMacroButton::ButtonAdded);
}

frmAddMacroButtonHost::~frmAddMacroButtonHost() = default;
