// The DSP download's paced send over a pty: an S-record text sent by the
// terminal's sender in 5-byte chunks with a 1 ms pause after each, as the
// terminal-port download sends it, while the pty's other end is drained.
// Reports the bytes a second achieved against the ceiling of about 5000 a
// second (5 bytes per 1 ms), and the ratio.
//
// Usage: tessaline_bench paced_send [bytes, default 50000]
// Run from a Release build.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "terminal/clsTextSender.h"
#include "tests/support/PtyPair.h"

namespace {
constexpr int SerialPortNumber = 10;
constexpr int ChunkSize = 5;
constexpr double ChunkDelay = 0.001;
constexpr double Ceiling = ChunkSize / ChunkDelay;

// S1 records of 16 data bytes with LF line ends, to about the size asked.
QString SRecordText(int bytes) {
  QString out;
  for (int address = 0; out.size() < bytes; address += 16) {
    QString rec = QStringLiteral("S113%1").arg(address & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    for (int i = 0; i < 16; ++i) rec += QStringLiteral("%1").arg((address + i) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    out += rec + QStringLiteral("00\n");
  }
  return out.left(bytes);
}
}  // namespace

int BenchPacedSend(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int bytes = argc > 1 ? std::max(100, atoi(argv[1])) : 50000;

  PtyPair pty;
  if (!pty.isValid()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  pty.holdSlaveOpen();
  modSerialDevices::SetDeviceOverride(SerialPortNumber, pty.slavePath());
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsMsCommPort port;
  port.setErrorLogObj(log);
  port.setPort(SerialPortNumber);
  port.setPortOpen(true);
  if (!port.PortOpen()) {
    std::fprintf(stderr, "the serial channel did not open: %s\n", qPrintable(log->GetErrorLog()));
    return 1;
  }

  qint64 received = 0;
  QSocketNotifier reader(pty.masterFd(), QSocketNotifier::Read);
  QObject::connect(&reader, &QSocketNotifier::activated, [&] {
    char buf[4096];
    const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
    if (n > 0) received += n;
  });

  clsTextSender sender;
  sender.setIOChannelObj(&port);
  const QString text = SRecordText(bytes);
  QElapsedTimer t;
  t.start();
  const auto result = sender.SendTextWithDelays(text, true, ChunkSize, ChunkDelay);
  const double seconds = t.nsecsElapsed() / 1e9;
  QElapsedTimer drain;
  drain.start();
  while (received < text.size() && drain.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  const double perSecond = sender.SentCount() / seconds;
  std::printf("sent: %d of %lld characters (result %d), received: %lld\n", sender.SentCount(),
              qint64(text.size()), int(result), received);
  std::printf("elapsed: %.3f s, bytes per second: %.1f (%.3f of the ceiling of %.0f)\n", seconds, perSecond,
              perSecond / Ceiling, Ceiling);
  port.setPortOpen(false);
  return result == clsTextSender::enmSendResult::Sent && received == text.size() ? 0 : 2;
}
