#pragma once
// What the terminal window needs of the add-macro-button dialog.
#include "terminal/IStationWindow.h"

#include <memory>

class IMacroButtons;

class IAddMacroButton : public IStationWindow {
  Q_OBJECT
 public:
  using IStationWindow::IStationWindow;
  ~IAddMacroButton() override = default;

  virtual void setMacroButtonsObj(std::shared_ptr<IMacroButtons> objMacroButtons) = 0;

 signals:
  // A button was added to the list; the terminal shows the next one.
  void ButtonAdded();
};
