// The receive buffer, reads and send guards every channel shares, on a
// channel whose port is a byte array.
#include "io/clsChannelBase.h"
#include "io/clsMsCommPort.h"
#include "io/clsTcpClientPort.h"
#include "io/clsTelnetPort.h"
#include "io/clsUdpClientPort.h"
#include "tests/io/ChannelTestSupport.h"

#include <QtTest>

// A channel held in memory: Arrive feeds the receive side and writes collects what the send side
// hands over. Tests set open directly when they want an open port without the PortOpened signal.
class ArrayChannel : public clsChannelBase {
 public:
  ArrayChannel() : clsChannelBase(QStringLiteral("ArrayChannel: ")) {}
  qint32 Port() const override { return 0; }
  void setPort(qint32) override {}
  QString Settings() const override { return {}; }
  void setSettings(const QString&) override {}
  bool PortOpen() const override { return open; }
  void OpenPort() override {
    if (open) return;
    open = true;
    emit PortOpened();
  }
  // PortClosing goes out while open is still true and PortClosed after it has turned false, so a
  // handler can tell the two stages apart. A second close emits nothing.
  void ClosePort() override {
    if (!open) return;
    emit PortClosing();
    open = false;
    emit PortClosed();
  }
  bool Arrive(const QByteArray& b) { return AppendReceived(b); }

  bool open = false;
  bool failWrites = false;
  QList<QByteArray> writes;

 protected:
  // op brings the name of the calling method with its separator. For SendByte the finished log
  // line is "ArrayChannel: SendByte - write refused"; the bytes themselves are left out of it.
  bool WriteToPort(const QByteArray& b, const QString& op) override {
    if (failWrites) {
      LogLine(op + QStringLiteral("write refused"));
      return false;
    }
    writes << b;
    return true;
  }
  void CloseForOverflow() override { ClosePort(); }
};

class tst_clsChannelBase : public QObject {
  Q_OBJECT
 private slots:
  // Which channels raise DataAvailable for every arrival, so that an engine
  // may step on it: serial, TCP and telnet (for every arrival that holds
  // data bytes: one of negotiation alone leaves nothing to read) do; UDP
  // and a plain channel do not.
  void arrivalsAreReportedBySerialTcpAndTelnetOnly() {
    QVERIFY(clsMsCommPort().ReportsArrivals());
    QVERIFY(clsTcpClientPort().ReportsArrivals());
    QVERIFY(clsTelnetPort().ReportsArrivals());
    QVERIFY(!clsUdpClientPort().ReportsArrivals());
    QVERIFY(!ArrayChannel().ReportsArrivals());
  }
  void emptyReadsLeaveArgumentsAlone() {
    ArrayChannel ch;
    auto log = std::make_shared<clsErrorLog>();
    ch.setErrorLogObj(log);
    // The presets differ from any default, so a read that cleared its argument before returning
    // false would be noticed.
    quint8 b = 0x5A;
    QByteArray a("keep");
    QString s("keep");
    QVERIFY(!ch.ReadByte(b));
    QVERIFY(!ch.ReadBytes(a));
    QVERIFY(!ch.ReadString(s));
    QCOMPARE(b, quint8(0x5A));
    QCOMPARE(a, QByteArray("keep"));
    QCOMPARE(s, QString("keep"));
    ch.ClearReceiveBuffers();
    QCOMPARE(log->GetErrorLog(), QString());
  }

  void readByteThenReadBytes() {
    ArrayChannel ch;
    ch.Arrive(QByteArray::fromHex("41"));
    ch.Arrive(QByteArray::fromHex("4243"));
    quint8 b = 0;
    // ReadByte takes just the oldest byte, 41 hex, although it was a whole arrival; ReadBytes then
    // drains the remaining 42 and 43.
    QVERIFY(ch.ReadByte(b));
    QCOMPARE(b, quint8(0x41));
    QByteArray rest;
    QVERIFY(ch.ReadBytes(rest));
    QCOMPARE(rest, QByteArray::fromHex("4243"));
    QCOMPARE(ch.BytesBuffered(), 0);
    QVERIFY(!ch.ReadBytes(rest));
  }

  void arrivalsJoinInOrder() {
    ArrayChannel ch;
    ch.Arrive("ab");
    ch.Arrive("cde");
    QByteArray all;
    QVERIFY(ch.ReadBytes(all));
    QCOMPARE(all, QByteArray("abcde"));
  }

  void readStringKeepsEveryByteValue() {
    ArrayChannel ch;
    // A zero byte first: a conversion that treated the buffer as a C string would return an empty
    // text instead of two characters.
    ch.Arrive(QByteArray::fromHex("0041"));
    QString s;
    QVERIFY(ch.ReadString(s));
    QCOMPARE(s.size(), 2);
    QCOMPARE(s.at(0), QChar(0));
    QCOMPARE(s.at(1), QChar('A'));
    ch.Arrive(AllByteValues());
    QVERIFY(ch.ReadString(s));
    QCOMPARE(s.toLatin1(), AllByteValues());
  }

  void sendGuards() {
    ArrayChannel ch;
    QVERIFY(!ch.SendByte(1));
    QVERIFY(!ch.SendBytes("abc"));
    QVERIFY(!ch.SendString("abc"));
    QVERIFY(ch.writes.isEmpty());
    // Up to here the closed port refused all three sends. From here an empty array is still
    // refused, and neither case may reach WriteToPort.
    ch.open = true;
    QVERIFY(!ch.SendBytes(QByteArray()));
    QVERIFY(ch.writes.isEmpty());
    QVERIFY(ch.SendBytes(QByteArray::fromHex("010203")));
    QVERIFY(ch.SendByte(0xFF));
    QString all;
    for (int i = 0; i < 256; ++i) all += QChar(i);
    QVERIFY(ch.SendString(all));
    QCOMPARE(ch.writes, (QList<QByteArray>{QByteArray::fromHex("010203"), QByteArray(1, char(0xFF)), AllByteValues()}));
  }

  void sendStringDropsCharactersWithoutAByte() {
    ArrayChannel ch;
    ch.open = true;
    // The euro sign has no single-byte value, so it is dropped and "ab" is sent. The second string
    // holds nothing else, so nothing is left to send and the call returns false without a write.
    QVERIFY(ch.SendString(QStringLiteral("a\u20ACb")));
    QCOMPARE(ch.writes.value(0), QByteArray("ab"));
    QVERIFY(!ch.SendString(QStringLiteral("\u20AC")));
    QCOMPARE(ch.writes.size(), 1);
  }

  void failedSendIsLoggedWithoutTheText() {
    ArrayChannel ch;
    auto log = std::make_shared<clsErrorLog>();
    ch.setErrorLogObj(log);
    ch.open = true;
    ch.failWrites = true;
    QVERIFY(!ch.SendString(QStringLiteral("secret-password")));
    QVERIFY(!ch.SendBytes("x"));
    QVERIFY(!ch.SendByte(0x41));
    QCOMPARE(LogCount(log, "ArrayChannel: SendByte - write refused"), 1);
    QCOMPARE(LogCount(log, "ArrayChannel: SendString: write refused"), 1);
    QCOMPARE(LogCount(log, "ArrayChannel: SendBytes - write refused"), 1);
    QVERIFY(!log->GetErrorLog().contains("secret"));
  }

  void clearLogsTheCount() {
    ArrayChannel ch;
    auto log = std::make_shared<clsErrorLog>();
    ch.setErrorLogObj(log);
    ch.Arrive("1234567");
    ch.ClearReceiveBuffers();
    QCOMPARE(LogCount(log, "ArrayChannel: ClearReceiveBuffers - Byte Count Cleared: 7"), 1);
    QCOMPARE(ch.BytesBuffered(), 0);
    // The buffer is already empty, so this clear adds no line and the log keeps its single line
    // end.
    ch.ClearReceiveBuffers();
    QCOMPARE(log->GetErrorLog().count("\r\n"), 1);
  }

  void floodIsCutOffAtTheLimit() {
    ArrayChannel ch;
    auto log = std::make_shared<clsErrorLog>();
    ch.setErrorLogObj(log);
    ch.setReceiveBufferLimit(10);
    // Needed for the events below: ClosePort returns early on a closed port and would emit
    // nothing.
    ch.open = true;
    EventRecorder rec(&ch);
    QVERIFY(ch.Arrive("123456"));
    // Six bytes are held and the limit is 10, so "7890" still fits and "ABCD" is dropped, which
    // gives the 4 in the log line. Closing the port keeps the ten stored bytes readable.
    QVERIFY(!ch.Arrive("7890ABCD"));
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QCOMPARE(LogCount(log, "ArrayChannel: Receive Buffer Full - Limit: 10 Bytes, Bytes Dropped: 4, Closing Port"), 1);
    QByteArray kept;
    QVERIFY(ch.ReadBytes(kept));
    QCOMPARE(kept, QByteArray("1234567890"));
  }

  void privateLogWhenNoneWasSet() {
    ArrayChannel ch;
    ch.Arrive("x");
    ch.ClearReceiveBuffers();  // must not crash without a log
    auto log = std::make_shared<clsErrorLog>();
    ch.setErrorLogObj(log);
    // What was logged before a log was set is not carried over into the new one.
    QCOMPARE(log->GetErrorLog(), QString());
  }
};

// Builds a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_clsChannelBase)
#include "tst_clsChannelBase.moc"
