#pragma once
// What the terminal window needs of its recipe builder: the channel it
// sends recipe steps over, the Halt that lends the shared port to a work
// station while a recipe waits, its Run and Stop buttons, the enabled
// states its menus copy, and the macro buttons it adds and replaces.
#include "terminal/IStationWindow.h"

#include <QString>
#include <memory>

class IIOChannel;
class IMacroButtons;

class IRecipeBuilder : public IStationWindow {
  Q_OBJECT
 public:
  using IStationWindow::IStationWindow;
  ~IRecipeBuilder() override = default;

  virtual void setMacroButtonsObj(std::shared_ptr<IMacroButtons> objMacroButtons) = 0;
  virtual void setIOChannelObj(IIOChannel* objNewIOChannel) = 0;
  virtual bool Halt() const = 0;
  virtual void setHalt(bool boolHalt) = 0;
  virtual bool RecipeOpen(const QString& strFileName, bool boolQuiet, bool boolAskAppend) = 0;
  virtual void cmdRun_Click() = 0;
  virtual void cmdStop_Click() = 0;
  virtual void setCaption(const QString& strCaption) = 0;
  // The enabled states of the Open, Run and Stop buttons, read on
  // RecipeButtonsUpdated.
  virtual bool RecipeOpenEnabled() const = 0;
  virtual bool RecipeRunEnabled() const = 0;
  virtual bool RecipeStopEnabled() const = 0;

 signals:
  void Activated();
  void RecipeButtonsUpdated();
  void RecipeStatusUpdated(const QString& strRecipeStatus);
  void MacroButtonAdded();
  void MacroButtonReplaced(qint32 lngIndex);
};
