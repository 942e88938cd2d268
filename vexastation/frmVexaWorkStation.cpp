#include "vexastation/frmVexaWorkStation.h"

#include "common/clsChildWindowEvents.h"
#include "charts/widgets/clsCommandSurface.h"
#include "charts/widgets/clsPortStatusMirror.h"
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
#include "vexastation/modVexaRowScroll.h"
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
constexpr uint32_t kLampOff = 0x02885400;

int Px(double twips) { return modNumeric::TwipsToPixels(twips); }
double Twips(int px) { return double(modNumeric::PixelsToTwips(px)); }

void Place(QWidget* w, double left, double top, double width, double height) {
  if (w) w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}
void Place(QWidget* w, const L::Box& b) { Place(w, b.Left, b.Top, b.Width, b.Height); }

void FillLamp(QFrame* lamp, uint32_t color) {
  if (!lamp) return;
  lamp->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                          .arg(modColor::ToQColor(color).name()));
}

// The seven children's rows, in child-index order (their adapters are the
// station's slots): settings section, window name, caption, the menus and
// toolbar buttons (from 1) it must not show, the order of its first
// steps, how it comes forward when shown, and its place in the unload.
const std::array<VexaChildRow, frmVexaWorkStation::ChildCount>& Children() {
  using F = VexaChildRow::FirstSteps;
  auto row = [](const char* section, const char* name, bool caption, QStringList menus, QVector<int> buttons, F order,
                bool raise, int unloadRank) {
    VexaChildRow r;
    r.Section = section ? QLatin1String(section) : QString();
    r.Name = QLatin1String(name);
    r.SetCaption = caption;
    r.HiddenMenus = std::move(menus);
    r.HiddenButtons = std::move(buttons);
    r.Order = order;
    r.RaiseOnShow = raise;
    r.UnloadRank = unloadRank;
    return r;
  };
  static const QStringList kFourMenus{QStringLiteral("mnuTerminalPort"), QStringLiteral("mnuZephrelPort"),
                                      QStringLiteral("mnuWorkStationArvelle"), QStringLiteral("mnuWorkStationZephrel")};
  static const std::array<VexaChildRow, frmVexaWorkStation::ChildCount> t{{
      row(nullptr, "RF Work Station", false, {}, {}, F::SectionLoadLog, true, 0),
      row("VexaStripChart", "VEXA Strip Chart", true, kFourMenus, {2, 5, 6, 7, 8, 9, 14, 15, 16}, F::SectionLoadLog,
          false, 1),
      row("VexaScatterPlot", "VEXA Scatter Plot", true, kFourMenus, {4, 10, 11, 12}, F::SectionLoadLog, false, 2),
      row("VexaPulseEdgePlot", "VEXA Pulse Edge Plot", true, kFourMenus, {4, 10, 11, 12}, F::SectionLoadLog, false, 3),
      row("VexaSmithChart", "VEXA Smith Chart", true,
          {QStringLiteral("mnuTerminalPort"), QStringLiteral("mnuZephrelPort"),
           QStringLiteral("mnuWorkStationZephrel")},
          {4, 10, 11, 12}, F::SectionLoadLog, false, 5),
      row("VexaScope", "VEXA Scope", true, {}, {}, F::SectionLogLoad, false, 6),
      row("VexaDataLogging", "VEXA Data Logging", true, kFourMenus, {}, F::LogSectionLoad, true, 4),
  }};
  return t;
}

}  // namespace

QString frmVexaWorkStation::ChildName(int intIndex) {
  return intIndex >= 0 && intIndex < ChildCount ? Children()[size_t(intIndex)].Name : QString();
}

frmVexaWorkStation::frmVexaWorkStation(clsVexaStationChildren children)
    : m_creators(std::move(children)), m_window(std::make_unique<clsStationWindow>()) {
  m_screenSource = [] {
    return S::Screen{modMain::GetVirtualScreenLeft(), modMain::GetVirtualScreenTop(),
                     modMain::GetVirtualScreenWidth(), modMain::GetVirtualScreenHeight()};
  };
  m_engineSite = std::make_unique<clsVexaStationSite>(*this);
  m_panel = std::make_unique<clsVexaPutPanel>(static_cast<IVexaPutPanelSite&>(*this), this);
  m_pyrance = clsVexaChildSlot<IVexaPyranceWindow>(m_creators.CreatePyranceWorkStation);
  m_strip = clsVexaChildSlot<IVexaStripChartWindow>(m_creators.CreateStripChart);
  m_scatter = clsVexaChildSlot<IVexaScatterPlotWindow>(m_creators.CreateScatterPlot);
  m_pulseEdge = clsVexaChildSlot<IVexaPulseEdgePlotWindow>(m_creators.CreatePulseEdgePlot);
  m_smith = clsVexaChildSlot<IVexaSmithChartWindow>(m_creators.CreateSmithChart);
  m_scope = clsVexaChildSlot<IVexaScopeWindow>(m_creators.CreateScope);
  m_logging = clsVexaChildSlot<IVexaDataLoggingWindow>(m_creators.CreateDataLogging);
  const std::array<IVexaChildSlot*, ChildCount> adapters{&m_pyrance, &m_strip, &m_scatter, &m_pulseEdge,
                                                         &m_smith,   &m_scope, &m_logging};
  for (int i = 0; i < ChildCount; ++i) {
    VexaChildRow r = Children()[size_t(i)];
    r.Slot = adapters[size_t(i)];
    m_children.AddRow(std::move(r));
  }
  m_lampColors.fill(kLampOff);
  // The station's own requests (its menus, toolbar and the children's
  // re-raised ones) reach the terminal as its events.
  using E = ChildWindowEvent;
  RelayChildWindowEvents(&m_stationEvents, this,
                         {{E::OpenPort, [this](int) { emit OpenPort(); }},
                          {E::ClosePort, [this](int) { emit ClosePort(); }},
                          {E::ShowPortSettings, [this](int) { emit ShowPortSettings(); }},
                          {E::SetPortType, [this](int a) { emit SetPortType(a); }},
                          {E::CyclePortType, [this](int) { emit CyclePortType(); }},
                          {E::SetPortNumber, [this](int a) { emit SetPortNumber(a); }},
                          {E::SetBaudRate, [this](int a) { emit SetBaudRate(a); }},
                          {E::ShowTerminal, [this](int) { emit ShowTerminal(); }},
                          {E::ShowVexaWorkStation, [this](int) { emit ShowVexaWorkStation(); }}});
  BuildWindow();
  // Activated only when the activation comes from outside the station's
  // family: the terminal answers it with Connect, whose question box would
  // otherwise ask again and again.
  clsWindowFrame& frame = m_window->Frame();
  frame.Family = [this](const QWindow* w) { return InStationFamily(w); };
  frame.MayActivate = [this] { return m_loaded && !m_unloaded; };
  connect(&frame, &clsWindowFrame::Activated, this, [this] { Form_Activate(); });
}

frmVexaWorkStation::~frmVexaWorkStation() {
  if (m_loaded && !m_unloaded) Form_Unload();
}

QWidget* frmVexaWorkStation::Window() { return m_window.get(); }

clsErrorLog& frmVexaWorkStation::Log() { return m_log.Get(); }

bool frmVexaWorkStation::Step(const std::function<void()>& step, const std::source_location& where) {
  return modSteps::Run(Log(), kOwner, step, where);
}

void frmVexaWorkStation::setVirtualScreenSource(std::function<S::Screen()> source) {
  if (source) m_screenSource = std::move(source);
}

S::Screen frmVexaWorkStation::VirtualScreen() const { return m_screenSource(); }

IVexaChildWindow* frmVexaWorkStation::Child(int i) const { return m_children.Child(i); }

// ---------------------------------------------------------------- building

void frmVexaWorkStation::BuildWindow() {
  clsStationWindow* w = m_window.get();
  w->setObjectName(QStringLiteral("frmVexaWorkStation"));
  w->setWindowTitle(modProgram::Caption(QStringLiteral("VEXA Work Station")));
  modMain::SetWindowIcon(w, QStringLiteral("TS_VEXA"), true, true, false);
  auto* central = new QWidget(w);
  central->setObjectName(QStringLiteral("frmVexaWorkStationClient"));
  modLook::ApplyDialogLook(central);
  w->setCentralWidget(central);
  BuildMenus();

  tabData = new QWidget(central);
  tabData->setObjectName(QStringLiteral("tabData"));
  tabDataTabs = new QTabBar(tabData);
  tabDataTabs->setObjectName(QStringLiteral("tabDataTabs"));
  for (const char* t : {"Collection List", "Status and Control", "Faults", "Warnings"})
    tabDataTabs->addTab(QLatin1String(t));
  tabDataTabs->setDrawBase(false);
  BuildPages();

  auto lamp = [&](QFrame*& shape, QLabel*& label, const char* shapeName, const char* labelName, const char* text,
                  double shapeLeft, double labelLeft, double labelWidth) {
    shape = new QFrame(central);
    shape->setObjectName(QLatin1String(shapeName));
    Place(shape, shapeLeft, 0, 375, 375);
    label = new QLabel(QLatin1String(text), central);
    label->setObjectName(QLatin1String(labelName));
    Place(label, labelLeft, 0, labelWidth, 255);
  };
  lamp(shpStatusRfOn, lblStatusRfOn, "shpStatusRfOn", "lblStatusRfOn", "RF On", 240, 720, 900);
  lamp(shpStatusFault, lblStatusFault, "shpStatusFault", "lblStatusFault", "Fault", 1680, 2160, 800);
  lamp(shpStatusWarning, lblStatusWarning, "shpStatusWarning", "lblStatusWarning", "Warning", 3000, 3480, 1000);
  lamp(shpStatusInterfaceHasControl, lblStatusInterfaceHasControl, "shpStatusInterfaceHasControl",
       "lblStatusInterfaceHasControl", "Interface Has Control", 4560, 5040, 2400);

  sbrStatus = new clsPanelStatusBar({1, 1}, central);
  sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
  sbrVexaStatus = new clsPanelStatusBar({1}, central);
  sbrVexaStatus->setObjectName(QStringLiteral("sbrVexaStatus"));
  sbrUnitStatus = new clsPanelStatusBar({1, 1}, central);
  sbrUnitStatus->setObjectName(QStringLiteral("sbrUnitStatus"));
  for (clsPanelStatusBar* s : {sbrStatus, sbrVexaStatus, sbrUnitStatus}) {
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
  w->resize(Px(S::DefaultWidth), Px(S::DefaultHeight));
  m_panel->Wire();
}

void frmVexaWorkStation::BuildPages() {
  for (int i = 0; i < L::PageCount; ++i) {
    auto* p = new QFrame(tabData);
    p->setObjectName(QStringLiteral("picTab%1").arg(i));
    p->setFrameShape(QFrame::Box);
    p->setLineWidth(1);
    // Only the selected tab's pages show (tabData_Click).
    p->hide();
    picTab.at(i) = p;
  }
  QFrame* p0 = picTab.at(L::CollectionPage);
  const std::array<const char*, 3> instructions{
      "Please choose the list of data to collect from the unit.",
      "This will affect what is available on the Status tab, Data Logging, and Strip Chart.",
      "Note: Selected items will always be shown regardless of the filter."};
  for (int i = 0; i < 3; ++i) {
    lblInstructions.at(i) = new QLabel(QLatin1String(instructions.at(i)), p0);
    lblInstructions.at(i)->setObjectName(QStringLiteral("lblInstructions"));
    Place(lblInstructions.at(i), 120, 120 + 270 * i, 8895, 255);
  }
  auto* lblFilterCollectionList = new QLabel(QStringLiteral("Filter List:"), p0);
  lblFilterCollectionList->setObjectName(QStringLiteral("lblFilterCollectionList"));
  Place(lblFilterCollectionList, 120, 990, 900, 255);
  txtFilterCollectionList = new QLineEdit(p0);
  txtFilterCollectionList->setObjectName(QStringLiteral("txtFilterCollectionList"));
  Place(txtFilterCollectionList, 1080, 960, 3000, 315);
  // The full list is the model the filtered one is laid over; the user
  // sees and ticks only the filtered one.
  lstCollectionList = new QListWidget(p0);
  lstCollectionList->setObjectName(QStringLiteral("lstCollectionList"));
  lstCollectionList->hide();
  lstCollectionListFiltered = new QListWidget(p0);
  lstCollectionListFiltered->setObjectName(QStringLiteral("lstCollectionListFiltered"));
  connect(txtFilterCollectionList, &QLineEdit::textChanged, this, [this] {
    if (m_connection) Step([&] { m_connection->txtFilterCollectionList_Change(); });
  });
  connect(lstCollectionListFiltered, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!m_connection || !item) return;
    const int row = lstCollectionListFiltered->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    Step([&] { m_connection->lstCollectionListFiltered_ItemCheck(row, checked); });
  });

  QFrame* p1 = picTab.at(L::ReadBackPage);
  vsbScrollReadBacks = new QScrollBar(Qt::Vertical, p1);
  vsbScrollReadBacks->setObjectName(QStringLiteral("vsbScrollReadBacks"));
  lblReadBack.append(new QLabel(p1));
  lblReadBack.at(0)->setObjectName(QStringLiteral("lblReadBack"));
  Place(lblReadBack.at(0), 120, 150, 4695, 255);
  txtReadBack.append(new QLineEdit(p1));
  txtReadBack.at(0)->setObjectName(QStringLiteral("txtReadBack"));
  txtReadBack.at(0)->setReadOnly(true);
  Place(txtReadBack.at(0), 4920, 120, 3975, 285);
  // Row 0 shows once a unit's rows are known.
  lblReadBack.at(0)->hide();
  txtReadBack.at(0)->hide();

  auto rows = [](QFrame* page, QScrollBar*& bar, const char* barName, QVector<QFrame*>& shapes,
                 QVector<QLabel*>& labels, const char* shapeName, const char* labelName) {
    bar = new QScrollBar(Qt::Vertical, page);
    bar->setObjectName(QLatin1String(barName));
    auto* s = new QFrame(page);
    s->setObjectName(QLatin1String(shapeName));
    Place(s, 120, 120, 375, 375);
    FillLamp(s, kLampOff);
    shapes.append(s);
    auto* l = new QLabel(page);
    l->setObjectName(QLatin1String(labelName));
    Place(l, 600, 180, 7335, 255);
    labels.append(l);
  };
  rows(picTab.at(L::FaultPage), vsbScrollFaults, "vsbScrollFaults", shpFault, lblFault, "shpFault", "lblFault");
  rows(picTab.at(L::WarningPage), vsbScrollWarnings, "vsbScrollWarnings", shpWarning, lblWarning, "shpWarning",
       "lblWarning");
  ConnectRowScrollBars();

  scrControlView = new QScrollArea(picTab.at(L::ControlPage));
  scrControlView->setObjectName(QStringLiteral("scrControlView"));
  scrControlView->setFrameShape(QFrame::NoFrame);
  scrControlView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrControlView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  picControlView = new QWidget;
  picControlView->setObjectName(QStringLiteral("picControlView"));
  scrControlView->setWidget(picControlView);
  scrControlView->viewport()->setAutoFillBackground(false);
  picControlView->setAutoFillBackground(false);
  m_panel->Build(picControlView);
  m_layout.Send.Top = 2400;

  cmdShowControl = new QPushButton(QStringLiteral("<"), tabData);
  cmdShowControl->setObjectName(QStringLiteral("cmdShowControl"));
  cmdShowControl->setToolTip(QStringLiteral("Show Control View"));
  cmdHideControl = new QPushButton(QStringLiteral(">"), tabData);
  cmdHideControl->setObjectName(QStringLiteral("cmdHideControl"));
  cmdHideControl->setToolTip(QStringLiteral("Hide Control View"));
  connect(cmdShowControl, &QPushButton::clicked, this, [this] { mnuViewShowControl_Click(); });
  connect(cmdHideControl, &QPushButton::clicked, this, [this] { mnuViewHideControl_Click(); });

  connect(tabDataTabs, &QTabBar::currentChanged, this, [this](int now) {
    const int previous = m_currentTab;
    m_currentTab = now;
    tabData_Click(previous);
  });
}

// ---------------------------------------------------------------- loading

void frmVexaWorkStation::Form_Load() {
  if (m_loaded) return;
  m_loaded = true;

  // Everything is created first, so that a later step that fails leaves no
  // object missing for the calls to come.
  Step([&] { CreateConnection(); });
  m_children.CreateAll();
  Step([&] {
    m_disconnectCancel = new frmWaitCancel(m_window.get());
    m_disconnectCancel->setObjectName(QStringLiteral("frmDisconnectCancel"));
    connect(m_disconnectCancel, &frmWaitCancel::Canceled, this, [this] {
      if (m_connection) m_connection->frmDisconnectCancel_Canceled();
    });
  });

  // 1.
  Step([&] {
    modPortMenus::MenuItems items;
    for (QAction* a : mnuVexaPortBaudRateValue) items.append(a);
    modPortMenus::SetBaudRateMenuTags(items);
  });
  // 2. The Vista flag is fixed (see VistaFlag). 3. and 4.
  Step([&] { ClearLists(); });
  FaultVectorWords = {0};
  WarningVectorWords = {0};
  // 5.
  Step([&] {
    for (QComboBox* c : m_panel->cboControl) c->setCurrentIndex(1);
  });
  // 6.
  const S::Loaded stored = S::Read();
  Step([&] {
    m_window->setWindowState(Qt::WindowNoState);
    RestoreWindowPosition(m_window.get(), -1);
    m_window->resize(std::max(1, Px(stored.Width)), std::max(1, Px(stored.Height)));
    if (stored.WindowState == S::StateMaximized) m_window->setWindowState(Qt::WindowMaximized);
    m_layout.WindowState = stored.WindowState;
    m_layout.RememberedWindowState = stored.WindowState;
  });
  // 7.
  Step([&] {
    if (m_connection) m_connection->setErrorLogObj(m_log.Shared());
    if (m_readBacks) m_readBacks->setErrorLogObj(m_log.Shared());
  });
  // 8.
  for (int i = 0; i < ChildCount; ++i) LoadChild(i);
  // 9.
  Step([&] {
    SelectTab(0, 1);
    SelectTab(stored.LastTab, 0);
    tabDataTabs->setTabEnabled(2, false);
    tabDataTabs->setTabEnabled(3, false);
  });
  // 10.
  Step([&] { setShowControlView(stored.ControlVisible); });
  // 11.
  Step([&] {
    for (int i = 0; i < ChildCount; ++i) {
      mnuWindowStickLeft.at(i)->setChecked(stored.StickLeft.at(i));
      mnuWindowStickRight.at(i)->setChecked(stored.StickRight.at(i));
    }
  });
  // 12.
  Step([&] {
    m_panel->chkAutoInterfaceEnable->setCheckState(stored.AutoInterfaceEnable == 0   ? Qt::Unchecked
                                                   : stored.AutoInterfaceEnable == 2 ? Qt::PartiallyChecked
                                                                                     : Qt::Checked);
  });
  // 13.
  Step([&] {
    if (!m_connection) return;
    m_connection->setAutoEnableLatch(true);
    for (auto l : {clsVexaConnection::LampRfOn, clsVexaConnection::LampFault, clsVexaConnection::LampWarning,
                   clsVexaConnection::LampInterfaceHasControl})
      m_connection->setStatusLampItemIndex(l, -1);
    m_connection->setLastControlPutIndex(-1);
  });
  // 14.
  Step([&] {
    for (VexaLamp l : {VexaLamp::shpStatusRfOn, VexaLamp::shpStatusFault, VexaLamp::shpStatusWarning,
                       VexaLamp::shpStatusInterfaceHasControl})
      SetLampFillColor(l, kLampOff);
    for (QLabel* l : {lblStatusRfOn, lblStatusFault, lblStatusWarning, lblStatusInterfaceHasControl}) l->setEnabled(false);
  });
  // 15. and 16. (the wait window exists since the start of the load)
  // 17.
  Step([&] {
    if (!tmrReadBacks) return;
    tmrReadBacks->setInterval(1);
    tmrReadBacks->setEnabled(false);
  });
  // 18. and 19.
  Step([&] { m_panel->LoadPutCommandLastSent(); });
  Step([&] { m_panel->tmrButtonScroll->setEnabled(false); });
  // 20. and 21.: status, controls off, unit information cleared, state 26.
  Step([&] {
    if (m_connection) m_connection->Load();
  });
  // The window is laid out once now that its state is known.
  Step([&] { Form_Resize(); });
}

void frmVexaWorkStation::LoadChild(int i) { m_children.LoadChild(i); }

void frmVexaWorkStation::ChildLoading(int i) {
  // The Pyrance station's requests and puts have their handlers before it
  // loads.
  if (i == Pyrance) WirePyranceHandlers();
}

void frmVexaWorkStation::ChildLoaded(int i, IVexaChildWindow& c) {
  Step([&] { RestoreWindowPosition(c.Window(), i); });
  Step([&] {
    if (i == Scope) ScopeAttach();
  });
  Step([&] { WireChildRelays(i); });
}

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
    const QSignalBlocker block(tabDataTabs);
    tabDataTabs->setCurrentIndex(tab);
  }
  m_currentTab = tabDataTabs->currentIndex();
  tabData_Click(previous);
}

// ---------------------------------------------------------------- unloading

int frmVexaWorkStation::WindowStateValue() const {
  if (m_window->isMinimized()) return S::StateMinimized;
  if (m_window->isMaximized()) return S::StateMaximized;
  return S::StateNormal;
}

void frmVexaWorkStation::Form_Unload() {
  if (!m_loaded || m_unloaded) return;
  m_unloaded = true;
  S::Unloading u;
  u.WindowState = WindowStateValue();
  u.Left = Twips(m_window->x());
  u.Top = Twips(m_window->y());
  u.Width = Twips(m_window->width());
  u.Height = Twips(m_window->height());
  u.ControlVisible = mnuViewHideControl->isEnabled();
  u.AutoInterfaceEnable = m_panel->chkAutoInterfaceEnable->checkState() == Qt::Unchecked          ? 0
                          : m_panel->chkAutoInterfaceEnable->checkState() == Qt::PartiallyChecked ? 2
                                                                                                  : 1;
  u.LastTab = tabDataTabs->currentIndex();
  for (int i = 0; i < ChildCount; ++i) {
    IVexaChildWindow* c = Child(i);
    QWidget* w = c ? c->Window() : nullptr;
    const S::ChildKeys& k = S::ChildPositionKeys().at(i);
    u.Children.at(i) = w ? S::Point{Twips(w->x()), Twips(w->y())} : S::Point{k.Default, k.Default};
    u.StickLeft.at(i) = mnuWindowStickLeft.at(i)->isChecked();
    u.StickRight.at(i) = mnuWindowStickRight.at(i)->isChecked();
  }

  Step([&] { m_panel->SavePutCommandLastSent(); });
  Step([&] { S::WriteGeometry(u); });
  Step([&] { S::WriteViewState(u); });
  Step([&] { S::WriteChildPositions(u); });
  Step([&] { S::WriteStickyKeys(u); });
  Step([&] { ReleaseConnection(); });
  Step([&] {
    if (m_disconnectCancel) m_disconnectCancel->CloseWindow();
    if (m_waitDepth > 0)
      m_disconnectCancel->deleteLater();  // its own loop is still on the stack
    else
      delete m_disconnectCancel.data();
  });
  m_children.UnloadAll();
  m_channel = nullptr;
  for (clsXTimer* t : {m_panel->tmrFlashHasControl, m_panel->tmrFlashHasControlStop, m_panel->tmrButtonScroll})
    Step([&] { t->setEnabled(false); });
  m_window->hide();
  // The log reference goes last: the steps above may still log.
  m_log.Set(nullptr);
}

// ---------------------------------------------------------------- properties

void frmVexaWorkStation::setErrorLogObj(ErrorLogPtr log) {
  m_log.Set(log);
  if (!log) return;
  if (m_connection) m_connection->setErrorLogObj(log);
  if (m_readBacks) m_readBacks->setErrorLogObj(log);
  for (IVexaChildWindow* c : std::initializer_list<IVexaChildWindow*>{m_strip.get(), m_scatter.get(), m_pulseEdge.get(),
                                                                    m_logging.get(), m_smith.get(), m_scope.get(),
                                                                    m_pyrance.get()}) {
    if (c) Step([&] { c->setErrorLogObj(log); });
  }
}

void frmVexaWorkStation::setIOChannelObj(IIOChannel* ch) {
  m_channel = ch;
  if (m_connection) m_connection->setIOChannelObj(ch);
}

void frmVexaWorkStation::setVexaProtocolTimeout(float t) {
  m_vexaProtocolTimeout = t;
  m_vexaProtocolTimeoutGiven = true;
  if (m_connection) m_connection->setVexaProtocolTimeout(t);
}

void frmVexaWorkStation::setProgramPyranceWorkStationOnVisible(bool b) {
  ProgramPyranceWorkStationOnVisible = b;
  if (m_connection) m_connection->setProgramPyranceWorkStationOnVisible(b);
}
void frmVexaWorkStation::setProgramPulseEdgePlotOnVisible(bool b) {
  ProgramPulseEdgePlotOnVisible = b;
  if (m_connection) m_connection->setProgramPulseEdgePlotOnVisible(b);
}
void frmVexaWorkStation::setProgramSmithChartOnVisible(bool b) {
  ProgramSmithChartOnVisible = b;
  if (m_connection) m_connection->setProgramSmithChartOnVisible(b);
}
void frmVexaWorkStation::setStartupWindowVexaPulseEdgePlot(bool b) {
  StartupWindowVexaPulseEdgePlot = b;
  if (m_connection) m_connection->setStartupWindowVexaPulseEdgePlot(b);
}
void frmVexaWorkStation::setStartupWindowVexaSmithChart(bool b) {
  StartupWindowVexaSmithChart = b;
  if (m_connection) m_connection->setStartupWindowVexaSmithChart(b);
}
// ---------------------------------------------------------------- the connection engine

// Created first in the load: every later step may reach the protocol
// objects, which the engine owns.
void frmVexaWorkStation::CreateConnection() {
  m_connection = std::make_unique<clsVexaConnection>(*m_engineSite);
  clsVexaConnection* c = m_connection.get();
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
  tmrConnect = &c->tmrConnect();
  tmrReadBacks = &c->tmrReadBacks();
  tmrListsPerSecond = &c->tmrListsPerSecond();
  tmrConnect->setObjectName(QStringLiteral("tmrConnect"));
  tmrReadBacks->setObjectName(QStringLiteral("tmrReadBacks"));
  tmrListsPerSecond->setObjectName(QStringLiteral("tmrListsPerSecond"));
  m_readBacks = std::make_unique<clsVexaReadBackLoop>(*c, *m_engineSite, ListModel);
  m_readBacks->setErrorLogObj(m_log.Shared());
  connect(c, &clsVexaConnection::UpdateConnectionStatus, this, &IVexaWorkStation::UpdateConnectionStatus);
  connect(c, &clsVexaConnection::SetRetryTimeout, this, &IVexaWorkStation::SetRetryTimeout);
}

void frmVexaWorkStation::ReleaseConnection() {
  tmrConnect = tmrReadBacks = tmrListsPerSecond = nullptr;
  if (m_readBacks) {
    if (m_waitDepth > 0)
      m_readBacks.release()->deleteLater();
    else
      m_readBacks.reset();
  }
  if (!m_connection) return;
  m_connection->setIOChannelObj(nullptr);
  // Inside the disconnect wait the engine's own frames are still on the
  // stack: it goes once that loop has ended.
  if (m_waitDepth > 0) {
    m_connection->tmrConnect().setEnabled(false);
    m_connection.release()->deleteLater();
    return;
  }
  m_connection.reset();
}

int frmVexaWorkStation::ConnectState() const {
  return m_connection ? m_connection->ConnectState() : StateDisconnected;
}
bool frmVexaWorkStation::ConnectEnabled() const { return m_connection ? m_connection->ConnectEnabled() : true; }
void frmVexaWorkStation::setConnectEnabled(bool b) {
  if (m_connection) m_connection->setConnectEnabled(b);
}
QString frmVexaWorkStation::ProductInformation() const {
  return m_connection ? m_connection->ProductInfo() : QString();
}

clsVexaHost* frmVexaWorkStation::objVexaHost() const { return m_connection ? &m_connection->VexaHost() : nullptr; }
std::shared_ptr<clsVexaCommandTable> frmVexaWorkStation::CommandTable() const {
  return m_connection ? m_connection->CommandTable() : nullptr;
}
std::shared_ptr<clsVexaFltWrnTable> frmVexaWorkStation::FaultWarningTable() const {
  return m_connection ? m_connection->FaultWarningTable() : nullptr;
}
clsVexaParser* frmVexaWorkStation::Parser() const { return m_connection ? &m_connection->VexaParser() : nullptr; }

// ---------------------------------------------------------------- terminal-facing

bool frmVexaWorkStation::ActiveForm() const {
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
  m_lastConnectPortSettings = ps;
  constexpr int vexa = frmDualPortSettings::VexaPortIndex;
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
    if (r != IDialogService::Result::Ok) return;
    Step([&] { ps->setFlowControl(vexa, frmDualPortSettings::FlowControlNone); });
    Step([&] { mnuVexaPortOpen_Click(); });
  }
  if (m_connection) Step([&] { m_connection->Connect(); });
}

// Connect while connected and active: it alone re-arms the automatic
// enable that InterfaceDisable held back.
void frmVexaWorkStation::AutomaticInterfaceEnable() {
  if (m_connection) m_connection->setAutoEnableLatch(true);
  AutoEnableInterfaceStep();
}

// The read-back loop's enable after new lists: it leaves the latch as it
// is, so a disable the terminal asked for holds until the next Connect.
void frmVexaWorkStation::AutoEnableInterface() { AutoEnableInterfaceStep(); }

void frmVexaWorkStation::AutoEnableInterfaceStep() {
  if (!m_connection) return;
  if (m_panel->chkAutoInterfaceEnable->checkState() == Qt::Checked && m_panel->cmdControlInterfaceEnable->isEnabled() &&
      m_connection->AutoEnableLatch())
    Step([&] { m_panel->cmdControlInterfaceEnable_Click(); });
}

void frmVexaWorkStation::PressInterfaceDisable() {
  Step([&] { m_panel->cmdControlInterfaceDisable_Click(); });
}

void frmVexaWorkStation::StopDataLogging() { mnuFileStopDataLogging_Click(); }

// The family of the station: its window, its seven children and every
// dialog that stands over one of them.
bool frmVexaWorkStation::InStationFamily(const QWindow* w) const {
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
  if (m_connection) Step([&] { m_connection->Disconnect(); });
}

void frmVexaWorkStation::StartDisconnect() {
  if (m_connection) Step([&] { m_connection->StartDisconnect(); });
}

void frmVexaWorkStation::ReprogramGetList() {
  if (m_connection) Step([&] { m_connection->ReprogramGetList(); });
}

void frmVexaWorkStation::InterfaceDisable() {
  if (m_connection) Step([&] { m_connection->InterfaceDisable(); });
}

void frmVexaWorkStation::RunVexaHost() {
  if (m_connection) Step([&] { m_connection->RunVexaHost(); });
}

void frmVexaWorkStation::Form_Activate() { emit Activated(); }

void frmVexaWorkStation::Restore() {
  const Qt::WindowStates keep = m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  m_window->setWindowState(m_layout.RememberedWindowState == S::StateMaximized ? keep | Qt::WindowMaximized : keep);
  m_window->raise();
  m_window->activateWindow();
}

// ---------------------------------------------------------------- closing

bool frmVexaWorkStation::Form_QueryUnload(bool user) {
  if (!user) return true;
  mnuFileClose_Click();
  return false;
}

bool frmVexaWorkStation::Form_KeyPress(int key) {
  if (key != 27) return false;
  mnuFileClose_Click();
  return true;
}

void frmVexaWorkStation::mnuFileClose_Click() {
  Step([&] {
    QWidget* p = m_pyrance ? m_pyrance->Window() : nullptr;
    if (!(p && p->isVisible())) emit Closing();
  });
  m_window->hide();
}

void frmVexaWorkStation::frmPyrance_Closing() {
  if (!m_window->isVisible()) emit Closing();
}

// ---------------------------------------------------------------- tabs and control view

void frmVexaWorkStation::tabData_Click(int previous) {
  if (previous >= 0 && previous < 4) picTab.at(previous)->setVisible(false);
  const int now = tabDataTabs->currentIndex();
  if (now >= 0 && now < 4) picTab.at(now)->setVisible(true);
  if (now == L::StatusAndControlTab) {
    picTab.at(L::ControlPage)->setVisible(mnuViewHideControl->isEnabled());
    cmdShowControl->setVisible(mnuViewShowControl->isEnabled());
    cmdHideControl->setVisible(mnuViewHideControl->isEnabled());
  } else {
    picTab.at(L::ControlPage)->setVisible(false);
    cmdShowControl->setVisible(false);
    cmdHideControl->setVisible(false);
  }
  m_layout.SelectedTab = now;
}

void frmVexaWorkStation::setShowControlView(bool show) {
  mnuViewShowControl->setEnabled(!show);
  mnuViewHideControl->setEnabled(show);
  // The buttons belong to "Status and Control": on another tab they stay
  // hidden until the tab is chosen.
  const bool onTab = tabDataTabs->currentIndex() == L::StatusAndControlTab;
  cmdShowControl->setVisible(!show && onTab);
  cmdHideControl->setVisible(show && onTab);
  Form_Resize();
}

void frmVexaWorkStation::mnuViewHideControl_Click() {
  const double w = m_layout.ShowControl.Left + m_layout.ShowControl.Width + 120;
  setShowControlView(false);
  if (WindowStateValue() == S::StateNormal) m_window->resize(std::max(1, Px(w)), m_window->height());
}

void frmVexaWorkStation::mnuViewShowControl_Click() {
  setShowControlView(true);
  if (WindowStateValue() != S::StateNormal) return;
  const double w = std::min(modNumeric::RoundHalfEvenDouble(2 * Twips(m_window->width()) - 515), 19710.0);
  m_window->resize(std::max(1, Px(w)), m_window->height());
}

// ---------------------------------------------------------------- layout

// The two control frames: their buttons side by side where the frame is
// wide enough for both, else one above the other, the check box below them.
namespace {
struct ControlFramePlan {
  bool Stacked = false;
  double ButtonWidth = 1335;
  double InterfaceHeight = 975, RfHeight = 735;
  // Where the frames start: below the put panel's lowest shown row.
  double Top = 0;
  // The bottom of the control view's content, a margin below the RF frame.
  double ContentBottom = 0;
};

constexpr double ControlFrameGap = 105;

ControlFramePlan PlanControlFrames(double frameWidth, double top) {
  ControlFramePlan p;
  p.Top = top;
  p.Stacked = frameWidth < 120 + 1335 + 105 + 1335 + 120;
  if (p.Stacked) {
    p.ButtonWidth = std::max(300.0, std::min(1335.0, frameWidth - 240));
    p.InterfaceHeight = 240 + 315 + 60 + 315 + 60 + 255 + 90;
    p.RfHeight = 240 + 315 + 60 + 315 + 105;
  }
  p.ContentBottom = top + p.InterfaceHeight + ControlFrameGap + p.RfHeight + 120;
  return p;
}
}  // namespace

double frmVexaWorkStation::ControlFramesTop() const {
  // Below Send, or below the lowest value row the put panel shows.
  double bottom = 2400 + 375;
  for (int r = 0; r < ControlRowCount; ++r)
    if (!m_panel->txtControl.at(r)->isHidden() || !m_panel->cboControl.at(r)->isHidden()) bottom = 2880 + 480 * r + 375;
  return bottom + ControlFrameGap;
}

bool frmVexaWorkStation::ControlViewScrolls() const {
  return m_layout.ControlViewShown &&
         PlanControlFrames(m_layout.Send.Width, ControlFramesTop()).ContentBottom >
             L::InnerHeight(m_layout, L::ControlPage);
}

void frmVexaWorkStation::Form_Resize() {
  QWidget* client = m_window->centralWidget();
  if (!client) return;
  m_layout.InnerWidth = Twips(client->width());
  m_layout.InnerHeight = Twips(client->height());
  m_layout.WindowState = WindowStateValue();
  m_layout.Minimized = m_layout.WindowState == S::StateMinimized;
  m_layout.ControlViewShown = mnuViewHideControl->isEnabled();
  m_layout.SelectedTab = tabDataTabs->currentIndex();
  m_layout.StatusBarHeight = 285;
  m_layout.PageBorder = Twips(picTab.at(0)->frameWidth());
  m_layout.ShowControl.Width = 255;
  m_layout.HideControl.Width = 255;
  m_layout.ControlLabelWidth = Twips(m_panel->lblControl.at(0)->width());
  m_layout.ControlUpDownVisible = !m_panel->cmdControlDown.at(0)->isHidden();
  m_layout.ControlDownWidth = Twips(m_panel->cmdControlDown.at(0)->width());
  m_layout.ControlViewScrollBar = 0;
  L::Layout(m_layout);
  // Content taller than the page scrolls; the columns then leave room for
  // the scroll bar.
  if (ControlViewScrolls()) {
    m_layout.ControlViewScrollBar = Twips(scrControlView->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    L::Layout(m_layout);
  }
  ApplyLayout();
  Step([&] {
    QVector<QWidget*> r(txtReadBack.begin(), txtReadBack.end());
    UpdateScrollBar(r, vsbScrollReadBacks);
  });
  Step([&] {
    QVector<QWidget*> r(shpFault.begin(), shpFault.end());
    UpdateScrollBar(r, vsbScrollFaults);
  });
  Step([&] {
    QVector<QWidget*> r(shpWarning.begin(), shpWarning.end());
    UpdateScrollBar(r, vsbScrollWarnings);
  });
  Moved();
}

void frmVexaWorkStation::ApplyLayout() {
  const L::StationLayout& s = m_layout;
  Place(tbrToolbar, 0, 0, s.InnerWidth, 420);
  Place(tabData, s.Tab);
  tabDataTabs->setGeometry(0, 0, Px(s.Tab.Width), Px(400));
  for (int i = 0; i < L::PageCount; ++i) Place(picTab.at(i), s.Pages.at(i));
  // Page 4's visibility follows the layout only; tabData_Click decides it
  // for the tabs.
  if (!s.ControlViewShown) picTab.at(L::ControlPage)->setVisible(false);
  else picTab.at(L::ControlPage)->setVisible(s.Pages.at(L::ControlPage).Visible);
  Place(cmdShowControl, s.ShowControl.Left, s.Pages.at(L::ReadBackPage).Top, s.ShowControl.Width, s.ShowControl.Height);
  Place(cmdHideControl, s.HideControl.Left, s.Pages.at(L::ReadBackPage).Top, s.HideControl.Width, s.HideControl.Height);
  Place(vsbScrollReadBacks, s.ScrollBars.at(0));
  Place(vsbScrollFaults, s.ScrollBars.at(1));
  Place(vsbScrollWarnings, s.ScrollBars.at(2));
  // Scroll bars stand inside the page's border.
  for (QScrollBar* b : {vsbScrollReadBacks, vsbScrollFaults, vsbScrollWarnings})
    b->move(b->x() + Px(s.PageBorder), b->y() + Px(s.PageBorder));
  Place(lstCollectionList, s.CollectionList);
  Place(lstCollectionListFiltered, s.CollectionList);
  Place(txtFilterCollectionList, s.FilterCollectionList.Left, s.FilterCollectionList.Top, s.FilterCollectionList.Width,
        315);
  Place(sbrUnitStatus, s.UnitStatus);
  Place(sbrVexaStatus, s.VexaStatus);
  Place(sbrStatus, s.Status);
  for (QLineEdit* t : txtReadBack) t->setGeometry(Px(s.ReadBackLeft), t->y(), Px(s.ReadBackWidth), t->height());
  for (int i = 0; i < ControlRowCount; ++i) {
    QLabel* l = m_panel->lblControl.at(i);
    l->move(Px(s.ControlLabelLeft), l->y());
    QLineEdit* t = m_panel->txtControl.at(i);
    t->setGeometry(Px(s.ControlText.Left), t->y(), Px(s.ControlText.Width), t->height());
    QComboBox* c = m_panel->cboControl.at(i);
    c->setGeometry(Px(s.ControlCombo.Left), c->y(), Px(s.ControlCombo.Width), c->height());
    m_panel->cmdControlDown.at(i)->move(Px(s.ControlDownLeft), m_panel->cmdControlDown.at(i)->y());
    m_panel->cmdControlUp.at(i)->move(Px(s.ControlUpLeft), m_panel->cmdControlUp.at(i)->y());
  }
  Place(m_panel->lstPutList, s.PutList);
  Place(m_panel->cmdSend, s.Send);
  Place(m_panel->txtFilter, s.Filter.Left, s.Filter.Top, s.Filter.Width, 315);
  m_panel->fmeInterfaceEnable->move(Px(s.FrameLeft), m_panel->fmeInterfaceEnable->y());
  m_panel->fmeRfOnOff->move(Px(s.FrameLeft), m_panel->fmeRfOnOff->y());
  m_panel->fmeInterfaceEnable->resize(Px(s.Send.Width), m_panel->fmeInterfaceEnable->height());
  m_panel->fmeRfOnOff->resize(Px(s.Send.Width), m_panel->fmeRfOnOff->height());
  ArrangeControlFrames();
  for (QFrame* f : {shpStatusRfOn, shpStatusFault, shpStatusWarning, shpStatusInterfaceHasControl})
    f->move(f->x(), Px(s.LampTop));
  for (QLabel* l : {lblStatusRfOn, lblStatusFault, lblStatusWarning, lblStatusInterfaceHasControl})
    l->move(l->x(), Px(s.LampLabelTop));
  tbrToolbar->raise();
}

void frmVexaWorkStation::ArrangeControlFrames() {
  const ControlFramePlan plan = PlanControlFrames(m_layout.Send.Width, ControlFramesTop());
  const double rfTop = plan.Top + plan.InterfaceHeight + ControlFrameGap;
  m_panel->fmeInterfaceEnable->setGeometry(m_panel->fmeInterfaceEnable->x(), Px(plan.Top),
                                           m_panel->fmeInterfaceEnable->width(), Px(plan.InterfaceHeight));
  m_panel->fmeRfOnOff->setGeometry(m_panel->fmeRfOnOff->x(), Px(rfTop), m_panel->fmeRfOnOff->width(),
                                   Px(plan.RfHeight));
  const double second = plan.Stacked ? 120 : 1560;
  const double secondTop = plan.Stacked ? 240 + 315 + 60 : 240;
  Place(m_panel->cmdControlInterfaceEnable, 120, 240, plan.ButtonWidth, 315);
  Place(m_panel->cmdControlInterfaceDisable, second, secondTop, plan.ButtonWidth, 315);
  Place(m_panel->cmdControlRfOn, 120, 240, plan.ButtonWidth, 315);
  Place(m_panel->cmdControlRfOff, second, secondTop, plan.ButtonWidth, 315);
  Place(m_panel->chkAutoInterfaceEnable, 120, plan.Stacked ? secondTop + 315 + 60 : 600,
        std::max(300.0, m_layout.Send.Width - 240), 255);

  // The view fills page 4 inside its border; its content is as wide as the
  // view leaves and as tall as the controls need.
  QFrame* page = picTab.at(L::ControlPage);
  scrControlView->setGeometry(page->contentsRect());
  const bool scrolls = m_layout.ControlViewScrollBar > 0;
  scrControlView->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int bar = scrolls ? scrControlView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  const QSize view = page->contentsRect().size();
  picControlView->resize(std::max(1, view.width() - bar), std::max(view.height(), Px(plan.ContentBottom)));
}

void frmVexaWorkStation::UpdateScrollBar(const QVector<QWidget*>& rows, QScrollBar* vsb) {
  if (!vsb || rows.isEmpty()) return;
  QVector<modVexaRowScroll::Row> places;
  for (QWidget* r : rows) places.append({Twips(r->y()), Twips(r->height()), !r->isHidden()});
  const modVexaRowScroll::Range range =
      modVexaRowScroll::UpdateScrollBar(places, L::InnerHeight(m_layout, L::CollectionPage), vsb->value());
  if (!range.Enabled) {
    vsb->setEnabled(false);
    return;
  }
  const int value = vsb->value();
  const QSignalBlocker block(vsb);  // the range, not the rows, changes here
  vsb->setMinimum(0);
  vsb->setMaximum(range.Maximum);
  vsb->setValue(value);
  vsb->setEnabled(false);
  vsb->setEnabled(true);
}

// ---------------------------------------------------------------- docking

D::Input frmVexaWorkStation::DockingInput() const {
  auto rect = [](QWidget* w) {
    const QRect g = w->frameGeometry();
    return D::Rect{Twips(g.x()), Twips(g.y()), Twips(g.width()), Twips(g.height())};
  };
  D::Input in;
  in.Station = rect(m_window.get());
  in.StationVisible = m_window->isVisible();
  const S::Screen v = VirtualScreen();
  in.Screen = D::Rect{v.Left, v.Top, v.Width, v.Height};
  in.GapFlag = VistaFlag;
  for (int i = 0; i < ChildCount; ++i) {
    D::Child& c = in.Children.at(i);
    c.StickLeft = mnuWindowStickLeft.at(i)->isChecked();
    c.StickRight = mnuWindowStickRight.at(i)->isChecked();
    IVexaChildWindow* child = Child(i);
    if (QWidget* w = child ? child->Window() : nullptr) {
      c.Place = rect(w);
      c.Visible = w->isVisible();
    }
  }
  return in;
}

void frmVexaWorkStation::Moved() {
  if (!m_window->isVisible()) return;
  const D::Result r = D::Moved(DockingInput());
  for (int i = 0; i < ChildCount; ++i) {
    if (!r.at(i)) continue;
    IVexaChildWindow* c = Child(i);
    if (QWidget* w = c ? c->Window() : nullptr) Step([&] { w->move(Px(r.at(i)->Left), Px(r.at(i)->Top)); });
  }
}

bool frmVexaWorkStation::StickyWindow(int i) const { return D::StickyWindow(DockingInput(), i); }

void frmVexaWorkStation::mnuWindowStickLeft_Click(int i) {
  if (i < 0 || i >= ChildCount) return;
  Step([&] {
    QAction* a = mnuWindowStickLeft.at(i);
    if (a->isChecked()) {
      a->setChecked(false);
    } else {
      mnuWindowStickRight.at(i)->setChecked(false);
      a->setChecked(true);
    }
  });
  Moved();
}

void frmVexaWorkStation::mnuWindowStickRight_Click(int i) {
  if (i < 0 || i >= ChildCount) return;
  Step([&] {
    QAction* a = mnuWindowStickRight.at(i);
    if (a->isChecked()) {
      a->setChecked(false);
    } else {
      mnuWindowStickLeft.at(i)->setChecked(false);
      a->setChecked(true);
    }
  });
  Moved();
}

// ---------------------------------------------------------------- showing children

// The six steps of a Show command; each runs even when an earlier one
// failed.
void frmVexaWorkStation::ShowChild(int i) {
  if (i == Pyrance) Step([&] {
      if (!(m_channel && m_channel->PortOpen())) mnuVexaPortOpen_Click();
    });
  if (!m_children.Show(i)) return;
  Moved();
  CopyPrintState(i);
}

// The windows whose items a pass may hold back get them with a new pass
// once shown.
void frmVexaWorkStation::ShowChildAndReprogram(int i) {
  ShowChild(i);
  if (!m_readBacks) return;
  const bool programmed = i == Pyrance         ? m_readBacks->boolPyranceProgrammed
                          : i == PulseEdgePlot ? m_readBacks->boolPulseEdgeProgrammed
                                               : m_readBacks->boolSmithChartProgrammed;
  if (!programmed) ReprogramGetList();
}

void frmVexaWorkStation::mnuWorkStationPyrance_Click() { ShowChildAndReprogram(Pyrance); }
void frmVexaWorkStation::mnuToolsStripChart_Click() { ShowChild(StripChart); }
void frmVexaWorkStation::mnuToolsScatterPlot_Click() { ShowChild(ScatterPlot); }
void frmVexaWorkStation::mnuToolsPulseEdgePlot_Click() { ShowChildAndReprogram(PulseEdgePlot); }
void frmVexaWorkStation::mnuToolsSmithChart_Click() { ShowChildAndReprogram(SmithChart); }
void frmVexaWorkStation::mnuToolsScope_Click() { ShowChild(Scope); }
void frmVexaWorkStation::mnuToolsDataLogging_Click() { ShowChild(DataLogging); }

// ---------------------------------------------------------------- seams

void frmVexaWorkStation::ClearLists() { ListModel.ClearLists(); }

void frmVexaWorkStation::ShowConnectionStatus(const QString& text) {
  if (m_connection) {
    m_connection->ShowConnectionStatus(text);
    return;
  }
  SetVexaStatusText(text);
  SetPyranceConnectionStatus(text);
  emit UpdateConnectionStatus(text);
}

void frmVexaWorkStation::ClearUnitInformation() {
  SetUnitStatusText(1, QStringLiteral("Unit Serial Number: ?"));
  SetUnitStatusText(2, QStringLiteral("Unit Software: ?"));
}

void frmVexaWorkStation::EnableControls(bool enable) {
  if (m_connection) Step([&] { m_connection->EnableControls(enable); });
}

// ---------------------------------------------------------------- the engine's site

void frmVexaWorkStation::SetVexaStatusText(const QString& text) {
  Step([&] { sbrVexaStatus->setPanelText(1, text); });
}

void frmVexaWorkStation::SetPyranceConnectionStatus(const QString& text) {
  Step([&] {
    if (m_pyrance) m_pyrance->SetConnectionStatus(text);
  });
}

void frmVexaWorkStation::SetUnitStatusText(int panel, const QString& text) {
  Step([&] { sbrUnitStatus->setPanelText(panel, text); });
  Step([&] {
    if (m_pyrance) m_pyrance->setUnitStatusPanel(panel, text);
  });
}

QFrame* frmVexaWorkStation::Lamp(VexaLamp l) const {
  switch (l) {
    case VexaLamp::shpStatusRfOn: return shpStatusRfOn;
    case VexaLamp::shpStatusFault: return shpStatusFault;
    case VexaLamp::shpStatusWarning: return shpStatusWarning;
    case VexaLamp::shpStatusInterfaceHasControl: return shpStatusInterfaceHasControl;
  }
  return nullptr;
}

void frmVexaWorkStation::SetLampFillColor(VexaLamp l, quint32 color) {
  m_lampColors.at(size_t(l)) = color;
  FillLamp(Lamp(l), color);
}

quint32 frmVexaWorkStation::LampFillColor(VexaLamp l) const { return m_lampColors.at(size_t(l)); }

void frmVexaWorkStation::SetControlPanelBackColor(quint32 color) {
  const QColor c = modColor::ToQColor(color);
  auto paint = [&c, color](QWidget* w) {
    // The normal colour is the boxes' own window background.
    if (color == clsVexaConnection::WindowBackColor) {
      w->setPalette(QPalette());
      return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
  };
  for (QLineEdit* t : m_panel->txtControl) paint(t);
  for (QComboBox* b : m_panel->cboControl) paint(b);
}

void frmVexaWorkStation::ClearReadBackRows() {
  if (!lblReadBack.isEmpty()) lblReadBack.at(0)->hide();
  if (!txtReadBack.isEmpty()) txtReadBack.at(0)->hide();
  while (lblReadBack.size() > 1) delete lblReadBack.takeLast();
  while (txtReadBack.size() > 1) delete txtReadBack.takeLast();
}

void frmVexaWorkStation::tmrReadBacks_Timer() {
  if (m_readBacks) {
    m_readBacks->tmrReadBacks_Timer();
  } else if (tmrReadBacks) {
    tmrReadBacks->setEnabled(false);
  }
}

void frmVexaWorkStation::RebuildStatusTab() {
  if (m_readBacks) m_readBacks->RebuildStatusTab();
}

void frmVexaWorkStation::ScopePutSingleFinished(qint16 index) {
  if (m_scope) Step([&] { m_scope->PutSingleFinished(index); });
}
// ---------------------------------------------------------------- the put panel's site

bool frmVexaWorkStation::InterfaceHasControl() const {
  return LampFillColor(VexaLamp::shpStatusInterfaceHasControl) == clsVexaConnection::LampGreen;
}

void frmVexaWorkStation::SetAutoInterfaceEnableTick(bool boolChecked) {
  mnuControlAutoInterfaceEnable->setChecked(boolChecked);
}

double frmVexaWorkStation::EditorPageWidth() const {
  return Twips(picTab.at(L::ControlPage)->contentsRect().width()) - m_layout.ControlViewScrollBar;
}

void frmVexaWorkStation::ControlRowsChanged() {
  if (ControlViewScrolls() != (m_layout.ControlViewScrollBar > 0))
    Form_Resize();
  else
    ArrangeControlFrames();
}

void frmVexaWorkStation::LoadPutCommandInfo() { m_panel->LoadPutCommandInfo(); }

void frmVexaWorkStation::txtFilter_Change() { m_panel->txtFilter_Change(); }
