#pragma once
// The menus, pop-up menus and toolbar of a chart-like window, made from one
// table of items. Each row is a menu, a separator, an entry of a menu, a
// toolbar separator or a toolbar-only button; an entry may also stand on the
// toolbar (its key and 1-based position, separators counted) and runs either
// a command of the window or one of the child-window events.
//
// Typical use in a window:
//   using I = clsCommandSurface::Item;
//   QList<I> rows{
//       I::Menu("mnuFile", "&File"),
//       I::Entry("mnuFile", "mnuFileSaveGraphAs", "&Save Strip Chart As...", "Ctrl+H",
//                [this] { mnuFileSaveGraphAs_Click(); }).OnToolbar("savegraphas", 18),
//       I::Separator("mnuFile"), ...};
//   rows << clsCommandSurface::WorkStationRows({clsCommandSurface::AllStations(), 1})
//        << I::ToolbarSeparator(6) << clsCommandSurface::PortMenu(...) ...;
//   m_commands.Build(this, rows);
//   setMenuBar(m_commands.MenuBar());   // the toolbar: m_commands.ToolBar()
//
// Entries are found by name (the object name of the entry's QAction; an
// entry of a control array is "name(index)"), so owners and tests address
// them as the window's controls. A button shows the picture of its key
// (modToolbarPictures), the same in every window. A toolbar click is
// dispatched by comparing the button's key exactly with the keys of the
// table; an unknown key does nothing. A command that throws is abandoned and
// the surface goes on, with one line in the owner's debug log naming the
// window, the entry and the reason: "<owner>: <entry> - Command Abandoned:
// <reason>".
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"

#include <QHash>
#include <QMap>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
#include <QMenuBar>
class QPoint;
#include <QToolBar>
class QWidget;

class clsCommandSurface : public QObject {
  Q_OBJECT
 public:
  enum class Kind {
    Menu,              // a menu of the menu bar (no parent) or a submenu
    Popup,             // a pop-up menu, never on the menu bar
    Entry,             // an entry of a menu, maybe also on the toolbar
    Separator,         // a separator line in a menu
    ToolbarSeparator,  // a separator of the toolbar at its position
    ToolbarButton,     // a button with no menu entry
  };

  struct Item {
    Kind kind = Kind::Entry;
    QString Name;     // object name; for a control array the array's name
    int Index = -1;   // index in a control array, -1 for none
    QString Parent;   // the enclosing menu's name; empty for menu-bar menus
    QString Caption;  // with the accelerator mark
    QString Shortcut; // portable key text, as "Ctrl+H" or "Shift+F8"
    QString ToolbarKey;
    int ToolbarPosition = 0;  // 1-based, separators counted; 0 not on the toolbar
    QString ToolTip;          // empty: made from the caption and shortcut
    std::function<void()> Command;
    std::optional<ChildWindowEvent> Event;
    int EventArgument = 0;
    bool ArgumentFromTag = false;  // the event's argument is the entry's tag
    QVariant Tag;
    bool Checkable = false;
    // A click does not move the tick: the owner ticks the entry (port
    // menus tick what the port really is, after the owner applied it).
    bool OwnerTicks = false;
    // The entry's object name is the array's own name, one for all its
    // entries (the surface still finds it by name and index).
    bool SharedName = false;

    static Item Menu(const QString& name, const QString& caption, const QString& parent = {});
    static Item Popup(const QString& name, const QString& caption);
    static Item Entry(const QString& parent, const QString& name, const QString& caption,
                      const QString& shortcut, std::function<void()> command);
    static Item Raise(const QString& parent, const QString& name, const QString& caption,
                      const QString& shortcut, ChildWindowEvent event, int argument = 0);
    static Item Separator(const QString& parent);
    static Item ToolbarSeparator(int position);
    static Item Button(const QString& key, int position, const QString& toolTip,
                       std::function<void()> command);

    Item& OnToolbar(const QString& key, int position, const QString& toolTip = {});
    Item& Indexed(int index);
    Item& WithTag(const QVariant& tag);
    Item& TickedByOwner();
    // A tick that a click moves, as a plain on/off entry.
    Item& MakeCheckable();
    Item& TagIsArgument();
    Item& ShareName();
  };

  // The entries of a port menu's three submenus under `parent` ("Port T&ype",
  // "&Port Number", "&Baud Rate"), named after `prefix` ("mnuTerminalPort"
  // gives mnuTerminalPortType with mnuTerminalPortTypeValue(0..), ...
  // mnuTerminalPortTypeCycleNext, mnuTerminalPortNumber with
  // mnuTerminalPortNumberValue(n) for each serial port number and
  // mnuTerminalPortBaudRate with mnuTerminalPortBaudRateValue(0..), their
  // tags the rates: the numbers and rates of the Port Settings window,
  // frmDualPortSettings's, in its order). Port 1 adds
  // the third type, "use the terminal port". The number items 1..9 take
  // `numberModifier` + "F1".."F9" as shortcuts when it is not empty.
  static QList<Item> PortSubmenus(const QString& parent, const QString& prefix, int piPortIndex,
                                  const QString& cycleShortcut, const QString& numberModifier);

  // One port menu of the menu bar: "Te&rminal Port" (mnuTerminalPort),
  // "&VEXA Port" (mnuVexaPort) or "&Zephrel Port" (mnuZephrelPort) with
  // Open, Close, a separator, the submenus of PortSubmenus and Port
  // Settings; the Zephrel menu has Open and Close only. Each window gives
  // its own keys and toolbar places; a button's tooltip is "Open VEXA Port",
  // "Close VEXA Port" or "VEXA Port Settings..." with the entry's key.
  enum class Port { Terminal, Vexa, Zephrel };
  struct PortKeys {
    PortKeys(QString open = {}, QString close = {}, QString settings = {}, QString cycle = {},
             QString numberModifier = {})
        : Open(std::move(open)),
          Close(std::move(close)),
          Settings(std::move(settings)),
          Cycle(std::move(cycle)),
          NumberModifier(std::move(numberModifier)) {}
    QString Open, Close, Settings;
    QString Cycle;           // Cycle to Next Port Type
    QString NumberModifier;  // before "F1".."F9" on Port 1..9; empty for none
  };
  // The keys of the chart windows' menus: F5, Shift+F5, F6, F12 and Ctrl+
  // for the terminal port; F7, Shift+F7, Shift+F6, Shift+F12 and
  // Ctrl+Shift+ for the VEXA port; the station windows' VEXA menu has the
  // terminal's keys but for Open and Close (VexaStationPortKeys).
  static PortKeys TerminalPortKeys();
  static PortKeys VexaPortKeys();
  static PortKeys VexaStationPortKeys();
  struct PortMenuShape {
    PortMenuShape(Port which, PortKeys keys, QString buttonPrefix = {}, int openAt = 0, int closeAt = 0,
                 int settingsAt = 0)
        : Which(which),
          Keys(std::move(keys)),
          ButtonPrefix(std::move(buttonPrefix)),
          OpenAt(openAt),
          CloseAt(closeAt),
          SettingsAt(settingsAt) {}
    Port Which = Port::Terminal;
    PortKeys Keys;
    QString ButtonPrefix;  // "vexaport" gives "vexaportopen", "vexaportclose", "vexaportsettings"
    int OpenAt = 0, CloseAt = 0, SettingsAt = 0;  // toolbar positions; 0 not on the toolbar
    // Cycle to Next Port Type and the line above it stand in the port menu
    // itself instead of in Port Type.
    bool CycleInPortMenu = false;
    // Run by Open and Close instead of raising OpenPort and ClosePort.
    std::function<void()> OpenCommand, CloseCommand;
  };
  static QList<Item> PortMenu(const PortMenuShape& shape);

  // A chart window's File menu: "&Save <noun> As..." (Ctrl+H, the
  // "savegraphas" button at `savePosition`, 0 for none), "&Print
  // <noun>..." (Ctrl+P), a separator and "&Close"; entries mnuFileSaveGraphAs,
  // mnuFilePrintGraph and mnuFileClose.
  static QList<Item> GraphFileRows(const QString& noun, int savePosition, std::function<void()> save,
                                   std::function<void()> print, std::function<void()> close);
  // The Edit menu on the focused control: "&Copy" (Ctrl+C) and "&Paste"
  // (Ctrl+V), with `cutAndSelectAll` also "C&ut" (Ctrl+X) before them and
  // "Select &All" (Ctrl+A) after; entries mnuEditCut, mnuEditCopy,
  // mnuEditPaste and mnuEditSelectAll.
  static QList<Item> EditRows(bool cutAndSelectAll);
  // The View menu's first entries: "&Show Options" (F8, the "optionsshow"
  // button at `showAt`) and "&Hide Options" (Shift+F8, "optionshide" at
  // `hideAt`), entries mnuViewShowOptions and mnuViewHideOptions; `show`
  // takes true for Show.
  static QList<Item> ViewOptionsRows(const std::function<void(bool)>& show, int showAt, int hideAt);
  // A station's entries for the strip chart it holds, in its File menu:
  // "Save Strip C&hart As..." (Ctrl+H, the "stripchartsaveas" button at
  // `savePosition`, its tooltip `saveToolTip` or made from the caption)
  // and "&Print Strip Chart..." with no key, entries
  // mnuFileSaveStripChartGraphAs and mnuFilePrintStripChartGraph. With
  // `chartCaptions` the entries read as the chart's own: "&Save Strip
  // Chart As..." and Print on Ctrl+P.
  static QList<Item> StripChartFileRows(int savePosition, std::function<void()> save, std::function<void()> print,
                                        const QString& saveToolTip = {}, bool chartCaptions = false);

  // The Work Station menu (mnuWorkStation): "Show &Terminal" (Ctrl+J),
  // "Show Arv&elle Work Station" (Ctrl+I), "Show &RF Work Station"
  // (Ctrl+W), "Show &VEXA Work Station" (Ctrl+G) and "Show &Zephrel Work
  // Station" (Ctrl+U), entries mnuWorkStationTerminal, ...Arvelle,
  // ...Pyrance, ...Vexa and ...Zephrel. An entry raises its child-window
  // event, or runs the shape's command for its station. Its button, keyed
  // ButtonPrefix + "terminal", "arvelleworkstation", "pyranceworkstation",
  // "vexaworkstation" or "zephrelworkstation", stands at the next place
  // from FirstSlot on; a station of OffToolbar has none.
  enum class Station { Terminal, Arvelle, Pyrance, Vexa, Zephrel };
  struct WorkStationMenuShape {
    WorkStationMenuShape(QList<Station> entries, int firstSlot = 0, QList<Station> offToolbar = {})
        : Entries(std::move(entries)), FirstSlot(firstSlot), OffToolbar(std::move(offToolbar)) {}
    QList<Station> Entries;  // in menu order
    int FirstSlot = 0;       // toolbar place of the first button; 0 for none
    QList<Station> OffToolbar;
    QString ButtonPrefix = QStringLiteral("show");
    QString MenuCaption = QStringLiteral("&Work Station");
    QMap<Station, QString> Captions;                   // a window's own captions
    QMap<Station, std::function<void()>> Commands;     // run instead of raising the event
  };
  static QList<Item> WorkStationRows(const WorkStationMenuShape& shape);
  // Every station of the menu, in its order.
  static QList<Station> AllStations();
  // A work station window's menu: "W&ork Station" with "Show Terminal"
  // alone, its button "terminal" at place 1.
  static WorkStationMenuShape TerminalOnlyWorkStationMenu();

  // "&Save Strip Chart As..." with "Ctrl+H" gives "Save Strip Chart As...    Ctrl+H".
  static QString ToolTipOf(const QString& caption, const QString& shortcut);
  static QString StripAccelerator(const QString& caption);
  static QString ArrayName(const QString& name, int index);

  explicit clsCommandSurface(QObject* parent = nullptr);
  ~clsCommandSurface() override;

  // Where Raise rows raise their events; nullptr raises nothing.
  void setEvents(clsChildWindowEvents* objEvents) { m_events = objEvents; }
  clsChildWindowEvents* Events() const { return m_events; }
  // Where a failing command is logged, under the owner's name; the log is
  // asked for at the failure, so a log the owner is given later is used.
  // Without one the line goes to the Qt warning output.
  void setErrorLog(const QString& owner, std::function<clsErrorLog&()> log) {
    m_owner = owner;
    m_log = std::move(log);
  }

  // Makes the menu bar, the pop-up menus and the toolbar, children of
  // `window`. Call once. A row naming a parent that is not a menu of the
  // table, or a toolbar position taken twice, is left out with a warning.
  void Build(QWidget* window, const QList<Item>& items);

  QMenuBar* MenuBar() const { return m_menuBar; }
  QToolBar* ToolBar() const { return m_toolBar; }
  const QList<Item>& Items() const { return m_items; }

  // An entry or menu by name; a menu's action is its menuAction().
  QAction* Action(const QString& name, int index = -1) const;
  QMenu* Menu(const QString& name) const;
  // The entries of a control array by index, nullptr where none (for
  // modPortMenus: index 0 of the port numbers is nullptr).
  QList<QAction*> ArrayItems(const QString& name, int count) const;
  bool Contains(const QString& name, int index = -1) const { return Action(name, index) != nullptr; }

  // Enabled and visible of an entry or menu, and its toolbar button with it.
  void setEnabled(const QString& name, bool on);
  void setEnabled(const QString& name, int index, bool on);
  bool isEnabled(const QString& name, int index = -1) const;
  void setVisible(const QString& name, bool on);
  void setVisible(const QString& name, int index, bool on);
  bool isVisible(const QString& name, int index = -1) const;
  void setChecked(const QString& name, int index, bool on);
  void setChecked(const QString& name, bool on) { setChecked(name, -1, on); }
  bool isChecked(const QString& name, int index = -1) const;
  void setCaption(const QString& name, const QString& caption);

  // The toolbar by key and by position (1-based, separators counted).
  QAction* Button(const QString& key) const { return m_buttons.value(key); }
  QAction* ButtonAt(int position) const;
  int ButtonCount() const { return int(m_positions.size()); }
  void setButtonEnabled(const QString& key, bool on);
  bool isButtonEnabled(const QString& key) const;
  void setButtonVisible(int position, bool on);
  void HideToolbarButton(int position) { setButtonVisible(position, false); }
  bool isButtonVisible(int position) const;

  // Runs the row of the clicked button's key; an unknown key does nothing.
  // Returns whether a row ran.
  bool ButtonClick(const QString& key);
  // Runs the entry as a click on it would (hidden or disabled or not).
  bool Run(const QString& name, int index = -1);
  // Opens a pop-up menu at a global position (not modal in tests: the menu
  // is shown with popup()).
  void ShowPopup(const QString& name, const QPoint& globalPos);

 signals:
  // After a row ran, by name and index.
  void Ran(const QString& name, int index);

 private:
  struct Row {
    Item item;
    QAction* action = nullptr;  // menu entry or menu's action
    QMenu* menu = nullptr;
    QAction* button = nullptr;
  };
  Row* Find(const QString& name, int index);
  const Row* Find(const QString& name, int index) const;
  void Execute(const Row& row, QAction* from);
  void Warn(const QString& text) const;
  void LogAbandoned(const Item& item, const QString& reason) const;

  QPointer<clsChildWindowEvents> m_events;
  QString m_owner;
  std::function<clsErrorLog&()> m_log;
  QList<Item> m_items;
  std::vector<Row> m_rows;
  QHash<QString, int> m_byName;  // ArrayName -> row
  QHash<QString, QAction*> m_buttons;
  QHash<QString, int> m_buttonRows;  // key -> row
  std::vector<QAction*> m_positions;
  QPointer<QMenuBar> m_menuBar;
  QPointer<QToolBar> m_toolBar;
};
