#pragma once
// The strip chart's data and view state without a window: five axis rings
// of timed points on one relative-time clock, the range trackers, the time
// window and Y ranges, appending, paging, auto-fit, zoom and the batched
// replot. It draws through an IPlotSurface and tells its window what to
// update through signals; the window mirrors the option controls into it.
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
#include "common/modDefaultPalette.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// One axis's ring and the extremes of the data it holds.
struct StripAxisRing : clsSeriesRing {
  static constexpr int SlotCount = 100000;
  StripAxisRing() : clsSeriesRing(SlotCount) {}
  float sngDataMin = 0.0f;
  float sngDataMax = 0.0f;
};

// Per-axis state, with the initial values of a new chart.
struct StripAxisState {
  float sngYOrigin = 0.0f;
  float sngYEnd = 1.0f;
  bool boolYIsBoolean = false;
  bool boolYAutoFit = false;
  bool boolYDrawLines = false;
  int intYListIndex = 0;
  float sngDataLow = 0.0f;
  float sngDataHigh = 1.0f;
  float sngFitMin = 0.0f;
  float sngFitMax = 0.0f;
  float sngFitLow = 0.0f;
  float sngFitHigh = 1.0f;
  bool boolFitStarted = false;
  // The axis row's controls, as the window shows them.
  bool chkYActive = false;  // ticked
  bool boolEnabled = false; // tick box and item list enabled
  int intSelectedEntry = -1;
  uint32_t clrYColor = 0;
};

class clsStripChartModel : public QObject, public IReplotData, public IReplotSink {
  Q_OBJECT
 public:
  static constexpr int AxisCount = 5;
  // Default axis colours (0x00BBGGRR): red, cyan, yellow, green, magenta.
  static constexpr std::array<uint32_t, AxisCount> DefaultColours = modDefaultPalette::First<AxisCount>();

  explicit clsStripChartModel(std::unique_ptr<IStopwatch> stopwatch = nullptr, QObject* parent = nullptr);

  // The picture to draw on (nullptr draws nothing); it must outlive the
  // model or be taken away first.
  void SetSurface(IPlotSurface* surface) { m_surface = surface; }
  void SetErrorLogObj(ErrorLogPtr log) { m_log.Set(std::move(log)); }
  clsReplotPlanner& Planner() { return m_planner; }

  // The owner's item list: parallel arrays with one spare last element.
  bool LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                const QList<bool>& boolCanNotBeGraphed);
  void AppendSinglePoint(int intYAxisIndex, float sngValue);
  void AppendBooleanPoint(int intYAxisIndex, bool boolValue);

  void ScrollToEnd();
  void AutoFitAll();
  void ShowOptions(bool boolShowOptions);

  void PlotPoint(int axis, int first, int slot) override;
  void PageForward();
  void FollowAutoFitRange(int axis);
  void Replot();
  void ApplyAxisColors();
  void ShowAutoFitImages();
  void ShowDrawLinesImages();
  void cmdScrollBackward_Click();
  void cmdScrollForward_Click();

  // The zoom drag, positions in unit coordinates. A press starts a drag
  // only when `allowed` (the window: while an axis is active).
  void BeginZoomDrag(float x, float y, bool allowed = true);
  void MoveZoomBox(float x, float y);
  void ZoomIn(float x, float y);
  // After any release: the drag is over and the rectangle goes.
  void EndZoomDrag();
  const clsZoomDrag& ZoomDrag() const { return m_zoom; }

  // The option controls' handling that the data depends on.
  void ChooseAxisEntry(int axis, int entry);
  void SetAxisTicked(int axis, bool ticked);
  void SelectScrollingType(int type);
  void mnuViewClearAllAxes_Click();
  void ResetAutoFitRanges();
  void OverflowTimer() { m_clock.OverflowTimer(); }
  void MoveXLabels();
  void MoveYLabels();

  void TrackYRanges(int axis, float v);
  void UpdateAutoFitXEnd();

  // State, read by the window, the writer and tests; the option mirrors are
  // set directly by the window.
  StripAxisRing& Ring(int axis) { return m_rings[size_t(CheckAxis(axis))]; }
  const StripAxisRing& Ring(int axis) const { return m_rings[size_t(CheckAxis(axis))]; }
  StripAxisState& Axis(int axis) { return m_axes[size_t(CheckAxis(axis))]; }
  const StripAxisState& Axis(int axis) const { return m_axes[size_t(CheckAxis(axis))]; }
  const clsRelativeClock& Clock() const { return m_clock; }
  clsRelativeClock& Clock() { return m_clock; }
  const QList<clsItemChooser::Entry>& Entries() const { return m_chooser.Entries(); }
  const QList<bool>& IsBooleanList() const { return m_chooser.IsBooleanList(); }

  float sngXOrigin = 0.0f;
  float sngXEnd = 20.0f;
  float sngAutoFitXEnd = 20.0f;
  int ScrollingType = 1;
  bool boolAnyAxisActive = false;
  bool chkUseMax = false;
  int intPointSize = 1;
  bool boolWhiteScheme = false;
  bool boolShowOptions = true;

  float sngNewestTime() const { return m_clock.sngNewestTime(); }
  modPlotMath::Span TimeSpan() const { return {sngXOrigin, sngXEnd}; }
  void SetTimeSpan(modPlotMath::Span s);

  // IReplotData
  int ReplotAxisCount() const override { return AxisCount; }
  const clsSeriesRing& ReplotRing(int axis) const override { return Ring(axis); }
  bool ReplotAxisActive(int axis) const override { return Axis(axis).chkYActive; }
  float ReplotXOrigin() const override { return sngXOrigin; }
  float ReplotXEnd() const override { return sngXEnd; }

 signals:
  // Events for the owner.
  void NewYAxisChosen(int intYAxisIndex, const QString& strDescription, int intListIndex);
  void YAxisActivated(int intYAxisIndex, const QString& strDescription, int intListIndex, bool boolValueIsBoolean);
  void YAxisDeactivated(int intYAxisIndex, int intListIndex);
  void SaveGraphAsEnabledChange(bool enabled);
  void PrintGraphEnabledChange(bool enabled);
  // What the window shows.
  void AxisListsLoaded();
  void XLabelsMoveRequested();
  void YLabelsMoveRequested();
  void AutoFitImageChanged(int axis, const QString& key);
  void DrawLinesImageChanged(int axis, const QString& key);
  void AxisColorApplied(int axis, uint32_t colour);
  void OptionsShown(bool show);
  void ScrollingTypeChanged(int type);

 private:
  static int CheckAxis(int axis);
  void StorePoint(int axis, float y);
  QPointF UnitOf(int axis, int slot) const;
  QString ImageKey(bool on) const;
  void LogError(const QString& text);

  std::array<StripAxisRing, AxisCount> m_rings;
  std::array<StripAxisState, AxisCount> m_axes;
  clsRelativeClock m_clock;
  clsReplotPlanner m_planner;
  IPlotSurface* m_surface = nullptr;
  clsErrorLogRef m_log;
  clsItemChooser m_chooser;
  clsZoomDrag m_zoom;
  bool m_tickGuard = false;
  // Every point of a second shares one text.
  clsTimeOfDayText m_timeText{QStringLiteral("HH:mm:ss")};
};
