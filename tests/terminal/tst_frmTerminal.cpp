// The terminal window on stand-in neighbours: the load step's hand-outs,
// the receive tick into the terminal pane, the command line against real
// ports, the ordered exit and what the unload saves.
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "terminal/clsPortHandOver.h"
#include "terminal/clsScreenEngine.h"
#include "tests/support/PtyPair.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using M = frmDualPortSettings;

class tst_frmTerminal : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;

 private slots:
  void init() {
    ResetTerminalStore();
    m_boxes = std::make_unique<clsScriptedDialogService>();
  }
  void cleanup() { m_boxes.reset(); }

  void loadHandsTheLogAndChannelsToEveryNeighbour() {
    TerminalFixture f;
    f.Load();
    QVERIFY(f.Vexa() && f.Arvelle() && f.Zephrel() && f.Recipe() && f.Options());
    const ErrorLogPtr log = f.w->ErrorLogObj();
    // Each station had the shared log when it loaded.
    QVERIFY(f.Vexa()->LoadedWithLog());
    QVERIFY(f.Arvelle()->LoadedWithLog());
    QVERIFY(f.Zephrel()->LoadedWithLog());
    QCOMPARE(f.Vexa()->Log(), log);
    QCOMPARE(f.Arvelle()->Log(), log);
    QCOMPARE(f.Recipe()->Log(), log);
    IIOChannel* term = f.Ports()->TerminalIOChannelObj();
    QVERIFY(term);
    QCOMPARE(f.w->TerminalIOChannel(), term);
    QCOMPARE(f.w->ScreenEngine()->IOChannelObj(), term);
    QCOMPARE(f.Recipe()->IOChannel(), term);
    QCOMPARE(f.Arvelle()->IOChannel(), term);
    QCOMPARE(f.Vexa()->IOChannel(), f.Ports()->VexaIOChannelObj());
    QVERIFY(f.w->ScreenEngine()->ReceiveEnabled());
    QCOMPARE(f.w->ScreenEngine()->ReceiveInterval(), 1);
    QVERIFY(f.w->isVisible());
  }

  void menusCarryTheirItems() {
    TerminalFixture f;
    f.Load();
    QStringList tops;
    for (QAction* a : f.w->menuBar()->actions()) tops << a->text();
    QCOMPARE(tops, QStringList({"&File", "&Edit", "&View", "Te&rminal Port", "&VEXA Port", "&Tools", "W&ork Station",
                                "&Help"}));
    QCOMPARE(f.w->Action("mnuHelpDebugLog")->text(), QString("Show &Debug Log"));
    QCOMPARE(f.w->Action("mnuHelpDebugLog")->shortcut(), QKeySequence(Qt::Key_F9));
    QCOMPARE(f.w->Action("mnuHelpClearDebugLog")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9));
    QCOMPARE(f.w->Action("mnuWorkStationVexa")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    QVERIFY(!f.w->Action("mnuToolsHideAdvancedOptions")->isEnabled());
    QVERIFY(!f.w->Action("mnuToolsDownloadDeRUroDspSoftware")->isVisible());
  }

  void commandLineHelpBox() {
    TerminalFixture f;
    f.Load();
    f.w->mnuHelpCommandLineArguments_Click();
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("Help - Command Line Arguments - Tessaline"));
    const QStringList lines = m_boxes->boxes[0].text.split("\r\n");
    QCOMPARE(lines.size(), 25);
    QCOMPARE(lines[2], QString("/TERMPORT=<Port Number> "));
    QVERIFY(lines[24].startsWith("/TERMPORT=1 /TERMBAUD=115200 /VEXAHOST="));
    QVERIFY(lines[24].endsWith(":11235"));
  }

  void receivedBytesReachTheTerminalPane() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(3, pty.slavePath());
    TerminalFixture f;
    f.Load(QStringLiteral("/TERMPORT=3 /TERMBAUD=9600"));
    QVERIFY2(f.Ports()->PortOpen(M::TerminalPortIndex), qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    QCOMPARE(f.Ports()->BaudRate(M::TerminalPortIndex), 9600);
    QVERIFY(pty.write("hello\r\nunit"));
    QTRY_COMPARE(f.w->TerminalPane()->toPlainText(), QString("hello\nunit"));
    QCOMPARE(f.w->TerminalPane()->textCursor().position(), 10);
  }

  // Back from the VEXA station on the shared port: what the user sends from
  // the terminal before the station has let go of the unit waits for the
  // hand-back and then goes out whole, in order; none of it reaches the
  // unit while the station still holds the port.
  void sendsDuringTheHandBackWaitForThePort_data() {
    QTest::addColumn<bool>("macro");
    QTest::newRow("typed keys") << false;
    QTest::newRow("text macro button (Ctrl+1)") << true;
  }
  void sendsDuringTheHandBackWaitForThePort() {
    QFETCH(bool, macro);
    PtyPair pty;
    QVERIFY(pty.isValid());
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    TerminalFixture f;
    f.macroCaptions = {QStringLiteral("SER\r")};
    f.Load(QStringLiteral("/TERMPORT=1"));
    QVERIFY(f.Ports()->PortOpen(M::TerminalPortIndex));
    f.Ports()->setPortType(M::VexaPortIndex, M::UseTerminalPortType);
    QVERIFY(f.Ports()->VexaIOIsTerminalIO());
    f.Ports()->setPortOpen(M::TerminalPortIndex, true);  // the type change closed it
    QVERIFY(f.Ports()->PortOpen(M::TerminalPortIndex));
    QTRY_VERIFY(f.w->findChild<QPushButton*>(QStringLiteral("cmdMacro0")));
    pty.read(64, 20);
    clsVexaWorkStationFake* v = f.Vexa();
    QWidget* station = v->Window();
    station->show();
    station->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(station));
    QTRY_VERIFY(v->Connected());
    // What the unit had when the station let go of it.
    QByteArray atDisconnect = "<none>";
    connect(v, &IVexaWorkStation::UpdateConnectionStatus, this, [&](const QString& s) {
      if (s == QLatin1String("Disconnected")) atDisconnect = pty.read(64, 50);
    });
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QWidget* pane = f.w->TerminalPane();
    if (macro) {
      QTest::keyClick(pane, Qt::Key_1, Qt::ControlModifier);
    } else {
      QTest::keyClicks(pane, QStringLiteral("WHO"));
      QTest::keyClick(pane, Qt::Key_Return);
    }
    QTRY_VERIFY(!v->Connected());
    QCOMPARE(atDisconnect, QByteArray());
    const QByteArray want = macro ? QByteArray("SER\r") : QByteArray("WHO\r");
    QByteArray got;
    QTRY_VERIFY((got += pty.read(64, 20)).size() >= want.size());
    QCOMPARE(got, want);
    QVERIFY(!f.w->HandOver()->PortLent());
  }

  void exitClosesTheVexaPortFirstThenTheTerminalPort() {
    PtyPair termPty, vexaPty;
    termPty.holdSlaveOpen();
    vexaPty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(1, termPty.slavePath());
    modSerialDevices::SetDeviceOverride(2, vexaPty.slavePath());
    TerminalFixture f;
    f.Load(QStringLiteral("/VEXAPORT=2 /TERMPORT=1"));
    QVERIFY(f.Ports()->PortOpen(M::TerminalPortIndex));
    QVERIFY(f.Ports()->PortOpen(M::VexaPortIndex));
    QVERIFY(f.Vexa()->Connected());  // an own VEXA port connects on open
    f.Arvelle()->setActiveOverride(true);
    f.Arvelle()->Connect();
    QVERIFY(f.Arvelle()->Connected());
    termPty.read(16, 50);  // the Arvelle's ESC
    PortEventRecorder rec(f.Ports(), f.Vexa(), f.Arvelle());
    QSignalSpy unloaded(f.w.get(), &frmTerminal::UnloadFinished);
    f.w->mnuFileExit_Click();
    QVERIFY(unloaded.wait(5000));
    // The recorder runs after the window's handlers: the VEXA station was
    // disconnected on the VEXA port's closing, the Arvelle station on the
    // terminal port's closing, before that port closed.
    QCOMPARE(rec.events, QStringList({"VexaPortClosing vexa=off arvelle=on", "VexaPortClosed vexa=off arvelle=on",
                                      "TerminalPortClosing vexa=off arvelle=off",
                                      "TerminalPortClosed vexa=off arvelle=off"}));
    // ESC went out on the terminal port before it closed.
    QCOMPARE(termPty.read(1, 1000), QByteArray("\x1b"));
    QVERIFY(f.w->Unloaded());
    QVERIFY(!f.w->PortSettings());
    QVERIFY(!f.w->VexaStation());
  }

  void closeBoxRunsTheExitFromItsTimer() {
    TerminalFixture f;
    f.Load();
    QSignalSpy unloaded(f.w.get(), &frmTerminal::UnloadFinished);
    QVERIFY(!f.w->close());
    QVERIFY(!f.w->Unloading());
    QVERIFY(f.w->isVisible());
    QVERIFY(unloaded.wait(5000));
    QCOMPARE(modSettings::GetSetting("TerminalStartup", "HistoryOpen"), QString("False"));
    QCOMPARE(modSettings::GetSetting("TerminalStartup", "HistoryHeight"), QString("800"));
  }
};

QTEST_MAIN(tst_frmTerminal)
#include "tst_frmTerminal.moc"
