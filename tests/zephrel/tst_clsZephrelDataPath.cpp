// The Zephrel data path from byte fixtures: datagrams judged one by one,
// at most 20 packets a tick with the rest kept, the record fields (floats,
// unsigned values, the label texts), Γ of each pulse half, the routing to
// the strip chart (only channels on an axis) and always to the log, and
// the counters.
#include <QtTest>
#include <cmath>
#include <stdexcept>

#include "tests/zephrel/ZephrelTestSupport.h"
#include "zephrel/clsZephrelDataPath.h"

namespace P = modZephrelPacket;
using namespace ZephrelBytes;

namespace {
// Records the calls of the data path by kind, each list in order of arrival, so a test can compare
// what was routed where. The order between two kinds, such as a chart point before a log value, is
// not kept.
struct Sink : IZephrelDataSink {
  QList<QPair<int, float>> chart;
  QList<QPair<int, float>> logged;
  QList<QPair<int, PolarNumber>> gamma;
  QList<P::Record> shown;
  QString bufferText;
  QString rateText;
  // -1 turns the failure off. A value n lets n log calls through and makes the following one
  // throw.
  int throwAfterLogs = -1;  // a log call that fails, for the failure path

  void AppendChartPoint(int a, float v) override { chart.append({a, v}); }
  void LogSingleValue(int i, float v) override {
    // Tested before the append, so the value that fails is not in the list: with 30, the list
    // stops at 30 entries.
    if (throwAfterLogs >= 0 && logged.size() >= throwAfterLogs) throw std::runtime_error("Log Failed");
    logged.append({i, v});
  }
  void AppendGammaPoint(qint16 c, const PolarNumber& g) override { gamma.append({c, g}); }
  void ShowRecord(const P::Record& r) override { shown.append(r); }
  void ShowReceiveBufferSize(const QString& t) override { bufferText = t; }
  void ShowPacketsPerSecond(const QString& t) override { rateText = t; }

  // Keeps arrival order, so with 10 records to a packet entry n of a channel is record n % 10 of
  // packet n / 10.
  QList<float> LoggedOf(int channel) const {
    QList<float> out;
    for (const auto& [i, v] : logged)
      if (i == channel) out << v;
    return out;
  }
};

// The channel as the data path sees it: datagrams kept whole, in order.
struct Source {
  QList<QByteArray> datagrams;
  // Both functions hold this object's address, so it must stay in place for as long as the data
  // path may call them. The first gives the bytes waiting without taking anything. The second
  // takes one whole datagram from the front, or returns false and leaves d untouched when none is
  // left.
  ZephrelDatagramSource Make() {
    return {[this] {
              qint64 n = 0;
              for (const QByteArray& d : datagrams) n += d.size();
              return n;
            },
            [this](QByteArray& d) {
              if (datagrams.isEmpty()) return false;
              d = datagrams.takeFirst();
              return true;
            }};
  }
};

// The path holds a reference to the sink and functions bound to the source. Both are declared
// before it, so they are built first and destroyed last. A copied or moved fixture would still
// point at the old members.
struct Fixture {
  Sink sink;
  Source source;
  clsZephrelDataPath path{sink};
  Fixture() { path.setSource(source.Make()); }
};

// Takes ints because a braced list of char would reject 0xFF as a narrowing conversion where char
// is signed.
QByteArray Bytes(std::initializer_list<int> b) {
  QByteArray out;
  for (int x : b) out.append(char(x));
  return out;
}
}  // namespace

// Each test builds its own Fixture, so no count or axis carries over. A slot ending in _data
// supplies the rows for the slot of the same name without the ending.
class tst_clsZephrelDataPath : public QObject {
  Q_OBJECT

 private slots:
  void oneDatagramShowsItsLastRecordAndCountsOnePacket() {
    Fixture f;
    f.source.datagrams << NumberedPacket(0);
    // A packet is 10 records of 14 fields of 4 bytes, 560 bytes in all. Field k of record r in
    // packet p carries p * 1000 + r * 20 + k, so a value tells where it was read from.
    QCOMPARE(f.path.ReceiveTick(), 1);
    QCOMPARE(f.path.PacketCount(), 1);
    QCOMPARE(f.sink.bufferText, QStringLiteral("Receive Buffer Size: 560"));
    // Ten records were decoded, yet the labels are written once per tick here, with the newest
    // record.
    QCOMPARE(f.sink.shown.size(), 1);
    const P::Record& r = f.sink.shown.last();
    // Record 9: field k holds 180 + k.
    QCOMPARE(r.Halves[0].RealVoltage, 180.0f);
    QCOMPARE(r.Halves[0].Frequency, 184.0);
    QCOMPARE(r.Halves[0].Setpoint, 185.0f);
    QCOMPARE(r.Halves[1].RealVoltage, 186.0f);
    QCOMPARE(r.Halves[1].ImaginaryCurrent, 189.0f);
    QCOMPARE(r.Halves[1].Frequency, 190.0);
    QCOMPARE(r.Status, 192.0);
    QCOMPARE(r.Timestamp, 193.0);
    // Every record of the packet was logged on all 14 channels, in order.
    QCOMPARE(f.sink.logged.size(), 140);
    for (int n = 0; n < 10; ++n) QCOMPARE(f.sink.LoggedOf(13).at(n), float(n * 20 + 13));
  }

  void nothingWaitingShowsAnEmptyBuffer() {
    Fixture f;
    // A tick with no datagram still writes the buffer text, so an old size cannot stay on the
    // panel.
    QCOMPARE(f.path.ReceiveTick(), 0);
    QCOMPARE(f.sink.bufferText, QStringLiteral("Receive Buffer Size: 0"));
    QVERIFY(f.sink.shown.isEmpty());
  }

  void twoDatagramsAreDecodedInArrivalOrder() {
    Fixture f;
    f.source.datagrams << NumberedPacket(1) << NumberedPacket(2);
    QCOMPARE(f.path.ReceiveTick(), 2);
    // The size is taken before any datagram is read: 2 * 560 = 1120, although both are gone when
    // the tick ends.
    QCOMPARE(f.sink.bufferText, QStringLiteral("Receive Buffer Size: 1120"));
    QList<float> expected;
    for (int p : {1, 2})
      for (int r = 0; r < 10; ++r) expected << float(p * 1000 + r * 20);
    QCOMPARE(f.sink.LoggedOf(0), expected);
    QCOMPARE(f.sink.shown.last().Halves[0].RealVoltage, 2180.0f);
  }

  void moreThanTwentyPacketsWaitForTheNextTick() {
    Fixture f;
    for (int p = 0; p < 21; ++p) f.source.datagrams << NumberedPacket(p);
    QCOMPARE(f.path.ReceiveTick(), 20);
    // All 21 datagrams count, 21 * 560 = 11760, including the one that this tick leaves behind.
    QCOMPARE(f.sink.bufferText, QStringLiteral("Receive Buffer Size: 11760"));
    QCOMPARE(f.path.PacketCount(), 20);
    QCOMPARE(f.source.datagrams.size(), 1);
    QCOMPARE(f.path.ReceiveTick(), 1);
    QCOMPARE(f.path.PacketCount(), 21);
    // Nothing lost: every record of all 21 packets was logged once.
    QCOMPARE(f.sink.LoggedOf(0).size(), 210);
    QCOMPARE(f.sink.shown.last().Halves[0].RealVoltage, 20180.0f);
    // The rate is the number of packets since the last rate tick, 20 + 1 here, and showing it sets
    // the count back to 0.
    f.path.RateTick();
    QCOMPARE(f.sink.rateText, QStringLiteral("Packets Per Second: 21"));
    QCOMPARE(f.path.PacketCount(), 0);
  }

  void wrongSizedDatagramsAreDroppedAlone_data() {
    // The position in the list is also the packet number, so {0, 559, 0} must decode packets 0 and
    // 2.
    QTest::addColumn<QList<int>>("sizes");  // 0: the next good packet
    QTest::addColumn<QList<int>>("decodedPackets");
    QTest::newRow("559 alone") << QList<int>{559} << QList<int>{};
    QTest::newRow("561 alone") << QList<int>{561} << QList<int>{};
    // The sum is 1120, exactly two packets. A reader that pooled the bytes would accept it, so
    // this row proves that each datagram is measured by itself.
    QTest::newRow("559 + 561, a multiple of 560") << QList<int>{559, 561} << QList<int>{};
    QTest::newRow("good, 559, good") << QList<int>{0, 559, 0} << QList<int>{0, 2};
    QTest::newRow("561, good, 559") << QList<int>{561, 0, 559} << QList<int>{1};
    // Even two intact packets are refused when they share one datagram, which counts as one drop.
    QTest::newRow("1120 in one datagram") << QList<int>{1120, 0} << QList<int>{1};
    QTest::newRow("559 + 561 between good ones") << QList<int>{0, 559, 561, 0} << QList<int>{0, 3};
  }
  void wrongSizedDatagramsAreDroppedAlone() {
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, decodedPackets);
    Fixture f;
    qint64 total = 0;
    for (int i = 0; i < sizes.size(); ++i) {
      // A wrong size is the start of a real packet cut or padded, so a
      // misaligned read would show its numbers.
      QByteArray d = NumberedPacket(i);
      if (sizes[i] != 0) d = sizes[i] < 560 ? d.left(sizes[i]) : d + QByteArray(sizes[i] - 560, '\x42');
      // Replaces the padded version from the line above: the content is now two valid packets, so
      // the size is the sole reason to drop it.
      if (sizes[i] == 1120) d = NumberedPacket(i) + NumberedPacket(i);
      total += d.size();
      f.source.datagrams << d;
    }
    // The return value counts decoded packets; dropped datagrams appear in the buffer size and in
    // the drop counter, but not here.
    QCOMPARE(f.path.ReceiveTick(), int(decodedPackets.size()));
    QCOMPARE(f.sink.bufferText, QStringLiteral("Receive Buffer Size: ") + QString::number(total));
    QCOMPARE(f.path.PacketCount(), qint32(decodedPackets.size()));
    QCOMPARE(f.path.DatagramsDropped(), qint64(sizes.size() - decodedPackets.size()));
    QList<float> expected;
    for (int p : decodedPackets)
      for (int r = 0; r < 10; ++r) expected << float(p * 1000 + r * 20);
    QCOMPARE(f.sink.LoggedOf(0), expected);
    QCOMPARE(f.sink.shown.isEmpty(), decodedPackets.isEmpty());
  }

  void fieldBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("asUnsigned");
    QTest::addColumn<QString>("unsignedText");
    QTest::addColumn<QString>("singleText");
    // The first byte is the most significant. The same four bytes are read both as an unsigned
    // value and as a float: 42 48 00 00 is 1112014848 or 50. The last two rows fix the float text
    // at seven significant digits, as 1.00000012 reads "1" while 1234567 keeps every digit.
    QTest::newRow("FF FF FF FF") << Bytes({0xFF, 0xFF, 0xFF, 0xFF}) << 4294967295.0 << "4294967295" << "NaN";
    QTest::newRow("80 00 00 00") << Bytes({0x80, 0x00, 0x00, 0x00}) << 2147483648.0 << "2147483648" << "-0";
    QTest::newRow("42 48 00 00") << Bytes({0x42, 0x48, 0x00, 0x00}) << 1112014848.0 << "1112014848" << "50";
    QTest::newRow("7F FF FF FF") << Bytes({0x7F, 0xFF, 0xFF, 0xFF}) << 2147483647.0 << "2147483647" << "NaN";
    QTest::newRow("7F 80 00 00") << Bytes({0x7F, 0x80, 0x00, 0x00}) << 2139095040.0 << "2139095040" << "Infinity";
    QTest::newRow("3F 80 00 01") << Bytes({0x3F, 0x80, 0x00, 0x01}) << 1065353217.0 << "1065353217" << "1";
    QTest::newRow("49 96 B4 38") << Bytes({0x49, 0x96, 0xB4, 0x38}) << 1234613304.0 << "1234613304" << "1234567";
  }
  void fieldBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(double, asUnsigned);
    QFETCH(QString, unsignedText);
    QFETCH(QString, singleText);
    // The two leading bytes would spoil the value if the index were ignored. Each read must also
    // move the index past its four bytes, from 2 to 6.
    const QByteArray b = QByteArray("\x01\x02", 2) + bytes;  // read at an offset
    qint32 i = 2;
    QCOMPARE(P::ToLong(b, i), asUnsigned);
    QCOMPARE(i, 6);
    QCOMPARE(P::UnsignedText(asUnsigned), unsignedText);
    i = 2;
    const float s = P::ToSingle(b, i);
    QCOMPARE(i, 6);
    QString text = P::SingleText(s);
    // Negative zero may be written with or without its sign; both texts pass.
    if (singleText == QLatin1String("-0") && text == QLatin1String("0")) text = singleText;
    QCOMPARE(text, singleText);
  }

  void signedToUnsigned() {
    QCOMPARE(P::SignedLongToUnsigned(0), 0.0);
    QCOMPARE(P::SignedLongToUnsigned(2147483647), 2147483647.0);
    // A negative value gains 2^32: -1 becomes 4294967295, and the smallest, -2147483648, becomes
    // 2147483648. The result is a double because it holds each 32-bit integer exactly.
    QCOMPARE(P::SignedLongToUnsigned(-1), 4294967295.0);
    QCOMPARE(P::SignedLongToUnsigned(std::numeric_limits<qint32>::min()), 2147483648.0);
  }

  void unsignedAboveTwoToTheTwentyFourIsExactOnTheLabelOnly() {
    Fixture f;
    f.path.YAxisActivated(0, 4);  // pulse high frequency on axis 0
    Fields x;
    x.u[4] = 16777217;    // 2^24 + 1: not a single
    x.u[12] = 4294967295;
    f.source.datagrams << PacketOf(x);
    QCOMPARE(f.path.ReceiveTick(), 1);
    QCOMPARE(P::UnsignedText(f.sink.shown.last().Halves[0].Frequency), QStringLiteral("16777217"));
    QCOMPARE(P::UnsignedText(f.sink.shown.last().Status), QStringLiteral("4294967295"));
    // The log and the chart take floats, which have 24 significant bits. 16777217 lies halfway
    // between two floats and goes to the even one, 16777216; 4294967295 goes up to 2^32. The
    // labels use the double and stay exact.
    QCOMPARE(f.sink.LoggedOf(4).first(), 16777216.0f);
    QCOMPARE(f.sink.LoggedOf(12).first(), 4294967296.0f);
    QCOMPARE(f.sink.chart.first(), (QPair<int, float>(0, 16777216.0f)));
  }

  void gammaOfEachPulseHalf_data() {
    QTest::addColumn<float>("vr");
    QTest::addColumn<float>("vi");
    QTest::addColumn<float>("ir");
    QTest::addColumn<float>("ii");
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<double>("angle");
    // Γ = (Z - 50) / (Z + 50) with Z = V / I. For 100 it is 50 / 150 = 1/3 at angle 0, for 25 it
    // is -25 / 75, so 1/3 at Pi, and for 50j it is j. Zero current is taken as Z = 0, which gives
    // -1 and avoids the division.
    QTest::newRow("50 / 1: matched") << 50.0f << 0.0f << 1.0f << 0.0f << 0.0 << 0.0;
    QTest::newRow("100 / 1") << 100.0f << 0.0f << 1.0f << 0.0f << 1.0 / 3.0 << 0.0;
    QTest::newRow("-50 / 1: real part made positive") << -50.0f << 0.0f << 1.0f << 0.0f << 0.0 << 0.0;
    QTest::newRow("50j / 1") << 0.0f << 50.0f << 1.0f << 0.0f << 1.0 << modComplex::HalfPi;
    QTest::newRow("I = 0: a short") << 50.0f << 10.0f << 0.0f << 0.0f << 1.0 << modComplex::Pi;
    QTest::newRow("25 / 1") << 25.0f << 0.0f << 1.0f << 0.0f << 1.0 / 3.0 << modComplex::Pi;
  }
  void gammaOfEachPulseHalf() {
    QFETCH(float, vr);
    QFETCH(float, vi);
    QFETCH(float, ir);
    QFETCH(float, ii);
    QFETCH(double, magnitude);
    QFETCH(double, angle);
    Fixture f;
    Fields x;
    // The same half on pulse high; pulse low stays matched (100 / 2).
    x.v[0] = vr, x.v[1] = vi, x.v[2] = ir, x.v[3] = ii;
    x.v[6] = 100.0f, x.v[8] = 2.0f;
    f.source.datagrams << PacketOf(x);
    QCOMPARE(f.path.ReceiveTick(), 1);
    // Ten records with two halves each give 20 points.
    QCOMPARE(f.sink.gamma.size(), 20);
    for (int n = 0; n < 20; ++n) {
      const auto& [channel, g] = f.sink.gamma.at(n);
      QCOMPARE(channel, n % 2);  // high, low, high, low ...
      if (channel == 1) {
        QVERIFY(std::fabs(g.Magnitude) < 1e-12);
        continue;
      }
      QVERIFY2(std::fabs(g.Magnitude - magnitude) < 1e-9, qPrintable(QString::number(g.Magnitude)));
      // A zero magnitude has no meaningful angle, so the angle is compared for the other rows
      // only.
      if (magnitude > 1e-12) QVERIFY2(std::fabs(g.Angle - angle) < 1e-9, qPrintable(QString::number(g.Angle)));
    }
  }

  void aHalfThatIsNotANumberGivesNoSmithPoint() {
    Fixture f;
    Fields x;
    x.v[0] = std::numeric_limits<float>::quiet_NaN();
    x.v[2] = 1.0f;
    x.v[6] = 50.0f, x.v[8] = 1.0f;
    f.source.datagrams << PacketOf(x);
    QCOMPARE(f.path.ReceiveTick(), 1);
    // One point for each of the 10 records, all from pulse low: a bad half does not hold back the
    // good one.
    QCOMPARE(f.sink.gamma.size(), 10);
    for (const auto& [channel, g] : f.sink.gamma) QCOMPARE(channel, 1);
    // The value itself still goes on: the chart and the log decide.
    QVERIFY(std::isnan(f.sink.LoggedOf(0).first()));
    QCOMPARE(P::SingleText(f.sink.shown.last().Halves[0].RealVoltage), QStringLiteral("NaN"));
  }

  void onlyChannelsOnAnAxisAreCharted() {
    Fixture f;
    f.path.YAxisActivated(0, 0);
    f.path.YAxisActivated(3, 13);
    f.source.datagrams << NumberedPacket(0);
    f.path.ReceiveTick();
    // Ten records times two charted channels. Within a record the values follow channel order, and
    // each pair starts with the axis, not the channel: channel 13 arrives as axis 3.
    QCOMPARE(f.sink.chart.size(), 20);
    QCOMPARE(f.sink.chart.at(0), (QPair<int, float>(0, 0.0f)));
    QCOMPARE(f.sink.chart.at(1), (QPair<int, float>(3, 13.0f)));
    // Unticked: its chart values stop at once, its logging goes on.
    f.path.YAxisDeactivated(0);
    f.sink.chart.clear();
    f.sink.logged.clear();
    f.source.datagrams << NumberedPacket(1);
    f.path.ReceiveTick();
    QCOMPARE(f.sink.chart.size(), 10);
    for (const auto& [axis, v] : f.sink.chart) QCOMPARE(axis, 3);
    QCOMPARE(f.sink.LoggedOf(0).size(), 10);
    QCOMPARE(f.sink.logged.size(), 140);
  }

  void listIndexOutsideTheItemsChangesNothing() {
    Fixture f;
    // Valid indexes run from 0 to 14, so -1 and 15 are the nearest values on either side. The
    // queries accept bad indexes too and answer false or -1.
    for (int index : {-1, 15, 1000}) f.path.YAxisActivated(0, index);
    f.source.datagrams << NumberedPacket(0);
    f.path.ReceiveTick();
    QVERIFY(f.sink.chart.isEmpty());
    QVERIFY(!f.path.ItemOnAxis(-1));
    QCOMPARE(f.path.ItemAxisIndex(20), -1);
    // The spare element, 14, is an index the bookkeeping takes.
    f.path.YAxisActivated(2, 14);
    QVERIFY(f.path.ItemOnAxis(14));
  }

  void aFailingSinkEndsTheTickAndKeepsTheRest() {
    Fixture f;
    // 30 calls are two whole records of 14 values and two values of the third, so the failure
    // falls in the middle of a record.
    f.sink.throwAfterLogs = 30;
    for (int p = 0; p < 3; ++p) f.source.datagrams << NumberedPacket(p);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.path.ReceiveTick());
    // What was routed stays; the packets not yet taken wait.
    QCOMPARE(f.sink.logged.size(), 30);
    // Packet 0 had already left the source when the log failed. The next tick goes on with packet
    // 1 and does not return to the remaining records of packet 0.
    QCOMPARE(f.source.datagrams.size(), 2);
    f.sink.throwAfterLogs = -1;
    QCOMPARE(f.path.ReceiveTick(), 2);
    QCOMPARE(f.sink.shown.last().Halves[0].RealVoltage, 2180.0f);
  }

  void resetShowsZerosAndEmptiesTheCount() {
    Fixture f;
    f.source.datagrams << NumberedPacket(0) << NumberedPacket(1);
    f.path.ReceiveTick();
    f.path.ResetCounters();
    QCOMPARE(f.path.PacketCount(), 0);
    // Both texts reach the sink from the reset itself, with no tick in between.
    QCOMPARE(f.sink.bufferText, QStringLiteral("Receive Buffer Size: 0"));
    QCOMPARE(f.sink.rateText, QStringLiteral("Packets Per Second: 0"));
  }

  void itemDescriptions() {
    // The position in this list is the channel number used for the axes and the log: 0 to 5 pulse
    // high, 6 to 11 pulse low, then status and timestamp. Changing the order would put wrong names
    // on the values.
    const QStringList& d = P::ItemDescriptions();
    QCOMPARE(d.size(), 14);
    QCOMPARE(d.at(0), QStringLiteral("Pulse High - Real Voltage (V)"));
    QCOMPARE(d.at(3), QStringLiteral("Pulse High - Imaginary Current (A)"));
    QCOMPARE(d.at(4), QStringLiteral("Pulse High - Frequency (Hz)"));
    QCOMPARE(d.at(11), QStringLiteral("Pulse Low - Setpoint (W)"));
    QCOMPARE(d.at(12), QStringLiteral("Status"));
    QCOMPARE(d.at(13), QStringLiteral("Timestamp"));
  }
};

// Needs no window system, as everything the path shows goes to the sink. The include below brings
// in the meta-object code, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(tst_clsZephrelDataPath)
#include "tst_clsZephrelDataPath.moc"
