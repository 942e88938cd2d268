/*
 * Turns list rows into comma-separated text and back, and keeps no state between calls. Writing
 * collects a row's values as strings and ends in JoinFields, which quotes where needed. Reading
 * starts with SplitRecords, whose records then go one by one to ReadGraphLine or
 * ReadPulseEdgeLine. These fill the caller's struct from left to right and stop at the first field
 * that does not convert, so the struct is complete only when they return true.
 */
#include "vexastation/core/modVexaListFiles.h"

#include "common/clsSettingsReader.h"

namespace modVexaListFiles {

// The text a"b,c is written as "a""b,c". A quote anywhere in the text forces quoting, so a plain
// field never starts with one.
QString Field(const QString& t) {
  if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\r')) &&
      !t.contains(QLatin1Char('\n')))
    return t;
  QString q = t;
  // Doubled before the outer quotes are added, or those would be doubled too.
  q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString JoinFields(const QStringList& fields) {
  QStringList out;
  out.reserve(fields.size());
  for (const QString& f : fields) out.append(Field(f));
  return out.join(QLatin1Char(','));
}

namespace {
// A lone CR or LF is not a line end and stays in the field.
bool AtLineEnd(const QString& s, qsizetype i) {
  return i + 1 < s.size() && s.at(i) == QLatin1Char('\r') && s.at(i + 1) == QLatin1Char('\n');
}

// A quoted field from s[i] (the opening quote): its text and the position
// after the closing quote, which must be followed by ",", CR LF or the end.
bool QuotedField(const QString& s, qsizetype i, QString& text, qsizetype& next) {
  text.clear();
  for (qsizetype k = i + 1; k < s.size(); ++k) {
    const QChar c = s.at(k);
    if (c != QLatin1Char('"')) {
      text += c;
      continue;
    }
    // Two quotes in a row stand for one; the second is skipped here so that it does not close the
    // field.
    if (k + 1 < s.size() && s.at(k + 1) == QLatin1Char('"')) {
      text += c;
      ++k;
      continue;
    }
    next = k + 1;
    return next == s.size() || s.at(next) == QLatin1Char(',') || AtLineEnd(s, next);
  }
  // The text ended without a closing quote.
  return false;
}
}  // namespace

// For example, a,"b,c" and CR LF give the record a | b,c and then a record of one empty field.
QList<QStringList> SplitRecords(const QString& s) {
  QList<QStringList> records;
  QStringList fields;
  qsizetype i = 0;
  for (;;) {
    QString text;
    qsizetype next = 0;
    if (i < s.size() && s.at(i) == QLatin1Char('"') && QuotedField(s, i, text, next)) {
      i = next;
    } else {
      // QuotedField leaves i alone when it fails but may have filled text. The field is then read
      // again as it stands: "a"b,c gives "a"b and c.
      text.clear();
      while (i < s.size() && s.at(i) != QLatin1Char(',') && !AtLineEnd(s, i)) text += s.at(i++);
    }
    fields.append(text);
    if (i >= s.size()) {
      records.append(fields);
      return records;
    }
    if (s.at(i) == QLatin1Char(',')) {
      // After a trailing comma the loop runs once more and adds the empty last field.
      ++i;
      continue;
    }
    // CR LF: the record ends.
    i += 2;
    records.append(fields);
    fields.clear();
  }
}

QString FlagText(bool b) { return clsSettingsReader::BooleanText(b); }

// The settings' rule for a stored Boolean, so a list file and a setting
// read "1", "-1" and "true" alike.
std::optional<bool> ReadFlag(const QString& f) { return clsSettingsReader::ToBoolean(f); }

std::optional<qint16> ReadNumber(const QString& f) {
  bool ok = false;
  // Read as an int first so that 40000 is refused by the range test instead of wrapping to -25536.
  const int n = f.trimmed().toInt(&ok, 10);
  if (!ok || n < -32768 || n > 32767) return std::nullopt;
  return qint16(n);
}

QString WriteGraphLine(const GraphLine& l) {
  QStringList f{l.Caption, QString::number(l.Word), FlagText(l.StripActive), QString::number(l.StripAxis),
                FlagText(l.Logged)};
  for (int s = 0; s < Series; ++s) {
    f.append(FlagText(l.SeriesActive.at(s)));
    f.append(QString::number(l.X.at(s)));
    f.append(QString::number(l.Y.at(s)));
  }
  return JoinFields(f);
}

namespace {
// The number n counts from 1, as in the messages; the caller must have checked that the field
// exists.
bool Flag(const QStringList& f, int n, bool& out, QString& error) {
  const std::optional<bool> b = ReadFlag(f.at(n - 1));
  if (!b) {
    error = QStringLiteral("Field %1 Is Not A Flag: ").arg(n) + f.at(n - 1);
    return false;
  }
  out = *b;
  return true;
}
// A number of -1 or 0 to 4.
bool Slot(const QStringList& f, int n, qint16& out, QString& error) {
  const std::optional<qint16> v = ReadNumber(f.at(n - 1));
  if (!v || *v < -1 || *v >= Series) {
    error = QStringLiteral("Field %1 Is Not -1 Or 0 To 4: ").arg(n) + f.at(n - 1);
    return false;
  }
  out = *v;
  return true;
}
}  // namespace

bool ReadGraphLine(const QStringList& f, GraphLine& l, QString& error) {
  // Extra fields are ignored. The one-field record after a final CR LF is refused here.
  if (f.size() < GraphFieldCount) {
    error = QStringLiteral("Too Few Fields: ") + QString::number(f.size());
    return false;
  }
  l.Caption = f.at(0);
  const std::optional<qint16> word = ReadNumber(f.at(1));
  if (!word) {
    error = QStringLiteral("Field 2 Is Not A Number: ") + f.at(1);
    return false;
  }
  l.Word = *word;
  if (!Flag(f, 3, l.StripActive, error) || !Slot(f, 4, l.StripAxis, error) || !Flag(f, 5, l.Logged, error))
    return false;
  for (int s = 0; s < Series; ++s) {
    // Series s takes fields 6+3s to 8+3s, so series 4 ends at field 20, in the order
    // WriteGraphLine uses.
    if (!Flag(f, 6 + 3 * s, l.SeriesActive[s], error) || !Slot(f, 7 + 3 * s, l.X[s], error) ||
        !Slot(f, 8 + 3 * s, l.Y[s], error))
      return false;
  }
  return true;
}

QString WritePulseEdgeLine(const PulseEdgeLine& l) { return JoinFields({l.Item, FlagText(l.Active)}); }

bool ReadPulseEdgeLine(const QStringList& f, PulseEdgeLine& l, QString& error) {
  if (f.size() < 2) {
    error = QStringLiteral("Too Few Fields: ") + QString::number(f.size());
    return false;
  }
  l.Item = f.at(0);
  return Flag(f, 2, l.Active, error);
}

}  // namespace modVexaListFiles
