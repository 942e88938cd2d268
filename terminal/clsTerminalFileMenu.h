#pragma once
// The terminal window's File and Edit menu items other than Exit: terminal
// logging, Open Recipe, the three saves, the two prints, Send Text File,
// Convert Hex to Bin, and Copy, Paste and Select All. The items carry the
// names the window's other parts find them by (toolbar buttons follow
// "mnuFileStartLogging" and the like); their commands run on the send and
// file command objects with the window's screen engine and panes.
#include "common/modMain.h"
#include "common/modSteps.h"
#include "io/IIOChannel.h"
#include "terminal/ITerminalFileMenuHost.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPlainTextEdit;
class frmWaitCancelProgress;
class clsTerminalFileCommands;
class clsTextSendCommands;

class clsTerminalFileMenu : public QObject {
  Q_OBJECT
 public:
  // Adds the File items in front of mnuFileExit and fills the Edit menu.
  clsTerminalFileMenu(ITerminalFileMenuHost* frm, QMenu* mnuFile, QAction* mnuFileExit, QMenu* mnuEdit);
  ~clsTerminalFileMenu() override;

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
  QString TerminalText() const;
  // Forces the history refresh and gives the history as it now shows.
  QString RefreshedHistoryText() const;
  // The history pane's selection, line ends as the engine rendered them.
  QString SelectedHistoryText() const;
  QPlainTextEdit* HistoryBox() const;

  ITerminalFileMenuHost* m_frm;  // the terminal window, as far as the items use it
  clsTextSendCommands* m_send = nullptr;
  clsTerminalFileCommands* m_files = nullptr;
  class TransmitOptions;
  TransmitOptions* m_transmit = nullptr;
  QPointer<IIOChannel> m_channel;
  // The logging, recipe, save and send file dialogs share one state.
  modMain::DialogState cdlFiles;
};
