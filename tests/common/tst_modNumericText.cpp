// Single-precision values as text: the text handed back to a unit reads
// back as exactly the value it came from, in as few digits as that takes.
// Typed numbers in each form the program's boxes take: what each form
// accepts and refuses, with the bounds of whole and single numbers.
#include "common/modNumericText.h"

#include <QtTest>
#include <cstring>

Q_DECLARE_METATYPE(modNumericText::NumberForm)
Q_DECLARE_METATYPE(modNumericText::NumberRefusal)

class tst_modNumericText : public QObject {
  Q_OBJECT
 private slots:
  // Plain: the axis range, the VEXA put values and every box that shows
  // what it reads back. C locale: the terminal options, the command line's
  // ports and baud rates, the Smith chart's tail lengths. C locale without
  // grouping: the data logging options, recipe delays, scope file headers,
  // the port settings' TCP port.
  void readNumber_data() {
    using F = modNumericText::NumberForm;
    using R = modNumericText::NumberRefusal;
    QTest::addColumn<F>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<R>("refusal");
    QTest::addColumn<double>("value");
    const double none = 0;
    for (F f : {F::Plain, F::CLocale, F::CUngrouped}) {
      const char* n = f == F::Plain ? "plain" : f == F::CLocale ? "C" : "C ungrouped";
      const auto row = [n](const char* what) -> QTestData& { return QTest::addRow("%s: %s", n, what); };
      row("whole") << f << "12" << R::None << 12.0;
      row("fraction") << f << "-1.25" << R::None << -1.25;
      row("blanks around") << f << " 7 " << R::None << 7.0;
      row("leading point") << f << ".5" << R::None << 0.5;
      row("trailing point") << f << "5." << R::None << 5.0;
      row("exponent") << f << "2E-3" << R::None << 0.002;
      row("plus sign") << f << "+3" << R::None << 3.0;
      row("empty") << f << "" << R::NotANumber << none;
      row("letters") << f << "abc" << R::NotANumber << none;
      row("decimal comma") << f << "1,5" << R::NotANumber << none;
      row("hex") << f << "0x10" << R::NotANumber << none;
      row("nan") << f << "nan" << R::NotANumber << none;
      row("beyond a double") << f << "1e400" << R::NotANumber << none;
      row("grouped") << f << "1,500" << (f == F::CLocale ? R::None : R::NotANumber) << (f == F::CLocale ? 1500.0 : none);
      row("infinite") << f << "inf" << (f == F::Plain ? R::NotANumber : R::OutOfRange) << none;
    }
  }
  void readNumber() {
    QFETCH(modNumericText::NumberForm, form);
    QFETCH(QString, text);
    QFETCH(modNumericText::NumberRefusal, refusal);
    QFETCH(double, value);
    const modNumericText::NumberReading r = modNumericText::ReadNumber(text, form);
    QCOMPARE(r.refusal, refusal);
    if (refusal == modNumericText::NumberRefusal::None) QCOMPARE(r.value, value);
  }

  // The bounds: a whole number rounds halves to even and must fit; a
  // single must stay within a float; a reading outside [lo, hi] is out of
  // range, not "not a number".
  void bounds() {
    using modNumericText::NumberForm;
    using modNumericText::NumberRefusal;
    QCOMPARE(modNumericText::ReadWhole("2.5", 0, 10), std::optional<qint64>(2));
    QCOMPARE(modNumericText::ReadWhole("3.5", 0, 10), std::optional<qint64>(4));
    QCOMPARE(modNumericText::ReadWhole("10.4", 0, 10), std::optional<qint64>(10));
    QCOMPARE(modNumericText::ReadWhole("10.6", 0, 10), std::nullopt);
    QCOMPARE(modNumericText::ReadWhole("-0.5", 0, 10), std::optional<qint64>(0));
    QCOMPARE(modNumericText::ReadWhole("1,024", 0, 65535, NumberForm::CLocale), std::optional<qint64>(1024));
    QCOMPARE(modNumericText::ReadWhole("1,024", 0, 65535, NumberForm::CUngrouped), std::nullopt);
    QCOMPARE(modNumericText::ReadSingle("3.4e38"), std::optional<float>(3.4e38f));
    QCOMPARE(modNumericText::ReadSingle("-1e39"), std::nullopt);
    QCOMPARE(modNumericText::ReadNumber("5", NumberForm::Plain, 0, 4).refusal, NumberRefusal::OutOfRange);
    QCOMPARE(modNumericText::ReadNumber("4", NumberForm::Plain, 0, 4).refusal, NumberRefusal::None);
    QCOMPARE(modNumericText::ReadNumber("x", NumberForm::Plain, 0, 4).refusal, NumberRefusal::NotANumber);
  }

  void singleExactText_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("eight digits") << 0.12345678f << "0.12345678";
    QTest::newRow("just above one") << 1.0000001f << "1.0000001";
    QTest::newRow("2^24 needs eight") << 16777216.0f << "16777216";
    QTest::newRow("nine digits") << 0.100006245f << "0.100006245";
    QTest::newRow("short stays short") << 0.5f << "0.5";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("negative") << -3.25f << "-3.25";
  }
  void singleExactText() {
    QFETCH(float, value);
    QFETCH(QString, text);
    const QString got = modNumericText::SingleExactText(value);
    QCOMPARE(got, text);
    bool ok = false;
    QCOMPARE(QLocale::c().toFloat(got, &ok), value);
    QVERIFY(ok);
  }

  // Over a spread of values, every text reads back exactly; the shown
  // form of seven digits does not.
  void everyValueComesBack() {
    int sevenLoses = 0;
    for (quint32 bits = 0x3D000000; bits < 0x3F800000; bits += 7919) {
      float v = 0;
      std::memcpy(&v, &bits, sizeof v);
      QCOMPARE(QLocale::c().toFloat(modNumericText::SingleExactText(v)), v);
      if (QLocale::c().toFloat(modNumericText::SingleText(v)) != v) ++sevenLoses;
    }
    QVERIFY(sevenLoses > 0);
  }
};

QTEST_GUILESS_MAIN(tst_modNumericText)
#include "tst_modNumericText.moc"
