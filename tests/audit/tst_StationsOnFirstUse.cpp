// The program as it is wired: its load builds none of the work stations'
// windows (the VEXA station with its seven children, the Arvelle and
// Zephrel stations with theirs); the first Show VEXA Work Station builds
// the station and its children once, a second builds nothing more.
#include "app/modProgramWiring.h"
#include "common/modDialogs.h"
#include "common/clsWindowFrame.h"
#include "common/modLook.h"
#include "vexastation/frmVexaWorkStation.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// How many top-level windows of a class exist.
int WindowsOf(const char* className) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits(className)) ++n;
  return n;
}

const char* const kStationWindows[] = {"clsStationWindow",     "frmPyranceWorkStation", "frmStripChart",
                                       "frmScatterPlot",       "frmSmithChartMulti",    "frmScopePlot",
                                       "frmDataLogging",       "clsArvelleStationWindow"};
}  // namespace

class tst_StationsOnFirstUse : public QObject {
  Q_OBJECT
  QTemporaryDir m_home;

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
    modLook::InstallProgramStyle();
    clsWindowFrame::PlaceEveryWindow();
  }

  void loadBuildsNoStationAndShowBuildsOnce() {
    clsScriptedDialogService boxes;  // the VEXA port may not open here
    int created = 0;
    auto sharedLog = std::make_shared<ErrorLogPtr>();
    clsTerminalNeighbours n = modProgramWiring::Neighbours(sharedLog);
    auto inner = n.CreateVexaWorkStation;
    QVERIFY(inner);
    n.CreateVexaWorkStation = [&created, inner] {
      ++created;
      return inner();
    };
    auto terminal = std::make_unique<frmTerminal>(std::move(n));
    *sharedLog = terminal->ErrorLogObj();
    terminal->Form_Load();
    QCoreApplication::processEvents();
    QCOMPARE(created, 0);
    for (const char* c : kStationWindows) QVERIFY2(WindowsOf(c) == 0, c);

    QAction* show = terminal->findChild<QAction*>(QStringLiteral("mnuWorkStationVexa"));
    QVERIFY(show);
    show->trigger();
    QCOMPARE(created, 1);
    auto* v = dynamic_cast<frmVexaWorkStation*>(terminal->VexaStation());
    QVERIFY(v);
    QVERIFY(v->AsWorkStation().Window()->isVisible());
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i) QVERIFY2(v->Child(i), qPrintable(QString::number(i)));
    const int pyrance = WindowsOf("frmPyranceWorkStation");
    QCOMPARE(pyrance, 1);
    QCOMPARE(WindowsOf("clsArvelleStationWindow"), 0);

    show->trigger();
    QCOMPARE(created, 1);
    QCOMPARE(WindowsOf("frmPyranceWorkStation"), pyrance);

    QSignalSpy unloaded(terminal.get(), &frmTerminal::UnloadFinished);
    terminal->mnuFileExit_Click();
    QVERIFY(terminal->Unloaded() || unloaded.wait(10000));
    QCOMPARE(WindowsOf("clsArvelleStationWindow"), 0);
  }
};

QTEST_MAIN(tst_StationsOnFirstUse)
#include "tst_StationsOnFirstUse.moc"
