// The terminal's sequences never fail silently and never stall: a load step
// that fails is skipped with its line in the debug log, and a termination
// request while a box is open dismisses it and exits in order.
#include "common/clsTerminationRequest.h"
#include "common/modDialogs.h"
#include "io/frmDualPortSettings.h"
#include "tests/io/ChannelTestSupport.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

class tst_frmTerminalExit : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ResetTerminalStore();
    modSettings::Sync();
  }

  void failingLoadStepIsLoggedAndTheLoadGoesOn() {
    clsScriptedDialogService boxes;
    clsTerminalNeighbours n = modFakeNeighbours::MakeNeighbours();
    n.CreateVexaWorkStation = [] { return std::make_unique<clsVexaWorkStationFake>(); };
    n.CreateArvelleWorkStation = [] { return std::make_unique<clsArvelleWorkStationFake>(); };
    n.CreateRecipeBuilder = []() -> std::unique_ptr<IRecipeBuilder> {
      throw std::runtime_error("Recipe Builder Missing");
    };
    int zephrelTries = 0;
    n.CreateZephrelWorkStation = [&zephrelTries]() -> std::unique_ptr<IZephrelWorkStation> {
      ++zephrelTries;
      throw std::runtime_error("Zephrel Station Missing");
    };
    frmTerminal w(std::move(n));
    w.Form_Load();
    QString log = w.ErrorLogObj()->GetErrorLog();
    QVERIFY2(log.contains(QRegularExpression(
                 QStringLiteral("frmTerminal: Form_Load - Step Skipped \\(Line \\d+\\): Recipe Builder Missing\r\n"))),
             qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("Step Skipped")), 1);
    // The steps after it ran: the QCL host, the channels, the start-up
    // windows.
    QVERIFY(!w.RecipeBuilder());
    QVERIFY(w.QclHost());
    QVERIFY(w.PortSettings());
    QVERIFY(w.TerminalIOChannel());
    QVERIFY(w.isVisible());

    // A station that fails as it is built on first use is logged once and
    // not tried again; the others are built.
    QCOMPARE(zephrelTries, 0);
    w.mnuWorkStationZephrel_Click();
    QVERIFY(!w.ZephrelStation());
    QCOMPARE(zephrelTries, 1);
    log = w.ErrorLogObj()->GetErrorLog();
    QVERIFY2(log.contains(QRegularExpression(
                 QStringLiteral("frmTerminal: CreateStation - Step Skipped \\(Line \\d+\\): Zephrel Station Missing\r\n"))),
             qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("Step Skipped")), 2);
    QVERIFY(w.VexaStation());
    QVERIFY(w.ArvelleStation());
    QVERIFY(boxes.boxes.isEmpty());
  }

  void terminationWhileAPortFailureBoxIsOpenExitsInOrder() {
    RefusingPort refusing;
    QVERIFY(refusing.port() != 0);
    TerminalFixture f;
    {
      // The start-up's own failure box, answered by the script.
      clsScriptedDialogService boxes;
      f.Load(QStringLiteral("/TERMHOST=127.0.0.1:%1").arg(refusing.port()));
      QCOMPARE(boxes.boxes.size(), 1);
    }
    QVERIFY(!f.Ports()->PortOpen(frmDualPortSettings::TerminalPortIndex));
    clsTerminationRequest termination;
    connect(&termination, &clsTerminationRequest::Requested, f.w.get(), &frmTerminal::mnuFileExit_Click);
    bool boxWasUp = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      if (!QApplication::activeModalWidget()) return;
      poll.stop();
      boxWasUp = true;
      termination.Request();
    });
    poll.start(1);
    // Opening from the menu shows the real failure box.
    f.w->findChild<QAction*>(QStringLiteral("mnuTerminalPortOpen"))->trigger();
    QVERIFY(boxWasUp);
    QTRY_VERIFY_WITH_TIMEOUT(f.w->Unloaded(), 10000);
    QVERIFY(!QApplication::activeModalWidget());
    // The unload step ran to its end: the window was saved.
    modSettings::Sync();
    QVERIFY(!modSettings::GetSetting(QStringLiteral("TerminalStartup"), QStringLiteral("HistoryOpen")).isEmpty());
  }
};

QTEST_MAIN(tst_frmTerminalExit)
#include "tst_frmTerminalExit.moc"
