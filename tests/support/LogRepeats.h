#pragma once
// The debug log writes a line that repeats the one before it once, one that
// comes back in turn with a few others up to three times, and then a count,
// "<line> ... (Repeated n Times)". For tests that count copies: each count
// becomes its n copies of the line.
#include <QRegularExpression>
#include <QStringList>

inline QStringList ExpandLogRepeats(const QStringList& lines) {
  static const QRegularExpression counted(QStringLiteral("^(.*) \\.\\.\\. \\(Repeated (\\d+) Times\\)$"));
  QStringList out;
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = counted.match(line);
    if (!m.hasMatch()) {
      out << line;
      continue;
    }
    for (int i = m.captured(2).toInt(); i > 0; --i) out << m.captured(1);
  }
  return out;
}
