#pragma once
// The scatter plot as a child of the VEXA work station (the station's
// calls onto frmScatterPlot; what it shares with the pulse-edge plot is
// clsVexaXYPlotChild).
#include "charts/widgets/clsVexaXYPlotChild.h"
#include "charts/widgets/frmScatterPlot.h"
#include "vexachildren/IVexaChartWindows.h"

class clsVexaScatterPlotWindow final : public clsVexaXYPlotChild<IVexaScatterPlotWindow, frmScatterPlot> {
 public:
  bool LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                const QList<bool>& boolCanNotBeGraphed) override {
    return m_form->LoadList(WithSpare(strList), WithSpare(boolBooleanDataType), WithSpare(boolCanNotBeGraphed));
  }
  bool XListIndex(int intAxis, int intXListIndex) const override {
    return InRange(intAxis) && m_form->XListIndex(intAxis, intXListIndex);
  }
  bool SetSeriesActive(int intAxis, bool boolActive) override { return Tick(intAxis, boolActive); }
  bool SetXItem(int intAxis, const QString& strCaption) override {
    return InRange(intAxis) && Choose(m_form->cboXs[size_t(intAxis)], strCaption);
  }
  bool SetYItem(int intAxis, const QString& strCaption) override {
    return InRange(intAxis) && Choose(m_form->cboYs[size_t(intAxis)], strCaption);
  }
};
