#pragma once
// A recipe builder for the terminal window's tests: it keeps what the
// terminal hands it (the channel, the log, the Halt flag) and counts the
// presses of Run and Stop.
#include "io/IIOChannel.h"
#include "terminal/IRecipeBuilder.h"
#include "tests/fakes/clsFakeWindow.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class clsRecipeBuilderFake : public IRecipeBuilder {
 public:
  clsRecipeBuilderFake() : m_window(std::make_unique<clsFakeWindow>(QStringLiteral("Terminal Recipe Builder"))) {
    connect(m_window.get(), &clsFakeWindow::Activated, this, &IRecipeBuilder::Activated);
  }

  QWidget* Window() override { return m_window.get(); }
  void Load() override {}
  void Unload() override {}
  void setMacroButtonsObj(std::shared_ptr<IMacroButtons> obj) override { m_macros = std::move(obj); }
  void setErrorLogObj(ErrorLogPtr obj) override { m_log = std::move(obj); }
  void setIOChannelObj(IIOChannel* obj) override { m_channel = obj; }
  bool Halt() const override { return m_halt; }
  void setHalt(bool b) override { m_halt = b; }
  bool RecipeOpen(const QString& f, bool quiet, bool ask) override {
    calls << QStringLiteral("open %1 %2 %3").arg(f, quiet ? "quiet" : "loud", ask ? "ask" : "noask");
    return openResult;
  }
  void cmdRun_Click() override {
    ++runs;
    calls << QStringLiteral("run");
  }
  void cmdStop_Click() override {
    ++stops;
    calls << QStringLiteral("stop");
  }
  void setCaption(const QString& s) override { m_window->setWindowTitle(s); }
  bool RecipeOpenEnabled() const override { return openEnabled; }
  bool RecipeRunEnabled() const override { return runEnabled; }
  bool RecipeStopEnabled() const override { return stopEnabled; }

  IIOChannel* IOChannel() const { return m_channel; }
  ErrorLogPtr Log() const { return m_log; }
  int runs = 0;
  int stops = 0;
  // What RecipeOpen answers, the enabled states it reports, and every
  // open, run and stop in order.
  bool openResult = false;
  bool openEnabled = true;
  bool runEnabled = true;
  bool stopEnabled = false;
  QStringList calls;

 private:
  std::unique_ptr<clsFakeWindow> m_window;
  std::shared_ptr<IMacroButtons> m_macros;
  ErrorLogPtr m_log;
  QPointer<IIOChannel> m_channel;
  bool m_halt = false;
};
