#pragma once
// The scope's plot engine without widgets: the 23-step zoom table, the time
// window with its X labels and zoom window markers, each graph's Y fit and
// labels, the plot run in slices of 1001 points a tick onto plot surfaces,
// and the scope-working lamp. The window owns the timers and the controls
// and hands their state in; this class keeps the numbers.
#include "charts/IPlotSurface.h"
#include "charts/modPlotMath.h"
#include "scope/core/modScopeColours.h"

#include <QString>
#include <array>
#include <cstdint>

class clsSbfReader;

struct ScopeZoomStep {
  const char* text;
  double secondsPerDiv;
  const char* roundFormat;
  const char* cursorFormat;
};

class clsScopeView {
 public:
  static constexpr int ZoomSteps = 23;
  static constexpr int Graphs = 3;
  static constexpr int TimeDivisions = 6;
  static constexpr int YDivisions = 4;
  // A tick stops once it has drawn more than this many points.
  static constexpr int PointsPerTick = 1000;
  static constexpr int SmithPointSize = 6;

  static const std::array<ScopeZoomStep, ZoomSteps>& ZoomTable();

  explicit clsScopeView(clsSbfReader& reader);

  // ---- Zoom and time window ----
  // Any index outside the table is taken as the default step 11.
  void setZoomIndex(int32_t index);
  int32_t ZoomIndex() const { return lngZoomIndex; }
  QString ZoomText() const;
  QString TimeRoundFormat() const;
  QString CursorFormat() const;
  double TimeUnitsMultiplier() const { return lngZoomIndex <= 18 ? 1000.0 : 1.0; }
  double SecondsPerDiv() const;

  // Custom zoom keeps the window the zoom box gave it.
  bool CustomZoom() const { return m_custom; }
  void SetCustomWindow(double start, double end);
  void SetStandardZoom() { m_custom = false; }

  void SetTimeWindow(double dblStart);

  // The zoom and scroll buttons; each returns true when it set a new time
  // window (the caller then refits and redraws). Zoom In keeps a custom
  // zoom; the other three end it first.
  static constexpr int ScrollDivisions = 5;
  bool ZoomInStep();
  bool ZoomOutStep();
  bool ScrollBackward();
  bool ScrollForward();

  // The zoom box of graph `graph` between two corners in graph units: the
  // custom window and that graph's Y range (whole numbers). Refused, with
  // nothing changed, when the box would round to a window or range without
  // width.
  enum class ZoomBoxResult { Zoomed, Refused };
  ZoomBoxResult ZoomIn(int graph, float x0, float y0, float x1, float y1);
  // A graph's Y range as the zoom box or a test sets it.
  void SetYRange(int graph, double origin, double end);
  double WindowStart() const { return dblWindowStart; }
  double WindowEnd() const { return dblWindowEnd; }
  int32_t StartPoint() const { return lngStartPoint; }
  int32_t EndPoint() const { return lngEndPoint; }
  const std::array<QString, 4>& XLabels() const { return m_lblX; }
  QString SecondsLabel() const { return m_lblSeconds; }

  // The zoom window ticks on a bar from b1 to b2 under a graph g wide.
  struct Markers {
    double startX = 0;
    double endX = 0;
    double startTailX = 0;  // the start tail runs from here to startX
    double endTailX = 0;    // the end tail runs from endX to here
  };
  Markers UpdateZoomWindowMarkers(double b1, double b2, double g) const;

  // ---- Y axes ----
  struct YLabels {
    std::array<QString, 3> text;  // bottom, middle, top
    bool visible = false;
  };
  // Fits graph i from its pickers' texts; pickerVisible says the graph is shown.
  void FitYAxis(int graph, const QString& rainbowText, const QString& redText, bool pickerVisible);
  static void SetYAxisLabels(YLabels& labels, double o, double e, int divisions);
  const YLabels& YAxisLabels(int graph) const { return m_yLabels[size_t(graph)]; }
  double YOrigin(int graph) const { return dblYOrigin[size_t(graph)]; }
  double YEnd(int graph) const { return dblYEnd[size_t(graph)]; }
  int32_t RedChannel(int graph) const { return lngRedChannel[size_t(graph)]; }
  int32_t RainbowChannel(int graph) const { return lngRainbowChannel[size_t(graph)]; }
  void ClearChannels();

  // An axis's map between values and graph units: only a window or range
  // without width maps everything to 0; points outside fall off the graph.
  static modPlotMath::UnitMap<double> GraphMap(double origin, double end) {
    return {origin, end, modPlotMath::UnitRule::EqualEndsToZero};
  }

  // ---- Plot run ----
  void SetSurfaces(const std::array<IPlotSurface*, Graphs>& graphs, IPlotSurface* smith);
  // What the controls show: point size (0 keeps the last), lines, the graph
  // count index (-1 none), the Smith chart shown.
  void SetDrawOptions(int pointSize, bool drawLines, int graphCountIndex, bool smithVisible);
  void SetRainbowColours(const modScopeColours::RainbowTable& colours) { lngRainbowColors = colours; }
  const modScopeColours::RainbowTable& RainbowColours() const { return lngRainbowColors; }

  // Clears the pictures and starts a run; true when the plot timer must run.
  // statusText gets the "Displayed: " text of a started run.
  bool PlotScopeData(QString* statusText = nullptr);
  // One slice; true when the timer must tick again.
  bool PlotTick();
  bool Plotting() const { return m_running; }
  void StopPlot() { m_running = false; }
  int32_t PlotPoint() const { return lngPlotPoint; }
  float RainbowIndex() const { return sngRainbowIndex; }
  float RainbowStep() const { return sngRainbowStep; }

  // ---- The scope-working lamp ----
  // The fill after one lamp tick: dark when the scope is idle and nothing
  // loads, lit while armed, else flashing (dark fills become lit, any
  // other dark).
  static uint32_t LampFill(bool scopeIdle, bool readerLoading, const QString& statusPanel1, uint32_t currentFill,
                           int32_t lngBackgroundColor);

 private:
  void HoldPictures(bool hold);
  void DrawPoint(IPlotSurface* s, float x, float y, uint32_t colour, float lastX, float lastY);

  clsSbfReader& m_reader;
  int32_t lngZoomIndex = 11;
  bool m_custom = false;
  double dblWindowStart = 0;
  double dblWindowEnd = 0;
  int32_t lngStartPoint = 0;
  int32_t lngEndPoint = 0;
  std::array<QString, 4> m_lblX;
  QString m_lblSeconds;

  std::array<int32_t, Graphs> lngRedChannel{-1, -1, -1};
  std::array<int32_t, Graphs> lngRainbowChannel{-1, -1, -1};
  std::array<double, Graphs> dblYOrigin{};
  std::array<double, Graphs> dblYEnd{};
  std::array<YLabels, Graphs> m_yLabels;

  std::array<IPlotSurface*, Graphs> m_graphs{};
  IPlotSurface* m_smith = nullptr;
  int m_pointSize = 4;
  bool m_drawLines = true;
  int m_graphCountIndex = 0;
  bool m_smithVisible = false;
  modScopeColours::RainbowTable lngRainbowColors = modScopeColours::RainbowColours(0);

  bool m_running = false;
  int32_t lngPlotPoint = 0;
  bool boolFirstPoint = true;
  float sngLastX = 0;
  std::array<float, Graphs> sngLastRedY{};
  std::array<float, Graphs> sngLastRainbowY{};
  float sngRainbowIndex = 0;
  float sngRainbowStep = 0;
};
