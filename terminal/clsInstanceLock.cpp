#include "terminal/clsInstanceLock.h"

#include "common/modProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

clsInstanceLock::clsInstanceLock(const QString& folder) : m_folder(folder) {
  if (m_folder.isEmpty()) m_folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (m_folder.isEmpty()) m_folder = QDir::tempPath();
}

clsInstanceLock::~clsInstanceLock() = default;

bool clsInstanceLock::Acquire() {
  QDir().mkpath(m_folder);
  m_other = false;
  const QDir folder(m_folder);
  for (int i = 0; i < Slots; ++i) {
    const QString path =
        folder.filePath(modProgram::ProgramTitle.toLower() + QStringLiteral("-instance-%1.lock").arg(i));
    // A holder keeps its file, so a slot without one is free: it is only
    // taken when this instance has none yet. Making and removing a lock file
    // for every free slot would cost a disk sync each.
    if (m_lock && !QFileInfo::exists(path)) continue;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // only a dead owner makes a lock stale
    if (lock->tryLock(0)) {
      // A free slot: keep the first one, let the others go again.
      if (!m_lock) m_lock = std::move(lock);
      continue;
    }
    if (lock->error() == QLockFile::LockFailedError) m_other = true;
  }
  return m_other;
}
