/*
 * Builds the toolbar from a list of key and tooltip pairs and reports a click as one signal
 * carrying the button's key. The first part of the list is derived from the rows of the command
 * menus, through ButtonsOf, and the rest is written out in Layout. The constructor walks the list
 * once and stores the actions under their keys, which is how buttons are enabled and queried
 * afterwards.
 */
#include "terminal/clsTerminalToolbar.h"

#include "commands/clsCommandSurface.h"
#include "common/modLook.h"
#include "common/modToolbarPictures.h"

#include <QAction>
#include <algorithm>

namespace {
using ButtonDef = clsTerminalToolbar::ButtonDef;
using Surface = clsCommandSurface;

// The buttons rows place, in their order, with the rows' tooltips.
QList<ButtonDef> ButtonsOf(const QList<Surface::Item>& rows) {
  // The position is kept beside the button just for sorting; a row whose position is not above 0,
  // or whose key is empty, gets no button.
  QList<std::pair<int, ButtonDef>> placed;
  for (const Surface::Item& row : rows)
    if (row.ToolbarPosition > 0 && !row.ToolbarKey.isEmpty())
      placed.append({row.ToolbarPosition,
                     {row.ToolbarKey, row.ToolTip.isEmpty() ? Surface::ToolTipOf(row.Caption, row.Shortcut) : row.ToolTip}});
  // Stable, so rows with the same position stay in row order: positions 2, 1, 2 come out as the 1,
  // then the first 2, then the second.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<ButtonDef> defs;
  for (const auto& p : placed) defs << p.second;
  return defs;
}

// The Work Station menu's buttons and a port menu's Open, Close and Port
// Settings buttons, as the menus' own rows make them.
QList<ButtonDef> WorkStationButtons() {
  using S = Surface::Station;
  Surface::WorkStationMenuShape shape({S::Arvelle, S::Pyrance, S::Vexa, S::Zephrel}, 1);
  // Has to be emptied before WorkStationRows reads the shape.
  shape.ButtonPrefix.clear();
  return ButtonsOf(Surface::WorkStationRows(shape));
}

QList<ButtonDef> PortButtons(Surface::Port which) {
  const bool terminal = which == Surface::Port::Terminal;
  return ButtonsOf(Surface::PortMenu({which, terminal ? Surface::TerminalPortKeys() : Surface::VexaPortKeys(),
                                      terminal ? QStringLiteral("terminalport") : QStringLiteral("vexaport"), 1, 2, 3}));
}
}  // namespace

const QList<clsTerminalToolbar::ButtonDef>& clsTerminalToolbar::Layout() {
  // Built on the first call and kept, so the returned reference stays valid. An entry with an
  // empty key stands for a separator.
  static const QList<ButtonDef> defs = WorkStationButtons() + QList<ButtonDef>{ButtonDef{}} +
                                       PortButtons(Surface::Port::Terminal) + QList<ButtonDef>{ButtonDef{}} +
                                       PortButtons(Surface::Port::Vexa) + QList<ButtonDef>{
      {},
      {QStringLiteral("terminalportclear"), QStringLiteral("Clear Terminal Receive Buffer    Ctrl+Y")},
      {QStringLiteral("options"), QStringLiteral("Options...    Ctrl+O")},
      {},
      {QStringLiteral("terminalstartlogging"), QStringLiteral("Start Terminal Logging...    Ctrl+S")},
      {QStringLiteral("terminalstoplogging"), QStringLiteral("Stop Terminal Logging    Ctrl+L")},
      {},
      {QStringLiteral("sendtextfile"), QStringLiteral("Send Text File...    Ctrl+F")},
      {},
      {QStringLiteral("showhistory"), QStringLiteral("Show History    Shift+F3")},
      {QStringLiteral("hidehistory"), QStringLiteral("Hide History    Shift+F4")},
      {},
      {QStringLiteral("addmacro"), QStringLiteral("Add Macro Button...    Ctrl+B")},
      {},
      {QStringLiteral("reciperun"), QStringLiteral("Run Recipe    F11")},
      {QStringLiteral("recipestop"), QStringLiteral("Stop Recipe    Shift+F11")},
      {QStringLiteral("recipebuilder"), QStringLiteral("Show Recipe Builder    Ctrl+R")},
      {QStringLiteral("recipeopen"), QStringLiteral("Open Recipe...    Ctrl+E")},
  };
  return defs;
}

QString clsTerminalToolbar::Description(const QString& strToolTip) {
  // Four spaces divide the words from the shortcut: in "Options...    Ctrl+O" they start at index
  // 10, so the first 10 characters, "Options...", are returned.
  const qsizetype at = strToolTip.indexOf(QStringLiteral("    "));
  return at < 0 ? strToolTip : strToolTip.left(at);
}

clsTerminalToolbar::clsTerminalToolbar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("tbrTerminal"));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(24, 24));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  modLook::FitToolbarIcons(this);
  modToolbarPictures::UseSystemGround(this);
  for (const ButtonDef& d : Layout()) {
    if (d.Key.isEmpty()) {
      addSeparator();
      continue;
    }
    QAction* a = addAction(modToolbarPictures::ButtonIcon(d.Key), Description(d.ToolTip));
    a->setObjectName(d.Key);
    // Set apart from the action's text, which is the description alone. The shortcut in the
    // tooltip is plain text; no key is bound to the action here.
    a->setToolTip(d.ToolTip);
    const QString key = d.Key;
    connect(a, &QAction::triggered, this, [this, key] { emit ButtonClick(key); });
    m_buttons.insert(d.Key, a);
    m_keys << d.Key;
  }
}

QStringList clsTerminalToolbar::Keys() const { return m_keys; }

void clsTerminalToolbar::setButtonEnabled(const QString& strKey, bool boolEnabled) {
  // A key that has no button yields a null pointer, so the call then changes nothing.
  if (QAction* a = m_buttons.value(strKey)) a->setEnabled(boolEnabled);
}

bool clsTerminalToolbar::ButtonEnabled(const QString& strKey) const {
  QAction* a = m_buttons.value(strKey);
  // An unknown key reads as disabled.
  return a && a->isEnabled();
}
