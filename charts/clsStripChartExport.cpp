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
    a.intNumber = i + 1;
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
  size_t rows = 1;
  for (const Axis& a : axes) rows = std::max(rows, a.points.size());
  return int(rows);
}

clsStripChartExport::Result clsStripChartExport::Write(const QString& path, bool boolCsv, const QString& header,
                                                       const std::function<bool()>& keepGoing,
                                                       QString* faultText) const {
  QStringList texts;
  for (const Axis& a : axes) texts << a.strItemText;
  clsDataFileWriter out(path, boolCsv, clsDataFileWriter::ColumnWidth(texts));
  auto fail = [&]() {
    if (faultText) *faultText = out.Fault();
    out.Discard();
    return Result::Failed;
  };
  auto cancel = [&]() {
    out.Discard();
    return Result::Canceled;
  };
  if (!out.Open(header)) return fail();

  for (const Axis& a : axes) {
    const QString n = QString::number(a.intNumber);
    out.Cell(QStringLiteral("Time ") + n);
    out.Cell(QStringLiteral("Relative Time (sec) X") + n);
    out.Cell(a.strItemText.trimmed() + QStringLiteral(" Y") + n);
    if (keepGoing && !keepGoing()) return cancel();
  }
  out.EndLine();

  const int rows = RowCount();
  for (int r = 0; r < rows; ++r) {
    for (const Axis& a : axes) {
      if (size_t(r) < a.points.size()) {
        const Point& p = a.points[size_t(r)];
        out.Cell(p.strTime);
        out.NumberCell(p.sngX);
        if (a.boolYIsBoolean)
          p.sngY != 0.0f ? out.Cell("True", 4) : out.Cell("False", 5);
        else
          out.NumberCell(p.sngY);
      } else {
        out.EmptyCells(3);
      }
      if (keepGoing && !keepGoing()) return cancel();
    }
    out.EndLine();
    if (out.Failed()) return fail();
  }
  if (!out.Commit()) {
    if (faultText) *faultText = out.Fault();
    return Result::Failed;
  }
  return Result::Complete;
}
