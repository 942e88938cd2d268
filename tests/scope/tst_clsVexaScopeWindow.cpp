// The scope window as the VEXA work station sees it: the Open and Save As
// notices (the station reads the item back when one arrives), the four File
// commands run by command, their items' enabled states, Restore, and the
// VEXA port mirrored in the scope's port menus.
#include "commands/clsCommandSurface.h"
#include "common/clsChildWindowNotices.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "scope/clsVexaScopeWindow.h"
#include "tests/scope/ScopeViewFixture.h"

#include <QPrinter>
#include <QtTest>
#include <memory>

namespace {

using C = VexaChildCommand;

struct Rig {
  std::shared_ptr<clsErrorLog> log = std::make_shared<clsErrorLog>();
  clsScriptedDialogService dialogs;
  clsVexaScopeWindow child;
  QStringList printDialogs;

  Rig() {
    modSettings::DeleteSetting(QStringLiteral("VexaScope"));
    child.setWinRegistrySection(QStringLiteral("VexaScope"));
    child.setErrorLogObj(log);
    child.Load();
    child.setCaption(QStringLiteral("VEXA Scope"));
    child.Form()->setPrintDialog([this](QWidget*, QPrinter&, const QString& title, int&) {
      printDialogs << title;
      return false;
    });
  }
  IVexaScopeWindow& I() { return child; }
};

}  // namespace

class tst_clsVexaScopeWindow : public QObject {
  Q_OBJECT

 private slots:
  void fileCommandsRunTheWindowsOwn_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ScopeOpen") << int(C::ScopeOpen) << "dialog: Open Scope File - Tessaline";
    QTest::newRow("ScopeSaveAs") << int(C::ScopeSaveAs) << "dialog: Save Scope File As - Tessaline";
    QTest::newRow("ScopeSaveAll") << int(C::ScopeSaveAll) << "box: No Scope Files to Save - Tessaline";
    QTest::newRow("ScopePrint") << int(C::ScopePrint) << "print: Print VEXA Scope - Tessaline";
    // Commands of the other children do nothing here.
    QTest::newRow("SaveGraphAs") << int(C::SaveGraphAs) << "";
    QTest::newRow("PrintGraph") << int(C::PrintGraph) << "";
    QTest::newRow("StartLogging") << int(C::StartLogging) << "";
  }
  void fileCommandsRunTheWindowsOwn() {
    QFETCH(int, command);
    QFETCH(QString, expected);
    Rig r;
    r.I().RunCommand(C(command));
    QStringList seen;
    for (const QString& t : r.dialogs.dialogTitles) seen << "dialog: " + t;
    for (const auto& b : r.dialogs.boxes) seen << "box: " + b.title;
    for (const QString& t : r.printDialogs) seen << "print: " + t;
    QCOMPARE(seen.join('|'), expected);
  }

  // The items' states as the station mirrors them: Save As off at load, the
  // other three on; the commands of other children read as disabled.
  void commandEnabledReadsTheItems() {
    Rig r;
    QVERIFY(r.I().CommandEnabled(C::ScopeOpen));
    QVERIFY(!r.I().CommandEnabled(C::ScopeSaveAs));
    QVERIFY(r.I().CommandEnabled(C::ScopeSaveAll));
    QVERIFY(r.I().CommandEnabled(C::ScopePrint));
    QVERIFY(!r.I().CommandEnabled(C::SaveGraphAs));
    QVERIFY(!r.I().CommandEnabled(C::StopLogging));
    r.child.Form()->Commands().setEnabled(QStringLiteral("mnuFileScopePrint"), false);
    QVERIFY(!r.I().CommandEnabled(C::ScopePrint));
  }

  // Each notice arrives once per change, after the item was set, so the
  // station reads the new state; a load turns both off and then on.
  void noticesCarryTheChangesToTheStation() {
    Rig r;
    clsChildWindowNotices* notices = r.I().Notices();
    QVERIFY(notices);
    QStringList seen;
    connect(notices, &clsChildWindowNotices::OpenFileEnabledChange, notices,
            [&] { seen << QStringLiteral("open %1").arg(r.I().CommandEnabled(C::ScopeOpen)); });
    connect(notices, &clsChildWindowNotices::SaveGraphAsEnabledChange, notices,
            [&] { seen << QStringLiteral("saveas %1").arg(r.I().CommandEnabled(C::ScopeSaveAs)); });
    const QJsonObject spec = ScopeViewFixture::Spec(11, "0.001", {"Time(s)", "Forward Power"}, {"%lu", "%f"},
                                                    [](const QString&, int p) { return double(p); });
    QVERIFY(ScopeViewFixture::Load(r.child.Form()->Reader(), spec));
    QCOMPARE(seen, (QStringList{"open 0", "saveas 0", "open 1", "saveas 1"}));
    // The notices the other children give never come from the scope.
    QSignalSpy print(notices, &clsChildWindowNotices::PrintGraphEnabledChange);
    r.child.Form()->SetSaveGraphAsEnabled(true);
    QCOMPARE(seen.last(), QStringLiteral("saveas 1"));
    QCOMPARE(print.count(), 0);
  }

  // An owner hides a menu by name and a toolbar button by position; an
  // unknown one is ignored.
  void ownerHiddenMenusAndButtons() {
    Rig r;
    clsCommandSurface& c = r.child.Form()->Commands();
    r.I().setMenuVisible(QStringLiteral("mnuWorkStation"), false);
    r.I().setToolbarButtonVisible(2, false);
    r.I().setMenuVisible(QStringLiteral("mnuNoSuchMenu"), false);
    r.I().setToolbarButtonVisible(15, false);
    QVERIFY(!c.isVisible("mnuWorkStation"));
    QVERIFY(c.isVisible("mnuVexaPort"));
    QVERIFY(!c.isButtonVisible(2));
    QVERIFY(c.isButtonVisible(1));
    QVERIFY(c.isButtonVisible(3));
    r.I().setToolbarButtonVisible(2, true);
    QVERIFY(c.isButtonVisible(2));
  }

  void restoreBringsTheWindowBack() {
    Rig r;
    QWidget* w = r.I().Window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    r.I().Restore();
    QTRY_VERIFY(!w->isMinimized());
  }

  // The station's port status reaches the scope's VEXA Port menus through
  // the shared mirror: ticks, the serial submenus, Open and Close with
  // their buttons, and the caption.
  void portStatusTicksTheVexaPortMenus() {
    Rig r;
    frmDualPortSettings ports;
    ports.setWinRegistrySection(QStringLiteral("ScopeAdapterPorts"));
    ports.Load();
    ports.setPortType(1, frmDualPortSettings::SerialPortType);
    ports.setSerialPortNumber(1, 3);
    ports.setBaudRate(1, 76800);
    r.I().SetVexaPortStatus(ports, QStringLiteral("VEXA Scope"));
    clsCommandSurface& c = r.child.Form()->Commands();
    QVERIFY(c.isChecked("mnuVexaPortTypeValue", 0));
    QVERIFY(!c.isChecked("mnuVexaPortTypeValue", 1));
    QVERIFY(c.isChecked("mnuVexaPortNumberValue", 3));
    QVERIFY(!c.isChecked("mnuVexaPortNumberValue", 1));
    QVERIFY(c.isChecked("mnuVexaPortBaudRateValue", 9));
    QVERIFY(c.isEnabled("mnuVexaPortNumber"));
    QVERIFY(c.isEnabled("mnuVexaPortOpen"));
    QVERIFY(c.isButtonEnabled("vexaportopen"));
    QVERIFY(!c.isEnabled("mnuVexaPortClose"));
    QVERIFY(!c.isButtonEnabled("vexaportclose"));
    QCOMPARE(r.I().Window()->windowTitle(), QStringLiteral("VEXA Scope - Tessaline - Norvane Devices, Inc."));
    ports.setPortType(1, frmDualPortSettings::TcpIpClientType);
    r.I().SetVexaPortStatus(ports, QStringLiteral("VEXA Scope"));
    QVERIFY(c.isChecked("mnuVexaPortTypeValue", 1));
    QVERIFY(!c.isChecked("mnuVexaPortTypeValue", 0));
    QVERIFY(!c.isEnabled("mnuVexaPortNumber"));
    QVERIFY(!c.isEnabled("mnuVexaPortBaudRate"));
  }
};

QTEST_MAIN(tst_clsVexaScopeWindow)
#include "tst_clsVexaScopeWindow.moc"
