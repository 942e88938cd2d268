// The engine site's side of the station's data logging window: the read-back loop's
// logging list and values, by list index, the logging ticks its graph
// list file saves and restores, and the stop at the end of a
// disconnection. Without the window each of these does nothing.
#include "vexastation/clsVexaStationSite.h"

#include "vexastation/clsVexaStationChildSet.h"

void clsVexaStationSite::DataLoggingLoadList(const QVector<QString>& captions, const QVector<bool>& booleans,
                                             const QVector<bool>& triggers, const QVector<bool>& checked) {
  if (m_children.frmDataLogging()) m_children.frmDataLogging()->LoadList(captions, booleans, triggers, checked);
}

void clsVexaStationSite::DataLoggingLogBooleanValue(int i, bool v) {
  if (m_children.frmDataLogging()) m_children.frmDataLogging()->LogBooleanValue(i, v);
}

void clsVexaStationSite::DataLoggingLogSingleValue(int i, float v) {
  if (m_children.frmDataLogging()) m_children.frmDataLogging()->LogSingleValue(i, v);
}

void clsVexaStationSite::DataLoggingLogStringValue(int i, const QString& v) {
  if (m_children.frmDataLogging()) m_children.frmDataLogging()->LogStringValue(i, v);
}

bool clsVexaStationSite::DataLoggingItemChecked(int i) const { return m_children.frmDataLogging() && m_children.frmDataLogging()->ItemChecked(i); }

// No window: nothing to restore, and the list file's other choices still
// load.
bool clsVexaStationSite::SetDataLoggingItemChecked(int i, bool c) {
  return !m_children.frmDataLogging() || m_children.frmDataLogging()->SetItemChecked(i, c);
}
