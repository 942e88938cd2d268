#pragma once
// The strip chart as a child of the VEXA work station: the station's calls
// mapped onto frmStripChart (section, then load, then the log), its axis,
// save and print notices, its View commands, and the restore of an axis
// choice by the chooser's text.
#include "charts/widgets/clsVexaChartChild.h"
#include "charts/widgets/frmStripChart.h"
#include "vexachildren/IVexaChartWindows.h"

class clsVexaStripChartWindow final : public clsVexaChartChild<IVexaStripChartWindow, frmStripChart> {
 public:
  clsVexaStripChartWindow();

  void setWinRegistrySection(const QString& strWinRegSection) override;
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  void Load() override;
  void Unload() override;

  bool LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                const QList<bool>& boolCanNotBeGraphed) override;
  void AppendSinglePoint(int intYAxisIndex, float sngValue) override;
  void AppendBooleanPoint(int intYAxisIndex, bool boolValue) override;
  bool SetYAxis(int intAxis, const QString& strCaption, bool boolActive) override;

 protected:
  void RunOwnCommand(VexaChildCommand c) override;
  bool OwnCommandEnabled(VexaChildCommand c) const override;
};
