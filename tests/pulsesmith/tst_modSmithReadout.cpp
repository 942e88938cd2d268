// The hover readout: the five values for a point under the mouse.
#include "pulsesmith/modSmithReadout.h"

#include <QTest>

// Checks how a point of the chart becomes readout text. The point is taken as a complex reflection
// coefficient G, and the impedance follows as 50 (1 + G) / (1 - G). The rows cover ordinary
// points, the rim of the circle where some values become infinite, points outside it that give no
// readout, and the formatting to three decimals.
class tst_modSmithReadout : public QObject {
  Q_OBJECT
 private slots:
  void hover_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // magnitude, phase, ratio, real and imaginary impedance
    QTest::addColumn<QStringList>("expected");
    const QString inf = modSmithReadout::Infinite;
    QTest::newRow("centre") << 0.0 << 0.0 << QStringList{"0.000", "0.000", "1.000", "50.000", "0.000"};
    // The ratio is (1 + 0.5) / (1 - 0.5) = 3, and 50 (1 + 0.5j) / (1 - 0.5j) = 30 + 40j.
    QTest::newRow("(0, 0.5)") << 0.0 << 0.5 << QStringList{"0.500", "90.000", "3.000", "30.000", "40.000"};
    QTest::newRow("(0, -0.5)") << 0.0 << -0.5 << QStringList{"0.500", "-90.000", "3.000", "30.000", "-40.000"};
    QTest::newRow("short (-1, 0)") << -1.0 << 0.0 << QStringList{"1.000", "180.000", inf, "0.000", "0.000"};
    // On the rim 1 - |G| is 0, so the ratio is infinite, yet the impedance 50j is finite.
    QTest::newRow("(0, 1): total reflection") << 0.0 << 1.0 << QStringList{"1.000", "90.000", inf, "0.000", "50.000"};
    QTest::newRow("(1, 0): open circuit") << 1.0 << 0.0 << QStringList{"1.000", "0.000", inf, inf, inf};
    QTest::newRow("(0.2, 0.3)") << 0.2 << 0.3
                                << QStringList{"0.361", "56.310", "2.128", "59.589", "41.096"};
  }
  void hover() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QStringList, expected);
    const auto r = modSmithReadout::HoverReadout(x, y);
    // QVERIFY leaves the method on failure, so the empty optional is not dereferenced below.
    QVERIFY(r.has_value());
    const QStringList got{r->GammaMag.value_or("-"), r->GammaPhaseDegrees.value_or("-"),
                          r->StandingWaveRatio.value_or("-"), r->RealImpedance.value_or("-"),
                          r->ImaginaryImpedance.value_or("-")};
    QCOMPARE(got, expected);
  }

  void outsideUnitCircleChangesNothing_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("just right of 1") << 1.0001 << 0.0;
    // Each coordinate is below 1, but 0.7072² + 0.7072² = 1.0002, so the test must be on the
    // radius.
    QTest::newRow("just outside on the diagonal") << 0.7072 << 0.7072;
    QTest::newRow("corner of the picture") << -1.015 << 1.015;
  }
  void outsideUnitCircleChangesNothing() {
    QFETCH(double, x);
    QFETCH(double, y);
    QVERIFY(!modSmithReadout::HoverReadout(x, y).has_value());
  }

  void format_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounds") << 2.12755 << "2.128";
    QTest::newRow("negative") << -40.0 << "-40.000";
    QTest::newRow("below one") << 0.5 << "0.500";
    // The sign is dropped when the rounded value is zero, so no "-0.000" appears.
    QTest::newRow("negative zero") << -0.0001 << "0.000";
    QTest::newRow("large") << 123456.789 << "123456.789";
  }
  void format() {
    QFETCH(double, v);
    QFETCH(QString, text);
    QCOMPARE(modSmithReadout::FormatValue(v), text);
  }
};

QTEST_GUILESS_MAIN(tst_modSmithReadout)
#include "tst_modSmithReadout.moc"
