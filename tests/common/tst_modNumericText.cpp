// Single-precision values as text: the text handed back to a unit reads
// back as exactly the value it came from, in as few digits as that takes.
#include "common/modNumericText.h"

#include <QtTest>
#include <cstring>

class tst_modNumericText : public QObject {
  Q_OBJECT
 private slots:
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
