// The terminal receive path end to end: the real terminal window (offscreen,
// or under Xvfb with QT_QPA_PLATFORM=xcb) reads a serial port that is a pty,
// with the terminal log on (started through File > Start Terminal Logging,
// as Ctrl+S does), while a child process streams text lines of 60
// characters and CR LF into the pty's other end. The window's process is
// measured: CPU seconds (utime + stime) over the run (getrusage, the child
// not included), characters interpreted per second and characters dropped
// at the pending-text limit. With nothing dropped the log holds every byte
// sent (one less when the run stops between a CR and its LF).
//
//   tessaline_bench terminal_receive [-s seconds] [-p piece-ms]         every case, each in its own process
//   tessaline_bench terminal_receive [-s seconds] [-p piece-ms] idle|9600|115200|230400|921600|7500000|unpaced
//
// "idle" opens the port and sends nothing; the baud rates pace the sender
// at a tenth of the rate in bytes a second (8 data bits, start and stop
// bit; 7500000 is 750 000 characters a second, just below what the
// terminal takes), in pieces every piece-ms milliseconds (1 unless given);
// "unpaced" writes as fast as the pty takes it. The port is set to the
// case's baud rate (230400 for the others); a pty ignores it.
//
// Figures from a Release build under Xvfb (QT_QPA_PLATFORM=xcb), pinned to
// two cores with Xvfb on a third, load 0.2 to 1 (Dec 2026), 10 s a case,
// three alternate runs, medians, with CuteCom 0.51 (its log on) fed the
// same lines at the same pace through a socat pty pair in the same rounds:
// 230400 baud 10.3 % of a core before, 7.0 % after, CuteCom 12.0 %;
// 921600 baud 10.9 % before, 8.3 % after, CuteCom 11.9 %. Before, the window
// woke for every piece the sender wrote (one a millisecond); a stream that
// the ticks keep up with now lets the port gather up to 4 ms of it. What is
// left is mostly the pane: its updates (about 23 % of the samples at 921600)
// and its repaints (about 19 %), both at most 20 a second.
// Then, the serial channel reading its own descriptor, holds only for pieces
// that come close together, the pane woken once a frame and the log's
// writes held (at most 200 ms or 16 KiB), 60-character lines, 10 s a case,
// pinned to three cores beside Xvfb, three alternate rounds with CuteCom
// 0.51, medians, on a machine shared with other builds (load 3-23, the
// figures move 10-20 % from run to run):
//   pieces  baud     before  after  CuteCom
//   5 ms    9600     3.3 %   2.8 %  2.9 %
//   5 ms    115200   4.3 %   3.8 %  4.0 %
//   5 ms    230400   4.7 %   4.3 %  4.6 %
//   5 ms    921600   5.0 %   4.9 %  5.5 %
//   1 ms    9600     3.1 %   2.7 %  4.6 %
//   1 ms    115200   3.7 %   3.5 %  5.0 %
//   1 ms    230400   4.2 %   4.0 %  6.1 %
//   1 ms    921600   6.1 %   4.6 %  7.8 %
// Nothing was dropped and the log held every byte in every run. At 9600
// baud in 5 ms pieces the window now makes no byte-count ioctls and one log
// write in 200 ms instead of one a piece; what is left is mostly the pane's
// repaints and relayouts (40-45 % of the samples, at most 20 a second) and
// the event loop's wake for each piece.
#include "common/modDialogs.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/frmTerminal.h"
#include "tests/fakes/modFakeNeighbours.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr int kPort = 3;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

qint64 NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

// The sender: waits for the go byte, streams numbered lines for the given
// time (bytesPerSecond 0: none, negative: unpaced), then reports its total
// and holds the pty master open until the window has measured (the go pipe
// closes): closing the master hangs the pty up, and the kernel discards
// what the port has not read yet, the last slice or so.
[[noreturn]] void Sender(int master, int go, int result, qint64 bytesPerSecond, int seconds, int pieceMs) {
  char start = 0;
  if (read(go, &start, 1) != 1) _exit(1);
  QByteArray text;
  for (int i = 0; i < 2000; ++i)
    text += QByteArray::number(i).rightJustified(7, '0') + " The quick brown fox jumps over the lazy dog 01234567\r\n";
  qint64 sent = 0;
  qsizetype at = 0;
  const qint64 t0 = NowNs();
  const qint64 end = t0 + qint64(seconds) * 1000000000;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  auto sendUpTo = [&](qint64 total) {
    while (sent < total) {
      const qsizetype n = qsizetype(std::min<qint64>(total - sent, text.size() - at));
      if (!WriteAll(master, text.constData() + at, size_t(n))) _exit(1);
      sent += n;
      at = (at + n) % text.size();
    }
  };
  while (NowNs() < end) {
    if (bytesPerSecond < 0) {
      sendUpTo(sent + 4096);
      continue;
    }
    next.tv_nsec += qint64(pieceMs) * 1000000;  // one piece every pieceMs
    if (next.tv_nsec >= 1000000000) {
      next.tv_nsec -= 1000000000;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    sendUpTo(bytesPerSecond * (NowNs() - t0) / 1000000000);
  }
  if (write(result, &sent, sizeof sent) != sizeof sent) _exit(1);
  for (;;) {
    const ssize_t r = read(go, &start, 1);
    if (r == 0 || (r < 0 && errno != EINTR)) break;
  }
  _exit(0);
}

int RunCase(const QString& name, int seconds, int pieceMs, int argc, char** argv) {
  const qint64 rate = name == "idle" ? 0 : name == "unpaced" ? -1 : name.toLongLong() / 10;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    std::perror("openpty");
    return 1;
  }
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  const QString slavePath = QString::fromLocal8Bit(ttyname(slave));
  int goPipe[2], resultPipe[2];
  if (pipe(goPipe) != 0 || pipe(resultPipe) != 0) return 1;
  const pid_t child = fork();
  if (child == 0) {
    close(slave);
    close(goPipe[1]);  // the release is the parent's close of it
    close(resultPipe[0]);
    Sender(master, goPipe[0], resultPipe[1], rate, seconds, pieceMs);
  }
  close(master);
  close(goPipe[0]);
  close(resultPipe[1]);

  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  modSerialDevices::SetDeviceOverride(kPort, slavePath);
  frmTerminal w(modFakeNeighbours::MakeNeighbours());
  // A pty ignores the baud rate; the port is set to the case's where it has one.
  const bool isBaud = rate > 0 && name.toLongLong() <= 921600;
  const QString baud = isBaud ? name : QStringLiteral("230400");
  w.setCommandLine(QStringLiteral("/TERMPORT=%1 /TERMBAUD=%2").arg(kPort).arg(baud));
  w.Form_Load();
  if (!w.PortSettings()->PortOpen(frmDualPortSettings::TerminalPortIndex)) {
    std::fprintf(stderr, "%s: the terminal port did not open:\n%s", qPrintable(name),
                 qPrintable(w.ErrorLogObj()->GetErrorLog()));
    kill(child, SIGKILL);
    return 1;
  }
  clsScreenEngine* engine = w.ScreenEngine();
  // The user's way: File > Start Terminal Logging and a file name.
  const QString logPath = home.filePath("terminal.log");
  {
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << logPath;
    w.Action(QStringLiteral("mnuFileStartLogging"))->trigger();
  }
  if (!engine->Logging()) {
    std::fprintf(stderr, "cannot start the terminal log:\n%s", qPrintable(w.ErrorLogObj()->GetErrorLog()));
    kill(child, SIGKILL);
    return 1;
  }
  // Settle the start-up before measuring.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 500) app.processEvents(QEventLoop::AllEvents, 50);

  qint64 sent = -1;
  double cpuAtEnd = 0;
  qint64 endNs = 0, idleNs = 0;
  QSocketNotifier done(resultPipe[0], QSocketNotifier::Read);
  QObject::connect(&done, &QSocketNotifier::activated, [&] {
    done.setEnabled(false);
    if (read(resultPipe[0], &sent, sizeof sent) != sizeof sent) sent = 0;
  });
  QTimer stop;
  stop.setSingleShot(true);
  QObject::connect(&stop, &QTimer::timeout, [&] {
    cpuAtEnd = CpuSeconds();
    endNs = NowNs();
  });
  // After the run: wait until the sender has reported and the engine has
  // been idle for 300 ms; the time of the first idle look is the end of
  // interpretation.
  QTimer watch;
  int idleLooks = 0;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (endNs == 0 || sent < 0) return;
    const bool idle = engine->PendingLength() == 0 && !engine->ReceiveTimerRunning();
    if (!idle) {
      idleLooks = 0;
      return;
    }
    if (idleLooks++ == 0) idleNs = NowNs();
    if (idleLooks >= 4) app.quit();
  });
  watch.start(100);

  const double cpu0 = CpuSeconds();
  const qint64 t0 = NowNs();
  stop.start(seconds * 1000);
  const char go = 1;
  if (write(goPipe[1], &go, 1) != 1) return 1;
  app.exec();

  const qint64 dropped = engine->DroppedCharacters();
  w.Action(QStringLiteral("mnuFileStopLogging"))->trigger();
  const double cpu = cpuAtEnd - cpu0;
  const double runS = double(endNs - t0) / 1e9;
  const double interpretS = double(std::max(idleNs, endNs) - t0) / 1e9;
  const qint64 interpreted = sent - dropped;
  int status = 0;
  close(goPipe[1]);  // releases the sender
  waitpid(child, &status, 0);
  if (sent < 0) sent = 0;
  std::printf("%-8s %2d ms pieces: CPU %6.2f s in %.0f s (%5.1f %% of a core, %.2f s per 30 s) | sent %lld | "
              "interpreted %lld (%.0f chars/s) | dropped %lld | log %lld bytes\n",
              qPrintable(name), pieceMs, cpu, runS, 100.0 * cpu / runS, cpu * 30.0 / runS, static_cast<long long>(sent),
              static_cast<long long>(interpreted), interpretS > 0 ? double(interpreted) / interpretS : 0.0,
              static_cast<long long>(dropped), static_cast<long long>(QFileInfo(logPath).size()));
  std::fflush(stdout);
  // No ordered exit: the measurement is taken, the sender has ended.
  home.remove();
  _exit(0);
}
}  // namespace

int BenchTerminalReceive(int argc, char** argv) {
  // [-s seconds] [-p piece-ms] [case]
  int seconds = 30;
  int pieceMs = 1;
  QString only;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QLatin1String("-s") && i + 1 < argc)
      seconds = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
    else if (a == QLatin1String("-p") && i + 1 < argc)
      pieceMs = std::clamp(QString::fromLocal8Bit(argv[++i]).toInt(), 1, 1000);
    else
      only = a;
  }
  if (!only.isEmpty()) return RunCase(only, seconds, pieceMs, argc, argv);
  QCoreApplication app(argc, argv);
  for (const char* c : {"idle", "9600", "115200", "230400", "921600", "7500000", "unpaced"}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(app.applicationFilePath(), {QStringLiteral("terminal_receive"), QStringLiteral("-s"), QString::number(seconds),
                                        QStringLiteral("-p"), QString::number(pieceMs), QString::fromLatin1(c)});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return 1;
  }
  return 0;
}
