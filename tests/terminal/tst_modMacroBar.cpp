// The macro-button bar's arithmetic: lefts for a scroll position, which
// buttons fit, the scroll bar's range and the labels.
#include "terminal/modMacroBar.h"

#include <QTest>

namespace {
using namespace modMacroBar;
using Ints = QVector<int>;

// The expected lefts rest on a default width of 1215 twips and a gap of 120, so neighbours lie
// 1335 apart. Changing either constant means working out every table below again.
Ints Widths(int n, int width = ButtonWidthTwips) { return Ints(n, width); }
}  // namespace

// Each test with a _data slot runs once per row of that table. The results also feed each other:
// ScrolledLefts gives the lefts, the lefts give the buttons shown, and that count sets the scroll
// bar's Max.
class tst_modMacroBar : public QObject {
  Q_OBJECT
 private slots:
  void scrollPositionGivesTheLefts_data() {
    QTest::addColumn<Ints>("widths");
    QTest::addColumn<int>("position");
    QTest::addColumn<Ints>("lefts");
    QTest::newRow("none") << Ints() << 0 << Ints();
    QTest::newRow("one, unscrolled") << Widths(1) << 0 << Ints({120});
    QTest::newRow("three, unscrolled") << Widths(3) << 0 << Ints({120, 1455, 2790});
    // The button at the scroll position is put at the 120 margin. Those before it lie at whole
    // steps left of 0, without the margin: (0 - 1) * 1335 = -1335.
    QTest::newRow("scrolled by one") << Widths(3) << 1 << Ints({-1335, 120, 1455});
    QTest::newRow("scrolled by two") << Widths(4) << 2 << Ints({-2670, -1335, 120, 1455});
    // A wider first button sets the step; the rest follow their own widths.
    QTest::newRow("other widths") << Ints({1380, 1000, 500}) << 0 << Ints({120, 1620, 2740});
    // The step is the first width plus the gap, 1380 + 120 = 1500, so button 0 goes to -1500 and
    // button 2 to 120 + 1500 = 1620.
    QTest::newRow("other widths, scrolled") << Ints({1380, 1380, 500}) << 1 << Ints({-1500, 120, 1620});
  }
  void scrollPositionGivesTheLefts() {
    QFETCH(Ints, widths);
    QFETCH(int, position);
    QFETCH(Ints, lefts);
    QCOMPARE(ScrolledLefts(widths, position), lefts);
  }

  void placingFollowsThePreviousButton() {
    QCOMPARE(PlaceMacroButton(120, 1215), 1455);
    QCOMPARE(PlaceMacroButton(-1335, 1215), 0);  // the scroll turns this into 120
  }

  void whichButtonsFit_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("innerWidth");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("max");
    // Button n ends at 120 + n * 1335 + 1215.
    QTest::newRow("narrower than one button") << 4 << 0 << 1000 << 0 << -1 << 0 << 4;
    // A right edge equal to the inner width still fits: 120 + 1215 = 1335. One button shown of
    // four leaves Max at 4 - 1 = 3.
    QTest::newRow("exactly one button") << 4 << 0 << 1335 << 0 << 0 << 1 << 3;
    QTest::newRow("exactly three buttons") << 4 << 0 << 4005 << 0 << 2 << 3 << 1;
    QTest::newRow("one twip short of three") << 4 << 0 << 4004 << 0 << 1 << 2 << 2;
    QTest::newRow("all fit") << 4 << 0 << 20000 << 0 << 3 << 4 << 0;
    QTest::newRow("scrolled by one") << 6 << 1 << 4005 << 1 << 3 << 3 << 3;
    // With no button fitting, last is first - 1, so last - first + 1 comes to 0 and Max is the
    // full count.
    QTest::newRow("scrolled, narrower than one") << 6 << 2 << 1000 << 2 << 1 << 0 << 6;
    // Max counts the buttons shown from the current position, not those that would fit after
    // scrolling back. Here it is 6 - 3 = 3, so position 3 stays in range.
    QTest::newRow("scrolled, the rest fit") << 6 << 3 << 20000 << 3 << 5 << 3 << 3;
  }
  void whichButtonsFit() {
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(int, innerWidth);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, shown);
    QFETCH(int, max);
    const Ints widths = Widths(count);
    const Ints lefts = ScrolledLefts(widths, position);
    QCOMPARE(FirstShownMacroButton(lefts), first);
    QCOMPARE(LastShownMacroButton(lefts, widths, innerWidth), last);
    QCOMPARE(ShownMacroButtonCount(true, lefts, widths, innerWidth), shown);
    // The position passed is 0, which no Max can fall below, so this checks the range alone.
    QCOMPARE(UpdateMacroButtonScrollBar(count, shown, 0).Max, max);
  }

  void aHiddenBarShowsNothing() {
    const Ints widths = Widths(1);
    QCOMPARE(ShownMacroButtonCount(false, ScrolledLefts(widths, 0), widths, 20000), 0);
    QCOMPARE(UpdateMacroButtonScrollBar(0, 0, 0).Max, 0);
  }

  void maxBelowThePositionMovesThePosition_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("newPosition");
    QTest::addColumn<bool>("relayout");
    QTest::newRow("position within range") << 6 << 3 << 2 << 3 << 2 << false;
    QTest::newRow("position at Max") << 6 << 3 << 3 << 3 << 3 << false;
    // Max is 4 - 3 = 1, below position 3. The position drops to 1, and Relayout is set because the
    // lefts still belong to the old position.
    QTest::newRow("Max falls below") << 4 << 3 << 3 << 1 << 1 << true;
    QTest::newRow("all fit again") << 3 << 3 << 2 << 0 << 0 << true;
    // 2 - 5 would be -3; Max stops at 0.
    QTest::newRow("more shown than there are") << 2 << 5 << 0 << 0 << 0 << false;
  }
  void maxBelowThePositionMovesThePosition() {
    QFETCH(int, count);
    QFETCH(int, shown);
    QFETCH(int, position);
    QFETCH(int, max);
    QFETCH(int, newPosition);
    QFETCH(bool, relayout);
    const ScrollRange r = UpdateMacroButtonScrollBar(count, shown, position);
    QCOMPARE(r.Max, max);
    QCOMPARE(r.Position, newPosition);
    QCOMPARE(r.Relayout, relayout);
  }

  void labelsNameTheFirstNineKeys_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << 0 << "Ctrl+1";
    QTest::newRow("ninth") << 8 << "Ctrl+9";
    // The index counts from 0, so index 9 would need a tenth digit key and gets an empty label.
    QTest::newRow("tenth") << 9 << "";
    QTest::newRow("eleventh") << 10 << "";
  }
  void labelsNameTheFirstNineKeys() {
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(LabelText(index), text);
  }
};

QTEST_MAIN(tst_modMacroBar)
#include "tst_modMacroBar.moc"
