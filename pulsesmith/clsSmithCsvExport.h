#pragma once
// The Smith chart's data file: nine columns per written channel (a ticked
// channel that holds points), the points of each channel oldest first side
// by side, through clsDataFileWriter so the chosen file is either replaced
// by a complete file or left as it was.
//
// Begin copies the stored stretch of every written channel, so points
// appended (or a ring lapped, or Clear All run) while the file is written
// change nothing in it. The rows are then written in steps: each step ends
// after a row whose number is a multiple of 64, where the caller lets the
// window's events run, shows the status and may cancel. The step after the
// last row makes the file complete.
#include "charts/IChartExportJob.h"
#include "charts/clsDataFileWriter.h"
#include "pulsesmith/SmithChannel.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class clsSmithChartStore;

class clsSmithCsvExport : public IChartExportJob {
 public:
  static constexpr const char* FileKind = "Smith Chart Data File";
  static constexpr int ColumnsPerChannel = 9;
  // Rows between two looks at the window's events.
  static constexpr int RowsPerStep = 64;

  // shown[i]: channel i's Visible box is ticked; path is the file Start
  // writes.
  clsSmithCsvExport(const clsSmithChartStore& store, const std::array<bool, 4>& shown,
                    const QString& path = QString());
  ~clsSmithCsvExport() override;

  // Creates the file and writes the header block and the column line;
  // false on failure (Fault() says why).
  bool Begin(const QString& path, const QString& header);
  // Writes rows up to and including the next row whose number is a multiple
  // of 64, or to the end. Running: the caller lets events run and shows the
  // status of LastRow() before the next step; Complete: the file is whole.
  ExportResult WriteStep();
  // Leaves any old file as it was.
  void Discard();

  // The same as a job: Begin on the path given at construction, one
  // WriteStep a Step, the record status after each.
  ExportResult Start(const QString& header) override;
  ExportResult Step(const std::function<bool()>& canceled) override;
  QString Status() const override { return StatusText(LastRow()); }

  int RowTotal() const { return m_rowTotal; }
  // The row written last, -1 before the first.
  int LastRow() const { return m_row - 1; }
  int ChannelsWritten() const { return int(m_channels.size()); }
  QString Fault() const override { return m_writer ? m_writer->Fault() : m_fault; }
  // "Saving To File: Record " r + 1 " of " the row total.
  QString StatusText(int row) const;

  // The field texts: relative time (a count of 0.1 ms) with up to four
  // decimals and no exponent; a double with at most 15 significant digits,
  // "E+nn" for very large or small magnitudes, "inf" for an infinite one.
  // Both always with "." whatever the locale.
  static QString RelativeTimeText(qint64 count);
  static QString DoubleText(double value);

 private:
  struct Written {
    int number = 1;  // 1..4 in the headers
    std::vector<SmithSlot> stored;  // oldest first, as stored at Begin
    // The time text changes once a second: the last one is kept.
    qint32 timeSecond = -1;
    QByteArray timeText;
  };
  void WriteRow(int row);
  bool Commit();

  QString m_path;
  std::vector<Written> m_channels;
  std::unique_ptr<clsDataFileWriter> m_writer;
  QString m_fault;
  int m_rowTotal = 0;
  int m_row = 0;
};
