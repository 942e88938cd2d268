// Docking of the station's stuck child windows: the columns on each side,
// the gap, hidden children, the bottom clamp, a child stuck on both sides,
// the scope, too little room, and screens left of the primary.
#include "vexastation/modVexaDocking.h"

#include <QTest>

namespace D = modVexaDocking;

namespace {
// A 1920 x 1080 screen and the station at 6000, 1500 (twips).
D::Input Setup() {
  // At 15 twips to the pixel the screen is 28800 by 16200. No stick flag is set here; each test
  // turns on the ones it needs.
  D::Input in;
  in.Station = {6000, 1500, 9750, 10830};
  in.StationVisible = true;
  in.Screen = {0, 0, 28800, 16200};
  in.GapFlag = true;
  // By child index. Differing widths show in the results: docked left of 6000, a chart lands at
  // 2000 and Pyrance, with the gap, at 1430.
  const double widths[D::ChildCount] = {4500, 4000, 4000, 4000, 4000, 4000, 3000};
  for (int i = 0; i < D::ChildCount; ++i) {
    in.Children.at(i).Place = {100.0 * i, 100.0 * i, widths[i], 3000};
    in.Children.at(i).Visible = true;
  }
  return in;
}
// One child's changes to Setup(). Height matters because it moves the running top for the next
// child in the column.
struct Stuck {
  int Index;
  bool Left, Right, Visible;
  double Height;
};
using Expect = QList<QList<double>>;  // {index, left, top} or {index} for not moved
}  // namespace

// Data columns hold their values in a QVariant, so these types must be declared as metatypes, at
// global scope and before their first use.
Q_DECLARE_METATYPE(QList<Stuck>)
Q_DECLARE_METATYPE(D::Rect)

class tst_modVexaDocking : public QObject {
  Q_OBJECT
 private slots:
  // A column starts at the station's top, 1500. Pyrance is set 70 lower and 70 away from the edge,
  // so with a height of 3000 the next child starts at 1570 + 3000 + 70 = 4640.
  void columns_data() {
    QTest::addColumn<D::Rect>("station");
    QTest::addColumn<D::Rect>("screen");
    QTest::addColumn<QList<Stuck>>("stuck");
    QTest::addColumn<Expect>("expect");
    const D::Rect st{6000, 1500, 9750, 10830};
    const D::Rect scr{0, 0, 28800, 16200};
    QTest::newRow("two visible left: Pyrance with the gap, strip chart flush under it")
        << st << scr << QList<Stuck>{{0, true, false, true, 3000}, {1, true, false, true, 3000}}
        << Expect{{0, 6000 - 4500 - 70, 1570}, {1, 2000, 1570 + 3000 + 70}};
    // The right column starts at the station's right edge, 6000 + 9750 = 15750.
    QTest::newRow("two visible right")
        << st << scr << QList<Stuck>{{0, false, true, true, 3000}, {1, false, true, true, 3000}}
        << Expect{{0, 15750 + 70, 1570}, {1, 15750, 4640}};
    // Pyrance still gets its place, but the next child starts at 1500 as if it were not there.
    QTest::newRow("a hidden stuck child is moved but takes no room")
        << st << scr << QList<Stuck>{{0, true, false, false, 3000}, {1, true, false, true, 3000}, {2, true, false, true, 3000}}
        << Expect{{0, 1430, 1570}, {1, 2000, 1500}, {2, 2000, 4500}};
    // Data logging takes the gap as Pyrance does: the charts end at 5500, so its top is 5570 and
    // its left 2930.
    QTest::newRow("charts take no gap between them")
        << st << scr << QList<Stuck>{{1, true, false, true, 2000}, {2, true, false, true, 2000}, {6, true, false, true, 1000}}
        << Expect{{1, 2000, 1500}, {2, 2000, 3500}, {6, 6000 - 3000 - 70, 5570}};
    // Screen 6000 high: after Pyrance the running top (6640) is within
    // 1200 of the bottom, so the next child goes to 6000 - 1200.
    QTest::newRow("clamp at the screen's bottom less 1200")
        << st << D::Rect{0, 0, 28800, 6000}
        << QList<Stuck>{{0, true, false, true, 5000}, {1, true, false, true, 3000}, {2, true, false, true, 3000}}
        << Expect{{0, 1430, 1570}, {1, 2000, 6640}, {2, 2000, 4800}};
    QTest::newRow("stuck on both sides ends on the right")
        << st << scr << QList<Stuck>{{2, true, true, true, 3000}} << Expect{{2, 15750, 1500}};
    QTest::newRow("the scope is never moved")
        << st << scr << QList<Stuck>{{5, true, false, true, 3000}, {1, false, true, true, 3000}}
        << Expect{{5}, {1, 15750, 1500}};
    // Just 1100 twips lie left of the station. The right column is judged separately and starts at
    // 1100 + 9750 = 10850.
    QTest::newRow("less than 1200 to the left leaves the left column")
        << D::Rect{1100, 1500, 9750, 10830} << scr
        << QList<Stuck>{{1, true, false, true, 3000}, {2, false, true, true, 3000}} << Expect{{1}, {2, 10850, 1500}};
    // The station ends at 27750, leaving 1050 of the 28800.
    QTest::newRow("less than 1200 to the right leaves the right column")
        << D::Rect{18000, 1500, 9750, 10830} << scr
        << QList<Stuck>{{1, true, false, true, 3000}, {2, false, true, true, 3000}} << Expect{{1, 14000, 1500}, {2}};
    // A monitor left of the primary: the right edge is left + width.
    QTest::newRow("negative virtual left: right edge is the real one")
        << D::Rect{20000, 1500, 9750, 10830} << D::Rect{-28800, 0, 57600, 16200}
        << QList<Stuck>{{1, true, false, true, 3000}, {2, false, true, true, 3000}} << Expect{{1, 16000, 1500}, {2}};
    // The room on the left is measured from the screen's edge at -28800, not from 0, so a negative
    // left of 500 - 4000 = -3500 is a proper place.
    QTest::newRow("negative virtual left: a station near 0 docks left")
        << D::Rect{500, 1500, 9750, 10830} << D::Rect{-28800, 0, 57600, 16200}
        << QList<Stuck>{{1, true, false, true, 3000}} << Expect{{1, -3500, 1500}};
    // The bottom is -16200 + 22200 = 6000, so the tops equal those of the clamp row above.
    QTest::newRow("a screen above the primary: the clamp uses its bottom")
        << st << D::Rect{0, -16200, 28800, 22200}
        << QList<Stuck>{{0, true, false, true, 5000}, {1, true, false, true, 3000}, {2, true, false, true, 3000}}
        << Expect{{0, 1430, 1570}, {1, 2000, 6640}, {2, 2000, 4800}};
  }
  void columns() {
    QFETCH(D::Rect, station);
    QFETCH(D::Rect, screen);
    QFETCH(QList<Stuck>, stuck);
    QFETCH(Expect, expect);
    D::Input in = Setup();
    in.Station = station;
    in.Screen = screen;
    for (const Stuck& s : stuck) {
      D::Child& c = in.Children.at(s.Index);
      c.StickLeft = s.Left;
      c.StickRight = s.Right;
      c.Visible = s.Visible;
      c.Place.Height = s.Height;
    }
    // An entry of the result is empty for a child that stays where it is, and holds the new place
    // otherwise.
    const D::Result r = D::Moved(in);
    int moved = 0;
    for (const auto& p : r) moved += p ? 1 : 0;
    int expectedMoves = 0;
    for (const QList<double>& e : expect) {
      const int i = int(e.at(0));
      if (e.size() == 1) {
        QVERIFY2(!r.at(i), qPrintable(QStringLiteral("child %1 moved").arg(i)));
        continue;
      }
      ++expectedMoves;
      QVERIFY2(r.at(i), qPrintable(QStringLiteral("child %1 not moved").arg(i)));
      QCOMPARE(r.at(i)->Left, e.at(1));
      QCOMPARE(r.at(i)->Top, e.at(2));
    }
    // Catches a child that moved without being named in the row.
    QCOMPARE(moved, expectedMoves);
  }

  void hiddenStationMovesNothing() {
    D::Input in = Setup();
    in.Children.at(0).StickLeft = true;
    in.StationVisible = false;
    const D::Result r = D::Moved(in);
    for (const auto& p : r) QVERIFY(!p);
  }

  // A stuck scope counts as sticky although Moved leaves it alone. Index 7 is one past the last
  // child and must answer false rather than read beyond the array.
  void stickyWindow() {
    D::Input in = Setup();
    in.Children.at(1).StickLeft = true;
    in.Children.at(5).StickRight = true;
    QVERIFY(D::StickyWindow(in, 1));
    QVERIFY(D::StickyWindow(in, 5));
    QVERIFY(!D::StickyWindow(in, 2));
    QVERIFY(!D::StickyWindow(in, 7));
    in.StationVisible = false;
    for (int i = 0; i < D::ChildCount; ++i) QVERIFY(!D::StickyWindow(in, i));
  }

  // Without the flag Pyrance stands flush at 6000 - 4500 = 1500, and data logging follows directly
  // at 1500 + 3000 = 4500.
  void withoutTheGapFlag() {
    D::Input in = Setup();
    in.GapFlag = false;
    in.Children.at(0).StickLeft = true;
    in.Children.at(6).StickLeft = true;
    const D::Result r = D::Moved(in);
    QCOMPARE(r.at(0)->Left, 1500.0);
    QCOMPARE(r.at(0)->Top, 1500.0);
    QCOMPARE(r.at(6)->Top, 4500.0);
  }
};

// The docking works on plain rectangles and opens no window, so no GUI application is needed.
QTEST_GUILESS_MAIN(tst_modVexaDocking)
#include "tst_modVexaDocking.moc"
