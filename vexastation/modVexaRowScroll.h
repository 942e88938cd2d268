#pragma once
// The scrolling of the VEXA work station's row lists (read-back rows,
// faults, warnings) as arithmetic on row places in twips. Scrolling hides
// the rows above the bar's value and lays the rest out again from the
// panel's top; the bar's range counts the rows that do not fit.
#include <QVector>

namespace modVexaRowScroll {

struct Row {
  double Top = 0;
  double Height = 0;
  bool Visible = true;
  double Bottom() const { return Top + Height; }
};

// Rows 0 to v - 1 hidden (their tops kept), row v at the row-0 tops, the
// rows after it one pitch apart. A value at or past the row count hides
// every row and places none.
void ScrollRows(int intValue, QVector<Row>& first, double dblFirstTop, double dblFirstPitch, QVector<Row>& second,
                double dblSecondTop, double dblSecondPitch);

struct Range {
  bool Enabled = false;
  bool SetRange = false;  // false: the bar keeps its range
  int Maximum = 0;
};
// The bar of a list whose measured rows stand where they are (hidden ones
// where they were last shown), in a panel of inner height dblHeight, with
// the bar at intValue.
Range UpdateScrollBar(const QVector<Row>& rows, double dblHeight, int intValue);

}  // namespace modVexaRowScroll
