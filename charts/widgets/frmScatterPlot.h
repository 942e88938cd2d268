#pragma once
// The scatter plot window: a frame around the X-Y layer (five series, each
// an X item against a Y item) with its options panel, its settings, its
// layout in twips, its command table and its data file. Its owner creates
// it, sets WinRegistrySection, calls Load, hands it the debug log, feeds it
// points and calls Unload at exit; a user's close only hides it.
//
// What the pulse-edge plot does differently is gathered in XYWindowTraits
// (section, window name, store and file rules, panel columns, layout
// margins, readouts, the extra auto-fit command), so its window takes the
// same options-panel, layout and settings code with its own row.
#include "charts/clsXYPlotExport.h"
#include "charts/clsReplotPlanner.h"
#include "charts/clsXYPlotModel.h"
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "common/clsSettingsTable.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <memory>

class QCheckBox;
class clsWindowFrame;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class IIOChannel;
class clsPlotCanvas;
class clsChartFileCommands;
class clsXYPlotMouse;
class frmAxisRange;
class frmXAxisRange;
class frmColorChooser;
class frmDualPortSettings;

struct XYWindowTraits {
  QString strFormName;        // in log lines, "frmScatterPlot"
  QString strDefaultSection;  // "ScatterPlot"
  QString strIcon;            // "TS_SCATTERPLOT"
  QString strGraphNoun;       // "Scatter Plot" in the File captions
  int intBottomMargin = 1500; // client height - this - graph top = graph height
  int intAxesFrameWidth = 9975;
  // The size the unload writes for an outer size of 4000 twips or less;
  // 0 writes none.
  int intSmallSizeWritten = 4000;
  // The store's rules (one X per series or one shared X) and the data
  // file's row.
  XYPlotConfig plot = XYPlotConfig::Scatter();
  XYExportRules file = XYExportRules::Scatter();
  // The options panel: its width, the left of the hints, point size and
  // background column, the "XY-Axes" column headers and the lefts of each
  // row's controls (no X chooser where intXChooserLeft is negative).
  struct Column {
    QString strText;
    int intLeft;
    int intWidth;
  };
  int intOptionsFrameWidth = 14775;
  int intRightColumnLeft = 10200;
  QList<Column> columns;
  int intXChooserLeft = 840;
  int intYChooserLeft = 3720;
  int intColorLeft = 6600;
  int intClearLeft = 7370;
  int intAutoFitLeft = 8040;
  int intDrawLinesLeft = 9000;
  QString strUseMaxCaption;
  QString strUseMaxToolTip;
  // The readouts: the X readouts stand this far above the client's bottom,
  // the Y readouts 250; the Y readouts' first left.
  int intXReadoutRise = 500;
  int intYReadoutLeft = 120;
  // The caption centred under the graph, and the X labels' tooltip (empty:
  // the X chooser's text).
  QString strTimeCaption;
  QString strXLabelToolTip;
  // The View and popup command Auto-Fit X-Axis, User Range Y-Axis (F2).
  bool boolAutoFitXUserRangeY = false;
  // Whether choosing a point size redraws the points already drawn.
  bool boolPointSizeReplots = true;
  static XYWindowTraits Scatter();
  // The pulse-edge plot: one scatter-time X axis shared by the five series.
  static XYWindowTraits PulseEdge();
};

class frmScatterPlot : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int SeriesCount = clsXYPlotModel::SeriesCount;
  static constexpr uint32_t Black = 0x02000000;
  static constexpr uint32_t White = 0x02FFFFFF;
  static constexpr int DefaultHeight = 10935;
  static constexpr int DefaultWidth = 15270;
  static uint32_t DefaultColor(int n);

  // Creation: the right-click sorter, the section "ScatterPlot", the five
  // empty series.
  explicit frmScatterPlot(QWidget* parent = nullptr);
  ~frmScatterPlot() override;

  // ---- The owner's side.
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  QString WinRegistrySection() const { return m_section; }
  void setWinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  // The window's stored keys with their types, bounds and defaults, in the
  // order the unload writes them.
  clsSettingsTable Settings() const;
  // Reads the settings and sets the window up; call once, after the section.
  void Load();
  // Writes the settings; the owner's unload (program exit). Afterwards the
  // window may be destroyed.
  void Unload();
  void setShowOptions(bool boolShowOptions);
  bool OptionsShown() const;
  void Restore();
  bool LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                const QList<bool>& boolCanNotBeGraphed = {});
  bool XListIndex(int intAxis, int intXListIndex) const { return m_model->XListIndex(intAxis, intXListIndex); }
  bool YListIndex(int intAxis, int intYListIndex) const { return m_model->YListIndex(intAxis, intYListIndex); }
  void AppendPoint(int intAxis, float sngXValue, float sngYValue);
  void mnuViewClearAllAxes_Click();
  void mnuViewClearAxis_Click(int n);
  void mnuFileSaveGraphAs_Click();
  void mnuFilePrintGraph_Click();
  void mnuFileClose_Click();
  void SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption);
  void SetSaveGraphAsEnabled(bool enabled);

  clsChildWindowEvents* Events() const { return m_events; }
  clsCommandSurface& Commands() { return *m_commands; }
  clsXYPlotModel& Model() { return *m_model; }
  clsChartFileCommands& FileCommands() { return *m_file; }
  clsPlotCanvas* Graph() const { return picGraph; }
  // The X and Y chooser texts as the data file heads its columns.
  clsXYPlotExport Snapshot() const;

  // ---- State the tests and the owner read.
  bool AnySeriesVisible() const { return m_anyVisible; }
  int BackgroundColorIndex() const { return m_backgroundIndex; }
  uint32_t SeriesColor(int n) const { return m_colors[size_t(n)]; }
  // The colour picker's notification: colour n is now c.
  void SetSeriesColor(int n, uint32_t c);
  int LastWindowState() const;
  // The graph's place in twips.
  QRect GraphTwips() const { return {m_graphLeft, m_graphTop, m_graphWidth, m_graphHeight}; }
  // The outer size in pixels, title bar and border included.
  QSize OuterSize() const;
  // The client area (below the menu bar) in twips.
  QSize ClientTwips() const;
  double XGridSpacing() const { return m_xGrid; }
  double YGridSpacing() const { return m_yGrid; }
  // Per series on the scatter plot; none where the X axis is shared.
  frmAxisRange* XAxisRangeDialog(int n) const { return m_xDialogs[size_t(n)]; }
  // The one time-axis dialog of a shared X axis (none on the scatter plot).
  frmXAxisRange* XAxisTimeRangeDialog() const { return m_timeDialog; }
  frmAxisRange* YAxisRangeDialog(int n) const { return m_yDialogs[size_t(n)]; }
  QString ImageKey(const QLabel* image) const;

  // ---- Controls, by the names the owner and the tests use.
  QWidget* picClient = nullptr;
  QGroupBox* fraOptions = nullptr;
  QGroupBox* fraXYAxes = nullptr;
  QGroupBox* fraBackgroundColor = nullptr;
  std::array<QRadioButton*, 2> optBackgroundColor{};
  QComboBox* cboPointSize = nullptr;
  QCheckBox* chkUseMaxAxis = nullptr;
  std::array<QCheckBox*, SeriesCount> chkActive{};
  std::array<QComboBox*, SeriesCount> cboXs{};
  std::array<QComboBox*, SeriesCount> cboYs{};
  std::array<QToolButton*, SeriesCount> picColor{};
  std::array<QToolButton*, SeriesCount> cmdClear{};
  std::array<QLabel*, SeriesCount> imgAutoFit{};
  std::array<QLabel*, SeriesCount> imgDrawLines{};
  std::array<QLabel*, SeriesCount> lblNumber{};
  std::array<QLabel*, SeriesCount> lblXCoord{};
  std::array<QLabel*, SeriesCount> lblYCoord{};
  std::array<std::array<QLabel*, 5>, SeriesCount> lblXAxis{};
  std::array<std::array<QLabel*, 5>, SeriesCount> lblYAxis{};
  // The caption under the graph where the traits give one.
  QLabel* lblTime = nullptr;
  clsPlotCanvas* picGraph = nullptr;

 signals:
  void AxisChanged();
  void SaveGraphAsEnabledChange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  // A window of another row of the traits table (the pulse-edge plot).
  frmScatterPlot(const XYWindowTraits& traits, QWidget* parent);
  const XYWindowTraits& Traits() const { return m_traits; }

 private:
  void BuildPanel();
  void BuildCommands();
  QList<clsCommandSurface::Item> CommandTable();
  void Layout();
  void ApplyBackground(int i);
  void ApplySeriesColors();
  void ItemChosen(int n, bool isX);
  void VisibleBoxStep(int n);
  void ShowToggleImages();
  void UpdateLabels();
  void ClearCoordinates();
  void ShowCoordinates(double x, double y);
  void UserRangeXUserRangeY(bool autoFitX = false);
  QString AxisDialogCaption(int n, bool isX) const;
  // The readouts and labels that exist (one X readout with a shared X).
  bool SharedX() const { return m_traits.plot.boolSharedX; }
  void AutoFitAll();
  void AxesMoved();
  void ShowAxisDialog(int n, bool isX);
  void DialogApplied(int n, bool isX);
  void PickColor(int n);
  void ShowDebugLog();
  void ClearDebugLog();
  void ShowAbout();
  void SaveSetting(const QString& key, const QString& value);
  QPixmap Image(const QString& key) const;

  XYWindowTraits m_traits;
  clsChildWindowEvents* m_events = nullptr;
  clsCommandSurface* m_commands = nullptr;
  std::unique_ptr<clsPortStatusMirror> m_mirror;
  std::unique_ptr<clsXYPlotModel> m_model;
  clsXYPlotMouse* m_mouse = nullptr;
  clsChartFileCommands* m_file = nullptr;
  clsErrorLogRef m_log;
  QString m_section;
  clsWindowFrame* m_frame = nullptr;
  bool m_resizing = false;
  bool m_pictureResized = false;  // the graph took a new size within Layout
  bool m_anyVisible = false;
  bool m_loaded = false;
  bool m_unloading = false;
  int m_backgroundIndex = 0;
  std::array<uint32_t, SeriesCount> m_colors{};
  int m_graphLeft = 1000, m_graphTop = 890, m_graphWidth = 13000, m_graphHeight = 3000;
  double m_xGrid = 0, m_yGrid = 0;
  std::array<frmAxisRange*, SeriesCount> m_xDialogs{};
  std::array<frmAxisRange*, SeriesCount> m_yDialogs{};
  frmXAxisRange* m_timeDialog = nullptr;
  QHash<QString, QPixmap> imlBitmaps;
  frmColorChooser* m_colorChooser = nullptr;
};
