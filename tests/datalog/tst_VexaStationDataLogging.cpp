// The data logging window as the VEXA work station's child: the station
// gives it its log before its section and load, its caption, and hides the
// ports and stations it lacks; its Tools command shows it; its unload
// closes it for good.
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "datalog/widgets/clsVexaDataLoggingChild.h"
#include "tests/vexastation/VexaStationFixture.h"

#include <QPointer>
#include <QtTest>

class tst_VexaStationDataLogging : public QObject {
  Q_OBJECT
 private slots:
  void theStationLoadsAndShowsTheRealWindow() {
    clsScriptedDialogService boxes;
    VexaStationFixture::ClearSection();
    clsVexaStationChildren children = FakeChildren();
    children.CreateDataLogging = [] { return std::make_unique<clsVexaDataLoggingChild>(); };
    VexaStationFixture f(true, std::move(children));
    auto* child = dynamic_cast<clsVexaDataLoggingChild*>(f.Station->Child(frmVexaWorkStation::DataLogging));
    QVERIFY(child);
    frmDataLogging* w = child->Logging();
    QVERIFY(w->IsLoaded());
    QCOMPARE(w->Options().WinRegistrySection(), QStringLiteral("VexaDataLogging"));
    QCOMPARE(w->windowTitle(), modProgram::Caption("VEXA Data Logging"));
    for (const char* m : {"mnuTerminalPort", "mnuZephrelPort", "mnuWorkStationArvelle", "mnuWorkStationZephrel"})
      QVERIFY2(!w->Commands().isVisible(m), m);
    for (const char* m : {"mnuVexaPort", "mnuWorkStationTerminal", "mnuWorkStationVexa", "mnuWorkStationPyrance"})
      QVERIFY2(w->Commands().isVisible(m), m);
    // The shared log: the window's Help menu clears the station's log.
    f.Log->LogError(QStringLiteral("a line"));
    QVERIFY(!f.Log->GetErrorLog().isEmpty());
    w->Commands().Run("mnuHelpClearDebugLog");
    QVERIFY(f.Log->GetErrorLog().isEmpty());
    f.Station->mnuToolsDataLogging_Click();
    QVERIFY(w->isVisible());
    // The station's unload unloads and releases its children.
    QPointer<frmDataLogging> guard(w);
    f.Station->Unload();
    QVERIFY(guard.isNull() || !guard->IsLoaded());
    f.Station.reset();
  }
};

QTEST_MAIN(tst_VexaStationDataLogging)
#include "tst_VexaStationDataLogging.moc"
