/*
 * Converts between Variant values and the bytes a VEXA unit exchanges, guided by the type and
 * width in the command table, and picks active faults and warnings out of vector words. Puts are
 * converted and handed to the host in one call; gets only hand over the request, and the reply
 * bytes are converted by a separate call. Get lists stay sorted by command index, and that order
 * both programs the unit and cuts up its reply, so list and table must not change between the two.
 * The file's local helpers report bad data by throwing; the conversion methods catch that, log it
 * and return Null or false.
 */
#include "protocols/clsVexaParser.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/modVexa.h"

namespace {

const QString kSetupGetList = QStringLiteral("Setup Get List");

// Compared with the DataType number stored in a table entry, so the values are fixed by the tables
// and must not be renumbered.
enum DataType { Reserved = 0, Boolean = 1, UnsignedInteger = 2, SignedInteger = 3, Float = 4, String = 5 };
// Codes, not byte counts, although 1 to 4 happen to equal the bytes taken. Multi means NumOfWords
// words of 32 bits: with NumOfWords 3 the data is 12 bytes long, not 5.
enum WidthCode { NoData = 0, Bits8 = 1, Bits16 = 2, Bits24 = 3, Bits32 = 4, Multi = 5 };

// The two flag bytes are bitwise complements. A reply byte that is neither of them, 0 included,
// counts as an error and not as false.
constexpr quint8 kTrue = 0xA5;
constexpr quint8 kFalse = 0x5A;
// Longest text a String put accepts: 32 characters pass, 33 are refused. The entry's own byte
// count plays no part in that test.
constexpr int kTextField = 32;

// Call this only below a try block of the conversion or list methods, which turn the exception
// into a log line. The text travels as UTF-8 and What() turns it back, so quoted user text
// survives the trip.
[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

QString What(const std::exception& e) { return QString::fromStdString(e.what()); }

// Checks a lower bound only: surplus bytes are accepted and ignored. A need of 0 bytes is met by
// an empty reply.
void NeedBytes(const QByteArray& bytes, qsizetype n) {
  if (bytes.size() < n)
    Fail(QStringLiteral("Reply Too Short: Expected %1 Bytes, Received %2").arg(n).arg(bytes.size()));
}

// A whole number for a put, rounded halves to even, in [lo, hi].
qint64 Whole(const Variant& v, qint64 lo, qint64 hi) {
  // Testing for a number first keeps the two messages apart: once this has passed, an empty result
  // from ToWhole is reported as a range problem and not as a wrong type.
  if (!v.ToNumber()) Fail(QStringLiteral("Type Mismatch: ") + v.Describe());
  const std::optional<qint64> n = v.ToWhole(lo, hi);
  if (!n) Fail(QStringLiteral("Overflow: ") + v.Describe());
  return *n;
}

// Uses the same two steps as Whole: first whether the value is a number at all, then whether it
// can be had as a float.
float Single(const Variant& v) {
  if (!v.ToNumber()) Fail(QStringLiteral("Type Mismatch: ") + v.Describe());
  const std::optional<float> f = v.ToSingle();
  if (!f) Fail(QStringLiteral("Overflow: ") + v.Describe());
  return *f;
}

// Only too many elements are refused. With fewer, the caller's zero-filled buffer keeps its zeros:
// 2 elements for 4 words fill bytes 0 to 7 and leave 8 to 15 at zero.
std::vector<Variant> Elements(const Variant& v, int words) {
  const std::optional<std::vector<Variant>> e = v.Elements();
  if (!e) Fail(QStringLiteral("Type Mismatch: An Array Is Needed, Not ") + v.Describe());
  if (qsizetype(e->size()) > words)
    Fail(QStringLiteral("Subscript Out Of Range: %1 Elements For %2 Words").arg(e->size()).arg(words));
  return *e;
}

// Overwrites in place and does not grow the buffer, so out must already reach at + bytes.size().
void Place(QByteArray& out, qsizetype at, const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size(); ++i) out[at + i] = bytes[i];
}

}  // namespace

clsVexaParser::clsVexaParser() = default;
clsVexaParser::~clsVexaParser() = default;

// Creates an empty-handed default table on first use, so callers here can dereference the result.
// The const methods read m_commandTable directly and must allow for null.
std::shared_ptr<clsVexaCommandTable> clsVexaParser::CommandTableObj() {
  if (!m_commandTable) m_commandTable = std::make_shared<clsVexaCommandTable>();
  return m_commandTable;
}

// The get lists are left as they are. Their items are bare indexes, so from now on they refer to
// positions in the new table. After a null argument the next CommandTableObj() call creates a
// default table.
void clsVexaParser::setCommandTableObj(std::shared_ptr<clsVexaCommandTable> objNewCommandTable) {
  m_commandTable = std::move(objNewCommandTable);
}

std::shared_ptr<clsVexaFltWrnTable> clsVexaParser::FaultWarningTableObj() {
  if (!m_faultTable) m_faultTable = std::make_shared<clsVexaFltWrnTable>();
  return m_faultTable;
}

void clsVexaParser::setFaultWarningTableObj(std::shared_ptr<clsVexaFltWrnTable> objNewFaultWarningTable) {
  m_faultTable = std::move(objNewFaultWarningTable);
}

// ---- faults and warnings ----

QList<qint16> clsVexaParser::ActiveEntryIndexes(bool boolFaults, const QList<qint32>& words) {
  clsVexaFltWrnTable& t = *FaultWarningTableObj();
  const qint16 size = boolFaults ? t.FaultTableSize() : t.WarningTableSize();
  QList<qint16> out;
  // The result is ordered by vector word first and by table position within a word. Each entry
  // belongs to one word, so it appears at most once, and entries whose word lies past the end of
  // the given list are not reported.
  for (qsizetype w = 0; w < words.size(); ++w) {
    // Unsigned, so that bit 31 is tested like the others: a word of -2147483648 is 0x80000000.
    const quint32 word = static_cast<quint32>(words[w]);
    for (qint16 k = 0; k < size; ++k) {
      const qint16 entryWord = boolFaults ? t.FaultWord(k) : t.WarningWord(k);
      // A mask of several bits counts as active as soon as one of them is set in the word.
      const quint32 mask = boolFaults ? t.FaultBitMask(k) : t.WarningBitMask(k);
      if (entryWord == w && (word & mask) != 0) out.append(k);
    }
  }
  return out;
}

// An empty result has two meanings: nothing is active, or an error occurred and was logged under
// the member name passed in.
QStringList clsVexaParser::ActiveEntryDescriptions(bool boolFaults, const QList<qint32>& words,
                                                   const QString& member) {
  try {
    clsVexaFltWrnTable& t = *FaultWarningTableObj();
    QStringList out;
    for (qint16 k : ActiveEntryIndexes(boolFaults, words))
      out.append(boolFaults ? t.FaultDescription(k) : t.WarningDescription(k));
    return out;
  } catch (const std::exception& e) {
    Log(member + QStringLiteral(" - ") + What(e));
    return {};
  }
}

QStringList clsVexaParser::ActiveFaults(const QList<qint32>& lngFaultVectorWords) {
  return ActiveEntryDescriptions(true, lngFaultVectorWords, QStringLiteral("ActiveFaults"));
}

QStringList clsVexaParser::ActiveWarnings(const QList<qint32>& lngWarningVectorWords) {
  return ActiveEntryDescriptions(false, lngWarningVectorWords, QStringLiteral("ActiveWarnings"));
}

QList<qint16> clsVexaParser::ActiveFaultIndexes(const QList<qint32>& lngFaultVectorWords) {
  try {
    return ActiveEntryIndexes(true, lngFaultVectorWords);
  } catch (const std::exception& e) {
    Log(QStringLiteral("ActiveFaultIndexes - ") + What(e));
    return {};
  }
}

QList<qint16> clsVexaParser::ActiveWarningIndexes(const QList<qint32>& lngWarningVectorWords) {
  try {
    return ActiveEntryIndexes(false, lngWarningVectorWords);
  } catch (const std::exception& e) {
    Log(QStringLiteral("ActiveWarningIndexes - ") + What(e));
    return {};
  }
}

// The caller must pass the vector word this entry belongs to; the entry's word number is not
// compared. Unlike the list methods above, nothing is caught here.
bool clsVexaParser::FaultStatus(qint16 intIndex, qint32 lngFaultVectorWordValue) {
  return (static_cast<quint32>(lngFaultVectorWordValue) & FaultWarningTableObj()->FaultBitMask(intIndex)) != 0;
}

bool clsVexaParser::WarningStatus(qint16 intIndex, qint32 lngWarningVectorWordValue) {
  return (static_cast<quint32>(lngWarningVectorWordValue) & FaultWarningTableObj()->WarningBitMask(intIndex)) != 0;
}

// ---- single gets and puts ----

qint16 clsVexaParser::GetSingle(clsVexaHost& objVexaHost, const QString& strCommandDescription) {
  const qint16 p = CommandTableObj()->SearchGetTableForIndex(strCommandDescription);
  if (p < 0) {
    Log(QStringLiteral("GetSingle - String Not Found In Command Table: ") + strCommandDescription);
    return -1;
  }
  // Past the lookup, the host's result code goes back to the caller unchanged.
  return objVexaHost.GetSingle(p, CommandTableObj()->GetTableEntryBytes(p));
}

qint16 clsVexaParser::GetSingleByIndex(clsVexaHost& objVexaHost, qint16 intCommandIndex) {
  clsVexaCommandTable& t = *CommandTableObj();
  // The order of the tests matters: the range must be proved before GetEntry is asked about the
  // position. Usable() then rejects positions that are in range but cannot serve as a command.
  if (intCommandIndex < 0 || intCommandIndex >= t.GetTableSize() || !t.GetEntry(intCommandIndex).Usable()) {
    Log(QStringLiteral("GetSingleByIndex - No Table Information For Index: ") + QString::number(intCommandIndex));
    return -1;
  }
  return objVexaHost.GetSingle(intCommandIndex, t.GetTableEntryBytes(intCommandIndex));
}

// Searches the put table, whose positions are separate from those of the get table; an index from
// one must not be used with the other. Returns -1 for an unknown description and -2 for a value
// that cannot be converted, otherwise the host's code.
qint16 clsVexaParser::PutSingle(clsVexaHost& objVexaHost, const QString& strCommandDescription,
                                const Variant& vntTxData) {
  const qint16 p = CommandTableObj()->SearchPutTableForIndex(strCommandDescription);
  if (p < 0) {
    Log(QStringLiteral("PutSingle - String Not Found In Command Table: ") + strCommandDescription);
    return -1;
  }
  QByteArray data;
  if (!PutSingleDataToBytes(p, vntTxData, data)) {
    Log(QStringLiteral("PutSingle - PutSingleDataToBytes Error: ") + strCommandDescription);
    return -2;
  }
  return objVexaHost.PutSingle(p, data);
}

// A bad index and an unconvertible value both return -1 here, where PutSingle gives -2 for the
// latter. The line logged by PutSingleDataToBytes tells them apart.
qint16 clsVexaParser::PutSingleByIndex(clsVexaHost& objVexaHost, qint16 intCommandIndex, const Variant& vntTxData) {
  QByteArray data;
  if (!PutSingleDataToBytes(intCommandIndex, vntTxData, data)) {
    Log(QStringLiteral("PutSingleByIndex - PutSingleDataToBytes Error: ") + QString::number(intCommandIndex));
    return -1;
  }
  return objVexaHost.PutSingle(intCommandIndex, data);
}

// ---- conversions ----

Variant clsVexaParser::ParseBytesToLong(qint16 intCommandIndex, const QByteArray& bytes, bool boolSigned) {
  // Relies on GetSingleBytesToData having checked the index, and on its catch block for the
  // exceptions NeedBytes throws.
  const clsVexaCommandTable::Entry& e = CommandTableObj()->GetEntry(intCommandIndex);
  switch (e.Width) {
    case NoData:
      Log(QStringLiteral("ParseBytesToLong - Bad Integer Width: ") + QString::number(e.Width));
      return Variant::MakeNull();
    case Bits8:
      NeedBytes(bytes, 1);
      // The cast to quint8 comes first because plain char may be signed: 0xFF has to become 255,
      // not -1.
      return qint32(quint8(bytes[0]));
    case Bits16:
      NeedBytes(bytes, 2);
      return modVexa::Bytes16ToLong(bytes, boolSigned);
    case Bits24:
      NeedBytes(bytes, 3);
      return modVexa::Bytes24ToLong(bytes, boolSigned);
    case Bits32:
      // Read as signed for both types; SignedLongToUnsigned recovers the
      // unsigned number where a caller needs it.
      NeedBytes(bytes, 4);
      return modVexa::BytesToLong(bytes);
    case Multi: {
      // Word k sits at byte 4 * k. With NumOfWords 3 the reply needs 12 bytes, and the last word
      // is read from bytes 8 to 11.
      NeedBytes(bytes, qsizetype(e.NumOfWords) * 4);
      QList<qint32> words;
      for (int k = 0; k < e.NumOfWords; ++k) words.append(modVexa::BytesToLong(bytes.mid(4 * k, 4)));
      return words;
    }
    default:
      Log(QStringLiteral("ParseBytesToLong - Unknown Integer Width: ") + QString::number(e.Width));
      return Variant::MakeNull();
  }
}

// Standard exceptions do not leave this method: they are logged and become Null.
// GetListBytesToData depends on that, since one bad item then leaves its neighbours unharmed.
Variant clsVexaParser::GetSingleBytesToData(qint16 intCommandIndex, const QByteArray& bytRxData) {
  try {
    clsVexaCommandTable& t = *CommandTableObj();
    // Thrown and not logged on the spot, so that it leaves through the catch block below like a
    // short reply does.
    if (intCommandIndex < 0 || intCommandIndex >= t.GetTableSize())
      throw std::out_of_range(QStringLiteral("Subscript Out Of Range: Get Table Position %1 Of %2")
                                  .arg(intCommandIndex)
                                  .arg(t.GetTableSize())
                                  .toStdString());
    const clsVexaCommandTable::Entry& e = t.GetEntry(intCommandIndex);
    switch (e.DataType) {
      case Reserved:
        // A reserved entry yields a default Variant without a log line, while the failures below
        // yield an explicit Null.
        return Variant();
      case Boolean: {
        if (e.Width != Bits8) {
          Log(QStringLiteral("GetSingleBytesToData - Bad Boolean Width: ") + QString::number(e.Width));
          return Variant::MakeNull();
        }
        NeedBytes(bytRxData, 1);
        const quint8 b = quint8(bytRxData[0]);
        if (b == kTrue) return true;
        if (b == kFalse) return false;
        Log(QStringLiteral("GetSingleBytesToData - Unknown Boolean Byte: ") + QString::number(b));
        return Variant::MakeNull();
      }
      case UnsignedInteger:
        return ParseBytesToLong(intCommandIndex, bytRxData, false);
      case SignedInteger:
        return ParseBytesToLong(intCommandIndex, bytRxData, true);
      case Float:
        if (e.Width == Bits32) {
          NeedBytes(bytRxData, 4);
          return modVexa::BytesToSingle(bytRxData);
        }
        if (e.Width == Multi) {
          NeedBytes(bytRxData, qsizetype(e.NumOfWords) * 4);
          QList<float> words;
          for (int k = 0; k < e.NumOfWords; ++k) words.append(modVexa::BytesToSingle(bytRxData.mid(4 * k, 4)));
          return words;
        }
        Log(QStringLiteral("GetSingleBytesToData - Bad Float Width: ") + QString::number(e.Width));
        return Variant::MakeNull();
      case String:
        if (e.Width != Multi) {
          Log(QStringLiteral("GetSingleBytesToData - Non Multi-Width String: ") + QString::number(e.Width));
          return Variant::MakeNull();
        }
        // No length is demanded for text: it is built from whatever bytes were passed in.
        return modVexa::BytesToString(bytRxData);
      default:
        Log(QStringLiteral("GetSingleBytesToData - Unknown Data Type: ") + QString::number(e.DataType));
        return Variant::MakeNull();
    }
  } catch (const std::exception& ex) {
    Log(QStringLiteral("GetSingleBytesToData - ") + What(ex));
    return Variant::MakeNull();
  }
}

// Builds the data image for one put table entry. Use bytTxData only after a true return: a refused
// index leaves it untouched, and a failed conversion can leave it zeroed or partly filled.
bool clsVexaParser::PutSingleDataToBytes(qint16 intCommandIndex, const Variant& vntTxData, QByteArray& bytTxData) {
  clsVexaCommandTable& t = *CommandTableObj();
  if (intCommandIndex < 0 || intCommandIndex >= t.PutTableSize() || !t.PutEntry(intCommandIndex).Usable()) {
    Log(QStringLiteral("PutSingleDataToBytes - No Table Information For Index: ") + QString::number(intCommandIndex));
    return false;
  }
  const clsVexaCommandTable::Entry& e = t.PutEntry(intCommandIndex);
  // The zeroed image is what a reserved entry sends, and it supplies the words that a short array
  // does not fill. Single floats, texts and integers of 16 or 32 bits replace the whole buffer, so
  // their length comes from the conversion and not from e.Bytes.
  bytTxData = QByteArray(e.Bytes, '\0');
  try {
    switch (e.DataType) {
      case Reserved:
        return true;
      case Boolean: {
        if (e.Width == Multi) {
          // One flag per 32-bit word, in the word's first byte.
          const std::vector<Variant> items = Elements(vntTxData, e.NumOfWords);
          for (size_t k = 0; k < items.size(); ++k) {
            const std::optional<bool> w = items[k].ToBoolean();
            if (!w) Fail(QStringLiteral("Type Mismatch: ") + items[k].Describe());
            // The elements true, false give A5 00 00 00 5A 00 00 00. Words without an element stay
            // 0, which is neither of the two flag bytes.
            bytTxData[qsizetype(4 * k)] = char(*w ? kTrue : kFalse);
          }
          return true;
        }
        const std::optional<bool> b = vntTxData.ToBoolean();
        if (!b) Fail(QStringLiteral("Type Mismatch: ") + vntTxData.Describe());
        // An entry of zero bytes has no first byte to write; it succeeds with an empty image.
        if (!bytTxData.isEmpty()) bytTxData[0] = char(*b ? kTrue : kFalse);
        return true;
      }
      case String: {
        const std::optional<QString> text = vntTxData.ToText();
        if (!text) Fail(QStringLiteral("Type Mismatch: ") + vntTxData.Describe());
        // A text that does not fit the unit's field is refused: the unit
        // would otherwise be sent an empty or altered text.
        if (text->size() > kTextField)
          Fail(QStringLiteral("Text Of %1 Characters Longer Than %2").arg(text->size()).arg(kTextField));
        // Characters up to U+00FF pass, so é (U+00E9) is accepted and € (U+20AC) is refused.
        for (QChar c : *text)
          if (c.unicode() > 0xFF) Fail(QStringLiteral("Character Not In The Unit's Character Set: ") + c);
        bytTxData = modVexa::StringToBytes(*text);
        return true;
      }
      case Float:
        if (e.Width == Bits32) {
          bytTxData = modVexa::SingleToBytes(Single(vntTxData));
          return true;
        }
        if (e.Width == Multi) {
          const std::vector<Variant> items = Elements(vntTxData, e.NumOfWords);
          // A bad element throws out of the loop and the method returns false, so neither
          // PutSingle nor PutSingleByIndex queues a partly filled array.
          for (size_t k = 0; k < items.size(); ++k)
            Place(bytTxData, qsizetype(4 * k), modVexa::SingleToBytes(Single(items[k])));
          return true;
        }
        Log(QStringLiteral("PutSingleDataToBytes - Bad Float Width: ") + QString::number(e.Width));
        return false;
      case UnsignedInteger:
      case SignedInteger: {
        // Signed entries take the two's complement range of their width;
        // unsigned ones also their whole unsigned range.
        const bool isSigned = e.DataType == SignedInteger;
        constexpr qint64 longMin = std::numeric_limits<qint32>::min();
        constexpr qint64 longMax = std::numeric_limits<qint32>::max();
        // For unsigned entries the upper limit becomes 4294967295 while the lower one stays at
        // -2147483648. This lets a caller pass back the negative number that ParseBytesToLong
        // gives for a large unsigned word.
        const qint64 wordMax = isSigned ? longMax : qint64(std::numeric_limits<quint32>::max());
        switch (e.Width) {
          case NoData:
            Log(QStringLiteral("PutSingleDataToBytes - Bad Integer Width: ") + QString::number(e.Width));
            return false;
          case Bits8:
            bytTxData[0] = char(Whole(vntTxData, 0, 255));
            return true;
          case Bits16: {
            const qint64 v = Whole(vntTxData, -32768, isSigned ? 32767 : 65535);
            // The cast through quint16 keeps the low 16 bits: 40000 is 0x9C40 and travels as
            // -25536, and 65535 gives the same bytes as -1.
            bytTxData = modVexa::IntegerToBytes(qint16(quint16(v)));
            return true;
          }
          // Widths are not symmetric: ParseBytesToLong reads 24-bit values, but they cannot be
          // put.
          case Bits24:
            Log(QStringLiteral("PutSingleDataToBytes - Integer Width 24 Unsupported"));
            return false;
          case Bits32:
            // Wraps as in the 16-bit case: 4294967295 and -1 both end up as 0xFFFFFFFF.
            bytTxData = modVexa::LongToBytes(qint32(quint32(Whole(vntTxData, longMin, wordMax))));
            return true;
          case Multi: {
            const std::vector<Variant> items = Elements(vntTxData, e.NumOfWords);
            for (size_t k = 0; k < items.size(); ++k)
              Place(bytTxData, qsizetype(4 * k),
                    modVexa::LongToBytes(qint32(quint32(Whole(items[k], longMin, wordMax)))));
            return true;
          }
          default:
            Log(QStringLiteral("PutSingleDataToBytes - Unknown Integer Width: ") + QString::number(e.Width));
            return false;
        }
      }
      default:
        Log(QStringLiteral("PutSingleDataToBytes - Unknown Data Type: ") + QString::number(e.DataType));
        return false;
    }
  } catch (const std::exception& ex) {
    Log(QStringLiteral("PutSingleDataToBytes - ") + What(ex));
    return false;
  }
}

// ---- get lists ----

const clsVexaParser::VexaGetList& clsVexaParser::List(int intListIndex) const {
  // The readers of the lists let this exception reach their caller, while the methods that add,
  // remove, program or parse test the index first and return false. The message spells out 0 to 2,
  // so it has to follow any change of GetListCount.
  if (intListIndex < 0 || intListIndex >= GetListCount)
    throw std::out_of_range(QStringLiteral("Get list %1 outside 0 to 2").arg(intListIndex).toStdString());
  return m_lists[size_t(intListIndex)];
}

clsVexaParser::VexaGetList& clsVexaParser::List(int intListIndex) {
  // Casting const away is legitimate because this overload runs only on a non-const object; it
  // keeps the range check in one place.
  return const_cast<VexaGetList&>(std::as_const(*this).List(intListIndex));
}

// Out-of-range requests are pulled to the nearest limit, so 0 becomes 1. Lists already longer than
// the new limit are not trimmed; they only refuse new items.
void clsVexaParser::setMaxGetListSize(qint32 lngMaxGetListItems) {
  m_maxGetListSize = std::clamp(lngMaxGetListItems, qint32(1), MaxListItems);
}

// Binary search, valid only while Items is in ascending order without duplicates, which
// AddItemToGetListByIndex maintains. For 9 in {3, 8, 20} it tries 8, then 20, and ends with low
// above high, giving -1. An empty list starts with high at -1 and skips the loop.
qsizetype clsVexaParser::FindGetListItem(const VexaGetList& list, qint16 intCommandIndex) const {
  qsizetype low = 0;
  qsizetype high = list.Items.size() - 1;
  while (low <= high) {
    const qsizetype mid = low + (high - low) / 2;
    const qint16 at = list.Items[mid].CommandIndex;
    if (at > intCommandIndex)
      high = mid - 1;
    else if (at < intCommandIndex)
      low = mid + 1;
    else
      return mid;
  }
  return -1;
}

// Sums the reply bytes of the listed items, each counted once however many references it has:
// entries of 2, 4 and 1 bytes give 7. Without a command table the sum is 0.
qint32 clsVexaParser::WidthOf(const QList<VexaGetListItem>& items) const {
  // Items that a newer command table no longer holds add nothing; they can
  // not be asked for until the list is rebuilt.
  const clsVexaCommandTable* t = m_commandTable.get();
  qint32 width = 0;
  for (const VexaGetListItem& it : items)
    if (t && it.CommandIndex >= 0 && it.CommandIndex < t->GetTableSize()) width += t->GetTableEntryBytes(it.CommandIndex);
  return width;
}

// An unknown description counts as 0 references, but a bad list index must still throw. That is
// why List() is called for its check alone on the path that never reaches the lookup by index.
qint16 clsVexaParser::GetListItemReferences(int intListIndex, const QString& strCommandDescription) const {
  const qint16 p = m_commandTable ? m_commandTable->SearchGetTableForIndex(strCommandDescription) : -1;
  if (p < 0) {
    (void)List(intListIndex);
    return 0;
  }
  return GetListItemReferencesByIndex(intListIndex, p);
}

// 0 means the item is not listed; a listed item holds at least one reference, because removal
// deletes it when the count would fall below 1.
qint16 clsVexaParser::GetListItemReferencesByIndex(int intListIndex, qint16 intCommandIndex) const {
  const VexaGetList& l = List(intListIndex);
  const qsizetype pos = FindGetListItem(l, intCommandIndex);
  return pos < 0 ? qint16(0) : l.Items[pos].References;
}

// An item the table no longer reaches gives an empty string and is not skipped, so positions keep
// matching those of GetListItemIndexes.
QStringList clsVexaParser::GetListItems(int intListIndex) const {
  QStringList out;
  for (const VexaGetListItem& it : List(intListIndex).Items) {
    const bool inTable = m_commandTable && it.CommandIndex < m_commandTable->GetTableSize();
    out.append(inTable ? m_commandTable->GetTableEntryDescription(it.CommandIndex) : QString());
  }
  return out;
}

QList<qint16> clsVexaParser::GetListItemIndexes(int intListIndex) const {
  QList<qint16> out;
  for (const VexaGetListItem& it : List(intListIndex).Items) out.append(it.CommandIndex);
  return out;
}

// Clears only the copy held here. The unit learns of it when ProgramGetList is next run for this
// list.
void clsVexaParser::EmptyGetList(int intListIndex) {
  VexaGetList& l = List(intListIndex);
  l.Items.clear();
  l.Width = 0;
}

void clsVexaParser::EmptyAllGetLists() {
  for (int i = 0; i < GetListCount; ++i) EmptyGetList(i);
}

bool clsVexaParser::AddItemToGetList(int intListIndex, const QString& strCommandDescription) {
  const qint16 p = CommandTableObj()->SearchGetTableForIndex(strCommandDescription);
  if (p < 0) {
    Log(QStringLiteral("AddItemToGetList - String Not Found In Command Table: ") + strCommandDescription);
    return false;
  }
  return AddItemToGetListByIndex(intListIndex, p);
}

// Items are reference counted, so several users can ask for the same command. The first request
// inserts the item and later ones only raise its count, leaving the item order as it was. A
// refused request leaves the list unchanged.
bool clsVexaParser::AddItemToGetListByIndex(int intListIndex, qint16 intCommandIndex) {
  if (intListIndex < 0 || intListIndex >= GetListCount) {
    Log(QStringLiteral("AddItemToGetListByIndex - List Index Out Of Bounds: ") + QString::number(intListIndex));
    return false;
  }
  clsVexaCommandTable& t = *CommandTableObj();
  if (intCommandIndex < 0 || intCommandIndex >= t.GetTableSize() || !t.GetEntry(intCommandIndex).Usable()) {
    Log(QStringLiteral("AddItemToGetListByIndex - Command Index Not In Get Table: ") +
        QString::number(intCommandIndex) + QStringLiteral(" - List Index:") + QString::number(intListIndex));
    return false;
  }
  VexaGetList& l = List(intListIndex);
  const qsizetype pos = FindGetListItem(l, intCommandIndex);
  if (pos >= 0) {
    // Checked before the increment because a qint16 cannot count past 32767; a wrapped, negative
    // count would make the next removal drop the item for everyone.
    if (l.Items[pos].References >= std::numeric_limits<qint16>::max()) {
      Log(QStringLiteral("AddItemToGetListByIndex - Max References Reached - Command: ") +
          t.GetTableEntryDescription(intCommandIndex) + QStringLiteral(" - List Index:") +
          QString::number(intListIndex));
      return false;
    }
    ++l.Items[pos].References;
    // The set of items is the same as before, but the recount picks up entry sizes from a command
    // table replaced since the last change.
    l.Width = WidthOf(l.Items);
    return true;
  }
  // Reached only for commands not yet listed, so a full list still accepts further references to
  // the items it has.
  if (l.Items.size() >= m_maxGetListSize) {
    Log(QStringLiteral("AddItemToGetListByIndex - Max Get List Size Reached: ") + QString::number(l.Items.size()) +
        QStringLiteral(" - Command: ") + t.GetTableEntryDescription(intCommandIndex) + QStringLiteral(" - List Index:") +
        QString::number(intListIndex));
    return false;
  }
  // The insertion is tried on a copy, so a width refusal below needs no undoing.
  QList<VexaGetListItem> items = l.Items;
  // Finds the first item with a greater index, which keeps the ascending order FindGetListItem
  // needs: 8 goes into {3, 20} at position 1.
  const auto at = std::upper_bound(items.begin(), items.end(), intCommandIndex,
                                   [](qint16 c, const VexaGetListItem& it) { return c < it.CommandIndex; });
  items.insert(at, VexaGetListItem{intCommandIndex, 1});
  const qint32 width = WidthOf(items);
  // A width equal to the limit is still accepted.
  if (width > MaxListWidth) {
    Log(QStringLiteral("AddItemToGetListByIndex - Max Get List Width Reached: ") + QString::number(width) +
        QStringLiteral(" - Command: ") + t.GetTableEntryDescription(intCommandIndex) + QStringLiteral(" - List Index:") +
        QString::number(intListIndex));
    return false;
  }
  l.Items = items;
  l.Width = width;
  return true;
}

bool clsVexaParser::RemoveItemFromGetList(int intListIndex, const QString& strCommandDescription,
                                          qint16 intReferencesToRemove) {
  const qint16 p = CommandTableObj()->SearchGetTableForIndex(strCommandDescription);
  if (p < 0) {
    Log(QStringLiteral("RemoveItemFromGetList - String Not Found In Command Table: ") + strCommandDescription);
    return false;
  }
  return RemoveItemFromGetListByIndex(intListIndex, p, intReferencesToRemove);
}

// Gives back references and deletes the item when none are left. The command index is not checked
// against the table, so an item that a newer table no longer holds can still be removed this way.
bool clsVexaParser::RemoveItemFromGetListByIndex(int intListIndex, qint16 intCommandIndex,
                                                 qint16 intReferencesToRemove) {
  if (intListIndex < 0 || intListIndex >= GetListCount) {
    Log(QStringLiteral("RemoveItemFromGetListByIndex - List Index Out Of Bounds: ") + QString::number(intListIndex));
    return false;
  }
  VexaGetList& l = List(intListIndex);
  const qsizetype pos = FindGetListItem(l, intCommandIndex);
  // An item that is not listed counts as removed already.
  if (pos < 0) return true;
  // A count of zero or less means remove all references. Of 3 references, removing 1 leaves 2,
  // while removing 0, 3 or 5 deletes the item.
  const int left = intReferencesToRemove <= 0 ? 0 : int(l.Items[pos].References) - intReferencesToRemove;
  if (left < 1)
    l.Items.removeAt(pos);
  else
    l.Items[pos].References = qint16(left);
  l.Width = WidthOf(l.Items);
  return true;
}

// Sends one four-byte put per item (index low byte, index high byte, position, list) and then a
// closing put with the item count. List 1 holding commands 5 and 300 gives 05 00 00 01, then 2C 01
// 01 01, then 00 00 02 01. True means that all the puts were queued, not that the unit has acted
// on them.
bool clsVexaParser::ProgramGetList(clsVexaHost& objVexaHost, int intListIndex) {
  const qint16 setup = CommandTableObj()->SearchPutTableForIndex(kSetupGetList);
  if (setup < 0) {
    Log(QStringLiteral("ProgramGetList - Setup Get List Command Does Not Exist"));
    return false;
  }
  if (intListIndex < 0 || intListIndex >= GetListCount) {
    Log(QStringLiteral("ProgramGetList - List Index Out Of Bounds: ") + QString::number(intListIndex));
    return false;
  }
  try {
    const QList<VexaGetListItem>& items = List(intListIndex).Items;
    // Positions and the count travel as single bytes: refuse before queuing
    // anything rather than leave the unit with half a list.
    if (items.size() > MaxListItems)
      Fail(QStringLiteral("A List Of %1 Items Cannot Be Programmed").arg(items.size()));
    // The first put the host does not queue ends the programming. Those queued before it are not
    // withdrawn, so after a false return the list has to be programmed again from the start.
    auto put = [&](quint8 b0, quint8 b1, quint8 b2) {
      QByteArray data(4, '\0');
      data[0] = char(b0);
      data[1] = char(b1);
      data[2] = char(b2);
      data[3] = char(intListIndex);
      if (objVexaHost.PutSingle(setup, data) == clsVexaHost::Queued) return true;
      Log(QStringLiteral("ProgramGetList - Bad PutSingle"));
      return false;
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
      const quint16 idx = quint16(items[i].CommandIndex);
      if (!put(quint8(idx & 0xFF), quint8(idx >> 8), quint8(i))) return false;
    }
    // Goes last, once every position has been queued. For an empty list it is the only put, with a
    // count of 0.
    return put(0, 0, quint8(items.size()));
  } catch (const std::exception& e) {
    Log(QStringLiteral("ProgramGetList - ") + What(e));
    return false;
  }
}

// Cuts a list reply into one record per item, in list order. A true return does not promise that
// each value was understood: an item that fails to convert is Null in its record. A bad list index
// leaves records untouched.
bool clsVexaParser::GetListBytesToData(int intListIndex, const QByteArray& bytRxData, QList<VexaListValue>& records) {
  if (intListIndex < 0 || intListIndex >= GetListCount) {
    Log(QStringLiteral("GetListBytesToData - List Index Out Of Bounds: ") + QString::number(intListIndex));
    return false;
  }
  try {
    const QList<VexaGetListItem>& items = List(intListIndex).Items;
    clsVexaCommandTable& t = *CommandTableObj();
    // Records get their command index and a Null value before the length is checked, so a short
    // reply leaves a list of Nulls and no values from an earlier reply.
    records = QList<VexaListValue>(items.size());
    qsizetype need = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
      records[i].CommandIndex = items[i].CommandIndex;
      records[i].Value = Variant::MakeNull();
      need += t.GetTableEntryBytes(items[i].CommandIndex);
    }
    // A reply cut short would put zeros where the unit's values belong.
    NeedBytes(bytRxData, need);
    qsizetype j = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
      const qint16 n = t.GetTableEntryBytes(items[i].CommandIndex);
      records[i].Value = GetSingleBytesToData(items[i].CommandIndex, bytRxData.mid(j, n));
      // Advances by the table's size even when the item came out as Null, so later items stay
      // aligned. Entries of 2, 4 and 1 bytes are read from offsets 0, 2 and 6.
      j += n;
    }
    return true;
  } catch (const std::exception& e) {
    Log(QStringLiteral("GetListBytesToData - ") + What(e));
    return false;
  }
}
