#include "common/modSettings.h"

#include "common/modProgram.h"

#include <QSettings>

namespace {
QSettings& Store() {
  // One object for the program: QSettings caches and syncs itself.
  static QSettings s(QSettings::IniFormat, QSettings::UserScope, modProgram::ProgramTitle,
                     modProgram::ProgramTitle);
  return s;
}
QString Path(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }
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
  Store().setValue(Path(section, key), value);
}

void DeleteSetting(const QString& section, const QString& key) {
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
void Sync() { Store().sync(); }
}  // namespace modSettings
