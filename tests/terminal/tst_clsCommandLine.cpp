// The command line: which pieces are accepted, what they set, in which
// order, and that each port opens once, after every piece was applied.
#include "io/frmDualPortSettings.h"
#include "terminal/clsCommandLine.h"

#include <QtTest>

using M = frmDualPortSettings;

namespace {
// Records every setter call as text, in order.
class RecordingPorts : public ICommandLinePorts {
 public:
  // Holds the exact text that the data rows compare against. Nothing clears it, so each check
  // starts with a fresh object.
  QStringList calls;
  void setPortType(int p, int t) override { calls << QStringLiteral("type%1=%2").arg(p).arg(t); }
  void setSerialPortNumber(int p, int n) override { calls << QStringLiteral("com%1=%2").arg(p).arg(n); }
  void setBaudRate(int p, int b) override { calls << QStringLiteral("baud%1=%2").arg(p).arg(b); }
  void TcpIpHost(int p, const QString& h, qint32 n) override { calls << QStringLiteral("host%1=%2:%3").arg(p).arg(h).arg(n); }
  // The bool is formatted as a number, so opening port 0 is recorded as "open0=1".
  void setPortOpen(int p, bool b) override { calls << QStringLiteral("open%1=%2").arg(p).arg(b); }
};
}  // namespace

// The tests run the parser against RecordingPorts, so no real port is touched. In the recorded
// text the digit before '=' is the port: 0 for the TERM switches, 1 for the VEXA switches.
class tst_clsCommandLine : public QObject {
  Q_OBJECT
 private slots:
  void applies_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("calls");
    const QStringList none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blanks only") << "   " << none;
    // A port number also selects the type, so one piece gives two calls, type then com. The open
    // call comes last, after the baud rate.
    QTest::newRow("port then baud")
        << "/TERMPORT=3 /TERMBAUD=9600" << QStringList({"type0=0", "com0=3", "baud0=9600", "open0=1"});
    // Setter calls follow the order of the pieces; the open call stays at the end.
    QTest::newRow("baud then port")
        << "/TERMBAUD=9600 /TERMPORT=3" << QStringList({"baud0=9600", "type0=0", "com0=3", "open0=1"});
    QTest::newRow("lower-case key") << "/termport=3" << none;
    QTest::newRow("mixed-case key") << "/TermPort=3" << none;
    QTest::newRow("letters for a number") << "/TERMPORT=abc" << none;
    QTest::newRow("nothing after the key") << "/TERMPORT=" << none;
    QTest::newRow("short piece") << "/TERM" << none;
    QTest::newRow("unknown key") << "/TERMSPEED=9600" << none;
    QTest::newRow("one switch without a slash") << "TERMPORT=4" << QStringList({"type0=0", "com0=4", "open0=1"});
    QTest::newRow("blanks around the number") << "/TERMPORT=  5  " << QStringList({"type0=0", "com0=5", "open0=1"});
    // A half goes to the even neighbour: 2.5 gives 2 here and 3.5 gives 4 in the next row.
    // Rounding halves up would turn 2.5 into 3.
    QTest::newRow("2.5 rounds to 2") << "/TERMPORT=2.5" << QStringList({"type0=0", "com0=2", "open0=1"});
    QTest::newRow("3.5 rounds to 4") << "/TERMPORT=3.5" << QStringList({"type0=0", "com0=4", "open0=1"});
    // The comma is read as digit grouping, so "19,200" becomes 19200 and does not end the number
    // at 19.
    QTest::newRow("grouped digits") << "/TERMPORT=3 /TERMBAUD=19,200"
                                    << QStringList({"type0=0", "com0=3", "baud0=19200", "open0=1"});
    // 40000 is above 32767, the top of a signed 16-bit number. The piece is dropped whole: no type
    // is set and no port opens.
    QTest::newRow("port beyond 16 bits") << "/TERMPORT=40000" << none;
    QTest::newRow("infinite port") << "/TERMPORT=inf" << none;
    QTest::newRow("host") << "/TERMHOST=unit1:5000"
                          << QStringList({"type0=1", "host0=unit1:5000", "open0=1"});
    QTest::newRow("host without colon") << "/TERMHOST=unit1" << none;
    QTest::newRow("host with nothing after colon") << "/TERMHOST=unit1:" << none;
    QTest::newRow("host with two colons") << "/TERMHOST=unit1:50:00" << none;
    QTest::newRow("host port not a number") << "/TERMHOST=unit1:abc" << none;
    // Here the value is a word and not a number. It sets type 2 and asks for no open, unlike the
    // numeric form below.
    QTest::newRow("VEXA on the terminal port") << "/VEXAPORT=TERMPORT" << QStringList({"type1=2"});
    QTest::newRow("VEXA on the terminal port, lower case") << "/VEXAPORT=termport" << none;
    QTest::newRow("VEXA serial") << "/VEXAPORT=7 /VEXABAUD=57600"
                                 << QStringList({"type1=0", "com1=7", "baud1=57600", "open1=1"});
    QTest::newRow("VEXA host") << "/VEXAHOST=127.0.0.1:11235"
                               << QStringList({"type1=1", "host1=127.0.0.1:11235", "open1=1"});
    // The terminal port opens before the VEXA port, whatever the order.
    QTest::newRow("both ports, VEXA first")
        << "/VEXAPORT=2 /TERMPORT=1" << QStringList({"type1=0", "com1=2", "type0=0", "com0=1", "open0=1", "open1=1"});
    // Each port opens once, however many pieces asked.
    QTest::newRow("two pieces for one port")
        << "/TERMPORT=1 /TERMHOST=h:1 /TERMPORT=2"
        << QStringList({"type0=0", "com0=1", "type0=1", "host0=h:1", "type0=0", "com0=2", "open0=1"});
    // The slash alone separates the pieces, with no blank needed. The bad port is dropped and the
    // baud rate after it still applies, but a baud rate by itself opens nothing.
    QTest::newRow("a bad piece among good ones")
        << "/TERMPORT=x/TERMBAUD=19200" << QStringList({"baud0=19200"});
    QTest::newRow("a port number too big for its setting") << "/TERMPORT=40000" << none;
    QTest::newRow("not a finite number") << "/TERMBAUD=inf" << none;
  }
  // Comparing the whole list checks the order as well, and fails on any extra call.
  void applies() {
    QFETCH(QString, line);
    QFETCH(QStringList, calls);
    RecordingPorts ports;
    clsCommandLine::ParseCommandLine(line, ports);
    QCOMPARE(ports.calls, calls);
  }

  void bothOrdersGiveTheSameSettings() {
    const auto a = clsCommandLine::Parse("/TERMPORT=3 /TERMBAUD=9600");
    const auto b = clsCommandLine::Parse("/TERMBAUD=9600 /TERMPORT=3");
    // A wrong size ends the test here, before the indexing below could run past the end of a list.
    QCOMPARE(a.size(), 2);
    QCOMPARE(a[0], b[1]);
    QCOMPARE(a[1], b[0]);
  }

  void argumentTextLeavesOutTheProgramName() {
    QCOMPARE(clsCommandLine::ArgumentText({"tessaline"}), QString());
    QCOMPARE(clsCommandLine::ArgumentText({"tessaline", "/TERMPORT=3", "/TERMBAUD=9600"}),
             QString("/TERMPORT=3 /TERMBAUD=9600"));
    // Split words of one switch come together again.
    RecordingPorts ports;
    clsCommandLine::ParseCommandLine(clsCommandLine::ArgumentText({"tessaline", "/TERMHOST=127.0.0.1:", "5000"}), ports);
    QCOMPARE(ports.calls, QStringList({"type0=1", "host0=127.0.0.1:5000", "open0=1"}));
  }
};

// Parsing and recording need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_clsCommandLine)
#include "tst_clsCommandLine.moc"
