// The connection state machine on a fake channel with the test clock and
// the real command host, block loader, tables and parser: uploads and the
// identity check, product information, disconnects under the modal wait,
// the closed port, Cancel, reconnects and the unit's announced byte counts.
#include <QRegularExpression>
#include <QtTest>

#include "tests/vexastation/core/StationRig.h"

namespace {
// The engine ends the lines of its product information with this pair, the last line included, and
// the tests compare the whole text, so a missing or extra line end fails them.
const QString CrLf = QStringLiteral("\r\n");

// The exact text ProductInfo() must give for the rig's default unit, line order included. Pulsing,
// AFT and list size are absent on purpose: they get a line, with a question mark, when the unit's
// table lacks them, as productInformation checks.
QString FullProductInfo(const QString& serial = QStringLiteral("SN-0001")) {
  return QStringLiteral("Software Version: V01.02.03") + CrLf + QStringLiteral("Software Checksum: 0xBEF") + CrLf +
         QStringLiteral("Software Compile Date: Dec 17 2026") + CrLf +
         QStringLiteral("Software Compile Time: 06:30:00") + CrLf + QStringLiteral("Unit Part Number: PN-4711") +
         CrLf + QStringLiteral("Unit Serial Number: ") + serial + CrLf +
         QStringLiteral("Product Type: Pyrance 3000") + CrLf + QStringLiteral("Product ID: ID-0042") + CrLf;
}

// Index of the first transcript line starting with prefix at or after from.
int Find(const QStringList& t, const QString& prefix, int from = 0) {
  // Compares the start of a line, so a caller can name a command by its index and description and
  // leave out whatever follows.
  for (int i = from; i < t.size(); ++i)
    if (t[i].startsWith(prefix)) return i;
  // -1 lets callers chain order checks: in "get >= 0 && put > get && esc > put" a line that was
  // not found fails the chain by itself.
  return -1;
}
}  // namespace

// Each test drives a StationRig of its own on the test clock, then reads what the unit received
// (transcript), what the station was told (site) and which states were passed (states, with their
// times). The bare state numbers follow the sequence: 0 and 1 precede VEXA mode, 2 to 4 read
// revision, serial and version, 5 to 8 upload the two tables, 9 reads the checksum and product
// information follows. A disconnect runs from 22 to 26, and 26 is csDisconnected.
class tst_clsVexaConnection : public QObject {
  Q_OBJECT

 private slots:
  // The reference run with a unit that has everything. The other tests take one thing away or
  // break it, so a change in the default unit shows up here first.
  void firstConnectionUploadsBothTables() {
    StationRig r;
    QVERIFY2(r.ConnectFully(), qPrintable(r.Log()));
    QCOMPARE(r.unit.Count("UPLOAD getput"), 1);
    QCOMPARE(r.unit.Count("UPLOAD faultwarn"), 1);
    // The unit notes one DONE for each table whose upload was completed, hence two here and none
    // in uploadThatNeverGetsABlockRightEnds.
    QCOMPARE(r.unit.Count("UPLOAD DONE"), 2);
    // ESC, 0x9F, then the fixed gets in order.
    const QStringList& t = r.unit.transcript;
    // No table is loaded yet, so these four indexes cannot be looked up by description and have to
    // be fixed. Revision, serial and version come before the upload request because they decide
    // whether an upload is needed at all.
    QCOMPARE(t.mid(0, 6), QStringList({"ESC", "VEXA", "GET 5 Table Revision", "GET 13 Unit Serial Number",
                                       "GET 9 Software Version", "GET 15 Upload Get/Put Table"}));
    QCOMPARE(r.engine.CommandTable()->GetTableSize(), qint16(r.unit.gets.size()));
    QCOMPARE(r.engine.CommandTable()->PutTableSize(), qint16(r.unit.puts.size()));
    QCOMPARE(r.engine.FaultWarningTable()->FaultTableSize(), qint16(2));
    // A position in the uploaded get table. It stays -1 when the fault/warning upload is skipped,
    // see noFaultWarningTable.
    QCOMPARE(r.engine.FaultVectorIndex(), qint16(18));
    QCOMPARE(r.engine.WarningVectorIndex(), qint16(19));
    QCOMPARE(r.engine.ProductInfo(), FullProductInfo());
    QCOMPARE(r.engine.LastUnitSerialNumber(), QStringLiteral("SN-0001"));
    QCOMPARE(r.engine.LastTableRevision(), 7);
    // The version number packs its three parts as two decimal digits each: 1 * 10000 + 2 * 100 + 3
    // = 10203, shown to the user as V01.02.03.
    QCOMPARE(r.engine.LastSoftwareVersion(), 10203);
    QVERIFY(r.engine.PulsingCapable());
    QVERIFY(!r.engine.ArcDetectionCapable());
    QVERIFY(r.engine.MatchCapable());
    QCOMPARE(r.engine.FrequencyTuningAlgorithm(), qint16(3));
    QCOMPARE(r.engine.VexaParser().MaxGetListSize(), 40);
    QCOMPARE(r.site.unitStatus.value(1), QStringLiteral("Unit Serial Number: SN-0001"));
    QCOMPARE(r.site.unitStatus.value(2), QStringLiteral("Unit Software: V01.02.03"));
    // Both export commands, the bound buttons and the read-back loop.
    QVERIFY(r.site.enabled.value(VexaControl::mnuFileSaveVexaGetPutTable));
    QVERIFY(r.site.enabled.value(VexaControl::mnuFileSaveVexaFaultWarningTable));
    // A button's tag holds the put table index it sends to, as text: 1 is the "Ifc Enable" entry
    // seen in the transcript as "PUT 1 Ifc Enable". A unit without the entry leaves "-1" here.
    QCOMPARE(r.site.tags.value(VexaControl::cmdControlInterfaceEnable), QStringLiteral("1"));
    QCOMPARE(r.site.tags.value(VexaControl::cmdControlRfOff), QStringLiteral("2"));
    for (VexaControl c : {VexaControl::cmdControlInterfaceEnable, VexaControl::cmdControlInterfaceDisable,
                          VexaControl::fmeInterfaceEnable, VexaControl::cmdControlRfOn, VexaControl::cmdControlRfOff,
                          VexaControl::fmeRfOnOff, VexaControl::chkAutoInterfaceEnable,
                          VexaControl::mnuControlInterfaceEnable, VexaControl::mnuControlInterfaceDisable,
                          VexaControl::mnuControlRfOn, VexaControl::mnuControlRfOff,
                          VexaControl::mnuControlAutoInterfaceEnable, VexaControl::lstCollectionListFiltered})
      QVERIFY(r.site.enabled.value(c));
    // The two timers change over at this point: the sequence's own timer stops and the read-back
    // loop starts from its first state.
    QVERIFY(r.engine.tmrReadBacks().Enabled());
    QCOMPARE(r.engine.ReadBackState(), 0);
    QVERIFY(!r.engine.tmrConnect().Enabled());
    QCOMPARE(r.site.calls.value("LoadPutCommandInfo"), 1);
    QCOMPARE(r.site.calls.value("txtFilter_Change"), 1);
    // The engine asks once, by signal, for the working timeout and does not set it itself. Nothing
    // in the rig answers, so the host still shows the long value on the next line.
    QCOMPARE(r.retryTimeoutSignals, 1);
    QCOMPARE(r.engine.VexaHost().RetryTimeout(), 10.0f);  // until the terminal answers SetRetryTimeout
    // The collection list leaves out the upload entries and "End of List".
    QCOMPARE(r.engine.lstCollectionList().size(), r.unit.gets.size() - 3);
    // Get table index 18 becomes list position 16 because the two upload entries ahead of it are
    // left out of the list.
    QCOMPARE(r.engine.FaultVectorListIndex(), 16);
    // Connecting runs without the modal wait; that window belongs to disconnecting.
    QCOMPARE(r.site.waitsShown, 0);
  }

  // One full cycle of connecting and disconnecting. The two status lines of the station and the
  // signal must carry the same texts in the same order, so one of them is enough for the order
  // check.
  void statusTextsReachAllSinks() {
    StationRig r;
    QVERIFY(r.ConnectFully());
    QVERIFY(r.DisconnectFully());
    QCOMPARE(r.site.vexaStatus, r.signalStatus);
    QCOMPARE(r.site.pyranceStatus, r.signalStatus);
    // These texts must appear in this order, but others may lie between them, such as the
    // percentages between 0% and 100%, whose number depends on the table size.
    const QStringList want{"VEXA: Disconnected",
                           "VEXA: Connecting - Exiting QCL Mode",
                           "VEXA: Connecting - Entering VEXA Mode",
                           "VEXA: Connecting - Getting the Table Revision",
                           "VEXA: Connecting - Getting the Unit Serial Number",
                           "VEXA: Connecting - Getting the Unit Software Version",
                           "VEXA: Connecting - Starting the Get/Put Table Upload",
                           "VEXA: Connecting - Uploading the Get/Put Table: 0%",
                           "VEXA: Connecting - Uploading the Get/Put Table: 100%",
                           "VEXA: Connecting - Starting the Fault/Warning Table Upload",
                           "VEXA: Connecting - Uploading the Fault/Warning Table: 0%",
                           "VEXA: Connecting - Uploading the Fault/Warning Table: 100%",
                           "VEXA: Connecting - Getting the Software Checksum",
                           "VEXA: Connecting - Getting the Vexa Max List Size",
                           "VEXA: Connected",
                           "VEXA: Disconnecting - Stopping VEXA",
                           "VEXA: Disconnecting - Sending Interface Disable",
                           "VEXA: Disconnecting - Exiting VEXA Mode",
                           "VEXA: Disconnected"};
    // Each search starts at the previous hit, not after it. That is enough because neighbouring
    // texts in the list differ, so one entry cannot serve for two of them.
    int at = 0;
    for (const QString& s : want) {
      at = r.signalStatus.indexOf(s, at);
      QVERIFY2(at >= 0, qPrintable("missing or out of order: " + s + "\n" + r.signalStatus.join('\n')));
    }
    QCOMPARE(r.site.waitsShown, 1);
    QCOMPARE(r.site.waitsClosed, 1);
    QCOMPARE(r.site.waitStatus, QStringLiteral("Disconnecting From VEXA"));
    QCOMPARE(r.site.waitCaption, QStringLiteral("Disconnecting From VEXA - Tessaline - Norvane Devices, Inc."));
    // A disconnect blanks what is shown of the unit and empties the product information. The
    // serial kept for the next identity check is separate and survives, see
    // partialLoadKeepsEarlierIdentity.
    QCOMPARE(r.site.unitStatus.value(1), QStringLiteral("Unit Serial Number: ?"));
    QCOMPARE(r.site.unitStatus.value(2), QStringLiteral("Unit Software: ?"));
    QVERIFY(r.engine.ProductInfo().isEmpty());
  }

  // The uploads are skipped when serial, revision and version all equal those of the last loaded
  // unit. The serial is compared exactly: case and blanks at either end count as a difference.
  void reconnectIdentity_data() {
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<qint32>("revision");
    QTest::addColumn<qint32>("version");
    QTest::addColumn<bool>("uploads");
    QTest::newRow("same unit") << QByteArray("SN-0001") << 7 << 10203 << false;
    QTest::newRow("serial differs in case") << QByteArray("sn-0001") << 7 << 10203 << true;
    QTest::newRow("serial with a trailing blank") << QByteArray("SN-0001 ") << 7 << 10203 << true;
    QTest::newRow("serial with a leading blank") << QByteArray(" SN-0001") << 7 << 10203 << true;
    QTest::newRow("other table revision") << QByteArray("SN-0001") << 8 << 10203 << true;
    QTest::newRow("other software version") << QByteArray("SN-0001") << 7 << 10204 << true;
  }
  // Connects once to set the stored identity, changes the unit while it is disconnected, then
  // connects again and looks at whether the tables were uploaded.
  void reconnectIdentity() {
    QFETCH(QByteArray, serial);
    QFETCH(qint32, revision);
    QFETCH(qint32, version);
    QFETCH(bool, uploads);
    StationRig r;
    QVERIFY(r.ConnectFully());
    // A tick on the list the user made survives a reconnect to the same unit.
    r.engine.lstCollectionListFiltered_ItemCheck(0, true);
    QVERIFY(r.DisconnectFully());
    r.unit.SetSerial(serial);
    r.unit.SetValue("Table Revision", FakeVexaUnit::Long(revision));
    r.unit.SetValue("Software Version", FakeVexaUnit::Long(version));
    r.unit.transcript.clear();
    // Marks where the second connection begins, since the first one has passed through state 5 in
    // every row.
    const int from = int(r.states.size());
    QVERIFY2(r.ConnectFully(), qPrintable(r.Log()));
    QCOMPARE(r.unit.Count("UPLOAD"), uploads ? 4 : 0);  // two starts, two ends
    const QList<int> seen = r.StatesSince(from);
    // State 5 asks for the get/put upload. A matching identity goes from 4 straight to 9, where
    // both paths meet again, so 9 has to be seen in every row.
    QCOMPARE(seen.contains(5), uploads);
    QVERIFY(seen.contains(9));
    // An upload rebuilds the collection list and the tick is lost; without one the list, and the
    // user's choice in it, stays.
    QCOMPARE(r.engine.lstCollectionList().value(0).Checked, !uploads);
    // Blanks are trimmed for the status line alone. "SN-0001 " is shown as "SN-0001", while the
    // stored serial and the product information keep the blank, or the next comparison would take
    // the two units for one.
    QCOMPARE(r.site.unitStatus.value(1), "Unit Serial Number: " + QString::fromLatin1(serial).trimmed());
    QCOMPARE(r.engine.LastUnitSerialNumber(), QString::fromLatin1(serial));
    QVERIFY(r.engine.ProductInfo().contains("Unit Serial Number: " + QString::fromLatin1(serial) + CrLf));
  }

  // The identity may be taken over only once the load is through. If it were stored after the
  // first table, a unit that broke off there would match on its return, skip the uploads and be
  // left without its fault/warning table.
  void partialLoadKeepsEarlierIdentity() {
    StationRig r;
    QVERIFY(r.ConnectFully());
    QVERIFY(r.DisconnectFully());
    // A new unit whose fault/warning upload never starts.
    r.unit.SetSerial("SN-0002");
    // Makes the unit answer the upload request with this byte count in place of the real one. Zero
    // is out of range, so the sequence breaks off after the get/put table has been loaded.
    r.unit.announce["faultwarn"] = 0;
    r.engine.Connect();
    QVERIFY(r.RunUntil([&] { return r.Logged("Fault/Warning Table Byte Count Out Of Range: 0"); }));
    // After an error the engine reconnects by itself. Blocking connects makes the disconnect
    // final, so that the wait below can end in csDisconnected.
    r.engine.setConnectEnabled(false);
    QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csDisconnected; }));
    // One upload from the first unit and at least one from the second: its get/put table did
    // arrive before the sequence broke off.
    QVERIFY(r.unit.Count("UPLOAD getput") >= 2);
    QCOMPARE(r.engine.LastUnitSerialNumber(), QStringLiteral("SN-0001"));
    // Its get/put table is in, yet it uploads again when it comes back.
    r.engine.setConnectEnabled(true);
    r.unit.announce.clear();
    r.unit.transcript.clear();
    QVERIFY(r.ConnectFully());
    // The transcript was cleared, so this upload belongs to the third connection: the unit was not
    // recognised although its get/put table had been loaded before.
    QCOMPARE(r.unit.Count("UPLOAD getput"), 1);
    QCOMPARE(r.engine.LastUnitSerialNumber(), QStringLiteral("SN-0002"));
  }

  // The table is optional: either the upload entry or both vectors may be missing. The unit then
  // connects as usual, with the faults and warnings parts switched off.
  void noFaultWarningTable_data() {
    QTest::addColumn<QByteArrayList>("without");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("no fault/warning upload") << QByteArrayList{"Upload Fault|Warn Table"}
                                             << "frmVexaWorkStation: Fault/Warning Table Upload Does Not Exist";
    QTest::newRow("neither vector") << QByteArrayList{"Fault Vector", "Warning Vector"}
                                    << "frmVexaWorkStation: Fault/Warning Vectors Do Not Exist";
  }
  void noFaultWarningTable() {
    QFETCH(QByteArrayList, without);
    QFETCH(QString, logLine);
    StationRig r;
    for (const QByteArray& d : without) r.unit.Without(d);
    QVERIFY2(r.ConnectFully(), qPrintable(r.Log()));
    QVERIFY(r.Logged(logLine));
    QCOMPARE(r.unit.Count("UPLOAD faultwarn"), 0);
    QCOMPARE(r.engine.FaultWarningTable()->FaultTableSize(), qint16(0));
    // In the first row the unit does have both vectors. The indexes still stay at -1, because they
    // are of no use without the table that names their bits.
    QCOMPARE(r.engine.FaultVectorIndex(), qint16(-1));
    QCOMPARE(r.engine.WarningVectorIndex(), qint16(-1));
    // The default of true matters: a control the engine did not touch would read as enabled and
    // fail. The engine has to disable these three explicitly.
    QVERIFY(!r.site.enabled.value(VexaControl::mnuFileSaveVexaFaultWarningTable, true));
    QVERIFY(!r.site.enabled.value(VexaControl::tabFaults, true));
    QVERIFY(!r.site.enabled.value(VexaControl::tabWarnings, true));
    QCOMPARE(r.engine.ProductInfo(), FullProductInfo());
  }

  // Without the "Ifc Enable" entry there is nothing to enable or disable. Its controls go dark,
  // the RF controls stay, and a disconnect leaves VEXA mode without sending a put first.
  void noInterfaceEnable() {
    StationRig r;
    r.unit.Without("Ifc Enable");
    QVERIFY(r.ConnectFully());
    QCOMPARE(r.site.tags.value(VexaControl::cmdControlInterfaceEnable), QStringLiteral("-1"));
    for (VexaControl c : {VexaControl::cmdControlInterfaceEnable, VexaControl::cmdControlInterfaceDisable,
                          VexaControl::fmeInterfaceEnable, VexaControl::chkAutoInterfaceEnable,
                          VexaControl::mnuControlInterfaceEnable, VexaControl::mnuControlInterfaceDisable,
                          VexaControl::mnuControlAutoInterfaceEnable})
      QVERIFY(!r.site.enabled.value(c, true));
    QVERIFY(r.site.enabled.value(VexaControl::cmdControlRfOn));
    QVERIFY(r.site.enabled.value(VexaControl::mnuControlRfOff));
    r.unit.transcript.clear();
    const int from = int(r.states.size());
    QVERIFY(r.DisconnectFully());
    QCOMPARE(r.unit.Count("PUT"), 0);
    QVERIFY2(r.unit.transcript == QStringList{"ESC"}, qPrintable(r.unit.transcript.join('|')));
    // The full chain of states is still passed; the missing entry changes what is sent on the way,
    // not the path.
    QCOMPARE(r.StatesSince(from), QList<int>({22, 23, 24, 25, 26}));
    // 23 sends nothing and hands over to 24 at once.
    QCOMPARE(r.states[from + 3].first - r.states[from + 2].first, 1);
  }

  // A failed "Capable Match1" read does not end the connection, unlike the failed part number read
  // in disconnectInsideHostEvent. The reads that depend on it, AFT algorithm (16) and list size
  // (17), are skipped.
  void failedCapableMatchStillConnects() {
    StationRig r;
    QVERIFY(r.ConnectFully());
    QCOMPARE(r.engine.VexaParser().MaxGetListSize(), 40);
    QVERIFY(r.DisconnectFully());
    // Another unit whose "Capable Match1" read fails: no AFT, no list size.
    r.unit.SetSerial("SN-0002");
    r.unit.failGets["Capable Match1"] = -1;
    QVERIFY2(r.ConnectFully(), qPrintable(r.Log()));
    QVERIFY(r.Logged("objVexaHost_GetSingleFinished - VEXA Command Error - Index: 12, Connect State: 17"));
    QCOMPARE(r.unit.Count("GET 16"), 1);  // the first connection's only
    QCOMPARE(r.unit.Count("GET 17"), 1);
    // The first unit had set this to true and the algorithm to 3. Both must be reset for the
    // second unit, or it would be run with the capabilities of the unit before it.
    QVERIFY(!r.engine.MatchCapable());
    QCOMPARE(r.engine.FrequencyTuningAlgorithm(), qint16(0));
    // The list limit read from the previous unit stays when this unit's
    // read is skipped; a reset would be a silent change of that limit.
    QCOMPARE(r.engine.VexaParser().MaxGetListSize(), 40);
    // Skipped reads leave no line behind. A question mark stands for an entry the table lacks, and
    // this unit's table has them.
    QCOMPARE(r.engine.ProductInfo(), FullProductInfo("SN-0002"));
  }

  // Host and loader have separate retry timeouts. The value set here reaches the loader at once,
  // while the host keeps its long one until the sequence is through; an error at the checksum
  // comes too early for the signal that asks for the change.
  void checksumFailureLeavesLongTimeout() {
    StationRig r;
    r.engine.setVexaProtocolTimeout(5.0f);
    r.unit.failGets["Software Checksum"] = -1;
    r.engine.Connect();
    QVERIFY(r.RunUntil([&] { return r.Logged("VEXA Command Error - Index: 2, Connect State: 9"); }));
    r.engine.setConnectEnabled(false);
    QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csDisconnected; }));
    QCOMPARE(r.retryTimeoutSignals, 0);
    QCOMPARE(r.engine.VexaHost().RetryTimeout(), 10.0f);
    QCOMPARE(r.engine.VexaHostLoader().RetryTimeout(), 5.0f);
  }

  // A disconnect with nothing to disconnect must have no effect at all, not even later: the time
  // run afterwards would show a byte sent or a reconnect set off by a flag left behind.
  void disconnectWhileDisconnected() {
    StationRig r;
    r.engine.Disconnect();
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csDisconnected);
    r.RunFor(2000);
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csDisconnected);
    QCOMPARE(r.site.waitsShown, 0);
    QVERIFY(r.ch.sent.isEmpty());
    QCOMPARE(r.site.calls.value("ScopeStop"), 0);
    QVERIFY(!r.engine.ReconnectFlag());
  }

  // With the port closed no disable and no ESC can go out, so the engine skips 22 to 24, enters 25
  // directly and needs no modal wait.
  void portClosedWhileConnected() {
    StationRig r;
    QVERIFY(r.ConnectFully());
    r.ch.setPortOpen(false);
    r.ch.ClearSent();
    r.unit.transcript.clear();
    const int from = int(r.states.size());
    r.engine.Disconnect();  // no window: returns at once
    QCOMPARE(r.site.waitsShown, 0);
    QCOMPARE(r.engine.ConnectState(), 25);
    QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csDisconnected; }, 2000));
    QVERIFY2(r.StatesSince(from) == QList<int>({25, 26}), qPrintable(QString::number(r.StatesSince(from).size())));
    // Opening the port again must not bring the connection back; that takes a new Connect.
    r.ch.setPortOpen(true);
    r.RunFor(3000);
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csDisconnected);
    QVERIFY(r.ch.sent.isEmpty());
    QVERIFY(r.unit.transcript.isEmpty());
    QCOMPARE(r.site.waitsShown, 0);
    QVERIFY(!r.engine.ReconnectFlag());
    QCOMPARE(r.signalStatus.last(), QStringLiteral("VEXA: Disconnected"));
  }

  // The attempt is dropped, not put off: with the timer stopped and no reconnect flag set, nothing
  // is left that would connect once the port opens.
  void connectWithPortClosed() {
    StationRig r;
    r.ch.setPortOpen(false);
    r.engine.Connect();
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csDisconnected);
    QVERIFY(!r.engine.tmrConnect().Enabled());
    QVERIFY(!r.engine.ReconnectFlag());
  }

  // The unit receives the disable but leaves it unanswered, which holds the disconnect in its
  // modal wait until the user cancels. Cancel gives up the answer, not the disconnect: ESC still
  // goes out.
  void cancelDuringDisablePut() {
    StationRig r;
    r.unit.silentPuts.insert("Ifc Enable");
    QVERIFY(r.ConnectFully());
    r.unit.transcript.clear();
    qint64 canceledAt = -1, escAt = -1;
    // Disconnect does not return before the wait closes, so the Cancel has to come from inside the
    // wait, through this hook.
    r.site.onWaitStep = [&] {
      // Cancels once, and not before the put has reached the unit, so that the engine is really
      // waiting for the answer.
      if (canceledAt < 0 && r.unit.Count("PUT 1 Ifc Enable 5a") == 1) {
        canceledAt = r.NowMs();
        r.engine.frmDisconnectCancel_Canceled();
      }
      if (escAt < 0 && r.unit.Count("ESC") == 1) escAt = r.NowMs();
    };
    r.engine.Disconnect();
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csDisconnected);  // the wait closed at 26
    QVERIFY(canceledAt >= 0);
    QVERIFY(escAt >= canceledAt);
    QVERIFY2(escAt - canceledAt <= 2, "state 24 follows Cancel at once");
    // The cancelled put must be gone from the queue too, or the host could send it again after the
    // unit has left VEXA mode.
    QCOMPARE(r.engine.VexaHost().CommandQueueSize(), qint16(0));
    QCOMPARE(r.site.waitsClosed, 1);
    QVERIFY(!r.site.waitBudgetExceeded);
  }

  // A single failed read costs one full disconnect, after which the engine connects again without
  // being asked.
  void reconnectAfterError() {
    StationRig r;
    // The count is the number of failures: 1 fails the first read and lets the one after the
    // reconnect through.
    r.unit.failGets["Table Revision"] = 1;
    QVERIFY2(r.ConnectFully(), qPrintable(r.Log()));
    QVERIFY(r.Logged("VEXA Command Error - Index: 5, Connect State: 2"));
    const QList<int> seen = r.StatesSince(0);
    const int at25 = int(seen.indexOf(25));
    QVERIFY(at25 > 0);
    QCOMPARE(seen.mid(at25, 3), QList<int>({25, 0, 1}));
    // 25 asks for 0 after 500 ms: the reconnect starts 500 ms after it.
    QCOMPARE(r.states[at25 + 2].first - r.states[at25 + 1].first, 500);
    QCOMPARE(r.site.waitsShown, 1);
    QCOMPARE(r.site.waitsClosed, 1);
    QCOMPARE(r.unit.Count("ESC"), 3);  // leave QCL, leave VEXA, leave QCL again
    // The first attempt ended in state 2, before any upload, so the one counted here belongs to
    // the second attempt.
    QCOMPARE(r.unit.Count("UPLOAD getput"), 1);
  }

  // The unit announces how many bytes an upload will bring. Zero, negative counts and counts above
  // MaxTableUploadBytes are refused, each with the number in the log.
  void announcedCountRefused_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<qint32>("count");
    QTest::addColumn<QString>("logLine");
    const QString gp = "objVexaHost_GetSingleFinished - Get/Put Table Byte Count Out Of Range: ";
    const QString fw = "objVexaHost_GetSingleFinished - Fault/Warning Table Byte Count Out Of Range: ";
    QTest::newRow("get/put 0") << QByteArray("getput") << 0 << gp + "0";
    QTest::newRow("get/put negative") << QByteArray("getput") << -42 << gp + "-42";
    QTest::newRow("get/put above the cap")
        << QByteArray("getput") << clsVexaConnection::MaxTableUploadBytes + 1
        << gp + QString::number(clsVexaConnection::MaxTableUploadBytes + 1);
    QTest::newRow("get/put huge") << QByteArray("getput") << qint32(0x7FFFFFFF) << gp + "2147483647";
    QTest::newRow("fault/warning 0") << QByteArray("faultwarn") << 0 << fw + "0";
    // The count is a signed 32-bit number, so 0x80000000 arrives as -2147483648 and is refused as
    // negative, not as too large.
    QTest::newRow("fault/warning negative") << QByteArray("faultwarn") << qint32(0x80000000) << fw + "-2147483648";
    QTest::newRow("fault/warning huge") << QByteArray("faultwarn") << qint32(0x40000000) << fw + "1073741824";
  }
  void announcedCountRefused() {
    QFETCH(QByteArray, table);
    QFETCH(qint32, count);
    QFETCH(QString, logLine);
    StationRig r;
    r.unit.announce[table] = count;
    r.engine.Connect();
    QVERIFY(r.RunUntil([&] { return r.Logged(logLine); }));
    // The unit would announce the same count on every reconnect; without this the engine would go
    // round and not come to rest.
    r.engine.setConnectEnabled(false);
    QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csDisconnected; }));
    // State 6 receives the get/put table and 8 the fault/warning table. Not entering them shows
    // that the count is checked before the loader is given it.
    QVERIFY(!r.Visited(table == "getput" ? 6 : 8));  // the loader never started
    QCOMPARE(r.unit.Count("UPLOAD " + QString::fromLatin1(table)), 0);
    // A refused count leads through the ordinary disconnect, so the unit is taken out of VEXA mode
    // and not left in it.
    QVERIFY(r.Visited(22));
    QVERIFY(r.Visited(25));
  }

  // The engine acts on a reply by its fixed index, not by the state it is in. A get of one of
  // these indexes from elsewhere therefore throws a connected station back into the sequence;
  // whoever queues one has to reckon with that.
  void fixedIndexReplyInOtherState_data() {
    QTest::addColumn<qint16>("index");
    QTest::addColumn<qint16>("width");
    QTest::addColumn<int>("next");
    QTest::newRow("table revision") << qint16(5) << qint16(4) << 3;
    QTest::newRow("serial number") << qint16(13) << qint16(32) << 4;
    // The version completes the identity check. It matches the stored unit, so the next state is
    // 9; for another unit it would be 5.
    QTest::newRow("software version, same unit") << qint16(9) << qint16(4) << 9;
    // The reply to index 15 is the byte count, so the table upload begins at once.
    QTest::newRow("get/put table count") << qint16(15) << qint16(4) << 6;
  }
  void fixedIndexReplyInOtherState() {
    QFETCH(qint16, index);
    QFETCH(qint16, width);
    QFETCH(int, next);
    StationRig r;
    QVERIFY(r.ConnectFully());
    const int from = int(r.states.size());
    QCOMPARE(r.engine.VexaHost().GetSingle(index, width), qint16(clsVexaHost::Queued));
    QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() != clsVexaConnection::csConnected; }, 100));
    // The first state entered after the reply, which tells where the machine was sent; later ones
    // are part of its normal run.
    QCOMPARE(r.StatesSince(from).value(0), next);
    // The machine runs on from there and comes back to connected.
    QVERIFY2(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csConnected; }), qPrintable(r.Log()));
  }

  // Disconnect runs a modal wait, and here it starts while the host is still delivering a reply.
  // The host has to go on working underneath, or the disable would get no answer and the wait
  // would not end.
  void disconnectInsideHostEvent_data() {
    QTest::addColumn<bool>("byFailedGet");
    QTest::newRow("Disconnect from a GetSingleFinished handler") << false;
    QTest::newRow("a failed product-information get") << true;
  }
  void disconnectInsideHostEvent() {
    QFETCH(bool, byFailedGet);
    StationRig r;
    bool done = false;
    int stateOnReturn = -1;
    int transcriptOnReturn = -1;
    if (byFailedGet) {
      r.unit.failGets["Unit Part Number"] = 1;
    } else {
      QObject::connect(&r.engine.VexaHost(), &clsVexaHost::GetSingleFinished,
                       [&](bool, qint16 i, qint16, const QByteArray&) {
                         // Index 16 is the AFT algorithm, read late in the sequence when the
                         // tables are in. The flag is set before Disconnect so that a reply
                         // arriving during the wait cannot start a second one.
                         if (i != 16 || done) return;
                         done = true;
                         r.engine.Disconnect();
                         stateOnReturn = r.engine.ConnectState();
                         transcriptOnReturn = int(r.unit.transcript.size());
                       });
    }
    r.engine.Connect();
    if (byFailedGet) {
      // The failure is good for one read: the engine disconnects, reconnects and gets through the
      // second time.
      QVERIFY2(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csConnected; }),
               qPrintable(r.Log()));
    } else {
      QVERIFY(r.RunUntil([&] { return done; }));
      QCOMPARE(stateOnReturn, clsVexaConnection::csDisconnected);
    }
    const QStringList& t = r.unit.transcript;
    const int get = Find(t, byFailedGet ? "GET 6 Unit Part Number" : "GET 16 AFT Algorithm");
    // The search starts at the get because the transcript also opens with an ESC, the one that
    // left text mode.
    const int put = Find(t, "PUT 1 Ifc Enable 5a", get);
    const int esc = Find(t, "ESC", get);
    QVERIFY2(get >= 0 && put > get && esc > put, qPrintable(t.join('\n')));
    // The ESC was the last line when Disconnect returned, so the whole exchange was done by then
    // and nothing followed it.
    if (!byFailedGet) QCOMPARE(transcriptOnReturn, esc + 1);
    QCOMPARE(r.site.waitsShown, 1);
    QCOMPARE(r.site.waitsClosed, 1);
    // A depth of 1 means that no second wait was opened inside the first.
    QCOMPARE(r.site.maxWaitDepth, 1);
    QVERIFY(!r.site.waitBudgetExceeded);
  }

  // A text item the unit's table lacks keeps its place with a question mark. A capability item has
  // no line when it is present and is added at the end when it is missing.
  void productInformation_data() {
    QTest::addColumn<QByteArrayList>("without");
    QTest::addColumn<QString>("text");
    QTest::newRow("full") << QByteArrayList{} << FullProductInfo();
    QString missing = FullProductInfo();
    missing.replace("Software Compile Time: 06:30:00", "Software Compile Time: ?");
    missing.replace("Product ID: ID-0042", "Product ID: ?");
    QTest::newRow("two text items missing") << QByteArrayList{"Software Compile Time", "Product ID"} << missing;
    QTest::newRow("capability items missing")
        << QByteArrayList{"Pulsing Capable", "AFT Algorithm", "Vexa Max List Size"}
        << FullProductInfo() + "Pulsing Capable: ?" + CrLf + "AFT Algorithm: ?" + CrLf + "Vexa Max List Size: ?" + CrLf;
  }
  void productInformation() {
    QFETCH(QByteArrayList, without);
    QFETCH(QString, text);
    StationRig r;
    for (const QByteArray& d : without) r.unit.Without(d);
    QVERIFY2(r.ConnectFully(), qPrintable(r.Log()));
    QCOMPARE(r.engine.ProductInfo(), text);
    // The skipped read is logged by its description, and the connection still completes.
    for (const QByteArray& d : without)
      QVERIFY(r.Logged("frmVexaWorkStation: GetProductInfo - Unknown GetSingle: " + QString::fromLatin1(d)));
  }

  // A unit that never gets a block of the get/put table right cannot hold
  // the connect sequence at "Uploading the Get/Put Table: 0%": the upload
  // fails after the block's three NACKs and the station disconnects.
  void uploadThatNeverGetsABlockRightEnds_data() {
    QTest::addColumn<bool>("badChecksums");
    QTest::addColumn<QByteArray>("instead");
    QTest::addColumn<QString>("logLine");
    const QString inBlock = QStringLiteral("clsVexaLoader: UploadReceiveBlock - Max NACK Count Reached");
    // The first two rows put a wrong byte where the block is expected and fail while receiving.
    // The third delivers whole blocks with a bad checksum and fails in the check after it. Both
    // ways must count towards the same kind of limit.
    QTest::newRow("repeated SOB") << false << QByteArray(1, char(modVexa::SOB)) << inBlock;
    QTest::newRow("SOB and ACK in turn") << false << QByteArray(1, char(modVexa::ACK)) << inBlock;
    QTest::newRow("every block bad") << true << QByteArray()
                                     << QStringLiteral("clsVexaLoader: UploadCheckBlock - Max NACK Count Reached");
  }
  void uploadThatNeverGetsABlockRightEnds() {
    QFETCH(bool, badChecksums);
    QFETCH(QByteArray, instead);
    QFETCH(QString, logLine);
    StationRig r;
    r.unit.badBlockChecksums = badChecksums;
    r.unit.instead = instead;
    r.engine.Connect();
    QVERIFY2(r.RunUntil([&] { return r.Logged(logLine); }, 20000), qPrintable(r.Log().right(2000)));
    QVERIFY(r.Logged("frmVexaWorkStation: objVexaHostLoader_UploadFinished - Upload Error"));
    // Stops the engine from trying the same upload again after the error.
    r.engine.setConnectEnabled(false);
    QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csDisconnected; }));
    QVERIFY(!r.Visited(clsVexaConnection::csConnected));
    QCOMPARE(r.unit.Count("UPLOAD DONE"), 0);
  }

  // The two tables weigh differently. Without the get/put table no command can be looked up, so
  // the connection ends; without the fault/warning table the station connects and does without it.
  void tableImageNotLoadable_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("get/put image") << QByteArray("getput") << false
                                   << "frmVexaWorkStation: objVexaHostLoader_UploadFinished - Load Get/Put Table Error";
    QTest::newRow("fault/warning image")
        << QByteArray("faultwarn") << true
        << "frmVexaWorkStation: objVexaHostLoader_UploadFinished - Load Fault/Warning Table Error";
  }
  void tableImageNotLoadable() {
    QFETCH(QByteArray, table);
    QFETCH(bool, connects);
    QFETCH(QString, logLine);
    StationRig r;
    // The first table's byte count claims more records than the image holds.
    QByteArray bad = FakeVexaUnit::Long(4 * 42 * 100) + QByteArray(300, 'x');
    // The image opens with a length of 4 * 42 * 100 = 16800 bytes and only 300 follow. Its
    // transfer succeeds, so it is loading the table that fails, not the upload.
    r.unit.images[table] = bad;
    r.engine.Connect();
    QVERIFY(r.RunUntil([&] { return r.Logged(logLine); }));
    if (connects) {
      QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csConnected; }));
      QVERIFY(!r.site.enabled.value(VexaControl::mnuFileSaveVexaFaultWarningTable, true));
      QCOMPARE(r.engine.ProductInfo(), FullProductInfo());
      // State 22 begins a disconnect; the error must not have caused one on the way to connected.
      QVERIFY(!r.Visited(22));
    } else {
      r.engine.setConnectEnabled(false);
      QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csDisconnected; }));
      QVERIFY(!r.Visited(clsVexaConnection::csConnected));
      QVERIFY(!r.site.enabled.value(VexaControl::mnuFileSaveVexaGetPutTable, true));
      // A refused image leaves an empty table, not the records read up to the error.
      QCOMPARE(r.engine.CommandTable()->GetTableSize(), qint16(0));
    }
  }

  // The calls the rest of the station makes on the engine mean different things in different
  // states. The same ones are made while disconnected, while connected and while connecting is
  // blocked.
  void stationMembersFollowTheState() {
    StationRig r;
    r.engine.RunVexaHost();  // nothing outside state 21
    r.engine.InterfaceDisable();
    QCOMPARE(r.site.calls.value("PressInterfaceDisable"), 0);  // disconnected: disconnecting counts
    // A disable request without a connection is dropped whole: it neither presses the button nor
    // clears the latch, which a real disable does further down.
    QVERIFY(r.engine.AutoEnableLatch());
    r.engine.ReprogramGetList();
    QVERIFY(!r.engine.tmrReadBacks().Enabled());
    QVERIFY(r.ConnectFully());
    QVERIFY(!r.engine.Disconnecting());
    // Connecting has started this timer already, so it is stopped by hand to show that
    // ReprogramGetList is what starts it again.
    r.engine.tmrReadBacks().setEnabled(false);
    r.engine.ReprogramGetList();
    QVERIFY(r.engine.tmrReadBacks().Enabled());
    // Connect while connected does not restart the sequence; with the
    // station active it enables the interface.
    r.engine.Connect();
    QCOMPARE(r.site.calls.value("AutomaticInterfaceEnable"), 0);
    r.site.active = true;
    r.engine.Connect();
    QCOMPARE(r.site.calls.value("AutomaticInterfaceEnable"), 1);
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csConnected);
    QVERIFY(!r.engine.tmrConnect().Enabled());
    // Connected, the same call presses the button at once and clears the latch.
    r.engine.InterfaceDisable();
    QCOMPARE(r.site.calls.value("PressInterfaceDisable"), 1);
    QVERIFY(!r.engine.AutoEnableLatch());
    // A download blocks connecting and the reconnect after a disconnect.
    r.engine.setConnectEnabled(false);
    QVERIFY(r.DisconnectFully());
    // Ignored while connects are blocked, and not remembered either: running on brings no
    // connection.
    r.engine.Connect();
    r.RunFor(1000);
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csDisconnected);
    r.engine.setConnectEnabled(true);
    QVERIFY(r.ConnectFully());
  }

  // The terminal's hand-over may ask for the interface disable while the
  // sequence runs: from its first state until it has connected no Disable
  // is pressed (the unit may not be in VEXA mode yet); the request waits and
  // Disable is pressed once, as the sequence connects.
  void interfaceDisableWaitsForTheConnection() {
    // The first round leaves the unit known, so the second connect, the one under test, goes
    // through without uploads.
    StationRig r;
    QVERIFY(r.ConnectFully());
    QVERIFY(r.DisconnectFully());
    r.engine.Connect();
    QList<int> asked;
    for (int ms = 0; r.engine.ConnectState() != clsVexaConnection::csConnected && ms < 60000; ++ms) {
      // Asks once in every state the sequence passes. However many requests pile up, they must
      // come down to a single press.
      if (asked.isEmpty() || asked.last() != r.engine.ConnectState()) {
        asked << r.engine.ConnectState();
        r.engine.InterfaceDisable();
      }
      // Checked before each step, so a press in any state short of connected is caught where it
      // happens.
      QCOMPARE(r.site.calls.value("PressInterfaceDisable"), 0);
      r.Step();
    }
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csConnected);
    QVERIFY(asked.contains(0) && asked.contains(1));
    QCOMPARE(r.site.calls.value("PressInterfaceDisable"), 1);
    QVERIFY(!r.engine.AutoEnableLatch());
    r.RunFor(2000);
    // The request is used up by its press; a flag left set would press again during these two
    // seconds.
    QCOMPARE(r.site.calls.value("PressInterfaceDisable"), 1);
    r.engine.InterfaceDisable();
    // Once connected there is nothing to wait for, and each call presses directly.
    QCOMPARE(r.site.calls.value("PressInterfaceDisable"), 2);
  }

  // A request that a disconnect or the user's return to the station
  // overtakes presses nothing.
  void interfaceDisableRequestOvertaken_data() {
    // 0 and 1 withdraw the request the moment they happen. 2 leaves it standing, and it is dropped
    // without a press when the sequence connects and finds the station active.
    QTest::addColumn<int>("how");
    QTest::newRow("station activated while connecting") << 0;
    QTest::newRow("disconnected while connecting") << 1;
    QTest::newRow("station active when connected") << 2;
  }
  void interfaceDisableRequestOvertaken() {
    QFETCH(int, how);
    StationRig r;
    r.engine.Connect();
    r.RunFor(5);
    QVERIFY(r.engine.ConnectState() < clsVexaConnection::csConnected);
    r.engine.InterfaceDisable();
    QVERIFY(r.engine.InterfaceDisableAsked());
    if (how == 0) {
      r.site.active = true;
      // The sequence is already running, so this Connect does not start it; it tells the engine
      // that the user is back, which cancels the request.
      r.engine.Connect();
    } else if (how == 1) {
      r.engine.Disconnect();
      QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csDisconnected; }));
      r.engine.Connect();
    } else {
      // The user came back without a Connect (a declined question).
      r.site.active = true;
    }
    if (how != 2) {
      QVERIFY(!r.engine.InterfaceDisableAsked());
      QVERIFY(r.ConnectFully());
    } else {
      // Just waits for the running sequence. Another Connect with the station active would
      // withdraw the request as in case 0 and hide what is tested here.
      QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csConnected; }));
    }
    QVERIFY(!r.engine.InterfaceDisableAsked());
    QCOMPARE(r.site.calls.value("PressInterfaceDisable"), 0);
  }

  // Before its 0x9F the unit is in text mode: a disconnect then (the
  // terminal taking its shared port back) sends no put, shows no wait and
  // has ended when it returns.
  void disconnectBeforeVexaMode_data() {
    // For 0 and 1 the number is both the state to stop in and the count of ESCs sent by then. -1
    // stands for the state 0 that follows an error.
    QTest::addColumn<int>("ticks");
    QTest::newRow("before the ESC") << 0;
    QTest::newRow("after the ESC") << 1;
    QTest::newRow("reconnect pending") << -1;
  }
  void disconnectBeforeVexaMode() {
    QFETCH(int, ticks);
    StationRig r;
    if (ticks < 0) {
      // A failed read ends the connection; the reconnect waits in state 0.
      r.unit.failGets["Software Version"] = 1;
      r.engine.Connect();
      // State 0 is also the first state of the first attempt, so having passed 25 is what marks
      // the pending reconnect.
      QVERIFY(r.RunUntil([&] { return r.Visited(25) && r.engine.ConnectState() == 0; }));
    } else {
      r.engine.Connect();
      QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == ticks; }));
      QCOMPARE(r.unit.Count("ESC"), ticks);
      QCOMPARE(r.engine.ConnectState(), ticks);
    }
    // The error in the last row has already shown a wait of its own, so the count is compared with
    // this value and not with zero.
    const int waits = r.site.waitsShown;
    r.ch.ClearSent();
    r.engine.Disconnect();
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csDisconnected);
    QCOMPARE(r.site.waitsShown, waits);
    // Long enough for a reconnect or a resend still pending to show itself as a sent byte.
    r.RunFor(30000);
    // Not a byte more: no frame, no 0x9F, no ESC.
    QCOMPARE(r.ch.sent.toHex(), QByteArray());
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csDisconnected);
    QVERIFY(r.Logged("frmVexaWorkStation: StartDisconnect - Unit Not In VEXA Mode Yet"));
    QCOMPARE(r.site.vexaStatus.last(), QStringLiteral("VEXA: Disconnected"));
  }

  // The exit's limit: a unit that leaves the interface disable unanswered
  // is not waited for beyond it; the disconnect goes on to ESC with a line
  // in the log. Without a limit the host's resends decide.
  void disconnectAnswerLimit_data() {
    // 0 turns the limit off and leaves the waiting to the host's own resends.
    QTest::addColumn<int>("limitMs");
    QTest::newRow("no limit") << 0;
    QTest::newRow("exit limit") << 1000;
  }
  void disconnectAnswerLimit() {
    QFETCH(int, limitMs);
    StationRig r;
    QVERIFY(r.ConnectFully());
    r.unit.silentPuts.insert("Ifc Enable");
    r.engine.setDisconnectAnswerLimitMs(limitMs);
    const int before = int(r.unit.transcript.size());
    QVERIFY(r.DisconnectFully());
    const QStringList exchange = r.unit.transcript.mid(before);
    // Counts how often the disable reached the unit, resends included, whatever put index the
    // entry has.
    const int puts = int(exchange.filter(QRegularExpression("^PUT \\d+ Ifc Enable 5a$")).size());
    // Both ways end alike: an unanswered disable delays the ESC but does not prevent it.
    QCOMPARE(exchange.last(), QStringLiteral("ESC"));
    const QString line = QStringLiteral("frmVexaWorkStation: tmrConnect_Timer - No Answer To The Interface Disable Within 1000 ms, Going On Without It");
    if (limitMs > 0) {
      // The 1000 ms are over before the host's first resend, so the unit sees the put once.
      // Without a limit it sees it several times.
      QCOMPARE(puts, 1);
      QVERIFY(r.Logged(line));
    } else {
      QVERIFY(puts > 1);
      QVERIFY(!r.Logged(QStringLiteral("No Answer To The Interface Disable")));
    }
  }

  // A get can fail before it is sent at all. No reply or error from the unit will follow then, so
  // the engine has to act on the refused call itself or the sequence would stand still.
  void productInformationGetNotQueued() {
    StationRig r;
    // The port closes under the "Unit Part Number" read: not queued.
    QObject::connect(&r.engine.VexaHost(), &clsVexaHost::GetSingleFinished,
                     [&](bool, qint16 i, qint16, const QByteArray&) {
                       // Index 4 is read just before the part number, so closing the port on its
                       // reply makes the next request the one that is refused.
                       if (i == 4) r.ch.setPortOpen(false);
                     });
    r.engine.Connect();
    // The port stays closed, so the engine comes to rest here without connects being blocked
    // first.
    QVERIFY(r.RunUntil([&] { return r.engine.ConnectState() == clsVexaConnection::csDisconnected; }));
    QVERIFY(r.Logged("frmVexaWorkStation: GetProductInfo - GetSingle Error: Unit Part Number"));
  }
};

QTEST_GUILESS_MAIN(tst_clsVexaConnection)
#include "tst_clsVexaConnection.moc"
