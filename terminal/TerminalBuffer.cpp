/*
 * Moves a cursor over one growing text the way a terminal does: writes replace what stands at the
 * caret and extend the text where it ends. Writes that go through Overwrite first let
 * InsertLineHeader put a header on a line just begun, then OverwriteRaw places the characters.
 * Printable characters arrive as a counted run, so WriteRun has to be called before JoinRun can
 * start a run elsewhere.
 */
#include "terminal/TerminalBuffer.h"

#include <algorithm>

namespace {
constexpr QChar kLf = u'\n';
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

void TerminalBuffer::Clear() {
  text.clear();
  caret = 0;
  lineStart = 0;
  homeMark = 0;
}

void TerminalBuffer::ClampIndexes() {
  const qint32 len = Length();
  caret = std::clamp(caret, 0, len);
  lineStart = std::clamp(lineStart, 0, len);
  homeMark = std::clamp(homeMark, 0, len);
}

// Writes in two parts: with the caret at 2 in "abcd", "XYZ" replaces "cd" by "XY", appends "Z" and
// leaves the caret at 5.
void TerminalBuffer::OverwriteRaw(const QChar* chars, qsizetype n) {
  if (n <= 0) return;
  caret = std::clamp(caret, 0, Length());
  const qsizetype over = std::min<qsizetype>(n, text.size() - caret);
  if (over > 0) std::copy(chars, chars + over, text.data() + caret);
  if (n > over) text.append(chars + over, n - over);
  caret += qint32(n);
}

void TerminalBuffer::InsertLineHeader(const HeaderFn& header) {
  if (text.isEmpty()) {
    text = header();
    caret = Length();
    return;
  }
  caret = std::clamp(caret, 0, Length());
  if (caret != 0 && text.at(caret - 1) != kLf) return;
  const QString h = header();
  OverwriteRaw(h.constData(), h.size());
}

void TerminalBuffer::Overwrite(const QChar* chars, qsizetype n, const HeaderFn& header) {
  InsertLineHeader(header);
  OverwriteRaw(chars, n);
}

// A run with start 3 and length 2 accepts only index 5; a refusal changes nothing.
bool TerminalBuffer::JoinRun(qint32 index) {
  if (runLength == 0) {
    runStart = index;
  } else if (index != runStart + runLength) {
    return false;
  }
  ++runLength;
  return true;
}

void TerminalBuffer::WriteRun(const QString& batch, const HeaderFn& header) {
  if (runLength <= 0) return;
  // A run always lies inside its batch; cut it to the batch all the same.
  const qsizetype from = std::clamp<qsizetype>(runStart - 1, 0, batch.size());
  const qsizetype n = std::min<qsizetype>(runLength, batch.size() - from);
  runLength = 0;
  if (n > 0) Overwrite(batch.constData() + from, n, header);
}

void TerminalBuffer::Backspace() {
  caret = std::clamp(caret, 0, Length());
  if (caret > 0) --caret;
}

// Reuses a following line if there is one: in "ab\r\ncd" a caret at 1 goes to 4. From 5 no line
// feed follows, so CR LF is appended and the caret ends at 8.
void TerminalBuffer::LineFeed(const HeaderFn& header) {
  caret = std::clamp(caret, 0, Length());
  const qsizetype lf = text.indexOf(kLf, caret);
  if (lf >= 0) {
    MoveTo(qint32(lf + 1));
    return;
  }
  if (text.isEmpty() || text.back() == kLf) InsertLineHeader(header);
  text.append(kCrLf);
  MoveToEnd();
}

void TerminalBuffer::CarriageReturn(bool boolLineFeedToo, const HeaderFn& header) {
  caret = std::clamp(lineStart, 0, Length());
  if (boolLineFeedToo) LineFeed(header);
}

void TerminalBuffer::EraseToEnd() {
  caret = std::clamp(caret, 0, Length());
  text.truncate(caret);
  // Backspace can take the caret in front of lineStart, so the cut may remove the line start too.
  if (lineStart > Length()) lineStart = qint32(text.lastIndexOf(kLf) + 1);
  homeMark = std::min(homeMark, Length());
}

void TerminalBuffer::MoveTo(qint32 pos) {
  caret = std::clamp(pos, 0, Length());
  lineStart = caret;
}

void TerminalBuffer::CutFront(qint32 p, bool caretToEnd) {
  p = std::clamp(p, 0, Length());
  if (p == 0) return;
  text.remove(0, p);
  const qint32 len = Length();
  // The caret is shifted first because the search for a lost line start below runs back from its
  // new place.
  caret = caret >= p ? caret - p : (caretToEnd ? len : 0);
  homeMark = homeMark >= p ? homeMark - p : 0;
  if (lineStart >= p) {
    lineStart -= p;
  } else {
    // The cursor line's start was cut away: what remains of that line
    // starts after the last line feed before the caret.
    lineStart = caret > 0 ? qint32(text.lastIndexOf(kLf, caret - 1) + 1) : 0;
  }
  ClampIndexes();
}
