/*
 * Holds five axes of timed points and decides how they appear on the plot. An append stores the
 * point in its axis's ring with a time stamp, may page the time window, draws the point and then
 * updates the ranges, which can lead to a full redraw when auto-fit is on. Scrolling, zooming and
 * fitting change the shared time span or the Y ranges, signal the window to move its labels, and
 * redraw through the planner. The planner is given the model both as its data and as the place to
 * draw.
 */
#include "charts/clsStripChartModel.h"

#include <stdexcept>

using modPlotMath::Span;

namespace {
const QString LogPrefix = QStringLiteral("frmStripChart: ");
}

clsStripChartModel::clsStripChartModel(std::unique_ptr<IStopwatch> stopwatch, QObject* parent)
    : QObject(parent), m_clock(std::move(stopwatch)), m_planner(*this, *this) {
  for (int i = 0; i < AxisCount; ++i) m_axes[size_t(i)].clrYColor = DefaultColours[size_t(i)];
  m_planner.SetLogger([this](const QString& text) { LogError(text); });
}

// Returns the index unchanged so that the accessors can check and subscript in one expression; a
// bad index throws instead of reaching the arrays.
int clsStripChartModel::CheckAxis(int axis) {
  if (axis < 0 || axis >= AxisCount) throw std::out_of_range("strip chart axis index outside 0..4");
  return axis;
}

void clsStripChartModel::LogError(const QString& text) { m_log.LogError(LogPrefix + text); }

void clsStripChartModel::SetTimeSpan(Span s) {
  // The minimum is applied here so that paging, scrolling and fitting need not each do it.
  s = modPlotMath::FloorSpan(s, modPlotMath::MinTimeSpan);
  sngXOrigin = s.sngOrigin;
  sngXEnd = s.sngEnd;
}

// ---- Item list and axis choice ----

bool clsStripChartModel::LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                                  const QList<bool>& boolCanNotBeGraphed) {
  try {
    // Axes are unticked while the old list is still loaded, so YAxisDeactivated goes out before
    // the entries it refers to are dropped.
    for (int i = 0; i < AxisCount; ++i) {
      if (m_axes[size_t(i)].chkYActive) SetAxisTicked(i, false);
      m_axes[size_t(i)].boolEnabled = false;
    }
    m_chooser.Clear();
    for (auto& a : m_axes) a.intSelectedEntry = -1;
    // When this fails, all axes stay unticked and disabled with no entry chosen.
    if (!m_chooser.Load(strList, boolBooleanDataType, boolCanNotBeGraphed, true)) {
      LogError(QStringLiteral("LoadList - the item lists differ in length"));
      return false;
    }
    // A list of three entries enables axes 0 to 2 and leaves 3 and 4 disabled.
    for (int n = 0; n < AxisCount && n < m_chooser.Count(); ++n) m_axes[size_t(n)].boolEnabled = true;
    // Sent before the first choices, so the window can fill its lists before NewYAxisChosen refers
    // to an entry in them.
    emit AxisListsLoaded();
    for (int n = 0; n < AxisCount; ++n)
      if (m_axes[size_t(n)].boolEnabled) ChooseAxisEntry(n, n);
    mnuViewClearAllAxes_Click();
    return true;
  } catch (const std::exception& e) {
    LogError(QStringLiteral("LoadList - ") + QString::fromLocal8Bit(e.what()));
    return false;
  }
}

void clsStripChartModel::ChooseAxisEntry(int axis, int entry) {
  StripAxisState& a = Axis(axis);
  const clsItemChooser::Entry* chosen = m_chooser.At(entry);
  if (!chosen) return;
  const clsItemChooser::Entry& e = *chosen;
  a.boolYIsBoolean = m_chooser.IsBoolean(e.intListIndex);
  // Unticking comes before intYListIndex changes, so YAxisDeactivated still reports the item that
  // was being plotted.
  if (a.chkYActive) SetAxisTicked(axis, false);
  a.intYListIndex = e.intListIndex;
  a.intSelectedEntry = entry;
  emit NewYAxisChosen(axis, e.strText, a.intYListIndex);
}

void clsStripChartModel::SetAxisTicked(int axis, bool ticked) {
  StripAxisState& a = Axis(axis);
  // The signals below can lead a listener to call back in here; the guard ignores such nested
  // calls, and a tick that changes nothing is ignored too.
  if (m_tickGuard || a.chkYActive == ticked) return;
  m_tickGuard = true;
  a.chkYActive = ticked;
  if (ticked) {
    // A newly ticked axis starts empty, so points from an earlier activation do not reappear.
    m_rings[size_t(axis)].EmptyRing();
    a.boolFitStarted = false;
    const QString text = m_chooser.At(a.intSelectedEntry) ? m_chooser.At(a.intSelectedEntry)->strText
                             : QString();
    emit YAxisActivated(axis, text, a.intYListIndex, a.boolYIsBoolean);
    // boolAnyAxisActive still describes the state before this tick, so only the first axis to be
    // ticked restarts the clock; later ones join the running time.
    if (!boolAnyAxisActive) m_clock.RestartClock();
    emit SaveGraphAsEnabledChange(true);
    emit PrintGraphEnabledChange(true);
  } else {
    emit YAxisDeactivated(axis, a.intYListIndex);
  }
  boolAnyAxisActive = false;
  for (const auto& s : m_axes) boolAnyAxisActive = boolAnyAxisActive || s.chkYActive;
  // The flag is already false when the clearing runs, which keeps that method from restarting the
  // clock after the last axis is unticked.
  if (!boolAnyAxisActive) {
    emit SaveGraphAsEnabledChange(false);
    emit PrintGraphEnabledChange(false);
    mnuViewClearAllAxes_Click();
    m_clock.ResetClock();
  }
  MoveYLabels();
  Replot();
  m_tickGuard = false;
}

void clsStripChartModel::SelectScrollingType(int type) {
  // The new type is stored before the signal, so a listener that sets the same type again causes
  // no second signal.
  const bool changed = ScrollingType != type;
  ScrollingType = type;
  if (changed) emit ScrollingTypeChanged(type);
}

void clsStripChartModel::mnuViewClearAllAxes_Click() {
  float span = sngXEnd - sngXOrigin;
  // Clearing keeps the width of the window but moves it to zero: 40..60 becomes 0..20. The negated
  // comparison also catches a span that is not a number.
  if (!(span > modPlotMath::MinTimeSpan)) span = modPlotMath::MinTimeSpan;
  sngXOrigin = 0.0f;
  sngXEnd = span;
  m_clock.ResetClock();
  MoveXLabels();
  for (int i = 0; i < AxisCount; ++i) {
    StripAxisRing& r = m_rings[size_t(i)];
    StripAxisState& a = m_axes[size_t(i)];
    r.EmptyRing();
    r.sngDataMin = r.sngDataMax = 0.0f;
    a.sngFitMin = a.sngFitMax = 0.0f;
    a.boolFitStarted = false;
  }
  if (boolAnyAxisActive) m_clock.RestartClock();
  m_planner.Stop();
  if (m_surface) m_surface->ClearGraph();
}

void clsStripChartModel::ResetAutoFitRanges() {
  // The next value tracked on each axis then starts a new fit range; the data ranges used by
  // AutoFitAll are untouched.
  for (auto& a : m_axes) a.boolFitStarted = false;
}

// ---- Appending ----

void clsStripChartModel::StorePoint(int axis, float y) {
  StripAxisRing& r = m_rings[size_t(axis)];
  // The point is written into the free slot first and the ring advanced last. PlotPoint reads the
  // values back from slot k, so they must be in place before it runs.
  const int k = r.lngNext();
  r.sngY(k) = y;
  r.strTime(k) = m_timeText.Text();
  r.sngX(k) = m_clock.StampTime();
  // Paging happens before the point is drawn, because its position is computed from the current
  // time window.
  if (ScrollingType == 1 && sngXEnd < m_clock.sngNewestTime()) PageForward();
  // A replot that has still to reach this axis's newest points draws this
  // one in its turn, so the trace never shows it ahead of its predecessors.
  if (!m_planner.DrawsNewestOf(axis)) PlotPoint(axis, r.lngFirst(), k);
  r.AdvanceRing();
}

void clsStripChartModel::AppendSinglePoint(int intYAxisIndex, float sngValue) {
  CheckAxis(intYAxisIndex);
  // Not a number or infinite: dropped as if never received.
  if (!clsRangeTracker::IsPlottable(sngValue)) return;
  StorePoint(intYAxisIndex, sngValue);
  // Must follow StorePoint: the ring has advanced by then, so RingHasOnePoint can recognise the
  // first value and start the data range from it.
  TrackYRanges(intYAxisIndex, sngValue);
  if (m_axes[size_t(intYAxisIndex)].boolYAutoFit) FollowAutoFitRange(intYAxisIndex);
}

void clsStripChartModel::AppendBooleanPoint(int intYAxisIndex, bool boolValue) {
  CheckAxis(intYAxisIndex);
  // True is stored as -1 to suit the inverted range that MoveYLabels gives boolean axes. No Y
  // range is tracked for these points, only the time end.
  StorePoint(intYAxisIndex, boolValue ? -1.0f : 0.0f);
  UpdateAutoFitXEnd();
}

void clsStripChartModel::UpdateAutoFitXEnd() {
  const float t = m_clock.sngNewestTime();
  // A newest time of 100 seconds gives 115, leaving some room at the right after a fit.
  sngAutoFitXEnd = t + t * 0.15f;
}

void clsStripChartModel::TrackYRanges(int axis, float v) {
  StripAxisRing& r = Ring(axis);
  StripAxisState& a = m_axes[size_t(axis)];
  UpdateAutoFitXEnd();
  // Two ranges are kept because they restart at different moments: the data range with the ring's
  // first point, the fit range whenever boolFitStarted is cleared. AutoFitAll uses the former,
  // FollowAutoFitRange the latter.
  clsRangeTracker::UpdateRange(r.RingHasOnePoint(), v, r.sngDataMin, r.sngDataMax, a.sngDataLow, a.sngDataHigh);
  clsRangeTracker::UpdateRange(!a.boolFitStarted, v, a.sngFitMin, a.sngFitMax, a.sngFitLow, a.sngFitHigh);
  a.boolFitStarted = true;
}

// ---- Drawing ----

QPointF clsStripChartModel::UnitOf(int axis, int slot) const {
  const StripAxisRing& r = m_rings[size_t(axis)];
  const StripAxisState& a = m_axes[size_t(axis)];
  using Map = modPlotMath::UnitMap<double>;
  return QPointF(Map{sngXOrigin, sngXEnd}.ToUnit(r.sngX(slot)), Map{a.sngYOrigin, a.sngYEnd}.ToUnit(r.sngY(slot)));
}

void clsStripChartModel::PlotPoint(int axis, int first, int slot) {
  if (!m_surface) return;
  const StripAxisState& a = Axis(axis);
  const QPointF at = UnitOf(axis, slot);
  m_surface->PlotDot(at, intPointSize, a.clrYColor);
  // The oldest point has no predecessor; without this test it would be joined to whatever the slot
  // before it in the ring holds.
  if (a.boolYDrawLines && slot != first)
    m_surface->PlotLine(UnitOf(axis, m_rings[size_t(axis)].PrevSlot(slot)), at, a.clrYColor);
}

void clsStripChartModel::Replot() {
  // The pending replot is stopped before the picture is cleared, so that no batch meant for the
  // old view is drawn into the new one.
  m_planner.Stop();
  if (m_surface) m_surface->ClearGraph();
  m_zoom.Finish(m_surface);
  m_planner.Replot(m_clock.sngNewestTime());
}

// ---- Time window ----

void clsStripChartModel::PageForward() {
  // Clears the picture without redrawing: StorePoint continues on the empty page, while
  // cmdScrollForward_Click calls Replot itself.
  m_planner.Stop();
  if (m_surface) m_surface->ClearGraph();
  SetTimeSpan(modPlotMath::PageForward(TimeSpan()));
  MoveXLabels();
}

void clsStripChartModel::ScrollToEnd() {
  SetTimeSpan(modPlotMath::ScrollToEnd(TimeSpan(), m_clock.sngNewestTime()));
  MoveXLabels();
  Replot();
}

void clsStripChartModel::cmdScrollBackward_Click() {
  const auto back = modPlotMath::ScrollBackward(TimeSpan());
  if (!back) return;
  // Type 0 switches off the paging in StorePoint; otherwise the next point past the window's end
  // would page forward again.
  SelectScrollingType(0);
  SetTimeSpan(*back);
  MoveXLabels();
  Replot();
}

void clsStripChartModel::cmdScrollForward_Click() {
  PageForward();
  Replot();
}

// ---- Fitting ----

void clsStripChartModel::FollowAutoFitRange(int axis) {
  StripAxisState& a = Axis(axis);
  if (!a.chkYActive) return;
  bool changed = false;
  if (a.sngYOrigin != a.sngFitLow) {
    a.sngYOrigin = a.sngFitLow;
    changed = true;
  }
  if (a.sngYEnd != a.sngFitHigh) {
    a.sngYEnd = a.sngFitHigh;
    changed = true;
  }
  // This runs for every appended point on an auto-fit axis, so the full redraw is limited to
  // points that really change the range.
  if (changed) {
    MoveXLabels();
    MoveYLabels();
    Replot();
  }
}

void clsStripChartModel::AutoFitAll() {
  // Time: from the oldest point of the ticked axes that hold points (an
  // empty ring's slots are stale) to the newest time plus 15 %.
  bool found = false;
  float t = 0.0f;
  for (int k = 0; k < AxisCount; ++k) {
    const StripAxisRing& r = m_rings[size_t(k)];
    if (!m_axes[size_t(k)].chkYActive || r.IsEmpty()) continue;
    const float x = r.sngX(r.lngFirst());
    if (!found || x < t) t = x;
    found = true;
  }
  // Oldest points at 12 and 30 seconds with a newest time of 100 give 12..115.
  SetTimeSpan(Span{found ? t : 0.0f, sngAutoFitXEnd});

  float low = 0.0f, high = 0.0f;
  bool haveRange = false;
  // With chkUseMax the axes share one range: data of 2..5 and -1..3 gives -1..5 for both.
  if (chkUseMax) {
    for (int k = 0; k < AxisCount; ++k) {
      if (!m_axes[size_t(k)].chkYActive || m_rings[size_t(k)].IsEmpty()) continue;
      const StripAxisState& a = m_axes[size_t(k)];
      if (!haveRange || a.sngDataLow < low) low = a.sngDataLow;
      if (!haveRange || a.sngDataHigh > high) high = a.sngDataHigh;
      haveRange = true;
    }
  }
  for (int k = 0; k < AxisCount; ++k) {
    StripAxisState& a = m_axes[size_t(k)];
    if (!a.chkYActive) continue;
    // Auto-fit is turned off, or the next appended point would replace the range set here with the
    // fit range.
    a.boolYAutoFit = false;
    // An axis without points keeps its current range unless a shared one applies.
    Span y{a.sngYOrigin, a.sngYEnd};
    if (chkUseMax && haveRange)
      y = Span{low, high};
    else if (!chkUseMax && !m_rings[size_t(k)].IsEmpty())
      y = Span{a.sngDataLow, a.sngDataHigh};
    y = modPlotMath::FloorSpan(y, modPlotMath::MinValueSpan);
    a.sngYOrigin = y.sngOrigin;
    a.sngYEnd = y.sngEnd;
  }
  MoveXLabels();
  // Also puts active boolean axes back to their fixed range, which the loop above has overwritten.
  MoveYLabels();
  ShowAutoFitImages();
  Replot();
}

// ---- Zoom ----

void clsStripChartModel::BeginZoomDrag(float x, float y, bool allowed) { m_zoom.Press(QPointF(x, y), allowed); }

void clsStripChartModel::MoveZoomBox(float x, float y) { m_zoom.Move(QPointF(x, y), m_surface); }

void clsStripChartModel::EndZoomDrag() { m_zoom.Finish(m_surface); }

void clsStripChartModel::ZoomIn(float x, float y) {
  const float sngZoomX1 = float(m_zoom.Start().x()), sngZoomY1 = float(m_zoom.Start().y());
  try {
    // A box without width or height has no area to zoom to, so the view stays as it is.
    if (x == sngZoomX1 || y == sngZoomY1) return;
    for (int i = 0; i < AxisCount; ++i) {
      StripAxisState& a = m_axes[size_t(i)];
      // Boolean axes keep their fixed Y range; for them a zoom changes only the time.
      if (!a.chkYActive || a.boolYIsBoolean) continue;
      a.boolYAutoFit = false;
      ShowAutoFitImages();
      const Span z = modPlotMath::ZoomSpan(Span{a.sngYOrigin, a.sngYEnd}, y, sngZoomY1, modPlotMath::MinValueSpan, false);
      a.sngYOrigin = z.sngOrigin;
      a.sngYEnd = z.sngEnd;
    }
    SetTimeSpan(modPlotMath::ZoomSpan(TimeSpan(), x, sngZoomX1, modPlotMath::MinTimeSpan, true));
    EndZoomDrag();
    MoveXLabels();
    MoveYLabels();
    Replot();
  } catch (const std::exception& e) {
    LogError(QStringLiteral("ZoomIn - ") + QString::fromLocal8Bit(e.what()));
  }
}

// ---- Look ----

void clsStripChartModel::MoveXLabels() { emit XLabelsMoveRequested(); }

void clsStripChartModel::MoveYLabels() {
  // Active boolean axes keep a fixed, inverted range: True (-1) near the
  // top, False (0) near the bottom, each axis inset a little further.
  for (int i = 0; i < AxisCount; ++i) {
    StripAxisState& a = m_axes[size_t(i)];
    if (a.chkYActive && a.boolYIsBoolean) {
      // Axis 0 gets 0.03 to -1.03 and axis 4 gets 0.15 to -1.15, so traces of equal value do not
      // overlap.
      a.sngYOrigin = 0.03f * float(i + 1);
      a.sngYEnd = -1.0f - 0.03f * float(i + 1);
    }
  }
  emit YLabelsMoveRequested();
}

void clsStripChartModel::ApplyAxisColors() {
  for (int i = 0; i < AxisCount; ++i) emit AxisColorApplied(i, m_axes[size_t(i)].clrYColor);
  // Points already drawn keep their old colour until they are plotted again.
  Replot();
}

QString clsStripChartModel::ImageKey(bool on) const {
  QString key = on ? QStringLiteral("GreenUp") : QStringLiteral("RedUp");
  if (boolWhiteScheme) key += QStringLiteral("WhiteBackground");
  return key;
}

void clsStripChartModel::ShowAutoFitImages() {
  // The key depends on boolWhiteScheme as well, so the images must be sent again after the scheme
  // changes, not only after a toggle.
  for (int i = 0; i < AxisCount; ++i) emit AutoFitImageChanged(i, ImageKey(m_axes[size_t(i)].boolYAutoFit));
}

void clsStripChartModel::ShowDrawLinesImages() {
  for (int i = 0; i < AxisCount; ++i) emit DrawLinesImageChanged(i, ImageKey(m_axes[size_t(i)].boolYDrawLines));
}

void clsStripChartModel::ShowOptions(bool show) {
  boolShowOptions = show;
  emit OptionsShown(show);
}
