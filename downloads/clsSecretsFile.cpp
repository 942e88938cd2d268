#include "downloads/clsSecretsFile.h"

#include "common/modSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
constexpr QFileDevice::Permissions FileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions FolderMode = FileMode | QFileDevice::ExeOwner;

bool Restrict(const QString& path, QFileDevice::Permissions mode) {
  // Qt reports the owner's rights twice (as owner and as user).
  const QFileDevice::Permissions now = QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                                     QFileDevice::ExeUser);
  return now == mode || QFile::setPermissions(path, mode);
}
}  // namespace

clsSecretsFile::clsSecretsFile(QString strPath) : m_path(strPath.isEmpty() ? DefaultPath() : std::move(strPath)) {}

QString clsSecretsFile::DefaultPath() {
  return QFileInfo(modSettings::FilePath()).absolutePath() + QStringLiteral("/Private/Secrets.ini");
}

bool clsSecretsFile::MakePrivate() const {
  const QString folder = QFileInfo(m_path).absolutePath();
  if (!QDir().mkpath(folder) || !Restrict(folder, FolderMode)) return false;
  return !QFileInfo::exists(m_path) || Restrict(m_path, FileMode);
}

QString clsSecretsFile::Get(const QString& section, const QString& key, const QString& defaultValue) const {
  if (!QFileInfo::exists(m_path) || !MakePrivate()) return defaultValue;
  QSettings s(m_path, QSettings::IniFormat);
  const QVariant v = s.value(section + QLatin1Char('/') + key);
  if (!v.isValid()) return defaultValue;
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

bool clsSecretsFile::Save(const QString& section, const QString& key, const QString& value) {
  // The folder is private before anything is written into it, so even the
  // store's temporary copy is never readable by others.
  m_error.clear();
  if (!MakePrivate()) {
    m_error = QStringLiteral("The folder ") + QFileInfo(m_path).absolutePath() +
              QStringLiteral(" could not be made private");
    return false;
  }
  // Whole or not at all: a full disk keeps the old file and its keys.
  return modSettings::WriteIniFile(m_path, {{section + QLatin1Char('/') + key, value}}, FileMode, &m_error);
}
