/*
 * Decodes a unit's fault and warning image into two lists, works out the position that belongs to
 * a status bit, and exports both lists as CSV or aligned text. The image holds a 32-bit byte count
 * for the fault section, the fault records and then the warning records. LoadFaultWarningTables
 * runs one reader through all of it and swaps the new lists in last, so the accessors and
 * ExportText keep seeing the earlier load until then. FindTableIndex looks at neither list; its
 * result fits only a table laid out with 32 records per word.
 */
#include "protocols/clsVexaFltWrnTable.h"

#include <cmath>
#include <exception>

#include "common/modNumeric.h"
#include "protocols/modVexaTables.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

void LoadEntries(QList<clsVexaFltWrnTable::Entry>& table, modVexaTables::ImageReader& reader) {
  for (clsVexaFltWrnTable::Entry& e : table) {
    // All 39 bytes of a record (2 skipped, then 1, 4 and 32) are read before the blank test,
    // because leaving earlier would put the reader out of step for the next record.
    reader.Skip(2);
    const quint8 word = reader.Byte();
    const quint32 mask = reader.Word32();
    const QString text = reader.Text(32);
    // A blank record keeps its position but carries nothing.
    if (text.trimmed().isEmpty()) continue;
    e.Word = word;
    e.BitMask = mask;
    e.Description = text;
  }
}

// The prefix is added after the digits are raised, which keeps its x small: 31 gives 0x0000001F.
QString MaskText(quint32 mask) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(mask, 8, 16, QLatin1Char('0')).toUpper();
}
}  // namespace

const clsVexaFltWrnTable::Entry& clsVexaFltWrnTable::At(const QList<Entry>& table, qint16 pos) {
  static const Entry spare;
  if (pos == table.size()) return spare;
  if (pos < 0 || pos > table.size())
    throw std::out_of_range(QStringLiteral("Fault/warning table position %1 outside 0 to %2")
                                .arg(pos)
                                .arg(table.size())
                                .toStdString());
  return table[pos];
}

bool clsVexaFltWrnTable::LoadFaultWarningTables(const QByteArray& bytTableBytes) {
  // Built aside and swapped in only when the whole image is good.
  QList<Entry> faults;
  QList<Entry> warnings;
  try {
    modVexaTables::ImageReader reader(bytTableBytes);
    const qint64 n = bytTableBytes.size();
    // A count of 2^31 or more is a negative Long on the unit's side.
    const qint64 f = static_cast<qint32>(reader.Word32());
    const qint16 faultCount = modVexaTables::RecordCount(f, RecordSize);
    // A count that claims more than the image holds sizes nothing.
    if (f > n - 4)
      throw std::out_of_range(
          QStringLiteral("Fault Table Size %1 Beyond The Image Of %2 Bytes").arg(f).arg(n).toStdString());
    faults = QList<Entry>(faultCount);
    LoadEntries(faults, reader);
    // The warnings get what the count and the fault section leave: 121 bytes with a fault size of
    // 78 hold two faults and, in the last 39 bytes, one warning. The reader now stands behind the
    // last fault, so the faults must be read first.
    warnings = QList<Entry>(modVexaTables::RecordCount(n - f - 4, RecordSize));
    LoadEntries(warnings, reader);
  } catch (const std::exception& e) {
    m_log.LogError(QStringLiteral("Load Fault Warning Tables - ") + QString::fromStdString(e.what()));
    return false;
  }
  m_fault.swap(faults);
  m_warning.swap(warnings);
  return true;
}

// Mask 0x10 in word 2 gives 2 * 32 + 4 = 68. A mask with several bits raises no error but is
// rounded to one bit number: 3 has the logarithm 1.58 and counts as bit 2.
qint16 clsVexaFltWrnTable::FindTableIndex(quint32 lngBitMask, qint16 intWord) {
  qint64 bit = 0;
  // Masks above bit 31 are negative on the unit's side: no bit number.
  if (lngBitMask > 0x80000000u)
    throw std::out_of_range(QStringLiteral("Bad Bit Mask %1").arg(lngBitMask).toStdString());
  // A zero mask skips the logarithm, which would be minus infinity, and keeps bit at 0, so it
  // yields the same position as mask 1.
  if (lngBitMask == 0x80000000u)
    bit = 31;
  else if (lngBitMask != 0)
    bit = *modNumeric::RoundHalfEven(std::log2(static_cast<double>(lngBitMask)));
  // Worked out in 64 bits so the range test sees the true value: word 1023 with bit 31 gives
  // 32767, the last that fits, and word 1024 throws.
  const qint64 result = static_cast<qint64>(intWord) * 32 + bit;
  if (result > 32767 || result < -32768)
    throw std::out_of_range(QStringLiteral("Fault/warning table index %1 out of range").arg(result).toStdString());
  return static_cast<qint16>(result);
}

QString clsVexaFltWrnTable::ExportText(bool boolCsv) const {
  // Text columns step by the length of "Description" plus two.
  const int step = QStringLiteral("Description").size() + 2;
  // CSV cells are joined as they come, so free text has to pass through CsvField before it gets
  // here. In the text form the later columns aim at 13, 26 and 39.
  auto line = [&](const QStringList& cols) {
    if (boolCsv) return cols.join(QLatin1Char(',')) + kCrLf;
    QString l = cols[0];
    for (int i = 1; i < cols.size(); ++i) {
      modVexaTables::TabTo(l, step * i);
      l += QLatin1Char(';') + cols[i];
    }
    return l + kCrLf;
  };
  auto section = [&](const QList<Entry>& table) {
    QString out = line({QStringLiteral("Index"), QStringLiteral("Word"), QStringLiteral("Bit Mask"),
                        QStringLiteral("Description")});
    // The Index column is the list position, the same number the accessors take. Blank records are
    // listed too, with word 0 and mask 0x00000000, so the numbering has no gaps.
    for (qsizetype i = 0; i < table.size(); ++i) {
      const Entry& e = table[i];
      out += line({QString::number(i), QString::number(e.Word), MaskText(e.BitMask),
                   boolCsv ? modVexaTables::CsvField(e.Description) : e.Description});
    }
    return out;
  };
  return modMain::MakeFileHeader(QStringLiteral("VEXA Fault/Warning Table"), QString()) + QStringLiteral("Fault Table:") +
         kCrLf + section(m_fault) + kCrLf + QStringLiteral("Warning Table:") + kCrLf + section(m_warning);
}

bool clsVexaFltWrnTable::WriteVEXAFaultWarningTableToCSV(const QString& strFileName) {
  QString error;
  if (modMain::SaveBytesAtomically(strFileName, ExportText(true).toLatin1(), &error)) return true;
  m_log.LogError(QStringLiteral("Write VEXA Fault/Warning Table To CSV - ") + error);
  return false;
}

bool clsVexaFltWrnTable::WriteVEXAFaultWarningTableToTXT(const QString& strFileName) {
  QString error;
  if (modMain::SaveBytesAtomically(strFileName, ExportText(false).toLatin1(), &error)) return true;
  m_log.LogError(QStringLiteral("Write VEXA Fault/Warning Table To TXT - ") + error);
  return false;
}

void clsVexaFltWrnTable::SaveVEXAFaultWarningTableAs(modMain::DialogState& cdlFiles, const QObject* owner) {
  // A name left in the caller's dialog state is dropped before the dialog opens, so it is lost
  // even when the user cancels.
  cdlFiles.FileName.clear();
  const modMain::DialogResult r = modMain::ShowSaveDialog(
      cdlFiles, QStringLiteral("Save VEXA Fault/Warning Table As"),
      QStringLiteral("Comma Separated Value (*.csv)|*.csv|Text File (*.txt)|*.txt|All Files (*.*)|*.*"), false, owner);
  if (r != modMain::DialogResult::Chosen) return;
  if (modVexaTables::FileType(cdlFiles.FileName) == QLatin1String("txt"))
    WriteVEXAFaultWarningTableToTXT(cdlFiles.FileName);
  else
    WriteVEXAFaultWarningTableToCSV(cdlFiles.FileName);
}
