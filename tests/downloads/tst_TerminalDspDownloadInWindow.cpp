// The DSP download over the terminal port through the terminal window
// itself, wired as the program wires it (the real QCL host and download),
// against the simulated QCL unit with its S-record loader over a pty: the
// Tools item runs the whole dialogue, the file reaches the loader byte for
// byte with its line feeds, the values read before are written back (a
// negative calibration value is not), and the terminal reads the port
// again afterwards.
#include "app/clsQclHostAdapter.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "downloads/clsTerminalDspDownload.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/frmTerminal.h"
#include "tests/fakes/modFakeNeighbours.h"
#include "tests/downloads/DownloadTestSupport.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr int PtyPortNumber = 12;
}  // namespace

class tst_TerminalDspDownloadInWindow : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { modSerialDevices::SetDeviceOverride(PtyPortNumber, QString()); }

  void downloadFromTheToolsMenu() {
    for (const char* s : {"TerminalStartup", "DualPortSettings", "MsCommPortSettings"})
      modSettings::DeleteSetting(QString::fromLatin1(s));
    QTemporaryDir dir;
    const QString sink = dir.filePath("sink.S"), writes = dir.filePath("writes.txt");
    PeerProcess peer;
    const QString first = peer.startPython(
        "qcl_unit.py", {"--pty", "--srec-sink", sink, "--writes", writes, "--reply", "CAL1=CAL1 = 2.75", "--reply",
                        "CAL4=CAL4 = -1", "--reply", "CAL7=CAL7 = 3", "--reply", "CALA=CALA = 4"});
    QVERIFY2(first.startsWith("PTY "), qPrintable(first));
    modSerialDevices::SetDeviceOverride(PtyPortNumber, first.mid(4));

    QByteArray file = "S00600004844521B\n";
    for (int i = 0; i < 30; ++i) file += "S1130000" + QByteArray::number(100000 + i).repeated(4).left(32) + "00\n";
    file += "S9030000FC\n";
    const QString path = dir.filePath("unit.elf.S");
    QVERIFY(downloadtest::WriteFile(path, file));

    clsTerminalNeighbours n = modFakeNeighbours::MakeNeighbours();
    n.CreateQclHost = [] { return std::make_unique<clsQclHostAdapter>(); };
    n.CreateDspDownload = [] { return std::make_unique<clsTerminalDspDownload>(); };
    auto w = std::make_unique<frmTerminal>(std::move(n));
    w->Form_Load();
    frmDualPortSettings* ports = w->PortSettings();
    QVERIFY(ports);
    ports->setPortType(frmDualPortSettings::TerminalPortIndex, 0);
    ports->setSerialPortNumber(frmDualPortSettings::TerminalPortIndex, PtyPortNumber);
    ports->setFlowControl(frmDualPortSettings::TerminalPortIndex, frmDualPortSettings::FlowControlXOnXOff);
    w->PortOpenCommand(frmDualPortSettings::TerminalPortIndex);
    QVERIFY2(w->TerminalIOChannel() && w->TerminalIOChannel()->PortOpen(), qPrintable(w->ErrorLogObj()->GetErrorLog()));

    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << path;
    w->SetAdvancedOptionsVisible(true);
    w->findChild<QAction*>(QStringLiteral("mnuToolsDownloadDeRUroDspSoftware"))->trigger();

    const QString log = w->ErrorLogObj()->GetErrorLog();
    QCOMPARE(dialogs.dialogTitles, QStringList{"Open - Arvelle or Pyrance DE/RUro DSP Software - Tessaline"});
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY2(dialogs.boxes[0].title == "Download Arvelle or Pyrance DE/RUro DSP Software Success - Tessaline",
             qPrintable(dialogs.boxes[0].title + "\n" + dialogs.boxes[0].text + "\n" + log));
    QVERIFY(QTest::qWaitFor([&] { return downloadtest::ReadFile(sink) == file; }, 10000));
    QCOMPARE(QString::fromLatin1(downloadtest::ReadFile(writes)).split('\n', Qt::SkipEmptyParts),
             (QStringList{"NVD", "CAL1=2.75", "CAL7=3", "CALA=4", "WHO=Arvelle 1200 Simulated Unit",
                          "SER=SN 000042"}));
    QVERIFY(w->ScreenEngine()->ReceiveEnabled());
    w->PortCloseCommand(frmDualPortSettings::TerminalPortIndex);
    w->mnuFileExit_Click();
    QTRY_VERIFY_WITH_TIMEOUT(w->Unloaded(), 10000);
  }
};

QTEST_MAIN(tst_TerminalDspDownloadInWindow)
#include "tst_TerminalDspDownloadInWindow.moc"
