// The command buttons, the "Auto" check box, the combos, the pulse-mode
// sequence and the send-all buttons of the Pyrance panel, against an owner
// that records every put in order and hands saved values back.
#include "clsFakeVexaOwner.h"
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "pyrance/clsPyranceCommands.h"
#include "pyrance/clsPyrancePanel.h"

#include <QtTest>

namespace {

using namespace modPyranceColors;

// A put as "index value save": i integer (16-bit), L long, f single, d
// double, B Boolean; save T or F.
QString Typed(const QVariant& v) {
  // The type letter is part of every comparison, so a put of the right number in the wrong type
  // fails the test: 1 as a qint16 gives "i1", as an int "L1", as a bool "BTrue". Floats and
  // doubles print with six significant digits, so a difference beyond those does not show. A type
  // outside the list comes out with "?" and cannot match an expected string.
  switch (v.typeId()) {
    case QMetaType::Short: return QStringLiteral("i") + QString::number(v.value<qint16>());
    case QMetaType::Int: return QStringLiteral("L") + QString::number(v.toInt());
    case QMetaType::Float: return QStringLiteral("f") + QString::number(double(v.value<float>()));
    case QMetaType::Double: return QStringLiteral("d") + QString::number(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("BTrue") : QStringLiteral("BFalse");
    default: return QStringLiteral("?") + v.toString();
  }
}

// Adds shorthand for setting up controls and reading results to the fake-owned panel. Tags hold
// the index a control's put goes to, as text, so a test binds a control by tagging it and then
// finds that number at the head of the recorded put.
struct Fixture : clsFakeOwnedPanel {
  Fixture() {
    // The multi-state Pulsing and CW page, bound as a four-state unit:
    // box i carries put 500 + i.
    const QStringList texts = {"1000", "100", "200", "300", "400", "0.5", "0.25", "0.75"};
    // Box 39 gets "1000" and Tag 539, box 43 "400" and 543, and box 46 "0.75" and 546. The array
    // has eight entries for the eight boxes, so a change to either bound needs a matching text.
    for (int i = 39; i <= 46; ++i) box(i, texts[i - 39], 500 + i);
    tag("cmdControl", 69, 544);  // the CW button is bound to "Duty Factor1"
  }
  int id(const QString& a, int i = -1) { return panel.Id(a, i); }
  void tag(const QString& a, int i, int t) { panel.Controls().SetTag(id(a, i), QString::number(t)); }
  void box(int i, const QString& text, int t) {
    panel.Controls().SetText(id("txtControl", i), text);
    tag("txtControl", i, t);
  }
  // The control events are off during the set so that the combo's own click handling does not run
  // and add to the recorded puts. They are switched on afterwards whatever they were before, so a
  // test that wants them off must do that after this call.
  void states(int position) {
    panel.boolControlEventsEnabled = false;
    panel.Controls().SetListIndex(id("cboNumberOfStates"), position);
    panel.boolControlEventsEnabled = true;
  }
  // Joins each recorded put into one string such as "539 L1000 T", in the order the owner received
  // them. Comparing whole lists therefore checks index, type, value, save flag, order and the
  // absence of extra puts at once.
  QStringList puts() const {
    QStringList l;
    for (const auto& p : vexa.puts)
      l << QStringLiteral("%1 %2 %3").arg(p.index).arg(Typed(p.value)).arg(p.save ? 'T' : 'F');
    return l;
  }
  bool flashing() { return panel.tmrTimer(1)->Enabled(); }
  QString log() { return panel.ErrorLog().GetErrorLog(); }
};

// The pulse-mode sequence of the fixture's boxes by the number of states.
QStringList Sequence(int position) {
  QStringList l = {"539 L1000 T", "544 f0.5 T", "540 L100 T", "541 L200 T"};
  if (position > 0) l << "545 f0.25 T" << "542 L300 T";
  if (position > 1) l << "546 f0.75 T" << "543 L400 T";
  // With fewer than four states the end mark, a double 1.5 that is not saved, goes to the first
  // duty factor left unused: 546 for three states, 545 for two. With four states no duty factor is
  // left, so the sequence has no mark.
  if (position == 1) l << "546 d1.5 F";
  if (position == 0) l << "545 d1.5 F";
  return l;
}

}  // namespace

// Qt Test runs each private slot as a test and runs a slot once for each row of the slot with the
// same name plus "_data". Each test builds its own Fixture, so no puts, tags or timers carry over
// from one row to the next.
class tst_clsPyranceCommands : public QObject {
  Q_OBJECT

 private slots:
  void tableA_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("pulsingModePut");
    QTest::addColumn<QString>("sent");  // the one put, with the button's Tag 300 + index
    QTest::addColumn<bool>("flash");    // the "Has Control" reminder started
    // Builds the expected put from the index, so row(15, "i1", true) expects "315 i1 T". The
    // suffix in the row name keeps the two rows of buttons 15 and 16 apart. The reminder is
    // expected unless a row says otherwise, as those of buttons 2 and 3 do.
    const auto row = [](int index, const char* value, bool modePut = false, bool flash = true) {
      const QString sent = QStringLiteral("%1 %2 T").arg(300 + index).arg(QLatin1String(value));
      QTest::addRow("%d%s", index, modePut ? " mode put" : "") << index << modePut << sent << flash;
    };
    row(0, "BTrue");
    row(2, "BTrue", false, false);
    row(3, "BFalse", false, false);
    row(4, "i0");
    // Buttons 15 and 16 send a Boolean or a 16-bit integer depending on boolPulsingModePut, so
    // both forms are covered.
    row(15, "BTrue");
    row(15, "i1", true);
    row(16, "BFalse");
    row(16, "i0", true);
    row(17, "i0");
    row(18, "i1");
    row(19, "BTrue");
    row(20, "BFalse");
    for (int i : {21, 22, 23, 32, 33, 35}) row(i, "i0");
    for (int i : {24, 26, 28, 31}) row(i, "BTrue");
    for (int i : {25, 27, 29, 30}) row(i, "BFalse");
    row(34, "i1");
    row(36, "i1");
    row(37, "i2");
    row(38, "i3");
    row(72, "BTrue");
    row(73, "BFalse");
    row(74, "i1");
    row(75, "i0");
    row(80, "i1");
    row(81, "i0");
  }

  void tableA() {
    QFETCH(int, index);
    QFETCH(bool, pulsingModePut);
    QFETCH(QString, sent);
    QFETCH(bool, flash);
    Fixture f;
    f.panel.boolPulsingModePut = pulsingModePut;
    // A Tag that differs for each button shows that the put goes to the index of the button
    // pressed and not to a fixed one.
    f.tag("cmdControl", index, 300 + index);
    f.panel.PressButton(f.id("cmdControl", index));
    QCOMPARE(f.puts(), QStringList{sent});
    QCOMPARE(f.flashing(), flash);
    QCOMPARE(f.vexa.autoClicks, 0);
    QVERIFY(f.log().isEmpty());
  }

  void rfOffStopsTheCountdownThenSends() {
    Fixture f;
    f.tag("cmdControl", 0, 7);
    f.tag("cmdControl", 1, 7);
    // The countdown on timer 3 needs a number other than zero in box 104; without it the first
    // check below would fail.
    f.panel.Controls().SetText(f.id("txtControl", 104), "10");
    f.panel.Commands().cmdControl_Click(0);
    QVERIFY(f.panel.tmrTimer(3)->Enabled());
    f.panel.Commands().cmdControl_Click(1);
    QVERIFY(!f.panel.tmrTimer(3)->Enabled());
    // Both buttons share Tag 7, so the two puts differ only in value, and their order shows that
    // stopping the countdown does not hold back the RF Off put.
    QCOMPARE(f.puts(), (QStringList{"7 BTrue T", "7 BFalse T"}));
    QCOMPARE(f.panel.Control("lblStatusValue", 97).text, QStringLiteral("N/A"));
  }

  // The countdown starts only for a usable time and an unlit lamp. Zero, empty and non-numeric
  // text leave it stopped without a warning being part of the expectation.
  void rfOnCountdown_data() {
    QTest::addColumn<QString>("onTime");
    QTest::addColumn<bool>("rfOn");  // the "RF On" lamp already lit
    QTest::addColumn<bool>("counts");
    QTest::newRow("10 s") << "10" << false << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("abc") << "abc" << false << false;
    QTest::newRow("10 s while on") << "10" << true << false;
  }

  void rfOnCountdown() {
    QFETCH(QString, onTime);
    QFETCH(bool, rfOn);
    QFETCH(bool, counts);
    Fixture f;
    f.tag("cmdControl", 0, 7);
    f.panel.Controls().SetText(f.id("txtControl", 104), onTime);
    if (rfOn) f.panel.Controls().SetFillColor(f.id("shpStatus", 0), Cyan);
    f.panel.Commands().cmdControl_Click(0);
    // The put is expected in every row: an unusable on-time or a lit lamp suppresses the
    // countdown, not the command itself.
    QCOMPARE(f.puts(), QStringList{"7 BTrue T"});
    QCOMPARE(f.panel.tmrTimer(3)->Enabled(), counts);
  }

  void autoRaisesItsEventOnly() {
    Fixture f;
    const int box = f.id("chkControl", 6);
    f.panel.PressButton(box);
    QCOMPARE(f.vexa.autoClicks, 1);
    f.panel.boolControlEventsEnabled = false;
    f.panel.PressButton(box);
    // The count stays at 1, which shows that the second press was ignored while control events
    // were off.
    QCOMPARE(f.vexa.autoClicks, 1);
    QVERIFY(f.vexa.puts.empty());
  }

  void failuresSendNothing_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("logged");
    QTest::newRow("unknown 5") << 5 << "1" << "cmdControl_Click - Unknown Control Array Index: 5";
    QTest::newRow("unknown 99") << 99 << "1" << "cmdControl_Click - Unknown Control Array Index: 99";
    QTest::newRow("tag not a number") << 4 << "x" << "cmdControl_Click - Type mismatch";
    // 40000 is numeric but above 32767, the largest 16-bit signed value, so it is reported as an
    // overflow and not as a type mismatch.
    QTest::newRow("tag beyond 16 bits") << 19 << "40000" << "cmdControl_Click - Overflow";
  }

  void failuresSendNothing() {
    QFETCH(int, index);
    QFETCH(QString, tag);
    QFETCH(QString, logged);
    Fixture f;
    // The unknown indexes need not exist as controls, so the Tag is set only where Find reports
    // one.
    if (f.panel.Controls().Find("cmdControl", index) >= 0) f.panel.Controls().SetTag(f.id("cmdControl", index), tag);
    f.panel.Commands().cmdControl_Click(index);
    QVERIFY(f.vexa.puts.empty());
    QVERIFY2(f.log().contains("frmPyranceWorkStation: " + logged), qPrintable(f.log()));
  }

  void pulseMode_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("position");
    for (int button : {68, 76})
      for (int p : {0, 1, 2}) QTest::addRow("button %d, %d states", button, p + 2) << button << p;
  }

  void pulseMode() {
    QFETCH(int, button);
    QFETCH(int, position);
    Fixture f;
    f.states(position);
    f.tag("cmdControl", button, 544);
    f.panel.PressButton(f.id("cmdControl", button));
    QCOMPARE(f.puts(), Sequence(position));
    QVERIFY(f.dialogs.boxes.isEmpty());
    // The end mark never shows in a box; the duty factors read back.
    QCOMPARE(f.panel.Control("txtControl", 44).text, QStringLiteral("0.500"));
    QCOMPARE(f.panel.Control("txtControl", 45).text, position > 0 ? QStringLiteral("0.250") : QStringLiteral("0.25"));
  }

  void masterSlave_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("pulsing");
    QTest::addColumn<QStringList>("sent");
    for (int button : {70, 71, 78, 79}) {
      const QString mode = QStringLiteral("600 i%1 T").arg(button == 70 || button == 78 ? 1 : 2);
      QTest::addRow("%d in CW", button) << button << false << QStringList{mode};
      // While pulsing, the end mark goes to 544 first, then the mode, then the full four-state
      // sequence. In CW the mode goes out alone. Buttons 70 and 78 send 1, 71 and 79 send 2.
      QTest::addRow("%d pulsing", button) << button << true << (QStringList{"544 d1.5 F", mode} + Sequence(2));
    }
  }

  void masterSlave() {
    QFETCH(int, button);
    QFETCH(bool, pulsing);
    QFETCH(QStringList, sent);
    Fixture f;
    f.states(2);
    f.tag("cmdControl", button, 600);
    if (pulsing) f.panel.Controls().SetFillColor(f.id("shpStatus", 32), Green);
    f.panel.PressButton(f.id("cmdControl", button));
    QCOMPARE(f.puts(), sent);
  }

  void cwModeHidesTheNextDutyFactorFeedback_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("69") << 69;
    QTest::newRow("77") << 77;
  }

  void cwModeHidesTheNextDutyFactorFeedback() {
    QFETCH(int, button);
    Fixture f;
    f.tag("cmdControl", button, 544);
    f.panel.PressButton(f.id("cmdControl", button));
    // The CW button writes the end mark to the first duty factor and then sends the first
    // setpoint, 100 from box 40. Box 44 still reads "0.5" below, not "0.500", so no read-back
    // reached it.
    QCOMPARE(f.puts(), (QStringList{"544 d1.5 F", "540 L100 T"}));
    QVERIFY(!f.panel.boolShowDutyFactor1Feedback);
    QCOMPARE(f.panel.Control("txtControl", 44).text, QStringLiteral("0.5"));
  }

  // A box of the sequence that is not numeric: its one warning, and not a
  // single put of the command, whichever box it is.
  void sequenceCheckedBeforeItsFirstPut_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("command");  // 68 Pulse Mode, 70 Pulse Master while pulsing
    QTest::addColumn<QString>("title");
    const QMap<int, QString> titles = {{39, "Invalid Pulse Frequency - "}, {40, "Invalid Setpoint - "},
                                       {43, "Invalid Setpoint - "},        {44, "Invalid Pulse Duty Factor - "},
                                       {46, "Invalid Pulse Duty Factor - "}};
    for (int command : {68, 70})
      for (auto it = titles.begin(); it != titles.end(); ++it)
        QTest::addRow("box %d, button %d", it.key(), command) << it.key() << command << it.value();
  }

  void sequenceCheckedBeforeItsFirstPut() {
    QFETCH(int, box);
    QFETCH(int, command);
    QFETCH(QString, title);
    Fixture f;
    // Four states put all the boxes 39 to 46 in the sequence, so each bad box in the table is one
    // that would be sent.
    f.states(2);
    f.tag("cmdControl", command, 600);
    f.panel.Controls().SetFillColor(f.id("shpStatus", 32), Green);
    QList<int> selected;
    f.panel.setSelectAllHook([&](int id) { selected << id; });
    f.panel.Controls().SetText(f.id("txtControl", box), "abc");
    f.panel.PressButton(f.id("cmdControl", command));
    // For button 70 while pulsing, the end mark and the mode would come before the sequence. An
    // empty list therefore proves that the boxes are checked ahead of those two puts as well.
    QVERIFY(f.vexa.puts.empty());
    QVERIFY(!f.flashing());
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(f.dialogs.boxes[0].title, title + modProgram::ProgramTitle);
    QCOMPARE(selected, QList<int>{f.id("txtControl", box)});
    // No box was written back either.
    QCOMPARE(f.panel.Control("txtControl", box == 44 ? 45 : 44).text, box == 44 ? QStringLiteral("0.25") : QStringLiteral("0.5"));
  }

  // An end mark whose index does not read stops the command before its
  // first put too.
  void unreadableEndMarkSendsNothing_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Pulse Mode") << 68;
    QTest::newRow("Pulse Slave while pulsing") << 79;
  }

  void unreadableEndMarkSendsNothing() {
    QFETCH(int, command);
    Fixture f;
    // Three states make box 46 the target of the end mark, so its unreadable Tag is met as the
    // mark's index and not as that of a sent duty factor.
    f.states(1);
    f.tag("cmdControl", command, 600);
    f.panel.Controls().SetFillColor(f.id("shpStatus", 32), Green);
    f.panel.Controls().SetTag(f.id("txtControl", 46), "x");
    f.panel.Commands().cmdControl_Click(command);
    QVERIFY(f.vexa.puts.empty());
    QVERIFY(f.log().contains("frmPyranceWorkStation: SendPulseModeSettings - Type mismatch"));
  }

  // Only the boxes the number of states sends are checked.
  void unsentBoxIsNotChecked() {
    Fixture f;
    // With two states the setpoints stop at box 41, so the text "abc" in box 43 is outside the
    // sequence.
    f.states(0);
    f.tag("cmdControl", 68, 544);
    f.panel.Controls().SetText(f.id("txtControl", 43), "abc");
    f.panel.Commands().cmdControl_Click(68);
    QCOMPARE(f.puts(), Sequence(0));
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  void tableB_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("value");
    for (int i = 64; i <= 67; ++i) QTest::addRow("%d Load", i) << i << 1 << "i1";
    QTest::newRow("64 Forward") << 64 << 0 << "i0";
    QTest::newRow("86 Restore Frequency") << 86 << 3 << "i3";
    QTest::newRow("87 Manual Frequency") << 87 << 2 << "i2";
    QTest::newRow("95 Carry Over") << 95 << 1 << "i1";
    QTest::newRow("92 Enabled") << 92 << 1 << "BTrue";
    QTest::newRow("92 Disabled") << 92 << 0 << "BFalse";
    for (int i = 105; i <= 108; ++i) {
      QTest::addRow("%d Yes", i) << i << 1 << "BTrue";
      QTest::addRow("%d No", i) << i << 0 << "BFalse";
    }
  }

  void tableB() {
    QFETCH(int, index);
    QFETCH(int, position);
    QFETCH(QString, value);
    Fixture f;
    f.tag("cboControl", index, 800);
    const int combo = f.id("cboControl", index);
    // Set from code while the control events are off: nothing leaves.
    f.panel.boolControlEventsEnabled = false;
    QVERIFY(f.panel.Controls().SetListIndex(combo, position));
    QVERIFY(f.vexa.puts.empty());
    // The same set while they are on sends like a user's choice.
    f.panel.boolControlEventsEnabled = true;
    // The position is the one just set, so the put must come from the set itself and not from a
    // change of selection.
    QVERIFY(f.panel.Controls().SetListIndex(combo, position));
    QCOMPARE(f.puts(), QStringList{"800 " + value + " T"});
  }

  void haltOnEndStopsOnlyLogs() {
    Fixture f;
    f.tag("cboControl", 93, 800);
    f.panel.Controls().SetListIndex(f.id("cboControl", 93), 1);
    QVERIFY(f.vexa.puts.empty());
    QCOMPARE(f.log().count("frmPyranceWorkStation: "), 1);
    QVERIFY(f.log().trimmed().endsWith(", frmPyranceWorkStation: cboControl_Click - Unknown Control Array Index: 93"));
  }

  void sendAllPulseSettings() {
    Fixture f;
    f.states(1);
    for (int i = 64; i <= 67; ++i) {
      f.tag("cboControl", i, 600 + i);
      f.panel.Controls().SetListIndex(f.id("cboControl", i), i % 2);
    }
    // Setting the combos above sends puts of its own because control events are on. They are
    // cleared so that only the button's puts are compared.
    f.vexa.puts.clear();
    for (int i = 52; i <= 63; ++i) f.box(i, i < 60 ? "2.5" : "40", 600 + i);
    f.panel.PressButton(f.id("cmdControlSendAllPulseSettings"));
    QStringList expected = Sequence(1);
    for (int i = 64; i <= 67; ++i) expected << QStringLiteral("%1 i%2 T").arg(600 + i).arg(i % 2);
    // Boxes 52 to 59 are scaled by 1000, so "2.5" becomes 2500, while 60 to 63 go out as typed.
    // The order is the pulse sequence, then the combos, then these boxes.
    for (int i = 52; i <= 63; ++i) expected << QStringLiteral("%1 L%2 T").arg(600 + i).arg(i < 60 ? 2500 : 40);
    QCOMPARE(f.puts(), expected);
  }

  // Fields the unit lacks are passed over: no box, no put to -1.
  void sendAllPulseSkipsUnboundFields() {
    Fixture f;
    f.states(2);
    for (int i : {64, 66}) f.tag("cboControl", i, 600 + i);
    // Index -1 marks a box as unbound. The text "abc" would raise a warning if such a box were
    // checked, so the empty dialog list shows it is skipped before its text is read.
    for (int i = 52; i <= 63; ++i) f.box(i, "abc", -1);
    for (int i : {53, 61}) f.box(i, "7", 600 + i);
    f.panel.Commands().cmdControlSendAllPulseSettings_Click();
    QCOMPARE(f.puts(), Sequence(2) + QStringList({"664 i0 T", "666 i0 T", "653 L7000 T", "661 L7 T"}));
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // A sequence that fails its check sends none of its puts; the other
  // steps of the button still run.
  void sendAllPulseWithABadBoxSendsTheRest() {
    Fixture f;
    f.states(2);
    f.panel.Controls().SetText(f.id("txtControl", 41), "x");
    f.box(60, "5", 660);
    f.panel.Commands().cmdControlSendAllPulseSettings_Click();
    // The bad setpoint in box 41 drops the whole pulse sequence and gives one warning, yet box 60
    // is still sent.
    QCOMPARE(f.puts(), QStringList{"660 L5 T"});
    QCOMPARE(f.dialogs.boxes.size(), 1);
  }

  void sendAllFrequencySettings() {
    Fixture f;
    QStringList expected;
    for (int i = 82; i <= 85; ++i) {
      f.box(i, "13560", 600 + i);
      expected << QStringLiteral("%1 L13560000 T").arg(600 + i);
    }
    for (int i = 105; i <= 108; ++i) {
      f.tag("cboControl", i, 600 + i);
      // These combos are never given a position, and each is expected to send False.
      expected << QStringLiteral("%1 BFalse T").arg(600 + i);
    }
    // The order of this list is the expected order of the puts: boxes 48 to 51 follow the combos
    // and 109 to 112 come last. The values are scaled by 1000, so "1.5" gives 1500.
    for (int i : {48, 49, 50, 51, 109, 110, 111, 112}) {
      f.box(i, "1.5", 600 + i);
      expected << QStringLiteral("%1 L1500 T").arg(600 + i);
    }
    f.panel.PressButton(f.id("cmdControlSendAllFrequencySettings"));
    QCOMPARE(f.puts(), expected);
  }

  void sendAllFrequencyOnAnUnboundPageDoesNothing() {
    Fixture f;
    // Empty text with index -1 must pass silently: no put, no warning, no reminder and no log
    // entry.
    for (int i : {82, 83, 84, 85, 48, 49, 50, 51, 109, 110, 111, 112}) f.box(i, "", -1);
    f.panel.Commands().cmdControlSendAllFrequencySettings_Click();
    QVERIFY(f.vexa.puts.empty());
    QVERIFY(f.dialogs.boxes.isEmpty());
    QVERIFY(!f.flashing());
    QVERIFY(f.log().isEmpty());
  }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_clsPyranceCommands)
#include "tst_clsPyranceCommands.moc"
