#pragma once
// Shared by the terminal-window tests with the real macro-button list: its
// stored file and a creator for the window's neighbours.
#include "common/modMain.h"
#include "terminaltools/clsMacroButtons.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <functional>
#include <memory>

inline QString ListFile() { return modMain::DataFilePath(clsMacroButtons::ListFileName); }

inline std::function<std::shared_ptr<IMacroButtons>()> RealList() {
  return [] {
    return std::make_shared<clsMacroButtons>(modMain::GetDataFolder(),
                                             ShippedSystemFile(clsMacroButtons::TemplateName));
  };
}
