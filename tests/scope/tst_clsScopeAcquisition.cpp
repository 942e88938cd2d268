// The active scope's state machine with a scripted owner: a put table of
// the scope's commands, a downloader that records its requests and ticks
// driven by the test. Setup puts per trigger source, the setup checks, the
// rules of put completions (a failed put ends the run), Stop in every
// state, a whole Start run and a Force capture, Disconnect with a late
// result, the status page and the names it may offer.
#include "scope/core/clsScopeAcquisition.h"

#include <QtTest>
#include <deque>

namespace {

// The order here fixes each command's position, from 0 for "Scope Setup" to 24 for "Scope Action",
// and these positions stand in for the unit's command indexes throughout the tests. The list must
// stay above Action and TriggerValue, because the constants of one source file are initialised in
// the order they are written.
const QStringList PutNames = [] {
  QStringList n{"Scope Setup"};
  for (int i = 1; i <= 16; ++i) n << QStringLiteral("Scope Channel %1").arg(i);
  n << "Scope Samples Per Sec" << "Scope Data Points" << "Scope Pretrigger" << "Scope Fast Collection"
    << "Scope Trigger Source" << "Scope Trigger Type" << "Scope Trigger Value" << "Scope Action";
  return n;
}();
// Gives -1 for a description that is not in the table, which is the value the owner below treats
// as a command the unit lacks.
qint16 Index(const QString& d) { return qint16(PutNames.indexOf(d)); }
const qint16 Action = Index("Scope Action");
const qint16 TriggerValue = Index("Scope Trigger Value");

// Expected and recorded puts both pass through here, so they are compared as text. The qint32 and
// QStringLiteral in the expected values choose the Variant that Describe turns into text.
QString Put(const QString& d, const Variant& v) { return d + '=' + v.Describe(); }

// Stands in for everything the machine reaches outside itself. Nothing here calls back into the
// machine: a put only queues its position in completions and a download only records its request,
// so the test decides when, in what order and with what outcome each result comes in.
struct Owner : IScopeAcquisitionPorts {
  QStringList puts;            // "<description>=<value>" in order
  QList<qint16> completions;   // positions waiting to be reported finished
  QList<QUrl> requests;
  QList<netDownload::Limits> limits;
  int cancels = 0;
  bool timer = false;
  ScopeSetupValues values;
  // The enabled flags of the Start and Stop buttons. A disabled Start is the mark of a Start run,
  // so tests that jump into the middle of one with SetState clear start themselves.
  bool start = true, stop = true;
  QString status;
  QStringList boxes;
  QList<ScopeSettingBox> focus;
  int tcpBoxes = 0;
  QStringList log;
  bool csv = false;
  // Ends in a slash because the machine appends the bare file name: "/data/" and "cap001.sbf" give
  // "/data/cap001.sbf".
  QString folder = QStringLiteral("/data/");
  QString newest;
  QStringList stored;
  bool unloaded = false;

  Owner() {
    // The defaults pass all the setup checks and give the full setup of 24 puts, so a test changes
    // just the field it is about.
    values.TriggerSource = "Want RF On";
    values.TriggerKind = 4;
    values.TriggerBoolean = "True";
    values.TriggerCompare = ">";
    values.TriggerValue = "0";
    values.Pretrigger = "5";
    values.SamplesPerSecond = "1000000";
    values.UseMaxSamplesPerSecond = true;
    values.NumberOfPoints = "10000";
    // Positions in PutNames, so that a put sent by index is recorded under the same description as
    // one sent by name. A -1 here would make SendVexaPutCommand drop the put and the counts of 24
    // would no longer hold.
    values.TagTriggerSource = Index("Scope Trigger Source");
    values.TagPretrigger = Index("Scope Pretrigger");
    values.TagSamplesPerSecond = Index("Scope Samples Per Sec");
    values.TagNumberOfPoints = Index("Scope Data Points");
  }
  // A dropped command is neither recorded nor queued, so no completion ever comes for it.
  void SendVexaPutCommand(qint16 i, const Variant& v) override {
    if (i < 0) return;  // the owner drops a command the unit lacks
    puts << Put(PutNames.value(i), v);
    completions << i;
  }
  void SendVexaPutCommandDescription(const QString& d, const Variant& v) override {
    if (Index(d) < 0) return;
    puts << Put(d, v);
    completions << Index(d);
  }
  void DownloadStart(const QUrl& url, const netDownload::Limits& l) override {
    requests << url;
    limits << l;
  }
  void DownloadCancel() override { ++cancels; }
  void SetTimerEnabled(bool b) override { timer = b; }
  ScopeSetupValues SetupValues() const override { return values; }
  bool StartEnabled() const override { return start; }
  void SetStartEnabled(bool b) override { start = b; }
  bool StopEnabled() const override { return stop; }
  void SetStatus(const QString& s) override { status = s; }
  void SetupRefused(ScopeSettingBox b, const QString& title, const QString& text) override {
    boxes << title + ": " + text;
    focus << b;
  }
  void ShowTcpIpRequired() override { ++tcpBoxes; }
  void Log(const QString& t) override { log << t; }
  // Fixed at false because the machine ignores a reset while the form loads, and several tests
  // rely on a reset taking effect.
  bool FormLoading() const override { return false; }
  bool FormUnloaded() const override { return unloaded; }
  bool CsvExportRunning() const override { return csv; }
  QString DataFolder() const override { return folder; }
  QString NewestCachedPath() const override { return newest; }
  // Joins path, name and bytes into one string, so that a single comparison covers all three.
  // Latin-1 maps each byte to one character, so no byte is lost on the way.
  void StoreCapture(const QString& path, const QString& name, const QByteArray& data) override {
    stored << path + '|' + name + '|' + QString::fromLatin1(data);
  }
};

// The sentence before the state matters: the machine looks for the state's word past the place
// this prefix takes up, which the "word before the offset" row of statusPage checks.
QByteArray Page(const QString& status) {
  return ("<html><body><STATUS>Scope State Is: " + status + "</STATUS></body></html>").toLatin1();
}
// The name goes into href without quotes. A test that wants quotes passes them as part of the
// name.
QByteArray Offer(const QString& name) {
  return Page("Download Captured Data:<BR><a href=" + name + ">" + name + "</a>");
}

}  // namespace

// State 0 is idle, 1 sends the setup, 2 arms (Scope Action 2), 3 triggers (Scope Action 3), 4
// stops (Scope Action 1), 5 asks for the status page, 6 waits for it, 7 waits for the capture and
// 8 stores it. Mode 2 waits for the trigger source, 3 triggers by itself, 1 stops, and 0 is what a
// new machine or Disconnect has. NextState is the state that waits to be taken up, 0 for none.
// SetState(state, next, mode) enters this cycle at a chosen point without playing the steps before
// it.
class tst_clsScopeAcquisition : public QObject {
  Q_OBJECT

  std::unique_ptr<Owner> o;
  std::unique_ptr<clsScopeAcquisition> a;

  // Builds a new owner and a new machine on it, both idle, with state, next state and mode at 0.
  // init calls it before each test and each data row; a test calls it again when its second half
  // must not see what the first half recorded.
  void Fresh() {
    o = std::make_unique<Owner>();
    a = std::make_unique<clsScopeAcquisition>(*o);
    a->setIpAddress("127.0.0.1");
    a->setHttpPort(8080);
    // The machine learns the positions of its commands through this lookup. Without it,
    // PutSingleFinished could not tell the action's and the trigger value's completions from the
    // others by the indexes used here.
    a->ProgramGetList([](const QString& d) { return Index(d); });
  }
  // Ticks while the timer runs, at most n times.
  void Tick(int n = 1) {
    // The timer is looked at before each tick, so the loop ends as soon as the machine turns its
    // timer off to wait for something. Tick(2) may therefore make fewer than two ticks.
    for (int i = 0; i < n && o->timer; ++i) a->tmrScopeUpdate_Timer();
  }
  // Reports every queued put finished (with ok), then ticks, until the
  // machine waits for something else (a download, a box) or n steps.
  void Pump(int n = 200, bool ok = true) {
    // Each step reports one put or makes one tick, and the limit keeps a machine that polls
    // without end from hanging the test.
    for (int i = 0; i < n; ++i) {
      // Puts are reported before the next tick, so the machine sees the completions of one batch
      // in the order it sent them, and the trigger value's, the last of a setup, comes after the
      // others.
      if (!o->completions.isEmpty()) {
        a->PutSingleFinished(o->completions.takeFirst(), ok);
      } else if (o->timer && a->State() != 6 && a->State() != 7 && !(a->State() == 0 && a->NextState() == 0)) {
        // States 6 and 7 wait for a download, which the test must answer itself. Idle with nothing
        // waiting also ends the loop, since the timer can still run there, as it does after
        // "Scope: Stopped". A stop clicked in state 6 or 7 therefore needs a Tick before Pump can
        // go on.
        a->tmrScopeUpdate_Timer();
      } else {
        return;
      }
    }
  }
  // The part of the setup that does not depend on the trigger: one put for the setup, sixteen for
  // the channels and three for rate, points and pretrigger, 20 in all. The order is checked too.
  QStringList Setup20() const {
    QStringList p{Put("Scope Setup", qint32(16))};
    const QStringList ch{"Actual Setpoint", "Forward Power", "Reverse Power", "Gamma Real",
                         "Gamma Imag",      "Pulse State",   "PA Drive Setpoint", "Frequency"};
    for (int i = 0; i < 8; ++i) p << Put(QStringLiteral("Scope Channel %1").arg(i + 1), ch[i]);
    for (int i = 9; i <= 16; ++i) p << Put(QStringLiteral("Scope Channel %1").arg(i), QStringLiteral("Disabled"));
    // The owner's typed rate is 1000000, but its Use Max flag is set, and then the machine sends
    // 500000 whatever the box holds.
    p << Put("Scope Samples Per Sec", qint32(500000)) << Put("Scope Data Points", qint32(10000))
      << Put("Scope Pretrigger", qint32(5));
    return p;
  }

 private slots:
  void init() { Fresh(); }

  // Each row gives the puts that follow the common 20. Kind -1 is the automatic trigger, 4 a
  // boolean source, 1 a float and 0 an integer. The automatic trigger has a tail of three, without
  // a trigger type, and runs in mode 3; the others have four and run in mode 2.
  void setupPutsPerTriggerSource_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("choice");  // boolean or compare
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<int>("mode");
    QTest::newRow("auto") << "Auto-Trigger" << -1 << "0" << ">"
                          << QStringList{Put("Scope Fast Collection", qint32(1)),
                                         Put("Scope Trigger Source", QStringLiteral("Disabled")),
                                         Put("Scope Trigger Value", Variant())}
                          << 3;
    // For a boolean source the choice goes into the type, 0 for "True" and 1 for "False", while
    // the trigger value stays 1 in both cases.
    QTest::newRow("boolean false") << "Want RF On" << 4 << "0" << "False"
                                   << QStringList{Put("Scope Fast Collection", qint32(1)),
                                                  Put("Scope Trigger Source", QStringLiteral("Want RF On")),
                                                  Put("Scope Trigger Type", qint32(1)),
                                                  Put("Scope Trigger Value", qint32(1))}
                                   << 2;
    // "Fault" and "Pulsing" are the two sources here that turn fast collection off; the boolean
    // "Want RF On" keeps it on, so the kind alone does not decide it.
    QTest::newRow("fault") << "Fault" << 4 << "0" << "True"
                           << QStringList{Put("Scope Fast Collection", qint32(0)),
                                          Put("Scope Trigger Source", QStringLiteral("Fault")),
                                          Put("Scope Trigger Type", qint32(0)), Put("Scope Trigger Value", qint32(1))}
                           << 2;
    QTest::newRow("pulsing") << "Pulsing" << 4 << "0" << "True"
                             << QStringList{Put("Scope Fast Collection", qint32(0)),
                                            Put("Scope Trigger Source", QStringLiteral("Pulsing")),
                                            Put("Scope Trigger Type", qint32(0)), Put("Scope Trigger Value", qint32(1))}
                             << 2;
    // A float goes out as the bits of its single-precision form in a 32-bit integer: 1.5 is
    // 0x3FC00000, which is 1069547520. The comparison ">" gives type 2 and "<" gives type 3.
    QTest::newRow("float 1.5") << "Forward Power" << 1 << "1.5" << ">"
                               << QStringList{Put("Scope Fast Collection", qint32(1)),
                                              Put("Scope Trigger Source", QStringLiteral("Forward Power")),
                                              Put("Scope Trigger Type", qint32(2)),
                                              Put("Scope Trigger Value", qint32(1069547520))}
                               << 2;
    // Together with the next row this pins how halves are rounded for an integer source: 1.5 and
    // 2.5 both give 2, so a half goes to the even neighbour. Rounding halves up would send 3 for
    // 2.5, and cutting them off would send 1 for 1.5.
    QTest::newRow("integer 1.5") << "Pulse State" << 0 << "1.5" << "<"
                                 << QStringList{Put("Scope Fast Collection", qint32(1)),
                                                Put("Scope Trigger Source", QStringLiteral("Pulse State")),
                                                Put("Scope Trigger Type", qint32(3)), Put("Scope Trigger Value", qint32(2))}
                                 << 2;
    QTest::newRow("integer 2.5") << "Frequency" << 0 << "2.5" << ">"
                                 << QStringList{Put("Scope Fast Collection", qint32(1)),
                                                Put("Scope Trigger Source", QStringLiteral("Frequency")),
                                                Put("Scope Trigger Type", qint32(2)), Put("Scope Trigger Value", qint32(2))}
                                 << 2;
  }
  void setupPutsPerTriggerSource() {
    QFETCH(QString, source);
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(QString, choice);
    QFETCH(QStringList, tail);
    QFETCH(int, mode);
    o->values.TriggerSource = source;
    o->values.TriggerKind = kind;
    o->values.TriggerValue = value;
    // The choice column fills just the field that the kind uses. The other field gets a fixed
    // value, so a machine that read the wrong one would send the wrong trigger type.
    o->values.TriggerBoolean = kind == 4 ? choice : "True";
    o->values.TriggerCompare = kind == 4 ? ">" : choice;
    a->cmdScopeStart_Click(1);
    QVERIFY(!o->start);
    QCOMPARE(a->Mode(), mode);
    // One tick takes up the setup that waits and the next one sends it.
    Tick(2);
    QCOMPARE(o->puts, Setup20() + tail);
    QCOMPARE(o->status, QString("Scope: Setting Up"));
    QCOMPARE(a->State(), 1);
    // The machine stops its own timer after the setup and stays in state 1 until the trigger
    // value's put is reported finished.
    QVERIFY(!o->timer);
    QVERIFY(o->boxes.isEmpty());
  }

  // The puts column shows when a value is checked. Rate, points and pretrigger are checked before
  // anything is sent, so a refusal leaves 0 puts even though pretrigger would be the twentieth.
  void setupChecks_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");  // empty: accepted
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("puts");
    QTest::newRow("pretrigger 99") << "pretrigger" << "99" << "" << 0 << 24;
    QTest::newRow("pretrigger 100") << "pretrigger" << "100"
                                    << "Scope Pretrigger Out of Range: The scope pretrigger is greater than 99. Please "
                                       "enter a number between 0 and 99."
                                    << int(ScopeSettingBox::Pretrigger) << 0;
    QTest::newRow("pretrigger -1") << "pretrigger" << "-1"
                                   << "Scope Pretrigger Out of Range: The scope pretrigger is less than 0. Please enter "
                                      "a number between 0 and 99."
                                   << int(ScopeSettingBox::Pretrigger) << 0;
    QTest::newRow("pretrigger abc") << "pretrigger" << "abc"
                                    << "Scope Pretrigger Not a Number: The scope pretrigger is not a number. Please "
                                       "enter a number."
                                    << int(ScopeSettingBox::Pretrigger) << 0;
    QTest::newRow("points abc") << "points" << "abc"
                                << "Scope Number of Points Not a Number: The scope number of points is not a number. "
                                   "Please enter a number."
                                << int(ScopeSettingBox::NumberOfPoints) << 0;
    QTest::newRow("points -1") << "points" << "-1"
                               << "Scope Number of Points Out of Range: The scope number of points is less than 0. "
                                  "Please enter a number greater than 0."
                               << int(ScopeSettingBox::NumberOfPoints) << 0;
    // 3e9 can be read as a number but is above 2147483647, the largest 32-bit integer, and is
    // refused with the text for something that is not a number.
    QTest::newRow("points too big") << "points" << "3e9"
                                    << "Scope Number of Points Not a Number: The scope number of points is not a "
                                       "number. Please enter a number."
                                    << int(ScopeSettingBox::NumberOfPoints) << 0;
    // The trigger value is converted only when its turn comes, so 22 puts are out by then: the
    // common 20, fast collection and trigger source. The type, which would be the next one, is
    // held back as well.
    QTest::newRow("trigger value abc") << "value" << "abc"
                                       << "Scope Trigger Value Not a Number: The scope trigger value is not a number. "
                                          "Please enter a number."
                                       << int(ScopeSettingBox::TriggerValue) << 22;
    QTest::newRow("samples abc") << "samples" << "abc"
                                 << "Scope Samples Per Second Not a Number: The scope samples per second is not a "
                                    "number. Please enter a number."
                                 << int(ScopeSettingBox::SamplesPerSecond) << 0;
    // With Use Max set the typed rate is not used, so it is not checked either, and the whole
    // setup of 24 goes out.
    QTest::newRow("samples abc with Use Max") << "samples max" << "abc" << "" << 0 << 24;
    // A fraction is accepted and sent as a whole number: 2500.5 becomes 2500.
    QTest::newRow("samples typed") << "samples" << "2500.5" << "" << 0 << 24;
  }
  void setupChecks() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, box);
    QFETCH(int, focus);
    QFETCH(int, puts);
    if (field == "pretrigger") o->values.Pretrigger = text;
    if (field == "points") o->values.NumberOfPoints = text;
    if (field == "value") {
      o->values.TriggerSource = "Forward Power";
      o->values.TriggerKind = 1;
      o->values.TriggerValue = text;
    }
    // Covers both "samples" and "samples max"; the exact name then decides the Use Max flag, which
    // the owner sets by default and which would hide the typed rate.
    if (field.startsWith("samples")) {
      o->values.SamplesPerSecond = text;
      o->values.UseMaxSamplesPerSecond = field == "samples max";
    }
    a->cmdScopeStart_Click(1);
    Tick(2);
    QCOMPARE(o->puts.size(), puts);
    // Accepted and refused setups both end here, in state 1 with the timer off. The puts and the
    // box tell them apart: the first waits for a completion, the second for the user.
    QCOMPARE(a->State(), 1);
    QVERIFY(!o->timer);
    if (box.isEmpty()) {
      QVERIFY(o->boxes.isEmpty());
      if (field == "samples") QVERIFY(o->puts.contains(Put("Scope Samples Per Sec", qint32(2500))));
      return;
    }
    QCOMPARE(o->boxes, QStringList{box});
    QCOMPARE(int(o->focus.value(0)), focus);
    // Nothing goes out again on its own: the machine waits for the user.
    QVERIFY(o->log.isEmpty());
  }

  void triggerValueCompletion() {
    // The trigger value is the last put of a setup, so its completion in state 1 means that the
    // whole setup has arrived. That moves the machine on to arming and turns its timer on again.
    a->SetState(1, 0, 2);
    a->PutSingleFinished(TriggerValue);
    QCOMPARE(a->State(), 2);
    QVERIFY(o->timer);
    // Anywhere else it resets; with no run going that stops the unit's scope.
    Fresh();
    a->SetState(0, 0, 0);
    a->PutSingleFinished(TriggerValue);
    QCOMPARE(o->status, QString("Scope: Resetting"));
    QCOMPARE(a->Mode(), 1);
    QCOMPARE(a->NextState(), 4);
  }

  // What a finished Scope Action means depends on the state that sent it, on the mode and on a
  // waiting next state. The waiting state comes first: with 4 waiting, state 3 goes back to 0
  // instead of on to the status page. An arm leads to the trigger in mode 3 but straight to the
  // status page in mode 2. An empty status means the completion left the text alone.
  void actionCompletionRules_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("wantState");
    QTest::addColumn<QString>("wantStatus");
    QTest::newRow("a stop waits") << 3 << 4 << 1 << 0 << "";
    QTest::newRow("armed, wait for trigger") << 2 << 0 << 2 << 5 << "Scope: Getting Status";
    QTest::newRow("triggered") << 3 << 0 << 3 << 5 << "Scope: Getting Status";
    QTest::newRow("armed, trigger next") << 2 << 0 << 3 << 3 << "";
    QTest::newRow("stopped") << 4 << 0 << 1 << 0 << "Scope: Stopped";
    // No state is waiting for an action here, so the completion is taken as a sign that unit and
    // machine disagree, and the machine resets.
    QTest::newRow("stray while stopped") << 0 << 0 << 1 << 0 << "Scope: Resetting";
  }
  void actionCompletionRules() {
    QFETCH(int, state);
    QFETCH(int, next);
    QFETCH(int, mode);
    QFETCH(int, wantState);
    QFETCH(QString, wantStatus);
    o->start = false;
    a->SetState(state, next, mode);
    a->PutSingleFinished(Action);
    QCOMPARE(a->State(), wantState);
    QCOMPARE(o->status, wantStatus);
    // Each of these completions must leave the timer running, or the machine would stay where it
    // is with nothing to move it on.
    QVERIFY(o->timer);
    if (wantStatus == "Scope: Stopped") QVERIFY(o->start);
    if (wantStatus == "Scope: Resetting") {
      // The reset then tells the unit's scope to stop.
      QCOMPARE(a->NextState(), 4);
      // The first tick takes the waiting state 4, the second sends the stop. The status reads
      // "Scope: Stopping" until that put is itself reported finished.
      Tick(2);
      QCOMPARE(o->puts, QStringList{Put("Scope Action", qint32(1))});
      QCOMPARE(o->status, QString("Scope: Stopping"));
    }
  }

  // A known command other than the action or the trigger value, and a position outside the table,
  // must not move a machine that waits for its arm. The timer stays off, since turning it on in
  // state 2 would send the arm again.
  void otherCompletionsChangeNothing() {
    a->SetState(2, 0, 2);
    a->PutSingleFinished(Index("Scope Setup"));
    a->PutSingleFinished(-1);
    QCOMPARE(a->State(), 2);
    QVERIFY(!o->timer);
  }

  void aFailedPutEndsTheRun_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("index");
    QTest::newRow("arm") << 2 << int(Action);
    QTest::newRow("trigger") << 3 << int(Action);
    QTest::newRow("setup value") << 1 << int(TriggerValue);
  }
  // A failure is logged once and takes the machine straight to stopped, with no state left
  // waiting. No stop is sent to the unit either, which the ticks at the end confirm.
  void aFailedPutEndsTheRun() {
    QFETCH(int, state);
    QFETCH(int, index);
    o->start = false;
    a->SetState(state, 0, 3);
    a->PutSingleFinished(qint16(index), false);
    QCOMPARE(o->log.size(), 1);
    QVERIFY(o->log[0].startsWith("PutSingleFinished - "));
    QCOMPARE(a->Mode(), 1);
    QCOMPARE(a->State(), 0);
    QCOMPARE(a->NextState(), 0);
    QCOMPARE(o->status, QString("Scope: Stopped"));
    QVERIFY(o->start);
    Tick(5);
    QVERIFY(o->puts.isEmpty());
  }

  void aWholeStartRun() {
    a->cmdScopeStart_Click(1);
    Pump();
    // Pump plays the setup, its 24 completions, the arm and its completion, then the tick that
    // asks for the page. It ends in state 6, where the test has to supply the page.
    QCOMPARE(o->puts.size(), 25);  // the setup and the arm
    QCOMPARE(o->puts.last(), Put("Scope Action", qint32(2)));
    QCOMPARE(o->status, QString("Scope: Getting Status"));
    QCOMPARE(a->State(), 6);
    QCOMPARE(o->requests.value(0), QUrl("http://127.0.0.1:8080/scope.xml"));
    a->netScope_DownloadSuccess(Page("Armed"));
    QCOMPARE(o->status, QString("Scope: Armed"));
    // "Armed" and "Logging" both lead back to state 5, and it takes a tick to ask again, so the
    // timer sets the pace of the polling.
    Tick();
    QCOMPARE(o->requests.size(), 2);
    a->netScope_DownloadSuccess(Page("Logging"));
    QCOMPARE(o->status, QString("Scope: Logging"));
    Tick();
    // An offer is different: the request for the capture goes out at once, inside the handling of
    // the page, without a tick in between.
    a->netScope_DownloadSuccess(Offer("cap001.sbf"));
    QCOMPARE(o->status, QString("Scope: Downloading"));
    QCOMPARE(a->State(), 7);
    QCOMPARE(o->requests.last(), QUrl("http://127.0.0.1:8080/cap001.sbf"));
    // The page may hold 64 KiB and must end within three time-outs; a
    // capture may hold what a scope file may hold and take as long as it
    // needs while it moves at 8 KiB a second.
    QCOMPARE(o->limits.first().MaxBytes, qint64(64 * 1024));
    QCOMPARE(o->limits.first().WholeReadTimeouts, 3);
    QCOMPARE(o->limits.first().MinBytesPerSecond, qint64(0));
    QCOMPARE(o->limits.last().MaxBytes, clsSbfReader::MaxFileBytes);
    QCOMPARE(o->limits.last().WholeReadTimeouts, 0);
    QCOMPARE(o->limits.last().MinBytesPerSecond, qint64(8 * 1024));
    a->netScope_DownloadSuccess("SBF BYTES");
    // The bytes are only held at this point; the next tick hands them to the owner. That gap is
    // what lets a running CSV export delay the store.
    QCOMPARE(a->State(), 8);
    Tick();
    QCOMPARE(o->stored, QStringList{"/data/cap001.sbf|cap001.sbf|SBF BYTES"});
    QCOMPARE(o->status, QString("Scope: Completed"));
    QCOMPARE(a->NextState(), 2);
    // Armed again without a new setup.
    o->puts.clear();
    // A Start run goes round until it is stopped: the next state is 2, so one put arms the scope
    // again, and Start stays disabled.
    Pump();
    QCOMPARE(o->puts, QStringList{Put("Scope Action", qint32(2))});
    QCOMPARE(a->State(), 6);
    QVERIFY(!o->start);
  }

  void forceMakesOneCaptureThenStops() {
    o->values.TriggerSource = "Auto-Trigger";
    o->values.TriggerKind = -1;
    a->cmdScopeForce_Click(1);
    QVERIFY(o->start);  // Force leaves Start as it was
    Pump();
    // In mode 3 the completion of the arm leads to state 3, so the trigger (3) follows the arm (2)
    // without waiting for a source.
    QCOMPARE(o->puts.mid(o->puts.size() - 2),
             QStringList({Put("Scope Action", qint32(2)), Put("Scope Action", qint32(3))}));
    QCOMPARE(a->State(), 6);
    a->netScope_DownloadSuccess(Offer("cap007.sbf"));
    a->netScope_DownloadSuccess("DATA");
    o->puts.clear();
    Tick();
    QCOMPARE(o->stored.size(), 1);
    // Storing the capture is what ends a Force: the mode turns to 1 in the same tick, and Pump
    // then plays the stop, where a Start run would arm again.
    QCOMPARE(a->Mode(), 1);
    Pump();
    QCOMPARE(o->puts, QStringList{Put("Scope Action", qint32(1))});
    QCOMPARE(o->status, QString("Scope: Stopped"));
    QCOMPARE(a->State(), 0);
  }

  // Stop does not change these states at once. It cancels the download, notes 4 as the next state
  // and starts the timer, and the next tick still does the work of the current state. In states 2,
  // 3 and 4 that repeats the put, whose completion then gives way to the stop; in 6 and 7 the tick
  // just logs and leaves.
  void stopInEachState_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("again");  // what the restarted tick sends once more
    QTest::addColumn<bool>("earlyExit");
    QTest::newRow("0") << 0 << QStringList{} << false;
    QTest::newRow("2") << 2 << QStringList{Put("Scope Action", qint32(2))} << false;
    QTest::newRow("3") << 3 << QStringList{Put("Scope Action", qint32(3))} << false;
    QTest::newRow("4") << 4 << QStringList{Put("Scope Action", qint32(1))} << false;
    QTest::newRow("6") << 6 << QStringList{} << true;
    QTest::newRow("7") << 7 << QStringList{} << true;
  }
  void stopInEachState() {
    QFETCH(int, state);
    QFETCH(QStringList, again);
    QFETCH(bool, earlyExit);
    o->start = false;
    a->SetState(state, 0, 3);
    a->cmdScopeStop_Click();
    // The cancel goes out in all of these states, including those that have no download under way.
    QCOMPARE(o->cancels, 1);
    QCOMPARE(a->Mode(), 1);
    QCOMPARE(a->NextState(), 4);
    Tick();
    QCOMPARE(o->puts, again);
    if (earlyExit)
      QCOMPARE(o->log, QStringList{QStringLiteral("tmrScopeUpdate_Timer: Exit Scope Download Early, susScopeState: "
                                                  "%1, Scope Next State: 4")
                                       .arg(state)});
    Pump();
    QCOMPARE(o->puts.last(), Put("Scope Action", qint32(1)));
    QCOMPARE(o->status, QString("Scope: Stopped"));
    QVERIFY(o->start);
  }

  void stopWhileTheSetupIsUnderWay() {
    // The setup went out and waits for its last put: the restarted tick
    // sends it once more, and the stop follows the next arm's completion.
    o->start = false;
    a->cmdScopeStart_Click(1);
    Tick(2);
    QCOMPARE(o->puts.size(), 24);
    // Drops the reports of the first setup. Otherwise Pump would deliver them as well as those of
    // the second one, and the trigger value would be reported finished twice.
    o->completions.clear();
    a->cmdScopeStop_Click();
    Tick();
    QCOMPARE(o->puts.size(), 48);
    Pump();
    QCOMPARE(o->puts.last(), Put("Scope Action", qint32(1)));
    QCOMPARE(o->status, QString("Scope: Stopped"));
    QVERIFY(o->start);
  }

  void stopInStatusRequest() {
    // State 5 takes the waiting stop instead of asking for the page again,
    // which an "Armed" answer would lead back to state 5 for ever.
    a->SetState(5, 0, 2);
    a->cmdScopeStop_Click();
    Tick();
    QVERIFY(o->requests.isEmpty());
    // The stop is taken directly from state 5 in one tick, without passing through state 0.
    QCOMPARE(a->State(), 4);
    Pump();
    QCOMPARE(o->puts, QStringList{Put("Scope Action", qint32(1))});
    QCOMPARE(o->status, QString("Scope: Stopped"));
  }

  void stopAfterAnArmedPageDuringPolling() {
    a->SetState(6, 0, 2);
    a->cmdScopeStop_Click();
    // The cancelled page's answer still came in before the tick.
    a->netScope_DownloadSuccess(Page("Armed"));
    Pump();
    QCOMPARE(o->puts, QStringList{Put("Scope Action", qint32(1))});
    QCOMPARE(o->status, QString("Scope: Stopped"));
  }

  void stopAfterARefusedValueGoesStraightToTheStop() {
    o->values.Pretrigger = "100";
    a->cmdScopeStart_Click(1);
    Tick(2);
    QCOMPARE(o->boxes.size(), 1);
    a->cmdScopeStop_Click();
    // Here the stop does not wait as a next state: the click itself moves the machine to 4. A tick
    // in state 1 would check the same values again and show the same box.
    QCOMPARE(a->State(), 4);
    Pump();
    QCOMPARE(o->boxes.size(), 1);  // the setup did not run again
    QCOMPARE(o->puts, QStringList{Put("Scope Action", qint32(1))});
    QCOMPARE(o->status, QString("Scope: Stopped"));
  }

  // The click asks the owner whether Stop is enabled and otherwise leaves before the cancel, so
  // the poll under way goes on.
  void stopWhileDisabledDoesNothing() {
    o->stop = false;
    a->SetState(6, 0, 2);
    a->cmdScopeStop_Click();
    QCOMPARE(o->cancels, 0);
    QCOMPARE(a->NextState(), 0);
  }

  void aSerialPortShowsTheBoxAndChangesNothing() {
    // The argument is the kind of connection: 1 is used for TCP/IP, and 0 gets the message. The
    // mode staying 0 shows that the click left before it prepared a run.
    a->cmdScopeStart_Click(0);
    a->cmdScopeForce_Click(0);
    QCOMPARE(o->tcpBoxes, 2);
    QVERIFY(o->start);
    QVERIFY(!o->timer);
    QCOMPARE(a->Mode(), 0);
    QCOMPARE(a->NextState(), 0);
  }

  void disconnectMidRunThenLateResults() {
    o->start = false;
    a->SetState(7, 0, 2);
    a->Disconnect();
    QCOMPARE(o->status, QString("Scope: Stopped"));
    QCOMPARE(a->State(), 0);
    // What was under way can still report after the disconnect: a page, a capture, a finished put
    // and a failed one. None may start a request or alter the status. A finished action in mode 1
    // would reset the machine, as actionCompletionRules shows; after Disconnect the mode is 0 and
    // nothing happens.
    a->netScope_DownloadSuccess(Offer("cap001.sbf"));
    a->netScope_DownloadSuccess("DATA");
    a->PutSingleFinished(Action);
    a->PutSingleFinished(Action, false);
    QCOMPARE(a->State(), 0);
    QCOMPARE(a->Mode(), 0);
    QCOMPARE(o->status, QString("Scope: Stopped"));
    QVERIFY(o->requests.isEmpty());
    QVERIFY(o->stored.isEmpty());
    QVERIFY(o->puts.isEmpty());
  }

  // A failed read of the page or of the capture ends the run with its
  // failure in the status, Start enabled again; one that fails while a stop
  // or a new setup already waits is only logged, and the tick takes what
  // waits.
  void aFailedDownloadEndsTheRunAndSaysSo_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<int>("modeAfter");
    // The state tells which read has failed, 6 the page and 7 the capture, and so which text is
    // shown. In the last two rows the run goes on, so state, mode and status must stay as they
    // were.
    QTest::newRow("the page, Start") << 6 << 0 << 2 << "Scope: Getting Status Failed" << 0 << 1;
    QTest::newRow("the capture, Start") << 7 << 0 << 2 << "Scope: Download Failed" << 0 << 1;
    QTest::newRow("the capture, Force") << 7 << 0 << 3 << "Scope: Download Failed" << 0 << 1;
    QTest::newRow("a stop waits") << 7 << 4 << 1 << "Scope: Downloading" << 7 << 1;
    QTest::newRow("no read awaited") << 5 << 0 << 2 << "Scope: Downloading" << 5 << 2;
  }
  void aFailedDownloadEndsTheRunAndSaysSo() {
    QFETCH(int, state);
    QFETCH(int, next);
    QFETCH(int, mode);
    QFETCH(QString, status);
    QFETCH(int, stateAfter);
    QFETCH(int, modeAfter);
    // Set beforehand so that the rows that are only logged can show that the status was left
    // alone.
    o->status = "Scope: Downloading";
    o->start = false;
    a->SetState(state, next, mode);
    a->netScope_DownloadFail("netDownload: AsyncReadComplete - 4: Nothing arrived for 10000 ms");
    QCOMPARE(o->log, QStringList{"netDownload: AsyncReadComplete - 4: Nothing arrived for 10000 ms"});
    QCOMPARE(o->status, status);
    QCOMPARE(a->State(), stateAfter);
    QCOMPARE(a->Mode(), modeAfter);
    // Start comes back exactly in the rows where the run ends, which are those that reach state 0.
    QCOMPARE(o->start, stateAfter == 0);
    if (stateAfter != 0) return;
    QCOMPARE(a->NextState(), 0);
    // Nothing more goes to the unit until the next Start.
    for (int i = 0; i < 5; ++i) Tick();
    QVERIFY(o->requests.isEmpty());
    QVERIFY(o->puts.isEmpty());
    QCOMPARE(o->status, status);
  }

  void statusPage_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("newest");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("url");  // empty: nothing requested
    QTest::addColumn<bool>("logged");
    const QString host = "http://127.0.0.1:8080/";
    // Without a STATUS element nothing is read from the page: the state stays 6 and the status
    // empty, although the word "Armed" is there.
    QTest::newRow("no status") << QByteArray("<html>Armed</html>") << "" << 6 << "" << "" << false;
    QTest::newRow("armed") << Page("Armed") << "" << 5 << "Scope: Armed" << "" << false;
    QTest::newRow("logging") << Page("Logging") << "" << 5 << "Scope: Logging" << "" << false;
    QTest::newRow("idle") << Page("Idle") << "" << 5 << "Scope: Idle" << "" << false;
    // "Armed" stands where "Scope State Is:" would be, ahead of the point from which the state is
    // read, so "Idle" is what counts.
    QTest::newRow("word before the offset") << QByteArray("<STATUS>Armed          Idle") << "" << 5 << "Scope: Idle"
                                            << "" << false;
    QTest::newRow("capture") << Offer("cap001.sbf") << "" << 7 << "Scope: Downloading" << host + "cap001.sbf" << false;
    // A capture offered under a name that cannot be taken ends the run
    // with a failure, as a failed read does.
    QTest::newRow("no >") << QByteArray("<STATUS>Scope State Is: Download Captured Data:<BR><a href=cap001.sbf") << "" << 0
                          << "Scope: Download Failed" << "" << true;
    // Quotes around the name are taken off before the address is built.
    QTest::newRow("quoted") << Offer("\"cap002.sbf\"") << "" << 7 << "Scope: Downloading" << host + "cap002.sbf"
                            << false;
    // Space, percent and hash are escaped as %20, %25 and %23. Left as it is, the hash would start
    // a fragment and cut the name short.
    QTest::newRow("encoded") << Offer("a b%#.sbf") << "" << 7 << "Scope: Downloading" << host + "a%20b%25%23.sbf"
                             << false;
    // The offered name in the data folder equals the newest cached path, so this capture is here
    // already. It is not fetched again and polling goes on from state 5.
    QTest::newRow("newest cached") << Offer("cap003.sbf") << "/data/cap003.sbf" << 5 << "Scope: Downloading" << ""
                                   << false;
    // The name becomes part of a local path, so separators of either kind, a drive colon, a
    // control character and a leading dot are refused. The literal with \x01 is written in two
    // pieces because a hex escape takes all the hex digits that follow, and the b would become
    // part of it.
    for (const char* bad : {"../x.sbf", "a/b.sbf", "..\\x.sbf", "C:x.sbf", "a\x01" "b.sbf", ".hidden", "/x.sbf"})
      QTest::newRow(bad) << Offer(QString::fromLatin1(bad)) << "" << 0 << "Scope: Download Failed" << "" << true;
    QTest::newRow("too long") << Offer(QString(200, 'x')) << "" << 0 << "Scope: Download Failed" << "" << true;
  }
  void statusPage() {
    QFETCH(QByteArray, page);
    QFETCH(QString, newest);
    QFETCH(int, state);
    QFETCH(QString, status);
    QFETCH(QString, url);
    QFETCH(bool, logged);
    o->newest = newest;
    o->start = false;  // a Start run
    a->SetState(6, 0, 2);
    a->netScope_DownloadSuccess(page);
    QCOMPARE(a->State(), state);
    QCOMPARE(o->status, status);
    // The failing rows are recognised by their status text, and they are the ones in which Start
    // must be enabled again.
    const bool failed = status.endsWith(QLatin1String("Failed"));
    QCOMPARE(o->start, failed);
    if (failed) {
      QCOMPARE(a->Mode(), 1);
      QCOMPARE(a->NextState(), 0);
    }
    if (url.isEmpty()) {
      QVERIFY(o->requests.isEmpty());
      QVERIFY(o->timer);
    } else {
      // Compared in fully encoded form, because the default text of a QUrl may show an escaped
      // space as a plain one and hide a missing escape.
      QCOMPARE(o->requests.value(0).toString(QUrl::FullyEncoded), url);
      // The timer is off while a download is awaited and on in the rows without a request, so a
      // slow capture is not disturbed by ticks.
      QVERIFY(!o->timer);
    }
    QCOMPARE(o->log.size(), logged ? 1 : 0);
    if (logged) QVERIFY(o->log[0].startsWith("netScope_DownloadSuccess - "));
    QVERIFY(o->stored.isEmpty());
    if (!failed) return;
    // The failure stays on screen and nothing more goes to the unit.
    for (int i = 0; i < 5; ++i) Tick();
    QVERIFY(o->requests.isEmpty());
    QVERIFY(o->puts.isEmpty());
    QCOMPARE(o->status, status);
  }

  // Results count only in the states that wait for them. Once the form is unloaded they are
  // dropped even in state 6, and a failure is not even logged.
  void bytesInOtherStatesAreIgnored() {
    a->SetState(0, 0, 2);
    a->netScope_DownloadSuccess(Offer("cap001.sbf"));
    QCOMPARE(a->State(), 0);
    QVERIFY(o->requests.isEmpty());
    o->unloaded = true;
    a->SetState(6, 0, 2);
    a->netScope_DownloadSuccess(Page("Armed"));
    a->netScope_DownloadFail("x");
    QCOMPARE(a->State(), 6);
    QVERIFY(o->log.isEmpty());
  }

  void aCsvExportHoldsTheStore() {
    a->SetState(6, 0, 2);
    a->netScope_DownloadSuccess(Offer("cap001.sbf"));
    a->netScope_DownloadSuccess("DATA");
    o->csv = true;
    Tick();
    // The tick leaves the machine in state 8 with the timer on, so the store is tried again at
    // each tick and the held bytes go out once the export has ended.
    QVERIFY(o->stored.isEmpty());
    QCOMPARE(a->State(), 8);
    QVERIFY(o->timer);
    o->csv = false;
    Tick();
    QCOMPARE(o->stored.size(), 1);
  }

  void settingsChangeDuringARunSendsTheSetupAgain() {
    o->start = false;
    a->SetState(6, 0, 2);
    a->ResetScope();
    QCOMPARE(a->State(), 0);
    // In a Start run a reset leads back to the setup, state 1. With mode 0 or 1 the same reset
    // leads to the stop, as triggerValueCompletion and actionCompletionRules show.
    QCOMPARE(a->NextState(), 1);
    Tick(2);
    QCOMPARE(o->puts.size(), 24);
    // Choosing "Auto-Trigger" during a Start run makes it trigger itself.
    a->TriggerSourceChosen(true);
    QCOMPARE(a->Mode(), 3);
  }
};

// Runs with a QCoreApplication and no window system. That is enough, as the tests call the ticks,
// completions and download results directly.
QTEST_GUILESS_MAIN(tst_clsScopeAcquisition)
#include "tst_clsScopeAcquisition.moc"
