// The options model without its window: the defaults of an empty store,
// the validation of an apply with its boxes, tabs and focus, the owner's
// refusal, the keys saved and their order, stored values that would be
// refused, the properties, and the commit when the window is shown.
#include "tests/datalog/OptionsFixture.h"

#include "datalog/clsVolumes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QPointer>
#include <QtTest>

using M = frmDataLoggingOptions;
using T = frmDataLoggingOptions::Text;

// Drives the options model through its public calls and compares three things after each step: the
// working texts and flags from W(), the committed values from the plain readers, and the enable
// states from E(). An edit changes the working values only; ApplyOptions validates them, may raise
// ApplyCancel, then commits, saves and raises Apply. Message boxes go to a scripted service that
// records each one and returns queued answers, so no test waits for a user. Settings live in one
// test section that is emptied before each run, and that section is the only state carried from
// one options object to the next.
class tst_frmDataLoggingOptions : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;

 private slots:
  // Qt Test calls this before every test function and again before every data row. A key left by
  // an earlier row would otherwise replace a default, and the new box service starts with no
  // recorded boxes and no queued answers.
  void init() {
    modSettings::DeleteSetting(TestSection);
    modSettings::Sync();
    m_boxes = std::make_unique<clsScriptedDialogService>();
  }
  void cleanup() { m_boxes.reset(); }

  // With both flags off the fixture leaves Load to the test, so the spy sees the one Apply that
  // the load raises. The working text and the committed number are compared separately where they
  // differ, as with the delay text "0.00" and the value 0.0f.
  void anEmptyStoreGivesTheDefaults() {
    OptionsFixture f(false, false);
    QSignalSpy applies(&f.options, &M::Apply);
    f.options.Load();
    QCOMPARE(applies.count(), 1);
    QCOMPARE(f.owner.Applies, 1);
    const M& o = f.options;
    QCOMPARE(o.LogDate(), false);
    QCOMPARE(o.LogTime(), true);
    QCOMPARE(o.LogRelativeTime(), true);
    QCOMPARE(o.W().TriggerDelay, QString("0.00"));
    QCOMPARE(o.TriggerDelay(), 0.0f);
    QCOMPARE(o.W().PreTriggerEnabled, 1);
    QCOMPARE(o.PreTriggerSize(), 100);
    QCOMPARE(o.W().PostTriggerEnabled, 1);
    QCOMPARE(o.PostTriggerSize(), 100);
    QCOMPARE(o.TriggerEdge(), 0);
    QCOMPARE(o.SamplingRate(), 1);
    QCOMPARE(o.SamplingPeriodToString(), QString("1"));
    QCOMPARE(o.SamplingPeriod(), 1.0f);
    QCOMPARE(o.FileNaming(), 1);
    QCOMPARE(o.FileName(), QString("LogFile_"));
    QCOMPARE(o.FileExtensionIndex(), 0);
    QCOMPARE(o.FileExtension(), QString("csv"));
    QCOMPARE(o.Directory(), QDir::currentPath());
    QCOMPARE(o.FileCreation(), 0);
    QCOMPARE(o.AppendHeader(), 0);
    QCOMPARE(o.ColumnSeparator(), QString(","));
    QCOMPARE(o.MaxFileSizeReachedAction(), 1);
    QCOMPARE(o.MaxFileSize(), 10240);
    QCOMPARE(o.HeaderComments(), QString());
    QCOMPARE(o.TriggerType(), 0);
    // -1 means that no description is chosen; 0 is already the first entry.
    QCOMPARE(o.TriggerDescriptionIndex(), int16_t(-1));
    QCOMPARE(o.TriggerBooleanThreshold(), true);
    QCOMPARE(o.HighThresholdToString(), QString());
    QCOMPARE(o.ListCount(), 0);
    QCOMPARE(o.OptionsChanged(), false);
    QCOMPARE(o.E().ListFileButtons, false);
    // Nothing is written by a load.
    QVERIFY(f.options.SavedKeys.isEmpty());
    QVERIFY(OptionsFixture::Stored().isEmpty());
  }

  // One box at a time: its text, the row's value, and what must happen.
  void validationBoundaries_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("variant");  // sampling rate, cache check state or trigger edge
    QTest::addColumn<QString>("title");  // empty: accepted
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");

    // Rows with an empty title are expected to pass. Their tab 0 and empty focus are only fillers,
    // because the test returns before it compares them.
    const QString spNan = "Sampling Period Is Not A Number - Tessaline";
    const QString spOut = "Sampling Period Out Of Bounds - Tessaline";
    const QString spOutText =
        "The sampling period is out of bounds.  It must be set to a value between 0.05 and 3600.  Please enter a "
        "new sampling period.";
    // Both ends of the range are allowed: 0.05 and 3600 pass, while 0.049 and 3600.5 are refused
    // with the sampling tab (2) in front and the focus on the period box.
    QTest::newRow("period 0.05") << "period" << "0.05" << 1 << "" << "" << 0 << "";
    QTest::newRow("period 3600") << "period" << "3600" << 1 << "" << "" << 0 << "";
    QTest::newRow("period 0.049") << "period" << "0.049" << 1 << spOut << spOutText << 2 << "txtSamplingPeriod";
    QTest::newRow("period 3600.5") << "period" << "3600.5" << 1 << spOut << spOutText << 2 << "txtSamplingPeriod";
    // 1e39 is above the largest float, about 3.4e38. It is still a number, so the out of bounds
    // box is expected and not the one for text that does not convert.
    QTest::newRow("period too large for a float")
        << "period" << "1e39" << 1 << spOut << spOutText << 2 << "txtSamplingPeriod";
    QTest::newRow("period abc") << "period" << "abc" << 1 << spNan
                                << "The sampling period is not a number.  Please enter a new sampling period." << 2
                                << "txtSamplingPeriod";
    // Sampling rate 0 does not use the period, so neither a value below the range nor plain text
    // in the box may block the apply.
    QTest::newRow("period 0.049 as fast as possible") << "period" << "0.049" << 0 << "" << "" << 0 << "";
    QTest::newRow("period abc as fast as possible") << "period" << "abc" << 0 << "" << "" << 0 << "";

    const QString mxOutText =
        "The maximum file size is out of bounds.  It must be set to a value of at least 1 kilobyte.  Please enter "
        "a new maximum file size.";
    const QString mxOut = "Maximum File Size Out Of Bounds - Tessaline";
    QTest::newRow("max size 1") << "max" << "1" << 0 << "" << "" << 0 << "";
    QTest::newRow("max size 0") << "max" << "0" << 0 << mxOut << mxOutText << 4 << "txtMaxFileSize";
    QTest::newRow("max size -5") << "max" << "-5" << 0 << mxOut << mxOutText << 4 << "txtMaxFileSize";
    // 99999999999 does not fit in a signed 32-bit integer, whose largest value is 2147483647. It
    // must be reported as out of bounds and must not wrap round into a size that looks valid.
    QTest::newRow("max size too large for 32 bits")
        << "max" << "99999999999" << 0 << mxOut << mxOutText << 4 << "txtMaxFileSize";
    // An empty box counts as not a number, not as zero, so it gets a different title from the "0"
    // row above.
    QTest::newRow("max size empty") << "max" << "" << 0 << "Maximum File Size Is Not A Number - Tessaline"
                                    << "The maximum file size is not a number.  Please enter a new maximum file size."
                                    << 4 << "txtMaxFileSize";

    const QString preOut = "Pre-Trigger Cache Size Out Of Bounds - Tessaline";
    const QString preOutText =
        "The pre-trigger cache size is out of bounds.  It must be set to a value between 1 and 10000.  Please "
        "enter a new pre-trigger cache size.";
    const QString postOut = "Post-Trigger Cache Size Out Of Bounds - Tessaline";
    const QString postOutText =
        "The post-trigger cache size is out of bounds.  It must be set to a value between 1 and 10000.  Please "
        "enter a new post-trigger cache size.";
    QTest::newRow("pre 1") << "pre" << "1" << 1 << "" << "" << 0 << "";
    QTest::newRow("pre 10000") << "pre" << "10000" << 1 << "" << "" << 0 << "";
    QTest::newRow("pre 0") << "pre" << "0" << 1 << preOut << preOutText << 1 << "txtPreTriggerSize";
    QTest::newRow("pre 10001") << "pre" << "10001" << 1 << preOut << preOutText << 1 << "txtPreTriggerSize";
    QTest::newRow("pre x") << "pre" << "x" << 1 << "Pre-Trigger Cache Size Is Not A Number - Tessaline"
                           << "The pre-trigger cache size is not a number.  Please enter a new pre-trigger cache size."
                           << 1 << "txtPreTriggerSize";
    // With the pre-trigger check box clear (variant 0) its size is not validated, so the 0 that
    // was refused two rows earlier passes. The post-trigger size follows the same rule below.
    QTest::newRow("pre 0 box clear") << "pre" << "0" << 0 << "" << "" << 0 << "";
    QTest::newRow("post 1") << "post" << "1" << 1 << "" << "" << 0 << "";
    QTest::newRow("post 10000") << "post" << "10000" << 1 << "" << "" << 0 << "";
    QTest::newRow("post 0") << "post" << "0" << 1 << postOut << postOutText << 1 << "txtPostTriggerSize";
    QTest::newRow("post 10001") << "post" << "10001" << 1 << postOut << postOutText << 1 << "txtPostTriggerSize";
    QTest::newRow("post 10001 box clear") << "post" << "10001" << 0 << "" << "" << 0 << "";

    const QString dlOut = "Trigger Delay Out Of Bounds - Tessaline";
    const QString dlOutText =
        "The trigger delay is out of bounds.  It must be set to a value between 0 and 3600 seconds.  Please enter "
        "a new trigger delay.";
    // Zero is a valid delay, unlike the cache sizes, which start at 1. The smallest refused step
    // below it is tested with -0.01.
    QTest::newRow("delay 0") << "delay" << "0" << 0 << "" << "" << 0 << "";
    QTest::newRow("delay 3600") << "delay" << "3600" << 0 << "" << "" << 0 << "";
    QTest::newRow("delay -0.01") << "delay" << "-0.01" << 0 << dlOut << dlOutText << 1 << "txtTriggerDelay";
    QTest::newRow("delay empty") << "delay" << "" << 0 << "Trigger Delay Is Not A Number - Tessaline"
                                 << "The trigger delay is not a number.  Please enter a new trigger delay." << 1
                                 << "txtTriggerDelay";

    const QString eq = "Invalid High/Low Thresholds - Tessaline";
    const QString eqText =
        "The high threshold is less then or equal to the low threshold.  The high threshold must be greater then "
        "the low threshold.  Please set a new high or low threshold.";
    // value: "high/low"
    QTest::newRow("equal, edge 3") << "thresholds" << "5/5" << 3 << eq << eqText << 1 << "txtHighThreshold";
    // Edges 3 and 4 use both thresholds and need high strictly above low: 5/5 and 5/6 are refused,
    // 6/5 passes. The focus goes to the high box even when the low value is the larger one.
    QTest::newRow("equal, edge 4") << "thresholds" << "5/5" << 4 << eq << eqText << 1 << "txtHighThreshold";
    QTest::newRow("low above high, edge 4") << "thresholds" << "5/6" << 4 << eq << eqText << 1 << "txtHighThreshold";
    QTest::newRow("apart, edge 4") << "thresholds" << "6/5" << 4 << "" << "" << 0 << "";
    // Edge 1 reads only the high threshold and edge 2 only the low one, so text in the other box
    // is ignored. The pair "5/x" therefore passes with edge 1 and is refused with edge 2.
    QTest::newRow("edge 1 checks only the high box") << "thresholds" << "5/x" << 1 << "" << "" << 0 << "";
    QTest::newRow("edge 1, high not a number")
        << "thresholds" << "x/5" << 1 << "High Threshold Is Not A Number - Tessaline"
        << "The high threshold is not a number.  Please enter a new high threshold." << 1 << "txtHighThreshold";
    QTest::newRow("edge 2 checks only the low box") << "thresholds" << "x/5" << 2 << "" << "" << 0 << "";
    QTest::newRow("edge 2, low not a number")
        << "thresholds" << "5/x" << 2 << "Low Threshold Is Not A Number - Tessaline"
        << "The low threshold is not a number.  Please enter a new low threshold." << 1 << "txtLowThreshold";
    QTest::newRow("no edge") << "thresholds" << "6/5" << 0 << "A Trigger Edge Must Be Chosen - Tessaline"
                             << "A trigger edge has not been selected.  Please choose a trigger edge." << 1
                             << "picTriggerEdges";
    QTest::newRow("a Boolean item needs no edge") << "boolean" << "" << 0 << "" << "" << 0 << "";
    QTest::newRow("no description")
        << "description" << "" << 0 << "A Trigger Description Must Be Chosen - Tessaline"
        << "A trigger description has not been chosen for threshold triggering.  Please choose a trigger "
           "description."
        << 1 << "cboTriggerDescription";
  }

  // Each row prepares a valid set of options, spoils or changes one value, and applies with the
  // query on. The edits go through the same calls for accepted and refused rows; only the checks
  // after the apply differ.
  void validationBoundaries() {
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(int, variant);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, tab);
    QFETCH(QString, focus);

    OptionsFixture f;
    RecordingOptions& o = f.options;
    // The trigger rows need a complete threshold trigger first, otherwise the apply could stop at
    // a missing description or edge before it reached the row's value. The period and file size
    // rows stay on the manual trigger.
    const bool threshold = box != "period" && box != "max";
    if (threshold) {
      f.ThresholdReady();
    }
    if (box == "period") {
      o.SelectSamplingRate(variant);
      o.setText(T::SamplingPeriod, value);
    } else if (box == "max") {
      o.setText(T::MaxFileSize, value);
    } else if (box == "pre") {
      o.setPreTriggerEnabled(variant);
      o.setText(T::PreTriggerSize, value);
    } else if (box == "post") {
      o.setPostTriggerEnabled(variant);
      o.setText(T::PostTriggerSize, value);
    } else if (box == "delay") {
      o.setText(T::TriggerDelay, value);
    } else if (box == "thresholds") {
      // Step the edge from 1 to the row's edge with the picture's Space key.
      while (o.W().TriggerEdge != variant) {
        if (variant == 0)
          o.TriggerEdgesBand(M::Band::Above);  // 1 -> 0
        else
          o.TriggerEdgesSpace();
      }
      // The value is split at the slash: "5/6" gives a high threshold of 5 and a low threshold of
      // 6.
      o.setText(T::HighThreshold, value.section('/', 0, 0));
      o.setText(T::LowThreshold, value.section('/', 1, 1));
    } else if (box == "boolean") {
      // Position 1 is the Boolean item. Choosing it must turn the edge picture off and the Boolean
      // threshold on, since a true or false value has no level to cross.
      o.SelectTriggerDescription(1);
      QCOMPARE(o.E().TriggerEdges, false);
      QCOMPARE(o.E().BooleanThreshold, true);
    } else if (box == "description") {
      o.SelectTriggerDescription(-1);
    }
    // An apply with nothing pending returns true without validating, so a row proves something
    // only if its edit is registered as a change first.
    QVERIFY(o.OptionsChanged());
    // Editing must leave the committed readers alone. These copies, taken after the edit and
    // before the apply, show later that a refused apply did not commit part of the values.
    const float periodBefore = o.SamplingPeriod();
    const int maxBefore = o.MaxFileSize();

    const bool applied = o.ApplyOptions(true);
    if (title.isEmpty()) {
      QVERIFY(applied);
      // value(0) returns a default box when the list is empty, so the failure message can be built
      // without an index out of range, and an unexpected box names itself in the test output.
      QVERIFY2(m_boxes->boxes.isEmpty(), qPrintable(m_boxes->boxes.value(0).title));
      QCOMPARE(f.applies->count(), 1);
      QCOMPARE(o.OptionsChanged(), false);
      QCOMPARE(o.TriggerType(), threshold ? 1 : 0);
      QVERIFY(!o.SavedKeys.isEmpty());
      return;
    }
    QVERIFY(!applied);
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].icon, IDialogService::Icon::Warning);
    QCOMPARE(m_boxes->boxes[0].title, title);
    QCOMPARE(m_boxes->boxes[0].text, text);
    QCOMPARE(o.CurrentTab(), tab);
    QCOMPARE(f.LastFocus(), focus);
    // Nothing saved, committed or raised; the edit stays pending.
    QVERIFY(o.SavedKeys.isEmpty());
    QVERIFY(OptionsFixture::Stored().isEmpty());
    QCOMPARE(f.applies->count(), 0);
    QCOMPARE(o.OptionsChanged(), true);
    // For the trigger rows the working type is already threshold, so a committed type of 0 shows
    // that the refusal came before any commit.
    QCOMPARE(o.TriggerType(), 0);
    QCOMPARE(o.SamplingPeriod(), periodBefore);
    QCOMPARE(o.MaxFileSize(), maxBefore);
  }

  // IsThresholdTriggerValid(true) runs the threshold checks without their effects: it returns
  // false for the high threshold "abc", but shows no box, keeps the current tab and moves no
  // focus.
  void theQuietCheckShowsNothing() {
    OptionsFixture f;
    f.ThresholdReady();
    f.options.setText(T::HighThreshold, QStringLiteral("abc"));
    const int tab = f.options.CurrentTab();
    QCOMPARE(f.options.IsThresholdTriggerValid(true), false);
    QVERIFY(m_boxes->boxes.isEmpty());
    QCOMPARE(f.options.CurrentTab(), tab);
    QCOMPARE(f.focus->count(), 0);
  }

  // Only states 1 and 3 make the owner ask before it lets an apply through. In state 2 the apply
  // goes ahead at once, as it does when stopped.
  void theOwnerIsAskedWhileItLogs_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("asked");
    QTest::newRow("stopped") << 0 << false;
    QTest::newRow("logging") << 1 << true;
    QTest::newRow("armed") << 2 << false;
    QTest::newRow("post-trigger") << 3 << true;
  }
  void theOwnerIsAskedWhileItLogs() {
    QFETCH(int, state);
    QFETCH(bool, asked);
    OptionsFixture f;
    f.owner.State = state;
    f.options.setText(T::FileName, QStringLiteral("Run_"));
    // Cancel is the answer to the owner's question. In the stopped and armed rows no box appears,
    // so this answer stays in the queue unused.
    m_boxes->boxAnswers << IDialogService::Result::Cancel;
    const bool applied = f.options.ApplyOptions(true);
    QCOMPARE(f.owner.Questions, asked ? 1 : 0);
    if (asked) {
      QCOMPARE(applied, false);
      QCOMPARE(m_boxes->boxes.size(), 1);
      QCOMPARE(m_boxes->boxes[0].title, QString("Options Changed - Turn Off Data Logging? - Tessaline"));
      // The refusal leaves the committed name at its default while "Run_" stays pending, so the
      // user can apply it later.
      QCOMPARE(f.options.FileName(), QString("LogFile_"));
      QCOMPARE(f.options.OptionsChanged(), true);
      QCOMPARE(f.applies->count(), 0);
      QCOMPARE(f.owner.State, state);
      QVERIFY(f.options.SavedKeys.isEmpty());
    } else {
      QCOMPARE(applied, true);
      QVERIFY(m_boxes->boxes.isEmpty());
      QCOMPARE(f.options.FileName(), QString("Run_"));
      QCOMPARE(f.applies->count(), 1);
    }
    // An apply without the query asks nothing.
    f.options.setText(T::FileName, QStringLiteral("Other_"));
    // The row's state is set again so that the second apply starts from the same condition as the
    // first. The question count must then stay at 1 or 0, which shows that the false argument
    // skips ApplyCancel even while the owner logs.
    f.owner.State = state;
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.owner.Questions, asked ? 1 : 0);
    QCOMPARE(f.options.FileName(), QString("Other_"));
  }

  // State 1 would make the owner ask, so a question here would show that ApplyOptions raised
  // ApplyCancel before it checked for pending changes. It returns true, because having nothing to
  // apply is not a failure.
  void nothingPendingAppliesQuietly() {
    OptionsFixture f;
    f.owner.State = 1;
    int asks = 0;
    connect(&f.options, &M::ApplyCancel, this, [&asks](bool&) { ++asks; });
    QVERIFY(f.options.ApplyOptions(true));
    QCOMPARE(asks, 0);
    QCOMPARE(f.applies->count(), 0);
    QVERIFY(m_boxes->boxes.isEmpty());
    QVERIFY(f.options.SavedKeys.isEmpty());
  }

  void theKeysAreSavedInOrder_data() {
    QTest::addColumn<bool>("threshold");
    QTest::addColumn<bool>("periodic");
    QTest::addColumn<QStringList>("keys");
    // The order and the spelling of these keys are both compared literally. Renaming one, even
    // "ColumnSeperator", would leave values already saved under the old name unread.
    const QStringList all{"LogDate",         "LogTime",       "LogRelativeTime",
                          "TriggerOffsetPeriod", "CacheEnabled", "CacheSize",
                          "PostTriggerEnabled",  "PostTriggerSize", "TriggerEdge",
                          "SamplingRateNew",     "SamplingPeriod",  "FileNaming",
                          "FileName",            "FileExtension",   "FileDirectory",
                          "FileCreation",        "AppendOption",    "MaxFileSize",
                          "MaxFileSizeReachedAction", "ColumnSeperator"};
    QStringList manualFast = all;
    // Four of the twenty keys depend on a choice: the delay and the two cache sizes are saved only
    // for a threshold trigger, the period only for periodic sampling. The manual and fast row
    // therefore expects sixteen keys.
    for (const char* k : {"TriggerOffsetPeriod", "CacheSize", "PostTriggerSize", "SamplingPeriod"})
      manualFast.removeAll(QString::fromLatin1(k));
    QTest::newRow("threshold, periodic") << true << true << all;
    QTest::newRow("manual, as fast as possible") << false << false << manualFast;
  }
  // The order is checked on SavedKeys, which records the writes as they happen. The stored map is
  // sorted by key, so it can only confirm the number of entries and their values.
  void theKeysAreSavedInOrder() {
    QFETCH(bool, threshold);
    QFETCH(bool, periodic);
    QFETCH(QStringList, keys);
    OptionsFixture f;
    RecordingOptions& o = f.options;
    if (threshold) {
      f.ThresholdReady();
      o.setText(T::TriggerDelay, QStringLiteral("2.50"));
      o.setText(T::PreTriggerSize, QStringLiteral("250"));
      o.setText(T::PostTriggerSize, QStringLiteral("75"));
    }
    o.SelectSamplingRate(periodic ? 1 : 0);
    // The period is edited in both rows. With sampling rate 0 the edit is neither validated nor
    // saved, which the shorter key list confirms.
    o.setText(T::SamplingPeriod, QStringLiteral("0.5"));
    o.SelectFileExtension(1);
    o.SelectColumnSeparator(3);
    o.setText(T::MaxFileSize, QStringLiteral("2048"));
    QVERIFY(o.ApplyOptions(false));
    QCOMPARE(o.SavedKeys, keys);

    const QMap<QString, QString> stored = OptionsFixture::Stored();
    QCOMPARE(QStringList(stored.keys()).size(), keys.size());
    QCOMPARE(stored.value("LogTime"), QString("1"));
    QCOMPARE(stored.value("TriggerEdge"), QString(threshold ? "1" : "0"));
    QCOMPARE(stored.value("SamplingRateNew"), QString(periodic ? "1" : "0"));
    QCOMPARE(stored.value("FileExtension"), QString("1"));
    QCOMPARE(stored.value("ColumnSeperator"), QString("3"));
    QCOMPARE(stored.value("MaxFileSize"), QString("2048"));
    QCOMPARE(stored.value("FileDirectory"), QDir::currentPath());
    if (threshold) {
      QCOMPARE(stored.value("TriggerOffsetPeriod"), QString("2.50"));
      QCOMPARE(stored.value("CacheSize"), QString("250"));
      QCOMPARE(stored.value("PostTriggerSize"), QString("75"));
    }
    if (periodic) QCOMPARE(stored.value("SamplingPeriod"), QString("0.5"));

    // A second options object reads them back.
    RecordingOptions again;
    again.setWinRegistrySection(TestSection);
    again.Load();
    QCOMPARE(again.MaxFileSize(), 2048);
    QCOMPARE(again.ColumnSeparator(), QString("#"));
    QCOMPARE(again.TriggerType(), 0);  // the trigger type is never stored
    QCOMPARE(again.SamplingRate(), periodic ? 1 : 0);
    if (threshold) {
      QCOMPARE(again.W().TriggerDelay, QString("2.50"));
      QCOMPARE(again.PreTriggerSize(), 250);
      QCOMPARE(again.TriggerEdge(), 1);
    }
  }

  // A stored value the validation would refuse loads as its default, so
  // the owner's list load applies without a box.
  void storedValuesThatWouldBeRefusedLoadAsDefaults_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Values outside the limits of the apply, or text that is no number, fall back to the default.
    // Valid ones are kept, but not all in the same form: the period stays as stored, the delay
    // gets two decimals, and the file size is rounded to a whole number, so 512.5 becomes 513.
    QTest::newRow("period 0.01") << "SamplingPeriod" << "0.01" << "1";
    QTest::newRow("period 4000") << "SamplingPeriod" << "4000" << "1";
    QTest::newRow("period abc") << "SamplingPeriod" << "abc" << "1";
    QTest::newRow("period 0.25 kept as stored") << "SamplingPeriod" << "0.25" << "0.25";
    QTest::newRow("max size 0") << "MaxFileSize" << "0" << "10240";
    QTest::newRow("max size 512.5 formatted") << "MaxFileSize" << "512.5" << "513";
    QTest::newRow("cache 0") << "CacheSize" << "0" << "100";
    QTest::newRow("post 20000") << "PostTriggerSize" << "20000" << "100";
    QTest::newRow("delay -1") << "TriggerOffsetPeriod" << "-1" << "0.00";
    QTest::newRow("delay 1.5 formatted") << "TriggerOffsetPeriod" << "1.5" << "1.50";
  }
  void storedValuesThatWouldBeRefusedLoadAsDefaults() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // The value has to be in the store before the fixture is built, because the fixture loads the
    // options while it is constructed.
    modSettings::SaveSetting(TestSection, key, stored);
    OptionsFixture f;
    const M::Working& w = f.options.W();
    // "CacheSize" is the key of the pre-trigger size. The last branch serves
    // "TriggerOffsetPeriod", the one key left over.
    const QString text = key == "SamplingPeriod"       ? w.SamplingPeriod
                         : key == "MaxFileSize"        ? w.MaxFileSize
                         : key == "CacheSize"          ? w.PreTriggerSize
                         : key == "PostTriggerSize"    ? w.PostTriggerSize
                                                       : w.TriggerDelay;
    QCOMPARE(text, shown);
    // All three items start ticked, so items 0 and 2 keep their state and only item 1 changes.
    // That gives two ticked items and one Apply. A changed tick applies at once and runs the
    // validation, which would show a box if a bad stored value had been loaded.
    for (int i = 0; i < 3; ++i) f.options.setItemChecked(i, i != 1);
    QVERIFY2(m_boxes->boxes.isEmpty(), qPrintable(m_boxes->boxes.value(0).title));
    QCOMPARE(f.options.ListCheckedCount(), 2);
    QCOMPARE(f.applies->count(), 1);  // one tick changed
  }

  // Text that is no number and numbers outside a control's choices are both ignored: LogTime stays
  // true with "x", LogDate stays false with "7", and extension 9 leaves csv.
  void aStoredValueThatDoesNotConvertKeepsTheControl() {
    modSettings::SaveSetting(TestSection, "LogTime", "x");
    modSettings::SaveSetting(TestSection, "LogDate", "7");
    modSettings::SaveSetting(TestSection, "FileExtension", "9");
    modSettings::SaveSetting(TestSection, "SamplingRateNew", "5");
    OptionsFixture f;
    QCOMPARE(f.options.LogTime(), true);
    QCOMPARE(f.options.LogDate(), false);
    QCOMPARE(f.options.FileExtension(), QString("csv"));
    QCOMPARE(f.options.SamplingRate(), 1);  // no option 5: back to periodic
  }

  void columnSeparator_data() {
    QTest::addColumn<int>("extension");
    QTest::addColumn<int>("separator");
    QTest::addColumn<QString>("expected");
    // With csv the separator is a comma whatever was chosen, and its control is disabled. The
    // seven choices take effect only for extension 1, where index 3 gives "#".
    for (int s = 0; s < 7; ++s)
      QTest::addRow("csv, separator %d", s) << 0 << s << ",";
    const char* txt[] = {",", ";", ":", "#", "*", "&", "!"};
    for (int s = 0; s < 7; ++s) QTest::addRow("txt, separator %d", s) << 1 << s << txt[s];
  }
  void columnSeparator() {
    QFETCH(int, extension);
    QFETCH(int, separator);
    QFETCH(QString, expected);
    OptionsFixture f;
    f.options.SelectFileExtension(extension);
    f.options.SelectColumnSeparator(separator);
    QCOMPARE(f.options.E().ColumnSeparator, extension == 1);
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.options.ColumnSeparator(), expected);
  }

  // The working flag is 1 by default, yet the readers return false while the applied trigger is
  // manual. Callers can thus rely on PreTriggerEnabled and PostTriggerEnabled without testing the
  // trigger type themselves.
  void preAndPostTriggerNeedTheThresholdTrigger() {
    OptionsFixture f;
    QCOMPARE(f.options.W().PreTriggerEnabled, 1);
    QCOMPARE(f.options.PreTriggerEnabled(), false);
    QCOMPARE(f.options.PostTriggerEnabled(), false);
    f.ThresholdReady();
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.options.PreTriggerEnabled(), true);
    QCOMPARE(f.options.PostTriggerEnabled(), true);
    // The owner's record shows what it could read at the moment of Apply. The commit must
    // therefore be finished before the signal is raised, or the owner would still see the manual
    // trigger.
    QCOMPARE(f.owner.Last.TriggerType, 1);
    QCOMPARE(f.owner.Last.TriggerDescriptionIndex, 0);
    QCOMPARE(f.owner.Last.ThresholdValid, true);
  }

  void thresholdNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    // Text that gives no finite float reads as 0, including 1e39, "inf" and numbers with a comma.
    // Blanks around a number are allowed.
    QTest::newRow("empty") << "" << 0.0f;
    QTest::newRow("abc") << "abc" << 0.0f;
    QTest::newRow("too large for a float") << "1e39" << 0.0f;
    QTest::newRow("decimal comma is not a number") << "2,5" << 0.0f;
    QTest::newRow("grouped digits are not a number") << "1,500" << 0.0f;
    QTest::newRow("infinite") << "inf" << 0.0f;
    QTest::newRow("12.5") << "12.5" << 12.5f;
    QTest::newRow("blanks around") << " -3 " << -3.0f;
  }
  void thresholdNumbers() {
    QFETCH(QString, text);
    QFETCH(float, value);
    OptionsFixture f;
    f.options.setText(T::HighThreshold, text);
    f.options.setText(T::LowThreshold, text);
    // The trigger is manual here, so the thresholds are not validated and even "abc" can be
    // committed. The number readers then give 0, while HighThresholdToString still returns the
    // text exactly as typed.
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.options.HighThreshold(), value);
    QCOMPARE(f.options.LowThreshold(), value);
    QCOMPARE(f.options.HighThresholdToString(), text);
  }

  // A new list makes the old description position meaningless, so loading one puts the trigger
  // back to manual and the index to -1, both in the committed values.
  void afterLoadListTheTriggerIsManualWithoutDescription() {
    OptionsFixture f;
    f.ThresholdReady();
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.options.TriggerType(), 1);
    // The earlier apply saved its keys. Clearing the record lets the last check show that loading
    // a list writes nothing, although it does reach the owner through Apply.
    f.options.SavedKeys.clear();
    f.LoadTestList();
    QCOMPARE(f.options.TriggerType(), 0);
    QCOMPARE(f.options.TriggerDescriptionIndex(), int16_t(-1));
    QCOMPARE(f.options.TriggerDescription(), QString());
    QCOMPARE(f.options.IsThresholdTriggerValid(true), false);
    QCOMPARE(f.options.ListCount(), 3);
    QCOMPARE(f.options.ListCheckedCount(), 3);
    QCOMPARE(f.options.E().ListFileButtons, true);
    QCOMPARE(f.options.OptionsChanged(), false);
    QCOMPARE(f.owner.Last.CheckedCount, 3);
    QVERIFY(m_boxes->boxes.isEmpty());
    QVERIFY(f.options.SavedKeys.isEmpty());
  }

  void theTriggerDescriptionReaders() {
    OptionsFixture f;
    f.options.SelectTriggerType(1);
    f.options.SelectTriggerDescription(1);  // "RF On", a Boolean
    // Position 0 stands for true, the default, and position 1 for false.
    f.options.SelectBooleanThreshold(1);
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.options.TriggerDescriptionIndex(), int16_t(1));
    QCOMPARE(f.options.TriggerDescription(), QString("RF On"));
    QCOMPARE(f.options.TriggerIsBoolean(), QString("True"));
    QCOMPARE(f.options.TriggerBooleanThreshold(), false);
    // The readers follow the box while its entries are rebuilt.
    f.options.setItemTick(0, false);
    QCOMPARE(f.options.W().TriggerDescriptionPos, 0);
    QCOMPARE(f.options.TriggerDescription(), QString());
  }

  void directoryAndFileName_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a folder") << "sub" << "sub/LogFile_";
    // The root already ends in a slash, so joining must not add a second one: "/" and "LogFile_"
    // give "/LogFile_", while "sub" needs the separator.
    QTest::newRow("the root") << "/" << "/LogFile_";
  }
  void directoryAndFileName() {
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    QString path = folder == "/" ? QStringLiteral("/") : tmp.filePath(folder);
    QDir().mkpath(path);
    // The temporary path is known only at run time, so it is put in front of the expected value
    // here. QFETCH made a local copy, so the table row is not changed.
    if (folder != "/") expected = tmp.path() + "/" + expected;
    OptionsFixture f;
    f.options.SelectFolder(path);
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.options.DirectoryAndFileName(), expected);
    QCOMPARE(f.owner.Last.DirectoryAndFileName, expected);
  }

  // The setter first makes the working type 1 and then applies, which is refused for want of a
  // description. The edit stays pending until Showing puts the applied values back; if it
  // committed them instead, a refused trigger would become active just by opening the window.
  void aRefusedThresholdSetterIsNotCommittedByTheNextShow() {
    OptionsFixture f;
    f.options.SetTriggerTypeToThreshold();
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("A Trigger Description Must Be Chosen - Tessaline"));
    QCOMPARE(f.options.CurrentTab(), 1);
    QCOMPARE(f.options.TriggerType(), 0);
    QCOMPARE(f.options.W().TriggerType, 1);
    QCOMPARE(f.options.OptionsChanged(), true);
    f.options.Showing();
    QCOMPARE(f.options.TriggerType(), 0);
    QCOMPARE(f.options.W().TriggerType, 0);
    QCOMPARE(f.options.OptionsChanged(), false);
    QCOMPARE(f.applies->count(), 0);
    // A second show commits nothing new either.
    f.options.Showing();
    QCOMPARE(f.options.TriggerType(), 0);
  }

  void theManualSetterApplies() {
    OptionsFixture f;
    f.ThresholdReady();
    QVERIFY(f.options.ApplyOptions(false));
    f.owner.State = 1;
    // The owner would ask in state 1, but the false argument skips the query, so the trigger goes
    // back to manual without a box. The second Apply counted below is the one from this call; the
    // first came from the preparation.
    f.options.SetTriggerTypeToManual(false);  // the stop command: no question
    QCOMPARE(f.owner.Questions, 0);
    QCOMPARE(f.options.TriggerType(), 0);
    QCOMPARE(f.applies->count(), 2);
  }

  void aDeletedFolderBecomesTheCurrentDirectoryOnShow() {
    auto tmp = std::make_unique<QTemporaryDir>();
    OptionsFixture f;
    f.options.SelectFolder(tmp->path());
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.options.Directory(), tmp->path());
    const int saved = int(f.options.SavedKeys.size());
    const QString path = tmp->path();
    // Destroying the QTemporaryDir removes the folder from disk, which is why its path was copied
    // first.
    tmp.reset();
    QVERIFY(!QFileInfo::exists(path));
    f.options.Showing();
    QCOMPARE(f.options.Directory(), QDir::currentPath());
    // Falling back to the current directory changes the committed value only. No key is written,
    // no Apply is raised, and the store keeps the old path.
    QCOMPARE(int(f.options.SavedKeys.size()), saved);
    QCOMPARE(f.applies->count(), 1);
    QCOMPARE(OptionsFixture::Stored().value("FileDirectory"), path);
  }

  // One edit of each kind is left pending: edge, text, tick and trigger type. Cancel has to
  // restore the values of the last apply and not the defaults, so the trigger stays threshold with
  // edge 1, and the picture and the list position follow. The Apply count stays at 1.
  void cancelPutsTheAppliedValuesBack() {
    OptionsFixture f;
    f.ThresholdReady();
    QVERIFY(f.options.ApplyOptions(false));
    f.options.TriggerEdgesSpace();  // 1 -> 2
    f.options.setText(T::FileName, QStringLiteral("x"));
    f.options.setItemTick(0, false);
    f.options.SelectTriggerType(0);
    f.options.Cancel();
    const M::Working& w = f.options.W();
    QCOMPARE(w.TriggerType, 1);
    QCOMPARE(w.TriggerEdge, 1);
    QCOMPARE(f.options.E().EdgePicture, QString("waveabove"));
    QCOMPARE(w.TriggerDescriptionPos, 0);
    QCOMPARE(w.Ticks, QVector<bool>({true, true, true}));
    QCOMPARE(w.FileName, QString("LogFile_"));
    QCOMPARE(f.options.OptionsChanged(), false);
    QCOMPARE(f.applies->count(), 1);
  }

  void aLongListRedrawsOncePerCommand() {
    // The options are loaded but the fixture's own list is left out, so the spy counts the redraw
    // of this long list alone.
    OptionsFixture f(true, false);
    QStringList descriptions;
    QVector<bool> flags;
    for (int i = 0; i < 500; ++i) {
      descriptions << QStringLiteral("Value %1").arg(i);
      flags << (i % 2 == 0);
    }
    QSignalSpy redraws(&f.options, &M::WorkingChanged);
    f.options.LoadList(descriptions, flags, flags, QVector<bool>(500, false));
    QCOMPARE(redraws.count(), 1);
    redraws.clear();
    f.options.ListSelectAll();
    // Ticking 500 items one by one would redraw and rebuild the entries for each; the command must
    // announce a single change at its end. The even-numbered half of the items carries the trigger
    // flag, which gives 250 entries.
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(int(f.options.W().TriggerEntries.size()), 250);
    QCOMPARE(int(f.options.W().Ticks.count(true)), 500);
  }

  // The inner block ends the life of the temporary folder while it is still the current directory,
  // so the process is left without a valid one. The options then use the home folder, and the
  // applied drive must not come out empty.
  void aDeletedCurrentDirectoryFallsBackToHome() {
    const QString start = QDir::currentPath();
    {
      QTemporaryDir gone;
      QVERIFY(QDir::setCurrent(gone.path()));
    }
    OptionsFixture f;
    QCOMPARE(f.options.Directory(), QDir::homePath());
    QVERIFY(!f.options.AppliedDrive().isEmpty());
    // The current directory belongs to the whole process, and other tests compare against it, so
    // it is put back.
    QDir::setCurrent(start);
  }

  // The German default locale swaps the roles of comma and point. "0,5" must still be refused and
  // "0.5" accepted, and "1.024" must read as a little over 1, giving 1, where German grouping
  // would make it 1024.
  void numbersAreReadInTheCLocale() {
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // setDefault replaces it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OptionsFixture f;
    f.options.setText(T::SamplingPeriod, QStringLiteral("0,5"));
    QVERIFY(!f.options.ApplyOptions(false));
    QCOMPARE(m_boxes->boxes.value(0).title, QString("Sampling Period Is Not A Number - Tessaline"));
    f.options.setText(T::SamplingPeriod, QStringLiteral("0.5"));
    f.options.setText(T::MaxFileSize, QStringLiteral("1.024"));  // not a thousands group
    QVERIFY(f.options.ApplyOptions(false));
    QCOMPARE(f.options.SamplingPeriod(), 0.5f);
    QCOMPARE(f.options.MaxFileSize(), 1);
    QLocale::setDefault(before);
  }

  // An exit asked for while one of the options' boxes is up releases the
  // data logging window and the options with it: the box returns into an
  // object that is gone, and nothing of it is touched.
  void releasedWhileItsBoxIsUp_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("a refused value") << "refuse";
    QTest::newRow("a drive not ready") << "drive";
    QTest::newRow("the owner's question") << "question";
  }
  // The fixture is not used, because it owns its options and the test has to delete them itself. A
  // heap object watched by a QPointer can be deleted from inside the box, and the pointer then
  // turns null.
  void releasedWhileItsBoxIsUp() {
    QFETCH(QString, step);
    struct ReleasingBoxes : clsScriptedDialogService {
      std::function<void()> during;
      Result MessageBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                        Buttons buttons) override {
        const Result r = clsScriptedDialogService::MessageBox(parent, icon, title, text, buttons);
        // The action is cleared before it runs, so a second box cannot delete the options again.
        // The answer was fetched beforehand and is still returned to a caller whose object has
        // gone, which is the situation under test.
        if (during) std::exchange(during, nullptr)();
        return r;
      }
    } boxes;
    struct Volumes : clsVolumes {
      QStringList Drives() const override { return {QStringLiteral("/"), QStringLiteral("/dead/")}; }
      QString DriveOf(const QString&) const override { return QStringLiteral("/"); }
      bool IsReady(const QString& d) const override { return d == QLatin1String("/"); }
    } volumes;
    clsVolumes::SetInstance(&volumes);
    QPointer<RecordingOptions> o = new RecordingOptions;
    o->Load();
    o->LoadList(TestDescriptions(), {false, true, false}, {true, true, false}, {true, true, true});
    QSignalSpy focus(o.data(), &frmDataLoggingOptions::FocusControl);
    bool asked = false;
    // This lambda takes the owner's part. It holds a reference to the flag across the box, so the
    // flag must not be a member of the options, which may be deleted before the box returns.
    connect(o.data(), &frmDataLoggingOptions::ApplyCancel, this, [&](bool& cancel) {
      asked = true;
      if (modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Question, "Turn Off?", "?",
                                           IDialogService::Buttons::OkCancel) != IDialogService::Result::Ok)
        cancel = true;
    });
    boxes.during = [&o] { delete o.data(); };
    if (step == "drive") {
      o->SelectDrive(QStringLiteral("/dead/"));
    } else {
      o->SelectSamplingRate(1);
      // "abc" fails the validation and brings up the warning box. "2" is valid, so the apply gets
      // as far as ApplyCancel and the box comes from the question.
      o->setText(frmDataLoggingOptions::Text::SamplingPeriod, step == "refuse" ? "abc" : "2");
      boxes.boxAnswers << IDialogService::Result::Ok;
      // The question is answered with Ok, so nothing was cancelled, yet the call must return
      // false: the object went away during the box and there is nothing left to commit to.
      QVERIFY(!o->ApplyOptions(step == "question"));
    }
    // The local object is withdrawn before the checks, because a failed check returns from the
    // function at once and would leave a pointer to a destroyed object behind.
    clsVolumes::SetInstance(nullptr);
    QVERIFY(o.isNull());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(asked, step == "question");
    // A refused period normally moves the focus to its box. No signal may come here, since the
    // options are gone by the time the box returns.
    QCOMPARE(focus.count(), 0);
  }

  // Refusing a drive sends the model back to the applied one, which is now not ready either. It
  // must stop there: one box for "/dead/", one for "/", and then no further try, or the two steps
  // would repeat without end.
  void anAppliedDriveThatIsGoneIsNotTriedForever() {
    // Every drive but the root of the current directory refuses; the
    // applied drive then goes away too.
    struct Volumes : clsVolumes {
      bool rootReady = true;
      QStringList Drives() const override { return {QStringLiteral("/"), QStringLiteral("/dead/")}; }
      QString DriveOf(const QString&) const override { return QStringLiteral("/"); }
      bool IsReady(const QString& d) const override { return d == QLatin1String("/") && rootReady; }
    } volumes;
    clsVolumes::SetInstance(&volumes);
    OptionsFixture f;
    QCOMPARE(f.options.AppliedDrive(), QString("/"));
    // The root has to be ready while the fixture loads, so that it becomes the applied drive. Only
    // then is it taken away.
    volumes.rootReady = false;
    f.options.SelectDrive(QStringLiteral("/dead/"));
    clsVolumes::SetInstance(nullptr);
    QCOMPARE(m_boxes->boxes.size(), 2);
    QCOMPARE(m_boxes->boxes[1].title, QString("Drive Not Ready - Tessaline"));
    QCOMPARE(f.options.W().Drive, QString("/"));
    // The drive text is back at "/", but the change stays marked as pending.
    QVERIFY(f.options.OptionsChanged());
  }
};

// The test class is declared in this source file, so the generated moc code has to be included
// here as well; without it the class has no meta-object and the program does not link.
QTEST_MAIN(tst_frmDataLoggingOptions)
#include "tst_frmDataLoggingOptions.moc"
