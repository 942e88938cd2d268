/*
 * Runs the station window and joins a UDP channel, the data path and three child windows: strip
 * chart, data logging and Smith chart. The constructor builds the widgets and commands, Load makes
 * the channel and children, and Unload takes them down again. The channel's open and close events
 * start and stop two timers. The receive timer drives the data path, whose results come back
 * through the sink methods here and go on to the charts, the log and the labels. Menus, toolbar,
 * buttons and child windows share the same click handlers.
 */
#include "zephrel/frmZephrelWorkStation.h"

#include "charts/widgets/frmStripChart.h"
#include "common/about/frmAbout.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "common/modSteps.h"
#include "datalog/widgets/frmDataLogging.h"
#include "framectl/Panelry.h"
#include "framectl/modFrames.h"
#include "io/clsUdpClientPort.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"
#include "pulsesmith/widgets/modSmithChartOwners.h"
#include "common/clsSettingsReader.h"
#include "common/clsStationWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

namespace P = modZephrelPacket;

namespace {
const QString Owner = QStringLiteral("frmZephrelWorkStation");
// Load reads the port number under this key and the open command writes it, both in section
// m_section.
const QString UdpPortKey = QStringLiteral("UdpPortNumber");

// The strip chart's and the data logging window's menus that reach the
// terminal port, the VEXA port and the other stations.
const QStringList& StripHiddenMenus() {
  static const QStringList l{QStringLiteral("mnuTerminalPort"), QStringLiteral("mnuVexaPort"),
                             QStringLiteral("mnuWorkStationArvelle"), QStringLiteral("mnuWorkStationPyrance"),
                             QStringLiteral("mnuWorkStationVexa")};
  return l;
}
// The strip chart's buttons of the other stations and of the terminal and
// VEXA ports, with their separators.
constexpr std::array<int, 11> StripHiddenButtons{2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};

// Layout sizes here are written in twips, 1440 to the inch, and become pixels only through this
// function.
int Px(int twips) { return modNumeric::TwipsToPixels(twips); }
}  // namespace

// Makes the window, its commands and the stopped timers, but no channel and no children: those
// come with Load. Until then the handlers find null pointers and return without doing anything.
frmZephrelWorkStation::frmZephrelWorkStation() : m_window(std::make_unique<clsStationWindow>()) {
  m_window->setObjectName(QStringLiteral("frmZephrelWorkStation"));
  // A fixed single border with no maximise button.
  m_window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  BuildControls();
  BuildCommands();
  m_ports = std::make_unique<clsPortStatusMirror>(&m_commands, m_window.get());
  // The names must be those of the port entries and buttons that BuildCommands puts into
  // m_commands, since the mirror finds its controls by name.
  clsPortStatusMirror::PortControls own;
  own.Open = QStringLiteral("mnuZephrelPortOpen");
  own.Close = QStringLiteral("mnuZephrelPortClose");
  own.OpenButton = QStringLiteral("portopen");
  own.CloseButton = QStringLiteral("portclose");
  m_ports->setZephrelPortControls(own);
  tmrReceive = new QTimer(m_window.get());
  // Qt's default coarse timer may stray by some percent to save wake-ups; the precise type aims at
  // millisecond accuracy, which suits the 1 ms interval set in Load.
  tmrReceive->setTimerType(Qt::PreciseTimer);
  connect(tmrReceive, &QTimer::timeout, this, &frmZephrelWorkStation::tmrReceive_Timer);
  tmrPacketsPerSecond = new QTimer(m_window.get());
  connect(tmrPacketsPerSecond, &QTimer::timeout, this, &frmZephrelWorkStation::tmrPacketsPerSecond_Timer);
  // False refuses the close. When the user closes the window it is only hidden, so the port, the
  // timers and the children go on working. A close from the program, or one that comes after
  // Unload, is let through.
  m_window->QueryUnload = [this](bool boolUserClose) {
    if (!boolUserClose || m_unloaded) return true;
    m_window->hide();
    return false;
  };
  m_window->KeyPress = [this](int k) { return Form_KeyPress(k); };
  m_window->Activate = [this] { emit Activated(); };
  m_window->InstallKeyPreview();
}

// Unload returns at once if Load never ran or if it has run already. The resets below then release
// whatever is still held and do nothing for pointers that are null.
frmZephrelWorkStation::~frmZephrelWorkStation() {
  Unload();
  // The children go before the window that their relays run in.
  frmSmith.reset();
  frmLogging.reset();
  frmStrip.reset();
  objUdpClientPort.reset();
}

QWidget* frmZephrelWorkStation::Window() { return m_window.get(); }

// Null before Load and after Unload. The station keeps ownership, so a caller must not hold the
// pointer past Unload.
IIOChannel* frmZephrelWorkStation::Channel() const { return objUdpClientPort.get(); }

// Hands one action to modSteps::Run together with the error log, the owner name and the place of
// the call. Most callers ignore the result; where later work needs an object, they test its
// pointer instead.
bool frmZephrelWorkStation::Step(const std::function<void()>& step, const std::source_location& where) {
  return modSteps::Run(m_log.Get(), Owner, step, where);
}

// ---------------------------------------------------------------- controls

void frmZephrelWorkStation::BuildControls() {
  // Stacks the port box, the status box and three status bars in one column. The labels are also
  // gathered in m_captionLabels and m_valueLabels, so that SetLabelsEnabled can switch them
  // without naming them.
  auto* client = new QWidget(m_window.get());
  m_window->setCentralWidget(client);
  auto* column = new QVBoxLayout(client);
  // The layout holds the client at its size hint, so the content cannot be stretched or squeezed.
  column->setSizeConstraint(QLayout::SetFixedSize);

  fmeUdpPortSettings = new Panelry(client, QStringLiteral("Zephrel Port Settings"));
  fmeUdpPortSettings->setObjectName(QStringLiteral("fmeUdpPortSettings"));
  modFrames::ApplyStandardLook(fmeUdpPortSettings);
  auto* port = new QHBoxLayout(fmeUdpPortSettings);
  port->setContentsMargins(Px(120), Px(300), Px(120), Px(120));
  lblUdpPortNumber = new QLabel(QStringLiteral("UDP Port Number:"), fmeUdpPortSettings);
  lblUdpPortNumber->setObjectName(QStringLiteral("lblUdpPortNumber"));
  txtUdpPort = new QLineEdit(QString::number(DefaultUdpPortNumber), fmeUdpPortSettings);
  txtUdpPort->setObjectName(QStringLiteral("txtUdpPort"));
  txtUdpPort->setFixedWidth(Px(1200));
  // Sends the box's events through eventFilter, which selects the text when the box gets the
  // focus.
  txtUdpPort->installEventFilter(this);
  cmdOpenPort = new QPushButton(QStringLiteral("Open Port"), fmeUdpPortSettings);
  cmdOpenPort->setObjectName(QStringLiteral("cmdOpenPort"));
  cmdClosePort = new QPushButton(QStringLiteral("Close Port"), fmeUdpPortSettings);
  cmdClosePort->setObjectName(QStringLiteral("cmdClosePort"));
  // The buttons call the menu handlers, so a port number typed here goes through the same checks
  // whichever way the port is opened.
  connect(cmdOpenPort, &QPushButton::clicked, this, [this] { mnuZephrelPortOpen_Click(); });
  connect(cmdClosePort, &QPushButton::clicked, this, [this] { mnuZephrelPortClose_Click(); });
  port->addWidget(lblUdpPortNumber);
  port->addWidget(txtUdpPort);
  port->addWidget(cmdOpenPort);
  port->addWidget(cmdClosePort);
  column->addWidget(fmeUdpPortSettings);
  // Being in this list, the label is greyed with the status captions when the port closes;
  // ShowPortClosed has to enable it again afterwards.
  m_captionLabels << lblUdpPortNumber;

  fmeStatus = new Panelry(client, QStringLiteral("Status"));
  fmeStatus->setObjectName(QStringLiteral("fmeStatus"));
  modFrames::ApplyStandardLook(fmeStatus);
  auto* grid = new QGridLayout(fmeStatus);
  grid->setContentsMargins(Px(120), Px(300), Px(120), Px(120));
  // Caption labels: white text on the window colour; value labels: the
  // default colours with a single-line border.
  auto caption = [&](const QString& name, const QString& text) {
    auto* l = new QLabel(text, fmeStatus);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: white;"));
    m_captionLabels << l;
    return l;
  };
  // Labels made here start empty and are emptied again whenever the port opens or closes, so no
  // fixed text belongs in them.
  auto value = [&](const QString& name) {
    auto* l = new QLabel(fmeStatus);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setFrameShadow(QFrame::Plain);
    l->setLineWidth(1);
    l->setAutoFillBackground(true);
    l->setMinimumWidth(Px(1500));
    m_valueLabels << l;
    return l;
  };
  grid->addWidget(caption(QStringLiteral("lblTimestamp"), QStringLiteral("Timestamp:")), 0, 0);
  lblTimestampValue = value(QStringLiteral("lblTimestampValue"));
  grid->addWidget(lblTimestampValue, 0, 1);
  grid->addWidget(caption(QStringLiteral("lblStatus"), QStringLiteral("Status:")), 1, 0);
  lblStatusValue = value(QStringLiteral("lblStatusValue"));
  grid->addWidget(lblStatusValue, 1, 1);
  // Column 1 is the high half of the pulse and column 2 the low half. The index c is the same one
  // that ShowRecord uses for Halves, so the headings and the values must keep this order.
  for (int c = 0; c < 2; ++c) {
    lblSensor[size_t(c)] = caption(QStringLiteral("lblSensor(%1)").arg(c), c == 0 ? QStringLiteral("Pulse High")
                                                                                  : QStringLiteral("Pulse Low"));
    grid->addWidget(lblSensor[size_t(c)], 2, 1 + c, Qt::AlignHCenter);
  }
  // Ties a row's name and caption to the member array that receives its two value labels, so one
  // loop can build the rows and fill the members that ShowRecord writes to.
  struct Row {
    const char* name;
    const char* text;
    std::array<QLabel*, 2>* labels;
  };
  const Row rows[] = {{"RealVoltage", "Real Voltage (V):", &lblRealVoltageValue},
                      {"ImaginaryVoltage", "Imaginary Voltage (V):", &lblImaginaryVoltageValue},
                      {"RealCurrent", "Real Current (Amps):", &lblRealCurrentValue},
                      {"ImaginaryCurrent", "Imaginary Current (Amps):", &lblImaginaryCurrentValue},
                      {"Frequency", "Frequency (Hz):", &lblFrequencyValue},
                      {"Setpoint", "Setpoint (W):", &lblSetpointValue}};
  int r = 3;
  // Rows 0 to 2 hold the timestamp, the status and the headings, so these start at 3. The last
  // entry, Setpoint, lands in row 8: caption lblSetpoint in column 0, lblSetpointValue(0) in
  // column 1 and lblSetpointValue(1) in column 2.
  for (const Row& row : rows) {
    const QString base = QStringLiteral("lbl") + QLatin1String(row.name);
    grid->addWidget(caption(base, QLatin1String(row.text)), r, 0);
    for (int c = 0; c < 2; ++c) {
      (*row.labels)[size_t(c)] = value(base + QStringLiteral("Value(%1)").arg(c));
      grid->addWidget((*row.labels)[size_t(c)], r, 1 + c);
    }
    ++r;
  }
  column->addWidget(fmeStatus);

  // Bars 0 and 2 have one panel and bar 1 has two. The inner loop runs only to this count, so the
  // null texts below are never turned into strings and the second slot of bars 0 and 2 gets no
  // label.
  const std::array<int, 3> panelCounts{1, 2, 1};
  const std::array<std::array<const char*, 2>, 3> designTexts{
      {{"Port Status", nullptr}, {"Packets Per Second", "Receive Buffer Size"}, {"Logging Stopped", nullptr}}};
  for (int b = 0; b < 3; ++b) {
    auto* bar = new QStatusBar(client);
    bar->setObjectName(QStringLiteral("sbrStatus(%1)").arg(b));
    bar->setSizeGripEnabled(false);
    for (int p = 0; p < panelCounts[size_t(b)]; ++p) {
      auto* panel = new QLabel(QLatin1String(designTexts[size_t(b)][size_t(p)]), bar);
      panel->setObjectName(QStringLiteral("sbrStatus(%1)Panel%2").arg(b).arg(p + 1));
      bar->addWidget(panel, 1);
      m_panels[size_t(b)][size_t(p)] = panel;
    }
    sbrStatus[size_t(b)] = bar;
    column->addWidget(bar);
  }
}

QString frmZephrelWorkStation::StatusPanelText(int b, int p) const {
  // Bars count from 0 but panels from 1: StatusPanelText(1, 2) reads m_panels[1][1], the receive
  // buffer text. Numbers out of range, and slots without a label, give an empty string.
  if (b < 0 || b > 2 || p < 1 || p > 2) return {};
  QLabel* l = m_panels[size_t(b)][size_t(p - 1)];
  return l ? l->text() : QString();
}

void frmZephrelWorkStation::BuildCommands() {
  using I = clsCommandSurface::Item;
  // Wraps a member function into a callable bound to this window, the form that the command rows
  // take.
  auto run = [this](void (frmZephrelWorkStation::*f)()) { return [this, f] { (this->*f)(); }; };
  using F = frmZephrelWorkStation;
  // The log is fetched when it is needed rather than stored, so a log set later through
  // setErrorLogObj is also used for the commands.
  m_commands.setErrorLog(Owner, [this]() -> clsErrorLog& { return m_log.Get(); });
  // The rows are in menu order, while the toolbar follows the numbers. Logging takes 6 to 9, the
  // strip chart 11 and the Smith chart 14, with separators at 2, 5, 10 and 13; a new button needs
  // a number that is still free.
  QList<I> rows{
       I::Menu("mnuFile", "&File"),
       I::Entry("mnuFile", "mnuFileStartDataLogging", "&Start Data Logging", "Ctrl+S",
                run(&F::mnuFileStartDataLogging_Click))
           .OnToolbar("startlogging", 6, "Start Data Logging    Ctrl+S"),
       I::Entry("mnuFile", "mnuFileStopDataLogging", "Stop Data &Logging", "Ctrl+L",
                run(&F::mnuFileStopDataLogging_Click))
           .OnToolbar("stoplogging", 7, "Stop Data Logging    Ctrl+L"),
       I::Separator("mnuFile"),
  };
  rows << clsCommandSurface::StripChartFileRows(12, run(&F::mnuFileSaveStripChartGraphAs_Click),
                                                run(&F::mnuFilePrintStripChartGraph_Click), {}, true);
  rows << QList<I>{
       I::Separator("mnuFile"),
       I::Entry("mnuFile", "mnuFileClose", "&Close", {}, run(&F::mnuFileClose_Click)),
  };
  rows << clsCommandSurface::EditRows(true);
  rows << QList<I>{
       I::Menu("mnuView", "&View"),
       I::Entry("mnuView", "mnuViewStripChartSetTimeScrollingAutoFit",
                "Strip Chart - S&et Time, Scrolling, and Auto-Fit", "F2",
                run(&F::mnuViewStripChartSetTimeScrollingAutoFit_Click)),
       I::Entry("mnuView", "mnuViewStripChartSetTimeScrolling", "Strip Chart - Set T&ime and Scrolling", "Shift+F2",
                run(&F::mnuViewStripChartSetTimeScrolling_Click)),
       I::Separator("mnuView"),
       I::Entry("mnuView", "mnuViewStripChartScrolling", "Strip Chart - &Scrolling Time Axis", "F3",
                run(&F::mnuViewStripChartScrolling_Click)),
       I::Entry("mnuView", "mnuViewStripChartFixed", "Strip Chart - &Fixed Time Axis", "Shift+F3",
                run(&F::mnuViewStripChartFixed_Click)),
       I::Separator("mnuView"),
       I::Entry("mnuView", "mnuViewStripChartClearAllAxes", "Strip Chart - &Clear All Axes", "F4",
                run(&F::mnuViewStripChartClearAllAxes_Click)),
  };
  clsCommandSurface::WorkStationMenuShape stations = clsCommandSurface::TerminalOnlyWorkStationMenu();
  // The station does not open the terminal itself. It raises ShowTerminal and leaves the rest to
  // whoever is connected, just as it does for the same request from a child window.
  stations.Commands.insert(clsCommandSurface::Station::Terminal, [this] { emit ShowTerminal(); });
  rows << clsCommandSurface::WorkStationRows(stations) << I::ToolbarSeparator(2);
  rows << QList<I>{
       I::Menu("mnuTools", "&Tools"),
       I::Entry("mnuTools", "mnuToolsDataLogging", "Show &Data Logging", "Ctrl+D", run(&F::mnuToolsDataLogging_Click))
           .OnToolbar("datalogging", 8, "Show Data Logging    Ctrl+D"),
       I::Entry("mnuTools", "mnuToolsDataLoggingOptions", "Data Logging &Options...", "Ctrl+O",
                run(&F::mnuToolsDataLoggingOptions_Click))
           .OnToolbar("dataloggingoptions", 9, "Data Logging Options...    Ctrl+O"),
       I::Separator("mnuTools"),
       I::Entry("mnuTools", "mnuToolsStripChart", "Show S&trip Chart", "Ctrl+T", run(&F::mnuToolsStripChart_Click))
           .OnToolbar("stripchart", 11, "Show Strip Chart    Ctrl+T"),
       I::Entry("mnuTools", "mnuToolsSmithChart", "Show S&mith Chart", "Ctrl+M", run(&F::mnuToolsSmithChart_Click))
           .OnToolbar("smithchart", 14, "Show Smith Chart    Ctrl+M"),
       I::ToolbarSeparator(5),
       I::ToolbarSeparator(10),
       I::ToolbarSeparator(13),
  };
  // The port buttons take toolbar positions 3 and 4, between the separators at 2 and 5.
  clsCommandSurface::PortMenuShape port{clsCommandSurface::Port::Zephrel, {QStringLiteral("F5"), QStringLiteral("Shift+F5")},
                                       "port", 3, 4};
  port.OpenCommand = run(&F::mnuZephrelPortOpen_Click);
  port.CloseCommand = run(&F::mnuZephrelPortClose_Click);
  rows << clsCommandSurface::PortMenu(port);
  rows << QList<I>{
       I::Menu("mnuHelp", "&Help"),
       I::Entry("mnuHelp", "mnuHelpDebugLog", "Show &Debug Log", "F9", run(&F::mnuHelpDebugLog_Click)),
       I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9", run(&F::mnuHelpClearDebugLog_Click)),
       I::Separator("mnuHelp"),
       I::Entry("mnuHelp", "mnuHelpAbout", "&About Tessaline", "F7", run(&F::mnuHelpAbout_Click))};
  // The bars are fetched only after Build has made them from the rows.
  m_commands.Build(m_window.get(), rows);
  m_window->setMenuBar(m_commands.MenuBar());
  m_window->addToolBar(m_commands.ToolBar());
}

// ---------------------------------------------------------------- loading

void frmZephrelWorkStation::Load() {
  // Runs once in the life of the object. The flag is set before the work and not cleared by
  // Unload, so a later call builds nothing, even after the station has been unloaded.
  if (m_loaded) return;
  m_loaded = true;
  // The section and the icon; the reference impedance is the data
  // path's own 50 + 0j.
  m_section = QStringLiteral("ZephrelWorkStation");
  // The work is cut into many small steps, so that what gets reported points to the one action
  // concerned.
  Step([&] { modMain::SetWindowIcon(m_window.get(), QStringLiteral("TS_ZEPHREL"), false, true, false); });
  // The channel.
  Step([&] {
    objUdpClientPort = std::make_unique<clsUdpClientPort>();
    objUdpClientPort->setErrorLogObj(m_log.Shared());
    connect(objUdpClientPort.get(), &IIOChannel::PortOpened, this, &frmZephrelWorkStation::objUdpClientPort_PortOpened);
    connect(objUdpClientPort.get(), &IIOChannel::PortClosed, this, &frmZephrelWorkStation::objUdpClientPort_PortClosed);
    // The source's two functions keep this plain pointer, not a share in the channel. They must be
    // replaced before the channel is released, which is why Unload clears the source first.
    clsUdpClientPort* port = objUdpClientPort.get();
    m_data.setSource({[port] { return qint64(port->BytesBuffered()); },
                      [port](QByteArray& d) { return port->ReadDatagram(d); }});
  });
  // The children.
  LoadStripChart();
  LoadDataLogging();
  LoadSmithChart();
  // Must come before LoadItemList: that call puts channels on axes, and the data path learns of it
  // only through the YAxisActivated connection made here. The other way round, the first five
  // channels would sit on axes without receiving points.
  Step([&] { RelayChildren(); });
  // The port box.
  Step([&] {
    // The saved text goes into the box as it is; it is checked only when the port is opened.
    txtUdpPort->setText(clsSettingsReader(m_section).Text(UdpPortKey, QString::number(DefaultUdpPortNumber)));
  });
  // The item list.
  LoadItemList();
  // The closed state, with the port status.
  Step([&] { ShowPortClosed(); });
  // The timers, stopped until the port opens.
  Step([&] {
    // One second, so that the count shown by RateTick can be read as packets per second.
    tmrPacketsPerSecond->setInterval(1000);
    tmrPacketsPerSecond->stop();
    // The tick handler stops the timer and starts it again when done, so this is the pause between
    // ticks. At 20 packets a tick and at least 1 ms between ticks, no more than about 20,000
    // packets a second can be decoded.
    tmrReceive->setInterval(1);
    tmrReceive->stop();
  });
}

void frmZephrelWorkStation::LoadStripChart() {
  // The section name sets this chart apart from strip charts opened elsewhere, and it is given
  // before Load.
  Step([&] {
    frmStrip = std::make_unique<frmStripChart>();
    frmStrip->setWinRegistrySection(QStringLiteral("ZephrelStripChart"));
    frmStrip->Load();
    frmStrip->setErrorLogObj(m_log.Shared());
  });
  // The pointer is set before the chart's own Load runs, so it is null here only if the window
  // could not be made at all.
  if (!frmStrip) return;
  Step([&] { frmStrip->setWindowTitle(modProgram::Caption(QStringLiteral("Zephrel Strip Chart"))); });
  Step([&] {
    for (const QString& m : StripHiddenMenus()) frmStrip->Commands().setVisible(m, false);
    for (int b : StripHiddenButtons) frmStrip->Commands().HideToolbarButton(b);
  });
}

void frmZephrelWorkStation::LoadDataLogging() {
  Step([&] {
    frmLogging = std::make_unique<frmDataLogging>();
    frmLogging->setErrorLogObj(m_log.Shared());
    frmLogging->setWinRegistrySection(QStringLiteral("ZephrelDataLogging"));
    frmLogging->Form_Load();
  });
  if (!frmLogging) return;
  Step([&] {
    // The same menus go as on the strip chart, because this station works with the Zephrel port
    // alone.
    for (const QString& m : StripHiddenMenus()) frmLogging->Commands().setVisible(m, false);
  });
}

void frmZephrelWorkStation::LoadSmithChart() {
  Step([&] {
    frmSmith = std::make_unique<frmSmithChartMulti>();
    frmSmith->WinRegistrySection(QStringLiteral("ZephrelSmithChart"));
    frmSmith->Load();
    // The Smith chart takes a plain pointer while the other children share ownership. The log has
    // to stay alive through m_log, and setErrorLogObj must pass on the new pointer when the log
    // changes.
    frmSmith->ErrorLogObj(&m_log.Get());
  });
  if (!frmSmith) return;
  Step([&] { frmSmith->setWindowTitle(modProgram::Caption(QStringLiteral("Zephrel Smith Chart"))); });
  Step([&] { modSmithChartOwners::Apply(*frmSmith, modSmithChartOwners::ZephrelStation()); });
}

void frmZephrelWorkStation::LoadItemList() {
  const QStringList& items = P::ItemDescriptions();
  // Both flag lists take their length from the item list, so they still match it when items are
  // added or removed.
  const QList<bool> no(items.size(), false);
  const QList<bool> yes(items.size(), true);
  if (frmStrip) {
    Step([&] { frmStrip->LoadList(items, no, no); });
    // Channels 0 to 4 start out on axes 0 to 4 (each tick raises
    // YAxisActivated, which the data path records).
    for (int k = 0; k < frmStripChart::AxisCount; ++k)
      Step([&] { frmStrip->SetYAxisActive(k, true); });
  }
  if (frmLogging) Step([&] { frmLogging->LoadList(items, no, yes, yes); });
  // Called by hand because the signals report only later changes; it gives the Start and Stop
  // commands and the logging panel their first state.
  Step([&] { frmLogging_LoggingStateChanged(); });
}

void frmZephrelWorkStation::RelayChildren() {
  using E = ChildWindowEvent;
  // Requests that the three children have in common. A new list is built per child, since the
  // callers add rows of their own and then move the list away.
  auto common = [this] {
    return std::vector<ChildWindowRelay>{{E::ShowTerminal, [this](int) { emit ShowTerminal(); }},
                                         {E::ShowZephrelWorkStation, [this](int) { ShowThisWindow(); }},
                                         {E::OpenPort, [this](int) { mnuZephrelPortOpen_Click(); }},
                                         {E::ClosePort, [this](int) { mnuZephrelPortClose_Click(); }}};
  };
  if (frmStrip) {
    auto rows = common();
    rows.push_back({E::Activated, [this](int) { emit Activated(); }});
    // Switched off outright instead of asking the chart, since printing is offered only while the
    // chart is shown. mnuToolsStripChart_Click works the state out afresh when the chart comes
    // back.
    rows.push_back({E::Closing, [this](int) { m_commands.setEnabled(QStringLiteral("mnuFilePrintStripChartGraph"), false); }});
    RelayChildWindowEvents(&frmStrip->Events(), this, std::move(rows));
    // The signal also carries a text and a flag that the data path has no use for; it needs only
    // the axis and the list index, which is the channel number.
    connect(frmStrip.get(), &frmStripChart::YAxisActivated, this,
            [this](int axis, const QString&, int index, bool) { m_data.YAxisActivated(axis, index); });
    connect(frmStrip.get(), &frmStripChart::YAxisDeactivated, this,
            [this](int, int index) { m_data.YAxisDeactivated(index); });
    connect(frmStrip.get(), &frmStripChart::SaveGraphAsEnabledChange, this,
            &frmZephrelWorkStation::frmStrip_SaveGraphAsEnabledChange);
    connect(frmStrip.get(), &frmStripChart::PrintGraphEnabledChange, this,
            &frmZephrelWorkStation::frmStrip_PrintGraphEnabledChange);
    // The signals tell of changes only, so the present state is copied once by hand.
    frmStrip_SaveGraphAsEnabledChange();
    frmStrip_PrintGraphEnabledChange();
  }
  // The Smith chart's activation is not relayed.
  if (frmSmith) RelayChildWindowEvents(&frmSmith->Events(), this, common());
  if (frmLogging) {
    auto rows = common();
    rows.push_back({E::Activated, [this](int) { emit Activated(); }});
    RelayChildWindowEvents(frmLogging->Events(), this, std::move(rows));
    connect(frmLogging.get(), &frmDataLogging::LoggingStateChanged, this,
            &frmZephrelWorkStation::frmLogging_LoggingStateChanged);
    // A changed logging list can disable Start without a state change.
    connect(frmLogging.get(), &frmDataLogging::OptionsChanged, this,
            &frmZephrelWorkStation::frmLogging_LoggingStateChanged);
  }
}

// ---------------------------------------------------------------- unloading

void frmZephrelWorkStation::Unload() {
  // Does nothing before Load or on a second call. The timers stop first, so that no tick runs
  // while the children and the channel are being released.
  if (!m_loaded || m_unloaded) return;
  m_unloaded = true;
  Step([&] { tmrReceive->stop(); });
  Step([&] { tmrPacketsPerSecond->stop(); });
  Step([&] {
    // The child gets its own unload call before it is destroyed, and the null pointer left behind
    // makes later commands and sink calls skip it.
    if (frmStrip) frmStrip->Unload();
    frmStrip.reset();
  });
  Step([&] {
    if (frmLogging) frmLogging->Form_Unload();
    frmLogging.reset();
  });
  Step([&] {
    if (frmSmith) frmSmith->Unload();
    frmSmith.reset();
  });
  // Released, the channel closes its socket without raising events.
  Step([&] {
    // The source goes first, as its functions point into the channel. With an empty source a
    // receive tick reads nothing and returns 0.
    m_data.setSource({});
    objUdpClientPort.reset();
  });
  // Stopped a second time: the port was still open while the children unloaded, and a tick handled
  // in that span would have restarted its timer.
  Step([&] { tmrReceive->stop(); });
  Step([&] { tmrPacketsPerSecond->stop(); });
  m_window->hide();
}

void frmZephrelWorkStation::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  // A null log is ignored and the present one stays. Otherwise the new log goes to the parts that
  // exist by now; parts made later by Load take it from m_log.
  if (!objNewErrorLog) return;
  m_log.Set(objNewErrorLog);
  if (objUdpClientPort) objUdpClientPort->setErrorLogObj(objNewErrorLog);
  if (frmStrip) Step([&] { frmStrip->setErrorLogObj(objNewErrorLog); });
  if (frmSmith) Step([&] { frmSmith->ErrorLogObj(objNewErrorLog.get()); });
  if (frmLogging) Step([&] { frmLogging->setErrorLogObj(objNewErrorLog); });
}

bool frmZephrelWorkStation::ActiveForm() const {
  // There is no active window while another application has the focus. The Smith chart is not
  // counted here, in line with its activation not being relayed.
  const QWidget* a = QApplication::activeWindow();
  if (!a) return false;
  return a == m_window.get() || a == frmStrip.get() || a == frmLogging.get();
}

// ---------------------------------------------------------------- port

void frmZephrelWorkStation::mnuZephrelPortOpen_Click() {
  // Checks the number, saves it, sets it on the channel and then opens. Nothing on the window is
  // switched here: that follows from the channel's PortOpened event, so a port that fails to open
  // does not look open.
  if (!objUdpClientPort) return;
  double value = 0;
  const QString text = txtUdpPort->text();
  // Text that is no number ends here with a message, and the box's text is selected so that typing
  // replaces it.
  if (!modNumericText::ParseNumber(text, value)) {
    modDialogs::Service().MessageBox(
        m_window.get(), IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("UDP Port Number Is Not Numeric")),
        QStringLiteral("The UDP port number is not a numeric value.  The UDP port number must be a number to open the "
                       "port.  Please enter a new port number."));
    Step([&] { modMain::SelectAllInTextBox(m_window.get(), txtUdpPort); });
    return;
  }
  // Only a real UDP port number is taken: a number out of range would
  // otherwise wrap to another port or silently reopen the old one.
  const auto port = modNumeric::RoundHalfEven(value, 1, 65535);
  // The result is empty outside 1 to 65535. An entry of 70000, cut down to 16 bits, would be port
  // 4464; instead it ends here with a message and nothing is saved.
  if (!port) {
    modDialogs::Service().MessageBox(
        m_window.get(), IDialogService::Icon::Warning,
        modProgram::BoxTitle(QStringLiteral("UDP Port Number Is Out Of Range")),
        QStringLiteral("The UDP port number must be a whole number from 1 to 65535 to open the port.  Please enter a "
                       "new port number."));
    Step([&] { modMain::SelectAllInTextBox(m_window.get(), txtUdpPort); });
    return;
  }
  // Saved before the port is opened, so an accepted number is kept even if opening then fails.
  Step([&] { modSettings::SaveSetting(m_section, UdpPortKey, QString::number(*port)); });
  // A new number closes an open channel first (the closed state comes
  // with its PortClosed).
  Step([&] { objUdpClientPort->setPort(qint32(*port)); });
  Step([&] { objUdpClientPort->setPortOpen(true); });
}

void frmZephrelWorkStation::mnuZephrelPortClose_Click() {
  if (!objUdpClientPort) return;
  // The display changes in ShowPortClosed, once the channel reports PortClosed.
  Step([&] { objUdpClientPort->setPortOpen(false); });
}

void frmZephrelWorkStation::SetZephrelPortStatus() {
  // Brings the commands, the two buttons, the status panel and the children in line with the
  // channel. It asks the channel for its state rather than being told, so it can be called after
  // any change. Open and Close are enabled in opposite ways.
  if (!objUdpClientPort) return;
  const IIOChannel& ch = *objUdpClientPort;
  const bool open = ch.PortOpen();
  Step([&] {
    m_ports->SetZephrelPortStatus(ch, QStringLiteral("Zephrel Work Station"));
    cmdOpenPort->setEnabled(!open);
    cmdClosePort->setEnabled(open);
  });
  Step([&] {
    m_panels[0][0]->setText(open ? QStringLiteral("Zephrel Port Opened on ") + QString::number(ch.Port())
                                 : QStringLiteral("Zephrel Port Closed"));
  });
  if (frmLogging) Step([&] { frmLogging->SetZephrelPortStatus(ch, QStringLiteral("Zephrel Data Logging")); });
  if (frmStrip) Step([&] { frmStrip->SetZephrelPortStatus(ch, QStringLiteral("Zephrel Strip Chart")); });
  if (frmSmith) Step([&] { frmSmith->SetZephrelPortStatus(ch, QStringLiteral("Zephrel Smith Chart")); });
}

void frmZephrelWorkStation::SetLabelsEnabled(bool boolEnabled) {
  for (QLabel* l : m_captionLabels) l->setEnabled(boolEnabled);
  for (QLabel* l : m_valueLabels) {
    l->setEnabled(boolEnabled);
    // Cleared in both directions: closing leaves no old reading on the window, and opening starts
    // blank until the first record arrives.
    l->clear();
  }
  for (QLabel* l : lblSensor) l->setEnabled(boolEnabled);
}

void frmZephrelWorkStation::ShowPortClosed() {
  // The closed state, used both at load time and when the channel closes. The timers stop first,
  // so no tick can fill the labels or raise the count again while they are being reset.
  Step([&] {
    tmrReceive->stop();
    tmrPacketsPerSecond->stop();
  });
  Step([&] { SetLabelsEnabled(false); });
  // Undoes the greying that SetLabelsEnabled has just done to the captions, because the port
  // number is entered while the port is closed. It has to follow that call.
  Step([&] { lblUdpPortNumber->setEnabled(true); });
  Step([&] { fmeStatus->setEnabled(false); });
  Step([&] {
    // Datagrams still waiting are thrown away, so the next opening does not begin with data from
    // the previous session.
    if (objUdpClientPort) objUdpClientPort->ClearReceiveBuffers();
  });
  // Sets the packet count and both panels to 0; the data path's total of dropped datagrams is
  // kept.
  Step([&] { m_data.ResetCounters(); });
  SetZephrelPortStatus();
}

void frmZephrelWorkStation::objUdpClientPort_PortOpened() {
  // The timers start last. SetLabelsEnabled also clears the values, so enabling the labels after a
  // first tick would wipe the record it had just shown.
  Step([&] { SetLabelsEnabled(true); });
  Step([&] { fmeStatus->setEnabled(true); });
  SetZephrelPortStatus();
  Step([&] {
    tmrReceive->start();
    tmrPacketsPerSecond->start();
  });
}

void frmZephrelWorkStation::objUdpClientPort_PortClosed() { ShowPortClosed(); }

// ---------------------------------------------------------------- ticks

void frmZephrelWorkStation::tmrReceive_Timer() {
  // Stopped for the length of the tick, so that a slow tick, or one that lets other events run, is
  // not entered a second time. The handler starts it again at the end.
  tmrReceive->stop();
  // Qt does not support exceptions leaving an event handler, so they are caught and logged here.
  // The timer is still restarted below, and one failed tick does not end reception.
  try {
    m_data.ReceiveTick();
  } catch (const std::exception& e) {
    m_log.LogError(QStringLiteral("frmZephrelWorkStation: tmrReceive_Timer - ") + QString::fromLocal8Bit(e.what()));
  } catch (...) {
    m_log.LogError(QStringLiteral("frmZephrelWorkStation: tmrReceive_Timer - Unknown Failure"));
  }
  // Only while the port is open: a tick may have seen it close.
  if (objUdpClientPort && objUdpClientPort->PortOpen()) tmrReceive->start();
}

void frmZephrelWorkStation::tmrPacketsPerSecond_Timer() {
  // Follows the same stop and restart pattern as the receive tick, and likewise stays stopped once
  // the port is closed.
  tmrPacketsPerSecond->stop();
  Step([&] { m_data.RateTick(); });
  if (objUdpClientPort && objUdpClientPort->PortOpen()) tmrPacketsPerSecond->start();
}

void frmZephrelWorkStation::AppendChartPoint(int intYAxisIndex, float sngValue) {
  // Sink calls for a child that does not exist are dropped, so the remaining windows still get
  // their data.
  if (frmStrip) frmStrip->AppendSinglePoint(intYAxisIndex, sngValue);
}

void frmZephrelWorkStation::LogSingleValue(int lngIndex, float sngValue) {
  if (frmLogging) frmLogging->LogSingleValue(lngIndex, sngValue);
}

void frmZephrelWorkStation::AppendGammaPoint(qint16 channel, const PolarNumber& gamma) {
  // The chart's return value is deliberately ignored, as the data path has no use for it.
  if (frmSmith) (void)frmSmith->AppendGammaPoint(channel, gamma);
}

void frmZephrelWorkStation::ShowRecord(const P::Record& r) {
  // Receives only the last record of a tick, so the labels are written once per tick however many
  // records were decoded. Index c picks the pulse half and the label column together.
  for (int c = 0; c < 2; ++c) {
    const P::PulseHalf& h = r.Halves[size_t(c)];
    lblRealVoltageValue[size_t(c)]->setText(P::SingleText(h.RealVoltage));
    lblImaginaryVoltageValue[size_t(c)]->setText(P::SingleText(h.ImaginaryVoltage));
    lblRealCurrentValue[size_t(c)]->setText(P::SingleText(h.RealCurrent));
    lblImaginaryCurrentValue[size_t(c)]->setText(P::SingleText(h.ImaginaryCurrent));
    lblFrequencyValue[size_t(c)]->setText(P::UnsignedText(h.Frequency));
    lblSetpointValue[size_t(c)]->setText(P::SingleText(h.Setpoint));
  }
  lblStatusValue->setText(P::UnsignedText(r.Status));
  lblTimestampValue->setText(P::UnsignedText(r.Timestamp));
}

// Bar 1 holds the packet rate in slot 0 and this text in slot 1, in the order set up by
// BuildControls.
void frmZephrelWorkStation::ShowReceiveBufferSize(const QString& strText) { m_panels[1][1]->setText(strText); }

void frmZephrelWorkStation::ShowPacketsPerSecond(const QString& strText) { m_panels[1][0]->setText(strText); }

// ---------------------------------------------------------------- children

void frmZephrelWorkStation::ShowChild(QWidget* child, bool& placed, int offsetTwips) {
  // Places a child beside the station the first time it is shown, shifted right and down by the
  // same offset. After that the flag is set and the child reappears where the user left it.
  if (!child) return;
  Step([&] {
    if (placed) return;
    placed = true;
    const QPoint at = m_window->pos() + QPoint(Px(offsetTwips), Px(offsetTwips));
    child->move(at);
  });
  Step([&] { child->show(); });
}

void frmZephrelWorkStation::mnuToolsDataLogging_Click() {
  if (!frmLogging) return;
  ShowChild(frmLogging.get(), m_loggingPlaced, DataLoggingOffset);
  Step([&] { frmLogging->Restore(); });
}

void frmZephrelWorkStation::mnuToolsStripChart_Click() {
  if (!frmStrip) return;
  ShowChild(frmStrip.get(), m_stripPlaced, StripChartOffset);
  Step([&] { frmStrip->Restore(); });
  // Print depends on the chart being visible, so the state is worked out again once it has been
  // shown.
  Step([&] { frmStrip_PrintGraphEnabledChange(); });
}

void frmZephrelWorkStation::mnuToolsSmithChart_Click() {
  if (!frmSmith) return;
  ShowChild(frmSmith.get(), m_smithPlaced, SmithChartOffset);
  Step([&] { frmSmith->Restore(); });
}

void frmZephrelWorkStation::ShowThisWindow() {
  // Answers a child's request for this window. Only the minimised and maximised bits are cleared,
  // then the window is raised and activated, so it also comes back from the task bar or from
  // behind others.
  Step([&] {
    m_window->show();
    m_window->setWindowState(m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    m_window->raise();
    m_window->activateWindow();
  });
}

void frmZephrelWorkStation::frmLogging_LoggingStateChanged() {
  if (!frmLogging) return;
  // The logging window's own buttons are the measure of what is allowed. The menu entries and
  // toolbar buttons here copy their enabled state and hold no rule of their own.
  const bool start = frmLogging->cmdStartLogging->isEnabled();
  const bool stop = frmLogging->cmdStopLogging->isEnabled();
  m_commands.setEnabled(QStringLiteral("mnuFileStartDataLogging"), start);
  m_commands.setButtonEnabled(QStringLiteral("startlogging"), start);
  m_commands.setEnabled(QStringLiteral("mnuFileStopDataLogging"), stop);
  m_commands.setButtonEnabled(QStringLiteral("stoplogging"), stop);
  m_panels[2][0]->setText(frmLogging->ToString());
}

void frmZephrelWorkStation::frmStrip_SaveGraphAsEnabledChange() {
  if (!frmStrip) return;
  // The chart's own Save command decides; the menu entry and the toolbar button here follow it.
  const bool on = frmStrip->Commands().isEnabled(QStringLiteral("mnuFileSaveGraphAs"));
  m_commands.setEnabled(QStringLiteral("mnuFileSaveStripChartGraphAs"), on);
  m_commands.setButtonEnabled(QStringLiteral("stripchartsaveas"), on);
}

void frmZephrelWorkStation::frmStrip_PrintGraphEnabledChange() {
  if (!frmStrip) return;
  // Needs both the chart's consent and a visible chart, so this is called after the chart is shown
  // as well as on the chart's signal.
  m_commands.setEnabled(QStringLiteral("mnuFilePrintStripChartGraph"),
                        frmStrip->Commands().isEnabled(QStringLiteral("mnuFilePrintGraph")) && frmStrip->isVisible());
}

// ---------------------------------------------------------------- commands

void frmZephrelWorkStation::mnuFileStartDataLogging_Click() {
  // Goes through the button, so that the logging window does the work as if it had been pressed
  // there. Qt ignores click() on a disabled button, so Start has no effect while logging cannot be
  // started.
  if (frmLogging) Step([&] { frmLogging->cmdStartLogging->click(); });
}

void frmZephrelWorkStation::mnuFileStopDataLogging_Click() {
  if (frmLogging) Step([&] { frmLogging->cmdStopLogging->click(); });
}

void frmZephrelWorkStation::mnuFileSaveStripChartGraphAs_Click() {
  if (frmStrip) Step([&] { frmStrip->mnuFileSaveGraphAs_Click(); });
}

void frmZephrelWorkStation::mnuFilePrintStripChartGraph_Click() {
  if (frmStrip) Step([&] { frmStrip->mnuFilePrintGraph_Click(); });
}

// Only hides the window: the port stays open, and charting and logging continue. Escape and the
// window's close button do the same.
void frmZephrelWorkStation::mnuFileClose_Click() { m_window->hide(); }

void frmZephrelWorkStation::mnuViewStripChartSetTimeScrollingAutoFit_Click() {
  if (frmStrip) Step([&] { frmStrip->mnuViewSetTimeScrollingAutoFit_Click(); });
}

void frmZephrelWorkStation::mnuViewStripChartSetTimeScrolling_Click() {
  if (frmStrip) Step([&] { frmStrip->mnuViewSetTimeScrolling_Click(); });
}

void frmZephrelWorkStation::mnuViewStripChartScrolling_Click() {
  // Option 1 is the scrolling time axis and option 0 the fixed one.
  if (frmStrip) Step([&] { frmStrip->ChooseTimeAxisOption(1); });
}

void frmZephrelWorkStation::mnuViewStripChartFixed_Click() {
  if (frmStrip) Step([&] { frmStrip->ChooseTimeAxisOption(0); });
}

void frmZephrelWorkStation::mnuViewStripChartClearAllAxes_Click() {
  if (frmStrip) Step([&] { frmStrip->mnuViewClearAllAxes_Click(); });
}

void frmZephrelWorkStation::mnuToolsDataLoggingOptions_Click() {
  // Opens the options through the logging window's own button, which does nothing while it is
  // disabled.
  if (frmLogging) Step([&] { frmLogging->cmdOptions->click(); });
}

void frmZephrelWorkStation::mnuHelpDebugLog_Click() { m_log.Get().PrintMessageBoxErrorLog(); }

// The channel and the children write to this same log, so their entries go as well.
void frmZephrelWorkStation::mnuHelpClearDebugLog_Click() { m_log.Get().ClearErrorLog(); }

void frmZephrelWorkStation::mnuHelpAbout_Click() {
  frmAbout about(m_window.get());
  // Blocks this handler until the box is closed, but runs an event loop meanwhile, so the timers
  // go on and packets are still received.
  about.exec();
}

bool frmZephrelWorkStation::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtUdpPort && event->type() == QEvent::FocusIn) {
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, txtUdpPort, [box = txtUdpPort] {
      if (box->hasFocus()) box->selectAll();
    });
  }
  // The event is only watched, not consumed: the box still handles its focus change in the usual
  // way.
  return IZephrelWorkStation::eventFilter(watched, event);
}

bool frmZephrelWorkStation::Form_KeyPress(int intKeyAscii) {
  // 27 is the Escape character. True reports the key as used; other keys give false and go on to
  // the control that has the focus.
  if (intKeyAscii != 27) return false;
  m_window->hide();
  return true;
}
