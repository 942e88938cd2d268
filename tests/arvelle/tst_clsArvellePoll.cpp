// The status poll over a fake QCL host and a fake recipe: the turns of "T"
// and recipe ticks, the reply dispatch with its log lines, the recoveries
// of a refused "T" and of a recipe stopped while it holds the channel, and
// the one-slot command queue. Timers are ticked by hand after checking
// they were armed, so nothing waits on the clock.
#include "arvelle/clsArvellePoll.h"
#include "common/clsXTimer.h"
#include "tests/arvelle/ArvelleStatusRecorder.h"

#include <QtTest>

namespace {
// Keeps sends and stops as text in one list, so a test can compare their order as well as their
// content. It never answers a command; a test delivers the answer itself through Rig::Reply.
class FakeHost : public IArvelleCommandHost {
 public:
  // A refused send is logged as well, so "T" with Accept false leaves "T (refused)". The "<CR>"
  // suffix shows up when cr is true, which means the plain "T" and "F" in the expected lists also
  // check that the poll passes false.
  bool SendCommand(const QString& c, bool cr) override {
    Log << (cr ? c + QStringLiteral("<CR>") : c) + (Accept ? QString() : QStringLiteral(" (refused)"));
    return Accept;
  }
  void StopCommand(bool raise) override { Log << QStringLiteral("stop(%1)").arg(raise ? "event" : "quiet"); }
  QStringList Log;
  bool Accept = true;
};

// The fields are separated by blanks, so the one ending the first literal must stay or "000010"
// and "000003" would join. The second field, "000100", is the setpoint and is shown as "100".
const QString Good = QStringLiteral("000001 000100 0000000000000000 0000000100110010 000090 000005 000085 000010 "
                                    "000003 3E8 5DC");
}  // namespace

// Each test builds its own Rig, so no loop state, queued command or log line carries over from one
// test to the next.
class tst_clsArvellePoll : public QObject {
  Q_OBJECT

  struct Rig {
    // The poll is given the addresses of host and site, so both are declared before it: members
    // are built in this order and destroyed in reverse.
    FakeHost host;
    clsArvelleStatusRecorder site;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsArvellePoll poll{&host, &site};
    Rig() { poll.setErrorLogObj(log); }
    bool PollArmed() const { return poll.ReceiveLoopTimer().Enabled(); }
    int Interval() const { return poll.ReceiveLoopTimer().Interval(); }
    // Ticks the poll, which must be armed.
    bool Tick() {
      // A false here fails the caller's QVERIFY, so a test cannot run a turn that the real timer
      // would not have fired.
      if (!PollArmed()) return false;
      poll.tmrReceiveLoop_Timer();
      return true;
    }
    // Calls the reply handler directly, whether or not a command is out. An empty raw counts as
    // not given and data is passed in its place.
    void Reply(const QString& cmd, bool ok, const QString& data, const QString& raw = {}) {
      poll.objQclHost_CommandFinished(cmd, ok, data, raw.isEmpty() ? data : raw);
    }
    QString LogText() const { return log->GetErrorLog(); }
  };

 private slots:
  void aReplyStartsTheNextPoll() {
    Rig r;
    QVERIFY(!r.PollArmed());
    r.poll.StartPoll();
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log, QStringList({"T"}));
    QVERIFY(!r.PollArmed());  // waits for the reply
    r.Reply("T", true, Good);
    QCOMPARE(r.site.Values[modArvelleStatus::Value::Setpoint], QString("100"));
    // A complete reply sends 17 item updates; the reply cut after its third field, in the short
    // reply test, gets only 4 out.
    QCOMPARE(int(r.site.Items.size()), 17);
    QVERIFY(r.PollArmed());
    QCOMPARE(r.Interval(), 1);
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log, QStringList({"T", "T"}));
  }

  void pollsAndRecipeTicksAlternateThenPollingGoesOnAtOnce() {
    Rig r;
    r.site.Running = true;
    r.poll.StartPoll();
    QStringList seq;
    const auto note = [&](const QString& s) { seq << s; };
    for (int turn = 0; turn < 3; ++turn) {
      QVERIFY(r.Tick());  // state 0: "T", the recipe's turn next
      // The state moves on when "T" is sent, not when its reply comes. The reply then only arms
      // the timer, and the tick after it finds state 1.
      QCOMPARE(r.poll.ControlLoopState(), 1);
      note(r.host.Log.last());
      r.Reply("T", true, Good);
      QVERIFY(r.Tick());  // state 1: the recipe is released for one tick
      // While the recipe has its turn the poll is not armed; RecipeLooped is what halts the recipe
      // again, sets state 0 and arms the poll.
      QVERIFY(!r.PollArmed());
      QVERIFY(!r.site.Halt);
      note(QStringLiteral("recipe"));
      r.poll.frmRecipe_RecipeLooped();
      QVERIFY(r.site.Halt);
      QCOMPARE(r.Interval(), 10);
      QCOMPARE(r.poll.ControlLoopState(), 0);
    }
    QCOMPARE(seq, QStringList({"T", "recipe", "T", "recipe", "T", "recipe"}));
    // The recipe ends while "T" is out: its turn passes at once.
    QVERIFY(r.Tick());
    r.site.Running = false;
    r.Reply("T", true, Good);
    // State 1 with no recipe running: this tick sends nothing, goes back to state 0 and arms the
    // poll itself, as no RecipeLooped would come to do it.
    QVERIFY(r.Tick());
    QCOMPARE(r.poll.ControlLoopState(), 0);
    QVERIFY(r.PollArmed());
    QVERIFY(r.Tick());
    // Three turns, the "T" that was out when the recipe ended, and this one make five; the passed
    // turn added none.
    QCOMPARE(r.host.Log.size(), 5);
    QCOMPARE(r.host.Log.last(), QString("T"));
  }

  void anUnknownLoopStateIsLoggedAndRecovers() {
    Rig r;
    // Starts released, so the later check on Halt proves that the recovery set it.
    r.site.Halt = false;
    r.poll.setControlLoopState(7);
    r.poll.StartPoll();
    QVERIFY(r.Tick());
    QVERIFY(r.LogText().contains(
        "frmArvelleWorkStation: tmrReceiveLoop_Timer - Unknown Control Loop State: 7"));
    QVERIFY(r.site.Halt);
    QCOMPARE(r.poll.ControlLoopState(), 0);
    QVERIFY(r.Tick());
    // One "T" after two ticks: the tick in state 7 only recovers, and the request waits for the
    // next one.
    QCOMPARE(r.host.Log, QStringList({"T"}));
  }

  void aRefusedStatusRequestIsTriedAgain() {
    Rig r;
    r.host.Accept = false;
    r.poll.StartPoll();
    QVERIFY(r.Tick());
    // No reply will come; the poll is armed again at the retry interval.
    QVERIFY(r.PollArmed());
    QCOMPARE(r.Interval(), clsArvellePoll::RefusedRetryInterval);
    // Refused a second time, to show that every refusal arms the poll again and not just the
    // first.
    QVERIFY(r.Tick());
    r.host.Accept = true;
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log, QStringList({"T (refused)", "T (refused)", "T"}));
    QVERIFY(!r.PollArmed());
    r.Reply("T", true, Good);
    QCOMPARE(r.Interval(), 1);  // back to the normal pace
  }

  void aRefusedStatusRequestStillGivesTheRecipeItsTurn() {
    Rig r;
    r.site.Running = true;
    r.host.Accept = false;
    r.poll.StartPoll();
    QVERIFY(r.Tick());
    // The state advances even though "T" was refused, so a host that keeps refusing cannot keep
    // the recipe from its turn.
    QCOMPARE(r.poll.ControlLoopState(), 1);
    QVERIFY(r.Tick());
    QVERIFY(!r.site.Halt);
  }

  void aRecipeStoppedWhileItHoldsTheChannelHandsItBack() {
    Rig r;
    r.site.Running = true;
    r.poll.StartPoll();
    QVERIFY(r.Tick());
    r.Reply("T", true, Good);
    QVERIFY(r.Tick());
    // True between the tick that releases the recipe and its RecipeLooped. The poll is unarmed in
    // that time, so a recipe that ends here must hand the channel back or polling would stop for
    // good.
    QVERIFY(r.poll.RecipeHoldsChannel());
    QVERIFY(!r.PollArmed());
    // Stopped by the user before its tick: no RecipeLooped follows.
    r.site.Running = false;
    r.poll.frmRecipe_RecipeStopped();
    QVERIFY(r.site.Halt);
    QVERIFY(r.PollArmed());
    QCOMPARE(r.poll.ControlLoopState(), 0);
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log.last(), QString("T"));
  }

  void aRecipeStoppedWhileTheStatusRequestIsOutChangesNothing() {
    Rig r;
    r.site.Running = true;
    r.poll.StartPoll();
    QVERIFY(r.Tick());
    r.site.Running = false;
    r.poll.frmRecipe_RecipeStopped();
    // Arming here would let a second "T" go out while the first still waits for its reply.
    QVERIFY(!r.PollArmed());  // the reply starts the poll
    r.Reply("T", true, Good);
    QVERIFY(r.PollArmed());
  }

  void aFailedStatusRequestShowsUnknownAndLogs() {
    Rig r;
    r.poll.StartPoll();
    QVERIFY(r.Tick());
    // A good reply first, so that the "?" values and the unlit lamp below are known to replace
    // real readings.
    r.Reply("T", true, Good);
    r.Reply("T", false, "T\r\n?", "T\r\n?");
    for (int v = 0; v < modArvelleStatus::ValueCount; ++v)
      QCOMPARE(r.site.Values[modArvelleStatus::Value(v)], QString("?"));
    QCOMPARE(r.site.Lamps[modArvelleStatus::Lamp::RfOn], modArvelleStatus::LampOff);
    QVERIFY(r.LogText().contains(
        "frmArvelleWorkStation: objQclHost_CommandFinished - Unsuccessful Command: T\r\nData: \r\nT\r\n?\r\n"
        "Unstripped Data: \r\nT\r\n?"));
    QVERIFY(r.PollArmed());
  }

  void aShortReplyLogsBothLinesShowsUnknownAndGoesOn() {
    Rig r;
    r.poll.StartPoll();
    QVERIFY(r.Tick());
    // Three fields split to indexes 0 to 2, hence "UBound(strValues): 2" in the log; reading the
    // next field is what fails.
    r.Reply("T", true, "000001 000100 0000000000000000", "T\r\n000001 000100 0000000000000000\r\n*");
    const QString log = r.LogText();
    QVERIFY2(log.contains("frmArvelleWorkStation: UpdateT - Error: Subscript out of range\r\nUBound(strValues): 2\r\n"
                          "Stripped: \r\n000001 000100 0000000000000000"),
             qPrintable(log));
    QVERIFY(log.contains("frmArvelleWorkStation: objQclHost_CommandFinished - Error: Subscript out of range\r\n"
                         "Unstripped: \r\nT\r\n000001 000100 0000000000000000\r\n*\r\nStripped: \r\n"
                         "000001 000100 0000000000000000"));
    QCOMPARE(r.site.Values[modArvelleStatus::Value::Setpoint], QString("?"));
    QCOMPARE(r.site.Faults, QString("?"));
    // What went out before the missing field stays sent.
    QCOMPARE(r.site.Items, QStringList({"5=True", "0=100", "13=False", "14='0000000000000000'"}));
    QVERIFY(r.PollArmed());
  }

  void theRevisionReplyFillsTheProductPanel() {
    Rig r;
    r.Reply("Z", true, "Build revision : 12");
    QCOMPARE(r.site.ProductInfo, QString("Build revision : 12"));
    // Polling was never started here, so it is the reply to "Z" that arms the poll.
    QVERIFY(r.PollArmed());
    r.Reply("Z", false, "Z", "Z");
    QCOMPARE(r.site.ProductInfo, QString("<unknown>"));
    QVERIFY(r.LogText().contains("Unsuccessful Command: Z\r\n"));
  }

  void otherRepliesLogOnlyFailuresAndMaskKeys() {
    Rig r;
    r.Reply("P000150", true, "");
    QVERIFY(r.LogText().isEmpty());
    QVERIFY(r.PollArmed());
    r.Reply("kqwe", false, "kqwe\r\n?", "kqwe\r\n?");
    const QString log = r.LogText();
    // Three key letters become four stars, so the mask does not give away the key's length, and
    // the echo in the data is masked like the command.
    QVERIFY(log.contains("Unsuccessful Command: k****\r\nData: \r\nk****"));
    QVERIFY(!log.contains("qwe"));
    r.Reply("K123", true, "", "K123\r\n0 1 2");
    QVERIFY(!r.LogText().contains("123"));
  }

  void aCommandStopsThePollAndOnlyTheLatestIsSent() {
    Rig r;
    r.site.Halt = false;
    r.poll.StartPoll();
    r.poll.QueueControlCommand("N", "on text", "Error Sending RF On Command - ");
    QVERIFY(!r.PollArmed());
    QVERIFY(r.site.Halt);
    // The quiet stop drops a command still waiting without raising its finished event, so no late
    // reply arms the poll ahead of the queued command.
    QCOMPARE(r.host.Log, QStringList({"stop(quiet)"}));
    r.poll.QueueControlCommand("F", "off text", "Error Sending RF Off Command - ");
    QVERIFY(r.poll.SendControlCommandTimer().Enabled());
    QCOMPARE(r.poll.SendControlCommandTimer().Interval(), 10);
    r.poll.tmrSendControlCommand_Timer();
    QVERIFY(!r.poll.SendControlCommandTimer().Enabled());
    // Each queue call stops the host once, hence two stops, but "N" was replaced in the slot
    // before the send timer ticked and never went out.
    QCOMPARE(r.host.Log, QStringList({"stop(quiet)", "stop(quiet)", "F"}));
    QVERIFY(!r.PollArmed());
    r.Reply("F", true, "");
    // The reply restarts polling, not the send, so "T" cannot overtake a command still in
    // progress.
    QVERIFY(r.PollArmed());
    QVERIFY(r.site.Failures.isEmpty());
  }

  void laterWinsWithinTheSendDelay() {
    Rig r;
    r.poll.QueueControlCommand("N", "", "");
    r.poll.QueueControlCommand("F", "", "");
    r.poll.tmrSendControlCommand_Timer();
    // Commands start with a capital and the "stop(quiet)" entries do not, so the filter leaves
    // only what was sent.
    QCOMPARE(r.host.Log.filter(QRegularExpression("^[A-Z]")), QStringList({"F"}));
    r.Reply("F", true, "");
    r.poll.QueueControlCommand("P000150", "", "");
    r.poll.QueueControlCommand("P000160", "", "");
    r.poll.tmrSendControlCommand_Timer();
    QCOMPARE(r.host.Log.filter(QRegularExpression("^[A-Z]")), QStringList({"F", "P000160"}));
  }

  // RF Off is overwritten as any other command not sent yet.
  void aNewerCommandOverwritesAPendingOne_data() {
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("sent");
    QTest::newRow("RF Off, then a setpoint") << QStringList{"F", "P000150"} << "P000150";
    QTest::newRow("RF Off, then two setpoints") << QStringList{"F", "P000150", "P000160"} << "P000160";
    QTest::newRow("RF Off, then RF On") << QStringList{"F", "N"} << "N";
    QTest::newRow("a setpoint, then RF Off") << QStringList{"P000150", "F"} << "F";
  }
  void aNewerCommandOverwritesAPendingOne() {
    QFETCH(QStringList, queued);
    QFETCH(QString, sent);
    Rig r;
    r.poll.StartPoll();
    for (const QString& c : queued) r.poll.QueueControlCommand(c, "text", "title");
    QCOMPARE(r.poll.PendingCommand(), sent);
    r.poll.tmrSendControlCommand_Timer();
    QCOMPARE(r.host.Log.filter(QRegularExpression("^[A-Z]")), QStringList{sent});
    // Sending empties the slot and disarms the send timer, so a command goes out once.
    QVERIFY(r.poll.PendingCommand().isEmpty());
    QVERIFY(!r.poll.SendControlCommandTimer().Enabled());
    r.Reply(sent, true, "");
    QVERIFY(r.PollArmed());
  }

  // A command queued while RF Off waits for its reply drops that wait
  // (without an event), as for any command, and goes out itself.
  void aCommandQueuedBehindASentRfOffGoesOut() {
    Rig r;
    r.poll.QueueControlCommand("F", "off", "t");
    r.poll.tmrSendControlCommand_Timer();
    r.poll.QueueControlCommand("P000150", "sp", "t");
    QCOMPARE(r.host.Log, QStringList({"stop(quiet)", "F", "stop(quiet)"}));
    QVERIFY(r.poll.SendControlCommandTimer().Enabled());
    r.poll.tmrSendControlCommand_Timer();
    QCOMPARE(r.host.Log.last(), QString("P000150"));
    r.Reply("P000150", true, "");
    QVERIFY(r.PollArmed());
  }

  void aRefusedCommandShowsItsBoxAndThePollStaysStopped() {
    Rig r;
    r.poll.StartPoll();
    r.poll.QueueControlCommand("Z", "revision text", "Error Sending Revision Command - ");
    r.host.Accept = false;
    r.poll.tmrSendControlCommand_Timer();
    // The recorder joins title and text with "|"; both are the ones given when the command was
    // queued.
    QCOMPARE(r.site.Failures, QStringList({"Error Sending Revision Command - |revision text"}));
    QVERIFY(!r.PollArmed());
  }
};

// Runs on a QCoreApplication, so no display is needed, but a test that creates a widget would
// abort.
QTEST_GUILESS_MAIN(tst_clsArvellePoll)
#include "tst_clsArvellePoll.moc"
