#pragma once
// The program's own name, maker and version, as captions and file headers
// show them.
#include <QString>

namespace modProgram {
inline const QString ProgramTitle = QStringLiteral("Tessaline");
inline const QString CompanyName = QStringLiteral("Norvane Devices, Inc.");
inline constexpr int VersionMajor = 6;
inline constexpr int VersionMinor = 3;
inline constexpr int VersionRevision = 0;

// "<title> - Tessaline" as message boxes are titled.
inline QString BoxTitle(const QString& title) { return title + QStringLiteral(" - ") + ProgramTitle; }
// "<name> - Tessaline - Norvane Devices, Inc." as window captions read.
inline QString Caption(const QString& name) {
  return name + QStringLiteral(" - ") + ProgramTitle + QStringLiteral(" - ") + CompanyName;
}
}  // namespace modProgram
