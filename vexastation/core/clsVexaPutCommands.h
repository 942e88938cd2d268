#pragma once
// The put-command panel's work without widgets: which put commands the
// panel lists, the value conversion by the command's number type, the step
// buttons' arithmetic, the put-command information table read from
// "VexaPutCommandInfo.csv" and the last-sent list kept in
// "PutCommandLastSent.csv".
//
// Numbers are read and written in the C locale whatever the user's locale:
// both files travel between machines.
//
// Number types: a Float command is a Single; an Unsigned command takes the
// whole numbers 0 to 4294967295 (the unit's 32-bit word), every other
// numeric command a Long. Whole numbers round halves to the even neighbour.
#include "protocols/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

class clsVexaCommandTable;

// The fields of one put-table record the panel uses.
struct VexaPutRecord {
  QString Description;
  qint32 DataType = 0;  // 0 Reserved, 1 Boolean, 2 Unsigned, 3 Signed, 4 Float, 5 String
  qint32 Width = 0;     // 5: Multi
  qint16 NumOfWords = 0;
  bool EndUser = false;
};

enum class VexaNumberType { Long, Unsigned, Single };

struct PutCommandInfo {
  QString Description;
  qint16 PutIndex = -1;
  VexaNumberType Type = VexaNumberType::Long;
  // Empty when the column was empty (Reserved) or could not be read.
  std::optional<double> Step;
  std::optional<double> ReservedValue;
  std::optional<double> Min;
  std::optional<double> Max;
  QString Units;
};

struct PutCommandLastSent {
  QString Description;
  qint32 DataType = 0;
  qint16 Words = 0;
  std::array<Variant, 8> Values{};
  // The value as it was recorded: Values[0] for a single value, the array
  // of the first Words values (at most eight) for a multi-word one.
  Variant Value() const {
    if (Words <= 0) return Values[0];
    return Variant(std::vector<Variant>(Values.begin(), Values.begin() + std::min<int>(Words, int(Values.size()))));
  }
};

namespace modVexaPutCommands {

constexpr int DataReserved = 0, DataBoolean = 1, DataUnsigned = 2, DataSigned = 3, DataFloat = 4, DataString = 5;
constexpr int WidthMulti = 5;
constexpr int MaxWords = 8;

QList<VexaPutRecord> PutRecords(const clsVexaCommandTable& table);
// Position of the first record with exactly that description, -1 when none.
int SearchPutRecords(const QList<VexaPutRecord>& records, const QString& strDescription);

// The put list: end-user records only, without the protocol's own
// commands and the downloads, filtered case-insensitively.
bool IsListedPutCommand(const VexaPutRecord& record);
QStringList FilterPutList(const QList<VexaPutRecord>& records, const QString& strFilter);

VexaNumberType NumberTypeOf(qint32 lngDataType);
double TypeLowest(VexaNumberType t);
double TypeHighest(VexaNumberType t);
// A plain decimal number: optional sign, digits, fraction, exponent.
std::optional<double> ParseNumber(const QString& strText);
// The number in the type (rounded, or made a Single); empty outside its range.
std::optional<double> ToNumberType(double dblValue, VexaNumberType t);
// The value as the parser takes it: Single, Long, or a Double for an
// Unsigned value above the Long range.
Variant ToVariant(double dblValue, VexaNumberType t);
// The text the panel shows: the shortest form that reads back to the same
// Single, or the whole number.
QString FormatNumber(double dblValue, VexaNumberType t);

enum class ConvertStatus { Ok, NotNumeric, OutOfRange };
struct Converted {
  ConvertStatus Status = ConvertStatus::NotNumeric;
  double Value = 0;
};
Converted ConvertText(const QString& strText, VexaNumberType t);

// One press of a step button on the value v; empty when the entry has no
// readable step. Clamped to Min, then to Max (the type's limits where the
// entry has none).
std::optional<double> StepValue(double v, const PutCommandInfo& entry, bool boolIncrement);

// The value text of a last-sent slot or the pre-fill of a text box.
QString ValueText(const Variant& v);

// Comma-separated fields of a text, a field quoted with '"' (doubled
// inside) when it starts with one; records end at CR LF outside quotes.
QList<QStringList> SplitCsvRecords(const QString& strText);

}  // namespace modVexaPutCommands

class clsVexaPutCommands {
 public:
  // Each line goes to the debug log under the station's name.
  std::function<void(const QString&)> Log;

  // ---- The put-command information table ----
  // One slot per line of the file; slot 0 (the header) and empty lines
  // hold no entry. A text of fewer than two lines keeps the table.
  void LoadPutCommandInfo(const QString& strText, const QList<VexaPutRecord>& records, const QString& strPath);
  void PutCommandInfoReadFailed(const QString& strError);
  const QList<std::optional<PutCommandInfo>>& PutCommandInfoTable() const { return m_info; }
  // Line number of the first entry for that put index, -1 when none.
  int FindPutCommandInfo(int intPutIndex) const;
  const PutCommandInfo* InfoAt(int intLine) const;

  // ---- The last-sent list ----
  enum class AddResult { Recorded, NotRecorded, Failed };
  // A last-sent file larger than this is not read (a few hundred commands
  // take a few kilobytes).
  static constexpr qint64 MaxLastSentFileBytes = 4 * 1024 * 1024;
  // Reserved values are not recorded; a value of more than eight words
  // keeps its first eight and fails (logged). A multi-word put whose value
  // is no array fails (logged) and changes nothing. The put's words decide
  // what is recorded, whatever words the entry had; an entry keeps its data
  // type.
  AddResult AddPutCommandLastSent(const QString& strDescription, const Variant& vntValue, qint32 lngDataType,
                                  qint16 intWords);
  const QList<PutCommandLastSent>& LastSentList() const { return m_lastSent; }
  const PutCommandLastSent* FindLastSent(const QString& strDescription) const;
  void ClearLastSent();
  // Reads the file's text; each recorded entry is also passed to onAdded.
  // A bad line is logged and skipped; of lines with the same description
  // the last good one holds.
  void LoadPutCommandLastSent(const QString& strText,
                              const std::function<void(const QString&, const Variant&)>& onAdded = {});
  // The file's text; empty when nothing was ever recorded.
  QString PutCommandLastSentText() const;

 private:
  void Write(const QString& strText) const {
    if (Log) Log(strText);
  }
  QList<std::optional<PutCommandInfo>> m_info;
  QList<PutCommandLastSent> m_lastSent{PutCommandLastSent{}};
  QHash<QString, qsizetype> m_lastSentAt;  // description -> position in m_lastSent
};
