#pragma once
// The unit report tool's three pure parts: the configuration block of an
// Intel-hex .mcs image, the unit's memory dump read at its fixed places,
// and the report text comparing the two.
#include <QString>
#include <QStringList>

namespace modArvelleGenRep {

inline constexpr int ConfigWordCount = 32;
inline constexpr int DumpWordCount = 96;
inline const QString BlockMarker = QStringLiteral(":02000004000CEE");
inline const QString EndOfFileRecord = QStringLiteral(":00000001FF");

struct McsBlock {
  bool Found = false;  // false: the marker is missing or the file's last line
  // Characters 10 to 13 of each data line, at most 32; every run starts
  // from none, so a short block is never compared with an earlier image.
  QStringList Words;
};
// The lines of the image file, in order.
McsBlock ReadConfigBlock(const QStringList& lines);
// Splits a file's text into lines at CR LF, LF or CR.
QStringList SplitLines(const QString& text);

// The 96 words of a dump reply (the unstripped "R" reply); a word beyond
// the end of the text is empty or cut short.
QStringList ParseDump(const QString& unitRamData);

struct Report {
  QString Text;
  bool Pass = false;
};
// fileWords: up to 32 (missing ones are empty); unitWords: 96.
Report BuildReport(const QString& serialNumber, const QString& revisions, const QString& dateTime,
                   const QStringList& fileWords, const QStringList& unitWords);

// The service key is the user's, never the program's: in the per-user
// secrets file or entered when needed; three letters, sent here after "K"
// in upper case.
inline const QString SecretsSection = QStringLiteral("ArvelleService");
inline const QString ServiceKeyName = QStringLiteral("ServiceKey");
// Three ASCII letters; anything else could carry other commands to the unit.
bool IsValidServiceKey(const QString& key);
QString KeyCommand(const QString& key);
// The typed serial number made fit for a file name: path separators and the
// characters file names may not hold become "_".
QString FileNamePart(const QString& serialNumber);

}  // namespace modArvelleGenRep
