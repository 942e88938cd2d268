/*
 * Converts Intel HEX text into one contiguous memory image. Convert first checks and collects the
 * records line by line, tracking the lowest and highest address, and only then builds the image,
 * since its start and size are unknown until the last record is read. Gaps between records keep
 * the fill byte. Errors go through Fail, which drops the partial result and words the message.
 * ConvertFile wraps this with reading the text from one file and saving the image to another.
 */
#include "terminal/clsHexToBin.h"

#include "common/modMain.h"

#include <QFile>
#include <vector>

namespace {
// Refers to its bytes by offset, not by pointer, because the collected data may move in memory as
// it grows. The line number is kept for conflicts found only while the image is built.
struct DataRecord {
  quint64 address;
  qsizetype offset;  // into the collected data bytes
  int length;
  qint64 line;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

QString Hex(quint64 v, int digits) {
  return QStringLiteral("0x") + QString::number(v, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}
}  // namespace

void clsHexToBin::Clear() {
  m_converted = false;
  m_image.clear();
  m_low = 0;
  m_hasStart = false;
  m_start = 0;
  m_error.clear();
}

bool clsHexToBin::Fail(qint64 lngLine, const QString& strWhat) {
  m_converted = false;
  m_image.clear();
  m_hasStart = false;
  m_error = lngLine > 0 ? QStringLiteral("Line ") + QString::number(lngLine) + QStringLiteral(": ") + strWhat : strWhat;
  return false;
}

bool clsHexToBin::Convert(const QByteArray& bytHexText, quint8 bytFillByte) {
  Clear();
  std::vector<DataRecord> records;
  QByteArray data;
  quint64 base = 0;
  bool ended = false;
  qint64 lineNo = 0;
  // Starts at the largest value so that the first data record replaces it.
  quint64 low = ~quint64(0);
  quint64 high = 0;  // one past the highest address

  qsizetype pos = 0;
  const qsizetype n = bytHexText.size();
  while (pos < n && !ended) {
    qsizetype eol = bytHexText.indexOf('\n', pos);
    if (eol < 0) eol = n;
    QByteArray line = bytHexText.mid(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    // Also removes the CR of a CR LF line end. Blank lines are skipped but already counted, so
    // reported line numbers match the text.
    line = line.trimmed();
    if (line.isEmpty()) continue;
    if (line.at(0) != ':') return Fail(lineNo, QStringLiteral("the line does not start a record with ':'."));
    const qsizetype digits = line.size() - 1;
    for (qsizetype i = 1; i < line.size(); ++i)
      if (HexDigit(line.at(i)) < 0)
        return Fail(lineNo, QStringLiteral("'") + QChar(uchar(line.at(i))) +
                                QStringLiteral("' is not a hex digit."));
    if (digits % 2 != 0) return Fail(lineNo, QStringLiteral("the record has an odd number of hex digits."));
    QByteArray bytes;
    bytes.reserve(digits / 2);
    for (qsizetype i = 1; i + 1 < line.size(); i += 2)
      bytes.append(char(HexDigit(line.at(i)) * 16 + HexDigit(line.at(i + 1))));
    // The five bytes are the count, two address bytes, the type and the checksum. Passing this
    // test is what allows the fixed positions below to be read.
    if (bytes.size() < 5)
      return Fail(lineNo, QStringLiteral("the record is cut short: ") + QString::number(bytes.size()) +
                              QStringLiteral(" bytes where a record needs at least 5."));
    const int count = uchar(bytes.at(0));
    if (bytes.size() != count + 5)
      return Fail(lineNo, QStringLiteral("the record ") +
                              (bytes.size() < count + 5 ? QStringLiteral("is cut short") : QStringLiteral("is too long")) +
                              QStringLiteral(": its byte count says ") + QString::number(count) +
                              QStringLiteral(" data bytes, it holds ") + QString::number(bytes.size() - 5) +
                              QStringLiteral("."));
    // All bytes of a record, checksum included, must add up to 0 modulo 256. For ":00000001FF" the
    // sum before the checksum is 1, so 0x100 - 1 = 0xFF is needed.
    quint8 sum = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) sum = quint8(sum + quint8(bytes.at(i)));
    const quint8 need = quint8(0x100 - sum);
    const quint8 have = quint8(bytes.at(bytes.size() - 1));
    if (have != need)
      return Fail(lineNo, QStringLiteral("wrong checksum ") + Hex(have, 2) + QStringLiteral(", the record needs ") +
                              Hex(need, 2) + QStringLiteral("."));
    const quint32 offset = (quint32(uchar(bytes.at(1))) << 8) | uchar(bytes.at(2));
    const int type = uchar(bytes.at(3));
    const char* payload = bytes.constData() + 4;
    auto value16 = [&] { return (quint32(uchar(payload[0])) << 8) | uchar(payload[1]); };
    // Reports the failure through Fail itself, so the cases below just return false. They call it
    // before reading the payload, which may be shorter than they expect.
    auto needLength = [&](int len, const char* what) {
      if (count == len) return true;
      Fail(lineNo, QString::fromLatin1(what) + QStringLiteral(" record must hold ") + QString::number(len) +
                       QStringLiteral(" bytes, it holds ") + QString::number(count) + QStringLiteral("."));
      return false;
    };
    switch (type) {
      case 0x00: {
        // An empty data record must not move the address range, and it does not count as data in
        // the check after the loop.
        if (count == 0) break;
        const quint64 address = base + offset;
        // An end of exactly 0x100000000 is allowed, as the last byte then lies at 0xFFFFFFFF. The
        // 64-bit sum cannot wrap here.
        if (address + quint64(count) > quint64(0x100000000))
          return Fail(lineNo, QStringLiteral("the data lies beyond the 4 GB address space."));
        records.push_back({address, data.size(), count, lineNo});
        data.append(payload, count);
        low = qMin(low, address);
        high = qMax(high, address + quint64(count));
        break;
      }
      case 0x01:
        if (!needLength(0, "An end-of-file")) return false;
        ended = true;
        break;
      // The segment counts in units of 16 bytes: 0x1000 gives base 0x10000. A base holds for the
      // data records that follow until another type 02 or 04 record replaces it.
      case 0x02:
        if (!needLength(2, "An extended segment address")) return false;
        base = quint64(value16()) << 4;
        break;
      // Supplies the upper 16 address bits: 0x0800 gives base 0x08000000.
      case 0x04:
        if (!needLength(2, "An extended linear address")) return false;
        base = quint64(value16()) << 16;
        break;
      case 0x03:
        if (!needLength(4, "A start segment address")) return false;
        // Segment times 16 plus offset: 0x1000 and 0x0010 give 0x10010.
        m_start = (value16() << 4) + ((quint32(uchar(payload[2])) << 8) | uchar(payload[3]));
        m_hasStart = true;
        break;
      case 0x05:
        if (!needLength(4, "A start linear address")) return false;
        m_start = (quint32(uchar(payload[0])) << 24) | (quint32(uchar(payload[1])) << 16) |
                  (quint32(uchar(payload[2])) << 8) | uchar(payload[3]);
        m_hasStart = true;
        break;
      default:
        return Fail(lineNo, QStringLiteral("unknown record type ") + Hex(quint64(type), 2) + QStringLiteral("."));
    }
  }
  // Without this test, a file cut off between two lines would pass, since each remaining record is
  // valid in itself.
  if (!ended)
    return Fail(0, QStringLiteral("The file ends without an end-of-file record (:00000001FF); it may have been cut "
                                  "short."));
  if (records.empty()) return Fail(0, QStringLiteral("The hex file holds no data records."));
  const quint64 size = high - low;
  // Tested before the image is allocated, because two small records far apart are enough to span a
  // huge range.
  if (size > quint64(MaxImageBytes))
    return Fail(0, QStringLiteral("The data spans ") + Hex(low, 8) + QStringLiteral(" to ") + Hex(high - 1, 8) +
                       QStringLiteral(", ") + QString::number(size) + QStringLiteral(" bytes; at most ") +
                       QString::number(MaxImageBytes) + QStringLiteral(" bytes can be converted."));

  QByteArray image(static_cast<qsizetype>(size), static_cast<char>(bytFillByte));
  // Marks the bytes that came from a record, as a fill byte in the image can look just like data.
  std::vector<bool> given(size_t(size), false);
  for (const DataRecord& r : records) {
    const qsizetype at = qsizetype(r.address - low);
    for (int i = 0; i < r.length; ++i) {
      const char b = data.at(r.offset + i);
      // Overlapping records are accepted as long as they agree on the value.
      if (given[size_t(at + i)] && image.at(at + i) != b)
        return Fail(r.line, QStringLiteral("address ") + Hex(r.address + quint64(i), 8) +
                                QStringLiteral(" was already given a different value."));
      image[at + i] = b;
      given[size_t(at + i)] = true;
    }
  }
  // The results are stored only here, after the last check, so a failed conversion exposes no
  // partial image.
  m_image = image;
  m_low = quint32(low);
  m_converted = true;
  return true;
}

bool clsHexToBin::ConvertFile(const QString& strHexPath, const QString& strBinPath, quint8 bytFillByte,
                              QString* errorText) {
  // Forgets an earlier conversion even if the file can't be opened and Convert is not reached.
  Clear();
  auto fail = [&](const QString& what) {
    m_error = what;
    if (errorText) *errorText = what;
    return false;
  };
  QFile in(strHexPath);
  if (!in.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("The hex file could not be opened: ") + in.errorString());
  if (in.size() > MaxHexFileBytes)
    return fail(QStringLiteral("The hex file is larger than ") + QString::number(MaxHexFileBytes) +
                QStringLiteral(" bytes."));
  const QByteArray text = in.readAll();
  // After a read error readAll returns just what it got so far, so the error state has to be asked
  // for separately.
  if (in.error() != QFileDevice::NoError)
    return fail(QStringLiteral("The hex file could not be read: ") + in.errorString());
  in.close();
  if (!Convert(text, bytFillByte)) return fail(m_error);
  QString writeError;
  if (!modMain::SaveBytesAtomically(strBinPath, m_image, &writeError))
    return fail(QStringLiteral("The binary file could not be written: ") + writeError);
  return true;
}
