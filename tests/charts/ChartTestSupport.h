#pragma once
// Test doubles for the plotting core: a stopwatch moved by hand and a
// surface that records what is drawn.
#include "charts/IPlotSurface.h"
#include "charts/clsRelativeClock.h"

#include <QList>
#include <QPointF>
#include <memory>

class clsTestStopwatch final : public IStopwatch {
 public:
  void StartTimer() override {
    ++starts;
    reading = 0.0;
  }
  double ElapsedTime() const override {
    ++reads;
    return reading;
  }
  double reading = 0.0;
  int starts = 0;
  mutable int reads = 0;
};

// Hands a stopwatch to a clock or model and keeps a pointer to it.
inline std::unique_ptr<IStopwatch> MakeTestStopwatch(clsTestStopwatch*& out) {
  auto w = std::make_unique<clsTestStopwatch>();
  out = w.get();
  return w;
}

class clsRecordingSurface final : public IPlotSurface {
 public:
  struct Mark {
    bool line;
    QPointF from;
    QPointF to;
    int size;
    uint32_t colour;
  };
  void ClearGraph() override {
    ++clears;
    marks.clear();
  }
  void PlotDot(QPointF at, int pointSize, uint32_t colour) override {
    marks.append({false, at, at, pointSize, colour});
  }
  void PlotLine(QPointF from, QPointF to, uint32_t colour) override { marks.append({true, from, to, 1, colour}); }
  void ShowZoomBox(QPointF a, QPointF b) override {
    zoomShown = true;
    zoomA = a;
    zoomB = b;
  }
  void HideZoomBox() override { zoomShown = false; }
  int Dots() const {
    int n = 0;
    for (const auto& m : marks) n += m.line ? 0 : 1;
    return n;
  }
  int Lines() const { return int(marks.size()) - Dots(); }

  QList<Mark> marks;
  int clears = 0;
  bool zoomShown = false;
  QPointF zoomA, zoomB;
};
