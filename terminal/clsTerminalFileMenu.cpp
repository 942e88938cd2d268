/*
 * Turns menu and toolbar clicks into calls on two helper objects: one for files, made in the
 * constructor, and one for sending, made by the first Load. The window takes the rows, builds its
 * command surface from them and passes that to setCommands, which belongs before Load so that the
 * logging items get their first state. Texts are read from the screen engine or the history pane
 * when a command runs, not stored here. Changes of the logging state come back by signal to
 * UpdateLoggingControls. Both helpers and Open Recipe work on the one cdlFiles state.
 */
#include "terminal/clsTerminalFileMenu.h"

#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "terminal/ITransmitOptions.h"
#include "terminal/clsHistoryPane.h"
#include "terminal/clsPanelStatusBar.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalFileCommands.h"
#include "terminal/clsTextSendCommands.h"
#include "terminal/clsTransmitOptionValues.h"
#include "terminal/IRecipeBuilder.h"
#include "terminal/ITerminalOptionsDialog.h"
#include "terminal/modTerminalSelection.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <exception>

// Dereferenced unchecked, so the host must have its log before any Step runs and must keep it
// alive while the reference is in use.
clsErrorLog& clsTerminalFileMenu::StepLog() { return *m_frm->ErrorLogObj(); }

// The transmit options as the options dialog holds them at each read; the
// stored defaults while there is none.
class clsTerminalFileMenu::TransmitOptions : public ITransmitOptions {
 public:
  explicit TransmitOptions(ITerminalFileMenuHost* frm) : m_frm(frm) {}
  qint32 TransmitDelayBytes() const override {
    return Options() ? Options()->TransmitDelayBytes() : m_defaults.TransmitDelayBytes();
  }
  qint32 TransmitDelayMsec() const override {
    return Options() ? Options()->TransmitDelayMsec() : m_defaults.TransmitDelayMsec();
  }
  bool SendLineFeeds() const override { return Options() ? Options()->SendLineFeeds() : m_defaults.SendLineFeeds(); }

 private:
  // Asked of the host at every read instead of being stored, so an options dialog created after
  // this object is still found.
  ITerminalOptionsDialog* Options() const { return m_frm->Options(); }
  ITerminalFileMenuHost* m_frm;
  clsTransmitOptionValues m_defaults;
};

// The terminal window is the QObject parent and deletes this object; m_files is in turn a child of
// this one. The transmit options are no QObject and need the delete in the destructor.
clsTerminalFileMenu::clsTerminalFileMenu(ITerminalFileMenuHost* frm)
    : QObject(frm->TerminalWindow()), m_frm(frm), m_transmit(new TransmitOptions(frm)) {
  m_files = new clsTerminalFileCommands(frm->TerminalWindow(), this);
  m_files->setFileDialogState(&cdlFiles);
  connect(m_files, &clsTerminalFileCommands::LoggingChanged, this, &clsTerminalFileMenu::UpdateLoggingControls);
}

clsCommandSurface::Item clsTerminalFileMenu::Entry(const QString& menu, const char* name, const char* caption,
                                                   const char* key, void (clsTerminalFileMenu::*f)()) {
  // A row may outlive this object on the surface. The QPointer is then null and the click does
  // nothing, where a captured this would dangle.
  const QPointer<clsTerminalFileMenu> self(this);
  return clsCommandSurface::Item::Entry(menu, QString::fromLatin1(name), QString::fromLatin1(caption),
                                        QString::fromLatin1(key), [self, f] {
                                          if (self) (self.data()->*f)();
                                        });
}

QList<clsCommandSurface::Item> clsTerminalFileMenu::FileRows(const std::function<int(const QString&)>& placeOf) {
  using I = clsCommandSurface::Item;
  const QString menu = QStringLiteral("mnuFile");
  const auto entry = [&](const char* name, const char* caption, const char* key, void (clsTerminalFileMenu::*f)()) {
    return Entry(menu, name, caption, key, f);
  };
  // One key does two jobs: it names the button and asks placeOf for its position, so the window's
  // order must know each key used below.
  const auto button = [&](I row, const char* key) {
    return row.OnToolbar(QString::fromLatin1(key), placeOf(QString::fromLatin1(key)));
  };
  // Separators get names as well, so each dash can be told from the others.
  const auto dash = [&](const char* name) {
    I row = I::Separator(menu);
    row.Name = QString::fromLatin1(name);
    return row;
  };
  using F = clsTerminalFileMenu;
  // The list order is the menu order, and the closing dash parts these rows from Exit. The letters
  // marked with & (S, L, E, T, H, I, R, P, F) are all different; a new caption needs one still
  // free.
  return {button(entry("mnuFileStartLogging", "&Start Terminal Logging...", "Ctrl+S", &F::mnuFileStartLogging_Click),
                 "terminalstartlogging"),
          button(entry("mnuFileStopLogging", "Stop Terminal &Logging", "Ctrl+L", &F::mnuFileStopLogging_Click),
                 "terminalstoplogging"),
          dash("mnuFileDash1"),
          button(entry("mnuFileOpenRecipe", "Open R&ecipe...", "Ctrl+E", &F::mnuFileOpenRecipe_Click), "recipeopen"),
          dash("mnuFileDash2"),
          entry("mnuFileSaveTerminalAs", "Save &Terminal As...", "", &F::mnuFileSaveTerminalAs_Click),
          entry("mnuFileSaveHistoryAs", "Save &History As...", "Ctrl+H", &F::mnuFileSaveHistoryAs_Click),
          entry("mnuFileSaveSelectedHistoryAs", "Save Selected H&istory As...", "",
                &F::mnuFileSaveSelectedHistoryAs_Click),
          dash("mnuFileDash3"),
          entry("mnuFilePrintTerminal", "P&rint Terminal...", "", &F::mnuFilePrintTerminal_Click),
          entry("mnuFilePrintHistory", "&Print History...", "Ctrl+P", &F::mnuFilePrintHistory_Click),
          dash("mnuFileDash4"),
          button(entry("mnuFileSendTextFile", "Send Text &File...", "Ctrl+F", &F::mnuFileSendTextFile_Click),
                 "sendtextfile"),
          dash("mnuFileDash5"),
          entry("mnuFileHexToBin", "Convert Hex to Bin...", "", &F::mnuFileHexToBin_Click),
          dash("mnuFileDash6")};
}

// The menu row comes first, ahead of the entries that refer to it. FileRows has no such row
// because the window makes the File menu itself.
QList<clsCommandSurface::Item> clsTerminalFileMenu::EditRows() {
  const QString menu = QStringLiteral("mnuEdit");
  using F = clsTerminalFileMenu;
  return {clsCommandSurface::Item::Menu(menu, QStringLiteral("&Edit")),
          Entry(menu, "mnuEditCopy", "&Copy", "Ctrl+C", &F::mnuEditCopy_Click),
          Entry(menu, "mnuEditPaste", "&Paste", "Ctrl+V", &F::mnuEditPaste_Click),
          Entry(menu, "mnuEditSelectAll", "Select &All", "Ctrl+A", &F::mnuEditSelectAll_Click)};
}

void clsTerminalFileMenu::setCommands(clsCommandSurface* objCommands) {
  // The surface must not be null and must already hold the Edit rows, as it is used at once below.
  // The QPointer covers the later time, when the surface may be destroyed first.
  m_commands = objCommands;
  // Copy and Select All wait for the history pane's focus, Paste for the
  // terminal pane's.
  for (const char* name : {"mnuEditCopy", "mnuEditPaste", "mnuEditSelectAll"})
    objCommands->setEnabled(QString::fromLatin1(name), false);
}

// The helpers are QObject children and are destroyed after this body and after the members. They
// still hold pointers to m_transmit and cdlFiles then, so their destructors must not use either.
clsTerminalFileMenu::~clsTerminalFileMenu() { delete m_transmit; }

void clsTerminalFileMenu::Load(frmWaitCancelProgress* objSendProgress) {
  // Built once. A later Load only renews the log, channel and engine below, and its
  // objSendProgress is ignored.
  if (!m_send) {
    m_send = new clsTextSendCommands(m_frm->TerminalWindow(), objSendProgress, this);
    m_send->setFileDialogState(&cdlFiles);
    m_send->setTransmitOptions(m_transmit);
    // The window's focusWidget is the child that last took the focus, so the answer holds even
    // while another window is active. The null test matters: without it, no focus and no pane
    // would compare equal and count as active.
    m_send->setTerminalPaneActiveFn([this] {
      QWidget* active = m_frm->TerminalWindow()->focusWidget();
      return active && active == m_frm->TerminalPane();
    });
  }
  m_send->setErrorLogObj(m_frm->ErrorLogObj());
  // Hands over a channel that was set before m_send existed.
  m_send->setIOChannelObj(m_channel);
  m_files->setErrorLogObj(m_frm->ErrorLogObj());
  m_files->setScreenEngine(m_frm->ScreenEngine());
  UpdateLoggingControls();
}

void clsTerminalFileMenu::setIOChannelObj(IIOChannel* objChannel) {
  // Kept even when there is no m_send yet, so the order of this call and Load does not matter.
  m_channel = objChannel;
  if (m_send) m_send->setIOChannelObj(objChannel);
}

void clsTerminalFileMenu::Unload() {
  // Ending the send and stopping the log are separate steps, so a failure in the first does not
  // leave the log file open.
  Step([&] {
    if (m_send) m_send->setUnloading(true);
  });
  Step([&] {
    // Skipped when nothing is logged, which spares the LoggingChanged signal and the update of
    // controls during the unload.
    if (m_files->Logging()) m_files->StopLogging();
  });
}

void clsTerminalFileMenu::UpdateLoggingControls() {
  const bool on = m_files->Logging();
  Step([&] {
    // Leaves only this step; the status panel below is still updated when there is no surface.
    if (!m_commands) return;
    m_commands->setEnabled(QStringLiteral("mnuFileStartLogging"), !on);
    m_commands->setEnabled(QStringLiteral("mnuFileStopLogging"), on);
  });
  // The bar is looked up at each change, and a window without one is passed over.
  Step([&] {
    // Panel 2 of the terminal status bar says the state.
    if (auto* bar = m_frm->TerminalWindow()->findChild<clsPanelStatusBar*>(QStringLiteral("sbrTerminalStatus")))
      bar->setPanelText(2, m_files->LoggingStatusText());
  });
}

// Gives empty text when there is no engine, so the save and print commands still run, with nothing
// in them.
QString clsTerminalFileMenu::TerminalText() const {
  const clsScreenEngine* e = m_frm->ScreenEngine();
  return e ? e->TerminalBuf().text : QString();
}

QString clsTerminalFileMenu::RefreshedHistoryText() const {
  clsScreenEngine* e = m_frm->ScreenEngine();
  if (!e) return QString();
  // Comes before the buffer is fetched, so the text includes what the history had not yet taken
  // in.
  e->RefreshHistory(true);
  // Without an options dialog mode 0 is used. The mode picks which of the engine's history buffers
  // is read, so the text matches the chosen character display.
  const qint32 mode = m_frm->Options() ? m_frm->Options()->HistoryCharacterPrintMode() : 0;
  const TerminalBuffer* b = e->HistoryBuffer(mode);
  return b ? b->text : QString();
}

QPlainTextEdit* clsTerminalFileMenu::HistoryBox() const { return m_frm->HistoryPane(); }

QString clsTerminalFileMenu::SelectedHistoryText() const {
  QPlainTextEdit* box = HistoryBox();
  if (!box) return QString();
  const QTextCursor c = box->textCursor();
  // A bare caret counts as no selection, which makes PrintHistory offer none in its dialog.
  if (!c.hasSelection()) return QString();
  // The pane keeps the text it was given, and the selection's start and end are used to cut the
  // piece from that, not from the displayed lines. Start is never behind end, whichever way the
  // user dragged.
  if (auto* pane = qobject_cast<clsHistoryPane*>(box->parentWidget()))
    return modTerminalSelection::SourceText(pane->SourceText(), c.selectionStart(), c.selectionEnd());
  // A box without its given text: its own line breaks become CR LF.
  QString s = c.selectedText();
  // Qt's selectedText marks a line break with U+2029. A selection of A, break, B has 3 characters
  // and becomes the 4 characters A, CR, LF, B.
  s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return s;
}

void clsTerminalFileMenu::mnuFileStartLogging_Click() { m_files->StartLogging(); }
void clsTerminalFileMenu::mnuFileStopLogging_Click() { m_files->StopLogging(); }

void clsTerminalFileMenu::mnuFileOpenRecipe_Click() {
  // Uses the shared state, so the recipe's name replaces the one left by the last log, save or
  // send dialog.
  const auto chosen = modMain::ShowOpenDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Open Recipe")),
                                              QStringLiteral("Recipe Files (*.tsr)|*.tsr|All Files (*.*)|*.*"), this);
  if (chosen == modMain::DialogResult::NoFileName)
    m_frm->ErrorLogObj()->LogError(QStringLiteral("frmTerminal: mnuFileOpenRecipe_Click - no file name was chosen"));
  if (chosen != modMain::DialogResult::Chosen) return;
  IRecipeBuilder* recipe = m_frm->RecipeBuilder();
  // Without a recipe builder the chosen file is dropped with no message.
  if (!recipe) return;
  // Shown as its own menu command shows it, then the file opened in it.
  if (QAction* show = m_frm->Action(QStringLiteral("mnuToolsRecipeBuilder")))
    show->trigger();
  else if (recipe->Window())
    recipe->Window()->show();
  // Runs after the builder was shown, so the recipe opens in a visible window.
  recipe->RecipeOpen(cdlFiles.FileName, false, true);
}

// The terminal's text is read here, before the dialog, and so is fixed at the moment of the click.
void clsTerminalFileMenu::mnuFileSaveTerminalAs_Click() { m_files->SaveTerminalAs(TerminalText()); }
void clsTerminalFileMenu::mnuFileSaveHistoryAs_Click() {
  // Passed as a function, because the refresh should wait until a file name is chosen.
  m_files->SaveHistoryAs([this] { return RefreshedHistoryText(); });
}
void clsTerminalFileMenu::mnuFileSaveSelectedHistoryAs_Click() { m_files->SaveSelectedHistoryAs(SelectedHistoryText()); }
void clsTerminalFileMenu::mnuFilePrintTerminal_Click() { m_files->PrintTerminal(TerminalText()); }
void clsTerminalFileMenu::mnuFilePrintHistory_Click() {
  // The selection is read before PrintHistory calls the function, as the refresh could disturb it.
  m_files->PrintHistory(SelectedHistoryText(), [this] { return RefreshedHistoryText(); });
}
void clsTerminalFileMenu::mnuFileSendTextFile_Click() {
  // Before Load there is no send object and the click does nothing.
  if (m_send) m_send->mnuFileSendTextFile_Click();
}
void clsTerminalFileMenu::mnuFileHexToBin_Click() { m_files->HexToBin(); }

void clsTerminalFileMenu::mnuEditCopy_Click() {
  // Works on whichever control is active, so it needs neither the engine nor Load.
  Step([] { modMain::CopyActiveControl(); });
}

void clsTerminalFileMenu::mnuEditPaste_Click() {
  // Paste belongs to the send commands and not to a text box, so it too has no effect before Load.
  if (m_send) m_send->mnuEditPaste_Click();
}

void clsTerminalFileMenu::mnuEditSelectAll_Click() {
  // Selects in the history box whatever has the focus; without a box nothing happens.
  Step([&] {
    if (QPlainTextEdit* box = HistoryBox()) modMain::SelectAllInTextBox(m_frm->TerminalWindow(), box);
  });
}
