// The station as the site of its read-back loop, for its four charts: the
// item lists, the choices the list files restore and save, and the values
// of each reply. Values are the unit's: each reaches a chart only through
// the chart's own checks, and a chart that fails a call loses that call
// alone.
#include "common/modSteps.h"
#include "vexastation/frmVexaWorkStation.h"

#include <QList>
#include <QStringList>

namespace {
const QString kOwner = QStringLiteral("frmVexaWorkStation");
}  // namespace

template <typename R, typename F>
R frmVexaWorkStation::ChartCall(R fallback, F&& call, const std::source_location& where) const {
  R result = fallback;
  auto* self = const_cast<frmVexaWorkStation*>(this);
  modSteps::Run(self->Log(), kOwner, [&] { result = call(); }, where);
  return result;
}

// ---------------------------------------------------------------- lists

void frmVexaWorkStation::StripChartLoadList(const clsVexaListModel& model) {
  if (!m_strip) return;
  ChartCall(false, [&] {
    return m_strip->LoadList(QStringList(model.Captions()), QList<bool>(model.Booleans()),
                             QList<bool>(model.Strings()));
  });
}

void frmVexaWorkStation::ScatterPlotLoadList(const clsVexaListModel& model) {
  if (!m_scatter) return;
  ChartCall(false, [&] {
    return m_scatter->LoadList(QStringList(model.Captions()), QList<bool>(model.Booleans()),
                               QList<bool>(model.Strings()));
  });
}

void frmVexaWorkStation::PulseEdgePlotLoadList(const QVector<clsVexaPulseEdgeItem>& items) {
  if (!m_pulseEdge) return;
  QStringList texts;
  QList<bool> booleans;
  for (const clsVexaPulseEdgeItem& p : items) {
    texts.append(p.strDescription);
    booleans.append(p.boolBoolean);
  }
  ChartCall(false, [&] { return m_pulseEdge->LoadList(texts, booleans); });
}

// ---------------------------------------------------------------- the list files' choices

bool frmVexaWorkStation::SetStripChartAxis(int axis, const QString& caption, bool active) {
  return m_strip && ChartCall(false, [&] { return m_strip->SetYAxis(axis, caption, active); });
}

bool frmVexaWorkStation::ScatterSeriesActive(int s) const {
  return m_scatter && ChartCall(false, [&] { return m_scatter->SeriesActive(s); });
}

bool frmVexaWorkStation::ScatterXListIndex(int s, int index) const {
  return m_scatter && ChartCall(false, [&] { return m_scatter->XListIndex(s, index); });
}

bool frmVexaWorkStation::ScatterYListIndex(int s, int index) const {
  return m_scatter && ChartCall(false, [&] { return m_scatter->YListIndex(s, index); });
}

bool frmVexaWorkStation::SetScatterSeriesActive(int s, bool active) {
  return m_scatter && ChartCall(false, [&] { return m_scatter->SetSeriesActive(s, active); });
}

bool frmVexaWorkStation::SetScatterXItem(int s, const QString& caption) {
  return m_scatter && ChartCall(false, [&] { return m_scatter->SetXItem(s, caption); });
}

bool frmVexaWorkStation::SetScatterYItem(int s, const QString& caption) {
  return m_scatter && ChartCall(false, [&] { return m_scatter->SetYItem(s, caption); });
}

QString frmVexaWorkStation::PulseEdgeSeriesItem(int s) const {
  return m_pulseEdge ? ChartCall(QString(), [&] { return m_pulseEdge->SeriesItem(s); }) : QString();
}

bool frmVexaWorkStation::PulseEdgeSeriesActive(int s) const {
  return m_pulseEdge && ChartCall(false, [&] { return m_pulseEdge->SeriesActive(s); });
}

bool frmVexaWorkStation::SetPulseEdgeSeries(int s, const QString& item, bool active) {
  return m_pulseEdge && ChartCall(false, [&] { return m_pulseEdge->SetSeries(s, item, active); });
}

// ---------------------------------------------------------------- values

void frmVexaWorkStation::StripChartAppendSinglePoint(int axis, float v) {
  if (m_strip) ChartCall(0, [&] { m_strip->AppendSinglePoint(axis, v); return 0; });
}

void frmVexaWorkStation::StripChartAppendBooleanPoint(int axis, bool v) {
  if (m_strip) ChartCall(0, [&] { m_strip->AppendBooleanPoint(axis, v); return 0; });
}

void frmVexaWorkStation::ScatterPlotAppendPoint(int axis, float x, float y) {
  if (m_scatter) ChartCall(0, [&] { m_scatter->AppendPoint(axis, x, y); return 0; });
}

void frmVexaWorkStation::PulseEdgePlotAppendPoint(int axis, float x, float y) {
  if (m_pulseEdge) ChartCall(0, [&] { m_pulseEdge->AppendPoint(axis, x, y); return 0; });
}

bool frmVexaWorkStation::PulseEdgeYListIndex(int axis, int index) const {
  return m_pulseEdge && ChartCall(false, [&] { return m_pulseEdge->YListIndex(axis, index); });
}

// A pair the chart drops (not a number, infinite, too large to convert) is
// not a failure of the station's: the next list brings the next pair.
void frmVexaWorkStation::SmithChartAppendGammaPointDegrees(int channel, double magnitude, double degrees) {
  if (m_smith) ChartCall(false, [&] { return m_smith->AppendGammaPointDegrees(channel, magnitude, degrees); });
}
