// Throughput of the screen engine: 10 MB of mixed terminal traffic
// (printable runs, CR LF, tabs, backspaces, escape sequences, a few
// clear-screens) through the receive tick, with time on a test clock so no
// tick waits. The history is refreshed (and so trimmed) every 1.5 s of that
// clock, as the terminal window does; the rate is printed for the first
// megabyte (empty history) and the last (full history), so a cost that
// grows with the history shows.
//
//   tessaline_bench screen_engine            all modes, each in its own process
//   tessaline_bench screen_engine normal|hex|decimal|log [megabytes, default 10]
//
// Figures from a Release build on a shared, busy 8-core machine (Dec 2026;
// first MB / last MB, peak RSS): normal 24 MB/s (20 / 24), 35 MB; with the
// log file 3.6 MB/s (3.5 / 4.0), 35 MB; hexadecimal 9.5 MB/s (5.1 / 12),
// 67 MB; decimal 10 MB/s (6.6 / 12), 68 MB. The last megabyte is no slower
// than the first, so no mode copies the history per character; the tick
// itself lets through at most 0.8 MB/s.
#include "tests/terminal/ScreenTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// The traffic, 10 MB unless the command line names fewer.
qsizetype kTotal = 10 * 1000 * 1000;
constexpr qsizetype kSegment = 1000 * 1000;
// One tick's worth a read, so the pending text does not pile up (a faster
// source would only be cut at the pending-text limit).
constexpr qsizetype kReadChunk = clsScreenEngine::CharactersPerBatch;

class clsNullSink : public ITerminalScreenSink {
 public:
  qint64 drawn = 0;
  void SetBoxTextAndCaret(enmTerminalBox, const QString& s, qint32) override { drawn += s.size(); }
};

QByteArray Traffic() {
  QByteArray out;
  out.reserve(kTotal + 256);
  quint32 seed = 12345;
  auto next = [&seed](quint32 n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  while (out.size() < kTotal) {
    const quint32 run = 1 + next(100);
    for (quint32 i = 0; i < run; ++i) out += char(32 + next(95));
    const quint32 pick = next(1000);
    if (pick < 700) out += "\r\n";
    else if (pick < 850) out += '\t';
    else if (pick < 900) out += "\b\b";
    else if (pick < 940) out += '\r';
    else if (pick < 970) out += "\x1b[x";             // abandoned
    else if (pick < 985) out += "\x1b[\x01;\x01;H";   // home
    else if (pick < 995) out += "\x1b[J";             // erase to end
    else if (pick < 999) out += '\x07';
    else out += "\x1b[2J";                             // clear screen
  }
  out.truncate(kTotal);
  return out;
}

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

int RunMode(const QString& mode) {
  clsTestClock clock;
  clsTerminalOptionValues options;
  options.boolAsciiPrintModesEnabled = mode == "hex" || mode == "decimal";
  options.lngTerminalCharacterPrintMode = mode == "hex" ? 1 : mode == "decimal" ? 2 : 0;
  options.lngHistoryCharacterPrintMode = options.lngTerminalCharacterPrintMode;
  options.lngLineHeaderMode = 3;
  clsNullSink sink;
  clsFakeChannel channel;
  channel.rx = Traffic();
  channel.chunk = kReadChunk;
  clsScreenEngine engine;
  auto debugLog = std::make_shared<clsErrorLog>();
  engine.setErrorLogObj(debugLog);
  engine.setOptionsObj(&options);
  engine.setScreenSink(&sink);
  engine.setIOChannelObj(&channel);
  engine.setLineCount(40);
  QTemporaryFile log;
  if (mode == "log") {
    if (!log.open() || !engine.StartLog(&log)) {
      std::fprintf(stderr, "cannot open a log file\n");
      return 1;
    }
  }
  engine.StartReceive();

  QElapsedTimer wall;
  wall.start();
  qint64 segmentStartNs = 0;
  qint64 firstNs = 0, lastNs = 0;
  qsizetype nextSegment = kSegment;
  qint64 sinceRefreshMs = 0;
  qint64 ticks = 0;
  const auto done = [&] { return channel.rx.isEmpty() && engine.PendingLength() == 0; };
  while (!done()) {
    const int step = engine.ReceiveInterval();
    clock.Advance(step);
    ++ticks;
    sinceRefreshMs += step;
    if (sinceRefreshMs >= 1500) {
      sinceRefreshMs = 0;
      engine.RefreshHistory(false);
    }
    const qsizetype consumed = kTotal - channel.rx.size() - engine.PendingLength();
    if (consumed >= nextSegment) {
      const qint64 now = wall.nsecsElapsed();
      if (nextSegment == kSegment) firstNs = now - segmentStartNs;
      lastNs = now - segmentStartNs;
      segmentStartNs = now;
      nextSegment += kSegment;
    }
  }
  const qint64 totalNs = wall.nsecsElapsed();
  engine.StopLog();
  if (!debugLog->GetErrorLog().isEmpty()) {
    std::fprintf(stderr, "%s: the engine logged failures:\n%s", qPrintable(mode), qPrintable(debugLog->GetErrorLog()));
    return 1;
  }
  const auto rate = [](qsizetype bytes, qint64 ns) { return ns > 0 ? double(bytes) / 1e6 / (double(ns) / 1e9) : 0.0; };
  std::printf("%-8s total %6.2f MB/s | first MB (empty history) %6.2f MB/s | last MB (full history) %6.2f MB/s | "
              "%lld ticks | history %d chars | peak RSS %ld kB\n",
              qPrintable(mode), rate(kTotal, totalNs), rate(kSegment, firstNs), rate(kSegment, lastNs),
              static_cast<long long>(ticks), int(engine.HistoryBuffer(options.lngHistoryCharacterPrintMode)->Length()),
              PeakRssKb());
  return 0;
}
}  // namespace

int BenchScreenEngine(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() > 1) kTotal = std::max<qsizetype>(1000, qsizetype(args.at(1).toDouble() * 1e6));
  if (!args.isEmpty()) return RunMode(args.first());
  for (const char* mode : {"normal", "log", "hex", "decimal"}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(app.applicationFilePath(), {QStringLiteral("screen_engine"), QString::fromLatin1(mode)});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) return 1;
  }
  return 0;
}
