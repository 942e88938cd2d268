/*
 * Keeps a time window over a capture, fits a value range to each graph and plots the points
 * between the window's ends. The zoom and scroll calls work out a start and pass it to
 * SetTimeWindow, which settles window, point range and X labels together. FitYAxis picks channels
 * and Y ranges. PlotScopeData then starts a run, and PlotTick is called until it returns false.
 * Each tick reads window, ranges and channels afresh, so changing them needs a new run.
 */
#include "scope/core/clsScopeView.h"

#include "pulsesmith/modSmithScale.h"
#include "scope/core/clsSbfReader.h"
#include "scope/core/modDecimalPattern.h"

#include <algorithm>
#include <cmath>

namespace {
const QString CustomRound = QStringLiteral("0.000000");
const QString LabelPattern = QStringLiteral("0.0##");
}  // namespace

// Row positions carry meaning: row 11 is the default step and rows 0 to 18 are those
// TimeUnitsMultiplier shows in milliseconds, so adding or moving a row means changing those
// numbers too.
const std::array<ScopeZoomStep, clsScopeView::ZoomSteps>& clsScopeView::ZoomTable() {
  static const std::array<ScopeZoomStep, ZoomSteps> table{{
      {"1 usec/div", 0.000001, "0.000000", "0.0######"},
      {"5 usec/div", 0.000005, "0.000000", "0.0######"},
      {"10 usec/div", 0.00001, "0.00000", "0.0#####"},
      {"25 usec/div", 0.000025, "0.00000", "0.0#####"},
      {"50 usec/div", 0.00005, "0.00000", "0.0#####"},
      {"100 usec/div", 0.0001, "0.0000", "0.0####"},
      {"250 usec/div", 0.00025, "0.0000", "0.0####"},
      {"500 usec/div", 0.0005, "0.0000", "0.0####"},
      {"750 usec/div", 0.00075, "0.0000", "0.0####"},
      {"1 msec/div", 0.001, "0.000", "0.0###"},
      {"5 msec/div", 0.005, "0.000", "0.0###"},
      {"10 msec/div", 0.01, "0.00", "0.0##"},
      {"25 msec/div", 0.025, "0.00", "0.0##"},
      {"50 msec/div", 0.05, "0.00", "0.0##"},
      {"75 msec/div", 0.075, "0.00", "0.0##"},
      {"100 msec/div", 0.1, "0.0", "0.0##"},
      {"250 msec/div", 0.25, "0.0", "0.0##"},
      {"500 msec/div", 0.5, "0.0", "0.0##"},
      {"750 msec/div", 0.75, "0.0", "0.0##"},
      {"1 sec/div", 1, "0.0", "0.0##"},
      {"5 sec/div", 5, "0.0", "0.0##"},
      {"10 sec/div", 10, "0.0", "0.0##"},
      {"50 sec/div", 50, "0.0", "0.0##"},
  }};
  return table;
}

clsScopeView::clsScopeView(clsSbfReader& reader) : m_reader(reader) {}

// Keeps the index inside the table, so the getters below can look it up without a check. The
// window stays as it was until SetTimeWindow runs.
void clsScopeView::setZoomIndex(int32_t index) { lngZoomIndex = (index >= 0 && index < ZoomSteps) ? index : 11; }

QString clsScopeView::ZoomText() const { return QString::fromLatin1(ZoomTable()[size_t(lngZoomIndex)].text); }
QString clsScopeView::TimeRoundFormat() const {
  return QString::fromLatin1(ZoomTable()[size_t(lngZoomIndex)].roundFormat);
}
QString clsScopeView::CursorFormat() const { return QString::fromLatin1(ZoomTable()[size_t(lngZoomIndex)].cursorFormat); }
double clsScopeView::SecondsPerDiv() const { return ZoomTable()[size_t(lngZoomIndex)].secondsPerDiv; }

void clsScopeView::SetCustomWindow(double start, double end) {
  m_custom = true;
  dblWindowStart = start;
  dblWindowEnd = end;
}

// A custom window's end is an input too, read from dblWindowEnd; otherwise the end follows from
// the zoom step. At 10 msec/div, on a longer capture from time 0, a start of 0 gives the window 0
// to 0.06 and the labels 0.0, 20.0, 40.0 and 60.0.
void clsScopeView::SetTimeWindow(double dblStart) {
  const double spd = SecondsPerDiv();
  const double W = TimeDivisions * spd;
  const QString F = m_custom ? CustomRound : TimeRoundFormat();
  double S = W / 3;
  const int32_t points = m_reader.Points();
  if (points <= 0) {
    dblWindowStart = 0;
    dblWindowEnd = modDecimalPattern::Round(W, F);
    lngStartPoint = 0;
    lngEndPoint = 0;
  } else {
    const double last = m_reader.Data(0, points - 1);
    const double first = m_reader.Min(0);
    // A start at or past the last point is pulled back by a window's length and only then held to
    // the first time. With times 0 to 0.05 and W 0.06, a start of 0.05 becomes -0.01 and then 0.
    if (dblStart >= last) dblStart = last - W;
    if (dblStart < first) dblStart = first;
    if (!m_custom && W > m_reader.Max(0) - first) dblStart = first;
    dblWindowStart = modDecimalPattern::Round(dblStart, F);
    // The test compares pattern texts, so steps 0 and 1, whose pattern equals the custom one, skip
    // this just as a custom window does.
    if (F != CustomRound && dblWindowStart > dblStart)
      dblWindowStart = modDecimalPattern::Round(dblWindowStart - spd / 2, F);
    if (m_custom) {
      const double end = modDecimalPattern::Round(dblWindowEnd, F);
      if (end > dblWindowStart) {
        dblWindowEnd = end;
        S = (dblWindowEnd - dblWindowStart) / 3;
      } else {
        // A window without width cannot be shown: back to the zoom step.
        m_custom = false;
        // m_custom is false by now, so this call takes the other branch and cannot recurse again.
        SetTimeWindow(dblStart);
        return;
      }
    } else {
      dblWindowEnd = modDecimalPattern::Round(dblWindowStart + W, F);
    }
    lngStartPoint = std::max(0, m_reader.FindTimePoint(dblWindowStart));
    // The search gets the start point as found. Only afterwards does the start step back by one,
    // so that with lines on a segment leads into the found point.
    lngEndPoint = std::max(0, m_reader.FindTimePoint(dblWindowEnd, lngStartPoint, true));
    if (lngStartPoint > 0) --lngStartPoint;
  }
  const double M = TimeUnitsMultiplier();
  m_lblX[0] = modDecimalPattern::Format(M * dblWindowStart, LabelPattern);
  m_lblX[1] = modDecimalPattern::Format(M * (dblWindowStart + S), LabelPattern);
  m_lblX[2] = modDecimalPattern::Format(M * (dblWindowStart + 2 * S), LabelPattern);
  m_lblX[3] = modDecimalPattern::Format(M * dblWindowEnd, LabelPattern);
  m_lblSeconds = M == 1000.0 ? QStringLiteral("msecs") : QStringLiteral("secs");
}

// Zooms about the window's middle. From 0 to 0.06 at step 11 the centre is 0.03, and step 10 asks
// for a start of 0.03 - 3 * 0.005 = 0.015.
bool clsScopeView::ZoomInStep() {
  if (lngZoomIndex == 0) return false;
  const double centre = dblWindowStart + (dblWindowEnd - dblWindowStart) / 2;
  --lngZoomIndex;
  SetTimeWindow(centre - TimeDivisions / 2.0 * SecondsPerDiv());
  return true;
}

bool clsScopeView::ZoomOutStep() {
  // Cleared before the test for the last step, so a custom zoom ends even when this returns false.
  m_custom = false;
  if (lngZoomIndex == ZoomSteps - 1) return false;
  const double centre = dblWindowStart + (dblWindowEnd - dblWindowStart) / 2;
  ++lngZoomIndex;
  SetTimeWindow(centre - TimeDivisions / 2.0 * SecondsPerDiv());
  return true;
}

bool clsScopeView::ScrollBackward() {
  m_custom = false;
  if (lngStartPoint == 0) return false;
  // Moving five of the window's six divisions keeps one division of the old view on screen, unless
  // the start is held at the first time.
  double start = dblWindowStart - ScrollDivisions * SecondsPerDiv();
  if (start < m_reader.Min(0)) start = m_reader.Min(0);
  SetTimeWindow(start);
  return true;
}

bool clsScopeView::ScrollForward() {
  m_custom = false;
  if (lngEndPoint == m_reader.Points() - 1) return false;
  const double s = SecondsPerDiv();
  double start = dblWindowStart + ScrollDivisions * s;
  if (start > m_reader.Max(0)) start = m_reader.Max(0) - s;
  if (start < m_reader.Min(0)) start = m_reader.Min(0);
  SetTimeWindow(start);
  return true;
}

void clsScopeView::SetYRange(int graph, double origin, double end) {
  if (graph < 0 || graph >= Graphs) return;
  dblYOrigin[size_t(graph)] = origin;
  dblYEnd[size_t(graph)] = end;
}

// Maps the corners back to data values through the current window and range; min and max let them
// come in any order. Y is widened to whole numbers: 120.4 to 180.2 becomes 120 to 181.
clsScopeView::ZoomBoxResult clsScopeView::ZoomIn(int graph, float x0, float y0, float x1, float y1) {
  if (graph < 0 || graph >= Graphs) return ZoomBoxResult::Refused;
  const modPlotMath::UnitMap<double> window = GraphMap(dblWindowStart, dblWindowEnd);
  const double start = window.ToData(std::min(x0, x1));
  const double end = window.ToData(std::max(x0, x1));
  const double o = dblYOrigin[size_t(graph)], e = dblYEnd[size_t(graph)];
  const double newO = std::floor(GraphMap(o, e).ToData(std::min(y0, y1)));
  const double newE = std::ceil(GraphMap(o, e).ToData(std::max(y0, y1)));
  // A box narrower than the custom rounding would give a window without
  // width: refuse it before anything changes.
  if (!(modDecimalPattern::Round(end, CustomRound) > modDecimalPattern::Round(start, CustomRound)) || !(newE > newO))
    return ZoomBoxResult::Refused;
  // The first box also moves one zoom step in, which later button zooms and scrolls start from. A
  // box drawn while a custom zoom is on leaves the step alone.
  if (!m_custom && lngZoomIndex != 0) --lngZoomIndex;
  // SetTimeWindow reads the end and the custom flag from the members, so they have to be set
  // first.
  SetCustomWindow(start, end);
  SetTimeWindow(start);
  dblYOrigin[size_t(graph)] = newO;
  dblYEnd[size_t(graph)] = newE;
  SetYAxisLabels(m_yLabels[size_t(graph)], newO, newE, YDivisions);
  return ZoomBoxResult::Zoomed;
}

// Places the marks by point number, not by time: with b1 = 10, g = 400 and 1000 points, start
// point 250 lies at 10 + 0.25 * 400 = 110.
clsScopeView::Markers clsScopeView::UpdateZoomWindowMarkers(double b1, double b2, double g) const {
  Markers m;
  const int32_t points = m_reader.Points();
  if (points > 0) {
    m.startX = std::max(b1, b1 + double(lngStartPoint) / points * g);
    m.endX = std::min(b2, b1 + double(lngEndPoint) / points * g);
  } else {
    m.startX = b1;
    m.endX = b2;
  }
  m.startTailX = m.startX - 120;
  m.endTailX = m.endX + 120;
  return m;
}

void clsScopeView::ClearChannels() {
  lngRedChannel.fill(-1);
  lngRainbowChannel.fill(-1);
}

// The first channel found replaces the old range and the second can only widen it. The channel
// numbers are stored for PlotTick, which skips a trace whose number is negative.
void clsScopeView::FitYAxis(int graph, const QString& rainbowText, const QString& redText, bool pickerVisible) {
  if (graph < 0 || graph >= Graphs) return;
  double o = dblYOrigin[size_t(graph)];
  double e = dblYEnd[size_t(graph)];
  bool found = false;
  auto addChannelRange = [&](const QString& text, int32_t& channel) {
    channel = m_reader.FindChannel(text);
    if (channel < 0) return;
    const double lo = m_reader.RangeMinFreqToKHz(channel);
    const double hi = m_reader.RangeMaxFreqToKHz(channel);
    if (!found) {
      o = lo;
      e = hi;
    } else {
      o = std::min(o, lo);
      e = std::max(e, hi);
    }
    found = true;
  };
  addChannelRange(rainbowText, lngRainbowChannel[size_t(graph)]);
  addChannelRange(redText, lngRedChannel[size_t(graph)]);
  // The lower margin is applied first and so enters the upper one: 100 to 200 gives 100 - 10 = 90,
  // then 200 + 0.1 * 110 = 211.
  o = o - 0.1 * (e - o);
  e = e + 0.1 * (e - o);
  o = std::floor(o);
  // A 64-bit ceiling: 32-bit unsigned channels reach 4294967295.
  e = std::ceil(e);
  // Gives a flat signal some height. e is set from the o already lowered, so 5 to 5 becomes 1 to
  // 9.
  if (e - o < 4) {
    o = o - 4;
    e = o + 8;
  }
  dblYOrigin[size_t(graph)] = o;
  dblYEnd[size_t(graph)] = e;
  YLabels& labels = m_yLabels[size_t(graph)];
  if (pickerVisible && found)
    SetYAxisLabels(labels, o, e, YDivisions);
  else
    labels.visible = false;
}

void clsScopeView::SetYAxisLabels(YLabels& labels, double o, double e, int divisions) {
  // Labels lie two divisions apart, so four divisions put them at bottom, middle and top: 90 to
  // 211 gives 90, 151 (from 150.5) and 211.
  const double d = 2 * (e - o) / divisions;
  for (int k = 0; k < 3; ++k) labels.text[size_t(k)] = modDecimalPattern::Format(o + k * d, QStringLiteral("0"));
  labels.visible = true;
}

void clsScopeView::SetSurfaces(const std::array<IPlotSurface*, Graphs>& graphs, IPlotSurface* smith) {
  m_graphs = graphs;
  m_smith = smith;
}

void clsScopeView::SetDrawOptions(int pointSize, bool drawLines, int graphCountIndex, bool smithVisible) {
  if (pointSize > 0) m_pointSize = pointSize;
  m_drawLines = drawLines;
  m_graphCountIndex = graphCountIndex;
  m_smithVisible = smithVisible;
}

bool clsScopeView::PlotScopeData(QString* statusText) {
  if (m_reader.Loading()) return m_running;
  // The old capture stays on screen until the new one is drawn whole.
  HoldPictures(true);
  for (IPlotSurface* s : m_graphs)
    if (s) s->ClearGraph();
  if (m_smith) m_smith->ClearGraph();
  if (m_reader.Points() <= 0) {
    m_running = false;
    HoldPictures(false);
    return false;
  }
  lngPlotPoint = lngStartPoint;
  boolFirstPoint = true;
  sngRainbowIndex = 0;
  // One point alone is drawn in the first colour.
  const int32_t span = lngEndPoint - lngStartPoint;
  // Spreads the 150 colours over the point range: a span of 300 gives 0.5, so a colour lasts two
  // points.
  sngRainbowStep = span > 0 ? 150.0f / float(span) : 0.0f;
  if (statusText) {
    const QString name = m_reader.FileName();
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    *statusText = QStringLiteral("Displayed: ") + name.mid(cut + 1) + QStringLiteral(", Number of Points: ") +
                  QString::number(m_reader.Points());
  }
  m_running = true;
  return true;
}

void clsScopeView::DrawPoint(IPlotSurface* s, float x, float y, uint32_t colour, float lastX, float lastY) {
  s->PlotDot(QPointF(x, y), m_pointSize, colour);
  // The first point of a run gets no line, since the last position still belongs to the run
  // before.
  if (m_drawLines && !boolFirstPoint) s->PlotLine(QPointF(lastX, lastY), QPointF(x, y), colour);
}

void clsScopeView::HoldPictures(bool hold) {
  for (IPlotSurface* s : m_graphs)
    if (s) s->HoldPicture(hold);
  if (m_smith) m_smith->HoldPicture(hold);
}

bool clsScopeView::PlotTick() {
  if (!m_running) return false;
  // Cleared here and set again at the end only if points remain, so an early return leaves the run
  // stopped.
  m_running = false;
  const int32_t points = m_reader.Points();
  if (points < 1) {
    HoldPictures(false);
    return false;
  }
  const int32_t last = std::min(lngEndPoint, points - 1);
  const int lastGraph = std::min(m_graphCountIndex, Graphs - 1);
  const modPlotMath::UnitMap<double> window = GraphMap(dblWindowStart, dblWindowEnd);
  int n = 0;
  while (lngPlotPoint <= last) {
    const int32_t p = lngPlotPoint;
    const float x = float(window.ToUnit(m_reader.Data(0, p)));
    const uint32_t rainbow = lngRainbowColors[size_t(std::clamp(int(sngRainbowIndex), 0, 149))];
    for (int i = 0; i <= lastGraph; ++i) {
      IPlotSurface* s = m_graphs[size_t(i)];
      if (lngRedChannel[size_t(i)] >= 0) {
        const float y = float(GraphMap(dblYOrigin[size_t(i)], dblYEnd[size_t(i)])
                                  .ToUnit(m_reader.DataFreqToKHz(lngRedChannel[size_t(i)], p)));
        if (s) DrawPoint(s, x, y, modScopeColours::Red, sngLastX, sngLastRedY[size_t(i)]);
        sngLastRedY[size_t(i)] = y;
      }
      if (lngRainbowChannel[size_t(i)] >= 0) {
        const float y = float(GraphMap(dblYOrigin[size_t(i)], dblYEnd[size_t(i)])
                                  .ToUnit(m_reader.DataFreqToKHz(lngRainbowChannel[size_t(i)], p)));
        if (s) DrawPoint(s, x, y, rainbow, sngLastX, sngLastRainbowY[size_t(i)]);
        sngLastRainbowY[size_t(i)] = y;
      }
    }
    if (m_reader.GammaAvailable() && m_smithVisible && m_smith) {
      const double re = double(float(m_reader.Data(m_reader.GammaRealChannel(), p)));
      const double im = double(float(m_reader.Data(m_reader.GammaImagChannel(), p)));
      m_smith->PlotDot(modSmith::ChartToUnit(re, im), SmithPointSize, rainbow);
    }
    sngRainbowIndex += sngRainbowStep;
    if (sngRainbowIndex > 149) sngRainbowIndex = 149;
    boolFirstPoint = false;
    // Updated after the graph loop, because each graph's line starts from the previous x.
    sngLastX = x;
    ++n;
    // The break comes before the advance, so the next tick starts on the point just drawn: 0 to
    // 1000, then 1000 to 2000.
    if (n > PointsPerTick) break;
    lngPlotPoint = p + 1;
  }
  m_running = lngPlotPoint <= last;
  if (!m_running) HoldPictures(false);
  return m_running;
}

// The order of the tests matters: idle wins over armed, and flashing is what remains. The dark
// fills carry 0x02 in the top byte, so plain black or white does not count as dark. While
// flashing, Green gives the dark fill and the next call gives Green again.
uint32_t clsScopeView::LampFill(bool scopeIdle, bool readerLoading, const QString& statusPanel1, uint32_t currentFill,
                                int32_t lngBackgroundColor) {
  using namespace modScopeColours;
  if (scopeIdle && !readerLoading) return LampDark(lngBackgroundColor);
  if (statusPanel1 == QLatin1String("Scope: Armed") && !readerLoading) return Green;
  if (currentFill == LampDarkBlack || currentFill == LampDarkWhite) return Green;
  return LampDark(lngBackgroundColor);
}
