#pragma once
// The scope file reader with its file side: the open dialog, and Save As
// of the loaded capture as a byte copy, a CSV table (behind a modal wait
// window with Cancel) or a bitmap of the scope window. The reading itself
// is clsSbfReader's.
#include "common/modMain.h"
#include "scope/core/clsSbfReader.h"

#include <QPixmap>
#include <functional>
#include <memory>

class QWidget;
class clsXTimer;
class frmWaitCancel;

class clsSbfParser : public clsSbfReader {
  Q_OBJECT
 public:
  explicit clsSbfParser(QObject* parent = nullptr);
  ~clsSbfParser() override;

  // 1 a file was chosen and its header accepted, 0 cancelled, -1 failed.
  // A cancel leaves the loaded capture, its name and Success as they were.
  int32_t OpenFile(modMain::DialogState& cdlFiles);
  // The extension of the chosen name picks the form: "sbf" (and any other)
  // a byte copy, "csv" the table, "bmp" the picture taken of frmForm before
  // the dialog showed, kept in picCapture.
  void SaveFile(modMain::DialogState& cdlFiles, QWidget* frmForm, QPixmap& picCapture);
  // True exactly while the CSV wait window shows.
  bool SavingToCsv() const;

  // The wait window of the CSV export (tests press its Cancel).
  frmWaitCancel* SaveFileWait() const { return frmSaveFileWait.get(); }
  // What the CSV export runs at every 64th row so the wait window repaints
  // and Cancel can be taken: by default one pass of the message loop.
  void setCsvYieldHook(std::function<void()> hook) { m_csvYield = std::move(hook); }

 public slots:
  void tmrSaveFile_Tick();
  void frmSaveFileWait_Canceled();

 private:
  void SaveToSbf(const QString& target);
  void SaveToCsv(const QString& target);
  void SaveToBmp(const QString& target, const QPixmap& picture);

  clsXTimer* tmrSaveFile = nullptr;
  std::unique_ptr<frmWaitCancel> frmSaveFileWait;
  QString CsvFileName;
  bool CancelSave = false;
  std::function<void()> m_csvYield;
};
