// The Pyrance panel's read-back display: a fixture unit is bound, then
// read-backs go in by get index (value in, label text or lamp colour out),
// the first bound slot in the lookup order showing each.
#include "PyranceUnitBench.h"
#include "pyrance/clsPyranceDisplay.h"

#include <QRegularExpression>

using namespace PyranceUnitBench;
using namespace modPyranceColors;

namespace {

// "NAME|TYPE|VALUE": the get description (or "#n" for an index), the
// value's type (b Boolean, i whole number, f single, d double, s text,
// n null) and the value.
void Feed(Bench& b, const QString& call) {
  // Descriptions may hold bars themselves: the last two fields are split off.
  const qsizetype last = call.lastIndexOf(QLatin1Char('|'));
  // The split runs from the right because the name may hold bars: "|Gamma||f|0.05" gives the name
  // "|Gamma|", the type "f" and the text "0.05". Both bars must be present, even around an empty
  // value, as in "SWR|n|".
  const qsizetype middle = call.lastIndexOf(QLatin1Char('|'), last - 1);
  const QString name = call.left(middle), type = call.mid(middle + 1, last - middle - 1), text = call.mid(last + 1);
  const qint16 index = name.startsWith(QLatin1Char('#')) ? qint16(name.mid(1).toInt())
                                                         : b.table->SearchGetTableForIndex(name);
  // A misspelled description must stop the run here. Passed on as a negative index it would change
  // nothing on the panel, and the row would fail later for no visible reason.
  if (index < 0 && !name.startsWith(QLatin1Char('#'))) qFatal("no get %s", qPrintable(name));
  // The variant starts invalid and type "n" leaves it so, which is how a row feeds a null. An
  // unknown type letter has the same result. For "b" just the exact text "True" counts as true.
  QVariant v;
  if (type == QLatin1String("b")) v = QVariant(text == QLatin1String("True"));
  else if (type == QLatin1String("i")) v = QVariant(text.toInt());
  else if (type == QLatin1String("f")) v = QVariant::fromValue(text.toFloat());
  else if (type == QLatin1String("d")) v = QVariant(text.toDouble());
  else if (type == QLatin1String("s")) v = QVariant(text);
  b.panel().DisplayData(index, v);
}

}  // namespace

// The tests build their own bench or panel, so no display state passes from one to the next.
// readBacks runs once per row of readBacks_data; the other slots cover index lookup, Tags, the
// slot order and the value conversion, which need several steps or look inside the display.
class tst_clsPyranceDisplay : public QObject {
  Q_OBJECT

 private slots:
  void readBacks_data() {
    QTest::addColumn<QString>("unit");
    // A third form, "flag:period=0", clears boolPulsingPeriodGet. An entry in none of the three
    // forms is skipped without a message, so a typing error here makes the row run without its
    // setup.
    QTest::addColumn<QStringList>("setup");  // "text:key=value", "tag:key=value"
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("expect");
    const QString M = QStringLiteral("multistate"), S = QStringLiteral("singlestate");

    // Fills are written blue, green, red from the high byte down: &H00FFFF00 is cyan, &H0000FF00
    // green and &H0000FFFF yellow. &H02885400 is the fill these rows expect of a lamp that is off.
    QTest::newRow("RF On lamp cyan, then off")
        << M << QStringList() << QStringList{"Gen On|Off|b|True"}
        << QStringList{"shpStatus(0).fill=&H00FFFF00", "logs=0"};
    QTest::newRow("lamp off on False")
        << M << QStringList() << QStringList{"Gen On|Off|b|True", "Gen On|Off|b|False"}
        << QStringList{"shpStatus(0).fill=&H02885400"};
    QTest::newRow("Has Control green, border kept")
        << M << QStringList() << QStringList{"Ifc Priority Flag|b|True"}
        << QStringList{"shpStatus(1).fill=&H0000FF00"};
    QTest::newRow("fault and interlock yellow")
        << M << QStringList() << QStringList{"Fault Flag|i|1", "Interlock Flag|b|True", "Warning Flag|i|0"}
        << QStringList{"shpStatus(2).fill=&H0000FFFF", "shpStatus(6).fill=&H0000FFFF", "shpStatus(3).fill=&H02885400"};
    QTest::newRow("setpoint reached: the five lamps")
        << M << QStringList() << QStringList{"Setpoint Reached|b|True", "Safe State Flag|b|True"}
        << QStringList{"shpStatus(19).fill=&H0000FF00", "shpStatus(23).fill=&H0000FF00",
                       "shpStatus(24).fill=&H0000FF00", "shpStatus(28).fill=&H0000FF00"};
    QTest::newRow("ramp down time on two labels")
        << M << QStringList() << QStringList{"Ramp Down Time|i|150"}
        << QStringList{"lblStatusValue(8).text=150", "lblStatusValue(96).text=150"};
    QTest::newRow("ramp up time as its own text")
        << M << QStringList() << QStringList{"RT Ramp Up|f|12.5"} << QStringList{"lblStatusValue(7).text=12.5"};
    // 250.5 is exact in single precision, so this is a true tie and goes to the even 250, where
    // rounding halves up would give 251. The active setpoint row has the other case: 251.5 goes up
    // to 252.
    QTest::newRow("desired setpoint halves to even")
        << M << QStringList() << QStringList{"Normal Setpoint|f|250.5"} << QStringList{"lblStatusValue(29).text=250"};
    // 1 and 0 have names. 2 has none, so the label shows the bare number and a line is logged. The
    // match mode row differs: its unknown 5 is shown as "? - 5" with nothing logged.
    QTest::newRow("leveling modes")
        << M << QStringList() << QStringList{"Normal Leveling Mode|i|1", "Leveling Mode2|i|0", "Leveling Mode3|i|2"}
        << QStringList{"lblStatusValue(30).text=Load", "lblStatusValue(64).text=Forward", "lblStatusValue(65).text=2",
                       "log~frmPyranceWorkStation: LevelingModeToString - Unknown Leveling Mode: 2"};
    QTest::newRow("SWR three decimals")
        << M << QStringList() << QStringList{"SWR|f|1.1"} << QStringList{"lblStatusValue(31).text=1.100"};
    // Mode 1 goes in first so that lamps 32, 34, 74 and 76 are lit when the 0 arrives. The row
    // then proves that the change of mode turns them off, and not merely that they were never lit.
    QTest::newRow("pulse mode 0: CW")
        << M << QStringList() << QStringList{"Pulsing Mode|i|1", "Pulsing Mode|i|0"}
        << QStringList{"shpStatus(33).fill=&H0000FF00", "shpStatus(75).fill=&H0000FF00", "shpStatus(32).fill=&H02885400",
                       "shpStatus(34).fill=&H02885400", "shpStatus(35).fill=&H02885400", "shpStatus(74).fill=&H02885400",
                       "shpStatus(76).fill=&H02885400", "shpStatus(77).fill=&H02885400"};
    // The mode lamps exist twice, 42 apart: 32 to 35 and 74 to 77. A mode has to set both groups,
    // and also put out the lamps that belong to the other modes.
    QTest::newRow("pulse mode 1: master")
        << M << QStringList() << QStringList{"Pulsing Mode|i|1"}
        << QStringList{"shpStatus(32).fill=&H0000FF00", "shpStatus(74).fill=&H0000FF00", "shpStatus(34).fill=&H0000FF00",
                       "shpStatus(76).fill=&H0000FF00", "shpStatus(33).fill=&H02885400", "shpStatus(35).fill=&H02885400",
                       "shpStatus(77).fill=&H02885400"};
    // 7 is expected to look the same as 2: a mode other than 0 and 1 is shown as slave, and not
    // refused.
    for (const char* mode : {"2", "7"})
      QTest::newRow(qPrintable(QStringLiteral("pulse mode %1: slave").arg(mode)))
          << M << QStringList() << QStringList{QStringLiteral("Pulsing Mode|i|") + mode}
          << QStringList{"shpStatus(32).fill=&H0000FF00", "shpStatus(35).fill=&H0000FF00",
                         "shpStatus(77).fill=&H0000FF00", "shpStatus(34).fill=&H02885400",
                         "shpStatus(33).fill=&H02885400"};
    // Mode 2 would normally light lamps 32 and 35. Here an earlier slot answers the same index, so
    // lamp 15 lights and the search ends before lblStatus(32) is reached, although the setup gave
    // that one the index too.
    QTest::newRow("Pulsing Mode on the Pulsing Enabled lamp hides the mode lamps")
        << S << QStringList{"tag:lblStatus(32)=<get:Pulsing Mode>"} << QStringList{"Pulsing Mode|i|2"}
        << QStringList{"shpStatus(15).fill=&H0000FF00", "shpStatus(32).fill=&H02885400",
                       "shpStatus(35).fill=&H02885400"};
    // The label shows a frequency worked out from the period, so a period of 0 needs its own
    // answer, 0, in place of a division by zero.
    QTest::newRow("pulse period 0")
        << S << QStringList() << QStringList{"Pulsing Period|i|0"} << QStringList{"lblStatusValue(11).text=0"};
    // Dividing by 0.4 directly would give 2500000. The expected 0 means that a period which rounds
    // to 0 is treated like 0 itself.
    QTest::newRow("pulse period 0.4")
        << S << QStringList() << QStringList{"Pulsing Period|f|0.4"} << QStringList{"lblStatusValue(11).text=0"};
    // 1000000 / 250 = 4000: microseconds in, hertz out. With the flag cleared, as in the next row,
    // the same read-back is shown undivided as 250.
    QTest::newRow("pulse period 250 us")
        << S << QStringList() << QStringList{"Pulsing Period|i|250"} << QStringList{"lblStatusValue(11).text=4000"};
    QTest::newRow("pulse frequency without the period flag")
        << S << QStringList{"flag:period=0"} << QStringList{"Pulsing Period|i|250"}
        << QStringList{"lblStatusValue(11).text=250"};
    QTest::newRow("pulse duty cycle")
        << S << QStringList() << QStringList{"Pulsing Duty Cycle|f|50"} << QStringList{"lblStatusValue(12).text=50.00"};
    // The factors go in from 1 to 4, and the order matters: the state count in lblStatusValue(71)
    // is worked out when factor 4 arrives, from what the four duty labels show by then.
    const auto duty = [](const char* a, const char* b2, const char* c, const char* d) {
      return QStringList{QStringLiteral("DutyFactor1|f|") + a, QStringLiteral("DutyFactor2|f|") + b2,
                         QStringLiteral("DutyFactor3|f|") + c, QStringLiteral("DutyFactor4|f|") + d};
    };
    // The place of the factor that is 1 gives the count: in first or second place the text is
    // "CW", in third place "2", in fourth place "3", and with no 1 at all "4".
    QTest::newRow("duty factors: state 1 CW") << M << QStringList() << duty("1", "0.5", "0.5", "0.5")
                                              << QStringList{"lblStatusValue(71).text=CW", "lblStatusValue(43).text=1.000"};
    QTest::newRow("duty factors: state 2 CW") << M << QStringList() << duty("0.5", "1", "0.3", "0.3")
                                              << QStringList{"lblStatusValue(71).text=CW"};
    QTest::newRow("duty factors: 2 states") << M << QStringList() << duty("0.5", "0.5", "1", "0.2")
                                            << QStringList{"lblStatusValue(71).text=2"};
    QTest::newRow("duty factors: 3 states") << M << QStringList() << duty("0.5", "0.5", "0.5", "1")
                                            << QStringList{"lblStatusValue(71).text=3"};
    QTest::newRow("duty factors: 4 states") << M << QStringList() << duty("0.5", "0.5", "0.5", "0.5")
                                            << QStringList{"lblStatusValue(71).text=4", "lblStatusValue(46).text=0.500"};
    // Without factor 4 the count is not worked out again, so the 4 from the setup stays even
    // though factor 1 is now 1, which would otherwise read "CW".
    QTest::newRow("duty factor 3 alone leaves the count")
        << M << QStringList{"text:lblStatusValue(71)=4"} << QStringList{"DutyFactor1|f|1", "DutyFactor3|f|1"}
        << QStringList{"lblStatusValue(71).text=4"};
    // Label 46 already shows 0.250 when the count fails on the "N/A" in label 44. The new factor
    // is therefore written before the count is made, and the failure leaves the old count of 3 in
    // place.
    QTest::newRow("a duty label without a number")
        << M << QStringList{"text:lblStatusValue(71)=3", "text:lblStatusValue(44)=N/A"}
        << QStringList{"DutyFactor1|f|0.5", "DutyFactor4|f|0.25"}
        << QStringList{"lblStatusValue(46).text=0.250", "lblStatusValue(71).text=3",
                       "log~frmPyranceWorkStation: DisplayData - Command Index: <get:DutyFactor4>, Data: 0.25 - Type mismatch"};
    // 13560500 / 1000 = 13560.5, shown here as the whole number 13560, while the manual frequency
    // in the next row keeps the half. Label 99 is checked as empty because only label 98 takes the
    // copy of Frequency1.
    QTest::newRow("Frequency1 in kHz, copied to the tuning tab")
        << M << QStringList() << QStringList{"Frequency1|i|13560500"}
        << QStringList{"lblStatusValue(59).text=13560", "lblStatusValue(98).text=13560", "lblStatusValue(99).text="};
    QTest::newRow("Manual Frequency keeps its decimals")
        << M << QStringList() << QStringList{"Manual Frequency1|i|13560500"}
        << QStringList{"lblStatusValue(80).text=13560.5"};
    QTest::newRow("AFT Start Delay in milliseconds")
        << M << QStringList() << QStringList{"AFT Start Delay|f|0.5"} << QStringList{"lblStatusValue(89).text=500"};
    QTest::newRow("AFT mode lamps")
        << M << QStringList() << QStringList{"AFT Mode|i|1"}
        << QStringList{"shpStatus(72).fill=&H0000FF00", "shpStatus(78).fill=&H0000FF00", "shpStatus(73).fill=&H02885400",
                       "shpStatus(79).fill=&H02885400"};
    // The 0 goes in first so that the 2 has to replace a mode already shown. 2 belongs to neither
    // pair of lamps, so both pairs end up off.
    QTest::newRow("AFT mode 2: all four off")
        << M << QStringList() << QStringList{"AFT Mode|i|0", "AFT Mode|i|2"}
        << QStringList{"shpStatus(72).fill=&H02885400", "shpStatus(73).fill=&H02885400", "shpStatus(78).fill=&H02885400",
                       "shpStatus(79).fill=&H02885400"};
    QTest::newRow("restore modes by the selectors' lists")
        << M << QStringList()
        << QStringList{"DFT Frequency When State Enabled|i|3", "DFT Frequency When State Disable|i|1",
                       "Low Power Tune Off Restore Mode|i|1"}
        << QStringList{"lblStatusValue(84).text=Restore Frequency", "lblStatusValue(85).text=Start Frequency",
                       "lblStatusValue(93).text=Carry Over"};
    // The wording belongs to the label and not to the type: True reads "Enabled" on one and a
    // whole number 1 reads "Yes" on another.
    QTest::newRow("Boolean selectors")
        << M << QStringList()
        << QStringList{"AFT Ignition Fault Enabled|b|True", "Frequency Tuning Allowed2|b|False",
                       "Frequency Tuning Allowed4|i|1"}
        << QStringList{"lblStatusValue(90).text=Enabled", "lblStatusValue(107).text=No",
                       "lblStatusValue(109).text=Yes"};
    QTest::newRow("DFT gain as its own text")
        << M << QStringList() << QStringList{"DFT Gain|i|-650"} << QStringList{"lblStatusValue(94).text=-650"};
    QTest::newRow("per-state ramps")
        << M << QStringList() << QStringList{"Pulse Edge Tune Delay2|i|1500", "Power Setpoint Ramp Up3|i|7"}
        << QStringList{"lblStatusValue(111).text=1.5", "lblStatusValue(116).text=7"};
    QTest::newRow("active setpoint on every page")
        << M << QStringList() << QStringList{"Actual Input Setpoint|f|251.5"}
        << QStringList{"lblStatusActiveSetpointValue(0).text=252", "lblStatusActiveSetpointValue(4).text=252"};
    // These descriptions hold a bar or an angle bracket of their own, so they also exercise the
    // splitting in Feed. The magnitude is shown as its own text, the phase with two decimals.
    QTest::newRow("gamma on two pages")
        << M << QStringList() << QStringList{"|Gamma||f|0.05", "<Gamma|f|12.5"}
        << QStringList{"lblStatusGammaMagnitudeValue(1).text=0.05", "lblStatusGammaPhaseValue(0).text=12.50"};
    QTest::newRow("single-state frequency on both pages")
        << S << QStringList() << QStringList{"Frequency|i|13560000"}
        << QStringList{"lblStatusFrequencyValue(0).text=13560000", "lblStatusFrequencyValue(6).text=13560000"};
    // The exponent moves in steps of three and is left out when it is zero: 0.05 becomes
    // 50.000e-3, and 45 stays 45.000.
    QTest::newRow("AFT start delay and threshold in engineering notation")
        << S << QStringList() << QStringList{"AFT Start Delay|d|0.05", "AFT Toggle Threshold|d|45"}
        << QStringList{"lblStatusFrequencyValue(4).text=50.000e-3", "lblStatusFrequencyValue(5).text=45.000"};
    QTest::newRow("AFT band and mode texts")
        << S << QStringList() << QStringList{"AFT Band Str|s|Band 2", "AFT Mode Str|s|Auto"}
        << QStringList{"lblStatusAftBandValue.text=Band 2", "lblStatusAftModeValue(1).text=Auto"};
    QTest::newRow("capability lamps")
        << S << QStringList() << QStringList{"AFT Capable|b|True"} << QStringList{"shpStatusAftCapable.fill=&H0000FF00"};
    // The scale is held in tenths, so 25 is shown as 2.50. Value entry goes the other way and
    // sends 11 for a box that shows 1.1.
    QTest::newRow("arc monitor mode and scale")
        << M << QStringList() << QStringList{"Arc Monitor Mode|i|0", "Arc Auto-Threshold Scale Value|i|25"}
        << QStringList{"lblStatusArcValue(4).text=Mitigate", "lblStatusArcValue(7).text=2.50"};
    QTest::newRow("match modes")
        << M << QStringList() << QStringList{"Tuning Mode Match1|i|5", "Pulsing DFT Mode|i|3", "C1 Match1|i|512"}
        << QStringList{"lblStatusMatchValue(7).text=? - 5", "lblStatusMatchValue(9).text=DFT+C1+C2",
                       "lblStatusMatchValue(0).text=512", "logs=0"};
    // The data part of the logged line is empty, which leaves two spaces before the dash. The
    // label must stay blank: the failure comes before anything is written to it.
    QTest::newRow("a null value: the failure line")
        << M << QStringList() << QStringList{"SWR|n|"}
        << QStringList{"log~frmPyranceWorkStation: DisplayData - Command Index: <get:SWR>, Data:  - Invalid use of Null",
                       "lblStatusValue(31).text="};
    QTest::newRow("a text where a number belongs")
        << M << QStringList() << QStringList{"Setpoint1|s|abc"}
        << QStringList{"log~DisplayData - Command Index: <get:Setpoint1>, Data: abc - Type mismatch"};
  }

  void readBacks() {
    QFETCH(QString, unit);
    QFETCH(QStringList, setup);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, expect);
    Bench b(unit);
    b.bind(true, true, true);
    for (const QString& s : setup) {
      // Only the first colon and the first equals sign split the entry. The rest stays whole, so
      // "tag:lblStatus(32)=<get:Pulsing Mode>" keeps the colon inside its value.
      const QString what = s.section(QLatin1Char(':'), 1);
      const QString key = what.section(QLatin1Char('='), 0, 0);
      QString value = what.section(QLatin1Char('='), 1);
      // Five characters are dropped in front and one at the end, which leaves the bare description
      // to be looked up. Rows can so name an index without fixing its number.
      if (value.startsWith(QLatin1String("<get:"))) value = b.get(value.mid(5).chopped(1));
      if (s.startsWith(QLatin1String("text:"))) b.r().SetText(b.r().FindKey(key), value);
      else if (s.startsWith(QLatin1String("tag:"))) b.r().SetTag(b.r().FindKey(key), value);
      else if (s == QLatin1String("flag:period=0")) b.panel().boolPulsingPeriodGet = false;
    }
    // Lines logged by the binding and the setup are dropped, so that "logs=0" and the "log~"
    // entries speak of the read-backs alone.
    b.lines.clear();
    for (const QString& c : calls) Feed(b, c);
    for (const QString& e : expect) {
      // The failure lines name the index in decimal.
      QString x = e;
      static const QRegularExpression sym(QStringLiteral("<get:([^>]*)>"));
      // The match is made again after each replacement because the text has changed length and the
      // old positions no longer hold. The loop ends once no "<get:" mark is left.
      for (auto m = sym.match(x); m.hasMatch(); m = sym.match(x)) x.replace(m.captured(0), b.get(m.captured(1)));
      Check(b, x);
      // A failed check inside a helper returns from the helper only. Without this test the loop
      // would go on and report follow-up failures for the same row.
      if (QTest::currentTestFailed()) return;
    }
  }

  // An index that no slot is bound to changes nothing and logs nothing;
  // neither does any index before the binding.
  void unboundIndexes() {
    Bench b;
    const QString before = Dump(b);
    for (const char* name : {"Gen On|Off", "SWR", "Pulsing Mode", "DutyFactor4"})
      b.panel().DisplayData(b.table->SearchGetTableForIndex(QString::fromLatin1(name)), QVariant(1));
    QCOMPARE(Dump(b), before);
    QVERIFY(b.lines.isEmpty());
    b.bind();
    const QString bound = Dump(b);
    // Three kinds of index without a slot: one the table knows but the panel does not show, the
    // negative one that stands for "not found", and one far beyond the bound ones.
    b.panel().DisplayData(b.table->SearchGetTableForIndex(QStringLiteral("Unit Status")), QVariant(1));
    b.panel().DisplayData(-1, QVariant(1));
    b.panel().DisplayData(999, QVariant(1));
    QCOMPARE(Dump(b), bound);
    QVERIFY(b.lines.isEmpty());
    // A slot left "N/A" by the binding keeps it.
    Bench m(QStringLiteral("multistate"), {QStringLiteral("-get:Setpoint4")});
    m.bind();
    // Walking 0 to 199 would reveal an "N/A" slot that wrongly answers to some number, for
    // instance if its missing index were read as 0.
    for (int i = 0; i < 200; ++i) m.panel().DisplayData(qint16(i), QVariant(1));
    QCOMPARE(m.c(QStringLiteral("lblStatusValue(42)")).text, QStringLiteral("N/A"));
  }

  // The slot an index lights follows the Tags as they are now, also when a
  // Tag changes after read-backs were shown: the new index lights the slot,
  // the old one no longer does, and a Tag that is no number fails every
  // index that no slot before it is bound to.
  void aTagChangedAfterReadBacksIsFollowed() {
    Bench b;
    b.bind();
    // The first bound slot: its index lights it and no slot before it.
    int id = -1;
    int tag = -1;
    // Slots with a negative number in their Tag are passed over. When the loop breaks, id and tag
    // describe the same slot, and the steps below rely on that pair.
    for (const clsPyranceDisplay::Slot& s : b.panel().Display().Slots()) {
      id = b.r().FindKey(s.key);
      if (b.r().TagNumber(id, tag) && tag >= 0) break;
    }
    QVERIFY(tag >= 0);
    // What the panel shows, the Tags left out.
    auto shown = [&b] { return Dump(b).remove(QRegularExpression(QStringLiteral(" tag=\\S*"))); };
    // The two pictures are the yardstick for the rest of the test. They must differ, or the later
    // comparisons would hold whether or not the slot had been lit.
    b.panel().DisplayData(qint16(tag), QVariant(1));
    const QString one = shown();
    b.panel().DisplayData(qint16(tag), QVariant(0));
    const QString zero = shown();
    QVERIFY(zero != one);
    // After the move to 900 the old index is fed a 1 while the panel shows the 0 picture. Had an
    // old lookup been kept, the picture would change.
    b.r().SetTag(id, QStringLiteral("900"));
    b.panel().DisplayData(qint16(tag), QVariant(1));
    QCOMPARE(shown(), zero);
    b.panel().DisplayData(900, QVariant(1));
    QCOMPARE(shown(), one);
    QVERIFY(b.lines.isEmpty());
    // 0 is fed while the 1 picture is shown, so an unchanged picture proves that nothing was
    // written. The search stops at this Tag, hence exactly one logged line.
    b.r().SetTag(id, QStringLiteral("x"));
    b.panel().DisplayData(900, QVariant(0));
    QCOMPARE(shown(), one);
    QCOMPARE(b.lines.size(), 1);
    QVERIFY2(b.lines[0].endsWith(QLatin1String("Type mismatch")), qPrintable(b.lines[0]));
  }

  // Before the first Disconnect the Tags are empty: the call fails at the
  // first slot, logged.
  void emptyTagsBeforeDisconnect() {
    UnloadedPanel u;
    u.panel.DisplayData(3, QVariant(true));
    // One line and not one per slot: the search gives up at the first Tag it cannot read as a
    // number.
    QCOMPARE(u.lines.size(), 1);
    QVERIFY(u.lines[0].endsWith(QLatin1String("frmPyranceWorkStation: DisplayData - Command Index: 3, Data: True - Type mismatch")));
  }

  // The lookup order: 121 slots, the families as wide as the window's arrays.
  void slotTable() {
    clsTestClock clock;
    clsPyrancePanel panel;
    const auto& table = panel.Display().Slots();
    // Positions are pinned, not just the count, because the first slot with a matching Tag wins.
    // Moving a slot can change which label or lamp shows an index that two slots share.
    QCOMPARE(int(table.size()), 121);
    QCOMPARE(table[0].key, QStringLiteral("lblStatus(0)"));
    QCOMPARE(table[23].key, QStringLiteral("lblStatus(32)"));
    QCOMPARE(table[25].key, QStringLiteral("lblStatusValue(39)"));
    QCOMPARE(table[61].key, QStringLiteral("lblStatus(72)"));
    QCOMPARE(table[88].key, QStringLiteral("lblStatusActiveSetpoint(0)"));
    QCOMPARE(table[88].targets.size(), 5);
    QCOMPARE(table[89].targets.size(), 4);
    QCOMPARE(table[96].key, QStringLiteral("lblStatusFrequency(0)"));
    QCOMPARE(table[97].key, QStringLiteral("lblStatusFrequency(6)"));
    QCOMPARE(table[120].key, QStringLiteral("lblStatusMatch(9)"));
  }

  // The parser's values as the panel reads them.
  void parserValues() {
    QCOMPARE(clsPyranceDisplay::ToQVariant(Variant(true)), QVariant(true));
    QCOMPARE(clsPyranceDisplay::ToQVariant(Variant(qint32(7))), QVariant(7));
    // The type is compared by itself here, since a comparison of values could also succeed between
    // a single and a double. The display formats rely on the type that arrives.
    QCOMPARE(clsPyranceDisplay::ToQVariant(Variant(0.5f)).typeId(), int(QMetaType::Float));
    QCOMPARE(clsPyranceDisplay::ToQVariant(Variant(QStringLiteral("x"))), QVariant(QStringLiteral("x")));
    QVERIFY(!clsPyranceDisplay::ToQVariant(Variant::MakeNull()).isValid());
  }
};

// The class is declared in a .cpp file, so the moc output has to be included below it. Without
// that line the code for Q_OBJECT would be missing at link time.
QTEST_MAIN(tst_clsPyranceDisplay)
#include "tst_clsPyranceDisplay.moc"
