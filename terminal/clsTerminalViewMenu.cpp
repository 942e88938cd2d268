#include "terminal/clsTerminalViewMenu.h"

#include "terminal/modTerminalView.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {
QAction* Add(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {}) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}
}  // namespace

clsTerminalViewMenu::clsTerminalViewMenu(QMenu* mnuView, QObject* parent) : QObject(parent) {
  mnuViewShowHistory = Add(mnuView, "mnuViewShowHistory", QStringLiteral("Show &History"), Qt::SHIFT | Qt::Key_F3);
  mnuViewHideHistory = Add(mnuView, "mnuViewHideHistory", QStringLiteral("H&ide History"), Qt::SHIFT | Qt::Key_F4);
  mnuViewResetHistorySize = Add(mnuView, "mnuViewResetHistorySize", QStringLiteral("Reset History Size"));
  mnuView->addSeparator();
  mnuViewClearTerminal = Add(mnuView, "mnuViewClearTerminal", QStringLiteral("Clear &Terminal"));
  mnuViewClearHistory = Add(mnuView, "mnuViewClearHistory", QStringLiteral("C&lear History"));
  mnuViewClearTerminalAndHistory =
      Add(mnuView, "mnuViewClearTerminalAndHistory", QStringLiteral("&Clear Terminal and History"), Qt::Key_F4);
  mnuView->addSeparator();

  auto printModes = [&](const QString& caption, const char* menuName, const char* itemName, const char* cycleName,
                        const QKeySequence& cycleKey, QList<QAction*>& items, QAction*& cycle, auto chosen) {
    QMenu* sub = mnuView->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(menuName));
    const QStringList captions = modTerminalView::PrintModeItemCaptions();
    for (int i = 0; i < captions.size(); ++i) {
      QAction* a = Add(sub, itemName, captions.at(i));
      a->setCheckable(true);
      a->setData(i);
      // The marks are the options' to set (ApplyOptions): undo the click's own toggle.
      connect(a, &QAction::triggered, this, [this, a, i, chosen](bool checked) {
        a->setChecked(!checked);
        emit(this->*chosen)(i);
      });
      items << a;
    }
    sub->addSeparator();
    cycle = Add(sub, cycleName, QStringLiteral("&Cycle to Next Print Mode"), cycleKey);
  };
  printModes(QStringLiteral("Terminal Character Print &Mode"), "mnuViewTermCharPrintMode",
             "mnuViewTermCharPrintModeMode", "mnuViewTermCharPrintModeCycle", Qt::CTRL | Qt::Key_N,
             mnuViewTermCharPrintModeMode, mnuViewTermCharPrintModeCycle,
             &clsTerminalViewMenu::TerminalPrintModeChosen);
  printModes(QStringLiteral("History Character &Print Mode"), "mnuViewHistCharPrintMode",
             "mnuViewHistCharPrintModeMode", "mnuViewHistCharPrintModeCycle", Qt::Key_F3,
             mnuViewHistCharPrintModeMode, mnuViewHistCharPrintModeCycle,
             &clsTerminalViewMenu::HistoryPrintModeChosen);
  mnuView->addSeparator();
  mnuViewColors = Add(mnuView, "mnuViewColors", QStringLiteral("C&olors..."));
  QMenu* sizes = mnuView->addMenu(QStringLiteral("&Font Size"));
  sizes->setObjectName(QStringLiteral("mnuViewFontSize"));
  for (int size : modTerminalView::FontSizes()) {
    QAction* a = Add(sizes, "mnuViewFontSizeSize", modTerminalView::FontSizeCaption(size));
    a->setCheckable(true);
    a->setData(size);
    connect(a, &QAction::triggered, this, [this, a, size](bool checked) {
      a->setChecked(!checked);
      emit FontSizeChosen(size);
    });
    mnuViewFontSizeSize << a;
  }

  connect(mnuViewShowHistory, &QAction::triggered, this, &clsTerminalViewMenu::ShowHistory);
  connect(mnuViewHideHistory, &QAction::triggered, this, &clsTerminalViewMenu::HideHistory);
  connect(mnuViewResetHistorySize, &QAction::triggered, this, &clsTerminalViewMenu::ResetHistorySize);
  connect(mnuViewClearTerminal, &QAction::triggered, this, &clsTerminalViewMenu::ClearTerminal);
  connect(mnuViewClearHistory, &QAction::triggered, this, &clsTerminalViewMenu::ClearHistory);
  connect(mnuViewClearTerminalAndHistory, &QAction::triggered, this, &clsTerminalViewMenu::ClearTerminalAndHistory);
  connect(mnuViewTermCharPrintModeCycle, &QAction::triggered, this,
          [this] { emit TerminalPrintModeChosen(NextTerminalPrintMode()); });
  connect(mnuViewHistCharPrintModeCycle, &QAction::triggered, this,
          [this] { emit HistoryPrintModeChosen(NextHistoryPrintMode()); });
  connect(mnuViewColors, &QAction::triggered, this, &clsTerminalViewMenu::Colors);
}

void clsTerminalViewMenu::ApplyOptions(bool boolPrintModesEnabled, int lngTerminalMode, int lngHistoryMode,
                                       int lngFontSize) {
  for (int i = 0; i < 3; ++i) {
    mnuViewTermCharPrintModeMode.at(i)->setChecked(i == lngTerminalMode);
    mnuViewHistCharPrintModeMode.at(i)->setChecked(i == lngHistoryMode);
  }
  for (int i = 1; i < 3; ++i) {
    mnuViewTermCharPrintModeMode.at(i)->setEnabled(boolPrintModesEnabled);
    mnuViewHistCharPrintModeMode.at(i)->setEnabled(boolPrintModesEnabled);
  }
  mnuViewTermCharPrintModeCycle->setEnabled(boolPrintModesEnabled);
  mnuViewHistCharPrintModeCycle->setEnabled(boolPrintModesEnabled);
  for (QAction* a : mnuViewFontSizeSize) a->setChecked(a->data().toInt() == lngFontSize);
}

void clsTerminalViewMenu::SetHistoryShown(bool boolShown) {
  mnuViewShowHistory->setEnabled(!boolShown);
  mnuViewHideHistory->setEnabled(boolShown);
}

int clsTerminalViewMenu::CheckedIndex(const QList<QAction*>& items) {
  for (int i = 0; i < items.size(); ++i)
    if (items.at(i)->isChecked()) return i;
  return 0;
}

int clsTerminalViewMenu::NextMode(const QList<QAction*>& items) {
  return modTerminalView::NextPrintMode(items.at(2)->isChecked(), CheckedIndex(items));
}

int clsTerminalViewMenu::NextTerminalPrintMode() const { return NextMode(mnuViewTermCharPrintModeMode); }
int clsTerminalViewMenu::NextHistoryPrintMode() const { return NextMode(mnuViewHistCharPrintModeMode); }
