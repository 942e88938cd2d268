#include "scope/core/modScopeLayout.h"

namespace modScopeLayout {

Layout Designed() {
  Layout l;
  for (int i = 0; i < Graphs; ++i) {
    l.graph[size_t(i)] = QRectF(720, 960 + i * (1815 + GraphGap), 7215, 1815);
    l.lblRainbowY[size_t(i)] = QRectF(0, 0, i == 1 ? 1095 : 1815, 255);
    l.cboRainbowY[size_t(i)] = QRectF(0, 0, 2055, 360);
    l.lblRedY[size_t(i)] = QRectF(0, 0, 1815, 255);
    l.cboRedY[size_t(i)] = QRectF(0, 0, 2055, 360);
    for (auto& r : l.lblY[size_t(i)]) r = QRectF(100, 0, 345, 210);
  }
  for (auto& r : l.lblX) r = QRectF(0, 0, 330, 210);
  l.lblSeconds = QRectF(0, 0, 375, 210);
  return l;
}

Layout LayOut(const Input& in, Layout l) {
  const bool minimised = in.windowState == Minimised;
  const bool nValid = in.n >= 0 && in.n < Graphs;
  // The state Restore brings back.
  if (!minimised) l.intLastWindowState = in.windowState;
  // Graph 1 and the button row.
  QRectF& g1 = l.graph[0];
  if (in.optionsShown) {
    g1.moveTo(720, 3650);
    l.rowTop = 3270;
    l.lblNumberOfGraphsTop = 3310;
    l.lampTop = 3290;
  } else {
    g1.moveTo(720, 960);
    l.rowTop = 590;
    l.lblNumberOfGraphsTop = 630;
    l.lampTop = 610;
  }
  // Graph 1's size; a dimension that would be 500 or less stays.
  const double clientW = minimised ? 0 : in.clientWidth;
  const double clientH = minimised ? 0 : in.clientHeight;
  if (nValid) {
    const double h = (clientH - BottomStrip - GraphGap * in.n - g1.top()) / (in.n + 1);
    if (h > 500) g1.setHeight(h);
  }
  const double w = clientW - l.cboRainbowY[0].width() - 120 - g1.left();
  if (w > 500) g1.setWidth(w);
  // Graphs 2 and 3 under it, whatever n is.
  for (int k = 1; k < Graphs; ++k) {
    const QRectF& prev = l.graph[size_t(k - 1)];
    l.graph[size_t(k)] = QRectF(720, prev.bottom() + GraphGap, prev.width(), prev.height());
  }
  // The channel pickers at each graph's right.
  for (int i = 0; i < Graphs; ++i) {
    const QRectF& g = l.graph[size_t(i)];
    const double left = g.right() + 60;
    l.lblRainbowY[size_t(i)].moveTo(left, g.top());
    l.cboRainbowY[size_t(i)].moveTo(left, l.lblRainbowY[size_t(i)].bottom());
    l.lblRedY[size_t(i)].moveTo(left, l.cboRainbowY[size_t(i)].bottom() + 60);
    l.cboRedY[size_t(i)].moveTo(left, l.lblRedY[size_t(i)].bottom());
  }
  const double W1 = g1.width() - 2 * in.graphBorder;
  const double H1 = g1.height() - 2 * in.graphBorder;
  l.innerWidth = W1;
  l.innerHeight = H1;
  // Grab tolerances in graph units.
  if (W1 > 0) l.sngGrabToleranceX = GrabTolerance / W1;
  if (H1 > 0) l.sngGrabToleranceY = GrabTolerance / H1;
  // Grid lines from graph 1's inner size.
  const double dx = W1 / 6;
  const double dy = H1 / 4;
  for (int j = 0; j < VertGridLines; ++j) l.vertGridX[size_t(j)] = (j + 1) * dx;
  for (int j = 0; j < HorzGridLines; ++j) l.horzGridY[size_t(j)] = (j + 1) * dy;
  // Y labels beside each graph.
  for (int i = 0; i < Graphs; ++i) {
    const QRectF& g = l.graph[size_t(i)];
    auto& y = l.lblY[size_t(i)];
    y[2].moveTo(100, g.top());
    y[1].moveTo(100, g.top() + g.height() / 2 - y[1].height() / 2);
    y[0].moveTo(100, g.top() + g.height() - y[2].height());
  }
  // X labels under the last shown graph.
  l.lblX[0].moveLeft(g1.left());
  if (nValid) l.lblX[0].moveTop(l.graph[size_t(in.n)].top() + g1.height() + 40);
  l.lblX[3].moveLeft(g1.left() + g1.width() - l.lblX[3].width());
  l.lblX[1].moveLeft(g1.left() + 2 * dx - l.lblX[1].width() / 2);
  l.lblSeconds.moveLeft(g1.left() + 3 * dx - l.lblSeconds.width() / 2);
  l.lblX[2].moveLeft(g1.left() + 4 * dx - l.lblX[2].width() / 2);
  for (QRectF* r : {&l.lblX[1], &l.lblX[2], &l.lblX[3], &l.lblSeconds}) r->moveTop(l.lblX[0].top());
  // The zoom window bar.
  const double barY = nValid ? l.graph[size_t(in.n)].bottom() + 260 : l.bar.y1();
  l.bar = QLineF(g1.left(), barY, g1.left() + g1.width(), barY);
  // The first placement after the load, 240 twips in from each edge.
  if (!l.cursorsPlaced && !in.formLoading && W1 > 0 && H1 > 0) {
    l.cursorsPlaced = true;
    l.cursorX = {CursorInset / W1, (W1 - CursorInset) / W1};
    for (auto& y : l.cursorY) y = {CursorInset / H1, (H1 - CursorInset) / H1};
  }
  // 13, 15 and 16 place the lines from the fractions; the window applies them.
  return l;
}

}  // namespace modScopeLayout
