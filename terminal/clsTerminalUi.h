#pragma once
// The terminal window's panes, bars and view commands, built into the
// window and wired to it: the toolbar, the history caption bar, close
// button and pane, the terminal pane with its keyboard, the two status
// bars, the View menu, the port menus and the panes' pop-up menus. The
// View menu, the port menus and the toolbar are rows of the window's
// command surface. It keeps the caption, menus, buttons and panels in step
// with both ports whenever the window reports a port display, and lays the
// window out.
#include "commands/clsCommandSurface.h"
#include "common/modSteps.h"
#include "io/frmDualPortSettingsDialog.h"
#include "terminal/IMacroButtonPresser.h"
#include "terminal/ITerminalInputCommands.h"
#include "terminal/ITerminalUiHost.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QWidget;
class clsHistoryPane;
class clsPanelStatusBar;
class clsTerminalInput;
class clsTerminalLayouter;
class clsPortStatusMirror;
class clsTerminalPopupMenus;
class clsTerminalViewMenu;

class clsTerminalUi : public QObject, public ITerminalInputCommands, public IMacroButtonPresser {
  Q_OBJECT
 public:
  // Builds the window's client area; the macro bar is the window's. The
  // window connects its port-display, port-settings, receive-buffer and
  // VEXA-status events to the members of the same names below.
  explicit clsTerminalUi(ITerminalUiHost* frm);
  ~clsTerminalUi() override;

  QWidget* Client() const { return m_client; }
  QPlainTextEdit* TerminalPane() const { return txtTerminal; }
  clsHistoryPane* HistoryPane() const { return txtHistory; }
  QLabel* HistoryLabel() const { return lblHistory; }
  QToolButton* HistoryCloseButton() const { return cmdHistoryClose; }
  // The command surface's toolbar, in the client area (after BuildMenus).
  QToolBar* Toolbar() const { return m_commands ? m_commands->ToolBar() : nullptr; }
  clsPanelStatusBar* TerminalStatusBar() const { return sbrTerminalStatus; }
  clsPanelStatusBar* VexaStatusBar() const { return sbrVexaStatus; }
  clsTerminalViewMenu* ViewMenu() const { return m_view; }
  // The menu bar's rows (after BuildMenus).
  clsCommandSurface* Commands() const { return m_commands; }
  clsTerminalPopupMenus* PopupMenus() const { return m_popups; }
  clsTerminalInput* Input() const { return m_input; }
  clsTerminalLayouter* Layouter() const { return m_layouter; }

  // The macro bar (buttons and labels side by side), placed by the layout.
  void setMacroBar(QWidget* fraMacro);
  // The rows of a port menu (p = 0 "Te&rminal Port" with Clear Receive
  // Buffer, 1 "&VEXA Port"): a choice is carried out on the two-port model,
  // then the port's display is refreshed, so a choice that changed nothing
  // leaves no wrong tick behind.
  QList<clsCommandSurface::Item> PortRows(int p);
  // The View menu's rows ("&View" and all it holds).
  QList<clsCommandSurface::Item> ViewRows();
  // The toolbar's separators; every button is its menu entry's own, at
  // ToolbarPlace of its key.
  QList<clsCommandSurface::Item> ToolbarRows();
  // The toolbar's place (1-based, separators counted) of a button's key:
  // the work stations, the terminal port's and the VEXA port's Open, Close
  // and Settings, Clear Receive Buffer and Options, logging, Send Text
  // File, the history, Add Macro Button and the recipe buttons, groups
  // parted by separators. 0 for a key not on the toolbar.
  static int ToolbarPlace(const QString& strKey);
  // Takes the surface built from the rows (after the window built them):
  // the toolbar goes into the client area.
  void BuildMenus(clsCommandSurface* objCommands);

  // ---- What the window's handlers call ----
  void Layout();
  void SetHistoryVisible(bool boolShow);
  void UpdateHistoryLabel();
  // The options were applied: View menu marks, fonts, line count, caption.
  void OptionsApplied();
  // The window's load step has made its neighbours: the recipe status
  // reaches panel 3, and the toolbar's logging and recipe buttons follow
  // their menu items.
  void Loaded();
  // The port displays (p = 0 terminal, 1 VEXA), less what the window does
  // itself (the work stations' port status).
  void PortDisplay(int p);
  void UpdateReceiveBufferPanel(qint32 lngPendingLength);
  // The VEXA work station's connection status, in the VEXA status bar.
  void ShowVexaConnectionStatus(const QString& strConnectionStatus);
  void UpdatePasteMenu();
  // Port Settings: the Port Settings window, modal, on the tab the model
  // shows (made at its first use).
  void ShowPortSettings(int p);
  // Destroys that window; before the two-port model goes.
  void ReleasePortSettingsDialog();
  frmDualPortSettingsDialog* PortSettingsDialog() const { return m_portDialog; }
  // View commands.
  void ResetHistorySize();
  void ClearTerminal();
  void ClearHistory();
  void ClearTerminalAndHistory();
  void ClearReceiveBuffer();

  // ---- ITerminalInputCommands ----
  void OpenTerminalPort() override;
  void Paste() override;
  void OpenRecipe() override;
  void ShowRecipeBuilder() override;
  void ResetTimerTick() override;
  qint32 TerminalCaret() const override;
  void ShowTerminalPopup(const QPoint& globalPos) override;
  void TerminalFocusChanged(bool hasFocus) override;

  // ---- IMacroButtonPresser (the window's macro bar) ----
  int MacroButtonCount() const override;
  bool MacroButtonsEnabled() const override;
  void PressMacroButton(int index) override;

  // The macro labels' text colours (0x00BBGGRR) with the port open or closed.
  static constexpr uint32_t MacroLabelOpenColor = 0x00FFFFFF;
  static constexpr uint32_t MacroLabelClosedColor = 0x00BFD0D0;

 signals:
  // A layout pass ended (the window notes the history height).
  void LaidOut();

 private:
  // One step of a display or command, run on its own: one that fails is
  // skipped with a line in the debug log naming it, and the next runs.
  template <typename F>
  void Step(F&& f, const std::source_location& where = std::source_location::current()) {
    modSteps::Run(StepLog(), QStringLiteral("frmTerminal"), std::forward<F>(f), where);
  }
  clsErrorLog& StepLog();
  void PortRequest(int p, ChildWindowEvent event, int argument);
  void TriggerAction(const char* name);
  void FollowAction(const char* actionName, const QString& strKey);
  void UpdateMacroButtons(bool boolPortOpen);
  bool TerminalChannelOpen() const;
  bool VexaChannelOpen() const;
  double LineHeight() const;

  ITerminalUiHost* m_frm;  // the terminal window, as far as the parts use it
  QWidget* m_client = nullptr;
  QLabel* lblHistory = nullptr;
  QToolButton* cmdHistoryClose = nullptr;
  clsHistoryPane* txtHistory = nullptr;
  QPlainTextEdit* txtTerminal = nullptr;
  clsPanelStatusBar* sbrTerminalStatus = nullptr;
  clsPanelStatusBar* sbrVexaStatus = nullptr;
  QPointer<QWidget> fraMacro;
  QPointer<frmDualPortSettingsDialog> m_portDialog;
  clsTerminalViewMenu* m_view = nullptr;
  QPointer<clsCommandSurface> m_commands;
  std::unique_ptr<clsPortStatusMirror> m_portMenus;
  clsTerminalPopupMenus* m_popups = nullptr;
  clsTerminalInput* m_input = nullptr;
  clsTerminalLayouter* m_layouter = nullptr;
};
