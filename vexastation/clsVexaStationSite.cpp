#include "vexastation/clsVexaStationSite.h"

#include "vexastation/frmVexaWorkStation.h"

bool clsVexaStationSite::SmithChartTestRandomData() const { return m_s.SmithChartTestRandomData(); }
void clsVexaStationSite::SetVexaStatusText(const QString& strStatus) { m_s.SetVexaStatusText(strStatus); }
void clsVexaStationSite::SetPyranceConnectionStatus(const QString& strStatus) {
  m_s.SetPyranceConnectionStatus(strStatus);
}
void clsVexaStationSite::SetUnitStatusText(int intPanel, const QString& strText) {
  m_s.SetUnitStatusText(intPanel, strText);
}
void clsVexaStationSite::ShowDisconnectWait(const QString& strCaption, const QString& strStatus) {
  m_s.ShowDisconnectWait(strCaption, strStatus);
}
void clsVexaStationSite::CloseDisconnectWait() { m_s.CloseDisconnectWait(); }
void clsVexaStationSite::SetControlEnabled(VexaControl c, bool boolEnabled) { m_s.SetControlEnabled(c, boolEnabled); }
bool clsVexaStationSite::ControlEnabled(VexaControl c) const { return m_s.ControlEnabled(c); }
void clsVexaStationSite::SetControlTag(VexaControl c, const QString& strTag) { m_s.SetControlTag(c, strTag); }
void clsVexaStationSite::SetLampFillColor(VexaLamp l, quint32 lngColor) { m_s.SetLampFillColor(l, lngColor); }
quint32 clsVexaStationSite::LampFillColor(VexaLamp l) const { return m_s.LampFillColor(l); }
void clsVexaStationSite::SetControlPanelBackColor(quint32 lngColor) { m_s.SetControlPanelBackColor(lngColor); }
int clsVexaStationSite::PutListIndex() const { return m_s.PutListIndex(); }
void clsVexaStationSite::ClearReadBackRows() { m_s.ClearReadBackRows(); }
void clsVexaStationSite::SetCollectionListFiltered(const QList<VexaFilteredEntry>& entries) {
  m_s.SetCollectionListFiltered(entries);
}
QString clsVexaStationSite::FilterCollectionListText() const { return m_s.FilterCollectionListText(); }
void clsVexaStationSite::ScopeStop() { m_s.ScopeStop(); }
void clsVexaStationSite::ScopeDisconnect() { m_s.ScopeDisconnect(); }
void clsVexaStationSite::ScopePutSingleFinished(qint16 intVexaCommandIndex) {
  m_s.ScopePutSingleFinished(intVexaCommandIndex);
}
void clsVexaStationSite::ScopePutSingleFinished(qint16 intVexaCommandIndex, bool boolSuccess) {
  m_s.ScopePutSingleFinished(intVexaCommandIndex, boolSuccess);
}
void clsVexaStationSite::ScopeProgramGetList() { m_s.ScopeProgramGetList(); }
void clsVexaStationSite::PyranceDisconnect() { m_s.PyranceDisconnect(); }
void clsVexaStationSite::PyrancePutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) {
  m_s.PyrancePutSingleFinished(boolSuccess, intVexaCommandIndex);
}
bool clsVexaStationSite::StationActive() const { return m_s.StationActive(); }
void clsVexaStationSite::tmrReadBacks_Timer() { m_s.tmrReadBacks_Timer(); }
void clsVexaStationSite::RebuildStatusTab() { m_s.RebuildStatusTab(); }
void clsVexaStationSite::SetReadBackRows(const QVector<VexaReadBackRow>& rows) { m_s.SetReadBackRows(rows); }
void clsVexaStationSite::ResetRowScrollBars() { m_s.ResetRowScrollBars(); }
void clsVexaStationSite::EnableLampLabel(const QString& strDescription) { m_s.EnableLampLabel(strDescription); }
void clsVexaStationSite::SetPulseEdgePlotCommandsEnabled(bool boolEnabled) {
  m_s.SetPulseEdgePlotCommandsEnabled(boolEnabled);
}
void clsVexaStationSite::SetSmithChartCommandsEnabled(bool boolEnabled) {
  m_s.SetSmithChartCommandsEnabled(boolEnabled);
}
void clsVexaStationSite::SetFaultsWarningsTabsEnabled(bool boolFaults, bool boolWarnings) {
  m_s.SetFaultsWarningsTabsEnabled(boolFaults, boolWarnings);
}
bool clsVexaStationSite::WindowVisible(VexaReadBackWindow w) const { return m_s.WindowVisible(w); }
void clsVexaStationSite::ShowPulseEdgePlot() { m_s.ShowPulseEdgePlot(); }
void clsVexaStationSite::ShowSmithChart() { m_s.ShowSmithChart(); }
void clsVexaStationSite::PyranceAddItems(clsVexaParser& parser, int intGetListIndex, clsVexaListModel& model) {
  m_s.PyranceAddItems(parser, intGetListIndex, model);
}
void clsVexaStationSite::ShowWarningBox(const QString& strTitle, const QString& strText) {
  m_s.ShowWarningBox(strTitle, strText);
}
void clsVexaStationSite::SetReadBackRowText(int intRow, const QString& strText) {
  m_s.SetReadBackRowText(intRow, strText);
}
std::optional<QString> clsVexaStationSite::ReadBackRowText(int intRow) const { return m_s.ReadBackRowText(intRow); }
void clsVexaStationSite::SetStatusLamp(VexaLamp l, quint32 lngColor) { m_s.SetStatusLamp(l, lngColor); }
void clsVexaStationSite::ShowFaults(const QStringList& texts) { m_s.ShowFaults(texts); }
void clsVexaStationSite::ShowWarnings(const QStringList& texts) { m_s.ShowWarnings(texts); }
void clsVexaStationSite::frmScope_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData) {
  m_s.frmScope_SendVexaPutCommand(intVexaCommandIndex, vntData);
}
void clsVexaStationSite::frmScope_SendVexaPutCommandDescription(const QString& strVexaDescription,
                                                                const Variant& vntData) {
  m_s.frmScope_SendVexaPutCommandDescription(strVexaDescription, vntData);
}
void clsVexaStationSite::DataLoggingLoadList(const QVector<QString>& captions, const QVector<bool>& booleans,
                                             const QVector<bool>& triggers, const QVector<bool>& checked) {
  m_s.DataLoggingLoadList(captions, booleans, triggers, checked);
}
void clsVexaStationSite::DataLoggingLogBooleanValue(int lngIndex, bool boolValue) {
  m_s.DataLoggingLogBooleanValue(lngIndex, boolValue);
}
void clsVexaStationSite::DataLoggingLogSingleValue(int lngIndex, float sngValue) {
  m_s.DataLoggingLogSingleValue(lngIndex, sngValue);
}
void clsVexaStationSite::DataLoggingLogStringValue(int lngIndex, const QString& strValue) {
  m_s.DataLoggingLogStringValue(lngIndex, strValue);
}
bool clsVexaStationSite::DataLoggingItemChecked(int intListIndex) const {
  return m_s.DataLoggingItemChecked(intListIndex);
}
bool clsVexaStationSite::SetDataLoggingItemChecked(int intListIndex, bool boolChecked) {
  return m_s.SetDataLoggingItemChecked(intListIndex, boolChecked);
}
void clsVexaStationSite::StopDataLogging() { m_s.StopDataLogging(); }
void clsVexaStationSite::PyranceConnect() { m_s.PyranceConnect(); }
void clsVexaStationSite::PyranceDisplayData(qint16 intVexaCommandIndex, const Variant& vntData) {
  m_s.PyranceDisplayData(intVexaCommandIndex, vntData);
}
void clsVexaStationSite::ReplayLastSentPuts(const clsVexaCommandTable& table) { m_s.ReplayLastSentPuts(table); }
void clsVexaStationSite::LoadPutCommandInfo() { m_s.LoadPutCommandInfo(); }
void clsVexaStationSite::txtFilter_Change() { m_s.txtFilter_Change(); }
void clsVexaStationSite::AutoEnableInterface() { m_s.AutoEnableInterface(); }
void clsVexaStationSite::AutomaticInterfaceEnable() { m_s.AutomaticInterfaceEnable(); }
void clsVexaStationSite::PressInterfaceDisable() { m_s.PressInterfaceDisable(); }
void clsVexaStationSite::StripChartLoadList(const clsVexaListModel& model) { m_s.StripChartLoadList(model); }
void clsVexaStationSite::ScatterPlotLoadList(const clsVexaListModel& model) { m_s.ScatterPlotLoadList(model); }
void clsVexaStationSite::PulseEdgePlotLoadList(const QVector<clsVexaPulseEdgeItem>& items) {
  m_s.PulseEdgePlotLoadList(items);
}
bool clsVexaStationSite::SetStripChartAxis(int intAxis, const QString& strCaption, bool boolActive) {
  return m_s.SetStripChartAxis(intAxis, strCaption, boolActive);
}
bool clsVexaStationSite::ScatterSeriesActive(int intSeries) const { return m_s.ScatterSeriesActive(intSeries); }
bool clsVexaStationSite::ScatterXListIndex(int intSeries, int intListIndex) const {
  return m_s.ScatterXListIndex(intSeries, intListIndex);
}
bool clsVexaStationSite::ScatterYListIndex(int intSeries, int intListIndex) const {
  return m_s.ScatterYListIndex(intSeries, intListIndex);
}
bool clsVexaStationSite::SetScatterSeriesActive(int intSeries, bool boolActive) {
  return m_s.SetScatterSeriesActive(intSeries, boolActive);
}
bool clsVexaStationSite::SetScatterXItem(int intSeries, const QString& strCaption) {
  return m_s.SetScatterXItem(intSeries, strCaption);
}
bool clsVexaStationSite::SetScatterYItem(int intSeries, const QString& strCaption) {
  return m_s.SetScatterYItem(intSeries, strCaption);
}
QString clsVexaStationSite::PulseEdgeSeriesItem(int intSeries) const { return m_s.PulseEdgeSeriesItem(intSeries); }
bool clsVexaStationSite::PulseEdgeSeriesActive(int intSeries) const { return m_s.PulseEdgeSeriesActive(intSeries); }
bool clsVexaStationSite::SetPulseEdgeSeries(int intSeries, const QString& strItem, bool boolActive) {
  return m_s.SetPulseEdgeSeries(intSeries, strItem, boolActive);
}
void clsVexaStationSite::StripChartAppendSinglePoint(int intAxis, float sngValue) {
  m_s.StripChartAppendSinglePoint(intAxis, sngValue);
}
void clsVexaStationSite::StripChartAppendBooleanPoint(int intAxis, bool boolValue) {
  m_s.StripChartAppendBooleanPoint(intAxis, boolValue);
}
void clsVexaStationSite::ScatterPlotAppendPoint(int intAxis, float sngX, float sngY) {
  m_s.ScatterPlotAppendPoint(intAxis, sngX, sngY);
}
void clsVexaStationSite::PulseEdgePlotAppendPoint(int intAxis, float sngX, float sngY) {
  m_s.PulseEdgePlotAppendPoint(intAxis, sngX, sngY);
}
bool clsVexaStationSite::PulseEdgeYListIndex(int intAxis, int intIndex) const {
  return m_s.PulseEdgeYListIndex(intAxis, intIndex);
}
void clsVexaStationSite::SmithChartAppendGammaPointDegrees(int intChannel, double dblMagnitude, double dblDegrees) {
  m_s.SmithChartAppendGammaPointDegrees(intChannel, dblMagnitude, dblDegrees);
}
