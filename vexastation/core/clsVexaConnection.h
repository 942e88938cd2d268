#pragma once
// The VEXA work station's connection engine, free of widgets: the 27-state
// connect/disconnect machine on tmrConnect, the unit identity check that
// skips the table uploads for the unit last connected, the table uploads
// through the block loader, the product information read by description,
// the connected-state controls and the collection-list filter.
//
// The engine owns the station's command host, block loader, tables and
// value parser. Everything it makes the station show or enable goes
// through IVexaConnectionSite; the station window implements that.
//
// Re-entry: the disconnect runs under a modal wait (the site's
// ShowDisconnectWait), so the call that enters state 22 returns only when
// the disconnect has ended. Every tick disables its own timer first and ends
// with one request for the next step; the last request wins.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "common/clsErrorLog.h"
#include "vexastation/core/IVexaConnectionSite.h"
#include "vexastation/core/clsVexaCollectionList.h"

class IIOChannel;
class clsXTimer;
class clsVexaHost;
class clsVexaHostLoader;
class clsVexaParser;
class clsVexaCommandTable;
class clsVexaFltWrnTable;

class clsVexaConnection : public QObject {
  Q_OBJECT
 public:
  static constexpr int csConnected = 21;
  static constexpr int csDisconnected = 26;
  // The largest table image a unit may announce; a count outside
  // 1..MaxTableUploadBytes refuses the upload before anything is sized.
  static constexpr qint32 MaxTableUploadBytes = 4 * 1024 * 1024;
  static constexpr quint32 LampOffColor = 0x02885400;
  static constexpr quint32 LampGreen = 0x0000FF00;
  static constexpr quint32 PutSuccessColor = 0x0200BC82;
  static constexpr quint32 PutFailureColor = 0x0000FFFF;
  static constexpr quint32 WindowBackColor = 0x02885400;

  // Status-lamp item indexes (owned by the read-back dispatch).
  enum LampItem { LampRfOn, LampFault, LampWarning, LampInterfaceHasControl };

  using CollectionEntry = VexaCollectionEntry;

  explicit clsVexaConnection(IVexaConnectionSite& site, QObject* parent = nullptr);
  ~clsVexaConnection() override;

  void setIOChannelObj(IIOChannel* objNewIOChannel);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);

  // The window's load steps of the connection sequence: status
  // "VEXA: Disconnected", controls off, unit information cleared, state 26.
  void Load();

  clsVexaHost& VexaHost() { return *m_host; }
  clsVexaHostLoader& VexaHostLoader() { return *m_loader; }
  clsVexaParser& VexaParser() { return *m_parser; }
  std::shared_ptr<clsVexaCommandTable> CommandTable() const { return m_commandTable; }
  std::shared_ptr<clsVexaFltWrnTable> FaultWarningTable() const { return m_faultTable; }
  clsXTimer& tmrConnect() { return *m_tmrConnect; }
  clsXTimer& tmrReadBacks() { return *m_tmrReadBacks; }
  // The read-back step at once, as tmrReadBacks' tick runs it.
  void StepReadBacks() { m_site.tmrReadBacks_Timer(); }
  clsXTimer& tmrListsPerSecond() { return *m_tmrListsPerSecond; }
  clsXTimer& tmrControlColorChange() { return *m_tmrControlColorChange; }

  // Properties.
  int ConnectState() const { return m_connectState; }
  bool ConnectEnabled() const { return m_connectEnabled; }
  void setConnectEnabled(bool boolEnabled) { m_connectEnabled = boolEnabled; }
  void setVexaProtocolTimeout(float sngSeconds);
  void setProgramPyranceWorkStationOnVisible(bool b) { m_programPyranceOnVisible = b; }
  void setProgramPulseEdgePlotOnVisible(bool b) { m_programPulseEdgeOnVisible = b; }
  void setProgramSmithChartOnVisible(bool b) { m_programSmithOnVisible = b; }
  void setStartupWindowVexaPulseEdgePlot(bool b) { m_startupPulseEdge = b; }
  void setStartupWindowVexaSmithChart(bool b) { m_startupSmith = b; }
  bool ProgramPyranceWorkStationOnVisible() const { return m_programPyranceOnVisible; }
  bool ProgramPulseEdgePlotOnVisible() const { return m_programPulseEdgeOnVisible; }
  bool ProgramSmithChartOnVisible() const { return m_programSmithOnVisible; }
  bool StartupWindowVexaPulseEdgePlot() const { return m_startupPulseEdge; }
  bool StartupWindowVexaSmithChart() const { return m_startupSmith; }
  void setAdvancedOptionsShown(bool b) { m_advancedOptionsShown = b; }
  bool AdvancedOptionsShown() const { return m_advancedOptionsShown; }
  // The per-user data folder with its trailing separator, empty when there
  // is none (then no list file is read or written); tests point it
  // elsewhere.
  std::function<QString()> DataFolder;

  // Public members of the station that the terminal window calls.
  void Connect();
  // Clears the reconnect flag and starts the disconnect; returns when the
  // disconnect wait has closed, at once when nothing was started.
  void Disconnect();
  bool Disconnecting() const { return m_connectState >= 22 && m_connectState <= 26; }
  void RunVexaHost();
  void InterfaceDisable();
  // Starts a new programming pass while connected: the get-list requests
  // and "Setup Get List" puts still queued are dropped (the one under way
  // aborted without a finished event); every other command, a user's put
  // above all, stays queued and reports its own result.
  void ReprogramGetList();

  // Used by the station's read-back loop too.
  void StartDisconnect();
  void ShowConnectionStatus(const QString& strStatus);

  // Connected-state controls and the collection-list filter.
  void EnableControls(bool boolEnabled);
  void LoadCollectionListFromTable();
  void txtFilterCollectionList_Change();
  void lstCollectionListFiltered_ItemCheck(int Item, bool boolChecked);
  const QList<CollectionEntry>& lstCollectionList() const { return m_collection.Entries(); }
  const QList<VexaFilteredEntry>& lstCollectionListFiltered() const { return m_collection.Filtered(); }
  clsVexaCollectionList& CollectionList() { return m_collection; }
  bool FilterRebuilding() const { return m_filterRebuilding; }
  int FaultVectorListIndex() const { return m_collection.FaultVectorListIndex(); }
  int WarningVectorListIndex() const { return m_collection.WarningVectorListIndex(); }
  // Ticks the entries a collection-list file names (the data folder's
  // "CollectionList.txt" after each table upload, or a user's list); True
  // when at least one line ticked an entry. Every failure is one log line.
  bool OpenCollectionList(const QString& strFileName);
  // Unticks every entry of both views and shows them.
  void DeselectCollectionList();
  // Pushes both views to the window, their tick events held back.
  void ShowCollectionList();
  // Refills the collection list after the advanced options changed;
  // nothing while the get table is empty or being uploaded (states 5, 6).
  void ReloadGetPutTables();

  // The unit as read in the sequence.
  QString ProductInfo() const { return m_productInfo; }
  bool PulsingCapable() const { return m_pulsingCapable; }
  bool ArcDetectionCapable() const { return m_arcDetectionCapable; }
  bool MatchCapable() const { return m_matchCapable; }
  qint16 FrequencyTuningAlgorithm() const { return m_frequencyTuningAlgorithm; }
  qint32 TableRevision() const { return m_tableRevision; }
  QString UnitSerialNumber() const { return m_serialNumber; }
  qint32 SoftwareVersion() const { return m_softwareVersion; }
  qint32 LastTableRevision() const { return m_lastTableRevision; }
  QString LastUnitSerialNumber() const { return m_lastSerialNumber; }
  qint32 LastSoftwareVersion() const { return m_lastSoftwareVersion; }
  qint16 FaultVectorIndex() const { return m_faultVectorIndex; }
  qint16 WarningVectorIndex() const { return m_warningVectorIndex; }
  qint16 InterfaceEnablePutIndex() const { return m_interfaceEnablePutIndex; }
  qint16 LastControlPutIndex() const { return m_lastControlPutIndex; }
  // Called once the host has queued the put panel's put of index i (-1:
  // none awaited). Only the answer to that very put colours the panel's
  // boxes: not an earlier put of the command, nor one another window sent.
  void setLastControlPutIndex(qint16 i);
  qint16 StatusLampItemIndex(LampItem l) const { return m_lampItemIndex[l]; }
  void setStatusLampItemIndex(LampItem l, qint16 i) { m_lampItemIndex[l] = i; }
  bool AutoEnableLatch() const { return m_autoEnableLatch; }
  bool InterfaceDisableAsked() const { return m_disableAsked; }
  // The user is back in the station without it connecting (he declined the
  // flow-control question): an interface disable kept for the connection
  // is dropped.
  void DropInterfaceDisableRequest();
  // While above 0 (the program's exit), a disconnect waits at most that
  // long for the unit's answer to its interface disable, then goes on as
  // Cancel does, with a log line. 0: the host's resends decide.
  void setDisconnectAnswerLimitMs(int intLimitMs) { m_disconnectAnswerLimitMs = intLimitMs; }
  clsXTimer& tmrDisconnectAnswerLimit() { return *m_tmrDisconnectAnswerLimit; }
  // The read-back loop parsed a get list: the tables fit the unit.
  void NoteListRead() { m_tablesProven = true; }
  void setAutoEnableLatch(bool b) { m_autoEnableLatch = b; }
  qint32 ReadBackState() const { return m_readBackState; }
  void setReadBackState(qint32 s) { m_readBackState = s; }
  bool ReconnectFlag() const { return m_reconnect; }

 public slots:
  void frmDisconnectCancel_Canceled();

 signals:
  void UpdateConnectionStatus(const QString& strConnectionStatus);
  void SetRetryTimeout();

 private slots:
  void tmrConnect_Timer();
  void objVexaHost_GetSingleFinished(bool boolSuccess, qint16 intCommandIndex, qint16 intWidth,
                                     const QByteArray& bytRxData);
  void objVexaHost_PutSingleFinished(bool boolSuccess, qint16 intCommandIndex);
  void objVexaHostLoader_UploadFinished(bool boolSuccess, const QByteArray& bytRxData);
  void tmrControlColorChange_Timer();

 private:
  void SetConnectState(int lngNewState, int lngInterval, bool boolEnabled);
  void RunState();
  void StateConnected();
  void GetProductInfo(const QString& strDescription, int lngNextState);
  void ClearUnitInformation();
  // Every status lamp off and its caption greyed.
  void ClearStatusLamps();
  void BindPutButtons(const QString& strDescription, VexaControl first, VexaControl second, VexaControl frame);
  void TakeGetSingle(bool boolSuccess, qint16 intCommandIndex, const QByteArray& bytRxData);
  void TakeProductInfo(const QByteArray& bytRxData);
  // Checks the byte count a unit announced for a table and starts its upload.
  void StartTableUpload(const QByteArray& bytRxData, const QString& strStatus, int lngNextState,
                        const QString& strTable, const QString& strRefused);
  bool UnitIsLastConnected() const;
  void ForgetUnitTables();
  bool PortOpen() const;
  void ClearChannelReceiveBuffers();
  void StartTimer(clsXTimer& t, int lngInterval);
  // State 25 on the spot: a sequence that never put the unit in VEXA mode
  // has nothing to undo at the unit.
  void EndBeforeVexaMode();
  // State 25's reconnect: kept tables that never read a list are dropped,
  // and the loop's reason is logged once.
  void PrepareReconnect();
  void Log(const QString& strText);

  IVexaConnectionSite& m_site;
  QPointer<IIOChannel> m_channel;
  clsErrorLogRef m_log;
  std::unique_ptr<clsVexaHost> m_host;
  std::unique_ptr<clsVexaHostLoader> m_loader;
  std::unique_ptr<clsVexaParser> m_parser;
  std::shared_ptr<clsVexaCommandTable> m_commandTable;
  std::shared_ptr<clsVexaFltWrnTable> m_faultTable;
  clsXTimer* m_tmrConnect = nullptr;
  clsXTimer* m_tmrReadBacks = nullptr;
  clsXTimer* m_tmrListsPerSecond = nullptr;
  clsXTimer* m_tmrControlColorChange = nullptr;
  clsXTimer* m_tmrDisconnectAnswerLimit = nullptr;
  int m_disconnectAnswerLimitMs = 0;

  int m_connectState = csDisconnected;
  bool m_connectEnabled = true;
  bool m_reconnect = false;
  bool m_waitShown = false;

  qint32 m_tableRevision = 0;
  QString m_serialNumber;
  qint32 m_softwareVersion = 0;
  qint32 m_lastTableRevision = -1;
  QString m_lastSerialNumber;
  qint32 m_lastSoftwareVersion = 0;

  QString m_productInfo;
  bool m_pulsingCapable = false;
  bool m_arcDetectionCapable = false;
  bool m_matchCapable = false;
  qint16 m_frequencyTuningAlgorithm = 0;
  qint16 m_productInfoIndex = -1;

  qint16 m_uploadInProgress = 0;
  qint32 m_uploadByteCount = 0;
  qint16 m_faultWarningUploadIndex = -1;
  qint16 m_faultVectorIndex = -1;
  qint16 m_warningVectorIndex = -1;
  qint16 m_interfaceEnablePutIndex = -1;
  qint16 m_lastControlPutIndex = -1;
  quint64 m_lastControlPutNumber = 0;  // the host's number of that put
  std::array<qint16, 4> m_lampItemIndex{-1, -1, -1, -1};
  bool m_autoEnableLatch = true;
  // The interface disable asked for while the sequence connects, pressed
  // once it has connected.
  bool m_disableAsked = false;
  // This connection skipped the uploads (the unit looked like the last
  // one), and whether a get list has been parsed with those tables since.
  bool m_tablesKept = false;
  bool m_tablesProven = false;
  // A reconnect loop logs its reason once; the user's Connect or
  // Disconnect starts a new account.
  bool m_reconnectNoted = false;
  qint32 m_readBackState = 0;

  bool m_programPyranceOnVisible = false;
  bool m_programPulseEdgeOnVisible = false;
  bool m_programSmithOnVisible = false;
  bool m_startupPulseEdge = false;
  bool m_startupSmith = false;
  bool m_advancedOptionsShown = false;

  clsVexaCollectionList m_collection;
  bool m_filterRebuilding = false;
};
