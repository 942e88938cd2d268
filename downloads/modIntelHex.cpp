/*
 * Turns Intel-hex text into a plain byte image. ReadImageFile loads the text whole and hands it to
 * ReadImage, which decodes one line at a time into bytes, checks them and appends the data to a
 * local buffer. The caller's output is cleared on entry and filled only after the last check, so a
 * failed read leaves no partial image behind.
 */
#include "downloads/modIntelHex.h"

#include <QFile>
#include <QList>

namespace modIntelHex {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The record's bytes after the start code; false when a character is not a
// hexadecimal digit or the digits do not pair up.
bool RecordBytes(const QByteArray& digits, QByteArray& out) {
  // The halved size below rounds down, so without this test an odd last digit would be dropped
  // unnoticed.
  if (digits.size() % 2 != 0) return false;
  out.resize(digits.size() / 2);
  for (qsizetype i = 0; i < out.size(); ++i) {
    const int hi = HexDigit(digits[2 * i]);
    const int lo = HexDigit(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = char(hi * 16 + lo);
  }
  return true;
}

QString LineError(int line, const char* what) {
  return QStringLiteral("Line ") + QString::number(line) + QStringLiteral(": ") + QLatin1String(what);
}
}  // namespace

bool ReadImage(const QByteArray& bytText, QByteArray& bytImage, QString& strError) {
  bytImage.clear();
  strError.clear();
  QByteArray image;
  QByteArray record;
  const QList<QByteArray> lines = bytText.split('\n');
  for (int n = 0; n < lines.size(); ++n) {
    // Trimming also removes the carriage return that a CRLF file leaves at each line's end.
    const QByteArray line = lines[n].trimmed();
    const int lineNo = n + 1;
    if (line.isEmpty()) continue;
    if (line[0] != ':') {
      strError = LineError(lineNo, "No Record Start Code");
      return false;
    }
    if (!RecordBytes(line.mid(1), record)) {
      strError = LineError(lineNo, "Record Is Not Hexadecimal");
      return false;
    }
    // count, address (2), type, data, checksum
    if (record.size() < 5 || record.size() != 5 + quint8(record[0])) {
      // A count of 16 asks for 21 bytes: count 1, address 2, type 1, data 16, checksum 1. The
      // minimum of 5 is tested first, so a lone ":" does not lead to reading record[0] of an empty
      // array.
      strError = LineError(lineNo, "Record Length Does Not Match Its Count");
      return false;
    }
    // The checksum byte brings the 8-bit sum to 0: the bytes 00 00 00 01 FF add up to 256, which
    // wraps to 0.
    quint8 sum = 0;
    for (char c : record) sum = quint8(sum + quint8(c));
    if (sum != 0) {
      strError = LineError(lineNo, "Record Checksum Does Not Match");
      return false;
    }
    const quint8 type = quint8(record[3]);
    if (type > 5) {
      strError = LineError(lineNo, "Unknown Record Type");
      return false;
    }
    if (type == 0) image.append(record.mid(4, quint8(record[0])));
  }
  if (image.isEmpty()) {
    strError = QStringLiteral("No Data Bytes In File");
    return false;
  }
  bytImage = image;
  return true;
}

bool ReadFileText(const QString& strPath, QByteArray& bytText, QString& strError) {
  bytText.clear();
  QFile f(strPath);
  if (!f.open(QIODevice::ReadOnly)) {
    strError = QStringLiteral("Cannot Open File: ") + f.errorString();
    return false;
  }
  const qint64 size = f.size();
  if (size > MaxFileBytes) {
    strError = QStringLiteral("File Too Large");
    return false;
  }
  // A buffer of the file's own size, not of the largest file allowed.
  QByteArray text(size, Qt::Uninitialized);
  const qint64 got = size > 0 ? f.read(text.data(), size) : 0;
  // A short read fails, since the rest of the buffer is uninitialized.
  if (got != size || f.error() != QFileDevice::NoError) {
    strError = QStringLiteral("Cannot Read File: ") + f.errorString();
    return false;
  }
  // Grown since its size was taken: what is there beyond it is not read.
  if (!f.atEnd()) {
    strError = QStringLiteral("File Too Large");
    return false;
  }
  bytText = std::move(text);
  return true;
}

bool ReadImageFile(const QString& strPath, QByteArray& bytImage, QString& strError) {
  bytImage.clear();
  QByteArray text;
  return ReadFileText(strPath, text, strError) && ReadImage(text, bytImage, strError);
}
}  // namespace modIntelHex
