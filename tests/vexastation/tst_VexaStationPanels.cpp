// The station's fault and warning panels and its tab switch on the real
// widgets: five faults then three, none at all, and tabs 1 and 2 with the
// control view on and off.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include "common/modNumeric.h"
#include "tests/vexastation/VexaStationFixture.h"

class tst_VexaStationPanels : public QObject {
  Q_OBJECT

 private slots:
  void init() { VexaStationFixture::ClearSection(); }

  void faultPanelRows() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    s.EngineSite().ShowFaults({"A", "B", "C", "D", "E"});
    QCOMPARE(s.Controls().lblFault.size(), 5);
    s.EngineSite().ShowFaults({"A", "B", "C"});
    QCOMPARE(s.Controls().lblFault.size(), 3);
    QCOMPARE(s.Controls().shpFault.size(), 3);
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(s.Controls().lblFault.at(k)->text(), QString(QChar('A' + k)));
      QCOMPARE(s.Controls().lblFault.at(k)->y(), modNumeric::TwipsToPixels(180 + 480.0 * k));
      QCOMPARE(s.Controls().shpFault.at(k)->y(), modNumeric::TwipsToPixels(120 + 480.0 * k));
      QVERIFY(s.Controls().shpFault.at(k)->styleSheet().contains("#ffff00"));
    }
    s.EngineSite().ShowFaults({});
    QCOMPARE(s.Controls().lblFault.size(), 1);
    QCOMPARE(s.Controls().lblFault.at(0)->text(), QStringLiteral("No Faults Exist"));
    QVERIFY(s.Controls().shpFault.at(0)->styleSheet().contains("#00ff00"));
    s.EngineSite().ShowWarnings({});
    QCOMPARE(s.Controls().lblWarning.at(0)->text(), QStringLiteral("No Warnings Exist"));
  }

  // The Pyrance station's boxes 4 and 5 follow each rebuild: the active
  // texts one per line, emptied when none is active.
  void pyranceStatusBoxes() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    clsFakePyrance* p = f.Pyrance();
    QVERIFY(p);
    s.EngineSite().ShowFaults({"Over Temperature", "Supply Fault"});
    QCOMPARE(p->StatusTexts.value(4), QStringLiteral("Over Temperature\r\nSupply Fault\r\n"));
    QVERIFY(!p->StatusTexts.contains(5));
    s.EngineSite().ShowWarnings({"Low Line"});
    QCOMPARE(p->StatusTexts.value(5), QStringLiteral("Low Line\r\n"));
    s.EngineSite().ShowFaults({});
    QCOMPARE(p->StatusTexts.value(4), QString());
    QCOMPARE(p->StatusTexts.value(5), QStringLiteral("Low Line\r\n"));
    QCOMPARE(p->StatusTextHistory.size(), 3);
  }

  void tabSwitch_data() {
    QTest::addColumn<bool>("controlView");
    QTest::newRow("control view on") << true;
    QTest::newRow("control view off") << false;
  }
  void tabSwitch() {
    QFETCH(bool, controlView);
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    s.setShowControlView(controlView);
    s.Controls().tabDataTabs->setTabEnabled(2, true);
    s.Controls().tabDataTabs->setCurrentIndex(1);
    QCOMPARE(!s.Controls().picTab.at(4)->isHidden(), controlView);
    QCOMPARE(!s.Controls().cmdHideControl->isHidden(), controlView);
    QCOMPARE(!s.Controls().cmdShowControl->isHidden(), !controlView);
    QVERIFY(!s.Controls().picTab.at(1)->isHidden());
    s.Controls().tabDataTabs->setCurrentIndex(2);
    QVERIFY(s.Controls().picTab.at(4)->isHidden());
    QVERIFY(s.Controls().cmdHideControl->isHidden() && s.Controls().cmdShowControl->isHidden());
    QVERIFY(s.Controls().picTab.at(1)->isHidden());
    QVERIFY(!s.Controls().picTab.at(2)->isHidden());
    s.Controls().tabDataTabs->setCurrentIndex(1);
    QCOMPARE(!s.Controls().picTab.at(4)->isHidden(), controlView);
    QCOMPARE(int(!s.Controls().cmdHideControl->isHidden()) + int(!s.Controls().cmdShowControl->isHidden()), 1);
  }

  // The control view toggled while another tab is shown: nothing of the
  // control view shows there, and back on tab 1 its new state shows.
  void controlViewToggledOnAnotherTab_data() {
    QTest::addColumn<bool>("controlView");
    QTest::newRow("switched on on tab 2") << true;
    QTest::newRow("switched off on tab 2") << false;
  }
  void controlViewToggledOnAnotherTab() {
    QFETCH(bool, controlView);
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    s.setShowControlView(!controlView);
    s.Controls().tabDataTabs->setTabEnabled(2, true);
    s.Controls().tabDataTabs->setCurrentIndex(1);
    s.Controls().tabDataTabs->setCurrentIndex(2);
    s.setShowControlView(controlView);
    QVERIFY(s.Controls().picTab.at(4)->isHidden());
    QVERIFY(s.Controls().cmdHideControl->isHidden() && s.Controls().cmdShowControl->isHidden());
    s.Controls().tabDataTabs->setCurrentIndex(1);
    QCOMPARE(!s.Controls().picTab.at(4)->isHidden(), controlView);
    QCOMPARE(!s.Controls().cmdHideControl->isHidden(), controlView);
    QCOMPARE(!s.Controls().cmdShowControl->isHidden(), !controlView);
  }

  // A previous tab without a panel is passed over; the current tab's panel
  // still shows.
  void tabClickWithAPreviousTabWithoutAPanel_data() {
    QTest::addColumn<int>("previous");
    QTest::newRow("below the tabs") << -1;
    QTest::newRow("past the tabs") << 9;
  }
  void tabClickWithAPreviousTabWithoutAPanel() {
    QFETCH(int, previous);
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    s.setShowControlView(true);
    s.Controls().tabDataTabs->setCurrentIndex(1);
    s.tabData_Click(previous);
    QVERIFY(!s.Controls().picTab.at(1)->isHidden());
    QVERIFY(!s.Controls().picTab.at(4)->isHidden());
    QCOMPARE(int(!s.Controls().cmdHideControl->isHidden()) + int(!s.Controls().cmdShowControl->isHidden()), 1);
  }

  // Before any unit's rows (a port that failed to open), the read-back
  // page holds no empty box without a caption; the rows show once set.
  void noReadBackRowBeforeTheRows() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    QWidget* window = s.Controls().txtReadBack.at(0)->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(s.Controls().lblReadBack.at(0)->isHidden());
    QVERIFY(s.Controls().txtReadBack.at(0)->isHidden());
    s.EngineSite().SetReadBackRows({{qint16(3), 0, QStringLiteral("Forward Power")}});
    QVERIFY(!s.Controls().lblReadBack.at(0)->isHidden());
    QVERIFY(!s.Controls().txtReadBack.at(0)->isHidden());
  }

  // Rows made on the widgets scroll by the bar: the rows above its value
  // are hidden and the rest start at the page's top.
  void readBackRowsScroll() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    QVector<VexaReadBackRow> rows;
    for (int k = 0; k < 30; ++k) rows.append({qint16(k), 0, QStringLiteral("Row %1").arg(k)});
    s.EngineSite().SetReadBackRows(rows);
    QCOMPARE(s.Controls().txtReadBack.size(), 30);
    s.Controls().vsbScrollReadBacks->setMaximum(29);
    s.Controls().vsbScrollReadBacks->setValue(14);
    for (int k = 0; k < 14; ++k) QVERIFY(s.Controls().lblReadBack.at(k)->isHidden());
    QCOMPARE(s.Controls().lblReadBack.at(14)->y(), modNumeric::TwipsToPixels(150));
    QCOMPARE(s.Controls().txtReadBack.at(14)->y(), modNumeric::TwipsToPixels(120));
    QCOMPARE(s.Controls().txtReadBack.at(15)->y(), modNumeric::TwipsToPixels(540));
    s.Controls().vsbScrollReadBacks->setValue(0);
    QVERIFY(!s.Controls().lblReadBack.at(0)->isHidden());
    QCOMPARE(s.Controls().txtReadBack.at(29)->y(), modNumeric::TwipsToPixels(120 + 29 * 420.0));
  }
};

QTEST_MAIN(tst_VexaStationPanels)
#include "tst_VexaStationPanels.moc"
