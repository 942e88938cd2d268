#pragma once
// Where a replaced file lands whole: the bytes go to a file beside the
// target, which takes the target's place only once complete, so a failure
// (a full disk, a size limit, a refused rename) keeps the old file and
// leaves no part file behind. A device or pipe may instead be written in
// place, as renaming over it would replace the node itself.
#include <QFileDevice>
#include <QString>
#include <memory>

class QSaveFile;

class clsWholeFileTarget {
 public:
  enum class Devices { Replaced, WrittenInPlace };
  explicit clsWholeFileTarget(const QString& path, Devices devices = Devices::Replaced);
  ~clsWholeFileTarget();
  clsWholeFileTarget(const clsWholeFileTarget&) = delete;
  clsWholeFileTarget& operator=(const clsWholeFileTarget&) = delete;

  QFileDevice& Device() { return *m_file; }
  const QFileDevice& Device() const { return *m_file; }
  bool Open();
  // The buffered bytes handed on; false when a write failed. QSaveFile's
  // own commit can succeed after a failed buffered flush, so it is checked
  // first.
  bool Flush();
  // The finished file in the target's place (a device: closed); false
  // when that failed.
  bool Replace();
  // Flush, then Replace; a failed flush discards.
  bool Commit();
  // Gives up: the old file stays (a device keeps what it took).
  void Discard();
  // The file beside the target; null for a device written in place.
  QSaveFile* SaveFile() const { return m_save; }
  QString Fault() const { return FaultText(*m_file); }
  // A device's failure as "<number>: <text>".
  static QString FaultText(const QFileDevice& f);

 private:
  std::unique_ptr<QFileDevice> m_file;
  QSaveFile* m_save = nullptr;
};
