#include "charts/clsDataFileWriter.h"

#include <QFileInfo>
#include <algorithm>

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

clsDataFileWriter::clsDataFileWriter(const QString& path, bool boolCsv, int columnWidth)
    : m_file(path), m_csv(boolCsv), m_width(std::max(1, columnWidth)) {
  // Never write in place: a failed or cancelled export keeps the old file.
  m_file.setDirectWriteFallback(false);
}

bool clsDataFileWriter::Open(const QString& header) {
  if (!m_file.open(QIODevice::WriteOnly)) {
    m_fault = m_file.errorString();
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
    while (m_line.size() < m_column) m_line += ' ';
  }
  m_column += m_width;
}

void clsDataFileWriter::Cell(const QString& text) {
  if (m_lineStarted) {
    WriteSeparator();
  } else {
    m_lineStarted = true;
    // The first cell starts in column 1, the next one at the first stop;
    // the stops count from 1, so the line holds stop - 1 characters then.
    m_column = m_width - 1;
  }
  const QByteArray bytes = text.toLatin1();
  // A unit's item text may hold the separator or quotes: quote such a cell
  // so the later columns keep their places.
  if (m_csv && (bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n'))) {
    QByteArray q = bytes;
    q.replace("\"", "\"\"");
    m_line += '"' + q + '"';
  } else {
    m_line += bytes;
  }
}

void clsDataFileWriter::EmptyCells(int count) {
  for (int i = 0; i < count; ++i) Cell(QString());
}

void clsDataFileWriter::EndLine() {
  m_line += "\r\n";
  Put(m_line);
  m_line.clear();
  m_lineStarted = false;
  m_column = 0;
}

void clsDataFileWriter::Put(const QByteArray& bytes) {
  if (Failed()) return;
  if (m_file.write(bytes) != bytes.size()) m_fault = m_file.errorString();
}

bool clsDataFileWriter::Commit() {
  if (!m_file.isOpen()) return false;
  // A buffered write can fail only at the flush; commit would not say so.
  if (!Failed() && (!m_file.flush() || m_file.error() != QFileDevice::NoError)) m_fault = m_file.errorString();
  if (Failed()) {
    m_file.cancelWriting();
    m_file.commit();
    return false;
  }
  if (!m_file.commit()) {
    m_fault = m_file.errorString();
    return false;
  }
  return true;
}

void clsDataFileWriter::Discard() {
  if (!m_file.isOpen()) return;
  m_file.cancelWriting();
  m_file.commit();
}
