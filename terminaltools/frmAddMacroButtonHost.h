/*
 * Forwards the interface's calls to one window that lives as long as the host.
 */
#pragma once
// The terminal's add-macro-button dialog: the dialog window behind the
// terminal's interface.
#include "terminal/IAddMacroButton.h"
#include "terminaltools/frmAddMacroButton.h"

#include <memory>

class frmAddMacroButtonHost : public IAddMacroButton {
  Q_OBJECT
 public:
  frmAddMacroButtonHost();
  ~frmAddMacroButtonHost() override;

  // Borrowed pointer: the host keeps ownership, so the caller must not delete it.
  frmAddMacroButton* Dialog() const { return m_window.get(); }

  QWidget* Window() override { return m_window.get(); }
  void Load() override { m_window->Form_Load(); }
  // Closes the window and drops its list and log; the window object itself stays until the host is
  // destroyed.
  void Unload() override { m_window->Unload(); }
  void setMacroButtonsObj(std::shared_ptr<IMacroButtons> objMacroButtons) override {
    m_window->setMacroButtonsObj(std::move(objMacroButtons));
  }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_window->setErrorLogObj(std::move(objNewErrorLog)); }

 private:
  std::unique_ptr<frmAddMacroButton> m_window;
};
