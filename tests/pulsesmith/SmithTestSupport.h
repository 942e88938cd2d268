#pragma once
// The Smith chart's drawing as the window has it (store, tail drawing and
// plot canvas) and reference renderings made of the same exclusive-or
// primitives, for bit-for-bit comparisons.
#include "charts/widgets/clsPlotCanvas.h"
#include "pulsesmith/clsSmithChartStore.h"
#include "pulsesmith/clsSmithTailDrawing.h"
#include "pulsesmith/widgets/clsSmithTailCanvas.h"

#include <QImage>
#include <QList>
#include <QTest>
#include <cmath>

namespace smithtest {

inline constexpr int Side = 201;

inline PolarNumber Polar(double re, double im) { return {std::hypot(re, im), std::atan2(im, re)}; }

// A blank picture of the chart's size and background.
struct Picture {
  explicit Picture(uint32_t back = 0) : surface(canvas) {
    canvas.SetPictureSize(QSize(Side, Side));
    canvas.SetBackColour(back);
  }
  QImage Image() const { return canvas.BackingImage(); }
  clsPlotCanvas canvas;
  clsSmithTailCanvas surface;
};

// The chart as the window has it: store, drawing and canvas.
struct Chart {
  explicit Chart(uint32_t back = 0) : pic(back), drawing(store, &pic.surface) {
    store.SetSink(&drawing);
    if (back == 0xFFFFFF) drawing.SetBackgroundIndex(1);
  }
  void Append(int ch, double re, double im) { QCOMPARE(store.AppendGammaPoint(qint16(ch), Polar(re, im)), SmithAppendResult::Stored); }
  // The stored gammas of slots [from, to) of a channel, as drawn.
  QList<ComplexNumber> Stored(int ch, int from, int to) const {
    QList<ComplexNumber> g;
    for (int i = from; i < to; ++i) g.append(store.Channels(ch).Gamma(i));
    return g;
  }
  Picture pic;
  clsSmithChartStore store;
  clsSmithTailDrawing drawing;
};

// What a tail of these points looks like: the oldest dot, then a line and
// a dot for each later point (no line for a zero-length step).
inline void DrawReference(Picture& ref, const QList<ComplexNumber>& pts, uint32_t pen, bool lines) {
  for (int i = 0; i < pts.size(); ++i) {
    const float x = float(pts[i].Real), y = float(pts[i].Imaginary);
    if (i > 0 && lines) {
      const float px = float(pts[i - 1].Real), py = float(pts[i - 1].Imaginary);
      if (px != x || py != y) ref.surface.XorLine(px, py, x, y, pen);
    }
    ref.surface.XorDot(x, y, clsSmithTailDrawing::PointWidth, pen);
  }
}

inline QImage Reference(const QList<QList<ComplexNumber>>& tails, const QList<uint32_t>& pens, bool lines, uint32_t back = 0) {
  Picture ref(back);
  for (int i = 0; i < tails.size(); ++i) DrawReference(ref, tails[i], pens[i], lines);
  return ref.Image();
}

// Point k of a wandering path inside the unit circle; repeats now and then
// so zero-length steps occur.
inline ComplexNumber PathPoint(int k, int ch) {
  if (k % 7 == 3) k -= 1;
  const double a = 0.37 * k + ch, r = 0.2 + 0.75 * std::fabs(std::sin(0.11 * k + ch));
  return {r * std::cos(a), r * std::sin(a)};
}

inline QColor Shown(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

}  // namespace smithtest
using namespace smithtest;
