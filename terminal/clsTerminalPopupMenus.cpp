/*
 * Builds two context menus in the constructor and turns a click on one of their items into a
 * signal of this object; opening the menus and doing the work is left to whoever holds it. The
 * menus and the object itself are children of the widget passed in, so Qt deletes them with it.
 */
#include "terminal/clsTerminalPopupMenus.h"

#include <QAction>
#include <QMenu>

clsTerminalPopupMenus::clsTerminalPopupMenus(QWidget* frm) : QObject(frm) {
  // sig is the signal to raise, so a click is relayed from signal to signal with no slot between;
  // the checked flag of triggered is dropped because sig takes no argument.
  auto add = [this](QMenu* m, const char* name, const QString& caption, void (clsTerminalPopupMenus::*sig)()) {
    QAction* a = m->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, sig);
  };
  using P = clsTerminalPopupMenus;
  mnuPopupHistory = new QMenu(frm);
  mnuPopupHistory->setObjectName(QStringLiteral("mnuPopupHistory"));
  add(mnuPopupHistory, "mnuPopupHistoryCopy", QStringLiteral("&Copy"), &P::HistoryCopy);
  add(mnuPopupHistory, "mnuPopupHistorySelectAll", QStringLiteral("Select &All"), &P::HistorySelectAll);
  mnuPopupHistory->addSeparator();
  add(mnuPopupHistory, "mnuPopupHistoryClearHistory", QStringLiteral("C&lear History"), &P::ClearHistory);
  add(mnuPopupHistory, "mnuPopupHistoryClearTerminalAndHistory", QStringLiteral("Clear &Terminal and History"),
      &P::ClearTerminalAndHistory);
  mnuPopupHistory->addSeparator();
  add(mnuPopupHistory, "mnuPopupHistoryPortSettings", QStringLiteral("Port &Settings..."), &P::PortSettings);
  add(mnuPopupHistory, "mnuPopupHistoryOptions", QStringLiteral("&Options..."), &P::Options);

  mnuPopupTerminal = new QMenu(frm);
  mnuPopupTerminal->setObjectName(QStringLiteral("mnuPopupTerminal"));
  add(mnuPopupTerminal, "mnuPopupTerminalPaste", QStringLiteral("&Paste"), &P::TerminalPaste);
  mnuPopupTerminal->addSeparator();
  add(mnuPopupTerminal, "mnuPopupTerminalClearTerminal", QStringLiteral("&Clear Terminal"), &P::ClearTerminal);
  // Shares its signal with the history menu's item, as do Port Settings and Options below: a
  // receiver cannot tell from the signal which menu was used.
  add(mnuPopupTerminal, "mnuPopupTerminalClearTerminalAndHistory", QStringLiteral("Clear &Terminal and History"),
      &P::ClearTerminalAndHistory);
  mnuPopupTerminal->addSeparator();
  add(mnuPopupTerminal, "mnuPopupTerminalPortSettings", QStringLiteral("Port &Settings..."), &P::PortSettings);
  add(mnuPopupTerminal, "mnuPopupTerminalOptions", QStringLiteral("&Options..."), &P::Options);
}

clsTerminalPopupMenus::~clsTerminalPopupMenus() = default;
