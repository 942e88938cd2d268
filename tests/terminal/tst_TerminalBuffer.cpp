/*
 * Exercises the buffer's editing steps directly, with no engine around them. Make turns a short
 * picture of text and caret into a buffer and Show turns a buffer back into one, so most
 * expectations are plain strings. The line start is not part of the picture and is compared
 * separately. Header callbacks are small lambdas that return nothing, count their calls or number
 * them. The later tests set the indexes by hand to check trimming, clearing and values outside the
 * text.
 */
#include "terminal/TerminalBuffer.h"

#include <QtTest>

namespace {
// A buffer written as text with "^" where the caret is (the end when
// there is none) and "|" for CR LF.
TerminalBuffer Make(QString shown) {
  // Only text and caret are filled in; the line start keeps its default even when the caret is
  // drawn on a later line.
  TerminalBuffer b;
  shown.replace(QStringLiteral("|"), QStringLiteral("\r\n"));
  // Searched after the line ends are expanded, so the caret counts CR and LF separately: "ab|^c"
  // gives 4.
  const qsizetype c = shown.indexOf(u'^');
  shown.remove(u'^');
  b.text = shown;
  b.caret = qint32(c < 0 ? b.text.size() : c);
  return b;
}
// The caret must lie inside the text, since QString pads with spaces when inserting past the end.
// A caret between CR and LF splits the pair, which then does not become "|".
QString Show(const TerminalBuffer& b) {
  QString s = b.text;
  s.insert(b.caret, u'^');
  return s.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
}
}  // namespace

class tst_TerminalBuffer : public QObject {
  Q_OBJECT
 private slots:
  void insertLineHeader_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("after");
    // How often the header callback must run: once at a line start, even if it returns an empty
    // text, and not at all elsewhere.
    QTest::addColumn<int>("asked");
    QTest::newRow("empty text takes the header") << "^" << "H> " << "H> ^" << 1;
    QTest::newRow("empty text, empty header") << "^" << "" << "^" << 1;
    QTest::newRow("caret 0 overwrites") << "^abcdef" << "H> " << "H> ^def" << 1;
    // The caret is at 4, just after CR LF; the three header characters replace "cde" and leave
    // "fg".
    QTest::newRow("after a line feed overwrites") << "ab|^cdefg" << "H> " << "ab|H> ^fg" << 1;
    QTest::newRow("header longer than the rest extends") << "ab|^c" << "H> " << "ab|H> ^" << 1;
    QTest::newRow("at a line start, empty header") << "ab|^cd" << "" << "ab|^cd" << 1;
    QTest::newRow("mid-line nothing") << "ab^cd" << "H> " << "ab^cd" << 0;
    QTest::newRow("after CR (not LF) nothing") << "ab\r^cd" << "H> " << "ab\r^cd" << 0;
  }
  void insertLineHeader() {
    QFETCH(QString, before);
    QFETCH(QString, header);
    QFETCH(QString, after);
    QFETCH(int, asked);
    TerminalBuffer b = Make(before);
    int calls = 0;
    b.InsertLineHeader([&] {
      ++calls;
      return header;
    });
    QCOMPARE(Show(b), after);
    // The header (a clock read) is asked for only where one is due.
    QCOMPARE(calls, asked);
  }

  void operations_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("ops");  // r=run "xyz", b=BS, l=LF, c=CR, e=erase, h=home(0)
    QTest::addColumn<QString>("result");
    // An offset into the real text, where "|" is two characters: in "ab|cd|" the third line starts
    // at 8.
    QTest::addColumn<int>("lineStart");
    QTest::newRow("run appends") << "ab" << "r" << "abxyz^" << 0;
    QTest::newRow("run overwrites in place") << "^abcdef" << "r" << "xyz^def" << 0;
    // A run does not stop at a line end: from offset 1, "xyz" replaces "b", CR and LF, which joins
    // the two lines.
    QTest::newRow("run runs over the line end") << "a^b|cdef" << "r" << "axyz^cdef" << 0;
    QTest::newRow("backspace at 0 stays") << "^ab" << "b" << "^ab" << 0;
    QTest::newRow("backspace erases nothing") << "abc" << "bb" << "a^bc" << 0;
    QTest::newRow("LF at the end appends CR LF") << "ab" << "l" << "ab|^" << 4;
    QTest::newRow("LF mid-screen moves to the next line") << "^ab|cd|ef" << "l" << "ab|^cd|ef" << 4;
    QTest::newRow("LF on the last line appends") << "ab|c^d" << "l" << "ab|cd|^" << 8;
    QTest::newRow("CR goes to the line start") << "ab|cd" << "lc" << "ab|cd|^" << 8;
    QTest::newRow("CR then run overwrites the line") << "abc" << "cr" << "xyz^" << 0;
    QTest::newRow("erase cuts at the caret") << "ab^cdef" << "e" << "ab^" << 0;
    // LF puts caret and line start at 8, three BS move the caret to 5, and the erase cuts the text
    // there. The line start would now lie past the end, so it goes to 4, where the caret's line
    // begins.
    QTest::newRow("erase pulls the line start back") << "ab|cd" << "lbbbe" << "ab|c^" << 4;
    QTest::newRow("home then LF then run") << "ab|cd" << "hlr" << "ab|xyz^" << 4;
  }
  void operations() {
    QFETCH(QString, start);
    QFETCH(QString, ops);
    QFETCH(QString, result);
    QFETCH(int, lineStart);
    TerminalBuffer b = Make(start);
    const QString batch = QStringLiteral("xyz");
    const auto noHeader = [] { return QString(); };
    for (QChar op : ops) {
      switch (op.toLatin1()) {
        case 'r':
          // Run positions count from 1 into the batch, so 1 to 3 cover all of "xyz". WriteRun must
          // reset the length, or a later run starting at 1 would not follow on.
          for (int i = 1; i <= 3; ++i) QVERIFY(b.JoinRun(i));
          b.WriteRun(batch, noHeader);
          QCOMPARE(b.runLength, 0);
          break;
        case 'b': b.Backspace(); break;
        case 'l': b.LineFeed(noHeader); break;
        case 'c': b.CarriageReturn(false, noHeader); break;
        case 'e': b.EraseToEnd(); break;
        case 'h': b.MoveTo(0); break;
      }
    }
    QCOMPARE(Show(b), result);
    QCOMPARE(b.lineStart, lineStart);
  }

  void lineFeedGivesEmptyLinesTheirHeader() {
    TerminalBuffer b;
    int n = 0;
    // Each request gets the next number, so the result shows which step asked: both line feeds on
    // empty lines, then the written character.
    const auto header = [&] { return QStringLiteral("[%1]").arg(++n); };
    b.LineFeed(header);
    b.LineFeed(header);
    b.OverwriteChar(u'x', header);
    QCOMPARE(Show(b), QStringLiteral("[1]|[2]|[3]x^"));
  }

  void carriageReturnWithLineFeed() {
    TerminalBuffer b;
    b.text = QStringLiteral("AB");
    b.caret = 2;
    // With true the caret moves on to a new line, so X does not overwrite the A.
    b.CarriageReturn(true, [] { return QString(); });
    b.OverwriteChar(u'X', [] { return QString(); });
    QCOMPARE(Show(b), QStringLiteral("AB|X^"));
  }

  void runMustFollowOn() {
    TerminalBuffer b;
    QVERIFY(b.JoinRun(4));
    QVERIFY(b.JoinRun(5));
    // Position 6 is missing, so 7 is refused and the run stays at start 4, length 2.
    QVERIFY(!b.JoinRun(7));
    QCOMPARE(b.runStart, 4);
    QCOMPARE(b.runLength, 2);
  }

  void cutFrontKeepsIndexesInside_data() {
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("caretToEnd");
    QTest::addColumn<int>("caretBefore");
    QTest::addColumn<int>("lineStartBefore");
    QTest::addColumn<int>("homeBefore");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("lineStart");
    QTest::addColumn<int>("home");
    // text "aa\r\nbb\r\ncc" (10 characters); cut 4 leaves "bb\r\ncc"
    QTest::newRow("all after the cut move back") << 4 << false << 9 << 8 << 4 << 5 << 4 << 0;
    QTest::newRow("caret cut goes to 0") << 4 << false << 1 << 8 << 0 << 0 << 4 << 0;
    // Offset 1 lies in the removed part; the flag sends the caret to the end of the remaining six
    // characters instead of to 0.
    QTest::newRow("caret cut goes to the end") << 4 << true << 1 << 0 << 0 << 6 << 4 << 0;
    // The caret moves from 9 to 5. The old line start was cut away, so it is found anew from the
    // caret: in "bb|cc" offset 5 is on the line that starts at 4.
    QTest::newRow("cut line start: caret's line in what remains") << 4 << false << 9 << 2 << 2 << 5 << 4 << 0;
    QTest::newRow("cut line start, caret on first line") << 4 << false << 5 << 0 << 0 << 1 << 0 << 0;
    // Cutting 5 leaves "b|cc": the caret goes from 9 to 4, and its line now starts at 3.
    QTest::newRow("cut mid-line") << 5 << true << 9 << 4 << 4 << 4 << 3 << 0;
    QTest::newRow("indexes beyond the text are pulled in") << 4 << false << 50 << 40 << 30 << 6 << 6 << 6;
    QTest::newRow("cut longer than the text") << 99 << false << 3 << 3 << 3 << 0 << 0 << 0;
  }
  void cutFrontKeepsIndexesInside() {
    QFETCH(int, cut);
    QFETCH(bool, caretToEnd);
    TerminalBuffer b;
    b.text = QStringLiteral("aa\r\nbb\r\ncc");
    QFETCH(int, caretBefore);
    QFETCH(int, lineStartBefore);
    QFETCH(int, homeBefore);
    b.caret = caretBefore;
    b.lineStart = lineStartBefore;
    b.homeMark = homeBefore;
    b.CutFront(cut, caretToEnd);
    // QTEST takes the expected value from the column of that name.
    QTEST(b.caret, "caret");
    QTEST(b.lineStart, "lineStart");
    QTEST(b.homeMark, "home");
    QVERIFY(b.caret <= b.Length() && b.lineStart <= b.Length() && b.homeMark <= b.Length());
  }

  // The run counts positions in the batch given to WriteRun, not in the text, so emptying the text
  // must not touch it.
  void clearLeavesTheRunAlone() {
    TerminalBuffer b;
    b.text = QStringLiteral("abc");
    b.caret = b.lineStart = b.homeMark = 2;
    b.runStart = 5;
    b.runLength = 3;
    b.Clear();
    QVERIFY(b.text.isEmpty());
    QCOMPARE(b.caret + b.lineStart + b.homeMark, 0);
    QCOMPARE(b.runStart, 5);
    QCOMPARE(b.runLength, 3);
  }

  void operationsNeverReadOutsideAfterIndexesGoWrong() {
    // Indexes set beyond the text (as a careless caller could) are pulled
    // back in by every operation instead of reading outside the text.
    TerminalBuffer b;
    b.text = QStringLiteral("ab");
    b.caret = 40;
    b.lineStart = 30;
    // Caret 40 and line start 30 both lie beyond two characters, so the caret ends at 2, the end
    // of the text.
    b.CarriageReturn(false, [] { return QString(); });
    QCOMPARE(b.caret, 2);
    b.caret = 99;
    // Caret 99 is treated as the end, so the line feed appends CR LF there.
    b.LineFeed([] { return QString(); });
    QCOMPARE(Show(b), QStringLiteral("ab|^"));
    b.caret = -5;
    b.Backspace();
    QCOMPARE(b.caret, 0);
  }
};

QTEST_GUILESS_MAIN(tst_TerminalBuffer)
#include "tst_TerminalBuffer.moc"
