#include "common/modSettings.h"

#include "common/modProgram.h"

#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStorageInfo>
#include <memory>

namespace {
std::unique_ptr<QSettings> NewStore() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, modProgram::ProgramTitle,
                                     modProgram::ProgramTitle);
}
std::unique_ptr<QSettings>& Holder() {
  // One object for the program: QSettings caches and syncs itself.
  static std::unique_ptr<QSettings> s = NewStore();
  return s;
}
QSettings& Store() { return *Holder(); }
QString Path(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

std::function<void(const QString&)> g_report;
bool g_reported = false;

// QSettings writes later and only keeps a status, so every use of the store
// looks at it: the first failure is reported once, with what the system
// says about the file's folder and disk.
QString FailureText(const char* operation, QSettings::Status status) {
  const QString file = Store().fileName();
  const QString folder = QFileInfo(file).absolutePath();
  const QStorageInfo disk(folder);
  QString text = QStringLiteral("modSettings: ") + QString::fromLatin1(operation) +
                 QStringLiteral(" - The settings could not be written to ") + file + QStringLiteral(", Status: ") +
                 (status == QSettings::AccessError ? QStringLiteral("Access Error") : QStringLiteral("Format Error"));
  if (disk.isValid() && disk.isReady()) {
    if (disk.isReadOnly()) text += QStringLiteral(", The Disk Is Read-Only");
    text += QStringLiteral(", Bytes Free: ") + QString::number(disk.bytesAvailable());
  }
  if (QFileInfo::exists(folder) && !QFileInfo(folder).isWritable())
    text += QStringLiteral(", The Folder Is Not Writable");
  return text;
}

void CheckStatus(const char* operation) {
  const QSettings::Status status = Store().status();
  if (status == QSettings::NoError || g_reported) return;
  g_reported = true;
  if (g_report) g_report(FailureText(operation, status));
}
}  // namespace

namespace modSettings {
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  const QVariant v = Store().value(Path(section, key));
  if (!v.isValid()) return defaultValue;
  // An INI line with unquoted commas (edited by hand) reads back as a list;
  // it is still the one text that was written.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
  CheckStatus("SaveSetting");
  Store().setValue(Path(section, key), value);
}

void DeleteSetting(const QString& section, const QString& key) {
  CheckStatus("DeleteSetting");
  Store().remove(key.isEmpty() ? section : Path(section, key));
}

QStringList Keys(const QString& section) {
  QSettings& s = Store();
  s.beginGroup(section);
  QStringList k = s.childKeys();
  s.endGroup();
  return k;
}

QString FilePath() { return Store().fileName(); }
bool Sync(QString* errorText) {
  Store().sync();
  CheckStatus("Sync");
  if (Store().status() == QSettings::NoError) return true;
  // QSettings keeps its first error for good. A fresh store given every
  // value tries once more, so a store that can be written again (space
  // freed, file made writable) says so and takes over.
  auto fresh = NewStore();
  const QStringList keys = Store().allKeys();
  const QSet<QString> kept(keys.cbegin(), keys.cend());
  for (const QString& k : fresh->allKeys())
    if (!kept.contains(k)) fresh->remove(k);
  for (const QString& k : keys) fresh->setValue(k, Store().value(k));
  fresh->sync();
  const QSettings::Status status = fresh->status();
  if (status == QSettings::NoError) {
    Holder() = std::move(fresh);
    return true;
  }
  if (errorText) *errorText = FailureText("Sync", status);
  return false;
}

void SetWriteFailureReport(std::function<void(const QString&)> report) {
  g_report = std::move(report);
  g_reported = false;
}
}  // namespace modSettings
