/*
 * Builds one parentless window and lends it out while keeping ownership.
 */
#include "tests/fakes/clsTerminalOptionsFake.h"

#include "tests/fakes/clsFakeWindow.h"

clsTerminalOptionsFake::clsTerminalOptionsFake()
    : m_window(std::make_unique<clsFakeWindow>(QStringLiteral("Terminal Options"))) {}

// Defaulted here because deleting the window needs clsFakeWindow's full definition.
clsTerminalOptionsFake::~clsTerminalOptionsFake() = default;

QWidget* clsTerminalOptionsFake::Window() { return m_window.get(); }
