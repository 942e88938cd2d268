/*
 * Builds the oscilloscope window and joins three parts: a parser that loads sample files, a view
 * that computes time window, axis labels and plot runs, and canvases that draw. A user action or
 * finished load changes the view first; the window then copies the view's labels and zoom text
 * into its controls and starts a new plot run. Form_Resize is the central layout path: it
 * measures, calls LayOut, applies the result and refreshes the graphs. m_loadState moves from
 * Created through Loading and Loaded to Unloaded, and timers, plotting and load results do nothing
 * once it is Unloaded. Sizes are kept in twips and turned into pixels when widgets are placed.
 */
#include "scope/frmScopePlot.h"
#include "scope/frmScopePlot.h"
#include "scope/clsScopeAcquisitionSite.h"
#include "commands/clsCommandSurface.h"
#include "common/clsWindowFrame.h"
#include "commands/clsPortStatusMirror.h"

#include "charts/widgets/clsPlotCanvas.h"
#include "common/clsXTimer.h"
#include "common/modColor.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modSteps.h"
#include "pulsesmith/modSmithScale.h"
#include "pulsesmith/widgets/modSmithGrid.h"
#include "scope/clsScopeClientArea.h"
#include "scope/core/modScopeColours.h"
#include "scope/core/modScopeReadout.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyleHints>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// The owner's name in the debug log's lines.
const QString kOwner = QStringLiteral("frmScope");

using modScopeLayout::Layout;
namespace Colours = modScopeColours;

// The three colour bytes are equal, so this grey reads the same in RGB and in BGR order.
constexpr uint32_t GridColour = 0x808080;

// Rounds to the nearest pixel rather than truncating, so a pixel count sent through Tw and back
// through Px comes out unchanged.
int Px(double twips) { return int(std::lround(twips / modNumeric::TwipsPerPixel)); }
double Tw(int px) { return double(px) * modNumeric::TwipsPerPixel; }

// Width and height are held to at least one pixel, so a layout squeezed to zero or below still
// gives the widget a valid size. The position is not limited.
void Place(QWidget* w, double left, double top, double width, double height) {
  w->setGeometry(Px(left), Px(top), qMax(1, Px(width)), qMax(1, Px(height)));
}
void Place(QWidget* w, const QRectF& r) { Place(w, r.left(), r.top(), r.width(), r.height()); }

// A stored text that is none of a fixed list's items is refused, so the
// designed selection stays.
void SetComboText(QComboBox* box, const QString& text) {
  // findText returns -1 when no item matches exactly, case included. The throw leaves the
  // selection as it was and ends just the load step that made the call.
  const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i < 0) throw std::runtime_error("Invalid property value: \"" + text.toStdString() + "\"");
  box->setCurrentIndex(i);
}

// Accepts 0 and 1 alone. A stored 2, for instance, throws before the box is touched, so its
// earlier state remains.
void SetCheckValue(QCheckBox* box, int32_t value) {
  if (value != 0 && value != 1) throw std::runtime_error("Invalid property value: " + std::to_string(value));
  box->setChecked(value == 1);
}

// The trigger sources and the kind of value each carries: -1 none, 0
// integer, 1 float, 4 truth value.
const std::array<std::pair<const char*, int>, 10> TriggerSources{{
    {"Auto-Trigger", -1},
    {"Want RF On", 4},
    {"Fault", 4},
    {"Actual Setpoint", 1},
    {"Forward Power", 1},
    {"Reverse Power", 1},
    {"Pulse State", 0},
    {"PA Drive Setpoint", 1},
    {"Frequency", 0},
    {"Pulsing", 4},
}};

// These texts are more than captions: RefreshGraphs hands the chosen one to the view to name the
// channel, and UnloadSettings stores it. Rewording an item makes SetComboText refuse a setting
// stored under the old text, and the picker then keeps its current choice.
const QStringList ChannelItems{"Choose Y-axis", "Actual Setpoint", "Delivered Power", "Forward Power",
                               "Reverse Power", "Pulse State",     "PA Drive Setpoint", "Frequency"};

}  // namespace

// m_view is constructed from a reference to the parser, so objSbfParser has to be declared ahead
// of m_view in the class; members are initialised in declaration order, whatever the order written
// here.
frmScopePlot::frmScopePlot(QWidget* parent)
    : QWidget(parent, Qt::Window), objSbfParser(std::make_unique<clsSbfParser>()), m_view(*objSbfParser) {
  // Construction: section "Scope", the reader with this window's log.
  setObjectName(QStringLiteral("frmScopePlot"));
  objSbfParser->setErrorLogObj(m_log.Shared());
  tmrScopeUpdate = new clsXTimer(this);
  tmrScopeUpdate->setInterval(1);
  tmrButtonScroll = new clsXTimer(this);
  // One repeater serves both scroll buttons: the callback looks at cmdScrollRepeatButton on each
  // repeat to choose the direction. The double-click interval is passed as a function, so it is
  // read from the desktop's style hints when asked for and not frozen here. After an unload the
  // callback returns false without scrolling.
  m_scrollRepeat = std::make_unique<clsHeldRepeat>(
      *tmrButtonScroll, [] { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }, FastRepeatMs,
      [this] {
        if (FormUnloaded()) return false;
        if (cmdScrollRepeatButton == cmdScrollForward) cmdScrollForward_Click();
        if (cmdScrollRepeatButton == cmdScrollBackward) cmdScrollBackward_Click();
        return true;
      });
  tmrBlinkScopeWorking = new clsXTimer(this);
  tmrBlinkScopeWorking->setInterval(400);
  connect(tmrBlinkScopeWorking, &clsXTimer::Tick, this, &frmScopePlot::tmrBlinkScopeWorking_Timer);
  connect(tmrButtonScroll, &clsXTimer::Tick, this, &frmScopePlot::tmrButtonScroll_Timer);
  connect(objSbfParser.get(), &clsSbfReader::StartLoading, this, &frmScopePlot::objSbfParser_StartLoading);
  connect(objSbfParser.get(), &clsSbfReader::DoneLoading, this, &frmScopePlot::objSbfParser_DoneLoading);
  // The acquisition has to exist before the controls, because CreateControls ends by running
  // cboScopeTriggerSource_Click, which calls m_acquisition.
  CreateAcquisition();
  CreateControls();
  // The plot run ticks on graph 1's picture timer, as every chart's replot.
  picGraph[0]->AttachPlanner(&m_plotPlanner);
  // This timer is borrowed from the first canvas, so it can be fetched only after CreateControls
  // has made picGraph.
  tmrPlotScopeData = picGraph[0]->ReplotTimer();
  m_plotPlanner.SetLogger([this](const QString& text) { m_log.LogError(QStringLiteral("frmScope: ") + text); });
  ConnectAcquisitionControls();
  // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent could not
  // hide the read-out when the pointer merely passes over the window.
  setMouseTracking(true);
  // The window sees every key before its controls do.
  qApp->installEventFilter(this);
  // Esc runs Close; the user's close box only hides, the owner's close at
  // exit unloads.
  m_frame = new clsWindowFrame(this);
  m_frame->Close = [this] { mnuFileClose_Click(); };
  // Returning false keeps the window. A user's close is turned into a hide while the form is not
  // yet unloaded; after that, or for any other close, Form_Unload runs, which does nothing the
  // second time, and the close goes ahead.
  m_frame->QueryUnload = [this](bool user) {
    if (user && !FormUnloaded()) {
      mnuFileClose_Click();
      return false;
    }
    Form_Unload();
    return true;
  };
  connect(m_frame, &clsWindowFrame::Activated, this, [this] { m_events.Raise(ChildWindowEvent::Activated); });
}

frmScopePlot::~frmScopePlot() {
  qApp->removeEventFilter(this);
  // A window that was never loaded still holds its designed values. Unloading it here would write
  // those over the stored settings, so the Created state is left out.
  if (m_loadState == ScopeLoadState::Loading || m_loadState == ScopeLoadState::Loaded) Form_Unload();
  // The plot surfaces die with the window before the view.
  m_view.SetSurfaces({nullptr, nullptr, nullptr}, nullptr);
  // The canvas is a child widget, deleted by the QWidget base destructor after this class's own
  // members are gone. Detaching now keeps it from holding a pointer to a destroyed m_plotPlanner.
  picGraph[0]->AttachPlanner(nullptr);
}

void frmScopePlot::CreateControls() {
  // Qt holds back the resize event of a window that is not yet shown, so this does not run
  // Form_Resize before the controls exist. The first layout comes from cboNumberOfGraphs_Click at
  // the end of this method.
  resize(Px(DesignClientWidth), Px(DesignClientHeight));
  setAutoFillBackground(true);

  // The client area below the menu bar holds every control; its size is
  // the one the layout works with.
  picClient = new clsScopeClientArea(this);
  picClient->setObjectName(QStringLiteral("picClient"));
  picClient->setAutoFillBackground(true);
  picClient->setMouseTracking(true);
  BuildCommands();

  sbrStatus = new QStatusBar(picClient);
  sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
  sbrStatus->setSizeGripEnabled(false);
  sbrStatus->setAutoFillBackground(true);
  modLook::UseSystemColours(sbrStatus);
  for (int i = 0; i < 3; ++i) {
    m_panels[size_t(i)] = new QLabel(sbrStatus);
    m_panels[size_t(i)]->setObjectName(QStringLiteral("sbrStatusPanel%1").arg(i + 1));
    // The third panel has stretch 1 and takes the spare width, as it shows the plot status from
    // PlotScopeData. The other two stay as wide as their texts need.
    sbrStatus->addWidget(m_panels[size_t(i)], i == 2 ? 1 : 0);
  }

  picSmithChart = new clsPlotCanvas(picClient);
  picSmithChart->setObjectName(QStringLiteral("picSmithChart"));
  Place(picSmithChart, 120, 480, 2655, 2655);
  picSmithChart->SetOverlayPainter(
      [](QPainter& p, QSize size) { modSmithGrid::Paint(p, size, modSmithGrid::ScopeCircles()); });

  fmeOptions = new QGroupBox(QStringLiteral("Options"), picClient);
  fmeOptions->setObjectName(QStringLiteral("fmeOptions"));
  Place(fmeOptions, 2880, 480, 7935, 2655);
  auto label = [](QWidget* parent, const char* name, const QString& text, double l, double t, double w, double h) {
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(QString::fromLatin1(name));
    Place(lb, l, t, w, h);
    return lb;
  };
  auto combo = [](QWidget* parent, const char* name, const QStringList& items, double l, double t, double w,
                  double h) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    Place(c, l, t, w, h);
    return c;
  };
  auto text = [](QWidget* parent, const char* name, double l, double t, double w, double h) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    Place(e, l, t, w, h);
    return e;
  };
  auto check = [](QWidget* parent, const char* name, const QString& caption, double l, double t, double w,
                  double h) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    Place(c, l, t, w, h);
    return c;
  };
  QStringList sources;
  for (const auto& s : TriggerSources) sources << QString::fromLatin1(s.first);
  label(fmeOptions, "lblScopeTriggerSource", QStringLiteral("Trigger Source:"), 240, 280, 1695, 255);
  cboScopeTriggerSource = combo(fmeOptions, "cboScopeTriggerSource", sources, 2280, 250, 2295, 360);
  label(fmeOptions, "lblScopeTriggerValue", QStringLiteral("Trigger Value:"), 240, 760, 1695, 255);
  // The compare box and the value box fill the same strip as the True/False box made below: 2280
  // to 4575 twips (3000 + 1575 on one side, 2280 + 2295 on the other). They are alternatives for
  // different kinds of trigger value, so both sets should not be visible together.
  cboScopeTriggerCompare = combo(fmeOptions, "cboScopeTriggerCompare", {">", "<"}, 2280, 730, 615, 360);
  txtScopeTriggerValue = text(fmeOptions, "txtScopeTriggerValue", 3000, 720, 1575, 360);
  cboScopeTriggerBoolean = combo(fmeOptions, "cboScopeTriggerBoolean", {"True", "False"}, 2280, 720, 2295, 360);
  label(fmeOptions, "lblScopePretrigger", QStringLiteral("Pretrigger (%):"), 240, 1240, 1695, 255);
  txtScopePretrigger = text(fmeOptions, "txtScopePretrigger", 2280, 1210, 2295, 360);
  label(fmeOptions, "lblScopeSamplesPerSecond", QStringLiteral("Samples Per Second:"), 240, 1720, 2175, 255);
  txtScopeSamplesPerSecond = text(fmeOptions, "txtScopeSamplesPerSecond", 2280, 1690, 1095, 360);
  chkMaxSamplesPerSecond = check(fmeOptions, "chkMaxSamplesPerSecond", QStringLiteral("Use Max"), 3480, 1740, 1215, 255);
  label(fmeOptions, "lblScopeNumberOfPoints", QStringLiteral("Number of Points:"), 240, 2220, 1935, 255);
  txtScopeNumberOfPoints = text(fmeOptions, "txtScopeNumberOfPoints", 2280, 2170, 2295, 360);
  chkShowCursorsX = check(fmeOptions, "chkShowCursorsX", QStringLiteral("Show X Cursors"), 4920, 240, 2175, 255);
  chkShowCursorsY = check(fmeOptions, "chkShowCursorsY", QStringLiteral("Show Y Cursors"), 4920, 600, 2175, 255);
  chkDrawLines = check(fmeOptions, "chkDrawLines", QStringLiteral("Draw Lines Between Points"), 4920, 960, 2895, 255);
  label(fmeOptions, "lblPointSize", QStringLiteral("Plot Point Size (Pixels):"), 4920, 1380, 2175, 255);
  cboPointSize = combo(fmeOptions, "cboPointSize", {"1", "2", "3", "4", "5", "6"}, 7080, 1330, 735, 360);
  // Index 3 is the item "4", a designed point size of four pixels. The change signal is connected
  // further down, so this starts no plot.
  cboPointSize->setCurrentIndex(3);
  fmeBackgroundColor = new QGroupBox(QStringLiteral("Background Color"), fmeOptions);
  fmeBackgroundColor->setObjectName(QStringLiteral("fmeBackgroundColor"));
  Place(fmeBackgroundColor, 4920, 1800, 2895, 775);
  for (int i = 0; i < 2; ++i) {
    optBackgroundColor[size_t(i)] = new QRadioButton(i == 0 ? QStringLiteral("Black") : QStringLiteral("White"),
                                                     fmeBackgroundColor);
    optBackgroundColor[size_t(i)]->setObjectName(QStringLiteral("optBackgroundColor%1").arg(i));
    Place(optBackgroundColor[size_t(i)], i == 0 ? 240 : 1560, 340, 1215, 255);
    // QRadioButton emits clicked for a user's click but not for setChecked. Code that selects a
    // colour must therefore call optBackgroundColor_Click itself, as Form_Load does.
    connect(optBackgroundColor[size_t(i)], &QRadioButton::clicked, this, [this, i] { optBackgroundColor_Click(i); });
  }

  // The button row; the layout sets its Top.
  shpScopeWorking = new QWidget(picClient);
  shpScopeWorking->setObjectName(QStringLiteral("shpScopeWorking"));
  shpScopeWorking->setAutoFillBackground(true);
  auto button = [this](const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, picClient);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
  };
  cmdScopeStart = button("cmdScopeStart", QStringLiteral("Start"), {});
  cmdScopeStop = button("cmdScopeStop", QStringLiteral("Stop"), {});
  cmdScopeForce = button("cmdScopeForce", QStringLiteral("Force"), {});
  cmdScrollBackward = button("cmdScrollBackward", QStringLiteral("<"), {});
  cmdScrollForward = button("cmdScrollForward", QStringLiteral(">"), {});
  cmdZoomOut = button("cmdZoomOut", QStringLiteral("-"), {});
  txtZoom = new QLineEdit(QStringLiteral("500 usec / div"), picClient);
  txtZoom->setObjectName(QStringLiteral("txtZoom"));
  txtZoom->setReadOnly(true);
  txtZoom->setAlignment(Qt::AlignCenter);
  cmdZoomIn = button("cmdZoomIn", QStringLiteral("+"), {});
  cmdScopePreviousFile = button("cmdScopePreviousFile", QStringLiteral("<<"),
                                QStringLiteral("Display Previously Cached Scope File"));
  cmdScopeNextFile = button("cmdScopeNextFile", QStringLiteral(">>"), QStringLiteral("Display Next Cached Scope File"));
  lblNumberOfGraphs = new QLabel(QStringLiteral("Graph Count:"), picClient);
  lblNumberOfGraphs->setObjectName(QStringLiteral("lblNumberOfGraphs"));
  cboNumberOfGraphs = new QComboBox(picClient);
  cboNumberOfGraphs->setObjectName(QStringLiteral("cboNumberOfGraphs"));
  cboNumberOfGraphs->addItems({"1", "2", "3"});
  // Index 1 is the item "2". Index and graph count differ by one wherever this box is read through
  // currentIndex.
  cboNumberOfGraphs->setCurrentIndex(1);
  cmdZoomIn->setToolTip(QStringLiteral("Zoom In"));
  cmdZoomOut->setToolTip(QStringLiteral("Zoom Out"));
  cmdScrollBackward->setToolTip(QStringLiteral("Scroll Graph Backward In Time"));
  cmdScrollForward->setToolTip(QStringLiteral("Scroll Graph Forward In Time"));
  connect(cmdZoomIn, &QPushButton::clicked, this, [this] { cmdZoomIn_Click(); });
  connect(cmdZoomOut, &QPushButton::clicked, this, [this] { cmdZoomOut_Click(); });
  connect(cmdScrollForward, &QPushButton::clicked, this, [this] { cmdScrollForward_Click(); });
  connect(cmdScrollBackward, &QPushButton::clicked, this, [this] { cmdScrollBackward_Click(); });
  connect(cmdScopePreviousFile, &QPushButton::clicked, this, [this] { cmdScopePreviousFile_Click(); });
  connect(cmdScopeNextFile, &QPushButton::clicked, this, [this] { cmdScopeNextFile_Click(); });

  // The graphs with their lines, labels and channel pickers.
  std::array<IPlotSurface*, Graphs> surfaces{};
  for (int g = 0; g < Graphs; ++g) {
    auto* pic = new clsPlotCanvas(picClient);
    pic->setObjectName(QStringLiteral("picGraph%1").arg(g));
    picGraph[size_t(g)] = pic;
    surfaces[size_t(g)] = pic;
    connect(pic, &clsPlotCanvas::GraphResized, this, [this] { PlotScopeData(); });
    connect(pic, &clsPlotCanvas::GraphMouseDown, this,
            [this, g](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { GraphMouseDown(g, b, x, y); });
    connect(pic, &clsPlotCanvas::GraphMouseMove, this,
            [this, g](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { GraphMouseMove(g, x, y); });
    connect(pic, &clsPlotCanvas::GraphMouseUp, this,
            [this, g](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { GraphMouseUp(g, b, x, y); });
    for (int k = 0; k < 3; ++k) {
      auto* y = new QLabel(picClient);
      y->setObjectName(QStringLiteral("lblY%1_%2").arg(g + 1).arg(k));
      y->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The labels stay hidden until ApplyYLabels shows those the view marks as visible.
      y->hide();
      lblY[size_t(g)][size_t(k)] = y;
    }
    lblRainbowY[size_t(g)] = new QLabel(QStringLiteral("Rainbow:"), picClient);
    lblRainbowY[size_t(g)]->setObjectName(QStringLiteral("lblRainbowY%1").arg(g));
    cboRainbowY[size_t(g)] = new QComboBox(picClient);
    cboRainbowY[size_t(g)]->setObjectName(QStringLiteral("cboRainbowY%1").arg(g));
    cboRainbowY[size_t(g)]->addItems(ChannelItems);
    lblRedY[size_t(g)] = new QLabel(QStringLiteral("Red:"), picClient);
    lblRedY[size_t(g)]->setObjectName(QStringLiteral("lblRedY%1").arg(g));
    cboRedY[size_t(g)] = new QComboBox(picClient);
    cboRedY[size_t(g)]->setObjectName(QStringLiteral("cboRedY%1").arg(g));
    cboRedY[size_t(g)]->addItems(ChannelItems);
    // Connected after the items are added, because filling an empty combo box selects its first
    // item and emits the change signal. An earlier connection would call RefreshGraphs while later
    // graphs are still missing.
    connect(cboRainbowY[size_t(g)], &QComboBox::currentIndexChanged, this, [this] { RefreshGraphs(); });
    connect(cboRedY[size_t(g)], &QComboBox::currentIndexChanged, this, [this] { RefreshGraphs(); });
  }
  m_view.SetSurfaces(surfaces, picSmithChart);
  m_mouse = new clsScopeGraphMouse(m_layout, picGraph, this);
  // These callbacks read the members at the moment they are called, so m_mouse needs no notice
  // when a cursor box is toggled or a new file changes the point count.
  m_mouse->cursorsXShown = [this] { return m_cursorsXShown; };
  m_mouse->cursorsYShown = [this] { return m_cursorsYShown; };
  m_mouse->hasPoints = [this] { return objSbfParser->Points() > 0; };
  connect(m_mouse, &clsScopeGraphMouse::CursorsMoved, this, [this] { PlaceCursorLines(); });
  connect(m_mouse, &clsScopeGraphMouse::PointerMoved, this,
          [this](int graph, double x, double y) { UpdateAxisLocations(graph, x, y); });
  connect(m_mouse, &clsScopeGraphMouse::ZoomRequested, this,
          [this](int graph, QPointF start, QPointF end) { ZoomIn(graph, start, end); });
  for (int k = 0; k < 4; ++k) {
    lblX[size_t(k)] = new QLabel(picClient);
    lblX[size_t(k)]->setObjectName(QStringLiteral("lblX%1").arg(k));
    lblX[size_t(k)]->setAlignment(Qt::AlignCenter);
  }
  lblSeconds = new QLabel(QStringLiteral("Secs"), picClient);
  lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
  lblSeconds->setAlignment(Qt::AlignCenter);
  // The canvas reports unit coordinates. They are converted to chart coordinates first, which is
  // what both the impedance read-out and the placing of its box expect.
  connect(picSmithChart, &clsPlotCanvas::GraphMouseMove, this,
          [this](Qt::MouseButtons, Qt::KeyboardModifiers, double u, double v) {
            const QPointF at = modSmith::UnitToChart(u, v);
            picSmithChart_MouseMove(at.x(), at.y());
          });
  // The read-out box beside the pointer; it sizes itself to its text.
  lblAxisLocations = new QLabel(picClient);
  lblAxisLocations->setObjectName(QStringLiteral("lblAxisLocations"));
  lblAxisLocations->setFrameShape(QFrame::Box);
  // The box lies close to the pointer. If it took mouse events, moving onto it would cut off the
  // graph's own moves and the read-out would stop following.
  lblAxisLocations->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblAxisLocations->hide();
  picClient->SetMarkColour(Colours::White);

  // toggled fires for setChecked as well as for a click, but only when the state really changes.
  // Restoring a value equal to the current one therefore runs no handler.
  connect(chkShowCursorsX, &QCheckBox::toggled, this, [this] { chkShowCursorsX_Click(); });
  connect(chkShowCursorsY, &QCheckBox::toggled, this, [this] { chkShowCursorsY_Click(); });
  connect(chkDrawLines, &QCheckBox::toggled, this, [this] { PlotScopeData(); });
  connect(cboPointSize, &QComboBox::currentIndexChanged, this, [this] { PlotScopeData(); });
  connect(cboNumberOfGraphs, &QComboBox::currentIndexChanged, this, [this] { cboNumberOfGraphs_Click(); });
  connect(cboScopeTriggerSource, &QComboBox::currentIndexChanged, this, [this] { cboScopeTriggerSource_Click(); });
  // The handlers are run by hand because no signal was sent for the designed selections. The graph
  // count comes last: it runs Form_Resize, which lays out, refits and plots, and so needs every
  // control and connection above.
  cboScopeTriggerSource_Click();
  chkShowCursorsX_Click();
  chkShowCursorsY_Click();
  optBackgroundColor[0]->setChecked(true);
  cboNumberOfGraphs_Click();
}

// ---------------------------------------------------------------------------
// Owner's members

void frmScopePlot::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  // The window takes a copy before the parser gets the moved pointer. In the other order the
  // window would be left with an empty log.
  m_log.Set(objNewErrorLog);
  objSbfParser->setErrorLogObj(std::move(objNewErrorLog));
}

void frmScopePlot::LogError(const QString& procedure, const QString& text) {
  m_log.LogError(QStringLiteral("frmScope: ") + procedure + QStringLiteral(" - ") + text);
}

// Runs one part of the load on its own, so that a refused setting costs that setting and not the
// rest. The caller's source location is handed on with the step.
template <typename F>
void frmScopePlot::LoadStep(F&& step, const std::source_location& where) {
  modSteps::Run(m_log.Get(), kOwner, std::forward<F>(step), where);
}

void frmScopePlot::Form_Load() {
  using namespace modScopeSettings;
  // Only a window in the Created state loads. A second call does nothing, and an unloaded window
  // cannot be loaded again.
  if (m_loadState != ScopeLoadState::Created) return;
  m_loadState = ScopeLoadState::Loading;
  // All settings are read once here. The steps below work from this copy, so handlers they set off
  // cannot change what a later step reads.
  const clsSettingsTable::Values v = Settings(m_section).Read();
  const auto text = [&v](const QString& key) { return Value(v, key).text; };
  const auto whole = [&v](const char* key) { return Value(v, QLatin1String(key)).Int(); };
  LoadStep([&] {
    tmrScopeUpdate->setEnabled(false);
    tmrPlotScopeData->setEnabled(false);
    m_scrollRepeat->Release();
    tmrBlinkScopeWorking->setEnabled(true);
  });
  // The VEXA Port menu's baud-rate tags are set with the window's menus.
  // A stored size must be one a window can take.
  auto size = [&](const QString& key) {
    // The test is written as a negated range so that NaN fails too: each comparison with NaN is
    // false, and the negation turns that into a refusal. The upper limit is Qt's largest widget
    // size expressed in twips.
    const double twips = Value(v, key).number;
    if (!(twips >= 0 && twips <= double(QWIDGETSIZE_MAX) * modNumeric::TwipsPerPixel))
      throw std::runtime_error("Invalid property value: \"" + key.toStdString() + "\"");
    return Px(twips);
  };
  // Height and width are separate steps, so one bad value does not lose the other. Form_Resize is
  // called directly because a window not yet shown gets no resize event until it appears.
  LoadStep([&] {
    resize(width(), size(QStringLiteral("FormHeight")));
    Form_Resize();
  });
  LoadStep([&] {
    resize(size(QStringLiteral("FormWidth")), height());
    Form_Resize();
  });
  LoadStep([&] { ShowOptions(Value(v, QStringLiteral("OptionsVisible")).Boolean()); });
  LoadStep([&] { SetComboText(cboPointSize, text(QStringLiteral("PointSize"))); });
  // Holds the raw stored number for now. The step that selects the radio button further down
  // checks it and applies the colours.
  LoadStep([&] { lngBackgroundColor = whole("BackgroundColor"); });
  LoadStep([&] { SetCheckValue(chkShowCursorsX, whole("XCursorsVisible")); });
  LoadStep([&] { SetCheckValue(chkShowCursorsY, whole("YCursorsVisible")); });
  LoadStep([&] {
    SetCheckValue(chkMaxSamplesPerSecond, whole("UseMaxSamplesPerSecond"));
  });
  LoadStep([&] { SetCheckValue(chkDrawLines, whole("DrawLines")); });
  LoadStep([&] {
    const int32_t n = whole("NumberOfGraphs");
    // The stored number is the item index and not the graph count: 1 means two graphs. Without the
    // check, an index outside the list would clear the selection.
    if (n < 0 || n >= cboNumberOfGraphs->count()) throw std::runtime_error("Invalid property value: " + std::to_string(n));
    cboNumberOfGraphs->setCurrentIndex(n);
  });
  LoadStep([&] {
    // The check guards the array access, which has two entries. The click handler runs for a bad
    // index as well, so the window still gets a complete set of colours from ValidBackground.
    const bool valid = lngBackgroundColor == 0 || lngBackgroundColor == 1;
    if (valid) optBackgroundColor[size_t(lngBackgroundColor)]->setChecked(true);
    optBackgroundColor_Click(lngBackgroundColor);
    if (!valid) throw std::runtime_error("Invalid background index: " + std::to_string(lngBackgroundColor));
  });
  // Repeated for the case where the stored state equals the designed one and no toggled signal was
  // sent.
  LoadStep([&] {
    chkShowCursorsX_Click();
    chkShowCursorsY_Click();
  });
  LoadStep([&] {
    m_acquisition->SetState(0, 0, 0);
    SetStatusPanel(1, QStringLiteral("Scope: Stopped"));
  });
  LoadStep([&] { m_acquisition->ClearIndexes(); });
  LoadStep([&] { ReadHttpPort(); });
  // The reset is a step of its own, so it happens even when the next step finds no data folder and
  // throws.
  LoadStep([&] { m_ring.Reset(); });
  LoadStep([&] {
    const QString folder = modMain::GetDataFolder();
    if (folder.isEmpty()) throw std::runtime_error("No Data Folder");
    m_ring.LoadFromFolder(folder);
  });
  LoadStep([&] {
    // The index is read back after setting it, since the view may not accept the stored one. The
    // text box shows the step the view really holds, and a difference is reported as an error
    // after the display is already right.
    const int32_t z = whole("Zoom");
    m_view.setZoomIndex(z);
    txtZoom->setText(m_view.ZoomText());
    if (z != m_view.ZoomIndex()) throw std::runtime_error("Zoom index out of range: " + std::to_string(z));
  });
  // Comes after the zoom step is restored, so the time labels and markers are built with the
  // restored zoom.
  LoadStep([&] { SetTimeWindow(0); });
  LoadStep([&] { m_view.ClearChannels(); });
  // Each restored pick that differs from the current one runs RefreshGraphs through its signal.
  // ClearChannels is therefore called before the pickers are filled and not after.
  for (int g = 0; g < Graphs; ++g)
    LoadStep([&] { SetComboText(cboRainbowY[size_t(g)], text(RainbowKey(g))); });
  for (int g = 0; g < Graphs; ++g)
    LoadStep([&] { SetComboText(cboRedY[size_t(g)], text(RedKey(g))); });
  LoadStep([&] {
    // A changed source also runs cboScopeTriggerSource_Click, which sets the pretrigger to 99 or
    // 5. That is where the pretrigger gets its value at load; it is not among the stored settings.
    SetComboText(cboScopeTriggerSource, text(QStringLiteral("TriggerSource")));
  });
  LoadStep([&] {
    SetComboText(cboScopeTriggerBoolean, text(QStringLiteral("TriggerBoolean")));
  });
  LoadStep([&] {
    SetComboText(cboScopeTriggerCompare, text(QStringLiteral("TriggerCompare")));
  });
  LoadStep([&] { txtScopeTriggerValue->setText(text(QStringLiteral("TriggerValue"))); });
  // Checking is split from filling: should the step above fail, this one still puts the text
  // already in the box through NumericOr with "0" as the fallback. The sample rate and point count
  // below follow the same pattern.
  LoadStep([&] { txtScopeTriggerValue->setText(NumericOr(txtScopeTriggerValue->text(), QStringLiteral("0"))); });
  LoadStep([&] {
    txtScopeSamplesPerSecond->setText(text(QStringLiteral("SamplesPerSecond")));
  });
  LoadStep([&] {
    txtScopeSamplesPerSecond->setText(NumericOr(txtScopeSamplesPerSecond->text(), QStringLiteral("1000000")));
  });
  LoadStep([&] {
    txtScopeNumberOfPoints->setText(text(QStringLiteral("NumberOfPoints")));
  });
  LoadStep([&] {
    txtScopeNumberOfPoints->setText(NumericOr(txtScopeNumberOfPoints->text(), QStringLiteral("10000")));
  });
  LoadStep([&] {
    // There is no graph to save yet. objSbfParser_DoneLoading enables the command after a
    // successful parse.
    SetSaveGraphAsEnabled(false);
    HideAxisLocations();
  });
  // The purely real 50 ohm reference that picSmithChart_MouseMove passes to the Smith read-out.
  LoadStep([&] { cpxReferenceImpedance = {50.0, 0.0}; });
  // The Smith chart's scale (-1.015 .. 1.015) and its 6-pixel points are
  // the plot engine's.
  // An unload from inside the load stays.
  if (m_loadState == ScopeLoadState::Loading) m_loadState = ScopeLoadState::Loaded;
}

// Writes each value in the form Form_Load reads back: check boxes as "1" or "0", most pickers by
// their text, and the graph count by index, so a choice of "3" is stored as "2". A key renamed
// here must be renamed in Form_Load too.
modScopeSettings::KeyValues frmScopePlot::UnloadSettings() const {
  using namespace modScopeSettings;
  auto check = [](const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
  KeyValues kv{
      {"OptionsVisible", OptionsShown() ? QStringLiteral("True") : QStringLiteral("False")},
      {"PointSize", cboPointSize->currentText()},
      {"BackgroundColor", QString::number(lngBackgroundColor)},
      {"Zoom", QString::number(m_view.ZoomIndex())},
      {"NumberOfGraphs", QString::number(cboNumberOfGraphs->currentIndex())},
      {"TriggerSource", cboScopeTriggerSource->currentText()},
      {"TriggerBoolean", cboScopeTriggerBoolean->currentText()},
      {"TriggerCompare", cboScopeTriggerCompare->currentText()},
      {"TriggerValue", txtScopeTriggerValue->text()},
      {"SamplesPerSecond", txtScopeSamplesPerSecond->text()},
      {"UseMaxSamplesPerSecond", check(chkMaxSamplesPerSecond)},
      {"NumberOfPoints", txtScopeNumberOfPoints->text()},
      {"XCursorsVisible", check(chkShowCursorsX)},
      {"YCursorsVisible", check(chkShowCursorsY)},
      {"DrawLines", check(chkDrawLines)},
  };
  for (int g = 0; g < Graphs; ++g) {
    kv.push_back({RainbowKey(g), cboRainbowY[size_t(g)]->currentText()});
    kv.push_back({RedKey(g), cboRedY[size_t(g)]->currentText()});
  }
  // The size only from the normal state.
  if (!isMinimized() && !isMaximized() && !isFullScreen()) {
    // A maximised or minimised size would come back as the normal window's size at the next load,
    // so in those states both keys are left out of the list.
    kv.push_back({"FormHeight", StoredSize(Tw(height()))});
    kv.push_back({"FormWidth", StoredSize(Tw(width()))});
  }
  return kv;
}

// The state changes before anything else, so a timer tick, a plot tick or a repeated call that
// arrives during the unload already sees the form as unloaded and returns. The settings are read
// from the controls, so this has to run while they still exist.
void frmScopePlot::Form_Unload() {
  if (FormUnloaded()) return;
  m_loadState = ScopeLoadState::Unloaded;
  tmrPlotScopeData->setEnabled(false);
  tmrScopeUpdate->setEnabled(false);
  tmrButtonScroll->setEnabled(false);
  tmrBlinkScopeWorking->setEnabled(false);
  m_view.StopPlot();
  // Run as a step so that a failure to store does not stop the window from closing. m_stored keeps
  // the list that was handed to the store.
  modSteps::Run(m_log.Get(), kOwner, [&] {
    m_stored = UnloadSettings();
    modScopeSettings::Store(m_section, m_stored);
  });
}

void frmScopePlot::Restore() {
  // Form_Resize records the last window state. Only Maximised is brought back as such; any other
  // value restores the window to its normal size.
  m_frame->setLastState(intLastWindowState == modScopeLayout::Maximised ? Qt::WindowMaximized : Qt::WindowNoState);
  m_frame->Restore();
  setFocus();
}

// Listeners hear of the closing while the window is still visible. Hiding does not unload:
// settings, data and timers stay as they are for the next Restore.
void frmScopePlot::mnuFileClose_Click() {
  m_events.Raise(ChildWindowEvent::Closing);
  hide();
}

// pos and move both refer to the outer frame of a top-level window, so these positions can be
// passed back to MoveTwips without a shift by the title bar.
int frmScopePlot::LeftTwips() const { return int(Tw(pos().x())); }
int frmScopePlot::TopTwips() const { return int(Tw(pos().y())); }
void frmScopePlot::MoveTwips(int left, int top) { move(Px(left), Px(top)); }

QString frmScopePlot::StatusPanel(int panel) const {
  // Panels are numbered from 1 for callers and from 0 in the array. A number outside 1 to 3 gives
  // an empty text here and is ignored by SetStatusPanel.
  return (panel >= 1 && panel <= 3) ? m_panels[size_t(panel - 1)]->text() : QString();
}

void frmScopePlot::SetStatusPanel(int panel, const QString& text) {
  if (panel < 1 || panel > 3) return;
  m_panels[size_t(panel - 1)]->setText(text);
  // Sent on each accepted call, including one that repeats the text already shown.
  emit StatusPanelChanged(panel, text);
}

// ---------------------------------------------------------------------------
// Window events

void frmScopePlot::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

// The menu bar is placed by hand, and its preferred height is taken off the window: 600 pixels
// with a 22-pixel bar leave 578. The limit at zero covers a window lower than its bar. Form_Resize
// calls this first because it reads the client size straight afterwards.
void frmScopePlot::PlaceClientArea() {
  QMenuBar* bar = m_commands->MenuBar();
  const int h = bar->sizeHint().height();
  bar->setGeometry(0, 0, width(), h);
  picClient->setGeometry(0, h, width(), std::max(0, height() - h));
}

void frmScopePlot::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  // Reached when the pointer is over the window itself and not on a graph, where the read-out
  // would be out of date.
  HideAxisLocations();
}

// Installed on the application, so it sees events for objects of other windows too; each branch
// first compares the receiver with this window's controls. Mouse events are looked at but not
// consumed, so the buttons still react as usual.
bool frmScopePlot::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == cmdScrollBackward || watched == cmdScrollForward) && type == QEvent::MouseButtonPress)
    StartButtonRepeat(static_cast<QMouseEvent*>(event)->button(), static_cast<QPushButton*>(watched));
  // A box that takes the focus also takes the mouse-up.
  if ((watched == cmdScrollBackward || watched == cmdScrollForward) &&
      (type == QEvent::MouseButtonRelease || type == QEvent::FocusOut))
    m_scrollRepeat->Release();
  // These controls lie around the graphs and the Smith chart. Entering one means the pointer has
  // left the plot, and the window's own mouseMoveEvent need not see a move that a child receives.
  if (type == QEvent::MouseMove &&
      (watched == cmdZoomIn || watched == cmdZoomOut || watched == txtZoom || watched == fmeOptions ||
       watched == fmeBackgroundColor || watched == cmdScrollBackward || watched == cmdScrollForward ||
       watched == cmdScopePreviousFile || watched == cmdScopeNextFile || watched == cmdScopeStart ||
       watched == cmdScopeStop || watched == cmdScopeForce))
    HideAxisLocations();
  // Every new press comes after a release or its own shortcut check; the
  // platform may build it where the last one lay.
  if (type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) m_lastKey = nullptr;
  // The receiver can be any QObject, so its type is tested before the cast.
  if (type == QEvent::KeyPress && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // A key passed on climbs through the parents and reaches the filter
    // again at each: act at its first receiver only.
    const bool passedOn = event == m_lastKey && m_lastKeyReceiver && w == m_lastKeyReceiver->parentWidget();
    m_lastKey = event;
    m_lastKeyReceiver = w;
    // Keys typed in another window, such as a dialog, pass untouched. Returning true stops the key
    // before its receiver gets it.
    if (!passedOn && w->window() == this && HandleKey(static_cast<QKeyEvent*>(event))) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool frmScopePlot::HandleKey(QKeyEvent* key) {
  // Ctrl must be the only modifier. The keypad flag is masked out so that the keypad's plus, minus
  // and arrows count as well, while Ctrl+Shift combinations are refused.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  switch (key->key()) {
    case Qt::Key_Plus:
    // Accepts Ctrl with the equals key, since on many keyboards plus shares that key and needs
    // Shift, which the test above refuses.
    case Qt::Key_Equal:
      cmdZoomIn_Click();
      return false;
    case Qt::Key_Minus:
      cmdZoomOut_Click();
      return false;
    case Qt::Key_Right:
      // The arrow keys are consumed by returning true, and the focus goes to the first graph, so a
      // text box or picker does not also act on them. The zoom keys return false and travel on to
      // the focused control.
      picGraph[0]->setFocus();
      cmdScrollForward_Click();
      return true;
    case Qt::Key_Left:
      picGraph[0]->setFocus();
      cmdScrollBackward_Click();
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Options panel, colours, pickers


void frmScopePlot::optBackgroundColor_Click(int Index) {
  // Replaces the index by a valid one before it is used, and the colours below are looked up from
  // the field and not from the argument.
  lngBackgroundColor = Colours::ValidBackground(Index);
  const QColor back = modColor::ToQColor(Colours::BackgroundColour(lngBackgroundColor));
  const QColor fore = modColor::ToQColor(Colours::ForegroundColour(lngBackgroundColor));
  auto paint = [&](QWidget* w) {
    QPalette p = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, back);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, fore);
    w->setPalette(p);
  };
  paint(picClient);
  for (QWidget* w : findChildren<QWidget*>()) {
    if (qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QRadioButton*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QCheckBox*>(w)) {
      // The status panels are labels too and would otherwise be painted with the plot's colours.
      if (w->parentWidget() == sbrStatus) continue;
      paint(w);
    }
  }
  // The buttons, toolbar and status bar keep the desktop's colours.
  for (QWidget* w : findChildren<QPushButton*>()) modLook::UseSystemColours(w);
  for (auto* lb : m_panels) modLook::UseSystemColours(lb);
  SetLampFill(Colours::LampDark(lngBackgroundColor));
  // The palette is read again after SetLampFill, so that setting the text colour keeps the new
  // fill.
  QPalette lamp = shpScopeWorking->palette();
  lamp.setColor(QPalette::WindowText, fore);
  shpScopeWorking->setPalette(lamp);
  const uint32_t foreBgr = Colours::ForegroundColour(lngBackgroundColor);
  // Has to be set before PlaceCursorLines, which passes this field to each canvas.
  m_cursorColour = foreBgr;
  for (int g = 0; g < Graphs; ++g) picGraph[size_t(g)]->SetBackColour(Colours::BackgroundColour(lngBackgroundColor));
  PlaceCursorLines();
  picSmithChart->SetBackColour(Colours::BackgroundColour(lngBackgroundColor));
  picClient->SetMarkColour(foreBgr);
  m_view.SetRainbowColours(Colours::RainbowColours(lngBackgroundColor));
  // The plot is redrawn last, once backgrounds, cursor colour and rainbow colours have all
  // changed.
  PlotScopeData();
}

void frmScopePlot::SetLampFill(uint32_t fill) {
  // Kept because the blink timer passes the present fill to LampFill to work out the next one.
  m_lampFill = fill;
  QPalette p = shpScopeWorking->palette();
  p.setColor(QPalette::Window, modColor::ToQColor(fill));
  shpScopeWorking->setPalette(p);
}

void frmScopePlot::chkShowCursorsX_Click() {
  // The flag is what PlaceCursorLines and the mouse handler's callback read, so it has to be
  // updated before the lines are placed.
  m_cursorsXShown = chkShowCursorsX->isChecked();
  PlaceCursorLines();
}

void frmScopePlot::chkShowCursorsY_Click() {
  m_cursorsYShown = chkShowCursorsY->isChecked();
  PlaceCursorLines();
}

// n is the item index, so graph i is shown when n >= i. With "2" chosen n is 1: graph 1 is shown
// and graph 2 hidden, while graph 0 is not touched here. Visibility is settled before Form_Resize
// because RefreshGraphs takes it from the pickers.
void frmScopePlot::cboNumberOfGraphs_Click() {
  const int n = cboNumberOfGraphs->currentIndex();
  for (int i = 1; i < Graphs; ++i) {
    const bool shown = n >= i;
    for (QWidget* w : std::initializer_list<QWidget*>{picGraph[size_t(i)], lblRainbowY[size_t(i)],
                                                      cboRainbowY[size_t(i)], lblRedY[size_t(i)], cboRedY[size_t(i)]})
      w->setVisible(shown);
    // The value labels are only hidden here. Showing them again is left to ApplyYLabels, which
    // Form_Resize reaches through RefreshGraphs and which follows the view's own visible flag.
    if (!shown)
      for (auto* l : lblY[size_t(i)]) l->hide();
  }
  Form_Resize();
}

void frmScopePlot::cboScopeTriggerSource_Click() {
  // Each step on its own: a failing one is skipped.
  auto step = [this](const auto& f, const std::source_location& where = std::source_location::current()) {
    modSteps::Run(m_log.Get(), kOwner, f, where);
  };
  const QString source = cboScopeTriggerSource->currentText();
  step([&] { UpdateTriggerControls(); });
  // Choosing a source overwrites a pretrigger typed by hand. Fault gets 99 percent, which keeps
  // nearly the whole record from before the event; other sources get 5.
  step([&] { txtScopePretrigger->setText(source == QLatin1String("Fault") ? QStringLiteral("99") : QStringLiteral("5")); });
  step([&] { m_acquisition->TriggerSourceChosen(source == QLatin1String("Auto-Trigger")); });
}

// The picker is filled from the table in order, so its index is also the table index: 3 is "Actual
// Setpoint" and gives 1. No selection (-1) or an index past the end gives -1, the same answer as
// Auto-Trigger.
int frmScopePlot::TriggerKind(int index) {
  return (index >= 0 && index < int(TriggerSources.size())) ? TriggerSources[size_t(index)].second : -1;
}



void frmScopePlot::HideAxisLocations() {
  SetPointer(Pointer::Default);
  lblAxisLocations->hide();
}

// The mouse handler sets the shape for the graphs. The Smith chart gets the plain arrow whatever
// shape is asked for.
void frmScopePlot::SetPointer(Pointer shape) {
  m_mouse->SetPointer(shape);
  picSmithChart->setCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------
// Layout

void frmScopePlot::Form_Resize() {
  PlaceClientArea();
  modScopeLayout::Input in;
  in.clientWidth = Tw(picClient->width());
  in.clientHeight = Tw(picClient->height());
  in.windowState = isMinimized() ? modScopeLayout::Minimised
                   : isMaximized() ? modScopeLayout::Maximised
                                   : modScopeLayout::Normal;
  in.optionsShown = OptionsShown();
  in.n = cboNumberOfGraphs->currentIndex();
  // Before the load has run, as during it, the cursors are not placed.
  in.formLoading = m_loadState == ScopeLoadState::Created || m_loadState == ScopeLoadState::Loading;
  // The labels' current sizes: they grow with their texts.
  for (int k = 0; k < 4; ++k) m_layout.lblX[size_t(k)].setSize(QSizeF(Tw(lblX[size_t(k)]->width()), Tw(lblX[size_t(k)]->height())));
  m_layout.lblSeconds.setSize(QSizeF(Tw(lblSeconds->width()), Tw(lblSeconds->height())));
  // The previous layout goes in as well as the new measurements. It holds the label sizes just
  // written above and the cursor positions, and the result replaces it as a whole.
  m_layout = modScopeLayout::LayOut(in, m_layout);
  intLastWindowState = m_layout.intLastWindowState;
  ApplyLayout();
  UpdateZoomWindowMarkers();
  RefreshGraphs();
}

void frmScopePlot::ApplyLayout() {
  const Layout& l = m_layout;
  // The toolbar and status bar take the full client width with fixed heights of 420 and 285 twips;
  // the status bar is placed from the bottom edge up.
  const int clientW = picClient->width(), clientH = picClient->height();
  tbrToolbar->setGeometry(0, 0, clientW, Px(420));
  sbrStatus->setGeometry(0, clientH - Px(285), clientW, Px(285));
  // The button row: Left and size fixed, Top from the layout.
  struct Row {
    QWidget* w;
    double left, width, height;
  };
  const Row row[] = {{cmdScopeStart, 720, 975, 370},      {cmdScopeStop, 1800, 975, 370},
                     {cmdScopeForce, 2880, 975, 370},     {cmdScrollBackward, 3960, 495, 370},
                     {cmdScrollForward, 4560, 495, 370},  {cmdZoomOut, 5160, 375, 370},
                     {txtZoom, 5520, 1695, 360},          {cmdZoomIn, 7215, 375, 370},
                     {cmdScopePreviousFile, 7680, 495, 370}, {cmdScopeNextFile, 8280, 495, 370},
                     {cboNumberOfGraphs, 10200, 615, 360}};
  for (const Row& r : row) Place(r.w, r.left, l.rowTop, r.width, r.height);
  Place(lblNumberOfGraphs, 9000, l.lblNumberOfGraphsTop, 1455, 255);
  Place(shpScopeWorking, 220, l.lampTop, 300, 255);
  for (int g = 0; g < Graphs; ++g) {
    clsPlotCanvas* pic = picGraph[size_t(g)];
    Place(pic, l.graph[size_t(g)]);
    // A hidden graph gets its resize event only when it is shown or
    // grabbed; its picture takes the new size now, so that late event
    // finds nothing to clear.
    if (pic->BackingImage().size() != pic->size()) pic->SetPictureSize(pic->size());
    Place(lblRainbowY[size_t(g)], l.lblRainbowY[size_t(g)]);
    Place(cboRainbowY[size_t(g)], l.cboRainbowY[size_t(g)]);
    Place(lblRedY[size_t(g)], l.lblRedY[size_t(g)]);
    Place(cboRedY[size_t(g)], l.cboRedY[size_t(g)]);
    for (int k = 0; k < 3; ++k) Place(lblY[size_t(g)][size_t(k)], l.lblY[size_t(g)][size_t(k)]);
    // The grid at whole pixels of the layout's twips, the same on every graph.
    QList<double> xs, ys;
    // Each line is rounded to a pixel first and only then turned into the canvas's unit
    // coordinate. Converting the twips directly could put a line between two pixels.
    for (int j = 0; j < modScopeLayout::VertGridLines; ++j)
      xs << modPlotMath::PixelToUnitX(Px(l.vertGridX[size_t(j)]), pic->width());
    for (int j = 0; j < modScopeLayout::HorzGridLines; ++j)
      ys << modPlotMath::PixelToUnitY(Px(l.horzGridY[size_t(j)]), pic->height());
    pic->SetVerticalGridLines(xs);
    pic->SetHorizontalGridLines(ys, GridColour);
  }
  PlaceCursorLines();
  for (int k = 0; k < 4; ++k) Place(lblX[size_t(k)], l.lblX[size_t(k)]);
  Place(lblSeconds, l.lblSeconds);
}

// A cursor position is a fraction of the inner size: 0.25 of an inner width of 8000 twips lies at
// 2000 twips, which is then rounded to a pixel. The X pair is shared by the graphs, while each
// graph has its own Y pair. With a kind switched off its list stays empty, and the canvas is still
// told so.
void frmScopePlot::PlaceCursorLines() {
  const Layout& l = m_layout;
  for (int g = 0; g < Graphs; ++g) {
    clsPlotCanvas* pic = picGraph[size_t(g)];
    // At whole pixels of the inner size, as the grid.
    QList<double> xs, ys;
    for (int i = 0; i < 2; ++i) {
      if (m_cursorsXShown) xs << modPlotMath::PixelToUnitX(Px(l.cursorX[size_t(i)] * l.innerWidth), pic->width());
      if (m_cursorsYShown)
        ys << modPlotMath::PixelToUnitY(Px(l.cursorY[size_t(g)][size_t(i)] * l.innerHeight), pic->height());
    }
    pic->SetCursorLines(xs, ys, m_cursorColour);
  }
}

void frmScopePlot::UpdateZoomWindowMarkers() {
  const Layout& l = m_layout;
  // The view places the visible window on the bar in twips. The five lines drawn are the bar, a
  // tick at the start and end of the window, and a short tail at the foot of each tick.
  const auto m = m_view.UpdateZoomWindowMarkers(l.bar.x1(), l.bar.x2(), l.graph[0].width());
  const int top = Px(l.TickTop()), foot = Px(l.TickBottom());
  picClient->SetMarkLines({QLine(Px(l.bar.x1()), Px(l.bar.y1()), Px(l.bar.x2()), Px(l.bar.y2())),
                           QLine(Px(m.startX), top, Px(m.startX), foot), QLine(Px(m.endX), top, Px(m.endX), foot),
                           QLine(Px(m.startTailX), foot, Px(m.startX), foot),
                           QLine(Px(m.endX), foot, Px(m.endTailX), foot)});
}

// ---------------------------------------------------------------------------
// Plot engine

void frmScopePlot::SetTimeWindow(double dblStart) {
  m_view.SetTimeWindow(dblStart);
  ApplyTimeWindow();
}

void frmScopePlot::ApplyTimeWindow() {
  // During a custom zoom the "Custom" text and the disabled button set by ZoomIn are left alone.
  if (!m_view.CustomZoom()) {
    // A custom window without width fell back to the zoom step.
    txtZoom->setText(m_view.ZoomText());
    cmdZoomIn->setEnabled(true);
  }
  const auto& texts = m_view.XLabels();
  for (int k = 0; k < 4; ++k) {
    QLabel* lb = lblX[size_t(k)];
    lb->setText(texts[size_t(k)]);
    // Resizing keeps the label's left edge. The new width reaches LayOut at the next Form_Resize,
    // which measures the labels again.
    lb->resize(qMax(Px(330), lb->sizeHint().width()), lb->height());
  }
  lblSeconds->setText(m_view.SecondsLabel());
  lblSeconds->resize(qMax(Px(375), lblSeconds->sizeHint().width()), lblSeconds->height());
  UpdateZoomWindowMarkers();
}

// Refits each value axis to its two chosen channels, then updates the labels and plots. The picker
// is tested with isHidden and not isVisible: isVisible is false for every child while the window
// itself is hidden, so a load before the first show would count no graph as shown.
void frmScopePlot::RefreshGraphs() {
  for (int g = 0; g < Graphs; ++g)
    m_view.FitYAxis(g, cboRainbowY[size_t(g)]->currentText(), cboRedY[size_t(g)]->currentText(),
                    !cboRainbowY[size_t(g)]->isHidden());
  ApplyYLabels();
  PlotScopeData();
}

void frmScopePlot::ApplyYLabels() {
  for (int g = 0; g < Graphs; ++g) {
    const auto& y = m_view.YAxisLabels(g);
    for (int k = 0; k < 3; ++k) {
      QLabel* lb = lblY[size_t(g)][size_t(k)];
      lb->setText(y.text[size_t(k)]);
      // The labels grow with their texts from their Left.
      lb->resize(qMax(Px(345), lb->sizeHint().width()), lb->height());
      lb->setVisible(y.visible);
    }
  }
}

void frmScopePlot::PlotScopeData() {
  if (FormUnloaded()) return;
  // The point size is the picker's text as a number, but the graph count is passed as an index,
  // one less than the number shown.
  m_view.SetDrawOptions(cboPointSize->currentText().toInt(), chkDrawLines->isChecked(),
                        cboNumberOfGraphs->currentIndex(), !picSmithChart->isHidden());
  // Clearing the graphs takes any zoom box with it.
  if (!objSbfParser->Loading()) {
    // The handler's zoom state and the drawn boxes are dropped together, or a drag could continue
    // with no box on screen. While a file loads, both are left as they are.
    m_mouse->EndZoom();
    for (auto* pic : picGraph) pic->HideZoomBox();
  }
  QString status;
  const bool run = m_view.PlotScopeData(&status);
  // While a file loads the view starts no run and names no file: the panel
  // keeps the file shown.
  if (!status.isEmpty()) SetStatusPanel(3, status);
  // The run is drawn in ticks: the planner repeats the callback, which reports through PlotTick
  // whether work remains. The state is tested again on each tick, since the form may be unloaded
  // between two of them.
  if (run) m_plotPlanner.Run([this] { return !FormUnloaded() && m_view.PlotTick(); });
}

void frmScopePlot::tmrPlotScopeData_Timer() {
  if (FormUnloaded()) {
    m_plotPlanner.Stop();
    return;
  }
  m_plotPlanner.Tick();
}

void frmScopePlot::tmrBlinkScopeWorking_Timer() {
  // Stopped during the work and started again at the end, so a full interval passes between two
  // changes. After an unload the return comes before the restart and the timer stays off.
  tmrBlinkScopeWorking->setEnabled(false);
  if (FormUnloaded()) return;
  // The next fill depends on the present one, on whether the acquisition is stopped, on a running
  // load and on the text of panel 1.
  SetLampFill(clsScopeView::LampFill(m_acquisition->State() == 0, objSbfParser->Loading(), StatusPanel(1), m_lampFill,
                                     lngBackgroundColor));
  tmrBlinkScopeWorking->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Loads, zoom and scroll

namespace {
QString FileTitle(const QString& name) {
  // Takes whichever separator comes last, so both path styles work: in "C:\data\run.sbf" the cut
  // is at 7 and "run.sbf" remains. With no separator both searches give -1, and mid(0) returns the
  // whole name.
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
  return name.mid(cut + 1);
}
}  // namespace

void frmScopePlot::objSbfParser_StartLoading() {
  // Opening and saving are blocked for the length of the load. DoneLoading allows opening again in
  // either case, but saving only after a success.
  SetOpenFileEnabled(false);
  SetSaveGraphAsEnabled(false);
  SetStatusPanel(2, QStringLiteral("Parsing Scope Data: ") + FileTitle(objSbfParser->FileName()));
}

void frmScopePlot::objSbfParser_DoneLoading() {
  if (FormUnloaded()) return;
  SetOpenFileEnabled(true);
  if (objSbfParser->Success()) {
    SetSaveGraphAsEnabled(true);
    SetStatusPanel(2, QStringLiteral("Scope Parse Success"));
    // The window moves to the start of the new data before RefreshGraphs fits the axes and plots,
    // so the plot does not start from the previous file's position.
    SetTimeWindow(objSbfParser->Min(0));
    RefreshGraphs();
  } else {
    SetStatusPanel(2, objSbfParser->FileExists() ? QStringLiteral("Error Parsing Scope Data")
                                                 : QStringLiteral("No Scope File Chosen"));
    SetLampFill(Colours::LampDark(lngBackgroundColor));
  }
}

void frmScopePlot::cmdZoomIn_Click() {
  // Also from Ctrl+Plus while a custom zoom keeps the button disabled.
  if (!m_view.ZoomInStep()) return;
  // Also ends up in ApplyTimeWindow, which refreshes the labels and markers for the new window
  // before the graphs are refitted.
  txtZoom->setText(m_view.ZoomText());
  ApplyTimeWindow();
  RefreshGraphs();
}

void frmScopePlot::cmdZoomOut_Click() {
  // Enabled before the view is asked, so zooming out of a custom zoom frees the button even when
  // no further step is possible.
  cmdZoomIn->setEnabled(true);
  if (!m_view.ZoomOutStep()) return;
  ApplyTimeWindow();
  RefreshGraphs();
}

void frmScopePlot::cmdScrollBackward_Click() { Scroll(false); }

void frmScopePlot::cmdScrollForward_Click() { Scroll(true); }

void frmScopePlot::Scroll(bool forward) {
  // A scroll ends a custom zoom even where the window cannot move.
  cmdZoomIn->setEnabled(true);
  const bool moved = forward ? m_view.ScrollForward() : m_view.ScrollBackward();
  // Written before the early return, because the zoom step shown can change even if the window
  // stays in place.
  txtZoom->setText(m_view.ZoomText());
  if (!moved) return;
  ApplyTimeWindow();
  RefreshGraphs();
}

void frmScopePlot::StartButtonRepeat(Qt::MouseButton Button, QPushButton* ScrollButton) {
  // A press the repeater does not accept leaves the remembered button unchanged.
  if (!m_scrollRepeat->Press(Button, ScrollButton)) return;
  cmdScrollRepeatButton = ScrollButton;
}

void frmScopePlot::tmrButtonScroll_Timer() { m_scrollRepeat->Tick(); }

// ---------------------------------------------------------------------------
// Cursors, read-out and zoom box

void frmScopePlot::GraphMouseDown(int Index, Qt::MouseButton Button, double x, double y) {
  m_mouse->Down(Index, Button, x, y);
}

void frmScopePlot::GraphMouseMove(int Index, double x, double y) { m_mouse->Move(Index, x, y); }

void frmScopePlot::GraphMouseUp(int Index, Qt::MouseButton Button, double x, double y) {
  m_mouse->Up(Index, Button, x, y);
}

// x and y are fractions of the graph, with y counted from the bottom. The view's window and axis
// range turn them into data values for the text, and the graph's rectangle turns them into a place
// for the box.
void frmScopePlot::UpdateAxisLocations(int graph, double x, double y) {
  const double ws = m_view.WindowStart(), we = m_view.WindowEnd();
  const double o = m_view.YOrigin(graph), e = m_view.YEnd(graph);
  // A window or range without width has nothing to read: keep the text.
  if (we != ws && e != o) {
    std::optional<std::pair<double, double>> xc, yc;
    if (chkShowCursorsX->isChecked())
      xc = std::make_pair(double(float(clsScopeView::GraphMap(ws, we).ToData(float(m_layout.cursorX[0])))),
                          double(float(clsScopeView::GraphMap(ws, we).ToData(float(m_layout.cursorX[1])))));
    // Cursor positions count from the top but values rise from the bottom, so the fraction is
    // turned round: a cursor at 0.25 is read at 0.75 of the range.
    if (m_cursorsYShown)
      yc = std::make_pair(clsScopeView::GraphMap(o, e).ToData(float(1.0 - m_layout.cursorY[size_t(graph)][0])),
                          clsScopeView::GraphMap(o, e).ToData(float(1.0 - m_layout.cursorY[size_t(graph)][1])));
    lblAxisLocations->setText(modScopeReadout::GraphText(clsScopeView::GraphMap(ws, we).ToData(float(x)),
                                                         clsScopeView::GraphMap(o, e).ToData(float(y)),
                                                         m_view.CursorFormat(), xc, yc));
  }
  if (objSbfParser->Points() > 0) lblAxisLocations->show();
  // The width must match the new text before the placing below, which subtracts it when the box
  // goes to the left.
  lblAxisLocations->adjustSize();
  const QRectF gr = m_layout.graph[size_t(graph)];
  const double px = x * gr.width();
  const double top = gr.top() + (1 - y) * gr.height() + 250;
  // The box is kept on the side with more room. In a graph 8000 twips wide, x = 0.25 gives px =
  // 2000, and the box starts 300 to the right of the pointer; x = 0.75 gives 6000, and it ends 100
  // to the left.
  const double left = px < gr.width() / 2 ? gr.left() + px + 300 : gr.left() + px - Tw(lblAxisLocations->width()) - 100;
  lblAxisLocations->move(Px(left), Px(top));
  lblAxisLocations->raise();
}

void frmScopePlot::ZoomIn(int graph, QPointF start, QPointF end) {
  if (m_view.ZoomIn(graph, float(start.x()), float(start.y()), float(end.x()), float(end.y())) ==
      clsScopeView::ZoomBoxResult::Refused) {
    // A refused box is logged and nothing on screen is refreshed.
    LogError(QStringLiteral("ZoomIn"), QStringLiteral("The zoom box is too small for a time window or value range"));
    return;
  }
  if (m_view.CustomZoom()) {
    // Set before ApplyTimeWindow, which keeps this text and the disabled button as long as the
    // view reports a custom zoom.
    txtZoom->setText(QStringLiteral("Custom"));
    cmdZoomIn->setEnabled(false);
  }
  ApplyTimeWindow();
  // RefreshGraphs is not used here: it would fit the axes to the channels again and lose the value
  // range just chosen with the box.
  ApplyYLabels();
  PlotScopeData();
}

void frmScopePlot::picSmithChart_MouseMove(double X, double Y) {
  SetPointer(Pointer::Default);
  // When the position gives no text, the box keeps the last one but still follows the pointer.
  if (const auto text = modScopeReadout::SmithText(X, Y, ComplexNumber{cpxReferenceImpedance.real(), cpxReferenceImpedance.imag()}))
    lblAxisLocations->setText(*text);
  lblAxisLocations->show();
  lblAxisLocations->adjustSize();
  const QRectF sc(Tw(picSmithChart->x()), Tw(picSmithChart->y()), Tw(picSmithChart->width()), Tw(picSmithChart->height()));
  // X runs from the chart's centre, and 1700 includes the way to it: the chart is 2655 twips wide,
  // so X = 0 puts the box about 370 twips right of the centre. The number is tied to that width. Y
  // grows upwards, hence 1 - Y.
  lblAxisLocations->move(Px(sc.left() + X * sc.width() / 2 + 1700), Px(sc.top() + (1 - Y) * sc.height() / 2 + 250));
  lblAxisLocations->raise();
}
