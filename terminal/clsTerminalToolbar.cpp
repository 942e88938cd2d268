#include "terminal/clsTerminalToolbar.h"

#include "common/modLook.h"

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {
// The button pictures: a small coloured tile with a short mark, one colour
// per group of commands.
struct Picture {
  const char* key;
  const char* mark;
  QRgb color;
};

const Picture kPictures[] = {
    {"arvelleworkstation", "Ar", 0x7a4fa0}, {"pyranceworkstation", "RF", 0x7a4fa0},
    {"vexaworkstation", "Vx", 0x7a4fa0},    {"zephrelworkstation", "Ze", 0x7a4fa0},
    {"terminalportopen", "T+", 0x2e8b3a},   {"terminalportclose", "T-", 0xb03a2e},
    {"terminalportsettings", "T?", 0x3a6ea5}, {"vexaportopen", "V+", 0x2e8b3a},
    {"vexaportclose", "V-", 0xb03a2e},      {"vexaportsettings", "V?", 0x3a6ea5},
    {"terminalportclear", "Clr", 0x8a6d1f}, {"options", "Opt", 0x555555},
    {"terminalstartlogging", "L+", 0x2e8b3a}, {"terminalstoplogging", "L-", 0xb03a2e},
    {"sendtextfile", "Txt", 0x3a6ea5},      {"showhistory", "H+", 0x1f7a8a},
    {"hidehistory", "H-", 0x1f7a8a},        {"addmacro", "M+", 0xa0522d},
    {"reciperun", "R>", 0x2e8b3a},          {"recipestop", "R#", 0xb03a2e},
    {"recipebuilder", "RB", 0xa0522d},      {"recipeopen", "RO", 0xa0522d},
};

QIcon MakeIcon(const QString& key) {
  QString mark = QStringLiteral("?");
  QColor color(Qt::gray);
  for (const Picture& p : kPictures) {
    if (key == QLatin1String(p.key)) {
      mark = QString::fromLatin1(p.mark);
      color = QColor::fromRgb(p.color);
    }
  }
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(color.darker(140));
  g.setBrush(color);
  g.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(mark.size() > 2 ? 9 : 11);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, mark);
  g.end();
  QIcon icon(pm);
  // The disabled look: the same tile in grey.
  QPixmap grey(24, 24);
  grey.fill(Qt::transparent);
  QPainter d(&grey);
  d.setOpacity(0.35);
  d.drawPixmap(0, 0, pm);
  d.end();
  icon.addPixmap(grey, QIcon::Disabled);
  return icon;
}
}  // namespace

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
  for (const ButtonDef& d : Layout()) {
    if (d.Key.isEmpty()) {
      addSeparator();
      continue;
    }
    QAction* a = addAction(MakeIcon(d.Key), Description(d.ToolTip));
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
