#pragma once
// The data-file writer every chart export shares: the header block, then
// lines of cells, either comma-separated or aligned text with ";" and
// column stops. The file is written through clsWholeFileTarget, so the
// chosen file is either replaced by a complete export or left as it was.
#include "common/clsWholeFileTarget.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class clsDataFileWriter {
 public:
  // What a chosen file name asks for: "csv" and any unknown extension (or
  // none) a comma-separated file, "txt" aligned text, "bmp" a bitmap.
  enum class SaveKind { Csv, Text, Bitmap };
  static SaveKind KindForFileName(const QString& strFileName);
  // The column stop of text mode: the larger of 32 and the longest text + 3.
  static int ColumnWidth(const QStringList& itemTexts);
  // A Single in its general text form: up to seven significant digits, no
  // trailing zeros, "." as the decimal point ("20", "0.5", "1e-05").
  static QString NumberText(float value);

  // columnWidth only matters in text mode.
  clsDataFileWriter(const QString& path, bool boolCsv, int columnWidth = 32);

  // Creates the file and writes the header block; false on failure.
  bool Open(const QString& header);
  // One cell; its separator comes first unless it starts the line.
  void Cell(const QString& text);
  void Cell(const char* text, qsizetype length);
  // A number cell in the general text form of NumberText.
  void NumberCell(float value);
  void EmptyCells(int count);
  // Ends the line with CR LF and hands it to the file.
  void EndLine();
  // Makes what was written the file's content; false on failure.
  bool Commit();
  // Drops everything; the old file stays as it was.
  void Discard();
  // The first failure's description; empty while all is well.
  QString Fault() const { return m_fault; }
  bool Failed() const { return !m_fault.isEmpty(); }

 private:
  void WriteSeparator();
  void BeginCell();
  void Put(const QByteArray& bytes);
  void FlushBuffer();

  clsWholeFileTarget m_file;
  bool m_csv;
  int m_width;
  QByteArray m_line;
  QByteArray m_buffer;  // whole lines not yet handed to the file
  int m_column = 0;  // where the next cell must start, as a character count
  bool m_lineStarted = false;
  QString m_fault;
};
