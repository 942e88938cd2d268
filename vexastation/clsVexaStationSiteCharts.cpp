// The station's engine site, for the station's four charts: the
// item lists, the choices the list files restore and save, and the values
// of each reply. Values are the unit's: each reaches a chart only through
// the chart's own checks, and a chart that fails a call loses that call
// alone.
#include "vexastation/clsVexaStationSite.h"

#include "common/modSteps.h"
#include "vexastation/clsVexaStationChildSet.h"

#include <QList>
#include <QStringList>

namespace {
// The owner name handed to modSteps::Run with each chart call made through ChartCall.
const QString kOwner = QStringLiteral("frmVexaWorkStation");
}  // namespace

// Runs one chart call as a step and gives its answer, or the fallback when the call ends before it
// has one. R comes from the fallback alone, so the type of that argument decides what the caller
// gets: false makes a bool, QString() a string. The call must return something, because its result
// is assigned.
template <typename R, typename F>
R clsVexaStationSite::ChartCall(R fallback, F&& call, const std::source_location& where) const {
  // Set before the step starts, so the return below has a defined value even if the assignment
  // inside is never reached.
  R result = fallback;
  modSteps::Run(Log(), kOwner, [&] { result = call(); }, where);
  return result;
}

// ---------------------------------------------------------------- lists

void clsVexaStationSite::StripChartLoadList(const clsVexaListModel& model) {
  // Without the window there is nothing to fill, and no lists are copied.
  if (!m_children.frmStrip()) return;
  ChartCall(false, [&] {
    // The captions, boolean flags and string flags go over in one call, so the chart gets them as
    // a matching set. The chart's answer is dropped here, and the caller is not told of a refused
    // list.
    return m_children.frmStrip()->LoadList(QStringList(model.Captions()), QList<bool>(model.Booleans()),
                             QList<bool>(model.Strings()));
  });
}

void clsVexaStationSite::ScatterPlotLoadList(const clsVexaListModel& model) {
  if (!m_children.frmScatter()) return;
  ChartCall(false, [&] {
    return m_children.frmScatter()->LoadList(QStringList(model.Captions()), QList<bool>(model.Booleans()),
                               QList<bool>(model.Strings()));
  });
}

// Splits the items into a caption list and a flag list. Both are filled in the same pass, so
// position n in each belongs to item n, and that position is the index PulseEdgeYListIndex later
// asks about. An empty vector still reaches the chart, as two empty lists.
void clsVexaStationSite::PulseEdgePlotLoadList(const QVector<clsVexaPulseEdgeItem>& items) {
  if (!m_children.frmPulseEdge()) return;
  QStringList texts;
  QList<bool> booleans;
  for (const clsVexaPulseEdgeItem& p : items) {
    texts.append(p.strDescription);
    booleans.append(p.boolBoolean);
  }
  ChartCall(false, [&] { return m_children.frmPulseEdge()->LoadList(texts, booleans); });
}

// ---------------------------------------------------------------- the list files' choices

bool clsVexaStationSite::SetStripChartAxis(int axis, const QString& caption, bool active) {
  // False stands for a missing window, a failed call or a refusal by the chart. This differs from
  // SetDataLoggingItemChecked, which answers true without its window.
  return m_children.frmStrip() && ChartCall(false, [&] { return m_children.frmStrip()->SetYAxis(axis, caption, active); });
}

// An inactive series, a missing window and a failed call all read as false, so a caller saving the
// choices cannot tell them apart.
bool clsVexaStationSite::ScatterSeriesActive(int s) const {
  return m_children.frmScatter() && ChartCall(false, [&] { return m_children.frmScatter()->SeriesActive(s); });
}

bool clsVexaStationSite::ScatterXListIndex(int s, int index) const {
  return m_children.frmScatter() && ChartCall(false, [&] { return m_children.frmScatter()->XListIndex(s, index); });
}

bool clsVexaStationSite::ScatterYListIndex(int s, int index) const {
  return m_children.frmScatter() && ChartCall(false, [&] { return m_children.frmScatter()->YListIndex(s, index); });
}

bool clsVexaStationSite::SetScatterSeriesActive(int s, bool active) {
  return m_children.frmScatter() && ChartCall(false, [&] { return m_children.frmScatter()->SetSeriesActive(s, active); });
}

bool clsVexaStationSite::SetScatterXItem(int s, const QString& caption) {
  return m_children.frmScatter() && ChartCall(false, [&] { return m_children.frmScatter()->SetXItem(s, caption); });
}

bool clsVexaStationSite::SetScatterYItem(int s, const QString& caption) {
  return m_children.frmScatter() && ChartCall(false, [&] { return m_children.frmScatter()->SetYItem(s, caption); });
}

// A conditional rather than the && of its neighbours, since the answer is a string. No window and
// a failed call both give an empty string.
QString clsVexaStationSite::PulseEdgeSeriesItem(int s) const {
  return m_children.frmPulseEdge() ? ChartCall(QString(), [&] { return m_children.frmPulseEdge()->SeriesItem(s); }) : QString();
}

bool clsVexaStationSite::PulseEdgeSeriesActive(int s) const {
  return m_children.frmPulseEdge() && ChartCall(false, [&] { return m_children.frmPulseEdge()->SeriesActive(s); });
}

// The item and its active state travel in one call, so a failure is reported once for the pair.
bool clsVexaStationSite::SetPulseEdgeSeries(int s, const QString& item, bool active) {
  return m_children.frmPulseEdge() && ChartCall(false, [&] { return m_children.frmPulseEdge()->SetSeries(s, item, active); });
}

// ---------------------------------------------------------------- values

void clsVexaStationSite::StripChartAppendSinglePoint(int axis, float v) {
  // The 0 carries no meaning: ChartCall needs a value to assign, so the lambda returns one after
  // the append. The appends below do the same.
  if (m_children.frmStrip()) ChartCall(0, [&] { m_children.frmStrip()->AppendSinglePoint(axis, v); return 0; });
}

void clsVexaStationSite::StripChartAppendBooleanPoint(int axis, bool v) {
  if (m_children.frmStrip()) ChartCall(0, [&] { m_children.frmStrip()->AppendBooleanPoint(axis, v); return 0; });
}

void clsVexaStationSite::ScatterPlotAppendPoint(int axis, float x, float y) {
  if (m_children.frmScatter()) ChartCall(0, [&] { m_children.frmScatter()->AppendPoint(axis, x, y); return 0; });
}

void clsVexaStationSite::PulseEdgePlotAppendPoint(int axis, float x, float y) {
  if (m_children.frmPulseEdge()) ChartCall(0, [&] { m_children.frmPulseEdge()->AppendPoint(axis, x, y); return 0; });
}

// The window test comes first and short-circuits, so the lambda never dereferences a missing
// chart.
bool clsVexaStationSite::PulseEdgeYListIndex(int axis, int index) const {
  return m_children.frmPulseEdge() && ChartCall(false, [&] { return m_children.frmPulseEdge()->YListIndex(axis, index); });
}

// A pair the chart drops (not a number, infinite, too large to convert) is
// not a failure of the station's: the next list brings the next pair.
void clsVexaStationSite::SmithChartAppendGammaPointDegrees(int channel, double magnitude, double degrees) {
  if (m_children.frmSmith()) ChartCall(false, [&] { return m_children.frmSmith()->AppendGammaPointDegrees(channel, magnitude, degrees); });
}
