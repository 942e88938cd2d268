/*
 * Lays out two parallel row lists for a scroll bar value and derives the bar's range from row
 * places.
 */
#include "vexastation/modVexaRowScroll.h"

namespace modVexaRowScroll {

void ScrollRows(int v, QVector<Row>& a, double a0, double pa, QVector<Row>& b, double b0, double pb) {
  const int n = int(qMin(a.size(), b.size()));
  for (int k = 0; k < qMin(v, n); ++k) a[k].Visible = b[k].Visible = false;
  if (v < 0 || v >= n) return;
  a[v].Top = a0;
  b[v].Top = b0;
  a[v].Visible = b[v].Visible = true;
  for (int m = 1; v + m < n; ++m) {
    a[v + m].Top = a[v].Top + pa * m;
    b[v + m].Top = b[v].Top + pb * m;
    a[v + m].Visible = b[v + m].Visible = true;
  }
}

Range UpdateScrollBar(const QVector<Row>& rows, double h, int v) {
  Range r;
  if (rows.isEmpty()) return r;
  // Above 0 the last row may fit only because the list is scrolled, so the bar stays enabled.
  if (rows.last().Bottom() <= h && v == 0) return r;
  int n = int(rows.size());
  for (int k = 0; k < rows.size(); ++k) {
    if (rows.at(k).Bottom() > h) {
      n = k;
      break;
    }
  }
  r.Enabled = true;
  r.SetRange = true;
  // Adding v undoes the current scroll: 10 rows of 100 in a height of 650 give 0 + 10 - 6 = 4, and
  // at v = 2 they give 2 + 10 - 8 = 4.
  r.Maximum = v + int(rows.size()) - n;
  return r;
}

}  // namespace modVexaRowScroll
