// Entry defaults of the Pyrance panel: the value the owner keeps as last
// sent lands in every control bound to its put, in the control's display
// unit, and nothing is sent; what it writes reads back through Enter as
// the same number. Then the whole loop through an owner that hands each
// saved put back.
#include "clsFakeVexaOwner.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "pyrance/clsPyranceDefaults.h"
#include "pyrance/clsPyrancePanel.h"

#include <QtTest>

namespace {

// A single index is enough, as the tests bind it to whichever controls a row names. Index 701 then
// stands for a put that no control holds.
constexpr int kPut = 700;

// Starts with no entry control bound; a test binds the ones it needs by tag. Values then reach the
// controls either by a direct ControlTextDefault call or through the fake owner, which records the
// puts and can hand them back. The results are read with shows() and log().
struct Fixture : clsFakeOwnedPanel {
  Fixture() {
    panel.Controls().SetFillColor(panel.Id("shpStatus", 1), modPyranceColors::Green);
    // As after Disconnect: nothing bound; every box shows a mark.
    for (int id = 0; id < panel.Controls().Count(); ++id) {
      if (!panel.Controls().At(id).IsEntry()) continue;
      // The tag holds the put index as text, and "-1" means bound to nothing.
      panel.Controls().SetTag(id, "-1");
      // "init" can't be mistaken for a written number, so a box still showing it was not touched.
      // Combos get no such mark; for them position 0 stands for untouched.
      if (panel.Controls().At(id).kind == PyranceControlKind::TextBox) panel.Controls().SetText(id, "init");
    }
  }
  int key(const QString& k) {
    const int id = panel.Controls().FindKey(k);
    // A mistyped key aborts the run here instead of going on with a negative id.
    if (id < 0) qFatal("no control %s", qPrintable(k));
    return id;
  }
  // Several controls may carry the same put, as the five Normal Setpoint boxes do.
  void bind(const QStringList& keys, int put = kPut) {
    for (const QString& k : keys) panel.Controls().SetTag(key(k), QString::number(put));
  }
  // "txtControl(40)=250" for a text, "cboControl(64)=#1" for a position.
  QString shows(const QString& k) {
    const PyranceControl& c = panel.Controls().At(key(k));
    if (c.kind == PyranceControlKind::ComboBox) return k + "=#" + QString::number(c.listIndex);
    return k + "=" + c.text;
  }
  QString log() { return panel.ErrorLog().GetErrorLog(); }
};

// Both ends are included: Range("txtControl", 99, 103) gives five keys, txtControl(99) to
// txtControl(103).
QStringList Range(const char* array, int first, int last) {
  QStringList l;
  for (int i = first; i <= last; ++i) l << QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i);
  return l;
}

const QStringList kFiveSetpoints = Range("txtControl", 99, 103);

}  // namespace

// The tests build on one another: first a value written straight into the controls, then values
// that can't be written, then the written text sent again by Enter, and last the loop in which the
// owner answers a put by writing it back.
class tst_clsPyranceDefaults : public QObject {
  Q_OBJECT

 private slots:
  void controlTextDefault_data() {
    QTest::addColumn<QStringList>("bound");   // controls bound to put 700
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("expect");  // what the controls show afterwards
    const auto all = [](const QString& text) {
      QStringList l;
      for (const QString& k : kFiveSetpoints) l << k + "=" + text;
      return l;
    };
    // Halves go to the even neighbour: 250.5 shows 250 and, in the next row, 251.5 shows 252.
    // Rounding up would give 251 here, and cutting off would give 251 there.
    QTest::newRow("Normal Setpoint 250.5") << kFiveSetpoints << kPut << QVariant(250.5) << all("250");
    QTest::newRow("Normal Setpoint 251.5") << kFiveSetpoints << kPut << QVariant(251.5) << all("252");
    QTest::newRow("Normal Setpoint long") << QStringList{"txtControl(99)"} << kPut << QVariant(250) << all("250");
    // With the put bound to box 41 alone, boxes 40 and 99 must keep their mark. 100.5 again rounds
    // to the even 100.
    QTest::newRow("Setpoint2 100.5 only its box")
        << QStringList{"txtControl(41)"} << kPut << QVariant(100.5f)
        << QStringList{"txtControl(40)=init", "txtControl(41)=100", "txtControl(99)=init"};
    QTest::newRow("Setpoint4 text is not a number")
        << QStringList{"txtControl(43)"} << kPut << QVariant("abc") << QStringList{"txtControl(43)=init"};
    QTest::newRow("Duty Factor1 0.25") << QStringList{"txtControl(44)"} << kPut << QVariant(0.25f)
                                       << QStringList{"txtControl(44)=0.250"};
    // A duty factor has to lie strictly between 0 and 1. Both ends and 1.5 are refused and leave
    // the box as it was, whereas 0.25 above is written.
    for (float v : {0.0f, 1.0f, 1.5f})
      QTest::addRow("Duty Factor3 %g", double(v))
          << QStringList{"txtControl(46)"} << kPut << QVariant(v) << QStringList{"txtControl(46)=init"};
    // The box shows a tenth of the unit's value with two decimals: 15 becomes 1.50.
    QTest::newRow("Arc scale 15") << QStringList{"txtControlArc(7)"} << kPut << QVariant(15)
                                  << QStringList{"txtControlArc(7)=1.50"};
    // The unit counts in Hz and the box in kHz, so the value is divided by 1000: 500 shows 0.5.
    QTest::newRow("Frequency2 500 Hz") << QStringList{"txtControl(83)"} << kPut << QVariant(500)
                                       << QStringList{"txtControl(83)=0.5"};
    QTest::newRow("Frequency2 whole kHz") << QStringList{"txtControl(83)"} << kPut << QVariant(13560000)
                                          << QStringList{"txtControl(83)=13560"};
    // 27120001 is odd and above 2^24, so a single can't hold it. The expected 27120.001 shows that
    // the division must not go through single precision.
    QTest::newRow("Frequency4 27120001 Hz") << QStringList{"txtControl(85)"} << kPut << QVariant(27120001)
                                            << QStringList{"txtControl(85)=27120.001"};
    QTest::newRow("Frequency ramp") << QStringList{"txtControl(50)"} << kPut << QVariant(2500)
                                    << QStringList{"txtControl(50)=2.5"};
    QTest::newRow("Setpoint edge ramp") << QStringList{"txtControl(57)"} << kPut << QVariant(4000)
                                        << QStringList{"txtControl(57)=4"};
    QTest::newRow("Start Frequency") << QStringList{"txtControl(88)"} << kPut << QVariant(13560000)
                                     << QStringList{"txtControl(88)=13560"};
    // The same 0.5 is shown in two ways: multiplied by 1000 as 500 in this box, and unscaled in
    // engineering notation as 500.000e-3 in the single-state box of the next row.
    QTest::newRow("AFT Start Delay, multi-state page")
        << QStringList{"txtControl(91)"} << kPut << QVariant(0.5f) << QStringList{"txtControl(91)=500"};
    QTest::newRow("AFT Start Delay, single-state page")
        << QStringList{"txtControlFrequency(4)"} << kPut << QVariant(0.5f)
        << QStringList{"txtControlFrequency(4)=500.000e-3", "txtControl(91)=init"};
    // Both boxes carry the put, yet just the first is written: the Minimum Frequency match ends
    // the search. The next row shows that box 90 is filled when it is bound alone.
    QTest::newRow("Minimum then Maximum Frequency")
        << QStringList{"txtControl(89)", "txtControl(90)"} << kPut << QVariant(2000000)
        << QStringList{"txtControl(89)=2000", "txtControl(90)=init"};
    QTest::newRow("Maximum Frequency") << QStringList{"txtControl(90)"} << kPut << QVariant(2000000)
                                       << QStringList{"txtControl(90)=2000"};
    QTest::newRow("Ignition fault enabled") << QStringList{"cboControl(92)"} << kPut << QVariant(true)
                                            << QStringList{"cboControl(92)=#1"};
    QTest::newRow("Tuning allowed 3 yes") << QStringList{"cboControl(107)"} << kPut << QVariant(true)
                                          << QStringList{"cboControl(107)=#1", "cboControl(105)=#0"};
    // Any non-zero number counts as true, here the -1 that stands for True in a 16-bit Boolean,
    // and selects position 1.
    QTest::newRow("Tuning allowed 1 as -1") << QStringList{"cboControl(105)"} << kPut << QVariant(qint16(-1))
                                            << QStringList{"cboControl(105)=#1"};
    QTest::newRow("Low power tune on level") << QStringList{"txtControl(94)"} << kPut << QVariant(12.5)
                                             << QStringList{"txtControl(94)=12"};
    QTest::newRow("Pulse edge tune delay") << QStringList{"txtControl(111)"} << kPut << QVariant(1500)
                                           << QStringList{"txtControl(111)=1.5"};
    QTest::newRow("DFT gain unscaled") << QStringList{"txtControl(96)"} << kPut << QVariant(-0.5f)
                                       << QStringList{"txtControl(96)=-0.5"};
    QTest::newRow("Pulsing Offset Phase single") << QStringList{"txtControl(13)"} << kPut << QVariant(45.0f)
                                                 << QStringList{"txtControl(13)=45.000"};
    QTest::newRow("pulse frequency long") << QStringList{"txtControl(39)"} << kPut << QVariant(1000)
                                          << QStringList{"txtControl(39)=1000"};
    // Unlike the frequency pair above, these boxes are all filled from one put. 12345 appears in
    // engineering notation with three decimals, 12.345e+3.
    QTest::newRow("scan writes every bound box")
        << QStringList{"txtControl(60)", "txtControl(97)", "txtControlMatch(1)"} << kPut << QVariant(12345.0f)
        << QStringList{"txtControl(60)=12.345e+3", "txtControl(97)=12.345e+3", "txtControlMatch(1)=12.345e+3"};
    QTest::newRow("Leveling Mode1 Load") << QStringList{"cboControl(64)"} << kPut << QVariant(qint16(1))
                                         << QStringList{"cboControl(64)=#1", "cboControl(65)=#0"};
    // Position 7 doesn't exist in this list, so the combo keeps position 0.
    QTest::newRow("restore mode beyond the list")
        << QStringList{"cboControl(87)"} << kPut << QVariant(7) << QStringList{"cboControl(87)=#0"};
    // Unbound controls carry the tag "-1", so a plain search for index -1 would match them all.
    // The value must reach none of them.
    QTest::newRow("index -1") << QStringList{} << -1 << QVariant(5)
                              << QStringList{"txtControl(40)=init", "cboControl(64)=#0"};
    QTest::newRow("index nobody holds") << QStringList{"txtControl(40)"} << 701 << QVariant(5)
                                        << QStringList{"txtControl(40)=init"};
  }

  void controlTextDefault() {
    QFETCH(QStringList, bound);
    QFETCH(int, index);
    QFETCH(QVariant, value);
    QFETCH(QStringList, expect);
    Fixture f;
    f.bind(bound);
    f.panel.ControlTextDefault(index, value);
    QStringList shown;
    // The part before '=' is the control's key: "txtControl(41)=100" gives txtControl(41), whose
    // present state is then read.
    for (const QString& e : expect) shown << f.shows(e.section('=', 0, 0));
    QCOMPARE(shown, expect);
    // Filling a control must not send its value back to the unit, or a restored default would turn
    // into a command.
    QVERIFY(f.vexa.puts.empty());
    // Control events have to be enabled again after the call, whether or not anything was written.
    QVERIFY(f.panel.boolControlEventsEnabled);
  }

  void failureIsLogged_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("line");
    QTest::newRow("setpoint text") << "txtControl(40)" << QVariant("abc")
                                   << "ControlTextDefault - Command Index: 700 Data: abc - Type mismatch";
    // The two kinds of failure are told apart: a number outside the list is an invalid property
    // value, a text that can't be converted is a type mismatch.
    QTest::newRow("combo position") << "cboControl(87)" << QVariant(7)
                                    << "ControlTextDefault - Command Index: 700 Data: 7 - Invalid property value";
    QTest::newRow("Boolean combo") << "cboControl(92)" << QVariant("maybe")
                                   << "ControlTextDefault - Command Index: 700 Data: maybe - Type mismatch";
  }

  void failureIsLogged() {
    QFETCH(QString, box);
    QFETCH(QVariant, value);
    QFETCH(QString, line);
    Fixture f;
    f.bind({box});
    // Starting from false shows that the call ends by setting the flag to true, even after a
    // failure, and doesn't restore the value it found.
    f.panel.boolControlEventsEnabled = false;
    f.panel.ControlTextDefault(kPut, value);
    QVERIFY2(f.log().contains("frmPyranceWorkStation: " + line), qPrintable(f.log()));
    QVERIFY(f.panel.boolControlEventsEnabled);
    // A failed default is reported in the log alone; no box may interrupt the user.
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // Every text written reads back through Enter as the value handed in.
  void readsBackAsTheSameNumber_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("setpoint") << "txtControl(40)" << QVariant(250);
    // A whole number on purpose: the box shows no decimals, so 250.5 would be written as 250 and
    // could not read back unchanged.
    QTest::newRow("Normal Setpoint") << "txtControl(101)" << QVariant(251);
    QTest::newRow("duty factor") << "txtControl(45)" << QVariant(0.25f);
    QTest::newRow("arc scale") << "txtControlArc(7)" << QVariant(15);
    QTest::newRow("frequency 500 Hz") << "txtControl(82)" << QVariant(500);
    QTest::newRow("frequency 27120001 Hz") << "txtControl(84)" << QVariant(27120001);
    QTest::newRow("frequency ramp") << "txtControl(49)" << QVariant(2500);
    QTest::newRow("drive edge ramp") << "txtControl(52)" << QVariant(1);
    QTest::newRow("start frequency") << "txtControl(88)" << QVariant(13560123);
    QTest::newRow("minimum frequency") << "txtControl(89)" << QVariant(1999999);
    QTest::newRow("AFT start delay 0.5") << "txtControl(91)" << QVariant(0.5f);
    // 0.3 has no exact single. After scaling to the box and back, the result must still be the
    // very same float.
    QTest::newRow("AFT start delay 0.3") << "txtControl(91)" << QVariant(0.3f);
    QTest::newRow("tune on level") << "txtControl(94)" << QVariant(40);
    QTest::newRow("edge tune delay") << "txtControl(112)" << QVariant(1234567);
    QTest::newRow("DFT gain") << "txtControl(96)" << QVariant(-0.125f);
    QTest::newRow("pulse frequency") << "txtControl(39)" << QVariant(1000);
    QTest::newRow("offset phase") << "txtControl(13)" << QVariant(45.0f);
    QTest::newRow("duty cycle") << "txtControl(12)" << QVariant(55.5f);
    QTest::newRow("single-state AFT start delay") << "txtControlFrequency(4)" << QVariant(0.5f);
    QTest::newRow("AFT toggle threshold") << "txtControlFrequency(5)" << QVariant(0.05f);
    QTest::newRow("single-state frequency") << "txtControlFrequency(0)" << QVariant(13560000);
    QTest::newRow("arc threshold") << "txtControlArc(2)" << QVariant(99999);
    QTest::newRow("cap position") << "txtControlMatch(0)" << QVariant(512);
  }

  void readsBackAsTheSameNumber() {
    QFETCH(QString, box);
    QFETCH(QVariant, value);
    Fixture f;
    // Without hand-back nothing rewrites the box, so the one recorded put comes straight from the
    // text that ControlTextDefault wrote.
    f.vexa.handBack = false;
    f.bind({box});
    f.panel.ControlTextDefault(kPut, value);
    QVERIFY(f.panel.PressEnter(f.key(box)));
    QCOMPARE(int(f.vexa.puts.size()), 1);
    // QVariant compares numbers across types, so an int 250 would equal a double 250. The type is
    // therefore checked on its own.
    QCOMPARE(f.vexa.puts[0].value.typeId(), value.typeId());
    QCOMPARE(f.vexa.puts[0].value, value);
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  void comboBooleanText_data() {
    QTest::addColumn<int>("combo");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("92 True") << 92 << QVariant(true) << "Enabled";
    QTest::newRow("92 False") << 92 << QVariant(false) << "Disabled";
    QTest::newRow("105 0") << 105 << QVariant(0) << "No";
    // -1 reads as true here too. The words depend on the combo: Enabled and Disabled for 92, Yes
    // and No for 105 and 108.
    QTest::newRow("108 -1") << 108 << QVariant(-1) << "Yes";
  }

  void comboBooleanText() {
    QFETCH(int, combo);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    Fixture f;
    QString shown;
    QVERIFY(f.panel.Defaults().ComboBooleanText(value, f.panel.Id("cboControl", combo), shown));
    QCOMPARE(shown, text);
    // A value that can't be read as a Boolean is reported by the return value, so callers must
    // check it before using the text.
    QVERIFY(!f.panel.Defaults().ComboBooleanText(QVariant("maybe"), f.panel.Id("cboControl", combo), shown));
  }

  // ---- the put loop through the owner ----

  void enterIsReplacedByTheRecordedValue_data() {
    QTest::addColumn<QStringList>("bound");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expect");
    // The typed "55" has to turn into "55.000"; that change of form shows the text came from the
    // owner's write and is not what was typed.
    QTest::newRow("duty cycle 55") << QStringList{"txtControl(12)"} << "txtControl(12)" << "55"
                                   << QStringList{"txtControl(12)=55.000"};
    for (int from = 99; from <= 103; ++from)
      for (const char* typed : {"250.5", "251.5"}) {
        QStringList all;
        // The third character tells the two inputs apart: '0' in "250.5" expects 250, '1' in
        // "251.5" expects 252. With five starting boxes this makes ten rows, and in each one all
        // five boxes must follow.
        for (const QString& k : kFiveSetpoints) all << k + (typed[2] == '0' ? "=250" : "=252");
        QTest::addRow("setpoint %s from %d into all five", typed, from)
            << kFiveSetpoints << QStringLiteral("txtControl(%1)").arg(from) << typed << all;
      }
    QTest::newRow("duty factor") << QStringList{"txtControl(44)"} << "txtControl(44)" << ".3"
                                 << QStringList{"txtControl(44)=0.300"};
  }

  void enterIsReplacedByTheRecordedValue() {
    QFETCH(QStringList, bound);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, expect);
    Fixture f;
    f.bind(bound);
    f.panel.Controls().SetText(f.key(box), typed);
    QVERIFY(f.panel.PressEnter(f.key(box)));
    // One Enter gives one put, even when the owner's answer rewrites five boxes; a second one
    // would mean that the write-back had sent again.
    QCOMPARE(int(f.vexa.puts.size()), 1);
    QStringList shown;
    for (const QString& e : expect) shown << f.shows(e.section('=', 0, 0));
    QCOMPARE(shown, expect);
  }

  // A held step button reads each repeat's start from the text the owner
  // wrote back, engineering notation included.
  void heldStepButtonThroughTheOwner_data() {
    QTest::addColumn<QStringList>("bound");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QVariantList>("sent");
    QTest::addColumn<QStringList>("expect");
    // Steps of 5 from 50: the first send is 55, the owner writes "55.000", and the next step
    // starts from that text, up to 80.
    QTest::newRow("duty cycle slow up")
        << QStringList{"txtControl(12)"} << "cmdControlSlowUp(12)" << "50"
        << QVariantList{55.0f, 60.0f, 65.0f, 70.0f, 75.0f, 80.0f} << QStringList{"txtControl(12)=80.000"};
    QTest::newRow("Normal Setpoint fast up")
        << kFiveSetpoints << "cmdControlFastUp(100)" << "0"
        << QVariantList{500, 1000, 1500, 2000, 2500, 3000}
        << QStringList{"txtControl(99)=3000", "txtControl(100)=3000", "txtControl(103)=3000"};
    // Here the start of each step is read from engineering notation: 0.9 comes back as 900.000e-3
    // and must be understood as 0.9 to give 0.8 next.
    QTest::newRow("AFT start delay slow down")
        << QStringList{"txtControlFrequency(4)"} << "cmdControlFrequencySlowDown(4)" << "1"
        << QVariantList{0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f} << QStringList{"txtControlFrequency(4)=400.000e-3"};
  }

  void heldStepButtonThroughTheOwner() {
    QFETCH(QStringList, bound);
    QFETCH(QString, button);
    QFETCH(QString, start);
    QFETCH(QVariantList, sent);
    QFETCH(QStringList, expect);
    Fixture f;
    f.bind(bound);
    // The array name comes from the first bound key and the index from the button:
    // "txtControl(99)" and "cmdControlFastUp(100)" give txtControl(100). A row must therefore bind
    // boxes of the array that its button steps.
    const QString box = QString(bound.front()).replace(QRegularExpression("\\(\\d+\\)"), "") + "(" +
                        button.section('(', 1);
    f.panel.Controls().SetText(f.key(box), start);
    // A fixed time keeps the repeat schedule, and with it the number of sends, independent of the
    // machine's mouse settings.
    f.panel.setDoubleClickTime([] { return 500; });
    const int b = f.key(button);
    f.panel.StartButtonRepeat(1, b);
    // Time moves on the fake clock alone, so the repeats fall due inside this call and the test
    // doesn't wait.
    f.clock.Advance(2200);
    f.panel.StopButtonRepeat();
    f.panel.PressButton(b);  // the click of the release
    QVariantList values;
    for (const auto& p : f.vexa.puts) {
      QCOMPARE(p.index, kPut);
      // The save flag matters for the loop: the owner hands back saved puts, and without that the
      // next step would start from an old text.
      QVERIFY(p.save);
      values << p.value;
    }
    // Singles stepped in single precision: compare as the unit's floats.
    QCOMPARE(values.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i) {
      // The type must match exactly even where the value is given a tolerance, as the unit expects
      // a float or an integer depending on the put.
      QCOMPARE(values[i].typeId(), sent[i].typeId());
      if (sent[i].typeId() == QMetaType::Float)
        QVERIFY2(qFuzzyCompare(values[i].value<float>(), sent[i].value<float>()),
                 qPrintable(QString::number(double(values[i].value<float>()), 'g', 9)));
      else
        QCOMPARE(values[i], sent[i]);
    }
    QStringList shown;
    for (const QString& e : expect) shown << f.shows(e.section('=', 0, 0));
    QCOMPARE(shown, expect);
  }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_clsPyranceDefaults)
#include "tst_clsPyranceDefaults.moc"
