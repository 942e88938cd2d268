#include "charts/clsDataFileWriter.h"

#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
// The file gets whole lines in pieces of about this size.
constexpr qsizetype BufferBytes = 1 << 16;
}  // namespace

clsDataFileWriter::SaveKind clsDataFileWriter::KindForFileName(const QString& strFileName) {
  // The text after the last "." of the name (the whole name without one).
  const QString name = QFileInfo(strFileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString ext = (dot < 0 ? name : name.mid(dot + 1)).toLower();
  if (ext == QLatin1String("txt")) return SaveKind::Text;
  if (ext == QLatin1String("bmp")) return SaveKind::Bitmap;
  return SaveKind::Csv;
}

int clsDataFileWriter::ColumnWidth(const QStringList& itemTexts) {
  int longest = 0;
  for (const QString& t : itemTexts) longest = std::max(longest, int(t.size()));
  return std::max(32, longest + 3);
}

QString clsDataFileWriter::NumberText(float value) { return QString::number(double(value), 'g', 7); }

void clsDataFileWriter::NumberCell(float value) {
  // The same text as NumberText, without a QString on the way.
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, double(value), std::chars_format::general, 7);
  if (r.ec != std::errc()) {
    Cell(NumberText(value));
    return;
  }
  Cell(text, r.ptr - text);
}

clsDataFileWriter::clsDataFileWriter(const QString& path, bool boolCsv, int columnWidth)
    : m_file(path), m_csv(boolCsv), m_width(std::max(1, columnWidth)) {
  // Never written in place: a failed or cancelled export keeps the old file.
}

bool clsDataFileWriter::Open(const QString& header) {
  if (!m_file.Open()) {
    m_fault = m_file.Device().errorString();
    return false;
  }
  Put(header.toLatin1());
  return !Failed();
}

void clsDataFileWriter::WriteSeparator() {
  if (m_csv) {
    m_line += ',';
  } else {
    m_line += ';';
    if (m_line.size() < m_column) m_line.append(m_column - m_line.size(), ' ');
  }
  m_column += m_width;
}

void clsDataFileWriter::BeginCell() {
  if (m_lineStarted) {
    WriteSeparator();
  } else {
    m_lineStarted = true;
    // The first cell starts in column 1, the next one at the first stop;
    // the stops count from 1, so the line holds stop - 1 characters then.
    m_column = m_width - 1;
  }
}

void clsDataFileWriter::Cell(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  Cell(bytes.constData(), bytes.size());
}

void clsDataFileWriter::Cell(const char* text, qsizetype length) {
  BeginCell();
  // A unit's item text may hold the separator or quotes: quote such a cell
  // so the later columns keep their places.
  // In aligned text only the ";" separates, so only it needs the quotes.
  const bool csv = m_csv;
  const bool quote = std::find_if(text, text + length, [csv](char c) {
                       return csv ? (c == ',' || c == '"' || c == '\r' || c == '\n') : c == ';';
                     }) != text + length;
  if (!quote) {
    m_line.append(text, length);
    return;
  }
  m_line += '"';
  for (qsizetype i = 0; i < length; ++i) {
    if (text[i] == '"') m_line += '"';
    m_line += text[i];
  }
  m_line += '"';
}

void clsDataFileWriter::EmptyCells(int count) {
  for (int i = 0; i < count; ++i) Cell("", 0);
}

void clsDataFileWriter::EndLine() {
  m_line += "\r\n";
  m_buffer += m_line;
  if (m_buffer.size() >= BufferBytes) FlushBuffer();
  m_line.clear();
  m_lineStarted = false;
  m_column = 0;
}

void clsDataFileWriter::FlushBuffer() {
  Put(m_buffer);
  m_buffer.clear();
}

void clsDataFileWriter::Put(const QByteArray& bytes) {
  if (Failed()) return;
  if (m_file.Device().write(bytes) != bytes.size()) m_fault = m_file.Device().errorString();
}

bool clsDataFileWriter::Commit() {
  if (!m_file.Device().isOpen()) return false;
  FlushBuffer();
  // A buffered write can fail only at the flush; commit would not say so.
  if (!Failed() && !m_file.Flush()) m_fault = m_file.Device().errorString();
  if (Failed()) {
    m_file.Discard();
    return false;
  }
  if (!m_file.Replace()) {
    m_fault = m_file.Device().errorString();
    return false;
  }
  return true;
}

void clsDataFileWriter::Discard() {
  if (!m_file.Device().isOpen()) return;
  m_file.Discard();
}
