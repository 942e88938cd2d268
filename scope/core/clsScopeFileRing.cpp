/*
 * Keeps file paths in a circular array and deletes files from disk as their slots are reused.
 * Adding moves the next slot on and makes the new file current; the Previous and Next steps move
 * only the current slot. Once the ring is full, the next slot is also the oldest one, which both
 * the deletion and the ends of the walk rely on.
 */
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

QString clsScopeFileRing::AddScopeFileName(const QString& folder, const QString& name) {
  QString& slot = strScopeFileNames[size_t(lngNextScopeFile)];
  const QString path = folder + name;
  // When the slot already names this same path, the file must stay, since it is the one being
  // entered.
  if (boolScopeFileRingFull && !slot.isEmpty() && slot != path) {
    bool namedElsewhere = false;
    for (int32_t k = 0; k < SlotCount; ++k)
      if (k != lngNextScopeFile && strScopeFileNames[size_t(k)] == slot) namedElsewhere = true;
    const QFileInfo old(slot);
    // exists() follows a link, so a link whose target is gone is found only by isSymLink().
    if (!namedElsewhere && (old.exists() || old.isSymLink())) {
      QFile f(slot);
      if (!f.remove()) {
        // A read-only file is deleted too.
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        // Returning before any index moves leaves the ring as it was, so the next add tries this
        // slot again.
        if (!f.remove()) return QStringLiteral("Cannot delete \"%1\": %2").arg(slot, f.errorString());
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
  return {};
}

int32_t clsScopeFileRing::StepPrevious() {
  if (ScopeFileCacheEmpty()) return -1;
  if (boolScopeFileShown) {
    if (lngCurrentScopeFile == OldestScopeFileIndex()) return -1;
    lngCurrentScopeFile = lngCurrentScopeFile == 0 ? SlotCount - 1 : lngCurrentScopeFile - 1;
  }
  boolScopeFileShown = true;
  return lngCurrentScopeFile;
}

int32_t clsScopeFileRing::StepNext() {
  if (ScopeFileCacheEmpty()) return -1;
  int32_t candidate = lngCurrentScopeFile;
  if (boolScopeFileShown) {
    candidate = (candidate + 1) % SlotCount;
    // The next slot is either unused or the oldest, so reaching it means the newest file was
    // already shown. With files in slots 0 to 2, stepping on from 2 gives 3 and ends the walk.
    if (candidate == lngNextScopeFile) return -1;
  }
  boolScopeFileShown = true;
  lngCurrentScopeFile = candidate;
  return candidate;
}

QString clsScopeFileRing::FileName(int32_t slot) const {
  if (slot < 0 || slot >= SlotCount) return QString();
  return strScopeFileNames[size_t(slot)];
}

QStringList clsScopeFileRing::FilesOldestFirst() const {
  QStringList out;
  const int32_t count = Count();
  // In a full ring whose next slot is 3, this reads slots 3 to 49, then 0 to 2.
  for (int32_t k = 0; k < count; ++k) out << strScopeFileNames[size_t((OldestScopeFileIndex() + k) % SlotCount)];
  return out;
}

QStringList clsScopeFileRing::ScanFolder(const QString& folder) {
  struct Entry {
    QString name;
    QDateTime modified;
  };
  std::vector<Entry> entries;
  // QDir takes an empty path as the current directory, whose files must not enter the ring.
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
