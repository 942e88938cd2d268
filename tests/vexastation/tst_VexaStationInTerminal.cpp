// The real VEXA work station under the terminal window, as the program
// builds it: created and loaded hidden at start-up, shown from the
// terminal's Work Station menu, docked on the terminal's move hook, and
// its "VexaWorkStation" section written by the terminal's exit.
#include "VexaStationFixture.h"

#include "commands/clsCommandSurface.h"
#include "common/modDialogs.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "tests/support/PtyPair.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class tst_VexaStationInTerminal : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    ResetTerminalStore();
    VexaStationFixture::ClearSection();
  }

  void startsShowsAndSavesAtExit() {
    clsScriptedDialogService boxes;  // the VEXA port may not open here
    TerminalFixture f;
    f.vexaStation = [] { return std::make_unique<frmVexaWorkStation>(FakeChildren()); };
    f.Load();
    auto* v = dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation());
    QVERIFY(v);
    QVERIFY(v->AsWorkStation().Window()->isHidden());
    QVERIFY(v->objVexaHost());
    QCOMPARE(Record(v->Child(frmVexaWorkStation::StripChart)).Section, QStringLiteral("VexaStripChart"));
    // The terminal hands the station its log before the load: the children
    // have it.
    QVERIFY(Record(v->Child(frmVexaWorkStation::Scope)).Log == f.w->ErrorLogObj());

    f.w->findChild<QAction*>(QStringLiteral("mnuWorkStationVexa"))->trigger();
    QVERIFY(v->AsWorkStation().Window()->isVisible());
    // A move of the station's window reaches the docking through the
    // terminal's hook.
    v->mnuWindowStickRight_Click(frmVexaWorkStation::StripChart);
    v->AsWorkStation().mnuToolsStripChart_Click();
    QWidget* strip = v->Child(frmVexaWorkStation::StripChart)->Window();
    v->AsWorkStation().Window()->move(60, 30);
    QTRY_COMPARE(strip->x(), v->AsWorkStation().Window()->frameGeometry().right() + 1);

    f.w->mnuFileExit_Click();
    QTRY_VERIFY_WITH_TIMEOUT(f.w->Unloaded(), 10000);
    modSettings::Sync();
    QCOMPARE(VexaStationFixture::Stored(QStringLiteral("FormLeft")), QStringLiteral("900"));
    QCOMPARE(VexaStationFixture::Stored(QStringLiteral("LastTab")), QStringLiteral("1"));
    QCOMPARE(VexaStationFixture::Stored(QStringLiteral("StickyWindowRight1")), QStringLiteral("True"));
  }

  // The station's port requests reach the port settings through the
  // terminal, and the port's status comes back into its caption and menus.
  void portRequestsReachThePortSettings() {
    clsScriptedDialogService boxes;
    PtyPair pty;
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(5, pty.slavePath());
    TerminalFixture f;
    f.vexaStation = [] { return std::make_unique<frmVexaWorkStation>(FakeChildren()); };
    f.Load();
    auto* v = dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation());
    QVERIFY(v);
    frmDualPortSettings* ports = f.w->PortSettings();
    ports->setPortType(frmDualPortSettings::VexaPortIndex, frmDualPortSettings::SerialPortType);
    ports->setBaudRate(frmDualPortSettings::VexaPortIndex, 9600);
    clsCommandSurface& c = *v->Commands();
    c.Run(QStringLiteral("mnuVexaPortNumberValue"), 5);
    c.Run(QStringLiteral("mnuVexaPortBaudRateValue"), 10);
    QCOMPARE(ports->BaudRate(frmDualPortSettings::VexaPortIndex), 115200);
    QVERIFY(c.isChecked(QStringLiteral("mnuVexaPortBaudRateValue"), 10));
    QVERIFY(c.isChecked(QStringLiteral("mnuVexaPortNumberValue"), 5));

    v->tbrToolbar_ButtonClick(QStringLiteral("portopen"));
    QTRY_VERIFY(ports->PortOpen(frmDualPortSettings::VexaPortIndex));
    QTRY_COMPARE(v->AsWorkStation().Window()->windowTitle(), ports->ShortPortStatusString(frmDualPortSettings::VexaPortIndex) +
                                                 QStringLiteral(" - VEXA Work Station - Tessaline - Norvane Devices, Inc."));
    QVERIFY(v->AsWorkStation().Window()->windowTitle().startsWith(QStringLiteral("Port 5 at 115200")));
    QVERIFY(!c.isEnabled(QStringLiteral("mnuVexaPortOpen")));
    QVERIFY(c.isEnabled(QStringLiteral("mnuVexaPortClose")));
    QVERIFY(c.isButtonEnabled(QStringLiteral("portclose")));

    QSignalSpy settings(f.w.get(), &frmTerminal::PortSettingsRequested);
    // The Port Settings window is modal: closed as soon as it is up.
    QTimer closer;
    QString shownTitle;
    connect(&closer, &QTimer::timeout, this, [&] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        shownTitle = m->windowTitle();
        m->close();
      }
    });
    closer.start(20);
    c.Run(QStringLiteral("mnuVexaPortSettings"));
    closer.stop();
    QVERIFY(!shownTitle.isEmpty());
    QCOMPARE(settings.size(), 1);
    QCOMPARE(settings.at(0).at(0).toInt(), int(frmDualPortSettings::VexaPortIndex));

    c.Run(QStringLiteral("mnuVexaPortClose"));
    QTRY_VERIFY(!ports->PortOpen(frmDualPortSettings::VexaPortIndex));
    QTRY_VERIFY(c.isEnabled(QStringLiteral("mnuVexaPortOpen")));
    QCOMPARE(v->AsWorkStation().Window()->windowTitle(), QStringLiteral("VEXA Work Station - Tessaline - Norvane Devices, Inc."));
    f.w->mnuFileExit_Click();
    QTRY_VERIFY_WITH_TIMEOUT(f.w->Unloaded(), 10000);
    modSerialDevices::SetDeviceOverride(5, QString());
  }
};

QTEST_MAIN(tst_VexaStationInTerminal)
#include "tst_VexaStationInTerminal.moc"
