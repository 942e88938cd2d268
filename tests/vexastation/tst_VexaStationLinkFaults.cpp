// The VEXA work station's link under faults, built as the program builds
// it: the terminal window with the real station and its real children, its
// VEXA port on the simulated unit (loopback TCP, or a pty through the
// serial channel). The fault panel follows the unit's changing fault
// vector; an RF Off sent while a tick reprograms the collection list
// reaches the unit; a link the unit drops gives one disconnect and the
// station connects again once the port is back; the terminal's hand-over
// while the station connects sends no frame before the unit's 0x9F; a unit
// whose every reply is corrupt gives logged disconnects, never a stuck
// modal wait, and the GUI keeps answering. The keyboard stays where the
// user works: back from the station on a shared port the terminal is
// active and typed text reaches the unit, a reconnect leaves the terminal
// active, and the station's own prompts leave it in front with the unit's
// interface under its control.
#include "VexaChartsFixture.h"
#include "VexaStationFixture.h"

#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "terminal/clsPortHandOver.h"
#include "terminal/clsScreenEngine.h"
#include "tests/support/PeerProcess.h"
#include "tests/terminal/TerminalWindowSupport.h"
#include "vexastation/core/clsVexaConnection.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
constexpr int WaitMs = 90000;
constexpr int PtyPortNumber = 16;

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The terminal window with the program's station on a running unit.
struct Live {
  QTemporaryDir dir;
  QString transcript = dir.filePath(QStringLiteral("unit.txt"));
  std::unique_ptr<PeerProcess> unit;
  clsScriptedDialogService boxes;
  TerminalFixture f;
  QString port;  // the unit's TCP port

  ~Live() {
    if (f.w && !f.w->Unloaded()) {
      f.w->mnuFileExit_Click();
      if (!QTest::qWaitFor([&] { return f.w->Unloaded(); }, WaitMs)) qWarning("the terminal window did not unload");
    }
    f.w.reset();
    if (unit) unit->stop();
    modSerialDevices::SetDeviceOverride(PtyPortNumber, QString());
  }
  // Starts the unit (with its transcript); empty when it runs.
  QString StartUnit(const QString& transport, QStringList args) {
    args = QStringList{"--" + transport, QStringLiteral("--transcript"), transcript} + args;
    unit = std::make_unique<PeerProcess>();
    const QString first = unit->startPython(QStringLiteral("vexa_unit.py"), args);
    if (transport == QLatin1String("tcp")) {
      if (!first.startsWith(QLatin1String("PORT "))) return QStringLiteral("unit did not start: ") + first;
      port = first.mid(5);
    } else {
      if (!first.startsWith(QLatin1String("PTY "))) return QStringLiteral("unit did not start: ") + first;
      modSerialDevices::SetDeviceOverride(PtyPortNumber, first.mid(4));
    }
    return {};
  }
  // The unit, then the terminal window whose command line opens the VEXA
  // port on it; empty when both run.
  // With `shared` the unit is on the terminal port (TCP) and the VEXA port
  // uses the terminal port.
  QString Start(const QString& transport, const QStringList& args, bool shared = false) {
    const QString started = StartUnit(transport, args);
    if (!started.isEmpty()) return started;
    f.vexaStation = [] { return std::make_unique<frmVexaWorkStation>(VexaChartsFixture::ProgramChildren()); };
    if (shared)
      f.Load(QStringLiteral("/TERMHOST=127.0.0.1:") + port + QStringLiteral(" /VEXAPORT=TERMPORT"));
    else
      f.Load(transport == QLatin1String("tcp") ? QStringLiteral("/VEXAHOST=127.0.0.1:") + port
                                               : QStringLiteral("/VEXAPORT=%1").arg(PtyPortNumber));
    if (!S()) return QStringLiteral("no station");
    return {};
  }
  frmVexaWorkStation* S() const { return dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation()); }
  QWidget* StationWindow() const { return f.w->VexaStation()->Window(); }
  QString Log() const { return f.w->ErrorLogObj()->GetErrorLog(); }
  int Count(const QString& text) const { return int(Log().count(text)); }
  bool Connected() {
    return QTest::qWaitFor([&] { return S()->ConnectState() == clsVexaConnection::csConnected; }, WaitMs);
  }
  bool Transcribed(const QString& line, int from = 0) {
    return QTest::qWaitFor([&] { return ReadLines(transcript).mid(from).contains(line); }, WaitMs);
  }
  // The window as a user switches to it; true once it is the active one.
  static bool Activate(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
  }
  bool TerminalActive() const { return QApplication::activeWindow() == f.w.get(); }
  // The terminal has the port back and the keyboard in its pane.
  bool TerminalTakesTheKeys() {
    return QTest::qWaitFor(
        [&] {
          QWidget* focus = QApplication::focusWidget();
          return TerminalActive() && f.w->ScreenEngine()->ReceiveEnabled() && focus && focus->window() == f.w.get();
        },
        10000);
  }
  // The puts of "Ifc Enable" with data byte `b` in the transcript from line `from`.
  int IfcEnablePuts(const QString& b, int from) const {
    int n = 0;
    for (const QString& l : ReadLines(transcript).mid(from))
      if (l.startsWith(QLatin1String("PUT ")) && l.endsWith(QStringLiteral(" Ifc Enable ") + b)) ++n;
    return n;
  }
  // What the station's fault panel shows, one text per shown row.
  QStringList FaultPanel() const {
    QStringList out;
    for (QLabel* l : S()->Controls().lblFault)
      if (!l->isHidden()) out << l->text();
    return out;
  }
};
}  // namespace

class tst_VexaStationLinkFaults : public QObject {
  Q_OBJECT

  void ClearStore() {
    ResetTerminalStore();
    VexaStationFixture::ClearSection();
  }

 private slots:
  void initTestCase() { QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3"))); }
  void init() { ClearStore(); }

  void faultPanelFollowsTheUnit_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << QStringLiteral("tcp");
    QTest::newRow("pty") << QStringLiteral("pty");
  }

  // The vector steps through no fault, one and two every three lists.
  void faultPanelFollowsTheUnit() {
    QFETCH(QString, transport);
    Live u;
    const QString started =
        u.Start(transport, {QStringLiteral("--vector-schedule"), QStringLiteral("Fault Vector=3:0,0/1,0/3,0")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    // Each change of what the panel shows, read after every list reply.
    QList<QStringList> seen;
    QObject reader;  // ends the reading before seen goes, ahead of the exit
    connect(u.S()->objVexaHost(), &clsVexaHost::GetListFinished, &reader,
            [&](bool ok, qint16 list, qint16, const QByteArray&) {
              if (!ok || list != 0) return;
              const QStringList now = u.FaultPanel();
              if (seen.isEmpty() || seen.last() != now) seen << now;
            });
    QVERIFY2(QTest::qWaitFor([&] { return seen.size() >= 7; }, WaitMs), qPrintable(u.Log()));
    const QList<QStringList> cycle{{QStringLiteral("No Faults Exist")},
                                   {QStringLiteral("Over Temperature")},
                                   {QStringLiteral("Over Temperature"), QStringLiteral("Interlock Open")}};
    const int start = int(cycle.indexOf(seen.first()));
    QVERIFY2(start >= 0, qPrintable(seen.first().join('|')));
    for (int k = 0; k < seen.size(); ++k)
      QCOMPARE(seen.at(k), cycle.at((start + k) % cycle.size()));
    QCOMPARE(u.Count(QStringLiteral("Completing Disconnection")), 0);
  }

  void rfOffDuringAListTick_data() {
    QTest::addColumn<bool>("menu");
    QTest::newRow("button") << false;
    QTest::newRow("Control menu") << true;
  }

  // The RF Off goes out among the puts that reprogram get list 0.
  void rfOffDuringAListTick() {
    QFETCH(bool, menu);
    // Last time's collection list held Forward Power alone.
    QVERIFY(VexaChartsFixture::WriteText(modMain::GetDataFolder() + modVexaListFiles::CollectionListFileName,
                                         QStringLiteral("Forward Power\r\n")));
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), {});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    frmVexaWorkStation* s = u.S();
    QVERIFY2(QTest::qWaitFor([&] { return ReadLines(u.transcript).contains(QStringLiteral("GETLIST 0")); }, WaitMs),
             qPrintable(u.Log()));
    const int rfPut = s->CommandTable()->SearchPutTableForIndex(QStringLiteral("Gen On|Off"));
    QVERIFY(rfPut >= 0);
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < s->Controls().lstCollectionListFiltered->count(); ++i)
      if (s->Controls().lstCollectionListFiltered->item(i)->text() == QLatin1String("Temperature"))
        item = s->Controls().lstCollectionListFiltered->item(i);
    QVERIFY(item);
    const int from = int(ReadLines(u.transcript).size());
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (menu)
      QVERIFY(s->Commands()->Run(QStringLiteral("mnuControl"), 3));
    else
      s->PutPanel().cmdControlRfOff_Click();
    QVERIFY2(u.Transcribed(QStringLiteral("PUT %1 Gen On|Off 5a").arg(rfPut), from), qPrintable(u.Log()));
    // The list was reprogrammed and polling goes on.
    auto reprogrammedThenPolled = [&] {
      bool setup = false;
      for (const QString& l : ReadLines(u.transcript).mid(from)) {
        if (l.startsWith(QLatin1String("PUT ")) && l.contains(QLatin1String(" Setup Get List "))) setup = true;
        else if (setup && l == QLatin1String("GETLIST 0")) return true;
      }
      return false;
    };
    QVERIFY2(QTest::qWaitFor(reprogrammedThenPolled, WaitMs), qPrintable(u.Log()));
    QVERIFY2(!u.Log().contains(QStringLiteral("cmdControlRfOff_Click - Bad Put Single")), qPrintable(u.Log()));
    QCOMPARE(s->ConnectState(), clsVexaConnection::csConnected);
    QCOMPARE(u.Count(QStringLiteral("Completing Disconnection")), 0);
  }

  // The unit goes away: one disconnect; it comes back on the same port and
  // the port opens again: the station connects and polls again.
  void droppedLinkReconnects() {
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), {});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    frmVexaWorkStation* s = u.S();
    QVERIFY(QTest::qWaitFor([&] { return ReadLines(u.transcript).contains(QStringLiteral("GETLIST 0")); }, WaitMs));
    QCOMPARE(u.Count(QStringLiteral("Completing Disconnection")), 0);

    u.unit->stop();
    QVERIFY2(QTest::qWaitFor([&] { return s->ConnectState() == clsVexaConnection::csDisconnected; }, WaitMs),
             qPrintable(u.Log()));
    QVERIFY(!u.f.Ports()->PortOpen(frmDualPortSettings::VexaPortIndex));
    QCOMPARE(u.Count(QStringLiteral("Completing Disconnection")), 1);

    const QString again = u.StartUnit(QStringLiteral("tcp"), {QStringLiteral("--port"), u.port});
    QVERIFY2(again.isEmpty(), qPrintable(again));
    u.f.Ports()->setPortOpen(frmDualPortSettings::VexaPortIndex, true);
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    QVERIFY2(u.Transcribed(QStringLiteral("GETLIST 0")), qPrintable(u.Log()));
    QCOMPARE(u.Count(QStringLiteral("Completing Disconnection")), 1);
  }

  // The VEXA port closed and opened again while the terminal is the active
  // window: the terminal's hand-over asks for the interface disable while
  // the station is still connecting. The unit sees the station's 0x9F
  // before any frame, and no frame while it is in text mode; no put times
  // out, so there is no disconnect.
  void theHandOverWhileConnectingSendsNoFrameBeforeVexaMode() {
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), {});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    frmVexaWorkStation* s = u.S();
    // The terminal is the active window whenever the hand-over runs.
    u.f.w->HandOver()->TerminalSideActive = [] { return true; };
    u.f.Ports()->setPortOpen(frmDualPortSettings::VexaPortIndex, false);
    QVERIFY2(QTest::qWaitFor([&] { return s->ConnectState() == clsVexaConnection::csDisconnected; }, WaitMs),
             qPrintable(u.Log()));
    const int from = int(ReadLines(u.transcript).size());
    const int disconnects = u.Count(QStringLiteral("Completing Disconnection"));
    u.f.Ports()->setPortOpen(frmDualPortSettings::VexaPortIndex, true);
    // ESC goes out in state 0, 0x9F in state 1's tick 500 ms later.
    QVERIFY(QTest::qWaitFor([&] { return s->ConnectState() == 0 || s->ConnectState() == 1; }, WaitMs));
    u.f.w->HandOver()->tmrActivate_Timer();
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    QVERIFY2(u.Transcribed(QStringLiteral("GETLIST 0"), from), qPrintable(u.Log()));
    const QStringList seen = ReadLines(u.transcript).mid(from);
    const int vexa = int(seen.indexOf(QStringLiteral("VEXA")));
    QVERIFY2(vexa >= 0, qPrintable(seen.join('\n')));
    for (int i = 0; i < vexa; ++i)
      QVERIFY2(seen.at(i) == QLatin1String("ESC"), qPrintable(seen.join('\n')));
    QVERIFY2(!seen.contains(QStringLiteral("FRAME IN TEXT MODE")), qPrintable(seen.join('\n')));
    QCOMPARE(u.Count(QStringLiteral("Completing Disconnection")), disconnects);
  }

  // Every get reply corrupt: the station never connects, each try ends in
  // a logged disconnect, and events keep flowing through the modal wait.
  void corruptRepliesNeverHang() {
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), {QStringLiteral("--fault"), QStringLiteral("bad-checksum")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    frmVexaWorkStation* s = u.S();
    int fired = 0;
    QTimer beat;
    connect(&beat, &QTimer::timeout, this, [&] { ++fired; });
    beat.start(5);
    QVERIFY2(QTest::qWaitFor([&] { return u.Count(QStringLiteral("Completing Disconnection")) >= 2; }, WaitMs),
             qPrintable(u.Log()));
    QVERIFY(s->ConnectState() != clsVexaConnection::csConnected);
    // Back out of any wait: the GUI still answers a timer of its own.
    const int before = fired;
    QVERIFY(QTest::qWaitFor([&] { return fired > before + 2; }, WaitMs));
    bool single = false;
    QTimer::singleShot(0, this, [&] { single = true; });
    QVERIFY(QTest::qWaitFor([&] { return single; }, WaitMs));

    u.f.Ports()->setPortOpen(frmDualPortSettings::VexaPortIndex, false);
    QVERIFY2(QTest::qWaitFor([&] { return s->ConnectState() == clsVexaConnection::csDisconnected; }, WaitMs),
             qPrintable(u.Log()));
    QVERIFY(!s->frmDisconnectCancel()->isVisible());
    QVERIFY(!ReadLines(u.transcript).contains(QStringLiteral("GETLIST 0")));
  }

  void handOverBackLeavesTheKeyboardInTheTerminal_data() {
    QTest::addColumn<bool>("fromStation");
    QTest::newRow("the user switches to the terminal") << false;
    QTest::newRow("the station's Show Terminal") << true;
  }
  // The VEXA port on the terminal port, the station connected: back to the
  // terminal, the station leaves VEXA mode, and the terminal is active with
  // the keyboard in its pane, so what the user types next reaches the unit.
  void handOverBackLeavesTheKeyboardInTheTerminal() {
    QFETCH(bool, fromStation);
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), {}, true);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(u.f.Ports()->VexaIOIsTerminalIO());
    QVERIFY(Live::Activate(u.f.w.get()));
    frmVexaWorkStation* s = u.S();
    QVERIFY(Live::Activate(u.StationWindow()));
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    QVERIFY2(u.Transcribed(QStringLiteral("GETLIST 0")), qPrintable(u.Log()));

    if (fromStation)
      QVERIFY(s->Commands()->Run(QStringLiteral("mnuWorkStationTerminal")));
    else
      u.f.w->activateWindow();
    QVERIFY2(QTest::qWaitFor([&] { return s->ConnectState() == clsVexaConnection::csDisconnected; }, WaitMs),
             qPrintable(u.Log()));
    QVERIFY2(u.Transcribed(QStringLiteral("ESC")), qPrintable(u.Log()));
    QVERIFY2(u.TerminalTakesTheKeys(), qPrintable(QApplication::activeWindow()
                                                     ? QApplication::activeWindow()->objectName()
                                                     : QStringLiteral("no active window")));
    const int from = int(ReadLines(u.transcript).size());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("WHO"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(u.Transcribed(QStringLiteral("QCL WHO"), from), qPrintable(ReadLines(u.transcript).join('\n')));
    QVERIFY(u.TerminalActive());
  }

  // Every 40th request answered with ERR: the station disconnects and
  // connects again and again. The terminal active meanwhile stays active.
  void reconnectLeavesTheTerminalActive() {
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), {QStringLiteral("--fault"), QStringLiteral("err=every:40")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(Live::Activate(u.StationWindow()));
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    QVERIFY(Live::Activate(u.f.w.get()));
    QVERIFY(u.TerminalTakesTheKeys());
    const int disconnects = u.Count(QStringLiteral("Completing Disconnection"));
    for (int round = 1; round <= 2; ++round) {
      QVERIFY2(QTest::qWaitFor([&] { return u.Count(QStringLiteral("Completing Disconnection")) >= disconnects + round; },
                               WaitMs),
               qPrintable(u.Log()));
      QVERIFY2(u.Connected(), qPrintable(u.Log()));
      QVERIFY2(u.TerminalTakesTheKeys(), qPrintable(QApplication::activeWindow()
                                                       ? QApplication::activeWindow()->objectName()
                                                       : QStringLiteral("no active window")));
    }
  }

  void stationPromptsLeaveTheStationInFront_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Show Advanced Options") << QStringLiteral("mnuToolsShowAdvancedOptions");
    QTest::newRow("Port Settings") << QStringLiteral("mnuVexaPortSettings");
  }
  // The station connected and in control of the unit's interface: its own
  // prompt stands over the station, and once it is closed the station is
  // active again and still in control (no interface disable was sent).
  void stationPromptsLeaveTheStationInFront() {
    QFETCH(QString, command);
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), {});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    frmVexaWorkStation* s = u.S();
    QVERIFY(Live::Activate(u.f.w.get()));
    QVERIFY(Live::Activate(u.StationWindow()));
    QVERIFY2(u.Connected(), qPrintable(u.Log()));
    QVERIFY2(QTest::qWaitFor([&] { return u.IfcEnablePuts(QStringLiteral("a5"), 0) >= 1; }, WaitMs),
             qPrintable(ReadLines(u.transcript).join('\n')));
    const int from = int(ReadLines(u.transcript).size());
    // A real window for the prompt: the scripted one answers at once.
    QPointer<QWidget> owner;
    auto closeThePrompt = [&] {
      QWidget* prompt = QApplication::activeModalWidget();
      if (!prompt) return false;
      owner = prompt->parentWidget() ? prompt->parentWidget()->window() : nullptr;
      prompt->hide();
      return true;
    };
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
      if (closeThePrompt()) closer.stop();
    });
    closer.start(50);
    u.boxes.secretReplies.clear();  // the password prompt is cancelled
    class RealPrompt : public clsScriptedDialogService {
     public:
      SecretReply PromptSecret(QWidget* parent, const SecretPrompt& prompt) override {
        QDialog d(parent);
        d.exec();
        return clsScriptedDialogService::PromptSecret(parent, prompt);
      }
    } realPrompt;  // the program's service while it lives
    QVERIFY(s->Commands()->Run(command));
    QVERIFY(owner);
    QCOMPARE(owner.data(), u.StationWindow());
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == u.StationWindow(); }, 10000));
    // Any hand-back the prompt started has run.
    QVERIFY(QTest::qWaitFor([&] { return !u.f.w->HandOver()->ActivateTimer()->Enabled(); }, 10000));
    QCOMPARE(QApplication::activeWindow(), u.StationWindow());
    QCOMPARE(u.IfcEnablePuts(QStringLiteral("5a"), from), 0);
    QCOMPARE(s->ConnectState(), clsVexaConnection::csConnected);
  }
};

QTEST_MAIN(tst_VexaStationLinkFaults)
#include "tst_VexaStationLinkFaults.moc"
