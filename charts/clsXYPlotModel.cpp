/*
 * Takes X/Y points for five series, keeps them in rings, tracks auto ranges and draws dots and
 * lines on a plot surface. A new point is stored and drawn, then tracked; if auto-fit moves an
 * axis, the labels are told and the planner replots from the rings, calling back into PlotPoint.
 * The displayed ranges are separate from the tracked ones, and fits, dialogs and zooms copy or
 * compute values into them. The range commands only report a result, so their caller must refresh
 * labels and call ReplotAll. While the picture is hidden, flags remember which of the two is owed.
 */
#include "charts/clsXYPlotModel.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

XYPlotConfig XYPlotConfig::Scatter() {
  XYPlotConfig c;
  c.strFormName = QStringLiteral("frmScatterPlot");
  return c;
}

// Both range and clear rules differ here because one X axis serves all five series. The small
// initial end goes into the displayed and the auto range of that axis in the model's constructor.
XYPlotConfig XYPlotConfig::PulseEdge() {
  XYPlotConfig c;
  c.strFormName = QStringLiteral("frmPulseEdgePlot");
  c.boolSharedX = true;
  c.marginRule = XYMarginRule::SpanOverTenInFloat;
  c.boolBooleanX = false;
  c.boolClearOnlyTickedRestartsX = true;
  c.boolSkipUngraphable = false;
  c.boolCommonRangeIncludesX = false;
  c.sngInitialXEnd = 0.001f;
  return c;
}

XYSeries::XYSeries(int slotCount) : ring(slotCount) {}

// The planner gets this object twice, as the source of the rings and as the sink that draws. The
// series are created only in the body, after the planner has been constructed.
clsXYPlotModel::clsXYPlotModel(XYPlotConfig config, IPlotSurface& surface, std::unique_ptr<IStopwatch> stopwatch,
                               int slotCount)
    : m_config(std::move(config)),
      m_surface(surface),
      m_watch(stopwatch ? std::move(stopwatch) : MakeHighResStopwatch()),
      m_timeText(QLocale::system().timeFormat(QLocale::LongFormat)),
      m_planner(*this, *this) {
  for (int n = 0; n < SeriesCount; ++n) m_series.push_back(std::make_unique<XYSeries>(slotCount));
  m_sharedX.sngEnd = m_config.sngInitialXEnd;
  m_sharedX.track.sngAutoEnd = m_config.sngInitialXEnd;
  m_planner.SetLogger([this](const QString& text) { LogError(text); });
}

int clsXYPlotModel::CheckedAxis(int n) {
  if (n < 0 || n >= SeriesCount) throw std::out_of_range("series index outside 0 to 4");
  return n;
}

XYSeries& clsXYPlotModel::Series(int n) { return *m_series[size_t(CheckedAxis(n))]; }
const XYSeries& clsXYPlotModel::Series(int n) const { return *m_series[size_t(CheckedAxis(n))]; }

// With a shared axis the index is not needed to find it, but the comma expression still checks it,
// so a bad index throws under both configurations.
XYAxis& clsXYPlotModel::XAxisOf(int n) { return m_config.boolSharedX ? (CheckedAxis(n), m_sharedX) : Series(n).X; }
const XYAxis& clsXYPlotModel::XAxisOf(int n) const {
  return m_config.boolSharedX ? (CheckedAxis(n), m_sharedX) : Series(n).X;
}

bool clsXYPlotModel::XListIndex(int intAxis, int intXListIndex) const {
  return Series(intAxis).XItem == intXListIndex;
}

bool clsXYPlotModel::YListIndex(int intAxis, int intYListIndex) const {
  return Series(intAxis).YItem == intYListIndex;
}

// The stopwatch starts with the first stamp, not at construction, so relative times count from the
// first stored point until ClearAllAxes restarts them.
float clsXYPlotModel::StampTime() {
  if (!m_watchStarted) {
    m_watch->StartTimer();
    m_watchStarted = true;
  }
  return float(m_watch->ElapsedTime());
}

// A boolean axis is left out of tracking because its displayed range is fixed and ApplyAxisRanges
// would not use the result.
void clsXYPlotModel::TrackAxis(XYAxis& axis, float v) {
  if (!axis.boolIsBoolean) axis.track.Track(v, m_config.marginRule);
}

void clsXYPlotModel::AppendPoint(int intAxis, float sngXValue, float sngYValue) {
  XYSeries& s = Series(intAxis);
  // Infinities pass a NaN test but would stick the ranges: drop them too.
  if (!clsRangeTracker::IsPlottable(sngXValue) || !clsRangeTracker::IsPlottable(sngYValue)) return;
  // The slot is filled completely and drawn before the ring advances. In an empty ring head and
  // tail coincide, which is how PlotPoint knows that the first point has no predecessor to join.
  const int head = s.Head();
  s.ring.sngX(head) = sngXValue;
  s.ring.sngY(head) = sngYValue;
  s.ring.sngRelativeTime(head) = StampTime();
  s.ring.strTime(head) = m_timeText.Text();
  PlotPoint(intAxis, head);
  s.ring.AdvanceRing();

  if (m_config.boolSharedX) {
    // The shared X follows every point of every series, boolean or not.
    m_sharedX.track.Track(sngXValue, m_config.marginRule);
  } else {
    TrackAxis(s.X, sngXValue);
  }
  TrackAxis(s.Y, sngYValue);

  // An unticked series has been stored and tracked by now, so ticking it later finds its data, but
  // it must not move the axes of what is shown.
  if (!Visible(intAxis)) return;
  const XYAxisTrack& xt = XAxisOf(intAxis).track;
  // A changed range makes everything already drawn wrong, including the dot just plotted, hence
  // the full replot. With AutoFit off, or a drag under way, this yields false and the new dot
  // simply stays.
  if (ApplyAxisRanges(intAxis, s.AutoFit, xt.sngAutoOrigin, xt.sngAutoEnd, s.Y.track.sngAutoOrigin,
                      s.Y.track.sngAutoEnd)) {
    if (!m_pictureShown) {
      m_labelsWhenShown = true;
    } else if (onAxesMoved) {
      onAxesMoved();
    }
    ReplotAll();
  }
}

void clsXYPlotModel::SetPictureShown(bool shown) {
  if (shown == m_pictureShown) return;
  m_pictureShown = shown;
  if (!shown) {
    // A replot under way finishes when the picture is shown again.
    if (m_planner.Armed()) {
      // The unfinished replot is abandoned, not paused: the flag makes the next showing start over
      // from the rings.
      m_planner.Stop();
      m_replotWhenShown = true;
    }
    return;
  }
  // Labels come before the replot, the same order as in AppendPoint. ReplotAll then clears
  // m_replotWhenShown, since m_pictureShown is already true.
  if (m_labelsWhenShown) {
    m_labelsWhenShown = false;
    if (onAxesMoved) onAxesMoved();
  }
  if (m_replotWhenShown) ReplotAll();
}

// Refusing during a drag keeps the picture still under the zoom box. The exact comparison matters:
// writing 0 to 5 over 0 to 5 reports no change, which spares AppendPoint a full replot for each
// point.
bool clsXYPlotModel::ApplyAxisRanges(int n, bool apply, float xo, float xe, float yo, float ye) {
  XYSeries& s = Series(n);
  if (!apply || m_zoom.Active()) return false;
  bool changed = false;
  auto set = [&changed](float& field, float v) {
    if (field != v) {
      field = v;
      changed = true;
    }
  };
  XYAxis& x = XAxisOf(n);
  // A shared X moves for a boolean series too; a boolean axis of its own
  // keeps its fixed range.
  if (m_config.boolSharedX || !x.boolIsBoolean) {
    set(x.sngOrigin, xo);
    set(x.sngEnd, xe);
  }
  if (!s.Y.boolIsBoolean) {
    set(s.Y.sngOrigin, yo);
    set(s.Y.sngEnd, ye);
  }
  return changed;
}

modPlotMath::UnitMap<float> clsXYPlotModel::UnitMapOf(const XYAxis& axis) {
  return {axis.sngOrigin, axis.sngEnd, modPlotMath::UnitRule::Bounded};
}

QPointF clsXYPlotModel::UnitPosition(int n, int i) const {
  const XYSeries& s = Series(n);
  return {UnitMapOf(XAxisOf(n)).ToUnit(s.ring.sngX(i)), UnitMapOf(s.Y).ToUnit(s.ring.sngY(i))};
}

// Draws slot i and, with lines on, the segment from the slot before it. The tail is the oldest
// point, so the slot before it holds nothing to connect to. With the picture hidden the call only
// records that a replot is owed.
void clsXYPlotModel::PlotPoint(int n, int i) {
  if (!Visible(n)) return;
  if (!m_pictureShown) {
    m_replotWhenShown = true;
    return;
  }
  const XYSeries& s = Series(n);
  const QPointF at = UnitPosition(n, i);
  m_surface.PlotDot(at, m_pointSize, s.lngColour);
  if (!s.DrawLines || i == s.Tail()) return;
  m_surface.PlotLine(UnitPosition(n, s.ring.PrevSlot(i)), at, s.lngColour);
}

// The planner's entry to the same drawing; the first slot can be ignored because PlotPoint checks
// against the tail itself.
void clsXYPlotModel::PlotPoint(int axis, int /*first*/, int slot) { PlotPoint(axis, slot); }

// Any replot in progress is stopped first, so that it cannot go on drawing old slots over the
// cleared picture. With the picture hidden this only ends the drag and leaves the replot owed.
void clsXYPlotModel::ReplotAll() {
  m_planner.Stop();
  m_replotWhenShown = !m_pictureShown;
  if (m_pictureShown) m_surface.ClearGraph();
  // The drag ends here, so its box must not stay on the picture.
  m_zoom.Finish(&m_surface);
  if (m_pictureShown) m_planner.Replot();
}

// Empties the store and restarts tracking, but leaves the displayed ranges and the picture alone;
// redrawing is up to the caller.
void clsXYPlotModel::ClearAxis(int n) {
  XYSeries& s = Series(n);
  s.ring.EmptyRing();
  s.X.track.Restart();
  s.Y.track.Restart();
  // The shared range also covers the points of the other series, so it restarts only when series n
  // is ticked and no other is.
  if (m_config.boolClearOnlyTickedRestartsX && Visible(n)) {
    bool otherTicked = false;
    for (int k = 0; k < SeriesCount; ++k) otherTicked = otherTicked || (k != n && Visible(k));
    if (!otherTicked) m_sharedX.track.Restart();
  }
}

void clsXYPlotModel::ClearAxisCommand(int n) {
  ClearAxis(n);
  // This clear also happens with the picture hidden, where ReplotAll skips its own.
  m_surface.ClearGraph();
  ReplotAll();
}

void clsXYPlotModel::ClearAllAxes() {
  for (int n = 0; n < SeriesCount; ++n) ClearAxis(n);
  // ClearAxis restarts the shared tracking only in one case, so it is done here unconditionally.
  m_sharedX.track.Restart();
  m_watch->StartTimer();
  m_watchStarted = true;
  m_surface.ClearGraph();
  m_planner.Stop();
}

// The first pass gathers the widest ranges, the second applies them: auto ranges 0 to 2 and -1 to
// 1 give a common -1 to 2. With no series shown both optionals stay empty, and the second pass
// never reads them.
bool clsXYPlotModel::AutoFitAll(bool common) {
  std::optional<XYAxisTrack> widest;  // X and Y auto ranges over the shown series
  std::optional<XYAxisTrack> widestY;
  for (int n = 0; n < SeriesCount; ++n) {
    if (!Visible(n)) continue;
    const XYAxisTrack& x = XAxisOf(n).track;
    const XYAxisTrack& y = Series(n).Y.track;
    if (!widest) {
      widest = x;
      widestY = y;
      continue;
    }
    widest->sngAutoOrigin = std::min(widest->sngAutoOrigin, x.sngAutoOrigin);
    widest->sngAutoEnd = std::max(widest->sngAutoEnd, x.sngAutoEnd);
    widestY->sngAutoOrigin = std::min(widestY->sngAutoOrigin, y.sngAutoOrigin);
    widestY->sngAutoEnd = std::max(widestY->sngAutoEnd, y.sngAutoEnd);
  }
  bool any = false;
  for (int n = 0; n < SeriesCount; ++n) {
    if (!Visible(n)) continue;
    const XYAxisTrack& x = common && m_config.boolCommonRangeIncludesX ? *widest : XAxisOf(n).track;
    const XYAxisTrack& y = common ? *widestY : Series(n).Y.track;
    if (ApplyAxisRanges(n, true, x.sngAutoOrigin, x.sngAutoEnd, y.sngAutoOrigin, y.sngAutoEnd)) {
      Series(n).AutoFit = !common;
      any = true;
    }
  }
  return any;
}

bool clsXYPlotModel::UserRanges(const std::array<modPlotMath::Span, SeriesCount>& xs,
                                const std::array<modPlotMath::Span, SeriesCount>& ys, bool autoFitX) {
  bool any = false;
  for (int n = 0; n < SeriesCount; ++n) {
    if (!Visible(n)) continue;
    const XYAxisTrack& auto_ = XAxisOf(n).track;
    const modPlotMath::Span x = autoFitX ? modPlotMath::Span{auto_.sngAutoOrigin, auto_.sngAutoEnd} : xs[size_t(n)];
    const modPlotMath::Span& y = ys[size_t(n)];
    if (ApplyAxisRanges(n, true, x.sngOrigin, x.sngEnd, y.sngOrigin, y.sngEnd)) {
      Series(n).AutoFit = false;
      any = true;
    }
  }
  return any;
}

// The list starts with n, so n = 2 on all gives 2, 0, 1, 3, 4. A shared X is a single axis, so
// there the list stays at n alone. The ranges are written directly, so a drag under way does not
// block them as it does in ApplyAxisRanges.
QList<int> clsXYPlotModel::ApplyDialogRange(int n, bool isX, modPlotMath::Span range, bool useOnAll) {
  CheckedAxis(n);
  QList<int> targets{n};
  if (useOnAll && !(isX && m_config.boolSharedX)) {
    for (int k = 0; k < SeriesCount; ++k)
      if (k != n) targets.append(k);
  }
  for (int k : targets) {
    XYAxis& axis = isX ? XAxisOf(k) : Series(k).Y;
    axis.sngOrigin = range.sngOrigin;
    axis.sngEnd = range.sngEnd;
  }
  if (isX && m_config.boolSharedX) {
    for (int k = 0; k < SeriesCount; ++k)
      if (Visible(k)) Series(k).AutoFit = false;
  } else {
    for (int k : targets) Series(k).AutoFit = false;
  }
  return targets;
}

bool clsXYPlotModel::AxisHasDialog(int n, bool isX) const {
  if (isX) return m_config.boolSharedX || !XAxisOf(n).boolIsBoolean;
  return !Series(n).Y.boolIsBoolean;
}

// The range runs downwards from just above 0 to just below -1. For n = 0 it is 0.02 to -1.02,
// which puts false at about 0.02 and true at about 0.98 of the axis; for n = 4 it is 0.1 to -1.1,
// giving about 0.08 and 0.92. The differing insets keep the levels of the series apart.
modPlotMath::Span clsXYPlotModel::BooleanRange(int n) {
  const float inset = float(n + 1) * 0.02f;
  return {inset, -1.0f - inset};
}

void clsXYPlotModel::FixBooleanRanges() {
  for (int n = 0; n < SeriesCount; ++n) {
    if (!Visible(n)) continue;
    const modPlotMath::Span fixed = BooleanRange(n);
    XYSeries& s = Series(n);
    for (XYAxis* axis : {&s.X, &s.Y}) {
      if (axis == &s.X && m_config.boolSharedX) continue;
      if (!axis->boolIsBoolean) continue;
      axis->sngOrigin = fixed.sngOrigin;
      axis->sngEnd = fixed.sngEnd;
    }
  }
}

bool& clsXYPlotModel::ToggleFlag(int n, Toggle which) {
  XYSeries& s = Series(n);
  return which == Toggle::AutoFit ? s.AutoFit : s.DrawLines;
}

bool clsXYPlotModel::ToggleState(int n, Toggle which) const {
  const XYSeries& s = Series(n);
  return which == Toggle::AutoFit ? s.AutoFit : s.DrawLines;
}

// The far edges are outside: with a width of 16, x = 15.9 flips and x = 16 does not. The flag is
// looked up first, so a bad index throws wherever the release was.
bool clsXYPlotModel::ReleaseToggle(int n, Toggle which, double x, double y, double width, double height) {
  bool& flag = ToggleFlag(n, which);
  if (!(x >= 0.0 && x < width && y >= 0.0 && y < height)) return false;
  flag = !flag;
  return true;
}

// For example, a pressed switch that is on, off the black background, gives
// "GreenDownWhiteBackground".
QString clsXYPlotModel::ToggleImageKey(bool on, bool pressed, bool blackBackground) {
  QString key = QLatin1String(on ? "Green" : "Red") + QLatin1String(pressed ? "Down" : "Up");
  if (!blackBackground) key += QStringLiteral("WhiteBackground");
  return key;
}

bool clsXYPlotModel::AnySeriesVisible() const {
  return std::any_of(m_visible.begin(), m_visible.end(), [](bool v) { return v; });
}

void clsXYPlotModel::PressDrag(QPointF at) { m_zoom.Press(at, AnySeriesVisible()); }

void clsXYPlotModel::MoveDrag(QPointF at) { m_zoom.Move(at, &m_surface); }

bool clsXYPlotModel::ReleaseDrag(QPointF at, bool leftButton) {
  // The drag ends first: the zoom's own ranges must not wait for it.
  if (!m_zoom.Finish(&m_surface) || !leftButton) return false;
  try {
    // Finish resets only the drag flags, so the start corner can still be read here.
    return ZoomIn(m_zoom.Start(), at);
  } catch (const std::exception& e) {
    LogError(QStringLiteral("ZoomIn - ") + QString::fromLocal8Bit(e.what()));
  }
  return false;
}

namespace {
// The stretch lo..hi (unit positions) of an axis, read on its old range.
void ZoomAxis(XYAxis& axis, double lo, double hi) {
  // Origin and width are read before either end is written, because the new end must be computed
  // from the old origin. A range of 0 to 10 with the stretch 0.25 to 0.5 becomes 2.5 to 5.
  const float o = axis.sngOrigin;
  const float w = axis.sngEnd - axis.sngOrigin;
  axis.sngOrigin = o + float(lo) * w;
  axis.sngEnd = o + float(hi) * w;
}
}  // namespace

bool clsXYPlotModel::ZoomIn(QPointF start, QPointF end) {
  // A box without width or height, such as a plain click, would collapse an axis to a zero range.
  // Sorting the corners below makes the direction of the drag irrelevant.
  if (start.x() == end.x() || start.y() == end.y()) return false;
  const double loX = std::min(start.x(), end.x()), hiX = std::max(start.x(), end.x());
  const double loY = std::min(start.y(), end.y()), hiY = std::max(start.y(), end.y());
  bool any = false;
  // The shared axis is zoomed once, outside the loop; doing it per series would zoom the already
  // zoomed range again.
  if (m_config.boolSharedX) {
    ZoomAxis(m_sharedX, loX, hiX);
    any = true;
  }
  for (int n = 0; n < SeriesCount; ++n) {
    if (!Visible(n)) continue;
    XYSeries& s = Series(n);
    const bool zoomX = !m_config.boolSharedX && !s.X.boolIsBoolean;
    const bool zoomY = !s.Y.boolIsBoolean;
    any = true;
    // An all-boolean series keeps its ranges and AutoFit.
    if (!zoomX && !zoomY) continue;
    // Otherwise the next point appended to this series would put the auto ranges back and undo the
    // zoom.
    s.AutoFit = false;
    if (zoomX) ZoomAxis(s.X, loX, hiX);
    if (zoomY) ZoomAxis(s.Y, loY, hiY);
  }
  return any;
}

// Series are unticked and disabled before loading, so they stay so after a failure, which also
// returns before the rings are cleared. With three chooser entries, series 0 to 2 are enabled on
// them and 3 and 4 stay disabled.
bool clsXYPlotModel::LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                              const QList<bool>& boolCanNotBeGraphed) {
  m_visible.fill(false);
  m_enabled.fill(false);
  m_chooser.Clear();
  if (!m_chooser.Load(strList, boolBooleanDataType, boolCanNotBeGraphed, m_config.boolSkipUngraphable)) {
    LogError(QStringLiteral("LoadList - the item lists differ in length"));
    return false;
  }
  for (int k = 0; k < SeriesCount && k < m_chooser.Count(); ++k) {
    const int i = m_chooser.At(k)->intListIndex;
    m_enabled[size_t(k)] = true;
    if (!m_config.boolSharedX) ChooseItem(k, true, i);
    ChooseItem(k, false, i);
  }
  // ChooseItem has cleared the enabled series only; this covers the rest, the shared X tracking,
  // the stopwatch and the picture.
  ClearAllAxes();
  return true;
}

// Points of the previous item must not mix with the new one, so the series is emptied first. The
// index is stored in 16 bits and must not exceed 32767. Displayed ranges are not set here; a
// boolean axis gets its fixed range from FixBooleanRanges.
void clsXYPlotModel::ChooseItem(int n, bool isX, int listIndex) {
  XYSeries& s = Series(n);
  ClearAxis(n);
  const bool boolean = m_chooser.IsBoolean(listIndex);
  if (isX) {
    s.XItem = int16_t(listIndex);
    s.X.boolIsBoolean = m_config.boolBooleanX && boolean;
  } else {
    s.YItem = int16_t(listIndex);
    s.Y.boolIsBoolean = boolean;
  }
}
