#pragma once
// A chart's data file written in steps: what the shared Save command of
// every chart window drives from its timer while the wait window shows.
// The job holds what it writes from the moment it was made (later points,
// clears or item lists do not reach the file) and writes through
// clsDataFileWriter, so the chosen file is either replaced by the complete
// file or left as it was.
#include <QString>
#include <functional>

// Where a data-file write stands after a call: still going, the file
// replaced by the whole export, stopped by Cancel or failed (both leaving
// the old file untouched).
enum class ExportResult { Running, Complete, Canceled, Failed };

class IChartExportJob {
 public:
  virtual ~IChartExportJob() = default;
  // Creates the file and writes the header block and whatever precedes the
  // rows.
  virtual ExportResult Start(const QString& header) = 0;
  // Writes a short stretch more, asking canceled wherever it may stop.
  virtual ExportResult Step(const std::function<bool()>& canceled) = 0;
  // The first failure's description.
  virtual QString Fault() const = 0;
  // What the wait window shows after a step that leaves work to do; empty
  // keeps the text it has.
  virtual QString Status() const { return QString(); }
};
