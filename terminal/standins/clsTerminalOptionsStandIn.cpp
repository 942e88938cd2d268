/*
 * Creates the placeholder window for the terminal options and lends it out through Window(); the
 * object keeps it in its own member.
 */
#include "terminal/standins/clsTerminalOptionsStandIn.h"

#include "terminal/standins/clsStandInWindow.h"

clsTerminalOptionsStandIn::clsTerminalOptionsStandIn()
    : m_window(std::make_unique<clsStandInWindow>(QStringLiteral("Terminal Options"))) {}

clsTerminalOptionsStandIn::~clsTerminalOptionsStandIn() = default;

QWidget* clsTerminalOptionsStandIn::Window() { return m_window.get(); }
