// The station's engine site, for the station's four charts: the
// item lists, the choices the list files restore and save, and the values
// of each reply. Values are the unit's: each reaches a chart only through
// the chart's own checks, and a chart that fails a call loses that call
// alone.
#include "vexastation/clsVexaStationSite.h"

#include "common/modSteps.h"
#include "vexastation/frmVexaWorkStation.h"

#include <QList>
#include <QStringList>

namespace {
const QString kOwner = QStringLiteral("frmVexaWorkStation");
}  // namespace

template <typename R, typename F>
R clsVexaStationSite::ChartCall(R fallback, F&& call, const std::source_location& where) const {
  R result = fallback;
  modSteps::Run(m_s.Log(), kOwner, [&] { result = call(); }, where);
  return result;
}

// ---------------------------------------------------------------- lists

void clsVexaStationSite::StripChartLoadList(const clsVexaListModel& model) {
  if (!m_s.m_strip) return;
  ChartCall(false, [&] {
    return m_s.m_strip->LoadList(QStringList(model.Captions()), QList<bool>(model.Booleans()),
                             QList<bool>(model.Strings()));
  });
}

void clsVexaStationSite::ScatterPlotLoadList(const clsVexaListModel& model) {
  if (!m_s.m_scatter) return;
  ChartCall(false, [&] {
    return m_s.m_scatter->LoadList(QStringList(model.Captions()), QList<bool>(model.Booleans()),
                               QList<bool>(model.Strings()));
  });
}

void clsVexaStationSite::PulseEdgePlotLoadList(const QVector<clsVexaPulseEdgeItem>& items) {
  if (!m_s.m_pulseEdge) return;
  QStringList texts;
  QList<bool> booleans;
  for (const clsVexaPulseEdgeItem& p : items) {
    texts.append(p.strDescription);
    booleans.append(p.boolBoolean);
  }
  ChartCall(false, [&] { return m_s.m_pulseEdge->LoadList(texts, booleans); });
}

// ---------------------------------------------------------------- the list files' choices

bool clsVexaStationSite::SetStripChartAxis(int axis, const QString& caption, bool active) {
  return m_s.m_strip && ChartCall(false, [&] { return m_s.m_strip->SetYAxis(axis, caption, active); });
}

bool clsVexaStationSite::ScatterSeriesActive(int s) const {
  return m_s.m_scatter && ChartCall(false, [&] { return m_s.m_scatter->SeriesActive(s); });
}

bool clsVexaStationSite::ScatterXListIndex(int s, int index) const {
  return m_s.m_scatter && ChartCall(false, [&] { return m_s.m_scatter->XListIndex(s, index); });
}

bool clsVexaStationSite::ScatterYListIndex(int s, int index) const {
  return m_s.m_scatter && ChartCall(false, [&] { return m_s.m_scatter->YListIndex(s, index); });
}

bool clsVexaStationSite::SetScatterSeriesActive(int s, bool active) {
  return m_s.m_scatter && ChartCall(false, [&] { return m_s.m_scatter->SetSeriesActive(s, active); });
}

bool clsVexaStationSite::SetScatterXItem(int s, const QString& caption) {
  return m_s.m_scatter && ChartCall(false, [&] { return m_s.m_scatter->SetXItem(s, caption); });
}

bool clsVexaStationSite::SetScatterYItem(int s, const QString& caption) {
  return m_s.m_scatter && ChartCall(false, [&] { return m_s.m_scatter->SetYItem(s, caption); });
}

QString clsVexaStationSite::PulseEdgeSeriesItem(int s) const {
  return m_s.m_pulseEdge ? ChartCall(QString(), [&] { return m_s.m_pulseEdge->SeriesItem(s); }) : QString();
}

bool clsVexaStationSite::PulseEdgeSeriesActive(int s) const {
  return m_s.m_pulseEdge && ChartCall(false, [&] { return m_s.m_pulseEdge->SeriesActive(s); });
}

bool clsVexaStationSite::SetPulseEdgeSeries(int s, const QString& item, bool active) {
  return m_s.m_pulseEdge && ChartCall(false, [&] { return m_s.m_pulseEdge->SetSeries(s, item, active); });
}

// ---------------------------------------------------------------- values

void clsVexaStationSite::StripChartAppendSinglePoint(int axis, float v) {
  if (m_s.m_strip) ChartCall(0, [&] { m_s.m_strip->AppendSinglePoint(axis, v); return 0; });
}

void clsVexaStationSite::StripChartAppendBooleanPoint(int axis, bool v) {
  if (m_s.m_strip) ChartCall(0, [&] { m_s.m_strip->AppendBooleanPoint(axis, v); return 0; });
}

void clsVexaStationSite::ScatterPlotAppendPoint(int axis, float x, float y) {
  if (m_s.m_scatter) ChartCall(0, [&] { m_s.m_scatter->AppendPoint(axis, x, y); return 0; });
}

void clsVexaStationSite::PulseEdgePlotAppendPoint(int axis, float x, float y) {
  if (m_s.m_pulseEdge) ChartCall(0, [&] { m_s.m_pulseEdge->AppendPoint(axis, x, y); return 0; });
}

bool clsVexaStationSite::PulseEdgeYListIndex(int axis, int index) const {
  return m_s.m_pulseEdge && ChartCall(false, [&] { return m_s.m_pulseEdge->YListIndex(axis, index); });
}

// A pair the chart drops (not a number, infinite, too large to convert) is
// not a failure of the station's: the next list brings the next pair.
void clsVexaStationSite::SmithChartAppendGammaPointDegrees(int channel, double magnitude, double degrees) {
  if (m_s.m_smith) ChartCall(false, [&] { return m_s.m_smith->AppendGammaPointDegrees(channel, magnitude, degrees); });
}
