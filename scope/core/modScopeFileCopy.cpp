/*
 * Copies a file piece by piece into a whole-file target and puts it in place only after reading,
 * writing and flushing have succeeded. Success returns an empty string and leaves errorNumber
 * untouched; a failure sets it and returns the message.
 */
#include "scope/core/modScopeFileCopy.h"

#include "common/clsWholeFileTarget.h"

#include <QFile>
#include <QSaveFile>

namespace modScopeFileCopy {

QString ReplaceCopy(const QString& source, const QString& target, int& errorNumber, const CommitStep& commit) {
  QFile in(source);
  if (!in.exists()) {
    errorNumber = int(QFileDevice::OpenError);
    return QStringLiteral("File not found: \"%1\"").arg(source);
  }
  if (!in.open(QIODevice::ReadOnly)) {
    errorNumber = int(in.error());
    return QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(source, target, in.errorString());
  }
  clsWholeFileTarget file(target);
  QFileDevice& out = file.Device();
  if (!file.Open()) {
    errorNumber = int(out.error());
    return QStringLiteral("Cannot write \"%1\": %2").arg(target, out.errorString());
  }
  for (;;) {
    const QByteArray piece = in.read(1 << 20);
    // Tested before the empty check, because a failed read can also return nothing and would pass
    // for the end of the file.
    if (in.error() != QFileDevice::NoError) {
      errorNumber = int(in.error());
      file.Discard();
      return QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(source, target, in.errorString());
    }
    if (piece.isEmpty()) break;
    if (out.write(piece) != piece.size()) break;  // the error is checked below
  }
  // A failed buffered flush would otherwise still be committed.
  if (!file.Flush()) {
    errorNumber = int(out.error() == QFileDevice::NoError ? QFileDevice::WriteError : out.error());
    // The text is taken before Discard, so that call cannot change the reason reported.
    const QString why = out.errorString();
    file.Discard();
    return QStringLiteral("Cannot write \"%1\": %2").arg(target, why);
  }
  // A given commit step takes the place of Replace and gets the save file itself; its result
  // decides success.
  const bool moved = commit ? commit(*file.SaveFile()) : file.Replace();
  if (!moved) {
    errorNumber = int(out.error() == QFileDevice::NoError ? QFileDevice::RenameError : out.error());
    return QStringLiteral("Cannot replace \"%1\": %2").arg(target, out.errorString());
  }
  return {};
}

}  // namespace modScopeFileCopy
