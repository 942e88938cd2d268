#pragma once
// The right-click menus of the history pane (mnuPopupHistory) and of the
// terminal pane (mnuPopupTerminal). Each item only names a command of the
// window, which carries it out.
#include <QObject>

class QAction;
class QMenu;
class QWidget;

class clsTerminalPopupMenus : public QObject {
  Q_OBJECT
 public:
  explicit clsTerminalPopupMenus(QWidget* frm);
  ~clsTerminalPopupMenus() override;

  QMenu* mnuPopupHistory = nullptr;
  QMenu* mnuPopupTerminal = nullptr;

 signals:
  void HistoryCopy();       // focus the history pane, then Edit > Copy
  void HistorySelectAll();  // Edit > Select All
  void TerminalPaste();     // focus the terminal pane, then Edit > Paste
  void ClearTerminal();
  void ClearHistory();
  void ClearTerminalAndHistory();
  void PortSettings();  // Terminal Port > Port Settings...
  void Options();       // Tools > Options...
};
