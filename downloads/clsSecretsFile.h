#pragma once
// The per-user secrets file: logins and keys that must be sent to a unit,
// kept apart from the settings store in an INI file that only the user may
// read: "Private/Secrets.ini" beside the settings store, the folder mode
// 0700 and the file 0600. Values are never logged. A folder or file found
// open to others is made private again before it is read or written.
#include <QString>

class clsSecretsFile {
 public:
  // The file beside the settings store, unless a path is given.
  explicit clsSecretsFile(QString strPath = QString());

  QString Path() const { return m_path; }
  QString Get(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
  // False when the file could not be written (the old one then stays),
  // with the cause in LastError.
  bool Save(const QString& section, const QString& key, const QString& value);
  const QString& LastError() const { return m_error; }

  static QString DefaultPath();

 private:
  bool MakePrivate() const;
  QString m_path;
  QString m_error;
};
