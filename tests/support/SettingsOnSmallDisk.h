#pragma once
// The settings store on a small tmpfs of its own, for tests of a store that
// cannot be written. Start it before the store's first use in the process:
// the store takes its file from XDG_CONFIG_HOME then.
#include <QStringList>
#include <memory>

#include "common/modSettings.h"
#include "tests/support/SmallFileSystem.h"

class SettingsOnSmallDisk {
 public:
  // Empty when the store writes to the tmpfs, else why the test skips
  // (the tmpfs cannot be mounted here).
  QString Start(int kib = 256) {
    m_fs = std::make_unique<SmallFileSystem>(kib);
    if (!m_fs->why().isEmpty()) return m_fs->why();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_fs->root()));
    modSettings::SetWriteFailureReport([this](const QString& line) { reports << line; });
    modSettings::SaveSetting(QStringLiteral("Probe"), QStringLiteral("Key"), QStringLiteral("first"));
    // A store that did not move would test the real one: that fails.
    if (!modSettings::Sync() || !modSettings::FilePath().startsWith(m_fs->root()))
      qFatal("the settings store is not on the tmpfs: %s", qPrintable(modSettings::FilePath()));
    return QString();
  }
  SmallFileSystem& fs() { return *m_fs; }

  QStringList reports;  // what the store reported for the debug log

 private:
  std::unique_ptr<SmallFileSystem> m_fs;
};
