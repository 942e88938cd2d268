#include "datalog/clsDiskSpace.h"

#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace {
const clsDiskSpace* g_space = nullptr;
}

qint64 clsDiskSpace::FreeBytes(const QString& path) const {
  // statvfs of the file, or of its folder while it does not exist yet;
  // cheap enough to ask before every record.
  struct statvfs s {};
  if (::statvfs(QFile::encodeName(path).constData(), &s) != 0 &&
      ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &s) != 0)
    return -1;
  return qint64(s.f_bavail) * qint64(s.f_frsize);
}

const clsDiskSpace& clsDiskSpace::Instance() {
  static const clsDiskSpace real;
  return g_space ? *g_space : real;
}

void clsDiskSpace::SetInstance(const clsDiskSpace* space) { g_space = space; }
