// The station's side of its data logging window: the read-back loop's
// logging list and values, by list index, the logging ticks its graph
// list file saves and restores, and the stop at the end of a
// disconnection. Without the window each of these does nothing.
#include "vexastation/frmVexaWorkStation.h"

void frmVexaWorkStation::DataLoggingLoadList(const QVector<QString>& captions, const QVector<bool>& booleans,
                                             const QVector<bool>& triggers, const QVector<bool>& checked) {
  if (m_logging) m_logging->LoadList(captions, booleans, triggers, checked);
}

void frmVexaWorkStation::DataLoggingLogBooleanValue(int i, bool v) {
  if (m_logging) m_logging->LogBooleanValue(i, v);
}

void frmVexaWorkStation::DataLoggingLogSingleValue(int i, float v) {
  if (m_logging) m_logging->LogSingleValue(i, v);
}

void frmVexaWorkStation::DataLoggingLogStringValue(int i, const QString& v) {
  if (m_logging) m_logging->LogStringValue(i, v);
}

bool frmVexaWorkStation::DataLoggingItemChecked(int i) const { return m_logging && m_logging->ItemChecked(i); }

// No window: nothing to restore, and the list file's other choices still
// load.
bool frmVexaWorkStation::SetDataLoggingItemChecked(int i, bool c) {
  return !m_logging || m_logging->SetItemChecked(i, c);
}
