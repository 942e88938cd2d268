#pragma once
// The per-user settings store: text values by section and key under the
// program title (an INI file in the user's configuration folder, mode
// 0600). Changes are held until the store is written (at the next pass of
// the event loop, or at Sync) and each write is whole: the file is
// replaced only by a complete new one (WriteIniFile), so a full disk or a
// size limit keeps the old file and the changes stay held for the next
// try.
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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
// one line for a failure, until a write succeeds again.
void SetWriteFailureReport(std::function<void(const QString&)> report);

// One change of an INI file: "section/key" set to a value, or, without
// one, that key (or a whole section, by its name alone) removed.
struct IniChange {
  QString key;
  std::optional<QString> value;
};
// Applies the changes to the INI file at strPath, whole or not at all: the
// file's content with the changes goes to a temporary file beside it,
// which is read back and checked against what was meant and only then,
// with the given mode, renamed over the old file. False, with the cause in
// errorText and the old file untouched, when any step fails (a full disk,
// a file size limit, a folder that cannot be written).
bool WriteIniFile(const QString& strPath, const QList<IniChange>& changes, QFileDevice::Permissions mode,
                  QString* errorText);
}  // namespace modSettings
