#pragma once
// The VEXA command host: carries get and put commands to one unit over one
// byte channel. The owner queues commands (a ring of 600); the host sends
// them strictly one at a time as framed, stuffed, checksummed requests,
// waits for the answer (NACK and resend for bad get replies, resend for bad
// put answers, at most three transmissions) and reports every command
// through one Finished signal. A 1 ms step timer (clsXTimer) drives the
// step machine; the owner may also run a step at once (objVexaTimer_Tick)
// when its channel reports data.
//
// A channel that reports every arrival (IIOChannel::ReportsArrivals: a real
// serial or TCP channel) is stepped by the host itself as bytes arrive.
// While such a channel has nothing buffered a wait needs no 1 ms poll: the
// timer is then armed for the wait's time-out only, so an idle wait costs
// nothing and the time-outs stay as they were. Part way through a reply the
// host tells the channel how many bytes must still come
// (IIOChannel::HoldArrivals), so a paced line need not wake it for each piece.
//
// Finished signals are raised from inside a step. A command queued from a
// handler waits until the finished command has left the queue, so a
// handler can never restart the command it is being told about. The channel
// is only borrowed and may be replaced at any time; the queue and the state
// are kept.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <array>

#include "common/clsErrorLog.h"
#include "common/clsHighResTimer.h"

class IIOChannel;
class clsXTimer;

class clsVexaHost : public QObject {
  Q_OBJECT
 public:
  static constexpr int QueueSlots = 600;
  static constexpr int MaxTransmissions = 3;

  // Results of the four queueing calls.
  enum QueueResult : qint16 { QueueFull = 0, PortNotOpen = 1, Queued = 2, BadListIndex = -1 };

  explicit clsVexaHost(QObject* parent = nullptr);
  // Stops the timer and sends ERR on the channel (failures ignored).
  ~clsVexaHost() override;

  void setIOChannelObj(IIOChannel* objNewIOChannel);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);

  // Clears the channel's receive buffers and sends 0x9F.
  void SendEnterVexaMode();
  // EmptyCommandQueue(true, true), then ESC.
  void SendExitVexaMode();

  float RetryTimeout() const { return m_retryTimeout; }
  void setRetryTimeout(float sngRetryTimeoutSec) { m_retryTimeout = sngRetryTimeoutSec; }
  // Queued commands, the one under way included.
  qint16 CommandQueueSize() const { return qint16(m_count); }

  // Idle: drops everything, no signal. Under way with abort: sends ERR, stops
  // the command (its Finished signal with failure when asked), drops the
  // rest. Under way without abort: drops only the waiting commands.
  void EmptyCommandQueue(bool boolAbortProcessingCommand, bool boolFireFinishedEvent);
  // Drops the get-list requests and the puts of put index
  // intSetupGetListIndex (the list programming), with no Finished signal;
  // every other command stays queued in its order. One of them under way
  // runs to its end without its Finished signal. Returns how many.
  int DropGetListCommands(qint16 intSetupGetListIndex);

  qint16 GetSingle(qint16 intCommandIndex, qint16 intWidth);
  qint16 GetList(qint16 intListIndex, qint16 intWidth);
  qint16 PutSingle(qint16 intCommandIndex, const QByteArray& bytTxData);
  qint16 PutList(qint16 intListIndex, const QByteArray& bytTxData);

  // Every command queued gets the next number, from 1 on: the number of the
  // last one queued, and while a Finished signal is delivered the number of
  // the command it reports (0 outside one). An owner that tells one of
  // several commands of one index from another compares the two.
  quint64 LastQueuedNumber() const { return m_lastNumber; }
  quint64 FinishingNumber() const { return m_finishingNumber; }

  // The step number of the command under way (or of the last one): 0..6.
  int State() const { return m_state; }
  // The host steps on its channel's arrivals: an owner's own relay of them
  // is not needed.
  bool StepsOnArrival() const { return bool(m_arrivals); }

 public slots:
  // Runs one step of the command under way; nothing while the queue is empty.
  void objVexaTimer_Tick();

 signals:
  void GetSingleFinished(bool boolSuccess, qint16 intCommandIndex, qint16 intWidth, const QByteArray& bytRxData);
  void GetListFinished(bool boolSuccess, qint16 intListIndex, qint16 intWidth, const QByteArray& bytRxData);
  void PutSingleFinished(bool boolSuccess, qint16 intCommandIndex);
  void PutListFinished(bool boolSuccess, qint16 intListIndex);

 private:
  struct Slot {
    quint8 code = 0;
    qint16 index = 0;  // command index or list number
    qint16 width = 0;  // gets: reply data bytes
    QByteArray data;   // puts: own copy of the data
    quint64 number = 0;
  };

  qint16 Enqueue(const char* what, quint8 code, qint16 index, qint16 width, const QByteArray& data);
  void StartRule();
  void RunStep();
  void GetPutCommandSetup();
  void GetPutTransmit();
  void GetWaitForSOT();
  void GetReceive();
  void GetWaitForNACK();
  void PutWaitForACK();
  void Reject(const QString& line);
  // A byte that is not the answer awaited: logged only as the first of its
  // exchange, counted after that.
  void Junk(const QString& line);
  void LogJunkCount(qint16 index);
  void DiscardBacklog();
  void Fail(const QString& line);
  void Finish(bool boolSuccess);
  void EmitFinished(const Slot& s, bool boolSuccess);
  void Arm();
  // Re-arms a wait: at 1 ms after a one-byte read took a byte (more may be
  // buffered) or when arrivals are not reported, else for the rest of the
  // time-out.
  void ArmWait(bool boolTookBytes);
  void ChannelDataAvailable();
  void Disarm();
  bool Armed() const;
  bool TimedOut() const;
  double TimeLeftMs() const;  // of the wait's time-out; negative once it is over
  IIOChannel& Channel();  // throws when none is set
  void Log(const QString& text) { m_log.LogError(QStringLiteral("clsVexaHost: ") + text); }

  QPointer<IIOChannel> m_channel;
  QMetaObject::Connection m_arrivals;
  int m_stepDepth = 0;
  bool m_arrivedInStep = false;  // an arrival reported while a step ran
  clsErrorLogRef m_log;
  clsXTimer* m_timer = nullptr;
  clsHighResTimer m_stopwatch;
  float m_retryTimeout = 3.0f;

  std::array<Slot, QueueSlots> m_queue;
  int m_head = 0;
  int m_tail = 0;
  int m_count = 0;
  quint64 m_lastNumber = 0;
  quint64 m_finishingNumber = 0;

  int m_state = 0;
  int m_transmissions = 0;
  QByteArray m_payload;
  QByteArray m_rx;  // unstuffed reply bytes: data, then the checksum
  bool m_escape = false;
  int m_received = 0;
  quint8 m_sum = 0;
  quint8 m_prevSum = 0;
  int m_junk = 0;  // stray bytes taken in the waits of the command under way

  // True while a Finished signal for the head command is being delivered and
  // that command still heads the queue.
  bool m_headFinishing = false;
  // The command under way was dropped: it ends without its signal.
  bool m_silentHead = false;
  quint64 m_finishGeneration = 0;
};
