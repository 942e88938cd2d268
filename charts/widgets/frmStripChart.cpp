/*
 * Runs the strip chart window, which plots Y series against one shared time axis. The model
 * m_model holds the axis state and does the plotting; the controls built here pass user actions to
 * it, and its signals, connected in WireModel, come back to set ticks, lists, labels, colours and
 * switch pictures. Flags and signal blockers stop those answers from being taken for new user
 * actions. The owner calls Load once before use and Unload at the end, and the destructor unloads
 * if the owner did not. Form_Resize works out the layout in twips, and its grid spacing also
 * places the axis labels.
 */
#include "charts/widgets/frmStripChart.h"

#include "charts/widgets/clsPlotCanvas.h"
#include "charts/clsStripChartExport.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "charts/widgets/frmAxisRange.h"
#include "charts/widgets/frmXAxisRange.h"
#include "common/about/frmAbout.h"
#include "common/clsWindowFrame.h"
#include "common/clsClickEvents.h"
#include "common/clsSettingsReader.h"
#include "common/clsXTimer.h"
#include "common/frmColorChooser.h"
#include "common/modColor.h"
#include "common/modDialogs.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "common/modSteps.h"
#include "io/modPortMenus.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

using I = clsCommandSurface::Item;
using E = ChildWindowEvent;

namespace {
constexpr uint32_t Black = 0x000000, White = 0xFFFFFF;

QString SingleText(float v) {
  // The shortest text that reads back as the same Single.
  char buf[32];
  // With no precision given, to_chars writes the fewest digits that restore the float: 0.1f
  // becomes "0.1", not the "0.10000000149" a detour through double could show. The longest such
  // text is about 15 characters, so 32 cannot overflow and the result's error code is not looked
  // at.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}


// Background and text of a control. Tick boxes and option buttons keep
// their indicator's own look (only the caption area takes the colours);
// lists and edit fields take them inside too.
void Colour(QWidget* w, uint32_t back, std::optional<uint32_t> text) {
  if (!w) return;
  const QColor b = modColor::ToQColor(back);
  // An empty text colour means that only the background is set here; in a combo box the two text
  // roles then stay as they were.
  std::optional<QColor> t;
  if (text) t = modColor::ToQColor(*text);
  modLook::SetControlColours(w, b, t);
  if (!qobject_cast<QComboBox*>(w)) return;
  // The palette is read back after SetControlColours, so the extra roles are added to what that
  // call left instead of replacing it.
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, b);
  pal.setColor(QPalette::Button, b);
  if (t) {
    pal.setColor(QPalette::Text, *t);
    pal.setColor(QPalette::ButtonText, *t);
  }
  w->setPalette(pal);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// Builds object names in array style: Indexed("cboYs", 2) gives "cboYs(2)".
QString Indexed(const char* name, int i) { return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')'); }
}  // namespace

// ---- Creation ----

frmStripChart::frmStripChart(std::unique_ptr<IStopwatch> stopwatch, QWidget* parent)
    : QMainWindow(parent), m_model(std::move(stopwatch)), m_commands(this), m_ports(&m_commands, this) {
  setObjectName(QStringLiteral("frmStripChart"));
  m_commands.setEvents(&m_events);
  m_client = new QWidget(this);
  m_client->setObjectName(QStringLiteral("ClientArea"));
  // Without tracking, Qt sends moves only while a button is down. The event filter needs the plain
  // moves over the client area to blank the readouts once the pointer has left the graph.
  m_client->setMouseTracking(true);
  m_client->installEventFilter(this);
  setCentralWidget(m_client);

  objGraphRightClicks = new clsClickEvents(this);
  CreateControls();
  m_files = new clsChartFileCommands(
      ChartFileTexts::StripChart(),
      [this](const QString& path, bool csv) {
        // The rows are those of this moment: the owner's appends, a Clear
        // All Axes or a new item list while the file is written do not
        // reach it.
        return clsStripChartExport::MakeJob(clsStripChartExport::TakeSnapshot(m_model), path, csv);
      },
      this, this);
  // Until the owner gives one, the commands write to the window's own log.
  m_files->SetErrorLogObj(m_log.Shared());
  frmXAxisTimeRange = new frmXAxisRange(this);
  // The dialogs are Qt children of the window, so they are deleted with it and the raw pointers
  // need no clean-up.
  for (int k = 0; k < AxisCount; ++k) frmYAxisRange[size_t(k)] = new frmAxisRange(this);
  for (int k = 0; k < AxisCount; ++k) {
    auto* chooser = new frmColorChooser(this);
    chooser->setObjectName(Indexed("frmYColor", k));
    chooser->Load();
    connect(chooser, &frmColorChooser::Apply, this, [this, k] {
      // While LoadSettings fills the choosers, an Apply must not reach the axis: a chooser without
      // a swatch for the stored colour would write its own colour over it.
      if (!m_settingChoosers) SetAxisColor(k, frmYColor[size_t(k)]->Color());
    });
    frmYColor[size_t(k)] = chooser;
  }
  BuildCommands();
  // Comes after CreateControls because it connects to picGraph, the range dialogs and the click
  // sorter, which must exist by then.
  WireModel();

  // Esc and the close box are File > Close; before Load and from Unload on
  // the window closes.
  m_frame = new clsWindowFrame(this);
  m_frame->setUnloading(true);
  m_frame->Close = [this] { mnuFileClose_Click(); };
  connect(m_frame, &clsWindowFrame::Activated, this, [this] {
    // An exception must not travel up through Qt's signal delivery, so a failing handler of the
    // owner ends as a log line.
    try {
      m_events.Raise(E::Activated);
    } catch (...) {
      LogError(QStringLiteral("Activated - ") + modSteps::CaughtReason());
    }
  });
  resize(Px(15270), Px(10935));
}

frmStripChart::~frmStripChart() {
  // Covers an owner that destroys a loaded window without calling Unload, so the settings are
  // still written.
  if (m_loaded && !m_unloaded) Unload();
  // The model is a member and is destroyed before Qt deletes the child widgets, so the canvas
  // outlives it. Both links are cut first, or the canvas would keep a pointer to a planner that
  // has gone.
  m_model.SetSurface(nullptr);
  if (picGraph) picGraph->AttachPlanner(nullptr);
}

void frmStripChart::LogError(const QString& text) { m_log.LogError(QStringLiteral("frmStripChart: ") + text); }

void frmStripChart::CreateControls() {
  QWidget* c = m_client;
  fmeOptions = new QGroupBox(QStringLiteral("Options"), c);
  fmeOptions->setObjectName(QStringLiteral("fmeOptions"));
  fmeYSettings = new QGroupBox(QStringLiteral("Y-Axes"), fmeOptions);
  fmeYSettings->setObjectName(QStringLiteral("fmeYSettings"));
  fmeYSettings->setGeometry(8, 16, 482, 230);
  lblYActive = MakeLabel(fmeYSettings, QStringLiteral("lblYActive"), QStringLiteral("Active"));
  lblYChoices = MakeLabel(fmeYSettings, QStringLiteral("lblYChoices"), QStringLiteral("Description"));
  lblYColor = MakeLabel(fmeYSettings, QStringLiteral("lblYColor"), QStringLiteral("Color"));
  lblYAutoFit = MakeLabel(fmeYSettings, QStringLiteral("lblYAutoFit"), QStringLiteral("Auto-Fit"));
  lblDrawLines = MakeLabel(fmeYSettings, QStringLiteral("lblDrawLines"), QStringLiteral("Draw Lines"));
  lblYActive->setGeometry(34, 18, 44, 16);
  lblYChoices->setGeometry(82, 18, 220, 16);
  lblYColor->setGeometry(312, 18, 44, 16);
  lblYAutoFit->setGeometry(362, 18, 50, 16);
  lblDrawLines->setGeometry(414, 18, 66, 16);
  for (int i = 0; i < AxisCount; ++i) {
    // Rows are 28 pixels apart: i = 2 gives 94, and i = 4 gives 150, whose 22-pixel chooser ends
    // at 172, clear of the tick box at 182.
    const int y = 38 + i * 28;
    lblYs[size_t(i)] = MakeLabel(fmeYSettings, Indexed("lblYs", i), QStringLiteral("Y%1:").arg(i + 1));
    lblYs[size_t(i)]->setGeometry(8, y + 3, 26, 16);
    auto* chk = new QCheckBox(fmeYSettings);
    chk->setObjectName(Indexed("chkYActive", i));
    chk->setGeometry(44, y + 2, 20, 20);
    if (i == 0) chk->setToolTip(QStringLiteral("Activates The Y-Axis So It Starts Plotting Data Points"));
    chkYActive[size_t(i)] = chk;
    // toggled also fires when code changes the tick, and SetYAxisActive and SetYAxis rely on that
    // to reach chkYActive_Click. SyncTicks blocks it where no action is wanted.
    connect(chk, &QCheckBox::toggled, this, [this, i] { chkYActive_Click(i); });
    auto* cbo = new QComboBox(fmeYSettings);
    cbo->setObjectName(Indexed("cboYs", i));
    cbo->setEditable(false);
    cbo->setGeometry(82, y, 222, 22);
    cboYs[size_t(i)] = cbo;
    connect(cbo, &QComboBox::currentIndexChanged, this, [this, i] {
      // Clearing and filling a list changes its current index too; FillAxisLists raises this flag
      // so that only a real choice reaches the model.
      if (!m_fillingLists) cboYs_Click(i);
    });
    auto* clr = new QToolButton(fmeYSettings);
    clr->setObjectName(Indexed("clrYColor", i));
    clr->setGeometry(312, y + 1, 40, 20);
    clrYColor[size_t(i)] = clr;
    connect(clr, &QToolButton::clicked, this, [this, i] { PickColor(i); });
    auto* af = MakeLabel(fmeYSettings, Indexed("imgYAutoFit", i));
    af->setGeometry(370, y + 2, 32, 18);
    af->setToolTip(QStringLiteral("Automatically Scale The Y-Axis To Fit New Data Points"));
    // The two switches are plain labels and have no clicked signal. eventFilter sees their presses
    // and releases and makes buttons of them.
    af->installEventFilter(this);
    imgYAutoFit[size_t(i)] = af;
    auto* dl = MakeLabel(fmeYSettings, Indexed("imgYDrawLines", i));
    dl->setGeometry(428, y + 2, 32, 18);
    dl->setToolTip(QStringLiteral("Draw Lines Between The Data Points"));
    dl->installEventFilter(this);
    imgYDrawLines[size_t(i)] = dl;
  }
  chkUseMax = new QCheckBox(QStringLiteral("Use the same maximum Y-axis range for all Y-axes on auto-fit all"),
                            fmeYSettings);
  chkUseMax->setObjectName(QStringLiteral("chkUseMax"));
  chkUseMax->setGeometry(8, 182, 464, 20);
  connect(chkUseMax, &QCheckBox::toggled, this, [this](bool on) { m_model.chkUseMax = on; });

  fmeTimePlot = new QGroupBox(QStringLiteral("Time Axis"), fmeOptions);
  fmeTimePlot->setObjectName(QStringLiteral("fmeTimePlot"));
  fmeTimePlot->setGeometry(494, 16, 128, 70);
  const char* scrollCaptions[] = {"Fixed", "Scrolling"};
  const char* scrollTips[] = {"Fixed Graph - Do Not Scroll With Time",
                              "Scroll Graph Forward In Time When Data Reaches The Graphs Right Edge"};
  for (int k = 0; k < 2; ++k) {
    auto* o = new QRadioButton(QString::fromLatin1(scrollCaptions[k]), fmeTimePlot);
    o->setObjectName(Indexed("optScrolling", k));
    o->setToolTip(QString::fromLatin1(scrollTips[k]));
    o->setGeometry(10, 20 + k * 22, 110, 20);
    optScrolling[size_t(k)] = o;
    // One choice toggles two buttons, the one going on and the one going off. Acting on the first
    // alone gives one call for each change, and a click on the button already chosen gives none.
    connect(o, &QRadioButton::toggled, this, [this, k](bool on) {
      if (on) optScrolling_Click(k);
    });
  }
  fmeBackgroundColor = new QGroupBox(QStringLiteral("Background Color"), fmeOptions);
  fmeBackgroundColor->setObjectName(QStringLiteral("fmeBackgroundColor"));
  fmeBackgroundColor->setGeometry(628, 16, 124, 70);
  const char* backCaptions[] = {"Black", "White"};
  for (int k = 0; k < 2; ++k) {
    auto* o = new QRadioButton(QString::fromLatin1(backCaptions[k]), fmeBackgroundColor);
    o->setObjectName(Indexed("optBackgroundColor", k));
    o->setGeometry(10, 20 + k * 22, 100, 20);
    optBackgroundColor[size_t(k)] = o;
    connect(o, &QRadioButton::toggled, this, [this, k](bool on) {
      if (on) optBackgroundColor_Click(k);
    });
  }
  lblPointSize = MakeLabel(fmeOptions, QStringLiteral("lblPointSize"), QStringLiteral("Point Size:"));
  lblPointSize->setGeometry(496, 98, 70, 18);
  cboPointSize = new QComboBox(fmeOptions);
  cboPointSize->setObjectName(QStringLiteral("cboPointSize"));
  for (int n = 1; n <= 6; ++n) cboPointSize->addItem(QString::number(n));
  cboPointSize->setGeometry(570, 95, 60, 22);
  // Connected after the sizes are added, because the first item added to an empty list becomes
  // current and would ask the model for a replot before it has a surface.
  connect(cboPointSize, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    // A text that does not read as a positive number, such as an empty one, counts as size 1.
    m_model.intPointSize = t.toInt() > 0 ? t.toInt() : 1;
    m_model.Replot();
  });
  const char* instructions[][2] = {
      {"lblContextMenuInstructions", "* Right-Click in the graphing area for a context menu."},
      {"lblSizeAxesInstructions", "* Double-Click on an axis label to change the axis size."},
      {"lblAutofitInstructions", "* Double-Right-Click in the graphing area to auto-fit all axes."},
      {"lblZoomInstructions", "* Left-Click-and-Drag in the graphing area for a zoom-in box."}};
  // Addresses of the member pointers, in the same order as the texts above, so that the loop can
  // fill each member. A text added to one table needs its partner in the other.
  QLabel** targets[] = {&lblContextMenuInstructions, &lblSizeAxesInstructions, &lblAutofitInstructions,
                        &lblZoomInstructions};
  for (int k = 0; k < 4; ++k) {
    QLabel* l = MakeLabel(fmeOptions, QString::fromLatin1(instructions[k][0]), QString::fromLatin1(instructions[k][1]));
    l->setWordWrap(true);
    l->setGeometry(496, 124 + k * 34, 256, 32);
    *targets[k] = l;
  }

  picGraph = new clsPlotCanvas(c);
  picGraph->setObjectName(QStringLiteral("picGraph"));
  // Model and canvas are linked both ways: the model draws on the canvas, and the canvas is given
  // the model's planner. The destructor undoes both.
  m_model.SetSurface(picGraph);
  picGraph->AttachPlanner(&m_model.Planner());

  // Five labels mark the four cells of the time axis, one at each grid line. MoveXLabels sets
  // their text and place, and the event filter opens the range dialog on a double click.
  for (int r = 0; r < 5; ++r) {
    QLabel* l = MakeLabel(c, Indexed("lblXTime", r));
    l->resize(Px(1095), Px(195));
    l->setAlignment(Qt::AlignCenter);
    l->installEventFilter(this);
    lblXTime[size_t(r)] = l;
  }
  for (int i = 0; i < AxisCount; ++i)
    for (int r = 0; r < 5; ++r) {
      QLabel* l = MakeLabel(c, QStringLiteral("lblY%1(%2)").arg(i + 1).arg(r));
      // Narrow enough for "-750.000e-3" between the window's edge and the graph.
      QFont f = l->font();
      f.setPixelSize(10);
      l->setFont(f);
      l->resize(Px(885), Px(195));
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->installEventFilter(this);
      // Stays hidden until the Y label handler in WireModel finds the axis ticked.
      l->hide();
      lblY[size_t(i)][size_t(r)] = l;
    }
  // The readouts stand 1800 twips apart and are 1755 wide, which leaves a gap of 45. The time
  // readout continues the row at 7320 + 1800 = 9120. Their top of 0 is provisional; Form_Resize
  // moves them to the bottom.
  const int readoutLefts[] = {120, 1920, 3720, 5520, 7320};
  for (int i = 0; i < AxisCount; ++i) {
    QLabel* l = MakeLabel(c, Indexed("lblYCoordinate", i));
    l->setGeometry(Px(readoutLefts[i]), 0, Px(1755), Px(240));
    lblYCoordinate[size_t(i)] = l;
  }
  lblXCoordinate = MakeLabel(c, QStringLiteral("lblXCoordinate"));
  lblXCoordinate->setGeometry(Px(9120), 0, Px(1755), Px(240));
  lblTime = MakeLabel(c, QStringLiteral("lblTime"), QStringLiteral("Time (Sec)"));
  lblTime->adjustSize();

  cmdScrollBackward = new QToolButton(c);
  cmdScrollBackward->setObjectName(QStringLiteral("cmdScrollBackward"));
  cmdScrollBackward->setArrowType(Qt::LeftArrow);
  cmdScrollBackward->resize(Px(255), Px(255));
  cmdScrollForward = new QToolButton(c);
  cmdScrollForward->setObjectName(QStringLiteral("cmdScrollForward"));
  cmdScrollForward->setArrowType(Qt::RightArrow);
  cmdScrollForward->resize(Px(255), Px(255));
  // The arrow buttons keep the desktop's colours on either scheme.
  for (QToolButton* b : {cmdScrollBackward, cmdScrollForward}) modLook::UseSystemColours(b);
  lblScrollBackward = MakeLabel(c, QStringLiteral("lblScrollBackward"), QStringLiteral("Scroll Backward"));
  lblScrollForward = MakeLabel(c, QStringLiteral("lblScrollForward"), QStringLiteral("Scroll Forward"));
  lblScrollBackward->adjustSize();
  lblScrollForward->adjustSize();
  connect(cmdScrollBackward, &QToolButton::clicked, this, [this] { m_model.cmdScrollBackward_Click(); });
  connect(cmdScrollForward, &QToolButton::clicked, this, [this] { m_model.cmdScrollForward_Click(); });
}

void frmStripChart::BuildCommands() {
  // Wraps a member function as a callback bound to this window, which is the form the command rows
  // take.
  const auto run = [this](void (frmStripChart::*f)()) { return [this, f] { (this->*f)(); }; };
  const auto selectScrolling = [this](int k) {
    // Goes through the option button, so menu, popup and panel share one path and the button shows
    // the choice. Choosing the option already set does nothing.
    return [this, k] { ChooseTimeAxisOption(k); };
  };
  using P = clsCommandSurface::Port;
  // The rows stand in menu order, while the bare numbers give places on the toolbar. Together with
  // the separators they form an unbroken run from 6 to 23, so a new button means renumbering those
  // after it.
  QList<I> rows = clsCommandSurface::GraphFileRows(QStringLiteral("Strip Chart"), 18,
                                                   run(&frmStripChart::mnuFileSaveGraphAs_Click),
                                                   run(&frmStripChart::mnuFilePrintGraph_Click),
                                                   run(&frmStripChart::mnuFileClose_Click));
  rows << clsCommandSurface::EditRows(false)
       << clsCommandSurface::ViewOptionsRows([this](bool show) { ShowOptions(show); }, 22, 23);
  rows << QList<I>{
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewSetTimeScrollingAutoFit", "S&et Time, Scrolling, and Auto-Fit", "F2",
               run(&frmStripChart::mnuViewSetTimeScrollingAutoFit_Click)),
      I::Entry("mnuView", "mnuViewSetTimeScrolling", "Set T&ime and Scrolling", "Shift+F2",
               run(&frmStripChart::mnuViewSetTimeScrolling_Click)),
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewScrolling", "Scrolling &Time Axis", "F3", selectScrolling(1)),
      I::Entry("mnuView", "mnuViewFixed", "&Fixed Time Axis", "Shift+F3", selectScrolling(0)),
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewClearAllAxes", "&Clear All Axes", "F4", run(&frmStripChart::mnuViewClearAllAxes_Click))
          .OnToolbar("clearallaxes", 20, "Clear All Axes    F4"),
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewAutoFitAll", "&Auto-Fit All Axes", "Ctrl+A", [this] { m_model.AutoFitAll(); }),
      I::Entry("mnuView", "mnuViewResetYAxisAutoFitRanges", "&Reset Y-Axis Auto-Fit Ranges", "Ctrl+R",
               run(&frmStripChart::mnuViewResetYAxisAutoFitRanges_Click)),
  };
  clsCommandSurface::WorkStationMenuShape stations(clsCommandSurface::AllStations(), 1);
  stations.Captions.insert(clsCommandSurface::Station::Arvelle, QStringLiteral("Show Ar&velle Work Station"));
  rows << clsCommandSurface::WorkStationRows(stations) << I::ToolbarSeparator(6);
  // The popup entries repeat View commands but carry no shortcut: Qt treats one key held by two
  // actions of a window as ambiguous and triggers neither.
  rows << clsCommandSurface::PortMenu({P::Terminal, clsCommandSurface::TerminalPortKeys(), "terminalport", 7, 8, 9})
       << I::ToolbarSeparator(10)
       << clsCommandSurface::PortMenu({P::Vexa, clsCommandSurface::VexaPortKeys(), "vexaport", 11, 12, 13})
       << I::ToolbarSeparator(14) << clsCommandSurface::PortMenu({P::Zephrel, {}, "zephrelport", 15, 16})
       << I::ToolbarSeparator(17) << I::ToolbarSeparator(19) << I::ToolbarSeparator(21)
       << I::Menu("mnuHelp", "&Help")
       << I::Entry("mnuHelp", "mnuHelpShowDebugLog", "Show &Debug Log", "F9", run(&frmStripChart::mnuHelpShowDebugLog_Click))
       << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                   run(&frmStripChart::mnuHelpClearDebugLog_Click))
       << I::Separator("mnuHelp")
       << I::Entry("mnuHelp", "mnuHelpAbout", "&About Tessaline", {}, run(&frmStripChart::mnuHelpAbout_Click))
       << I::Popup("mnuPopup", "Popup Menu")
       << I::Entry("mnuPopup", "mnuPopupSetTimeScrollingAutoFit", "S&et Time, Scrolling, and Auto-Fit", {},
                   run(&frmStripChart::mnuViewSetTimeScrollingAutoFit_Click))
       << I::Entry("mnuPopup", "mnuPopupSetTimeScrolling", "Set T&ime and Scrolling", {},
                   run(&frmStripChart::mnuViewSetTimeScrolling_Click))
       << I::Separator("mnuPopup") << I::Entry("mnuPopup", "mnuPopupScrolling", "Scrolling &Time Axis", {}, selectScrolling(1))
       << I::Entry("mnuPopup", "mnuPopupFixed", "&Fixed Time Axis", {}, selectScrolling(0)) << I::Separator("mnuPopup")
       << I::Entry("mnuPopup", "mnuPopupClearGraph", "&Clear All Axes", {}, run(&frmStripChart::mnuViewClearAllAxes_Click))
       << I::Separator("mnuPopup")
       << I::Entry("mnuPopup", "mnuPopupAutoFitAll", "&Auto-Fit All Axes", {}, [this] { m_model.AutoFitAll(); })
       << I::Entry("mnuPopup", "mnuPopupResetYAxisAutoFitRanges", "&Reset Y-Axis Auto-Fit Ranges", {},
                   run(&frmStripChart::mnuViewResetYAxisAutoFitRanges_Click));
  // The log is fetched through a callback when it is needed, so a log handed over later by
  // setErrorLogObj is used without telling the command surface.
  m_commands.setErrorLog(QStringLiteral("frmStripChart"), [this]() -> clsErrorLog& { return m_log.Get(); });
  m_commands.Build(this, rows);
  setMenuBar(m_commands.MenuBar());
  // The toolbar is a child of the client area, not docked in the main window, because the layout
  // counts its tops from the client's upper edge with the toolbar included. Qt hides a widget when
  // its parent changes, hence the show call below.
  m_commands.ToolBar()->setParent(m_client);
  m_commands.ToolBar()->move(0, 0);
  m_commands.ToolBar()->show();
  // Both stay off until the model reports through its two enable signals that they may be used.
  for (const char* name : {"mnuFileSaveGraphAs", "mnuFilePrintGraph"}) m_commands.setEnabled(QString::fromLatin1(name), false);
}

void frmStripChart::WireModel() {
  connect(&m_model, &clsStripChartModel::NewYAxisChosen, this,
          [this](int axis, const QString& text, int listIndex) {
            const StripAxisState& a = m_model.Axis(axis);
            {
              // Unblocked, showing the model's choice would run cboYs_Click and send the same
              // choice back to the model.
              const QSignalBlocker block(cboYs[size_t(axis)]);
              cboYs[size_t(axis)]->setCurrentIndex(a.intSelectedEntry);
            }
            cboYs[size_t(axis)]->setToolTip(text);
            emit NewYAxisChosen(axis, text, listIndex);
          });
  connect(&m_model, &clsStripChartModel::YAxisActivated, this,
          [this](int axis, const QString& text, int listIndex, bool isBoolean) {
            // The ticks are brought up to date before the signal goes out, so a listener that asks
            // YAxisActive gets the new state.
            SyncTicks();
            emit YAxisActivated(axis, text, listIndex, isBoolean);
          });
  connect(&m_model, &clsStripChartModel::YAxisDeactivated, this, [this](int axis, int listIndex) {
    SyncTicks();
    emit YAxisDeactivated(axis, listIndex);
  });
  connect(&m_model, &clsStripChartModel::AxisListsLoaded, this, &frmStripChart::FillAxisLists);
  connect(&m_model, &clsStripChartModel::XLabelsMoveRequested, this, &frmStripChart::MoveXLabels);
  connect(&m_model, &clsStripChartModel::YLabelsMoveRequested, this, [this] {
    // The model has set the boolean ranges; caption, show and stack.
    std::array<int, 5> visible{};
    for (int i = 0; i < AxisCount; ++i) {
      const StripAxisState& a = m_model.Axis(i);
      // Row 0 is the top and shows the end, row 4 the origin. A range of 0 to 1 gives a step of
      // 0.25 and the labels 1, 0.75, 0.5, 0.25 and 0.
      const float step = (a.sngYEnd - a.sngYOrigin) / 4.0f;
      for (int r = 0; r < 5; ++r) {
        QLabel* l = lblY[size_t(i)][size_t(r)];
        bool shown = false;
        if (a.chkYActive && a.boolYIsBoolean) {
          if (r == 0 || r == 4) {
            l->setText(r == 0 ? QStringLiteral("True") : QStringLiteral("False"));
            shown = true;
          }
        } else if (a.chkYActive) {
          l->setText(modMain::FormatEngineering(double(a.sngYEnd - float(r) * step)));
          shown = true;
        }
        if (a.chkYActive) l->setToolTip(cboYs[size_t(i)]->currentText());
        l->setVisible(shown);
        if (shown) ++visible[size_t(r)];
      }
    }
    const int graphTop = Tw(picGraph->y());
    for (int r = 0; r < 5; ++r) {
      if (visible[size_t(r)] == 0) continue;
      const int h = Tw(lblY[0][0]->height());
      // Centres the stack of labels on its grid line. With two labels 195 twips high the first
      // starts 195 above the line and the second on it; a single label starts 97.5 above.
      double offset = -double(visible[size_t(r)]) * h / 2.0;
      for (int i = 0; i < AxisCount; ++i) {
        QLabel* l = lblY[size_t(i)][size_t(r)];
        // isHidden tells whether the label itself was hidden. isVisible would also be false for
        // every label while the window is not shown, and the stack would then not be laid out.
        if (l->isHidden()) continue;
        l->move(l->x(), Px(graphTop + r * m_down + offset));
        offset += h;
      }
    }
  });
  connect(&m_model, &clsStripChartModel::AutoFitImageChanged, this, [this](int axis, const QString& key) {
    // The key is kept beside the picture because the pixmap alone does not tell which switch state
    // it shows.
    m_autoFitKey[size_t(axis)] = key;
    SetImage(imgYAutoFit[size_t(axis)], key);
  });
  connect(&m_model, &clsStripChartModel::DrawLinesImageChanged, this, [this](int axis, const QString& key) {
    m_drawLinesKey[size_t(axis)] = key;
    SetImage(imgYDrawLines[size_t(axis)], key);
  });
  connect(&m_model, &clsStripChartModel::AxisColorApplied, this, &frmStripChart::ColourAxisWidgets);
  connect(&m_model, &clsStripChartModel::OptionsShown, this, &frmStripChart::ApplyOptionsShown);
  connect(&m_model, &clsStripChartModel::ScrollingTypeChanged, this, [this](int type) {
    // Other values have no option button, and indexing with them would leave the array.
    if (type < 0 || type > 1) return;
    // The model has already changed its type; a toggled signal here would run optScrolling_Click
    // and select it a second time.
    const QSignalBlocker block(optScrolling[size_t(type)]);
    optScrolling[size_t(type)]->setChecked(true);
  });

  // The model decides when there is something to save or print. The setters switch the command and
  // pass the news on to the owner.
  connect(&m_model, &clsStripChartModel::SaveGraphAsEnabledChange, this, &frmStripChart::SetSaveGraphAsEnabled);
  connect(&m_model, &clsStripChartModel::PrintGraphEnabledChange, this, &frmStripChart::SetPrintGraphEnabled);

  connect(picGraph, &clsPlotCanvas::GraphMouseDown, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { picGraph_MouseDown(b, x, y); });
  connect(picGraph, &clsPlotCanvas::GraphMouseMove, this,
          [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { picGraph_MouseMove(x, y); });
  connect(picGraph, &clsPlotCanvas::GraphMouseUp, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { picGraph_MouseUp(b, x, y); });
  connect(picGraph, &clsPlotCanvas::GraphResized, this, [this] {
    // Form_Resize resizes the canvas and replots once at its end, when labels and grid are in
    // place, so the replot is left out in the middle of it.
    if (!m_resizing) m_model.Replot();
  });
  // The sorter holds a right click back until it is known to be single or double, so a double
  // click fits the axes without first opening the popup. picGraph_MouseUp feeds it.
  connect(objGraphRightClicks, &clsClickEvents::SingleClick, this,
          [this] { m_commands.ShowPopup(QStringLiteral("mnuPopup"), QCursor::pos()); });
  connect(objGraphRightClicks, &clsClickEvents::DoubleClick, this, [this] { m_model.AutoFitAll(); });

  connect(frmXAxisTimeRange, &clsAxisRangeDialog::Apply, this, &frmStripChart::ApplyXAxisRange);
  for (int k = 0; k < AxisCount; ++k)
    connect(frmYAxisRange[size_t(k)], &clsAxisRangeDialog::Apply, this, [this, k] { YAxisRangeApplied(k); });
}

// ---- Load and unload ----

void frmStripChart::Load() {
  // A second call is ignored; it would otherwise clear the plotted data and put the stored
  // settings over the user's changes.
  if (m_loaded) return;
  modMain::SetWindowIcon(this, QStringLiteral("TS_STRIPCHART"), true, true, false);
  modPortMenus::SetBaudRateMenuTags(m_commands.ArrayItems(QStringLiteral("mnuTerminalPortBaudRateValue"), 12));
  modPortMenus::SetBaudRateMenuTags(m_commands.ArrayItems(QStringLiteral("mnuVexaPortBaudRateValue"), 12));
  LoadSettings();
  // Set after the settings are read: if reading throws, the window does not count as loaded, and
  // the destructor will not write half-read settings back.
  m_loaded = true;
  m_frame->setUnloading(false);
}

clsSettingsTable frmStripChart::Settings() const {
  using R = SettingsRow;
  // A range end must fit a Single, because the model keeps it as a float.
  const SettingsBounds single{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // Any positive side below a million twips is taken.
  const SettingsBounds side{std::nextafter(0.0, 1.0), std::nextafter(1.0e6, 0.0)};
  // The stored names count from 1: key("YEnd", 0) is "YEnd1". LoadSettings and SaveSettings build
  // the same names themselves, so a change here must be made in all three.
  const auto key = [](const char* name, int n) { return QString::fromLatin1(name) + QString::number(n + 1); };
  // In the order the unload writes them.
  std::vector<SettingsRow> rows{
      R::Boolean(QStringLiteral("OptionsVisible"), true), R::Text(QStringLiteral("PointSize"), QString()),
      R::Whole(QStringLiteral("UseMaxAxis"), 0, 0, 1), R::Whole(QStringLiteral("BackgroundColor"), 0, 0, 1)};
  // A Y end alone that does not read is judged as a pair with the other.
  for (int n = 0; n < AxisCount; ++n) {
    rows.push_back(R::Number(key("YOrigin", n), 0, single).KeepingOnFault());
    rows.push_back(R::Number(key("YEnd", n), 1, single).KeepingOnFault());
  }
  for (int n = 0; n < AxisCount; ++n)
    rows.push_back(R::Whole(key("YColor", n), clsStripChartModel::DefaultColours[size_t(n)], 0, 0xFFFFFF));
  for (int n = 0; n < AxisCount; ++n) rows.push_back(R::Boolean(key("DrawLines", n), true));
  for (int n = 0; n < AxisCount; ++n) rows.push_back(R::Boolean(key("AutoFit", n), true));
  rows.push_back(R::Number(QStringLiteral("FormHeight"), 10935, side));
  rows.push_back(R::Number(QStringLiteral("FormWidth"), 15270, side));
  return clsSettingsTable(m_section, std::move(rows));
}

void frmStripChart::LoadSettings() {
  const clsSettingsTable::Values v = Settings().Read();
  // Keeps a missing key apart from a stored 0, so that ToRange can judge the pair.
  const auto number = [&v](const QString& key) -> std::optional<double> {
    const auto it = v.constFind(key);
    if (it == v.constEnd()) return std::nullopt;
    return it->number;
  };
  // Y ranges: a pair that is not two Singles with the end above the origin
  // takes the defaults 0 and 1; a missing key alone takes its own default.
  for (int n = 0; n < AxisCount; ++n) {
    const auto [o, e] = clsSettingsReader::ToRange(number(QStringLiteral("YOrigin%1").arg(n + 1)),
                                                   number(QStringLiteral("YEnd%1").arg(n + 1)), 0.0, 1.0);
    StripAxisState& a = m_model.Axis(n);
    a.sngYOrigin = float(o);
    a.sngYEnd = float(e);
  }
  for (int n = 0; n < AxisCount; ++n) {
    frmAxisRange* d = frmYAxisRange[size_t(n)];
    // The dialog starts from the loaded range. ApplyYAxisRange reads the range back from it, so
    // the dialog and the axis must agree from the start.
    d->Range(m_model.Axis(n).sngYOrigin, m_model.Axis(n).sngYEnd);
    d->setWindowIcon(windowIcon());
  }
  const float h = float(v.value(QStringLiteral("FormHeight")).number);
  const float w = float(v.value(QStringLiteral("FormWidth")).number);
  // Sized before the options panel is shown or hidden: that step leads through ApplyOptionsShown
  // to Form_Resize, which then lays out the final size. A hidden window gets no resize event of
  // its own.
  resize(Px(w), Px(h));
  ShowOptions(v.value(QStringLiteral("OptionsVisible")).Boolean());

  const QString size = v.value(QStringLiteral("PointSize")).text;
  // A size not in the list, including the empty default of a first start, becomes 4.
  cboPointSize->setCurrentText(cboPointSize->findText(size) >= 0 ? size : QStringLiteral("4"));
  // Set directly as well, because the list raises no signal when the stored size is already the
  // current one, as "1" is after creation.
  m_model.intPointSize = cboPointSize->currentText().toInt();
  chkUseMax->setChecked(v.value(QStringLiteral("UseMaxAxis")).Int() == 1);
  const int background = v.value(QStringLiteral("BackgroundColor")).Int();
  for (int n = 0; n < AxisCount; ++n) {
    StripAxisState& a = m_model.Axis(n);
    a.clrYColor = uint32_t(v.value(QStringLiteral("YColor%1").arg(n + 1)).number);
    a.boolYDrawLines = v.value(QStringLiteral("DrawLines%1").arg(n + 1)).Boolean();
    a.boolYAutoFit = v.value(QStringLiteral("AutoFit%1").arg(n + 1)).Boolean();
  }
  // The choosers show the stored colours (one no swatch has leaves its
  // chooser where it was; the axis keeps the stored colour).
  m_settingChoosers = true;
  for (int n = 0; n < AxisCount; ++n) frmYColor[size_t(n)]->setColor(m_model.Axis(n).clrYColor);
  m_settingChoosers = false;
  m_model.ShowAutoFitImages();
  m_model.ShowDrawLinesImages();
  {
    // The button is ticked silently and the handler called by hand below. That way it runs exactly
    // once, even if the button was already ticked and would have raised no signal.
    const QSignalBlocker block(optBackgroundColor[size_t(background)]);
    optBackgroundColor[size_t(background)]->setChecked(true);
  }
  // Needs the axis colours and switches in the model already, since it paints the axis widgets
  // from clrYColor and refreshes the switch pictures.
  optBackgroundColor_Click(background);
  m_model.ApplyAxisColors();
  mnuViewClearAllAxes_Click();
  {
    const QSignalBlocker block(optScrolling[1]);
    // The time-axis option is not among the stored settings; each start begins with Scrolling.
    optScrolling[1]->setChecked(true);
  }
  m_model.SelectScrollingType(1);
  ClearCoordinates();
  MoveYLabels();
  SetSaveGraphAsEnabled(false);
  SetPrintGraphEnabled(false);
}

void frmStripChart::Unload() {
  if (!m_loaded || m_unloaded) return;
  // Set before the work, so neither a second call nor the destructor repeats the unload, even if a
  // step below throws.
  m_unloaded = true;
  m_frame->setUnloading(true);
  // The save and the planner are stopped before the settings are written and the windows hidden,
  // so that neither goes on working for a window that is being put away.
  modSteps::Run(m_log.Get(), QStringLiteral("frmStripChart"), [&] { m_files->StopSave(); });
  m_model.Planner().Stop();
  SaveSettings();
  if (frmXAxisTimeRange) frmXAxisTimeRange->hide();
  for (frmAxisRange* d : frmYAxisRange)
    if (d) d->hide();
  hide();
}

void frmStripChart::SaveSettings() {
  QHash<QString, QString> texts{
      {QStringLiteral("OptionsVisible"), clsSettingsReader::BooleanText(m_model.boolShowOptions)},
      {QStringLiteral("PointSize"), cboPointSize->currentText()},
      {QStringLiteral("UseMaxAxis"), chkUseMax->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("BackgroundColor"), QString::number(m_background)}};
  for (int n = 0; n < AxisCount; ++n) {
    const StripAxisState& a = m_model.Axis(n);
    const QString k = QString::number(n + 1);
    // A plain QString::number keeps six digits, so 0.1234567 would come back as 0.123457 and the
    // range would drift from the one the user left.
    texts.insert("YOrigin" + k, SingleText(a.sngYOrigin));
    texts.insert("YEnd" + k, SingleText(a.sngYEnd));
    texts.insert("YColor" + k, QString::number(a.clrYColor));
    texts.insert("DrawLines" + k, clsSettingsReader::BooleanText(a.boolYDrawLines));
    texts.insert("AutoFit" + k, clsSettingsReader::BooleanText(a.boolYAutoFit));
  }
  // Only the normal state's size is kept, never below 4000 twips.
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    const int h = Tw(height()), w = Tw(width());
    texts.insert(QStringLiteral("FormHeight"), QString::number(h > 4000 ? h : 4000));
    texts.insert(QStringLiteral("FormWidth"), QString::number(w > 4000 ? w : 4000));
  }
  Settings().Write(texts);
}

// ---- Owner members ----

void frmStripChart::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  // The model and the file commands hold the log themselves and must be given the new one too;
  // otherwise their messages would go on to the former log.
  m_log.Set(objNewErrorLog);
  m_model.SetErrorLogObj(objNewErrorLog);
  m_files->SetErrorLogObj(objNewErrorLog);
}

void frmStripChart::Restore() {
  // The caller must have shown the window first; restoring a hidden one is treated as a
  // programming error and throws.
  if (!isVisible()) throw std::logic_error("Restore on a hidden strip chart");
  m_frame->Restore();
}

void frmStripChart::setScrollingType(int scoScrollingType) {
  if (scoScrollingType != 0 && scoScrollingType != 1)
    throw std::invalid_argument("the scrolling type is 0 (Fixed) or 1 (Scrolling)");
  QRadioButton* o = optScrolling[size_t(scoScrollingType)];
  // Ticking a ticked button raises no signal, so the handler is called directly. Setting Scrolling
  // again therefore still catches up with the newest point, unlike ChooseTimeAxisOption.
  if (o->isChecked())
    optScrolling_Click(scoScrollingType);
  else
    o->setChecked(true);
}

void frmStripChart::ChooseTimeAxisOption(int intIndex) {
  if (intIndex != 0 && intIndex != 1)
    throw std::invalid_argument("the time-axis option is 0 (Fixed) or 1 (Scrolling)");
  optScrolling[size_t(intIndex)]->setChecked(true);
}

void frmStripChart::SetYAxisActive(int intYAxisIndex, bool boolActive) {
  if (intYAxisIndex < 0 || intYAxisIndex >= AxisCount) throw std::out_of_range("no such strip chart axis");
  // Passes through the toggled signal, so the duplicate check in chkYActive_Click applies and the
  // tick may be off again on return. Nothing happens if the box already has this state. A wrong
  // index throws here, while YAxisActive answers false.
  chkYActive[size_t(intYAxisIndex)]->setChecked(boolActive);
}

bool frmStripChart::YAxisActive(int intYAxisIndex) const {
  if (intYAxisIndex < 0 || intYAxisIndex >= AxisCount) return false;
  return chkYActive[size_t(intYAxisIndex)]->isChecked();
}

bool frmStripChart::LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                             const QList<bool>& boolCanNotBeGraphed) {
  const bool ok = m_model.LoadList(strList, boolBooleanDataType, boolCanNotBeGraphed);
  // The model may have changed which axes are active while taking the new list, so the boxes are
  // matched to it.
  SyncTicks();
  return ok;
}

void frmStripChart::ShowOptions(bool boolShowOptions) { m_model.ShowOptions(boolShowOptions); }

void frmStripChart::ApplyOptionsShown(bool show) {
  fmeOptions->setVisible(show);
  // These two states are more than menu display: Form_Resize reads from mnuViewShowOptions whether
  // the panel is hidden. They must be set before it runs, or the graph would be placed for the
  // former state.
  m_commands.setEnabled(QStringLiteral("mnuViewShowOptions"), !show);
  m_commands.setEnabled(QStringLiteral("mnuViewHideOptions"), show);
  Form_Resize();
}

void frmStripChart::SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) {
  m_ports.SetTerminalPortStatus(frmPortSettings, strWindowCaption);
}

void frmStripChart::SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) {
  m_ports.SetVexaPortStatus(frmPortSettings, strWindowCaption);
}

void frmStripChart::SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption) {
  m_ports.SetZephrelPortStatus(objIOChannel, strWindowCaption);
}

// ---- Commands ----

void frmStripChart::mnuFileSaveGraphAs_Click() { m_files->mnuFileSaveGraphAs_Click(); }

void frmStripChart::SetSaveGraphAsEnabled(bool enabled) {
  // The command is switched first, so a listener to the signal finds the new state. The signal
  // goes out on each call, even when nothing changed.
  m_commands.setEnabled(QStringLiteral("mnuFileSaveGraphAs"), enabled);
  emit SaveGraphAsEnabledChange();
}

void frmStripChart::SetPrintGraphEnabled(bool enabled) {
  m_commands.setEnabled(QStringLiteral("mnuFilePrintGraph"), enabled);
  emit PrintGraphEnabledChange();
}
void frmStripChart::mnuFilePrintGraph_Click() { m_files->mnuFilePrintGraph_Click(); }

void frmStripChart::mnuFileClose_Click() {
  // The window hides even if the owner's Closing handler throws. It is not destroyed and its
  // settings are not written here; both wait for the unload.
  try {
    m_events.Raise(E::Closing);
  } catch (...) {
    LogError(QStringLiteral("mnuFileClose_Click - ") + modSteps::CaughtReason());
  }
  hide();
}

void frmStripChart::mnuViewSetTimeScrollingAutoFit_Click() {
  // The time range comes first, then the auto-fit ranges are reset, and last auto-fit is switched
  // on for all axes. The pictures are refreshed after the flags, since they show them.
  mnuViewSetTimeScrolling_Click();
  mnuViewResetYAxisAutoFitRanges_Click();
  for (int i = 0; i < AxisCount; ++i) m_model.Axis(i).boolYAutoFit = true;
  m_model.ShowAutoFitImages();
}

void frmStripChart::mnuViewSetTimeScrolling_Click() {
  // Takes the range held by the time dialog without opening it. That may tick Fixed: with a range
  // of 0 to 10 and a newest time of 25 it does, and the lines below then turn Scrolling on again,
  // which moves the axis on to the newest data.
  ApplyXAxisRange();
  // Both branches run optScrolling_Click(1) once, directly or through the toggled signal.
  if (optScrolling[1]->isChecked())
    optScrolling_Click(1);
  else
    optScrolling[1]->setChecked(true);
}

void frmStripChart::mnuViewClearAllAxes_Click() { m_model.mnuViewClearAllAxes_Click(); }

void frmStripChart::mnuViewResetYAxisAutoFitRanges_Click() { m_model.ResetAutoFitRanges(); }

void frmStripChart::mnuHelpShowDebugLog_Click() { m_log.Get().PrintMessageBoxErrorLog(); }

void frmStripChart::mnuHelpClearDebugLog_Click() { m_log.Get().ClearErrorLog(); }

void frmStripChart::mnuHelpAbout_Click() {
  frmAbout about;
  about.exec();
}

// ---- Axis rows ----

void frmStripChart::FillAxisLists() {
  // clear, addItem and setCurrentIndex all change the current index. Without the flag, the first
  // item added would be taken as the user choosing entry 0 for this axis.
  m_fillingLists = true;
  for (int i = 0; i < AxisCount; ++i) {
    QComboBox* cbo = cboYs[size_t(i)];
    cbo->clear();
    // The row in the list equals the position in Entries(), which is the number ChooseAxisEntry
    // takes. The entry's own intListIndex travels along as item data and can differ from it.
    for (const auto& e : m_model.Entries()) cbo->addItem(e.strText, e.intListIndex);
    cbo->setCurrentIndex(-1);
    const bool enabled = m_model.Axis(i).boolEnabled;
    cbo->setEnabled(enabled);
    chkYActive[size_t(i)]->setEnabled(enabled);
  }
  m_fillingLists = false;
}

void frmStripChart::SyncTicks() {
  for (int i = 0; i < AxisCount; ++i) {
    // The model's state is the one that counts, and the boxes only show it. Unblocked, each
    // correction would come back as a click.
    const QSignalBlocker block(chkYActive[size_t(i)]);
    chkYActive[size_t(i)]->setChecked(m_model.Axis(i).chkYActive);
  }
}

void frmStripChart::cboYs_Click(int i) {
  QComboBox* cbo = cboYs[size_t(i)];
  const int entry = cbo->currentIndex();
  // No choice, as after the list was emptied, has no entry to hand on.
  if (entry < 0) return;
  cbo->setToolTip(cbo->currentText());
  m_model.ChooseAxisEntry(i, entry);
  SyncTicks();
}

void frmStripChart::chkYActive_Click(int i) {
  // Unticking a refused box raises toggled again while this method is still at work; the guard
  // makes that inner call return at once.
  if (m_tickGuard) return;
  m_tickGuard = true;
  QCheckBox* box = chkYActive[size_t(i)];
  const bool ticked = box->isChecked();
  if (ticked) {
    for (int j = 0; j < AxisCount; ++j) {
      if (j == i || !chkYActive[size_t(j)]->isChecked()) continue;
      // Duplicates are judged by the chosen text, and only against axes that are ticked: two axes
      // may show the same item as long as one of them is off.
      if (cboYs[size_t(j)]->currentText() != cboYs[size_t(i)]->currentText()) continue;
      auto refuse = [this, i] {
        modDialogs::Service().MessageBox(
            this, IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("Strip Chart Duplicate Axis Error")),
            QStringLiteral("The same value can not be selected twice on the strip chart. Please select a different "
                           "Y-axis."));
      };
      if (m_ownerSetsAxis) {
        // The owner's timer step must not wait in a modal box.
        box->setChecked(false);
        // The box is unticked at once, and the message follows from the event loop after the
        // owner's call has returned. With this window as context, Qt drops the pending call if the
        // window is destroyed first.
        QTimer::singleShot(0, this, [this, i, refuse] {
          refuse();
          modMain::SelectAllInComboBox(this, cboYs[size_t(i)]);
        });
      } else {
        // For a user's click the message comes first, and the tick goes when it is closed. On
        // either path the model is never told of the refused tick.
        refuse();
        box->setChecked(false);
        modMain::SelectAllInComboBox(this, cboYs[size_t(i)]);
      }
      m_tickGuard = false;
      return;
    }
  }
  m_model.SetAxisTicked(i, ticked);
  SyncTicks();
  m_tickGuard = false;
}

bool frmStripChart::SetYAxis(int i, const QString& caption, bool active) {
  if (i < 0 || i >= AxisCount) return false;
  QComboBox* chooser = cboYs[size_t(i)];
  QCheckBox* tick = chkYActive[size_t(i)];
  // The caption must match an entry in full. An unknown one returns false with nothing changed.
  const int at = chooser ? chooser->findText(caption, Qt::MatchExactly) : -1;
  if (at < 0 || !tick) return false;
  // Marks the change as the owner's, so a duplicate does not hold the caller in a message box. The
  // former value returns on every way out, an exception included.
  const QScopedValueRollback<bool> owner(m_ownerSetsAxis, true);
  // The item is chosen before the tick is set, because the duplicate check compares the text
  // chosen at that moment. True means that the caption was found; a duplicate tick can still have
  // been refused, which YAxisActive shows.
  chooser->setCurrentIndex(at);
  tick->setChecked(active);
  return true;
}

void frmStripChart::PickColor(int i) { frmYColor[size_t(i)]->exec(); }

void frmStripChart::SetAxisColor(int i, uint32_t colour) {
  // Keeps the 24 colour bits and drops anything above, so 0x02FF0000 is stored as 0xFF0000. The
  // settings row accepts no more than 0xFFFFFF.
  m_model.Axis(i).clrYColor = colour & 0xFFFFFFu;
  // The widgets are not painted here; the model's AxisColorApplied signal leads to
  // ColourAxisWidgets.
  m_model.ApplyAxisColors();
}

void frmStripChart::ColourAxisWidgets(int i, uint32_t colour) {
  const uint32_t back = m_background == 1 ? White : Black;
  Colour(lblYs[size_t(i)], back, colour);
  Colour(lblYCoordinate[size_t(i)], back, colour);
  for (QLabel* l : lblY[size_t(i)]) Colour(l, back, colour);
  QPixmap swatch(28, 12);
  swatch.fill(modColor::ToQColor(colour));
  clrYColor[size_t(i)]->setIcon(QIcon(swatch));
  clrYColor[size_t(i)]->setIconSize(swatch.size());
}

// ---- Switch images ----

QPixmap frmStripChart::ButtonImage(const QString& key) {
  // The key is read in three parts: a start of Green, otherwise red; Down for pressed; and the
  // ending WhiteBackground, otherwise black. "RedDownWhiteBackground" gives a dark red pressed
  // oval on white.
  const bool white = key.endsWith(QStringLiteral("WhiteBackground"));
  const bool green = key.startsWith(QStringLiteral("Green"));
  const bool down = key.contains(QStringLiteral("Down"));
  QPixmap pm(32, 18);
  pm.fill(white ? Qt::white : Qt::black);
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing, false);
  const QColor face = green ? QColor(0, 176, 0) : QColor(208, 0, 0);
  // The pressed oval sits one pixel further right and down and loses its highlight, which makes
  // the button seem to sink.
  const QRect oval = down ? QRect(3, 3, 27, 13) : QRect(2, 2, 27, 13);
  g.setPen(QPen(down ? face.darker(160) : face.darker(130), 1));
  g.setBrush(down ? face.darker(125) : face);
  g.drawEllipse(oval);
  if (!down) {
    g.setPen(QPen(face.lighter(160), 1));
    // Qt counts arc angles in sixteenths of a degree from three o'clock, counter-clockwise: from
    // 30 degrees, 120 further, which is a highlight across the top.
    g.drawArc(oval.adjusted(3, 2, -3, -2), 30 * 16, 120 * 16);
  }
  return pm;
}

void frmStripChart::SetImage(QLabel* image, const QString& key) {
  image->setPixmap(ButtonImage(key));
  image->setProperty("imageKey", key);
}

void frmStripChart::ImagePressed(QLabel* image, bool autoFit, int i) {
  const StripAxisState& a = m_model.Axis(i);
  // A press only shows the pressed form of the present state; the switch itself changes on
  // release.
  const bool on = autoFit ? a.boolYAutoFit : a.boolYDrawLines;
  QString key = on ? QStringLiteral("GreenDown") : QStringLiteral("RedDown");
  if (m_background == 1) key += QStringLiteral("WhiteBackground");
  SetImage(image, key);
}

void frmStripChart::ImageReleased(QLabel* image, bool autoFit, int i, const QPoint& at) {
  StripAxisState& a = m_model.Axis(i);
  // Qt sends the release to the label that was pressed, even when the pointer has left it, so the
  // position can lie outside, for example at x = -5. Dragging off before letting go thus cancels
  // the click.
  const bool inside = at.x() >= 0 && at.x() < image->width() && at.y() >= 0 && at.y() < image->height();
  if (autoFit) {
    if (inside) a.boolYAutoFit = !a.boolYAutoFit;
    // Runs in both cases: after a cancelled click it puts the raised picture back in place of the
    // pressed one.
    m_model.ShowAutoFitImages();
  } else {
    if (inside) a.boolYDrawLines = !a.boolYDrawLines;
    m_model.ShowDrawLinesImages();
  }
}

// ---- Colour scheme and time axis ----

void frmStripChart::optBackgroundColor_Click(int index) {
  // Whatever is not 1 counts as black, so m_background is 0 or 1 and can serve as an index.
  if (index != 1) index = 0;
  // Both copies of the scheme are set before anything is repainted, since ColourAxisWidgets reads
  // m_background.
  m_background = index;
  m_model.boolWhiteScheme = index == 1;
  const uint32_t back = index == 1 ? White : Black;
  const uint32_t text = index == 1 ? Black : White;
  QList<QWidget*> both{fmeOptions, fmeYSettings, fmeTimePlot, fmeBackgroundColor, lblYActive, lblYChoices,
                       lblYColor, lblYAutoFit, lblDrawLines, lblPointSize, lblSizeAxesInstructions,
                       lblAutofitInstructions, lblZoomInstructions, lblContextMenuInstructions, lblScrollBackward,
                       lblScrollForward, lblTime, lblXCoordinate, chkUseMax, cboPointSize};
  for (QLabel* l : lblXTime) both << l;
  for (QRadioButton* o : optBackgroundColor) both << o;
  for (QRadioButton* o : optScrolling) both << o;
  for (QComboBox* c : cboYs) both << c;
  for (QWidget* w : both) Colour(w, back, text);
  Colour(m_client, back, std::nullopt);
  for (int i = 0; i < AxisCount; ++i) {
    ColourAxisWidgets(i, m_model.Axis(i).clrYColor);
    // The axis tick boxes have no caption, so both colours are the background and no caption area
    // stands out.
    Colour(chkYActive[size_t(i)], back, back);
  }
  picGraph->SetBackColour(back);
  m_model.ShowAutoFitImages();
  m_model.ShowDrawLinesImages();
  if (!m_resizing) m_model.Replot();
}

void frmStripChart::optScrolling_Click(int index) {
  m_model.SelectScrollingType(index);
  // Back in Scrolling, the axis may have fallen behind while it was fixed. With an end of 10 and a
  // newest time of 12 it jumps forward at once, without waiting for the next point.
  if (index == 1 && m_model.sngXEnd < m_model.sngNewestTime()) m_model.ScrollToEnd();
}

// ---- Range dialogs ----

void frmStripChart::ApplyXAxisRange() {
  m_model.sngXOrigin = frmXAxisTimeRange->Origin();
  m_model.sngXEnd = frmXAxisTimeRange->EndPoint();
  // Keeps the range at least 0.01 wide, so the axis has a width to divide by. Origin 5 with end 5,
  // or with an end below it, becomes 5 to 5.01.
  if (m_model.sngXEnd - m_model.sngXOrigin < 0.01f) m_model.sngXEnd = m_model.sngXOrigin + 0.01f;
  // A range that ends before the newest point can only stay in view on a fixed axis; scrolling
  // would carry it off to the end of the data.
  if (m_model.sngXEnd < m_model.sngNewestTime()) optScrolling[0]->setChecked(true);
  MoveXLabels();
  m_model.Replot();
}

void frmStripChart::ShowYAxisRange(int k) {
  // A boolean axis has True and False for labels and takes no range from the user.
  if (m_model.Axis(k).boolYIsBoolean) return;
  frmAxisRange* d = frmYAxisRange[size_t(k)];
  d->setWindowTitle(QStringLiteral("Set Y%1-Axis Range (").arg(k + 1) + cboYs[size_t(k)]->currentText() +
                    QStringLiteral(") - ") + modProgram::ProgramTitle + QStringLiteral(" - ") +
                    modProgram::CompanyName);
  d->exec();
}

void frmStripChart::YAxisRangeApplied(int k) {
  frmAxisRange* d = frmYAxisRange[size_t(k)];
  // The dialog's own axis is done first. For the others the range is copied into their dialogs,
  // because ApplyYAxisRange reads from the dialog, and each then shows the right values when next
  // opened. Labels and plot are refreshed once at the end.
  ApplyYAxisRange(k);
  if (d->UseOnAllAxes()) {
    for (int j = 0; j < AxisCount; ++j) {
      if (j == k) continue;
      frmYAxisRange[size_t(j)]->Range(d->Origin(), d->EndPoint());
      ApplyYAxisRange(j);
    }
  }
  MoveYLabels();
  m_model.Replot();
}

void frmStripChart::ApplyYAxisRange(int j) {
  StripAxisState& a = m_model.Axis(j);
  frmAxisRange* d = frmYAxisRange[size_t(j)];
  a.sngYOrigin = d->Origin();
  a.sngYEnd = d->EndPoint();
  // The smallest span is 0.00001, which also catches an end at or below the origin.
  if (a.sngYEnd - a.sngYOrigin < 0.00001f) a.sngYEnd = a.sngYOrigin + 0.00001f;
  // Auto-fit goes off, or the next points could change the range the user has just set.
  a.boolYAutoFit = false;
  m_model.ShowAutoFitImages();
}

// ---- Labels and readouts ----

void frmStripChart::MoveXLabels() {
  // An axis from 0 to 10 gives the texts 0, 2.5, 5, 7.5 and 10.
  const float step = (m_model.sngXEnd - m_model.sngXOrigin) / 4.0f;
  const int left = Tw(picGraph->x()), top = Tw(picGraph->y()), w = Tw(picGraph->width()), h = Tw(picGraph->height());
  for (int r = 0; r < 5; ++r) {
    QLabel* l = lblXTime[size_t(r)];
    l->setText(modMain::FormatEngineering(double(m_model.sngXOrigin + float(r) * step)));
    const int lw = Tw(l->width());
    // The first label is flush with the graph's left edge and the last with its right, so neither
    // sticks out; the three between are centred on their grid lines. Their spacing m_across comes
    // from Form_Resize, which must have set it first.
    int x = left;
    if (r == 4)
      x = left + w - lw;
    else if (r > 0)
      x = int(left + r * m_across - lw / 2.0);
    l->move(Px(x), Px(top + h + 40));
  }
}

// The model answers with YLabelsMoveRequested, and the handler in WireModel writes and stacks the
// labels.
void frmStripChart::MoveYLabels() { m_model.MoveYLabels(); }

void frmStripChart::ClearCoordinates() {
  for (QLabel* l : lblYCoordinate) l->clear();
  lblXCoordinate->clear();
}

// ---- Mouse ----

void frmStripChart::picGraph_MouseMove(double x, double y) {
  for (int i = 0; i < AxisCount; ++i) {
    const StripAxisState& a = m_model.Axis(i);
    if (!a.chkYActive || a.boolYIsBoolean) continue;
    // x and y are fractions of the graph, and y counts upward from the bottom: on a range of 0 to
    // 5, y = 0.5 reads 2.5.
    const double v = double(a.sngYOrigin) + double(a.sngYEnd - a.sngYOrigin) * y;
    lblYCoordinate[size_t(i)]->setText(QStringLiteral("Y%1: ").arg(i + 1) + modMain::FormatEngineering(v));
  }
  const double t = double(m_model.sngXOrigin) + double(m_model.sngXEnd - m_model.sngXOrigin) * x;
  lblXCoordinate->setText(QStringLiteral("Time: ") + modMain::FormatEngineering(t));
  m_model.MoveZoomBox(float(x), float(y));
}

void frmStripChart::picGraph_MouseDown(Qt::MouseButton button, double x, double y) {
  if (button != Qt::LeftButton) return;
  // The axis is fixed before the drag starts, so new data cannot scroll the graph away under the
  // zoom box.
  optScrolling[0]->setChecked(true);
  m_model.BeginZoomDrag(float(x), float(y), m_model.boolAnyAxisActive);
}

void frmStripChart::picGraph_MouseUp(Qt::MouseButton button, double x, double y) {
  // A release without a running drag must not zoom.
  if (button == Qt::LeftButton && m_model.ZoomDrag().Active())
    m_model.ZoomIn(float(x), float(y));
  else if (button == Qt::RightButton)
    objGraphRightClicks->Click();
  // Comes after ZoomIn, which needs the drag's starting corner, and runs for every button so that
  // no drag stays open.
  m_model.EndZoomDrag();
}

// ---- Layout ----

void frmStripChart::Form_Resize() {
  // A minimized state is not recorded, so the last state remains the one the window had before.
  if (!(windowState() & Qt::WindowMinimized)) m_frame->setLastState(windowState());
  // Holds back the replot that the canvas's own resize would start; one replot follows at the end.
  m_resizing = true;
  // A hidden window gets no resize events: bring the client area up to date.
  if (layout()) layout()->activate();
  const int cw = Tw(m_client->width()), ch = Tw(m_client->height());
  if (QToolBar* tb = m_commands.ToolBar()) tb->setGeometry(0, 0, m_client->width(), Px(480));
  for (auto& axis : lblY)
    for (QLabel* l : axis) l->move(Px(100), l->y());
  const bool hidden = m_commands.isEnabled(QStringLiteral("mnuViewShowOptions"));
  fmeOptions->setGeometry(Px(120), Px(480), Px(11415), Px(4035));
  // The tops for the hidden and the shown panel: the graph moves down from 890 to 5000 twips to
  // make room for it.
  const int scrollTop = hidden ? 650 : 4740, captionTop = hidden ? 660 : 4730, graphTop = hidden ? 890 : 5000;
  cmdScrollBackward->move(Px(1000), Px(scrollTop));
  lblScrollBackward->move(Px(1360), Px(captionTop));
  cmdScrollForward->move(cmdScrollForward->x(), Px(scrollTop));
  lblScrollForward->move(lblScrollForward->x(), Px(captionTop));

  const int graphLeft = 1000;
  // The 720 twips under the graph hold three lines of text, counted from the client height ch:
  // time labels at ch - 680, the axis caption at ch - 480 and the readouts at ch - 250.
  const int h = ch - 720 - graphTop;
  const int w = cw - 120 - graphLeft;
  int gh = Tw(picGraph->height()), gw = Tw(picGraph->width());
  // Too small a window keeps the graph's former size and lets it run off the edge. With the panel
  // shown, a client height of 6000 would leave 280, so the old height stays.
  if (h > 1000) gh = h;
  if (w > 1000) {
    gw = w;
    // The forward button ends at cw - 120, level with the graph's right edge.
    const int buttonLeft = cw - 120 - Tw(cmdScrollForward->width());
    cmdScrollForward->move(Px(buttonLeft), cmdScrollForward->y());
    lblScrollForward->move(Px(buttonLeft - 105 - Tw(lblScrollForward->width())), lblScrollForward->y());
  }
  picGraph->setGeometry(Px(graphLeft), Px(graphTop), Px(gw), Px(gh));

  // Four cells each way; the last line 8 twips inside the far edge.
  const double innerW = Tw(picGraph->width()), innerH = Tw(picGraph->height());
  // A width of 13000 gives 3248 a cell, so the fourth line falls at 12992 and is still drawn
  // inside the graph instead of on its edge.
  m_across = innerW / 4.0 - 2.0;
  m_down = innerH / 4.0 - 2.0;
  QList<double> xs, ys;
  for (int i = 0; i < 5; ++i) {
    xs << (innerW > 0 ? i * m_across / innerW : 0.0);
    // Lines are given as fractions with 1 at the top, so i = 0 is the top line. A graph without
    // size gets fixed values instead of a division by zero.
    ys << (innerH > 0 ? 1.0 - i * m_down / innerH : 1.0);
  }
  picGraph->SetVerticalGridLines(xs);
  picGraph->SetHorizontalGridLines(ys);

  for (QLabel* l : lblYCoordinate) l->move(l->x(), Px(ch - 250));
  lblXCoordinate->move(lblXCoordinate->x(), Px(ch - 250));
  lblTime->move(Px(graphLeft + Tw(picGraph->width()) / 2 - Tw(lblTime->width()) / 2),
                Px(graphTop + Tw(picGraph->height()) + 240));
  // Both label rows use the new m_across and m_down, so they follow the grid calculation.
  MoveXLabels();
  MoveYLabels();
  m_model.Replot();
  m_resizing = false;
}

// ---- Window events ----

void frmStripChart::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

bool frmStripChart::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == m_client) {
    if (t == QEvent::MouseMove) {
      // Moves that reach the client area are not over the graph, so the readouts would show a
      // place the pointer has left.
      ClearCoordinates();
    } else if (t == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      // A right click beside the graph opens the same popup or fits the axes like one inside it.
      // The position is not used for this button, hence the zeros.
      if (me->button() == Qt::RightButton) picGraph_MouseUp(Qt::RightButton, 0.0, 0.0);
    }
    return false;
  }
  for (int i = 0; i < AxisCount; ++i) {
    QLabel* af = imgYAutoFit[size_t(i)];
    QLabel* dl = imgYDrawLines[size_t(i)];
    if (watched != af && watched != dl) continue;
    const bool autoFit = watched == af;
    // Qt reports the second press of a quick pair as a double click. Handled as a press, it shows
    // the pressed picture again, and two fast clicks switch twice.
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
      ImagePressed(static_cast<QLabel*>(watched), autoFit, i);
      return true;
    }
    if (t == QEvent::MouseButtonRelease) {
      ImageReleased(static_cast<QLabel*>(watched), autoFit, i, static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    }
    return false;
  }
  // Only the axis labels are left here. A label of a boolean axis also takes the event, though
  // ShowYAxisRange then opens nothing.
  if (t == QEvent::MouseButtonDblClick) {
    for (QLabel* l : lblXTime)
      if (watched == l) {
        frmXAxisTimeRange->exec();
        return true;
      }
    for (int k = 0; k < AxisCount; ++k)
      for (QLabel* l : lblY[size_t(k)])
        if (watched == l) {
          ShowYAxisRange(k);
          return true;
        }
  }
  return QMainWindow::eventFilter(watched, event);
}
