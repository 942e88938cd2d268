/*
 * Copies the ticked axes of the model into plain vectors, then writes them line by line through a
 * small state machine. Write and MakeJob share StripChartJob, so both produce the same lines:
 * Write loops over Step until the job ends, while MakeJob hands the job to a caller who steps it.
 * Start must come before Step, because it opens the output. The next line to write and the outcome
 * are kept between steps, and once the job has ended a further Step just returns that outcome.
 */
#include "charts/clsStripChartExport.h"

#include "charts/clsDataFileWriter.h"
#include "charts/clsStripChartModel.h"

#include <algorithm>

clsStripChartExport clsStripChartExport::TakeSnapshot(const clsStripChartModel& model) {
  clsStripChartExport snap;
  const auto& entries = model.Entries();
  for (int i = 0; i < clsStripChartModel::AxisCount; ++i) {
    const StripAxisState& s = model.Axis(i);
    if (!s.chkYActive) continue;
    Axis a;
    // The number comes from the axis position, not from the count of ticked axes: ticking axes 0
    // and 3 gives headings 1 and 4.
    a.intNumber = i + 1;
    // An axis without a chosen entry holds -1; its item text then stays empty.
    if (s.intSelectedEntry >= 0 && s.intSelectedEntry < entries.size())
      a.strItemText = entries[s.intSelectedEntry].strText;
    a.boolYIsBoolean = s.boolYIsBoolean;
    const StripAxisRing& ring = model.Ring(i);
    a.points.reserve(size_t(ring.Count()));
    ring.WalkPoints([&](int k) { a.points.push_back({ring.strTime(k), ring.sngX(k), ring.sngY(k)}); });
    snap.axes.append(std::move(a));
  }
  return snap;
}

int clsStripChartExport::RowCount() const {
  // Starting at 1 means a chart without points still gets one data line after the heading.
  size_t rows = 1;
  for (const Axis& a : axes) rows = std::max(rows, a.points.size());
  return int(rows);
}

namespace {

class StripChartJob final : public IChartExportJob {
 public:
  StripChartJob(clsStripChartExport snapshot, const QString& path, bool boolCsv)
      : m_snap(std::move(snapshot)), m_out(path, boolCsv, ColumnWidth(m_snap)), m_rows(m_snap.RowCount()) {}

  ExportResult Start(const QString& header) override {
    if (!m_out.Open(header)) return Fail();
    return ExportResult::Running;
  }

  ExportResult Step(const std::function<bool()>& canceled) override {
    if (m_state != ExportResult::Running) return m_state;
    const auto stop = [&] { return canceled && canceled(); };
    if (m_row < 0) {
      for (const clsStripChartExport::Axis& a : m_snap.axes) {
        const QString n = QString::number(a.intNumber);
        m_out.Cell(QStringLiteral("Time ") + n);
        m_out.Cell(QStringLiteral("Relative Time (sec) X") + n);
        m_out.Cell(a.strItemText.trimmed() + QStringLiteral(" Y") + n);
        if (stop()) return Cancel();
      }
      m_out.EndLine();
      m_row = 0;
    }
    // With 250 rows the steps end at rows 100, 200 and 250; the first step also writes the heading
    // line.
    const int end = std::min(m_rows, m_row + clsStripChartExport::RowsPerStep);
    for (; m_row < end; ++m_row) {
      for (const clsStripChartExport::Axis& a : m_snap.axes) {
        if (size_t(m_row) < a.points.size()) {
          const clsStripChartExport::Point& p = a.points[size_t(m_row)];
          m_out.Cell(p.strTime);
          m_out.NumberCell(p.sngX);
          // Any nonzero value counts as True, which matters because the model stores True as -1.
          if (a.boolYIsBoolean)
            p.sngY != 0.0f ? m_out.Cell("True", 4) : m_out.Cell("False", 5);
          else
            m_out.NumberCell(p.sngY);
        } else {
          m_out.EmptyCells(3);
        }
        if (stop()) return Cancel();
      }
      m_out.EndLine();
      if (m_out.Failed()) return Fail();
    }
    if (m_row < m_rows) return ExportResult::Running;
    if (!m_out.Commit()) {
      m_fault = m_out.Fault();
      return m_state = ExportResult::Failed;
    }
    return m_state = ExportResult::Complete;
  }

  QString Fault() const override { return m_fault; }

 private:
  static int ColumnWidth(const clsStripChartExport& snap) {
    QStringList texts;
    for (const clsStripChartExport::Axis& a : snap.axes) texts << a.strItemText;
    return clsDataFileWriter::ColumnWidth(texts);
  }
  ExportResult Fail() {
    m_fault = m_out.Fault();
    m_out.Discard();
    return m_state = ExportResult::Failed;
  }
  ExportResult Cancel() {
    m_out.Discard();
    return m_state = ExportResult::Canceled;
  }

  // Must stay declared before m_out and m_rows: members are built in declaration order, and both
  // are computed from this snapshot, not from the moved-from parameter.
  const clsStripChartExport m_snap;
  clsDataFileWriter m_out;
  const int m_rows;
  int m_row = -1;  // -1 the heading line, then the data rows
  ExportResult m_state = ExportResult::Running;
  QString m_fault;
};

}  // namespace

std::unique_ptr<IChartExportJob> clsStripChartExport::MakeJob(clsStripChartExport snapshot, const QString& path,
                                                              bool boolCsv) {
  return std::make_unique<StripChartJob>(std::move(snapshot), path, boolCsv);
}

clsStripChartExport::Result clsStripChartExport::Write(const QString& path, bool boolCsv, const QString& header,
                                                       const std::function<bool()>& keepGoing,
                                                       QString* faultText) const {
  StripChartJob job(*this, path, boolCsv);
  // Turns the question round for Step; an empty keepGoing never cancels.
  const std::function<bool()> canceled = [&keepGoing] { return keepGoing && !keepGoing(); };
  Result r = job.Start(header);
  while (r == Result::Running) r = job.Step(canceled);
  if (faultText && r == Result::Failed) *faultText = job.Fault();
  return r;
}
