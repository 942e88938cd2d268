/*
 * Selects the pulse-edge traits and leaves all behaviour to frmScatterPlot.
 */
#include "pulsesmith/widgets/frmPulseEdgePlot.h"

frmPulseEdgePlot::frmPulseEdgePlot(QWidget* parent) : frmScatterPlot(XYWindowTraits::PulseEdge(), parent) {}
