#pragma once
// How the terminal window gets the long-lived neighbours it creates in its
// load step: one creator per neighbour. The program fills them with the
// real classes; tests with their own.
// Each creator may return nullptr; the load step then goes on without it.
#include "terminal/IAddMacroButton.h"
#include "terminal/IArvelleWorkStation.h"
#include "terminal/IMacroButtons.h"
#include "terminal/IQclHost.h"
#include "terminal/IRecipeBuilder.h"
#include "terminal/ITerminalDspDownload.h"
#include "terminal/ITerminalOptionsDialog.h"
#include "terminal/IVexaWorkStation.h"
#include "terminal/IZephrelWorkStation.h"

#include <functional>
#include <memory>

struct clsTerminalNeighbours {
  std::function<std::unique_ptr<IVexaWorkStation>()> CreateVexaWorkStation;
  std::function<std::unique_ptr<IArvelleWorkStation>()> CreateArvelleWorkStation;
  std::function<std::unique_ptr<IZephrelWorkStation>()> CreateZephrelWorkStation;
  std::function<std::unique_ptr<ITerminalOptionsDialog>()> CreateTerminalOptions;
  std::function<std::unique_ptr<IRecipeBuilder>()> CreateRecipeBuilder;
  std::function<std::unique_ptr<IAddMacroButton>()> CreateAddMacroButton;
  std::function<std::unique_ptr<IQclHost>()> CreateQclHost;
  std::function<std::shared_ptr<IMacroButtons>()> CreateMacroButtons;
  // One per run of the DSP download over the terminal port.
  std::function<std::unique_ptr<ITerminalDspDownload>()> CreateDspDownload;
};
