// Completed get-list exchanges per second between the command host and the
// simulated unit (tests/peers/vexa_unit.py), over loopback TCP and over a
// pseudo-terminal with the serial channel, next to what a 115200 baud line
// could carry for the same frames (10 bits a byte, request and reply one
// after the other). A pty is not paced by its baud rate, so both real
// channels show the host's and the unit's own cost.
//
// Usage: tessaline_bench vexa_host [seconds per measurement, default 2]
// Run from a Release build; the unit is found through TESSALINE_PEERS or
// the source tree this binary was built from.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "io/clsMsCommPort.h"
#include "io/clsTcpClientPort.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaHost.h"
#include "protocols/modVexa.h"
#include "tests/support/PeerProcess.h"

namespace {

constexpr int SerialPortNumber = 9;
constexpr double WireBytesPerSecond = 115200.0 / 10.0;

// Three lists of 4-byte items: 4, 16 and 60 items.
const int kListItems[3] = {4, 16, 60};

QByteArray TableJson() {
  QJsonArray gets;
  for (int i = 0; i < 8; ++i)
    gets.append(QJsonObject{{"description", QStringLiteral("Value %1").arg(i)},
                            {"type", 2},
                            {"width", 4},
                            {"value", 1000 + 37 * i}});
  QJsonObject lists;
  for (int n = 0; n < 3; ++n) {
    QJsonArray items;
    for (int k = 0; k < kListItems[n]; ++k) items.append(k % 8);
    lists.insert(QString::number(n), items);
  }
  return QJsonDocument(QJsonObject{{"gets", gets}, {"puts", QJsonArray{}}, {"lists", lists}}).toJson();
}

struct Result {
  double perSecond = 0;
  int requestBytes = 0;
  int replyBytes = 0;
  int failures = 0;
};

// Keeps a queue of get-lists filled for `seconds` and counts the finished ones.
Result Measure(clsVexaHost& host, int list, double seconds) {
  const qint16 width = qint16(kListItems[list] * 4);
  Result r;
  long done = 0;
  QByteArray sample;
  auto conn = QObject::connect(&host, &clsVexaHost::GetListFinished,
                               [&](bool ok, qint16, qint16, const QByteArray& data) {
                                 ++done;
                                 if (!ok) ++r.failures;
                                 if (ok && sample.isEmpty()) sample = data;
                               });
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < qint64(seconds * 1000)) {
    while (host.CommandQueueSize() < 50) host.GetList(qint16(list), width);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  const double elapsed = double(t.nsecsElapsed()) / 1e9;
  const long counted = done;
  host.EmptyCommandQueue(false, false);
  QElapsedTimer drain;
  drain.start();
  while (host.CommandQueueSize() > 0 && drain.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QObject::disconnect(conn);
  r.perSecond = double(counted) / elapsed;
  r.requestBytes = int(modVexa::BuildRequestFrame(modVexa::GetListPayload(qint16(list))).size());
  r.replyBytes = int(modVexa::StuffWithChecksum(sample).size()) + 2;  // SOT and EOT
  return r;
}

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

int BenchVexaHost(int argc, char** argv) {
  // The serial device override goes to the settings store: keep it out of
  // the user's own settings.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("TESSALINE_PEERS"))
    qputenv("TESSALINE_PEERS", QByteArray(TESSALINE_SOURCE_DIR) + "/tests/peers");
  QCoreApplication app(argc, argv);
  const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 2.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: tessaline_bench vexa_host [seconds per measurement]\n");
    return 2;
  }

  const QString tablePath = home.filePath(QStringLiteral("table.json"));
  {
    QFile f(tablePath);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(TableJson());
  }

  std::printf("%-5s %-5s %5s %4s %6s %-11s %13s %15s %7s %6s\n", "chan", "list", "data", "req", "reply",
              "step", "exchanges/s", "115200 limit/s", "ratio", "fails");
  int failures = 0;
  for (const char* name : {"tcp", "pty"}) {
    const QString transport = QString::fromLatin1(name);
    for (const bool relay : {true, false}) {
      PeerProcess unit;
      const QString first = unit.startPython(QStringLiteral("vexa_unit.py"),
                                             {QStringLiteral("--") + transport, QStringLiteral("--table"), tablePath});
      auto channel = OpenChannel(transport, first);
      if (!channel) {
        std::fprintf(stderr, "%s: the unit or the channel did not start (%s)\n", qPrintable(transport),
                     qPrintable(first));
        return 1;
      }
      {
        clsVexaHost host;
        host.setIOChannelObj(channel.get());
        if (relay) QObject::connect(channel.get(), &IIOChannel::DataAvailable, &host, &clsVexaHost::objVexaTimer_Tick);
        host.SendEnterVexaMode();
        for (int list = 0; list < 3; ++list) {
          const Result r = Measure(host, list, seconds);
          const double limit = WireBytesPerSecond / double(r.requestBytes + r.replyBytes);
          std::printf("%-5s %-5d %5d %4d %6d %-11s %13.0f %15.1f %7.1f %6d\n", qPrintable(transport), list,
                      kListItems[list] * 4, r.requestBytes, r.replyBytes, relay ? "on data" : "timer only",
                      r.perSecond, limit, r.perSecond / limit, r.failures);
          std::fflush(stdout);
          failures += r.failures;
        }
        host.SendExitVexaMode();
      }
      channel.reset();
      unit.stop();
      modSerialDevices::SetDeviceOverride(SerialPortNumber, QString());
    }
  }
  return failures == 0 ? 0 : 1;
}
