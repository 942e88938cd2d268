// The station as the read-back loop's site for its four charts, over
// fakes: the lists go on with one entry per item, the list files' choices
// and the values reach the right chart, and a chart that fails a call
// costs only that call (logged), never the caller.
#include "VexaStationFixture.h"

#include <QtTest>
#include <cmath>
#include <stdexcept>

namespace {
// A chart fake that records the data calls, and fails them on request.
template <typename Interface>
struct clsRecordingChart : clsFakeVexaChild<Interface> {
  using clsFakeVexaChild<Interface>::clsFakeVexaChild;
  // The journal the tests compare as a whole: one text per accepted call in the order made, so a
  // missing, extra or reordered call fails the comparison.
  QStringList Calls;
  bool Fail = false;
  // Throws before it appends, so a refused call leaves no trace in Calls.
  // aFailingChartCostsOnlyThatCall relies on this when it finds nothing but the one call made
  // after Fail was cleared. The call text goes into the exception so the test can look for it in
  // the log.
  void Record(const QString& call) {
    if (Fail) throw std::runtime_error("chart refused: " + call.toStdString());
    Calls.append(call);
  }
  // Packs one flag per item into a word in list order: {false, true, false} becomes "010", and an
  // empty list gives an empty string.
  static QString Join(const QList<bool>& b) {
    QStringList t;
    for (bool x : b) t << (x ? "1" : "0");
    return t.join("");
  }
};

struct Strip : clsRecordingChart<IVexaStripChartWindow> {
  using clsRecordingChart::clsRecordingChart;
  bool LoadList(const QStringList& l, const QList<bool>& b, const QList<bool>& g) override {
    Record("LoadList " + l.join("|") + " " + Join(b) + " " + Join(g));
    return true;
  }
  void AppendSinglePoint(int a, float v) override { Record(QStringLiteral("single %1 %2").arg(a).arg(v)); }
  void AppendBooleanPoint(int a, bool v) override { Record(QStringLiteral("bool %1 %2").arg(a).arg(v)); }
  // The call is recorded before the answer is worked out, so a refused caption still shows up in
  // Calls. The caption "refused" is the one value that gives false, which keeps a plain refusal
  // apart from a failure by exception.
  bool SetYAxis(int a, const QString& c, bool on) override {
    Record(QStringLiteral("axis %1 %2 %3").arg(a).arg(c).arg(on));
    return c != "refused";
  }
};

struct Scatter : clsRecordingChart<IVexaScatterPlotWindow> {
  using clsRecordingChart::clsRecordingChart;
  bool LoadList(const QStringList& l, const QList<bool>& b, const QList<bool>& g) override {
    Record("LoadList " + l.join("|") + " " + Join(b) + " " + Join(g));
    return true;
  }
  void AppendPoint(int a, float x, float y) override { Record(QStringLiteral("point %1 %2 %3").arg(a).arg(x).arg(y)); }
  // A const method cannot append to Calls, so this query is checked by its answer and throws by
  // itself when Fail is set. It says yes to a single pair, axis 1 with index 4, so swapped or
  // shifted arguments give false.
  bool XListIndex(int a, int i) const override {
    if (Fail) throw std::runtime_error("no X");
    return a == 1 && i == 4;
  }
  bool YListIndex(int a, int i) const override { return a == 2 && i == 3; }
  bool SeriesActive(int a) const override { return a == 0; }
  bool SetSeriesActive(int a, bool on) override {
    Record(QStringLiteral("tick %1 %2").arg(a).arg(on));
    return true;
  }
  bool SetXItem(int a, const QString& c) override {
    Record(QStringLiteral("X %1 %2").arg(a).arg(c));
    return true;
  }
  // Answers false where SetXItem answers true, so a station that made up its own result instead of
  // passing on the chart's would fail one of the two checks.
  bool SetYItem(int a, const QString& c) override {
    Record(QStringLiteral("Y %1 %2").arg(a).arg(c));
    return false;
  }
};

struct PulseEdge : clsRecordingChart<IVexaPulseEdgePlotWindow> {
  using clsRecordingChart::clsRecordingChart;
  bool LoadList(const QStringList& l, const QList<bool>& b) override {
    Record("LoadList " + l.join("|") + " " + Join(b));
    return true;
  }
  void AppendPoint(int a, float x, float y) override { Record(QStringLiteral("point %1 %2 %3").arg(a).arg(x).arg(y)); }
  bool YListIndex(int a, int i) const override { return a == 3 && i == 1; }
  QString SeriesItem(int a) const override { return a == 2 ? "Scatter B" : QString(); }
  bool SeriesActive(int a) const override { return a == 2; }
  bool SetSeries(int a, const QString& item, bool on) override {
    Record(QStringLiteral("series %1 %2 %3").arg(a).arg(item).arg(on));
    return true;
  }
};

struct Smith : clsRecordingChart<IVexaSmithChartWindow> {
  using clsRecordingChart::clsRecordingChart;
  // Records first and judges after: a NaN magnitude is written down as "nan" and then refused by
  // the false result, without an exception. That keeps a dropped point apart from a failing chart.
  bool AppendGammaPointDegrees(int c, double m, double d) override {
    Record(QStringLiteral("gamma %1 %2 %3").arg(c).arg(m).arg(d));
    return std::isfinite(m);
  }
};

// Starts from the plain fakes and replaces just the four chart factories, so the other children
// stay as FakeChildren supplies them. Each factory passes ownership of its chart to the caller.
clsVexaStationChildren Children() {
  clsVexaStationChildren c = FakeChildren();
  c.CreateStripChart = [] { return std::make_unique<Strip>("StripChart", nullptr); };
  c.CreateScatterPlot = [] { return std::make_unique<Scatter>("ScatterPlot", nullptr); };
  c.CreatePulseEdgePlot = [] { return std::make_unique<PulseEdge>("PulseEdgePlot", nullptr); };
  c.CreateSmithChart = [] { return std::make_unique<Smith>("SmithChart", nullptr); };
  return c;
}

// The items are chosen so that the two flag columns differ: RF On gives 010 in the Boolean column
// and Unit Name gives 001 in the other. With equal columns, a swap of the two lists would go
// unseen.
clsVexaListModel Model() {
  clsVexaListModel m;
  m.AddListItem(3, 0, "Forward Power", false, false, false, true);
  m.AddListItem(4, 0, "RF On", true, false, false, true);
  m.AddListItem(5, 0, "Unit Name", false, true, false, false);
  return m;
}
}  // namespace

class tst_VexaStationCharts : public QObject {
  Q_OBJECT

  std::unique_ptr<VexaStationFixture> f;
  // The station hands out the chart by its interface; the cast gets back to the recording fake and
  // gives null for any other type. init checks all four casts, so the tests can use them without
  // checking again.
  Strip* strip() const { return dynamic_cast<Strip*>(f->Station->frmStrip()); }
  Scatter* scatter() const { return dynamic_cast<Scatter*>(f->Station->frmScatter()); }
  PulseEdge* pulse() const { return dynamic_cast<PulseEdge*>(f->Station->frmPulseEdge()); }
  Smith* smith() const { return dynamic_cast<Smith*>(f->Station->frmSmith()); }

 private slots:
  void init() {
    VexaStationFixture::ClearSection();
    f = std::make_unique<VexaStationFixture>(true, Children());
    QVERIFY(strip() && scatter() && pulse() && smith());
  }
  // Destroys the station before the next init. Without this the assignment there would build the
  // new fixture while the old one still existed, since make_unique finishes before the old pointer
  // is released.
  void cleanup() { f.reset(); }

  // One entry per item: captions, the Boolean column and, for the two
  // charts that skip them, the text items as not graphable.
  void listsGoToTheCharts() {
    frmVexaWorkStation& s = *f->Station;
    const clsVexaListModel m = Model();
    s.EngineSite().StripChartLoadList(m);
    s.EngineSite().ScatterPlotLoadList(m);
    s.EngineSite().PulseEdgePlotLoadList({{"Scatter A", 7, false}, {"Scatter B", 8, true}});
    QCOMPARE(strip()->Calls, QStringList{"LoadList Forward Power|RF On|Unit Name 010 001"});
    QCOMPARE(scatter()->Calls, QStringList{"LoadList Forward Power|RF On|Unit Name 010 001"});
    QCOMPARE(pulse()->Calls, QStringList{"LoadList Scatter A|Scatter B 01"});
  }

  void choicesAndValuesReachTheirChart() {
    frmVexaWorkStation& s = *f->Station;
    QVERIFY(s.EngineSite().SetStripChartAxis(2, "Forward Power", true));
    QVERIFY(!s.EngineSite().SetStripChartAxis(2, "refused", true));
    QVERIFY(s.EngineSite().SetScatterSeriesActive(1, true));
    QVERIFY(s.EngineSite().SetScatterXItem(1, "RF On"));
    QVERIFY(!s.EngineSite().SetScatterYItem(1, "RF On"));
    // The fake keeps no ticks: series 0 is active by its fixed answer, and series 1 stays inactive
    // although it was ticked above. The pair shows that the answer comes from the chart and not
    // from a tick remembered by the station.
    QVERIFY(s.EngineSite().ScatterSeriesActive(0) && !s.EngineSite().ScatterSeriesActive(1));
    QVERIFY(s.EngineSite().ScatterXListIndex(1, 4) && !s.EngineSite().ScatterXListIndex(1, 3));
    QVERIFY(s.EngineSite().ScatterYListIndex(2, 3) && !s.EngineSite().ScatterYListIndex(2, 4));
    QVERIFY(s.EngineSite().SetPulseEdgeSeries(0, "Scatter A", true));
    QCOMPARE(s.EngineSite().PulseEdgeSeriesItem(2), QString("Scatter B"));
    QVERIFY(s.EngineSite().PulseEdgeSeriesActive(2) && !s.EngineSite().PulseEdgeSeriesActive(0));
    QVERIFY(s.EngineSite().PulseEdgeYListIndex(3, 1) && !s.EngineSite().PulseEdgeYListIndex(3, 0));
    s.EngineSite().StripChartAppendSinglePoint(2, 1.5f);
    s.EngineSite().StripChartAppendBooleanPoint(3, true);
    s.EngineSite().ScatterPlotAppendPoint(4, 1.0f, -2.0f);
    s.EngineSite().PulseEdgePlotAppendPoint(1, 0.25f, 9.0f);
    s.EngineSite().SmithChartAppendGammaPointDegrees(1, 0.5, -30.0);
    // A pair the chart drops is the chart's to drop: nothing is logged.
    s.EngineSite().SmithChartAppendGammaPointDegrees(0, std::nan(""), 10.0);
    QCOMPARE(strip()->Calls, QStringList({"axis 2 Forward Power 1", "axis 2 refused 1", "single 2 1.5", "bool 3 1"}));
    QCOMPARE(scatter()->Calls, QStringList({"tick 1 1", "X 1 RF On", "Y 1 RF On", "point 4 1 -2"}));
    QCOMPARE(pulse()->Calls, QStringList({"series 0 Scatter A 1", "point 1 0.25 9"}));
    QCOMPARE(smith()->Calls, QStringList({"gamma 1 0.5 -30", "gamma 0 nan 10"}));
    QVERIFY(!f->Log->GetErrorLog().contains("Step Skipped"));
  }

  // Each failing call is logged and answers as refused; the station goes on.
  void aFailingChartCostsOnlyThatCall() {
    frmVexaWorkStation& s = *f->Station;
    strip()->Fail = scatter()->Fail = pulse()->Fail = smith()->Fail = true;
    s.EngineSite().StripChartAppendSinglePoint(0, 1.0f);
    s.EngineSite().ScatterPlotAppendPoint(0, 1.0f, 2.0f);
    s.EngineSite().PulseEdgePlotAppendPoint(0, 1.0f, 2.0f);
    s.EngineSite().SmithChartAppendGammaPointDegrees(0, 0.5, 1.0);
    // Axis 1 with index 4 is the pair the working fake says yes to, so the false here comes from
    // the exception. The same holds for "Forward Power" in the next call, which a working strip
    // chart accepts.
    QVERIFY(!s.EngineSite().ScatterXListIndex(1, 4));
    QVERIFY(!s.EngineSite().SetStripChartAxis(0, "Forward Power", true));
    s.EngineSite().StripChartLoadList(Model());
    const QString log = f->Log->GetErrorLog();
    // Four appended points, one X query, one axis choice and one list load make seven calls, and
    // each must leave its own entry. Logging just the first failure of each chart would give four.
    QCOMPARE(log.count("Step Skipped"), 7);
    QVERIFY(log.contains("chart refused: single 0 1"));
    QVERIFY(log.contains("chart refused: gamma 0 0.5 1"));
    QVERIFY(log.contains("no X"));
    // Once the charts answer again, so does the station.
    strip()->Fail = false;
    s.EngineSite().StripChartAppendSinglePoint(0, 2.0f);
    QCOMPARE(strip()->Calls, QStringList{"single 0 2"});
  }
};

QTEST_MAIN(tst_VexaStationCharts)
#include "tst_VexaStationCharts.moc"
