#include "terminal/clsTerminalToolbar.h"

#include "common/modLook.h"
#include "common/modToolbarPictures.h"

#include <QAction>

const QList<clsTerminalToolbar::ButtonDef>& clsTerminalToolbar::Layout() {
  static const QList<ButtonDef> defs{
      {QStringLiteral("arvelleworkstation"), QStringLiteral("Show Arvelle Work Station    Ctrl+I")},
      {QStringLiteral("pyranceworkstation"), QStringLiteral("Show RF Work Station    Ctrl+W")},
      {QStringLiteral("vexaworkstation"), QStringLiteral("Show VEXA Work Station    Ctrl+G")},
      {QStringLiteral("zephrelworkstation"), QStringLiteral("Show Zephrel Work Station    Ctrl+U")},
      {},
      {QStringLiteral("terminalportopen"), QStringLiteral("Open Terminal Port    F5")},
      {QStringLiteral("terminalportclose"), QStringLiteral("Close Terminal Port    Shift+F5")},
      {QStringLiteral("terminalportsettings"), QStringLiteral("Terminal Port Settings...    F6")},
      {},
      {QStringLiteral("vexaportopen"), QStringLiteral("Open VEXA Port    F7")},
      {QStringLiteral("vexaportclose"), QStringLiteral("Close VEXA Port    Shift+F7")},
      {QStringLiteral("vexaportsettings"), QStringLiteral("VEXA Port Settings...    Shift+F6")},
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
    a->setToolTip(d.ToolTip);
    const QString key = d.Key;
    connect(a, &QAction::triggered, this, [this, key] { emit ButtonClick(key); });
    m_buttons.insert(d.Key, a);
    m_keys << d.Key;
  }
}

QStringList clsTerminalToolbar::Keys() const { return m_keys; }

void clsTerminalToolbar::setButtonEnabled(const QString& strKey, bool boolEnabled) {
  if (QAction* a = m_buttons.value(strKey)) a->setEnabled(boolEnabled);
}

bool clsTerminalToolbar::ButtonEnabled(const QString& strKey) const {
  QAction* a = m_buttons.value(strKey);
  return a && a->isEnabled();
}
