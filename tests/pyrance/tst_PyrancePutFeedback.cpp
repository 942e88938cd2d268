// Put feedback on the Pyrance panel's entry boxes, on the test clock: the
// colour by outcome and the Has Control lamp, the boxes found by Tag, the
// CW marker and disabled duty-factor boxes that show nothing, the colour
// timers; and the faults / warnings tab.
#include "common/clsXTimer.h"
#include "pyrance/clsPyranceBinding.h"
#include "clsFakeVexaOwner.h"

#include <QtTest>

using namespace modPyranceColors;

namespace {

struct Fixture : clsFakeOwnedPanel {
  // Binds txtControl(index) to put and hands it the next colour timer, as
  // the binding does.
  void bind(int index, int put) {
    const QString tag = QString::number(put);
    panel.Controls().SetTag(box(index), tag);
    panel.Controls().SetEnabled(box(index), true);
    panel.SetColorTimerTag(panel.lngColorTimerCount, tag);
    ++panel.lngColorTimerCount;
  }
  int box(int index) { return panel.Id(QStringLiteral("txtControl"), index); }
  uint32_t color(int index) { return panel.Controls().At(box(index)).backColor; }
  void hasControl(bool green) {
    panel.Controls().SetFillColor(panel.Id(QStringLiteral("shpStatus"), 1), green ? Green : LampOff);
  }
  int runningTimers() {
    int n = 0;
    for (int t = 0; t < panel.ColorTimerCount(); ++t) n += panel.tmrControlColorChange(t)->Enabled();
    return n;
  }
};

}  // namespace

class tst_PyrancePutFeedback : public QObject {
  Q_OBJECT

 private slots:
  // earlier: a completion of the same put 1 s before the one under test
  // (0 none, 1 success with Has Control, -1 failure).
  void colourByOutcome_data() {
    QTest::addColumn<int>("earlier");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("lampGreen");
    QTest::addColumn<uint>("expected");
    QTest::newRow("success with Has Control") << 0 << true << true << uint(FeedbackGreen);
    QTest::newRow("success without Has Control") << 0 << true << false << uint(Yellow);
    QTest::newRow("failure with Has Control") << 0 << false << true << uint(Yellow);
    QTest::newRow("failure after a success") << 1 << false << true << uint(Yellow);
    QTest::newRow("second success keeps the first") << 1 << true << false << uint(FeedbackGreen);
    QTest::newRow("success after a failure keeps it") << -1 << true << true << uint(Yellow);
  }

  void colourByOutcome() {
    QFETCH(int, earlier);
    QFETCH(bool, success);
    QFETCH(bool, lampGreen);
    QFETCH(uint, expected);
    Fixture f;
    f.bind(99, 12);
    if (earlier != 0) {
      f.hasControl(true);
      QVERIFY(!f.panel.PutSingleFinished(earlier > 0, 12).isValid());
      f.clock.Advance(1000);
    }
    f.hasControl(lampGreen);
    QVERIFY(!f.panel.PutSingleFinished(success, 12).isValid());
    QCOMPARE(f.color(99), expected);
    // A failure over a running feedback starts its period anew; otherwise
    // the first completion's timer clears the box.
    const bool restarted = earlier != 0 && !success;
    const int left = earlier != 0 && !restarted ? 2000 : 3000;
    f.clock.Advance(left - 1);
    QCOMPARE(f.color(99), expected);
    f.clock.Advance(1);
    QCOMPARE(f.color(99), WindowColor);
    QCOMPARE(f.runningTimers(), 0);
    QVERIFY(f.vexa.puts.empty());
  }

  // The five "Normal Setpoint" boxes share one put: all are coloured, all
  // their timers run, and the shortened period clears them all.
  void sharedPutColoursEveryBox() {
    Fixture f;
    f.panel.SetColorTimerInterval(40);
    f.bind(7, 3);
    for (int i = 99; i <= 103; ++i) f.bind(i, 12);
    f.hasControl(true);
    f.panel.PutSingleFinished(true, 12);
    for (int i = 99; i <= 103; ++i) QCOMPARE(f.color(i), FeedbackGreen);
    QCOMPARE(f.color(7), WindowColor);
    QCOMPARE(f.runningTimers(), 5);
    for (int t = 0; t < 6; ++t)
      QCOMPARE(f.panel.tmrControlColorChange(t)->Enabled(), f.panel.ColorTimerTag(t) == QLatin1String("12"));
    f.clock.Advance(39);
    QCOMPARE(f.color(103), FeedbackGreen);
    f.clock.Advance(1);
    for (int i = 99; i <= 103; ++i) QCOMPARE(f.color(i), WindowColor);
    QCOMPARE(f.runningTimers(), 0);
  }

  // A send takes the feedback of an earlier put off its boxes at once; the
  // boxes of other commands keep theirs, and the send's own answer colours.
  void aSendClearsItsBoxesUntilItsAnswer() {
    Fixture f;
    f.bind(99, 12);
    f.bind(7, 3);
    f.hasControl(true);
    f.panel.PutSingleFinished(true, 12);
    f.panel.PutSingleFinished(true, 3);
    QCOMPARE(f.color(99), FeedbackGreen);
    QVariant value(505);
    f.panel.SendPutCommand(12, value, true);
    QCOMPARE(f.color(99), WindowColor);
    QCOMPARE(f.color(7), FeedbackGreen);
    QCOMPARE(f.runningTimers(), 1);
    f.clock.Advance(2000);  // the answer is late
    QCOMPARE(f.color(99), WindowColor);
    f.hasControl(false);
    f.panel.PutSingleFinished(true, 12);
    QCOMPARE(f.color(99), Yellow);
    f.clock.Advance(3000);
    QCOMPARE(f.color(99), WindowColor);
    QCOMPARE(f.runningTimers(), 0);
  }

  // An unknown put and an unbound box: nothing changes.
  void otherPutsColourNothing() {
    Fixture f;
    f.bind(99, 12);
    f.panel.PutSingleFinished(true, 13);
    f.panel.PutSingleFinished(false, -1);
    QCOMPARE(f.color(99), WindowColor);
    QCOMPARE(f.color(7), WindowColor);
    QCOMPARE(f.runningTimers(), 0);
    // Boxes still carrying the empty Tag the window is built with are passed over quietly.
    QVERIFY(f.panel.ErrorLog().GetErrorLog().isEmpty());
  }

  // The CW Mode command's marker put to "Duty Factor1" shows nothing once,
  // then the box's own puts show as usual.
  void cwMarkerCompletionShowsNothing() {
    Fixture f;
    f.bind(44, 20);
    f.hasControl(true);
    f.panel.boolShowDutyFactor1Feedback = false;
    f.panel.PutSingleFinished(true, 20);
    QCOMPARE(f.color(44), WindowColor);
    QCOMPARE(f.runningTimers(), 0);
    QVERIFY(f.panel.boolShowDutyFactor1Feedback);
    f.panel.PutSingleFinished(true, 20);
    QCOMPARE(f.color(44), FeedbackGreen);
  }

  // A put of a duty-factor box the state count has disabled colours
  // nothing, not even other boxes bound to the same put.
  void disabledDutyFactorBoxShowsNothing_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("state 2") << 45;
    QTest::newRow("state 3") << 46;
  }

  void disabledDutyFactorBoxShowsNothing() {
    QFETCH(int, index);
    Fixture f;
    f.bind(index, 21);
    f.bind(99, 21);
    f.panel.Controls().SetEnabled(f.box(index), false);
    f.hasControl(true);
    f.panel.PutSingleFinished(false, 21);
    QCOMPARE(f.color(index), WindowColor);
    QCOMPARE(f.color(99), WindowColor);
    QCOMPARE(f.runningTimers(), 0);
    f.panel.Controls().SetEnabled(f.box(index), true);
    f.panel.PutSingleFinished(true, 21);
    QCOMPARE(f.color(index), FeedbackGreen);
    QCOMPARE(f.color(99), FeedbackGreen);
  }

  // Disconnect ends a running feedback: the boxes rest again and the next
  // connection's first put shows.
  void disconnectEndsFeedback() {
    Fixture f;
    f.bind(99, 12);
    f.hasControl(true);
    f.panel.PutSingleFinished(true, 12);
    f.panel.Binding().Disconnect();
    QCOMPARE(f.color(99), WindowColor);
    QCOMPARE(f.runningTimers(), 0);
    f.panel.lngColorTimerCount = 0;
    f.bind(99, 12);
    f.hasControl(true);
    f.panel.PutSingleFinished(false, 12);
    QCOMPARE(f.color(99), Yellow);
  }

  void faultsWarningsTab_data() {
    QTest::addColumn<bool>("faults");
    QTest::addColumn<bool>("warnings");
    QTest::addColumn<int>("tabBefore");
    QTest::addColumn<int>("tabAfter");
    QTest::newRow("neither, on the tab") << false << false << 5 << 0;
    QTest::newRow("neither, elsewhere") << false << false << 2 << 2;
    QTest::newRow("warnings only, on the tab") << false << true << 5 << 5;
    QTest::newRow("faults only") << true << false << 5 << 5;
    QTest::newRow("both") << true << true << 1 << 1;
  }

  void faultsWarningsTab() {
    QFETCH(bool, faults);
    QFETCH(bool, warnings);
    QFETCH(int, tabBefore);
    QFETCH(int, tabAfter);
    Fixture f;
    auto& r = f.panel.Controls();
    f.panel.SetTabEnabled(5, true);
    QVERIFY(f.panel.SetCurrentTab(tabBefore));
    const int faultBox = f.panel.Id(QStringLiteral("txtStatus"), 4);
    const int warningBox = f.panel.Id(QStringLiteral("txtStatus"), 5);
    r.SetText(faultBox, QStringLiteral("Interlock open"));
    r.SetText(warningBox, QStringLiteral("Over temperature"));
    f.panel.FaultsWarningsTabEnabled(faults, warnings);
    QCOMPARE(f.panel.CurrentTab(), tabAfter);
    QCOMPARE(f.panel.TabEnabled(5), faults || warnings);
    QVERIFY(r.At(faultBox).text.isEmpty());
    QVERIFY(r.At(warningBox).text.isEmpty());
    QCOMPARE(r.At(faultBox).enabled, faults);
    QCOMPARE(f.panel.Control(QStringLiteral("fmeFrame"), 3).enabled, faults);
    QCOMPARE(r.At(warningBox).enabled, warnings);
    QCOMPARE(f.panel.Control(QStringLiteral("fmeFrame"), 4).enabled, warnings);
  }
};

QTEST_GUILESS_MAIN(tst_PyrancePutFeedback)
#include "tst_PyrancePutFeedback.moc"
