#pragma once
// An add-macro-button dialog for the terminal window's tests: a plain
// window that keeps what the terminal hands it.
#include "terminal/IAddMacroButton.h"
#include "tests/fakes/clsFakeWindow.h"

#include <memory>

class clsAddMacroButtonFake : public IAddMacroButton {
 public:
  clsAddMacroButtonFake() : m_window(std::make_unique<clsFakeWindow>(QStringLiteral("Add Macro Button"))) {}

  QWidget* Window() override { return m_window.get(); }
  void Load() override {}
  void Unload() override {}
  void setMacroButtonsObj(std::shared_ptr<IMacroButtons> obj) override { m_macros = std::move(obj); }
  void setErrorLogObj(ErrorLogPtr obj) override { m_log = std::move(obj); }

 private:
  std::unique_ptr<clsFakeWindow> m_window;
  std::shared_ptr<IMacroButtons> m_macros;
  ErrorLogPtr m_log;
};
