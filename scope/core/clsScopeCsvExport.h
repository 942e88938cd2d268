#pragma once
// The scope capture as a CSV table, written in steps by the shared Save
// command of the chart windows: a row of slot names, then a row per point,
// every line ended by CR LF. The table written is the one loaded when the
// job was made, whatever a load meanwhile does. Each step ends after a row
// whose number is a multiple of 64, with the rows so far handed to the
// file; the next step first asks whether to stop, and a stop keeps the rows
// written. A failure leaves an old file of that name as it was.
#include "charts/IChartExportJob.h"
#include "common/clsWholeFileTarget.h"
#include "scope/core/clsSbfReader.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class clsScopeCsvExport : public IChartExportJob {
 public:
  static constexpr int RowsPerStep = 64;

  clsScopeCsvExport(const clsSbfReader& reader, const QString& path);
  ~clsScopeCsvExport() override;

  // Creates the file and writes the row of names; the header block the
  // charts' files begin with is left out of this table.
  ExportResult Start(const QString& header) override;
  ExportResult Step(const std::function<bool()>& canceled) override;
  QString Fault() const override { return m_fault; }
  // "Saving To File: Record r of n", r the row written last (from 1).
  QString Status() const override;

 private:
  bool Flush();
  ExportResult Fail(const QString& fault);
  ExportResult Close(ExportResult result);

  QVector<ScopeChannel> m_table;
  int32_t m_points = 0;
  clsWholeFileTarget m_out;
  QByteArray m_buf;
  int32_t m_row = 0;
  bool m_open = false;
  QString m_fault;
};
