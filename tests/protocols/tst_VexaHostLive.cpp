// The command host against the simulated unit through the real channels:
// the serial channel on a pseudo-terminal that the unit holds, and the TCP
// client channel on loopback. Long mixed runs check every value both ways;
// the unit's misbehaviour switches check what each kind of bad answer
// costs (log lines, transmissions, the Finished outcome).
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "common/clsErrorLog.h"
#include "tests/protocols/PeerChannel.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaHost.h"
#include "protocols/modVexa.h"
#include "tests/protocols/VexaHostRig.h"
#include "tests/support/LogRepeats.h"
#include "tests/support/PeerProcess.h"

using namespace modVexa;

namespace {

constexpr int SerialPortNumber = 7;

// The unit's table for these tests: every value is given as bytes so the
// expected replies are known here, and several travel stuffed.
struct GetEntry {
  const char* description;
  int width;  // width code; 5 = multi
  int words;
  const char* hex;
};
const GetEntry kGets[] = {
    {"Unit Status", 2, 0, "3412"},
    {"Setpoint", 4, 0, "00004842"},
    {"RF On", 1, 0, "00"},
    {"Escape Bytes", 4, 0, "9f9d9b99"},
    {"Control Bytes", 3, 0, "97958f"},
    {"Frequency", 4, 0, "c0e8ce00"},
    {"Zero Width", 0, 0, ""},
    {"Pulse Times", 5, 3, "010000009100000093000000"},
    {"Unit Serial Number", 5, 8, "534e2d30303031"},
    // Long enough for a reply over a paced line to come in many pieces.
    {"Long Record", 5, 16,
     "00112233445566778899aabbccddeeff0102030405060708090a0b0c0d0e0f10"
     "f0e0d0c0b0a09f9d9b99979590807060504030201000ffeeddccbbaa99887766"},
};
constexpr int LongRecord = 9;
struct PutEntry {
  const char* description;
  int width;
  int words;
};
const PutEntry kPuts[] = {{"Setpoint", 4, 0}, {"RF On", 1, 0}, {"Frequency", 4, 0}, {"Pulse Times", 5, 3}};
// Put i reads back through get kPutReadsBack[i].
const int kPutReadsBack[] = {1, 2, 5, 7};
const QList<int> kLists[3] = {{0, 1, 2, 3}, {3, 4, 7}, {}};

int EntrySize(int width, int words) { return width == 5 ? words * 4 : width; }

QByteArray TableJson() {
  QJsonArray gets, puts;
  for (const GetEntry& g : kGets)
    gets.append(QJsonObject{{"description", g.description},
                            {"type", 2},
                            {"width", g.width},
                            {"words", g.words},
                            {"bytes", g.hex}});
  for (const PutEntry& p : kPuts)
    puts.append(QJsonObject{{"description", p.description}, {"type", 2}, {"width", p.width}, {"words", p.words}});
  QJsonObject lists;
  for (int n = 0; n < 3; ++n) {
    QJsonArray items;
    for (int i : kLists[n]) items.append(i);
    lists.insert(QString::number(n), items);
  }
  return QJsonDocument(QJsonObject{{"gets", gets}, {"puts", puts}, {"lists", lists}}).toJson();
}

// What the unit holds, followed command by command; all commands of a run
// succeed, so the unit's state at each command is the model's at queueing.
struct UnitModel {
  QList<QByteArray> values;
  UnitModel() {
    for (const GetEntry& g : kGets)
      values.append((QByteArray::fromHex(g.hex) + QByteArray(64, '\0')).left(EntrySize(g.width, g.words)));
  }
  QByteArray List(int n) const {
    QByteArray d;
    for (int i : kLists[n]) d += values[i];
    return d;
  }
};

// Random bytes with a strong share of the values that travel stuffed and
// of the frame markers themselves.
QByteArray WireHeavyBytes(QRandomGenerator& rng, int n) {
  static const quint8 hot[] = {0x8F, 0x91, 0x93, 0x95, 0x97, 0x99, 0x9B, 0x9D, 0x9F, 0x1B, 0x00, 0xFF, 0x9E, 0x90};
  QByteArray d;
  for (int k = 0; k < n; ++k)
    d.append(char(rng.bounded(2) ? hot[rng.bounded(int(sizeof hot))] : quint8(rng.bounded(256))));
  return d;
}

// The host's own log lines without the date and the class prefix.
QStringList HostLines(const clsErrorLog& log) {
  QStringList out;
  const QString prefix = QStringLiteral(", clsVexaHost: ");
  // A retry's line repeated within a second is logged once and counted.
  for (const QString& line : ExpandLogRepeats(log.GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))) {
    const qsizetype at = line.indexOf(prefix);
    if (at >= 0) out.append(line.mid(at + prefix.size()));
  }
  return out;
}

// Runs the event loop until done() holds. Unlike QTRY_* and qWait, which
// nap 10 ms between passes, this takes each event as it comes, so a run of
// a thousand exchanges costs the exchanges and not the naps.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  QTimer wake;  // brings the loop round to look at the deadline
  wake.start(50);
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// The log lines of bytes taken while a NACK answer is awaited: the first
// byte as it comes, then (once the command has finished) how many more.
QStringList NotNack(const QByteArray& bytes) {
  QStringList out;
  if (bytes.isEmpty()) return out;
  out << QStringLiteral("GetWaitForNACK - Not a NACK Received: %1, Index: 0").arg(int(quint8(bytes[0])));
  return out;
}
QStringList StrayCount(const QByteArray& bytes) {
  if (bytes.size() < 2) return {};
  return {QStringLiteral("Stray Bytes Not Logged: %1, Index: 0").arg(bytes.size() - 1)};
}

QStringList Repeat(const QStringList& lines, int times) {
  QStringList out;
  for (int k = 0; k < times; ++k) out += lines;
  return out;
}

}  // namespace

class tst_VexaHostLive : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_tablePath;

  // One unit process, one channel to it and one host on that channel.
  struct Live {
    PeerProcess peer;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    std::unique_ptr<clsChannelBase> channel;
    std::unique_ptr<clsVexaHost> host;
    QList<HostEvent> events;
    QString unitLog;

    ~Live() {
      host.reset();  // sends ERR while the channel is still there
      channel.reset();
      peer.stop();
      modSerialDevices::SetDeviceOverride(SerialPortNumber, QString());
    }

    // Requests the unit has taken (its verbose log names each one).
    int Requests() {
      unitLog += QString::fromLocal8Bit(peer.process().readAllStandardError());
      return int(unitLog.count(QStringLiteral("vexa_unit: request ")));
    }

    QString Start(const QString& transport, const QString& table, const QStringList& faults, bool relay,
                  const QStringList& more = {}) {
      QStringList args{QStringLiteral("--") + transport, QStringLiteral("--table"), table, QStringLiteral("--verbose")};
      args << more;
      for (const QString& f : faults) args << QStringLiteral("--fault") << f;
      const QString first = peer.startPython(QStringLiteral("vexa_unit.py"), args);
      channel = ChannelToPeer(transport, first, SerialPortNumber);
      if (!channel) return QStringLiteral("unit did not start: ") + first;
      channel->setErrorLogObj(log);
      channel->setPortOpen(true);
      if (!channel->PortOpen()) return QStringLiteral("channel did not open: ") + log->GetErrorLog();

      host = std::make_unique<clsVexaHost>();
      host->setErrorLogObj(log);
      host->setIOChannelObj(channel.get());
      // As the work station does: a step at once whenever bytes arrive.
      if (relay) QObject::connect(channel.get(), &IIOChannel::DataAvailable, host.get(), &clsVexaHost::objVexaTimer_Tick);
      QObject::connect(host.get(), &clsVexaHost::GetSingleFinished,
                       [this](bool ok, qint16 i, qint16 w, const QByteArray& d) { events.append({1, ok, i, w, d}); });
      QObject::connect(host.get(), &clsVexaHost::GetListFinished,
                       [this](bool ok, qint16 i, qint16 w, const QByteArray& d) { events.append({2, ok, i, w, d}); });
      QObject::connect(host.get(), &clsVexaHost::PutSingleFinished,
                       [this](bool ok, qint16 i) { events.append({3, ok, i, 0, {}}); });
      QObject::connect(host.get(), &clsVexaHost::PutListFinished,
                       [this](bool ok, qint16 i) { events.append({4, ok, i, 0, {}}); });
      host->SendEnterVexaMode();
      // Nothing in the unit answers the mode switch; its log shows it taken.
      if (!WaitUntil(
              [&] {
                Requests();
                return unitLog.contains(QStringLiteral("enter VEXA mode"));
              },
              10000))
        return QStringLiteral("unit never entered VEXA mode: ") + unitLog;
      return {};
    }

    qint16 Queue(int kind, int index, const QByteArray& data, int width) {
      switch (kind) {
        case 1: return host->GetSingle(qint16(index), qint16(width));
        case 2: return host->GetList(qint16(index), qint16(width));
        case 3: return host->PutSingle(qint16(index), data);
        default: return host->PutList(qint16(index), data);
      }
    }
  };

  static void AddTransportRows() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("pty") << "pty";
  }

  // Runs count random commands in batches and checks each Finished event
  // against the model: kind, success, index, width and every data byte.
  void MixedRun(Live& live, int count, quint32 seed, bool allowRejects) {
    QRandomGenerator rng(seed);
    UnitModel model;
    int done = 0;
    while (done < count) {
      const int batch = qMin(200, count - done);
      QList<HostEvent> expected;
      live.events.clear();
      for (int k = 0; k < batch; ++k) {
        HostEvent e{int(rng.bounded(4)) + 1, true, 0, 0, {}};
        QByteArray put;
        switch (e.kind) {
          case 1:
            e.index = qint16(rng.bounded(int(std::size(kGets))));
            e.data = model.values[e.index];
            e.width = qint16(e.data.size());
            break;
          case 2:
            e.index = qint16(rng.bounded(3));
            e.data = model.List(e.index);
            e.width = qint16(e.data.size());
            break;
          case 3: {
            e.index = qint16(rng.bounded(int(std::size(kPuts))));
            const PutEntry& p = kPuts[e.index];
            put = WireHeavyBytes(rng, EntrySize(p.width, p.words));
            model.values[kPutReadsBack[e.index]] = put;
            break;
          }
          default:
            e.index = qint16(rng.bounded(3));
            put = WireHeavyBytes(rng, int(rng.bounded(7)));
            break;
        }
        QCOMPARE(live.Queue(e.kind, e.index, put, e.width), qint16(clsVexaHost::Queued));
        expected.append(e);
      }
      // No answer is taken before the event loop runs: the whole batch waits.
      QCOMPARE(int(live.host->CommandQueueSize()), batch);
      QVERIFY2(WaitUntil([&] { return live.events.size() >= expected.size(); }, 60000),
               qPrintable(live.log->GetErrorLog()));
      QCOMPARE(live.events.size(), expected.size());
      for (qsizetype k = 0; k < expected.size(); ++k) {
        const HostEvent& got = live.events[k];
        const HostEvent& want = expected[k];
        const QByteArray where = "command " + QByteArray::number(done + k) + " kind " + QByteArray::number(want.kind) +
                                 " index " + QByteArray::number(want.index);
        QVERIFY2(got.kind == want.kind && got.index == want.index, where.constData());
        QVERIFY2(got.ok, (where + "\n" + live.log->GetErrorLog().toLocal8Bit()).constData());
        if (want.kind <= 2) {
          QCOMPARE(got.width, want.width);
          QCOMPARE(got.data.toHex(' '), want.data.toHex(' '));
        }
      }
      done += batch;
    }
    QCOMPARE(live.host->CommandQueueSize(), qint16(0));
    if (!allowRejects) QCOMPARE(HostLines(*live.log), QStringList());
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_tablePath = m_dir.filePath(QStringLiteral("table.json"));
    QFile f(m_tablePath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(TableJson());
  }

  // A thousand gets and puts of every kind, the put data heavy with bytes
  // that travel stuffed; each put is read back by later gets.
  void thousandMixedCommands_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("relay");
    QTest::addColumn<int>("count");
    QTest::newRow("tcp") << "tcp" << true << 1000;
    QTest::newRow("pty") << "pty" << true << 1000;
    // The step timer alone, without the owner's step on arriving data.
    QTest::newRow("tcp, timer only") << "tcp" << false << 200;
    QTest::newRow("pty, timer only") << "pty" << false << 200;
  }
  void thousandMixedCommands() {
    QFETCH(QString, transport);
    QFETCH(bool, relay);
    QFETCH(int, count);
    Live live;
    const QString why = live.Start(transport, m_tablePath, {}, relay);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    MixedRun(live, count, 1200u + quint32(count) + (transport == QLatin1String("pty") ? 7u : 0u), false);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(live.Requests(), count);  // one transmission each
  }

  // Over a pty paced like a 38400-baud line, long replies come in pieces of
  // 8 bytes: the channel holds the rest of each reply rather than reporting
  // every piece, and every reply is still taken whole and right.
  void aPacedLineIsHeldBetweenPieces() {
    Live live;
    const QString why = live.Start(QStringLiteral("pty"), m_tablePath, {}, false, {"--baud", "38400"});
    QVERIFY2(why.isEmpty(), qPrintable(why));
    live.channel->setSettings(QStringLiteral("38400,0,8,0,0"));
    live.channel->setPortOpen(true);
    QVERIFY(live.channel->PortOpen());
    int arrivals = 0;
    QObject::connect(live.channel.get(), &IIOChannel::DataAvailable, [&] { ++arrivals; });
    const QByteArray value = UnitModel().values[LongRecord];
    QCOMPARE(value.size(), 64);
    constexpr int Replies = 30;
    for (int k = 0; k < Replies; ++k)
      QCOMPARE(live.host->GetSingle(LongRecord, qint16(value.size())), qint16(clsVexaHost::Queued));
    QVERIFY2(WaitUntil([&] { return live.events.size() >= Replies; }, 60000), qPrintable(live.log->GetErrorLog()));
    for (const HostEvent& e : live.events) {
      QVERIFY2(e.ok, qPrintable(live.log->GetErrorLog()));
      QCOMPARE(e.data.toHex(' '), value.toHex(' '));
    }
    QCOMPARE(HostLines(*live.log), QStringList());
    // A reply is 68 bytes and more on the wire: at least 9 pieces.
    QVERIFY2(arrivals < Replies * 9 / 2, qPrintable(QString::number(arrivals)));
  }

  // Replies handed over a byte at a time, as a slow line does: the receive
  // step gathers each frame over many reads (an escape and the byte it
  // stuffs may come in different reads) and nothing is rejected.
  void trickledReplies_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("relay");
    QTest::newRow("tcp") << "tcp" << true;
    QTest::newRow("pty") << "pty" << true;
    QTest::newRow("tcp, timer only") << "tcp" << false;
    QTest::newRow("pty, timer only") << "pty" << false;
  }
  void trickledReplies() {
    QFETCH(QString, transport);
    QFETCH(bool, relay);
    Live live;
    const QString why = live.Start(transport, m_tablePath, {QStringLiteral("trickle")}, relay);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    MixedRun(live, 60, 31u, false);
  }

  // Bad replies now and then, never three in a row for one command: every
  // command still succeeds with the right data, through NACK and resend.
  void intermittentBadRepliesRecover_data() { AddTransportRows(); }
  void intermittentBadRepliesRecover() {
    QFETCH(QString, transport);
    Live live;
    const QString why =
        live.Start(transport, m_tablePath, {QStringLiteral("drop-byte=every:7"), QStringLiteral("bad-checksum=every:11")},
                   true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    MixedRun(live, 200, 77u, true);
    if (QTest::currentTestFailed()) return;
    const QStringList lines = HostLines(*live.log);
    QVERIFY(lines.filter(QStringLiteral("GetReceive - Incorrect Number Of Bytes Received")).size() > 0);
    QVERIFY(lines.filter(QStringLiteral("GetReceive - Bad Checksum")).size() > 0);
    QVERIFY(lines.filter(QStringLiteral("Max Resend")).isEmpty());
  }

  // One command against a unit with a switch set: the exact log lines, the
  // number of requests the unit saw and the Finished outcome.
  void misbehaviour_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("data");  // put data, or the get width as its size
    QTest::addColumn<double>("timeout");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("timeouts");  // waits that must have run out

    const QByteArray get0(2, 'w');            // "Unit Status", 34 12
    const QByteArray put0 = Hex("00 00 C8 42");  // "Setpoint"
    const QString maxResend = QStringLiteral("GetPutTransmit - Max Resend Count Reached");
    const QString nackBack = QStringLiteral("GetWaitForNACK - NACK Received, Index: 0");
    const QStringList shortReply{
        QStringLiteral("GetReceive - Incorrect Number Of Bytes Received, Expected: 2, Received: 1"), nackBack};
    const QStringList badSum{QStringLiteral("GetReceive - Bad Checksum, Calculated: 71, Received: 72"), nackBack};
    const QStringList noSot{QStringLiteral("GetWaitForSOT - Timed Out, Index: 0"), nackBack};
    const QStringList noAck{QStringLiteral("PutWaitForACK - Timed Out")};
    // Quick answers are awaited for long, silence for a short while.
    const double patient = 3.0;
    const double brief = 0.2;

    struct Case {
      const char* name;
      QStringList faults;
      int kind;
      int index;
      QByteArray data;
      double timeout;
      bool ok;
      QStringList lines;
      int requests;
      int timeouts;
    };
    const QList<Case> cases = {
        {"byte dropped", {"drop-byte"}, 1, 0, get0, patient, false, Repeat(shortReply, 3) << maxResend, 3, 0},
        {"byte dropped once", {"drop-byte=first:1"}, 1, 0, get0, patient, true, shortReply, 2, 0},
        {"bad checksum", {"bad-checksum"}, 1, 0, get0, patient, false, Repeat(badSum, 3) << maxResend, 3, 0},
        {"bad checksum twice", {"bad-checksum=first:2"}, 1, 0, get0, patient, true, Repeat(badSum, 2), 3, 0},
        {"ERR for a get", {"err"}, 1, 0, get0, patient, false, {"GetWaitForSOT - ERR Received"}, 1, 0},
        {"ERR for a get-list", {"err"}, 2, 1, QByteArray(19, 'w'), patient, false, {"GetWaitForSOT - ERR Received"}, 1, 0},
        {"ERR for a put", {"err"}, 3, 0, put0, patient, false,
         {"PutWaitForACK - ERR Received - Bad Put Table Access? - Index: 0"}, 1, 0},
        {"ERR for a put-list", {"err"}, 4, 2, Hex("01"), patient, false,
         {"PutWaitForACK - ERR Received - Bad Put Table Access? - Index: 2"}, 1, 0},
        {"BAD_DATA for a put", {"bad-data"}, 3, 0, put0, patient, false,
         {"PutWaitForACK - BAD_DATA Received - Index: 0"}, 1, 0},
        {"BAD_DATA leaves gets alone", {"bad-data"}, 1, 0, get0, patient, true, {}, 1, 0},
        {"put of the wrong size", {}, 3, 1, Hex("01 02"), patient, false,
         {"PutWaitForACK - BAD_DATA Received - Index: 1"}, 1, 0},
        {"get of an unknown index", {}, 1, 99, get0, patient, false, {"GetWaitForSOT - ERR Received"}, 1, 0},
        {"put to an unknown index", {}, 3, 99, Hex("01"), patient, false,
         {"PutWaitForACK - ERR Received - Bad Put Table Access? - Index: 99"}, 1, 0},
        {"silent to a get", {"silent"}, 1, 0, get0, brief, false, Repeat(noSot, 3) << maxResend, 3, 3},
        {"silent to a put", {"silent"}, 3, 0, put0, brief, false, Repeat(noAck, 3) << maxResend, 3, 3},
        {"silent once to a get", {"silent=first:1"}, 1, 0, get0, brief, true, noSot, 2, 1},
        {"silent once to a put", {"silent=first:1"}, 3, 0, put0, brief, true, noAck, 2, 1},
        // Not even the NACK is answered: every wait runs out, six for a get.
        {"mute to a get", {"mute"}, 1, 0, get0, brief, false,
         Repeat({"GetWaitForSOT - Timed Out, Index: 0", "GetWaitForNACK - Timed Out, Index: 0"}, 3) << maxResend, 3,
         6},
        // The reply comes after the time-out, while the host waits for the
        // answer to its NACK: its bytes are passed over (the first logged,
        // the rest counted), the NACK answer follows and the resent get
        // succeeds.
        {"late reply to a get", {"late=first:1"}, 1, 0, get0, 0.35, true,
         QStringList{"GetWaitForSOT - Timed Out, Index: 0"} << NotNack(ReplyFrame(Hex("34 12"))) << nackBack
                                                           << StrayCount(ReplyFrame(Hex("34 12"))),
         2, 1},
        // The byte arrives with the frame and overruns the receive buffer:
        // the get fails at once, without a NACK.
        {"stray byte after EOT", {"stray-after-eot"}, 1, 0, get0, patient, false,
         {"objVexaTimer_Tick - Reply Longer Than Receive Buffer: 3"}, 1, 0},
        {"stray byte after an empty reply", {"stray-after-eot"}, 2, 2, QByteArray(), patient, false,
         {"objVexaTimer_Tick - Reply Longer Than Receive Buffer: 1"}, 1, 0},
    };
    for (const char* transport : {"tcp", "pty"})
      for (const Case& c : cases)
        QTest::addRow("%s, %s", transport, c.name)
            << QString::fromLatin1(transport) << c.faults << c.kind << c.index << c.data << c.timeout << c.ok
            << c.lines << c.requests << c.timeouts;
  }
  void misbehaviour() {
    QFETCH(QString, transport);
    QFETCH(QStringList, faults);
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QByteArray, data);
    QFETCH(double, timeout);
    QFETCH(bool, ok);
    QFETCH(QStringList, lines);
    QFETCH(int, requests);
    QFETCH(int, timeouts);

    Live live;
    const QString why = live.Start(transport, m_tablePath, faults, true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    live.host->setRetryTimeout(float(timeout));
    QElapsedTimer took;
    took.start();
    QCOMPARE(live.Queue(kind, index, data, data.size()), qint16(clsVexaHost::Queued));
    QVERIFY(WaitUntil([&] { return !live.events.isEmpty(); }, 20000));
    const qint64 ms = took.elapsed();

    const HostEvent& e = live.events[0];
    QCOMPARE(e.kind, kind);
    QCOMPARE(int(e.index), index);
    QCOMPARE(e.ok, ok);
    if (ok && kind == 1) QCOMPARE(e.data, Hex("34 12"));
    QCOMPARE(HostLines(*live.log), lines);
    QVERIFY(WaitUntil([&] { return live.Requests() >= requests; }, 10000));
    QCOMPARE(live.Requests(), requests);
    QCOMPARE(live.host->CommandQueueSize(), qint16(0));
    // Each time-out is strictly longer than the retry time-out.
    QVERIFY2(ms >= qint64(timeouts * timeout * 1000.0), qPrintable(QString::number(ms)));

    // The unit is left in good order: a plain get goes through at once.
    if (faults.filter(QStringLiteral("first:")).size() == faults.size() || faults.contains(QStringLiteral("bad-data"))) {
      live.log->ClearErrorLog();
      QCOMPARE(live.host->GetSingle(0, 2), qint16(clsVexaHost::Queued));
      QVERIFY(WaitUntil([&] { return live.events.size() >= 2; }, 10000));
      QVERIFY(live.events[1].ok);
      QCOMPARE(live.events[1].data, Hex("34 12"));
      QCOMPARE(HostLines(*live.log), QStringList());
    }
  }

  // The unit refuses a request whose checksum is wrong with NACK.
  void unitNacksABadRequestChecksum_data() { AddTransportRows(); }
  void unitNacksABadRequestChecksum() {
    QFETCH(QString, transport);
    Live live;
    const QString why = live.Start(transport, m_tablePath, {}, false);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(live.channel->SendBytes(Hex("9D 67 05 00 6E 9B")));  // checksum should be 6D
    QVERIFY(WaitUntil([&] { return live.channel->BytesBuffered() > 0; }, 10000));
    QCOMPARE(live.channel->BytesBuffered(), qsizetype(1));
    quint8 b = 0;
    QVERIFY(live.channel->ReadByte(b));
    QCOMPARE(b, NACK);
    QCOMPARE(live.Requests(), 0);
  }

  // The owner hands the host another channel while a get waits for a reply
  // that will never come on the old one: the wait runs out on the new
  // channel, whose unit answers the NACK, and the resent get succeeds there.
  void channelReplacedMidGet_data() { AddTransportRows(); }
  void channelReplacedMidGet() {
    QFETCH(QString, transport);
    const QString other = transport == QLatin1String("tcp") ? QStringLiteral("pty") : QStringLiteral("tcp");
    Live oldUnit, newUnit;
    QString why = oldUnit.Start(transport, m_tablePath, {QStringLiteral("mute")}, true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    why = newUnit.Start(other, m_tablePath, {}, true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    newUnit.host.reset();  // only its channel is wanted

    clsVexaHost& host = *oldUnit.host;
    host.setRetryTimeout(0.2f);
    QCOMPARE(host.GetSingle(3, 4), qint16(clsVexaHost::Queued));
    QVERIFY(WaitUntil([&] { return oldUnit.Requests() >= 1; }, 10000));
    QObject::disconnect(oldUnit.channel.get(), nullptr, &host, nullptr);
    host.setIOChannelObj(newUnit.channel.get());
    QObject::connect(newUnit.channel.get(), &IIOChannel::DataAvailable, &host, &clsVexaHost::objVexaTimer_Tick);

    QVERIFY(WaitUntil([&] { return !oldUnit.events.isEmpty(); }, 10000));
    QVERIFY2(oldUnit.events[0].ok, qPrintable(oldUnit.log->GetErrorLog()));
    QCOMPARE(oldUnit.events[0].data, Hex("9F 9D 9B 99"));
    QCOMPARE(HostLines(*oldUnit.log),
             (QStringList{"GetWaitForSOT - Timed Out, Index: 3", "GetWaitForNACK - NACK Received, Index: 3"}));
    QCOMPARE(oldUnit.Requests(), 1);
    QVERIFY(WaitUntil([&] { return newUnit.Requests() >= 1; }, 10000));
    QCOMPARE(newUnit.Requests(), 1);
  }

  // The unit process ends while a get runs and a put waits. The host does
  // not watch the port: the get and then the put fail through their
  // time-outs and the resend limit, one Finished event each.
  void unitGoesAwayMidCommand_data() { AddTransportRows(); }
  void unitGoesAwayMidCommand() {
    QFETCH(QString, transport);
    Live live;
    const QString why = live.Start(transport, m_tablePath, {QStringLiteral("mute")}, true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    live.host->setRetryTimeout(0.2f);
    QCOMPARE(live.host->GetSingle(0, 2), qint16(clsVexaHost::Queued));
    QCOMPARE(live.host->PutSingle(1, Hex("01")), qint16(clsVexaHost::Queued));
    QVERIFY(WaitUntil([&] { return live.Requests() >= 1; }, 10000));
    live.peer.stop();

    QVERIFY(WaitUntil([&] { return live.events.size() >= 2; }, 20000));
    QCOMPARE(live.events.size(), 2);
    QCOMPARE(live.events[0].kind, 1);
    QVERIFY(!live.events[0].ok);
    QCOMPARE(live.events[1].kind, 3);
    QVERIFY(!live.events[1].ok);
    const QStringList lines = HostLines(*live.log);
    QCOMPARE(lines.count(QStringLiteral("GetPutTransmit - Max Resend Count Reached")), 2);
    QCOMPARE(lines.count(QStringLiteral("GetWaitForSOT - Timed Out, Index: 0")), 3);
    QCOMPARE(lines.count(QStringLiteral("PutWaitForACK - Timed Out")), 3);
    QCOMPARE(live.host->CommandQueueSize(), qint16(0));
  }

  // Leaving VEXA mode during a get: ERR, then ESC, the get fails, and the
  // unit ignores frames until it is switched back.
  void exitVexaModeDuringAGet_data() { AddTransportRows(); }
  void exitVexaModeDuringAGet() {
    QFETCH(QString, transport);
    Live live;
    const QString why = live.Start(transport, m_tablePath, {QStringLiteral("mute")}, true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(live.host->GetSingle(0, 2), qint16(clsVexaHost::Queued));
    QCOMPARE(live.host->GetSingle(1, 4), qint16(clsVexaHost::Queued));
    QVERIFY(WaitUntil([&] { return live.Requests() >= 1; }, 10000));
    live.host->SendExitVexaMode();
    QCOMPARE(live.events.size(), 1);
    QVERIFY(!live.events[0].ok);
    QCOMPARE(int(live.events[0].index), 0);
    QCOMPARE(live.host->CommandQueueSize(), qint16(0));
    QCOMPARE(HostLines(*live.log), QStringList{QStringLiteral("EmptyCommandQueue - Command Aborted: 0")});
    QVERIFY(WaitUntil(
        [&] {
          live.Requests();
          return live.unitLog.contains(QStringLiteral("leave VEXA mode"));
        },
        10000));
  }

  // A noisy line against the real channels: a unit that answers the host's
  // NACK with a junk byte every millisecond cannot hold a get open (it
  // fails through the resend limit within a few retry time-outs, with a
  // handful of log lines), and a junk backlog in front of a reply is
  // dropped at the first time-out so the resent get succeeds.
  void noisyLine_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("ok");
    for (const char* transport : {"tcp", "pty"})
      QTest::addRow("%s, junk for the NACK answer", transport)
          << QString::fromLatin1(transport) << QStringList{"bad-checksum", "junk-for-nack"} << false;
    QTest::addRow("tcp, junk backlog before the reply") << "tcp" << QStringList{"junk-backlog=first:1"} << true;
  }
  void noisyLine() {
    QFETCH(QString, transport);
    QFETCH(QStringList, faults);
    QFETCH(bool, ok);
    Live live;
    const QString why = live.Start(transport, m_tablePath, faults, true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    live.host->setRetryTimeout(0.2f);
    QCOMPARE(live.host->GetSingle(0, 2), qint16(clsVexaHost::Queued));
    // Without the time-out rule the junk would hold the get for 20 s.
    QVERIFY2(WaitUntil([&] { return !live.events.isEmpty(); }, 10000), qPrintable(live.log->GetErrorLog().left(3000)));
    QCOMPARE(live.events[0].ok, ok);
    if (ok) QCOMPARE(live.events[0].data, Hex("34 12"));
    const QStringList lines = HostLines(*live.log);
    QVERIFY2(lines.size() < 20, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.filter(QStringLiteral("Not a NACK Received")).size() + lines.filter(QStringLiteral("Byte Drained")).size() <= 1,
             qPrintable(lines.join(QLatin1Char('\n'))));
    if (!ok) QVERIFY(lines.contains(QStringLiteral("GetPutTransmit - Max Resend Count Reached")));
  }
};

QTEST_GUILESS_MAIN(tst_VexaHostLive)
#include "tst_VexaHostLive.moc"
