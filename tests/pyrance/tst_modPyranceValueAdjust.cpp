// The value adjust operations as one table: the text in the box, the step,
// the limits and the factor give the text written back and the value sent
// with its type, or "not numeric", or "out of range".
#include "common/modNumericText.h"
#include "pyrance/modPyranceValueAdjust.h"

#include <QtTest>

using modPyranceValueAdjust::Operation;
using modPyranceValueAdjust::Outcome;
using modPyranceValueAdjust::SingleFromBits;

// The test columns carry these enums inside QVariant, so the metatypes are declared at global
// scope and ahead of the first addColumn that names them.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Outcome)

namespace {
// Held as a double, so that -Max - 1 further down gives exactly -2147483648 with no integer
// overflow on the way.
constexpr double Max = 2147483647;
}

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once for each row.
// The arithmetic is therefore described in the tables, and adjust() and singleText() only fetch a
// row, make one call and compare.
class tst_modPyranceValueAdjust : public QObject {
  Q_OBJECT

 private slots:
  // The values of a row are streamed in the order the columns are added here, and adjust() fetches
  // them by these names and types, so a changed column has to change in all three places. A step
  // of 0.0 stands for Enter: the text is only read, limited and written back.
  void adjust_data() {
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("factor");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("sent");  // int, float, or invalid for nothing

    const Operation L = Operation::ControlAdjustLong, N = Operation::ControlAdjustLongNoSend,
                    SL = Operation::ControlScaleLong, SS = Operation::ControlScaleSingle,
                    AS = Operation::ControlAdjustSingle, SAL = Operation::ControlScaleAdjustLong;
    const Outcome D = Outcome::Done, NN = Outcome::NotNumeric, OR = Outcome::OutOfRange;
    // An invalid QVariant means that nothing is sent. adjust() compares validity before it looks
    // at type or value.
    const QVariant none;
    // The two lambdas fix the type held in the QVariant. adjust() compares type ids, so a bare
    // double literal in a float row would fail even with an equal value.
    const auto i = [](int v) { return QVariant(v); };
    const auto f = [](float v) { return QVariant(v); };
    // Built from its bits, so that the factor is one exact single with no decimal literal to be
    // rounded. Widening it to double changes nothing.
    const double tuneDelay = double(SingleFromBits(0x3A83126F));
    const double dftMin = double(SingleFromBits(0xFF7FFFFD));

    // Setpoints.
    QTest::newRow("setpoint 12.5 Enter") << L << "12.5" << 0.0 << 0.0 << Max << 1.0 << D << "12" << i(12);
    // Together with the row above this pins rounding of halves to the even neighbour: 12.5 gives
    // 12 and 13.5 gives 14. Rounding halves up would give 13 in the first row.
    QTest::newRow("setpoint 13.5 Enter") << L << "13.5" << 0.0 << 0.0 << Max << 1.0 << D << "14" << i(14);
    // 100 - 500 = -400, which the lower limit turns into 0. Leaving the limits is no error as long
    // as the number still fits the type.
    QTest::newRow("setpoint 100 fast down") << L << "100" << -500.0 << 0.0 << Max << 1.0 << D << "0" << i(0);
    // One above the largest 32-bit integer is refused, not pulled down to Max, so the range of the
    // type counts before the limits do.
    QTest::newRow("setpoint above 2^31") << L << "2147483648" << 0.0 << 0.0 << Max << 1.0 << OR << "" << none;
    // The text alone fits, but the sum 2147484147 does not. The step has to be covered by the
    // range check too.
    QTest::newRow("2147483647 plus a step") << L << "2147483647" << 500.0 << 0.0 << Max << 1.0 << OR << "" << none;
    QTest::newRow("2147483647 Enter") << L << "2147483647" << 0.0 << 0.0 << Max << 1.0 << D << "2147483647"
                                      << i(2147483647);
    // The minimum is lowered to -2147483648 here so that the starting value lies within the limits
    // and the step alone leaves the integer range.
    QTest::newRow("-2147483648 minus a step") << L << "-2147483648" << -1.0 << -Max - 1 << Max << 1.0 << OR << ""
                                              << none;
    QTest::newRow("empty") << L << "" << 0.0 << 0.0 << Max << 1.0 << NN << "" << none;
    QTest::newRow("abc") << L << "abc" << 0.0 << 0.0 << Max << 1.0 << NN << "" << none;
    QTest::newRow("decimal comma") << L << "1,5" << 0.0 << 0.0 << Max << 1.0 << NN << "" << none;
    QTest::newRow("blanks around") << L << " 12 " << 0.0 << 0.0 << Max << 1.0 << D << "12" << i(12);
    QTest::newRow("exponent 1e3") << L << "1e3" << 0.0 << 0.0 << Max << 1.0 << D << "1000" << i(1000);
    QTest::newRow("engineering 12.345e+3") << L << "12.345e+3" << 0.0 << 0.0 << Max << 1.0 << D << "12345"
                                           << i(12345);
    // Duty cycle, phase, duty factor, DFT gain: singles.
    QTest::newRow("duty cycle 98 fast up") << AS << "98" << 10.0 << 0.0 << 100.0 << 1.0 << D << "100" << f(100.0f);
    // The text is made anew from the number, so the trailing zeros of "50.00" do not come back: 50
    // + 5 is shown as "55".
    QTest::newRow("duty cycle 50.00 plus 5") << AS << "50.00" << 5.0 << 0.0 << 100.0 << 1.0 << D << "55" << f(55.0f);
    // 350 + 45 = 395 stops at 360. A phase is limited like the other values and does not wrap
    // round to 35.
    QTest::newRow("phase 350 fast up") << AS << "350" << 45.0 << 0.0 << 360.0 << 1.0 << D << "360" << f(360.0f);
    QTest::newRow("duty factor 1.2 Enter") << AS << "1.2" << 0.0 << 0.0 << 1.0 << 1.0 << D << "1" << f(1.0f);
    QTest::newRow("duty factor 500.000e-3") << AS << "500.000e-3" << 0.0 << 0.0 << 1.0 << 1.0 << D << "0.5"
                                            << f(0.5f);
    QTest::newRow("DFT gain 5") << AS << "5" << 0.0 << dftMin << 0.0 << 1.0 << D << "0" << f(0.0f);
    QTest::newRow("DFT gain -650") << AS << "-650" << 0.0 << dftMin << 0.0 << 1.0 << D << "-650" << f(-650.0f);
    // 1e39 is beyond the largest single, about 3.4e38, and is reported as such although the upper
    // limit of 1.0 would otherwise have caught it.
    QTest::newRow("single out of range") << AS << "1e39" << 0.0 << 0.0 << 1.0 << 1.0 << OR << "" << none;
    // The expected value is itself a sum of singles, because adjust() compares floats exactly. A
    // sum taken in double and narrowed afterwards may differ in the last bit.
    QTest::newRow("AFT start delay 0.05 fast up") << AS << "0.05" << 1.0 << 0.0 << 2147483648.0 << 1.0 << D
                                                  << "1.05" << f(0.05f + 1.0f);
    // The step is a single widened to double, not the double -0.1. 0.05 - 0.1 falls below zero and
    // is limited to 0.
    QTest::newRow("AFT start delay 0.05 slow down") << AS << "0.05" << double(-0.1f) << 0.0 << 2147483648.0 << 1.0
                                                    << D << "0" << f(0.0f);
    QTest::newRow("AFT toggle 0.05 slow up") << AS << "0.05" << double(0.01f) << 0.0 << 2147483648.0 << 1.0 << D
                                             << "0.06" << f(0.05f + 0.01f);
    // Scaling that sends an integer, in double precision.
    QTest::newRow("frequency ramp 1.5 usec") << SL << "1.5" << 0.0 << 0.0 << Max << 1000.0 << D << "1.5"
                                             << i(1500);
    QTest::newRow("frequency ramp -1") << SL << "-1" << 0.0 << 0.0 << Max << 1000.0 << D << "0" << i(0);
    QTest::newRow("manual frequency 1 kHz") << SL << "1" << 0.0 << 0.0 << Max << 1000.0 << D << "1" << i(1000);
    // This needs double precision: between 2^24 and 2^25 singles lie 2 apart, so the odd 27120001
    // cannot be held in one. For 40680001 in the next row the gap is already 4.
    QTest::newRow("27120.001 kHz") << SL << "27120.001" << 0.0 << 0.0 << Max << 1000.0 << D << "27120.001"
                                   << i(27120001);
    QTest::newRow("40680.001 kHz") << SL << "40680.001" << 0.0 << 0.0 << Max << 1000.0 << D << "40680.001"
                                   << i(40680001);
    // 2147483.648 * 1000 is one above Max. Unlike the setpoint rows this is limited, and the text
    // is worked back from the limited integer: 2147483647 / 1000.
    QTest::newRow("2^31 Hz is limited") << SL << "2147483.648" << 0.0 << 0.0 << Max << 1000.0 << D
                                        << "2147483.647" << i(2147483647);
    // 0.0025 * 1000 = 2.5 is sent as 2, while the text keeps what was typed. Rounding touches the
    // value sent and not the box.
    QTest::newRow("half a Hz to even") << SL << "0.0025" << 0.0 << 0.0 << Max << 1000.0 << D << "0.0025" << i(2);
    // Seconds sent from milliseconds, as a single.
    QTest::newRow("RF on tune delay 250 ms") << SS << "250" << 0.0 << 0.0 << 2147483648.0 << tuneDelay << D << "250"
                                             << f(250.0f * SingleFromBits(0x3A83126F));
    // The arc scale, shown as the scale, sent in tenths, single arithmetic.
    QTest::newRow("arc scale 1.5 fast up") << SAL << "1.5" << 10.0 << 10.0 << 255.0 << 10.0 << D << "2.5" << i(25);
    // The step counts in tenths, after the factor: 1.5 * 10 + 1 = 16, shown as 1.6.
    QTest::newRow("arc scale 1.5 slow up") << SAL << "1.5" << 1.0 << 10.0 << 255.0 << 10.0 << D << "1.6" << i(16);
    // 15 - 10 = 5 is below the minimum of 10, so 10 is sent and 1 is shown. The limits are in
    // tenths as well.
    QTest::newRow("arc scale 1.5 fast down") << SAL << "1.5" << -10.0 << 10.0 << 255.0 << 10.0 << D << "1" << i(10);
    QTest::newRow("arc scale 30 Enter") << SAL << "30" << 0.0 << 10.0 << 255.0 << 10.0 << D << "25.5" << i(255);
    // 15.5 goes to 16 and, in the next row, 14.5 to 14: halves to even again, with the typed text
    // kept.
    QTest::newRow("arc scale 1.55 Enter") << SAL << "1.55" << 0.0 << 10.0 << 255.0 << 10.0 << D << "1.55" << i(16);
    QTest::newRow("arc scale 1.45 Enter") << SAL << "1.45" << 0.0 << 10.0 << 255.0 << 10.0 << D << "1.45" << i(14);
    // Arc and match integer fields.
    QTest::newRow("arc threshold at its top") << L << "99999999" << 10000.0 << 0.0 << 99999999.0 << 1.0 << D
                                              << "99999999" << i(99999999);
    // 1050 - 1000 = 50 is raised to the minimum, which is 1000 here and not zero.
    QTest::newRow("mitigation 1050 fast down") << L << "1050" << -1000.0 << 1000.0 << 10000.0 << 1.0 << D << "1000"
                                               << i(1000);
    QTest::newRow("shunt 980 fast up") << L << "980" << 50.0 << 0.0 << 999.0 << 1.0 << D << "999" << i(999);
    // The no-send operation still limits the number and gives back a text, and its outcome is
    // Done. It differs from the rows marked L in leaving the value invalid.
    QTest::newRow("preset 255 slow up, no send") << N << "255" << 1.0 << 0.0 << 255.0 << 1.0 << D << "255" << none;
    QTest::newRow("preset 0 slow down, no send") << N << "0" << -1.0 << 0.0 << 255.0 << 1.0 << D << "0" << none;
    QTest::newRow("preset 12.5 recall") << L << "12.5" << 0.0 << 0.0 << 255.0 << 1.0 << D << "12" << i(12);
    QTest::newRow("preset 300 store") << L << "300" << 0.0 << 0.0 << 255.0 << 1.0 << D << "255" << i(255);
    QTest::newRow("frequency 0 fast up") << L << "0" << 100000.0 << 0.0 << Max << 1.0 << D << "100000"
                                         << i(100000);
    QTest::newRow("AFT start frequency 2.5") << L << "2.5" << 0.0 << 0.0 << Max << 1.0 << D << "2" << i(2);
  }

  // The checks run from the outcome to the details, since text and value mean something only after
  // Done.
  void adjust() {
    QFETCH(Operation, op);
    QFETCH(QString, text);
    QFETCH(double, step);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, factor);
    QFETCH(Outcome, outcome);
    QFETCH(QString, shown);
    QFETCH(QVariant, sent);
    const auto r = modPyranceValueAdjust::Adjust(op, text, step, min, max, factor);
    QCOMPARE(r.outcome, outcome);
    if (outcome == Outcome::OutOfRange) QCOMPARE(r.error, QStringLiteral("Overflow"));
    // A refused input must carry no value that a caller could send. The shown column is not
    // compared for these rows, so its "" is a filler.
    if (outcome != Outcome::Done) {
      QVERIFY(!r.value.isValid());
      return;
    }
    QCOMPARE(r.text, shown);
    QCOMPARE(r.value.isValid(), sent.isValid());
    if (!sent.isValid()) return;
    // The type comes first because toInt() would convert a float silently and hide a value sent
    // with the wrong type.
    QCOMPARE(r.value.typeId(), sent.typeId());
    if (sent.typeId() == QMetaType::Float)
      QCOMPARE(r.value.value<float>(), sent.value<float>());  // exactly the same single
    else
      QCOMPARE(r.value.toInt(), sent.toInt());
    // What is written back reads back as a number.
    QVERIFY(modNumericText::IsNumeric(r.text));
  }

  // The field name goes into the sentence twice, and the two blanks after the first full stop
  // belong to the expected text.
  void warningText() {
    QCOMPARE(modPyranceValueAdjust::NotNumericText("setpoint"),
             QStringLiteral("The setpoint is not numeric.  Please enter a new setpoint and try again."));
  }

  // The text must have a single's precision. 1.05f widened to double is about 1.04999995, so
  // formatting it with a double's digits would not give "1.05".
  void singleText_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("55") << 55.0f << "55";
    QTest::newRow("1.05") << 1.05f << "1.05";
    QTest::newRow("0.25") << 0.25f << "0.25";
    QTest::newRow("seven digits") << 1234.567f << "1234.567";
    QTest::newRow("negative") << -650.0f << "-650";
    QTest::newRow("zero") << 0.0f << "0";
  }

  void singleText() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(modNumericText::SingleText(value), text);
  }
};

// No widget is used here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_modPyranceValueAdjust)
#include "tst_modPyranceValueAdjust.moc"
