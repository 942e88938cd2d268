#pragma once
// The pulse-edge plot window: up to five items of the unit's pulse-edge
// list, each against the scatter time on one shared X axis in seconds.
// It is the X-Y plot window with the pulse-edge row of XYWindowTraits:
// one Y chooser per series, one time-axis dialog that takes negative
// origins, the "Scatter Time (Sec)" caption, the extra Auto-Fit X-Axis,
// User Range Y-Axis command (F2) and the "Pulse Edge Plot Data File".
// Its owner sets WinRegistrySection ("VexaPulseEdgePlot"), calls Load,
// hands it the debug log, loads its item list and feeds it points.
#include "charts/widgets/frmScatterPlot.h"

class frmPulseEdgePlot : public frmScatterPlot {
  Q_OBJECT
 public:
  explicit frmPulseEdgePlot(QWidget* parent = nullptr);

  // ---- The controls under the names the owner and the tests use.
  frmXAxisRange* frmXAxisTimeRange() const { return XAxisTimeRangeDialog(); }
  QGroupBox*& fmeOptions = fraOptions;
  QGroupBox*& fmeAxesSettings = fraXYAxes;
  QGroupBox*& fmeBackgroundColor = fraBackgroundColor;
  QCheckBox*& chkUseMax = chkUseMaxAxis;
  std::array<QToolButton*, SeriesCount>& clrColor = picColor;
  std::array<QToolButton*, SeriesCount>& cmdClearAxis = cmdClear;
  std::array<QLabel*, SeriesCount>& lblActive = lblNumber;
  QLabel* lblXCoordinate() const { return lblXCoord[0]; }
  std::array<QLabel*, SeriesCount>& lblYCoordinate = lblYCoord;
  // The shared X axis' five labels, left to right.
  std::array<QLabel*, 5>& lblX1 = lblXAxis[0];
};
