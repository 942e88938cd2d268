/*
 * Turns a loaded scope table into CSV text, gathered in one buffer that Flush empties into the
 * output file. Start has to succeed first, because Step fails while m_open is false. Step is then
 * called again for as long as it returns Running. Close flushes and commits the file, while Fail
 * or the destructor discards one still open.
 */
#include "scope/core/clsScopeCsvExport.h"

namespace {
// The rows go to the file in pieces of about this size, and at every step.
constexpr qsizetype FlushBytes = 256 * 1024;
}  // namespace

clsScopeCsvExport::clsScopeCsvExport(const clsSbfReader& reader, const QString& path)
    : m_table(reader.Table()), m_points(reader.Points()), m_out(path, clsWholeFileTarget::Devices::WrittenInPlace) {
  m_buf.reserve(FlushBytes + 4096);
}

clsScopeCsvExport::~clsScopeCsvExport() {
  if (m_open) m_out.Discard();
}

QString clsScopeCsvExport::Status() const {
  return QStringLiteral("Saving To File: Record %1 of %2").arg(m_row).arg(m_points);
}

bool clsScopeCsvExport::Flush() {
  if (m_buf.isEmpty()) return true;
  const qint64 n = m_out.Device().write(m_buf);
  const bool whole = n == m_buf.size();
  m_buf.clear();
  if (!whole) m_fault = m_out.Device().errorString();
  return whole;
}

// The first fault is kept: when Flush has already recorded the device's error, the text passed in
// here is ignored.
ExportResult clsScopeCsvExport::Fail(const QString& fault) {
  if (m_fault.isEmpty()) m_fault = fault;
  if (m_open) m_out.Discard();
  m_open = false;
  return ExportResult::Failed;
}

ExportResult clsScopeCsvExport::Close(ExportResult result) {
  if (!Flush()) return Fail(m_out.Fault());
  m_open = false;
  if (!m_out.Commit()) return Fail(m_out.Fault());
  return result;
}

ExportResult clsScopeCsvExport::Start(const QString&) {
  if (!m_out.Open()) return Fail(m_out.Fault());
  m_open = true;
  const QVector<ScopeChannel>& table = m_table;  // read only: the copy stays shared
  for (qsizetype s = 0; s < table.size(); ++s) {
    if (s) m_buf.append(',');
    m_buf.append(table[s].Name.toLatin1());
  }
  m_buf.append("\r\n");
  return ExportResult::Running;
}

ExportResult clsScopeCsvExport::Step(const std::function<bool()>& canceled) {
  if (!m_open) return ExportResult::Failed;
  // The window had its turn after the last step's rows: a stop keeps them.
  if (m_row > 0 && canceled && canceled()) return Close(ExportResult::Canceled);
  const QVector<ScopeChannel>& table = m_table;  // read only: the copy stays shared
  const qsizetype slotCount = table.size();
  while (m_row < m_points) {
    const int32_t i = m_row++;
    for (qsizetype s = 0; s < slotCount; ++s) {
      if (s) m_buf.append(',');
      const QVector<double>& d = table[s].Data;
      // A channel with fewer values than m_points is filled up with 0, so each row has the same
      // number of columns.
      clsSbfReader::AppendCsvNumber(m_buf, i < d.size() ? d[i] : 0.0);
    }
    m_buf.append("\r\n");
    // With 130 points, steps end after rows 0, 64 and 128, and the fourth writes row 129 and
    // closes.
    const bool stepEnds = i % RowsPerStep == 0;
    if ((stepEnds || m_buf.size() >= FlushBytes) && !Flush()) return Fail(m_fault);
    if (stepEnds) return ExportResult::Running;
  }
  return Close(ExportResult::Complete);
}
