// The screen engine on random terminal traffic, run under the sanitizers:
// how the bytes are cut into reads and ticks changes nothing on the screen,
// in the histories or in the log, no character is lost or doubled, and no
// index ever leaves its text, whatever the trims do.
#include "ScreenTestSupport.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
// Printable runs, line ends, the other controls, the three sequences and
// loose sequence bytes that leave the escape machine in every state.
QByteArray Traffic(QRandomGenerator& rng, int bytes, int longRunEvery = 0, bool clears = true) {
  // Without clears: no FF and no "J" anywhere, so neither erase nor clear.
  static const char* const calm[] = {"\r\n", "\r", "\n", "\b", "\b\b\b", "\t", "\x07", "\x0b", "\x1b[\x01;\x01;H",
                                     "\x1b", "[", "2", "\x01", ";", "H", "\x1b[\x01", "\x1b[\x01;\x01", "\x1b[2"};
  static const char* const pieces[] = {"\r\n", "\r", "\n", "\b", "\b\b\b", "\t", "\x07", "\x0b", "\x0c",
                                       "\x1b[J", "\x1b[2J", "\x1b[\x01;\x01;H", "\x1b", "[", "2", "J",
                                       "\x01", ";", "H", "\x1b[\x01", "\x1b[\x01;\x01", "\x1b[2"};
  QByteArray out;
  while (out.size() < bytes) {
    const quint32 pick = rng.bounded(100);
    if (pick < 45) {
      const int n = 1 + int(rng.bounded(30));
      for (int i = 0; i < n; ++i) {
        const char c = char(32 + rng.bounded(224));
        out += !clears && c == 'J' ? 'j' : c;
      }
    } else if (longRunEvery > 0 && pick < 46 && rng.bounded(longRunEvery) == 0) {
      out += QByteArray(20000 + int(rng.bounded(15000)), 'L');
    } else if (clears) {
      out += pieces[rng.bounded(int(std::size(pieces)))];
    } else {
      out += calm[rng.bounded(int(std::size(calm)))];
    }
  }
  return out;
}

struct Modes {
  bool printModes = false;
  int termMode = 0;
  bool lineFeed = true;
  int header = 0;
  bool crLineFeed = false;
};

// Everything the engine shows or keeps, for comparing two runs.
QStringList State(const ScreenRig& r) {
  QStringList s;
  auto buf = [&](const char* name, const TerminalBuffer& b) {
    // Joined, not formatted: the received text may hold "%1" and the like.
    s << QLatin1String(name) + QStringLiteral(": ") + Shown(b.text) +
             QStringLiteral(" caret %1 line %2 home %3").arg(b.caret).arg(b.lineStart).arg(b.homeMark);
  };
  buf("terminal", r.engine.TerminalBuf());
  for (int m = 0; m <= 2; ++m) buf("history", *r.engine.HistoryBuffer(m));
  s << QStringLiteral("log: ") + r.LogText();
  const clsTerminalLog& log = r.engine.Log();
  s << QStringLiteral("log W %1 S %2 H %3")
           .arg(log.WritePosition())
           .arg(log.LineStartPosition())
           .arg(log.HomePosition());
  s << QStringLiteral("escape %1 beeps %2").arg(r.engine.EscapeState()).arg(r.sink.beeps);
  return s;
}

void Apply(ScreenRig& r, const Modes& m) {
  r.clock.Advance(1234);  // headers carry a tick text; the clock then stands still
  r.options.boolAsciiPrintModesEnabled = m.printModes;
  r.options.lngTerminalCharacterPrintMode = m.termMode;
  r.options.boolAsciiPrintLineFeed = m.lineFeed;
  r.options.lngLineHeaderMode = m.header;
  r.options.boolCarriageReturnPrintLineFeed = m.crLineFeed;
}

// Every index of every buffer inside its text, the log's inside its file.
bool IndexesInside(const ScreenRig& r, QString& why) {
  const TerminalBuffer* bufs[] = {&r.engine.TerminalBuf(), r.engine.HistoryBuffer(0), r.engine.HistoryBuffer(1),
                                  r.engine.HistoryBuffer(2)};
  for (const TerminalBuffer* b : bufs) {
    const qint32 len = b->Length();
    if (b->caret < 0 || b->caret > len || b->lineStart < 0 || b->lineStart > len || b->homeMark < 0 ||
        b->homeMark > len) {
      why = QStringLiteral("length %1 caret %2 line start %3 home %4").arg(len).arg(b->caret).arg(b->lineStart).arg(
          b->homeMark);
      return false;
    }
  }
  const clsTerminalLog& log = r.engine.Log();
  const qint64 end = log.Size() + 1;
  for (qint64 p : {log.WritePosition(), log.LineStartPosition(), log.HomePosition()}) {
    if (p < 1 || p > end) {
      why = QStringLiteral("log position %1 outside 1 to %2").arg(p).arg(end);
      return false;
    }
  }
  return true;
}
}  // namespace

Q_DECLARE_METATYPE(Modes)

class tst_ScreenEngineRandom : public QObject {
  Q_OBJECT
 private slots:
  void readsCutAnywhereGiveTheSameResult_data() {
    QTest::addColumn<Modes>("modes");
    QTest::newRow("normal") << Modes{};
    QTest::newRow("normal, tick headers, CR with LF") << Modes{false, 0, true, 3, true};
    QTest::newRow("normal, all headers") << Modes{false, 0, true, 7, false};
    QTest::newRow("normal, renderings in the history") << Modes{true, 0, true, 6, false};
    QTest::newRow("hexadecimal, line breaks, headers") << Modes{true, 1, true, 3, false};
    QTest::newRow("decimal, one line") << Modes{true, 2, false, 1, false};
  }
  void readsCutAnywhereGiveTheSameResult() {
    QFETCH(Modes, modes);
    for (quint32 seed = 1; seed <= 25; ++seed) {
      QRandomGenerator rng(seed);
      const QByteArray traffic = Traffic(rng, 2500);

      ScreenRig whole;
      Apply(whole, modes);
      QVERIFY(whole.StartLog());
      whole.Feed(traffic, false);

      // The same bytes in reads of 1 to 40 bytes, a tick after each.
      ScreenRig cut;
      Apply(cut, modes);
      QVERIFY(cut.StartLog());
      for (qsizetype at = 0; at < traffic.size();) {
        const qsizetype n = std::min<qsizetype>(1 + rng.bounded(40), traffic.size() - at);
        cut.channel.rx += traffic.mid(at, n);
        cut.engine.tmrReceive_Timer();
        at += n;
      }
      Drain(cut.engine);

      const QStringList a = State(whole);
      const QStringList b = State(cut);
      for (int i = 0; i < a.size(); ++i) QVERIFY2(a[i] == b[i], qPrintable(QStringLiteral("seed %1").arg(seed)));
      QVERIFY(whole.DebugLines().isEmpty());
      QVERIFY(cut.DebugLines().isEmpty());
    }
  }

  // Until something clears or erases the screen, the normal history and
  // the log hold exactly the screen's text: the three follow one model.
  void historyAndLogFollowTheScreen() {
    for (quint32 seed = 50; seed < 80; ++seed) {
      QRandomGenerator rng(seed);
      ScreenRig r;
      r.options.boolCarriageReturnPrintLineFeed = seed % 3 == 0;
      QVERIFY(r.StartLog());
      const QByteArray traffic = Traffic(rng, 3000, 0, false);
      for (qsizetype at = 0; at < traffic.size();) {
        const qsizetype n = std::min<qsizetype>(1 + rng.bounded(300), traffic.size() - at);
        r.Feed(traffic.mid(at, n), false);
        at += n;
        const QString screen = r.Screen();
        QVERIFY2(r.History() == screen, qPrintable(QStringLiteral("seed %1 at %2").arg(seed).arg(at)));
        QVERIFY2(r.LogText() == screen, qPrintable(QStringLiteral("seed %1 at %2").arg(seed).arg(at)));
        const TerminalBuffer& t = r.engine.TerminalBuf();
        const clsTerminalLog& log = r.engine.Log();
        QCOMPARE(log.WritePosition(), qint64(t.caret) + 1);
        QCOMPARE(log.LineStartPosition(), qint64(t.lineStart) + 1);
      }
    }
  }

  // Small panes, lines longer than the character limit, Home, BS and
  // erase on trimmed text: every index stays inside, and the hexadecimal
  // rendering holds each byte exactly once.
  void trimsKeepEveryIndexInside() {
    for (quint32 seed = 100; seed < 112; ++seed) {
      QRandomGenerator rng(seed);
      ScreenRig r;
      r.options.boolAsciiPrintModesEnabled = true;
      r.options.boolAsciiPrintLineFeed = false;
      r.options.lngLineHeaderMode = seed % 2 ? 3 : 0;
      QVERIFY(r.StartLog());
      qsizetype fed = 0;
      for (int step = 0; step < 40; ++step) {
        r.engine.setLineCount(int(rng.bounded(6)));
        const QByteArray bytes = Traffic(rng, 1 + int(rng.bounded(3000)), 4);
        fed += bytes.size();
        r.channel.rx += bytes;
        // Kept below the pending-text limit, so nothing is dropped.
        if (r.engine.PendingLength() > clsScreenEngine::PendingTextLimit / 2) Drain(r.engine);
        for (int t = 0; t < 1 + int(rng.bounded(4)); ++t) {
          r.engine.tmrReceive_Timer();
          QString why;
          QVERIFY2(IndexesInside(r, why), qPrintable(QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(why)));
        }
        QVERIFY(r.engine.TerminalBuf().Length() <= clsScreenEngine::TerminalTextLimit);
      }
      Drain(r.engine);
      QString why;
      QVERIFY2(IndexesInside(r, why), qPrintable(why));
      QCOMPARE(r.engine.HistoryBuffer(1)->Length(), 4 * fed);
      QVERIFY(r.DebugLines().isEmpty());
    }
  }
};

QTEST_GUILESS_MAIN(tst_ScreenEngineRandom)
#include "tst_ScreenEngineRandom.moc"
