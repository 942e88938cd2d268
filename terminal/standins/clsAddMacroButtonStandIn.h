/*
 * Owns one window and keeps the macro list and log it is handed, while loading and unloading do
 * nothing.
 */
#pragma once
// Stands in for the add-macro-button dialog until it is built.
#include "terminal/IAddMacroButton.h"

#include <memory>

class clsStandInWindow;

class clsAddMacroButtonStandIn : public IAddMacroButton {
  Q_OBJECT
 public:
  clsAddMacroButtonStandIn();
  ~clsAddMacroButtonStandIn() override;

  // The pointer is borrowed: it is valid only while this object lives.
  QWidget* Window() override;
  void Load() override {}
  void Unload() override {}
  void setMacroButtonsObj(std::shared_ptr<IMacroButtons> obj) override { m_macros = std::move(obj); }
  void setErrorLogObj(ErrorLogPtr obj) override { m_log = std::move(obj); }

 private:
  std::unique_ptr<clsStandInWindow> m_window;
  std::shared_ptr<IMacroButtons> m_macros;
  ErrorLogPtr m_log;
};
