/*
 * Looks beside the program before the share folder, so a copy beside the program wins when both
 * exist; the disk is checked again on each call.
 */
#include "terminaltools/modSystemFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace modSystemFolder {
QString SystemFilePath(const QString& strName) {
  const QString dir = QCoreApplication::applicationDirPath();
  const QString beside = QDir(dir).filePath(QStringLiteral("System/") + strName);
  if (QFileInfo::exists(beside)) return beside;
  const QString shared = QDir(dir).filePath(QStringLiteral("../share/tessaline/System/") + strName);
  if (QFileInfo::exists(shared)) return QDir::cleanPath(shared);
  return beside;
}
}  // namespace modSystemFolder
