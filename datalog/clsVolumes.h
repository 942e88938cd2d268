#pragma once
// The drives a log folder can lie on: the mounted volumes, each named by
// its root path, and whether one can be used now. Tests stand in volumes
// of their own (a drive that is not ready) through SetInstance.
#include <QString>
#include <QStringList>

class clsVolumes {
 public:
  virtual ~clsVolumes() = default;
  // Root paths of the mounted volumes, in the system's order, no repeats.
  virtual QStringList Drives() const;
  // The root path of the volume that holds path (an absolute path).
  virtual QString DriveOf(const QString& path) const;
  // A drive is ready when it is a valid volume that can be read now.
  virtual bool IsReady(const QString& drive) const;

  // The volumes in use; nullptr goes back to the real ones. The caller
  // keeps ownership.
  static const clsVolumes& Instance();
  static void SetInstance(const clsVolumes* volumes);
};
