#pragma once
// The terminal window's View menu: showing, hiding and resetting the
// history pane, clearing the panes, the terminal and history print modes
// with their cycle commands, colours and font sizes. The menu is rows of
// the window's command surface; choosing one only raises what was chosen
// and the window carries it out (the print modes and the font size go to
// the options dialog, which applies them and then calls ApplyOptions to
// put the check marks right).
#include "commands/clsCommandSurface.h"

#include <QList>
#include <QObject>
#include <QPointer>

class clsTerminalViewMenu : public QObject {
  Q_OBJECT
 public:
  explicit clsTerminalViewMenu(QObject* parent = nullptr);

  // "&View" (mnuView) and its rows: mnuViewShowHistory (the "showhistory"
  // button at showAt), mnuViewHideHistory ("hidehistory" at hideAt),
  // mnuViewResetHistorySize, mnuViewClearTerminal, mnuViewClearHistory,
  // mnuViewClearTerminalAndHistory, the submenus mnuViewTermCharPrintMode
  // and mnuViewHistCharPrintMode with mnuViewTermCharPrintModeMode(0..2)
  // and mnuViewHistCharPrintModeMode(0..2) (one object name per array)
  // and their Cycle entries, mnuViewColors, and mnuViewFontSize with
  // mnuViewFontSizeSize(0..) in the order of the sizes, tagged with the size.
  QList<clsCommandSurface::Item> Rows(int showAt = 0, int hideAt = 0);
  // The surface built from the rows; the marks and greying go there.
  void setCommands(clsCommandSurface* objCommands) { m_commands = objCommands; }

  // What the options' Apply handler does to this menu: one check mark per
  // print-mode submenu and on the font size; the Hexadecimal, Decimal and
  // Cycle items usable only while the print modes are enabled.
  void ApplyOptions(bool boolPrintModesEnabled, int lngTerminalMode, int lngHistoryMode, int lngFontSize);
  // Show History usable while the history is hidden, Hide History while it
  // is shown (their buttons with them).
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
  int NextMode(const QString& strArray) const;

  QPointer<clsCommandSurface> m_commands;
};
