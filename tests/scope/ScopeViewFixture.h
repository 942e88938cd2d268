#pragma once
// Scope files with chosen channel values for the plot-engine tests, and a
// plot surface that records what is drawn on it.
#include "charts/IPlotSurface.h"
#include "scope/core/clsSbfReader.h"
#include "tests/scope/SbfFixture.h"

#include <QJsonArray>
#include <QVector>

namespace ScopeViewFixture {

// A file of `points` points from time 0, `period` apart, with the named
// channels' values given per point by f(point).
template <typename F>
QJsonObject Spec(int points, const QString& period, const QStringList& columns, const QStringList& formats, F f) {
  QJsonObject values;
  for (int c = 1; c < columns.size(); ++c) {
    QJsonArray a;
    for (int p = 0; p < points; ++p) a.append(f(columns[c], p));
    values.insert(columns[c], a);
  }
  QJsonArray cols, fmts;
  for (const QString& c : columns) cols.append(c);
  for (const QString& f2 : formats) fmts.append(f2);
  return QJsonObject{{"points", points},   {"trigger", "0"},  {"period", period},
                     {"columns", cols},    {"formats", fmts}, {"values", values}};
}

inline bool Load(clsSbfReader& r, const QJsonObject& spec) {
  const QByteArray bytes = SbfFixture::Bytes(spec);
  if (bytes.isEmpty() || !r.SetAndParseFile(QStringLiteral("/data/capture.sbf"), bytes)) return false;
  while (r.Loading()) r.Tick();
  return r.Success();
}

struct Recorder : IPlotSurface {
  struct Dot {
    QPointF at;
    int size;
    uint32_t colour;
  };
  QVector<Dot> dots;
  int lines = 0;
  int clears = 0;
  bool held = false;
  // Whether the surface was held at each clear: a clear while shown is a
  // blank frame on screen.
  QVector<bool> heldAtClear;
  void HoldPicture(bool hold) override { held = hold; }
  void ClearGraph() override {
    ++clears;
    heldAtClear.push_back(held);
    dots.clear();
    lines = 0;
  }
  void PlotDot(QPointF at, int pointSize, uint32_t colour) override { dots.push_back({at, pointSize, colour}); }
  void PlotLine(QPointF, QPointF, uint32_t) override { ++lines; }
  void ShowZoomBox(QPointF, QPointF) override {}
  void HideZoomBox() override {}
};

}  // namespace ScopeViewFixture
