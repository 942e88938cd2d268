#pragma once
// The terminal window's File and Edit menu items other than Exit: terminal
// logging, Open Recipe, the three saves, the two prints, Send Text File,
// Convert Hex to Bin, and Copy, Paste and Select All. The items are rows of
// the window's command surface, with the names the window's other parts
// find them by ("mnuFileStartLogging" and the like); the logging items,
// Send Text File and Open Recipe stand on the toolbar too. Their commands
// run on the send and file command objects with the window's screen engine
// and panes.
#include "commands/clsCommandSurface.h"
#include "common/modMain.h"
#include "common/modSteps.h"
#include "io/IIOChannel.h"
#include "terminal/ITerminalFileMenuHost.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QPlainTextEdit;
class frmWaitCancelProgress;
class clsTerminalFileCommands;
class clsTextSendCommands;

class clsTerminalFileMenu : public QObject {
  Q_OBJECT
 public:
  explicit clsTerminalFileMenu(ITerminalFileMenuHost* frm);
  ~clsTerminalFileMenu() override;

  // The File menu's rows in front of Exit (the menu itself is the
  // window's): mnuFileStartLogging, mnuFileStopLogging, mnuFileDash1,
  // mnuFileOpenRecipe, mnuFileDash2, mnuFileSaveTerminalAs,
  // mnuFileSaveHistoryAs, mnuFileSaveSelectedHistoryAs, mnuFileDash3,
  // mnuFilePrintTerminal, mnuFilePrintHistory, mnuFileDash4,
  // mnuFileSendTextFile, mnuFileDash5, mnuFileHexToBin and mnuFileDash6.
  // The buttons "terminalstartlogging", "terminalstoplogging",
  // "sendtextfile" and "recipeopen" are their items' own, at the places
  // `placeOf` gives their keys.
  QList<clsCommandSurface::Item> FileRows(const std::function<int(const QString&)>& placeOf);
  // "&Edit" (mnuEdit) with mnuEditCopy, mnuEditPaste and mnuEditSelectAll.
  QList<clsCommandSurface::Item> EditRows();
  // The surface built from the rows: the Edit items start greyed, and the
  // logging items' greying goes there (their buttons with them).
  void setCommands(clsCommandSurface* objCommands);

  // Once the window's debug log, engine, options and progress window exist
  // (nullptr: a progress window of the send commands' own).
  void Load(frmWaitCancelProgress* objSendProgress);
  // The terminal channel, on every change.
  void setIOChannelObj(IIOChannel* objChannel);
  // The window unloads: a running send ends at once, logging stops.
  void Unload();

  // nullptr until Load.
  clsTextSendCommands* SendCommands() const { return m_send; }
  clsTerminalFileCommands* FileCommands() const { return m_files; }
  // The file dialog state the items share (the DSP download's Open box too).
  modMain::DialogState& FileDialogState() { return cdlFiles; }

  // Menu items, toolbar buttons and status panel 2 show the logging state.
  void UpdateLoggingControls();

 public slots:
  void mnuFileStartLogging_Click();
  void mnuFileStopLogging_Click();
  void mnuFileOpenRecipe_Click();
  void mnuFileSaveTerminalAs_Click();
  void mnuFileSaveHistoryAs_Click();
  void mnuFileSaveSelectedHistoryAs_Click();
  void mnuFilePrintTerminal_Click();
  void mnuFilePrintHistory_Click();
  void mnuFileSendTextFile_Click();
  void mnuFileHexToBin_Click();
  void mnuEditCopy_Click();
  void mnuEditPaste_Click();
  void mnuEditSelectAll_Click();

 private:
  // One step of a command or of the unload, run on its own: one that fails
  // is skipped with a line in the debug log naming it, and the next runs.
  template <typename F>
  void Step(F&& f, const std::source_location& where = std::source_location::current()) {
    modSteps::Run(StepLog(), QStringLiteral("frmTerminal"), std::forward<F>(f), where);
  }
  clsErrorLog& StepLog();
  // An item of `menu` that runs `f` while this object lives.
  clsCommandSurface::Item Entry(const QString& menu, const char* name, const char* caption, const char* key,
                                void (clsTerminalFileMenu::*f)());
  QString TerminalText() const;
  // Forces the history refresh and gives the history as it now shows.
  QString RefreshedHistoryText() const;
  // The history pane's selection, line ends as the engine rendered them.
  QString SelectedHistoryText() const;
  QPlainTextEdit* HistoryBox() const;

  ITerminalFileMenuHost* m_frm;  // the terminal window, as far as the items use it
  QPointer<clsCommandSurface> m_commands;
  clsTextSendCommands* m_send = nullptr;
  clsTerminalFileCommands* m_files = nullptr;
  class TransmitOptions;
  TransmitOptions* m_transmit = nullptr;
  QPointer<IIOChannel> m_channel;
  // The logging, recipe, save and send file dialogs share one state.
  modMain::DialogState cdlFiles;
};
