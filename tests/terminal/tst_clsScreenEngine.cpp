// What the screen engine makes of received bytes: the escape machine, the
// control characters, line headers, trims, print modes and the log mirror.
#include "ScreenTestSupport.h"

#include <QtTest>

namespace {
// The header that line header mode 3 gives with the clock at 500 ms: the number is padded to ten
// characters, here five blanks and 0.500. The bar in it belongs to the header text and is not the
// bar that stands for a line end in the expected screens.
const QString kTick = QStringLiteral("     0.500 (sec) | ");
}

// Feeds bytes to a screen engine through a fresh ScreenRig and compares the terminal text, the
// three history buffers, the log file and the drawn output with expected strings. Most tests are
// table driven: a _data slot fills the columns and the slot of the same name fetches them and sets
// the options before it feeds. Expected texts write a CR LF pair as one bar, while a lone LF stays
// as it is. One feed goes through the escape machine, the control characters, the trims and the
// log together, so a change in one of them can show up in the tables of another.
class tst_clsScreenEngine : public QObject {
  Q_OBJECT
 private slots:
  // ---- escape sequences --------------------------------------------------
  void escapeSequences_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("history");  // empty: as the screen
    // The number in a row name is the escape state in which the sequence is broken: 1 after ESC, 2
    // after the bracket, 3 after the digit 2, 4 after the first 0x01, 5 after the semicolon, 6
    // after the second 0x01, 7 after the second semicolon. The ESC itself is lost, while the held
    // printable bytes come back as text.
    QTest::newRow("1 by printable: ESC dropped") << QByteArray("\x1bx") << "x" << "";
    QTest::newRow("1 by control") << QByteArray("ab\x1b\rX") << "Xb" << "";
    QTest::newRow("1 by ESC") << QByteArray("abc\rX\x1b\x1b[J") << "X" << "";
    QTest::newRow("2 by printable") << QByteArray("\x1b[x") << "[x" << "";
    // The held bracket is printed before the breaking control acts: the text is first ab[, then CR
    // goes back to the line start and X overwrites the a, which gives Xb[. With the order reversed
    // the bracket would land on the a.
    QTest::newRow("2 by control") << QByteArray("ab\x1b[\rX") << "Xb[" << "";
    // A breaking ESC does not end in state 0 but starts the next sequence, so the clear that
    // follows still works. The history keeps what the clear took off the screen and closes it with
    // a line end.
    QTest::newRow("2 by ESC") << QByteArray("\x1b[\x1b[2Jnew") << "new" << "[|new";
    QTest::newRow("3 by printable") << QByteArray("\x1b[2x") << "[2x" << "";
    QTest::newRow("3 by control") << QByteArray("\x1b[2\t") << "[2\t" << "";
    // CR puts the caret on the a, the given-back [2 overwrites ab, and the new sequence erases
    // from the caret, so the c goes before z is printed.
    QTest::newRow("3 by ESC") << QByteArray("abc\r\x1b[2\x1b[Jz") << "[2z" << "";
    // The 0x01 is held like the other bytes but never shows up in the text, since as a control
    // character it prints nothing when it is given back.
    QTest::newRow("4 by printable") << QByteArray("\x1b[\x01x") << "[x" << "";
    QTest::newRow("4 by control") << QByteArray("\x1b[\x01\t") << "[\t" << "";
    QTest::newRow("4 by a second 0x01") << QByteArray("\x1b[\x01\x01x") << "[x" << "";
    QTest::newRow("4 by ESC") << QByteArray("\x1b[\x01\x1bx") << "[x" << "";
    QTest::newRow("5 by ';'") << QByteArray("\x1b[\x01;;") << "[;;" << "";
    QTest::newRow("5 by 'H'") << QByteArray("\x1b[\x01;H") << "[;H" << "";
    QTest::newRow("5 by control") << QByteArray("\x1b[\x01;\t") << "[;\t" << "";
    QTest::newRow("5 by ESC") << QByteArray("\x1b[\x01;\x1bx") << "[;x" << "";
    QTest::newRow("6 by printable") << QByteArray("\x1b[\x01;\x01x") << "[;x" << "";
    QTest::newRow("6 by control") << QByteArray("ab\x1b[\x01;\x01\rX") << "Xb[;" << "";
    QTest::newRow("6 by control 0x01") << QByteArray("\x1b[\x01;\x01\x01") << "[;" << "";
    QTest::newRow("6 by ESC") << QByteArray("\x1b[\x01;\x01\x1bx") << "[;x" << "";
    QTest::newRow("7 by printable") << QByteArray("\x1b[\x01;\x01;x") << "[;;x" << "";
    QTest::newRow("7 by control") << QByteArray("\x1b[\x01;\x01;\t") << "[;;\t" << "";
    QTest::newRow("7 by ESC") << QByteArray("\x1b[\x01;\x01;\x1bx") << "[;;x" << "";
    // The parameters of the home sequence are bytes of value one, not the digit 1. The rows after
    // this one pin that down: neither the short form nor the form with digits moves the caret, and
    // both are printed as text.
    QTest::newRow("home sequence") << QByteArray("abc\r\ndef\x1b[\x01;\x01;HX") << "Xbc|def" << "";
    QTest::newRow("ESC [ H is not home") << QByteArray("ab\x1b[H") << "ab[H" << "";
    QTest::newRow("digit ones are not home") << QByteArray("\x1b[1;1H") << "[1;1H" << "";
    QTest::newRow("erase to end") << QByteArray("abcdef\rab\x1b[J") << "ab" << "";
    QTest::newRow("clear screen") << QByteArray("abc\x1b[2Jdef") << "def" << "abc|def";
    // The literal is split because a hex escape in C++ takes as many hex digits as follow, and d,
    // e and f would be read as part of it.
    QTest::newRow("FF clears") << QByteArray("abc\x0c" "def") << "def" << "abc|def";
    QTest::newRow("VT homes") << QByteArray("abc\r\ndef\x0bX") << "Xbc|def" << "";
    // Clearing sets a home mark in the history behind the kept text. Here old and its line end
    // fill positions 0 to 4, so the mark is 5 and a later home puts X on the a of abc, not on the
    // o of old.
    QTest::newRow("history homes to its mark") << QByteArray("old\x0c" "abc\x0bX") << "Xbc" << "old|Xbc";
    QTest::newRow("history erases after its mark") << QByteArray("old\x0c" "abc\x0b\x1b[J") << "" << "old|";
  }
  void escapeSequences() {
    QFETCH(QByteArray, input);
    QFETCH(QString, screen);
    QFETCH(QString, history);
    ScreenRig r;
    r.Feed(input);
    QCOMPARE(r.Screen(), screen);
    // An empty history column means the same as the screen, so a row cannot ask for an empty
    // history beside a screen that has text.
    QCOMPARE(r.History(), history.isEmpty() ? screen : history);
    QCOMPARE(r.engine.EscapeState(), 0);
    QVERIFY(r.DebugLines().isEmpty());
  }

  void sequenceSplitAcrossTicks_data() {
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QString>("screen");
    // The escape state has to outlive a feed, as a serial read may end anywhere inside a sequence.
    // A machine that started afresh with each read would print the bracket and the digit instead
    // of clearing.
    QTest::newRow("clear") << QList<QByteArray>{"old", "\x1b", "[", "2", "J", "new"} << "new";
    QTest::newRow("home") << QList<QByteArray>{"abc", "\x1b[", "\x01", ";", "\x01;", "HX"} << "Xbc";
    QTest::newRow("abandoned") << QList<QByteArray>{"\x1b[", "\x01;", "\x01", "x"} << "[;x";
  }
  void sequenceSplitAcrossTicks() {
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QString, screen);
    ScreenRig r;
    for (const QByteArray& b : reads) r.Feed(b);
    QCOMPARE(r.Screen(), screen);
  }

  void escapeStatesStepByStep() {
    // One byte a tick through the home sequence, then broken in state 7.
    ScreenRig r;
    const QByteArray steps[] = {"\x1b", "[", "\x01", ";", "\x01", ";"};
    // State 3 is left out on purpose: it is entered by the digit 2 of the clear sequence, while
    // this path takes 0x01 out of state 2 and so goes straight to 4.
    const int states[] = {1, 2, 4, 5, 6, 7};
    for (int i = 0; i < 6; ++i) {
      r.Feed(steps[i]);
      QCOMPARE(r.engine.EscapeState(), states[i]);
    }
    // The bracket breaks state 7 and gives back [;; before it is printed itself. With no ESC in
    // front it starts nothing, so the 2 is plain text too.
    r.Feed("[2");
    QCOMPARE(r.engine.EscapeState(), 0);
    QCOMPARE(r.Screen(), QStringLiteral("[;;[2"));
  }

  // ---- control characters ------------------------------------------------
  void controlCharacters_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("crLineFeed");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("beeps");
    QTest::newRow("BEL beeps, prints nothing") << QByteArray("ab\x07" "c") << false << "abc" << 1;
    QTest::newRow("BS moves back, erases nothing") << QByteArray("ABC\b\bx") << false << "AxC" << 0;
    QTest::newRow("BS at the start stays") << QByteArray("\bx") << false << "x" << 0;
    // BS counts CR and LF as characters of their own. The caret goes from 5 to 2, onto the CR, and
    // Z overwrites that alone, which leaves a lone LF that is not shown as a bar.
    QTest::newRow("BS crosses a line end") << QByteArray("ab\r\nc\b\b\bZ") << false << "abZ\nc" << 0;
    QTest::newRow("TAB is a literal") << QByteArray("a\tb") << false << "a\tb" << 0;
    QTest::newRow("LF at the end appends") << QByteArray("ab\ncd") << false << "ab|cd" << 0;
    // VT homes to 0, and LF then has a line below it, so it moves to the start of that line at
    // position 4 instead of adding one. X therefore replaces the c.
    QTest::newRow("LF mid-screen moves down") << QByteArray("ab\r\ncd\x0b\nX") << false << "ab|Xd" << 0;
    QTest::newRow("CR overwrites the line") << QByteArray("AB\rX") << false << "XB" << 0;
    QTest::newRow("CR with line feed option") << QByteArray("AB\rX") << true << "AB|X" << 0;
    // With the option on, CR already makes a line end and the LF after it makes another, hence the
    // empty line.
    QTest::newRow("CR LF with line feed option") << QByteArray("AB\r\nX") << true << "AB||X" << 0;
    // The length is given because the bytes contain a zero, at which a plain conversion from a C
    // string would stop. The literal holds seven bytes, so the eighth is its closing zero, one
    // more control that prints nothing.
    QTest::newRow("other controls do nothing") << QByteArray("a\x00\x01\x02\x1c\x1f" "b", 8) << false << "ab" << 0;
    // Overwriting does not stop at a line end: the five x replace a, b, c, CR and LF, and the two
    // lines become one.
    QTest::newRow("a run overwrites the line end") << QByteArray("abc\r\nde\x0bxxxxx") << false << "xxxxxde" << 0;
    QTest::newRow("high bytes are printable") << QByteArray("\x7f\x80\xff") << false << QString::fromLatin1("\x7f\x80\xff")
                                              << 0;
  }
  void controlCharacters() {
    QFETCH(QByteArray, input);
    QFETCH(bool, crLineFeed);
    QFETCH(QString, screen);
    ScreenRig r;
    r.options.boolCarriageReturnPrintLineFeed = crLineFeed;
    r.Feed(input);
    QCOMPARE(r.Screen(), screen);
    QCOMPARE(r.History(), screen);
    QTEST(r.sink.beeps, "beeps");
  }

  void printableAfterControlKeepsOrderInOneBatch() {
    // Runs, literals and controls mixed in one batch land in order.
    ScreenRig r;
    r.Feed("ab\tcd\x1b[xe\r\nf");
    QCOMPARE(r.Screen(), QStringLiteral("ab\tcd[xe|f"));
    // The whole batch costs a single draw, made after the last byte: the text and caret handed to
    // the sink equal the buffer's final state.
    QCOMPARE(r.sink.terminalDraws, 1);
    QCOMPARE(r.sink.terminalText, r.engine.TerminalBuf().text);
    QCOMPARE(r.sink.terminalCaret, r.engine.TerminalBuf().caret);
  }

  // ---- line headers ------------------------------------------------------
  void lineHeaderModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("header");
    const QString tick = QStringLiteral("    12.346 (sec) | ");
    QTest::newRow("0 none") << 0 << "";
    QTest::newRow("1 date") << 1 << "01/02/2026 | ";
    QTest::newRow("2 time") << 2 << "10:00:12 | ";
    QTest::newRow("3 tick") << 3 << tick;
    QTest::newRow("4 date time") << 4 << "01/02/2026 10:00:12 | ";
    QTest::newRow("5 date tick") << 5 << "01/02/2026 " + tick;
    QTest::newRow("6 time tick") << 6 << "10:00:12 " + tick;
    QTest::newRow("7 all") << 7 << "01/02/2026 10:00:12 " + tick;
  }
  void lineHeaderModes() {
    QFETCH(int, mode);
    QFETCH(QString, header);
    ScreenRig r;
    // The one advance of 12.3456 s moves both the time of day, to 10:00:12, and the tick, which is
    // rounded to 12.346 while the time of day is not rounded.
    r.clock.AdvanceNs(12'345'600'000LL);
    r.options.lngLineHeaderMode = mode;
    QCOMPARE(r.engine.GetLineHeader(), header);
    r.Feed("ab\ncd");
    QCOMPARE(r.Screen(), header + "ab|" + header + "cd");
    QVERIFY(r.DebugLines().isEmpty());
  }

  void unknownLineHeaderMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("8") << 8;
    QTest::newRow("-1") << -1;
  }
  void unknownLineHeaderMode() {
    QFETCH(int, mode);
    ScreenRig r;
    r.options.lngLineHeaderMode = mode;
    QCOMPARE(r.engine.GetLineHeader(), QString());
    // The list is compared whole, so one call must report exactly one message, and the header is
    // empty rather than that of some other mode.
    QCOMPARE(r.DebugLines(),
             QStringList{QStringLiteral("frmTerminal: GetLineHeader - Unknown Line Header Mode: %1").arg(mode)});
  }

  void tickText_data() {
    QTest::addColumn<qint64>("elapsedNs");
    QTest::addColumn<QString>("header");
    QTest::newRow("zero") << 0LL << "     0.000 (sec) | ";
    QTest::newRow("half a second") << 500'000'000LL << "     0.500 (sec) | ";
    QTest::newRow("rounds to three decimals") << 12'345'600'000LL << "    12.346 (sec) | ";
    // The value lies exactly between 1.234 and 1.235. Rounding half to even, or a binary fraction
    // slightly below the half, would give 1.234.
    QTest::newRow("a half rounds up") << 1'234'500'000LL << "     1.235 (sec) | ";
    QTest::newRow("widest value fills ten") << 999'999'000'000'000LL << "999999.000 (sec) | ";
    // The elapsed time is 1000000.5 s, yet the header shows 0.000 and not 0.500: the tick starts
    // again at the moment it is read and does not wrap by a remainder.
    QTest::newRow("beyond 999999 s restarts") << 1'000'000'500'000'000LL << "     0.000 (sec) | ";
  }
  void tickText() {
    QFETCH(qint64, elapsedNs);
    QFETCH(QString, header);
    ScreenRig r;
    r.options.lngLineHeaderMode = 3;
    r.clock.AdvanceNs(elapsedNs);
    QCOMPARE(r.engine.GetLineHeader(), header);
  }

  void resetTimerTickRestartsTheClock() {
    ScreenRig r;
    r.options.lngLineHeaderMode = 3;
    r.clock.Advance(7000);
    r.engine.ResetTimerTick();
    r.clock.Advance(500);
    QCOMPARE(r.engine.GetLineHeader(), kTick);
  }

  void emptyLinesGetHeaders() {
    ScreenRig r;
    r.clock.Advance(500);
    r.options.lngLineHeaderMode = 3;
    r.Feed("\n\nx");
    // A header is written when its line gets its first output, and a bare LF counts as that. Each
    // of the two LFs therefore writes a header and then its break, and x writes the third.
    QCOMPARE(r.Screen(), kTick + "|" + kTick + "|" + kTick + "x");
  }

  // ---- trims -------------------------------------------------------------
  void lineCountTrim_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("screen");
    QTest::newRow("N=2 keeps two lines and the current") << 2 << QByteArray("1\r\n2\r\n3\r\n4") << "2|3|4";
    QTest::newRow("N=1") << 1 << QByteArray("1\r\n2\r\n3\r\n4") << "3|4";
    QTest::newRow("N=0 counts as 1") << 0 << QByteArray("1\r\n2\r\n3\r\n4") << "3|4";
    QTest::newRow("N<0 counts as 1") << -3 << QByteArray("1\r\n2\r\n3\r\n4") << "3|4";
    // The line in progress is kept on top of N, and adding one to the largest int would overflow,
    // so this row guards the arithmetic of the trim.
    QTest::newRow("N at its largest") << std::numeric_limits<int>::max() << QByteArray("1\r\n2\r\n3\r\n4")
                                      << "1|2|3|4";
    QTest::newRow("fewer lines than N") << 5 << QByteArray("1\r\n2\r\n3\r\n4") << "1|2|3|4";
    QTest::newRow("line in progress empty") << 1 << QByteArray("1\r\n2\r\n") << "2|";
  }
  void lineCountTrim() {
    QFETCH(int, lines);
    QFETCH(QByteArray, input);
    QFETCH(QString, screen);
    ScreenRig r;
    r.engine.setLineCount(lines);
    QVERIFY(r.engine.LineCount() >= 1);
    r.Feed(input);
    QCOMPARE(r.Screen(), screen);
    // The line trim works on the terminal buffer alone. The history is compared with the full
    // input, whatever N is.
    QCOMPARE(r.History(), Shown(QString::fromLatin1(input)));  // history is not cut by N
    const TerminalBuffer& t = r.engine.TerminalBuf();
    QCOMPARE(t.caret, t.Length());
    QVERIFY(t.lineStart >= 0 && t.lineStart <= t.Length());
  }

  void trimMovesCaretOutOfRemovedLines() {
    ScreenRig r;
    r.engine.setLineCount(5);
    r.Feed("a\r\nb\r\nc\r\nd");
    r.engine.setLineCount(1);
    // The caret stands in line a when a and b, six characters with their line ends, are removed.
    // Shifted by the cut it would be -6, so it is held at 0 and the next X replaces the c.
    r.Feed("\x0b");  // home: caret 0, then the trim removes lines above
    const TerminalBuffer& t = r.engine.TerminalBuf();
    QCOMPARE(r.Screen(), QStringLiteral("c|d"));
    QCOMPARE(t.caret, 0);
    r.Feed("X");
    QCOMPARE(r.Screen(), QStringLiteral("X|d"));
  }

  void lineCountForPane_data() {
    QTest::addColumn<double>("pane");
    QTest::addColumn<double>("line");
    QTest::addColumn<int>("n");
    // The rows fit pane height over line height, less three lines, cut to a whole number and never
    // below 1: 100 / 10 - 3 gives 7. A line height of 0 must not be divided by and gives 1 as
    // well.
    QTest::newRow("tall pane") << 100.0 << 10.0 << 7;
    QTest::newRow("truncates") << 105.0 << 10.0 << 7;
    QTest::newRow("exactly one") << 40.0 << 10.0 << 1;
    QTest::newRow("Fix gives 0") << 35.0 << 10.0 << 1;
    QTest::newRow("Fix gives less than 0") << 10.0 << 10.0 << 1;
    QTest::newRow("no pane") << 0.0 << 10.0 << 1;
    QTest::newRow("no font height") << 300.0 << 0.0 << 1;
  }
  void lineCountForPane() {
    QFETCH(double, pane);
    QFETCH(double, line);
    QTEST(clsScreenEngine::LineCountFor(pane, line), "n");
  }

  void removeExtraText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("lineStart");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<int>("lineStartAfter");
    const QString x40k(40000, u'x');
    QTest::newRow("not longer: unchanged") << QString(300, u'a') << 300 << 0 << 300 << 300 << 300 << 0;
    // The text has 35002 characters, 5002 over the limit. The first LF from there on is at 20001,
    // so 20002 characters go and 15000 stay: cutting at whole lines can leave far less than the
    // limit.
    QTest::newRow("cut at the first LF after the excess")
        << QString(20000, u'a') + "\r\n" + QString(15000, u'b') << 35002 << 20002 << 30000 << 15000 << 15000 << 0;
    // The excess of 10005 ends inside the run of x with no LF after it, so the cut is made right
    // there and exactly 30000 remain. The line start was in the removed part and becomes 0.
    QTest::newRow("line longer than the limit")
        << QStringLiteral("abc\r\n") + x40k << 40005 << 5 << 30000 << 30000 << 30000 << 0;
    // This differs from the line trim, where a caret in the removed lines goes to 0: here it goes
    // to the end of the text, so later output is appended.
    QTest::newRow("caret in the removed part goes to the end")
        << QString(20000, u'a') + "\r\n" + QString(15000, u'b') << 10 << 0 << 30000 << 15000 << 15000 << 0;
    // Positions behind the cut move back by its 20002 characters: the caret from 35006 to 15004
    // and the line start from 35004 to 15002.
    QTest::newRow("line start after the cut moves back")
        << QString(20000, u'a') + "\r\n" + QString(15000, u'b') + "\r\ncc" << 35006 << 35004 << 30000 << 15004 << 15004
        << 15002;
  }
  void removeExtraText() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, lineStart);
    QFETCH(int, limit);
    ScreenRig r;
    TerminalBuffer b;
    b.text = text;
    b.caret = caret;
    b.lineStart = lineStart;
    b.homeMark = 3;
    r.engine.RemoveExtraText(b, limit);
    QTEST(b.Length(), "length");
    QTEST(b.caret, "caretAfter");
    QTEST(b.lineStart, "lineStartAfter");
    QVERIFY(text.endsWith(b.text));
    QVERIFY(b.homeMark <= b.Length());
  }

  void terminalCutTo30000WithALongLine() {
    ScreenRig r;
    r.Feed("abc\r\n" + QByteArray(40000, 'x'));
    // A reference to the engine's own buffer, so the checks after the later feeds see the new
    // state without fetching it again.
    const TerminalBuffer& t = r.engine.TerminalBuf();
    QVERIFY(t.Length() <= clsScreenEngine::TerminalTextLimit);
    // The length is bounded only to within one batch, as the exact value depends on how the input
    // falls into batches when the cut is made.
    QVERIFY(t.Length() > clsScreenEngine::TerminalTextLimit - clsScreenEngine::CharactersPerBatch);
    QVERIFY(!t.text.contains(u'a'));
    QCOMPARE(t.caret, t.Length());
    QVERIFY(t.lineStart >= 0 && t.lineStart <= t.Length());
    // The cursor line's start was cut away: CR goes to what remains of it.
    r.Feed("\rZ");
    QVERIFY(t.text.startsWith(QStringLiteral("Zxx")));
    QCOMPARE(t.caret, 1);
    // Ending the over-long line cuts at its line end: the whole line goes.
    r.Feed("\n");
    // The added line end takes the text past the limit, and the first LF after the excess is its
    // very last character. Caret and line start must both follow to 0, or the next byte would be
    // written outside the empty text.
    QCOMPARE(t.Length(), 0);
    QCOMPARE(t.caret, 0);
    QCOMPARE(t.lineStart, 0);
    QVERIFY(r.DebugLines().isEmpty());
  }

  void terminalCutAtLineEndAfterTheExcess() {
    ScreenRig r;
    QByteArray in;
    for (int i = 0; i < 400; ++i) in += QByteArray::number(i).rightJustified(98, '.') + "\r\n";  // 100 a line
    r.Feed(in);
    const TerminalBuffer& t = r.engine.TerminalBuf();
    QVERIFY(t.Length() <= 30000);
    QVERIFY(t.text.startsWith(QByteArray::number(400 - t.Length() / 100).rightJustified(98, '.')));
    QVERIFY(t.text.endsWith(QStringLiteral("399\r\n")));
  }

  // ---- print modes -------------------------------------------------------
  void printModes_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("termMode");
    QTest::addColumn<bool>("lineFeed");
    QTest::addColumn<int>("lineFeedByte");
    QTest::addColumn<int>("headerMode");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("normal");
    const QString h = kTick;
    QTest::newRow("disabled: no renderings") << false << 1 << true << 0x0A << 0 << QByteArray("A\r\n") << "A|" << ""
                                             << "" << "A|";
    QTest::newRow("hex terminal") << true << 1 << true << 0x0A << 0 << QByteArray("A\r\n") << "<41><0D><0A>|"
                                  << "<41><0D><0A>|" << "<65><13><10>|" << "A|";
    QTest::newRow("decimal terminal") << true << 2 << true << 0x0A << 0 << QByteArray("A\r\n") << "<65><13><10>|"
                                      << "<41><0D><0A>|" << "<65><13><10>|" << "A|";
    // Without the line-feed option the renderings get no headers either, although mode 3 is set;
    // the normal history still does, because it has lines of its own.
    QTest::newRow("no line-feed option: one line") << true << 1 << false << 0x0A << 3 << QByteArray("A\r\nB")
                                                   << "<41><0D><0A><42>" << "<41><0D><0A><42>"
                                                   << "<65><13><10><66>" << h + "A|" + h + "B";
    QTest::newRow("other line-feed byte") << true << 1 << true << 0x0D << 0 << QByteArray("A\r\n") << "<41><0D>|<0A>"
                                          << "<41><0D>|<0A>" << "<65><13>|<10>" << "A|";
    QTest::newRow("normal terminal, renderings in history") << true << 0 << true << 0x0A << 0 << QByteArray("A\r\n")
                                                            << "A|" << "<41><0D><0A>|" << "<65><13><10>|" << "A|";
    // A rendering writes the next header right after the break, so it ends with a header that has
    // no bytes yet. The normal text waits for the next output and ends with the bar.
    QTest::newRow("headers start and follow each break") << true << 1 << true << 0x0A << 3 << QByteArray("A\r\n")
                                                         << h + "<41><0D><0A>|" + h << h + "<41><0D><0A>|" + h
                                                         << h + "<65><13><10>|" + h << h + "A|";
    // In a print mode the screen lists the bytes and obeys none of them, while the normal history
    // is still fed through the escape machine and records the clear as a line end.
    QTest::newRow("escape bytes are listed, screen not cleared")
        << true << 1 << true << 0x0A << 0 << QByteArray("ab\x1b[2Jx") << "<61><62><1B><5B><32><4A><78>"
        << "<61><62><1B><5B><32><4A><78>" << "<97><98><27><91><50><74><120>" << "ab|x";
    QTest::newRow("every byte value") << true << 2 << false << 0x0A << 0 << QByteArray("\x00\x09\xff", 3)
                                      << "<0><9><255>" << "<00><09><FF>" << "<0><9><255>" << "\t" + QString(QChar(0xff));
  }
  void printModes() {
    QFETCH(bool, enabled);
    QFETCH(int, termMode);
    QFETCH(bool, lineFeed);
    QFETCH(int, lineFeedByte);
    QFETCH(int, headerMode);
    QFETCH(QByteArray, input);
    ScreenRig r;
    r.clock.Advance(500);
    r.options.boolAsciiPrintModesEnabled = enabled;
    r.options.lngTerminalCharacterPrintMode = termMode;
    r.options.boolAsciiPrintLineFeed = lineFeed;
    r.options.bytAsciiPrintLineFeedByte = quint8(lineFeedByte);
    r.options.lngLineHeaderMode = headerMode;
    r.Feed(input);
    QTEST(r.Screen(), "screen");
    QTEST(r.History(1), "hex");
    QTEST(r.History(2), "dec");
    QTEST(r.History(0), "normal");
    for (int m = 1; m <= 2; ++m) QCOMPARE(r.engine.HistoryBuffer(m)->caret, r.engine.HistoryBuffer(m)->Length());
    if (termMode != 0 && enabled) QCOMPARE(r.engine.TerminalBuf().caret, r.engine.TerminalBuf().Length());
  }

  // ---- the log mirror ----------------------------------------------------
  void logMirror_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("crLineFeed");
    QTest::addColumn<int>("headerMode");
    QTest::addColumn<QString>("log");
    const QString h = kTick;
    QTest::newRow("CR overwrites") << QByteArray("abc\rx") << false << 0 << "xbc";
    QTest::newRow("CR on an empty file") << QByteArray("\rab") << false << 0 << "ab";
    QTest::newRow("CR with line feed option") << QByteArray("AB\rX") << true << 0 << "AB|X";
    QTest::newRow("BS") << QByteArray("abc\b\bX") << false << 0 << "aXc";
    QTest::newRow("BS stops at the first byte") << QByteArray("\b\bX") << false << 0 << "X";
    QTest::newRow("LF on the last line appends") << QByteArray("ab\ncd") << false << 0 << "ab|cd";
    QTest::newRow("LF inside moves to the next line") << QByteArray("ab\r\ncd\x0b\nZ") << false << 0 << "ab|Zd";
    // Clearing the screen does not empty the file: it ends the line and moves the home position to
    // the t of three, so the X lands there and the first two lines stay.
    QTest::newRow("Home after clear-screen") << QByteArray("one\r\ntwo\x0cthree\r\nfour\x0bX") << false << 0
                                             << "one|two|Xhree|four";
    QTest::newRow("home sequence") << QByteArray("abc\x1b[\x01;\x01;HX") << false << 0 << "Xbc";
    // Here log and screen part: the screen would show ab, but the file is not shortened and keeps
    // the older cdef behind the write position.
    QTest::newRow("erase to end leaves the file") << QByteArray("abcdef\rab\x1b[J") << false << 0 << "abcdef";
    QTest::newRow("TAB and given-back literals") << QByteArray("a\t\x1b[2x") << false << 0 << "a\t[2x";
    QTest::newRow("headers") << QByteArray("ab\ncd") << false << 3 << h + "ab|" + h + "cd";
    QTest::newRow("empty lines get headers") << QByteArray("\n\nx") << false << 3 << h + "|" + h + "|" + h + "x";
    // CR goes back to the start of the line, header included. The header is then written again
    // over the old one, and because its width is the same, X falls on the a.
    QTest::newRow("CR rewrites the header") << QByteArray("ab\rX") << false << 3 << h + "Xb";
  }
  void logMirror() {
    QFETCH(QByteArray, input);
    QFETCH(bool, crLineFeed);
    QFETCH(int, headerMode);
    ScreenRig r;
    r.clock.Advance(500);
    r.options.boolCarriageReturnPrintLineFeed = crLineFeed;
    r.options.lngLineHeaderMode = headerMode;
    QVERIFY(r.StartLog());
    r.Feed(input);
    QTEST(r.LogText(), "log");
  }

  void logHoldsWhatScrolledOff() {
    ScreenRig r;
    r.engine.setLineCount(1);
    QVERIFY(r.StartLog());
    r.Feed("1\r\n2\r\n3\r\n4");
    QCOMPARE(r.Screen(), QStringLiteral("3|4"));
    QCOMPARE(r.LogText(), QStringLiteral("1|2|3|4"));
  }

  void printModeAppendsToTheLogEnd_data() {
    QTest::addColumn<int>("termMode");
    QTest::addColumn<QString>("log");
    QTest::newRow("hexadecimal") << 1 << "abc<41><0D><0A>|";
    QTest::newRow("decimal") << 2 << "abc<65><13><10>|";
  }
  void printModeAppendsToTheLogEnd() {
    QFETCH(int, termMode);
    ScreenRig r;
    QVERIFY(r.StartLog());
    r.Feed("abc\r");  // normal mode: W back at the line start
    // Log positions count from 1, so 1 is the first byte and size + 1 is the place just behind the
    // last one.
    QCOMPARE(r.engine.Log().WritePosition(), 1);
    r.options.boolAsciiPrintModesEnabled = true;
    r.options.lngTerminalCharacterPrintMode = termMode;
    // The print mode must jump to the end of the file first. Written at position 1, the rendering
    // would overwrite abc.
    r.Feed("A\r\n");
    QTEST(r.LogText(), "log");
    QCOMPARE(r.engine.Log().WritePosition(), r.logFile.size() + 1);
    // The line start moves along with the write position; left behind, a CR after the return to
    // normal mode would go back into the older text.
    QCOMPARE(r.engine.Log().LineStartPosition(), r.logFile.size() + 1);
    // Back in the normal mode the screen text follows at the end.
    r.options.boolAsciiPrintModesEnabled = false;
    r.Feed("xy");
    QVERIFY(r.LogText().endsWith(QStringLiteral("|xy")));
  }

  void hexModeHeadersInAnEmptyLog() {
    ScreenRig r;
    r.clock.Advance(500);
    r.options.boolAsciiPrintModesEnabled = true;
    r.options.lngTerminalCharacterPrintMode = 1;
    r.options.lngLineHeaderMode = 3;
    QVERIFY(r.StartLog());
    r.Feed("A\r\n");
    const QString expected = kTick + "<41><0D><0A>|" + kTick;
    QCOMPARE(r.Screen(), expected);
    QCOMPARE(r.LogText(), expected);
  }

  void logStartEmptiesAndStopKeepsTheFile() {
    ScreenRig r;
    r.logFile.setData("stale");
    QVERIFY(r.StartLog());
    QCOMPARE(r.logFile.size(), 0);
    r.Feed("ab");
    r.engine.StopLog();
    r.Feed("cd");
    QCOMPARE(r.LogText(), QStringLiteral("ab"));
    QVERIFY(!r.engine.Logging());
  }

  // The log overwrites text in place, so it needs an open, writable device in which it can set the
  // position. A refusal leaves logging off.
  void logRefusesDevicesItCannotAddress() {
    clsScreenEngine e;
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    QVERIFY(!e.StartLog(&readOnly));
    QBuffer closed;
    QVERIFY(!e.StartLog(&closed));
    QVERIFY(!e.StartLog(nullptr));
    QVERIFY(!e.Logging());
    // A file in append mode would take every byte at its end.
    QTemporaryDir dir;
    QFile appending(dir.filePath(QStringLiteral("a.log")));
    QVERIFY(appending.open(QIODevice::ReadWrite | QIODevice::Append));
    QVERIFY(!e.StartLog(&appending));
    QVERIFY(!e.Logging());
  }

  void logFileOnDisk() {
    ScreenRig r;
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("term.log")));
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.write("old contents");
    QVERIFY(r.engine.StartLog(&f));
    r.Feed("line one\r\nline two\rLINE\x0c");
    // The file is declared after the rig and is destroyed before it, so logging has to end while
    // the file still exists. The test closes the file itself.
    r.engine.StopLog();
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The raw bytes are compared here: the old contents are gone, LINE has replaced line, and the
    // form feed has added a CR LF.
    QCOMPARE(f.readAll(), QByteArray("line one\r\nLINE two\r\n"));
  }

  // ---- history -----------------------------------------------------------
  void refreshHistory_data() {
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("visible, unfocused") << false << false << true << true;
    QTest::newRow("focused: kept for the selection") << false << true << true << false;
    QTest::newRow("hidden") << false << false << false << false;
    QTest::newRow("forced while focused") << true << true << false << true;
  }
  void refreshHistory() {
    QFETCH(bool, force);
    QFETCH(bool, active);
    QFETCH(bool, visible);
    QFETCH(bool, drawn);
    ScreenRig r;
    r.sink.historyActive = active;
    r.sink.historyVisible = visible;
    r.Feed(QByteArray(70000, 'h'));
    QVERIFY(r.engine.HistoryChanged());
    r.engine.RefreshHistory(force);
    // The cut does not depend on drawing, so a history that stays hidden or focused cannot grow
    // past its limit at a refresh.
    QCOMPARE(r.engine.HistoryNormal().Length(), clsScreenEngine::HistoryTextLimit);  // cut in any case
    QCOMPARE(r.sink.historyDraws, drawn ? 1 : 0);
    QCOMPARE(r.engine.HistoryChanged(), !drawn);
    if (drawn) {
      QCOMPARE(r.sink.historyText, r.engine.HistoryNormal().text);
      QCOMPARE(r.sink.historyCaret, clsScreenEngine::HistoryTextLimit);
    }
    // Nothing new: an unforced refresh draws nothing more.
    r.sink.historyActive = false;
    r.sink.historyVisible = true;
    // The total is one draw in each row, for two reasons: after a first draw the changed flag is
    // clear and nothing happens, while a refused one left it set and the draw is made now.
    r.engine.RefreshHistory(false);
    QCOMPARE(r.sink.historyDraws, 1);
  }

  void refreshHistoryShowsThePrintModeRendering() {
    ScreenRig r;
    r.options.boolAsciiPrintModesEnabled = true;
    // The history has a print mode of its own, which selects the buffer to be drawn; the
    // terminal's mode is not set here.
    r.options.lngHistoryCharacterPrintMode = 1;
    r.Feed("A");
    r.engine.RefreshHistory(false);
    QCOMPARE(r.sink.historyText, QStringLiteral("<41>"));
  }

  void clearCommands() {
    ScreenRig r;
    QVERIFY(r.StartLog());
    r.Feed("abc\r\ndef\x0c" "x");
    r.engine.ClearTerminal();
    QCOMPARE(r.sink.terminalText, QString());
    QCOMPARE(r.LogText(), QStringLiteral("abc|def|x"));  // the log is not touched
    r.Feed("new");
    QCOMPARE(r.Screen(), QStringLiteral("new"));
    r.engine.ClearHistory();
    QCOMPARE(r.History(0) + r.History(1) + r.History(2), QString());
    // The form feed had put the mark behind abc and def. Left there, it would point past the end
    // of the emptied text at the next home.
    QCOMPARE(r.engine.HistoryNormal().homeMark, 0);
    QCOMPARE(r.sink.historyDraws, 1);
  }
};

// No widgets are needed, as the sink only records what would be drawn, so a core application
// without a display is enough.
QTEST_GUILESS_MAIN(tst_clsScreenEngine)
#include "tst_clsScreenEngine.moc"
