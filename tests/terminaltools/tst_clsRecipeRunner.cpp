// The recipe runner on the test clock and a recording channel: the checks
// of Run, the status texts and events of each tick, delays, loop-back, Halt,
// refused writes, Stop, and a recipe replaced under a run.
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "terminaltools/clsRecipeModel.h"
#include "terminaltools/clsRecipeRunner.h"
#include "tests/terminaltools/RecipeTestSupport.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <QTest>

namespace {
using Icon = IDialogService::Icon;

// Title of the box for a write the channel refuses. A tick that fails with an error has a
// different title, so the two cases can be told apart.
const QString SendErrorTitle = QStringLiteral("Error Sending Recipe Step - Tessaline");

// The runner over a model and a channel, its events recorded in order:
// "starting", "stopped", "looped", "buttons" and "status <text>".
struct Rig {
  // The runner is never handed the clock or the dialogs, yet Advance drives its ticks and its
  // boxes land here, so both work just by being alive. Keep them declared ahead of the runner.
  clsTestClock clock;
  clsScriptedDialogService dialogs;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsRecipeModel model;
  clsRecipeTestChannel channel;
  // Holds a pointer to the model, so it is declared after it: built later and destroyed first.
  clsRecipeRunner runner{&model};
  QStringList events;

  // The lambdas capture this, so a Rig must stay where it was built and not be copied or moved.
  Rig() {
    runner.setIOChannelObj(&channel);
    runner.setErrorLogObj(log);
    QObject::connect(&runner, &clsRecipeRunner::RecipeStarting, [this] { events << "starting"; });
    QObject::connect(&runner, &clsRecipeRunner::RecipeStopped, [this] { events << "stopped"; });
    QObject::connect(&runner, &clsRecipeRunner::RecipeLooped, [this] { events << "looped"; });
    QObject::connect(&runner, &clsRecipeRunner::RecipeButtonsUpdated, [this] { events << "buttons"; });
    QObject::connect(&runner, &clsRecipeRunner::RecipeStatusUpdated,
                     [this](const QString& s) { events << QStringLiteral("status ") + s; });
  }
  // Steps as "t:text", "d:seconds" or "b:hex".
  void Steps(const QStringList& steps) {
    for (const QString& s : steps) {
      // Cuts the two-character prefix, so "d:2.000" gives "2.000". A prefix other than "t:" or
      // "d:" falls through to a byte step.
      const QString v = s.mid(2);
      const bool ok = s.startsWith("t:")   ? model.AddTextStep(v, true)
                      : s.startsWith("d:") ? model.AddDelayStep(v, true)
                                           : model.AddByteStep(v, true);
      // A failed check marks the test as failed but returns from Steps only; the calling test runs
      // on.
      QVERIFY2(ok, qPrintable(s));
    }
  }
  // One tick is one millisecond of test time: 1000 of them take a delay from 2.0 to 1.0 seconds.
  void Tick(int n = 1) { clock.Advance(n); }
  // Ticks until the status changes, at most limitMs.
  void TickUntilStatus(const QString& status, int limitMs) {
    // Running into the limit is not reported here, so callers check the status or the time
    // afterwards.
    for (int i = 0; i < limitMs && runner.Status() != status; ++i) clock.Advance(1);
  }
  // Empties the record as it reads it, so the next comparison covers only what happened since.
  QStringList Take() {
    QStringList e = events;
    events.clear();
    return e;
  }
};
}  // namespace

// Each test builds its own Rig, so no step, event or time carries over. The pattern to know is
// that Run only selects and announces the first step; the following tick carries it out and
// announces the next one.
class tst_clsRecipeRunner : public QObject {
  Q_OBJECT
 private slots:
  void runChecksThePortBeforeTheSteps_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("hasSteps");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString portTitle = QStringLiteral("Recipe - Port Not Open - Tessaline");
    const QString portText = QStringLiteral(
        "The port is not open.  The recipe can not be run.  Please open the port and try again.");
    // Both conditions fail in this row, and expecting the port box is what pins the order of the
    // checks. Open with steps is left out because that run would start.
    QTest::newRow("closed, empty") << false << false << portTitle << portText;
    QTest::newRow("closed, with steps") << false << true << portTitle << portText;
    QTest::newRow("open, empty") << true << false << QStringLiteral("Recipe Is Empty - Tessaline")
                                 << QStringLiteral(
                                        "The recipe is empty.  Please open a recipe or add steps to the recipe "
                                        "and try again.");
  }
  void runChecksThePortBeforeTheSteps() {
    QFETCH(bool, open);
    QFETCH(bool, hasSteps);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Rig rig;
    rig.channel.open = open;
    if (hasSteps) rig.Steps({"t:AT"});
    rig.Take();
    rig.runner.Run();
    VERIFY_ONLY_BOX(rig.dialogs, Icon::Warning, title, text);
    QCOMPARE(rig.events, QStringList());
    QVERIFY(!rig.runner.Running());
    // Ten more ticks show that the refused Run left no timer going that would send the step.
    rig.Tick(10);
    QVERIFY(rig.channel.sent.isEmpty());
  }

  void runWithoutChannelIsAClosedPort() {
    Rig rig;
    // Takes away the channel the Rig set. The step added next rules out the box for an empty
    // recipe.
    rig.runner.setIOChannelObj(nullptr);
    rig.Steps({"t:AT"});
    rig.runner.Run();
    QCOMPARE(rig.dialogs.boxes.size(), 1);
    QCOMPARE(rig.dialogs.boxes[0].title, QStringLiteral("Recipe - Port Not Open - Tessaline"));
  }

  void textDelayByteRecipe() {
    Rig rig;
    rig.Steps({"t:A", "d:2.000", "b:0D"});
    rig.Take();
    rig.runner.Run();
    // "(CR)" is how the status shows the carriage return appended to the text step; the channel
    // gets the real character, "A\r".
    QCOMPARE(rig.Take(), QStringList({"starting", "status Running Recipe Step 1: Text = A(CR)", "buttons"}));
    QCOMPARE(rig.model.SelectedRow(), 0);
    QVERIFY(rig.channel.sent.isEmpty());

    rig.Tick();
    QCOMPARE(rig.channel.sent, QByteArray("A\r"));
    // A delay is first announced with its text as entered, 2.000. The next tick replaces that with
    // the time left, in one decimal and with the unit.
    QCOMPARE(rig.Take(), QStringList({"status Running Recipe Step 2: Delay = 2.000", "looped"}));
    QCOMPARE(rig.model.SelectedRow(), 1);

    // One millisecond into the delay 1.999 s are left, shown as 2.0; after 1000 more it is 0.999
    // s, shown as 1.0.
    rig.Tick();
    QCOMPARE(rig.Take(), QStringList({"status Running Recipe Step 2: Delay = 2.0 (sec)", "looped"}));
    rig.Tick(1000);
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 2: Delay = 1.0 (sec)"));
    rig.Take();
    rig.TickUntilStatus(QStringLiteral("Running Recipe Step 3: Byte = 0x0D"), 2000);
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 3: Byte = 0x0D"));
    // The byte step is announced but not yet sent; that takes one more tick.
    QCOMPARE(rig.channel.sent, QByteArray("A\r"));
    // The delay counts from the write of the step before it.
    QVERIFY(rig.clock.MonotonicNs() - rig.channel.writeNs[0] >= 2000000000LL);

    rig.Take();
    rig.Tick();
    QCOMPARE(rig.channel.sent, QByteArray("A\r\r"));
    // Without a loop the tick that sends the last step also ends the run, and "looped" still comes
    // last.
    QCOMPARE(rig.Take(), QStringList({"status Recipe Stopped", "buttons", "stopped", "looped"}));
    QVERIFY(!rig.runner.Running());
    QCOMPARE(rig.model.SelectedRow(), 2);
    rig.Tick(100);
    QCOMPARE(rig.channel.sent, QByteArray("A\r\r"));
    QVERIFY(rig.dialogs.boxes.isEmpty());
  }

  void delayAsFirstStepCountsFromRun() {
    Rig rig;
    rig.Steps({"d:0.5", "b:41"});
    rig.runner.Run();
    rig.TickUntilStatus(QStringLiteral("Running Recipe Step 2: Byte = 0x41"), 1000);
    // No write precedes this delay, so it is measured from Run. The clock reading is used as
    // elapsed time, which needs a clock that starts at about zero; the upper bound leaves 2 ms for
    // the ticks.
    QVERIFY(rig.clock.MonotonicNs() >= 500000000LL);
    QVERIFY(rig.clock.MonotonicNs() <= 502000000LL);
    QVERIFY(rig.channel.sent.isEmpty());
    rig.Tick();
    QCOMPARE(rig.channel.sent, QByteArray("A"));
  }

  void loopsBackToTheChosenStep() {
    Rig rig;
    rig.Steps({"t:A", "d:2.000", "b:0D"});
    rig.model.setLoop(true);
    // The index counts from zero, so 1 means step 2, the delay; the text step is not repeated.
    rig.model.setLoopStepIndex(1);
    rig.runner.Run();
    // The text goes out in the first millisecond and the byte step at about 2, 4 and 6 s. That
    // makes three carriage returns on top of the one belonging to A.
    rig.Tick(7000);
    QVERIFY(rig.runner.Running());
    // A once, then a CR about every 2 s.
    QCOMPARE(rig.channel.sent, QByteArray("A\r\r\r\r"));
    QVERIFY(rig.events.contains("status Running Recipe Step 2: Delay = 2.000"));
    rig.runner.Stop();
    QCOMPARE(rig.runner.Status(), QStringLiteral("Recipe Stopped"));
    QVERIFY(rig.dialogs.boxes.isEmpty());
  }

  void singleTextStepLoopsEveryTick() {
    Rig rig;
    rig.model.setAppendCarriageReturn(false);
    rig.Steps({"t:x"});
    rig.model.setLoop(true);
    QCOMPARE(rig.model.LoopStepText(), QStringLiteral("1"));
    rig.runner.Run();
    rig.Take();
    rig.Tick(5);
    QCOMPARE(rig.channel.sent, QByteArray("xxxxx"));
    // Five separate writes, so the steps are not gathered into one.
    QCOMPARE(rig.channel.writes.size(), 5);
    QCOMPARE(rig.events.count("looped"), 5);
    QCOMPARE(rig.events.count("status Running Recipe Step 1: Text = x"), 5);
  }

  void haltDuringADelay() {
    Rig rig;
    rig.Steps({"t:A", "d:5", "b:42"});
    rig.runner.Run();
    rig.Tick();
    QCOMPARE(rig.channel.sent, QByteArray("A\r"));
    // The tick above wrote A and so began the delay; this is the time the 5 s are counted from.
    const int64_t delayStart = rig.clock.MonotonicNs();
    rig.runner.setHalt(true);
    rig.Take();
    rig.Tick(2000);
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 2: Delay = 3.0 (sec)"));
    // A delay tick normally ends with "looped"; a halted one does not.
    QVERIFY(!rig.events.contains("looped"));
    // The countdown goes on while halted, to 0.0 ...
    rig.clock.Advance((delayStart + 5000000000LL - rig.clock.MonotonicNs()) / 1000000 + 500);
    // Half a second past the end the time left stays at 0.0 instead of going negative, and the
    // halt is not shown yet.
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 2: Delay = 0.0 (sec)"));
    // ... and from 1 s after its end says it is halted.
    rig.Tick(600);
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 2: Delay = 0.0 (sec) - Halted"));
    QCOMPARE(rig.channel.sent, QByteArray("A\r"));
    QCOMPARE(rig.model.SelectedRow(), 1);
    QVERIFY(!rig.events.contains("looped"));

    rig.runner.setHalt(false);
    rig.Take();
    rig.Tick();
    // The delay ran out during the halt, so the first tick after it moves straight on without
    // waiting again.
    QCOMPARE(rig.Take(), QStringList({"status Running Recipe Step 3: Byte = 0x42", "looped"}));
    rig.Tick();
    QCOMPARE(rig.channel.sent, QByteArray("A\rB"));
  }

  void runWhileHaltedWaitsAtTheFirstStep() {
    Rig rig;
    rig.Steps({"t:A", "b:42"});
    rig.runner.setHalt(true);
    rig.runner.Run();
    QVERIFY(rig.runner.Running());
    rig.Take();
    // Exactly 1000 ms are not enough for the halted text; the two ticks further down pass the
    // limit.
    rig.Tick(1000);
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 1: Text = A(CR)"));
    QVERIFY(rig.events.isEmpty());
    rig.Tick(2);
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 1: Text = A(CR) - Halted"));
    QVERIFY(rig.channel.sent.isEmpty());
    rig.runner.setHalt(false);
    rig.Tick();
    QCOMPARE(rig.channel.sent, QByteArray("A\r"));
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 2: Byte = 0x42"));
  }

  void refusedWriteStopsWithoutLooped_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("text") << "t:AT";
    QTest::newRow("byte") << "b:0D";
  }
  void refusedWriteStopsWithoutLooped() {
    QFETCH(QString, step);
    Rig rig;
    // The second step would show up in the events or the selection if the run went on after the
    // refusal.
    rig.Steps({step, "t:never"});
    rig.runner.Run();
    // Set after Run, so the port check passes and the refusal meets the first tick.
    rig.channel.refuse = true;
    rig.Take();
    rig.Tick();
    VERIFY_ONLY_BOX(rig.dialogs, Icon::Warning, SendErrorTitle,
                    "There was an error sending the recipe step data.  Please make sure the port is open and "
                    "properly setup.  The recipe will be stopped.");
    // "looped" is missing here, unlike at a normal end or after an error in the tick.
    QCOMPARE(rig.Take(), QStringList({"status Recipe Stopped", "buttons", "stopped"}));
    QVERIFY(!rig.runner.Running());
    QCOMPARE(rig.model.SelectedRow(), 0);
    QCOMPARE(rig.model.StepCount(), 2);
  }

  void failingTickIsLoggedAndStops() {
    Rig rig;
    rig.Steps({"t:AT"});
    rig.runner.Run();
    // Here the write raises an error instead of being refused. Its number and text go into the
    // box, its text into the log, and "looped" is still sent.
    rig.channel.fail = true;
    rig.Take();
    rig.Tick();
    VERIFY_ONLY_BOX(rig.dialogs, Icon::Warning, "Error Running Recipe - Tessaline",
                    "There was an error running the recipe.  The recipe will be stopped.\r\n\r\n1: the channel broke");
    QCOMPARE(LogLines(rig.log), QStringList("frmRecipeBuilder: tmrRecipeLoop_Timer - the channel broke"));
    QCOMPARE(rig.Take(), QStringList({"status Recipe Stopped", "buttons", "stopped", "looped"}));
    QVERIFY(!rig.runner.Running());
  }

  void stopDuringADelayThenRunStartsAgain() {
    Rig rig;
    rig.Steps({"t:A", "d:5", "b:42"});
    rig.runner.Run();
    rig.Tick(100);
    rig.Take();
    rig.runner.Stop();
    QCOMPARE(rig.Take(), QStringList({"status Recipe Stopped", "buttons", "stopped"}));
    QCOMPARE(rig.model.SelectedRow(), 1);
    // Longer than the 5 s delay, so a timer that survived Stop would have sent B by now.
    rig.Tick(6000);
    QCOMPARE(rig.channel.sent, QByteArray("A\r"));
    rig.runner.Run();
    QCOMPARE(rig.model.SelectedRow(), 0);
    rig.Tick();
    QCOMPARE(rig.channel.sent, QByteArray("A\rA\r"));
  }

  void loopTurnedOnAtTheLastStep() {
    Rig rig;
    rig.Steps({"t:A", "b:42"});
    rig.runner.Run();
    rig.Tick();
    QCOMPARE(rig.model.SelectedRow(), 1);
    // The loop setting is read when the last step is done, not at Run, so the next tick sends B
    // and returns to the first step.
    rig.model.setLoop(true);
    rig.Tick();
    QVERIFY(rig.runner.Running());
    QCOMPARE(rig.model.SelectedRow(), 0);
    QCOMPARE(rig.runner.Status(), QStringLiteral("Running Recipe Step 1: Text = A(CR)"));
    rig.Tick();
    QCOMPARE(rig.channel.sent, QByteArray("A\rBA\r"));
  }

  // A recipe macro button opens its file into a running builder: that
  // deletes all steps and adds the file's. The run ends on the next tick
  // without reading a step that is not there.
  void recipeReplacedDuringARun_data() {
    QTest::addColumn<QStringList>("newSteps");
    QTest::newRow("emptied") << QStringList();
    QTest::newRow("shorter") << QStringList({"t:B"});
    // Row 1, where the run stood, exists in this recipe too. The run must still end, so a check of
    // the row against the step count would not do.
    QTest::newRow("longer") << QStringList({"t:B", "t:C", "t:D", "t:E"});
  }
  void recipeReplacedDuringARun() {
    QFETCH(QStringList, newSteps);
    Rig rig;
    rig.Steps({"t:A", "d:5", "b:42"});
    rig.runner.Run();
    rig.Tick(10);
    rig.model.DeleteAllSteps();
    rig.Steps(newSteps);
    rig.Take();
    rig.Tick();
    QCOMPARE(rig.Take(), QStringList({"status Recipe Stopped", "buttons", "stopped", "looped"}));
    QVERIFY(rig.dialogs.boxes.isEmpty());
    QCOMPARE(rig.channel.sent, QByteArray("A\r"));
    QVERIFY(!rig.runner.Running());
    QVERIFY(LogLines(rig.log).isEmpty());
    // The new recipe runs from its first step.
    if (!newSteps.isEmpty()) {
      rig.runner.Run();
      rig.Tick();
      QCOMPARE(rig.channel.sent, QByteArray("A\rB\r"));
    }
  }

  void updateHookReplacesTheButtonsEvent() {
    Rig rig;
    int updates = 0;
    rig.runner.setUpdateButtons([&] { ++updates; });
    rig.Steps({"t:A"});
    rig.Take();
    rig.runner.Run();
    rig.runner.Stop();
    // One call from Run and one from Stop. The hook was set before the step was added, so adding a
    // step does not call it.
    QCOMPARE(updates, 2);
    QVERIFY(!rig.events.contains("buttons"));
  }

  void unloadEndsTheRunSilently() {
    Rig rig;
    rig.Steps({"t:A", "d:5"});
    rig.runner.Run();
    rig.Take();
    rig.runner.Unload();
    QVERIFY(!rig.runner.Running());
    // Unlike Stop, Unload sends no status, buttons or stopped event. The text step was still
    // waiting for its first tick, and the ticks below show it is dropped.
    QVERIFY(rig.events.isEmpty());
    rig.Tick(10);
    QVERIFY(rig.channel.sent.isEmpty());
  }
};

// Runs without a GUI application, which is enough because the boxes are only recorded.
QTEST_GUILESS_MAIN(tst_clsRecipeRunner)
#include "tst_clsRecipeRunner.moc"
