/*
 * Writes to a temporary file renamed at commit, or to the target in place; m_save is set only for
 * the former and steers the later steps.
 */
#include "scope/core/clsExportTarget.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

clsExportTarget::clsExportTarget(const QString& path) {
  const QFileInfo fi(path);
  if (fi.exists() && !fi.isFile()) {
    m_file = std::make_unique<QFile>(path);
  } else {
    auto save = std::make_unique<QSaveFile>(path);
    // With the fallback on, a folder that refuses new files would have the old file overwritten
    // directly.
    save->setDirectWriteFallback(false);
    m_save = save.get();
    m_file = std::move(save);
  }
}

clsExportTarget::~clsExportTarget() = default;

QString clsExportTarget::FaultText(const QFileDevice& f) {
  return QString::number(int(f.error())) + QStringLiteral(": ") + f.errorString();
}

bool clsExportTarget::Open() {
  return m_file->open(m_save ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Truncate);
}

bool clsExportTarget::Commit() {
  const bool flushed = m_file->flush() && m_file->error() == QFileDevice::NoError;
  if (!m_save) {
    m_file->close();
    return flushed && m_file->error() == QFileDevice::NoError;
  }
  if (!flushed) {
    // After cancelWriting, commit drops the temporary file and leaves the old one.
    m_save->cancelWriting();
    m_save->commit();
    return false;
  }
  return m_save->commit();
}

void clsExportTarget::Discard() {
  if (m_save) {
    m_save->cancelWriting();
    m_save->commit();
  } else {
    m_file->close();
  }
}
