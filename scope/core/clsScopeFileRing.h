#pragma once
// The ring of the last 50 scope files cached in the data folder, oldest to
// newest. The ring owns its files: a slot that is reused deletes the file it
// named (read-only files too), so the data folder never holds more than 50.
// The same name added twice takes two slots; reusing the older of them
// leaves the file alone while a newer slot still names it.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class clsScopeFileRing {
 public:
  static constexpr int32_t SlotCount = 50;

  // Empty: not full, no file shown, next slot 0, current slot 49.
  void Reset();

  // Enters folder + name in the next slot. folder ends in a separator.
  // When the reused slot's file cannot be deleted nothing is stored and the
  // reason is returned; "" on success.
  QString AddScopeFileName(const QString& folder, const QString& name);

  // The Previous and Next walk, without wrapping at the oldest or newest
  // file: the slot to show now (it becomes the current one and counts as
  // shown), or -1 when the ring is empty or the walk is at its end. The
  // first step after nothing was shown shows the current slot.
  int32_t StepPrevious();
  int32_t StepNext();

  bool ScopeFileCacheEmpty() const { return lngNextScopeFile == 0 && !boolScopeFileRingFull; }
  int32_t NewestScopeFileIndex() const { return lngNextScopeFile == 0 ? SlotCount - 1 : lngNextScopeFile - 1; }
  int32_t OldestScopeFileIndex() const { return boolScopeFileRingFull ? lngNextScopeFile : 0; }
  int32_t Count() const { return boolScopeFileRingFull ? SlotCount : lngNextScopeFile; }
  // The full path in a slot, "" outside 0..49 or for an unused slot.
  QString FileName(int32_t slot) const;
  // Every path the ring holds, oldest first.
  QStringList FilesOldestFirst() const;

  int32_t NextScopeFile() const { return lngNextScopeFile; }
  int32_t CurrentScopeFile() const { return lngCurrentScopeFile; }
  bool RingFull() const { return boolScopeFileRingFull; }
  bool FileShown() const { return boolScopeFileShown; }
  void setFileShown(bool shown) { boolScopeFileShown = shown; }

  // The cached scope files of a folder: regular files whose names end in
  // ".sbf" (case-sensitive), in ascending order of last-modified time;
  // equal times keep the folder's enumeration order. Every one is listed,
  // so a ring filled from the list ends with the newest 50.
  static QStringList ScanFolder(const QString& folder);

  // Rebuilds the ring from the folder: Reset, then every scanned file,
  // oldest first. The wrap deletes all but the newest 50.
  void LoadFromFolder(const QString& folder);

 private:
  std::array<QString, SlotCount> strScopeFileNames;
  int32_t lngNextScopeFile = 0;
  int32_t lngCurrentScopeFile = SlotCount - 1;
  bool boolScopeFileRingFull = false;
  bool boolScopeFileShown = false;
};
