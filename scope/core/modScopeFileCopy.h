#pragma once
// Copies a scope file over another in one move: the copy is written beside
// the target and takes its place only when whole, so any failure (the
// source unreadable, a full disk, the final rename refused) leaves the old
// target as it was and no part file behind.
#include <QString>
#include <functional>

class QSaveFile;

namespace modScopeFileCopy {

// The last step, which puts the finished copy in the target's place;
// returns whether it did. Tests stand in a failing one.
using CommitStep = std::function<bool(QSaveFile&)>;

// The error text is empty on success; errorNumber is then left alone.
QString ReplaceCopy(const QString& source, const QString& target, int& errorNumber,
                    const CommitStep& commit = CommitStep());

}  // namespace modScopeFileCopy
