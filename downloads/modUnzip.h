#pragma once
// Unpacks a whole zip archive into a folder: every member below the target
// folder with its folder path, existing files overwritten, nothing shown.
//
// Members are checked before anything is written. A member whose name is
// absolute, holds a ".." segment, a backslash or a drive letter, or that is
// a symbolic link, is refused and the whole unzip fails: nothing may land
// outside the target folder. A folder on the way that turns out to be a
// link leading elsewhere fails the member too.
#include <QString>

#include "common/clsErrorLog.h"

namespace modUnzip {
// Return codes. libzip's own error numbers (ZIP_ER_*, 1 to 99) pass through
// for archives it rejects; ours start at 100.
enum Code : int {
  Success = 0,
  MemberNameRefused = 100,  // absolute, "..", backslash, drive letter, control character
  MemberIsLink = 101,
  FolderNotCreated = 102,
  FileNotWritten = 103,
  TargetMissing = 104,
};

// True when the member's name may be extracted below a target folder.
bool IsSafeMemberName(const QString& strName);

// The unzip itself: a code above and, for a failure, a description.
int Extract(const QString& strArchivePath, const QString& strTargetFolder, QString* strDescription = nullptr);

// True on success. A failure logs "Unzip Unsuccessful, Return Code: " and
// the code, then "Unzip Unsuccessful - " and what went wrong.
bool UnzipToFolder(const QString& strArchivePath, const QString& strTargetFolder, clsErrorLogRef& objErrorLog);
}  // namespace modUnzip
