/*
 * Provides the file, dialog and text helpers that windows and classes share. Dialog requests go
 * through modDialogs::Service(), and the choice is then stored in the caller's DialogState. A save
 * runs from WriteWholeFile through WriteWholeFileBytes to SaveBytesAtomically, and only the middle
 * one shows a box when it fails. Errors travel as text, a number and a description, which
 * WriteFailureReason later searches for known system messages. The only state kept between calls
 * here is the data folder, though a dialog choice also changes the process's current directory.
 */
#include "common/modMain.h"

#include "common/clsWholeFileTarget.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"

#include "common/modWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QLocale>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

bool g_dataFolderKnown = false;
QString g_dataFolder;

QString ErrorText(const QFileDevice& f) {
  return QString::number(int(f.error())) + QStringLiteral(": ") + f.errorString();
}

// The numeric system code is not passed along, so a cause is recognised by finding the system's
// own wording for that code inside the error text.
bool IsSystemError(const QString& errorText, std::initializer_list<int> codes) {
  for (int code : codes)
    if (errorText.contains(QString::fromLocal8Bit(std::strerror(code)))) return true;
  return false;
}

// Why a file could not be written, in the user's words: from the system's
// error where it says, else from the state of the folder and its disk.
QString WriteFailureReason(const QString& path, const QString& errorText, qint64 bytesNeeded) {
  const QString full = QStringLiteral("The disk is full.");
  const QString locked = QStringLiteral("The folder is not writable.");
  // An exhausted quota and a file over the size limit are also reported as a full disk.
  if (IsSystemError(errorText, {ENOSPC, EDQUOT, EFBIG})) return full;
  if (IsSystemError(errorText, {EROFS, EACCES, EPERM})) return locked;
  const QString folder = QFileInfo(path).absolutePath();
  const QStorageInfo disk(folder);
  if (disk.isValid() && disk.isReady()) {
    if (disk.isReadOnly()) return locked;
    // The full size of the new content is compared, with no credit for the old file, because that
    // one stays in place until the new one is complete.
    if (disk.bytesAvailable() < bytesNeeded) return full;
  }
  const QFileInfo dir(folder);
  if (dir.exists() && !dir.isWritable()) return locked;
  // Empty means no cause was found; the box then shows the raw error alone.
  return QString();
}

// Records the choice in the state and makes its folder the current one.
modMain::DialogResult TakeChoice(modMain::DialogState& dlg, const QString& chosen) {
  if (chosen.isEmpty()) return modMain::DialogResult::Canceled;
  const QFileInfo fi(chosen);
  // A path that ends in a slash, such as "/tmp/", has no file name. The state is written only
  // after this test, so a refused choice leaves the last one intact.
  if (fi.fileName().isEmpty()) return modMain::DialogResult::NoFileName;
  dlg.FileName = chosen;
  dlg.FileTitle = fi.fileName();
  // This holds for the whole process: StartPath opens the next dialog here for any state that has
  // no FileName yet, and relative paths now resolve from here.
  QDir::setCurrent(fi.absolutePath());
  return modMain::DialogResult::Chosen;
}

QString StartPath(const modMain::DialogState& dlg) {
  return dlg.FileName.isEmpty() ? QDir::currentPath() : dlg.FileName;
}

}  // namespace

namespace modMain {

QString GeneralDate(const QDateTime& dt) {
  // The C locale keeps the form the same for every user: 14:07:09 on 5 March 2024 gives "3/5/2024
  // 2:07:09 PM".
  const QLocale c = QLocale::c();
  const QString date = c.toString(dt.date(), QStringLiteral("M/d/yyyy"));
  const QTime t = dt.time();
  // Milliseconds are not looked at, so half a second past midnight also shows the date alone.
  if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return date;
  return date + QLatin1Char(' ') + c.toString(dt.time(), QStringLiteral("h:mm:ss AP"));
}

QString GetDataFolder() {
  if (g_dataFolderKnown) return g_dataFolder;
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return QString();
  const QString folder = QDir(base).filePath(QStringLiteral("Ondrea/Orlimbo"));
  // A folder that cannot be made is no folder: files must not land in
  // whatever directory happens to be current.
  if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) return QString();
  // The slash at the end is part of the kept value, because DataFilePath simply appends the name
  // to it.
  g_dataFolder = QDir::cleanPath(folder) + QLatin1Char('/');
  g_dataFolderKnown = true;
  return g_dataFolder;
}

QString DataFilePath(const QString& name) {
  const QString folder = GetDataFolder();
  return folder.isEmpty() ? QString() : folder + name;
}

void ResetDataFolderCache() {
  g_dataFolderKnown = false;
  g_dataFolder.clear();
}

DialogResult ShowOpenDialog(DialogState& dlg, const QString& title, const QString& filter, const QObject* owner) {
  // Written before the dialog opens, since dlg may belong to the owner and be gone once the dialog
  // returns.
  dlg.Title = title;
  dlg.Filter = filter;
  const QPointer<const QObject> alive(owner);
  const QString chosen = modDialogs::Service().GetOpenFileName(nullptr, title, filter, StartPath(dlg));
  // The pointer is also null when no owner was given, hence the test of owner first. This must
  // come before TakeChoice, which writes to dlg.
  if (owner && !alive) return DialogResult::Gone;
  return TakeChoice(dlg, chosen);
}

DialogResult ShowSaveDialog(DialogState& dlg, const QString& title, const QString& filter, bool boolTruncate,
                            const QObject* owner) {
  Q_UNUSED(boolTruncate)  // see the header: the whole write replaces the file
  dlg.Title = title;
  dlg.Filter = filter;
  const QPointer<const QObject> alive(owner);
  const QString chosen = modDialogs::Service().GetSaveFileName(nullptr, title, filter, StartPath(dlg));
  if (owner && !alive) return DialogResult::Gone;
  return TakeChoice(dlg, chosen);
}

bool ReadWholeFile(const QString& path, QString& text, QString* errorText, qint64 maxBytes) {
  clsWaitScope wait;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    if (errorText) *errorText = ErrorText(f);
    return false;
  }
  const qint64 size = f.size();
  // A limit of 0 lets only an empty file through; a negative one switches the check off.
  if (maxBytes >= 0 && size > maxBytes) {
    if (errorText)
      *errorText = QString::number(int(QFileDevice::ReadError)) + QStringLiteral(": The file holds ") +
                   QString::number(size) + QStringLiteral(" bytes; at most ") + QString::number(maxBytes) +
                   QStringLiteral(" bytes can be read");
    return false;
  }
  // The text is the one full-size buffer: the bytes pass through a small
  // piece at a time instead of a second copy of the whole file.
  QString out;
  // Reserved in one go so that appending need not regrow the buffer. Each byte becomes a two-byte
  // character, so a 10 MB file takes about 20 MB.
  out.reserve(qsizetype(size));
  QByteArray piece(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = f.read(piece.data(), piece.size());
    if (n < 0) {
      if (errorText) *errorText = ErrorText(f);
      return false;
    }
    // A read may return less than a full piece; only 0 marks the end.
    if (n == 0) break;
    // One character stands for one byte, so the length of out is the number of bytes read so far.
    if (maxBytes >= 0 && out.size() + n > maxBytes) {  // grew while being read
      if (errorText)
        *errorText = QString::number(int(QFileDevice::ReadError)) + QStringLiteral(": The file holds more than ") +
                     QString::number(maxBytes) + QStringLiteral(" bytes");
      return false;
    }
    out.append(QLatin1StringView(piece.constData(), qsizetype(n)));
  }
  // The caller's text is replaced only here, after the last read succeeded, so the failures above
  // leave it unchanged.
  text = std::move(out);
  return true;
}

QString SetAsideOversizedFile(const QString& path, qint64 maxBytes) {
  const QFileInfo info(path);
  if (maxBytes < 0 || !info.isFile() || info.size() <= maxBytes) return {};
  // Only the last suffix is split off: "log.old.txt" becomes "log.old-too-large.txt".
  const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
  for (int n = 1; n <= 1000; ++n) {
    const QString target = info.dir().filePath(info.completeBaseName() + QStringLiteral("-too-large") +
                                               (n > 1 ? QStringLiteral("-") + QString::number(n) : QString()) + suffix);
    if (QFileInfo::exists(target)) continue;
    QFile f(path);
    if (f.rename(target)) return QStringLiteral("; Kept As: ") + target;
    // A failed rename ends the search, as only a taken name leads on to the next number.
    return QStringLiteral("; Not Kept Aside: ") + ErrorText(f);
  }
  return QStringLiteral("; Not Kept Aside: No Free Name");
}

bool SaveBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText) {
  clsWholeFileTarget target(path);
  QFileDevice& f = target.Device();
  // Each step runs only if the one before it succeeded, and a short write counts as failure.
  // Replace comes after Flush, so the old content stays until all the new bytes are written out.
  bool ok = target.Open() && f.write(bytes) == bytes.size();
  ok = ok && target.Flush();
  if (ok && target.Replace()) return true;
  // The text is built before Discard, whose own system calls could change errno.
  if (errorText) {
    // A failure the device did not name is still a failure with a cause.
    *errorText = f.error() == QFileDevice::NoError
                     ? QString::number(int(QFileDevice::WriteError)) + QStringLiteral(": ") +
                           QString::fromLocal8Bit(std::strerror(errno ? errno : EIO))
                     : ErrorText(f);
  }
  target.Discard();
  return false;
}

// For an exact copy the text may hold only characters up to U+00FF, one byte each; text from
// ReadWholeFile always meets this.
bool WriteWholeFile(const QString& path, const QString& text) { return WriteWholeFileBytes(path, text.toLatin1()); }

bool WriteWholeFileBytes(const QString& path, const QByteArray& bytes) {
  QString error;
  bool ok;
  {
    // The inner block ends the wait scope before the error box below waits for the user.
    clsWaitScope wait;
    ok = SaveBytesAtomically(path, bytes, &error);
  }
  if (ok) return true;
  // The old content is still in place: say why the new one is not.
  const QString reason = WriteFailureReason(path, error, bytes.size());
  QString message = QStringLiteral("There was an error saving the data to the file.\r\n\r\n");
  if (!reason.isEmpty()) message += reason + QStringLiteral("\r\n\r\n");
  message += error;
  modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning,
                                   modProgram::BoxTitle(QStringLiteral("Save To File Error")), message);
  return false;
}

QString PadLeft(const QString& text, const QString& pad, int width) {
  if (pad.isEmpty() || text.size() >= width) return text;
  // PadLeft("7", "0", 3) gives "007".
  return QString(width - text.size(), pad.at(0)) + text;
}

int32_t CountDelimiters(const QString& text, const QString& delimiter) {
  // An empty delimiter would be found at the same place again and again, and the loop would not
  // end.
  if (delimiter.isEmpty()) return 0;
  int32_t n = 0;
  // Going on behind the whole match keeps matches apart: "aa" is counted twice in "aaaa", at 0 and
  // 2.
  for (qsizetype at = text.indexOf(delimiter); at >= 0; at = text.indexOf(delimiter, at + delimiter.size()))
    ++n;
  return n;
}

QString BrowseForFolder(QWidget* owner, const QString& title) {
  return modDialogs::Service().BrowseForFolder(owner, title);
}

bool IsWindowsVistaOrLater() { return true; }

QString MakeFileHeader(const QString& fileKind, const QString& comments) {
  const QString crlf = QStringLiteral("\r\n");
  QString h = QStringLiteral("<HEADER>") + crlf + fileKind + crlf + modProgram::ProgramTitle + QStringLiteral(" V") +
              QString::number(modProgram::VersionMajor) + QLatin1Char('.') +
              QString::number(modProgram::VersionMinor) + QLatin1Char('.') +
              QString::number(modProgram::VersionRevision) + crlf + GeneralDate(modClock::Clock().Now()) + crlf;
  // The comments go in unchanged, so line ends inside them are not turned into CR LF.
  if (!comments.isEmpty()) h += crlf + QStringLiteral("File Comments:") + crlf + comments + crlf;
  return h + QStringLiteral("</HEADER>") + crlf + crlf + QStringLiteral("<DATA>") + crlf;
}

QString CsvField(const QString& field) {
  static const QString special = QStringLiteral(",\"\r\n");
  bool needs = false;
  for (QChar c : field)
    if (special.contains(c)) needs = true;
  if (!needs) return field;
  QString q = field;
  // Inner quotes are doubled before the outer pair is added, which must stay single: 5" pipe
  // becomes "5"" pipe".
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString FormatEngineering(double x) {
  // Zero has no logarithm, so it is answered first; infinities and NaN leave on the next line.
  if (x == 0) return QStringLiteral("0");
  if (!std::isfinite(x)) return QString::number(x);
  const QString sign = x < 0 ? QStringLiteral("-") : QString();
  const double a = std::fabs(x);
  // The nearest power of 1000 is a first guess. Doubles span roughly -108 to 103 on this scale,
  // well within the limits given. For 12345 the quotient is about 1.36, so e is 3 and the mantissa
  // 12.345.
  const auto r = modNumeric::RoundHalfEven(std::log(a) / std::log(1000.0), -110, 110);
  int e = r ? int(*r) * 3 : 0;
  long double m = static_cast<long double>(a) / std::pow(10.0L, e);
  // A value that is a power of 1000 but lies a rounding error below it in
  // binary (1e-6 is stored as 9.99...e-7) still shows as 1.000e-6; only a
  // real shortfall lowers the exponent.
  if (m < 1.0L && m > 1.0L - 1e-12L) m = 1.0L;
  // Rounding to the nearest power can overshoot by one step, never more: 500000 gives about 1.9,
  // so e is 6 and the mantissa 0.5, corrected here to 500 with e 3. Dividing a again avoids adding
  // a second rounding to the first.
  if (m < 1.0L) {
    e -= 3;
    m = static_cast<long double>(a) / std::pow(10.0L, e);
  }
  QString text = sign + QString::number(double(m), 'f', 3);
  // A negative exponent brings its own sign, a positive one needs the plus added, and zero is left
  // out.
  if (e != 0) text += QStringLiteral("e") + (e > 0 ? QStringLiteral("+") : QString()) + QString::number(e);
  return text;
}

}  // namespace modMain
