#pragma once
// The terminal window's View menu: showing, hiding and resetting the
// history pane, clearing the panes, the terminal and history print modes
// with their cycle commands, colours and font sizes. The menu only raises
// what was chosen; the window carries it out (the print modes and the font
// size go to the options dialog, which applies them and then calls
// ApplyOptions to put the check marks right).
#include <QList>
#include <QObject>

class QAction;
class QMenu;

class clsTerminalViewMenu : public QObject {
  Q_OBJECT
 public:
  // Fills menu (the window's "&View" menu).
  explicit clsTerminalViewMenu(QMenu* mnuView, QObject* parent = nullptr);

  QAction* mnuViewShowHistory = nullptr;
  QAction* mnuViewHideHistory = nullptr;
  QAction* mnuViewResetHistorySize = nullptr;
  QAction* mnuViewClearTerminal = nullptr;
  QAction* mnuViewClearHistory = nullptr;
  QAction* mnuViewClearTerminalAndHistory = nullptr;
  QList<QAction*> mnuViewTermCharPrintModeMode;  // 0 .. 2
  QAction* mnuViewTermCharPrintModeCycle = nullptr;
  QList<QAction*> mnuViewHistCharPrintModeMode;
  QAction* mnuViewHistCharPrintModeCycle = nullptr;
  QAction* mnuViewColors = nullptr;
  QList<QAction*> mnuViewFontSizeSize;  // in the order of the sizes

  // What the options' Apply handler does to this menu: one check mark per
  // print-mode submenu and on the font size; the Hexadecimal, Decimal and
  // Cycle items usable only while the print modes are enabled.
  void ApplyOptions(bool boolPrintModesEnabled, int lngTerminalMode, int lngHistoryMode, int lngFontSize);
  // Show History usable while the history is hidden, Hide History while it
  // is shown.
  void SetHistoryShown(bool boolShown);

  // The cycle commands: 0 when the Decimal ASCII item is checked, else the
  // checked mode + 1.
  int NextTerminalPrintMode() const;
  int NextHistoryPrintMode() const;

 signals:
  void ShowHistory();
  void HideHistory();
  void ResetHistorySize();
  void ClearTerminal();
  void ClearHistory();
  void ClearTerminalAndHistory();
  void TerminalPrintModeChosen(int lngMode);
  void HistoryPrintModeChosen(int lngMode);
  void Colors();
  void FontSizeChosen(int lngSize);

 private:
  static int CheckedIndex(const QList<QAction*>& items);
  static int NextMode(const QList<QAction*>& items);
};
