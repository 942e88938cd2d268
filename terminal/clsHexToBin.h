#pragma once
// Intel hex to binary, converted in-process: the result exists, complete,
// when Convert returns, and a failed conversion leaves no result at all (an
// earlier conversion's image is cleared first, never handed out again).
//
// Records understood: 00 data, 01 end of file, 02 extended segment address
// (base = value x 16), 04 extended linear address (base = value x 65536),
// 03 start segment address and 05 start linear address (an entry point,
// not part of the image; they are checked and skipped). Addresses run on
// linearly past the end of a record's 64 KB window.
//
// The binary image runs from the lowest address any data record fills to
// the highest one; each byte inside that range that no record gives is the
// fill byte (0xFF by default, as erased flash reads). So the image equals
//   srec_cat in.hex -intel -fill 0xFF <low> <high + 1> -offset -<low> -o out.bin -binary
//
// Refused, with a message that names the line: a line that does not start
// with ':', characters that are not hex digits, a record shorter or longer
// than its byte count says (a file cut short), a wrong checksum, an unknown
// record type, an address record of the wrong length, data beyond the 4 GB
// address space, two records giving one address different values, an image
// larger than MaxImageBytes, a file without an end-of-file record (cut
// short) and a file without any data. Blank lines are skipped; whatever
// follows the end-of-file record is ignored.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class clsHexToBin {
 public:
  static constexpr quint8 DefaultFillByte = 0xFF;
  static constexpr qint64 MaxImageBytes = qint64(64) * 1024 * 1024;
  // A hex file takes a little under three characters per data byte.
  static constexpr qint64 MaxHexFileBytes = MaxImageBytes * 3;

  // Converts the text of a hex file; false with ErrorText() on failure.
  bool Convert(const QByteArray& bytHexText, quint8 bytFillByte = DefaultFillByte);
  // Reads the hex file, converts it and replaces the binary file whole (a
  // failure at any step leaves an existing binary file as it was).
  // errorText says what went wrong.
  bool ConvertFile(const QString& strHexPath, const QString& strBinPath, quint8 bytFillByte, QString* errorText);

  bool Converted() const { return m_converted; }
  const QByteArray& Image() const { return m_image; }
  // The address of the image's first byte.
  quint32 LowAddress() const { return m_low; }
  // The entry point of a 03 or 05 record, when the file had one.
  bool HasStartAddress() const { return m_hasStart; }
  quint32 StartAddress() const { return m_start; }
  QString ErrorText() const { return m_error; }

 private:
  bool Fail(qint64 lngLine, const QString& strWhat);
  void Clear();

  bool m_converted = false;
  QByteArray m_image;
  quint32 m_low = 0;
  bool m_hasStart = false;
  quint32 m_start = 0;
  QString m_error;
};
