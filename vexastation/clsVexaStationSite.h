#pragma once
// The VEXA work station as its connection engine, its read-back loop and
// its scope see it. The site owns the engine and the loop from the
// station's load to its unload, runs the disconnect wait, keeps the lamps'
// colours and the plots' command states, fills the collection lists, and
// makes the children's calls: the Pyrance station's and the scope's
// (clsVexaStationSitePyrance.cpp), the charts' lists and values
// (clsVexaStationSiteCharts.cpp) and the data logging window's
// (clsVexaStationSiteLogging.cpp). What is shown in the window goes
// through the station's view (IVexaStationView).
#include "common/clsErrorLog.h"
#include "vexachildren/IVexaScopeWindow.h"
#include "vexastation/core/IVexaConnectionSite.h"
#include "vexastation/core/IVexaReadBackSite.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <source_location>

class IVexaStationView;
class clsVexaConnection;
class clsVexaListModel;
class clsVexaReadBackLoop;
class clsVexaStationChildSet;

class frmWaitCancel;
class QEventLoop;

class clsVexaStationSite final : public IVexaConnectionSite, public IVexaReadBackSite, public IVexaScopeOwner {
 public:
  clsVexaStationSite(IVexaStationView& view, clsVexaStationChildSet& children, clsErrorLogRef& log);
  ~clsVexaStationSite() override;

  // The engine and its read-back loop over the station's list model, both
  // with this site as theirs; released by ReleaseEngine (inside the
  // disconnect wait, once its loop has ended).
  clsVexaConnection& CreateEngine(clsVexaListModel& model);
  void ReleaseEngine();
  clsVexaConnection* Connection() const { return m_connection.get(); }
  clsVexaReadBackLoop* ReadBackLoop() const { return m_readBacks.get(); }
  // The modal disconnect wait is running (its loop is on the stack).
  bool InDisconnectWait() const { return m_waitDepth > 0; }
  bool PulseEdgePlotCommandsEnabled() const { return m_pulseEdgeCommandsEnabled; }

  bool SmithChartTestRandomData() const override;
  void SetVexaStatusText(const QString& strStatus) override;
  void SetPyranceConnectionStatus(const QString& strStatus) override;
  void SetUnitStatusText(int intPanel, const QString& strText) override;
  void ShowDisconnectWait(const QString& strCaption, const QString& strStatus) override;
  void CloseDisconnectWait() override;
  void SetControlEnabled(VexaControl c, bool boolEnabled) override;
  bool ControlEnabled(VexaControl c) const override;
  void SetControlTag(VexaControl c, const QString& strTag) override;
  void SetLampFillColor(VexaLamp l, quint32 lngColor) override;
  quint32 LampFillColor(VexaLamp l) const override;
  void SetControlPanelBackColor(quint32 lngColor) override;
  int PutListIndex() const override;
  void ClearReadBackRows() override;
  void SetCollectionListFiltered(const QList<VexaFilteredEntry>& entries) override;
  QString FilterCollectionListText() const override;
  void ScopeStop() override;
  void ScopeDisconnect() override;
  void ScopePutSingleFinished(qint16 intVexaCommandIndex) override;
  void ScopePutSingleFinished(qint16 intVexaCommandIndex, bool boolSuccess) override;
  void ScopeProgramGetList() override;
  void PyranceDisconnect() override;
  void PyrancePutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) override;
  bool StationActive() const override;
  void tmrReadBacks_Timer() override;
  void RebuildStatusTab() override;
  void SetReadBackRows(const QVector<VexaReadBackRow>& rows) override;
  void ResetRowScrollBars() override;
  void EnableLampLabel(const QString& strDescription) override;
  void SetPulseEdgePlotCommandsEnabled(bool boolEnabled) override;
  void SetSmithChartCommandsEnabled(bool boolEnabled) override;
  void SetFaultsWarningsTabsEnabled(bool boolFaults, bool boolWarnings) override;
  bool WindowVisible(VexaReadBackWindow w) const override;
  void ShowPulseEdgePlot() override;
  void ShowSmithChart() override;
  void PyranceAddItems(clsVexaParser& parser, int intGetListIndex, clsVexaListModel& model) override;
  void ShowWarningBox(const QString& strTitle, const QString& strText) override;
  void SetReadBackRowText(int intRow, const QString& strText) override;
  std::optional<QString> ReadBackRowText(int intRow) const override;
  void SetStatusLamp(VexaLamp l, quint32 lngColor) override;
  void ShowFaults(const QStringList& texts) override;
  void ShowWarnings(const QStringList& texts) override;
  void frmScope_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData) override;
  void frmScope_SendVexaPutCommandDescription(const QString& strVexaDescription, const Variant& vntData) override;
  void DataLoggingLoadList(const QVector<QString>& captions, const QVector<bool>& booleans,
                           const QVector<bool>& triggers, const QVector<bool>& checked) override;
  void DataLoggingLogBooleanValue(int lngIndex, bool boolValue) override;
  void DataLoggingLogSingleValue(int lngIndex, float sngValue) override;
  void DataLoggingLogStringValue(int lngIndex, const QString& strValue) override;
  bool DataLoggingItemChecked(int intListIndex) const override;
  bool SetDataLoggingItemChecked(int intListIndex, bool boolChecked) override;
  void StopDataLogging() override;
  void PyranceConnect() override;
  void PyranceDisplayData(qint16 intVexaCommandIndex, const Variant& vntData) override;
  void ReplayLastSentPuts(const clsVexaCommandTable& table) override;
  void LoadPutCommandInfo() override;
  void txtFilter_Change() override;
  void AutoEnableInterface() override;
  void AutomaticInterfaceEnable() override;
  void PressInterfaceDisable() override;
  void StripChartLoadList(const clsVexaListModel& model) override;
  void ScatterPlotLoadList(const clsVexaListModel& model) override;
  void PulseEdgePlotLoadList(const QVector<clsVexaPulseEdgeItem>& items) override;
  bool SetStripChartAxis(int intAxis, const QString& strCaption, bool boolActive) override;
  bool ScatterSeriesActive(int intSeries) const override;
  bool ScatterXListIndex(int intSeries, int intListIndex) const override;
  bool ScatterYListIndex(int intSeries, int intListIndex) const override;
  bool SetScatterSeriesActive(int intSeries, bool boolActive) override;
  bool SetScatterXItem(int intSeries, const QString& strCaption) override;
  bool SetScatterYItem(int intSeries, const QString& strCaption) override;
  QString PulseEdgeSeriesItem(int intSeries) const override;
  bool PulseEdgeSeriesActive(int intSeries) const override;
  bool SetPulseEdgeSeries(int intSeries, const QString& strItem, bool boolActive) override;
  void StripChartAppendSinglePoint(int intAxis, float sngValue) override;
  void StripChartAppendBooleanPoint(int intAxis, bool boolValue) override;
  void ScatterPlotAppendPoint(int intAxis, float sngX, float sngY) override;
  void PulseEdgePlotAppendPoint(int intAxis, float sngX, float sngY) override;
  bool PulseEdgeYListIndex(int intAxis, int intIndex) const override;
  void SmithChartAppendGammaPointDegrees(int intChannel, double dblMagnitude, double dblDegrees) override;

 private:
  // The wait of a disconnect the program started itself, modal for
  // nothing: shown without activation beside a shown station, not shown at
  // all for a hidden one; returns once closed.
  void RunOwnWait(frmWaitCancel& wait, bool boolShow);
  bool Step(const std::function<void()>& step, const std::source_location& where = std::source_location::current());
  clsErrorLog& Log() const { return m_log.Get(); }
  // Each of the Pyrance station's mirrors of the plots' commands and tabs.
  void PyranceSetPulseEdgePlotEnabled(bool boolEnabled);
  void PyranceSetSmithChartEnabled(bool boolEnabled);
  void PyranceFaultsWarningsTabEnabled(bool boolFaults, bool boolWarnings);
  // A put of the scope by put-table position; false when the host did not
  // queue it.
  bool ScopePut(qint16 intVexaCommandIndex, const Variant& vntData);
  // Runs one call to a chart; a failure is logged and only that call lost.
  template <typename R, typename F>
  R ChartCall(R fallback, F&& call,
              const std::source_location& where = std::source_location::current()) const;

  IVexaStationView& m_view;
  clsVexaStationChildSet& m_children;
  clsErrorLogRef& m_log;
  std::unique_ptr<clsVexaConnection> m_connection;
  std::unique_ptr<clsVexaReadBackLoop> m_readBacks;
  std::array<quint32, 4> m_lampColors{};
  int m_waitDepth = 0;
  // The loops of the program's own waits, ended by CloseDisconnectWait.
  QList<QPointer<QEventLoop>> m_ownWaitLoops;
  // Expires with the site: a wait's loop that outlives it touches nothing.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  bool m_pulseEdgeCommandsEnabled = false;
};
