// The terminal pane follows the screen engine's buffer by small edits, yet
// after every quiet moment shows exactly what setting its whole text and
// caret would show: same text, caret and scroll position, over random
// traffic cut into random reads, in every print mode, through trims by
// line count and by size.
#include "ScreenTestSupport.h"

#include "terminal/clsTerminalPaneUpdater.h"
#include "terminal/modTerminalView.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {
class clsUpdaterSink : public clsRecordingSink {
 public:
  clsTerminalPaneUpdater* updater = nullptr;
  void SetBoxTextAndCaret(enmTerminalBox box, const QString& strText, qint32 lngCaret) override {
    clsRecordingSink::SetBoxTextAndCaret(box, strText, lngCaret);
    if (box == enmTerminalBox::Terminal && updater) updater->Show(strText, lngCaret);
  }
};

QPlainTextEdit* MakePane() {
  auto* p = new QPlainTextEdit;
  p->setLineWrapMode(QPlainTextEdit::NoWrap);
  p->setReadOnly(true);
  p->setUndoRedoEnabled(false);
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::Monospace);
  f.setPointSizeF(8.25);
  p->setFont(f);
  p->resize(420, 260);
  p->show();
  return p;
}

// The way the pane was drawn before: whole text, then the caret.
void ShowWhole(QPlainTextEdit* p, const QString& text, qint32 caret) {
  p->setPlainText(text);
  QTextCursor c = p->textCursor();
  c.setPosition(qBound(0, int(modTerminalView::PanePosition(text, caret)), p->document()->characterCount() - 1));
  p->setTextCursor(c);
}

// Notes the blocks the pane has to lay out (those asked for without a
// layout), by their text.
class clsCountingLayout : public QPlainTextDocumentLayout {
 public:
  using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
  mutable QStringList laidOut;
  QRectF blockBoundingRect(const QTextBlock& block) const override {
    if (block.isValid() && block.layout() && block.layout()->lineCount() == 0) laidOut << block.text();
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  }
};

QString Lines(int first, int last) {
  QString t;
  for (int i = first; i <= last; ++i) t += QStringLiteral("line %1\r\n").arg(i, 2, 10, QLatin1Char('0'));
  return t;
}

class clsPaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

QByteArray Traffic(QRandomGenerator& rng, int bytes, bool longLines) {
  static const char* const pieces[] = {"\r\n", "\r\n", "\r\n", "\r", "\n", "\b", "\b\b\b", "\t", "\x0b", "\x0c",
                                       "\x1b[J", "\x1b[2J", "\x1b[\x01;\x01;H", "\x1b[x", "\r\r\n", "\n\r"};
  QByteArray out;
  while (out.size() < bytes) {
    const quint32 pick = rng.bounded(100);
    if (pick < 50) {
      const int n = 1 + int(rng.bounded(60));
      for (int i = 0; i < n; ++i) out += char(32 + rng.bounded(224));
    } else if (longLines && pick < 53) {
      out += QByteArray(4000 + int(rng.bounded(12000)), char('A' + rng.bounded(26)));
    } else {
      out += pieces[rng.bounded(int(std::size(pieces)))];
    }
  }
  return out;
}
}  // namespace

class tst_clsTerminalPaneUpdater : public QObject {
  Q_OBJECT
 private slots:
  void paneEqualsTheBufferAfterEveryQuietMoment_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("termMode");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("longLines");
    QTest::addColumn<int>("header");
    QTest::newRow("normal, line-count trims") << 11u << 0 << 5 << false << 0;
    QTest::newRow("normal, size trims") << 12u << 0 << 1000 << true << 0;
    QTest::newRow("normal, headers, both trims") << 13u << 0 << 12 << true << 3;
    QTest::newRow("hexadecimal, line-count trims") << 14u << 1 << 4 << false << 0;
    QTest::newRow("hexadecimal, size trims") << 15u << 1 << 1000 << true << 3;
    QTest::newRow("decimal, line-count trims") << 16u << 2 << 7 << false << 0;
    QTest::newRow("decimal, size trims") << 17u << 2 << 1000 << true << 0;
  }
  void paneEqualsTheBufferAfterEveryQuietMoment() {
    QFETCH(quint32, seed);
    QFETCH(int, termMode);
    QFETCH(int, lineCount);
    QFETCH(bool, longLines);
    QFETCH(int, header);
    QRandomGenerator rng(seed);
    ScreenRig r;
    r.options.boolAsciiPrintModesEnabled = termMode != 0;
    r.options.lngTerminalCharacterPrintMode = termMode;
    r.options.lngLineHeaderMode = header;
    r.engine.setLineCount(lineCount);
    std::unique_ptr<QPlainTextEdit> pane(MakePane());
    std::unique_ptr<QPlainTextEdit> reference(MakePane());
    clsTerminalPaneUpdater updater(pane.get());
    clsUpdaterSink sink;
    sink.updater = &updater;
    r.engine.setScreenSink(&sink);

    int quiet = 0;
    for (int round = 0; round < 40; ++round) {
      r.channel.rx += Traffic(rng, 200 + int(rng.bounded(longLines ? 30000 : 3000)), longLines);
      // Random reads and ticks, frames passing now and then.
      while (!r.channel.rx.isEmpty() || r.engine.PendingLength() > 0) {
        r.channel.chunk = 1 + rng.bounded(1200);
        r.engine.tmrReceive_Timer();
        if (rng.bounded(4) == 0) r.clock.Advance(1 + rng.bounded(20));
      }
      if (rng.bounded(3) == 0) r.engine.tmrReceive_Timer();  // the tick after a clear-screen
      // Quiet: the window flushes the pane.
      updater.Flush();
      QVERIFY(!updater.UpdatePending());
      ShowWhole(reference.get(), sink.terminalText, sink.terminalCaret);
      // (After a clear-screen the buffer is emptied but the pane keeps the
      // old screen until the next batch: it shows the last drawn text.)
      QCOMPARE(pane->toPlainText(), reference->toPlainText());
      QCOMPARE(pane->document()->blockCount(), reference->document()->blockCount());
      QCOMPARE(pane->textCursor().position(), reference->textCursor().position());
      QVERIFY(!pane->textCursor().hasSelection());
      QCOMPARE(pane->verticalScrollBar()->value(), reference->verticalScrollBar()->value());
      // Sideways the pane scrolls as little as shows the caret, from where
      // it was, so only the caret's being in view is compared.
      QVERIFY(pane->viewport()->rect().contains(pane->cursorRect().center()));
      ++quiet;
    }
    QCOMPARE(quiet, 40);
    // The text was set whole once, at the start; every other update edited.
    QCOMPARE(updater.FullResets(), 1);
    QVERIFY(updater.Updates() > 40);
  }

  void updatesCoalesceToOneAFrame() {
    clsTestClock clock;
    std::unique_ptr<QPlainTextEdit> pane(MakePane());
    clsTerminalPaneUpdater updater(pane.get());
    updater.Show(QStringLiteral("a"), 1);  // after a pause: at once
    QCOMPARE(pane->toPlainText(), QStringLiteral("a"));
    QCOMPARE(updater.Updates(), 1);
    QString text = QStringLiteral("a");
    for (int i = 0; i < 10; ++i) {
      text += u'b';
      updater.Show(text, qint32(text.size()));
    }
    QCOMPARE(updater.Updates(), 1);
    QVERIFY(updater.UpdatePending());
    clock.Advance(clsTerminalPaneUpdater::FrameIntervalMs);
    QCOMPARE(updater.Updates(), 2);
    QCOMPARE(pane->toPlainText(), text);
    QCOMPARE(pane->textCursor().position(), text.size());
    clock.Advance(100);  // nothing waiting: nothing redrawn
    QCOMPARE(updater.Updates(), 2);
    updater.Show(QStringLiteral("c"), 0);  // the frame has passed: at once
    QCOMPARE(updater.Updates(), 3);
    // Input goes quiet within a frame: the last update shows without
    // waiting for the frame's end, unless more comes first.
    updater.Show(QStringLiteral("c1"), 2);
    updater.InputQuiet();
    clock.Advance(clsTerminalPaneUpdater::QuietMs - 1);
    updater.Show(QStringLiteral("c12"), 3);
    updater.InputQuiet();
    clock.Advance(clsTerminalPaneUpdater::QuietMs - 1);
    QCOMPARE(updater.Updates(), 3);
    clock.Advance(1);
    QCOMPARE(updater.Updates(), 4);
    QCOMPARE(pane->toPlainText(), QStringLiteral("c12"));
    updater.Show(QStringLiteral("cd\r\ne"), 5);
    updater.Flush();
    QCOMPARE(pane->toPlainText(), QStringLiteral("cd\ne"));
    QCOMPARE(pane->textCursor().position(), 4);
  }

  // Pieces every 5 ms, the receive tick asleep between them: the pane is
  // woken once a frame, not for quiet waits that the frame's end comes
  // before; and the last piece still shows QuietMs after input stops.
  void aSteadyStreamWakesThePaneOnceAFrame() {
    clsTestClock clock;
    std::unique_ptr<QPlainTextEdit> pane(MakePane());
    clsTerminalPaneUpdater updater(pane.get());
    QString text;
    int quietWaits = 0;  // pieces after which a quiet wait was armed
    for (int piece = 0; piece < 40; ++piece) {
      text += QStringLiteral("line %1\r\n").arg(piece);
      updater.Show(text, qint32(text.size()));
      updater.InputQuiet();
      if (clock.RunningTimers() > 1) ++quietWaits;
      clock.Advance(5);
    }
    // 200 ms: four frames; a wait only in the first 34 ms of each.
    QCOMPARE(updater.Updates(), 1 + 4);
    QVERIFY2(quietWaits <= 4 * 7, qPrintable(QString::number(quietWaits)));
    // t = 200: a frame has just shown the stream. A piece early in the
    // frame shows QuietMs after input stops...
    clock.Advance(5);
    text += QStringLiteral("early");
    updater.Show(text, qint32(text.size()));
    updater.InputQuiet();
    clock.Advance(clsTerminalPaneUpdater::QuietMs - 1);
    QCOMPARE(updater.Updates(), 5);
    clock.Advance(1);
    QCOMPARE(updater.Updates(), 6);
    QVERIFY(pane->toPlainText().endsWith(QStringLiteral("early")));
    // ... and one late in the frame at the frame's end, which comes sooner.
    clock.Advance(clsTerminalPaneUpdater::FrameIntervalMs - 10);
    text += QStringLiteral("late");
    updater.Show(text, qint32(text.size()));
    updater.InputQuiet();
    QCOMPARE(clock.RunningTimers(), 1);
    clock.Advance(10);
    QCOMPARE(updater.Updates(), 7);
    QVERIFY(pane->toPlainText().endsWith(QStringLiteral("late")));
    clock.Advance(clsTerminalPaneUpdater::FrameIntervalMs);
    QCOMPARE(clock.RunningTimers(), 0);
  }

  void editsOnlyWhatChanged_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("charsRemoved");
    QTest::addColumn<int>("charsAdded");
    // What the document reports changed, in pane characters.
    QTest::newRow("append") << "ab\r\ncd" << "ab\r\ncdef" << 0 << 2;
    QTest::newRow("append a line end") << "ab\r" << "ab\r\nx" << 1 << 2;
    QTest::newRow("tail replaced") << "one\r\ntwo\r\nthree" << "one\r\ntwo\r\nTHREE" << 5 << 5;
    QTest::newRow("top line trimmed, line added") << "1\r\n2\r\n3" << "2\r\n3\r\n4" << 2 + 0 << 2;
    QTest::newRow("cleared") << "old\r\ntext" << "" << 8 << 0;
  }
  void editsOnlyWhatChanged() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, charsRemoved);
    QFETCH(int, charsAdded);
    clsTestClock clock;
    std::unique_ptr<QPlainTextEdit> pane(MakePane());
    clsTerminalPaneUpdater updater(pane.get());
    updater.Show(before, qint32(before.size()));
    int removed = 0, added = 0;
    connect(pane->document(), &QTextDocument::contentsChange, this, [&](int, int r, int a) {
      removed += r;
      added += a;
    });
    updater.Show(after, qint32(after.size()));
    updater.Flush();
    QCOMPARE(pane->toPlainText(), QString(after).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                      .replace(u'\r', u'\n'));
    QCOMPARE(removed, charsRemoved);
    QCOMPARE(added, charsAdded);
    QCOMPARE(updater.FullResets(), 1);
  }

  void aTrimLaysOutOnlyTheNewFirstLineAndTheNewLines() {
    clsTestClock clock;
    std::unique_ptr<QPlainTextEdit> pane(MakePane());
    auto* doc = new QTextDocument(pane.get());
    auto* layout = new clsCountingLayout(doc);
    doc->setDocumentLayout(layout);
    pane->setDocument(doc);
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    clsTerminalPaneUpdater updater(pane.get());
    QString text = Lines(0, 9);
    updater.Show(text, qint32(text.size()));
    updater.Flush();
    QCoreApplication::processEvents();  // drawn: every line has its layout
    for (int round = 1; round <= 3; ++round) {
      layout->laidOut.clear();
      // Three lines off the top, three new ones at the end.
      text = Lines(3 * round, 9 + 3 * round);
      updater.Show(text, qint32(text.size()));
      updater.Flush();
      QCoreApplication::processEvents();
      QCOMPARE(pane->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      QStringList allowed = QString(Lines(7 + 3 * round, 9 + 3 * round)).split(QStringLiteral("\r\n"));
      allowed << QStringLiteral("line %1").arg(3 * round, 2, 10, QLatin1Char('0'));  // the new first line
      for (const QString& line : std::as_const(layout->laidOut))
        QVERIFY2(allowed.contains(line), qPrintable(QStringLiteral("laid out again: ") + line));
    }
  }

  void aScrollBarThatEndsWhereItStartedIsNotRedrawn() {
    clsTestClock clock;
    std::unique_ptr<QPlainTextEdit> pane(MakePane());
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    clsTerminalPaneUpdater updater(pane.get());
    QString text = Lines(0, 59);  // more than the pane shows: the bar is there
    updater.Show(text, qint32(text.size()));
    updater.Flush();
    // Drawn, the bar shown (a queued call) and drawn in turn.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QScrollBar* bar = pane->verticalScrollBar();
    QVERIFY(bar->isVisible());
    const int max = bar->maximum();
    clsPaintCounter counter;
    bar->installEventFilter(&counter);
    // A steady stream: lines off the top as many as come at the end; the
    // bar keeps its range and stays at the bottom.
    for (int round = 1; round <= 5; ++round) {
      text = Lines(2 * round, 59 + 2 * round);
      updater.Show(text, qint32(text.size()));
      updater.Flush();
      QCoreApplication::processEvents();
    }
    QCOMPARE(bar->maximum(), max);
    QCOMPARE(bar->value(), max);
    QCOMPARE(counter.paints, 0);
    // More lines and none trimmed: the bar changed and is drawn.
    text += Lines(100, 104);
    updater.Show(text, qint32(text.size()));
    updater.Flush();
    QCoreApplication::processEvents();
    QCOMPARE(bar->maximum(), max + 5);
    QVERIFY(counter.paints > 0);
  }

  void aPaneChangedElsewhereIsSetWhole() {
    clsTestClock clock;
    std::unique_ptr<QPlainTextEdit> pane(MakePane());
    clsTerminalPaneUpdater updater(pane.get());
    updater.Show(QStringLiteral("abc"), 3);
    pane->setPlainText(QStringLiteral("something else"));
    updater.Show(QStringLiteral("abcd"), 4);
    updater.Flush();
    QCOMPARE(pane->toPlainText(), QStringLiteral("abcd"));
    QCOMPARE(updater.FullResets(), 2);
  }
};

QTEST_MAIN(tst_clsTerminalPaneUpdater)
#include "tst_clsTerminalPaneUpdater.moc"
