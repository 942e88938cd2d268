#pragma once
// The station's three list files as pure text: "GraphDataLogListV3.csv"
// (20 fields per list-model item), "PulseEdgePlotListV1.csv" (five lines of
// item and tick) and the collection list (one description a line). Every
// line, the last one included, ends with CR LF; flags are "True"/"False".
//
// Captions come from the unit and may hold ",", '"' or a line end: such a
// field is written between double quotes (a quote inside doubled) and read
// back whole. A field that does not start with a quote reads as it stands,
// so files written without quoting read as before.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace modVexaListFiles {

inline const QString GraphListFileName = QStringLiteral("GraphDataLogListV3.csv");
inline const QString PulseEdgeListFileName = QStringLiteral("PulseEdgePlotListV1.csv");
inline const QString CollectionListFileName = QStringLiteral("CollectionList.txt");
// The largest list files read; a larger one is set aside, since the
// station writes the file anew after reading it.
inline constexpr qint64 MaxGraphListBytes = 16 * 1024 * 1024;
inline constexpr qint64 MaxPulseEdgeListBytes = 1024 * 1024;
inline constexpr qint64 MaxCollectionListBytes = 4 * 1024 * 1024;
inline const QString CrLf = QStringLiteral("\r\n");
constexpr int GraphFieldCount = 20;
constexpr int Series = 5;

// One field as written: quoted when it holds ",", '"', CR or LF.
QString Field(const QString& strText);
QString JoinFields(const QStringList& fields);
// The records of a text, split at every CR LF outside quotes, each split
// into its fields. The piece after the last CR LF is a record too (one
// empty field when the text ends with CR LF), as the readers expect.
QList<QStringList> SplitRecords(const QString& strText);

QString FlagText(bool b);
// "True"/"False" in any letter case, or a finite number (not zero is True):
// the settings' rule for a Boolean.
std::optional<bool> ReadFlag(const QString& strField);
// A 16-bit signed decimal number.
std::optional<qint16> ReadNumber(const QString& strField);

struct GraphLine {
  QString Caption;
  qint16 Word = 0;
  bool StripActive = false;
  qint16 StripAxis = -1;
  bool Logged = false;
  std::array<bool, Series> SeriesActive{};
  // The series number when the item is that series' X (Y) item, else -1.
  std::array<qint16, Series> X{-1, -1, -1, -1, -1};
  std::array<qint16, Series> Y{-1, -1, -1, -1, -1};
};
QString WriteGraphLine(const GraphLine& line);  // without the line end
// False, with the reason, for fewer than 20 fields, a field that does not
// convert, or an axis or series number outside -1 and 0 to 4.
bool ReadGraphLine(const QStringList& fields, GraphLine& line, QString& strError);

struct PulseEdgeLine {
  QString Item;  // the series' item description, empty for none
  bool Active = false;
};
QString WritePulseEdgeLine(const PulseEdgeLine& line);
bool ReadPulseEdgeLine(const QStringList& fields, PulseEdgeLine& line, QString& strError);

}  // namespace modVexaListFiles
