/*
 * Builds the placeholder window; the destructor is defined here because unique_ptr needs the
 * complete window type to delete it.
 */
#include "terminal/standins/clsAddMacroButtonStandIn.h"

#include "terminal/standins/clsStandInWindow.h"

clsAddMacroButtonStandIn::clsAddMacroButtonStandIn()
    : m_window(std::make_unique<clsStandInWindow>(QStringLiteral("Add Macro Button"))) {}

clsAddMacroButtonStandIn::~clsAddMacroButtonStandIn() = default;

QWidget* clsAddMacroButtonStandIn::Window() { return m_window.get(); }
