// The program itself with /VEXAHOST against the simulated VEXA unit: the
// VEXA port opens at start-up and the station connects (ESC, 0x9F, the
// identity gets, both table uploads, the product information in order);
// on a termination request the interface disable put and ESC reach the
// unit before the port closes, and the program exits with 0. A second
// start of the program uploads both tables again.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "common/modMain.h"
#include "common/modSettings.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaCommandTable.h"
#include "tests/support/PeerProcess.h"

namespace {
constexpr int ConnectMs = 90000;

QString Program() { return QDir(qEnvironmentVariable("TESSALINE_BUILD_DIR")).filePath(QStringLiteral("app/tessaline")); }

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The get lines of the product information, in the order the station
// reads them, with their indexes in the unit's table.
QStringList ProductInfoGets(const clsVexaCommandTable& t) {
  QStringList out;
  for (const char* d : {"Software Checksum", "Software Compile Date", "Software Compile Time", "Unit Part Number",
                        "Product Type", "Product ID", "Pulsing Capable", "Arc Detection Capable", "Capable Match1",
                        "AFT Algorithm", "Vexa Max List Size"})
    out << QStringLiteral("GET %1 %2").arg(t.SearchGetTableForIndex(QLatin1String(d))).arg(QLatin1String(d));
  return out;
}
}  // namespace

class tst_VexaHostEndToEnd : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_transcript;
  clsVexaCommandTable m_table;

  QStringList Transcript() const { return ReadLines(m_transcript); }

  // One run of the program: it connects, then ends on SIGTERM. The lines
  // the unit wrote during the run are returned.
  QStringList RunOnce(quint16 port) {
    const int before = int(Transcript().size());
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Program(), {QStringLiteral("/VEXAHOST=127.0.0.1:%1").arg(port)});
    if (!program.waitForStarted(10000)) return {QStringLiteral("program did not start")};
    // Connected once the last product-information get has been answered
    // and the read-back loop has asked for its first list.
    const QString last = ProductInfoGets(m_table).last();
    const bool connected = QTest::qWaitFor(
        [&] {
          const QStringList t = Transcript().mid(before);
          return (t.contains(last) && t.contains(QStringLiteral("GETLIST 0"))) || program.state() == QProcess::NotRunning;
        },
        ConnectMs);
    program.terminate();
    const bool closed = QTest::qWaitFor([&] { return Transcript().mid(before).contains("CLOSED"); }, 60000);
    const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(60000);
    if (!ended) program.kill();
    QStringList run = Transcript().mid(before);
    if (!connected) run << QStringLiteral("<not connected>");
    if (!closed) run << QStringLiteral("<port not closed>");
    if (!ended) run << QStringLiteral("<program did not end>");
    else if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
      run << QStringLiteral("<exit %1>").arg(program.exitCode());
    return run;
  }

 private slots:
  void initTestCase() {
    QVERIFY2(QFileInfo::exists(Program()), qPrintable(Program()));
    QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3")));
    QProcess dump;
    dump.start(QStringLiteral("/usr/bin/python3"),
               {PeerProcess::peersDir() + "/vexa_unit.py", "--dump-images", m_dir.filePath("images")});
    QVERIFY(dump.waitForFinished(20000) && dump.exitCode() == 0);
    QFile image(m_dir.filePath("images/getput.bin"));
    QVERIFY(image.open(QIODevice::ReadOnly));
    QVERIFY(m_table.LoadGetPutTables(image.readAll()));
  }

  void connectsAndDisconnectsOnTermination() {
    modSettings::DeleteSetting("DualPortSettings");
    modSettings::Sync();
    m_transcript = m_dir.filePath("transcript.txt");
    PeerProcess unit;
    const QString first = unit.startPython(QStringLiteral("vexa_unit.py"),
                                           {"--tcp", "--transcript", m_transcript, "--transcript-close"});
    QVERIFY2(first.startsWith("PORT "), qPrintable(first));
    const quint16 port = quint16(first.mid(5).toInt());

    QStringList run = RunOnce(port);
    // Connected, the read-back loop programs get list 0 and polls it.
    const qsizetype all = run.size();
    run.removeIf([](const QString& l) { return l.contains(QLatin1String(" Setup Get List ")) || l == "GETLIST 0"; });
    QVERIFY(run.size() < all);
    QStringList want{"ESC", "VEXA", "GET 5 Table Revision", "GET 13 Unit Serial Number", "GET 9 Software Version",
                     "GET 15 Upload Get/Put Table", "UPLOAD getput", "UPLOAD DONE getput",
                     QStringLiteral("GET %1 Upload Fault|Warn Table")
                         .arg(m_table.SearchGetTableForIndex("Upload Fault|Warn Table")),
                     "UPLOAD faultwarn", "UPLOAD DONE faultwarn"};
    want << ProductInfoGets(m_table);
    const QString disable = QStringLiteral("PUT %1 Ifc Enable 5a").arg(m_table.SearchPutTableForIndex("Ifc Enable"));
    // The terminal held the port while the station connected: the interface
    // disable it asked for then goes out once connected.
    want << disable;
    // The termination request: the disable put and ESC before the port closes.
    want << disable << "ESC" << "CLOSED";
    if (run.size() != want.size()) qWarning().noquote() << run.join('\n');
    QCOMPARE(run.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
      QVERIFY2(run[i] == want[i] || run[i].startsWith(want[i] + ' '), qPrintable(run[i] + " / " + want[i]));

    // The identity the station keeps lives in the program: a new start
    // uploads both tables again.
    const QStringList again = RunOnce(port);
    QCOMPARE(again.filter(QRegularExpression("^UPLOAD DONE")), QStringList({"UPLOAD DONE getput", "UPLOAD DONE faultwarn"}));
    QCOMPARE(again.mid(again.size() - 3),
             QStringList({QStringLiteral("PUT %1 Ifc Enable 5a").arg(m_table.SearchPutTableForIndex("Ifc Enable")),
                          "ESC", "CLOSED"}));
  }

  // A termination request while the station polls a long get list over a
  // serial line paced at 115200 baud: the request often comes while a
  // reply is on its way. The interface disable goes out once and is
  // answered, ESC follows, and the program ends with its settings saved.
  // Several runs: the request must find the line free every time.
  void terminationOverAPacedSerialLine_data() {
    QTest::addColumn<int>("run");
    for (int i = 1; i <= 3; ++i) QTest::newRow(qPrintable(QStringLiteral("run %1").arg(i))) << i;
  }
  void terminationOverAPacedSerialLine() {
    modSettings::DeleteSetting("DualPortSettings");
    modSettings::DeleteSetting("TerminalStartup");
    const QString transcript = m_dir.filePath(QStringLiteral("paced-%1.txt").arg(QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '))));
    const QStringList args{"--pty", "--baud", "115200", "--transcript", transcript};
    PeerProcess unit;
    const QString first = unit.startPython(QStringLiteral("vexa_unit.py"), args);
    QVERIFY2(first.startsWith("PTY "), qPrintable(first));
    modSerialDevices::SetDeviceOverride(2, first.mid(4));
    // Every item of the unit ticked: a long reply for each list.
    const QString folder = modMain::GetDataFolder();
    QVERIFY(!folder.isEmpty() && QDir().mkpath(folder));
    QFile list(folder + QStringLiteral("CollectionList.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (int i = 0; i < m_table.GetTableSize(); ++i) list.write(m_table.GetTableEntryDescription(qint16(i)).toLatin1() + "\r\n");
    list.close();
    modSettings::Sync();

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Program(), {QStringLiteral("/VEXAPORT=2")});
    QVERIFY(program.waitForStarted(10000));
    const bool polling = QTest::qWaitFor(
        [&] { return ReadLines(transcript).count("GETLIST 0") >= 5 || program.state() == QProcess::NotRunning; }, ConnectMs);
    const int before = int(ReadLines(transcript).size());
    program.terminate();
    const bool ended = program.waitForFinished(60000);
    if (!ended) program.kill();
    modSerialDevices::SetDeviceOverride(2, QString());
    QVERIFY(polling);
    QVERIFY(ended);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QStringList exitPart = ReadLines(transcript).mid(before);
    exitPart.removeAll(QStringLiteral("GETLIST 0"));
    const QString disable = QStringLiteral("PUT %1 Ifc Enable 5a").arg(m_table.SearchPutTableForIndex("Ifc Enable"));
    QCOMPARE(exitPart, QStringList({disable, QStringLiteral("ESC")}));
    modSettings::Sync();
    QVERIFY(!modSettings::GetSetting("TerminalStartup", "WindowState").isEmpty());
  }
};

QTEST_GUILESS_MAIN(tst_VexaHostEndToEnd)
#include "tst_VexaHostEndToEnd.moc"
