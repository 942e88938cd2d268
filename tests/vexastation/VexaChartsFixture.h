#pragma once
// The VEXA work station with the program's own chart windows (the real
// strip chart, scatter plot, pulse-edge plot, Smith chart, scope and data
// logging; a fake Pyrance station), and the data folder's list files that
// choose the charts' items for vexa_unit.py's chart table.
#include "charts/widgets/clsVexaScatterPlotWindow.h"
#include "charts/widgets/clsVexaStripChartWindow.h"
#include "datalog/widgets/clsVexaDataLoggingChild.h"
#include "pulsesmith/widgets/clsVexaPulseEdgePlotWindow.h"
#include "pulsesmith/widgets/clsVexaSmithChartWindow.h"
#include "scope/clsVexaScopeWindow.h"
#include "tests/vexastation/clsFakeScope.h"
#include "vexastation/clsVexaStationChildren.h"
#include "vexastation/core/modVexaListFiles.h"

#include <QFile>
#include <QString>

namespace VexaChartsFixture {
namespace F = modVexaListFiles;

inline bool WriteText(const QString& path, const QString& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toLatin1()) == text.size();
}

// The choices a user made last time: the strip chart's axes 1 and 2 show
// Forward Power and Temperature, scatter series 1 is Forward Power against
// Temperature and series 2 Forward Power against Interlock Closed; the
// pulse-edge plot's series 1 and 2 show the two scatter items.
inline bool WriteListFiles(const QString& folder) {
  F::GraphLine power, temperature, interlock;
  power.Caption = QStringLiteral("Forward Power");
  power.StripActive = true;
  power.StripAxis = 0;
  power.X = {0, 1, -1, -1, -1};
  temperature.Caption = QStringLiteral("Temperature");
  temperature.StripActive = true;
  temperature.StripAxis = 1;
  temperature.Y[0] = 0;
  interlock.Caption = QStringLiteral("Interlock Closed");
  interlock.Y[1] = 1;
  QString graph;
  for (F::GraphLine* l : {&power, &temperature, &interlock}) {
    l->SeriesActive = {true, true, false, false, false};
    graph += F::WriteGraphLine(*l) + F::CrLf;
  }
  QString pulse = F::WritePulseEdgeLine({QStringLiteral("Scatter Level 1"), true}) + F::CrLf +
                  F::WritePulseEdgeLine({QStringLiteral("Scatter Level 2"), true}) + F::CrLf;
  for (int s = 2; s < F::Series; ++s) pulse += F::WritePulseEdgeLine({QString(), false}) + F::CrLf;
  return WriteText(folder + F::CollectionListFileName,
                   QStringLiteral("Forward Power\r\nTemperature\r\nInterlock Closed\r\n")) &&
         WriteText(folder + F::GraphListFileName, graph) && WriteText(folder + F::PulseEdgeListFileName, pulse);
}

// A bench's own home (settings and data folder) in a temporary folder, the
// offscreen platform unless a display is set, and the peers' folder.
inline void BenchEnvironment(const QString& home, const char* peersDir) {
  for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) qputenv(v, home.toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("TESSALINE_PEERS")) qputenv("TESSALINE_PEERS", peersDir);
}

inline clsVexaStationChildren ProgramChildren() {
  clsVexaStationChildren c = FakeChildren();
  c.CreateStripChart = [] { return std::make_unique<clsVexaStripChartWindow>(); };
  c.CreateScatterPlot = [] { return std::make_unique<clsVexaScatterPlotWindow>(); };
  c.CreatePulseEdgePlot = [] { return std::make_unique<clsVexaPulseEdgePlotWindow>(); };
  c.CreateSmithChart = [] { return std::make_unique<clsVexaSmithChartWindow>(); };
  c.CreateScope = [] { return std::make_unique<clsVexaScopeWindow>(); };
  c.CreateDataLogging = [] { return std::make_unique<clsVexaDataLoggingChild>(); };
  return c;
}
}  // namespace VexaChartsFixture
