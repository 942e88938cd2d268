/*
 * Writes a file through one QFileDevice pointer that is either a QSaveFile or a plain QFile.
 * m_save is set only in the first case and steers each later step: commit or cancel for a save
 * file, a plain close for a device.
 */
#include "common/clsWholeFileTarget.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

clsWholeFileTarget::clsWholeFileTarget(const QString& path, Devices devices) {
  const QFileInfo fi(path);
  // A path that does not exist yet still gets a save file.
  if (devices == Devices::WrittenInPlace && fi.exists() && !fi.isFile()) {
    m_file = std::make_unique<QFile>(path);
  } else {
    auto save = std::make_unique<QSaveFile>(path);
    // Never written in place: the old file stays whole until the move.
    save->setDirectWriteFallback(false);
    m_save = save.get();
    m_file = std::move(save);
  }
}

clsWholeFileTarget::~clsWholeFileTarget() = default;

QString clsWholeFileTarget::FaultText(const QFileDevice& f) {
  return QString::number(int(f.error())) + QStringLiteral(": ") + f.errorString();
}

bool clsWholeFileTarget::Open() {
  return m_file->open(m_save ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Truncate);
}

bool clsWholeFileTarget::Flush() { return m_file->flush() && m_file->error() == QFileDevice::NoError; }

bool clsWholeFileTarget::Replace() {
  if (m_save) return m_save->commit();
  m_file->close();
  return m_file->error() == QFileDevice::NoError;
}

bool clsWholeFileTarget::Commit() {
  const bool flushed = Flush();
  // Replace stands first so that the device is closed even after a failed flush.
  if (!m_save) return Replace() && flushed;
  if (!flushed) {
    Discard();
    return false;
  }
  return Replace();
}

void clsWholeFileTarget::Discard() {
  if (m_save) {
    m_save->cancelWriting();
    // After cancelWriting, commit only removes the temporary file.
    m_save->commit();
  } else {
    m_file->close();
  }
}
