#pragma once
// The strip chart's data file: a snapshot of the active axes taken when the
// save starts, written through clsDataFileWriter. Each active axis gives
// three columns (time of day, relative time, value) listing its own points
// oldest first; axes with fewer points get empty cells once they run out.
// Points appended, or rings emptied, while the file is written do not
// change it: the writer reads only the snapshot.
#include "charts/IChartExportJob.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class clsStripChartModel;

class clsStripChartExport {
 public:
  struct Point {
    QString strTime;
    float sngX = 0.0f;
    float sngY = 0.0f;
  };
  struct Axis {
    int intNumber = 1;      // the axis number in the headings, 1..5
    QString strItemText;    // as the item list shows it, untrimmed
    bool boolYIsBoolean = false;
    std::vector<Point> points;  // oldest first
  };
  using Result = ExportResult;

  static constexpr const char* FileKind = "Strip Chart Data File";

  // The ticked axes of the model, in order 0..4, every stored point.
  static clsStripChartExport TakeSnapshot(const clsStripChartModel& model);

  QList<Axis> axes;

  // Writes the file: the header, the heading line and the rows.
  // keepGoing runs after each axis of each line; returning false cancels,
  // which leaves any old file at path untouched. On failure faultText
  // holds the description.
  Result Write(const QString& path, bool boolCsv, const QString& header, const std::function<bool()>& keepGoing,
               QString* faultText = nullptr) const;
  // The rows the data lines take (at least one).
  int RowCount() const;

  // The same file in steps of RowsPerStep lines, over its own copy of
  // snapshot; canceled is asked after each axis of each line.
  static constexpr int RowsPerStep = 100;
  static std::unique_ptr<IChartExportJob> MakeJob(clsStripChartExport snapshot, const QString& path, bool boolCsv);
};
