#pragma once
// Free space of the drive that holds a path, in bytes; -1 when it cannot
// be told. Tests stand in a volume of their own through SetInstance.
#include <QString>

class clsDiskSpace {
 public:
  virtual ~clsDiskSpace() = default;
  virtual qint64 FreeBytes(const QString& path) const;

  // The query in use; nullptr goes back to the real one. The caller keeps
  // ownership.
  static const clsDiskSpace& Instance();
  static void SetInstance(const clsDiskSpace* space);
};
