// The data logging window as the VEXA work station's child: the station
// gives it its log before its section and load, its caption, and hides the
// ports and stations it lacks; its Tools command shows it; its unload
// closes it for good. The station's read-back side reaches the window: the
// logging list, the ticks of its list file, the values by list index, the
// Start, Stop and Options commands with their states, the notices and the
// state text, and the stop at the end of a disconnection.
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "datalog/widgets/clsVexaDataLoggingChild.h"
#include "datalog/widgets/frmDataLoggingOptionsDialog.h"
#include "tests/vexastation/VexaStationFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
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
    f.Station->AsWorkStation().mnuToolsDataLogging_Click();
    QVERIFY(w->isVisible());
    // The station's unload unloads and releases its children.
    QPointer<frmDataLogging> guard(w);
    f.Station->AsWorkStation().Unload();
    QVERIFY(guard.isNull() || !guard->IsLoaded());
    f.Station.reset();
  }

  void theStationFeedsAndCommandsTheWindow() {
    clsScriptedDialogService boxes;
    VexaStationFixture::ClearSection();
    modSettings::DeleteSetting(QStringLiteral("VexaDataLogging"));
    QTemporaryDir dir;
    clsVexaStationChildren children = FakeChildren();
    children.CreateDataLogging = [] { return std::make_unique<clsVexaDataLoggingChild>(); };
    VexaStationFixture f(true, std::move(children));
    frmVexaWorkStation& s = *f.Station;
    IVexaChildWindow* c = s.Child(frmVexaWorkStation::DataLogging);
    frmDataLogging* w = dynamic_cast<clsVexaDataLoggingChild*>(c)->Logging();
    QVERIFY(c->Notices());
    QSignalSpy options(c->Notices(), &clsChildWindowNotices::OptionsChanged);
    QStringList shown;  // what the station's status bar shows at each state notice
    connect(c->Notices(), &clsChildWindowNotices::LoggingStateChanged, this, [&](int) { shown << c->StatusText(); });

    // One logging item per list item.
    s.EngineSite().DataLoggingLoadList({"Forward Power", "RF On", "Unit Name"}, {false, true, false}, {true, true, false},
                          {false, false, false});
    QCOMPARE(w->Options().ListCount(), 3);
    QVERIFY(options.count() > 0);
    QVERIFY(!c->CommandEnabled(VexaChildCommand::StartLogging));
    // The ticks its list file restores, applied at once; none outside.
    options.clear();
    QVERIFY(s.EngineSite().SetDataLoggingItemChecked(0, true));
    QVERIFY(s.EngineSite().SetDataLoggingItemChecked(2, true));
    QVERIFY(!s.EngineSite().SetDataLoggingItemChecked(3, true));
    QVERIFY(!s.EngineSite().SetDataLoggingItemChecked(-1, true));
    QCOMPARE(options.count(), 2);
    QVERIFY(s.EngineSite().DataLoggingItemChecked(0) && !s.EngineSite().DataLoggingItemChecked(1) && s.EngineSite().DataLoggingItemChecked(2));
    QVERIFY(!s.EngineSite().DataLoggingItemChecked(3));
    QVERIFY(c->CommandEnabled(VexaChildCommand::StartLogging));
    QVERIFY(!c->CommandEnabled(VexaChildCommand::StopLogging));
    QVERIFY(c->CommandEnabled(VexaChildCommand::LoggingOptions));
    QVERIFY(!c->CommandEnabled(VexaChildCommand::SaveGraphAs));
    w->Options().SelectFolder(dir.path());
    w->Options().SelectFileNaming(0);
    QVERIFY(w->Options().ApplyOptions(false));

    // Start as the station's menu item does: the window's button.
    shown.clear();
    c->RunCommand(VexaChildCommand::StartLogging);
    QCOMPARE(w->LoggingState(), dlLogging);
    QVERIFY(!c->CommandEnabled(VexaChildCommand::StartLogging));
    QVERIFY(c->CommandEnabled(VexaChildCommand::StopLogging));
    const QString name = QFileInfo(w->Engine().LogFileName()).fileName();
    QCOMPARE(shown, QStringList{QStringLiteral("Logging: ") + name});
    // Values by list index; the unticked item is left out.
    s.EngineSite().DataLoggingLogSingleValue(0, 12.5f);
    s.EngineSite().DataLoggingLogBooleanValue(1, true);
    s.EngineSite().DataLoggingLogStringValue(2, QStringLiteral("a,b"));
    // Another Start while logging does nothing (the button is disabled).
    c->RunCommand(VexaChildCommand::StartLogging);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    // The end of a disconnection stops logging.
    s.EngineSite().StopDataLogging();
    QCOMPARE(w->LoggingState(), dlStopped);
    QCOMPARE(shown.last(), QStringLiteral("Logging Stopped"));
    QCOMPARE(c->StatusText(), QStringLiteral("Logging Stopped"));
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains(",Relative Time (sec),Forward Power,Unit Name\r\n"), text.constData());
    QVERIFY2(text.contains(",12.5,\"a,b\"\r\n"), text.constData());
    QVERIFY(!text.contains("True"));
    // Stop pressed while stopped does nothing.
    const qsizetype notices = shown.size();
    c->RunCommand(VexaChildCommand::StopLogging);
    QCOMPARE(shown.size(), notices);
    QVERIFY(boxes.boxes.isEmpty());
    // Options shows the options window modal and returns once it closed.
    bool modal = false;
    QTimer::singleShot(0, this, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      modal = shown && shown == w->OptionsDialog();
      if (shown) shown->close();
    });
    c->RunCommand(VexaChildCommand::LoggingOptions);
    QVERIFY(modal);
    QVERIFY(!w->OptionsDialog()->isVisible());
    // Restore brings a minimised window back.
    w->show();
    w->setWindowState(Qt::WindowMinimized);
    c->Restore();
    QVERIFY(!(w->windowState() & Qt::WindowMinimized));
  }

  // Without a data logging window the station's logging calls do nothing
  // and its list file's other choices still load.
  void noWindowNoLogging() {
    VexaStationFixture::ClearSection();
    clsVexaStationChildren children = FakeChildren();
    children.CreateDataLogging = nullptr;
    VexaStationFixture f(true, std::move(children));
    frmVexaWorkStation& s = *f.Station;
    QVERIFY(!s.Child(frmVexaWorkStation::DataLogging));
    s.EngineSite().DataLoggingLoadList({"A"}, {false}, {true}, {true});
    s.EngineSite().DataLoggingLogSingleValue(0, 1.0f);
    s.EngineSite().StopDataLogging();
    QVERIFY(s.EngineSite().SetDataLoggingItemChecked(0, true));
    QVERIFY(!s.EngineSite().DataLoggingItemChecked(0));
  }
};

QTEST_MAIN(tst_VexaStationDataLogging)
#include "tst_VexaStationDataLogging.moc"
