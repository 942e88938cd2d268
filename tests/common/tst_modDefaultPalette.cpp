// The charts' starting colours: the five the strip chart's axes, the X-Y
// plots' series and (the first four) the Smith chart's channels begin with.
#include "common/modDefaultPalette.h"

#include <QtTest>

class tst_modDefaultPalette : public QObject {
  Q_OBJECT
 private slots:
  void colours_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red") << 0 << QColor(255, 0, 0);
    QTest::newRow("cyan") << 1 << QColor(0, 255, 255);
    QTest::newRow("yellow") << 2 << QColor(255, 255, 0);
    QTest::newRow("green") << 3 << QColor(0, 255, 0);
    QTest::newRow("magenta") << 4 << QColor(255, 0, 255);
  }
  void colours() {
    QFETCH(int, index);
    QFETCH(QColor, colour);
    const uint32_t bgr = modDefaultPalette::Colors[size_t(index)];
    QCOMPARE(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)), colour);
    QCOMPARE(bgr >> 24, 0u);
  }

  void aShorterChartTakesTheFirstColours() {
    constexpr auto four = modDefaultPalette::First<4>();
    for (size_t i = 0; i < four.size(); ++i) QCOMPARE(four[i], modDefaultPalette::Colors[i]);
    QCOMPARE(modDefaultPalette::First<5>(), modDefaultPalette::Colors);
  }
};

QTEST_GUILESS_MAIN(tst_modDefaultPalette)
#include "tst_modDefaultPalette.moc"
