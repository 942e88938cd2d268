#pragma once
// The store and intake behind both X-Y plots (scatter and pulse-edge): five
// series with rings of stored points, the tracking of their auto ranges,
// the drawing of each new point, the sliced replot and the clears. What
// differs between the two plots is the configuration table, not the code.
#include "charts/IPlotSurface.h"
#include "charts/clsItemChooser.h"
#include "charts/clsZoomDrag.h"
#include "charts/clsRangeTracker.h"
#include "charts/clsRelativeClock.h"
#include "charts/clsReplotPlanner.h"
#include "charts/clsSeriesRing.h"
#include "charts/clsTimeOfDayText.h"
#include "charts/modPlotMath.h"
#include "common/clsErrorLog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct XYPlotConfig {
  // Names the window in logged failures.
  QString strFormName;
  // One X axis shared by all series and tracked over every point of every
  // series (pulse-edge), or an X axis per series (scatter).
  bool boolSharedX = false;
  XYMarginRule marginRule = XYMarginRule::TenthRoundedToFloat;
  // Whether an X item may be boolean (only Y can be on the pulse-edge plot).
  bool boolBooleanX = true;
  // Clearing the only ticked series restarts the shared X tracking.
  bool boolClearOnlyTickedRestartsX = false;
  // Items flagged cannot-be-graphed are left out of the choosers.
  bool boolSkipUngraphable = true;
  // The common range of Auto-Fit All covers X as well as Y (scatter); a
  // shared X always takes its own auto range.
  bool boolCommonRangeIncludesX = true;
  // Initial displayed and auto range of the X axis.
  float sngInitialXEnd = 1.0f;

  static XYPlotConfig Scatter();
  static XYPlotConfig PulseEdge();
};

// One axis of a series: the displayed range and the tracked auto range.
struct XYAxis {
  float sngOrigin = 0.0f;
  float sngEnd = 1.0f;
  bool boolIsBoolean = false;
  XYAxisTrack track;
};

// One series. The ring holds X in sngX, Y in sngY, the time of day in
// strTime and the relative time in sngRelativeTime.
struct XYSeries {
  explicit XYSeries(int slotCount);
  clsSeriesRing ring;
  XYAxis X;  // unused by a plot with a shared X
  XYAxis Y;
  bool AutoFit = true;
  bool DrawLines = false;
  int16_t XItem = 0;
  int16_t YItem = 0;
  uint32_t lngColour = 0x00FFFFFF;

  int Tail() const { return ring.lngFirst(); }
  int Head() const { return ring.lngNext(); }
};

class clsXYPlotModel final : public IReplotRings, public IReplotSink {
 public:
  static constexpr int SeriesCount = 5;
  static constexpr int RingSlots = 100000;

  // Without a stopwatch the program's high-resolution one is used.
  clsXYPlotModel(XYPlotConfig config, IPlotSurface& surface, std::unique_ptr<IStopwatch> stopwatch = nullptr,
                 int slotCount = RingSlots);

  const XYPlotConfig& Config() const { return m_config; }
  XYSeries& Series(int n);
  const XYSeries& Series(int n) const;
  // The X axis series n is drawn against: its own or the shared one.
  XYAxis& XAxisOf(int n);
  const XYAxis& XAxisOf(int n) const;

  bool Visible(int n) const { return m_visible[CheckedAxis(n)]; }
  void SetVisible(int n, bool visible) { m_visible[CheckedAxis(n)] = visible; }
  void SetPointSize(int pixels) { m_pointSize = pixels; }
  int PointSize() const { return m_pointSize; }

  // Takes the owner's item list (parallel arrays with one spare last
  // element, which is never an item): the chooser entries, series n on the
  // n-th of them (the rest disabled), every series unticked, all cleared.
  // Items flagged cannot-be-graphed are left out where the plot says so.
  // False after a logged failure (arrays of different lengths).
  bool LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                const QList<bool>& boolCanNotBeGraphed = {});
  const QList<clsItemChooser::Entry>& ChooserEntries() const { return m_chooser.Entries(); }
  bool SeriesEnabled(int n) const { return m_enabled[CheckedAxis(n)]; }
  // A chooser's choice for series n (both axes, or Y alone): clears the
  // series and takes the item with its boolean flag.
  void ChooseItem(int n, bool isX, int listIndex);

  // The owner's operations. An axis outside 0..4 throws std::out_of_range
  // before anything changes.
  bool XListIndex(int intAxis, int intXListIndex) const;
  bool YListIndex(int intAxis, int intYListIndex) const;
  void AppendPoint(int intAxis, float sngXValue, float sngYValue);

  // Sets the displayed ranges from computed ones unless apply is false or
  // a zoom drag is under way; true when anything changed.
  bool ApplyAxisRanges(int n, bool apply, float xo, float xe, float yo, float ye);
  void PlotPoint(int n, int i);
  // While the picture is not on screen (its window hidden) nothing is drawn
  // and the labels are not moved: the points go on into the store, and
  // showing the picture again moves the labels and replots from the store
  // where anything was left undrawn.
  void SetPictureShown(bool shown);
  bool PictureShown() const { return m_pictureShown; }
  // Clears the picture, ends a drag and replots every shown series.
  void ReplotAll();
  clsReplotPlanner& Planner() { return m_planner; }

  void ClearAxis(int n);
  // Clear Axis n of the menus and buttons: ClearAxis, clear, replot.
  void ClearAxisCommand(int n);
  // Clear All Axes: every series, the X tracking and the stopwatch.
  void ClearAllAxes();

  // Failures go to this log, prefixed with the window's name.
  void SetErrorLog(ErrorLogPtr log) { m_log.Set(std::move(log)); }
  void LogError(const QString& text) { m_log.LogError(m_config.strFormName + QStringLiteral(": ") + text); }

  // ---- Axes commands. Each returns whether a range changed; the caller
  // then rewrites the labels and replots (ReplotAll) when told so.
  // Auto-Fit All: every shown series takes its auto ranges (AutoFit on
  // where that changed something), or with common the widest of them
  // (AutoFit off where that changed something).
  bool AutoFitAll(bool common);
  // User ranges for every shown series; xs/ys hold the five dialogs' ranges.
  // With autoFitX the X axis takes its auto range instead (pulse-edge's
  // Auto-Fit X / User Range Y). AutoFit goes off where that changed something.
  bool UserRanges(const std::array<modPlotMath::Span, SeriesCount>& xs,
                  const std::array<modPlotMath::Span, SeriesCount>& ys, bool autoFitX);
  // A dialog's Apply for the X or Y axis of series n, on all five series
  // with useOnAll; returns the series whose dialogs must take the range.
  // AutoFit goes off on every series taking the range (for a shared X: on
  // every shown series).
  QList<int> ApplyDialogRange(int n, bool isX, modPlotMath::Span range, bool useOnAll);
  // A boolean axis has a fixed range and no dialog.
  bool AxisHasDialog(int n, bool isX) const;
  // Puts every shown boolean axis on its fixed range: true (-1) near the
  // far end, false (0) near the near end, each series inset from the last.
  void FixBooleanRanges();
  static modPlotMath::Span BooleanRange(int n);

  // ---- The per-series switch images (auto-fit and draw-lines). A switch
  // only flips its flag: auto-fit takes effect with the next point or fit
  // command, lines with the next point drawn or the next replot.
  enum class Toggle { AutoFit, DrawLines };
  bool& ToggleFlag(int n, Toggle which);
  bool ToggleState(int n, Toggle which) const;
  // A release at (x, y) in the image's own coordinates flips the flag when
  // it lies inside the image; returns whether it flipped.
  bool ReleaseToggle(int n, Toggle which, double x, double y, double width, double height);
  // The image-list key of a switch: green for on, red for off, down while
  // pressed, with "WhiteBackground" appended off the black background.
  static QString ToggleImageKey(bool on, bool pressed, bool blackBackground);
  QString ToggleImageKey(int n, Toggle which, bool pressed, bool blackBackground) const {
    return ToggleImageKey(ToggleState(n, which), pressed, blackBackground);
  }

  // The zoom drag in picture units. A press starts a drag only while a
  // series is shown; a release zooms when it ends a left drag.
  bool AnySeriesVisible() const;
  void PressDrag(QPointF at);
  void MoveDrag(QPointF at);
  // Returns whether the zoom changed anything (labels and replot follow).
  bool ReleaseDrag(QPointF at, bool leftButton);
  bool ZoomIn(QPointF start, QPointF end);

  // The zoom drag state; a full replot ends it.
  clsZoomDrag& ZoomDrag() { return m_zoom; }
  const clsZoomDrag& ZoomDrag() const { return m_zoom; }
  // Called after an auto-fit moved an axis, before the replot (labels).
  std::function<void()> onAxesMoved;

  // Graph position of slot i of series n in unit coordinates.
  QPointF UnitPosition(int n, int i) const;
  // An axis's map to unit coordinates, worked out in floats: 0 where the
  // result is not finite, clamped to +-BoundedUnitLimit.
  static modPlotMath::UnitMap<float> UnitMapOf(const XYAxis& axis);

  // IReplotRings / IReplotSink
  int ReplotAxisCount() const override { return SeriesCount; }
  const clsSeriesRing& ReplotRing(int axis) const override { return Series(axis).ring; }
  bool ReplotAxisActive(int axis) const override { return Visible(axis); }
  void PlotPoint(int axis, int first, int slot) override;

 private:
  static int CheckedAxis(int n);
  float StampTime();
  void TrackAxis(XYAxis& axis, float v);

  XYPlotConfig m_config;
  IPlotSurface& m_surface;
  std::unique_ptr<IStopwatch> m_watch;
  bool m_watchStarted = false;
  clsTimeOfDayText m_timeText;
  std::vector<std::unique_ptr<XYSeries>> m_series;
  XYAxis m_sharedX;
  std::array<bool, SeriesCount> m_visible{};
  std::array<bool, SeriesCount> m_enabled{};
  clsItemChooser m_chooser;
  int m_pointSize = 1;
  clsZoomDrag m_zoom;
  clsErrorLogRef m_log;
  clsReplotPlanner m_planner;
  bool m_pictureShown = true;
  bool m_replotWhenShown = false;
  bool m_labelsWhenShown = false;
};
