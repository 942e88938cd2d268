#pragma once
// The per-user settings store: text values by section and key under the
// program title (an INI file in the user's configuration folder).
#include <QString>
#include <QStringList>
#include <functional>

namespace modSettings {
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key = QString());
QStringList Keys(const QString& section);
// The INI file in use (tests point HOME/XDG_CONFIG_HOME elsewhere).
QString FilePath();
// Writes pending changes to disk now. False when the store could not be
// written, with the reason in errorText (for a box where the user asked
// for the save); the debug log has its one line already.
bool Sync(QString* errorText = nullptr);
// Where a failed write of the store is reported (the program's debug log):
// once, at the first use of the store after the failure and at Sync.
void SetWriteFailureReport(std::function<void(const QString&)> report);
}  // namespace modSettings
