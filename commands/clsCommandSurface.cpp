/*
 * Turns one table of items into a window's menus, pop-up menus and toolbar, and runs their
 * commands. The static helpers make rows for menus that several windows share; Build then creates
 * one action per menu row and, where a toolbar position is given, a button tied to the same row.
 * Clicks, button clicks and Run all end in Execute, which calls the row's command or raises its
 * child-window event. Rows are found by name, with the index in brackets for arrays, so the state
 * setters find nothing until Build has run.
 */
#include "commands/clsCommandSurface.h"
#include "common/modSteps.h"
#include "io/frmDualPortSettings.h"

#include "common/modLook.h"
#include "common/modMain.h"

#include "common/modToolbarPictures.h"

#include <QAction>
#include <QDebug>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

namespace {
using Item = clsCommandSurface::Item;
using Kind = clsCommandSurface::Kind;
}  // namespace

// ---- Item ----

Item Item::Menu(const QString& name, const QString& caption, const QString& parent) {
  Item i;
  i.kind = Kind::Menu;
  i.Name = name;
  i.Caption = caption;
  i.Parent = parent;
  return i;
}

// Has no parent: Build creates the menu but attaches it to neither the bar nor another menu, and
// ShowPopup opens it.
Item Item::Popup(const QString& name, const QString& caption) {
  Item i;
  i.kind = Kind::Popup;
  i.Name = name;
  i.Caption = caption;
  return i;
}

Item Item::Entry(const QString& parent, const QString& name, const QString& caption, const QString& shortcut,
                 std::function<void()> command) {
  Item i;
  i.kind = Kind::Entry;
  i.Parent = parent;
  i.Name = name;
  i.Caption = caption;
  i.Shortcut = shortcut;
  i.Command = std::move(command);
  return i;
}

// The command stays empty, which is what sends Execute on to the event. A command assigned to the
// row later takes over from the event, as PortMenu does with its open and close rows.
Item Item::Raise(const QString& parent, const QString& name, const QString& caption, const QString& shortcut,
                 ChildWindowEvent event, int argument) {
  Item i = Entry(parent, name, caption, shortcut, nullptr);
  i.Event = event;
  i.EventArgument = argument;
  return i;
}

Item Item::Separator(const QString& parent) {
  Item i;
  i.kind = Kind::Separator;
  i.Parent = parent;
  return i;
}

// Takes up a numbered place on the toolbar, so the positions of later buttons must count it.
Item Item::ToolbarSeparator(int position) {
  Item i;
  i.kind = Kind::ToolbarSeparator;
  i.ToolbarPosition = position;
  return i;
}

// A button with no menu entry. It is reached by its toolbar key through ButtonClick; Build does
// not enter it in the name table, so Run and setEnabled do not find it.
Item Item::Button(const QString& key, int position, const QString& toolTip, std::function<void()> command) {
  Item i;
  i.kind = Kind::ToolbarButton;
  i.Name = key;
  i.ToolbarKey = key;
  i.ToolbarPosition = position;
  i.ToolTip = toolTip;
  i.Command = std::move(command);
  return i;
}

// The button joins the entry's own row, so both run the same command and setEnabled switches both.
// A position of 0 or less gives no button.
Item& Item::OnToolbar(const QString& key, int position, const QString& toolTip) {
  ToolbarKey = key;
  ToolbarPosition = position;
  ToolTip = toolTip;
  return *this;
}

Item& Item::Indexed(int index) {
  Index = index;
  return *this;
}

Item& Item::WithTag(const QVariant& tag) {
  Tag = tag;
  return *this;
}

// For ticks that show a state the owner holds, such as the port type in use. The click handler in
// Build undoes Qt's own toggle, and the tick changes only when the owner calls setChecked.
Item& Item::TickedByOwner() {
  Checkable = true;
  OwnerTicks = true;
  return *this;
}

// Here the tick made by the click stands. This clears what TickedByOwner set, so the later of the
// two calls decides.
Item& Item::MakeCheckable() {
  Checkable = true;
  OwnerTicks = false;
  return *this;
}

// Execute then reads the number from the tag and ignores the fixed event argument.
Item& Item::TagIsArgument() {
  ArgumentFromTag = true;
  return *this;
}

// Affects only the action's object name, which loses its index; lookups in the surface still use
// the name with the index.
Item& Item::ShareName() {
  SharedName = true;
  return *this;
}

// ---- Table helpers ----

QList<Item> clsCommandSurface::PortSubmenus(const QString& parent, const QString& prefix, int piPortIndex,
                                            const QString& cycleShortcut, const QString& numberModifier) {
  // The Port Settings window's own rates and port numbers.
  const QList<int>& rates = frmDualPortSettings::BaudRates();
  QList<Item> rows;
  const QString type = prefix + QStringLiteral("Type");
  const QString number = prefix + QStringLiteral("Number");
  const QString baud = prefix + QStringLiteral("BaudRate");
  rows << Item::Menu(type, QStringLiteral("Port T&ype"), parent);
  QStringList types{QStringLiteral("&Serial Port (RS-232)"), QStringLiteral("&TCP/IP Client")};
  // Only the second port can share the terminal's port, so type 2 is offered for index 1 alone.
  if (piPortIndex == 1) types << QStringLiteral("&Use the Terminal Port for VEXA Communications");
  for (int i = 0; i < types.size(); ++i)
    rows << Item::Raise(type, type + QStringLiteral("Value"), types[i], {}, ChildWindowEvent::SetPortType, i)
                .Indexed(i)
                .WithTag(i)
                .TickedByOwner();
  rows << Item::Separator(type);
  // PortMenu recognises this row by the CycleNext ending, and the separator above it by its kind,
  // so a change here must be matched there.
  rows << Item::Raise(type, type + QStringLiteral("CycleNext"), QStringLiteral("&Cycle to Next Port Type"),
                      cycleShortcut, ChildWindowEvent::CyclePortType);
  rows << Item::Menu(number, QStringLiteral("&Port Number"), parent);
  for (int n = frmDualPortSettings::FirstSerialPortNumber; n <= frmDualPortSettings::LastSerialPortNumber; ++n) {
    // Function keys are given to ports 1 to 9 only: modifier "Ctrl+" and port 3 give "Ctrl+F3",
    // while port 10 gets none. An empty modifier leaves all ports without a key.
    const QString key = (n <= 9 && !numberModifier.isEmpty()) ? numberModifier + QStringLiteral("F") + QString::number(n)
                                                              : QString();
    rows << Item::Raise(number, number + QStringLiteral("Value"), QStringLiteral("Port ") + QString::number(n), key,
                        ChildWindowEvent::SetPortNumber, n)
                .Indexed(n)
                .WithTag(n)
                .TickedByOwner();
  }
  rows << Item::Menu(baud, QStringLiteral("&Baud Rate"), parent);
  // Index is the place in the list of rates, but the event carries the rate itself, read from the
  // tag: a tag of "9600" raises the event with 9600.
  for (int i = 0; i < rates.size(); ++i)
    rows << Item::Raise(baud, baud + QStringLiteral("Value"), QStringLiteral("Baud ") + QString::number(rates[i]), {},
                        ChildWindowEvent::SetBaudRate)
                .Indexed(i)
                .WithTag(QString::number(rates[i]))
                .TagIsArgument()
                .TickedByOwner();
  return rows;
}

clsCommandSurface::PortKeys clsCommandSurface::TerminalPortKeys() {
  return {QStringLiteral("F5"), QStringLiteral("Shift+F5"), QStringLiteral("F6"), QStringLiteral("F12"),
          QStringLiteral("Ctrl+")};
}

// Shares no key with the Terminal set, so both port menus can stand in one window.
clsCommandSurface::PortKeys clsCommandSurface::VexaPortKeys() {
  return {QStringLiteral("F7"), QStringLiteral("Shift+F7"), QStringLiteral("Shift+F6"), QStringLiteral("Shift+F12"),
          QStringLiteral("Ctrl+Shift+")};
}

// F6, F12 and the Ctrl+ number keys are also in the Terminal set; Qt treats a shortcut held by two
// enabled actions in one window as ambiguous and triggers neither, so the two sets should not be
// combined in one window.
clsCommandSurface::PortKeys clsCommandSurface::VexaStationPortKeys() {
  return {QStringLiteral("F7"), QStringLiteral("Shift+F7"), QStringLiteral("F6"), QStringLiteral("F12"),
          QStringLiteral("Ctrl+")};
}

QList<Item> clsCommandSurface::PortMenu(const PortMenuShape& shape) {
  // The menu name is also the stem of every row name below, for example mnuVexaPortOpen, so owners
  // that look rows up depend on it.
  QString menu, caption, noun;
  switch (shape.Which) {
    case Port::Terminal:
      menu = QStringLiteral("mnuTerminalPort");
      caption = QStringLiteral("Te&rminal Port");
      noun = QStringLiteral("Terminal Port");
      break;
    case Port::Vexa:
      menu = QStringLiteral("mnuVexaPort");
      caption = QStringLiteral("&VEXA Port");
      noun = QStringLiteral("VEXA Port");
      break;
    case Port::Zephrel:
      menu = QStringLiteral("mnuZephrelPort");
      caption = QStringLiteral("&Zephrel Port");
      noun = QStringLiteral("Zephrel Port");
      break;
  }
  const PortKeys& k = shape.Keys;
  // The tool tip takes in the row's shortcut, so this must run after the shortcut is set, and
  // before the row is copied into the list.
  const auto place = [&shape](Item& row, const QString& what, int position, const QString& tip) {
    if (position > 0) row.OnToolbar(shape.ButtonPrefix + what, position, ToolTipOf(tip, row.Shortcut));
  };
  const auto entry = [&menu](const QString& name, const QString& text, const QString& key, ChildWindowEvent event,
                             const std::function<void()>& command) {
    Item row = Item::Raise(menu, menu + name, text, key, event);
    // An owner's own command replaces the event, since Execute tries the command first.
    if (command) row.Command = command;
    return row;
  };
  QList<Item> rows;
  rows << Item::Menu(menu, caption);
  Item open = entry(QStringLiteral("Open"), QStringLiteral("&Open Port"), k.Open, ChildWindowEvent::OpenPort,
                    shape.OpenCommand);
  place(open, QStringLiteral("open"), shape.OpenAt, QStringLiteral("Open ") + noun);
  Item close = entry(QStringLiteral("Close"), QStringLiteral("C&lose Port"), k.Close, ChildWindowEvent::ClosePort,
                     shape.CloseCommand);
  place(close, QStringLiteral("close"), shape.CloseAt, QStringLiteral("Close ") + noun);
  rows << open << close;
  // The Zephrel menu ends after open and close; it has no type, number, baud rate or settings
  // rows.
  if (shape.Which == Port::Zephrel) return rows;
  rows << Item::Separator(menu);
  const QString type = menu + QStringLiteral("Type");
  // Each row is taken as a copy because its parent may be changed before it is appended.
  for (Item row : PortSubmenus(menu, menu, shape.Which == Port::Vexa ? 1 : 0, k.Cycle, k.NumberModifier)) {
    // Lifts the separator and the cycle entry out of the type submenu. The table order stays the
    // same, so in the port menu they appear after the type submenu and before the port number
    // submenu.
    if (shape.CycleInPortMenu && row.Parent == type &&
        (row.kind == Kind::Separator || row.Name == type + QStringLiteral("CycleNext")))
      row.Parent = menu;
    rows << row;
  }
  Item settings = Item::Raise(menu, menu + QStringLiteral("Settings"), QStringLiteral("Port &Settings..."), k.Settings,
                              ChildWindowEvent::ShowPortSettings);
  place(settings, QStringLiteral("settings"), shape.SettingsAt, noun + QStringLiteral(" Settings..."));
  rows << settings;
  return rows;
}

QList<clsCommandSurface::Station> clsCommandSurface::AllStations() {
  return {Station::Terminal, Station::Arvelle, Station::Pyrance, Station::Vexa, Station::Zephrel};
}

clsCommandSurface::WorkStationMenuShape clsCommandSurface::TerminalOnlyWorkStationMenu() {
  WorkStationMenuShape shape({Station::Terminal}, 1);
  // With no prefix the toolbar key is plain "terminal".
  shape.ButtonPrefix.clear();
  shape.MenuCaption = QStringLiteral("W&ork Station");
  shape.Captions.insert(Station::Terminal, QStringLiteral("Show Terminal"));
  return shape;
}

// Builds the menu in the order of shape.Entries. The shape can replace a station's caption and its
// command; without a command of its own the entry raises the station's show event.
QList<Item> clsCommandSurface::WorkStationRows(const WorkStationMenuShape& shape) {
  struct Row {
    const char* name;
    const char* caption;
    const char* shortcut;
    ChildWindowEvent event;
    const char* button;
  };
  const auto row = [](Station s) -> Row {
    switch (s) {
      case Station::Terminal:
        return {"mnuWorkStationTerminal", "Show &Terminal", "Ctrl+J", ChildWindowEvent::ShowTerminal, "terminal"};
      case Station::Arvelle:
        return {"mnuWorkStationArvelle", "Show Arv&elle Work Station", "Ctrl+I",
                ChildWindowEvent::ShowArvelleWorkStation, "arvelleworkstation"};
      case Station::Pyrance:
        return {"mnuWorkStationPyrance", "Show &RF Work Station", "Ctrl+W", ChildWindowEvent::ShowPyranceWorkStation,
                "pyranceworkstation"};
      case Station::Vexa:
        return {"mnuWorkStationVexa", "Show &VEXA Work Station", "Ctrl+G", ChildWindowEvent::ShowVexaWorkStation,
                "vexaworkstation"};
      // Zephrel leaves the switch for the return below it, so the lambda returns a row on every
      // path.
      case Station::Zephrel:
        break;
    }
    return {"mnuWorkStationZephrel", "Show &Zephrel Work Station", "Ctrl+U", ChildWindowEvent::ShowZephrelWorkStation,
            "zephrelworkstation"};
  };
  const QString menu = QStringLiteral("mnuWorkStation");
  QList<Item> rows{Item::Menu(menu, shape.MenuCaption)};
  int slot = shape.FirstSlot;
  for (Station s : shape.Entries) {
    const Row r = row(s);
    const QString caption = shape.Captions.value(s, QString::fromLatin1(r.caption));
    const QString name = QString::fromLatin1(r.name);
    const QString key = QString::fromLatin1(r.shortcut);
    Item item = shape.Commands.contains(s) ? Item::Entry(menu, name, caption, key, shape.Commands.value(s))
                                           : Item::Raise(menu, name, caption, key, r.event);
    // The slot moves on only when a button is placed, so a station kept off the toolbar leaves no
    // gap: from slot 3, with the second of three stations left off, the others take 3 and 4.
    if (slot > 0 && !shape.OffToolbar.contains(s)) item.OnToolbar(shape.ButtonPrefix + QString::fromLatin1(r.button), slot++);
    rows << item;
  }
  return rows;
}

QList<Item> clsCommandSurface::GraphFileRows(const QString& noun, int savePosition, std::function<void()> save,
                                             std::function<void()> print, std::function<void()> close) {
  Item saveRow = Item::Entry(QStringLiteral("mnuFile"), QStringLiteral("mnuFileSaveGraphAs"),
                             QStringLiteral("&Save ") + noun + QStringLiteral(" As..."), QStringLiteral("Ctrl+H"),
                             std::move(save));
  // Must come before the list below is made, as the list holds a copy of saveRow.
  if (savePosition > 0) saveRow.OnToolbar(QStringLiteral("savegraphas"), savePosition);
  return {Item::Menu(QStringLiteral("mnuFile"), QStringLiteral("&File")), saveRow,
          Item::Entry(QStringLiteral("mnuFile"), QStringLiteral("mnuFilePrintGraph"),
                      QStringLiteral("&Print ") + noun + QStringLiteral("..."), QStringLiteral("Ctrl+P"), std::move(print)),
          Item::Separator(QStringLiteral("mnuFile")),
          Item::Entry(QStringLiteral("mnuFile"), QStringLiteral("mnuFileClose"), QStringLiteral("&Close"), {},
                      std::move(close))};
}

QList<Item> clsCommandSurface::EditRows(bool cutAndSelectAll) {
  const QString menu = QStringLiteral("mnuEdit");
  QList<Item> rows{Item::Menu(menu, QStringLiteral("&Edit"))};
  // Cut and Select All come as a pair on the one flag, in their usual places around Copy and
  // Paste, which is why it is tested twice.
  if (cutAndSelectAll)
    rows << Item::Entry(menu, QStringLiteral("mnuEditCut"), QStringLiteral("C&ut"), QStringLiteral("Ctrl+X"),
                        [] { modMain::CutActiveControl(); });
  rows << Item::Entry(menu, QStringLiteral("mnuEditCopy"), QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"),
                      [] { modMain::CopyActiveControl(); })
       << Item::Entry(menu, QStringLiteral("mnuEditPaste"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"),
                      [] { modMain::PasteActiveControl(); });
  if (cutAndSelectAll)
    rows << Item::Entry(menu, QStringLiteral("mnuEditSelectAll"), QStringLiteral("Select &All"), QStringLiteral("Ctrl+A"),
                        [] { modMain::SelectAllActiveControl(); });
  return rows;
}

// Both entries call the same function, with true to show and false to hide. Each lambda keeps its
// own copy of it, because the reference ends with this call while the rows live on.
QList<Item> clsCommandSurface::ViewOptionsRows(const std::function<void(bool)>& show, int showAt, int hideAt) {
  const QString menu = QStringLiteral("mnuView");
  return {Item::Menu(menu, QStringLiteral("&View")),
          Item::Entry(menu, QStringLiteral("mnuViewShowOptions"), QStringLiteral("&Show Options"), QStringLiteral("F8"),
                      [show] { show(true); })
              .OnToolbar(QStringLiteral("optionsshow"), showAt),
          Item::Entry(menu, QStringLiteral("mnuViewHideOptions"), QStringLiteral("&Hide Options"),
                      QStringLiteral("Shift+F8"), [show] { show(false); })
              .OnToolbar(QStringLiteral("optionshide"), hideAt)};
}

// Returns no menu row: the owner's table must hold mnuFile above these rows, or Build warns and
// leaves them out. chartCaptions chooses the save entry's accelerator and whether printing gets
// Ctrl+P.
QList<Item> clsCommandSurface::StripChartFileRows(int savePosition, std::function<void()> save,
                                                  std::function<void()> print, const QString& saveToolTip,
                                                  bool chartCaptions) {
  Item saveRow = Item::Entry(QStringLiteral("mnuFile"), QStringLiteral("mnuFileSaveStripChartGraphAs"),
                             chartCaptions ? QStringLiteral("&Save Strip Chart As...")
                                           : QStringLiteral("Save Strip C&hart As..."),
                             QStringLiteral("Ctrl+H"), std::move(save));
  if (savePosition > 0) saveRow.OnToolbar(QStringLiteral("stripchartsaveas"), savePosition, saveToolTip);
  return {saveRow, Item::Entry(QStringLiteral("mnuFile"), QStringLiteral("mnuFilePrintStripChartGraph"),
                               QStringLiteral("&Print Strip Chart..."),
                               chartCaptions ? QStringLiteral("Ctrl+P") : QString(), std::move(print))};
}

// A single ampersand marks the accelerator and is dropped, while a double one stands for a real
// ampersand: "&Save && Exit" becomes "Save & Exit".
QString clsCommandSurface::StripAccelerator(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

QString clsCommandSurface::ToolTipOf(const QString& caption, const QString& shortcut) {
  QString tip = StripAccelerator(caption);
  // The four spaces also act as a separator: Build cuts the tip there to get the button's text
  // without the shortcut.
  if (!shortcut.isEmpty()) tip += QStringLiteral("    ") + shortcut;
  return tip;
}

// The key of the name table. An index of 3 gives "name(3)"; a negative index means the item is no
// array element and keeps its plain name.
QString clsCommandSurface::ArrayName(const QString& name, int index) {
  if (index < 0) return name;
  return name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// ---- The surface ----

clsCommandSurface::clsCommandSurface(QObject* parent) : QObject(parent) {}

clsCommandSurface::~clsCommandSurface() = default;

void clsCommandSurface::Warn(const QString& text) const { qWarning().noquote() << "clsCommandSurface:" << text; }

void clsCommandSurface::LogAbandoned(const Item& item, const QString& reason) const {
  const QString line =
      m_owner + QStringLiteral(": ") + ArrayName(item.Name, item.Index) + QStringLiteral(" - Command Abandoned: ") + reason;
  // The log is fetched at the moment of the failure, so nothing is held between calls; with no log
  // source set, the line goes to Qt's warning output.
  if (m_log)
    m_log().LogError(line);
  else
    qWarning().noquote() << line;
}

// Works in two passes: the first makes the actions in table order, and the second puts the buttons
// on the toolbar by position. A faulty row is warned about and does not stop the rest.
void clsCommandSurface::Build(QWidget* window, const QList<Item>& items) {
  if (m_menuBar) {
    Warn(QStringLiteral("Build called twice"));
    return;
  }
  m_items = items;
  // Only a default for the log lines: an owner name set before Build is kept.
  if (m_owner.isEmpty() && window) m_owner = QString::fromLatin1(window->metaObject()->className());
  m_menuBar = new QMenuBar(window);
  m_menuBar->setObjectName(QStringLiteral("mnuBar"));
  // Menus keep the desktop's colours whatever ground the window takes.
  modLook::UseSystemColours(m_menuBar);
  m_toolBar = new QToolBar(window);
  m_toolBar->setObjectName(QStringLiteral("tbrToolbar"));
  m_toolBar->setMovable(false);
  m_toolBar->setFloatable(false);
  m_toolBar->setIconSize(QSize(24, 24));
  m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  modLook::FitToolbarIcons(m_toolBar);
  modToolbarPictures::UseSystemGround(m_toolBar);

  m_rows.reserve(size_t(items.size()));
  std::vector<std::pair<int, QAction*>> placed;
  for (const Item& it : items) {
    Row row;
    row.item = it;
    // The place this row takes when it is pushed at the end of the loop. Skipped rows are never
    // pushed, so this can be lower than the item's place in the table, and it must not be used to
    // index items.
    const int rowIndex = int(m_rows.size());
    const QString full = ArrayName(it.Name, it.Index);
    QMenu* parentMenu = nullptr;
    if (!it.Parent.isEmpty()) {
      // Only rows already built can be found, so a menu has to come before its children in the
      // table. When a submenu is skipped, the rows under it are skipped as well.
      const Row* p = Find(it.Parent, -1);
      if (!p || !p->menu) {
        Warn(QStringLiteral("no menu \"%1\" for \"%2\"").arg(it.Parent, full));
        continue;
      }
      parentMenu = p->menu;
    }
    switch (it.kind) {
      case Kind::Menu:
      case Kind::Popup: {
        row.menu = new QMenu(it.Caption, window);
        row.menu->setObjectName(full);
        // The menu's own action stands for the row, so enabling and hiding by name work for a menu
        // as they do for an entry.
        row.action = row.menu->menuAction();
        row.action->setObjectName(full);
        if (it.kind == Kind::Menu) {
          if (parentMenu)
            parentMenu->addMenu(row.menu);
          else
            m_menuBar->addMenu(row.menu);
        }
        break;
      }
      case Kind::Separator:
        if (!parentMenu) {
          Warn(QStringLiteral("a separator needs a menu"));
          continue;
        }
        row.action = parentMenu->addSeparator();
        if (!it.Name.isEmpty()) row.action->setObjectName(full);
        break;
      case Kind::Entry: {
        if (!parentMenu) {
          Warn(QStringLiteral("no menu for \"%1\"").arg(full));
          continue;
        }
        row.action = new QAction(it.Caption, parentMenu);
        row.action->setObjectName(it.SharedName ? it.Name : full);
        // Portable text keeps the table's English key names valid whatever the language of the
        // desktop.
        if (!it.Shortcut.isEmpty()) row.action->setShortcut(QKeySequence(it.Shortcut, QKeySequence::PortableText));
        row.action->setCheckable(it.Checkable);
        if (it.Tag.isValid()) row.action->setData(it.Tag);
        parentMenu->addAction(row.action);
        QAction* a = row.action;
        // The handler keeps the row's number and looks the row up at each click, rather than hold
        // the address of the local row, which ends with this pass of the loop.
        connect(a, &QAction::triggered, this, [this, rowIndex, a](bool checked) {
          const Row& r = m_rows[size_t(rowIndex)];
          // Qt has already flipped a checkable action when triggered arrives. Flipping it back
          // leaves the tick as the owner set it, and the blocker keeps listeners from seeing the
          // change.
          if (r.item.OwnerTicks) {
            const QSignalBlocker block(a);
            a->setChecked(!checked);
          }
          Execute(r, a);
        });
        break;
      }
      case Kind::ToolbarSeparator:
      case Kind::ToolbarButton:
        // No menu action is made for these; the toolbar step below does their work.
        break;
    }

    if (it.ToolbarPosition > 0) {
      QAction* b = nullptr;
      if (it.kind == Kind::ToolbarSeparator) {
        b = new QAction(m_toolBar);
        b->setSeparator(true);
      } else if (!it.ToolbarKey.isEmpty() && !m_buttons.contains(it.ToolbarKey)) {
        const QString tip = it.ToolTip.isEmpty() ? ToolTipOf(it.Caption, it.Shortcut) : it.ToolTip;
        // The icon is looked up by key, and the text is the tip up to the four spaces: "Open Port
        // F5" gives "Open Port".
        b = new QAction(modToolbarPictures::ButtonIcon(it.ToolbarKey), tip.section(QStringLiteral("    "), 0, 0), m_toolBar);
        b->setObjectName(it.ToolbarKey);
        b->setToolTip(tip);
        b->setData(it.ToolbarKey);
        const QString key = it.ToolbarKey;
        // The button goes through ButtonClick rather than the menu action, so a checkable entry is
        // not toggled by it.
        connect(b, &QAction::triggered, this, [this, key] { ButtonClick(key); });
        m_buttons.insert(it.ToolbarKey, b);
        m_buttonRows.insert(it.ToolbarKey, rowIndex);
      } else {
        // A row with a key already in use keeps its menu entry but gets no button; its position is
        // then filled as a gap below.
        Warn(QStringLiteral("toolbar key \"%1\" missing or taken twice").arg(it.ToolbarKey));
      }
      if (b) {
        row.button = b;
        placed.emplace_back(it.ToolbarPosition, b);
      }
    }
    if (!it.Name.isEmpty() && it.kind != Kind::ToolbarButton) {
      // The first row keeps the name. A later one still works when clicked, but no lookup by name
      // reaches it.
      if (m_byName.contains(full)) Warn(QStringLiteral("name \"%1\" taken twice").arg(full));
      else m_byName.insert(full, rowIndex);
    }
    m_rows.push_back(std::move(row));
  }

  // The toolbar in position order; a gap keeps its place as a hidden
  // separator so the later positions still count right.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The next position to fill, counted from 1. For positions 1, 3 and 3: the first is placed, a
  // hidden gap takes 2, the next button takes 3, and the last, now below 4, is hidden.
  int next = 1;
  for (const auto& [pos, b] : placed) {
    if (pos < next) {
      Warn(QStringLiteral("toolbar position %1 taken twice").arg(pos));
      // The hidden button is left out of m_positions, so ButtonAt still matches the table's
      // numbers, and its key still works in ButtonClick.
      b->setVisible(false);
      m_toolBar->addAction(b);
      continue;
    }
    while (next < pos) {
      Warn(QStringLiteral("toolbar position %1 has no button").arg(next));
      QAction* gap = m_toolBar->addSeparator();
      gap->setVisible(false);
      m_positions.push_back(gap);
      ++next;
    }
    m_toolBar->addAction(b);
    m_positions.push_back(b);
    ++next;
  }
  // A window without buttons never places its toolbar; left shown, the
  // empty bar would sit over the menu bar and swallow its clicks.
  if (placed.empty()) m_toolBar->hide();
}

// The pointer goes into m_rows, which is filled by Build alone, so it stays good after Build for
// as long as the surface lives. An unknown name gives null, and the setters then do nothing.
clsCommandSurface::Row* clsCommandSurface::Find(const QString& name, int index) {
  auto it = m_byName.constFind(ArrayName(name, index));
  return it == m_byName.constEnd() ? nullptr : &m_rows[size_t(*it)];
}

const clsCommandSurface::Row* clsCommandSurface::Find(const QString& name, int index) const {
  auto it = m_byName.constFind(ArrayName(name, index));
  return it == m_byName.constEnd() ? nullptr : &m_rows[size_t(*it)];
}

QAction* clsCommandSurface::Action(const QString& name, int index) const {
  const Row* r = Find(name, index);
  return r ? r->action : nullptr;
}

QMenu* clsCommandSurface::Menu(const QString& name) const {
  const Row* r = Find(name, -1);
  return r ? r->menu : nullptr;
}

// The list has count places for indexes from 0; an index with no row gives a null pointer, so
// callers must test each one.
QList<QAction*> clsCommandSurface::ArrayItems(const QString& name, int count) const {
  QList<QAction*> out;
  for (int i = 0; i < count; ++i) out << Action(name, i);
  return out;
}

void clsCommandSurface::setEnabled(const QString& name, bool on) { setEnabled(name, -1, on); }

// Keeps the menu entry and its toolbar button in step. The two can still be made to differ with
// setButtonEnabled, which changes the button alone.
void clsCommandSurface::setEnabled(const QString& name, int index, bool on) {
  Row* r = Find(name, index);
  if (!r) return;
  if (r->action) r->action->setEnabled(on);
  if (r->button) r->button->setEnabled(on);
}

bool clsCommandSurface::isEnabled(const QString& name, int index) const {
  const Row* r = Find(name, index);
  // Answers for the menu action, not for the button; an unknown name counts as disabled.
  return r && r->action && r->action->isEnabled();
}

void clsCommandSurface::setVisible(const QString& name, bool on) { setVisible(name, -1, on); }

void clsCommandSurface::setVisible(const QString& name, int index, bool on) {
  Row* r = Find(name, index);
  // Unlike setEnabled this leaves the toolbar button as it is; buttons are hidden by position with
  // setButtonVisible.
  if (r && r->action) r->action->setVisible(on);
}

bool clsCommandSurface::isVisible(const QString& name, int index) const {
  const Row* r = Find(name, index);
  return r && r->action && r->action->isVisible();
}

void clsCommandSurface::setChecked(const QString& name, int index, bool on) {
  Row* r = Find(name, index);
  if (!r || !r->action) return;
  // Qt ignores setChecked on an action that is not checkable, so this comes first. Setting the
  // tick from code does not emit triggered, so no command runs.
  r->action->setCheckable(true);
  r->action->setChecked(on);
}

bool clsCommandSurface::isChecked(const QString& name, int index) const {
  const Row* r = Find(name, index);
  return r && r->action && r->action->isChecked();
}

void clsCommandSurface::setCaption(const QString& name, const QString& caption) {
  Row* r = Find(name, -1);
  if (!r) return;
  // A menu is renamed through its title and other rows through their action; the toolbar button
  // keeps its text and tip.
  if (r->menu) r->menu->setTitle(caption);
  else if (r->action) r->action->setText(caption);
}

// Positions start at 1 and count separators and gaps, so the answer may be an action that runs
// nothing.
QAction* clsCommandSurface::ButtonAt(int position) const {
  if (position < 1 || position > int(m_positions.size())) return nullptr;
  return m_positions[size_t(position - 1)];
}

void clsCommandSurface::setButtonEnabled(const QString& key, bool on) {
  if (QAction* b = Button(key)) b->setEnabled(on);
}

bool clsCommandSurface::isButtonEnabled(const QString& key) const {
  QAction* b = Button(key);
  return b && b->isEnabled();
}

void clsCommandSurface::setButtonVisible(int position, bool on) {
  if (QAction* b = ButtonAt(position)) b->setVisible(on);
}

bool clsCommandSurface::isButtonVisible(int position) const {
  QAction* b = ButtonAt(position);
  return b && b->isVisible();
}

// Runs the row behind a toolbar key and tells whether the key exists. The button's enabled state
// is not tested here, so a call from code runs the command even while the button is disabled.
bool clsCommandSurface::ButtonClick(const QString& key) {
  auto it = m_buttonRows.constFind(key);
  if (it == m_buttonRows.constEnd()) return false;
  const Row& r = m_rows[size_t(*it)];
  Execute(r, r.action);
  return true;
}

bool clsCommandSurface::Run(const QString& name, int index) {
  const Row* r = Find(name, index);
  // Menus, pop-ups and separators can be found by name but have nothing to run, so they give
  // false.
  if (!r || r->item.kind != Kind::Entry) return false;
  Execute(*r, r->action);
  return true;
}

void clsCommandSurface::ShowPopup(const QString& name, const QPoint& globalPos) {
  // popup returns at once while the menu is open, so the chosen command runs later from the event
  // loop, not inside this call.
  if (QMenu* m = Menu(name)) m->popup(globalPos);
}

// The one place where commands run. The row's command comes first; otherwise its event is raised,
// provided an event object is set. A row with neither does nothing but still reports Ran.
void clsCommandSurface::Execute(const Row& row, QAction* from) {
  // The command may run a loop of its own (a dialog, a wait) in which an
  // exit unloads the window with this surface and its rows: what is needed
  // after the command is copied first, and once the surface has gone
  // nothing of it is touched.
  const Item it = row.item;
  const QString owner = m_owner;
  const QPointer<clsCommandSurface> alive(this);
  // Catches everything, because Qt does not support exceptions passing through its signal
  // handling; a failed command ends in a log line and the program goes on.
  try {
    if (it.Command) {
      it.Command();
    } else if (it.Event && m_events) {
      int arg = it.EventArgument;
      // Reads the action's data, or the table's tag when the row has no action. Text that is not a
      // number gives 0.
      if (it.ArgumentFromTag) arg = (from ? from->data() : it.Tag).toString().toInt();
      m_events->Raise(*it.Event, arg);
    }
  } catch (...) {
    // With the surface gone its log source is gone too, so the same line is built from the copies
    // and sent to the warning output.
    if (alive)
      LogAbandoned(it, modSteps::CaughtReason());
    else
      qWarning().noquote() << owner + QStringLiteral(": ") + ArrayName(it.Name, it.Index) +
                                  QStringLiteral(" - Command Abandoned: ") + modSteps::CaughtReason();
  }
  if (!alive) return;
  // Also reached after a command that threw, so Ran means the command has ended, not that it
  // succeeded. The name comes from the local copy and stays valid even if a listener deletes the
  // surface.
  emit Ran(it.Name, it.Index);
}
