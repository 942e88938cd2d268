#include "scope/core/clsScopeFileRing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

void clsScopeFileRing::Reset() {
  strScopeFileNames.fill(QString());
  lngNextScopeFile = 0;
  lngCurrentScopeFile = SlotCount - 1;
  boolScopeFileRingFull = false;
  boolScopeFileShown = false;
}

void clsScopeFileRing::AddScopeFileName(const QString& folder, const QString& name) {
  QString& slot = strScopeFileNames[size_t(lngNextScopeFile)];
  const QString path = folder + name;
  if (boolScopeFileRingFull && !slot.isEmpty() && slot != path) {
    bool namedElsewhere = false;
    for (int32_t k = 0; k < SlotCount; ++k)
      if (k != lngNextScopeFile && strScopeFileNames[size_t(k)] == slot) namedElsewhere = true;
    if (!namedElsewhere && QFileInfo::exists(slot)) {
      if (!QFile::remove(slot)) {
        // A read-only file is deleted too.
        QFile::setPermissions(slot, QFile::permissions(slot) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        QFile::remove(slot);
      }
    }
  }
  slot = path;
  lngCurrentScopeFile = lngNextScopeFile;
  ++lngNextScopeFile;
  if (lngNextScopeFile >= SlotCount) {
    lngNextScopeFile = 0;
    boolScopeFileRingFull = true;
  }
}

QString clsScopeFileRing::FileName(int32_t slot) const {
  if (slot < 0 || slot >= SlotCount) return QString();
  return strScopeFileNames[size_t(slot)];
}

QStringList clsScopeFileRing::FilesOldestFirst() const {
  QStringList out;
  const int32_t count = Count();
  for (int32_t k = 0; k < count; ++k) out << strScopeFileNames[size_t((OldestScopeFileIndex() + k) % SlotCount)];
  return out;
}

QStringList clsScopeFileRing::ScanFolder(const QString& folder) {
  struct Entry {
    QString name;
    QDateTime modified;
  };
  std::vector<Entry> entries;
  if (folder.isEmpty()) return {};
  QDir dir(folder);
  const QFileInfoList infos = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& fi : infos) {
    if (!fi.fileName().endsWith(QLatin1String(".sbf"), Qt::CaseSensitive)) continue;
    entries.push_back({fi.fileName(), fi.lastModified()});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
  QStringList out;
  for (const Entry& e : entries) out << e.name;
  return out;
}

void clsScopeFileRing::LoadFromFolder(const QString& folder) {
  Reset();
  for (const QString& name : ScanFolder(folder)) AddScopeFileName(folder, name);
}
