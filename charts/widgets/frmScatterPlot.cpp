/*
 * Runs the X-Y plot window: it builds the controls from a traits table, keeps them in step with
 * the model and stores the settings. The constructor makes canvas, model, mouse, panel and
 * commands; Load then reads the settings and makes the range dialogs, LoadList fills the choosers,
 * and Unload writes the settings back. Ticks and item choices pass through VisibleBoxStep, moved
 * axes through AxesMoved, and both refresh labels and picture. SharedX() selects one X axis for
 * all series or one each; with a shared axis the X range dialogs and all X readouts but the first
 * are null.
 */
#include "charts/widgets/frmScatterPlot.h"

#include "charts/widgets/clsPlotCanvas.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "charts/widgets/clsXYPlotMouse.h"
#include "charts/widgets/frmAxisRange.h"
#include "charts/widgets/frmXAxisRange.h"
#include "charts/widgets/modXYAxisLabels.h"
#include "common/about/frmAbout.h"
#include "common/clsSettingsReader.h"
#include "common/clsWindowFrame.h"
#include "common/frmColorChooser.h"
#include "common/modDefaultPalette.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "common/modSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHideEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <cmath>
#include <limits>
#include <optional>

namespace {
constexpr int Twip = 15;  // twips per pixel
using I = clsCommandSurface::Item;
using E = ChildWindowEvent;

// Colours hold red in the low byte and blue in the high one: 0xFF8000 gives red 0, green 128 and
// blue 255.
QColor Rgb(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

void Place(QWidget* w, int left, int top, int width, int height) { modLook::PlaceTwips(w, left, top, width, height); }

// Sets the background roles that labels, entry fields and buttons draw with, so one call suits all
// the panel's widgets. Without a text colour the widget keeps the one it has, which is how series
// colours survive a change of background.
void SetColors(QWidget* w, uint32_t back, std::optional<uint32_t> text) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Rgb(back));
  p.setColor(QPalette::Base, Rgb(back));
  p.setColor(QPalette::Button, Rgb(back));
  if (text) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, Rgb(*text));
  }
  // A plain child widget does not paint its own background; without this the new Window colour
  // would not show.
  w->setAutoFillBackground(true);
  w->setPalette(p);
}

void SetTextColor(QLabel* l, uint32_t c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Rgb(c));
  l->setPalette(p);
}

// Seven significant digits hide the noise of widening a float: 0.1f is stored as "0.1" and not as
// 0.100000001.
QString SingleText(float v) { return QString::number(double(v), 'g', 7); }
constexpr auto BoolText = &clsSettingsReader::BooleanText;
}  // namespace

// Fields not set here keep the defaults of the struct. Each column is its heading, left edge and
// width in twips inside the XY-Axes frame.
XYWindowTraits XYWindowTraits::Scatter() {
  XYWindowTraits t;
  t.strFormName = QStringLiteral("frmScatterPlot");
  t.strDefaultSection = QStringLiteral("ScatterPlot");
  t.strIcon = QStringLiteral("TS_SCATTERPLOT");
  t.strGraphNoun = QStringLiteral("Scatter Plot");
  t.columns = {{"Visible", 210, 600},  {"X-Axis", 840, 2715},   {"Y-Axis", 3720, 2715},    {"Color", 6675, 600},
               {"Clear", 7320, 600},   {"Auto-Fit", 7920, 800}, {"Draw Lines", 8760, 1000}};
  t.strUseMaxCaption = QStringLiteral("Use the same maximum axis range for all axes on auto-fit all");
  t.strUseMaxToolTip = QStringLiteral("All X-Axes Ranges are the Same, All Y-Axes Ranges are the Same");
  return t;
}

XYWindowTraits XYWindowTraits::PulseEdge() {
  XYWindowTraits t;
  t.strFormName = QStringLiteral("frmPulseEdgePlot");
  t.strDefaultSection = QStringLiteral("PulseEdgePlot");
  t.strIcon = QStringLiteral("TS_PULSEEDGEPLOT");
  t.strGraphNoun = QStringLiteral("Pulse Edge Plot");
  // The larger bottom margin leaves room under the picture for the time caption that this plot
  // shows.
  t.intBottomMargin = 720;
  // Zero means that Unload writes no replacement for a size that is too small, so the stored size
  // stays.
  t.intSmallSizeWritten = 0;
  t.plot = XYPlotConfig::PulseEdge();
  t.file = XYExportRules::PulseEdge();
  // A 6255-twip frame would cut the "Draw Lines" column off (its switches
  // at 6240 are 495 wide): the frame is 720 wider, and the hints, point
  // size and background beside it move right by as much.
  t.intAxesFrameWidth = 6975;
  t.intOptionsFrameWidth = 11055 + 720;
  t.intRightColumnLeft = 6480 + 720;
  t.columns = {{"Visible", 210, 600}, {"Y-Axis", 960, 2715}, {"Color", 3915, 600},
               {"Clear", 4560, 600},  {"Auto-Fit", 5160, 800}, {"Draw Lines", 6000, 1000}};
  // A negative place makes BuildPanel skip the X choosers. Their pointers stay null, and code that
  // walks both chooser arrays has to test for it.
  t.intXChooserLeft = -1;
  t.intYChooserLeft = 960;
  t.intColorLeft = 3840;
  t.intClearLeft = 4605;
  t.intAutoFitLeft = 5280;
  t.intDrawLinesLeft = 6240;
  t.strUseMaxCaption = QStringLiteral("Use the same maximum Y-Axis range for all axes on auto-fit all");
  t.strUseMaxToolTip = QStringLiteral("All Y-Axes Ranges are the Same");
  t.intXReadoutRise = 250;
  t.intYReadoutLeft = 1920;
  t.strTimeCaption = QStringLiteral("Scatter Time (Sec)");
  t.strXLabelToolTip = QStringLiteral("Scatter Time");
  t.boolAutoFitXUserRangeY = true;
  // A new point size takes effect with the points drawn next.
  t.boolPointSizeReplots = false;
  return t;
}

uint32_t frmScatterPlot::DefaultColor(int n) {
  static constexpr std::array<uint32_t, SeriesCount> c = modDefaultPalette::First<SeriesCount>();
  // The index is clamped, so -3 gives the first colour and a number past the end gives the last.
  return c[size_t(std::clamp(n, 0, SeriesCount - 1))];
}

frmScatterPlot::frmScatterPlot(QWidget* parent) : frmScatterPlot(XYWindowTraits::Scatter(), parent) {}

// The order of the steps matters: the model needs the canvas, the mouse needs the model, and the
// port mirror needs the commands. Several lambdas name members that are made further down; they
// read them when they run, not when they are connected.
frmScatterPlot::frmScatterPlot(const XYWindowTraits& traits, QWidget* parent) : QMainWindow(parent), m_traits(traits) {
  setObjectName(m_traits.strFormName);
  m_section = m_traits.strDefaultSection;
  m_events = new clsChildWindowEvents(this);
  for (int n = 0; n < SeriesCount; ++n) m_colors[size_t(n)] = DefaultColor(n);

  picClient = new QWidget(this);
  setCentralWidget(picClient);
  picGraph = new clsPlotCanvas(picClient);
  picGraph->setObjectName("picGraph");
  // The model draws straight onto the canvas, so both have to live as long as either is in use;
  // the destructor takes the planner away from the canvas for that reason.
  m_model = std::make_unique<clsXYPlotModel>(m_traits.plot, *picGraph);
  m_model->SetErrorLog(nullptr);
  // May run before the labels exist; UpdateLabels returns at once in that case.
  m_model->onAxesMoved = [this] { UpdateLabels(); };
  // Until the window is shown its picture is drawn from the store.
  m_model->SetPictureShown(false);
  // The model's replot ticks on the picture's timer.
  picGraph->AttachPlanner(&m_model->Planner());

  m_mouse = new clsXYPlotMouse(*m_model, this);
  // The box is made later by BuildPanel, so it is looked up at each call and its current state
  // counts.
  m_mouse->useCommonRange = [this] { return chkUseMaxAxis->isChecked(); };
  connect(m_mouse, &clsXYPlotMouse::AxesChanged, this, &frmScatterPlot::AxesMoved);
  connect(m_mouse, &clsXYPlotMouse::PopupRequested, this,
          [this](QPoint at) { m_commands->ShowPopup(QStringLiteral("mnuPopup"), at); });
  // The picture reports its mouse in picture units already.
  connect(picGraph, &clsPlotCanvas::GraphMouseDown, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { m_mouse->MouseDown({x, y}, b); });
  connect(picGraph, &clsPlotCanvas::GraphMouseMove, this,
          [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
            m_mouse->MouseMove({x, y});
            ShowCoordinates(x, y);
          });
  connect(picGraph, &clsPlotCanvas::GraphMouseUp, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) {
            // The popup needs a place on the screen, so the picture units are turned into pixels
            // of the canvas and then into global ones.
            m_mouse->MouseUp({x, y}, b, picGraph->mapToGlobal(picGraph->UnitToPixel({x, y}).toPoint()));
          });
  connect(picGraph, &clsPlotCanvas::GraphResized, this, [this] {
    // Layout sets the size of the canvas while m_resizing is true. The change is only noted then,
    // which keeps one layout from drawing the picture twice.
    if (m_resizing)
      m_pictureResized = true;  // the layout replots once it is done
    else
      m_model->ReplotAll();
  });

  BuildPanel();
  BuildCommands();
  m_file = new clsChartFileCommands(
      ChartFileTexts::XYPlot(m_traits.file.strFormName, m_traits.file.strFileKind),
      [this](const QString& path, bool csv) { return clsXYPlotExport::MakeJob(Snapshot(), path, csv); }, this, this);
  m_mirror = std::make_unique<clsPortStatusMirror>(m_commands, this);
  // Without tracking, the client area would report moves only while a button is held, and the
  // readouts would stay on after the mouse has left the picture.
  picClient->setMouseTracking(true);
  // Reaches the widgets that exist now; the range dialogs made in Load are not covered. Labels
  // that installed the filter earlier do not get it twice, since Qt only moves a filter that is
  // already there.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Esc and the close box run Close until the owner's unload.
  m_frame = new clsWindowFrame(this);
  m_frame->Close = [this] { mnuFileClose_Click(); };
  connect(m_frame, &clsWindowFrame::Activated, this, [this] { m_events->Raise(E::Activated); });
  // A change between normal and maximised goes through Layout as well, which also records the
  // state for Restore.
  connect(m_frame, &clsWindowFrame::StateChanged, this, [this] { Layout(); });
}

frmScatterPlot::~frmScatterPlot() {
  // The picture outlives the model (it goes with the window's children).
  picGraph->AttachPlanner(nullptr);
}

// ---- Options panel ----

void frmScatterPlot::BuildPanel() {
  auto label = [](QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* lb = new QLabel(text, parent);
    Place(lb, l, t, w, h);
    return lb;
  };
  fraOptions = new QGroupBox(QStringLiteral("Options"), picClient);
  fraOptions->setObjectName("fraOptions");
  Place(fraOptions, 120, 480, m_traits.intOptionsFrameWidth, 4035);
  // The panel's places are in twips for the form font: keep its size.
  fraOptions->setFont(modLook::Arial(8.25));
  fraXYAxes = new QGroupBox(QStringLiteral("XY-Axes"), fraOptions);
  fraXYAxes->setObjectName("fraXYAxes");
  Place(fraXYAxes, 120, 300, m_traits.intAxesFrameWidth, 3615);
  const int right = m_traits.intRightColumnLeft;
  label(fraOptions, QStringLiteral("* Double-Click on an axis label to change the axis size."), right, 480, 3975, 255);
  label(fraOptions, QStringLiteral("* Left-Click-and-Drag in the graphing area for a zoom-in box."), right, 720, 4455,
        255);
  label(fraOptions, QStringLiteral("* Right-Click in the graphing area for a context menu."), right, 960, 4215, 255);
  label(fraOptions, QStringLiteral("* Double-Right-Click in the graphing area to auto-fit all axes."), right, 1200,
        4455, 255);
  label(fraOptions, QStringLiteral("Plot Point Size (Pixels):"), right, 1845, 2175, 255);
  cboPointSize = new QComboBox(fraOptions);
  cboPointSize->setObjectName("cboPointSize");
  // The list position is the size minus one, which the handler below and the default in Load both
  // rely on.
  for (int i = 1; i <= 6; ++i) cboPointSize->addItem(QString::number(i));
  Place(cboPointSize, right + 2280, 1800, 735, 360);
  connect(cboPointSize, &QComboBox::currentIndexChanged, this, [this](int i) {
    m_model->SetPointSize(i + 1);
    // Changes made while Load sets the controls do not draw, nor do changes with no series ticked.
    // The pulse-edge plot leaves the points already drawn as they are.
    if (m_loaded && m_anyVisible && m_traits.boolPointSizeReplots) m_model->ReplotAll();
  });
  fraBackgroundColor = new QGroupBox(QStringLiteral("Background Color"), fraOptions);
  Place(fraBackgroundColor, right, 2280, 4455, 855);
  optBackgroundColor[0] = new QRadioButton(QStringLiteral("Black"), fraBackgroundColor);
  Place(optBackgroundColor[0], 240, 360, 1215, 255);
  optBackgroundColor[1] = new QRadioButton(QStringLiteral("White"), fraBackgroundColor);
  Place(optBackgroundColor[1], 2160, 360, 1335, 255);
  // Checked before the handlers are connected. ApplyBackground would otherwise run now and reach
  // for series labels that are made further down.
  optBackgroundColor[0]->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    optBackgroundColor[size_t(i)]->setObjectName(QStringLiteral("optBackgroundColor(%1)").arg(i));
    connect(optBackgroundColor[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      // Switching reports twice, once for the button going off and once for the one going on; only
      // the latter applies its colour.
      if (on) ApplyBackground(i);
    });
  }

  for (const auto& h : m_traits.columns) {
    QLabel* l = label(fraXYAxes, h.strText, h.intLeft, 360, h.intWidth, 240);
    // Headings of this width stand over the item choosers and are centred on them.
    if (h.intWidth == 2715) l->setAlignment(Qt::AlignHCenter);
  }
  for (int n = 0; n < SeriesCount; ++n) {
    // Rows are 480 twips apart, the first at 720: the row of n = 2 starts at 720 + 960 = 1680.
    const int t = 720 + 480 * n;
    const QString number = QString::number(n + 1);
    lblNumber[size_t(n)] = label(fraXYAxes, number + ":", 240, t + 45, 165, 240);
    lblNumber[size_t(n)]->setFont(modLook::Arial(8.25, true));
    auto* chk = chkActive[size_t(n)] = new QCheckBox(fraXYAxes);
    chk->setObjectName(QStringLiteral("chkActive(%1)").arg(n));
    chk->setToolTip(QStringLiteral("Makes the XY-Axis %1 Data Visible on the Graph").arg(n + 1));
    Place(chk, 480, t + 30, 255, 255);
    connect(chk, &QCheckBox::toggled, this, [this, n](bool on) {
      // The model has to know the new state first, because VisibleBoxStep updates labels and
      // picture from it. This runs for setChecked calls from code too, unless the signals are
      // blocked as in LoadList.
      m_model->SetVisible(n, on);
      VisibleBoxStep(n);
    });
    for (bool isX : {true, false}) {
      if (isX && m_traits.intXChooserLeft < 0) continue;
      auto* cbo = new QComboBox(fraXYAxes);
      cbo->setObjectName(QStringLiteral("%1(%2)").arg(isX ? "cboXs" : "cboYs").arg(n));
      Place(cbo, isX ? m_traits.intXChooserLeft : m_traits.intYChooserLeft, t, 2775, 360);
      connect(cbo, &QComboBox::currentIndexChanged, this, [this, n, isX](int i) {
        // Index -1 means that nothing is chosen and has no item to pass on.
        if (i >= 0) ItemChosen(n, isX);
      });
      (isX ? cboXs : cboYs)[size_t(n)] = cbo;
    }
    auto* pick = picColor[size_t(n)] = new QToolButton(fraXYAxes);
    pick->setObjectName(QStringLiteral("picColor(%1)").arg(n));
    Place(pick, m_traits.intColorLeft, t, 615, 360);
    connect(pick, &QToolButton::clicked, this, [this, n] { PickColor(n); });
    auto* clear = cmdClear[size_t(n)] = new QToolButton(fraXYAxes);
    clear->setObjectName(QStringLiteral("cmdClear(%1)").arg(n));
    clear->setText(QStringLiteral("X"));
    clear->setToolTip(QStringLiteral("Clear the Individual Axis %1 of All Data").arg(n + 1));
    Place(clear, m_traits.intClearLeft, t, 375, 375);
    connect(clear, &QToolButton::clicked, this, [this, n] { mnuViewClearAxis_Click(n); });
    imgAutoFit[size_t(n)] = label(fraXYAxes, {}, m_traits.intAutoFitLeft, t, 495, 255);
    imgAutoFit[size_t(n)]->setToolTip(QStringLiteral("Automatically Scale The X and Y-Axis To Fit New Data Points"));
    imgDrawLines[size_t(n)] = label(fraXYAxes, {}, m_traits.intDrawLinesLeft, t, 495, 255);
    imgDrawLines[size_t(n)]->setToolTip(QStringLiteral("Draw Lines Between The Data Points"));
    for (QLabel* img : {imgAutoFit[size_t(n)], imgDrawLines[size_t(n)]}) img->installEventFilter(this);
    imgAutoFit[size_t(n)]->setObjectName(QStringLiteral("imgAutoFit(%1)").arg(n));
    imgDrawLines[size_t(n)]->setObjectName(QStringLiteral("imgDrawLines(%1)").arg(n));
    // Disabled until LoadList has entries to offer and the model says which series can be used.
    for (QWidget* w : {static_cast<QWidget*>(chk), static_cast<QWidget*>(cboXs[size_t(n)]),
                       static_cast<QWidget*>(cboYs[size_t(n)])})
      if (w) w->setEnabled(false);

    // A shared X axis has one X readout.
    if (n == 0 || !SharedX()) lblXCoord[size_t(n)] = label(picClient, {}, 120 + 1800 * n, 0, 2085, 240);
    lblYCoord[size_t(n)] = label(picClient, {}, m_traits.intYReadoutLeft + 1800 * n, 0, 2085, 240);
    for (QLabel* r : {lblXCoord[size_t(n)], lblYCoord[size_t(n)]})
      if (r) r->setFont(modLook::Arial(8.25, true));
    for (int k = 0; k < 5; ++k) {
      for (bool isX : {true, false}) {
        auto* l = new QLabel(picClient);
        l->setFont(modLook::Arial(6.75));
        l->setObjectName(QStringLiteral("lbl%1Axis%2_%3").arg(isX ? "X" : "Y").arg(n).arg(k));
        l->installEventFilter(this);
        l->hide();
        (isX ? lblXAxis : lblYAxis)[size_t(n)][size_t(k)] = l;
      }
    }
  }
  chkUseMaxAxis = new QCheckBox(m_traits.strUseMaxCaption, fraXYAxes);
  chkUseMaxAxis->setObjectName("chkUseMaxAxis");
  chkUseMaxAxis->setToolTip(m_traits.strUseMaxToolTip);
  if (!m_traits.strTimeCaption.isEmpty()) {
    lblTime = new QLabel(m_traits.strTimeCaption, picClient);
    lblTime->setObjectName("lblTime");
    lblTime->setFont(modLook::Arial(8.25, true));
    // Layout centres the caption by its width, so it has to have its final size from here on.
    lblTime->adjustSize();
  }
  Place(chkUseMaxAxis, 240, 3240, 5895, 255);

  // The switch pictures: green on, red off, raised or pressed, on black or
  // on white.
  for (bool green : {true, false})
    for (bool down : {false, true})
      for (bool black : {true, false}) {
        // Two states each for on, pressed and background make eight pictures. A pressed one is
        // moved a pixel right and down. The background is part of the picture, so a change of
        // background needs another picture and not just another palette.
        QPixmap pm(32, 18);
        pm.fill(black ? Qt::black : Qt::white);
        QPainter p(&pm);
        const QColor face = green ? QColor(0, 200, 0) : QColor(220, 0, 0);
        p.fillRect(QRect(3, 3, 26, 12).translated(down ? 1 : 0, down ? 1 : 0), face);
        p.setPen(down ? Qt::darkGray : Qt::lightGray);
        p.drawRect(QRect(2, 2, 27, 13).translated(down ? 1 : 0, down ? 1 : 0));
        imlBitmaps.insert(clsXYPlotModel::ToggleImageKey(green, down, black), pm);
      }
}

// A key that is not in the set gives a null picture.
QPixmap frmScatterPlot::Image(const QString& key) const { return imlBitmaps.value(key); }

// The key is kept as a property beside the pixmap, since a label cannot tell which picture it was
// given.
QString frmScatterPlot::ImageKey(const QLabel* image) const { return image->property("imageKey").toString(); }

// Puts the released picture on every switch, from the model's state and the current background.
// Whatever changes either of these has to call this, as the labels do not follow the model by
// themselves.
void frmScatterPlot::ShowToggleImages() {
  const bool black = optBackgroundColor[0]->isChecked();
  for (int n = 0; n < SeriesCount; ++n) {
    const std::pair<QLabel*, clsXYPlotModel::Toggle> images[] = {
        {imgAutoFit[size_t(n)], clsXYPlotModel::Toggle::AutoFit},
        {imgDrawLines[size_t(n)], clsXYPlotModel::Toggle::DrawLines}};
    for (const auto& [img, which] : images) {
      const QString key = m_model->ToggleImageKey(n, which, false, black);
      img->setProperty("imageKey", key);
      img->setPixmap(Image(key).scaled(img->size()));
    }
  }
}

// ---- Commands ----

QList<clsCommandSurface::Item> frmScatterPlot::CommandTable() {
  const QString noun = m_traits.strGraphNoun;
  QList<I> t = clsCommandSurface::GraphFileRows(noun, 13, [this] { mnuFileSaveGraphAs_Click(); },
                                                [this] { mnuFilePrintGraph_Click(); },
                                                [this] { mnuFileClose_Click(); });
  t << clsCommandSurface::EditRows(false)
    << clsCommandSurface::ViewOptionsRows([this](bool show) { setShowOptions(show); }, 17, 18);
  t << QList<I>{
      I::Separator("mnuView"),
  };
  // Shared by the View menu and the popup, so the two entries read the same.
  const QString autoFitX = QStringLiteral("Auto-Fit &X-Axis, User Range Y-Axis");
  if (m_traits.boolAutoFitXUserRangeY)
    t << I::Entry("mnuView", "mnuViewAutoFitXUserRangeY", autoFitX, "F2", [this] { UserRangeXUserRangeY(true); });
  t << I::Entry("mnuView", "mnuViewUserRangeXUserRangeY", "User Range X-Axis, User Range &Y-Axis", "F3",
                [this] { UserRangeXUserRangeY(); })
    << I::Separator("mnuView")
    << I::Entry("mnuView", "mnuViewAutoFitAll", "&Auto-Fit All Axes", "Ctrl+A", [this] { AutoFitAll(); })
    << I::Separator("mnuView");
  // One entry per series under a single name, told apart by Indexed. The captions count from 1
  // while the handler gets n, which counts from 0.
  for (int n = 0; n < SeriesCount; ++n)
    t << I::Entry("mnuView", "mnuViewClearAxis", QStringLiteral("Clear Axis &%1").arg(n + 1), {},
                  [this, n] { mnuViewClearAxis_Click(n); })
             .Indexed(n);
  t << I::Entry("mnuView", "mnuViewClearAllAxes", "&Clear All Axes", "F4", [this] { mnuViewClearAllAxes_Click(); })
           .OnToolbar("clearallaxes", 15);
  t << clsCommandSurface::WorkStationRows(
           {clsCommandSurface::AllStations(), 1, {clsCommandSurface::Station::Arvelle}})
    << I::ToolbarSeparator(5);
  using P = clsCommandSurface::Port;
  t << clsCommandSurface::PortMenu({P::Terminal, clsCommandSurface::TerminalPortKeys()})
    << clsCommandSurface::PortMenu({P::Vexa, clsCommandSurface::VexaPortKeys(), "vexaport", 6, 7, 8})
    << I::ToolbarSeparator(9) << clsCommandSurface::PortMenu({P::Zephrel, {}, "zephrelport", 10, 11})
    << I::ToolbarSeparator(12) << I::ToolbarSeparator(14) << I::ToolbarSeparator(16);
  t << I::Menu("mnuHelp", "&Help")
    << I::Entry("mnuHelp", "mnuHelpShowDebugLog", "Show &Debug Log", "F9", [this] { ShowDebugLog(); })
    << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9", [this] { ClearDebugLog(); })
    << I::Separator("mnuHelp")
    << I::Entry("mnuHelp", "mnuHelpAbout", "&About " + modProgram::ProgramTitle, {}, [this] { ShowAbout(); });
  // ShowPopup opens this menu after a single right click. Its entries run the same handlers as
  // their View counterparts but carry no shortcut keys, as a key bound twice would be ambiguous.
  t << I::Popup("mnuPopup", "Popup Menu");
  if (m_traits.boolAutoFitXUserRangeY)
    t << I::Entry("mnuPopup", "mnuPopupAutoFitXUserRangeY", autoFitX, {}, [this] { UserRangeXUserRangeY(true); });
  t << I::Entry("mnuPopup", "mnuPopupUserRangeXUserRangeY", "User Range X-Axis, User Range &Y-Axis", {},
                [this] { UserRangeXUserRangeY(); })
    << I::Separator("mnuPopup")
    << I::Entry("mnuPopup", "mnuPopupAutoFitAll", "&Auto-Fit All Axes", {}, [this] { AutoFitAll(); })
    << I::Separator("mnuPopup");
  for (int n = 0; n < SeriesCount; ++n)
    t << I::Entry("mnuPopup", "mnuPopupClearAxis", QStringLiteral("Clear Axis &%1").arg(n + 1), {},
                  [this, n] { mnuViewClearAxis_Click(n); })
             .Indexed(n);
  t << I::Entry("mnuPopup", "mnuPopupClearAllAxes", "&Clear All Axes", {}, [this] { mnuViewClearAllAxes_Click(); });
  return t;
}

void frmScatterPlot::BuildCommands() {
  m_commands = new clsCommandSurface(this);
  m_commands->setEvents(m_events);
  // The log is fetched at each use, so a log handed over later by setErrorLogObj is the one
  // written to.
  m_commands->setErrorLog(m_traits.strFormName, [this]() -> clsErrorLog& { return m_log.Get(); });
  m_commands->Build(this, CommandTable());
  // The port buttons' descriptions name the port first; every other
  // button's description is its tooltip's text.
  const std::pair<const char*, const char*> descriptions[] = {{"vexaportopen", "VEXA Open Port"},
                                                              {"vexaportclose", "VEXA Close Port"},
                                                              {"zephrelportopen", "Zephrel Open Port"},
                                                              {"zephrelportclose", "Zephrel Close Port"}};
  for (const auto& [key, text] : descriptions)
    if (QAction* b = m_commands->Button(QLatin1String(key))) b->setText(QLatin1String(text));
  setMenuBar(m_commands->MenuBar());
  // The toolbar stands in the client area, as the layout's 420 twips.
  QToolBar* bar = m_commands->ToolBar();
  bar->setParent(picClient);
  bar->setMovable(false);
  // setParent hides a widget, so the bar has to be shown again in its new place.
  bar->show();
  // The panel starts out visible, so only Hide Options is offered. The enabled states of these two
  // entries are also the record of whether the panel is shown; see OptionsShown.
  m_commands->setEnabled(QStringLiteral("mnuViewShowOptions"), false);
}

void frmScatterPlot::SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) {
  m_mirror->SetTerminalPortStatus(frmPortSettings, strWindowCaption);
}
void frmScatterPlot::SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) {
  m_mirror->SetVexaPortStatus(frmPortSettings, strWindowCaption);
}
void frmScatterPlot::SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption) {
  m_mirror->SetZephrelPortStatus(objIOChannel, strWindowCaption);
}

void frmScatterPlot::SetSaveGraphAsEnabled(bool enabled) {
  // Each step on its own: the event goes out even if one fails.
  modSteps::Run(m_log.Get(), m_traits.strFormName,
                [&] { m_commands->setEnabled(QStringLiteral("mnuFileSaveGraphAs"), enabled); });
  modSteps::Run(m_log.Get(), m_traits.strFormName,
                [&] { m_commands->setButtonEnabled(QStringLiteral("savegraphas"), enabled); });
  // Sent on every call, also when the state has not changed.
  emit SaveGraphAsEnabledChange();
}

// Closing only hides the window: its data and settings stay in memory until the owner calls
// Unload. The event is raised first, while the window is still on screen.
void frmScatterPlot::mnuFileClose_Click() {
  m_events->Raise(E::Closing);
  hide();
}

void frmScatterPlot::mnuFileSaveGraphAs_Click() { m_file->mnuFileSaveGraphAs_Click(); }
void frmScatterPlot::mnuFilePrintGraph_Click() { m_file->mnuFilePrintGraph_Click(); }

void frmScatterPlot::ShowDebugLog() { m_log.Get().PrintMessageBoxErrorLog(); }
void frmScatterPlot::ClearDebugLog() { m_log.Get().ClearErrorLog(); }
void frmScatterPlot::ShowAbout() {
  frmAbout about;
  about.exec();
}

// Window, model and file commands get the same log, so that faults from all three end up in one
// place.
void frmScatterPlot::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_log.Set(objNewErrorLog);
  m_model->SetErrorLog(objNewErrorLog);
  m_file->SetErrorLogObj(objNewErrorLog);
}

// ---- Load and unload ----

void frmScatterPlot::SaveSetting(const QString& key, const QString& value) {
  // Unload writes the keys one after another through this method. A failure is logged with its key
  // and not passed on, so the remaining keys are still written.
  try {
    modSettings::SaveSetting(m_section, key, value);
  } catch (...) {
    m_log.LogError(m_traits.strFormName + QStringLiteral(": SaveSetting - ") + key + QStringLiteral(": ") +
                   modSteps::CaughtReason());
  }
}

clsSettingsTable frmScatterPlot::Settings() const {
  using R = SettingsRow;
  // A stored text that does not read as its type gives the key's default,
  // so one corrupt value never breaks the load.
  const SettingsBounds single{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // An axis range is a pair of rows, an origin with default 0 and an end with the given default.
  // The bounds are those of a float, since the values are narrowed to one on loading.
  const auto range = [&](const QString& origin, const QString& end, float defEnd) {
    return std::array{R::Number(origin, 0, single), R::Number(end, defEnd, single)};
  };
  // In the order the unload writes them.
  std::vector<SettingsRow> rows{
      R::Boolean(QStringLiteral("OptionsVisible"), true), R::Text(QStringLiteral("PointSize"), QStringLiteral("5")),
      R::Whole(QStringLiteral("UseMaxAxis"), 0, 0, 1), R::Whole(QStringLiteral("BackgroundColor"), 0, 0, 1)};
  const auto add = [&rows](const std::array<SettingsRow, 2>& pair) {
    rows.insert(rows.end(), pair.begin(), pair.end());
  };
  // A shared X axis has one set of keys without a digit. Otherwise each series has its own, so
  // series 0 uses XOrigin0 and XEnd0.
  if (SharedX()) {
    add(range(QStringLiteral("XOrigin"), QStringLiteral("XEnd"), m_traits.plot.sngInitialXEnd));
    add(range(QStringLiteral("UserXOrigin"), QStringLiteral("UserXEnd"), m_traits.plot.sngInitialXEnd));
  }
  for (int n = 0; n < SeriesCount; ++n) {
    const QString k = QString::number(n);
    if (!SharedX()) {
      add(range("XOrigin" + k, "XEnd" + k, 1.0f));
      add(range("UserXOrigin" + k, "UserXEnd" + k, 1.0f));
    }
    add(range("YOrigin" + k, "YEnd" + k, 1.0f));
    add(range("UserYOrigin" + k, "UserYEnd" + k, 1.0f));
    // The bounds leave room for three colour bytes and nothing above them.
    rows.push_back(R::Whole("Color" + k, DefaultColor(n), 0, 0xFFFFFF));
    rows.push_back(R::Boolean("DrawLines" + k, false));
    rows.push_back(R::Boolean("AutoFit" + k, true));
  }
  rows.push_back(R::Number(QStringLiteral("FormHeight"), DefaultHeight));
  rows.push_back(R::Number(QStringLiteral("FormWidth"), DefaultWidth));
  // Load and Unload both build this table, so a key added here also needs a place in each of them:
  // one to apply the value, the other to supply its text.
  return clsSettingsTable(m_section, std::move(rows));
}

// Has to run before the range commands are used, because it makes the dialogs they read. The
// controls are set while m_loaded is still false; their handlers update the state but do not draw.
void frmScatterPlot::Load() {
  const clsSettingsTable::Values v = Settings().Read();
  // The table keeps numbers as doubles, while axes and dialogs work with floats.
  const auto single = [&v](const QString& key) { return float(v.value(key).number); };
  const auto flag = [&v](const QString& key) { return v.value(key).Boolean(); };
  modMain::SetWindowIcon(this, m_traits.strIcon, false, true, false);
  // The baud tags are the port submenus' own (PortSubmenus stores them).
  if (SharedX()) {
    // The dialogs are children of the window and go with it.
    m_timeDialog = new frmXAxisRange(this);
    connect(m_timeDialog, &frmXAxisRange::Apply, this, [this] { DialogApplied(0, true); });
  }
  for (int n = 0; n < SeriesCount; ++n) {
    if (!SharedX()) {
      m_xDialogs[size_t(n)] = new frmAxisRange(this);
      m_xDialogs[size_t(n)]->SetForXAxis();
    }
    m_yDialogs[size_t(n)] = new frmAxisRange(this);
    for (bool isX : {true, false}) {
      // With a shared X axis the X dialogs are null; the time dialog was connected above instead.
      frmAxisRange* d = (isX ? m_xDialogs : m_yDialogs)[size_t(n)];
      if (d) connect(d, &frmAxisRange::Apply, this, [this, n, isX] { DialogApplied(n, isX); });
    }
  }
  // One shared X: the Y keys series after series, then the X keys without
  // a series digit.
  for (int n = 0; SharedX() && n < SeriesCount; ++n) {
    const QString k = QString::number(n);
    XYSeries& sr = m_model->Series(n);
    // YOrigin and YEnd are the range shown last and go to the model. The User keys are the range
    // last accepted in the dialog, which the User Range commands bring back; the two can differ.
    sr.Y.sngOrigin = single("YOrigin" + k);
    sr.Y.sngEnd = single("YEnd" + k);
    m_yDialogs[size_t(n)]->Range(single("UserYOrigin" + k), single("UserYEnd" + k));
    m_yDialogs[size_t(n)]->setWindowIcon(windowIcon());
    sr.AutoFit = flag("AutoFit" + k);
    sr.DrawLines = flag("DrawLines" + k);
  }
  if (SharedX()) {
    XYAxis& x = m_model->XAxisOf(0);
    x.sngOrigin = single(QStringLiteral("XOrigin"));
    x.sngEnd = single(QStringLiteral("XEnd"));
    // Set before the range is filled in, as a stored time origin may be below zero.
    m_timeDialog->setAllowNegativeTime(true);
    m_timeDialog->setWindowIcon(windowIcon());
    m_timeDialog->Range(single(QStringLiteral("UserXOrigin")), single(QStringLiteral("UserXEnd")));
  }
  for (int n = 0; !SharedX() && n < SeriesCount; ++n) {
    const QString k = QString::number(n);
    XYSeries& sr = m_model->Series(n);
    sr.X.sngOrigin = single("XOrigin" + k);
    sr.X.sngEnd = single("XEnd" + k);
    sr.Y.sngOrigin = single("YOrigin" + k);
    sr.Y.sngEnd = single("YEnd" + k);
    m_xDialogs[size_t(n)]->Range(single("UserXOrigin" + k), single("UserXEnd" + k));
    m_xDialogs[size_t(n)]->setWindowIcon(windowIcon());
    m_yDialogs[size_t(n)]->Range(single("UserYOrigin" + k), single("UserYEnd" + k));
    m_yDialogs[size_t(n)]->setWindowIcon(windowIcon());
    sr.AutoFit = flag("AutoFit" + k);
    sr.DrawLines = flag("DrawLines" + k);
  }
  // From the smallest size it writes to a few screens, else the default.
  const auto side = [&](const QString& key, float def) {
    return float(modNumeric::StoredWindowSide(v.value(key).number, 4000, def));
  };
  const float height = side(QStringLiteral("FormHeight"), DefaultHeight);
  const float width = side(QStringLiteral("FormWidth"), DefaultWidth);
  // The frame's share of the outer size. It is zero for a window that is not visible, where
  // OuterSize returns the plain size.
  const QSize frame = OuterSize() - size();
  // Stored sides are outer sizes in twips. A stored 9000 is 600 pixels; with a frame 8 pixels
  // wide, the width set is 592. The lower limit of 1 keeps the result a valid size.
  resize(std::max(1, int(std::lround(width / Twip)) - frame.width()),
         std::max(1, int(std::lround(height / Twip)) - frame.height()));
  setShowOptions(flag(QStringLiteral("OptionsVisible")));
  // A point size outside the list gives "5".
  int point = cboPointSize->findText(v.value(QStringLiteral("PointSize")).text);
  // Position 4 is the entry "5", since the list starts at 1.
  cboPointSize->setCurrentIndex(point < 0 ? 4 : point);
  chkUseMaxAxis->setChecked(v.value(QStringLiteral("UseMaxAxis")).Int() == 1);
  m_backgroundIndex = v.value(QStringLiteral("BackgroundColor")).Int();
  // Read before ApplySeriesColors below, which copies them to the model, the labels and the colour
  // buttons.
  for (int n = 0; n < SeriesCount; ++n) m_colors[size_t(n)] = uint32_t(v.value("Color" + QString::number(n)).number);
  ShowToggleImages();
  optBackgroundColor[size_t(m_backgroundIndex)]->setChecked(true);
  // Called directly as well, because checking a button that is already checked sends no signal and
  // the stored colour would not be applied.
  ApplyBackground(m_backgroundIndex);
  ApplySeriesColors();
  m_model->ClearAllAxes();
  // No series is ticked at this point, so there is nothing to save until VisibleBoxStep sees a
  // tick.
  SetSaveGraphAsEnabled(false);
  ClearCoordinates();
  UpdateLabels();
  // Set last: from here on, changes to the controls may draw.
  m_loaded = true;
}

// Runs once; later calls return at once. A save under way and the replot timer are stopped before
// the settings are gathered, so neither works on while the window is going away.
void frmScatterPlot::Unload() {
  if (m_unloading) return;
  m_unloading = true;
  // From now on the frame lets a close through instead of turning it into Close.
  m_frame->setUnloading(true);
  m_file->StopSave();
  m_model->Planner().Stop();
  // Gathered by key, in no order; the settings table decides the order of writing.
  QHash<QString, QString> texts{{QStringLiteral("OptionsVisible"), BoolText(OptionsShown())},
                                {QStringLiteral("PointSize"), cboPointSize->currentText()},
                                {QStringLiteral("UseMaxAxis"), chkUseMaxAxis->isChecked() ? "1" : "0"},
                                {QStringLiteral("BackgroundColor"), QString::number(m_backgroundIndex)}};
  const auto range = [&texts](const QString& origin, const QString& end, float o, float e) {
    texts.insert(origin, SingleText(o));
    texts.insert(end, SingleText(e));
  };
  if (SharedX()) {
    const XYAxis& x = m_model->XAxisOf(0);
    range(QStringLiteral("XOrigin"), QStringLiteral("XEnd"), x.sngOrigin, x.sngEnd);
    // The dialogs exist only after Load. Without them the user ranges are left out.
    if (m_timeDialog)
      range(QStringLiteral("UserXOrigin"), QStringLiteral("UserXEnd"), m_timeDialog->Origin(),
            m_timeDialog->EndPoint());
  }
  for (int n = 0; n < SeriesCount; ++n) {
    const QString k = QString::number(n);
    const XYSeries& sr = m_model->Series(n);
    if (!SharedX()) range("XOrigin" + k, "XEnd" + k, sr.X.sngOrigin, sr.X.sngEnd);
    if (const frmAxisRange* d = m_xDialogs[size_t(n)])
      range("UserXOrigin" + k, "UserXEnd" + k, d->Origin(), d->EndPoint());
    range("YOrigin" + k, "YEnd" + k, sr.Y.sngOrigin, sr.Y.sngEnd);
    if (const frmAxisRange* d = m_yDialogs[size_t(n)])
      range("UserYOrigin" + k, "UserYEnd" + k, d->Origin(), d->EndPoint());
    // Written as a decimal number, which is how the whole-number row reads it back.
    texts.insert("Color" + k, QString::number(m_colors[size_t(n)]));
    texts.insert("DrawLines" + k, BoolText(sr.DrawLines));
    texts.insert("AutoFit" + k, BoolText(sr.AutoFit));
  }
  // Only a normal window writes its size, so the last normal one stays.
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    // Back to outer twips, the unit in which Load reads them.
    const QSize outer = OuterSize() * Twip;
    for (const auto& [key, v] : {std::pair{QStringLiteral("FormHeight"), outer.height()},
                                 std::pair{QStringLiteral("FormWidth"), outer.width()}}) {
      // The limit is that of Load. 267 pixels are 4005 twips and are written; 266 are 3990 and
      // count as too small, and then the traits say whether a fixed size is written or none.
      if (v > 4000)
        texts.insert(key, QString::number(v));
      else if (m_traits.intSmallSizeWritten > 0)
        texts.insert(key, QString::number(m_traits.intSmallSizeWritten));
    }
  }
  // Each text goes through SaveSetting, so one that cannot be stored is logged and the others
  // follow.
  Settings().Write(texts, [this](const QString& key, const QString& text) { SaveSetting(key, text); });
  modSettings::Sync();
}

// ---- Layout ----

QSize frmScatterPlot::OuterSize() const {
  // A window never shown has no frame yet (and a stale frame geometry).
  return isVisible() ? frameGeometry().size() : size();
}

// The layout reckons in twips: a client area 800 pixels wide is 12000 here.
QSize frmScatterPlot::ClientTwips() const { return picClient->size() * Twip; }

// No separate flag is kept: Hide Options is enabled exactly while the panel is shown.
bool frmScatterPlot::OptionsShown() const { return m_commands->isEnabled(QStringLiteral("mnuViewHideOptions")); }

// The two entries always get opposite states. They are set before Layout, which reads Show Options
// to decide where the picture starts.
void frmScatterPlot::setShowOptions(bool boolShowOptions) {
  fraOptions->setVisible(boolShowOptions);
  m_commands->setEnabled(QStringLiteral("mnuViewShowOptions"), !boolShowOptions);
  m_commands->setEnabled(QStringLiteral("mnuViewHideOptions"), boolShowOptions);
  Layout();
}

void frmScatterPlot::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Layout();
}

// A window not on screen draws nothing: it is drawn from the store when shown.
void frmScatterPlot::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The model was told at construction and on hiding that its picture is off screen; now it may
  // draw again.
  m_model->SetPictureShown(true);
}

void frmScatterPlot::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  // Minimised (a hide by the window system) it goes on drawing, so that
  // restored it shows what it showed, points the store has since let go
  // of included; a redraw from the store would lose those.
  if (event->spontaneous()) return;
  m_model->SetPictureShown(false);
}

// Places everything below the menu in twips: toolbar, picture, grid lines, readouts, time caption
// and then the axis labels. It runs on resizing, on a change of window state and when the panel is
// shown or hidden, so it must not depend on which of these called it.
void frmScatterPlot::Layout() {
  // Minimising is left out, so the state kept is the one to come back to.
  if (!(windowState() & Qt::WindowMinimized)) m_frame->setLastState(windowState() & Qt::WindowMaximized);
  // Tells the canvas's resize handler to note a change of size instead of drawing; the flag is
  // cleared once everything is in place.
  m_resizing = true;
  m_pictureResized = false;
  // A hidden window's layout does not run: place the client area here.
  if (!isVisible()) {
    const int bar = menuBar() ? menuBar()->sizeHint().height() : 0;
    picClient->setGeometry(0, bar, width(), std::max(0, height() - bar));
  }
  const QSize client = ClientTwips();
  // 420 twips are 28 pixels.
  if (QToolBar* bar = m_commands->ToolBar()) bar->setGeometry(0, 0, picClient->width(), 420 / Twip);
  // The margin holds the Y labels, which start at 100 and are 880 wide and so end at 980.
  m_graphLeft = 1000;
  // The options panel reaches from 480 to 4515. With it shown the picture starts at 5000, without
  // it just below the toolbar.
  m_graphTop = m_commands->isEnabled(QStringLiteral("mnuViewShowOptions")) ? 890 : 5000;
  const int h = client.height() - m_traits.intBottomMargin - m_graphTop;
  const int w = client.width() - 120 - m_graphLeft;
  // A window too small for a picture keeps the last usable size. With the panel shown, a bottom
  // margin of 720 and a client height of 5500, h is -220 and the old height stays.
  if (h > 500) m_graphHeight = h;
  if (w > 500) m_graphWidth = w;
  Place(picGraph, m_graphLeft, m_graphTop, m_graphWidth, m_graphHeight);
  // Four equal gaps, each shortened by 2 so that the last line falls just inside the edge. A
  // picture 8000 wide has lines at 0, 1998, 3996, 5994 and 7992.
  m_xGrid = m_graphWidth / 4.0 - 2;
  m_yGrid = m_graphHeight / 4.0 - 2;
  QList<double> ys;
  // Picture units count upward, so the first line is at the top, at 1.0. With a height of 4000 the
  // spacing is 998 and the fifth line is at 1 - 3992 / 4000 = 0.002.
  for (int i = 0; i < 5; ++i) ys << 1.0 - (i * m_yGrid) / m_graphHeight;
  picGraph->SetHorizontalGridLines(ys);
  QList<double> xs;
  for (int i = 0; i < 5; ++i) xs << (i * m_xGrid) / m_graphWidth;
  picGraph->SetVerticalGridLines(xs);
  for (int n = 0; n < SeriesCount; ++n) {
    if (lblXCoord[size_t(n)])
      Place(lblXCoord[size_t(n)], 120 + 1800 * n, client.height() - m_traits.intXReadoutRise, 2085, 240);
    Place(lblYCoord[size_t(n)], m_traits.intYReadoutLeft + 1800 * n, client.height() - 250, 2085, 240);
  }
  if (lblTime) {
    const int width = lblTime->width() * Twip;
    // Centred under the picture, 240 twips below its lower edge.
    Place(lblTime, m_graphLeft + m_graphWidth / 2 - width / 2, m_graphTop + m_graphHeight + 240, width,
          lblTime->height() * Twip);
  }
  // After the picture and the grid spacing are set, because the labels are placed from both.
  UpdateLabels();
  m_resizing = false;
  // Only a new picture size clears the picture; a layout that keeps it (a
  // window state change, a minimise and restore) keeps what it shows.
  if (m_pictureResized && m_loaded && m_anyVisible) m_model->ReplotAll();
}

// Brings texts, places and tooltips of the axis labels in line with the model. It draws nothing on
// the picture, so callers that moved an axis ask for a replot themselves.
void frmScatterPlot::UpdateLabels() {
  if (!lblXAxis[0][0]) return;
  modXYAxisLabels::LabelFrame f;
  f.pictureLeft = m_graphLeft;
  f.pictureTop = m_graphTop;
  f.pictureWidth = m_graphWidth;
  f.pictureHeight = m_graphHeight;
  f.labelHeight = 165;
  const QFontMetrics fm(lblXAxis[0][0]->font());
  // Widths are wanted in twips, with two pixels to spare: a text 30 pixels wide counts as (30 + 2)
  // * 15 = 480.
  f.widthOf = [fm](const QString& t) { return double(fm.horizontalAdvance(t) + 2) * Twip; };
  f.gridSpacing = m_xGrid;
  const auto xs = modXYAxisLabels::UpdateAndMoveXLabels(*m_model, f);
  // The same frame serves both directions, so the spacing has to be changed between the two calls.
  f.gridSpacing = m_yGrid;
  const auto ys = modXYAxisLabels::UpdateAndMoveYLabels(*m_model, f);
  for (int n = 0; n < SeriesCount; ++n)
    for (int k = 0; k < 5; ++k) {
      QLabel* xl = lblXAxis[size_t(n)][size_t(k)];
      const auto& xp = xs[size_t(n)];
      // Every label of a shown axis carries its item's name, hidden ones too.
      const QString xTip = SharedX() ? m_traits.strXLabelToolTip : cboXs[size_t(n)]->currentText();
      if (SharedX() || m_model->Visible(n)) xl->setToolTip(xTip);
      if (m_model->Visible(n)) lblYAxis[size_t(n)][size_t(k)]->setToolTip(cboYs[size_t(n)]->currentText());
      // A label is shown only when it has both a text and a place; all others are hidden, which
      // also clears labels left from an axis no longer shown.
      if (xp.texts[size_t(k)] && xp.tops[size_t(k)]) {
        xl->setText(*xp.texts[size_t(k)]);
        Place(xl, int(xp.lefts[size_t(k)]), int(*xp.tops[size_t(k)]), int(f.widthOf(xl->text())), 165);
        xl->show();
      } else {
        xl->hide();
      }
      QLabel* yl = lblYAxis[size_t(n)][size_t(k)];
      const auto& yp = ys[size_t(n)];
      if (yp.texts[size_t(k)] && yp.tops[size_t(k)]) {
        yl->setText(*yp.texts[size_t(k)]);
        // Y labels share one fixed column at the left edge, whatever the length of their text.
        Place(yl, 100, int(*yp.tops[size_t(k)]), 880, 165);
        yl->show();
      } else {
        yl->hide();
      }
    }
}

// 2 when the last state that was not minimised was maximised, otherwise 0.
int frmScatterPlot::LastWindowState() const { return (m_frame->LastState() & Qt::WindowMaximized) ? 2 : 0; }

void frmScatterPlot::Restore() {
  m_frame->Restore();
  setFocus();
}

// ---- Background and colours ----

void frmScatterPlot::ApplyBackground(int i) {
  // Any other index falls back to black, which keeps the index valid for the buttons and the
  // stored setting.
  if (i != 0 && i != 1) i = 0;
  m_backgroundIndex = i;
  const uint32_t b = i == 0 ? Black : White;
  // The text takes the opposite colour, white on black and black on white.
  const uint32_t f = i == 0 ? 0xFFFFFFu : 0x000000u;
  const uint32_t rgb = b & 0xFFFFFFu;
  // No text colour for the client area itself; the labels on it are coloured one by one below.
  SetColors(picClient, rgb, std::nullopt);
  picGraph->SetBackColour(rgb);
  QList<QWidget*> both{fraOptions, fraXYAxes, fraBackgroundColor, chkUseMaxAxis, cboPointSize,
                       optBackgroundColor[0], optBackgroundColor[1]};
  for (QLabel* l : fraOptions->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) both << l;
  for (QLabel* l : fraXYAxes->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    bool seriesOwn = false;
    for (int n = 0; n < SeriesCount; ++n)
      seriesOwn = seriesOwn || l == lblNumber[size_t(n)] || l == imgAutoFit[size_t(n)] || l == imgDrawLines[size_t(n)];
    // The number keeps its series colour and is handled further down; the two switches show
    // pictures, which ShowToggleImages replaces.
    if (!seriesOwn) both << l;
  }
  // Choosers that were not built are null here and are skipped when the list is coloured.
  for (int n = 0; n < SeriesCount; ++n) both << chkActive[size_t(n)] << cboXs[size_t(n)] << cboYs[size_t(n)];
  // The one shared X axis belongs to no series: its readout, labels and
  // caption take the text colour.
  if (SharedX()) {
    both << lblXCoord[0] << lblTime;
    for (QLabel* l : lblXAxis[0]) both << l;
  }
  for (QWidget* w : both)
    if (w) SetColors(w, rgb, f);
  // These keep their series colour as text.
  for (int n = 0; n < SeriesCount; ++n) {
    QList<QWidget*> own{lblNumber[size_t(n)], lblYCoord[size_t(n)]};
    // With a shared axis only the first X readout exists, and it is already in the list above.
    if (!SharedX()) own << lblXCoord[size_t(n)];
    for (int k = 0; k < 5; ++k) {
      if (!SharedX()) own << lblXAxis[size_t(n)][size_t(k)];
      own << lblYAxis[size_t(n)][size_t(k)];
    }
    for (QWidget* w : own) SetColors(w, rgb, std::nullopt);
  }
  ShowToggleImages();
  if (m_loaded && m_anyVisible) m_model->ReplotAll();
}

void frmScatterPlot::SetSeriesColor(int n, uint32_t c) {
  // Clamped to a valid series and cut to three bytes: 0xFF00FF00 is kept as 0x00FF00, within the
  // bounds of the stored setting.
  m_colors[size_t(std::clamp(n, 0, SeriesCount - 1))] = c & 0xFFFFFFu;
  ApplySeriesColors();
}

void frmScatterPlot::ApplySeriesColors() {
  for (int n = 0; n < SeriesCount; ++n) {
    const uint32_t c = m_colors[size_t(n)];
    // m_colors is what Unload stores, and the model's copy is what the points are drawn with. This
    // line keeps them equal, so colours are changed through m_colors and this method.
    m_model->Series(n).lngColour = c;
    for (QLabel* l : {lblNumber[size_t(n)], lblYCoord[size_t(n)]}) SetTextColor(l, c);
    for (int k = 0; k < 5; ++k) SetTextColor(lblYAxis[size_t(n)][size_t(k)], c);
    if (!SharedX()) {
      SetTextColor(lblXCoord[size_t(n)], c);
      for (QLabel* l : lblXAxis[size_t(n)]) SetTextColor(l, c);
    }
    QPixmap swatch(24, 12);
    swatch.fill(Rgb(c));
    picColor[size_t(n)]->setIcon(swatch);
    // Keeps the number readable from the button, as the icon only shows it.
    picColor[size_t(n)]->setProperty("lngColor", c);
  }
  // Points already drawn keep their old colour until the picture is drawn again.
  if (m_loaded) m_model->ReplotAll();
}

void frmScatterPlot::PickColor(int n) {
  // Made at the first use and kept for the next ones.
  if (!m_colorChooser) {
    m_colorChooser = new frmColorChooser(this);
    m_colorChooser->Load();
  }
  m_colorChooser->setColor(m_colors[size_t(n)]);
  // Read back from the chooser and not taken from m_colors, so that both sides of the comparison
  // come from the same source. Leaving the dialog without a change then causes no replot.
  const uint32_t before = m_colorChooser->Color();
  m_colorChooser->exec();
  if (m_colorChooser->Color() != before) SetSeriesColor(n, m_colorChooser->Color());
}

// ---- Items and visible boxes ----

bool frmScatterPlot::LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                              const QList<bool>& boolCanNotBeGraphed) {
  // A list the model refuses leaves choosers, boxes and picture untouched.
  if (!m_model->LoadList(strList, boolBooleanDataType, boolCanNotBeGraphed)) return false;
  const auto& entries = m_model->ChooserEntries();
  for (int n = 0; n < SeriesCount; ++n) {
    const bool enabled = m_model->SeriesEnabled(n);
    for (QComboBox* cbo : {cboXs[size_t(n)], cboYs[size_t(n)]}) {
      if (!cbo) continue;
      // Clearing and filling would otherwise send index changes and run ItemChosen on a
      // half-filled list.
      const QSignalBlocker quiet(cbo);
      cbo->clear();
      // The entry carries its index in the full list, because its position in the chooser need not
      // be the same.
      for (const auto& e : entries) cbo->addItem(e.strText, e.intListIndex);
      // Adding the first entry selects it. Going back to -1 makes the choice of entry 0 below a
      // real change; without it the handler for series 0 would not run.
      cbo->setCurrentIndex(-1);
      cbo->setEnabled(enabled);
    }
    {
      // Unticked quietly, as the picture and the Save state are brought up to date once, after all
      // series have been reset.
      const QSignalBlocker quiet(chkActive[size_t(n)]);
      chkActive[size_t(n)]->setChecked(false);
    }
    chkActive[size_t(n)]->setEnabled(enabled);
  }
  // The first entries go to the series in order, through the choice's own
  // handler as a user's choice would.
  for (int n = 0; n < SeriesCount && n < entries.size(); ++n) {
    if (cboXs[size_t(n)]) cboXs[size_t(n)]->setCurrentIndex(n);
    cboYs[size_t(n)]->setCurrentIndex(n);
  }
  // Every box is unticked now; without entries no choice said so.
  if (entries.isEmpty()) VisibleBoxStep(0);
  return true;
}

void frmScatterPlot::ItemChosen(int n, bool isX) {
  QComboBox* cbo = (isX ? cboXs : cboYs)[size_t(n)];
  // Read from the entry's data, since the model counts in the full list and not in chooser
  // positions.
  const int listIndex = cbo->currentData().toInt();
  m_model->ChooseItem(n, isX, listIndex);
  cbo->setToolTip(cbo->currentText());
  VisibleBoxStep(n);
}

// The common end of ticks, unticks and item choices. It settles m_anyVisible, tells the owner,
// refreshes the labels and then either draws the picture or clears it.
void frmScatterPlot::VisibleBoxStep(int n) {
  if (chkActive[size_t(n)]->isChecked()) {
    m_anyVisible = true;
    SetSaveGraphAsEnabled(true);
  } else {
    m_anyVisible = false;
    // Box n is off, so the others decide whether anything is left to show.
    for (QCheckBox* c : chkActive) m_anyVisible = m_anyVisible || c->isChecked();
  }
  emit AxisChanged();
  UpdateLabels();
  if (m_anyVisible) {
    m_model->ReplotAll();
  } else {
    // With nothing ticked the picture is emptied and Save disabled. The planner is stopped as
    // well, so that a replot under way does not go on drawing into the empty picture.
    picGraph->ClearGraph();
    SetSaveGraphAsEnabled(false);
    m_model->Planner().Stop();
  }
}

void frmScatterPlot::AppendPoint(int intAxis, float sngXValue, float sngYValue) {
  m_model->AppendPoint(intAxis, sngXValue, sngYValue);
}

void frmScatterPlot::mnuViewClearAllAxes_Click() {
  m_model->ClearAllAxes();
  // The model's ranges may differ after the command, so the labels are read again. The same goes
  // for clearing a single axis.
  UpdateLabels();
}

void frmScatterPlot::mnuViewClearAxis_Click(int n) {
  m_model->ClearAxisCommand(n);
  UpdateLabels();
}

// Called when a save asks for its job. The item names come from the choosers' current texts;
// without an X chooser the X name stays empty.
clsXYPlotExport frmScatterPlot::Snapshot() const {
  std::array<QString, 5> xs, ys;
  for (int n = 0; n < SeriesCount; ++n) {
    if (cboXs[size_t(n)]) xs[size_t(n)] = cboXs[size_t(n)]->currentText();
    ys[size_t(n)] = cboYs[size_t(n)]->currentText();
  }
  return clsXYPlotExport::TakeSnapshot(*m_model, m_traits.file, xs, ys);
}

// ---- Axes ----

void frmScatterPlot::AxesMoved() {
  // The commands that move axes also switch auto-fit.
  ShowToggleImages();
  UpdateLabels();
  m_model->ReplotAll();
}

void frmScatterPlot::AutoFitAll() {
  // The model reports whether anything moved; if not, the picture is left as it is.
  if (m_model->AutoFitAll(chkUseMaxAxis->isChecked())) AxesMoved();
}

// Brings back the ranges last accepted in the dialogs, which have to exist, so Load must have run.
// With autoFitX the model is asked to fit X itself.
void frmScatterPlot::UserRangeXUserRangeY(bool autoFitX) {
  std::array<modPlotMath::Span, SeriesCount> xs, ys;
  for (int n = 0; n < SeriesCount; ++n) {
    // With a shared axis every series gets the same span from the time dialog.
    const clsAxisRangeDialog* x = SharedX() ? static_cast<clsAxisRangeDialog*>(m_timeDialog) : m_xDialogs[size_t(n)];
    xs[size_t(n)] = {x->Origin(), x->EndPoint()};
    ys[size_t(n)] = {m_yDialogs[size_t(n)]->Origin(), m_yDialogs[size_t(n)]->EndPoint()};
  }
  if (m_model->UserRanges(xs, ys, autoFitX)) AxesMoved();
}

QString frmScatterPlot::AxisDialogCaption(int n, bool isX) const {
  // The shared axis has a fixed title. Otherwise the title names axis and item, so series 0 with
  // an item called Speed gives "Set Y1-Axis Range (Speed)". The item text is inserted last, so a
  // percent sign in it is not taken for a placeholder.
  if (isX && SharedX()) return modProgram::Caption(QStringLiteral("Set X-Axis Range (Scatter Time)"));
  if (SharedX())
    return modProgram::Caption(QStringLiteral("Set Y%1-Axis Range (%2)").arg(n + 1).arg(cboYs[size_t(n)]->currentText()));
  return modProgram::Caption(QStringLiteral("Set %1%2-Axis Range (%3)")
                                 .arg(isX ? "X" : "Y")
                                 .arg(n + 1)
                                 .arg((isX ? cboXs : cboYs)[size_t(n)]->currentText()));
}

void frmScatterPlot::ShowAxisDialog(int n, bool isX) {
  // The model decides which axes have a range to set; for the others a double click does nothing.
  if (!m_model->AxisHasDialog(n, isX)) return;
  clsAxisRangeDialog* d = isX && SharedX() ? static_cast<clsAxisRangeDialog*>(m_timeDialog)
                                           : (isX ? m_xDialogs : m_yDialogs)[size_t(n)];
  d->setWindowTitle(AxisDialogCaption(n, isX));
  // The result is not looked at here: an accepted range arrives through the Apply signal in
  // DialogApplied, which can also happen while the dialog stays open.
  d->exec();
}

void frmScatterPlot::DialogApplied(int n, bool isX) {
  if (isX && SharedX()) {
    // Every ticked series stops following its auto range.
    m_model->ApplyDialogRange(0, true, {m_timeDialog->Origin(), m_timeDialog->EndPoint()}, false);
    AxesMoved();
    return;
  }
  frmAxisRange* d = (isX ? m_xDialogs : m_yDialogs)[size_t(n)];
  const modPlotMath::Span range{d->Origin(), d->EndPoint()};
  // The model returns the series that took the range. Their dialogs get it too, so a later User
  // Range command gives all of them the same values; dialog n already holds it.
  const QList<int> taking = m_model->ApplyDialogRange(n, isX, range, d->UseOnAllAxes());
  for (int k : taking)
    if (k != n) (isX ? m_xDialogs : m_yDialogs)[size_t(k)]->Range(range.sngOrigin, range.sngEnd);
  AxesMoved();
}

// ---- Readouts ----

void frmScatterPlot::ClearCoordinates() {
  for (int n = 0; n < SeriesCount; ++n) {
    // With a shared X axis only the first readout exists.
    if (lblXCoord[size_t(n)]) lblXCoord[size_t(n)]->clear();
    lblYCoord[size_t(n)]->clear();
  }
}

// Gets the mouse place in picture units and pairs it with the origin and end of each axis. It only
// sets texts, so it can run on every mouse move.
void frmScatterPlot::ShowCoordinates(double x, double y) {
  if (SharedX()) {
    // The X readout follows the mouse even with no series ticked; the Y
    // readouts of unticked and boolean series keep their last text.
    const XYAxis& xa = m_model->XAxisOf(0);
    lblXCoord[0]->setText(modXYAxisLabels::Readout(QStringLiteral("X: "), xa.sngOrigin, xa.sngEnd, x));
    for (int n = 0; n < SeriesCount; ++n) {
      const XYAxis& ya = m_model->Series(n).Y;
      // Skipped and not cleared, so the readout keeps what it showed.
      if (!m_model->Visible(n) || ya.boolIsBoolean) continue;
      lblYCoord[size_t(n)]->setText(
          modXYAxisLabels::Readout(QStringLiteral("Y%1: ").arg(n + 1), ya.sngOrigin, ya.sngEnd, y));
    }
    return;
  }
  // Readouts of unticked series and of boolean axes keep their last text.
  for (int n = 0; n < SeriesCount; ++n) {
    if (!m_model->Visible(n)) continue;
    const XYAxis& xa = m_model->XAxisOf(n);
    const XYAxis& ya = m_model->Series(n).Y;
    // The two axes are tested apart: a series with a boolean X and a numeric Y still gets its Y
    // readout.
    if (!xa.boolIsBoolean)
      lblXCoord[size_t(n)]->setText(
          modXYAxisLabels::Readout(QStringLiteral("X%1: ").arg(n + 1), xa.sngOrigin, xa.sngEnd, x));
    if (!ya.boolIsBoolean)
      lblYCoord[size_t(n)]->setText(
          modXYAxisLabels::Readout(QStringLiteral("Y%1: ").arg(n + 1), ya.sngOrigin, ya.sngEnd, y));
  }
}

// ---- Window events ----

bool frmScatterPlot::eventFilter(QObject* watched, QEvent* event) {
  // Qt does not allow exceptions to pass through its event handling, so they are caught here and
  // logged, and the event then takes its normal way.
  try {
    if (watched == picClient) {
      // A move over the bare client area means that the mouse has left the picture, so its
      // coordinates no longer apply.
      if (event->type() == QEvent::MouseMove) ClearCoordinates();
      if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // There is no picture place for a release out here, so a point outside the picture is
        // given. A right click beside the picture still opens the popup at the cursor.
        m_mouse->MouseUp(QPointF(-1, -1), me->button(), me->globalPosition().toPoint());
      }
    }
    for (int n = 0; n < SeriesCount; ++n) {
      const bool autoFit = watched == imgAutoFit[size_t(n)];
      const bool toggle = autoFit || watched == imgDrawLines[size_t(n)];
      if (toggle && event->type() == QEvent::MouseButtonPress) {
        // A pressed switch shows its pressed picture until the release.
        auto* img = static_cast<QLabel*>(watched);
        const auto which = autoFit ? clsXYPlotModel::Toggle::AutoFit : clsXYPlotModel::Toggle::DrawLines;
        const QString key = m_model->ToggleImageKey(n, which, true, optBackgroundColor[0]->isChecked());
        img->setProperty("imageKey", key);
        img->setPixmap(Image(key).scaled(img->size()));
        // The press is used up here; the switch itself changes only on the release.
        return true;
      }
      if (toggle && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* img = static_cast<QLabel*>(watched);
        // The model gets the place of the release and the size of the switch, since the mouse may
        // have been dragged off before letting go.
        m_model->ReleaseToggle(n, autoFit ? clsXYPlotModel::Toggle::AutoFit : clsXYPlotModel::Toggle::DrawLines,
                               me->position().x(), me->position().y(), img->width(), img->height());
        // Drawn from the model again whatever it decided, so the pressed picture does not stay.
        ShowToggleImages();
        return true;
      }
      // A double click on any of an axis's labels opens the dialog of that axis. With a shared X
      // axis the labels of every series lead to the one time dialog.
      for (int k = 0; k < 5; ++k)
        for (bool isX : {true, false})
          if (watched == (isX ? lblXAxis : lblYAxis)[size_t(n)][size_t(k)] &&
              event->type() == QEvent::MouseButtonDblClick) {
            ShowAxisDialog(n, isX);
            return true;
          }
    }
  } catch (...) {
    m_log.LogError(m_traits.strFormName + QStringLiteral(": eventFilter - ") + modSteps::CaughtReason());
  }
  return QMainWindow::eventFilter(watched, event);
}
