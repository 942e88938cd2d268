/*
 * Keeps the objects it is handed and answers requests with fixed values, so running, stopping and
 * captioning have no effect. The halt flag is only stored and changes through setHalt alone. The
 * window is owned here, the channel is not.
 */
#pragma once
// Stands in for the terminal's recipe builder until it is built: it keeps
// the channel and the Halt flag the terminal hands it.
#include "terminal/IRecipeBuilder.h"

#include "io/IIOChannel.h"

#include <QPointer>
#include <memory>

class clsStandInWindow;

class clsRecipeBuilderStandIn : public IRecipeBuilder {
  Q_OBJECT
 public:
  clsRecipeBuilderStandIn();
  ~clsRecipeBuilderStandIn() override;

  QWidget* Window() override;
  void Load() override {}
  void Unload() override {}
  void setMacroButtonsObj(std::shared_ptr<IMacroButtons> obj) override { m_macros = std::move(obj); }
  void setErrorLogObj(ErrorLogPtr obj) override { m_log = std::move(obj); }
  void setIOChannelObj(IIOChannel* obj) override { m_channel = obj; }
  bool Halt() const override { return m_halt; }
  void setHalt(bool b) override { m_halt = b; }
  // Reports failure whatever the arguments, so a caller must be ready for no recipe being opened.
  bool RecipeOpen(const QString&, bool, bool) override { return false; }
  void cmdRun_Click() override {}
  void cmdStop_Click() override {}
  void setCaption(const QString&) override {}
  bool RecipeOpenEnabled() const override { return true; }
  bool RecipeRunEnabled() const override { return true; }
  bool RecipeStopEnabled() const override { return false; }

  IIOChannel* IOChannel() const { return m_channel; }
  ErrorLogPtr Log() const { return m_log; }

 private:
  std::unique_ptr<clsStandInWindow> m_window;
  std::shared_ptr<IMacroButtons> m_macros;
  ErrorLogPtr m_log;
  // QPointer turns null when the channel is destroyed elsewhere, so IOChannel() then returns null
  // instead of a dangling pointer.
  QPointer<IIOChannel> m_channel;
  bool m_halt = false;
};
