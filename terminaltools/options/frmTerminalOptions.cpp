/*
 * Ties the dialog interface to its two parts: plain calls pass straight on to the options window,
 * while the model's Applied and the window's ResetTimerTick come back out as the interface's own
 * signals. Tabs are chosen by position, 0 to 2. The three setters first put the value in its
 * control and then run ValidateAndSaveOptions; without that second call the new value would stay
 * in the control.
 */
#include "terminaltools/options/frmTerminalOptions.h"

#include "terminaltools/options/clsTerminalOptionsWindow.h"

frmTerminalOptions::frmTerminalOptions() : m_window(std::make_unique<clsTerminalOptionsWindow>(&m_model)) {
  // The window disables its Apply button on the model's signal first; the
  // terminal then hears Apply.
  connect(&m_model, &clsTerminalOptions::Applied, this, &ITerminalOptionsDialog::Apply);
  connect(m_window.get(), &clsTerminalOptionsWindow::ResetTimerTick, this, &ITerminalOptionsDialog::ResetTimerTick);
}

// Defined here because the unique_ptr can delete clsTerminalOptionsWindow only where its full type
// is known.
frmTerminalOptions::~frmTerminalOptions() = default;

QWidget* frmTerminalOptions::Window() { return m_window.get(); }

void frmTerminalOptions::Load() { m_window->Load(); }

void frmTerminalOptions::Unload() {
  if (m_window) m_window->Unload();
}

void frmTerminalOptions::ShowModal() { m_window->exec(); }

void frmTerminalOptions::SelectDataDisplayTab() { m_window->SelectTab(0); }
void frmTerminalOptions::SelectDataTransmissionTab() { m_window->SelectTab(1); }
void frmTerminalOptions::SelectColorsAndSizesTab() { m_window->SelectTab(2); }

void frmTerminalOptions::setTerminalCharacterPrintMode(qint32 cpmPrintMode) {
  m_window->SelectTerminalMode(cpmPrintMode);
  m_window->ValidateAndSaveOptions();
}

void frmTerminalOptions::setHistoryCharacterPrintMode(qint32 cpmPrintMode) {
  m_window->SelectHistoryMode(cpmPrintMode);
  m_window->ValidateAndSaveOptions();
}

void frmTerminalOptions::setTerminalFontSize(qint32 intFontSize) {
  m_window->SetFontSizeText(QString::number(intFontSize));
  m_window->ValidateAndSaveOptions();
}
