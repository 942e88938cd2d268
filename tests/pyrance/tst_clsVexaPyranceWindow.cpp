// The Pyrance work station as the VEXA work station drives it: its puts
// reach the put handler in the station's value type, its requests the
// request handler, and the station's calls land on the window.
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "pyrance/clsPyranceCommands.h"
#include "pyrance/widgets/clsVexaPyranceWindow.h"

#include <QLabel>
#include <QtTest>

// Every test after the first drives the window through an IVexaPyranceWindow reference, as the
// station does, and reads the outcome from the form, its panel or its commands.
class tst_clsVexaPyranceWindow : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test and each data row, so no run starts from panel settings
  // that an earlier one stored.
  void init() { modSettings::DeleteSetting(clsPyrancePanel::SettingsSection); }

  void putValues_data() {
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("bool") << QVariant(true) << "Boolean(True)";
    QTest::newRow("short") << QVariant::fromValue<qint16>(2) << "Long(2)";
    QTest::newRow("int") << QVariant(-7) << "Long(-7)";
    QTest::newRow("float") << QVariant::fromValue(0.25f) << "Single(0.25)";
    QTest::newRow("double") << QVariant(1.5) << "Double(1.5)";
    // 1 << 40 does not fit a 32-bit Long. The result must be Null and not the low 32 bits, which
    // would read as a plausible 0.
    QTest::newRow("too wide") << QVariant(qlonglong(1) << 40) << "Null";
    // An invalid QVariant becomes Empty, which the station can tell from the Null of a value that
    // does not fit.
    QTest::newRow("none") << QVariant() << "Empty";
  }

  void putValues() {
    QFETCH(QVariant, in);
    QFETCH(QString, out);
    const Variant v = clsVexaPyranceWindow::ToVariant(in);
    QCOMPARE(v.Describe(), out);
  }

  void putsAndRequestsReachTheOwner() {
    clsScriptedDialogService boxes;
    clsVexaPyranceWindow w;
    QList<std::tuple<qint16, Variant, bool>> puts;
    QList<std::pair<PyranceRequest, bool>> requests;
    IVexaPyranceWindow& i = w;
    // Both handlers are in place before Load, so a put or request raised while loading would also
    // be recorded and upset the counts below.
    i.setPutHandler([&](qint16 index, const Variant& v, bool save) { puts.append({index, v, save}); });
    i.setRequestHandler([&](PyranceRequest r, bool flag) { requests.append({r, flag}); });
    i.Load();
    clsPyrancePanel& p = w.Form()->Panel();
    // The control's tag holds the put index as text: "12" here arrives at the handler as qint16
    // 12.
    p.Controls().SetTag(p.Id("cmdControl", 0), QStringLiteral("12"));
    p.PressButton(p.Id("cmdControl", 0));
    QCOMPARE(puts.size(), 1);
    QCOMPARE(std::get<0>(puts[0]), qint16(12));
    QCOMPARE(std::get<1>(puts[0]), Variant(true));
    QVERIFY(std::get<2>(puts[0]));
    w.Form()->Commands().Run("mnuToolsStripChart");
    w.Form()->Commands().Run("mnuToolsShowAdvancedOptions");
    p.Commands().cmdControl_Click(6);
    // Comparing the whole list also fixes the order and shows that no other request was raised.
    QCOMPARE(requests, (QList<std::pair<PyranceRequest, bool>>{{PyranceRequest::ShowStripChart, false},
                                                                {PyranceRequest::ShowAdvancedOptions, true},
                                                                {PyranceRequest::AutoInterfaceEnableClick, false}}));
    i.Unload();
  }

  void stationCallsLandOnTheWindow() {
    clsScriptedDialogService boxes;
    clsVexaPyranceWindow w;
    IVexaPyranceWindow& i = w;
    i.Load();
    frmPyranceWorkStation* f = w.Form();
    i.setUnitStatusPanel(1, QStringLiteral("Unit Serial Number: SN-9"));
    i.setUnitStatusPanel(2, QStringLiteral("Unit Software: V1.2.3"));
    // Panel 3 is not the station's to write this way: it keeps its logging text until
    // SetDataLoggingStatus changes it.
    i.setUnitStatusPanel(3, QStringLiteral("ignored"));
    QCOMPARE(f->StatusPanel(1, 1)->text(), QStringLiteral("Unit Serial Number: SN-9"));
    QCOMPARE(f->StatusPanel(1, 2)->text(), QStringLiteral("Unit Software: V1.2.3"));
    QCOMPARE(f->StatusPanel(1, 3)->text(), QStringLiteral("Logging Stopped"));
    i.SetConnectionStatus(QStringLiteral("VEXA: Connected"));
    QCOMPARE(f->StatusPanel(0, 2)->text(), QStringLiteral("VEXA: Connected"));
    i.setStatusText(4, QStringLiteral("Over Temperature"));
    QCOMPARE(f->Panel().Control("txtStatus", 4).text, QStringLiteral("Over Temperature"));
    // The first argument, false, disables the start item, and the text goes to panel 3.
    i.SetDataLoggingStatus(false, true, QStringLiteral("Logging"));
    QVERIFY(!f->Commands().isEnabled("mnuFileStartDataLogging"));
    QCOMPARE(f->StatusPanel(1, 3)->text(), QStringLiteral("Logging"));
    i.setScopeSaveAsEnabled(true);
    QVERIFY(f->Commands().isEnabled("mnuFileScopeSaveAs"));
    i.setAutoInterfaceEnable(false);
    QVERIFY(!f->Commands().isChecked("mnuControl", 6));
    // The window keeps its own caption rule whatever name it is given.
    frmDualPortSettings ports;
    ports.Load();
    i.SetVexaPortStatus(ports, QStringLiteral("Pyrance / KVOR / Caldrix Work Station"));
    // No port has been opened, so the title is the bare caption with no port status in front.
    QCOMPARE(f->windowTitle(), modProgram::Caption(QStringLiteral("RF Work Station")));
    // Owner-hidden menus and buttons.
    i.setMenuVisible(QStringLiteral("mnuVexaPort"), false);
    QVERIFY(!f->Commands().isVisible("mnuVexaPort"));
    i.setToolbarButtonVisible(1, false);
    QVERIFY(!f->Commands().isButtonVisible(1));
    // The cast gives both sides of QCOMPARE the same pointer type, which the macro needs.
    QCOMPARE(i.Window(), static_cast<QWidget*>(f));
    QCOMPARE(i.Events(), f->Events());
    i.Unload();
  }
};

QTEST_MAIN(tst_clsVexaPyranceWindow)
#include "tst_clsVexaPyranceWindow.moc"
