/*
 * Decides which put commands are listed, converts their values between text and typed numbers, and
 * keeps two tables: step, limits and units per command, and the values last sent. The free
 * functions do the number and CSV work and keep nothing between calls; the class methods build on
 * them. ConvertText is the gate from text to number for both the information table and the
 * last-sent file. PutCommandLastSentText writes the column layout that LoadPutCommandLastSent
 * reads back. m_lastSentAt maps a description to its index in m_lastSent, so a change to one has
 * to keep the other in step.
 */
#include "vexastation/core/clsVexaPutCommands.h"

#include "common/modNumericText.h"
#include "protocols/clsVexaCommandTable.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace modVexaPutCommands {

namespace {
// Held as doubles, which represent all three bounds exactly, so range checks compare before any
// narrowing cast.
constexpr double kLongMin = -2147483648.0;
constexpr double kLongMax = 2147483647.0;
constexpr double kUnsignedMax = 4294967295.0;
// The single-precision numbers nearest to -3.402823E+38 and 3.402823E+38.
const double kSingleMax = double(3.402823e38f);

// Quotes a field only when it holds a comma, quote, CR or LF, and doubles the quotes inside: a"b,c
// becomes "a""b,c". SplitCsvRecords undoes this.
QString Csv(const QString& field) {
  if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\r')) &&
      !field.contains(QLatin1Char('\n')))
    return field;
  QString q = field;
  q.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}
}  // namespace

// Takes every entry, unlisted ones too, so that a record's position equals its put table index.
// Filtering here would shift the PutIndex values found by SearchPutRecords.
QList<VexaPutRecord> PutRecords(const clsVexaCommandTable& table) {
  QList<VexaPutRecord> out;
  for (qint16 i = 0; i < table.PutTableSize(); ++i) {
    const clsVexaCommandTable::Entry& e = table.PutEntry(i);
    out.append({e.Description, e.DataType, e.Width, e.NumOfWords, e.EndUser});
  }
  return out;
}

// Exact, case-sensitive match; with duplicate descriptions the lowest index wins. Returns -1 when
// there is none.
int SearchPutRecords(const QList<VexaPutRecord>& records, const QString& d) {
  for (int i = 0; i < records.size(); ++i)
    if (records.at(i).Description == d) return i;
  return -1;
}

bool IsListedPutCommand(const VexaPutRecord& r) {
  static const QStringList excluded{QStringLiteral("End of Put List"), QStringLiteral("Extension Jump"),
                                    QStringLiteral("Put Last Entry"), QStringLiteral("Setup Get List"),
                                    QStringLiteral("Setup Put List")};
  if (!r.EndUser || r.Description.isEmpty()) return false;
  // A width code this program does not know: the command cannot be sent.
  if (r.Width < 0 || r.Width > 5) return false;
  if (excluded.contains(r.Description)) return false;
  return !r.Description.startsWith(QLatin1String("Download "));
}

// Keeps table order and matches the filter anywhere in the description, ignoring case. An empty
// filter passes every listed command.
QStringList FilterPutList(const QList<VexaPutRecord>& records, const QString& filter) {
  QStringList out;
  const QString f = filter.toLower();
  for (const VexaPutRecord& r : records) {
    if (!IsListedPutCommand(r)) continue;
    if (f.isEmpty() || r.Description.toLower().contains(f)) out.append(r.Description);
  }
  return out;
}

// Any code other than float and unsigned counts as Long, so callers handle Boolean and text values
// before they convert by number type.
VexaNumberType NumberTypeOf(qint32 d) {
  if (d == DataFloat) return VexaNumberType::Single;
  if (d == DataUnsigned) return VexaNumberType::Unsigned;
  return VexaNumberType::Long;
}

double TypeLowest(VexaNumberType t) {
  switch (t) {
    case VexaNumberType::Single: return -kSingleMax;
    case VexaNumberType::Unsigned: return 0;
    case VexaNumberType::Long: break;
  }
  return kLongMin;
}

double TypeHighest(VexaNumberType t) {
  switch (t) {
    case VexaNumberType::Single: return kSingleMax;
    case VexaNumberType::Unsigned: return kUnsignedMax;
    case VexaNumberType::Long: break;
  }
  return kLongMax;
}

std::optional<double> ParseNumber(const QString& text) {
  const auto r = modNumericText::ReadNumber(text);
  if (!r) return std::nullopt;
  return r.value;
}

// Fits a number to the type, or returns nothing when it cannot be held. Whole types round first
// and check the range afterwards: 2.5 becomes 2, 3.5 becomes 4, and -0.4 passes as an Unsigned
// zero while -0.6 rounds to -1 and is refused.
std::optional<double> ToNumberType(double v, VexaNumberType t) {
  if (!std::isfinite(v)) return std::nullopt;
  if (t == VexaNumberType::Single) {
    // Tested before the cast, because converting a double beyond the float range is undefined
    // behaviour.
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return double(float(v));
  }
  const double r = std::nearbyint(v);  // the default rounding: halves to even
  if (r < TypeLowest(t) || r > TypeHighest(t)) return std::nullopt;
  return r;
}

// Expects a value that ToNumberType has accepted. An Unsigned above 2147483647 does not fit qint32
// and stays a double: 3000000000 is kept whole that way.
Variant ToVariant(double v, VexaNumberType t) {
  if (t == VexaNumberType::Single) return Variant(float(v));
  if (v >= kLongMin && v <= kLongMax) return Variant(qint32(v));
  return Variant(v);
}

// Whole types go through qint64, which covers the full Unsigned range. A Single is cut back to
// float so that to_chars gives the shortest text that reads back to the same float: 0.1, not
// 0.10000000149011612.
QString FormatNumber(double v, VexaNumberType t) {
  if (t != VexaNumberType::Single) return QString::number(qint64(v));
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, float(v));
  // to_chars writes no terminating null, so the length comes from the end pointer.
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

// Keeps unreadable text apart from a number the type cannot hold. The 0 returned with either
// failure is only a filler; check Status before using Value.
Converted ConvertText(const QString& text, VexaNumberType t) {
  const std::optional<double> n = ParseNumber(text);
  if (!n) return {ConvertStatus::NotNumeric, 0};
  const std::optional<double> v = ToNumberType(*n, t);
  if (!v) return {ConvertStatus::OutOfRange, 0};
  return {ConvertStatus::Ok, *v};
}

// Moves the value one step and clamps it to the limits: 95 with step 10 and Max 100 gives 100. A
// value already outside is pulled back to the nearer limit even when the step leads further away.
// Without a step there is no result.
std::optional<double> StepValue(double v, const PutCommandInfo& e, bool inc) {
  if (!e.Step) return std::nullopt;
  double r;
  if (e.Type == VexaNumberType::Single)
    r = double(inc ? float(v) + float(*e.Step) : float(v) - float(*e.Step));
  else
    r = inc ? v + *e.Step : v - *e.Step;
  // A limit is unset when its text in the information file was bad; the type's own range then
  // applies.
  const double lo = e.Min.value_or(TypeLowest(e.Type));
  const double hi = e.Max.value_or(TypeHighest(e.Type));
  if (r < lo) r = lo;
  if (r > hi) r = hi;
  return ToNumberType(r, e.Type);
}

QString ValueText(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Variant::Kind::Long: return QString::number(v.toLong());
    case Variant::Kind::Single: return FormatNumber(double(v.toSingle()), VexaNumberType::Single);
    case Variant::Kind::Double: {
      const double d = v.toDouble();
      // Without this branch to_chars would pick the shorter exponent form and write 3000000000 as
      // 3e+09. The 1e15 bound also keeps the cast to qint64 in range.
      if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
      char buf[64];
      const auto r = std::to_chars(buf, buf + sizeof buf, d);
      return QString::fromLatin1(buf, int(r.ptr - buf));
    }
    case Variant::Kind::String: return v.toString();
    // Kinds without a text form give an empty column.
    default: return {};
  }
}

// Walks the text once. A quote opens a quoted field only at the field's start, so a"b is taken
// literally. Only CR LF outside quotes ends a record; a lone CR or LF stays in the field. An empty
// line gives a record of one empty field, and an unclosed quote runs to the end of the text.
QList<QStringList> SplitCsvRecords(const QString& text) {
  QList<QStringList> out;
  QStringList fields;
  QString field;
  bool quoted = false, atStart = true, any = false;
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"')) {
        // Two quotes inside a quoted field stand for one; the second is skipped so that it does
        // not close the field.
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    if (atStart && c == QLatin1Char('"')) {
      quoted = true;
      atStart = false;
      any = true;
      continue;
    }
    if (c == QLatin1Char(',')) {
      fields.append(field);
      field.clear();
      atStart = true;
      any = true;
      continue;
    }
    if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
      fields.append(field);
      out.append(fields);
      fields.clear();
      field.clear();
      atStart = true;
      any = false;
      ++i;
      continue;
    }
    field += c;
    atStart = false;
    any = true;
  }
  // Adds a last record that has no CR LF. After a final CR LF any is false, so "a,b" with its line
  // end gives one record, not two. A text ending in a comma still gets its empty last field.
  if (any || !field.isEmpty()) {
    fields.append(field);
    out.append(fields);
  }
  return out;
}

}  // namespace modVexaPutCommands

namespace M = modVexaPutCommands;

// ---------------------------------------------------------------- information table

void clsVexaPutCommands::LoadPutCommandInfo(const QString& text, const QList<VexaPutRecord>& records,
                                            const QString& path) {
  // Plain split: quotes have no meaning in this file, and each comma starts a new column. With
  // fewer than two lines the table loaded before stays in place.
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  if (lines.size() < 2) {
    Write(QStringLiteral("LoadPutCommandInfo - ReadFile Empty: ") + path);
    return;
  }
  // Indexed by line number. The skipped first line and blank lines leave empty slots, which the
  // lookups test for.
  QList<std::optional<PutCommandInfo>> table(lines.size());
  for (int n = 1; n < lines.size(); ++n) {
    const QString& line = lines.at(n);
    if (line.isEmpty()) continue;
    const QStringList c = line.split(QLatin1Char(','));
    PutCommandInfo e;
    e.Description = c.value(0);
    e.PutIndex = qint16(M::SearchPutRecords(records, e.Description));
    auto fail = [&](const QString& why) { Write(QStringLiteral("LoadPutCommandInfo - %1: %2").arg(e.Description, why)); };
    // Converts by e.Type, so the type has to be set before the first call. A missing column or bad
    // text is logged; an empty one is passed over silently where that is allowed.
    auto number = [&](int col, bool emptyAllowed) -> std::optional<double> {
      if (col >= c.size()) {
        fail(QStringLiteral("Column %1 Missing").arg(col + 1));
        return std::nullopt;
      }
      const QString& s = c.at(col);
      if (s.isEmpty() && emptyAllowed) return std::nullopt;
      const M::Converted v = M::ConvertText(s, e.Type);
      if (v.Status != M::ConvertStatus::Ok) {
        fail(QStringLiteral("Column %1 Not A Number Of Its Type: %2").arg(col + 1).arg(s));
        return std::nullopt;
      }
      return v.Value;
    };
    if (e.PutIndex >= 0) {
      e.Type = M::NumberTypeOf(records.at(e.PutIndex).DataType);
      e.Step = number(1, false);
      e.ReservedValue = number(2, true);
      e.Min = number(3, true);
      // An empty or missing column takes the type's limit, for example 0 as the Min of an
      // Unsigned. Bad text leaves the limit unset.
      if (!e.Min && c.value(3).isEmpty()) e.Min = M::TypeLowest(e.Type);
      e.Max = number(4, true);
      if (!e.Max && c.value(4).isEmpty()) e.Max = M::TypeHighest(e.Type);
    }
    if (c.size() > 5)
      e.Units = c.at(5);
    else
      fail(QStringLiteral("Column 6 Missing"));
    // Stored even when the description matched no record or a column failed; such an entry has
    // PutIndex -1 or lacks the failed values.
    table[n] = e;
  }
  m_info = table;
}

void clsVexaPutCommands::PutCommandInfoReadFailed(const QString& error) {
  Write(QStringLiteral("LoadPutCommandInfo - : ") + error);
}

// Returns the line number to pass to InfoAt, the first one on duplicates. Ask with an index of 0
// or above, since entries of unknown descriptions carry -1.
int clsVexaPutCommands::FindPutCommandInfo(int putIndex) const {
  for (int n = 0; n < m_info.size(); ++n)
    if (m_info.at(n) && m_info.at(n)->PutIndex == putIndex) return n;
  return -1;
}

// Accepts the -1 of a failed search and returns null for it. The pointer refers into m_info and
// must not be kept across a reload.
const PutCommandInfo* clsVexaPutCommands::InfoAt(int line) const {
  if (line < 0 || line >= m_info.size() || !m_info.at(line)) return nullptr;
  return &*m_info.at(line);
}

// ---------------------------------------------------------------- last-sent list

namespace {
// Writes the value into the entry's slots: the whole value for a single
// one, else its first words elements (at most eight). Returns why it could
// not, empty when it could; the slots written before a failure stay.
QString FillValues(PutCommandLastSent& e, const Variant& value, qint16 words) {
  // A single value touches slot 0 only; the other slots keep what they held.
  if (words <= 0) {
    e.Values[0] = value;
    return {};
  }
  const std::optional<std::vector<Variant>> items = value.Elements();
  if (!items) return QStringLiteral("Not An Array");
  for (int r = 0; r < words; ++r) {
    if (r >= M::MaxWords) return QStringLiteral("More Than %1 Words").arg(M::MaxWords);
    if (r >= int(items->size())) return QStringLiteral("Value Has %1 Words").arg(items->size());
    e.Values[size_t(r)] = items->at(size_t(r));
  }
  return {};
}
}  // namespace

// Records a sent value under its description, updating the existing entry or adding one. Reserved
// types and empty descriptions are passed over without a log line; a value that does not fit its
// word count is logged and gives Failed.
clsVexaPutCommands::AddResult clsVexaPutCommands::AddPutCommandLastSent(const QString& d, const Variant& value,
                                                                        qint32 type, qint16 words) {
  // Entries are found by their description; none has an empty one.
  if (type == M::DataReserved || d.isEmpty()) return AddResult::NotRecorded;
  auto failed = [&](const QString& why) {
    Write(QStringLiteral("AddPutCommandLastSent - %1, Value: %2, Words: %3 - %4")
              .arg(d, value.Describe(), QString::number(words), why));
    return AddResult::Failed;
  };
  // The put's own words say what is recorded: an entry saved under another
  // unit's table (or given a single value by the Pyrance station) takes
  // the value just sent, so that the file gives it back.
  if (words > 0 && !value.Elements()) return failed(QStringLiteral("Not An Array"));
  const auto at = m_lastSentAt.constFind(d);
  const bool fresh = at == m_lastSentAt.constEnd();
  PutCommandLastSent* e = nullptr;
  if (!fresh) {
    e = &m_lastSent[*at];
  } else {
    // An empty list is one blank entry, which the first command fills in place; later ones are
    // appended. first() and last() rely on that entry being there.
    if (!m_lastSent.first().Description.isEmpty()) m_lastSent.append(PutCommandLastSent{});
    e = &m_lastSent.last();
    e->Description = d;
    e->DataType = type;
    e->Words = words;
    m_lastSentAt.insert(d, m_lastSent.size() - 1);
  }
  // Words of an existing entry changes only after all its slots are filled. With 3 words and an
  // array of 2, slots 0 and 1 are written before the failure.
  const QString why = FillValues(*e, value, words);
  if (!why.isEmpty()) return failed(why);
  // An entry that exists keeps its data type.
  e->Words = words;
  return AddResult::Recorded;
}

// The pointer refers into m_lastSent; do not hold it across an add, load or clear.
const PutCommandLastSent* clsVexaPutCommands::FindLastSent(const QString& d) const {
  const auto at = m_lastSentAt.constFind(d);
  return at == m_lastSentAt.constEnd() ? nullptr : &m_lastSent.at(*at);
}

void clsVexaPutCommands::ClearLastSent() {
  m_lastSent = {PutCommandLastSent{}};
  m_lastSentAt.clear();
}

// Replaces the whole list, so an empty text leaves it empty. Columns are description, data type,
// words, then the values. onAdded runs once per accepted line, including one that replaces an
// earlier line.
void clsVexaPutCommands::LoadPutCommandLastSent(const QString& text,
                                                const std::function<void(const QString&, const Variant&)>& onAdded) {
  ClearLastSent();
  for (const QStringList& c : M::SplitCsvRecords(text)) {
    // Blank lines arrive as a single empty field and are dropped here without a log line.
    if (c.size() < 2) continue;
    bool okD = false, okW = false;
    const int d = c.at(1).trimmed().toInt(&okD);
    const int w = c.value(2).trimmed().toInt(&okW);
    // A bad line costs that line only: stopping would drop every later
    // entry, and the next save would overwrite them.
    if (!okD) {
      Write(QStringLiteral("LoadPutCommandLastSent - Data Type Not A Number: ") + c.at(1));
      continue;
    }
    if (d < 0 || d > 5) {
      Write(QStringLiteral("LoadPutCommandLastSent - Unknown Data Type: ") + QString::number(d));
      Write(QStringLiteral("LoadPutCommandLastSent - "));
      continue;
    }
    if (!okW) {
      Write(QStringLiteral("LoadPutCommandLastSent - Words Not A Number: ") + c.value(2));
      continue;
    }
    // The panel edits at most eight words, and a text is one value.
    if (w < 0 || w > M::MaxWords || (w > 0 && d == M::DataString)) {
      Write(QStringLiteral("LoadPutCommandLastSent - Words Out Of Range: %1, Data Type: %2").arg(w).arg(d));
      continue;
    }
    if (d == M::DataReserved) continue;  // never recorded
    if (c.at(0).isEmpty()) {
      Write(QStringLiteral("LoadPutCommandLastSent - Description Empty"));
      continue;
    }
    // Throws on a short line, which the catch below turns into one log line. With 3 words the
    // values are columns 3 to 5 here, named 4 to 6 in the log.
    auto column = [&](int col) -> QString {
      if (col >= c.size()) throw std::runtime_error(QStringLiteral("Column %1 Missing").arg(col + 1).toStdString());
      return c.at(col);
    };
    try {
      Variant value;
      const VexaNumberType t = M::NumberTypeOf(d);
      auto num = [&](int col) {
        const QString s = column(col);
        const M::Converted v = M::ConvertText(s, t);
        if (v.Status != M::ConvertStatus::Ok)
          throw std::runtime_error(QStringLiteral("Bad Number: %1").arg(s).toStdString());
        return M::ToVariant(v.Value, t);
      };
      auto boolean = [&](int col) {
        const QString s = column(col).trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return Variant(true);
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return Variant(false);
        // Numbers are accepted as well: zero is False, anything else True.
        if (const auto n = M::ParseNumber(s)) return Variant(*n != 0);
        throw std::runtime_error(QStringLiteral("Not A Boolean: %1").arg(s).toStdString());
      };
      if (d == M::DataBoolean && w <= 0) {
        value = boolean(3);
      } else if (d == M::DataBoolean) {
        // A Boolean put of several words is saved a column a word.
        std::vector<Variant> items;
        for (int r = 0; r < w; ++r) items.push_back(boolean(3 + r));
        value = Variant(items);
      } else if (d == M::DataString) {
        value = Variant(column(3));
      } else if (w <= 0) {
        value = num(3);
      } else {
        std::vector<Variant> items;
        for (int r = 0; r < w; ++r) items.push_back(num(3 + r));
        value = Variant(items);
      }
      // The line is whole: it replaces an earlier line of its description
      // (type, words and values), in that line's place.
      PutCommandLastSent entry;
      entry.Description = c.at(0);
      entry.DataType = d;
      entry.Words = qint16(w);
      const QString why = FillValues(entry, value, entry.Words);
      if (!why.isEmpty()) throw std::runtime_error(why.toStdString());
      const auto at = m_lastSentAt.constFind(entry.Description);
      if (at != m_lastSentAt.constEnd()) {
        m_lastSent[*at] = entry;
      } else {
        if (!m_lastSent.first().Description.isEmpty()) m_lastSent.append(PutCommandLastSent{});
        m_lastSent.last() = entry;
        m_lastSentAt.insert(entry.Description, m_lastSent.size() - 1);
      }
      if (onAdded) onAdded(entry.Description, value);
    } catch (const std::exception& e) {
      Write(QStringLiteral("LoadPutCommandLastSent - ") + QString::fromUtf8(e.what()));
      continue;
    }
  }
}

// Writes every slot, not just the first Words ones; the loader reads back only as many value
// columns as Words calls for. Text values pass through Csv, so commas and line breaks in them
// survive the round trip.
QString clsVexaPutCommands::PutCommandLastSentText() const {
  if (m_lastSent.first().Description.isEmpty()) return {};
  QString out;
  for (const PutCommandLastSent& e : m_lastSent) {
    QStringList f{M::Csv(e.Description), QString::number(e.DataType), QString::number(e.Words)};
    for (const Variant& v : e.Values) f.append(M::Csv(M::ValueText(v)));
    out += f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return out;
}
