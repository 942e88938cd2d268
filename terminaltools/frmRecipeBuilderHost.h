#pragma once
// The terminal's recipe builder: the builder window behind the terminal's
// interface. Load and Unload bracket the window's life; the owner only
// hides the window in between.
#include "terminal/IRecipeBuilder.h"
#include "terminaltools/frmRecipeBuilder.h"

#include <memory>

class frmRecipeBuilderHost : public IRecipeBuilder {
  Q_OBJECT
 public:
  frmRecipeBuilderHost();
  ~frmRecipeBuilderHost() override;

  frmRecipeBuilder* Builder() const { return m_window.get(); }

  QWidget* Window() override { return m_window.get(); }
  void Load() override {}
  void Unload() override;
  void setMacroButtonsObj(std::shared_ptr<IMacroButtons> objMacroButtons) override;
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  void setIOChannelObj(IIOChannel* objNewIOChannel) override;
  bool Halt() const override;
  void setHalt(bool boolHalt) override;
  bool RecipeOpen(const QString& strFileName, bool boolQuiet, bool boolAskAppend) override;
  void cmdRun_Click() override;
  void cmdStop_Click() override;
  void setCaption(const QString& strCaption) override;
  bool RecipeOpenEnabled() const override;
  bool RecipeRunEnabled() const override;
  bool RecipeStopEnabled() const override;

 private:
  std::unique_ptr<frmRecipeBuilder> m_window;
};
