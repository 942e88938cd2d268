#pragma once
// Tells whether another instance of the program runs: each running
// instance holds one of a row of lock files in the user's runtime folder.
// A lock left by an instance that died is stale and taken over.
#include <QString>
#include <memory>
#include <vector>

class QLockFile;

class clsInstanceLock {
 public:
  static constexpr int Slots = 64;
  // strFolder empty: the user's runtime folder (temporary folder if none).
  explicit clsInstanceLock(const QString& strFolder = QString());
  ~clsInstanceLock();
  // Takes the first free slot; true when another instance holds a slot.
  bool Acquire();
  bool OtherInstanceRunning() const { return m_other; }
  bool Held() const { return m_lock != nullptr; }

 private:
  QString m_folder;
  std::unique_ptr<QLockFile> m_lock;
  bool m_other = false;
};
