#pragma once
// What the get/put command table and the fault/warning table share: a
// bounds-checked reader for the table images a unit uploads, and the
// pieces of their CSV and text exports.
#include "common/modMain.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace modVexaTables {

// Reads little-endian fields from a table image. Every read is checked
// against the image's length: running past its end throws
// std::out_of_range, which the loaders turn into a failed load.
class ImageReader {
 public:
  explicit ImageReader(const QByteArray& image) : m_image(image) {}
  qint64 Position() const { return m_pos; }
  qint64 Remaining() const { return m_image.size() - m_pos; }
  quint8 Byte();
  quint16 Word16();
  quint32 Word32();
  // n text bytes, every zero byte left out wherever it stands (Latin-1).
  QString Text(int n);
  void Skip(int n);

 private:
  void Need(qint64 n) const;
  const QByteArray& m_image;
  qint64 m_pos = 0;
};

// The record count of a table section: bytes / recordSize rounded to the
// nearest whole number, halves to even. Throws std::out_of_range when the
// section size is negative or the count beyond 32767.
qint16 RecordCount(qint64 sectionBytes, int recordSize);

// A CSV field, quoted where a reader needs it (the shared rule).
using modMain::CsvField;
// Appends spaces to line until its next character lands at the 1-based
// print column (nothing when the line already reaches it).
void TabTo(QString& line, int column);
// The lower-case text behind the last "." of a path (the whole path when
// it holds none): "csv", "txt" or anything else.
QString FileType(const QString& strFileName);

}  // namespace modVexaTables
