/*
 * Compares the configuration words of an image file with those in a unit's memory dump and writes
 * the result as a text report. SplitLines feeds ReadConfigBlock for the file side, ParseDump cuts
 * up the unit side, and BuildReport takes both word lists. The remaining helpers check and build
 * the key command and clean a serial number for a file name.
 */
#include "arvelle/modArvelleGenRep.h"

#include <QRegularExpression>

namespace modArvelleGenRep {
namespace {
const QString CrLf = QStringLiteral("\r\n");

// Besides the end-of-file record, the next extended linear address record (type 04) closes the
// block. Its data starts at index 9, and only a digit, a comma or an upper-case A to F there
// counts.
bool EndsBlock(const QString& line) {
  if (line == EndOfFileRecord) return true;
  if (!line.startsWith(QLatin1String(":02000004")) || line.size() < 10) return false;
  const QChar c = line.at(9);
  return c.isDigit() || c == u',' || (c >= u'A' && c <= u'F');
}

QString Address(int a) { return QStringLiteral("0x") + QStringLiteral("%1").arg(a, 2, 16, QChar(u'0')).toUpper(); }
QString At(const QStringList& l, int i) { return i < l.size() ? l.at(i) : QString(); }
}  // namespace

QStringList SplitLines(const QString& text) {
  // CR LF stands first in the pattern so that it counts as one break, not two. The empty piece
  // after a final line end is then dropped.
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

McsBlock ReadConfigBlock(const QStringList& lines) {
  McsBlock b;
  const qsizetype marker = lines.indexOf(BlockMarker);
  if (marker < 0 || marker + 1 >= lines.size()) return b;
  b.Found = true;
  for (qsizetype i = marker + 1; i < lines.size() && b.Words.size() < ConfigWordCount; ++i) {
    if (EndsBlock(lines.at(i))) break;
    // Nine characters precede the data: the colon, two for the count, four for the address and two
    // for the type.
    b.Words << lines.at(i).mid(9, 4);
  }
  return b;
}

QStringList ParseDump(const QString& unitRamData) {
  const QString s = unitRamData.mid(173);
  QStringList rows;
  // A row is 16 words of 4 characters with 15 spaces between them, 79 in all, and rows start 85
  // apart. Joining with one space keeps the step of 5 across rows: word 16 starts at 80.
  for (int r = 0; r < 6; ++r) rows << s.mid(3 + 85 * r, 79);
  const QString t = rows.join(u' ');
  QStringList words;
  for (int i = 0; i < DumpWordCount; ++i) words << t.mid(5 * i, 4);
  return words;
}

Report BuildReport(const QString& serialNumber, const QString& revisions, const QString& dateTime,
                   const QStringList& fileWords, const QStringList& unitWords) {
  Report r;
  QString& t = r.Text;
  t += QStringLiteral("Arvelle Gen Rep") + CrLf;
  t += dateTime + CrLf;
  t += QStringLiteral("Unit Serial Number: ") + serialNumber + CrLf;
  t += revisions + CrLf;
  QString mismatches;
  for (int i = 0; i < ConfigWordCount; ++i) {
    // The texts must match exactly, letter case included. A word missing on one side is a
    // mismatch, but one missing on both sides is not, so fill both lists first.
    if (At(fileWords, i) == At(unitWords, i)) continue;
    mismatches += Address(i + 32) + QStringLiteral(",    ") + At(fileWords, i) + QStringLiteral(",          ") +
                  At(unitWords, i) + CrLf;
  }
  r.Pass = mismatches.isEmpty();
  if (!r.Pass)
    t += CrLf + QStringLiteral("MISMATCHES FOUND:") + CrLf + QStringLiteral("Address, MCS File Data, Unit RAM Data") +
         CrLf + mismatches;
  t += CrLf + QStringLiteral("Gen Rep Result: ") + (r.Pass ? QStringLiteral("Pass!") : QStringLiteral("Fail!")) + CrLf;
  t += CrLf + QStringLiteral("CONFIGURATION:") + CrLf + QStringLiteral("Address, Data") + CrLf;
  for (int i = 0; i < ConfigWordCount; ++i) t += Address(i + 32) + QStringLiteral(",    ") + At(unitWords, i) + CrLf;
  t += CrLf + QStringLiteral("CALIBRATION:") + CrLf + QStringLiteral("Address, Data") + CrLf;
  // Calibration words 32 to 95, at 0x40 to 0x7F, are listed only and do not affect Pass.
  for (int i = ConfigWordCount; i < DumpWordCount; ++i)
    t += Address(i + 32) + QStringLiteral(",    ") + At(unitWords, i) + CrLf;
  return r;
}

bool IsValidServiceKey(const QString& key) {
  // \z is used because $ would also accept a line feed after the three letters.
  static const QRegularExpression letters(QStringLiteral("\\A[A-Za-z]{3}\\z"));
  return letters.match(key).hasMatch();
}

// The key is not checked here; call IsValidServiceKey first.
QString KeyCommand(const QString& key) { return QStringLiteral("K") + key.toUpper(); }

QString FileNamePart(const QString& serialNumber) {
  QString s = serialNumber;
  for (QChar& c : s)
    if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
  return s;
}

}  // namespace modArvelleGenRep
