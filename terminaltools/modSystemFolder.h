#pragma once
// Where the files shipped in the "System" folder are found: beside the
// program, or in the share folder of an installed program.
#include <QString>

namespace modSystemFolder {
// The full name of a shipped file. When it is in neither place, the name
// beside the program, so that opening it fails with a clear reason.
QString SystemFilePath(const QString& strName);
}  // namespace modSystemFolder
