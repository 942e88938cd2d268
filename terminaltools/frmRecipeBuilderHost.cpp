/*
 * Puts the builder window behind the terminal's IRecipeBuilder interface. The host makes the
 * window at construction and owns it until its own destruction. Setters, file opening and halt go
 * straight to the window, run and stop go through its buttons, and five of its signals come back
 * as the interface's own.
 */
#include "terminaltools/frmRecipeBuilderHost.h"

#include <QPushButton>

frmRecipeBuilderHost::frmRecipeBuilderHost() : m_window(std::make_unique<frmRecipeBuilder>()) {
  frmRecipeBuilder* w = m_window.get();
  // RecipeStarting, RecipeStopped and RecipeLooped are not relayed; a listener that needs them
  // must connect to the window from Builder().
  connect(w, &frmRecipeBuilder::Activated, this, &IRecipeBuilder::Activated);
  connect(w, &frmRecipeBuilder::RecipeButtonsUpdated, this, &IRecipeBuilder::RecipeButtonsUpdated);
  connect(w, &frmRecipeBuilder::RecipeStatusUpdated, this, &IRecipeBuilder::RecipeStatusUpdated);
  connect(w, &frmRecipeBuilder::MacroButtonAdded, this, &IRecipeBuilder::MacroButtonAdded);
  connect(w, &frmRecipeBuilder::MacroButtonReplaced, this, &IRecipeBuilder::MacroButtonReplaced);
}

frmRecipeBuilderHost::~frmRecipeBuilderHost() = default;

// Ends the window's work but keeps the object, so later calls and the pointers given out by
// Window() stay valid until the host is destroyed.
void frmRecipeBuilderHost::Unload() {
  if (m_window) m_window->Unload();
}

void frmRecipeBuilderHost::setMacroButtonsObj(std::shared_ptr<IMacroButtons> objMacroButtons) {
  m_window->setMacroButtonsObj(std::move(objMacroButtons));
}
void frmRecipeBuilderHost::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_window->setErrorLogObj(std::move(objNewErrorLog));
}
void frmRecipeBuilderHost::setIOChannelObj(IIOChannel* objNewIOChannel) { m_window->setIOChannelObj(objNewIOChannel); }
bool frmRecipeBuilderHost::Halt() const { return m_window->Halt(); }
void frmRecipeBuilderHost::setHalt(bool boolHalt) { m_window->setHalt(boolHalt); }
bool frmRecipeBuilderHost::RecipeOpen(const QString& strFileName, bool boolQuiet, bool boolAskAppend) {
  return m_window->RecipeOpen(strFileName, boolQuiet, boolAskAppend);
}
// Pressed exactly as a click does: a disabled button does nothing.
void frmRecipeBuilderHost::cmdRun_Click() { m_window->cmdRecipeRun->click(); }
void frmRecipeBuilderHost::cmdStop_Click() { m_window->cmdRecipeStop->click(); }
void frmRecipeBuilderHost::setCaption(const QString& strCaption) { m_window->setWindowTitle(strCaption); }
// isEnabled is also false while the whole window is disabled, not just the button.
bool frmRecipeBuilderHost::RecipeOpenEnabled() const { return m_window->cmdRecipeOpen->isEnabled(); }
bool frmRecipeBuilderHost::RecipeRunEnabled() const { return m_window->cmdRecipeRun->isEnabled(); }
bool frmRecipeBuilderHost::RecipeStopEnabled() const { return m_window->cmdRecipeStop->isEnabled(); }
