/*
 * Tests the error log and the window that shows it. The log stamps each line, keeps a limited
 * number of the latest ones and folds repeated lines into counts; it signals LineLogged when a
 * line or count is written. The window holds a snapshot of the text, taken when it is shown or
 * refreshed, so log and window can differ in between. Time comes from a test clock that stands
 * still until it is advanced, and file dialogs and message boxes are answered by a scripted
 * service.
 */
#include "common/clsErrorLog.h"
#include "common/frmErrorLog.h"
#include "common/modClock.h"
#include "common/modDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The prefix of a line logged at the test clock's starting time; it holds until the clock has
// moved on by a full second.
const QString Stamp = QStringLiteral("1/2/2026 10:00:00 AM, ");

// The expected log text for the numbers first to last, both included. It is empty when last is
// below first, which the row with no lines relies on: Entries(1, 0).
QString Entries(int first, int last) {
  QString s;
  for (int i = first; i <= last; ++i) s += Stamp + QString::number(i) + QStringLiteral("\r\n");
  return s;
}

// Finds a button by its exact caption, or gives null when there is none.
QPushButton* Button(QWidget* w, const QString& text) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// A file that can't be opened gives a marker text, so it can't be mistaken for an empty file.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

class tst_clsErrorLog : public QObject {
  Q_OBJECT
 private slots:
  // At most 2999 lines are kept: after 6000 the oldest is 3002, and 6000 - 3002 + 1 = 2999.
  void ring_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("2999 all kept") << 2999 << 1;
    QTest::newRow("3000 drops the first") << 3000 << 2;
    QTest::newRow("3001") << 3001 << 3;
    QTest::newRow("6000") << 6000 << 3002;
  }

  void ring() {
    QFETCH(int, count);
    QFETCH(int, first);
    clsTestClock clock;
    clsErrorLog log;
    // Each text is different, so no line is folded into a count and the limit alone decides what
    // stays.
    for (int i = 1; i <= count; ++i) log.LogError(QString::number(i));
    QCOMPARE(log.GetErrorLog(), Entries(first, count));
    // After a clear only what comes next is there.
    log.ClearErrorLog();
    QCOMPARE(log.GetErrorLog(), QString());
    log.LogError(QStringLiteral("frmTerminal: ProcessData - boom"));
    QCOMPARE(log.GetErrorLog(), Stamp + QStringLiteral("frmTerminal: ProcessData - boom\r\n"));
  }

  // A few lines repeated in turn at a unit's list rate, 3000 copies of each
  // within a second: one line alone is written once, lines in turn a few
  // times each; the rest are counted, and the lines before them stay; the
  // counts are written when another line comes and shown while they wait.
  void linesRepeatedInTurnAreCountedNotWritten_data() {
    QTest::addColumn<QStringList>("flood");
    QTest::addColumn<int>("writes");  // copies of each line written
    const QString mode = QStringLiteral("frmPyranceWorkStation: LevelingModeToString - Unknown Leveling Mode: 7");
    const QString boolean = QStringLiteral("clsVexaParser: ParseBoolean - Unknown Boolean Byte: 9");
    QTest::newRow("one line") << QStringList{mode} << 1;
    QTest::newRow("two lines in turn") << QStringList{mode, boolean} << clsErrorLog::RepeatWrites;
    QStringList many;
    // Exactly as many different texts as the log can follow at once, the largest flood that is
    // still folded.
    for (int i = 0; i < clsErrorLog::RepeatTexts; ++i) many << QStringLiteral("a: b - line %1").arg(i);
    QTest::newRow("as many as are folded") << many << clsErrorLog::RepeatWrites;
  }
  void linesRepeatedInTurnAreCountedNotWritten() {
    QFETCH(QStringList, flood);
    QFETCH(int, writes);
    clsTestClock clock;
    clsErrorLog log;
    QSignalSpy logged(&log, &clsErrorLog::LineLogged);
    // Earlier lines that must survive: a flood written in full would push them out, as 3000 copies
    // are more than the log keeps.
    for (int i = 1; i <= 2000; ++i) log.LogError(QString::number(i));
    const int n = int(flood.size());
    for (int i = 0; i < 3000 * n; ++i) {
      log.LogError(flood[i % n]);
      // One millisecond passes after each three rounds of the flood. With two lines that is every
      // 6 calls, so 6000 calls take 1000 ms.
      if (i % (3 * n) == 3 * n - 1) clock.Advance(1);  // 3000 copies of each a second
    }
    // The waiting counts are not signalled yet, only the lines really written.
    QCOMPARE(logged.count(), 2000 + writes * n);
    QString lines, counted;
    for (int k = 0; k < writes; ++k)
      for (const QString& t : flood) lines += Stamp + t + QStringLiteral("\r\n");
    // Each count covers the copies not written, so a line flooding alone shows 3000 - 1 = 2999.
    for (const QString& t : flood)
      counted += Stamp + t + QStringLiteral(" ... (Repeated %1 Times)\r\n").arg(3000 - writes);
    // Reading the log adds the waiting counts at the end. Their stamp is still 10:00:00 although
    // the clock now reads 10:00:01, so it is not the time of reading.
    QCOMPARE(log.GetErrorLog(), Entries(1, 2000) + lines + counted);
    log.LogError(QStringLiteral("frmTerminal: ProcessData - next"));
    // The new line first brings out one count per flooded line, n in all, and is then written
    // itself.
    QCOMPARE(logged.count(), 2000 + writes * n + n + 1);
    // The copies took a second.
    QCOMPARE(log.GetErrorLog(), Entries(1, 2000) + lines + counted +
                                    QStringLiteral("1/2/2026 10:00:01 AM, frmTerminal: ProcessData - next\r\n"));
  }

  void repeatsAreCountedInFiveSecondSpells() {
    clsTestClock clock;
    clsErrorLog log;
    QSignalSpy logged(&log, &clsErrorLog::LineLogged);
    // A copy every 100 ms for 12 s: the line, then a count at 5 s and 10 s.
    for (int ms = 0; ms <= 12000; ms += 100) {
      log.LogError(QStringLiteral("x"));
      clock.Advance(100);
    }
    QCOMPARE(logged.count(), 3);
    QVERIFY(logged.at(1).at(0).toString().endsWith(QLatin1String(", x ... (Repeated 50 Times)")));
    QVERIFY(logged.at(2).at(0).toString().endsWith(QLatin1String(", x ... (Repeated 50 Times)")));
    // The last 20 appear in the text without having been signalled.
    QVERIFY(log.GetErrorLog().endsWith(QLatin1String(", x ... (Repeated 20 Times)\r\n")));
  }

  // The same line after a pause is written again; one that comes back in
  // turn with others is written a few times, then counted, unless more
  // distinct lines came between than the log folds.
  void aLineAfterAPauseOrOtherLinesIsWritten_data() {
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("between");  // distinct other lines between the copies
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("written");
    const int most = clsErrorLog::RepeatTexts - 1;
    const int writes = clsErrorLog::RepeatWrites;
    // A copy exactly 1000 ms after the last is still a repeat; one millisecond more and it is
    // written as a new line.
    QTest::newRow("within the window") << 1000 << 0 << 2 << 1;
    QTest::newRow("after the window") << 1001 << 0 << 2 << 2;
    QTest::newRow("another line between") << 0 << 1 << 2 << 3;
    // Both the line and the one between reach the limit of writes, which gives two times that
    // limit.
    QTest::newRow("another line between, often") << 0 << 1 << 10 << 2 * writes;
    // The lines between and the line "a" together just fill what the log can follow, so each is
    // written up to the limit.
    QTest::newRow("as many between as are folded, often") << 0 << most << 10 << (most + 1) * writes;
    // One text too many and nothing is folded: all 10 copies of "a" are written, and so are the
    // lines in the 9 gaps between them.
    QTest::newRow("one more between, often") << 0 << most + 1 << 10 << 10 + 9 * (most + 1);
  }
  void aLineAfterAPauseOrOtherLinesIsWritten() {
    QFETCH(int, gapMs);
    QFETCH(int, between);
    QFETCH(int, copies);
    QFETCH(int, written);
    clsTestClock clock;
    clsErrorLog log;
    QSignalSpy logged(&log, &clsErrorLog::LineLogged);
    log.LogError(QStringLiteral("a"));
    // Starts at 1 because the first copy is already logged, so the lines between are logged one
    // time fewer than the copies.
    for (int c = 1; c < copies; ++c) {
      for (int i = 0; i < between; ++i) log.LogError(QString::number(i));
      clock.Advance(gapMs);
      log.LogError(QStringLiteral("a"));
    }
    // Lines written, counts not.
    int lines = 0;
    for (const QList<QVariant>& e : logged)
      if (!e.at(0).toString().contains(QLatin1String("(Repeated"))) ++lines;
    QCOMPARE(lines, written);
  }

  // A count waiting when the log is cleared is dropped with the lines.
  void clearDropsTheCountsWaiting() {
    clsTestClock clock;
    clsErrorLog log;
    log.LogError(QStringLiteral("a"));
    log.LogError(QStringLiteral("b"));
    log.LogError(QStringLiteral("a"));
    log.ClearErrorLog();
    QCOMPARE(log.GetErrorLog(), QString());
    // The clock has not moved, yet this copy is written in full: clearing also forgets which texts
    // were seen before.
    log.LogError(QStringLiteral("a"));
    QCOMPARE(log.GetErrorLog(), Stamp + QStringLiteral("a\r\n"));
  }

  void logReportsItsLinesToWhoeverShowsThem() {
    clsTestClock clock;
    clsErrorLog log;
    QSignalSpy logged(&log, &clsErrorLog::LineLogged);
    QSignalSpy cleared(&log, &clsErrorLog::Cleared);
    log.LogError(QStringLiteral("frmTerminal: Form_Load - one"));
    log.LogError(QStringLiteral("frmTerminal: Form_Load - two"));
    QCOMPARE(logged.count(), 2);
    // The signal carries the stamp but not the line end, which is only there in the whole text.
    QCOMPARE(logged.at(1).at(0).toString(), Stamp + QStringLiteral("frmTerminal: Form_Load - two"));
    log.ClearErrorLog();
    QCOMPARE(cleared.count(), 1);
  }

  void windowIsAViewThatGoesWithItsLog() {
    clsTestClock clock;
    auto log = std::make_unique<clsErrorLog>();
    // Asking for a log's window makes it on first use and gives the same one afterwards. The
    // QPointer shows when it is deleted.
    QPointer<frmErrorLog> w = frmErrorLog::ForLog(*log);
    QVERIFY(w);
    QCOMPARE(frmErrorLog::ForLog(*log), w.data());
    // Another log has a window of its own.
    clsErrorLog other;
    QVERIFY(frmErrorLog::ForLog(other) != w.data());
    // The log's end must take the window with it, or the window would be left showing a log that
    // is gone.
    log.reset();
    QVERIFY(!w);
  }

  void privateLogStaysPrivate() {
    clsTestClock clock;
    auto shared = std::make_shared<clsErrorLog>();
    // One reference is given a shared log, the other never is and must fall back on a log of its
    // own.
    clsErrorLogRef given, never;
    given.Set(shared);
    given.LogError(QStringLiteral("a: b - shared"));
    never.LogError(QStringLiteral("c: d - private"));
    QCOMPARE(shared->GetErrorLog(), Stamp + QStringLiteral("a: b - shared\r\n"));
    QCOMPARE(never.Get().GetErrorLog(), Stamp + QStringLiteral("c: d - private\r\n"));
    QVERIFY(never.Shared() != shared);
  }

  void windowLook() {
    frmErrorLog w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Debug Log - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(w.size(), QSize(713, 345));
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    w.show();
    w.resize(900, 500);
    QCOMPARE(w.size(), QSize(900, 500));
    // Buttons in one row 495 twips above the bottom, 1440 twips apart.
    const int W = 900 * 15, H = 500 * 15;
    const QStringList order = {"Close", "Refresh", "Clear", "Save As...", "Copy", "Select All"};
    for (int i = 0; i < order.size(); ++i) {
      QPushButton* b = Button(&w, order[i]);
      QVERIFY2(b, qPrintable(order[i]));
      // Close, at i = 0, lands at x = (13500 - 1470) / 15 = 802 and y = (7500 - 495) / 15 = 467;
      // each further button is 96 pixels to the left.
      QCOMPARE(b->geometry(), QRect((W - 1470 - 1440 * i) / 15, (H - 495) / 15, 89, 25));
    }
    auto* text = w.findChild<QPlainTextEdit*>();
    QCOMPARE(text->geometry(), QRect(8, 8, (W - 240) / 15, (H - 840) / 15));
    // Too small for the text area: the buttons still move.
    w.resize(10, 40);
    // Gives x = -88: the button goes past the left edge and is not held at 0.
    QCOMPARE(Button(&w, QStringLiteral("Close"))->x(), (150 - 1470) / 15);
  }

  void snapshotRefreshAndClear() {
    clsTestClock clock;
    clsErrorLog log;
    log.LogError(QStringLiteral("one"));
    // Shows the window with the log's text as it is now; "two", logged after this, must not appear
    // by itself.
    log.PrintMessageBoxErrorLog();
    frmErrorLog* w = frmErrorLog::ForLog(log);
    QVERIFY(w->isVisible());
    // Entries(0, -1) is empty, so only the one line is expected.
    QCOMPARE(w->MessageForSaving(), Entries(0, -1) + Stamp + QStringLiteral("one\r\n"));
    log.LogError(QStringLiteral("two"));
    QVERIFY(!w->Message().contains(QStringLiteral("two")));
    // Clearing the log alone leaves the window's text until a refresh.
    log.ClearErrorLog();
    QVERIFY(w->Message().contains(QStringLiteral("one")));
    log.LogError(QStringLiteral("three"));
    // Ctrl+R takes a new snapshot, which drops the cleared "one" and brings in "three".
    QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(w->MessageForSaving(), Stamp + QStringLiteral("three\r\n"));
    // The window's Clear empties both.
    QTest::mouseClick(Button(w, QStringLiteral("Clear")), Qt::LeftButton);
    QCOMPARE(w->Message(), QString());
    QCOMPARE(log.GetErrorLog(), QString());
    log.LogError(QStringLiteral("four"));
    // Ctrl+L does the same as the Clear button, for the log as well as the window.
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(log.GetErrorLog(), QString());
    // Close box and Esc hide, never destroy.
    w->close();
    QVERIFY(!w->isVisible());
    // Showing the log again must bring back the same window, so closing may only have hidden it.
    log.PrintMessageBoxErrorLog();
    QCOMPARE(frmErrorLog::ForLog(log), w);
    // The key goes to the text box, as it would with the focus there, and must still reach the
    // window.
    QTest::keyClick(w->findChild<QPlainTextEdit*>(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
  }

  void saveAsWritesWholeText() {
    clsTestClock clock;
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("debug.txt"));
    clsErrorLog log;
    log.LogError(QStringLiteral("first"));
    log.LogError(QStringLiteral("second"));
    log.PrintMessageBoxErrorLog();
    frmErrorLog* w = frmErrorLog::ForLog(log);
    auto* text = w->findChild<QPlainTextEdit*>();
    clsScriptedDialogService dialogs;
    // One answer for each of the three saves below; the null one stands for Cancel.
    dialogs.fileAnswers << path << path << QString();
    // Only a part selected: the whole text is saved all the same.
    QTextCursor c = text->textCursor();
    c.setPosition(3);
    c.setPosition(8, QTextCursor::KeepAnchor);
    text->setTextCursor(c);
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs.dialogTitles, QStringList{QStringLiteral("Save Debug Log As - Tessaline")});
    QCOMPARE(dialogs.dialogFilters, QStringList{QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*")});
    // Compared as bytes, so the line ends must reach the file as \r\n and the text as Latin-1.
    QCOMPARE(ReadBytes(path), log.GetErrorLog().toLatin1());
    // Ctrl with Shift does not save.
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // No second dialog came up, so the next answer is still waiting for the button.
    QCOMPARE(dialogs.dialogTitles.size(), 1);
    // The button saves too; a second save replaces the file.
    log.LogError(QStringLiteral("third"));
    // The window saves its snapshot, so "third" would be missing from the file without a refresh.
    w->cmdRefresh_Click();
    QTest::mouseClick(Button(w, QStringLiteral("Save As...")), Qt::LeftButton);
    QCOMPARE(ReadBytes(path), log.GetErrorLog().toLatin1());
    // Cancel shows nothing and changes nothing.
    w->cmdSaveAs_Click();
    // The third dialog did come up; it was cancelled, and the file must stay as it was.
    QCOMPARE(dialogs.dialogTitles.size(), 3);
    QCOMPARE(ReadBytes(path), log.GetErrorLog().toLatin1());
    QVERIFY(dialogs.boxes.isEmpty());
  }

  void saveAsFailureShowsWriteBox() {
    QTemporaryDir tmp;
    frmErrorLog w;
    w.setMessage(QStringLiteral("x\r\n"));
    clsScriptedDialogService dialogs;
    // The folder does not exist, so the file can't be created and the save must report it.
    dialogs.fileAnswers << tmp.filePath(QStringLiteral("missing-folder/debug.txt"));
    w.cmdSaveAs_Click();
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Save To File Error - Tessaline"));
  }

  void saveAsWithoutAFileNameSaysSo() {
    QTemporaryDir tmp;
    frmErrorLog w;
    w.setMessage(QStringLiteral("x\r\n"));
    clsScriptedDialogService dialogs;
    // A path ending in a slash has no file name; this gives a warning with another title than a
    // failed write, and no file is made.
    dialogs.fileAnswers << tmp.path() + QStringLiteral("/");  // a folder came back
    w.cmdSaveAs_Click();
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].icon, IDialogService::Icon::Warning);
    QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Error Saving Text File - Tessaline"));
    QVERIFY(dialogs.boxes[0].text.startsWith(QStringLiteral("There was an error saving the text file.\r\n\r\n")));
    QVERIFY(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
  }

  void selectAllAndCopy() {
    frmErrorLog w;
    w.setMessage(QStringLiteral("alpha\r\nbeta\r\n"));
    w.show();
    auto* text = w.findChild<QPlainTextEdit*>();
    QClipboard* cb = QGuiApplication::clipboard();
    cb->setText(QStringLiteral("before"));
    // An empty selection copies the empty text.
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    // Copying replaces what was on the clipboard even when nothing is selected.
    QCOMPARE(cb->text(), QString());
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    // The text box gives its lines back with \n alone, so the copy differs here from a saved file.
    QCOMPARE(cb->text(), QStringLiteral("alpha\nbeta\n"));
    cb->setText(QStringLiteral("before"));
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    // With Alt held as well the key is not taken as Copy, so the clipboard keeps its text.
    QCOMPARE(cb->text(), QStringLiteral("before"));
  }
};

// Needs the full application object, since the tests use widgets and the clipboard.
QTEST_MAIN(tst_clsErrorLog)
#include "tst_clsErrorLog.moc"
