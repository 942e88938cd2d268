// The terminal window with the real Zephrel work station, as the program
// wires it, against the simulated Zephrel unit on loopback: the terminal's
// Show Zephrel Work Station opens the stored port, the sender's packets
// reach the labels, the packets-per-second panel, the strip chart, the
// Smith chart and a started data log, and the log read back with Python's
// csv module holds exactly the records that were sent.
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>
#include <cmath>

#include "charts/widgets/frmStripChart.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "datalog/widgets/frmDataLogging.h"
#include "io/clsUdpClientPort.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"
#include "terminal/frmTerminal.h"
#include "tests/fakes/modFakeNeighbours.h"
#include "tests/support/PeerProcess.h"
#include "zephrel/frmZephrelWorkStation.h"

namespace {
quint16 FreePort() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

// What the sender puts in record k (its own description of its values).
double HighVoltage(int k) { return 50.0 + k % 100; }
}  // namespace

class tst_ZephrelEndToEnd : public QObject {
  Q_OBJECT

 private slots:
  void senderToLabelsChartsAndLog() {
    clsScriptedDialogService boxes;
    for (const char* s : {"ZephrelWorkStation", "ZephrelStripChart", "ZephrelSmithChart", "ZephrelDataLogging",
                          "TerminalStartup"})
      modSettings::DeleteSetting(QLatin1String(s));
    const quint16 port = FreePort();
    modSettings::SaveSetting(QStringLiteral("ZephrelWorkStation"), QStringLiteral("UdpPortNumber"),
                             QString::number(port));

    clsTerminalNeighbours n = modFakeNeighbours::MakeNeighbours();
    n.CreateZephrelWorkStation = [] { return std::make_unique<frmZephrelWorkStation>(); };
    frmTerminal w(std::move(n));
    w.Form_Load();
    auto* z = dynamic_cast<frmZephrelWorkStation*>(w.ZephrelStation());
    QVERIFY(z);
    QCOMPARE(&z->ErrorLog(), w.ErrorLogObj().get());

    // The terminal's command opens the stored port and shows the station.
    w.mnuWorkStationZephrel_Click();
    QVERIFY(z->Channel()->PortOpen());
    QCOMPARE(z->Channel()->Port(), int(port));
    QVERIFY(z->Window()->isVisible());

    // A log of every record, as fast as they come, into a fresh folder.
    QTemporaryDir logs;
    frmDataLoggingOptions& o = z->DataLogging()->Options();
    o.SelectFolder(logs.path());
    o.SelectFileNaming(0);
    o.SelectSamplingRate(0);
    o.SelectTriggerType(0);
    QVERIFY(o.ApplyOptions(false));
    z->mnuFileStartDataLogging_Click();
    QCOMPARE(z->DataLogging()->LoggingState(), dlLogging);
    const QString logFile = z->DataLogging()->Engine().LogFileName();
    QVERIFY(!logFile.isEmpty());

    const int packets = 150;
    const QString records = QDir(logs.path()).filePath(QStringLiteral("sent.csv"));
    PeerProcess sender;
    const QString first = sender.startPython(
        QStringLiteral("zephrel_sender.py"),
        {QStringLiteral("--port"), QString::number(port), QStringLiteral("--rate"), QStringLiteral("100"),
         QStringLiteral("--count"), QString::number(packets), QStringLiteral("--record"), records});
    QCOMPARE(first, QStringLiteral("SENDING %1").arg(port));

    // While the packets come (1.5 s), a rate tick counts them.
    QTRY_VERIFY_WITH_TIMEOUT(z->StatusPanelText(1, 1) != QStringLiteral("Packets Per Second: 0"), 5000);
    const int rate = z->StatusPanelText(1, 1).section(QLatin1Char(' '), -1).toInt();
    QVERIFY2(rate > 0 && rate <= packets, qPrintable(z->StatusPanelText(1, 1)));

    QVERIFY(sender.process().waitForFinished(30000));
    QCOMPARE(QString::fromLatin1(sender.process().readAllStandardOutput()).trimmed(),
             QStringLiteral("SENT %1").arg(packets));
    // The last record sent: k = 10 * packets - 1.
    const int k = 10 * packets - 1;
    QTRY_COMPARE(z->lblTimestampValue->text(), QString::number(1000 + k));
    QCOMPARE(z->lblRealVoltageValue[0]->text(), QString::number(HighVoltage(k)));
    QCOMPARE(z->lblImaginaryVoltageValue[1]->text(), QStringLiteral("-2.5"));
    QCOMPARE(z->lblFrequencyValue[0]->text(), QString::number(13560000 + k));
    QCOMPARE(z->lblFrequencyValue[1]->text(), QString::number(13560000 - k));
    QCOMPARE(z->lblStatusValue->text(), QString::number(3 * k));
    // Every record on the strip chart's axes 0 to 4 and on the Smith chart.
    for (int axis = 0; axis < 5; ++axis) QCOMPARE(z->StripChart()->Model().Ring(axis).Count(), 10 * packets);
    const ComplexNumber g = z->SmithChart()->Store().PreviousGamma(0);
    const double zr = HighVoltage(k), zi = 5.0;
    // Γ = (Z − 50) / (Z + 50) with I = 1.
    const double dr = zr + 50, nr = zr - 50;
    const double d2 = dr * dr + zi * zi;
    QVERIFY(std::fabs(g.Real - (nr * dr + zi * zi) / d2) < 1e-6);
    QVERIFY(std::fabs(g.Imaginary - (zi * dr - nr * zi) / d2) < 1e-6);
    QCOMPARE(z->DataPath().DatagramsDropped(), 0);

    z->mnuFileStopDataLogging_Click();
    QCOMPARE(z->DataLogging()->LoggingState(), dlStopped);
    QProcess compare;
    compare.start(QStringLiteral("/usr/bin/python3"),
                  {QDir(PeerProcess::peersDir()).filePath(QStringLiteral("zephrel_log_compare.py")), logFile, records});
    QVERIFY(compare.waitForFinished(30000));
    const QString verdict = QString::fromLatin1(compare.readAllStandardOutput()).trimmed();
    QCOMPARE(verdict, QStringLiteral("OK %1").arg(10 * packets));

    w.mnuFileExit_Click();
    QTRY_VERIFY(w.Unloaded());
  }
};

QTEST_MAIN(tst_ZephrelEndToEnd)
#include "tst_ZephrelEndToEnd.moc"
