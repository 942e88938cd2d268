#pragma once
// The scope file reader with its file side: the open dialog, and Save As
// of the loaded capture as a byte copy, a CSV table (the shared Save
// command of the chart windows writes it in steps behind its modal wait
// window with Cancel) or a bitmap of the scope window. The reading itself
// is clsSbfReader's.
#include "common/modMain.h"
#include "scope/core/clsSbfReader.h"

#include <QPixmap>
#include <memory>

class QWidget;
class clsChartFileCommands;
class frmWaitCancel;

class clsSbfParser : public clsSbfReader {
  Q_OBJECT
 public:
  explicit clsSbfParser(QObject* parent = nullptr);
  ~clsSbfParser() override;

  // The reader's log, and the CSV command's.
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);

  // 1 a file was chosen and its header accepted, 0 cancelled, -1 failed.
  // A cancel leaves the loaded capture, its name and Success as they were.
  int32_t OpenFile(modMain::DialogState& cdlFiles);
  // The extension of the chosen name picks the form: "sbf" (and any other)
  // a byte copy, "csv" the table, "bmp" the picture taken of frmForm before
  // the dialog showed, kept in picCapture.
  void SaveFile(modMain::DialogState& cdlFiles, QWidget* frmForm, QPixmap& picCapture);
  // True exactly while a CSV export runs.
  bool SavingToCsv() const;

  // What writes the CSV table, and its wait window (tests press Cancel).
  clsChartFileCommands& CsvCommands() const { return *m_csv; }
  frmWaitCancel* SaveFileWait() const;

 private:
  void SaveToSbf(const QString& target);
  void SaveToBmp(const QString& target, const QPixmap& picture);

  std::unique_ptr<clsChartFileCommands> m_csv;
};
