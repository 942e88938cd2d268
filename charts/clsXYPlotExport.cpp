/*
 * Copies the visible series of an XY plot model and writes them as four columns each, in steps
 * counted in positions rather than lines. A position is one series slot on one line, so every line
 * takes five positions even when some series are hidden. The job remembers its line, slot and
 * state between steps, and has to be started before it is stepped. Write runs a job over the
 * snapshot it is called on, while MakeJob bundles a job with its own snapshot so the caller can
 * step it later.
 */
#include "charts/clsXYPlotExport.h"

#include "charts/clsXYPlotModel.h"

#include <QStringList>
#include <algorithm>
#include <charconv>

namespace {
// Seven significant digits in the general form, exponent in upper case
// with its sign and at least two digits ("1E-05", "1.234568E+07").
qsizetype FormatNumber(float value, char* text, qsizetype size) {
  // Seven digits hide the noise of widening to double: 0.1f comes out as 0.1, not 0.1000000015.
  // The result does not depend on the locale and has no terminating zero, so callers must use the
  // returned length; 0 means it did not fit.
  const auto r = std::to_chars(text, text + size, double(value), std::chars_format::general, 7);
  if (r.ec != std::errc()) return 0;
  for (char* p = text; p != r.ptr; ++p)
    if (*p == 'e') *p = 'E';
  return r.ptr - text;
}
}  // namespace

XYExportRules XYExportRules::Scatter() {
  return {QStringLiteral("frmScatterPlot"), QStringLiteral("Scatter Plot Data File"), QString(), true};
}

// The fixed text replaces the series' own X names in the headings and in the column width. The
// false makes X a number even where the X axis is marked boolean.
XYExportRules XYExportRules::PulseEdge() {
  return {QStringLiteral("frmPulseEdgePlot"), QStringLiteral("Pulse Edge Plot Data File"),
          QStringLiteral("Scatter Time"), false};
}

QString clsXYPlotExport::NumberText(float value) {
  // Ample for seven digits: a long case such as -1.234567E-38 takes 13 characters.
  char text[40];
  const qsizetype n = FormatNumber(value, text, sizeof text);
  return QString::fromLatin1(text, n);
}

clsXYPlotExport clsXYPlotExport::TakeSnapshot(const clsXYPlotModel& model, const XYExportRules& rules,
                                              const std::array<QString, 5>& xTexts,
                                              const std::array<QString, 5>& yTexts) {
  clsXYPlotExport snap;
  snap.rules = rules;
  for (int n = 0; n < 5; ++n) {
    // A hidden series keeps its slot with boolWritten unset, so the numbers in the headings still
    // match the series numbers.
    if (!model.Visible(n)) continue;
    Series& s = snap.series[size_t(n)];
    const XYSeries& src = model.Series(n);
    s.boolWritten = true;
    s.strXText = xTexts[size_t(n)];
    s.strYText = yTexts[size_t(n)];
    s.boolXIsBoolean = rules.boolBooleanX && model.XAxisOf(n).boolIsBoolean;
    s.boolYIsBoolean = src.Y.boolIsBoolean;
    s.points.reserve(size_t(src.ring.Count()));
    src.ring.WalkPoints([&](int k) {
      s.points.push_back({src.ring.strTime(k), src.ring.sngRelativeTime(k), src.ring.sngX(k), src.ring.sngY(k)});
    });
  }
  return snap;
}

int clsXYPlotExport::ColumnWidth() const {
  QStringList texts;
  // A fixed X text is measured once in place of the separate X names; hidden series do not widen
  // the columns.
  if (!rules.strFixedXText.isEmpty()) texts << rules.strFixedXText;
  for (const Series& s : series) {
    if (!s.boolWritten) continue;
    if (rules.strFixedXText.isEmpty()) texts << s.strXText;
    texts << s.strYText;
  }
  return clsDataFileWriter::ColumnWidth(texts);
}

int clsXYPlotExport::RowCount() const {
  size_t rows = 1;
  for (const Series& s : series) rows = std::max(rows, s.points.size());
  return int(rows);
}

clsXYPlotExport::Job::Job(const clsXYPlotExport& snapshot, const QString& path, bool boolCsv)
    : m_snap(snapshot), m_csv(boolCsv), m_out(path, boolCsv, snapshot.ColumnWidth()), m_rows(snapshot.RowCount()) {}

clsXYPlotExport::Result clsXYPlotExport::Job::Fail() {
  m_fault = m_out.Fault();
  m_out.Discard();
  return m_state = Result::Failed;
}

clsXYPlotExport::Result clsXYPlotExport::Job::Start(const QString& header) {
  if (!m_out.Open(header)) return Fail();
  return m_state;
}

void clsXYPlotExport::Job::WritePosition() {
  const Series& s = m_snap.series[size_t(m_n)];
  // A hidden series writes no cells, not even empty ones, though Step still counts its position.
  if (!s.boolWritten) return;
  // A negative row stands for the heading line.
  if (m_row < 0) {
    const QString n = QString::number(m_n + 1);
    m_out.Cell(QStringLiteral("Time ") + n);
    m_out.Cell(QStringLiteral("Relative Time ") + n + QStringLiteral(" (sec)"));
    const QString x = m_snap.rules.strFixedXText.isEmpty() ? s.strXText.trimmed() : m_snap.rules.strFixedXText;
    m_out.Cell(x + QStringLiteral(" X") + n);
    m_out.Cell(s.strYText.trimmed() + QStringLiteral(" Y") + n);
    return;
  }
  if (size_t(m_row) >= s.points.size()) {
    // Fills the place of this series' four columns so that longer series after it stay under their
    // own headings.
    m_out.EmptyCells(4);
    return;
  }
  const Point& p = s.points[size_t(m_row)];
  char text[40];
  // The buffer is passed as a pointer, so it is filled before Cell runs whichever argument is
  // evaluated first. Each number overwrites the one before.
  auto number = [&](float v) { m_out.Cell(text, FormatNumber(v, text, sizeof text)); };
  auto boolean = [&](float v) { v != 0.0f ? m_out.Cell("True", 4) : m_out.Cell("False", 5); };
  m_out.Cell(p.strTime);
  number(p.sngRelative);
  s.boolXIsBoolean ? boolean(p.sngX) : number(p.sngX);
  s.boolYIsBoolean ? boolean(p.sngY) : number(p.sngY);
}

clsXYPlotExport::Result clsXYPlotExport::Job::Step(qint64 positions, const std::function<bool()>& canceled) {
  for (qint64 i = 0; i < positions && m_state == Result::Running; ++i) {
    WritePosition();
    ++m_done;
    // The line ends after the fifth slot, and only then are write failures checked and the row
    // advanced.
    if (++m_n == 5) {
      m_n = 0;
      m_out.EndLine();
      if (m_out.Failed()) return Fail();
      if (++m_row == m_rows) {
        if (!m_out.Commit()) {
          m_fault = m_out.Fault();
          return m_state = Result::Failed;
        }
        return m_state = Result::Complete;
      }
    }
    // Asked after the completion test, so a file that has just been committed can no longer be
    // canceled.
    if (canceled && canceled()) {
      m_out.Discard();
      return m_state = Result::Canceled;
    }
  }
  return m_state;
}

namespace {

// The snapshot and the job over it, as one.
class OwnedXYPlotJob final : public IChartExportJob {
 public:
  OwnedXYPlotJob(clsXYPlotExport snapshot, const QString& path, bool boolCsv)
      : m_snap(std::move(snapshot)), m_job(m_snap, path, boolCsv) {}
  ExportResult Start(const QString& header) override { return m_job.Start(header); }
  ExportResult Step(const std::function<bool()>& canceled) override { return m_job.Step(canceled); }
  QString Fault() const override { return m_job.Fault(); }

 private:
  // Must stay declared before m_job, which is built from it; it is then also destroyed after the
  // job.
  const clsXYPlotExport m_snap;
  clsXYPlotExport::Job m_job;
};

}  // namespace

std::unique_ptr<IChartExportJob> clsXYPlotExport::MakeJob(clsXYPlotExport snapshot, const QString& path,
                                                          bool boolCsv) {
  return std::make_unique<OwnedXYPlotJob>(std::move(snapshot), path, boolCsv);
}

clsXYPlotExport::Result clsXYPlotExport::Write(const QString& path, bool boolCsv, const QString& header,
                                               const std::function<bool()>& canceled, QString* faultText) const {
  Job job(*this, path, boolCsv);
  Result r = job.Start(header);
  while (r == Result::Running) r = job.Step(PositionCount(), canceled);
  // Assigned whatever the outcome, so any text the caller had in it is replaced even on success.
  if (faultText) *faultText = job.Fault();
  return r;
}
