// The VEXA work station polling the simulated unit (tests/peers/vexa_unit.py
// --chart-table --chart-formula) with the program's own chart windows, over
// loopback TCP and over a pty paced like a serial line (vexa_unit.py
// --baud): lists a second, CPU milliseconds per list and CPU % of a core of
// this process (the unit runs in its own), with the four charts hidden and
// with all four shown. Over the paced pty a minimal host follows on the same
// unit and list (one get-list request as soon as the previous reply's EOT
// has arrived): the station's rate against it, and the line's own limit.
// Last, the station with its port open to a unit that never answers.
//
//   tessaline_bench vexa_station [seconds per measurement, default 5] [baud, default 115200]
//                      [parts: any of t (TCP), p (paced pty), s (silent unit); default tps;
//                       with h, the charts hidden only (for a profile)]
//
// Run from a Release build; it works in a temporary home (settings and data
// folder) and draws on the offscreen platform unless a display is set.
//
// Targets: paced pty at least 90 % of the minimal host's rate at no more
// than 5 % of a core; loopback TCP at most 0.3 ms of CPU per list with the
// charts hidden, 0.5 ms with all four shown; the silent unit under 0.5 %.
//
// Figures from a Release build on a shared machine (Dec 2026), 24 items, 110
// bytes an exchange. The first version of the station (not shown): TCP
// 567-594 lists/s at 0.43-0.49 ms CPU a list hidden; paced pty 83-85 lists/s
// (83 % of the minimal host) at 9-12 % of a core; silent unit 3.1 %. Then,
// the host stepping on arrivals and the rows at the screen's pace, against
// the present one in alternate runs on the same busy machine (the station
// shown): TCP 2059-2418 lists/s at 0.29-0.36 ms hidden, 0.37-0.42 ms with
// all four charts shown, now 4077-4777 at 0.11-0.14 ms and 0.14-0.15 ms;
// pty 96 lists/s at 13.3-14.3 % hidden, 20.6-21.7 % shown, now 98-99 (95 %
// of the minimal host's 104) at 6.3-7.3 % and 12.7-14.1 %, where the
// minimal host itself took 4.5-5.0 %. When the machine was quieter the
// present station took 4.2-5.0 % hidden, the minimal host 2.9-3.9 %. The
// silent unit: 0.1 %.
// Then, a chart repainting only what was drawn since its last repaint, the
// Smith chart's grid drawn once a size, X-Y plots not on screen drawing
// nothing, sends written straight to an idle serial device and the hold's
// notifier found once, against the present one in alternate runs (the
// line's limit 104.8 lists/s). Median of three on a quiet spell (minimal
// host 4.5-4.7 %): pty hidden 99.8 lists/s at 0.45 ms a list and 4.5 %, now
// 100.1 at 0.43 ms and 4.3 %; all four shown 98.1 at 0.99 ms and 9.7 %, now
// 98.9 at 0.67 ms and 6.6 %. Busier (minimal host 6.2-6.9 %): shown 11.2 %,
// now 8.6 %. Hidden only, median of eight: 0.51 ms and 5.0 %, now 0.43 ms
// and 4.3 %. 14-15 system calls a list hidden, the minimal host 28. Hidden,
// a third of the CPU is the event loop and the kernel, a sixth the station's
// own rows; shown, a fifth is the charts' repaints, most of it the strip
// chart's and X-Y plots' whole-picture replots as their auto ranges move.
// Again later, the rings' blocks shared as well, alternate runs, median of
// three (minimal host 4.9-6.0 %): hidden 5.4 %, now 5.2 % (4.5-5.3) at
// 99.7 lists/s; all four shown 11.9 %, now 8.0 % at 98.0 lists/s.
// Then, the serial channel reading through a notifier of its own and the
// Pyrance slots looked up rather than searched, three alternate rounds on a
// shared machine (load 10-14), medians: hidden 3.4 % before (2.5-3.6, 100.1
// lists/s), 2.7 % after (2.1-3.0, 100.6 lists/s, 0.96 of the line's 104.9)
// where the minimal host took 2.4 % (1.7-2.9) in the same rounds; all four
// shown 5.6 % before, 5.8 % after (5.4-6.0 both: their repaints). Hidden,
// 11-12 system calls a list (the minimal host 24); what is left is the event
// loop, the rows' repaints (the station is shown) and the charts' stores.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>

#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "protocols/clsVexaHost.h"
#include "protocols/modVexa.h"
#include "tests/protocols/PeerChannel.h"
#include "tests/support/PeerProcess.h"
#include "tests/vexastation/VexaChartsFixture.h"
#include "vexastation/frmVexaWorkStation.h"

namespace {

constexpr int SerialPortNumber = 9;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The program's own event loop for ms milliseconds.
void Run(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

struct Figures {
  double perSecond = 0, cpuMsPerList = 0, cpuPercent = 0;
};

// Counts what `count` grows by over `seconds`, with the process's CPU time.
Figures Measure(const long& count, double seconds) {
  const long from = count;
  const double cpu0 = CpuSeconds();
  QElapsedTimer t;
  t.start();
  Run(int(seconds * 1000));
  const double wall = double(t.nsecsElapsed()) / 1e9, cpu = CpuSeconds() - cpu0;
  const long n = count - from;
  return {double(n) / wall, n > 0 ? cpu * 1000.0 / double(n) : 0.0, 100.0 * cpu / wall};
}

void Print(const char* channel, const char* what, const Figures& f) {
  std::printf("%-22s %-16s %9.1f %12.3f %8.1f\n", channel, what, f.perSecond, f.cpuMsPerList, f.cpuPercent);
  std::fflush(stdout);
}

// One get-list 0 request whenever the previous reply's EOT has arrived.
Figures MinimalHost(clsChannelBase& channel, double seconds, double& bytesPerExchange) {
  const QByteArray request = modVexa::BuildRequestFrame(modVexa::GetListPayload(0));
  long exchanges = 0;
  qint64 received = 0;
  auto c = QObject::connect(&channel, &IIOChannel::DataAvailable, [&] {
    QByteArray b;
    while (channel.ReadBytes(b)) {
      received += b.size();
      if (b.contains(char(modVexa::EOT))) {
        ++exchanges;
        channel.SendBytes(request);
      }
    }
  });
  channel.ClearReceiveBuffers();
  channel.SendByte(modVexa::VexaEscape);
  Run(200);
  channel.SendBytes(request);
  Run(500);
  const long from = exchanges;
  const qint64 bytesFrom = received;
  const Figures f = Measure(exchanges, seconds);
  const long n = exchanges - from;
  bytesPerExchange = n > 0 ? double(received - bytesFrom) / double(n) + double(request.size()) : 0.0;
  QObject::disconnect(c);
  Run(200);
  return f;
}

}  // namespace

int BenchVexaStation(int argc, char** argv) {
  QTemporaryDir home;
  VexaChartsFixture::BenchEnvironment(home.path(), TESSALINE_SOURCE_DIR "/tests/peers");
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  const int baud = argc > 2 ? std::atoi(argv[2]) : 115200;
  const QString parts = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("tps");
  if (seconds <= 0 || baud <= 0) return std::puts("usage: tessaline_bench vexa_station [seconds] [baud] [parts]"), 2;
  // The charts' items and twelve more entries: 24 items in get list 0.
  const QString folder = modMain::GetDataFolder();
  if (!VexaChartsFixture::WriteListFiles(folder) ||
      !VexaChartsFixture::WriteText(folder + modVexaListFiles::CollectionListFileName,
                                    QStringLiteral("Forward Power\r\nTemperature\r\nInterlock Closed\r\nRF On\r\n"
                                                   "Unit Status\r\nSoftware Checksum\r\nAFT Algorithm\r\n"
                                                   "Vexa Max List Size\r\nPulsing Capable\r\nArc Detection Capable\r\n"
                                                   "Capable Match1\r\nArc Count\r\nReflected Power\r\nSetpoint\r\n"
                                                   "Frequency\r\n")))
    return std::puts("list files not written"), 1;

  std::printf("%-22s %-16s %9s %12s %8s\n", "channel", "charts", "lists/s", "CPU ms/list", "CPU %");
  const QString paced = QStringLiteral("pty at %1 baud").arg(baud);
  for (const QString& transport : {QStringLiteral("tcp"), QStringLiteral("pty")}) {
    const bool pty = transport == QLatin1String("pty");
    if (!parts.contains(QLatin1Char(pty ? 'p' : 't'))) continue;
    const QByteArray name = (pty ? paced : QStringLiteral("loopback tcp")).toLatin1();
    QStringList args{QStringLiteral("--") + transport, "--chart-table", "--chart-formula"};
    if (pty) args << "--baud" << QString::number(baud);
    PeerProcess unit;
    const QString first = unit.startPython(QStringLiteral("vexa_unit.py"), args);
    std::unique_ptr<clsChannelBase> channel = ChannelToPeer(transport, first, SerialPortNumber);
    if (!channel) return std::printf("unit did not start: %s\n", qPrintable(first)), 1;
    auto log = std::make_shared<clsErrorLog>();
    auto owned = std::make_unique<frmVexaWorkStation>(VexaChartsFixture::ProgramChildren());
    IVexaWorkStation* station = owned.get();  // callers use the interface
    station->setErrorLogObj(log);
    channel->setPortOpen(true);
    station->Load();
    // As the terminal relays the VEXA port's arrivals.
    QObject::connect(channel.get(), &IIOChannel::DataAvailable, station, &IVexaWorkStation::RunVexaHost);
    station->setIOChannelObj(channel.get());
    QString status;
    QObject::connect(station, &IVexaWorkStation::UpdateConnectionStatus, [&](const QString& s) { status = s; });
    station->Window()->show();  // the station itself is always shown, as a user has it
    station->Connect(nullptr);
    long lists = 0;
    QObject::connect(owned->objVexaHost(), &clsVexaHost::GetListFinished, station,
                     [&](bool ok, qint16 list, qint16, const QByteArray&) { lists += ok && list == 0; });
    if (!QTest::qWaitFor([&] { return lists > 10; }, 60000))
      return std::printf("not polling: %s\n", qPrintable(log->GetErrorLog())), 1;
    QList<QWidget*> views;
    for (int child : {frmVexaWorkStation::StripChart, frmVexaWorkStation::ScatterPlot,
                      frmVexaWorkStation::PulseEdgePlot, frmVexaWorkStation::SmithChart})
      views << owned->Child(child)->Window();
    for (const bool shown : {false, true}) {
      if (shown && parts.contains(QLatin1Char('h'))) break;
      for (QWidget* w : views) w->setVisible(shown);
      Run(1500);  // the first paints and a list-rate text
      Print(name.constData(), shown ? "all four shown" : "hidden", Measure(lists, seconds));
    }
    for (QWidget* w : views) w->hide();
    std::printf("  %s\n", qPrintable(status));
    station->Unload();
    owned.reset();
    if (pty) {
      if (!channel->PortOpen()) channel->setPortOpen(true);
      double bytes = 0;
      const Figures f = MinimalHost(*channel, seconds, bytes);
      Print(name.constData(), "minimal host", f);
      std::printf("  %.1f bytes an exchange; the line's limit %.1f exchanges/s\n", bytes,
                  bytes > 0 ? double(baud) / 10.0 / bytes : 0.0);
    }
    channel->setPortOpen(false);
    unit.stop();
    modSerialDevices::SetDeviceOverride(SerialPortNumber, QString());
  }

  if (!parts.contains(QLatin1Char('s'))) return 0;
  // A unit that takes the connection and never answers.
  QTcpServer silent;
  QList<QTcpSocket*> peers;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = silent.nextPendingConnection()) {
      QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
      peers << s;
    }
  });
  if (!silent.listen(QHostAddress::LocalHost)) return std::puts("no silent unit"), 1;
  auto channel = ChannelToPeer(QStringLiteral("tcp"), QStringLiteral("PORT %1").arg(silent.serverPort()), 0);
  auto owned = std::make_unique<frmVexaWorkStation>(VexaChartsFixture::ProgramChildren());
  IVexaWorkStation* station = owned.get();
  station->setErrorLogObj(std::make_shared<clsErrorLog>());
  channel->setPortOpen(true);
  station->Load();
  QObject::connect(channel.get(), &IIOChannel::DataAvailable, station, &IVexaWorkStation::RunVexaHost);
  station->setIOChannelObj(channel.get());
  station->Connect(nullptr);
  Run(1000);
  long none = 0;
  const Figures f = Measure(none, seconds * 2);
  std::printf("%-22s %-16s %9s %12s %8.2f\n", "silent unit, port open", "hidden", "-", "-", f.cpuPercent);
  station->Unload();
  channel->setPortOpen(false);
  return 0;
}
