/*
 * Builds the rows of the terminal window's View menu and keeps their check marks and enabled
 * states in step with the options. The commands in the rows emit signals of this object and change
 * nothing themselves; the marks move when ApplyOptions or SetHistoryShown is called afterwards.
 * These two and the cycle commands work on the surface given to setCommands: until it is set they
 * change nothing, and the cycle answers mode 0. The check marks on that surface are the only
 * record of the current print modes kept here.
 */
#include "terminal/clsTerminalViewMenu.h"

#include "terminal/modTerminalView.h"

namespace {
using I = clsCommandSurface::Item;

const QString Menu = QStringLiteral("mnuView");
const QString TerminalModes = QStringLiteral("mnuViewTermCharPrintModeMode");
const QString HistoryModes = QStringLiteral("mnuViewHistCharPrintModeMode");
const QString Sizes = QStringLiteral("mnuViewFontSizeSize");
// Modes per print-mode submenu, indexes 0 to 2. Rows() makes one item per caption instead, so the
// caption list must have this length or the further items would never be marked or greyed.
constexpr int ModeCount = 3;
}  // namespace

clsTerminalViewMenu::clsTerminalViewMenu(QObject* parent) : QObject(parent) {}

QList<clsCommandSurface::Item> clsTerminalViewMenu::Rows(int showAt, int hideAt) {
  // The commands are kept and run long after this call, so they capture a QPointer and do nothing
  // once this object is gone.
  const QPointer<clsTerminalViewMenu> self(this);
  const auto raise = [self](void (clsTerminalViewMenu::*signal)()) {
    return [self, signal] {
      // emit expands to nothing, so this is a plain call of the signal through its member pointer.
      if (self) emit(self.data()->*signal)();
    };
  };
  QList<I> rows{I::Menu(Menu, "&View")};
  I show = I::Entry(Menu, "mnuViewShowHistory", "Show &History", "Shift+F3", raise(&clsTerminalViewMenu::ShowHistory));
  I hide = I::Entry(Menu, "mnuViewHideHistory", "H&ide History", "Shift+F4", raise(&clsTerminalViewMenu::HideHistory));
  // A place of 0, the default, leaves the entry without a toolbar button.
  if (showAt > 0) show.OnToolbar(QStringLiteral("showhistory"), showAt);
  if (hideAt > 0) hide.OnToolbar(QStringLiteral("hidehistory"), hideAt);
  rows << show << hide
       << I::Entry(Menu, "mnuViewResetHistorySize", "Reset History Size", {},
                   raise(&clsTerminalViewMenu::ResetHistorySize))
       << I::Separator(Menu)
       << I::Entry(Menu, "mnuViewClearTerminal", "Clear &Terminal", {}, raise(&clsTerminalViewMenu::ClearTerminal))
       << I::Entry(Menu, "mnuViewClearHistory", "C&lear History", {}, raise(&clsTerminalViewMenu::ClearHistory))
       << I::Entry(Menu, "mnuViewClearTerminalAndHistory", "&Clear Terminal and History", "F4",
                   raise(&clsTerminalViewMenu::ClearTerminalAndHistory))
       << I::Separator(Menu);

  // The marks are the options' to set (ApplyOptions): a click leaves them.
  const auto printModes = [&](const QString& caption, const QString& menu, const QString& array,
                              const QString& cycleKey, void (clsTerminalViewMenu::*chosen)(int),
                              int (clsTerminalViewMenu::*next)() const) {
    rows << I::Menu(menu, caption, Menu);
    const QStringList captions = modTerminalView::PrintModeItemCaptions();
    for (int i = 0; i < captions.size(); ++i)
      rows << I::Entry(menu, array, captions.at(i), {},
                       [self, chosen, i] {
                         // The index doubles as the mode: a click on the third item raises mode 2.
                         if (self) emit(self.data()->*chosen)(i);
                       })
                  .Indexed(i)
                  .WithTag(i)
                  .TickedByOwner()
                  .ShareName();
    rows << I::Separator(menu)
         << I::Entry(menu, menu + QStringLiteral("Cycle"), "&Cycle to Next Print Mode", cycleKey,
                     [self, chosen, next] {
                       // The next mode is worked out at the click, from the marks as they are
                       // then, not when the rows are built.
                       if (self) emit(self.data()->*chosen)((self.data()->*next)());
                     });
  };
  printModes(QStringLiteral("Terminal Character Print &Mode"), QStringLiteral("mnuViewTermCharPrintMode"),
             TerminalModes, QStringLiteral("Ctrl+N"), &clsTerminalViewMenu::TerminalPrintModeChosen,
             &clsTerminalViewMenu::NextTerminalPrintMode);
  printModes(QStringLiteral("History Character &Print Mode"), QStringLiteral("mnuViewHistCharPrintMode"),
             HistoryModes, QStringLiteral("F3"), &clsTerminalViewMenu::HistoryPrintModeChosen,
             &clsTerminalViewMenu::NextHistoryPrintMode);
  rows << I::Separator(Menu) << I::Entry(Menu, "mnuViewColors", "C&olors...", {}, raise(&clsTerminalViewMenu::Colors))
       << I::Menu("mnuViewFontSize", "&Font Size", Menu);
  // The index counts positions while the tag carries the size itself; FontSizeChosen and
  // ApplyOptions go by the size, so the list can change without touching them.
  int index = 0;
  for (int size : modTerminalView::FontSizes())
    rows << I::Entry("mnuViewFontSize", Sizes, modTerminalView::FontSizeCaption(size), {},
                     [self, size] {
                       if (self) emit self->FontSizeChosen(size);
                     })
                .Indexed(index++)
                .WithTag(size)
                .TickedByOwner()
                .ShareName();
  return rows;
}

void clsTerminalViewMenu::ApplyOptions(bool boolPrintModesEnabled, int lngTerminalMode, int lngHistoryMode,
                                       int lngFontSize) {
  if (!m_commands) return;
  // A mode outside 0 to 2 matches no index and leaves its submenu without a mark.
  for (int i = 0; i < ModeCount; ++i) {
    m_commands->setChecked(TerminalModes, i, i == lngTerminalMode);
    m_commands->setChecked(HistoryModes, i, i == lngHistoryMode);
  }
  // Starts at 1 because item 0 stays usable while the print modes are off.
  for (int i = 1; i < ModeCount; ++i) {
    m_commands->setEnabled(TerminalModes, i, boolPrintModesEnabled);
    m_commands->setEnabled(HistoryModes, i, boolPrintModesEnabled);
  }
  m_commands->setEnabled(QStringLiteral("mnuViewTermCharPrintModeCycle"), boolPrintModesEnabled);
  m_commands->setEnabled(QStringLiteral("mnuViewHistCharPrintModeCycle"), boolPrintModesEnabled);
  const int count = int(modTerminalView::FontSizes().size());
  // Goes by the tag, not the position; a size that is not in the list clears the marks of all
  // sizes.
  for (int i = 0; i < count; ++i)
    if (QAction* a = m_commands->Action(Sizes, i)) m_commands->setChecked(Sizes, i, a->data().toInt() == lngFontSize);
}

void clsTerminalViewMenu::SetHistoryShown(bool boolShown) {
  if (!m_commands) return;
  m_commands->setEnabled(QStringLiteral("mnuViewShowHistory"), !boolShown);
  m_commands->setEnabled(QStringLiteral("mnuViewHideHistory"), boolShown);
}

// Reads the current mode off the marks: the first checked index wins and no mark counts as 0. With
// item 1 checked the call is NextPrintMode(false, 1); with item 2 it is NextPrintMode(true, 2),
// the case that starts over at 0.
int clsTerminalViewMenu::NextMode(const QString& strArray) const {
  if (!m_commands) return 0;
  int checked = 0;
  for (int i = 0; i < ModeCount; ++i)
    if (m_commands->isChecked(strArray, i)) {
      checked = i;
      break;
    }
  return modTerminalView::NextPrintMode(m_commands->isChecked(strArray, 2), checked);
}

int clsTerminalViewMenu::NextTerminalPrintMode() const { return NextMode(TerminalModes); }
int clsTerminalViewMenu::NextHistoryPrintMode() const { return NextMode(HistoryModes); }
