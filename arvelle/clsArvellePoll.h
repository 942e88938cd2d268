#pragma once
// The Arvelle station's status poll and its one-slot command queue, without
// windows. While the station is connected the poll sends "T" again and
// again; each reply (of "T" or of any other command) is dispatched here and
// starts the next poll 1 ms later. A recipe of the station's own recipe
// builder takes turns with it on the shared channel: one recipe tick, one
// poll. A command queued through QueueControlCommand stops the poll, goes
// out 10 ms later (only the latest of several queued meanwhile), and its
// reply starts the poll again.
//
// Two restarts keep the display from freezing with stale lamps: a "T" that
// the QCL host refuses is tried again RefusedRetryInterval later, and a
// recipe that stops while the poll has lent it the channel hands it back.
//
// Everything the log shows of a command or reply passes the QCL host's key
// mask first.
#include "arvelle/IArvellePollSite.h"
#include "common/clsErrorLog.h"

#include <QObject>
#include <QString>

class clsXTimer;

class clsArvellePoll : public QObject {
  Q_OBJECT
 public:
  static constexpr int PollInterval = 1;
  static constexpr int AfterRecipeInterval = 10;
  static constexpr int SendDelay = 10;
  // A refused "T" is sent again after this many ms (the host logs each
  // refusal, so a 1 ms retry would push everything else out of the log).
  static constexpr int RefusedRetryInterval = 100;

  clsArvellePoll(IArvelleCommandHost* host, IArvellePollSite* site, QObject* parent = nullptr);
  ~clsArvellePoll() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // Starts the poll timer (Connect).
  void StartPoll();
  // Back to stopped from any situation: poll timer off at 1 ms, recipe
  // halted, state 0, the running command dropped without an event.
  void StopStatusPoll();
  // Stops the poll and keeps the command for the send tick; a command
  // queued earlier and not sent yet is dropped, RF Off ("F") as any other,
  // and one still waiting for its reply is dropped with the poll.
  void QueueControlCommand(const QString& strCommand, const QString& strFailureText, const QString& strFailureTitle);
  // Both timers off (unload).
  void StopTimers();

  int ControlLoopState() const { return m_state; }
  // For tests of the unknown-state recovery.
  void setControlLoopState(int intState) { m_state = intState; }
  clsXTimer& ReceiveLoopTimer() const { return *tmrReceiveLoop; }
  clsXTimer& SendControlCommandTimer() const { return *tmrSendControlCommand; }
  QString PendingCommand() const { return m_pending.Command; }
  bool RecipeHoldsChannel() const { return m_recipeHolds; }

 public slots:
  void tmrReceiveLoop_Timer();
  void tmrSendControlCommand_Timer();
  void objQclHost_CommandFinished(const QString& strCommand, bool boolSuccess, const QString& strData,
                                  const QString& strUnstrippedData);
  void frmRecipe_RecipeLooped();
  void frmRecipe_RecipeStopped();

 private:
  void Dispatch(const QString& strCommand, bool boolSuccess, const QString& strData,
                const QString& strUnstrippedData);
  void UpdateT(const QString& strReply);
  void LogUnsuccessful(const QString& strCommand, const QString& strData, const QString& strUnstrippedData);
  void Log(const QString& text) { m_log.LogError(QStringLiteral("frmArvelleWorkStation: ") + text); }
  void HandBackFromRecipe(int interval);

  struct Pending {
    QString Command;
    QString FailureText;
    QString FailureTitle;
    bool Set = false;
  };

  IArvelleCommandHost* m_host;
  IArvellePollSite* m_site;
  clsErrorLogRef m_log;
  clsXTimer* tmrReceiveLoop;
  clsXTimer* tmrSendControlCommand;
  int m_state = 0;
  bool m_recipeHolds = false;  // the poll released the recipe for one tick
  bool m_retrying = false;     // the last "T" was refused
  Pending m_pending;
};
