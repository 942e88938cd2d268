// The Smith chart window's arithmetic: the layout, typed tail lengths and
// the stored settings.
#include "common/modSettings.h"
#include "pulsesmith/clsSmithChartSettings.h"
#include "pulsesmith/modSmithLayout.h"

#include <QTest>

using namespace modSmithLayout;

// Runs three pieces of arithmetic against tables of worked cases: the placing of the chart and its
// readouts in the client area, the rounding and limiting of a tail length, and the reading of
// stored settings. Each _data method fills the rows, and Qt Test then calls the method of the
// matching name once per row, where QFETCH picks up the columns by name and type. The layout,
// rounding and parsing cases are plain calls, while the settings cases go through a stored section
// that is emptied before each row.
class tst_modSmithLayout : public QObject {
  Q_OBJECT
 private slots:
  void layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("options");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<QRect>("chart");
    QTest::addColumn<int>("replayLeft");
    QTest::addColumn<int>("replayTop");
    // Toolbar at 0, 420 high; panel 3195 high.
    // Options shown: T = 420 + 3195 + 120 = 3735, H = h - 810 - T.
    QTest::newRow("tall window: as wide as the client") << 6000 << 12000 << true << false << QRect(0, 3735, 6000, 6000)
                                                        << GammaMagLeft << 3735 + 6000 + 560;
    // H is 9000 - 810 - 3735 = 4455, less than the width of 12000, so the height sets the side of
    // the square.
    QTest::newRow("wide window: as high as H") << 12000 << 9000 << true << false << QRect(0, 3735, 4455, 4455)
                                               << GammaMagLeft << 3735 + 4455 + 560;
    // Panel hidden: T = 420 + 60.
    QTest::newRow("panel hidden") << 12000 << 9000 << false << false << QRect(0, 480, 7710, 7710) << GammaMagLeft
                                  << 480 + 7710 + 560;
    // Readouts hidden: H = h - 100 - T, 710 more; Replaying beside the chart.
    QTest::newRow("readouts hidden") << 12000 << 9000 << false << true << QRect(0, 480, 8420, 8420) << 8420 + 120
                                     << 9000 - 260;
    // H is 9000 - 810 - 480 = 7710, the same as the width, so this row sits on the boundary
    // between the two limits.
    QTest::newRow("equal width and H: the width") << 7710 << 9000 << false << false << QRect(0, 480, 7710, 7710)
                                                  << GammaMagLeft << 480 + 7710 + 560;
    // H is 2000 - 810 - 3735 = -2545, which leaves no room for a square, so the input rectangle
    // comes back and the readouts are placed under that one.
    QTest::newRow("too small: the chart stays") << 3000 << 2000 << true << false << QRect(0, 1000, 300, 300)
                                                << GammaMagLeft << 1000 + 300 + 560;
  }
  void layout() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, options);
    QFETCH(bool, hide);
    QFETCH(QRect, chart);
    QFETCH(int, replayLeft);
    QFETCH(int, replayTop);
    Input in;
    in.clientWidth = width;
    in.clientHeight = height;
    in.toolbarTop = 0;
    in.toolbarHeight = 420;
    in.optionsVisible = options;
    in.hideReadouts = hide;
    // This rectangle differs from the result of every row but the too-small one, so a chart that
    // was wrongly left in place shows up in the comparison.
    in.chart = QRect(0, 1000, 300, 300);
    const Output out = Layout(in);
    // Toolbar top 0, its height 420 and a gap of 30; expected whether or not the options panel is
    // shown.
    QCOMPARE(out.panelTop, 450);
    QCOMPARE(out.chart, chart);
    // QRect::bottom() is top + height - 1, so 1 is added back to get the edge under the chart. For
    // a chart at 480 with side 7710 that edge is 8190, and the rows are at 8290 and 8520.
    QCOMPARE(out.rowTops[0], chart.bottom() + 1 + 100);
    QCOMPARE(out.rowTops[1], chart.bottom() + 1 + 330);
    QCOMPARE(out.replayingLeft, replayLeft);
    QCOMPARE(out.replayingTop, replayTop);
  }

  void nearestHalvesToEven_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("n");
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves away from
    // zero would give 3 and 4.
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-2.5") << -2.5 << -2;
    // A double beyond the range of int must be limited before the conversion, since a plain cast
    // of it is undefined behaviour in C++.
    QTest::newRow("beyond") << 1e12 << std::numeric_limits<qint32>::max();
  }
  void nearestHalvesToEven() {
    QFETCH(double, x);
    QFETCH(int, n);
    QCOMPARE(Nearest(x), n);
  }

  void tailLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<int>("value");
    QTest::newRow("-5") << "-5" << true << 0;
    QTest::newRow("3001") << "3001" << true << 3000;
    QTest::newRow("3000") << "3000" << true << 3000;
    QTest::newRow("12.5") << "12.5" << true << 12;
    QTest::newRow("13.5") << "13.5" << true << 14;
    QTest::newRow("blanks around") << " 7 " << true << 7;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // Too large for 32 bits is not the same as over the limit: 3001 is cut to 3000, but 5000000000
    // leaves the current length, the 44 that tailLength() passes in.
    QTest::newRow("beyond 32 bits keeps the current") << "5000000000" << true << 44;
    QTest::newRow("far below keeps the current") << "-5000000000" << true << 44;
    QTest::newRow("grouped digits") << "1,000" << true << 1000;
    // A comma is taken as a group separator, as in 1,000, but not as a decimal point.
    QTest::newRow("decimal comma") << "1,5" << false << 0;
    QTest::newRow("infinite") << "inf" << false << 0;
  }
  void tailLength() {
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(int, value);
    const TailLengthEntry e = ParseTailLength(text, 44);
    QCOMPARE(e.numeric, numeric);
    // In the rows that are not numeric the value column is a filler, so it is left out of the
    // comparison.
    if (numeric) QCOMPARE(e.value, value);
  }

  // The keys' own ranges and mappings, and one text that does not read;
  // the others are fed to every key in tst_StoredSettings.
  void settingsLoad_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("tail -5 clamped") << "TailLength1" << "-5" << "tail1" << qint64(0);
    // This still fits in 32 bits, so it is cut to the limit, while text that is no number gives
    // the initial 30.
    QTest::newRow("tail 2147483647 clamped") << "TailLength1" << "2147483647" << "tail1" << qint64(3000);
    QTest::newRow("tail letters: initial") << "TailLength1" << "x" << "tail1" << qint64(30);
    QTest::newRow("tail 12.5 halves to even") << "TailLength1" << "12.5" << "tail1" << qint64(12);
    // An unknown background falls back to 0 and not to the nearest known value, which would be 1
    // here.
    QTest::newRow("background 2: black") << "BackgroundColor" << "2" << "back" << qint64(0);
    QTest::newRow("background -1: black") << "BackgroundColor" << "-1" << "back" << qint64(0);
    QTest::newRow("background 1") << "BackgroundColor" << "1" << "back" << qint64(1);
    QTest::newRow("colour too large: initial") << "Color2" << "4294967295" << "color2" << qint64(65535);
    QTest::newRow("colour") << "Color2" << "12345" << "color2" << qint64(12345);
    QTest::newRow("active 0") << "Active3" << "0" << "active3" << qint64(0);
    QTest::newRow("draw lines False") << "DrawLines0" << "False" << "lines0" << qint64(0);
    QTest::newRow("draw lines 0") << "DrawLines0" << "0" << "lines0" << qint64(0);
    QTest::newRow("options False") << "OptionsVisible" << "False" << "options" << qint64(0);
    QTest::newRow("hide 1") << "HideMouseHoverLocations" << "1" << "hide" << qint64(1);
    QTest::newRow("form height") << "FormHeight" << "5000" << "height" << qint64(5000);
    // A size out of range is replaced by the initial one, not cut to a limit as a tail length is.
    QTest::newRow("form height 1e300: initial") << "FormHeight" << "1e300" << "height" << qint64(11130);
    QTest::newRow("form height -3000: initial") << "FormHeight" << "-3000" << "height" << qint64(11130);
    QTest::newRow("form height 15: initial") << "FormHeight" << "15" << "height" << qint64(11130);
    QTest::newRow("form width 1e12: initial") << "FormWidth" << "1e12" << "width" << qint64(10560);
  }
  void settingsLoad() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(qint64, expected);
    const QString section = "SmithLayoutTest";
    // Without this a key saved by an earlier row would still be read by Load().
    modSettings::DeleteSetting(section);
    modSettings::SaveSetting(section, key, stored);
    SmithChartSettings s;
    s.Load(section);
    // All fields are widened to qint64 so that one column type serves them. The field column must
    // name a key of this map, because QMap::value() gives 0 for a key it lacks.
    const QMap<QString, qint64> got{{"tail1", s.TailLength[1]},
                                    {"back", s.BackgroundColor},
                                    {"color2", s.Color[2]},
                                    {"active3", s.Active[3]},
                                    {"lines0", s.DrawLines[0]},
                                    {"options", s.OptionsVisible},
                                    {"hide", s.HideMouseHoverLocations},
                                    {"height", qint64(s.FormHeight)},
                                    {"width", qint64(s.FormWidth)}};
    QCOMPARE(got.value(field), expected);
  }
};

QTEST_GUILESS_MAIN(tst_modSmithLayout)
#include "tst_modSmithLayout.moc"
