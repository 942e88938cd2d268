/*
 * Answers questions about drives from Qt's QStorageInfo, asked anew at each call, through one
 * shared instance that SetInstance can replace.
 */
#include "datalog/clsVolumes.h"

#include <QStorageInfo>

namespace {
const clsVolumes* g_instance = nullptr;
}

QStringList clsVolumes::Drives() const {
  QStringList drives;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString root = v.rootPath();
    // The same root can be listed more than once, so repeats are dropped while the order is kept.
    if (v.isValid() && !root.isEmpty() && !drives.contains(root)) drives << root;
  }
  return drives;
}

QString clsVolumes::DriveOf(const QString& path) const { return QStorageInfo(path).rootPath(); }

bool clsVolumes::IsReady(const QString& drive) const {
  if (drive.isEmpty()) return false;
  const QStorageInfo v(drive);
  return v.isValid() && v.isReady();
}

const clsVolumes& clsVolumes::Instance() {
  static const clsVolumes real;
  return g_instance ? *g_instance : real;
}

void clsVolumes::SetInstance(const clsVolumes* volumes) { g_instance = volumes; }
