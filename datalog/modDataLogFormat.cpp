/*
 * Turns single values and relative times into text, and joins finished field texts into one record
 * line, comma-separated or padded to columns, without a line end.
 */
#include "datalog/modDataLogFormat.h"

#include <cmath>

namespace modDataLogFormat {

QString GeneralSingle(float sngValue) {
  // Qt's own formatting: the C library's would follow LC_NUMERIC.
  return QString::number(double(sngValue), 'G', 7);
}

QString ValueText(const LogValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? QStringLiteral("True") : QStringLiteral("False");
  if (const float* f = std::get_if<float>(&value)) return GeneralSingle(*f);
  if (const QString* s = std::get_if<QString>(&value)) return *s;
  return QString();
}

QString RelativeTimeText(qint64 ticks) {
  // Rounds the fourth decimal half away from zero, as a fixed "0.000" does.
  const qint64 a = ticks < 0 ? -ticks : ticks;
  // With ticks = -12345, a is 12345 and (12345 + 5) / 10 gives 1235 ms, written as "-1.235".
  const qint64 ms = (a + 5) / 10;
  QString s = QString::number(ms / 1000) + QLatin1Char('.') +
              QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
  // The sign follows the rounded value: -4 ticks round to 0 ms and give "0.000", without a minus.
  if (ticks < 0 && ms != 0) s.prepend(QLatin1Char('-'));
  return s;
}

QString CsvLine(const QStringList& fields) {
  QString line;
  for (int k = 0; k < fields.size(); ++k) {
    if (k > 0) line += QLatin1Char(',');
    line += CsvField(fields[k]);
  }
  return line;
}

int TextColumnWidth(const QStringList& descriptions) {
  int w = 25;
  // A length of 23 keeps the width at 25; a length of 24 meets 24 + 1 >= 25 and gives 26.
  for (const QString& d : descriptions)
    if (d.size() + 1 >= w) w = int(d.size()) + 2;
  return w;
}

QString TextLine(const QStringList& fields, int intWidth, const QString& strSeparator) {
  QString line;
  for (int k = 1; k <= fields.size(); ++k) {
    QString f = fields[k - 1];
    f.replace(QLatin1Char('\r'), QLatin1Char(' '));
    f.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line += f;
    // The target counts from the start of the line, not of the field, so later columns line up
    // again once an overlong field has been absorbed.
    const qsizetype end = qsizetype(k) * intWidth - 1;
    if (line.size() < end) line += QString(end - line.size(), QLatin1Char(' '));
    if (k < fields.size()) line += strSeparator;
  }
  return line;
}

}  // namespace modDataLogFormat
