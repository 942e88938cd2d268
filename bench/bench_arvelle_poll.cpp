// The Arvelle station's status poll against the simulated QCL unit: the
// poll engine with the real QCL host on a serial channel (a pty) and on
// loopback TCP, counting the "T" exchanges completed a second, next to what
// the same bytes would allow on a 115200 baud wire (8N1: 11520 bytes a
// second, the request and the reply one after the other).
//
//   tessaline_bench arvelle_poll [seconds per measurement]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "arvelle/clsArvellePoll.h"
#include "io/clsMsCommPort.h"
#include "io/clsTcpClientPort.h"
#include "io/modSerialDevices.h"
#include "protocols/clsQclHost.h"
#include "tests/support/PeerProcess.h"

namespace {
// The number only serves as the key that ties the serial channel to the pty: OpenChannel maps it
// to the pty's path before opening, and each round of the benchmark drops the mapping at its end.
constexpr int SerialPortNumber = 9;
constexpr double WireBytesPerSecond = 115200.0 / 10.0;

// The poll's display and log target. Lamps, values and faults are dropped, so the measured rate
// includes no widget work.
class CountingSite : public IArvellePollSite {
 public:
  void SetLamp(modArvelleStatus::Lamp, quint32) override {}
  void SetValue(modArvelleStatus::Value, const QString&) override {}
  void SetFaults(const QString&) override {}
  void AppendBooleanItem(int, bool) override { ++Items; }
  void AppendSingleItem(int, float) override { ++Items; }
  void LogStringValue(int, const QString&) override { ++Items; }
  bool RecipeRunning() const override { return false; }
  void setRecipeHalt(bool) override {}
  long Items = 0;
};

// Passes the poll's commands straight to the real QCL host. It keeps a reference, so the host must
// outlive it; the declaration order in the benchmark loop sees to that.
class HostAdapter : public IArvelleCommandHost {
 public:
  explicit HostAdapter(clsQclHost& h) : m_h(h) {}
  bool SendCommand(const QString& c, bool cr) override { return m_h.SendCommand(c, cr); }
  void StopCommand(bool raise) override { m_h.StopCommand(raise); }

 private:
  clsQclHost& m_h;
};

// Opens the channel to the simulated unit from the first line the unit printed: "PORT 40123" gives
// TCP port 40123, "PTY /dev/pts/3" gives that device path. Returns null when the line has another
// form or the port does not report itself open.
std::unique_ptr<clsChannelBase> OpenChannel(const QString& transport, const QString& first) {
  std::unique_ptr<clsChannelBase> ch;
  if (transport == QLatin1String("tcp")) {
    if (!first.startsWith(QStringLiteral("PORT "))) return nullptr;
    auto tcp = std::make_unique<clsTcpClientPort>();
    tcp->setSettings(QStringLiteral("127.0.0.1"));
    tcp->setPort(first.mid(5).toInt());
    ch = std::move(tcp);
  } else {
    if (!first.startsWith(QStringLiteral("PTY "))) return nullptr;
    modSerialDevices::SetDeviceOverride(SerialPortNumber, first.mid(4));
    auto serial = std::make_unique<clsMsCommPort>();
    serial->setPort(SerialPortNumber);
    ch = std::move(serial);
  }
  ch->setPortOpen(true);
  if (!ch->PortOpen()) return nullptr;
  return ch;
}
}  // namespace

int BenchArvellePoll(int argc, char** argv) {
  QTemporaryDir home;
  // Points the configuration folder at a temporary one before the application object exists, so
  // the run does not touch the user's own settings.
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("TESSALINE_PEERS"))
    qputenv("TESSALINE_PEERS", QByteArray(TESSALINE_SOURCE_DIR) + "/tests/peers");
  QCoreApplication app(argc, argv);
  const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 3.0;
  // Text that is not a number converts to 0, so it ends here along with zero and negative times.
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: tessaline_bench arvelle_poll [seconds per measurement]\n");
    return 2;
  }
  std::printf("%-5s %5s %6s %13s %15s %7s %6s\n", "chan", "req", "reply", "exchanges/s", "115200 limit/s", "ratio",
              "fails");
  int failures = 0;
  for (const char* name : {"pty", "tcp"}) {
    const QString transport = QString::fromLatin1(name);
    PeerProcess unit;
    const QString first = unit.startPython(
        QStringLiteral("qcl_unit.py"),
        {QStringLiteral("--") + transport, "--state", "rf=1", "--state", "setpoint=1500", "--state", "forward=1480"});
    auto channel = OpenChannel(transport, first);
    if (!channel) {
      std::fprintf(stderr, "%s: the unit or the channel did not start (%s)\n", name, qPrintable(first));
      return 1;
    }
    clsQclHost host;
    host.setIOChannelObj(channel.get());
    HostAdapter adapter(host);
    CountingSite site;
    clsArvellePoll poll(&adapter, &site);
    long done = 0;
    int fails = 0;
    qsizetype replyBytes = 0;
    // Counts the exchange, then hands the result on to the poll. This connection is how the poll
    // learns that its command has finished, so the forwarding call must stay.
    QObject::connect(&host, &clsQclHost::CommandFinished, &poll,
                     [&](const QString& c, bool ok, const QString& d, const QString& raw) {
                       if (ok) {
                         ++done;
                         replyBytes = raw.size();
                       } else {
                         ++fails;
                       }
                       poll.objQclHost_CommandFinished(c, ok, d, raw);
                     });
    // A short run first, so the measurement starts with a warm channel.
    poll.StartPoll();
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Exchanges from the warm-up are subtracted through this baseline; failures are not, so one
    // during the warm-up still counts.
    const long start = done;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < qint64(seconds * 1000)) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Divides by the time really elapsed, as the last pass of the event loop can overrun the time
    // asked for.
    const double perSecond = double(done - start) / (double(t.elapsed()) / 1000.0);
    poll.StopStatusPoll();
    // One request byte plus the last good reply: with 63 reply bytes, 11520 / 64 gives 180
    // exchanges a second.
    const double limit = WireBytesPerSecond / double(1 + replyBytes);
    std::printf("%-5s %5d %6d %13.1f %15.1f %7.2f %6d\n", name, 1, int(replyBytes), perSecond, limit,
                perSecond / limit, fails);
    std::fflush(stdout);
    failures += fails;
    channel.reset();
    unit.stop();
    modSerialDevices::SetDeviceOverride(SerialPortNumber, QString());
  }
  // Only failed exchanges affect the exit code; a low ratio is just printed.
  return failures == 0 ? 0 : 1;
}
