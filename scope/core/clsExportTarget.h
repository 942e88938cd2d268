#pragma once
// Where a scope export lands. A regular file (or a new one) is written
// beside and renamed over the old one only once complete, so a failure
// keeps the old file; a device or pipe is written in place, as renaming
// over it would replace the node itself.
#include <QFileDevice>
#include <QString>
#include <memory>

class QSaveFile;

class clsExportTarget {
 public:
  explicit clsExportTarget(const QString& path);
  ~clsExportTarget();
  clsExportTarget(const clsExportTarget&) = delete;
  clsExportTarget& operator=(const clsExportTarget&) = delete;

  QFileDevice& Device() { return *m_file; }
  bool Open();
  // Makes what was written the file's content. QSaveFile's own commit can
  // succeed after a failed buffered flush, so the flush is checked first.
  bool Commit();
  // Gives up: the old file stays (a device keeps what it took).
  void Discard();
  QString Fault() const { return FaultText(*m_file); }
  // A device's failure as "<number>: <text>".
  static QString FaultText(const QFileDevice& f);

 private:
  std::unique_ptr<QFileDevice> m_file;
  QSaveFile* m_save = nullptr;
};
