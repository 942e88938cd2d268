// The RF on/off cycle test on the test clock, against a panel bound to the
// multi-state fixture unit: the confirmation, the set-up puts in order, the
// on/off timeline, the three checks with RF switched off on a failure, and
// the stops by the item and by Disconnect.
#include "PyranceUnitBench.h"

#include "pyrance/clsPyranceCycleTest.h"

using namespace PyranceUnitBench;

namespace {

// One key serves the click, the tick read as "running" and the enabled state checked after
// Disconnect.
const QString kItem = QStringLiteral("mnuToolsTestMORLAN129");

// A test first sets lamp and captions with show(), since the checks under test read the controls
// and not the unit. It then starts the run with click(), moves time with advance() and judges the
// result by the recorded puts, the dialog boxes, the menu tick and the timer.
struct CycleBench : Bench {
  CycleBench() {
    bind();
    panel().Binding().Connect();
    // The boxes the pulse-mode sequence sends besides the two setpoints.
    setText("txtControl(39)", "1000");
    setText("txtControl(44)", "0.5");
    // Emptying the record here lets the lists and counts in the tests begin with the click's own
    // puts.
    p.vexa.puts.clear();
  }
  void setText(const char* key, const QString& text) { r().SetText(r().FindKey(QLatin1String(key)), text); }
  // What DisplayData would have shown.
  void show(bool rfOn, const QString& fwd1, const QString& fwd2) {
    // Cyan is the fill that the RF check takes for "on"; with LampOff the run ends in the "RF
    // being OFF" failure.
    r().SetFillColor(r().FindKey(QStringLiteral("shpStatus(0)")), rfOn ? Cyan : LampOff);
    setText("lblStatusValue(51)", fwd1);
    setText("lblStatusValue(52)", fwd2);
  }
  void click() { panel().ClickMenu(kItem); }
  void advance(int ms) { p.clock.Advance(ms); }
  bool running() const { return p.panel.MenuChecked(kItem); }
  bool timerOn() const { return p.panel.tmrTimer(4)->Enabled(); }
  // The puts by description and value, from index `from`.
  QStringList puts(size_t from = 0) const {
    // Tests note puts.size() before an action and pass it as `from`, so the list holds just what
    // that action sent, in order. Values are compared as text, so an integer 500 and a
    // floating-point 500 read alike here.
    QStringList out;
    for (size_t i = from; i < p.vexa.puts.size(); ++i) {
      const auto& x = p.vexa.puts[i];
      out << table->PutTableEntryDescription(qint16(x.index)) + QLatin1Char('=') + x.value.toString();
    }
    return out;
  }
};

}  // namespace

class tst_clsPyranceCycleTest : public QObject {
  Q_OBJECT

 private slots:
  void confirmationBoxAndCancel() {
    CycleBench b;
    // The answer must be queued before the click, because the box is answered while the click is
    // still being handled.
    b.p.dialogs.boxAnswers << IDialogService::Result::Cancel;
    b.click();
    QCOMPARE(b.p.dialogs.boxes.size(), 1);
    const auto& box = b.p.dialogs.boxes.first();
    QCOMPARE(box.icon, IDialogService::Icon::Warning);
    QCOMPARE(box.title, QStringLiteral("Run RF On/Off Cycle Test For MORLAN-129?"));
    QCOMPARE(box.text,
             QStringLiteral("This will cycle RF on/off and manipulate the power levels of the generator, put it into "
                            "pulse slave mode, and turn off frequency tuning.  \r\n\r\n"
                            "Please make sure the unit is in a safe state to run this test and there is a proper sync "
                            "input signal is present.  \r\n"
                            "This will not turn the rail on.  Please turn on the rail before starting the test!\r\n"
                            "This will not set the ramp settings, there are too many. Set them properly before running "
                            "the test.\r\n\r\n"
                            "Are you sure that you wish to proceed with this test?"));
    QVERIFY(b.p.vexa.puts.empty());
    QVERIFY(!b.running());
    QVERIFY(!b.timerOn());
  }

  // OK: the set-up in order, RF on at 0, check and off at 1000, on at
  // 1500, check and off at 2000.
  void setUpAndTimeline() {
    CycleBench b;
    // "2 States" already shows: setting it again still runs its handler.
    b.r().SetListIndex(b.r().FindKey(QStringLiteral("cboNumberOfStates")), 0);
    b.p.vexa.puts.clear();
    b.show(true, "250", "120");
    // No answer is queued here, so the test relies on the dialog fake accepting the confirmation
    // by itself.
    b.click();
    QVERIFY(b.running());
    // Comparing the whole list pins order and values and rules out extra puts. RF on has to come
    // last, after the modes, frequency, duty factors and setpoints are in place.
    QCOMPARE(b.puts(), (QStringList{"Ifc Enable=true", "AFT Desired Mode=0", "Leveling Mode1=1", "Leveling Mode2=1",
                                    "Pulsing Mode=2", "Pulsing Frequency=1000", "Duty Factor1=0.5", "Setpoint1=500",
                                    "Setpoint2=100", "Duty Factor2=1.5", "Gen On|Off=true"}));
    // The setpoints must also stand in their boxes, not just go out as puts.
    QCOMPARE(b.c("txtControl(40)").text, QStringLiteral("500"));
    QCOMPARE(b.c("txtControl(41)").text, QStringLiteral("100"));
    const size_t n = b.p.vexa.puts.size();
    // Steps of 999 and 1 pin the switch to its millisecond: at 999 the count is still n, at 1000
    // it is n + 1. The pair 499 and 1 does the same for switching back on at 1500.
    b.advance(999);
    QCOMPARE(b.p.vexa.puts.size(), n);
    b.advance(1);
    QCOMPARE(b.puts(n), QStringList{"Gen On|Off=false"});
    b.advance(499);
    QCOMPARE(b.p.vexa.puts.size(), n + 1);
    b.advance(1);
    QCOMPARE(b.puts(n + 1), QStringList{"Gen On|Off=true"});
    // The second on period is shorter than the first: on at 1500, off at 2000, so 500 ms instead
    // of 1000.
    b.advance(500);
    QCOMPARE(b.puts(n + 2), QStringList{"Gen On|Off=false"});
    QVERIFY(b.p.dialogs.boxes.size() == 1);  // the confirmation alone
    QVERIFY(b.running());
    QVERIFY(b.timerOn());
  }

  void failedChecks_data() {
    QTest::addColumn<bool>("rfOn");
    QTest::addColumn<QString>("fwd1");
    QTest::addColumn<QString>("fwd2");
    QTest::addColumn<QString>("text");  // empty: the check passes
    const QString rf = QStringLiteral("Test Failed Due To RF being OFF When It Should Be ON!!");
    const QString p1 = QStringLiteral("Test Failed Due To Forward Power 1 Showing 0 Output Power!!");
    const QString p2 = QStringLiteral("Test Failed Due To Forward Power 2 Showing 0 Output Power!!");
    QTest::newRow("RF lamp off") << false << "250" << "250" << rf;
    QTest::newRow("forward 1 zero") << true << "0" << "250" << p1;
    QTest::newRow("forward 2 zero") << true << "250" << "0" << p2;
    QTest::newRow("forward 1 N/A") << true << "N/A" << "250" << p1;
    QTest::newRow("forward 2 empty") << true << "250" << "" << p2;
    // Together with the next row this brackets the limit: 0.5 counts as no power, while exactly 1
    // passes.
    QTest::newRow("forward 0.5") << true << "0.5" << "250" << p1;
    QTest::newRow("forward of 1 passes") << true << "1" << "1" << QString();
    // The captions are read as the C locale reads a number.
    QTest::newRow("blanks around") << true << " 250 " << "\t1\t" << QString();
    // A comma is accepted as a thousands separator, as in 1,000, but not as a decimal sign: 1,5 in
    // the next row is no number and fails.
    QTest::newRow("grouped digits") << true << "1,000" << "250" << QString();
    QTest::newRow("decimal comma") << true << "1,5" << "250" << p1;
    QTest::newRow("exponent") << true << "250" << "1e3" << QString();
    QTest::newRow("inf passes") << true << "inf" << "250" << QString();
    QTest::newRow("minus inf") << true << "250" << "-inf" << p2;
    // A nan compares false with any number, so a check that merely asks "is it below the limit?"
    // would let it pass. This row requires a failure.
    QTest::newRow("nan") << true << "nan" << "250" << p1;
    // 1e39 exceeds the largest single, about 3.4e38. It must fail, although a caption that
    // literally says inf passes.
    QTest::newRow("beyond a single") << true << "1e39" << "250" << p1;
    QTest::newRow("letters after") << true << "250 W" << "250" << p1;
  }

  void failedChecks() {
    QFETCH(bool, rfOn);
    QFETCH(QString, fwd1);
    QFETCH(QString, fwd2);
    QFETCH(QString, text);
    CycleBench b;
    b.show(rfOn, fwd1, fwd2);
    b.click();
    // Taken after the click, so the set-up puts are left out and index n is the first put of the
    // check at 1000.
    const size_t n = b.p.vexa.puts.size();
    b.advance(1000);
    // Every outcome switches RF off; a failure before its box.
    QCOMPARE(b.puts(n), QStringList{"Gen On|Off=false"});
    if (text.isEmpty()) {
      QCOMPARE(b.p.dialogs.boxes.size(), 1);
      QVERIFY(b.running());
      QVERIFY(b.timerOn());
      return;
    }
    // One box is the confirmation, the second the failure message.
    QCOMPARE(b.p.dialogs.boxes.size(), 2);
    QCOMPARE(b.p.dialogs.boxes.last().title, QStringLiteral("MORLAN-129 Test Failed"));
    QCOMPARE(b.p.dialogs.boxes.last().text, text);
    QCOMPARE(b.p.dialogs.boxes.last().icon, IDialogService::Icon::Warning);
    QVERIFY(!b.running());
    QVERIFY(!b.timerOn());
    // A run still alive would switch RF on again at 1500; 5000 ms more without a put shows that
    // the cycle has really ended.
    b.advance(5000);
    QCOMPARE(b.p.vexa.puts.size(), n + 1);
  }

  // RF is off when the box shows: the put went before it.
  void rfOffBeforeFailureBox() {
    CycleBench b;
    b.show(false, "250", "250");
    b.click();
    size_t putsAtBox = 0;
    // Queued after the click, so it answers the failure box and not the confirmation.
    b.p.dialogs.boxAnswers << IDialogService::Result::Ok;
    const size_t n = b.p.vexa.puts.size();
    // Connected after the click so that set-up puts can't touch the value. The slot notes how many
    // boxes had been shown when the put went out: 1 if RF off came first, 2 if the failure box
    // did.
    QObject::connect(&b.panel(), &clsPyrancePanel::SendVexaPutCommand, &b.panel(),
                     [&](int, QVariant&, bool) { putsAtBox = b.p.dialogs.boxes.size(); });
    b.advance(1000);
    QCOMPARE(b.p.vexa.puts.size(), n + 1);
    QCOMPARE(putsAtBox, size_t(1));  // only the confirmation had been shown
  }

  void clickInOffPeriodStops() {
    CycleBench b;
    b.show(true, "250", "250");
    b.click();
    b.advance(1000);
    // 1200 ms lies in the off period, which runs from 1000 to 1500.
    b.advance(200);
    const size_t n = b.p.vexa.puts.size();
    b.click();
    // RF off is sent again although it already went out at 1000; stopping doesn't depend on the
    // phase the cycle is in.
    QCOMPARE(b.puts(n), QStringList{"Gen On|Off=false"});
    QVERIFY(!b.running());
    QVERIFY(!b.timerOn());
    // This passes 1500, where the next RF on would have come.
    b.advance(2000);
    QCOMPARE(b.p.vexa.puts.size(), n + 1);
    QCOMPARE(b.p.dialogs.boxes.size(), 1);
  }

  void disconnectStops_data() {
    QTest::addColumn<int>("at");
    QTest::newRow("expecting RF on") << 500;
    QTest::newRow("expecting RF off") << 1200;
  }

  void disconnectStops() {
    QFETCH(int, at);
    CycleBench b;
    b.show(true, "250", "250");
    b.click();
    b.advance(at);
    const size_t n = b.p.vexa.puts.size();
    // Looked up before Disconnect, so the expected index can't depend on what Disconnect leaves
    // behind.
    const QString genOnOff = b.put(QStringLiteral("Gen On|Off"));
    b.panel().Binding().Disconnect();
    // The RF off put must still get out during Disconnect, and with the real command index, which
    // the next line compares.
    QCOMPARE(b.puts(n), QStringList{"Gen On|Off=false"});
    QCOMPARE(QString::number(b.p.vexa.puts[n].index), genOnOff);
    QVERIFY(!b.running());
    QVERIFY(!b.timerOn());
    QVERIFY(!b.panel().MenuEnabled(kItem));
    b.advance(3000);
    QCOMPARE(b.p.vexa.puts.size(), n + 1);
  }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included below for the
// test to link.
QTEST_MAIN(tst_clsPyranceCycleTest)
#include "tst_clsPyranceCycleTest.moc"
