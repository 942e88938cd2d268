// The logging engine: records, triggers, cache, post-trigger records,
// sampling, the countdown and the stops that happen inside a write.
#include "DataLogEngineFixture.h"
#include "datalog/clsDataLogOptionsSettings.h"
#include "tests/datalog/OptionsFixture.h"

#include <QtTest>

// Drives a logging engine one value call at a time and checks its state, the notices it raised and
// the lines in its log file. Most tests write settings straight into the fixture's `f.s`, call
// ApplyReset so that the engine takes them up and arms when a trigger is set, then feed values and
// move the clock by hand, which makes the relative times exact. Boxes raised inside a value call
// stay pending until `f.Events()` runs, so tests look at the box list before and after it. One
// test replaces the fixture's settings with the real options model to cover the path in both
// directions.
class tst_clsDataLogEngine : public QObject {
  Q_OBJECT
 private slots:
  void recordTakesLatestValueAndIgnoresUntickedItems();
  // Qt Test pairs a slot with the slot of the same name plus `_data` and runs it once per row, so
  // renaming one of a pair without the other leaves QFETCH without its columns.
  void thresholdEdges_data();
  void thresholdEdges();
  void booleanTriggerOnFalse();
  void preTriggerCacheWritesOldestFirst_data();
  void preTriggerCacheWritesOldestFirst();
  void postTriggerWritesExactCountThenRearms();
  void triggerDelayHoldsBackRecordsButNotTheCache();
  void periodicSamplingRunsFromLastWrite();
  void recordIncompleteWhenConditionEnds_data();
  void recordIncompleteWhenConditionEnds();
  void stopWhileArmedDisarms();
  void applyWithThresholdArms();
  void countdownText_data();
  void countdownText();
  void lowDiskDuringCacheFlushEndsTheStart();
  void sizeLimitStopInsideValueCall();
  void armsAndDisarmsThroughTheOptionsModel();
  void unknownSettings_data();
  void unknownSettings();
  void aFailingStartShowsItsBox_data();
  void aFailingStartShowsItsBox();
};

// A failure during a start writes its line and shows "Error Starting Data
// Logging": at once for the Start command, after the owner's value call
// for a trigger.
void tst_clsDataLogEngine::aFailingStartShowsItsBox_data() {
  QTest::addColumn<bool>("byTrigger");
  QTest::newRow("Start command") << false;
  QTest::newRow("a firing trigger") << true;
}

void tst_clsDataLogEngine::aFailingStartShowsItsBox() {
  QFETCH(bool, byTrigger);
  DataLogEngineFixture f;
  auto log = std::make_shared<clsErrorLog>();
  f.engine.setErrorLogObj(log);
  if (byTrigger) f.Threshold(1, 0, 10);
  f.engine.ApplyReset();
  // Set after ApplyReset, so the reset works with a readable period and the failure first shows up
  // in the start itself.
  f.s.PeriodUnreadable = true;
  if (byTrigger) {
    f.engine.LogSingleValue(0, 20);
    // Nothing may pop up while the owner is still inside its value call; the box is there only
    // after the pending events have run.
    QVERIFY(f.boxes.boxes.isEmpty());
    f.Events();
  } else {
    f.engine.mnuFileStartDataLogging_Click();
  }
  // Both rows end in the same single box and the same debug line, which names the Start command
  // even when a trigger began the logging.
  QCOMPARE(f.boxes.boxes.size(), 1);
  QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Error Starting Data Logging - Tessaline"));
  QCOMPARE(f.boxes.boxes[0].text,
           QStringLiteral("There was an error starting the data logging.\r\n\r\n0: sampling period unreadable"));
  QVERIFY(log->GetErrorLog().contains(
      "frmDataLogging: mnuFileStartDataLogging_Click - 0: sampling period unreadable"));
  // What was done before the failure stays done: the file is open.
  QVERIFY(f.engine.FileOpen());
}

void tst_clsDataLogEngine::recordTakesLatestValueAndIgnoresUntickedItems() {
  DataLogEngineFixture f;
  f.List(4, {true, true, true, false});
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  QCOMPARE(f.engine.LoggingState(), dlLogging);
  f.engine.LogSingleValue(0, 1);
  // A second value for an item before the record is complete replaces the first, so the record
  // below holds 2 and not 1.
  f.engine.LogSingleValue(0, 2);
  f.engine.LogSingleValue(3, 99);  // not ticked: ignored even while logging
  f.engine.LogSingleValue(1, 3);
  // Item 2 is ticked and has no value yet, so the record is still incomplete and nothing is in the
  // file.
  QCOMPARE(f.Records(f.engine.LogFileName()).size(), 0);
  // The last missing ticked item completes the record, which is written within this call. Item 3
  // is not ticked, so it neither holds the record back nor gets a column.
  f.engine.LogSingleValue(2, 4);
  QCOMPARE(f.Records(f.engine.LogFileName()), QStringList{QStringLiteral("0.000,2,3,4")});
}

// A string of states, one per value: 0 stopped, 1 logging, 2 armed.
void tst_clsDataLogEngine::thresholdEdges_data() {
  QTest::addColumn<int>("edge");
  QTest::addColumn<float>("low");
  QTest::addColumn<float>("high");
  QTest::addColumn<QVector<float>>("values");
  QTest::addColumn<QString>("states");
  // Both limits belong to the range: 9 leaves the engine armed, 10 and 20 log, and 21 ends the
  // condition and arms it again, giving 2112.
  QTest::newRow("4 between") << 4 << 10.f << 20.f << QVector<float>{9, 10, 20, 21} << "2112";
  // The limits count as outside too: 10 and 20 both log, while 15 between them arms again. A value
  // equal to a limit therefore satisfies edge 3 as well as edge 4.
  QTest::newRow("3 outside") << 3 << 10.f << 20.f << QVector<float>{15, 10, 15, 20, 21} << "21211";
  // Reaching the high limit is enough: 20 logs and 19.99 does not. Edge 2 in the next row mirrors
  // this at the low limit, and the limit that an edge does not use is left at 0.
  QTest::newRow("1 at high") << 1 << 0.f << 20.f << QVector<float>{19.99f, 20, 25, 19.99f} << "2112";
  QTest::newRow("2 at low") << 2 << 10.f << 0.f << QVector<float>{10.01f, 10, 3, 10.01f} << "2112";
}

void tst_clsDataLogEngine::thresholdEdges() {
  QFETCH(int, edge);
  QFETCH(float, low);
  QFETCH(float, high);
  QFETCH(QVector<float>, values);
  QFETCH(QString, states);
  DataLogEngineFixture f;
  f.Threshold(edge, low, high);
  f.engine.ApplyReset();
  QString seen;
  for (float v : values) {
    f.engine.LogSingleValue(0, v);
    // The state is read after each value call has returned, so a start or a rearm has to happen
    // within the call that caused it.
    seen += QString::number(f.engine.LoggingState());
  }
  QCOMPARE(seen, states);
}

void tst_clsDataLogEngine::booleanTriggerOnFalse() {
  DataLogEngineFixture f;
  f.s.Trigger = 1;
  f.s.BooleanThreshold = false;
  f.engine.ApplyReset();
  QString seen;
  for (bool v : {true, false, false, true}) {
    f.engine.LogBooleanValue(0, v);
    seen += QString::number(f.engine.LoggingState());
  }
  // The two False values start and continue the logging. The closing True ends the condition and
  // is not written, which is why the file holds two records and not three.
  QCOMPARE(seen, QStringLiteral("2112"));
  QCOMPARE(f.Records(f.Path("LogFile_1.csv")), (QStringList{"0.000,False", "0.000,False"}));
}

void tst_clsDataLogEngine::preTriggerCacheWritesOldestFirst_data() {
  QTest::addColumn<int>("cacheSize");
  QTest::addColumn<int>("cached");
  QTest::addColumn<int>("expected");
  // One slot fewer than the cache size reaches the file as history: 100 slots give 99 older
  // records, and a single slot gives none. With 5 records in 100 slots nothing has been pushed
  // out, so all 5 are written.
  QTest::newRow("100 slots, 500 records") << 100 << 500 << 99;
  QTest::newRow("1 slot") << 1 << 500 << 0;
  QTest::newRow("fewer records than slots") << 100 << 5 << 5;
}

void tst_clsDataLogEngine::preTriggerCacheWritesOldestFirst() {
  QFETCH(int, cacheSize);
  QFETCH(int, cached);
  QFETCH(int, expected);
  DataLogEngineFixture f;
  f.Threshold(1, 0, 100);
  f.s.Pre = true;
  f.s.PreSize = cacheSize;
  f.engine.ApplyReset();
  QCOMPARE(f.engine.LoggingState(), dlArmed);
  for (int i = 0; i < cached; ++i) {
    f.clock.Advance(10);
    // The values run upwards from -1000, so they stay below the threshold of 100 and each one
    // tells its place in the sequence.
    f.engine.LogSingleValue(0, float(i - 1000));
  }
  f.clock.Advance(10);
  f.engine.LogSingleValue(0, 200);  // fires and is the first logged record
  QCOMPARE(f.engine.LoggingState(), dlLogging);
  const QStringList lines = f.Records(f.engine.LogFileName());
  QCOMPARE(lines.size(), expected + 1);
  for (int k = 0; k < expected; ++k) {
    const int value = cached - expected + k - 1000;
    // Cached times count back from the newest cached record, 10 ms apart: with 99 lines the first
    // is at -0.980 and the last at zero. That last product is a negative zero, which prints as
    // -0.000, hence the replacement in the comparison.
    const double rel = -0.01 * (expected - 1 - k);
    QCOMPARE(lines[k], QStringLiteral("%1,%2").arg(QString::number(rel, 'f', 3)).arg(value).replace("-0.000", "0.000"));
  }
  // The firing record starts the time again at 0.000, although the clock moved 10 ms after the
  // last cached one.
  QCOMPARE(lines.last(), QStringLiteral("0.000,200"));
}

void tst_clsDataLogEngine::postTriggerWritesExactCountThenRearms() {
  DataLogEngineFixture f;
  f.Threshold(1, 0, 10);
  f.s.Post = true;
  f.s.PostSize = 100;
  f.s.Rate = 1;  // post-trigger records ignore the period
  f.s.Period = 3600;
  f.engine.ApplyReset();
  f.engine.LogSingleValue(0, 10);
  // The name is taken while the file is open, because the engine has closed it by the time the
  // records are read.
  const QString file = f.engine.LogFileName();
  // 5 ends the condition. Instead of arming at once, the engine goes to the post-trigger state and
  // reports it with notice 3.
  f.engine.LogSingleValue(0, 5);
  QCOMPARE(f.engine.LoggingState(), dlPostTrigger);
  QCOMPARE(f.events.last(), 3);
  for (int i = 0; i < 150; ++i) f.engine.LogSingleValue(0, 4);
  QCOMPARE(f.engine.LoggingState(), dlArmed);
  QVERIFY(!f.engine.FileOpen());
  // One record from the firing value and exactly 100 from after the condition ended. 151 values
  // arrived after it, so the surplus is dropped. The clock never moves here, so a one-hour period
  // would have held these records back had it applied.
  QCOMPARE(f.Records(file).size(), 1 + 100);
  QCOMPARE(f.events.last(), 2);
}

void tst_clsDataLogEngine::triggerDelayHoldsBackRecordsButNotTheCache() {
  DataLogEngineFixture f;
  f.Threshold(1, 0, 10);
  f.s.Delay = 5;
  f.s.Pre = true;
  f.s.PreSize = 3;
  f.engine.ApplyReset();
  f.engine.LogSingleValue(0, 1);
  f.clock.Advance(500);
  f.engine.LogSingleValue(0, 2);
  f.clock.Advance(500);
  f.engine.LogSingleValue(0, 11);  // fires at t = 0
  // The values are 11 to 16, one second apart. Those at 1 to 4 seconds fall within the delay of 5
  // and are dropped, as is the firing value itself; 15 arrives at exactly 5 seconds and is
  // written, so the end of the delay is inclusive.
  for (int t = 1; t <= 6; ++t) {
    f.clock.Advance(1000);
    f.engine.LogSingleValue(0, float(10 + t));
  }
  // The two cached records are written despite the delay, with times relative to the newer of
  // them. The later records count from the firing.
  QCOMPARE(f.Records(f.engine.LogFileName()),
           (QStringList{"-0.500,1", "0.000,2", "5.000,15", "6.000,16"}));
}

void tst_clsDataLogEngine::periodicSamplingRunsFromLastWrite() {
  DataLogEngineFixture f;
  f.s.Rate = 1;
  f.s.Period = 1;
  f.engine.ApplyReset();
  f.engine.mnuFileStartDataLogging_Click();
  for (int i = 0; i <= 10; ++i) {
    f.engine.LogSingleValue(0, float(i));
    f.clock.Advance(300);
  }
  // Values come every 300 ms with a period of 1 second. The first one due after 0 is at 1.2, and
  // the next period runs from there to 2.2, so value 8 at 2.4 is written. A fixed grid of whole
  // seconds would have taken value 7 at 2.1 instead.
  QCOMPARE(f.Records(f.engine.LogFileName()), (QStringList{"0.000,0", "1.200,4", "2.400,8"}));
}

void tst_clsDataLogEngine::recordIncompleteWhenConditionEnds_data() {
  QTest::addColumn<bool>("post");
  QTest::addColumn<QStringList>("records");
  QTest::newRow("post-trigger off: dropped") << false << QStringList{"0.000,10,1"};
  // The unfinished record is carried over: 5 replaces the 12 already held for item 0, and item 1
  // then completes it as 5,2. With a post-trigger count of 1 that record also ends the phase, so
  // both rows finish armed.
  QTest::newRow("post-trigger on: first post record") << true << QStringList{"0.000,10,1", "0.000,5,2"};
}

void tst_clsDataLogEngine::recordIncompleteWhenConditionEnds() {
  QFETCH(bool, post);
  QFETCH(QStringList, records);
  DataLogEngineFixture f;
  f.List(2);
  f.Threshold(1, 0, 10);
  f.s.Post = post;
  f.s.PostSize = 1;
  f.s.Creation = 0;
  f.engine.ApplyReset();
  f.engine.LogSingleValue(0, 10);
  f.engine.LogSingleValue(1, 1);
  f.engine.LogSingleValue(0, 12);  // incomplete when the condition ends
  f.engine.LogSingleValue(0, 5);
  f.engine.LogSingleValue(1, 2);
  QCOMPARE(f.Records(f.engine.LogFileName()), records);
  QCOMPARE(f.engine.LoggingState(), dlArmed);
}

void tst_clsDataLogEngine::stopWhileArmedDisarms() {
  DataLogEngineFixture f;
  f.Threshold(1, 0, 10);
  f.engine.ApplyReset();
  QCOMPARE(f.engine.LoggingState(), dlArmed);
  QVERIFY(f.engine.StopEnabled());
  f.engine.mnuFileStopDataLogging_Click();
  QCOMPARE(f.engine.LoggingState(), dlStopped);
  // Stopping also clears the trigger type in the settings. Without that the engine would still
  // have a condition to watch, and the value 50 below would start logging again.
  QCOMPARE(f.s.Trigger, 0);
  QVERIFY(f.engine.StartEnabled());
  QVERIFY(!f.engine.StopEnabled());
  QCOMPARE(f.engine.StatusImage(), QStringLiteral("notlogging"));
  f.engine.LogSingleValue(0, 50);
  QCOMPARE(f.engine.LoggingState(), dlStopped);
  // Arming creates no file; one appears only when logging starts.
  QVERIFY(f.LogFiles().isEmpty());
}

void tst_clsDataLogEngine::applyWithThresholdArms() {
  DataLogEngineFixture f;
  f.Threshold(1, 0, 10);
  f.s.PreSize = 7;
  f.engine.ApplyReset();
  QCOMPARE(f.engine.LoggingState(), dlArmed);
  // A single reset gives a single notice, with the armed state as its number.
  QCOMPARE(f.events, QVector<int>{2});
  QCOMPARE(f.engine.CacheSize(), 7);
  QCOMPARE(f.engine.StatusImage(), QStringLiteral("loggingarmed"));
  // The automatic number is still a placeholder here, since no file has been opened to fix it.
  QCOMPARE(f.engine.FileNameText(), QStringLiteral("LogFile_<Auto#>.csv"));
  QCOMPARE(f.engine.FileSizeText(), QStringLiteral("N/A"));
  f.s.PreSize = 0;  // a size the arrays cannot take leaves them as they were
  f.engine.ApplyReset();
  QCOMPARE(f.engine.CacheSize(), 7);
}

void tst_clsDataLogEngine::countdownText_data() {
  QTest::addColumn<int>("trigger");
  QTest::addColumn<int>("rate");
  QTest::addColumn<bool>("start");
  QTest::addColumn<QString>("text");
  // The period and the delay are both 2 seconds and the clock moves 250 ms, so a running countdown
  // reads 1.750. A manual start shows no trigger delay, even though one is set.
  QTest::newRow("stopped") << 0 << 1 << false << "N/A";
  QTest::newRow("armed") << 1 << 1 << false << "N/A";
  QTest::newRow("manual asap") << 0 << 0 << true << "Period: ASAP";
  QTest::newRow("threshold asap") << 1 << 0 << true << "Period: ASAP, Trigger Delay: 1.750";
  QTest::newRow("manual periodic") << 0 << 1 << true << "Period: 1.750";
  // Nothing written during the delay: the first record is still due.
  QTest::newRow("threshold periodic") << 1 << 1 << true << "Period: 0.000, Trigger Delay: 1.750";
  QTest::newRow("unknown rate") << 0 << 7 << true << "N/A";
}

void tst_clsDataLogEngine::countdownText() {
  QFETCH(int, trigger);
  QFETCH(int, rate);
  QFETCH(bool, start);
  QFETCH(QString, text);
  DataLogEngineFixture f;
  auto log = std::make_shared<clsErrorLog>();
  f.engine.setErrorLogObj(log);
  f.Threshold(1, 0, 10);
  // Replaces the trigger type that Threshold has just set, so the manual rows keep the other
  // threshold settings but do not arm.
  f.s.Trigger = trigger;
  f.s.Rate = 1;
  f.s.Period = 2;
  f.s.Delay = 2;
  f.engine.ApplyReset();
  if (start) {
    if (trigger == 1)
      f.engine.LogSingleValue(0, 20);  // fires; written at once after the start
    else
      f.engine.mnuFileStartDataLogging_Click();
    f.engine.LogSingleValue(0, 20);
  }
  // The row's rate comes in only now. The start and the first write ran with the periodic rate in
  // every row, so an unknown rate of 7 is met by the countdown and not by the value calls.
  f.s.Rate = rate;
  f.clock.Advance(250);
  QCOMPARE(f.engine.TimeUntilNextSampleText(), text);
  // Compared with `rate == 7` so that the test also fails if a known rate writes the debug line.
  QCOMPARE(log->GetErrorLog().contains("tmrUpdateTimeUntilSample - Unknown Sampling Rate: 7"), rate == 7);
}

void tst_clsDataLogEngine::lowDiskDuringCacheFlushEndsTheStart() {
  DataLogEngineFixture f;
  f.Threshold(1, 0, 10);
  f.s.Pre = true;
  f.s.PreSize = 10;
  f.engine.ApplyReset();
  // 20 records overfill the 10 slots, so the flush has more records to write than the two that get
  // through before the disk rule changes its answer.
  for (int i = 0; i < 20; ++i) f.engine.LogSingleValue(0, 1);
  // The third record of the flush finds the disk full.
  f.disk.Rule = [](int n) { return n >= 3 ? qint64(104857600) : qint64(1) << 40; };
  f.events.clear();
  f.engine.LogSingleValue(0, 20);
  QCOMPARE(f.engine.LoggingState(), dlStopped);
  QCOMPARE(f.s.Trigger, 0);
  // The start ended during its own flush, so the logging state is never announced; listeners see
  // only the stop.
  QVERIFY(!f.events.contains(1));
  QCOMPARE(f.events.last(), 0);
  QVERIFY(!f.engine.FileOpen());
  QCOMPARE(f.Records(f.Path("LogFile_1.csv")).size(), 2);
  QVERIFY(f.boxes.boxes.isEmpty());  // not inside the value call
  f.Events();
  QCOMPARE(f.boxes.boxes.size(), 1);
  QVERIFY(f.boxes.boxes[0].title.startsWith("Data Logging - Low Disk Space - "));
  // Further read-backs neither restart nor box again.
  for (int i = 0; i < 5; ++i) f.engine.LogSingleValue(0, 20);
  f.Events();
  QCOMPARE(f.boxes.boxes.size(), 1);
}

void tst_clsDataLogEngine::sizeLimitStopInsideValueCall() {
  DataLogEngineFixture f;
  auto log = std::make_shared<clsErrorLog>();
  f.engine.setErrorLogObj(log);
  f.List(2);
  f.Threshold(1, 0, 10);
  f.s.MaxKb = 1;
  f.s.MaxAction = 0;
  f.engine.ApplyReset();
  int values = 0;
  // The bound on `values` ends the loop if the stop never comes. The records complete on the
  // string value, so the stop happens inside that call while the engine is still writing.
  while (f.engine.LoggingState() != dlStopped && values < 10000) {
    f.engine.LogSingleValue(0, 20);
    f.engine.LogStringValue(1, QStringLiteral("a fairly long unit string"));
    ++values;
  }
  QCOMPARE(f.engine.LoggingState(), dlStopped);
  QCOMPARE(f.s.Trigger, 0);
  const QByteArray bytes = f.Read(f.Path("LogFile_1.csv"));
  // The limit is 1 KB. The record that reaches it is written whole, so the file may be somewhat
  // larger than 1024 bytes but ends with a full line.
  QVERIFY(bytes.size() >= 1024);
  QVERIFY(bytes.endsWith("\r\n"));
  f.Events();
  QVERIFY(f.boxes.boxes.isEmpty());  // the user chose this stop
  QVERIFY(log->GetErrorLog().contains("frmDataLogging: WriteRecord - Maximum File Size Reached: "));
}

void tst_clsDataLogEngine::armsAndDisarmsThroughTheOptionsModel() {
  // The options model works on stored settings, so values left by a previous run could change the
  // starting point of this one.
  modSettings::DeleteSetting(TestSection);  // what an earlier run saved
  modSettings::Sync();
  clsScriptedDialogService boxes;
  OptionsFixture o;
  clsDataLogOptionsSettings settings(o.options);
  clsDataLogEngine engine(settings);
  // This connection lets a change in the options reach the engine: SetTriggerTypeToThreshold below
  // arms it with no direct call to ApplyReset.
  QObject::connect(&o.options, &frmDataLoggingOptions::Apply, &engine, &clsDataLogEngine::ApplyReset);
  o.ThresholdReady();
  o.options.SetTriggerTypeToThreshold();
  // `value(0)` gives a default box when the list is empty, so building the failure text cannot
  // index out of range.
  QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
  QCOMPARE(engine.LoggingState(), dlArmed);
  QCOMPARE(engine.CacheSize(), 100);
  engine.mnuFileStopDataLogging_Click();
  QCOMPARE(engine.LoggingState(), dlStopped);
  // The stop goes back through the settings adapter to the model, so the options show no trigger
  // either.
  QCOMPARE(o.options.TriggerType(), 0);
  engine.LogSingleValue(0, 50);  // no trigger any more
  QCOMPARE(engine.LoggingState(), dlStopped);
}

// A setting outside its values: the debug line, and for the file options
// the box, with logging stopped and no second box from later read-backs.
void tst_clsDataLogEngine::unknownSettings_data() {
  QTest::addColumn<QString>("setting");
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("text");
  // An empty title marks a setting that only writes a debug line. The last two rows prevent the
  // log file from being opened, so they expect a box and a stop as well.
  QTest::newRow("edge 0") << "edge0" << "frmDataLogging: CheckSingleTrigger - No Trigger Edge Error" << "" << "";
  QTest::newRow("edge 5") << "edge5" << "frmDataLogging: CheckSingleTrigger - Unknown Trigger Edge: 5" << "" << "";
  QTest::newRow("sampling rate") << "rate" << "frmDataLogging: LogValue - Unknown Sampling Rate: 4" << "" << "";
  QTest::newRow("file naming") << "naming" << "frmDataLogging: OpenLoggingFile - Unknown File Naming: 3"
                               << "Data Logging - Invalid File Naming Option - Tessaline"
                               << "The file naming option 3 is unknown.  Data logging can not be started.  Please "
                                  "check that the data logging options are valid.";
  QTest::newRow("file extension") << "extension" << "frmDataLogging: OpenLoggingFile - Unknown File Extension: xyz"
                                  << "Data Logging - Invalid File Extension - Tessaline"
                                  << "The file extension xyz is unknown.  Data logging can not be started.  Please "
                                     "make sure that the data logging options are valid.";
}

void tst_clsDataLogEngine::unknownSettings() {
  QFETCH(QString, setting);
  QFETCH(QString, line);
  QFETCH(QString, title);
  QFETCH(QString, text);
  DataLogEngineFixture f;
  auto log = std::make_shared<clsErrorLog>();
  f.engine.setErrorLogObj(log);
  f.Threshold(1, 0, 10);
  if (setting == "edge0") f.s.Edge = 0;
  if (setting == "edge5") f.s.Edge = 5;
  f.engine.ApplyReset();
  // The edges are set before the reset, but these three change only once the engine is armed, so
  // the firing value is what meets them.
  if (setting == "rate") f.s.Rate = 4;
  if (setting == "naming") f.s.Naming = 3;
  if (setting == "extension") f.s.ExtensionIndex = 5;
  f.engine.LogSingleValue(0, 20);
  // A second value above the threshold would repeat the failed start if the trigger were still
  // set; the count of one box below rules that out.
  f.engine.LogSingleValue(0, 30);
  QVERIFY2(log->GetErrorLog().contains(line), qPrintable(log->GetErrorLog()));
  if (title.isEmpty()) {
    QVERIFY(f.boxes.boxes.isEmpty());
    return;
  }
  QCOMPARE(f.engine.LoggingState(), dlStopped);
  QCOMPARE(f.s.Trigger, 0);
  // The trigger fired inside the value call: its box comes after it.
  QVERIFY(f.boxes.boxes.isEmpty());
  f.Events();
  QCOMPARE(f.boxes.boxes.size(), 1);
  QCOMPARE(f.boxes.boxes[0].title, title);
  QCOMPARE(f.boxes.boxes[0].text, text);
}

// Runs with a QCoreApplication and no GUI, so a test added here must not create a QWidget.
QTEST_GUILESS_MAIN(tst_clsDataLogEngine)
#include "tst_clsDataLogEngine.moc"
