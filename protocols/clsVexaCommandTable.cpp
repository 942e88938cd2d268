/*
 * Decodes a unit's table image into a get list and a put list, finds commands in them by
 * description and writes both out as CSV or aligned text. The image is a 32-bit byte count for the
 * get section, the get records, then the put records. LoadGetPutTables has LoadTable decode each
 * section into local lists that replace the members last, so searches and exports work on the
 * latest good load. ExportText joins one section per table; the two Write methods save the result,
 * and SaveVexaTableAs picks between them by the chosen name.
 */
#include "protocols/clsVexaCommandTable.h"

#include <exception>

#include "protocols/modVexaTables.h"

namespace {
const QString kLogPrefix = QStringLiteral("clsVexaCommandTable: ");
const QString kCrLf = QStringLiteral("\r\n");

// Compares whole descriptions, case included, from position 0 up, so of two usable entries with
// the same text the lower position wins. Unusable entries are passed over without shifting those
// behind them. The caller must check for the -1 of a failed search, since At throws on it.
qint16 Search(const QList<clsVexaCommandTable::Entry>& table, const QString& text) {
  for (qsizetype i = 0; i < table.size(); ++i)
    if (table[i].Usable() && table[i].Description == text) return static_cast<qint16>(i);
  return -1;
}
}  // namespace

// An entry returned from the table must not be held across a successful LoadGetPutTables, which
// swaps the old list out and destroys it.
const clsVexaCommandTable::Entry& clsVexaCommandTable::At(const QList<Entry>& table, qint16 pos) {
  static const Entry spare;
  // Tested before the bounds, so an empty table still answers position 0 with the blank entry.
  // With 10 entries, 10 gives the blank one, while 11 or -1 throws.
  if (pos == table.size()) return spare;
  if (pos < 0 || pos > table.size())
    throw std::out_of_range(
        QStringLiteral("Command table position %1 outside 0 to %2").arg(pos).arg(table.size()).toStdString());
  return table[pos];
}

void clsVexaCommandTable::LoadTable(QList<Entry>& table, modVexaTables::ImageReader& reader,
                                    const QString& tableName, QStringList& unknown) {
  // The table comes in already sized, and its size alone decides how many records are read. Each
  // pass must use up exactly RecordSize bytes: 2 for the index, 5 single bytes, 3 skipped and 32
  // of text make 42.
  for (qsizetype i = 0; i < table.size(); ++i) {
    Entry& e = table[i];
    const quint16 index = reader.Word16();
    // Entry keeps the index as a signed 16-bit value, so 40000 would become -25536 in the cast;
    // the throw rejects the whole image instead.
    if (index > 32767)
      throw std::out_of_range(QStringLiteral("Command Index %1 Out Of Range").arg(index).toStdString());
    e.Index = static_cast<qint16>(index);
    e.DataType = reader.Byte();
    e.Width = reader.Byte();
    // Width codes 0 to 4 are themselves the byte count, while code 5 takes it from this value: 3
    // words give 12 bytes.
    const quint8 words = reader.Byte();
    // An unknown width has no byte count here: the record is read whole so
    // the records behind it stay in step, and the entry is never used.
    if (e.Width >= 0 && e.Width <= 4)
      e.Bytes = static_cast<qint16>(e.Width);
    else if (e.Width == 5)
      e.Bytes = static_cast<qint16>(words * 4);
    e.NumOfWords = words;
    e.Priority = reader.Byte();
    e.EndUser = reader.Byte() != 0;
    reader.Skip(3);
    e.Description = reader.Text(32);
    if (!e.Usable())
      unknown << QStringLiteral("%1 (%2 %3: %4)").arg(e.Width).arg(tableName).arg(i).arg(e.Description);
  }
}

bool clsVexaCommandTable::LoadGetPutTables(const QByteArray& bytTableBytes) {
  // Both tables are built aside and replace the loaded ones only when the
  // whole image is good, so a failed load never leaves two images mixed.
  QList<Entry> gets;
  QList<Entry> puts;
  try {
    modVexaTables::ImageReader reader(bytTableBytes);
    const qint64 n = bytTableBytes.size();
    // A count of 2^31 or more is a negative Long on the unit's side. An
    // image too short for the count has no room for a put section either;
    // that is known before the count sizes anything.
    const qint64 g = n < 4 ? 0 : static_cast<qint32>(reader.Word32());
    const qint16 getCount = modVexaTables::RecordCount(g, RecordSize);
    // What the 4-byte count and the get section leave over: 130 bytes with a get size of 84 leave
    // 42, one put record. An image of 3 bytes gives -1 and is refused.
    const qint64 putBytes = n - g - 4;
    if (putBytes < 0)
      throw std::out_of_range(
          QStringLiteral("Get Table Size %1 Beyond The Image Of %2 Bytes").arg(g).arg(n).toStdString());
    gets = QList<Entry>(getCount);
    QStringList unknown;
    LoadTable(gets, reader, QStringLiteral("Get"), unknown);
    puts = QList<Entry>(modVexaTables::RecordCount(putBytes, RecordSize));
    // The put records start where the image's count says the get section
    // ends.
    modVexaTables::ImageReader putReader(bytTableBytes);
    // With a get size of 84 the skip lands on byte 88. The test of putBytes above keeps 4 + g from
    // passing the end of the image.
    putReader.Skip(static_cast<int>(4 + g));
    LoadTable(puts, putReader, QStringLiteral("Put"), unknown);
    if (!unknown.isEmpty())
      m_log.LogError(kLogPrefix + QStringLiteral("LoadGetPutTables - Unknown Get Table Width, Not Usable: ") +
                     unknown.join(QStringLiteral(", ")));
  } catch (const std::exception& e) {
    m_log.LogError(kLogPrefix + QStringLiteral("LoadGetPutTables - ") + QString::fromStdString(e.what()));
    return false;
  }
  // No step after this can fail, so both tables change together.
  m_get.swap(gets);
  m_put.swap(puts);
  return true;
}

qint16 clsVexaCommandTable::SearchGetTableForIndex(const QString& strCommandDescription) const {
  return Search(m_get, strCommandDescription);
}

qint16 clsVexaCommandTable::SearchPutTableForIndex(const QString& strCommandDescription) const {
  return Search(m_put, strCommandDescription);
}

QString clsVexaCommandTable::TypeName(qint32 lngDataType) {
  static const char* const names[] = {"Reserved", "Boolean", "Unsigned Integer", "Signed Integer", "Float",
                                      "String"};
  if (lngDataType < 0 || lngDataType > 5) return QStringLiteral("Error");
  return QString::fromLatin1(names[lngDataType]);
}

// The names count bits while Entry::Bytes counts bytes: code 3 reads 24 here and 3 there.
QString clsVexaCommandTable::WidthName(qint32 lngWidth) {
  static const char* const names[] = {"0", "8", "16", "24", "32", "Multi"};
  if (lngWidth < 0 || lngWidth > 5) return QStringLiteral("Error");
  return QString::fromLatin1(names[lngWidth]);
}

QString clsVexaCommandTable::WriteCsvSection(const QList<Entry>& table, bool boolPrintEndUserTable) const {
  // Only its place ties a value to its column, so this heading and the order in which f is filled
  // below have to change together.
  QString out = boolPrintEndUserTable ? QStringLiteral("Index,Type,Width,Words,Description")
                                      : QStringLiteral("Index,Type,Width,Words,Priority,End User,Description");
  out += kCrLf;
  for (const Entry& e : table) {
    if (boolPrintEndUserTable && !e.EndUser) continue;
    // Index is the record's own field, not the position, and skipped rows leave no mark, so a
    // position cannot be read off this export. Unusable entries are listed too, with Error as
    // their width.
    QStringList f{QString::number(e.Index), TypeName(e.DataType), WidthName(e.Width), QString::number(e.NumOfWords)};
    if (!boolPrintEndUserTable) {
      f << QString::number(e.Priority) << (e.EndUser ? QStringLiteral("True") : QStringLiteral("False"));
    }
    // Only the description is free text from the unit; the other fields are numbers and fixed
    // names that need no quoting.
    f << modVexaTables::CsvField(e.Description);
    out += f.join(QLatin1Char(',')) + kCrLf;
  }
  return out;
}

QString clsVexaCommandTable::WriteTxtSection(const QList<Entry>& table, bool boolPrintEndUserTable) const {
  // Columns step by the longest type name plus two.
  const int step = QStringLiteral("Unsigned Integer").size() + 2;
  // Heading and rows both go through here and so share their column stops: with a step of 18, the
  // third column is aimed at 36. The list must hold at least one element, because the first is
  // taken unchecked.
  auto line = [&](const QStringList& cols) {
    QString l = cols[0];
    for (int i = 1; i < cols.size(); ++i) {
      modVexaTables::TabTo(l, step * i);
      l += QLatin1Char(';') + cols[i];
    }
    return l + kCrLf;
  };
  QStringList head{QStringLiteral("Index"), QStringLiteral("Type"), QStringLiteral("Width"), QStringLiteral("Words")};
  if (!boolPrintEndUserTable) head << QStringLiteral("Priority") << QStringLiteral("End User");
  head << QStringLiteral("Description");
  QString out = line(head);
  for (const Entry& e : table) {
    if (boolPrintEndUserTable && !e.EndUser) continue;
    QStringList f{QString::number(e.Index), TypeName(e.DataType), WidthName(e.Width), QString::number(e.NumOfWords)};
    if (!boolPrintEndUserTable)
      f << QString::number(e.Priority) << (e.EndUser ? QStringLiteral("True") : QStringLiteral("False"));
    f << e.Description;
    out += line(f);
  }
  return out;
}

QString clsVexaCommandTable::ExportText(bool boolCsv, bool boolPrintEndUserTable) const {
  auto section = [&](const QList<Entry>& t) {
    return boolCsv ? WriteCsvSection(t, boolPrintEndUserTable) : WriteTxtSection(t, boolPrintEndUserTable);
  };
  // Each section already ends its last line, so the extra kCrLf between them makes the blank line
  // before the put table.
  return modMain::MakeFileHeader(QStringLiteral("VEXA Get/Put Table"), QString()) + QStringLiteral("Get Table:") + kCrLf +
         section(m_get) + kCrLf + QStringLiteral("Put Table:") + kCrLf + section(m_put);
}

bool clsVexaCommandTable::WriteVexaTableToCsv(const QString& strFileName, bool boolPrintEndUserTable) {
  QString error;
  if (modMain::SaveBytesAtomically(strFileName, ExportText(true, boolPrintEndUserTable).toLatin1(), &error)) return true;
  m_log.LogError(kLogPrefix + QStringLiteral("WriteVexaTableToCSV - ") + error);
  return false;
}

bool clsVexaCommandTable::WriteVexaTableToTxt(const QString& strFileName, bool boolPrintEndUserTable) {
  QString error;
  if (modMain::SaveBytesAtomically(strFileName, ExportText(false, boolPrintEndUserTable).toLatin1(), &error)) return true;
  m_log.LogError(kLogPrefix + QStringLiteral("WriteVexaTableToTxt - ") + error);
  return false;
}

void clsVexaCommandTable::SaveVexaTableAs(modMain::DialogState& cdlFiles, bool boolPrintEndUserTable,
                                          const QObject* owner) {
  try {
    const modMain::DialogResult r = modMain::ShowSaveDialog(
        cdlFiles,
        boolPrintEndUserTable ? QStringLiteral("Save VEXA Table As") : QStringLiteral("Save Entire VEXA Table As"),
        QStringLiteral("Comma Separated Value (*.csv)|*.csv|Text File (*.txt)|*.txt|All Files (*.*)|*.*"), false,
        owner);
    if (r != modMain::DialogResult::Chosen) return;
    // The name decides the format, not the filter picked in the dialog. The result of the write is
    // dropped, so a failed save shows only in the log.
    if (modVexaTables::FileType(cdlFiles.FileName) == QLatin1String("txt"))
      WriteVexaTableToTxt(cdlFiles.FileName, boolPrintEndUserTable);
    else
      WriteVexaTableToCsv(cdlFiles.FileName, boolPrintEndUserTable);
  } catch (const std::exception& e) {
    m_log.LogError(kLogPrefix + QStringLiteral("SaveVexaTableAs - ") + QString::fromStdString(e.what()));
  }
}
