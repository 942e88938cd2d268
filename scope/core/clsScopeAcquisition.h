#pragma once
// The active scope without widgets: the state machine that sends the
// capture setup to the unit as put commands, arms and triggers the unit's
// scope, polls its status page, fetches the offered capture and hands it
// to the window to store. The window binds it to its controls, its 1 ms
// tick, its status panel and its downloader through IScopeAcquisitionPorts;
// tests bind it to a scripted owner.
//
// States (susScopeState): 0 idle, 1 setup, 2 arm, 3 trigger, 4 stop, 5 get
// status, 6 status requested, 7 capture requested, 8 store. Modes
// (lngScopeMode): 0 nothing requested, 1 stop, 2 arm and wait for the
// unit's trigger, 3 arm and trigger at once.
#include "protocols/Variant.h"
#include "scope/core/clsSbfReader.h"
#include "scope/core/netDownload.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// The setting boxes a setup check can send the focus to.
enum class ScopeSettingBox { NumberOfPoints, Pretrigger, SamplesPerSecond, TriggerValue };

// What the setup reads of the window's controls.
struct ScopeSetupValues {
  QString TriggerSource;          // the chosen item's text
  int TriggerKind = 4;            // -1 none, 0 32-bit integer, 1 32-bit float, 4 truth value
  QString TriggerBoolean;         // "True" / "False"
  QString TriggerCompare;         // ">" / "<"
  QString TriggerValue;
  QString Pretrigger;
  QString SamplesPerSecond;
  bool UseMaxSamplesPerSecond = true;
  QString NumberOfPoints;
  // The put-table positions held in the controls' tags (-1: none).
  qint16 TagTriggerSource = -1;
  qint16 TagPretrigger = -1;
  qint16 TagSamplesPerSecond = -1;
  qint16 TagNumberOfPoints = -1;
};

class IScopeAcquisitionPorts {
 public:
  virtual ~IScopeAcquisitionPorts() = default;
  // The two put events towards the owner.
  virtual void SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData) = 0;
  virtual void SendVexaPutCommandDescription(const QString& strVexaDescription, const Variant& vntData) = 0;
  // The downloader, under the read's limits (a body longer than their
  // MaxBytes, a read past their deadline or below their rate fails).
  virtual void DownloadStart(const QUrl& url, const netDownload::Limits& limits) = 0;
  virtual void DownloadCancel() = 0;
  // The 1 ms tick.
  virtual void SetTimerEnabled(bool boolEnabled) = 0;
  // The window.
  virtual ScopeSetupValues SetupValues() const = 0;
  virtual bool StartEnabled() const = 0;
  virtual void SetStartEnabled(bool boolEnabled) = 0;
  virtual bool StopEnabled() const = 0;
  virtual void SetStatus(const QString& strStatus) = 0;
  // A warning box; then the box's text box gets the focus, all selected.
  virtual void SetupRefused(ScopeSettingBox box, const QString& strTitle, const QString& strText) = 0;
  virtual void ShowTcpIpRequired() = 0;
  // "frmScope: " and the text go to the debug log.
  virtual void Log(const QString& strText) = 0;
  virtual bool FormLoading() const = 0;
  virtual bool FormUnloaded() const = 0;
  // The store step: a CSV export holds it; the newest cached path tells a
  // capture already stored; StoreCapture shows, writes and enters it.
  virtual bool CsvExportRunning() const = 0;
  virtual QString DataFolder() const = 0;
  virtual QString NewestCachedPath() const = 0;
  virtual void StoreCapture(const QString& strPath, const QString& strFileName, const QByteArray& bytData) = 0;
};

class clsScopeAcquisition {
 public:
  static constexpr int DefaultHttpPort = 80;
  static constexpr int MaxFileNameLength = 128;
  // The most the status page may hold (a unit's page is a few hundred
  // bytes); a capture may hold what the scope file reader takes.
  static constexpr qint64 StatusPageMaxBytes = 64 * 1024;
  static constexpr qint64 CaptureMaxBytes = clsSbfReader::MaxFileBytes;
  // The status page ends within a few time-outs of the downloader, however
  // it trickles. A capture may take as long as it needs while it moves at
  // CaptureMinBytesPerSecond at least over each time-out period (8 KiB/s:
  // a 1 MB capture within about two minutes, the largest within 9 hours).
  static constexpr int StatusPageTimeouts = 3;
  static constexpr qint64 CaptureMinBytesPerSecond = 8 * 1024;
  static constexpr netDownload::Limits StatusPageLimits{StatusPageMaxBytes, StatusPageTimeouts, 0};
  static constexpr netDownload::Limits CaptureLimits{CaptureMaxBytes, 0, CaptureMinBytesPerSecond};

  explicit clsScopeAcquisition(IScopeAcquisitionPorts& ports) : m_ports(ports) {}

  // ---- The owner's calls ----
  // Binds to the unit's put table: lookup gives a description's position
  // (-1 when absent); from now on put completions count.
  void ProgramGetList(const std::function<qint16(const QString&)>& lookup);
  // boolSuccess false: the put was refused or timed out.
  void PutSingleFinished(qint16 intVexaCommandIndex, bool boolSuccess = true);
  void Disconnect();
  bool Connected() const { return m_connected; }

  // ---- The window's handlers ----
  void tmrScopeUpdate_Timer();
  void cmdScopeStart_Click(int lngVexaPortType);
  void cmdScopeForce_Click(int lngVexaPortType);
  void cmdScopeStop_Click();
  void ResetScope();
  // The trigger source was chosen during a Start run.
  void TriggerSourceChosen(bool boolAutoTrigger);
  void netScope_DownloadSuccess(const QByteArray& bytBytes);
  void netScope_DownloadFail(const QString& strErrorLog);

  // ---- Where HTTP goes ----
  QString IpAddress() const { return m_ipAddress; }
  void setIpAddress(const QString& strScopeIpAddress) { m_ipAddress = strScopeIpAddress; }
  int HttpPort() const { return m_httpPort; }
  void setHttpPort(int port) { m_httpPort = port; }
  QUrl StatusUrl() const;
  QUrl FileUrl(const QString& strFileName) const;

  // The capture name a status page offers, as a bare file name: quotes
  // around it stripped; nothing for a name with a path part, "..", a
  // drive, a control character, a leading dot or too many characters.
  static std::optional<QString> BareFileName(const QString& strOffered);

  // ---- State ----
  int32_t State() const { return susScopeState; }
  int32_t NextState() const { return susScopeNextState; }
  int32_t Mode() const { return lngScopeMode; }
  qint16 ScopeActionIndex() const { return intScopeActionIndex; }
  qint16 ScopeTriggerValueIndex() const { return intScopeTriggerValueIndex; }
  QString ScopeFileName() const { return strScopeFileName; }
  // A test may put the machine in a state directly.
  void SetState(int32_t state, int32_t next, int32_t mode) {
    susScopeState = state;
    susScopeNextState = next;
    lngScopeMode = mode;
  }
  void ClearIndexes() { intScopeActionIndex = intScopeTriggerValueIndex = -1; }

 private:
  void SendScopeSetup();
  void StatusPage(const QByteArray& bytes);
  void StoreCapture();
  void Restart() { m_ports.SetTimerEnabled(true); }
  void Put(qint16 index, const Variant& v) { m_ports.SendVexaPutCommand(index, v); }
  void PutDescription(const char* description, const Variant& v);
  void EndRun(const QString& why);
  // A read the run waited for cannot go on: the run ends with status.
  void FailRun(const QString& status);
  bool Refuse(ScopeSettingBox box, const QString& title, const QString& text);

  IScopeAcquisitionPorts& m_ports;
  QString m_ipAddress;
  int m_httpPort = DefaultHttpPort;
  int32_t lngScopeMode = 0;
  int32_t susScopeState = 0;
  int32_t susScopeNextState = 0;
  qint16 intScopeActionIndex = -1;
  qint16 intScopeTriggerValueIndex = -1;
  QString strScopeFileName;
  QByteArray strScopeFileData;
  bool m_connected = false;
  // The last setup stopped at a refused value and waits in state 1.
  bool m_setupRefused = false;
};
