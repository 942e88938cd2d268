// Reading the put panel's last-sent file: 25 000, 50 000 and 100 000 lines
// (or the counts given) of distinct descriptions, mixed single, multi-word,
// Boolean and text values, and the same with every description written
// four times; milliseconds a load and microseconds a line. The time a line
// stays the same as the file grows: loading is linear.
//
//   tessaline_bench vexa_last_sent [lines ...]
//
// Figures from a Release build on a shared machine under a load of about 7
// on 8 cores (Dec 2026): 25 000 lines 62 ms, 50 000 lines 136 ms, 100 000
// lines 288 ms (2.5 to 2.9 us a line); each description four times, 100 000
// lines 185 ms. The search by description before: 5 000 lines 24 ms, 10 000
// 96 ms, 20 000 433 ms (4.8, 9.6, 21.6 us a line: quadratic).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

#include "vexastation/core/clsVexaPutCommands.h"

namespace {
QString File(int lines, int repeats) {
  QString text;
  for (int i = 0; i < lines; ++i) {
    const int n = i / repeats;  // the description's number; its kind follows it
    switch (n % 4) {
      case 0: text += QStringLiteral("Setpoint %1,4,0,%2.5,,,,,,,\r\n").arg(n).arg(i); break;
      case 1: text += QStringLiteral("Pulse Times %1,2,3,%2,5,6,,,,,\r\n").arg(n).arg(i); break;
      case 2: text += QStringLiteral("Enable %1,1,0,True,,,,,,,\r\n").arg(n); break;
      default: text += QStringLiteral("Name %1,5,0,unit %2,,,,,,,\r\n").arg(n).arg(i); break;
    }
  }
  return text;
}

void Run(int lines, int repeats) {
  const QString text = File(lines, repeats);
  clsVexaPutCommands p;
  int added = 0;
  QElapsedTimer t;
  t.start();
  p.LoadPutCommandLastSent(text, [&](const QString&, const Variant&) { ++added; });
  const double ms = double(t.nsecsElapsed()) / 1e6;
  std::printf("%7d lines, each description %d time(s): %9.1f ms, %6.2f us a line, %d entries\n", lines, repeats, ms,
              ms * 1000.0 / lines, int(p.LastSentList().size()));
  if (added != lines) std::printf("  only %d of %d lines recorded\n", added, lines);
}
}  // namespace

int BenchVexaLastSent(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QList<int> counts;
  for (int i = 1; i < argc; ++i) counts << QString::fromLocal8Bit(argv[i]).toInt();
  if (counts.isEmpty()) counts = {25000, 50000, 100000};
  for (int repeats : {1, 4})
    for (int n : counts) Run(n, repeats);
  return 0;
}
