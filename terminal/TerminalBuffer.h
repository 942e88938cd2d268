#pragma once
// One rendering of the received text (the terminal screen or a history
// rendering): its text with CR LF line ends and the cursor model that the
// screen engine moves over it. Printable characters are not written one by
// one: the engine counts them into a run (runStart, runLength, indexes into
// the batch being interpreted) and writes the run in one piece.
//
// Every operation keeps caret, lineStart and homeMark inside the text, so
// no operation reads outside it whatever order the engine calls them in.
#include <QString>
#include <functional>

struct TerminalBuffer {
  // The line header due at this moment; called only when a header is due.
  using HeaderFn = std::function<QString()>;

  QString text;
  QString appendPiece;  // scratch for the pieces appended to text
  qint32 caret = 0;     // characters of text in front of the cursor
  qint32 lineStart = 0; // 0-based offset of the cursor line's first character
  qint32 homeMark = 0;  // where Home returns (normal history rendering)
  qint32 runStart = 1;  // 1-based index in the batch of the pending run
  qint32 runLength = 0;

  qint32 Length() const { return qint32(text.size()); }

  // Empties the text and puts caret, line start and home mark at 0; the run
  // is left alone.
  void Clear();

  // Before every write: an empty text becomes the header; at the start of a
  // line (caret 0 or just after a line feed) a non-empty header overwrites
  // as many characters as it has.
  void InsertLineHeader(const HeaderFn& header);
  // Header, then n characters overwrite the text at the caret; the caret
  // moves past them. Overwriting runs on over line ends.
  void Overwrite(const QChar* chars, qsizetype n, const HeaderFn& header);
  void OverwriteChar(QChar c, const HeaderFn& header) { Overwrite(&c, 1, header); }

  // Counts one more printable character into the run; false when index does
  // not follow the run (the caller must write the run first).
  bool JoinRun(qint32 index);
  // Writes the pending run, taken from the batch text, and empties it.
  void WriteRun(const QString& batch, const HeaderFn& header);

  void Backspace();
  void LineFeed(const HeaderFn& header);
  void CarriageReturn(bool boolLineFeedToo, const HeaderFn& header);
  void EraseToEnd();
  void MoveTo(qint32 pos);  // caret and line start
  void MoveToEnd() { MoveTo(Length()); }

  // Removes the first p characters. Indexes in the removed part go to 0
  // (or the caret to the new end when caretToEnd); a line start that was
  // removed becomes the start of the caret's line in what remains.
  void CutFront(qint32 p, bool caretToEnd);
  void ClampIndexes();

 private:
  void OverwriteRaw(const QChar* chars, qsizetype n);
};
