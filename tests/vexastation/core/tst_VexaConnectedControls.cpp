// The connected-state controls and the collection-list filter of the
// connection engine: what EnableControls switches, the case-insensitive
// filter that always shows ticked entries, and what a tick does to get
// list 0 by its reference count.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/vexastation/core/StationRig.h"

namespace {
// Keeps the rows' order, so comparing the result checks the order of the entries as well as which
// ones are there.
QStringList Descriptions(const QList<VexaFilteredEntry>& l) {
  QStringList out;
  for (const VexaFilteredEntry& e : l) out << e.Description;
  return out;
}

// Gives the row in the filtered view, which is what lstCollectionListFiltered_ItemCheck takes, not
// the place in the full list. An entry the filter hides gives -1.
int FilteredIndexOf(const clsVexaConnection& engine, const QString& d) {
  const auto& l = engine.lstCollectionListFiltered();
  for (int i = 0; i < l.size(); ++i)
    if (l[i].Description == d) return i;
  return -1;
}

// Ticks entries through the filtered list as the user does (empty filter).
void Tick(StationRig& r, const QStringList& ds) {
  // An empty filter gives every entry a row. With an old filter still in force, a hidden entry
  // would be looked up as -1 and that would go on to the tick handler.
  r.site.filterText.clear();
  r.engine.txtFilterCollectionList_Change();
  // The row is looked up anew for each entry, so the loop holds even if a tick moves the rows.
  for (const QString& d : ds) r.engine.lstCollectionListFiltered_ItemCheck(FilteredIndexOf(r.engine, d), true);
}

// Controls that must equal the argument of EnableControls. cmdSend is left out because it also
// depends on the put list's selection.
const QList<VexaControl> kListControls{VexaControl::lstCollectionListFiltered, VexaControl::lstPutList,
                                       VexaControl::lblInstructions, VexaControl::lblReadBack,
                                       VexaControl::txtReadBack, VexaControl::lblFault, VexaControl::lblWarning};
// These are checked only across a whole connect and disconnect; cmdSendRule, which calls
// EnableControls alone, makes no demand on them.
const QList<VexaControl> kUnitButtons{
    VexaControl::cmdControlInterfaceEnable, VexaControl::cmdControlInterfaceDisable, VexaControl::cmdControlRfOn,
    VexaControl::cmdControlRfOff, VexaControl::chkAutoInterfaceEnable, VexaControl::fmeInterfaceEnable,
    VexaControl::fmeRfOnOff, VexaControl::mnuControlInterfaceEnable, VexaControl::mnuControlInterfaceDisable,
    VexaControl::mnuControlRfOn, VexaControl::mnuControlRfOff, VexaControl::mnuControlAutoInterfaceEnable};
}  // namespace

// Every test builds its own StationRig, so ticks, reference counts and recorded calls never carry
// over from one data row to the next.
class tst_VexaConnectedControls : public QObject {
  Q_OBJECT

 private slots:
  void filter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("empty filter shows all in order")
        << QString() << QStringList{}
        << QStringList{"Forward Power", "Reflected Power", "Software Checksum", "Software Compile Date",
                       "Software Compile Time", "Table Revision", "Unit Part Number", "Product Type", "Product ID",
                       "Software Version", "Pulsing Capable", "Arc Detection Capable", "Capable Match1",
                       "Unit Serial Number", "AFT Algorithm", "Vexa Max List Size", "Fault Vector",
                       "Warning Vector", "Temperature"};
    QTest::newRow("lower case matches any case")
        << "power" << QStringList{} << QStringList{"Forward Power", "Reflected Power"};
    // "ArE" is found inside "Software", which is why exactly the four Software entries are
    // expected.
    QTest::newRow("mixed case, anywhere in the text")
        << "ArE" << QStringList{}
        << QStringList{"Software Checksum", "Software Compile Date", "Software Compile Time", "Software Version"};
    // Temperature is ticked before Product ID but expected after it: the place in the full list
    // decides, not the order of the ticks.
    QTest::newRow("ticked entries always shown, in list order")
        << "power" << QStringList{"Temperature", "Product ID"}
        << QStringList{"Forward Power", "Reflected Power", "Product ID", "Temperature"};
    QTest::newRow("nothing matches") << "xyz" << QStringList{"Table Revision"} << QStringList{"Table Revision"};
  }
  void filter() {
    QFETCH(QString, filter);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, shown);
    StationRig r;
    QVERIFY(r.ConnectFully());
    // Must come before the filter is set, because Tick empties the filter text.
    Tick(r, ticked);
    r.site.filterText = filter;
    r.engine.txtFilterCollectionList_Change();
    QCOMPARE(Descriptions(r.engine.lstCollectionListFiltered()), shown);
    // The list last handed to the site must match the one the engine keeps, or the user would tick
    // rows other than those the engine means.
    QCOMPARE(Descriptions(r.site.filteredLists.last()), shown);
    for (const VexaFilteredEntry& e : r.engine.lstCollectionListFiltered()) {
      // ItemData is the entry's index in the full list. With "power" and the two ticks, row 3 is
      // Temperature and its ItemData is 18.
      const auto& full = r.engine.lstCollectionList().at(e.ItemData);
      QCOMPARE(full.Description, e.Description);
      QCOMPARE(e.Checked, full.Checked);
      QCOMPARE(e.Checked, ticked.contains(e.Description));
    }
    QVERIFY(!r.engine.FilterRebuilding());
  }

  // Entries a collection-list file ticks while the filter hides them show
  // in table order, as the next rebuild of the view shows them.
  void fileTicksHiddenEntriesInTableOrder_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");
    // The file names Temperature first, yet Software Checksum is expected ahead of it, as it
    // stands earlier in the full list.
    QTest::newRow("behind the shown ones") << "power" << QByteArray("Temperature\r\nSoftware Checksum\r\n")
                                           << QStringList{"Forward Power", "Reflected Power", "Software Checksum",
                                                          "Temperature"};
    // Forward Power has to go in above the Temperature row already shown, so adding newly ticked
    // entries at the end would fail here.
    QTest::newRow("ahead of the shown one") << "temp" << QByteArray("Forward Power\r\n")
                                            << QStringList{"Forward Power", "Temperature"};
  }
  void fileTicksHiddenEntriesInTableOrder() {
    QFETCH(QString, filter);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    StationRig r;
    QVERIFY(r.ConnectFully());
    r.site.filterText = filter;
    r.engine.txtFilterCollectionList_Change();
    QTemporaryDir dir;
    QFile f(dir.filePath("list.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    // Closing writes out the buffered bytes; the engine opens the file by name and might otherwise
    // read it empty.
    f.close();
    QVERIFY(r.engine.OpenCollectionList(f.fileName()));
    QCOMPARE(Descriptions(r.engine.lstCollectionListFiltered()), shown);
    for (const VexaFilteredEntry& e : r.engine.lstCollectionListFiltered())
      QCOMPARE(r.engine.lstCollectionList().at(e.ItemData).Description, e.Description);
    // A full rebuild with the same filter must give the same rows, so loading a file and typing a
    // filter agree.
    r.engine.txtFilterCollectionList_Change();
    QCOMPARE(Descriptions(r.engine.lstCollectionListFiltered()), shown);
  }

  // The list box raises its own tick events while the filter refills it.
  void rebuildChangesNoGetList() {
    StationRig r;
    QVERIFY(r.ConnectFully());
    // Two references from elsewhere make the item shared, so the tick below only adds a third and
    // needs no restart of the read-backs.
    r.engine.VexaParser().AddItemToGetList(0, QStringLiteral("Temperature"));
    r.engine.VexaParser().AddItemToGetList(0, QStringLiteral("Temperature"));
    Tick(r, {"Temperature"});
    const QStringList items = r.engine.VexaParser().GetListItems(0);
    const int rebuilds = r.site.calls.value("RebuildStatusTab");
    // A restart switches this timer on and sets the state to 0. Starting from off and 2 makes an
    // unwanted restart show up.
    r.engine.tmrReadBacks().setEnabled(false);
    r.engine.setReadBackState(2);
    int echoed = 0;
    // Runs while the engine hands over the refilled list. Each row is sent back once with its own
    // state and once with the opposite, so a real change arriving then must be ignored too. It is
    // set after Tick, whose own rebuild is not echoed.
    r.site.onFilteredList = [&](const QList<VexaFilteredEntry>& l) {
      for (int i = 0; i < l.size(); ++i) {
        r.engine.lstCollectionListFiltered_ItemCheck(i, l[i].Checked);
        r.engine.lstCollectionListFiltered_ItemCheck(i, !l[i].Checked);
        ++echoed;
      }
    };
    // Temperature is ticked and so stays in the view under each filter; even "zzz" leaves a row to
    // echo.
    for (const char* f : {"temp", "", "power", "zzz"}) {
      r.site.filterText = QString::fromLatin1(f);
      r.engine.txtFilterCollectionList_Change();
    }
    // Without this the test would pass if the callback had never run.
    QVERIFY(echoed > 0);
    QCOMPARE(r.engine.VexaParser().GetListItems(0), items);
    QCOMPARE(r.engine.VexaParser().GetListItemReferences(0, QStringLiteral("Temperature")), qint16(3));
    QCOMPARE(r.site.calls.value("RebuildStatusTab"), rebuilds);
    QVERIFY(!r.engine.tmrReadBacks().Enabled());
    QCOMPARE(r.engine.ReadBackState(), 2);
    QVERIFY(r.engine.lstCollectionList().at(18).Checked);
  }

  // refs is the item's count in get list 0 before the tick. While connected, a tick that would
  // bring in a new item or drop the last reference restarts the read-backs and leaves the count
  // alone. A shared item just has its count moved by one and the status tab rebuilt. Disconnected,
  // the first kind does neither.
  void itemCheck_data() {
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("refs");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("refsAfter");
    QTest::addColumn<bool>("rebuild");
    QTest::newRow("tick an item new to the list") << true << 0 << true << true << 0 << false;
    QTest::newRow("tick an item another user holds") << true << 1 << true << false << 2 << true;
    QTest::newRow("untick the only reference") << false << 1 << true << true << 1 << false;
    // The count goes from 2 to 1, so the item stays on the list and no restart is needed.
    QTest::newRow("untick a shared item") << false << 2 << true << false << 1 << true;
    QTest::newRow("untick the only reference, disconnected") << false << 1 << false << false << 1 << false;
    QTest::newRow("tick a new item, disconnected") << true << 0 << false << false << 0 << false;
  }
  void itemCheck() {
    QFETCH(bool, tick);
    QFETCH(int, refs);
    QFETCH(bool, connected);
    QFETCH(bool, restart);
    QFETCH(int, refsAfter);
    QFETCH(bool, rebuild);
    StationRig r;
    QVERIFY(r.ConnectFully());
    // The disconnect follows a full connect so that the collection list is filled; the row looked
    // up below must still be there.
    if (!connected) QVERIFY(r.DisconnectFully());
    const QString item = QStringLiteral("Temperature");
    r.site.filterText = QStringLiteral("temp");
    r.engine.txtFilterCollectionList_Change();
    QCOMPARE(FilteredIndexOf(r.engine, item), 0);
    // Sets the starting count directly, without ticking. In the untick rows the entry is therefore
    // already clear, and the outcome rests on the count.
    for (int i = 0; i < refs; ++i) QVERIFY(r.engine.VexaParser().AddItemToGetList(0, item));
    // Connecting may have rebuilt the tab already, so only the difference from here on is
    // compared.
    const int rebuilds = r.site.calls.value("RebuildStatusTab");
    r.engine.tmrReadBacks().setEnabled(false);
    r.engine.setReadBackState(2);
    // A get-list request waiting in the queue shows whether the restart
    // dropped it; the get under way before it stays (a reprogramming keeps
    // every other command).
    QCOMPARE(r.engine.VexaHost().GetSingle(0, 4), qint16(clsVexaHost::Queued));
    QCOMPARE(r.engine.VexaHost().GetList(0, 4), qint16(clsVexaHost::Queued));
    r.engine.lstCollectionListFiltered_ItemCheck(0, tick);
    // The tick must reach both the full list, found through ItemData, and the row in the view,
    // whether or not a restart follows.
    QCOMPARE(r.engine.lstCollectionList().at(r.engine.lstCollectionListFiltered().at(0).ItemData).Checked, tick);
    QCOMPARE(r.engine.lstCollectionListFiltered().at(0).Checked, tick);
    QCOMPARE(r.engine.tmrReadBacks().Enabled() && r.engine.ReadBackState() == 0, restart);
    // Two requests were queued. A restart drops the list request and leaves the single get, so a
    // size of 1 stands for a restart.
    QCOMPARE(r.engine.VexaHost().CommandQueueSize() == 1, restart);
    QCOMPARE(int(r.engine.VexaParser().GetListItemReferences(0, item)), refsAfter);
    QCOMPARE(r.site.calls.value("RebuildStatusTab") - rebuilds, rebuild ? 1 : 0);
  }

  // cmdSend needs both the enable and a selected put; an index of -1 means that nothing is
  // selected.
  void cmdSendRule_data() {
    QTest::addColumn<bool>("enable");
    QTest::addColumn<int>("putListIndex");
    QTest::addColumn<bool>("sendEnabled");
    QTest::newRow("enabling with a selection") << true << 0 << true;
    QTest::newRow("enabling without a selection") << true << -1 << false;
    QTest::newRow("disabling with a selection") << false << 3 << false;
    QTest::newRow("disabling without a selection") << false << -1 << false;
  }
  void cmdSendRule() {
    QFETCH(bool, enable);
    QFETCH(int, putListIndex);
    QFETCH(bool, sendEnabled);
    StationRig r;
    r.site.putListIndex = putListIndex;
    // Starts from the opposite of the expected state, so the check fails if EnableControls leaves
    // the button untouched.
    r.site.enabled[VexaControl::cmdSend] = !sendEnabled;
    r.engine.EnableControls(enable);
    QCOMPARE(r.site.enabled.value(VexaControl::cmdSend), sendEnabled);
    for (VexaControl c : kListControls) QCOMPARE(r.site.enabled.value(c), enable);
  }

  void everyDisconnectClearsTheLastUnitsState_data() {
    QTest::addColumn<bool>("portClosed");
    QTest::newRow("disconnect") << false;
    QTest::newRow("the port closed under the station") << true;
  }
  // The last unit's warning and fault lamps and panels are gone once the
  // station is disconnected, however it got there.
  void everyDisconnectClearsTheLastUnitsState() {
    QFETCH(bool, portClosed);
    StationRig r;
    QVERIFY(r.ConnectFully());
    // Lamps and panels are filled by hand, so the checks below see them being cleared and not
    // merely never set.
    r.site.lamps[VexaLamp::shpStatusWarning] = quint32(0x0000FFFF);
    r.site.lamps[VexaLamp::shpStatusFault] = quint32(0x0000FFFF);
    r.site.warnings = {{QStringLiteral("Over Temperature")}};
    r.site.faults = {{QStringLiteral("Interlock Open")}};
    // With the port closed first, the station must reach the same cleared state although the unit
    // can no longer be reached.
    if (portClosed) r.ch.setPortOpen(false);
    QVERIFY(r.DisconnectFully());
    for (VexaLamp l : {VexaLamp::shpStatusRfOn, VexaLamp::shpStatusFault, VexaLamp::shpStatusWarning,
                       VexaLamp::shpStatusInterfaceHasControl})
      QCOMPARE(r.site.lamps.value(l), clsVexaConnection::LampOffColor);
    // The default of true makes a control that was never written count as enabled, and so fail.
    QVERIFY(!r.site.enabled.value(VexaControl::lblStatusWarning, true));
    QCOMPARE(r.site.warnings.last(), QStringList());
    QCOMPARE(r.site.faults.last(), QStringList());
  }

  void disabledWhileNotConnected() {
    StationRig r;
    // With a put selected, cmdSend can only be off because the station is not connected.
    r.site.putListIndex = 0;
    for (VexaControl c : kListControls + kUnitButtons) QVERIFY(!r.site.enabled.value(c, true));
    QVERIFY(!r.site.enabled.value(VexaControl::cmdSend, true));
    // The rig has not connected yet, so this one call belongs to its start-up; after the real
    // disconnect at least two are expected.
    QCOMPARE(r.site.calls.value("PyranceDisconnect"), 1);
    QCOMPARE(r.site.calls.value("ScopeDisconnect"), 1);
    QVERIFY(r.ConnectFully());
    for (VexaControl c : kListControls + kUnitButtons) QVERIFY(r.site.enabled.value(c));
    QVERIFY(r.site.enabled.value(VexaControl::cmdSend));
    r.site.lamps[VexaLamp::shpStatusFault] = 0x000000FF;
    QVERIFY(r.DisconnectFully());
    for (VexaControl c : kListControls + kUnitButtons) QVERIFY(!r.site.enabled.value(c, true));
    QVERIFY(!r.site.enabled.value(VexaControl::cmdSend, true));
    QCOMPARE(r.site.lamps.value(VexaLamp::shpStatusFault), clsVexaConnection::LampOffColor);
    QVERIFY(!r.site.enabled.value(VexaControl::lblStatusFault, true));
    QCOMPARE(r.engine.StatusLampItemIndex(clsVexaConnection::LampFault), qint16(-1));
    QVERIFY(r.site.calls.value("PyranceDisconnect") >= 2);
    QVERIFY(r.site.calls.value("StopDataLogging") >= 1);
    QCOMPARE(r.site.calls.value("ScopeStop"), 1);
  }

  // Success needs both the interface lamp in green and the unit's acknowledgement; the middle row
  // is acknowledged and still shows the failure colour.
  void controlPutColours_data() {
    QTest::addColumn<quint32>("lamp");
    QTest::addColumn<bool>("unitAcks");
    QTest::addColumn<quint32>("color");
    QTest::newRow("in control, acknowledged") << clsVexaConnection::LampGreen << true << clsVexaConnection::PutSuccessColor;
    QTest::newRow("not in control") << quint32(0x000000FF) << true << clsVexaConnection::PutFailureColor;
    QTest::newRow("in control, refused") << clsVexaConnection::LampGreen << false << clsVexaConnection::PutFailureColor;
  }
  void controlPutColours() {
    QFETCH(quint32, lamp);
    QFETCH(bool, unitAcks);
    QFETCH(quint32, color);
    StationRig r;
    QVERIFY(r.ConnectFully());
    // Set after connecting, so that it replaces whatever lamp colour the connect left.
    r.site.lamps[VexaLamp::shpStatusInterfaceHasControl] = lamp;
    const qint16 put = r.engine.CommandTable()->SearchPutTableForIndex(QStringLiteral("Setpoint"));
    if (!unitAcks) r.unit.refusedPuts.insert("Setpoint");
    QCOMPARE(r.engine.VexaParser().PutSingleByIndex(r.engine.VexaHost(), put, Variant(1.5f)),
             qint16(clsVexaHost::Queued));
    // Marks this put as the panel's, so its answer colours the boxes. The answer sets the index
    // back to -1.
    r.engine.setLastControlPutIndex(put);
    QVERIFY(r.RunUntil([&] { return !r.site.panelColors.isEmpty(); }, 20000));
    // Takes the first colour because the later return to the window colour is recorded in the same
    // list.
    QCOMPARE(r.site.panelColors.first(), color);
    QCOMPARE(r.engine.LastControlPutIndex(), qint16(-1));
    QCOMPARE(r.site.calls.value("PyrancePutSingleFinished"), 1);
    QCOMPARE(r.site.calls.value("ScopePutSingleFinished"), 1);
    // Runs long enough for the result colour to be taken back.
    r.RunFor(3001);
    QCOMPARE(r.site.panelColors.last(), clsVexaConnection::WindowBackColor);
  }

  // Two puts of one command queued from the panel: the first one's answer
  // colours nothing, the second one's colours the boxes.
  void onlyTheLastPutsAnswerColours() {
    StationRig r;
    QVERIFY(r.ConnectFully());
    r.site.lamps[VexaLamp::shpStatusInterfaceHasControl] = clsVexaConnection::LampGreen;
    const qint16 put = r.engine.CommandTable()->SearchPutTableForIndex(QStringLiteral("Setpoint"));
    // Both puts carry the same index, so the index alone cannot tell their answers apart.
    for (float v : {404.0f, 505.0f}) {
      QCOMPARE(r.engine.VexaParser().PutSingleByIndex(r.engine.VexaHost(), put, Variant(v)),
               qint16(clsVexaHost::Queued));
      r.engine.setLastControlPutIndex(put);
    }
    // Stops after the first answer: it is reported to the panel, but the index must stay set for
    // the second.
    QVERIFY(r.RunUntil([&] { return r.site.calls.value("PyrancePutSingleFinished") == 1; }, 20000));
    QVERIFY(r.site.panelColors.isEmpty());
    QCOMPARE(r.engine.LastControlPutIndex(), put);
    QVERIFY(r.RunUntil([&] { return !r.site.panelColors.isEmpty(); }, 20000));
    QCOMPARE(r.site.panelColors, QList<quint32>{clsVexaConnection::PutSuccessColor});
    // Both answers were reported, though only one of them coloured the boxes.
    QCOMPARE(r.site.calls.value("PyrancePutSingleFinished"), 2);
    QCOMPARE(r.engine.LastControlPutIndex(), qint16(-1));
  }
};

// Runs on a QCoreApplication without a display, as the rig stands in for the windows.
QTEST_GUILESS_MAIN(tst_VexaConnectedControls)
#include "tst_VexaConnectedControls.moc"
