/*
 * Builds and runs the station's main window and joins it to the connection engine, the put panel,
 * the relays, the downloads and the child windows. The constructor makes the widgets and helpers,
 * Form_Load creates the engine and children and puts the stored settings back, and Form_Unload
 * stores them and takes it all down, once, guarded by m_loaded and m_unloaded. Calls from the
 * terminal and the menus go on to the engine through Connection(), which is tested for null
 * because the window exists before the engine does. Stored places and sizes are in twips and pass
 * through Px and Twips on their way to and from Qt.
 */
#include "vexastation/frmVexaWorkStation.h"

#include "common/clsChildWindowEvents.h"
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/clsXTimer.h"
#include "common/frmWaitCancel.h"
#include "common/modColor.h"
#include "common/modLook.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "common/modSteps.h"
#include "framectl/Panelry.h"
#include "framectl/modFrames.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "io/modPortMenus.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaHostLoader.h"
#include "protocols/clsVexaParser.h"
#include "terminal/clsPanelStatusBar.h"
#include "common/clsStationWindow.h"
#include "vexastation/clsVexaDownloads.h"
#include "vexastation/clsVexaStationRelays.h"
#include "vexastation/modVexaPlace.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

namespace S = modVexaStationSettings;
namespace L = modVexaLayout;
namespace D = modVexaDocking;

const QString kOwner = QStringLiteral("frmVexaWorkStation");

using modVexaPlace::Place;
using modVexaPlace::Px;
using modVexaPlace::Twips;

}  // namespace

QString frmVexaWorkStation::ChildName(int intIndex) {
  return clsVexaStationChildSet::Row(intIndex).Name;
}

frmVexaWorkStation::frmVexaWorkStation(clsVexaStationChildren children)
    : m_creators(std::move(children)), m_window(std::make_unique<clsStationWindow>()) {
  // The default source asks modMain afresh on each call, so a change of screens while the program
  // runs is seen.
  m_screenSource = [] {
    return S::Screen{modMain::GetVirtualScreenLeft(), modMain::GetVirtualScreenTop(),
                     modMain::GetVirtualScreenWidth(), modMain::GetVirtualScreenHeight()};
  };
  m_engineSite = std::make_unique<clsVexaStationSite>(static_cast<IVexaStationView&>(*this), m_children, m_log);
  // Must exist before BuildWindow, which has the panel build its widgets and then wires them.
  m_panel = std::make_unique<clsVexaPutPanel>(static_cast<IVexaPutPanelSite&>(*this), this);
  // The station's own requests (its menus, toolbar and the children's
  // re-raised ones) reach the terminal as its events.
  using E = ChildWindowEvent;
  RelayPortRequests(&m_stationEvents, {{E::ShowVexaWorkStation, [this](int) { emit ShowVexaWorkStation(); }}});
  BuildWindow();
  // Made after BuildWindow because it is handed the status bar that BuildWindow creates.
  // Visibility is passed as a function, so the relays see the state at the time they ask.
  m_relays = std::make_unique<clsVexaStationRelays>(clsVexaStationRelays::Station{
      *this, m_children, *m_commands, m_stationEvents, ListModel, *m_engineSite, *m_panel, m_c.sbrStatus, m_log,
      [this] { return m_window->isVisible(); }});
  // The channel goes in as a function because it is set later through setIOChannelObj; a pointer
  // taken here would stay at its present value.
  m_downloads = std::make_unique<clsVexaDownloads>(clsVexaDownloads::Station{
      *m_commands, m_log, [this](bool b) { setConnectEnabled(b); }, [this] { Disconnect(); },
      [this] { Form_Activate(); }, [this] { return m_channel.data(); }, m_creators.CreateSoftwareDownload,
      cdlFiles});
  // Activated only when the activation comes from outside the station's
  // family: the terminal answers it with Connect, whose question box would
  // otherwise ask again and again.
  clsWindowFrame& frame = m_window->Frame();
  frame.Family = [this](const QWindow* w) { return InStationFamily(w); };
  // No activation is reported before Form_Load has begun or once Form_Unload has begun.
  frame.MayActivate = [this] { return m_loaded && !m_unloaded; };
  connect(&frame, &clsWindowFrame::Activated, this, [this] { Form_Activate(); });
}

frmVexaWorkStation::~frmVexaWorkStation() {
  // A station destroyed while still loaded is unloaded here, so its settings are stored while its
  // members still exist.
  if (m_loaded && !m_unloaded) Form_Unload();
}

QWidget* frmVexaWorkStation::Window() { return m_window.get(); }

clsErrorLog& frmVexaWorkStation::Log() { return m_log.Get(); }

// Work that may fail is passed through here with the station's log and owner name. Callers use
// several small steps rather than one large one, so that a failure in one does not skip those
// after it. Keep work that must happen together inside one step.
bool frmVexaWorkStation::Step(const std::function<void()>& step, const std::source_location& where) {
  return modSteps::Run(Log(), kOwner, step, where);
}

void frmVexaWorkStation::setVirtualScreenSource(std::function<S::Screen()> source) {
  // An empty source is ignored, since VirtualScreen calls the function without a test and calling
  // an empty std::function throws.
  if (source) m_screenSource = std::move(source);
}

S::Screen frmVexaWorkStation::VirtualScreen() const { return m_screenSource(); }

IVexaChildWindow* frmVexaWorkStation::Child(int i) const { return m_children.Child(i); }

// ---------------------------------------------------------------- building

void frmVexaWorkStation::BuildWindow() {
  // Makes the window from the outside in: central widget, menus, tabs with their pages, lamps,
  // status bars and last the window's hooks. The children, the engine and the stored settings come
  // later, in Form_Load.
  clsStationWindow* w = m_window.get();
  w->setObjectName(QStringLiteral("frmVexaWorkStation"));
  w->setWindowTitle(modProgram::Caption(QStringLiteral("VEXA Work Station")));
  modMain::SetWindowIcon(w, QStringLiteral("TS_VEXA"), true, true, false);
  auto* central = new QWidget(w);
  central->setObjectName(QStringLiteral("frmVexaWorkStationClient"));
  modLook::ApplyDialogLook(central);
  w->setCentralWidget(central);
  BuildMenus();

  m_c.tabData = new QWidget(central);
  m_c.tabData->setObjectName(QStringLiteral("tabData"));
  m_c.tabDataTabs = new QTabBar(m_c.tabData);
  m_c.tabDataTabs->setObjectName(QStringLiteral("tabDataTabs"));
  for (const char* t : {"Collection List", "Status and Control", "Faults", "Warnings"})
    m_c.tabDataTabs->addTab(QLatin1String(t));
  m_c.tabDataTabs->setDrawBase(false);
  BuildPages();

  // Makes one lamp and its caption and stores both through the pointer references. The callers
  // below put each caption 480 to the right of its lamp's left edge, as in 240 and 720, which
  // clears the lamp's width of 375.
  auto lamp = [&](QFrame*& shape, QLabel*& label, const char* shapeName, const char* labelName, const char* text,
                  double shapeLeft, double labelLeft, double labelWidth) {
    shape = new QFrame(central);
    shape->setObjectName(QLatin1String(shapeName));
    Place(shape, shapeLeft, 0, 375, 375);
    label = new QLabel(QLatin1String(text), central);
    label->setObjectName(QLatin1String(labelName));
    Place(label, labelLeft, 0, labelWidth, 255);
  };
  lamp(m_c.shpStatusRfOn, m_c.lblStatusRfOn, "shpStatusRfOn", "lblStatusRfOn", "RF On", 240, 720, 900);
  lamp(m_c.shpStatusFault, m_c.lblStatusFault, "shpStatusFault", "lblStatusFault", "Fault", 1680, 2160, 800);
  lamp(m_c.shpStatusWarning, m_c.lblStatusWarning, "shpStatusWarning", "lblStatusWarning", "Warning", 3000, 3480, 1000);
  lamp(m_c.shpStatusInterfaceHasControl, m_c.lblStatusInterfaceHasControl, "shpStatusInterfaceHasControl",
       "lblStatusInterfaceHasControl", "Interface Has Control", 4560, 5040, 2400);

  m_c.sbrStatus = new clsPanelStatusBar({1, 1}, central);
  m_c.sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
  m_c.sbrVexaStatus = new clsPanelStatusBar({1}, central);
  m_c.sbrVexaStatus->setObjectName(QStringLiteral("sbrVexaStatus"));
  m_c.sbrUnitStatus = new clsPanelStatusBar({1, 1}, central);
  m_c.sbrUnitStatus->setObjectName(QStringLiteral("sbrUnitStatus"));
  for (clsPanelStatusBar* s : {m_c.sbrStatus, m_c.sbrVexaStatus, m_c.sbrUnitStatus}) {
    s->setSizeGripEnabled(false);
    s->setAutoFillBackground(true);
    modLook::UseSystemColours(s);
  }

  w->QueryUnload = [this](bool user) { return Form_QueryUnload(user); };
  w->KeyPress = [this](int key) { return Form_KeyPress(key); };
  // Activated comes from the focus tracking (FocusWindowChanged), not from
  // every activation of the window.
  w->Resize = [this] { Form_Resize(); };
  w->InstallKeyPreview();
  central->installEventFilter(w);
  // A first size; Form_Load replaces it with the stored one.
  w->resize(Px(S::DefaultWidth), Px(S::DefaultHeight));
  m_panel->Wire();
}

// Makes the pages as plain frames in tabData rather than in a stacked widget, because "Status and
// Control" shows two of them side by side. Pages 0 to 3 carry the index of their tab; the control
// page is an extra one without a tab of its own, so the page numbers must keep that order.
void frmVexaWorkStation::BuildPages() {
  for (int i = 0; i < L::PageCount; ++i) {
    auto* p = new QFrame(m_c.tabData);
    p->setObjectName(QStringLiteral("picTab%1").arg(i));
    p->setFrameShape(QFrame::Box);
    p->setLineWidth(1);
    // Only the selected tab's pages show (tabData_Click).
    p->hide();
    m_c.picTab.at(i) = p;
  }
  QFrame* p0 = m_c.picTab.at(L::CollectionPage);
  const std::array<const char*, 3> instructions{
      "Please choose the list of data to collect from the unit.",
      "This will affect what is available on the Status tab, Data Logging, and Strip Chart.",
      "Note: Selected items will always be shown regardless of the filter."};
  for (int i = 0; i < 3; ++i) {
    // The three lines start at 120, 390 and 660. A fourth would start at 930 and run into the
    // filter row below, which begins at 960.
    m_c.lblInstructions.at(i) = new QLabel(QLatin1String(instructions.at(i)), p0);
    m_c.lblInstructions.at(i)->setObjectName(QStringLiteral("lblInstructions"));
    Place(m_c.lblInstructions.at(i), 120, 120 + 270 * i, 8895, 255);
  }
  auto* lblFilterCollectionList = new QLabel(QStringLiteral("Filter List:"), p0);
  lblFilterCollectionList->setObjectName(QStringLiteral("lblFilterCollectionList"));
  Place(lblFilterCollectionList, 120, 990, 900, 255);
  m_c.txtFilterCollectionList = new QLineEdit(p0);
  m_c.txtFilterCollectionList->setObjectName(QStringLiteral("txtFilterCollectionList"));
  Place(m_c.txtFilterCollectionList, 1080, 960, 3000, 315);
  // The full list is the model the filtered one is laid over; the user
  // sees and ticks only the filtered one.
  m_c.lstCollectionList = new QListWidget(p0);
  m_c.lstCollectionList->setObjectName(QStringLiteral("lstCollectionList"));
  m_c.lstCollectionList->hide();
  m_c.lstCollectionListFiltered = new QListWidget(p0);
  m_c.lstCollectionListFiltered->setObjectName(QStringLiteral("lstCollectionListFiltered"));
  // Text typed before the engine exists goes nowhere, as the filtering is the engine's work.
  connect(m_c.txtFilterCollectionList, &QLineEdit::textChanged, this, [this] {
    if (Connection()) Step([&] { Connection()->txtFilterCollectionList_Change(); });
  });
  // Qt raises itemChanged for any change of an item, also one made by code and one that leaves the
  // tick alone. The engine is therefore given the tick as it now stands and must not take each
  // call for a click by the user.
  connect(m_c.lstCollectionListFiltered, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!Connection() || !item) return;
    const int row = m_c.lstCollectionListFiltered->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    Step([&] { Connection()->lstCollectionListFiltered_ItemCheck(row, checked); });
  });

  QFrame* p1 = m_c.picTab.at(L::ReadBackPage);
  m_c.vsbScrollReadBacks = new QScrollBar(Qt::Vertical, p1);
  m_c.vsbScrollReadBacks->setObjectName(QStringLiteral("vsbScrollReadBacks"));
  // The label and the text box of a row share one index in their two lists, so rows have to be
  // added to both.
  m_c.lblReadBack.append(new QLabel(p1));
  m_c.lblReadBack.at(0)->setObjectName(QStringLiteral("lblReadBack"));
  Place(m_c.lblReadBack.at(0), 120, 150, 4695, 255);
  m_c.txtReadBack.append(new QLineEdit(p1));
  m_c.txtReadBack.at(0)->setObjectName(QStringLiteral("txtReadBack"));
  m_c.txtReadBack.at(0)->setReadOnly(true);
  Place(m_c.txtReadBack.at(0), 4920, 120, 3975, 285);
  // Row 0 shows once a unit's rows are known.
  m_c.lblReadBack.at(0)->hide();
  m_c.txtReadBack.at(0)->hide();

  // Makes the scroll bar and row 0 of a page of lamps, used alike for Faults and Warnings. The bar
  // comes back through the reference and the row is appended at the same index in both lists,
  // starting with the lamp off.
  auto rows = [](QFrame* page, QScrollBar*& bar, const char* barName, QVector<QFrame*>& shapes,
                 QVector<QLabel*>& labels, const char* shapeName, const char* labelName) {
    bar = new QScrollBar(Qt::Vertical, page);
    bar->setObjectName(QLatin1String(barName));
    auto* s = new QFrame(page);
    s->setObjectName(QLatin1String(shapeName));
    Place(s, 120, 120, 375, 375);
    modVexaPlace::FillLamp(s, clsVexaConnection::LampOffColor);
    shapes.append(s);
    auto* l = new QLabel(page);
    l->setObjectName(QLatin1String(labelName));
    Place(l, 600, 180, 7335, 255);
    labels.append(l);
  };
  rows(m_c.picTab.at(L::FaultPage), m_c.vsbScrollFaults, "vsbScrollFaults", m_c.shpFault, m_c.lblFault, "shpFault", "lblFault");
  rows(m_c.picTab.at(L::WarningPage), m_c.vsbScrollWarnings, "vsbScrollWarnings", m_c.shpWarning, m_c.lblWarning, "shpWarning",
       "lblWarning");
  // Comes after the read-back, fault and warning bars have been made, since connecting needs the
  // objects.
  ConnectRowScrollBars();

  m_c.scrControlView = new QScrollArea(m_c.picTab.at(L::ControlPage));
  m_c.scrControlView->setObjectName(QStringLiteral("scrControlView"));
  m_c.scrControlView->setFrameShape(QFrame::NoFrame);
  m_c.scrControlView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_c.scrControlView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made without a parent, because setWidget below hands it to the scroll area, which then owns
  // and deletes it.
  m_c.picControlView = new QWidget;
  m_c.picControlView->setObjectName(QStringLiteral("picControlView"));
  m_c.scrControlView->setWidget(m_c.picControlView);
  // Has to follow setWidget, which turns on background filling for the widget it is given. Set
  // earlier, the line for picControlView would be undone.
  m_c.scrControlView->viewport()->setAutoFillBackground(false);
  m_c.picControlView->setAutoFillBackground(false);
  m_panel->Build(m_c.picControlView);
  m_layout.Send.Top = 2400;

  m_c.cmdShowControl = new QPushButton(QStringLiteral("<"), m_c.tabData);
  m_c.cmdShowControl->setObjectName(QStringLiteral("cmdShowControl"));
  m_c.cmdShowControl->setToolTip(QStringLiteral("Show Control View"));
  m_c.cmdHideControl = new QPushButton(QStringLiteral(">"), m_c.tabData);
  m_c.cmdHideControl->setObjectName(QStringLiteral("cmdHideControl"));
  m_c.cmdHideControl->setToolTip(QStringLiteral("Hide Control View"));
  connect(m_c.cmdShowControl, &QPushButton::clicked, this, [this] { mnuViewShowControl_Click(); });
  connect(m_c.cmdHideControl, &QPushButton::clicked, this, [this] { mnuViewHideControl_Click(); });

  // The signal carries the new index alone, so the old one is kept in m_currentTab for
  // tabData_Click to hide its page. Connected last because adding the first tab already makes it
  // current and raises the signal, at a time when no page exists yet.
  connect(m_c.tabDataTabs, &QTabBar::currentChanged, this, [this](int now) {
    const int previous = m_currentTab;
    m_currentTab = now;
    tabData_Click(previous);
  });
}

// ---------------------------------------------------------------- loading

void frmVexaWorkStation::Form_Load() {
  // A second call does nothing, also after an unload, because Form_Unload leaves m_loaded set. The
  // flag is set before the work begins, so calls that arrive during the load already find the
  // station loaded.
  if (m_loaded) return;
  m_loaded = true;

  // Everything is created first, so that a later step that fails leaves no
  // object missing for the calls to come.
  Step([&] { CreateConnection(); });
  m_children.Host().CreateAll();
  Step([&] {
    m_disconnectCancel = new frmWaitCancel(m_window.get());
    m_disconnectCancel->setObjectName(QStringLiteral("frmDisconnectCancel"));
    // The engine is looked up when the signal arrives rather than captured, since the dialog can
    // exist without one if its creation failed.
    connect(m_disconnectCancel, &frmWaitCancel::Canceled, this, [this] {
      if (Connection()) Connection()->frmDisconnectCancel_Canceled();
    });
  });

  // The VEXA port's baud-rate items carry their rates.
  Step([&] {
    modPortMenus::MenuItems items;
    for (QAction* a : m_c.mnuVexaPortBaudRateValue) items.append(a);
    modPortMenus::SetBaudRateMenuTags(items);
  });
  // The docking gap is not read from the settings: it is always kept
  // (DockGapAlways). The read-back lists start empty.
  Step([&] { ListModel.ClearLists(); });
  // Every Boolean put box starts at "False".
  Step([&] {
    for (QComboBox* c : m_panel->cboControl) c->setCurrentIndex(1);
  });
  // The window's place, size and state as stored.
  const S::Loaded stored = S::Read();
  // The order matters: the window is made normal, then moved and sized, and only then maximized,
  // so that the stored place and size become the ones it returns to. A stored state other than
  // maximized opens as a normal window. A width or height that comes out as zero or less becomes 1
  // pixel.
  Step([&] {
    m_window->setWindowState(Qt::WindowNoState);
    RestoreWindowPosition(m_window.get(), -1);
    m_window->resize(std::max(1, Px(stored.Width)), std::max(1, Px(stored.Height)));
    if (stored.WindowState == S::StateMaximized) m_window->setWindowState(Qt::WindowMaximized);
    m_layout.WindowState = stored.WindowState;
    m_layout.RememberedWindowState = stored.WindowState;
  });
  // The connection and the read-back loop log to the station's log.
  Step([&] {
    if (Connection()) Connection()->setErrorLogObj(m_log.Shared());
    if (ReadBackLoop()) ReadBackLoop()->setErrorLogObj(m_log.Shared());
  });
  // Each child window is loaded in its row's order.
  for (int i = 0; i < ChildCount; ++i) m_children.Host().LoadChild(i);
  // The first tab then the stored one, each showing its pages; Faults and
  // Warnings stay greyed until a unit's tables are in.
  Step([&] {
    // The second argument is the page to hide. With a stored tab of 1, the first call hides page 1
    // and shows page 0, and the second hides page 0 and shows page 1. With a stored tab of 0, page
    // 0 is hidden and shown again.
    SelectTab(0, 1);
    SelectTab(stored.LastTab, 0);
    m_c.tabDataTabs->setTabEnabled(2, false);
    m_c.tabDataTabs->setTabEnabled(3, false);
  });
  // The control view shown or hidden as stored.
  Step([&] { setShowControlView(stored.ControlVisible); });
  // Each child's stick-left and stick-right menu ticks as stored.
  Step([&] {
    for (int i = 0; i < ChildCount; ++i) {
      m_c.mnuWindowStickLeft.at(i)->setChecked(stored.StickLeft.at(i));
      m_c.mnuWindowStickRight.at(i)->setChecked(stored.StickRight.at(i));
    }
  });
  // The automatic interface enable as stored: 0 off, 2 grey, else on.
  Step([&] {
    m_panel->chkAutoInterfaceEnable->setCheckState(stored.AutoInterfaceEnable == 0   ? Qt::Unchecked
                                                   : stored.AutoInterfaceEnable == 2 ? Qt::PartiallyChecked
                                                                                     : Qt::Checked);
  });
  // The automatic enable is armed; no lamp has its read-back item yet and
  // no put of the panel is awaited.
  Step([&] {
    if (!Connection()) return;
    Connection()->setAutoEnableLatch(true);
    for (auto l : {clsVexaConnection::LampRfOn, clsVexaConnection::LampFault, clsVexaConnection::LampWarning,
                   clsVexaConnection::LampInterfaceHasControl})
      Connection()->setStatusLampItemIndex(l, -1);
    Connection()->setLastControlPutIndex(-1);
  });
  // The lamps are off and their labels greyed.
  Step([&] {
    // InterfaceHasControl reads its answer from the colour of the last of these lamps, so turning
    // it off here also means that the interface does not have control.
    for (VexaLamp l : {VexaLamp::shpStatusRfOn, VexaLamp::shpStatusFault, VexaLamp::shpStatusWarning,
                       VexaLamp::shpStatusInterfaceHasControl})
      m_engineSite->SetLampFillColor(l, clsVexaConnection::LampOffColor);
    for (QLabel* l : {m_c.lblStatusRfOn, m_c.lblStatusFault, m_c.lblStatusWarning, m_c.lblStatusInterfaceHasControl}) l->setEnabled(false);
  });
  // The read-back timer is stopped, at its shortest interval.
  Step([&] {
    // The pointer is borrowed from the engine and stays null when CreateConnection failed.
    if (!m_c.tmrReadBacks) return;
    m_c.tmrReadBacks->setInterval(1);
    m_c.tmrReadBacks->setEnabled(false);
  });
  // The put panel's last-sent values, and its button scroll stopped.
  Step([&] { m_panel->LoadPutCommandLastSent(); });
  Step([&] { m_panel->tmrButtonScroll->setEnabled(false); });
  // The connection starts disconnected: its status shown, the controls off,
  // the unit information cleared.
  Step([&] {
    if (Connection()) Connection()->Load();
  });
  // The window is laid out once now that its state is known.
  Step([&] { Form_Resize(); });
}

// The counterpart of ChildLoaded, for what has to be in place before child i loads.
void frmVexaWorkStation::ChildLoading(int i) {
  // The Pyrance station's requests and puts have their handlers before it
  // loads.
  if (i == Pyrance) m_relays->WirePyranceHandlers();
}

// Three separate steps, so that a child whose position cannot be restored still gets its relays.
// The scope alone is also given the engine site as its owner.
void frmVexaWorkStation::ChildLoaded(int i, IVexaChildWindow& c) {
  Step([&] { RestoreWindowPosition(c.Window(), i); });
  Step([&] {
    if (IVexaScopeWindow* s = m_children.frmScope(); s && i == Scope) s->setOwner(m_engineSite.get());
  });
  Step([&] { m_relays->WireChildRelays(i); });
}

// A negative i means the main window, whose defaults are 0 and 0; otherwise i is the child's row
// in ChildPositionKeys, and the row's one default serves for both left and top. This moves the
// window and leaves its size alone.
void frmVexaWorkStation::RestoreWindowPosition(QWidget* window, int i) {
  if (!window) return;
  S::Point p;
  if (i < 0) {
    p = S::RestoreWindowPosition(QStringLiteral("FormLeft"), QStringLiteral("FormTop"), 0, 0, VirtualScreen());
  } else {
    const S::ChildKeys& k = S::ChildPositionKeys().at(i);
    p = S::RestoreWindowPosition(k.Left, k.Top, k.Default, k.Default, VirtualScreen());
  }
  window->move(Px(p.Left), Px(p.Top));
}

void frmVexaWorkStation::SelectTab(int tab, int previous) {
  {
    // The signal is blocked so that tabData_Click runs exactly once, with the caller's previous
    // tab. Without the block it would run twice on a change of tab, the first time with the page
    // remembered in m_currentTab.
    const QSignalBlocker block(m_c.tabDataTabs);
    m_c.tabDataTabs->setCurrentIndex(tab);
  }
  // Read back rather than copied from the argument, because Qt ignores an index out of range. A
  // stored tab of 9 therefore leaves the tab as it was.
  m_currentTab = m_c.tabDataTabs->currentIndex();
  tabData_Click(previous);
}

// ---------------------------------------------------------------- unloading

int frmVexaWorkStation::WindowStateValue() const {
  // Tested before maximized, since a Qt window can be both at once; such a window counts as
  // minimized.
  if (m_window->isMinimized()) return S::StateMinimized;
  if (m_window->isMaximized()) return S::StateMaximized;
  return S::StateNormal;
}

void frmVexaWorkStation::Form_Unload() {
  // Goes from reading to storing to taking down: the window, menus and children are read while
  // they still exist, and nothing is released until the settings are written. The flag is set
  // first, so that a call arriving during the unload returns at once and activations are no longer
  // reported.
  if (!m_loaded || m_unloaded) return;
  m_unloaded = true;
  S::Unloading u;
  u.WindowState = WindowStateValue();
  // The outer position x() and y() matches move() in RestoreWindowPosition, and width() and
  // height() match resize() in Form_Load. Mixing in frame sizes would make the window drift or
  // grow with each run.
  u.Left = Twips(m_window->x());
  u.Top = Twips(m_window->y());
  u.Width = Twips(m_window->width());
  u.Height = Twips(m_window->height());
  // An enabled "hide" item means that the control view is shown; setShowControlView keeps it so.
  u.ControlVisible = m_c.mnuViewHideControl->isEnabled();
  // The reverse of the mapping in Form_Load: 0 unchecked, 2 partly checked, 1 checked. Change both
  // together.
  u.AutoInterfaceEnable = m_panel->chkAutoInterfaceEnable->checkState() == Qt::Unchecked          ? 0
                          : m_panel->chkAutoInterfaceEnable->checkState() == Qt::PartiallyChecked ? 2
                                                                                                  : 1;
  u.LastTab = m_c.tabDataTabs->currentIndex();
  for (int i = 0; i < ChildCount; ++i) {
    IVexaChildWindow* c = Child(i);
    QWidget* w = c ? c->Window() : nullptr;
    const S::ChildKeys& k = S::ChildPositionKeys().at(i);
    // A child without a window is stored at its default position. Its stick ticks come from the
    // station's menu and are stored either way.
    u.Children.at(i) = w ? S::Point{Twips(w->x()), Twips(w->y())} : S::Point{k.Default, k.Default};
    u.StickLeft.at(i) = m_c.mnuWindowStickLeft.at(i)->isChecked();
    u.StickRight.at(i) = m_c.mnuWindowStickRight.at(i)->isChecked();
  }

  Step([&] { m_panel->SavePutCommandLastSent(); });
  Step([&] { S::WriteGeometry(u); });
  Step([&] { S::WriteViewState(u); });
  Step([&] { S::WriteChildPositions(u); });
  Step([&] { S::WriteStickyKeys(u); });
  Step([&] {
    // These timers belong to the engine, so the borrowed pointers are cleared before it is
    // released and cannot be left dangling.
    m_c.tmrConnect = m_c.tmrReadBacks = m_c.tmrListsPerSecond = nullptr;
    m_engineSite->ReleaseEngine();
  });
  // The dialog is closed before it is deleted. Unless a disconnect wait is still running it is
  // deleted at once, and deleting a null pointer does nothing.
  Step([&] {
    if (m_disconnectCancel) m_disconnectCancel->CloseWindow();
    if (m_engineSite->InDisconnectWait())
      m_disconnectCancel->deleteLater();  // its own loop is still on the stack
    else
      delete m_disconnectCancel.data();
  });
  m_children.Host().UnloadAll();
  // The channel is only let go, not closed or deleted; the station was handed it and does not own
  // it.
  m_channel = nullptr;
  for (clsXTimer* t : {m_panel->tmrFlashHasControl, m_panel->tmrFlashHasControlStop, m_panel->tmrButtonScroll})
    Step([&] { t->setEnabled(false); });
  m_window->hide();
  // The log reference goes last: the steps above may still log.
  m_log.Set(nullptr);
}

// ---------------------------------------------------------------- properties

void frmVexaWorkStation::setErrorLogObj(ErrorLogPtr log) {
  // A null log replaces the station's own reference but is not passed on, so the engine and the
  // children keep the log they had. A real log goes to the engine, the read-back loop and each
  // child that exists, with one step per child so that one failure does not keep the log from the
  // others.
  m_log.Set(log);
  if (!log) return;
  if (Connection()) Connection()->setErrorLogObj(log);
  if (ReadBackLoop()) ReadBackLoop()->setErrorLogObj(log);
  for (IVexaChildWindow* c : std::initializer_list<IVexaChildWindow*>{
           m_children.frmStrip(), m_children.frmScatter(), m_children.frmPulseEdge(), m_children.frmDataLogging(),
           m_children.frmSmith(), m_children.frmScope(), m_children.frmPyrance()}) {
    if (c) Step([&] { c->setErrorLogObj(log); });
  }
}

void frmVexaWorkStation::setIOChannelObj(IIOChannel* ch) {
  // Kept here as well as passed on, so that a channel given before the load reaches the engine
  // through CreateConnection.
  m_channel = ch;
  if (Connection()) Connection()->setIOChannelObj(ch);
}

void frmVexaWorkStation::setVexaProtocolTimeout(float t) {
  m_vexaProtocolTimeout = t;
  // Records that a value was given, whatever it is. CreateConnection then uses it; otherwise it
  // takes over the protocol host's own retry timeout.
  m_vexaProtocolTimeoutGiven = true;
  if (Connection()) Connection()->setVexaProtocolTimeout(t);
}

void frmVexaWorkStation::setProgramPyranceWorkStationOnVisible(bool b) {
  // Like the four setters below, this keeps the value and passes it to an engine that exists.
  // CreateConnection hands over the kept values, so these setters work both before and after the
  // load. A new option of this kind needs both places.
  ProgramPyranceWorkStationOnVisible = b;
  if (Connection()) Connection()->setProgramPyranceWorkStationOnVisible(b);
}
void frmVexaWorkStation::setProgramPulseEdgePlotOnVisible(bool b) {
  ProgramPulseEdgePlotOnVisible = b;
  if (Connection()) Connection()->setProgramPulseEdgePlotOnVisible(b);
}
void frmVexaWorkStation::setProgramSmithChartOnVisible(bool b) {
  ProgramSmithChartOnVisible = b;
  if (Connection()) Connection()->setProgramSmithChartOnVisible(b);
}
void frmVexaWorkStation::setStartupWindowVexaPulseEdgePlot(bool b) {
  StartupWindowVexaPulseEdgePlot = b;
  if (Connection()) Connection()->setStartupWindowVexaPulseEdgePlot(b);
}
void frmVexaWorkStation::setStartupWindowVexaSmithChart(bool b) {
  StartupWindowVexaSmithChart = b;
  if (Connection()) Connection()->setStartupWindowVexaSmithChart(b);
}
// ---------------------------------------------------------------- the connection engine

// Created first in the load: every later step may reach the protocol
// objects, which the engine owns.
void frmVexaWorkStation::CreateConnection() {
  // The engine is first given everything that was set on the station before the load. Its timers
  // are then borrowed for the station's own use, and its signals are connected at the end.
  clsVexaConnection* c = &m_engineSite->CreateEngine(ListModel);
  c->setObjectName(QStringLiteral("objVexaConnection"));
  c->setErrorLogObj(m_log.Shared());
  c->setIOChannelObj(m_channel);
  if (m_vexaProtocolTimeoutGiven)
    c->setVexaProtocolTimeout(m_vexaProtocolTimeout);
  else
    m_vexaProtocolTimeout = c->VexaHost().RetryTimeout();
  c->setProgramPyranceWorkStationOnVisible(ProgramPyranceWorkStationOnVisible);
  c->setProgramPulseEdgePlotOnVisible(ProgramPulseEdgePlotOnVisible);
  c->setProgramSmithChartOnVisible(ProgramSmithChartOnVisible);
  c->setStartupWindowVexaPulseEdgePlot(StartupWindowVexaPulseEdgePlot);
  c->setStartupWindowVexaSmithChart(StartupWindowVexaSmithChart);
  c->setAdvancedOptionsShown(m_showAdvancedOptions);
  m_c.tmrConnect = &c->tmrConnect();
  m_c.tmrReadBacks = &c->tmrReadBacks();
  m_c.tmrListsPerSecond = &c->tmrListsPerSecond();
  m_c.tmrConnect->setObjectName(QStringLiteral("tmrConnect"));
  m_c.tmrReadBacks->setObjectName(QStringLiteral("tmrReadBacks"));
  m_c.tmrListsPerSecond->setObjectName(QStringLiteral("tmrListsPerSecond"));
  ReadBackLoop()->setErrorLogObj(m_log.Shared());
  // Passed straight on to the terminal. Anything the engine emits while the values above are being
  // set is not passed on, because the connection does not exist yet.
  connect(c, &clsVexaConnection::UpdateConnectionStatus, this, &IVexaWorkStation::UpdateConnectionStatus);
  connect(c, &clsVexaConnection::SetRetryTimeout, this, &IVexaWorkStation::SetRetryTimeout);
}

int frmVexaWorkStation::ConnectState() const {
  // Without an engine the station answers as one that is disconnected and may be connected: this
  // state, ConnectEnabled true and an empty product text.
  return Connection() ? Connection()->ConnectState() : StateDisconnected;
}
bool frmVexaWorkStation::ConnectEnabled() const { return Connection() ? Connection()->ConnectEnabled() : true; }
void frmVexaWorkStation::setConnectEnabled(bool b) {
  if (Connection()) Connection()->setConnectEnabled(b);
}
QString frmVexaWorkStation::ProductInformation() const {
  return Connection() ? Connection()->ProductInfo() : QString();
}

// A borrowed pointer, as is the one from Parser: it must not be kept beyond the life of the
// engine. The two tables are shared pointers and can outlive it.
clsVexaHost* frmVexaWorkStation::objVexaHost() const { return Connection() ? &Connection()->VexaHost() : nullptr; }
std::shared_ptr<clsVexaCommandTable> frmVexaWorkStation::CommandTable() const {
  return Connection() ? Connection()->CommandTable() : nullptr;
}
std::shared_ptr<clsVexaFltWrnTable> frmVexaWorkStation::FaultWarningTable() const {
  return Connection() ? Connection()->FaultWarningTable() : nullptr;
}
clsVexaParser* frmVexaWorkStation::Parser() const { return Connection() ? &Connection()->VexaParser() : nullptr; }

// ---------------------------------------------------------------- terminal-facing

bool frmVexaWorkStation::ActiveForm() const {
  // True only when the active window is the station's own or a child's. A dialog that stands over
  // one of them gives false here, although InStationFamily counts it in.
  QWidget* a = QApplication::activeWindow();
  if (!a) return false;
  if (a == m_window.get()) return true;
  for (int i = 0; i < ChildCount; ++i) {
    IVexaChildWindow* c = Child(i);
    if (c && c->Window() == a) return true;
  }
  return false;
}

// VEXA needs no flow control: a serial VEXA port (or the serial terminal
// port it shares) with flow control is set to None first, if the user
// agrees, and opened; then the engine starts the sequence when
// disconnected, or enables the interface when connected and active.
void frmVexaWorkStation::Connect(frmDualPortSettings* ps) {
  constexpr int vexa = frmDualPortSettings::VexaPortIndex;
  // Without port settings the flow control question is left out and the engine is asked to connect
  // directly.
  if (ps && ps->PortType(vexa) == frmDualPortSettings::SerialPortType &&
      ps->FlowControl(vexa) != frmDualPortSettings::FlowControlNone) {
    const QString text =
        QStringLiteral("The terminal ports flow control is set to something other then None.  No flow control is "
                       "required for VEXA communications.  Do you wish to close the port, set its flow control to "
                       "None, and try to reopen the port?\r\n\r\nOK: Set Flow Control To None And Connect To "
                       "VEXA\r\nCancel: Don't Connect To VEXA");
    const IDialogService::Result r = modDialogs::Service().MessageBox(
        m_window.get(), IDialogService::Icon::Question,
        modProgram::BoxTitle(QStringLiteral("Invalid Terminal Port Flow Control Setting For VEXA")), text,
        IDialogService::Buttons::OkCancel);
    if (r != IDialogService::Result::Ok) {
      // Cancel ends the attempt, and the engine is also told to drop a request to disable the
      // interface, so that it does not linger after a connection that was not made.
      if (Connection()) Step([&] { Connection()->DropInterfaceDisableRequest(); });
      return;
    }
    // Setting the flow control comes before opening, so that the port opens with the new value.
    // Each is its own step, and the connect below is tried even when one of them failed.
    Step([&] { ps->setFlowControl(vexa, frmDualPortSettings::FlowControlNone); });
    Step([&] { mnuVexaPortOpen_Click(); });
  }
  if (Connection()) Step([&] { Connection()->Connect(); });
}

// The family of the station: its window, its seven children and every
// dialog that stands over one of them.
bool frmVexaWorkStation::InStationFamily(const QWindow* w) const {
  // Walks up from the window through its transient parents. A message box over the strip chart is
  // not a match itself, but its parent, the chart, is on the next turn. A null window gives false,
  // and a child whose native window has not been created has a null handle, which matches nothing.
  for (const QWindow* x = w; x; x = x->transientParent()) {
    if (x == m_window->windowHandle()) return true;
    for (int i = 0; i < ChildCount; ++i) {
      IVexaChildWindow* c = Child(i);
      QWidget* cw = c ? c->Window() : nullptr;
      if (cw && cw->windowHandle() == x) return true;
    }
  }
  return false;
}

// Returns once the disconnect wait has closed (at once when nothing runs).
void frmVexaWorkStation::Disconnect() {
  if (Connection()) Step([&] { Connection()->Disconnect(); });
}

void frmVexaWorkStation::setDisconnectAnswerLimitMs(int intLimitMs) {
  if (Connection()) Connection()->setDisconnectAnswerLimitMs(intLimitMs);
}

void frmVexaWorkStation::ReprogramGetList() {
  if (Connection()) Step([&] { Connection()->ReprogramGetList(); });
}

void frmVexaWorkStation::InterfaceDisable() {
  if (Connection()) Step([&] { Connection()->InterfaceDisable(); });
}

void frmVexaWorkStation::RunVexaHost() {
  if (Connection()) Step([&] { Connection()->RunVexaHost(); });
}

void frmVexaWorkStation::Form_Activate() { emit Activated(); }

void frmVexaWorkStation::Restore() {
  // Removes just the minimized and maximized flags and keeps the rest of the state. Maximized is
  // then added back if the window was remembered so, and it returns as it was before being
  // minimized.
  const Qt::WindowStates keep = m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  m_window->setWindowState(m_layout.RememberedWindowState == S::StateMaximized ? keep | Qt::WindowMaximized : keep);
  m_window->raise();
  m_window->activateWindow();
}

// ---------------------------------------------------------------- closing

bool frmVexaWorkStation::Form_QueryUnload(bool user) {
  // Closing by the user is refused here and turned into the File menu's close, which merely hides
  // the window. The station and its connection therefore stay alive and can be shown again. A
  // close that does not come from the user goes through.
  if (!user) return true;
  mnuFileClose_Click();
  return false;
}

bool frmVexaWorkStation::Form_KeyPress(int key) {
  // Key 27 closes the window in the same way as the menu; other keys are reported as not handled.
  if (key != 27) return false;
  mnuFileClose_Click();
  return true;
}

void frmVexaWorkStation::mnuFileClose_Click() {
  // The terminal is not told of the closing while the Pyrance window is still visible, but the
  // station's window is hidden all the same. The hiding stands outside the step, so it also
  // happens when a handler of Closing fails.
  Step([&] {
    QWidget* p = m_children.frmPyrance() ? m_children.frmPyrance()->Window() : nullptr;
    if (!(p && p->isVisible())) emit Closing();
  });
  m_window->hide();
}


// ---------------------------------------------------------------- tabs and control view

void frmVexaWorkStation::tabData_Click(int previous) {
  // The old page is hidden before the new one is shown, so a call where both are the same ends
  // with the page visible. The range tests cover an index of -1, which Qt gives when no tab is
  // current.
  if (previous >= 0 && previous < 4) m_c.picTab.at(previous)->setVisible(false);
  const int now = m_c.tabDataTabs->currentIndex();
  if (now >= 0 && now < 4) m_c.picTab.at(now)->setVisible(true);
  if (now == L::StatusAndControlTab) {
    // The control page and its two buttons follow the tab and the menu items together: on "Status
    // and Control" the enabled menu item decides, and on other tabs all three are hidden.
    m_c.picTab.at(L::ControlPage)->setVisible(m_c.mnuViewHideControl->isEnabled());
    m_c.cmdShowControl->setVisible(m_c.mnuViewShowControl->isEnabled());
    m_c.cmdHideControl->setVisible(m_c.mnuViewHideControl->isEnabled());
  } else {
    m_c.picTab.at(L::ControlPage)->setVisible(false);
    m_c.cmdShowControl->setVisible(false);
    m_c.cmdHideControl->setVisible(false);
  }
  m_layout.SelectedTab = now;
}

void frmVexaWorkStation::setShowControlView(bool show) {
  // The two menu items are the record of whether the control view is shown: exactly one is
  // enabled, the one that can still be used. tabData_Click and Form_Unload read them, so they must
  // change together and before Form_Resize is called below.
  m_c.mnuViewShowControl->setEnabled(!show);
  m_c.mnuViewHideControl->setEnabled(show);
  // The buttons belong to "Status and Control": on another tab they stay
  // hidden until the tab is chosen.
  const bool onTab = m_c.tabDataTabs->currentIndex() == L::StatusAndControlTab;
  m_c.cmdShowControl->setVisible(!show && onTab);
  m_c.cmdHideControl->setVisible(show && onTab);
  Form_Resize();
}

void frmVexaWorkStation::mnuViewHideControl_Click() {
  // Read before the view is hidden, because setShowControlView lays the window out again. The new
  // width ends 120 beyond the right edge of the show button: with a left of 9000 and a width of
  // 300 it is 9420. A maximized or minimized window is not resized.
  const double w = m_layout.ShowControl.Left + m_layout.ShowControl.Width + 120;
  setShowControlView(false);
  if (WindowStateValue() == S::StateNormal) m_window->resize(std::max(1, Px(w)), m_window->height());
}

void frmVexaWorkStation::mnuViewShowControl_Click() {
  setShowControlView(true);
  if (WindowStateValue() != S::StateNormal) return;
  // Roughly doubles the width, up to a limit. A width of 9420 gives 18840 less 515, or 18325; a
  // width of 12000 would give 23485 and is held at 19710.
  const double w = std::min(modNumeric::RoundHalfEvenDouble(2 * Twips(m_window->width()) - 515), 19710.0);
  m_window->resize(std::max(1, Px(w)), m_window->height());
}

// ---------------------------------------------------------------- showing children

// The six steps of a Show command; each runs even when an earlier one
// failed.
void frmVexaWorkStation::ShowChild(int i) {
  // The Pyrance window needs an open port, so a missing or closed channel is opened first. If that
  // fails the window is still shown.
  if (i == Pyrance) Step([&] {
      if (!(m_channel && m_channel->PortOpen())) mnuVexaPortOpen_Click();
    });
  // When the host reports that the window was not shown, neither the move handling nor the copying
  // of the print state follows.
  if (!m_children.Host().Show(i)) return;
  Moved();
  m_relays->CopyPrintState(i);
}

// The windows whose items a pass may hold back get them with a new pass
// once shown.
void frmVexaWorkStation::ShowChildAndReprogram(int i) {
  ShowChild(i);
  if (!ReadBackLoop()) return;
  // Meant for the Pyrance station, the pulse edge plot and the Smith chart alone: any other index
  // would fall through to the Smith chart's flag. A window whose items are already in the running
  // pass needs no new one.
  const bool programmed = i == Pyrance         ? ReadBackLoop()->boolPyranceProgrammed
                          : i == PulseEdgePlot ? ReadBackLoop()->boolPulseEdgeProgrammed
                                               : ReadBackLoop()->boolSmithChartProgrammed;
  if (!programmed) ReprogramGetList();
}

void frmVexaWorkStation::CopyPrintState(int i) { m_relays->CopyPrintState(i); }

void frmVexaWorkStation::RunShowCommand(int i) {
  // Makes the same choice as the menu handlers below. A child that gains items of its own in a
  // pass has to be changed in both places.
  if (i == Pyrance || i == PulseEdgePlot || i == SmithChart)
    ShowChildAndReprogram(i);
  else
    ShowChild(i);
}

void frmVexaWorkStation::mnuWorkStationPyrance_Click() { ShowChildAndReprogram(Pyrance); }
void frmVexaWorkStation::mnuToolsStripChart_Click() { ShowChild(StripChart); }
void frmVexaWorkStation::mnuToolsScatterPlot_Click() { ShowChild(ScatterPlot); }
void frmVexaWorkStation::mnuToolsPulseEdgePlot_Click() { ShowChildAndReprogram(PulseEdgePlot); }
void frmVexaWorkStation::mnuToolsSmithChart_Click() { ShowChildAndReprogram(SmithChart); }
void frmVexaWorkStation::mnuToolsScope_Click() { ShowChild(Scope); }
void frmVexaWorkStation::mnuToolsDataLogging_Click() { ShowChild(DataLogging); }

// ---------------------------------------------------------------- the put panel's site

bool frmVexaWorkStation::InterfaceHasControl() const {
  // The colour of the lamp is itself the state, so code that paints this lamp also decides the
  // answer. A different shade of green would read as no control.
  return m_engineSite->LampFillColor(VexaLamp::shpStatusInterfaceHasControl) == clsVexaConnection::LampGreen;
}

void frmVexaWorkStation::SetAutoInterfaceEnableTick(bool boolChecked) {
  // Brings the menu into line with the panel's tick. In Qt this raises toggled but not triggered,
  // so a handler on triggered does not run.
  m_c.mnuControlAutoInterfaceEnable->setChecked(boolChecked);
}

double frmVexaWorkStation::EditorPageWidth() const {
  // The inner width of the page without its frame, less the scroll bar, whose width is 0 while
  // none is shown. An inner width of 6000 with a bar of 255 leaves 5745.
  return Twips(m_c.picTab.at(L::ControlPage)->contentsRect().width()) - m_layout.ControlViewScrollBar;
}

void frmVexaWorkStation::ControlRowsChanged() {
  // A whole new layout is needed only when the rows begin or cease to need the scroll bar, as that
  // changes the width left for the editors. Otherwise arranging the frames is enough.
  if (ControlViewScrolls() != (m_layout.ControlViewScrollBar > 0))
    Form_Resize();
  else
    ArrangeControlFrames();
}

