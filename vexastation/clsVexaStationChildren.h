#pragma once
// The creators of the VEXA work station's seven child windows, filled by
// the program (and by tests); an empty creator leaves that child out.
#include "vexachildren/IVexaChartWindows.h"
#include "vexachildren/IVexaDataLoggingWindow.h"
#include "vexachildren/IVexaPyranceWindow.h"
#include "vexachildren/IVexaScopeWindow.h"
#include "vexastation/IVexaSoftwareDownload.h"

#include <functional>
#include <memory>

struct clsVexaStationChildren {
  std::function<std::unique_ptr<IVexaPyranceWindow>()> CreatePyranceWorkStation;
  std::function<std::unique_ptr<IVexaStripChartWindow>()> CreateStripChart;
  std::function<std::unique_ptr<IVexaScatterPlotWindow>()> CreateScatterPlot;
  std::function<std::unique_ptr<IVexaPulseEdgePlotWindow>()> CreatePulseEdgePlot;
  std::function<std::unique_ptr<IVexaSmithChartWindow>()> CreateSmithChart;
  std::function<std::unique_ptr<IVexaScopeWindow>()> CreateScope;
  std::function<std::unique_ptr<IVexaDataLoggingWindow>()> CreateDataLogging;
  // One object per run of a Tools download item (not a child window).
  std::function<std::unique_ptr<IVexaSoftwareDownload>()> CreateSoftwareDownload;
};
