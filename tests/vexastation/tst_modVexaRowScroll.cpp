// The row lists' scrolling as arithmetic: the 30-row example, a single
// fitting row, a list that shrinks while scrolled, a value past the rows.
#include <QtTest>

#include "vexastation/modVexaRowScroll.h"

using modVexaRowScroll::Row;

namespace {
// n read-back rows as the window places them: labels at 150 + 420 k
// (255 high), boxes at 120 + 420 k (285 high).
void ReadBackRows(int n, QVector<Row>& labels, QVector<Row>& boxes) {
  labels.clear();
  boxes.clear();
  for (int k = 0; k < n; ++k) {
    labels.append({150 + 420.0 * k, 255, true});
    boxes.append({120 + 420.0 * k, 285, true});
  }
}
}  // namespace

class tst_modVexaRowScroll : public QObject {
  Q_OBJECT

 private slots:
  void thirtyRowsInAPanelOf7000() {
    QVector<Row> labels, boxes;
    ReadBackRows(30, labels, boxes);
    const modVexaRowScroll::Range r = modVexaRowScroll::UpdateScrollBar(boxes, 7000, 0);
    QVERIFY(r.Enabled && r.SetRange);
    QCOMPARE(r.Maximum, 14);
    modVexaRowScroll::ScrollRows(14, labels, 150, 420, boxes, 120, 420);
    for (int k = 0; k < 14; ++k) QVERIFY(!labels[k].Visible && !boxes[k].Visible);
    QCOMPARE(labels[14].Top, 150.0);
    QCOMPARE(boxes[14].Top, 120.0);
    QVERIFY(labels[14].Visible && boxes[29].Visible);
    QCOMPARE(boxes[29].Top, 120 + 15 * 420.0);
    // Scrolled to its end every row fits (hidden ones where they were): the
    // range measured now is the same.
    QCOMPARE(modVexaRowScroll::UpdateScrollBar(boxes, 7000, 14).Maximum, 14);
    // Back at 0 every row stands where it started.
    modVexaRowScroll::ScrollRows(0, labels, 150, 420, boxes, 120, 420);
    QCOMPARE(boxes[16].Top, 120 + 16 * 420.0);
    QVERIFY(boxes[0].Visible);
  }

  void aSingleFittingRowDisablesTheBar() {
    const modVexaRowScroll::Range r = modVexaRowScroll::UpdateScrollBar({{120, 375, true}}, 7000, 0);
    QVERIFY(!r.Enabled);
    QVERIFY(!r.SetRange);
  }

  // Scrolled away from 0, a list that now fits keeps the bar enabled with a
  // new range, so the user can go back to 0.
  void aShrunkListWhileScrolled() {
    QVector<Row> labels, boxes;
    ReadBackRows(3, labels, boxes);
    const modVexaRowScroll::Range r = modVexaRowScroll::UpdateScrollBar(boxes, 7000, 5);
    QVERIFY(r.Enabled);
    QCOMPARE(r.Maximum, 5);
  }

  void aValuePastTheRowsHidesEveryRow_data() {
    QTest::addColumn<int>("value");
    QTest::newRow("the row count") << 4;
    QTest::newRow("beyond") << 9;
  }
  void aValuePastTheRowsHidesEveryRow() {
    QFETCH(int, value);
    QVector<Row> labels, boxes;
    ReadBackRows(4, labels, boxes);
    modVexaRowScroll::ScrollRows(value, labels, 150, 420, boxes, 120, 420);
    for (int k = 0; k < 4; ++k) {
      QVERIFY(!labels[k].Visible && !boxes[k].Visible);
      QCOMPARE(boxes[k].Top, 120 + 420.0 * k);
    }
  }

  // Faults: text 180 and lamp 120, 480 apart; row k ends at 495 + 480 k.
  void faultRows() {
    QVector<Row> texts, lamps;
    for (int k = 0; k < 20; ++k) {
      texts.append({180 + 480.0 * k, 255, true});
      lamps.append({120 + 480.0 * k, 375, true});
    }
    // 14 rows end by 6735, row 14 at 7215.
    QCOMPARE(modVexaRowScroll::UpdateScrollBar(lamps, 7000, 0).Maximum, 6);
    modVexaRowScroll::ScrollRows(6, texts, 180, 480, lamps, 120, 480);
    QCOMPARE(texts[6].Top, 180.0);
    QCOMPARE(lamps[19].Top, 120 + 13 * 480.0);
  }
};

QTEST_GUILESS_MAIN(tst_modVexaRowScroll)
#include "tst_modVexaRowScroll.moc"
