// What each stored text means to each type, read back from the settings
// store itself: absent keys, hand-edited texts, out-of-range values.
#include "common/clsSettingsReader.h"
#include "common/modSettings.h"

#include <QtTest>

namespace {
const QString Section = QStringLiteral("SettingsReaderTest");
// Stands for a missing key in the data rows, which is a different case from a key stored with
// empty text.
const QString Absent = QStringLiteral("<absent>");

// Writes through modSettings rather than the reader, so each test reads what the store really
// holds. Deleting for Absent is needed because the rows of a test share one key, and the text of
// the row before would otherwise still be there.
void Store(const QString& key, const QString& text) {
  if (text == Absent)
    modSettings::DeleteSetting(Section, key);
  else
    modSettings::SaveSetting(Section, key, text);
}
}  // namespace

class tst_clsSettingsReader : public QObject {
  Q_OBJECT

 private slots:
  // Where a text should be understood, the default is mostly the opposite of the expected value,
  // so falling back to it cannot pass for reading. Where a text should be refused, the expected
  // value is the default.
  void booleans_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("expected");
    QTest::newRow("True") << "True" << false << true;
    QTest::newRow("false any case") << "fALSE" << true << false;
    QTest::newRow("blanks around") << "  true " << false << true;
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("-1 (the platform's True)") << "-1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("0.0") << "0.0" << true << false;
    // Rounding to a whole number before the test against zero could turn this into False.
    QTest::newRow("a fraction is not 0") << "0.5" << false << true;
    QTest::newRow("empty takes the default") << "" << true << true;
    QTest::newRow("empty, default False") << "" << false << false;
    QTest::newRow("absent") << Absent << true << true;
    QTest::newRow("yes is no Boolean") << "yes" << true << true;
    // Read as 1 or as 10 this would be True, so False shows that the comma makes it no number.
    QTest::newRow("decimal comma") << "1,0" << false << false;
    QTest::newRow("TrueX") << "TrueX" << false << false;
  }
  void booleans() {
    QFETCH(QString, stored);
    QFETCH(bool, def);
    QFETCH(bool, expected);
    Store(QStringLiteral("Flag"), stored);
    QCOMPARE(clsSettingsReader(Section).Boolean(QStringLiteral("Flag"), def), expected);
  }

  // The default is 7 in every row and no row stores a 7, so an expected 7 means the text was
  // refused.
  void numbers_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("plain") << "12.5" << -inf << inf << 12.5;
    QTest::newRow("exponent") << "1E3" << -inf << inf << 1000.0;
    QTest::newRow("signed, blanks") << " -4.25 " << -inf << inf << -4.25;
    QTest::newRow("decimal comma is no number") << "1,5" << -inf << inf << 7.0;
    QTest::newRow("text") << "abc" << -inf << inf << 7.0;
    QTest::newRow("empty") << "" << -inf << inf << 7.0;
    QTest::newRow("absent") << Absent << -inf << inf << 7.0;
    // The bounds here are infinite themselves, so a range check alone would let this through; the
    // value must also be finite.
    QTest::newRow("infinite") << "inf" << -inf << inf << 7.0;
    QTest::newRow("nan") << "nan" << -inf << inf << 7.0;
    QTest::newRow("beyond a double") << "1e400" << -inf << inf << 7.0;
    QTest::newRow("at the low bound") << "4000" << 4000.0 << 150000.0 << 4000.0;
    // A value outside the bounds gives the default and is not moved to the nearest bound, which
    // would be 4000. The default of 7 is returned although it lies outside the bounds itself.
    QTest::newRow("below the low bound") << "3999.9" << 4000.0 << 150000.0 << 7.0;
    QTest::newRow("at the high bound") << "150000" << 4000.0 << 150000.0 << 150000.0;
    QTest::newRow("above the high bound") << "150001" << 4000.0 << 150000.0 << 7.0;
  }
  void numbers() {
    QFETCH(QString, stored);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, expected);
    Store(QStringLiteral("Number"), stored);
    QCOMPARE(clsSettingsReader(Section).Number(QStringLiteral("Number"), 7.0, {lo, hi}), expected);
  }

  // Read with the range -2 to 10 and the default -1. Rounding comes before the range check: 10.5
  // goes to the even 10 and is accepted, while 10.6 becomes 11 and is refused.
  void wholeNumbers_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("plain") << "3" << qint64(3);
    QTest::newRow("halves to even, down") << "2.5" << qint64(2);
    QTest::newRow("halves to even, up") << "3.5" << qint64(4);
    QTest::newRow("negative half") << "-0.5" << qint64(0);
    QTest::newRow("upper end") << "10" << qint64(10);
    QTest::newRow("a half at the end rounds into the range") << "10.5" << qint64(10);
    QTest::newRow("rounds beyond the range") << "10.6" << qint64(-1);
    // The default -1 differs from the low bound -2, so this also shows that the value is not
    // clamped.
    QTest::newRow("below the range") << "-3" << qint64(-1);
    QTest::newRow("text") << "two" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
  }
  void wholeNumbers() {
    QFETCH(QString, stored);
    QFETCH(qint64, expected);
    Store(QStringLiteral("Whole"), stored);
    // QCOMPARE wants both sides of the same type, hence the cast.
    QCOMPARE(qint64(clsSettingsReader(Section).Whole(QStringLiteral("Whole"), -1, -2, 10)), expected);
  }

  void colours_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("black") << "0" << quint32(0);
    QTest::newRow("white") << "16777215" << quint32(0xFFFFFF);
    // 16711680 is 0xFF0000, and in this byte order the highest of the three bytes is blue.
    QTest::newRow("blue in BBGGRR") << "16711680" << quint32(0xFF0000);
    // This is 0x80000005, above the largest plain colour 0xFFFFFF, so the default 0x123456 is
    // expected.
    QTest::newRow("a system colour is no pen colour") << "2147483653" << quint32(0x123456);
    QTest::newRow("negative") << "-1" << quint32(0x123456);
    QTest::newRow("hex text") << "0xFF" << quint32(0x123456);
    QTest::newRow("absent") << Absent << quint32(0x123456);
  }
  void colours() {
    QFETCH(QString, stored);
    QFETCH(quint32, expected);
    Store(QStringLiteral("Colour"), stored);
    QCOMPARE(clsSettingsReader(Section).Colour(QStringLiteral("Colour"), 0x123456), expected);
  }

  // A side that is absent or empty takes its default, 0 for the origin and 1 for the end, and then
  // the pair is judged as a whole. Unless the end lies above the origin, both defaults are used: a
  // stored origin of 3 meets the default end 1 and gives 0 to 1, while -3 gives -3 to 1.
  void ranges_data() {
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("expectedOrigin");
    QTest::addColumn<double>("expectedEnd");
    QTest::newRow("both read") << "-5" << "20" << -5.0 << 20.0;
    QTest::newRow("end not above the origin") << "5" << "5" << 0.0 << 1.0;
    QTest::newRow("reversed") << "9" << "2" << 0.0 << 1.0;
    QTest::newRow("origin alone, below the default end") << "-3" << Absent << -3.0 << 1.0;
    QTest::newRow("origin alone, above the default end") << "3" << Absent << 0.0 << 1.0;
    QTest::newRow("end alone, above the default origin") << Absent << "8" << 0.0 << 8.0;
    QTest::newRow("end alone, below the default origin") << "" << "-8" << 0.0 << 1.0;
    QTest::newRow("neither") << Absent << Absent << 0.0 << 1.0;
    QTest::newRow("beyond the bounds") << "-1e39" << "1" << 0.0 << 1.0;
  }
  void ranges() {
    QFETCH(QString, origin);
    QFETCH(QString, end);
    QFETCH(double, expectedOrigin);
    QFETCH(double, expectedEnd);
    Store(QStringLiteral("Origin"), origin);
    Store(QStringLiteral("End"), end);
    // Close to the largest finite single-precision values, so the stored -1e39 falls outside
    // although a double can hold it.
    const clsSettingsReader::Bounds single{-3.4e38, 3.4e38};
    const auto [o, e] = clsSettingsReader(Section).Range(QStringLiteral("Origin"), QStringLiteral("End"), 0.0, 1.0, single);
    QCOMPARE(o, expectedOrigin);
    QCOMPARE(e, expectedEnd);
  }

  // Blanks around the text are kept here, whereas Boolean and Number ignore them.
  void textKeepsWhatIsStored() {
    Store(QStringLiteral("Text"), QStringLiteral(" as typed "));
    QCOMPARE(clsSettingsReader(Section).Text(QStringLiteral("Text"), QStringLiteral("x")), QStringLiteral(" as typed "));
    Store(QStringLiteral("Text"), Absent);
    QCOMPARE(clsSettingsReader(Section).Text(QStringLiteral("Text"), QStringLiteral("x")), QStringLiteral("x"));
  }

  // What the readers write reads back as the same value.
  void writtenBooleansReadBack() {
    for (bool b : {true, false}) {
      Store(QStringLiteral("Flag"), clsSettingsReader::BooleanText(b));
      // The default is the opposite value, so a written text that could not be read back would
      // fail.
      QCOMPARE(clsSettingsReader(Section).Boolean(QStringLiteral("Flag"), !b), b);
    }
  }

  // Both limits, 4000 and 150000, are still accepted; one step beyond either, or a text, gives the
  // default 9000. One reader serves all rows while the store changes beneath it, so it has to look
  // up the value at each call.
  void windowSidesFromTheSmallestToAFewScreens() {
    const clsSettingsReader r(Section);
    for (const auto& [stored, expected] : {std::pair{"3999", 9000.0}, std::pair{"4000", 4000.0},
                                           std::pair{"150000", 150000.0}, std::pair{"150001", 9000.0},
                                           std::pair{"big", 9000.0}}) {
      Store(QStringLiteral("FormWidth"), QLatin1String(stored));
      QCOMPARE(r.WindowSide(QStringLiteral("FormWidth"), 4000, 9000), expected);
    }
  }
};

QTEST_GUILESS_MAIN(tst_clsSettingsReader)
#include "tst_clsSettingsReader.moc"
