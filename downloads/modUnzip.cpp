/*
 * Unpacks a ZIP archive into an existing folder with libzip, in two passes over the members. The
 * first checks the names and looks for links, the second makes the folders and writes the files,
 * testing each folder against the target's canonical path. The first failure ends the work with a
 * code and a text, which UnzipToFolder turns into two log lines; files written by then stay in the
 * folder.
 */
#include "downloads/modUnzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {
// The archive is only read, so it is discarded, not closed with zip_close, which would write
// changes back.
struct ArchiveCloser {
  void operator()(zip_t* za) const { zip_discard(za); }
};
struct FileCloser {
  void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};

// A failed zip_open gives a code but no archive to ask for the text. The text is copied before
// zip_error_fini frees what it may point to.
QString LibzipText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&e));
  zip_error_fini(&e);
  return text;
}

QString ErrorText(zip_error_t* e) { return QString::fromUtf8(zip_error_strerror(e)); }

int Fail(QString* out, int code, const QString& text) {
  if (out) *out = text;
  return code;
}

// The Unix mode is in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal 120777, a link. A member
// whose attributes cannot be read or come from another system does not count as a link.
bool IsLinkEntry(zip_t* za, zip_uint64_t i) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) != 0) return false;
  if (opsys != ZIP_OPSYS_UNIX) return false;
  return S_ISLNK(mode_t(attributes >> 16));
}

// The added "/" keeps a sibling out: for the target /data/out, /data/out2/x does not pass. A path
// that does not exist has no canonical form and fails.
bool IsInside(const QString& canonicalTarget, const QString& path) {
  const QString c = QFileInfo(path).canonicalFilePath();
  return !c.isEmpty() && (c == canonicalTarget || c.startsWith(canonicalTarget + QLatin1Char('/')));
}

// The deepest part of path that exists already must lie inside the target,
// so a link left in the target cannot lead a new folder elsewhere.
bool ExistingPartInside(const QString& canonicalTarget, QString path) {
  while (!QFileInfo::exists(path) && path.size() > canonicalTarget.size()) path = QFileInfo(path).path();
  return IsInside(canonicalTarget, path);
}

// One member's bytes into its file; a link in its place is replaced, never
// followed.
int WriteMember(zip_t* za, zip_uint64_t i, const QString& path, QString* out) {
  const QFileInfo existing(path);
  // The link test comes first, because isDir follows a link to a folder.
  if (existing.isSymLink()) QFile::remove(path);
  else if (existing.isDir())
    return Fail(out, modUnzip::FileNotWritten, QStringLiteral("A folder stands where a file goes: ") + path);
  // Opened before the file, so a member libzip cannot open does not empty a file already there.
  std::unique_ptr<zip_file_t, FileCloser> zf(zip_fopen_index(za, i, 0));
  if (!zf) return Fail(out, zip_error_code_zip(zip_get_error(za)), ErrorText(zip_get_error(za)) + QStringLiteral(": ") + path);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return Fail(out, modUnzip::FileNotWritten, f.errorString() + QStringLiteral(": ") + path);
  QByteArray buffer(64 * 1024, Qt::Uninitialized);
  for (;;) {
    // libzip compares the member's CRC when its data ends, so reading on until 0 is what reveals
    // damage.
    const zip_int64_t n = zip_fread(zf.get(), buffer.data(), zip_uint64_t(buffer.size()));
    if (n < 0) {
      // A damaged member leaves no half-written file behind.
      f.remove();
      zip_error_t* e = zip_file_get_error(zf.get());
      return Fail(out, zip_error_code_zip(e), ErrorText(e) + QStringLiteral(": ") + path);
    }
    if (n == 0) break;
    if (f.write(buffer.constData(), n) != n) {
      // Taken before remove, which resets the file's error.
      const QString text = f.errorString();
      f.remove();
      return Fail(out, modUnzip::FileNotWritten, text + QStringLiteral(": ") + path);
    }
  }
  // QFile buffers its writes, so a full disk may show only here.
  if (!f.flush()) {
    const QString text = f.errorString();
    f.remove();
    return Fail(out, modUnzip::FileNotWritten, text + QStringLiteral(": ") + path);
  }
  return modUnzip::Success;
}
}  // namespace

namespace modUnzip {

bool IsSafeMemberName(const QString& strName) {
  if (strName.isEmpty() || strName.startsWith(QLatin1Char('/')) || strName.contains(QLatin1Char('\\')))
    return false;
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (drive.match(strName).hasMatch()) return false;
  for (const QChar c : strName)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  // Whole segments are compared: "a/../b" is refused, "a..b" is allowed.
  const QStringList segments = strName.split(QLatin1Char('/'));
  for (const QString& s : segments)
    if (s == QStringLiteral("..")) return false;
  return true;
}

int Extract(const QString& strArchivePath, const QString& strTargetFolder, QString* strDescription) {
  int err = 0;
  std::unique_ptr<zip_t, ArchiveCloser> za(
      zip_open(QFile::encodeName(strArchivePath).constData(), ZIP_RDONLY, &err));
  if (!za) return Fail(strDescription, err ? err : ZIP_ER_OPEN, LibzipText(err) + QStringLiteral(": ") + strArchivePath);

  const QString canonicalTarget = QFileInfo(strTargetFolder).canonicalFilePath();
  if (canonicalTarget.isEmpty() || !QFileInfo(canonicalTarget).isDir())
    return Fail(strDescription, TargetMissing, QStringLiteral("The target folder does not exist: ") + strTargetFolder);

  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  QStringList names;
  // Every name is checked before the first byte is written.
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!raw) return Fail(strDescription, zip_error_code_zip(zip_get_error(za.get())), ErrorText(zip_get_error(za.get())));
    const QString name = QString::fromUtf8(raw);
    if (!IsSafeMemberName(name))
      return Fail(strDescription, MemberNameRefused,
                  QStringLiteral("Member refused, its path would leave the target folder: ") + name);
    if (IsLinkEntry(za.get(), zip_uint64_t(i)))
      return Fail(strDescription, MemberIsLink, QStringLiteral("Member refused, it is a symbolic link: ") + name);
    // The second pass looks names up by archive index, so this loop must add exactly one per
    // member.
    names << name;
  }

  QDir target(canonicalTarget);
  for (zip_int64_t i = 0; i < count; ++i) {
    const QString& name = names[int(i)];
    const bool isFolder = name.endsWith(QLatin1Char('/'));
    const QString path = canonicalTarget + QLatin1Char('/') + name;
    const QString folder = isFolder ? path : QFileInfo(path).path();
    // A ZIP archive need not list its folders, so a file's parent is made here too. The first test
    // must precede mkpath, which would follow a link; the last one confirms the folder as it now
    // exists.
    if (!ExistingPartInside(canonicalTarget, folder) || !target.mkpath(folder) || !IsInside(canonicalTarget, folder))
      return Fail(strDescription, FolderNotCreated, QStringLiteral("The folder could not be created: ") + folder);
    if (isFolder) continue;
    const int code = WriteMember(za.get(), zip_uint64_t(i), path, strDescription);
    if (code != Success) return code;
  }
  return Success;
}

bool UnzipToFolder(const QString& strArchivePath, const QString& strTargetFolder, clsErrorLogRef& objErrorLog) {
  QString description;
  const int code = Extract(strArchivePath, strTargetFolder, &description);
  if (code == Success) return true;
  objErrorLog.LogError(QStringLiteral("Unzip Unsuccessful, Return Code: ") + QString::number(code));
  objErrorLog.LogError(QStringLiteral("Unzip Unsuccessful - ") + description);
  return false;
}
}  // namespace modUnzip
