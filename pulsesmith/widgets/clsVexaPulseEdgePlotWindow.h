#pragma once
// The pulse-edge plot as a child of the VEXA work station (the station's
// calls onto frmPulseEdgePlot; what it shares with the scatter plot is
// clsVexaXYPlotChild). Its list has no cannot-be-graphed column: every
// scatter item is offered.
#include "charts/widgets/clsVexaXYPlotChild.h"
#include "pulsesmith/widgets/frmPulseEdgePlot.h"
#include "vexachildren/IVexaChartWindows.h"

class clsVexaPulseEdgePlotWindow final : public clsVexaXYPlotChild<IVexaPulseEdgePlotWindow, frmPulseEdgePlot> {
 public:
  bool LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType) override {
    return m_form->LoadList(WithSpare(strList), WithSpare(boolBooleanDataType));
  }
  QString SeriesItem(int intAxis) const override {
    return InRange(intAxis) ? m_form->cboYs[size_t(intAxis)]->currentText() : QString();
  }
  bool SetSeries(int intAxis, const QString& strItem, bool boolActive) override {
    return InRange(intAxis) && Choose(m_form->cboYs[size_t(intAxis)], strItem) && Tick(intAxis, boolActive);
  }
};
