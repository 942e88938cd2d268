#pragma once
// The screen engine: turns what the unit sends on the terminal channel into
// the terminal screen, three history renderings (normal, hexadecimal,
// decimal) and the terminal log. It has no widgets: the window hands it a
// pane sink, an options object and the terminal channel, and it runs on the
// user-interface thread from its receive timer (one batch of at most 800
// characters per 1 ms tick).
//
// Printable characters overwrite the screen at a cursor; CR, LF, BS and TAB
// act as on a simple video terminal; BEL beeps; VT homes and FF clears the
// screen; and three escape sequences are understood: ESC [ J (erase to the
// end of the screen), ESC [ 2 J (clear screen) and ESC [ 0x01 ; 0x01 ; H
// (home; the units send the byte 0x01, not the digit). Every other sequence
// prints what it swallowed, ESC and 0x01 left out.
#include "common/clsErrorLog.h"
#include "common/clsHighResTimer.h"
#include "terminal/TerminalBuffer.h"
#include "terminal/clsTerminalLog.h"

#include <QObject>
#include <QPointer>
#include <QString>

class IIOChannel;
class ITerminalOptions;
class ITerminalScreenSink;
class clsXTimer;
class QIODevice;

class clsScreenEngine : public QObject {
  Q_OBJECT
 public:
  static constexpr qint32 CharactersPerBatch = 800;
  static constexpr qint32 TerminalTextLimit = 30000;
  static constexpr qint32 HistoryTextLimit = 60000;
  // More pending than this, or print modes on: no pause after a clear-screen.
  static constexpr qint32 ClearScreenBacklog = 1536;
  static constexpr qint32 ClearScreenPauseMs = 200;
  static constexpr qint32 ReceiveIntervalMs = 1;
  // A timer tick that comes late (a busy machine) also interprets the
  // batches of the ticks it missed, up to this many more, so the pace stays
  // 800 characters a millisecond.
  static constexpr qint32 MaxCatchUpBatches = 8;
  // Received text waiting to be interpreted is held to this many
  // characters; a peer that sends faster than the ticks interpret loses the
  // excess. A flood gets one debug-log line when it starts and one with the
  // whole count when it ends (the pending text drained, or was cleared).
  static constexpr qint32 PendingTextLimit = 1 << 20;
  // A stream: arrivals at most StreamGapMs apart. While one flows and the
  // ticks keep up, the channel may leave what comes unread for up to
  // StreamHoldMs (IIOChannel::HoldArrivals), so a paced line wakes the
  // window once for several of its pieces rather than for each. The pane
  // shows at most one frame every 50 ms, and input counts as paused only
  // after 16 ms without any, so neither sees the difference. A hold costs
  // wake-ups of its own (the pause, its end): it is asked only of pieces
  // that come close enough for it to gather at least two.
  static constexpr qint32 StreamHoldMs = 4;
  static constexpr qint32 StreamGapMs = StreamHoldMs / 2;

  explicit clsScreenEngine(QObject* parent = nullptr);
  ~clsScreenEngine() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  // Not owned; read at each use. nullptr reads the stored defaults.
  void setOptionsObj(ITerminalOptions* objOptions);
  // Not owned. nullptr draws nothing.
  void setScreenSink(ITerminalScreenSink* objSink);
  // The terminal channel, lent by its owner; may be replaced at any time.
  void setIOChannelObj(IIOChannel* objChannel);
  IIOChannel* IOChannelObj() const;

  // The receive timer (1 ms). Stopped by the window's hand-over and by
  // downloads that use the port; never restarted once shutting down.
  void StartReceive();
  void StopReceive();
  // Receiving is on (started and not stopped), whether or not the timer
  // runs at this moment.
  bool ReceiveEnabled() const;
  // With wake-on-data, the timer runs only while something is pending or a
  // clear-screen waits: it sleeps when a tick leaves the engine idle and
  // wakes on the channel's DataAvailable. For channels that raise it on
  // every arrival (serial, TCP client); without it the timer polls. Bytes
  // that wake it are interpreted at once when the last tick's characters
  // are paid for at 800 a millisecond, so a steady trickle costs one
  // wake-up per arrival instead of two; otherwise the tick comes one
  // interval later.
  void setWakeOnData(bool boolWake);
  bool WakeOnData() const { return m_wakeOnData; }
  // True while the receive timer is armed (false while it sleeps).
  bool ReceiveTimerRunning() const;
  // True while the receive tick runs.
  bool InReceiveTick() const { return m_inTick; }
  qint32 ReceiveInterval() const;
  void setShuttingDown(bool boolShuttingDown);
  bool ShuttingDown() const { return m_shuttingDown; }

  // Interprets up to 800 characters from the front of strPending and
  // removes them from it; redraws the terminal pane.
  void ProcessData(QString& strPending);
  QString GetLineHeader();
  // Keeps the last N line feeds of the terminal buffer.
  void RemoveExtraTermText();
  // Cuts a buffer to at most lngMaxLength characters at a line boundary.
  void RemoveExtraText(TerminalBuffer& objBuffer, qint32 lngMaxLength);

  TerminalBuffer& TerminalBuf() { return m_term; }
  const TerminalBuffer& TerminalBuf() const { return m_term; }
  TerminalBuffer& HistoryNormal() { return m_histNormal; }
  TerminalBuffer& HistoryHex() { return m_histHex; }
  TerminalBuffer& HistoryDec() { return m_histDec; }
  // The history rendering of a print mode (0, 1, 2), nullptr otherwise.
  const TerminalBuffer* HistoryBuffer(qint32 lngPrintMode) const;
  static void ClearBuffer(TerminalBuffer& objBuffer) { objBuffer.Clear(); }
  // View > Clear Terminal / Clear History: the buffers and their panes.
  void ClearTerminal();
  void ClearHistory();
  // The state of a freshly loaded window: buffers, pending text, escape
  // state and flags cleared, logging off.
  void Reset();

  // Cuts the history renderings to 60000 characters.
  void TrimHistory();
  // Trims the history, then, when forced or when something changed and the
  // pane is visible and has no focus, shows the rendering of the history
  // print mode in the history pane, caret at the end.
  void RefreshHistory(bool boolForce);
  bool HistoryChanged() const { return m_historyChanged; }
  void setHistoryChanged(bool boolChanged) { m_historyChanged = boolChanged; }

  // N, the complete lines the terminal pane keeps; at least 1.
  qint32 LineCount() const { return m_lineCount; }
  void setLineCount(qint32 lngLineCount);
  // Fix(pane height / line height - 3), at least 1.
  static qint32 LineCountFor(double dblPaneHeight, double dblLineHeight);

  // Received characters not yet interpreted.
  const QString& PendingText() const { return m_pending; }
  qint32 PendingLength() const { return qint32(m_pending.size()); }
  // Terminal Port > Clear Receive Buffer; also ends the count of dropped
  // characters.
  void ClearReceiveBuffer();
  // Received characters dropped at the pending-text limit since the last
  // Clear Receive Buffer (or load).
  qint64 DroppedCharacters() const { return m_droppedSinceClear; }
  qint32 EscapeState() const { return m_escState; }
  bool ClearScreenPending() const { return m_clearScreen; }

  // The timer-tick clock of the line headers.
  clsHighResTimer& TickClock() { return m_tickClock; }
  void ResetTimerTick() { m_tickClock.StartTimer(); }

  // Terminal log (see clsTerminalLog::Start).
  bool StartLog(QIODevice* objDevice);
  void StopLog();
  bool Logging() const { return m_log.Active(); }
  const clsTerminalLog& Log() const { return m_log; }

 public slots:
  void tmrReceive_Timer();

 signals:
  // A log write failed and logging stopped (the reason is also in the
  // debug log); the window tells the user and updates its logging state.
  void TerminalLogFailed(const QString& strError);
  // The receive timer went to sleep: nothing is pending (wake-on-data).
  void ReceiveIdle();

 private:
  const ITerminalOptions& Options() const;
  qint32 TermMode() const;
  bool TermNormal() const { return TermMode() == 0; }
  bool TermLogs() const { return m_log.Active() && TermNormal(); }
  void ReadChannel();
  void ReceiveTimerTick();
  void Wake();
  void DataArrived();
  void EndFlood();
  void HoldStream();
  void EndStreamHold();
  void PrintModePrologue();
  void RenderCodes(ushort code);
  void ProcessDataNormal(QChar c, ushort code, qint32 index, const QString& batch);
  void ActOnControl(ushort code);
  void PrintLiteral(QChar c);
  void PrintChar(QChar c, qint32 index, const QString& batch);
  void Abandon();
  void WriteRuns(const QString& batch);
  void FinishBatch(const QString& batch);
  void Home();
  void ClearScreen();
  void EraseToEndOfScreen();
  QString TickText();
  void LogFailure(const QString& strProcedure, const QString& strDetail);
  void ReportLogFailure();

  clsErrorLogRef m_errorLog;
  ITerminalOptions* m_options = nullptr;
  ITerminalScreenSink* m_sink = nullptr;
  QPointer<IIOChannel> m_channel;
  clsXTimer* tmrReceive = nullptr;
  bool m_receiveWanted = false;
  bool m_shuttingDown = false;
  bool m_wakeOnData = false;
  bool m_sleeping = false;  // receiving is on, the timer waits for data
  bool m_inTick = false;
  qint64 m_lastTickNs = -1;  // the tick time the batches so far account for; -1 after a start
  qint32 m_catchUp = 0;      // further batches the current tick may run
  qint64 m_lastTickStartNs = -1;  // when the last tick began
  qsizetype m_lastTickChars = 0;  // and how many characters it interpreted
  qsizetype m_readInTick = 0;
  qint64 m_lastArrivalNs = -1;  // when the last read brought characters
  bool m_streaming = false;     // the last read was part of a stream
  bool m_streamHeld = false;    // a hold was asked of the channel
  qint64 m_holdAskedNs = -1;    // when
  bool m_afterHold = false;     // the last read ended a hold
  qsizetype m_lastFreeRead = 0;  // characters of the last read that ended no hold
  QMetaObject::Connection m_dataConnection;

  TerminalBuffer m_term;
  TerminalBuffer m_histNormal;
  TerminalBuffer m_histHex;
  TerminalBuffer m_histDec;
  QString m_pending;
  QString m_lastRead;
  bool m_flood = false;          // characters are being dropped
  qint64 m_floodDropped = 0;     // in this flood
  qint64 m_droppedSinceClear = 0;
  // The terminal print mode, read once per batch (options do not change
  // within one), and the batch's renderings, appended in one piece.
  qint32 m_batchMode = 0;
  bool m_inBatch = false;
  QString m_hexBatch;
  QString m_decBatch;
  qint32 m_escState = 0;
  bool m_clearScreen = false;
  bool m_historyChanged = false;
  qint32 m_lineCount = 1;

  clsHighResTimer m_tickClock;
  clsTerminalLog m_log;
  TerminalBuffer::HeaderFn m_header;
};
