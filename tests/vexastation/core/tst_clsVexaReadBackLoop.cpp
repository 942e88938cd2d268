// The read-back loop on the connection engine against the fixture's unit:
// the programming pass's cases, the read-back states, the reprogramming
// that keeps a user's put, and the list files the loop reads and writes.
#include <QSignalSpy>
#include <QtTest>

#include "common/modMain.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaParser.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/vexastation/core/ReadBackRig.h"
#include "vexastation/core/modVexaListFiles.h"

namespace {
// A pass asks for these four in this order, and lampLabels must repeat it. When the unit's list is
// too short, the order decides which lamp survives: with room for one lamp beside a tick, only
// "Gen On|Off" is held.
const QStringList kLamps{"Gen On|Off", "Fault Flag", "Warning Flag", "Ifc Priority Flag"};
// One caption per word, numbered from 0, because the model holds an item for each word of a
// multi-word record. Get list 0 holds each record once, so these eight items stand for three list
// entries.
const QStringList kPulse{"Scatter Time Word 0",     "Scatter Time Word 1",     "Scatter Time Word 2",
                         "Scatter Level 1 Word 0", "Scatter Level 1 Word 1", "Scatter Level 1 Word 2",
                         "Scatter Level 2 Word 0", "Scatter Level 2 Word 1"};
const QStringList kFaultWords{"Fault Vector Word 0", "Fault Vector Word 1"};
const QStringList kWarningWords{"Warning Vector Word 0", "Warning Vector Word 1"};
// Single-word records keep their bare description as caption, without a "Word 0" suffix.
const QStringList kGamma{"|Gamma1|", "<Gamma1", "|Gamma2|", "<Gamma2"};

// A failed QVERIFY in here marks the test as failed but returns from this helper only, so the
// calling test runs on. The file is closed, and so flushed, when f leaves scope, before the caller
// connects and has it read.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
// A missing file and an empty one both give an empty array, so the callers compare against content
// that is not empty.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}
}  // namespace

// Every test builds its own ReadBackRig, so no unit, data folder, model or recorded call carries
// over between tests or data rows. What a test changes in the unit's tables or the saved files
// before connecting is what the first pass sees.
class tst_clsVexaReadBackLoop : public QObject {
  Q_OBJECT

 private slots:
  // Each row: the unit's changes, the entries the saved list ticks, and
  // the list-model items, rows and get list 0 the first pass makes.
  void programmingPass_data() {
    // Empty leaves the unit as the fixture made it; the other codes are turned into table changes
    // at the top of programmingPass, before it connects.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("list");

    // The order here is that of the list model, while baseList follows ascending command index.
    // That is why the fault and warning words come after the pulse-edge words here, but the two
    // vectors come before "Scatter Time" in baseList.
    const QStringList base = kLamps + kPulse + kFaultWords + kWarningWords + kGamma;
    const QStringList baseList{"Gen On|Off",      "Fault Flag",      "Warning Flag", "Ifc Priority Flag",
                               "Fault Vector",    "Warning Vector",  "Scatter Time", "Scatter Level 1",
                               "Scatter Level 2", "|Gamma1|",        "<Gamma1",      "|Gamma2|",
                               "<Gamma2"};
    QTest::newRow("nothing ticked") << "" << QStringList{} << base << QStringList{} << baseList;
    QTest::newRow("a lamp also ticked: one item, one row")
        << "" << QStringList{"Gen On|Off"} << base << QStringList{"Gen On|Off"} << baseList;
    // The tick moves the fault words up, directly behind the lamps, and the pass's own vector step
    // must then find them instead of adding them again. The get list is unchanged, since it holds
    // the record with or without the tick.
    QTest::newRow("Fault Vector ticked: no second set")
        << "" << QStringList{"Fault Vector"} << kLamps + kFaultWords + kPulse + kWarningWords + kGamma << kFaultWords
        << baseList;
    // Three items and three rows, but a single new entry in the get list. mid(0, 4) and mid(4)
    // split the base list behind the four lamps, which is where the ticked record's index falls.
    QTest::newRow("a 3-word Float: three rows and items")
        << "" << QStringList{"Supply Level"}
        << kLamps + QStringList{"Supply Level Word 0", "Supply Level Word 1", "Supply Level Word 2"} + kPulse +
               kFaultWords + kWarningWords + kGamma
        << QStringList{"Supply Level Word 0", "Supply Level Word 1", "Supply Level Word 2"}
        << QStringList{baseList.mid(0, 4) + QStringList{"Supply Level"} + baseList.mid(4)};
    QTest::newRow("a String: one bare row")
        << "" << QStringList{"Unit Name"} << kLamps + QStringList{"Unit Name"} + kPulse + kFaultWords + kWarningWords + kGamma
        << QStringList{"Unit Name"} << QStringList{baseList.mid(0, 4) + QStringList{"Unit Name"} + baseList.mid(4)};
    // A record whose word count is zero must still get one row and one item, otherwise a ticked
    // scalar would vanish from the status rows.
    QTest::newRow("no words: one row with the bare caption")
        << "" << QStringList{"Arc Count"} << kLamps + QStringList{"Arc Count"} + kPulse + kFaultWords + kWarningWords + kGamma
        << QStringList{"Arc Count"} << QStringList{baseList.mid(0, 4) + QStringList{"Arc Count"} + baseList.mid(4)};
    // A list of two: the first tick and the first lamp; everything later
    // fails and gets neither row nor item, the scatter items included.
    QTest::newRow("list full") << "max2" << QStringList{"Forward Power", "Supply Level", "Unit Name"}
                               << QStringList{"Forward Power", "Gen On|Off"} << QStringList{"Forward Power"}
                               << QStringList{"Forward Power", "Gen On|Off"};
    // mid(0, 9) keeps the four lamps, the two vectors and the three scatter records, and drops the
    // four gamma entries that the changed unit no longer offers in that form.
    QTest::newRow("only |Gamma| and <Gamma: channel 0")
        << "gamma0" << QStringList{} << kLamps + kPulse + kFaultWords + kWarningWords + QStringList{"|Gamma|", "<Gamma"}
        << QStringList{} << baseList.mid(0, 9) + QStringList{"|Gamma|", "<Gamma"};
    QTest::newRow("only pair 2: channel 1")
        << "pair2" << QStringList{} << kLamps + kPulse + kFaultWords + kWarningWords + QStringList{"|Gamma2|", "<Gamma2"}
        << QStringList{} << baseList.mid(0, 9) + QStringList{"|Gamma2|", "<Gamma2"};
  }
  // Applies the change to the unit, saves the ticks, connects and runs until polling starts. It
  // then checks the same pass from four sides: the model's items, the rows, the parser's get list
  // 0 and the commands the unit received.
  void programmingPass() {
    QFETCH(QString, change);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, items);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, list);
    ReadBackRig r;
    r.UseFixture();
    // The size has to be in the unit before ConnectFully, because the first pass already fills the
    // list against it.
    if (change == "max2") r.unit.SetValue("Vexa Max List Size", FakeVexaUnit::Word(2));
    if (change == "gamma0") {
      // Only the descriptions change, so the pair is found under the unnumbered names. "<Gamma2"
      // stays in the table without its magnitude, and the expected list shows that a lone angle is
      // not asked for.
      r.unit.gets[r.unit.GetIndex("|Gamma1|")].description = "|Gamma|";
      r.unit.gets[r.unit.GetIndex("<Gamma1")].description = "<Gamma";
      r.unit.Without("|Gamma2|");
    }
    if (change == "pair2") {
      r.unit.Without("|Gamma1|");
      r.unit.Without("<Gamma1");
    }
    // Each entry needs its own line ending, the last one included. With nothing ticked the file is
    // left empty, so that it doesn't hold a blank line.
    WriteFile(r.dataFolder + "CollectionList.txt", ticked.join("\r\n").toLatin1() + (ticked.isEmpty() ? "" : "\r\n"));
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    QCOMPARE(r.Captions(), items);
    QCOMPARE(r.RowCaptions(), rows);
    QStringList got;
    // The indexes are turned into descriptions because removing or renaming records would
    // otherwise force each data row to carry its own index numbers.
    for (qint16 i : r.ListIndexes()) got.append(r.engine.CommandTable()->GetTableEntryDescription(i));
    QCOMPARE(got, list);
    // Every row is bound to an item's command index and word.
    for (const VexaReadBackRow& row : r.rb.rows) QVERIFY(r.model.FindListIndex(row.CommandIndex, row.Word) >= 0);
    // The unit's list holds exactly get list 0, in ascending index, and
    // the first get-list request follows its programming.
    const int lastSetup = int(r.unit.transcript.lastIndexOf(QRegularExpression("PUT 0 Setup Get List .*")));
    // This check must come first: with -1 as start position the next search would begin at the
    // last transcript line and not prove any order. The pattern ends in ".*" because a string list
    // matches the expression against the whole line.
    QVERIFY(lastSetup >= 0);
    QVERIFY(r.unit.transcript.indexOf("GETLIST 0", lastSetup) > lastSetup);
    // The unnumbered pair has to land in channel 0, the place "|Gamma1|" and "<Gamma1" would
    // otherwise take.
    if (change == "gamma0") {
      QCOMPARE(r.model.intGammaMagnitudeIndex[0], r.Index("|Gamma|"));
      QCOMPARE(r.model.intGammaAngleIndex[0], r.Index("<Gamma"));
    }
    if (change == "pair2") {
      // -1 marks a channel without a record. Pair 2 must stay in channel 1 and not slide down to
      // the free channel 0, or its points would be drawn as the other series.
      QCOMPARE(r.model.intGammaMagnitudeIndex[0], qint16(-1));
      QCOMPARE(r.model.intGammaMagnitudeIndex[1], r.Index("|Gamma2|"));
      QCOMPARE(r.model.intGammaAngleIndex[1], r.Index("<Gamma2"));
    }
    // Of the two places one goes to the tick, so a single lamp is left and gets its label. The
    // refusals that follow are logged and do not stop the pass, which still reached state 2 above.
    if (change == "max2") {
      QCOMPARE(r.rb.lampLabels, QStringList{"Gen On|Off"});
      QVERIFY(r.Logged("Max Get List Size Reached"));
    } else {
      QCOMPARE(r.rb.lampLabels, kLamps);
      QVERIFY(r.rb.pulseEdgeCommands);
      QVERIFY(r.rb.smithCommands);
    }
    // The logger gets arrays of exactly the item count.
    QCOMPARE(r.rb.loggerCaptions.size(), items.size());
    QCOMPARE(r.rb.loggerTriggers.size(), items.size());
    QCOMPARE(r.rb.loggerChecked, QVector<bool>(items.size(), false));
    // The strip chart is offered the items in model order, so a position in its list can be used
    // as a list index.
    QCOMPARE(r.rb.stripLoads, items);
    QVERIFY(r.rb.faultsTab);
    QVERIFY(r.rb.warningsTab);
  }

  // Checks one item of each kind: a Bool lamp, a text and one word of a multi-word number. The
  // flags decide later how a value is shown, charted and logged, so a wrong one would send values
  // down the wrong path.
  void itemFlagsFollowTheTable() {
    ReadBackRig r;
    r.UseFixture();
    WriteFile(r.dataFolder + "CollectionList.txt", "Unit Name\r\nSupply Level\r\n");
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    const clsVexaListItem lamp = r.model.Item(r.model.FindListIndex(r.Index("Gen On|Off"), 0));
    // An axis of -1 means the item is on no strip chart axis yet; a new item starts that way.
    QVERIFY(lamp.boolBoolean && !lamp.boolString && lamp.boolLoggingTrigger && lamp.intStripYAxis == -1);
    const clsVexaListItem name = r.model.Item(r.model.FindListIndex(r.Index("Unit Name"), 0));
    // A text cannot start logging, since it has no number to compare, so its trigger flag must be
    // off.
    QVERIFY(name.boolString && !name.boolLoggingTrigger);
    // Words count from 0, so word 2 is the third and last one of "Supply Level".
    const clsVexaListItem supply = r.model.Item(r.model.FindListIndex(r.Index("Supply Level"), 2));
    QCOMPARE(supply.strCaption, QStringLiteral("Supply Level Word 2"));
    QVERIFY(!supply.boolBoolean && !supply.boolString && supply.boolLoggingTrigger);
    QCOMPARE(r.rb.loggerTriggers, r.model.LoggingTriggers());
    QCOMPARE(r.rb.pulseEdgeLoads, (QStringList{"Scatter Level 1", "Scatter Level 2"}));
    // Both arrays take their length from the three words of "Scatter Time". The dispatch stores
    // pulse-edge values by that word number, so they must be sized before the first list arrives.
    QCOMPARE(r.model.sngScatterTime.size(), 3);
    QCOMPARE(r.model.sngPulseEdgeValue.size(), 3);
    QVERIFY(r.loop.boolPulseEdgeProgrammed && r.loop.boolSmithChartProgrammed && r.loop.boolPyranceProgrammed);
    // State 1's order: the lists to the windows, the interface, Pyrance.
    QCOMPARE(r.rb.events.mid(r.rb.events.indexOf("strip LoadList"), 3),
             (QStringList{"strip LoadList", "scatter LoadList", "logger LoadList"}));
    QVERIFY(r.rb.events.indexOf("AutoEnableInterface") < r.rb.events.indexOf("pyrance Connect"));
    QVERIFY(r.engine.tmrListsPerSecond().Enabled());
  }

  // Two get records of one description stay apart: each ticked entry's
  // rows are bound to its own record.
  void duplicateDescriptionsKeepTheirRows() {
    // The fixture's table has "Temperature" at the indexes 26 and 27. Ticking by description marks
    // both, and each must keep a row of its own.
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    r.TickAndReprogram({"Temperature"});
    QVERIFY(r.RunToState(2));
    QCOMPARE(r.rb.rows.size(), 2);
    QCOMPARE(r.rb.rows.at(0).CommandIndex, qint16(26));
    QCOMPARE(r.rb.rows.at(1).CommandIndex, qint16(27));
    // A lookup by description can only give one of the two and settles on the first, 26. Code that
    // must tell them apart has to use the command index.
    QCOMPARE(r.model.FindListIndexFromDescription("Temperature", 0), r.model.FindListIndex(26, 0));
  }

  // Both records of one description ticked come back after the tables
  // are read again; the second alone cannot, and the save says so once.
  void duplicateDescriptionsInTheSavedList() {
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    r.TickAndReprogram({"Temperature"});
    QVERIFY(r.RunToState(2));
    // The file stores descriptions and no indexes, so two ticks of one name become two equal
    // lines.
    QCOMPARE(ReadFile(r.dataFolder + "CollectionList.txt"), QByteArray("Temperature\r\nTemperature\r\n"));
    // The reload builds the collection list from the table again and reads the ticks back from the
    // file. The first "Temperature" line takes record 26; the second must go on to 27 instead of
    // ticking 26 again.
    r.engine.ReloadGetPutTables();
    QList<qint16> ticked;
    for (const auto& e : r.engine.lstCollectionList())
      if (e.Checked) ticked.append(e.CommandIndex);
    QCOMPARE(ticked, (QList<qint16>{26, 27}));

    int first = -1;
    for (int i = 0; i < r.engine.lstCollectionList().size() && first < 0; ++i)
      if (r.engine.lstCollectionList().at(i).CommandIndex == 26) first = i;
    QVERIFY(first >= 0);
    QCOMPARE(r.engine.lstCollectionList().at(first + 1).CommandIndex, qint16(27));
    r.engine.CollectionList().DeselectCollectionList();
    // Only record 27 is ticked now. The file gets a single "Temperature" line, which would reopen
    // as 26, and this is what the save has to report.
    r.engine.CollectionList().Tick(first + 1);
    // Two rebuilds save the list twice, yet the warning is expected once: it must not fill the log
    // on each save while the ticks stay the same.
    r.loop.RebuildStatusTab();
    r.loop.RebuildStatusTab();
    QCOMPARE(r.log->GetErrorLog().count("SaveCollectionList - Reopens As An Earlier Item Of Its Name: Temperature"), 1);
  }

  // With this option the pulse-edge records take no room in the unit's list until the plot is on
  // screen.
  void pulseEdgeHeldBackUntilShown() {
    ReadBackRig r;
    r.UseFixture();
    r.engine.setProgramPulseEdgePlotOnVisible(true);
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    QVERIFY(r.rb.pulseEdgeCommands);  // the menus stay enabled
    QVERIFY(!r.loop.boolPulseEdgeProgrammed);
    // Zero references means get list 0 does not hold the record at all, so the unit is not asked
    // for it either.
    QCOMPARE(r.engine.VexaParser().GetListItemReferencesByIndex(0, r.Index("Scatter Time")), qint16(0));
    QVERIFY(!r.Captions().contains("Scatter Time Word 0"));
    // Showing the plot reprograms, now with its items.
    r.rb.pulseEdgeVisible = true;
    r.loop.ReprogramGetList();
    QVERIFY(r.RunToState(2));
    QVERIFY(r.loop.boolPulseEdgeProgrammed);
    QVERIFY(r.Captions().contains("Scatter Level 2 Word 1"));
  }

  // The start-up show inside a pass asks for a new pass itself; the show
  // happens once and the pass's own state wins.
  void startupShowRunsOnce() {
    ReadBackRig r;
    r.UseFixture();
    r.engine.setStartupWindowVexaPulseEdgePlot(true);
    r.engine.setStartupWindowVexaSmithChart(true);
    r.engine.setProgramPulseEdgePlotOnVisible(true);
    // Mimics a plot window that asks for a reprogramming as it appears, while the pass that shows
    // it is still running. Without a guard the pass would start itself again from inside.
    r.rb.onShow = [&] { r.loop.ReprogramGetList(); };
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    QCOMPARE(r.rb.pulseEdgeShows, 1);
    QCOMPARE(r.rb.smithShows, 1);
    // The start-up flag is used up by the show. A later pass, like the one asked for below, finds
    // it cleared and leaves the windows alone.
    QVERIFY(!r.engine.StartupWindowVexaPulseEdgePlot());
    QVERIFY(r.loop.boolPulseEdgeProgrammed);  // shown before the pass's own check
    r.loop.ReprogramGetList();
    QVERIFY(r.RunToState(2));
    QCOMPARE(r.rb.pulseEdgeShows, 1);
  }

  // The scatter levels and the gamma angles stay in the table, but each depends on a record
  // removed here: the levels on "Scatter Time", the angles on their magnitudes. So the pass ends
  // with an empty list and must not start polling.
  void nothingToProgram() {
    ReadBackRig r;
    r.UseFixture();
    for (const char* d : {"Gen On|Off", "Fault Flag", "Warning Flag", "Ifc Priority Flag", "Fault Vector",
                          "Warning Vector", "Scatter Time", "|Gamma1|", "|Gamma2|"})
      r.unit.Without(d);
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(0));
    // State 0 was already reached, so some more time has to pass to show that the loop stays there
    // and no tick moves it on.
    r.RunFor(50);
    QCOMPARE(r.engine.ReadBackState(), 0);
    QVERIFY(!r.engine.tmrReadBacks().Enabled());
    QCOMPARE(r.site.vexaStatus.last(), QStringLiteral("VEXA: Connected - Programming The Collection List"));
    QCOMPARE(r.unit.Count("PUT 0 Setup Get List"), 0);
    QCOMPARE(r.unit.Count("GETLIST"), 0);
    QVERIFY(!r.rb.pulseEdgeCommands);
    QVERIFY(!r.rb.smithCommands);
  }

  void stateOneWaitsForTheQueue() {
    ReadBackRig r;
    r.UseFixture();
    // The unit doesn't answer these puts, so they stay in the host's queue and state 1 has nothing
    // to go on with.
    r.unit.silentPuts.insert("Setup Get List");
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunUntil([&] { return r.engine.ReadBackState() == 1; }));
    r.RunFor(200);
    QCOMPARE(r.engine.ReadBackState(), 1);
    QVERIFY(r.engine.VexaHost().CommandQueueSize() > 0);
    QVERIFY(r.engine.tmrReadBacks().Enabled());
    // The windows get their lists only when state 1 completes. Filling them earlier would show
    // items the unit has not yet been programmed for.
    QVERIFY(r.rb.stripLoads.isEmpty() && !r.rb.events.contains("strip LoadList"));
    r.unit.silentPuts.clear();
    // The larger limit leaves the host time to send the unanswered puts again, now that the unit
    // replies to them.
    QVERIFY(r.RunToState(2, 60000));
    QCOMPARE(r.rb.stripLoads.size(), r.model.Count());
  }

  // A refused request or an unknown state: one log line, and the
  // disconnect runs from the event loop, once.
  void failuresDisconnectFromTheEventLoop_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("line");
    QTest::newRow("GetList refused") << 2 << "frmVexaWorkStation: tmrReadBacks_Timer - GetList Error";
    QTest::newRow("unknown state") << 7 << "frmVexaWorkStation: tmrReadBacks_Timer - Unknown Read Back State: 7";
  }
  // Ticks the timer handler twice in the failing state before the event loop runs. Both ticks log
  // their line, but the second must not queue another disconnect: the wait is shown only once.
  void failuresDisconnectFromTheEventLoop() {
    QFETCH(int, state);
    QFETCH(QString, line);
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    // Clears out the regular polling first, so that the test alone decides what the queue holds
    // when the handler is called.
    r.engine.VexaHost().EmptyCommandQueue(true, false);
    // A full queue refuses the request.
    if (state == 2)
      while (r.engine.VexaHost().GetSingle(0, 4) == clsVexaHost::Queued) {
      }
    r.engine.setReadBackState(state);
    r.loop.tmrReadBacks_Timer();
    r.loop.tmrReadBacks_Timer();
    QCOMPARE(r.log->GetErrorLog().count(line), 2);
    // Disconnecting inside the handler would tear down the connection the handler is still working
    // on, so the state must be unchanged until events are processed.
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csConnected);  // not inside the tick
    QVERIFY(r.loop.DisconnectPending());
    r.engine.VexaHost().EmptyCommandQueue(true, false);
    QCoreApplication::processEvents();
    QCOMPARE(r.site.waitsShown, 1);
    QVERIFY(!r.loop.DisconnectPending());
  }

  // A second unit with the identity of the first but a table of its own:
  // the kept tables fail its lists, the next try uploads its tables and
  // connects, and the loop says once why it reconnected.
  void keptTablesThatDoNotFitAreUploadedAgain() {
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    QVERIFY(r.RunUntil([&] { return r.unit.Count("GETLIST 0") >= 2; }));
    QVERIFY(r.DisconnectFully());
    // Connecting for the first time uploads two tables, get and put. The second connection below
    // counts from a cleared transcript.
    QCOMPARE(r.unit.Count("UPLOAD DONE"), 2);
    // Same serial number, revision and version; "Gen On|Off" is a Long.
    FakeVexaUnit::Item& e = r.unit.gets[r.unit.GetIndex("Gen On|Off")];
    // A Bool is one byte on the wire and a Long four, so the kept table now describes this record
    // with the wrong type and width, and the lists no longer fit it.
    e.type = 2;
    e.width = 4;
    e.value = FakeVexaUnit::Long(1);
    r.unit.transcript.clear();
    r.engine.Connect();
    // Counts the list requests after the last upload only, and gives 0 while no upload was seen.
    // Requests made with the kept tables would otherwise satisfy the wait before the recovery took
    // place.
    auto listsAfterUpload = [&] {
      const qsizetype from = r.unit.transcript.lastIndexOf("UPLOAD DONE");
      return from < 0 ? 0 : int(r.unit.transcript.mid(from).count("GETLIST 0"));
    };
    QVERIFY(r.RunUntil(
        [&] {
          // The loop posts its disconnect to the event loop, so events have to be processed here
          // or the failed try would never end.
          QCoreApplication::processEvents();
          return r.unit.Count("UPLOAD DONE") == 2 && listsAfterUpload() >= 3;
        },
        120000));
    // One failed try on the kept tables, then one with the uploads.
    QVERIFY(r.Log().contains(QRegularExpression("frmVexaWorkStation: objVexaHost_GetListFinished - (Parse )?Get List Error")));
    // One index for this get means one connection that uploaded; the failed try before it went
    // ahead on the kept tables.
    QCOMPARE(r.unit.Count("GET 15 Upload Get/Put Table"), 1);
    const QString why = QStringLiteral("frmVexaWorkStation: Reconnecting - The Tables Kept For Unit ");
    QCOMPARE(r.Log().count(why), 1);
    // The shorter text matches any reason given for a reconnect, so together with the line above
    // it shows that no other reason was logged.
    QCOMPARE(r.Log().count(QStringLiteral("Reconnecting - ")), 1);
    // It holds: lists keep coming, no more reconnects.
    const int lists = r.unit.Count("GETLIST 0");
    // Twenty more lists give a repeated failure time to show itself, while the two connection
    // requests counted below stay at two.
    QVERIFY(r.RunUntil([&] { QCoreApplication::processEvents(); return r.unit.Count("GETLIST 0") >= lists + 20; }));
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csConnected);
    QCOMPARE(r.unit.Count("VEXA"), 2);
  }

  // A unit that keeps failing after its tables were uploaded: the loop
  // reconnects, and says so once.
  void reconnectLoopSaysOnce() {
    ReadBackRig r;
    r.UseFixture();
    // Three gets fail and the fourth succeeds, so the wait ends at the fourth connection. That
    // makes three reconnects in a row for which the log may hold one line.
    r.unit.failGets["Software Compile Date"] = 3;
    r.engine.Connect();
    QVERIFY(r.RunUntil([&] { QCoreApplication::processEvents(); return r.unit.Count("VEXA") == 4; }, 120000));
    QCOMPARE(r.Log().count(QStringLiteral("frmVexaWorkStation: Reconnecting - The Connection Ended On An Error")), 1);
    QVERIFY(r.DisconnectFully());
  }

  // The reprogramming a tick asks for drops only the list's own commands:
  // a put queued just before reaches the unit and reports its result.
  void putQueuedBeforeATickSurvives() {
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    // The spy has to exist before the put is queued, or its result could be missed.
    QSignalSpy finished(&r.engine.VexaHost(), &clsVexaHost::PutSingleFinished);
    QCOMPARE(r.engine.VexaParser().PutSingle(r.engine.VexaHost(), "Setpoint", Variant(1.5f)),
             qint16(clsVexaHost::Queued));
    // An empty filter shows the whole collection list, which puts "Forward Power" in row 0 for the
    // tick below.
    r.site.filterText.clear();
    r.engine.txtFilterCollectionList_Change();
    r.engine.lstCollectionListFiltered_ItemCheck(0, true);  // "Forward Power", new to the list
    QCOMPARE(r.engine.ReadBackState(), 0);
    QVERIFY(r.RunToState(2));
    // 1.5 as a 32-bit float is 3FC00000, sent low byte first as 0000c03f. Exactly one such line
    // shows that the put was neither dropped with the list's commands nor sent twice.
    QCOMPARE(r.unit.Count("PUT 3 Setpoint 0000c03f"), 1);
    bool reported = false;
    // The signal carries the success flag first and the command index second; 3 is the index
    // "Setpoint" has in the put above.
    for (const QList<QVariant>& a : finished)
      if (a.at(1).toInt() == 3) reported = a.at(0).toBool();
    QVERIFY(reported);
    QVERIFY(r.RowCaptions().contains("Forward Power"));
  }

  // Ticked and refused by a full list: no row and no item for the entry
  // get list 0 does not hold; a tick that only adds a reference gets its
  // row from the rebuild.
  void noRowForARefusedTick() {
    ReadBackRig r;
    r.UseFixture();
    // The lamps already fill the list in the first pass, so any new record ticked afterwards has
    // to be refused.
    r.unit.SetValue("Vexa Max List Size", FakeVexaUnit::Word(4));  // the four lamps
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    r.site.filterText = QStringLiteral("temp");
    r.engine.txtFilterCollectionList_Change();
    r.engine.lstCollectionListFiltered_ItemCheck(0, true);
    QVERIFY(r.RunToState(2));
    QVERIFY(r.RowCaptions().isEmpty());
    QCOMPARE(r.model.FindListIndex(r.Index("Temperature"), 0), -1);
    r.site.filterText = QStringLiteral("gen on");
    r.engine.txtFilterCollectionList_Change();
    int gen = -1;
    for (int i = 0; i < r.engine.lstCollectionListFiltered().size(); ++i)
      if (r.engine.lstCollectionListFiltered().at(i).Description == "Gen On|Off") gen = i;
    // The lamp already holds this record, so the tick needs no new place in the unit's list. The
    // loop stays in state 2, and only the rows are built again.
    r.engine.lstCollectionListFiltered_ItemCheck(gen, true);
    QCOMPARE(r.RowCaptions(), QStringList{"Gen On|Off"});
    QCOMPARE(r.engine.ReadBackState(), 2);
  }

  void rowsPerEntryAreCapped() {
    ReadBackRig r;
    r.UseFixture();
    // 200 words of four bytes make the 800 bytes of value below; word count and value have to
    // agree for the unit's replies to fit its table.
    r.unit.gets[r.unit.GetIndex("Supply Level")].words = 200;
    r.unit.gets[r.unit.GetIndex("Supply Level")].value = QByteArray(800, '\0');
    WriteFile(r.dataFolder + "CollectionList.txt", "Supply Level\r\n");
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    // The cap limits rows, so a table that claims a huge word count cannot flood the status tab.
    // The cut is logged once, with the entry's name.
    QCOMPARE(r.rb.rows.size(), clsVexaReadBackLoop::MaxRowsPerEntry);
    QCOMPARE(r.log->GetErrorLog().count("Words Capped At 64: Supply Level"), 1);
  }

  void collectionListFromTheTable_data() {
    QTest::addColumn<bool>("advanced");
    QTest::newRow("advanced options hidden") << false;
    QTest::newRow("advanced options shown") << true;
  }
  void collectionListFromTheTable() {
    QFETCH(bool, advanced);
    ReadBackRig r;
    r.UseFixture();
    WriteFile(r.dataFolder + "CollectionList.txt", "Service Counter\r\nUnit Name\r\n");
    QVERIFY(r.ConnectFully());
    QStringList shown;
    for (const auto& e : r.engine.lstCollectionList()) shown.append(e.Description);
    // These entries, and those without a description, are never offered for ticking, since reading
    // them in a polled list makes no sense for the user.
    for (const char* d : {"Upload Log", "Upload Get/Put Table", "Extension Jump", "Get Last Entry", "End of List", ""})
      QVERIFY2(!shown.contains(d), d);
    QVERIFY(!shown.contains("Service Counter"));
    // A saved tick on a hidden entry counts as not found: it is logged and skipped, and the
    // remaining lines are still read.
    QVERIFY(r.Logged("OpenCollectionList - Item Not Found: Service Counter"));
    QVERIFY(r.RunToState(2));
    // The ticks saved while the advanced options were shown before.
    WriteFile(r.dataFolder + "CollectionList.txt", "Service Counter\r\nUnit Name\r\n");
    r.engine.setAdvancedOptionsShown(advanced);
    r.engine.ReloadGetPutTables();
    shown.clear();
    QStringList ticked;
    for (const auto& e : r.engine.lstCollectionList()) {
      shown.append(e.Description);
      if (e.Checked) ticked.append(e.Description);
    }
    QCOMPARE(shown.contains("Service Counter"), advanced);
    if (advanced && ticked.size() != 2) qWarning("%s", qPrintable(r.Log()));
    // The ticks come out in table order, not in the order of the file, which names "Service
    // Counter" first.
    QCOMPARE(ticked, (advanced ? QStringList{"Unit Name", "Service Counter"} : QStringList{"Unit Name"}));
  }

  // A reload before any connection has no table to build from. It must return without touching the
  // list or triggering the filter.
  void reloadGuard() {
    ReadBackRig r;
    r.UseFixture();
    r.engine.ReloadGetPutTables();  // no table yet
    QCOMPARE(r.site.calls.value("txtFilter_Change"), 0);
    QVERIFY(r.engine.lstCollectionList().isEmpty());
  }

  // ---------------------------------------------------------------- list files

  void collectionListFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("filtered");
    QTest::addColumn<int>("notFound");
    QTest::newRow("last line without CR LF") << QByteArray("Unit Name\r\nArc Count") << "" << QStringList{"Unit Name", "Arc Count"}
                                             << QStringList{} << 0;
    QTest::newRow("single line without CR LF") << QByteArray("Arc Count") << "" << QStringList{"Arc Count"} << QStringList{} << 0;
    QTest::newRow("ending with CR LF: no empty line") << QByteArray("Arc Count\r\n") << "" << QStringList{"Arc Count"}
                                                      << QStringList{} << 0;
    QTest::newRow("a stale line") << QByteArray("Gone\r\nArc Count\r\n") << "" << QStringList{"Arc Count"} << QStringList{} << 1;
    {
      // Blank lines say nothing; unknown ones are named a few at a time.
      QByteArray damaged = QByteArray("\r\n").repeated(3000);
      // 300 unknown names follow 3000 blank lines. The first 20 unknown ones are logged by name,
      // then one line gives the total of 300, so a damaged file cannot flood the log.
      for (int i = 0; i < 300; ++i) damaged += "Gone " + QByteArray::number(i) + "\r\n";
      QTest::newRow("blank and unknown lines") << (damaged + "Arc Count\r\n") << "" << QStringList{"Arc Count"}
                                               << QStringList{} << 20;
    }
    // The filter "power" matches "Forward Power" only. The ticked "Arc Count" is appended behind
    // the matches, so that the user can see and untick it.
    QTest::newRow("a tick the filter hides is shown")
        << QByteArray("Arc Count\r\n") << "power" << QStringList{"Arc Count"}
        << QStringList{"Forward Power", "Arc Count"} << 0;
  }
  void collectionListFile() {
    QFETCH(QByteArray, file);
    QFETCH(QString, filter);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, filtered);
    QFETCH(int, notFound);
    ReadBackRig r;
    r.UseFixture();
    r.site.filterText = filter;
    WriteFile(r.dataFolder + "CollectionList.txt", file);
    QVERIFY(r.ConnectFully());
    QStringList got;
    for (const auto& e : r.engine.lstCollectionList())
      if (e.Checked) got.append(e.Description);
    QCOMPARE(got, ticked);
    if (!filtered.isEmpty()) {
      QStringList f;
      for (const auto& e : r.engine.lstCollectionListFiltered()) f.append(e.Description);
      QCOMPARE(f, filtered);
      QVERIFY(r.engine.lstCollectionListFiltered().last().Checked);
    }
    QCOMPARE(r.log->GetErrorLog().count("OpenCollectionList - Item Not Found: "), notFound);
    // The summary has to appear when the names reached their limit of 20 and stay away otherwise;
    // comparing the two conditions checks both directions.
    QCOMPARE(r.Logged("OpenCollectionList - Items Not Found: 300 Lines In All"), notFound == 20);
    QVERIFY(!r.Logged("LoadCollectionListFromTable - OpenCollectionList Error"));
  }

  // A model of three items; the graph list file written and read back
  // through the windows' state.
  void graphListFile() {
    // No unit is connected here: saving and loading need only the model, the windows' state and
    // the data folder.
    ReadBackRig r;
    r.model.AddListItem(6, 1, "Supply Level Word 1", false, false, false, true);
    r.model.AddListItem(6, 2, "Supply Level Word 2", false, false, false, true);
    // The comma in the caption forces the quoting of that field; without it the line would break
    // into one field too many when read back.
    r.model.AddListItem(0, 0, "Power, Forward", false, false, false, true);
    r.model.Items[0].boolStripActive = true;
    r.model.Items[0].intStripYAxis = 2;
    r.rb.loggerTicks[0] = true;
    r.rb.scatterActive = {true, true, false, false, false};
    // The scatter arrays are indexed by plot and hold list indexes: plot 0 takes item 0 as its Y,
    // and plot 1 takes item 2 as its X.
    r.rb.scatterY[0] = 0;
    r.rb.scatterX[1] = 2;
    r.loop.SaveList();
    const QByteArray bytes = ReadFile(r.dataFolder + "GraphDataLogListV3.csv");
    // Caption, word, strip flag, axis and logger tick come first, then active, X and Y for each of
    // five plots, 20 fields in all. X and Y hold the plot's number where this item is that axis,
    // else -1: item 2 as X of plot 1 is written as 1.
    QCOMPARE(bytes.split('\n').first(),
             QByteArray("Supply Level Word 1,1,True,2,True,True,-1,0,True,-1,-1,False,-1,-1,False,-1,-1,False,-1,-1\r"));
    QVERIFY(bytes.contains("\"Power, Forward\",0,False,-1,False,True,-1,-1,True,1,-1,"));
    // Read back: the choices come back to the windows.
    r.rb.events.clear();
    r.loop.LoadList();
    QVERIFY(r.rb.events.contains("strip axis 2 Supply Level Word 1 1"));
    QVERIFY(r.rb.events.contains("scatter Y 0 Supply Level Word 1"));
    QVERIFY(r.rb.events.contains("scatter X 1 Power, Forward"));
    QVERIFY(r.rb.events.contains("logger tick 2 0"));
    QVERIFY(!r.Logged("Item Not Found"));
    // The loading flag keeps the file as it is.
    r.model.Items[0].intStripYAxis = 4;
    r.loop.boolLoadingLists = true;
    r.loop.SaveList();
    QCOMPARE(ReadFile(r.dataFolder + "GraphDataLogListV3.csv"), bytes);
  }

  void graphListFileLoadRules() {
    ReadBackRig r;
    r.model.AddListItem(6, 0, "Level", false, false, false, true);
    r.model.AddListItem(7, 1, "Level", false, false, false, true);
    r.model.AddListItem(8, 0, "Other", false, false, false, true);
    // 18 fields, which together with caption and word make the full 20. The "Level,0" line below
    // has just 5 and falls short.
    const QByteArray tail = ",False,-1,False,True,-1,-1,False,-1,-1,False,-1,-1,False,-1,-1,False,-1,-1\r\n";
    WriteFile(r.dataFolder + "GraphDataLogListV3.csv",
              "Stale,0" + tail + "Level,1" + tail + QByteArray("Level,0,True,3,True\r\nOther,0") + tail);
    r.loop.LoadList();
    // The stale line is logged and skipped; the duplicate caption resolves
    // by its word; the short line ends the load before "Other".
    QVERIFY(r.Logged("frmVexaWorkStation: LoadList - Item Not Found, Command Index: Stale, Command Word: 0"));
    QVERIFY(r.rb.events.contains("logger tick 1 0"));
    // The short line names this very item, yet none of its fields is applied: the count is checked
    // before anything reaches the windows.
    QVERIFY(!r.rb.events.contains("logger tick 0 0"));
    QVERIFY(!r.rb.events.contains("logger tick 2 0"));
    QVERIFY(r.Logged("LoadList - Too Few Fields: 5"));
  }

  void pulseEdgeListFile() {
    ReadBackRig r;
    r.model.PulseEdgeList = {{"Scatter Level 1", 16, false}, {"Scatter Level 2", 17, false}};
    QByteArray file;
    // Six lines for five series, numbered by their place in the file: the odd ones name level 2
    // and are on. The sixth, number 5, has no series to go to and is logged.
    for (int s = 0; s < 6; ++s) file += (s % 2 ? "Scatter Level 2,True\r\n" : "Scatter Level 1,False\r\n");
    WriteFile(r.dataFolder + "PulseEdgePlotListV1.csv", file);
    r.loop.LoadPulseEdgePlotList();
    QCOMPARE(r.rb.pulseEdgeSeries.size(), 5);
    QCOMPARE(r.rb.pulseEdgeSeries.value(3), (qMakePair(QStringLiteral("Scatter Level 2"), true)));
    QVERIFY(r.Logged("LoadPulseEdgePlotList - Series Out Of Range: 5"));
    r.loop.SavePulseEdgePlotList();
    const QByteArray saved = ReadFile(r.dataFolder + "PulseEdgePlotListV1.csv");
    QCOMPARE(saved.count("\r\n"), 5);
    QVERIFY(saved.startsWith("Scatter Level 1,False\r\nScatter Level 2,True\r\n"));
    // While the flag is set, the emptied series must not be written over the file, as would happen
    // when a save runs in the middle of a load.
    r.loop.boolLoadingPulseEdgeList = true;
    r.rb.pulseEdgeSeries.clear();
    r.loop.SavePulseEdgePlotList();
    QCOMPARE(ReadFile(r.dataFolder + "PulseEdgePlotListV1.csv"), saved);
  }

  // A list file refused for its size goes aside before the programming
  // pass writes the file anew: what the user had outlives the save.
  void oversizedListFileOutlivesTheSave_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("graph list") << modVexaListFiles::GraphListFileName << modVexaListFiles::MaxGraphListBytes;
    QTest::newRow("pulse-edge list") << modVexaListFiles::PulseEdgeListFileName << modVexaListFiles::MaxPulseEdgeListBytes;
    QTest::newRow("collection list") << modVexaListFiles::CollectionListFileName
                                     << modVexaListFiles::MaxCollectionListBytes;
  }
  void oversizedListFileOutlivesTheSave() {
    QFETCH(QString, name);
    QFETCH(qint64, limit);
    ReadBackRig r;
    r.UseFixture();
    // The text has 6 bytes, and one repeat more than limit / 6 always passes the limit: for a
    // limit of 100 that is 17 repeats, 102 bytes.
    const QByteArray big = QByteArray("Gone\r\n").repeated(int(limit / 6 + 1));
    WriteFile(r.dataFolder + name, big);
    QVERIFY(r.ConnectFully());
    QVERIFY(r.RunToState(2));
    const QFileInfo file(name);
    // The suffix goes before the extension, so "CollectionList.txt" is kept as
    // "CollectionList-too-large.txt" in the same folder.
    const QString aside = r.dataFolder + file.completeBaseName() + QStringLiteral("-too-large.") + file.suffix();
    QVERIFY2(r.Logged(QStringLiteral("; Kept As: ") + aside), qPrintable(r.log->GetErrorLog().left(2000)));
    QVERIFY(ReadFile(aside) == big);
    // The pass wrote the list anew in its place.
    QVERIFY(QFileInfo::exists(r.dataFolder + name));
    QVERIFY(QFileInfo(r.dataFolder + name).size() < limit);
  }

  void noDataFolderNothingReadOrWritten() {
    ReadBackRig r;
    r.model.AddListItem(6, 0, "Level", false, false, false, true);
    r.model.PulseEdgeList = {{"Scatter Level 1", 16, false}};
    // An empty folder path means there is no place for the files. Without a check the bare file
    // names would end up in the working directory; dataDir is still there to be looked at below.
    r.dataFolder.clear();
    r.loop.SaveList();
    r.loop.SavePulseEdgePlotList();
    r.loop.LoadList();
    r.loop.LoadPulseEdgePlotList();
    r.loop.RebuildStatusTab();
    QCOMPARE(QDir(r.dataDir.path()).entryList(QDir::Files), QStringList{});
    QVERIFY(!r.Logged("LoadList"));
    QVERIFY(r.rb.events.isEmpty());
  }

  // The old file stays whole, and the box comes from the event loop, once
  // until a write of that file succeeds again.
  void failedWriteShowsOneBoxLater() {
    SmallFileSystem fs(64);
    if (!fs.why().isEmpty()) QSKIP(qPrintable(fs.why()));
    ReadBackRig r;
    r.dataFolder = fs.root() + "/";
    // 200 lines of more than 80 characters each come to over 16 KB, too much for a file system
    // that has been filled up.
    for (int i = 0; i < 200; ++i) r.model.AddListItem(6, qint16(i), "Level Word " + QString::number(i), false, false, false, true);
    const QString path = r.dataFolder + "GraphDataLogListV3.csv";
    // The old file has to be written while there is still room, since it is the content that the
    // failed saves must leave alone.
    WriteFile(path, "old\r\n");
    fs.Fill();
    r.loop.SaveList();
    r.loop.SaveList();
    QVERIFY(r.rb.boxes.isEmpty());  // not inside the call
    QCoreApplication::processEvents();
    QCOMPARE(r.rb.boxes.size(), 1);
    QVERIFY(r.rb.boxes.first().startsWith("Save To File Error - "));
    QCOMPARE(ReadFile(path), QByteArray("old\r\n"));
    fs.Empty();
    // A successful write ends the silence for this file, so the next failure counts as a new one
    // and brings the second box.
    r.loop.SaveList();
    QVERIFY(ReadFile(path).startsWith("Level Word 0,0,"));
    fs.Fill();
    r.loop.SaveList();
    QCoreApplication::processEvents();
    QCOMPARE(r.rb.boxes.size(), 2);
  }
};

// Runs the tests with a QCoreApplication and no GUI: timers and posted calls work, while the
// windows are played by the rig's recorder. The moc include below is needed because the Q_OBJECT
// class is declared in a source file.
QTEST_GUILESS_MAIN(tst_clsVexaReadBackLoop)
#include "tst_clsVexaReadBackLoop.moc"
