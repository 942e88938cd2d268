#pragma once
// One run of the unit report tool, without widgets: the configuration block
// read from the image, then "K" + the service key, "R" and "Z" through the
// tool's own QCL host, each refused send retried on the next 1 ms tick for
// as long as the 2 s retry window runs. Boxes go through the dialog
// service; the window around it shows the wait window and the report.
#include "arvelle/IArvellePollSite.h"
#include "common/clsErrorLog.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>

class clsXTimer;

class IArvelleGenRepSite {
 public:
  virtual ~IArvelleGenRepSite() = default;
  virtual void SetWaitStatus(const QString& strStatus) = 0;
  virtual void CloseWaitWindow() = 0;
  // The run has everything: the window builds and shows the report.
  virtual void ReportReady(const QStringList& mcsFileData, const QString& unitRamData,
                           const QString& unitRevisions) = 0;
  // The Save box, offered at once at the end of a run.
  virtual void OfferSave() = 0;
};

class clsArvelleGenRepRun : public QObject {
  Q_OBJECT
 public:
  static constexpr int RunInterval = 1;
  static constexpr int RetryWindow = 2000;
  // The number an unexpected failure's box shows before its description.
  static constexpr int UnexpectedFailureNumber = 0;
  enum State { RunStarted = 0, BlockRead = 1, KeyAccepted = 2, DumpReceived = 3, RevisionsReceived = 4,
               AwaitingReply = 5 };

  clsArvelleGenRepRun(IArvelleCommandHost* host, IArvelleGenRepSite* site, QObject* parent = nullptr);
  ~clsArvelleGenRepRun() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // Starts a run on the image; keyCommand is "K" and the key in upper case.
  // Every run starts with no configuration words.
  void Start(const QString& strMcsPath, const QString& strKeyCommand);
  // The wait window's Cancel: the run ends at the next tick.
  void Cancel() { GenRepStopped = true; }
  // Both timers off, for the window's unload.
  void StopTimers();

  int GenRepState() const { return m_state; }
  void setGenRepState(int s) { m_state = s; }
  bool Stopped() const { return GenRepStopped; }
  const QStringList& McsFileData() const { return m_mcsFileData; }
  const QString& UnitRamData() const { return m_unitRamData; }
  const QString& UnitRevisions() const { return m_unitRevisions; }
  clsXTimer& RunTimer() const { return *tmrRunGenRep; }
  clsXTimer& RetryTimer() const { return *tmrQclTimeout; }
  // An unexpected failure as its boxes show it: number, ": ", description.
  static QString NumberedFailure(const std::exception& e);

 signals:
  // The unit accepted the key command.
  void ServiceKeyTaken();

 public slots:
  void tmrRunGenRep_Timer();
  void tmrQclTimeout_Timer();
  void objQclHost_CommandFinished(const QString& strCommand, bool boolSuccess, const QString& strData,
                                  const QString& strUnstrippedData);

 private:
  bool ReadMcsFile();
  // The report from what the run gathered; a failure in it has a box of its
  // own and still lets the run close the wait window and offer the Save box.
  void ParseAndCheck();
  bool SendGenRepCommand(const QString& strCommand, const QString& strFailureText, const QString& strFailureTitle);
  void RestartRetryWindow();
  void Log(const QString& text) { m_log.LogError(QStringLiteral("frmArvelleGenRep: ") + text); }

  IArvelleCommandHost* m_host;
  IArvelleGenRepSite* m_site;
  clsErrorLogRef m_log;
  clsXTimer* tmrRunGenRep = nullptr;
  clsXTimer* tmrQclTimeout = nullptr;
  int m_state = RunStarted;
  bool GenRepStopped = true;
  QString m_mcsPath;
  QString m_keyCommand;
  QStringList m_mcsFileData;
  QString m_unitRamData;
  QString m_unitRevisions;
};
