#include "common/modSettings.h"

#include "common/modProgram.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
constexpr QFileDevice::Permissions StoreMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

std::unique_ptr<QSettings> NewStore() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, modProgram::ProgramTitle,
                                     modProgram::ProgramTitle);
}
// The store as last written or read; only ever read through, never
// changed, so it never writes the file itself.
QSettings& Store() {
  static std::unique_ptr<QSettings> s = NewStore();
  return *s;
}
QString Path(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

QList<modSettings::IniChange> g_pending;  // in order, not yet written
bool g_writeQueued = false;
std::function<void(const QString&)> g_report;
bool g_reported = false;

// The first failure is reported once, with what the system says about the
// file's folder and disk.
QString FailureText(const char* operation, const QString& cause) {
  const QString file = modSettings::FilePath();
  const QString folder = QFileInfo(file).absolutePath();
  const QStorageInfo disk(folder);
  QString text = QStringLiteral("modSettings: ") + QString::fromLatin1(operation) +
                 QStringLiteral(" - The settings could not be written to ") + file +
                 QStringLiteral(", Status: Access Error, ") + cause;
  if (disk.isValid() && disk.isReady()) {
    if (disk.isReadOnly()) text += QStringLiteral(", The Disk Is Read-Only");
    text += QStringLiteral(", Bytes Free: ") + QString::number(disk.bytesAvailable());
  }
  if (QFileInfo::exists(folder) && !QFileInfo(folder).isWritable())
    text += QStringLiteral(", The Folder Is Not Writable");
  return text;
}

bool Write(const char* operation, QString* errorText) {
  if (g_pending.isEmpty()) {
    Store().sync();  // takes in what changed on disk meanwhile
    return true;
  }
  QString cause;
  if (modSettings::WriteIniFile(modSettings::FilePath(), g_pending, StoreMode, &cause)) {
    g_pending.clear();
    g_reported = false;
    Store().sync();
    return true;
  }
  const QString text = FailureText(operation, cause);
  if (!g_reported) {
    g_reported = true;
    if (g_report) g_report(text);
  }
  if (errorText) *errorText = text;
  return false;
}

// Changes still held when the program ends are written as it ends (the
// debug log is gone by then: a failure goes to the console).
void WriteAtExit() {
  if (g_pending.isEmpty()) return;
  QString cause;
  if (!modSettings::WriteIniFile(modSettings::FilePath(), g_pending, StoreMode, &cause))
    qWarning("%s", qPrintable(FailureText("Exit", cause)));
  g_pending.clear();
}

void Change(modSettings::IniChange change) {
  g_pending.append(std::move(change));
  static bool atExit = false;
  if (!atExit && QCoreApplication::instance()) {
    atExit = true;
    qAddPostRoutine(&WriteAtExit);
  }
  // Written at the next pass of the event loop, as a burst of changes is
  // one write.
  if (g_writeQueued || !QCoreApplication::instance()) return;
  g_writeQueued = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    g_writeQueued = false;
    Write("SaveSetting", nullptr);
  });
}

// The held change that decides the key, if any: nothing means "as stored".
const modSettings::IniChange* Pending(const QString& path) {
  for (auto it = g_pending.crbegin(); it != g_pending.crend(); ++it) {
    if (it->key == path) return &*it;
    if (!it->value && path.startsWith(it->key + QLatin1Char('/'))) return &*it;
  }
  return nullptr;
}

QString Cause(const QFileDevice& f) { return f.errorString(); }

QString SystemCause(const QString& step) {
  return step + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
}
}  // namespace

namespace modSettings {
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  const QString path = Path(section, key);
  if (const IniChange* c = Pending(path)) return c->value ? *c->value : defaultValue;
  const QVariant v = Store().value(path);
  if (!v.isValid()) return defaultValue;
  // An INI line with unquoted commas (edited by hand) reads back as a list;
  // it is still the one text that was written.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
  Change({Path(section, key), value});
}

void DeleteSetting(const QString& section, const QString& key) {
  Change({key.isEmpty() ? section : Path(section, key), std::nullopt});
}

QStringList Keys(const QString& section) {
  QSettings& s = Store();
  s.beginGroup(section);
  QStringList keys = s.childKeys();
  s.endGroup();
  const QString prefix = section + QLatin1Char('/');
  for (const IniChange& c : g_pending) {
    if (c.key == section && !c.value) {
      keys.clear();
      continue;
    }
    if (!c.key.startsWith(prefix)) continue;
    const QString name = c.key.mid(prefix.size());
    if (name.contains(QLatin1Char('/'))) continue;
    if (c.value) {
      if (!keys.contains(name)) keys << name;
    } else {
      keys.removeAll(name);
    }
  }
  return keys;
}

QString FilePath() { return Store().fileName(); }

bool Sync(QString* errorText) { return Write("Sync", errorText); }

void SetWriteFailureReport(std::function<void(const QString&)> report) {
  g_report = std::move(report);
  g_reported = false;
}

bool WriteIniFile(const QString& strPath, const QList<IniChange>& changes, QFileDevice::Permissions mode,
                  QString* errorText) {
  const QFileInfo target(strPath);
  QString scratch;
  QString checked;
  auto fail = [&](const QString& cause) {
    if (!scratch.isEmpty()) QFile::remove(scratch);
    if (!checked.isEmpty()) QFile::remove(checked);
    if (errorText) *errorText = cause;
    return false;
  };
  // The old content first, so the store keeps the order and every key of
  // the file as it stands (another process may have written it).
  QByteArray old;
  if (target.exists()) {
    QFile f(strPath);
    if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("Reading The Old File: ") + Cause(f));
    old = f.readAll();
    if (f.error() != QFileDevice::NoError) return fail(QStringLiteral("Reading The Old File: ") + Cause(f));
  }
  if (!QDir().mkpath(target.absolutePath())) return fail(SystemCause(QStringLiteral("Creating The Folder")));
  {
    QTemporaryFile t(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    t.setAutoRemove(false);
    if (!t.open()) return fail(QStringLiteral("Creating The Temporary File: ") + Cause(t));
    scratch = t.fileName();
    const bool copied = t.write(old) == old.size() && t.flush() && t.error() == QFileDevice::NoError;
    if (!copied) return fail(QStringLiteral("Writing The Temporary File: ") + Cause(t));
    t.close();
  }
  QVariantMap meant;
  {
    QSettings s(scratch, QSettings::IniFormat);
    for (const IniChange& c : changes) {
      if (c.value)
        s.setValue(c.key, *c.value);
      else
        s.remove(c.key);
    }
    for (const QString& k : s.allKeys()) meant.insert(k, s.value(k));
    s.sync();
    if (s.status() == QSettings::AccessError)
      return fail(QStringLiteral("Writing The Temporary File Failed (The Disk Is Full, A File Size Limit Was Reached "
                                 "Or The Folder Cannot Be Written)"));
  }
  // QSettings can report success for a write the disk cut short, and it
  // keeps what it meant to write for a file of the same name: the check
  // reads the file back under another name.
  checked = scratch + QStringLiteral("c");
  if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(checked).constData()) != 0)
    return fail(SystemCause(QStringLiteral("Renaming The Temporary File")));
  scratch.clear();
  {
    QSettings back(checked, QSettings::IniFormat);
    bool same = back.status() == QSettings::NoError;
    const QStringList keys = back.allKeys();
    same = same && keys.size() == meant.size();
    for (const QString& k : keys)
      if (!same || back.value(k) != meant.value(k)) same = false;
    if (!same)
      return fail(QStringLiteral("The Temporary File Was Cut Short (The Disk Is Full Or A File Size Limit Was "
                                 "Reached)"));
  }
  if (!QFile::setPermissions(checked, mode)) return fail(SystemCause(QStringLiteral("Setting The File Mode")));
  // A reader that has the old file in its cache looks at size and time:
  // the new file is never older than the one it replaces.
  const QDateTime before = target.exists() ? target.lastModified() : QDateTime();
  if (before.isValid() && QFileInfo(checked).lastModified() <= before) {
    QFile f(checked);
    if (f.open(QIODevice::ReadOnly)) f.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
  }
  if (std::rename(QFile::encodeName(checked).constData(), QFile::encodeName(strPath).constData()) != 0)
    return fail(SystemCause(QStringLiteral("Replacing The File")));
  return true;
}
}  // namespace modSettings
