/*
 * Shows the gamma points of four channels as coloured tails on a Smith chart, with an options
 * panel and a hover readout. Points enter the store, which passes them to its sink, the tail
 * drawing, and that draws through the canvas adapter onto picGraph; a replay uses the same
 * drawing. The option handlers change the store or the drawing and then redraw. One event filter
 * on the child widgets handles Enter, focus, the line images and resizes. The owner sets the
 * settings section before Load; Unload saves the settings and closes, while the Close command only
 * hides the window.
 */
#include "pulsesmith/widgets/frmSmithChartMulti.h"

#include "charts/widgets/clsPlotCanvas.h"
#include "common/clsWindowFrame.h"
#include "common/clsXTimer.h"
#include "common/modColor.h"
#include "common/modDialogs.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "pulsesmith/modSmithLayout.h"
#include "pulsesmith/modSmithReadout.h"
#include "pulsesmith/widgets/clsColorPicker.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "pulsesmith/clsSmithCsvExport.h"
#include "pulsesmith/widgets/modDrawLinesImages.h"
#include "pulsesmith/widgets/modSmithGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace {

constexpr int ToolbarHeightPx = 28;
// These are twips, unlike the toolbar height above, which is in pixels. The channel rows are 480
// twips apart, so channel index 2 sits at 720 + 2 * 480 = 1680.
constexpr int PanelWidth = 7575, PanelHeight = 3195;
constexpr int RowTops[4] = {720, 1200, 1680, 2160};
constexpr int ReadoutHeight = 255;

// modSmithLayout calculates in twips while Qt geometry is in pixels, so Layout converts its inputs
// with Tw and its results with Px.
int Px(int twips) { return modNumeric::TwipsToPixels(twips); }
int Tw(int px) { return modNumeric::PixelsToTwips(px); }
QRect ToTwips(const QRect& r) { return QRect(Tw(r.x()), Tw(r.y()), Tw(r.width()), Tw(r.height())); }

// Position and size are in twips. The parent widget owns the label, so the members that keep the
// returned pointer must not delete it.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool bold, int l, int t, int w, int h) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(modLook::Arial(9.75, bold));
  modLook::PlaceTwips(label, l, t, w, h);
  return label;
}

// Background (and text) of a control; the text boxes inside keep their own
// base and text colours.
void SetColours(QWidget* w, const QColor& back, const QColor* text) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::Button, back);
  // A null text leaves the text colour alone; ApplyScheme relies on this for the channel numbers,
  // which carry their channel's own colour.
  if (text) {
    pal.setColor(QPalette::WindowText, *text);
    pal.setColor(QPalette::ButtonText, *text);
  }
  w->setPalette(pal);
  // Without this a plain child widget would not paint its Window colour, and the new background
  // would not show.
  w->setAutoFillBackground(true);
}

}  // namespace

frmSmithChartMulti::frmSmithChartMulti(QWidget* parent)
    : QMainWindow(parent),
      m_commands(this),
      m_ports(&m_commands, this),
      m_drawing(m_store),
      m_replay(m_store, m_drawing) {
  setObjectName(QStringLiteral("frmSmithChartMulti"));
  setWindowTitle(QStringLiteral("Smith Chart - ") + modProgram::ProgramTitle);
  m_commands.setEvents(&m_events);
  // The controls must exist before the rest of the constructor runs: the surface wraps picGraph,
  // and the event filter is installed only on child widgets present at that moment.
  BuildControls();
  BuildCommands();
  m_files = std::make_unique<clsChartFileCommands>(
      FileTexts(),
      [this](const QString& path, bool) {
        // The rows are those stored now: appends and clears during the save
        // do not reach the file.
        std::array<bool, 4> shown{};
        // The Visible ticks are read each time a writer is made, so each save starts from the
        // boxes as they stand then.
        for (int n = 0; n < ChannelTotal; ++n) shown[size_t(n)] = chkActive[size_t(n)]->isChecked();
        return std::make_unique<clsSmithCsvExport>(m_store, shown, path);
      },
      this);
  // The drawing gets its surface before the store gets its sink, so that no stored point reaches a
  // drawing with nothing to draw on. The destructor undoes the two in reverse order.
  m_surface = std::make_unique<clsSmithTailCanvas>(*picGraph);
  m_drawing.SetSurface(m_surface.get());
  m_store.SetSink(&m_drawing);
  connect(&m_store, &clsSmithChartStore::SaveGraphAsEnabledRequested, this, [this](bool boolEnabled) {
    // The flag and the menu command are updated before the signal goes out, so a listener that
    // asks for the state in its slot sees the new one.
    m_saveGraphAsEnabled = boolEnabled;
    m_commands.setEnabled(QStringLiteral("mnuFileSaveGraphAs"), boolEnabled);
    emit SaveGraphAsEnabledChange();
  });
  connect(&m_replay, &clsSmithReplay::LabelChanged, this, [this](const QString& caption, bool visible) {
    lblReplaying->setText(caption);
    lblReplaying->setVisible(visible);
  });
  connect(picGraph, &clsPlotCanvas::GraphMouseMove, this,
          [this](Qt::MouseButtons, Qt::KeyboardModifiers, double ux, double uy) {
            // The canvas reports unit-square positions; the readout needs chart coordinates, the
            // inverse of the mapping used for drawing.
            const QPointF g = clsSmithTailCanvas::FromUnit(ux, uy);
            picGraph_MouseMove(g.x(), g.y());
          });
  connect(&m_replay, &clsSmithReplay::ReplayCommandsChanged, this, [this](bool replaying) {
    // Replay and Stop are switched as a pair, so after each change exactly one of them is enabled.
    m_commands.setEnabled(QStringLiteral("mnuViewReplay"), !replaying);
    m_commands.setEnabled(QStringLiteral("mnuViewReplayStop"), replaying);
  });
  connect(picGraph, &clsPlotCanvas::GraphResized, this, &frmSmithChartMulti::picGraph_Resized);
  // The window sees every key before its controls do.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Esc in any of the window's own controls and the close box run Close
  // until the program's exit unloads the window.
  m_frame = new clsWindowFrame(this);
  m_frame->Close = [this] { mnuFileClose_Click(); };
  connect(m_frame, &clsWindowFrame::Activated, this, [this] { m_events.Raise(ChildWindowEvent::Activated); });
  // The pickers got their default colours before their signals were connected, so the drawing and
  // the channel numbers have not received them yet. This pushes them through.
  for (int n = 0; n < ChannelTotal; ++n) clrColor_Change(n);
  // The size until Load applies the stored one. The options panel ends at 120 + 7575 = 7695 twips,
  // so it fits the width of 7950.
  resize(Px(7950), Px(8580));
}

// Detaching first keeps the store and the drawing from calling each other or the canvas while the
// members are being destroyed.
frmSmithChartMulti::~frmSmithChartMulti() {
  m_store.SetSink(nullptr);
  m_drawing.SetSurface(nullptr);
}

// Builds the widgets with fixed twip positions; Layout later sets what depends on the window size.
// Ticks, colours and the Black choice are set before their signals are connected, so no handler
// runs on a half-built window. A control added here must keep that order.
void frmSmithChartMulti::BuildControls() {
  m_client = new QWidget(this);
  m_client->setObjectName(QStringLiteral("client"));
  setCentralWidget(m_client);

  fmeOptions = new QGroupBox(QStringLiteral("Options"), m_client);
  fmeOptions->setObjectName(QStringLiteral("fmeOptions"));
  fmeOptions->setFont(modLook::Arial(9.75));
  modLook::PlaceTwips(fmeOptions, 120, 450, PanelWidth, PanelHeight);
  fmeChannelOptions = new QGroupBox(QStringLiteral("Channels"), fmeOptions);
  fmeChannelOptions->setObjectName(QStringLiteral("fmeChannelOptions"));
  modLook::PlaceTwips(fmeChannelOptions, 120, 300, 4215, 2775);

  const struct {
    const char* name;
    const char* text;
    int left, width;
  } headings[4] = {{"lblActive", "Visible", 210, 615},
                   {"lblTailLength", "Tail Length", 975, 975},
                   {"lblColor", "Color", 2235, 450},
                   {"lblDrawLines", "Draw Lines", 2880, 960}};
  for (int i = 0; i < 4; ++i) {
    lblHeadings[size_t(i)] = MakeLabel(fmeChannelOptions, headings[i].name, QString::fromLatin1(headings[i].text),
                                       false, headings[i].left, 360, headings[i].width, 240);
    QFont f = lblHeadings[size_t(i)]->font();
    f.setUnderline(true);
    lblHeadings[size_t(i)]->setFont(f);
  }
  const int labelTops[4] = {765, 1245, 1740, 2205};
  const int checkTops[4] = {750, 1230, 1710, 2190};
  for (int n = 0; n < ChannelTotal; ++n) {
    const size_t i = size_t(n);
    // Object names count channels from 0, captions from 1: n = 2 gives lblChannel2 with the text
    // "3:".
    const QString suffix = QString::number(n);
    lblChannel[i] = MakeLabel(fmeChannelOptions, "lblChannel", QString::number(n + 1) + QLatin1Char(':'), true, 240,
                              labelTops[n], 165, 240);
    lblChannel[i]->setObjectName(QStringLiteral("lblChannel") + suffix);
    chkActive[i] = new QCheckBox(fmeChannelOptions);
    chkActive[i]->setObjectName(QStringLiteral("chkActive") + suffix);
    chkActive[i]->setChecked(true);
    chkActive[i]->setToolTip(QStringLiteral("Activates the Display for the Channel"));
    modLook::PlaceTwips(chkActive[i], 480, checkTops[n], 255, 255);
    connect(chkActive[i], &QCheckBox::toggled, this, [this, n] { chkActive_Click(n); });
    txtTailLength[i] = new QLineEdit(fmeChannelOptions);
    txtTailLength[i]->setObjectName(QStringLiteral("txtTailLength") + suffix);
    txtTailLength[i]->setFont(modLook::Arial(9.75));
    modLook::PlaceTwips(txtTailLength[i], 960, RowTops[n], 975, 360);
    clrColor[i] = new clsColorPicker(fmeChannelOptions);
    clrColor[i]->setObjectName(QStringLiteral("clrColor") + suffix);
    modLook::PlaceTwips(clrColor[i], 2160, RowTops[n], 615, 360);
    clrColor[i]->setColor(clsSmithTailDrawing::DefaultColors[n]);
    connect(clrColor[i], &clsColorPicker::ColorChanged, this, [this, n] { clrColor_Change(n); });
    imgDrawLines[i] = new QLabel(fmeChannelOptions);
    imgDrawLines[i]->setObjectName(QStringLiteral("imgDrawLines") + suffix);
    imgDrawLines[i]->setScaledContents(true);
    imgDrawLines[i]->setToolTip(QStringLiteral("Draw Lines Between the Data Points"));
    modLook::PlaceTwips(imgDrawLines[i], 3120, RowTops[n], 495, 255);
  }

  fmeBackgroundColor = new QGroupBox(QStringLiteral("Background Color"), fmeOptions);
  fmeBackgroundColor->setObjectName(QStringLiteral("fmeBackgroundColor"));
  modLook::PlaceTwips(fmeBackgroundColor, 4440, 300, 2055, 1215);
  const char* optionTexts[2] = {"Black", "White"};
  for (int k = 0; k < 2; ++k) {
    optBackgroundColor[size_t(k)] = new QRadioButton(QString::fromLatin1(optionTexts[k]), fmeBackgroundColor);
    optBackgroundColor[size_t(k)]->setObjectName(QStringLiteral("optBackgroundColor") + QString::number(k));
    modLook::PlaceTwips(optBackgroundColor[size_t(k)], 240, k == 0 ? 360 : 720, k == 0 ? 1215 : 1335, 255);
    optBackgroundColor[size_t(k)]->setChecked(k == 0);
    connect(optBackgroundColor[size_t(k)], &QRadioButton::toggled, this, [this, k](bool on) {
      // Choosing one button toggles both, off for the old and on for the new. Acting on the "on"
      // alone changes the scheme once.
      if (on) optBackgroundColor_Click(k);
    });
  }
  chkHideMouseHoverLocations = new QCheckBox(QStringLiteral("Hide Mouse Hover Locations"), fmeOptions);
  chkHideMouseHoverLocations->setObjectName(QStringLiteral("chkHideMouseHoverLocations"));
  modLook::PlaceTwips(chkHideMouseHoverLocations, 4440, 1650, 3015, 255);
  connect(chkHideMouseHoverLocations, &QCheckBox::toggled, this, [this] { chkHideMouseHoverLocations_Click(); });

  picGraph = new clsPlotCanvas(m_client);
  picGraph->setObjectName(QStringLiteral("picGraph"));
  picGraph->SetOverlayPainter(modSmithGrid::PaintGrid);

  // The order of these five entries is shared: the row table in Layout and the value table in
  // picGraph_MouseMove use the same indexes, so change all three together. The left values end at
  // 2640 + 1215 = 3855 twips, just short of the right captions at 3960. The tops are 0 here
  // because Layout sets them.
  const struct {
    const char* caption;
    const char* text;
    int captionLeft, captionWidth;
    const char* value;
    int valueLeft;
  } readouts[5] = {
      {"lblRealImpedance", "Real Impedance (Ohms):", 120, 2415, "lblRealImpedanceValue", 2640},
      {"lblImaginaryImpedance", "Imaginary Impedance:", 120, 2295, "lblImaginaryImpedanceValue", 2640},
      {"lblStandingWaveRatio", "Standing Wave Ratio:", 120, 2295, "lblStandingWaveRatioValue", 2640},
      {"lblGammaMag", "Gamma Magnitude:", 3960, 1935, "lblGammaMagValue", 6000},
      {"lblGammaPhaseDegrees", "Gamma Phase (\u00B0):", 3960, 1935, "lblGammaPhaseDegreesValue", 6000},
  };
  for (size_t i = 0; i < 5; ++i) {
    lblReadoutCaptions[i] = MakeLabel(m_client, readouts[i].caption, QString::fromUtf8(readouts[i].text), true,
                                      readouts[i].captionLeft, 0, readouts[i].captionWidth, ReadoutHeight);
    lblReadoutValues[i] = MakeLabel(m_client, readouts[i].value, QStringLiteral("0"), true, readouts[i].valueLeft, 0,
                                    1215, ReadoutHeight);
  }
  lblReplaying = MakeLabel(m_client, "lblReplaying", QStringLiteral("Replaying"), true, modSmithLayout::GammaMagLeft, 0,
                           4335, ReadoutHeight);
  lblReplaying->hide();
  // Comes last because it recolours the panels, labels and canvas created above through their
  // member pointers.
  ApplyScheme();
}

// ---- Load and unload ----

void frmSmithChartMulti::Load() {
  modMain::SetWindowIcon(this, QStringLiteral("TS_SMITHCHART"), false, true, false);
  SmithChartSettings s;
  // The section must have been set by now, since it decides where the settings are read from;
  // Unload writes them back under the same one.
  s.Load(m_section);
  for (int n = 0; n < ChannelTotal; ++n) clrColor[size_t(n)]->setColor(s.Color[size_t(n)]);
  for (int n = 0; n < ChannelTotal; ++n) clrColor_Change(n);  // the label's colour even when unchanged
  for (int n = 0; n < ChannelTotal; ++n) {
    const size_t i = size_t(n);
    // The boxes start ticked and toggled fires only on a change, so on a first Load
    // chkActive_Click runs just for the channels saved as hidden.
    chkActive[i]->setChecked(s.Active[i]);
    m_store.Channels(n).TailLength = s.TailLength[i];
    txtTailLength[i]->setText(QString::number(s.TailLength[i]));
    m_store.Channels(n).DrawLines = s.DrawLines[i];
    SetDrawLinesImage(n);
  }
  // The saved value is used as an index, and only 0 (Black) and 1 (White) have a button. The line
  // images above were picked for the scheme shown before; if this changes it,
  // optBackgroundColor_Click picks them again.
  optBackgroundColor[size_t(s.BackgroundColor)]->setChecked(true);
  // Only the flag, panel and commands change here; ShowOptions would also lay out the window,
  // which is pointless before the stored size is applied.
  SetOptionsVisible(s.OptionsVisible);
  chkHideMouseHoverLocations->setChecked(s.HideMouseHoverLocations);
  // The stored size is the outer one: the frame's margins are known once
  // the window exists on the platform.
  winId();
  const QSize frameExtra = frameGeometry().size() - geometry().size();
  // resize takes the size without the frame. If the stored outer width comes to 530 pixels and the
  // frame adds 16, it asks for 514. The lower limit of 1 keeps a tiny stored size from becoming
  // zero or negative.
  resize(std::max(1, int(std::lround(s.FormWidth / modNumeric::TwipsPerPixel)) - frameExtra.width()),
         std::max(1, int(std::lround(s.FormHeight / modNumeric::TwipsPerPixel)) - frameExtra.height()));
  // Called directly because a resize to the size the window already has sends no Resize event to
  // the filter.
  Layout();
  m_store.StartStopwatch();
}

// Collects the same fields that Load applies. Tail lengths come from the store, not from the text
// boxes, so text that was typed but not yet accepted is not saved. The size is the outer one in
// twips, which is why Load subtracts the frame.
SmithChartSettings frmSmithChartMulti::CurrentSettings() const {
  SmithChartSettings s;
  for (int n = 0; n < ChannelTotal; ++n) {
    const size_t i = size_t(n);
    s.Color[i] = clrColor[i]->Color();
    s.Active[i] = chkActive[i]->isChecked();
    s.TailLength[i] = m_store.Channels(n).TailLength;
    s.DrawLines[i] = m_store.Channels(n).DrawLines;
  }
  s.BackgroundColor = m_backgroundIndex;
  s.OptionsVisible = m_optionsVisible;
  s.HideMouseHoverLocations = chkHideMouseHoverLocations->isChecked();
  s.FormHeight = float(Tw(frameGeometry().height()));
  s.FormWidth = float(Tw(frameGeometry().width()));
  return s;
}

// The first call stops the replay timer and any running save, stores the settings and lets go of
// the log; a later call only closes. The save is stopped before the log is dropped, so the log is
// still set while the save ends.
void frmSmithChartMulti::Unload() {
  if (!m_unloading) {
    m_replay.ReplayTimer().setEnabled(false);
    m_files->StopSave();
    // Tells Save whether the measured size is the window's normal one; when minimised, maximised
    // or full screen it is not.
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    CurrentSettings().Save(m_section, normal);
    ErrorLogObj(nullptr);
    m_unloading = true;
    // Must precede close(): until the frame knows the window is unloading, it turns a close into
    // mnuFileClose_Click, which merely hides it.
    m_frame->setUnloading(true);
  }
  close();
}

void frmSmithChartMulti::ErrorLogObj(clsErrorLog* objNewErrorLog) {
  // The shared pointer handed on below is built from an empty one, so it refers to the log without
  // owning it, and releasing it never deletes the caller's object. The caller therefore has to
  // pass nullptr here before its log goes, as the destructor of clsVexaSmithChartWindow does.
  m_errorLog = objNewErrorLog;
  // The owner keeps its log alive while it is set here; none: a private one.
  m_files->SetErrorLogObj(objNewErrorLog ? ErrorLogPtr(ErrorLogPtr(), objNewErrorLog) : ErrorLogPtr());
}

ChartFileTexts frmSmithChartMulti::FileTexts() {
  // CsvOnly fills in the set for a data file, and the assignments below adapt it to a chart that
  // also saves bitmaps, hence the extra *.bmp filter. The file kind is taken from the exporter, so
  // that text is defined in one place.
  ChartFileTexts t = ChartFileTexts::CsvOnly(
      QStringLiteral("frmSmithChartMulti"), QStringLiteral("WriteGraphToCsv"), QStringLiteral("Save Graph As .CSV Error"),
      QStringLiteral("There was an error saving the graph data to the .csv file.\r\n\r\n"));
  t.strFileKind = QString::fromLatin1(clsSmithCsvExport::FileKind);
  t.strSaveFilter = QStringLiteral("Comma Separated Value (*.csv)|*.csv|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*");
  t.strBitmapWriter = QStringLiteral("WriteGraphToBmp");
  t.boolBitmapErrorNumber = true;
  t.strPrintTitle = QStringLiteral("Print Graph");
  t.boolBusyFromCapture = true;
  return t;
}

void frmSmithChartMulti::mnuFileSaveGraphAs_Click() { m_files->mnuFileSaveGraphAs_Click(); }

void frmSmithChartMulti::mnuFilePrintGraph_Click() { m_files->mnuFilePrintGraph_Click(); }

void frmSmithChartMulti::mnuFileClose_Click() {
  // A save under way stops with the window; the chosen file stays as it was.
  m_files->StopSave();
  // Closing is raised before the window hides. The stored points and the options stay in memory,
  // and the settings are not written here but in Unload.
  m_events.Raise(ChildWindowEvent::Closing);
  hide();
}

void frmSmithChartMulti::Restore() {
  m_frame->Restore();
}

// Returns 2 for a last state of maximised and 0 for anything else; a minimised window has no value
// of its own.
int frmSmithChartMulti::LastWindowState() const { return (m_frame->LastState() & Qt::WindowMaximized) ? 2 : 0; }

// ---- Layout ----

void frmSmithChartMulti::Layout() {
  // While this flag is set picGraph_Resized does nothing, so moving the canvas below costs one
  // redraw, at the end, instead of two.
  m_inLayout = true;
  // A minimised window leaves the last state alone, so minimising does not overwrite the maximised
  // flag that LastWindowState reads.
  if (!(windowState() & Qt::WindowMinimized)) m_frame->setLastState(windowState() & Qt::WindowMaximized);
  // The toolbar is placed first because its top and height are inputs to the layout below.
  tbrToolbar->setGeometry(0, tbrToolbar->y(), m_client->width(), ToolbarHeightPx);
  modSmithLayout::Input in;
  in.clientWidth = Tw(m_client->width());
  in.clientHeight = Tw(m_client->height());
  in.toolbarTop = Tw(tbrToolbar->y());
  in.toolbarHeight = Tw(tbrToolbar->height());
  in.optionsVisible = m_optionsVisible;
  in.panelHeight = Tw(fmeOptions->height());
  in.hideReadouts = chkHideMouseHoverLocations->isChecked();
  in.chart = ToTwips(picGraph->geometry());
  const modSmithLayout::Output out = modSmithLayout::Layout(in);
  fmeOptions->move(Px(120), Px(out.panelTop));
  // An unchanged rectangle is not applied again, which spares the canvas a needless resize and any
  // rounding on the way from pixels to twips and back.
  if (out.chart != in.chart) picGraph->setGeometry(modLook::Twips(out.chart.x(), out.chart.y(), out.chart.width(), out.chart.height()));
  // Rows 1 to 3: real impedance and magnitude, imaginary impedance and
  // phase, ratio.
  const int row[5] = {0, 1, 2, 0, 1};
  for (size_t i = 0; i < 5; ++i) {
    lblReadoutCaptions[i]->move(lblReadoutCaptions[i]->x(), Px(out.rowTops[row[i]]));
    lblReadoutValues[i]->move(lblReadoutValues[i]->x(), Px(out.rowTops[row[i]]));
  }
  lblReplaying->move(Px(out.replayingLeft), Px(out.replayingTop));
  m_drawing.RedrawAllChannels();
  m_inLayout = false;
}

void frmSmithChartMulti::picGraph_Resized() {
  // The resized picture starts blank; a layout redraws at its end.
  if (!m_inLayout) m_drawing.RedrawAllChannels();
}

// Does not move anything: the caller has to run Layout afterwards, as Load and ShowOptions do. The
// Show and Hide commands always end up with exactly one enabled.
void frmSmithChartMulti::SetOptionsVisible(bool boolShow) {
  m_optionsVisible = boolShow;
  fmeOptions->setVisible(boolShow);
  m_commands.setEnabled(QStringLiteral("mnuViewShowOptions"), !boolShow);
  m_commands.setEnabled(QStringLiteral("mnuViewHideOptions"), boolShow);
}

void frmSmithChartMulti::ShowOptions(bool boolShow) {
  SetOptionsVisible(boolShow);
  Layout();
}

// ---- Options panel ----

int frmSmithChartMulti::ChannelOf(QObject* control) const {
  // Both the tail length box and the line image of a channel give its index, so callers must still
  // check which of the two it was. Other objects give -1, which must not be used as an index.
  for (int n = 0; n < ChannelTotal; ++n)
    if (control == txtTailLength[size_t(n)] || control == imgDrawLines[size_t(n)]) return n;
  return -1;
}

// The store learns the new visibility before the redraw, so the tail is drawn or left out by the
// new tick.
void frmSmithChartMulti::chkActive_Click(int channel) {
  m_store.SetChannelVisible(channel, chkActive[size_t(channel)]->isChecked());
  m_drawing.ResetTailAndRedraw(m_drawing.DrawnRecord(channel));
}

void frmSmithChartMulti::txtTailLength_LostFocus(int channel) {
  // The message box and the reselection below can move the focus and so lead back here. The flag
  // makes that second call return at once, and one bad entry gives one message.
  if (m_inTailLengthCheck) return;
  QLineEdit* box = txtTailLength[size_t(channel)];
  SmithChannel& live = m_store.Channels(channel);
  const modSmithLayout::TailLengthEntry e = modSmithLayout::ParseTailLength(box->text(), live.TailLength);
  // A non-numeric entry leaves the old tail length in force; the text stays in the box, selected
  // for retyping.
  if (!e.numeric) {
    m_inTailLengthCheck = true;
    modDialogs::Service().MessageBox(
        this, IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("Invalid Tail Length")),
        QStringLiteral("The tail length is not numeric.  Please enter a new tail length and try again."));
    modMain::SelectAllInTextBox(this, box);
    m_inTailLengthCheck = false;
    return;
  }
  // The live channel and its replay copy get the same length, so switching between them does not
  // change the tail. The box is rewritten because the accepted value may be formatted differently
  // from what was typed.
  live.TailLength = e.value;
  m_replay.ReplayChannels(channel).TailLength = e.value;
  box->setText(QString::number(e.value));
  m_drawing.ResetTailAndRedraw(m_drawing.DrawnRecord(channel));
}

// The image is chosen by three things: whether lines are drawn, whether the mouse button is down
// (false here, true in SetDrawLinesImageDown) and whether the background is white. The last is
// read from the Black button, which Qt has already unticked when White reports its change.
void frmSmithChartMulti::SetDrawLinesImage(int channel) {
  imgDrawLines[size_t(channel)]->setPixmap(modDrawLinesImages::Image(
      modDrawLinesImages::Key(m_store.Channels(channel).DrawLines, false, !optBackgroundColor[0]->isChecked())));
}

void frmSmithChartMulti::SetDrawLinesImageDown(int channel) {
  imgDrawLines[size_t(channel)]->setPixmap(modDrawLinesImages::Image(
      modDrawLinesImages::Key(m_store.Channels(channel).DrawLines, true, !optBackgroundColor[0]->isChecked())));
}

void frmSmithChartMulti::imgDrawLines_MouseUp(int channel, QPoint at) {
  const QLabel* img = imgDrawLines[size_t(channel)];
  // Qt sends the release to the label that got the press, even when the pointer has left it. A
  // release at x = -3, or at x equal to the width, lies outside and does not toggle, so dragging
  // off cancels the click.
  if (at.x() >= 0 && at.x() < img->width() && at.y() >= 0 && at.y() < img->height()) {
    SmithChannel& live = m_store.Channels(channel);
    live.DrawLines = !live.DrawLines;
    m_drawing.ResetTailAndRedraw(m_drawing.DrawnRecord(channel));
  }
  // Runs for a cancelled click too, as the pressed image has to be replaced either way.
  SetDrawLinesImage(channel);
}

// Works from m_backgroundIndex alone, so a caller changing the scheme must set that first.
void frmSmithChartMulti::ApplyScheme() {
  const bool white = m_backgroundIndex == 1;
  const QColor back = modColor::ToQColor(white ? WhiteBackground : BlackBackground);
  const QColor text = white ? QColor(Qt::black) : QColor(Qt::white);
  SetColours(m_client, back, nullptr);
  // The mask keeps the three colour bytes and drops whatever the constants hold in the top byte.
  picGraph->SetBackColour(white ? WhiteBackground & 0xFFFFFFu : BlackBackground & 0xFFFFFFu);
  QList<QWidget*> schemed{fmeOptions, fmeChannelOptions, fmeBackgroundColor, lblReplaying, chkHideMouseHoverLocations,
                          optBackgroundColor[0], optBackgroundColor[1]};
  for (QLabel* l : lblHeadings) schemed.append(l);
  for (QLabel* l : lblReadoutCaptions) schemed.append(l);
  for (QLabel* l : lblReadoutValues) schemed.append(l);
  for (QWidget* w : schemed) SetColours(w, back, &text);
  // The channel numbers and ticks get the background only; the scheme's text colour would wipe out
  // the channel colour set by clrColor_Change.
  for (int n = 0; n < ChannelTotal; ++n) {
    SetColours(lblChannel[size_t(n)], back, nullptr);
    SetColours(chkActive[size_t(n)], back, nullptr);
  }
}

// An index other than 1 counts as black. The redraw has to follow the colour changes, because
// exclusive-or pixels depend on the background beneath them.
void frmSmithChartMulti::optBackgroundColor_Click(int index) {
  m_backgroundIndex = index == 1 ? 1 : 0;
  m_drawing.SetBackgroundIndex(m_backgroundIndex);
  ApplyScheme();
  for (int n = 0; n < ChannelTotal; ++n) SetDrawLinesImage(n);
  m_drawing.RedrawAllChannels();
}

void frmSmithChartMulti::chkHideMouseHoverLocations_Click() {
  const bool show = !chkHideMouseHoverLocations->isChecked();
  for (size_t i = 0; i < 5; ++i) {
    lblReadoutCaptions[i]->setVisible(show);
    lblReadoutValues[i]->setVisible(show);
  }
  // The layout takes the tick as an input, so the window is arranged again for shown or hidden
  // readouts.
  Layout();
}

void frmSmithChartMulti::clrColor_Change(int channel) {
  // The label shows the new colour and the tails are redrawn in it at once:
  // erasing a segment drawn in the old colour would leave stray pixels.
  const uint32_t c = clrColor[size_t(channel)]->Color();
  QPalette pal = lblChannel[size_t(channel)]->palette();
  pal.setColor(QPalette::WindowText, modColor::ToQColor(c));
  lblChannel[size_t(channel)]->setPalette(pal);
  m_drawing.SetColor(channel, c);
  // The channels share one exclusive-or image, where crossing tails hold mixed colours, so the
  // redraw covers them all.
  m_drawing.RedrawAllChannels();
}

// ---- Hover readout ----

void frmSmithChartMulti::picGraph_MouseMove(double x, double y) {
  // Takes chart coordinates. Without a result for the position, the labels keep their last values.
  const std::optional<SmithReadout> r = modSmithReadout::HoverReadout(x, y);
  if (!r) return;
  const std::optional<QString>* values[5] = {&r->RealImpedance, &r->ImaginaryImpedance, &r->StandingWaveRatio,
                                             &r->GammaMag, &r->GammaPhaseDegrees};
  // Each value is optional by itself: one that is missing leaves its own label as it was while the
  // others change.
  for (size_t i = 0; i < 5; ++i)
    if (values[i]->has_value()) lblReadoutValues[i]->setText(**values[i]);
}

// ---- Keys, mouse and resizes seen before the controls ----

bool frmSmithChartMulti::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const int n = ChannelOf(watched);
      // Enter accepts the tail length without leaving the box. Returning true ends the key here,
      // so neither the box nor the window handles it as well.
      if (n >= 0 && watched == txtTailLength[size_t(n)] && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        txtTailLength_LostFocus(n);
        txtTailLength[size_t(n)]->selectAll();
        return true;
      }
      break;
    }
    case QEvent::FocusIn: {
      const int n = ChannelOf(watched);
      // The selection waits for the event loop because a mouse click that gives the box the focus
      // places the cursor afterwards, which would clear a selection made now.
      if (n >= 0 && watched == txtTailLength[size_t(n)])
        QTimer::singleShot(0, txtTailLength[size_t(n)], &QLineEdit::selectAll);
      break;
    }
    case QEvent::FocusOut: {
      // Switching to another window or a pop-up is not leaving the box.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      const int n = ChannelOf(watched);
      if (n >= 0 && watched == txtTailLength[size_t(n)] && reason != Qt::ActiveWindowFocusReason &&
          reason != Qt::PopupFocusReason)
        txtTailLength_LostFocus(n);
      break;
    }
    case QEvent::MouseButtonPress: {
      const int n = ChannelOf(watched);
      if (n >= 0 && watched == imgDrawLines[size_t(n)]) SetDrawLinesImageDown(n);
      break;
    }
    case QEvent::MouseButtonRelease: {
      const int n = ChannelOf(watched);
      // The position is relative to the label, as the bounds test in imgDrawLines_MouseUp
      // requires.
      if (n >= 0 && watched == imgDrawLines[size_t(n)])
        imgDrawLines_MouseUp(n, static_cast<QMouseEvent*>(event)->position().toPoint());
      break;
    }
    case QEvent::Resize:
      // The filter sits on the other children too, and Layout itself resizes some of them.
      // Reacting to the client area alone keeps Layout from calling itself.
      if (watched == m_client) Layout();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}
