/*
 * Reads little-endian fields from a byte image through a moving position, and supplies record
 * count and text helpers. Each read calls Need first, so a field that runs past the end throws
 * before the position moves. Fields must be read in image order.
 */
#include "protocols/modVexaTables.h"

#include "common/modNumeric.h"

namespace modVexaTables {

void ImageReader::Need(qint64 n) const {
  if (n > Remaining())
    throw std::out_of_range(QStringLiteral("Record Runs Past The End Of The Image At Byte %1 Of %2")
                                .arg(m_pos)
                                .arg(m_image.size())
                                .toStdString());
}

quint8 ImageReader::Byte() {
  Need(1);
  return static_cast<quint8>(m_image[m_pos++]);
}

quint16 ImageReader::Word16() {
  Need(2);
  const quint16 lo = static_cast<quint8>(m_image[m_pos]);
  const quint16 hi = static_cast<quint8>(m_image[m_pos + 1]);
  m_pos += 2;
  return static_cast<quint16>(lo | (hi << 8));
}

quint32 ImageReader::Word32() {
  Need(4);
  quint32 v = 0;
  // Starts at the highest byte: 78 56 34 12 gives 0x12345678.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<quint8>(m_image[m_pos + i]);
  m_pos += 4;
  return v;
}

QString ImageReader::Text(int n) {
  Need(n);
  QString s;
  for (int i = 0; i < n; ++i) {
    const char c = m_image[m_pos + i];
    if (c != 0) s += QChar::fromLatin1(c);
  }
  // Advances by the full n, dropped zeros included, so the next field stays aligned.
  m_pos += n;
  return s;
}

void ImageReader::Skip(int n) {
  Need(n);
  m_pos += n;
}

qint16 RecordCount(qint64 sectionBytes, int recordSize) {
  const std::optional<int64_t> n =
      modNumeric::RoundHalfEven(static_cast<double>(sectionBytes) / recordSize, 0, 32767);
  // The sign needs its own test: -1 byte in records of 10 is -0.1, which rounds to 0 and would
  // pass the range.
  if (sectionBytes < 0 || !n)
    throw std::out_of_range(
        QStringLiteral("Bad Record Count For %1 Bytes").arg(sectionBytes).toStdString());
  return static_cast<qint16>(*n);
}

void TabTo(QString& line, int column) {
  while (line.size() < column - 1) line += QLatin1Char(' ');
}

QString FileType(const QString& strFileName) {
  const int dot = strFileName.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? strFileName : strFileName.mid(dot + 1)).toLower();
}

}  // namespace modVexaTables
