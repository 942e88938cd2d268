/*
 * Creates the recipe builder's placeholder window and passes its activation on as this object's
 * signal; the destructor sits here, where the window type is complete.
 */
#include "terminal/standins/clsRecipeBuilderStandIn.h"

#include "terminal/standins/clsStandInWindow.h"

clsRecipeBuilderStandIn::clsRecipeBuilderStandIn()
    : m_window(std::make_unique<clsStandInWindow>(QStringLiteral("Terminal Recipe Builder"))) {
  connect(m_window.get(), &clsStandInWindow::Activated, this, &IRecipeBuilder::Activated);
}

clsRecipeBuilderStandIn::~clsRecipeBuilderStandIn() = default;

QWidget* clsRecipeBuilderStandIn::Window() { return m_window.get(); }
