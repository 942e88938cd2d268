#pragma once
// The data file of the two X-Y plots (scatter and pulse-edge): a snapshot
// of the ticked series taken when the save starts, written through
// clsDataFileWriter in steps. Each written series gives four columns (time
// of day, relative time, X, Y); row k holds the k-th oldest point of every
// written series side by side, and a series that has run out leaves empty
// cells that keep its columns. The plots differ only in their row of
// XYExportRules.
#include "charts/IChartExportJob.h"
#include "charts/clsDataFileWriter.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class clsXYPlotModel;

struct XYExportRules {
  QString strFormName;  // names the window in logged failures
  QString strFileKind;  // the header block's kind line
  // Empty: the X header is the X item's trimmed text; otherwise this fixed
  // text, which also stands for the X items in the column width.
  QString strFixedXText;
  // Whether an X cell may be "True"/"False" (the scatter time never is).
  bool boolBooleanX = true;

  static XYExportRules Scatter();
  static XYExportRules PulseEdge();
};

class clsXYPlotExport {
 public:
  struct Point {
    QString strTime;
    float sngRelative = 0.0f;
    float sngX = 0.0f;
    float sngY = 0.0f;
  };
  struct Series {
    bool boolWritten = false;  // ticked when the save started: has columns
    QString strXText;          // the chooser texts, untrimmed
    QString strYText;
    bool boolXIsBoolean = false;
    bool boolYIsBoolean = false;
    std::vector<Point> points;  // oldest first
  };
  using Result = ExportResult;

  // The ticked series of the model with the choosers' texts, every stored
  // point from Tail to Head (across the last slot to slot 0).
  static clsXYPlotExport TakeSnapshot(const clsXYPlotModel& model, const XYExportRules& rules,
                                      const std::array<QString, 5>& xTexts, const std::array<QString, 5>& yTexts);
  // A Single as the file shows it: at most seven significant digits, "."
  // whatever the locale, exponent form as "1.234568E+07".
  static QString NumberText(float value);

  XYExportRules rules;
  std::array<Series, 5> series;

  // The column stop of a text file.
  int ColumnWidth() const;
  // The data rows the file gets (at least one).
  int RowCount() const;
  // Every series position the writer passes: five for the column line and
  // five per row (each one a point where Cancel is seen).
  qint64 PositionCount() const { return 5 * (1 + qint64(RowCount())); }

  // A write in steps. Start creates the file (through QSaveFile) and writes
  // the header; each Step writes up to `positions` series positions and
  // asks `canceled` after every one. Complete replaces the target with the
  // whole file; Canceled and Failed leave the target as it was.
  class Job : public IChartExportJob {
   public:
    // The positions one Step without a count writes.
    static constexpr qint64 PositionsPerStep = 500;

    Job(const clsXYPlotExport& snapshot, const QString& path, bool boolCsv);
    Result Start(const QString& header) override;
    Result Step(qint64 positions, const std::function<bool()>& canceled);
    Result Step(const std::function<bool()>& canceled) override { return Step(PositionsPerStep, canceled); }
    QString Fault() const override { return m_fault; }
    qint64 PositionsDone() const { return m_done; }

   private:
    void WritePosition();
    Result Fail();

    const clsXYPlotExport& m_snap;
    bool m_csv;
    clsDataFileWriter m_out;
    int m_rows;
    int m_row = -1;  // -1 the column line, then the data rows
    int m_n = 0;     // the series position within the line
    qint64 m_done = 0;
    Result m_state = Result::Running;
    QString m_fault;
  };

  // A job over its own copy of snapshot.
  static std::unique_ptr<IChartExportJob> MakeJob(clsXYPlotExport snapshot, const QString& path, bool boolCsv);

  // The whole file at once (tests, benchmarks); `canceled` as for Step.
  Result Write(const QString& path, bool boolCsv, const QString& header,
               const std::function<bool()>& canceled = {}, QString* faultText = nullptr) const;
};
