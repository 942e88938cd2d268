#include "terminal/clsScreenEngine.h"

#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "io/IIOChannel.h"
#include "terminal/ITerminalScreenSink.h"
#include "terminal/clsTerminalOptionValues.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
constexpr QChar kLf = u'\n';
const QString kCrLf = QStringLiteral("\r\n");

// "<0D>" and "<13>" for every byte, made once.
struct CodePieces {
  std::array<QString, 256> hex;
  std::array<QString, 256> dec;
  CodePieces() {
    for (int i = 0; i < 256; ++i) {
      hex[i] = QStringLiteral("<%1>").arg(i, 2, 16, QLatin1Char('0')).toUpper();
      dec[i] = QStringLiteral("<%1>").arg(i);
    }
  }
};
const CodePieces& Pieces() {
  static const CodePieces p;
  return p;
}

QString HexPiece(ushort code) {
  if (code < 256) return Pieces().hex[code];
  return QStringLiteral("<%1>").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}
QString DecPiece(ushort code) {
  if (code < 256) return Pieces().dec[code];
  return QStringLiteral("<%1>").arg(code);
}

QString DatePart(const QDate& d) {
  return QString::asprintf("%02d/%02d/%04d", d.month(), d.day(), d.year());
}
QString TimePart(const QTime& t) { return QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second()); }

QString Describe(const std::exception& e) { return QString::fromLocal8Bit(e.what()); }
}  // namespace

clsScreenEngine::clsScreenEngine(QObject* parent) : QObject(parent), tmrReceive(new clsXTimer(this)) {
  tmrReceive->setInterval(ReceiveIntervalMs);
  connect(tmrReceive, &clsXTimer::Tick, this, &clsScreenEngine::ReceiveTimerTick);
  m_header = [this] { return GetLineHeader(); };
  m_tickClock.StartTimer();
}

clsScreenEngine::~clsScreenEngine() { m_log.Stop(); }

void clsScreenEngine::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_errorLog.Set(std::move(objNewErrorLog)); }
void clsScreenEngine::setOptionsObj(ITerminalOptions* objOptions) { m_options = objOptions; }
void clsScreenEngine::setScreenSink(ITerminalScreenSink* objSink) { m_sink = objSink; }
void clsScreenEngine::setIOChannelObj(IIOChannel* objChannel) {
  if (m_channel.data() == objChannel) return;
  EndStreamHold();
  disconnect(m_dataConnection);
  m_channel = objChannel;
  m_lastArrivalNs = -1;
  m_afterHold = false;
  m_lastFreeRead = 0;
  if (objChannel)
    m_dataConnection = connect(objChannel, &IIOChannel::DataAvailable, this, &clsScreenEngine::DataArrived);
  Wake();  // the new channel may hold bytes already
}
IIOChannel* clsScreenEngine::IOChannelObj() const { return m_channel.data(); }

const ITerminalOptions& clsScreenEngine::Options() const {
  static const clsTerminalOptionValues defaults;
  if (m_options) return *m_options;
  return defaults;
}

qint32 clsScreenEngine::TermMode() const {
  if (m_inBatch) return m_batchMode;
  const ITerminalOptions& o = Options();
  return o.AsciiPrintModesEnabled() ? o.TerminalCharacterPrintMode() : 0;
}

void clsScreenEngine::LogFailure(const QString& strProcedure, const QString& strDetail) {
  m_errorLog.LogError(QStringLiteral("frmTerminal: ") + strProcedure + strDetail);
}

// ---- receive timer -------------------------------------------------------

void clsScreenEngine::StartReceive() {
  if (m_shuttingDown) return;
  m_receiveWanted = true;
  m_sleeping = false;
  m_lastTickNs = -1;
  tmrReceive->setEnabled(true);
}

void clsScreenEngine::StopReceive() {
  EndStreamHold();  // whoever reads the channel now gets what came at once
  m_receiveWanted = false;
  m_sleeping = false;
  tmrReceive->setEnabled(false);
}

bool clsScreenEngine::ReceiveEnabled() const { return tmrReceive->Enabled() || m_sleeping; }
bool clsScreenEngine::ReceiveTimerRunning() const { return tmrReceive->Enabled(); }

void clsScreenEngine::setWakeOnData(bool boolWake) {
  m_wakeOnData = boolWake;
  if (!boolWake) Wake();
}

// New bytes (or a new channel): a sleeping timer runs again. The first tick
// comes one interval later, as at every start.
void clsScreenEngine::Wake() {
  if (!m_sleeping || !m_receiveWanted || m_shuttingDown) return;
  m_sleeping = false;
  m_lastTickNs = -1;  // nothing was missed while asleep
  tmrReceive->setEnabled(true);
}
void clsScreenEngine::DataArrived() {
  if (!m_sleeping || !m_receiveWanted || m_shuttingDown) return;
  const qint64 now = modClock::Clock().MonotonicNs();
  const qint64 intervalNs = qint64(std::max(1, tmrReceive->Interval())) * 1000000;
  const bool paidFor = m_lastTickStartNs < 0 ||
                       (now - m_lastTickStartNs) * CharactersPerBatch >= qint64(m_lastTickChars) * intervalNs;
  if (!paidFor) {
    Wake();
    return;
  }
  m_sleeping = false;
  m_lastTickNs = -1;
  ReceiveTimerTick();
}

qint32 clsScreenEngine::ReceiveInterval() const { return tmrReceive->Interval(); }

void clsScreenEngine::setShuttingDown(bool boolShuttingDown) { m_shuttingDown = boolShuttingDown; }

// A tick of the timer: how many whole intervals have passed since the last
// one says how many batches are due (one, unless the tick came late). The
// part of an interval left over counts towards the next tick, so ticks that
// each come a little late (a busy machine) still add up to the pace.
void clsScreenEngine::ReceiveTimerTick() {
  const qint64 now = modClock::Clock().MonotonicNs();
  const qint64 intervalNs = qint64(std::max(1, tmrReceive->Interval())) * 1000000;
  const qint64 due = m_lastTickNs < 0 ? 1 : std::max<qint64>(1, (now - m_lastTickNs) / intervalNs);
  if (m_lastTickNs < 0 || due - 1 > MaxCatchUpBatches)
    m_lastTickNs = now;  // what is missed beyond the catching up stays missed
  else
    m_lastTickNs = std::min(now, m_lastTickNs + due * intervalNs);
  m_catchUp = qint32(std::clamp<qint64>(due - 1, 0, MaxCatchUpBatches));
  m_lastTickStartNs = now;
  const qsizetype before = m_pending.size();
  m_readInTick = 0;
  tmrReceive_Timer();
  m_lastTickChars = std::max<qsizetype>(0, before + m_readInTick - m_pending.size());
  m_catchUp = 0;
}

// The timer keeps running through the tick, so ticks come at a steady 1 ms
// pace rather than 1 ms after the end of the last one; they never overlap
// (a tick that comes while one runs is dropped by the timer).
void clsScreenEngine::tmrReceive_Timer() {
  if (m_shuttingDown) {
    tmrReceive->setEnabled(false);
    m_sleeping = false;
    return;
  }
  m_inTick = true;
  try {
    if (m_clearScreen) {
      tmrReceive->setInterval(ReceiveIntervalMs);
      ClearBuffer(m_term);
      m_clearScreen = false;
    }
    ReadChannel();
    ProcessData(m_pending);
    // The batches of missed ticks; a clear-screen keeps its pause.
    for (; m_catchUp > 0 && !m_pending.isEmpty() && !m_clearScreen; --m_catchUp) ProcessData(m_pending);
    if (m_pending.isEmpty()) EndFlood();
    if (m_sink) m_sink->UpdateReceiveBufferPanel(PendingLength());
  } catch (const std::exception& e) {
    LogFailure(QStringLiteral("tmrReceive_Timer - "), Describe(e));
  } catch (...) {
    LogFailure(QStringLiteral("tmrReceive_Timer - "), QStringLiteral("Unknown error"));
  }
  m_inTick = false;
  // A stop requested while the tick ran (a nested event loop) holds.
  if (!m_receiveWanted || m_shuttingDown) {
    tmrReceive->setEnabled(false);
    m_sleeping = false;
    return;
  }
  if (m_wakeOnData && m_pending.isEmpty() && !m_clearScreen) {
    tmrReceive->setEnabled(false);
    m_sleeping = true;
    HoldStream();
    emit ReceiveIdle();
    return;
  }
  tmrReceive->setEnabled(true);
}

void clsScreenEngine::ReadChannel() {
  IIOChannel* channel = m_channel.data();
  if (!channel) return;
  QString received;
  if (!channel->ReadString(received)) return;
  const qsizetype room = std::max<qsizetype>(0, PendingTextLimit - m_pending.size());
  if (received.size() > room) {
    const qint64 dropped = received.size() - room;
    if (!m_flood) {
      LogFailure(QStringLiteral("tmrReceive_Timer - "),
                 QStringLiteral("Receive Buffer Overflow: %1 characters are waiting, %2 received characters "
                                "were dropped")
                     .arg(m_pending.size())
                     .arg(dropped));
      m_flood = true;
    }
    m_floodDropped += dropped;
    m_droppedSinceClear += dropped;
    received.truncate(room);
  }
  m_readInTick += received.size();
  if (!received.isEmpty()) {
    const qint64 now = modClock::Clock().MonotonicNs();
    // A read at the end of a hold comes when the hold ends, not when its
    // bytes came: the gap to the next read says nothing of the line's pace
    // (pieces 5 ms apart would seem 1 ms apart after every hold). What the
    // hold gathered does: three pieces' worth or more (as the last read
    // outside a hold brought) came closer than the longest gap of a stream,
    // and the next hold follows at once.
    const bool endedHold = m_streamHeld && now - m_holdAskedNs >= qint64(StreamHoldMs) * 1000000;
    const bool gatheredStream = endedHold && m_lastFreeRead > 0 && received.size() >= 3 * m_lastFreeRead;
    m_streamHeld = false;  // a hold ends before what it gathered is read
    m_streaming = gatheredStream || (!m_afterHold && m_lastArrivalNs >= 0 &&
                                     now - m_lastArrivalNs <= qint64(StreamGapMs) * 1000000);
    m_afterHold = endedHold && !gatheredStream;
    if (!endedHold) m_lastFreeRead = received.size();
    m_lastArrivalNs = now;
  }
  if (m_pending.isEmpty())
    m_pending = std::move(received);
  else
    m_pending += received;
  if (m_sink) m_sink->UpdateReceiveBufferPanel(PendingLength());
}

// The tick kept up with a stream and goes to sleep: the channel may let
// the next pieces gather (what a batch takes at most). Asked once the
// engine sleeps, so bytes that an earlier hold ending here reports wake it
// as usual.
void clsScreenEngine::HoldStream() {
  if (!m_streaming) return;
  m_streaming = false;  // one hold for each read of the stream
  IIOChannel* channel = m_channel.data();
  if (channel && channel->HoldArrivals(CharactersPerBatch, StreamHoldMs)) {
    m_streamHeld = true;
    m_holdAskedNs = modClock::Clock().MonotonicNs();
  }
}

void clsScreenEngine::EndStreamHold() {
  if (!m_streamHeld) return;
  m_streamHeld = false;
  m_streaming = false;
  if (IIOChannel* channel = m_channel.data()) channel->HoldArrivals(0, 0);
}

// The flood is over: its whole count goes to the debug log.
void clsScreenEngine::EndFlood() {
  if (!m_flood) return;
  LogFailure(QStringLiteral("tmrReceive_Timer - "),
             QStringLiteral("Receive Buffer Overflow ended: %1 received characters were dropped in all")
                 .arg(m_floodDropped));
  m_flood = false;
  m_floodDropped = 0;
}

void clsScreenEngine::ClearReceiveBuffer() {
  m_pending.clear();
  EndFlood();
  m_droppedSinceClear = 0;
  Wake();  // the next tick shows the emptied buffer
}

// ---- batches -------------------------------------------------------------

void clsScreenEngine::ProcessData(QString& strPending) {
  const qint32 total = qint32(std::min<qsizetype>(strPending.size(), std::numeric_limits<qint32>::max()));
  if (total == 0) return;
  const qint32 batchLength = std::min(total, CharactersPerBatch);
  m_historyChanged = true;
  for (TerminalBuffer* b : {&m_term, &m_histNormal, &m_histHex, &m_histDec}) {
    b->runStart = 1;
    b->runLength = 0;
  }
  // Characters taken from the front of the pending text. A character whose
  // interpretation fails counts as taken: what was written before the
  // failure must not be written twice at the next tick.
  qint32 taken = 0;
  m_batchMode = TermMode();
  m_inBatch = true;
  m_hexBatch.resize(0);  // keeps the capacity of earlier batches
  m_decBatch.resize(0);
  m_log.BeginBatch();
  try {
    const bool modes = Options().AsciiPrintModesEnabled();
    if (modes) {
      m_hexBatch.reserve(qsizetype(batchLength) * 4);
      m_decBatch.reserve(qsizetype(batchLength) * 5);
    }
    if (modes) PrintModePrologue();
    for (qint32 i = 1; i <= batchLength; ++i) {
      const QChar c = strPending.at(i - 1);
      taken = i;
      if (modes) RenderCodes(c.unicode());
      ProcessDataNormal(c, c.unicode(), i, strPending);
      if (m_clearScreen) {
        const bool fast = total > ClearScreenBacklog || modes;
        tmrReceive->setInterval(fast ? ReceiveIntervalMs : ClearScreenPauseMs);
        break;
      }
    }
  } catch (const std::exception& e) {
    LogFailure(QStringLiteral("ProcessData - "), Describe(e));
  } catch (...) {
    LogFailure(QStringLiteral("ProcessData - "), QStringLiteral("Unknown error"));
  }
  try {
    FinishBatch(strPending);
  } catch (const std::exception& e) {
    LogFailure(QStringLiteral("ProcessData - "), Describe(e));
  }
  m_log.EndBatch();
  m_inBatch = false;
  strPending.remove(0, taken);
  RemoveExtraTermText();
  RemoveExtraText(m_term, TerminalTextLimit);
  try {
    if (m_sink) m_sink->SetBoxTextAndCaret(enmTerminalBox::Terminal, m_term.text, m_term.caret);
  } catch (const std::exception& e) {
    LogFailure(QStringLiteral("ProcessData - "), Describe(e));
  }
  const QString failure = m_log.TakeFailure();
  if (!failure.isEmpty()) {
    LogFailure(QStringLiteral("ProcessData - "), failure);
    emit TerminalLogFailed(failure);
  }
}

void clsScreenEngine::WriteRuns(const QString& batch) {
  m_histNormal.WriteRun(batch, m_header);
  m_term.WriteRun(batch, m_header);  // a terminal run exists in the normal mode only
}

void clsScreenEngine::FinishBatch(const QString& batch) {
  WriteRuns(batch);
  // The batch's renderings, made character by character, go in at once.
  m_histHex.text += m_hexBatch;
  m_histDec.text += m_decBatch;
  const qint32 mode = TermMode();
  if (mode == 1 || mode == 2) {
    const QString& piece = mode == 1 ? m_hexBatch : m_decBatch;
    m_term.text += piece;
    if (m_log.Active() && !piece.isEmpty()) m_log.WritePiece(piece);
    m_term.MoveToEnd();
    if (m_log.Active()) m_log.SetLineStartToWrite();
  }
  m_histHex.MoveToEnd();
  m_histDec.MoveToEnd();
}

// ---- print modes ---------------------------------------------------------

void clsScreenEngine::PrintModePrologue() {
  const qint32 mode = TermMode();
  const bool termRenders = mode == 1 || mode == 2;
  if (termRenders && m_log.Active()) m_log.MoveWriteToEnd();
  if (!Options().AsciiPrintLineFeed()) return;
  const QString header = GetLineHeader();
  if (header.isEmpty()) return;
  if (m_histHex.text.isEmpty()) m_histHex.text = header;
  if (m_histDec.text.isEmpty()) m_histDec.text = header;
  if (termRenders) {
    if (m_term.text.isEmpty()) m_term.text = header;
    if (m_log.Active() && m_log.Size() == 0) m_log.WritePiece(header);
  }
}

// The pieces collect in the batch's renderings; the terminal buffer and
// the log take the rendering of their mode when the batch ends. Nothing
// else touches those texts in the hexadecimal and decimal modes meanwhile.
void clsScreenEngine::RenderCodes(ushort code) {
  const ITerminalOptions& o = Options();
  if (code < 256) {
    static const CodePieces& pieces = Pieces();
    const QString& hex = pieces.hex[code];
    const QString& dec = pieces.dec[code];
    m_hexBatch.append(hex.constData(), hex.size());
    m_decBatch.append(dec.constData(), dec.size());
  } else {
    m_hexBatch += HexPiece(code);
    m_decBatch += DecPiece(code);
  }
  if (o.AsciiPrintLineFeed() && code == o.AsciiPrintLineFeedByte()) {
    const QString header = GetLineHeader();
    m_hexBatch += kCrLf;
    m_hexBatch += header;
    m_decBatch += kCrLf;
    m_decBatch += header;
  }
}

// ---- one character -------------------------------------------------------

void clsScreenEngine::ProcessDataNormal(QChar c, ushort code, qint32 index, const QString& batch) {
  if (code < 32) {
    WriteRuns(batch);
    switch (m_escState) {
      case 0:
        break;
      case 1:
        m_escState = 0;
        break;
      case 2:
        if (code == 0x01) {
          m_escState = 4;
          return;
        }
        Abandon();
        break;
      case 5:
        if (code == 0x01) {
          m_escState = 6;
          return;
        }
        Abandon();
        break;
      case 3:
      case 4:
      case 6:
      case 7:
        Abandon();
        break;
      default:
        LogFailure(QStringLiteral("ProcessDataNormal - Unknown VT100 Escape State: "), QString::number(m_escState));
        m_escState = 0;
    }
    ActOnControl(code);
    return;
  }
  switch (m_escState) {
    case 0:
      break;
    case 1:
      if (c == u'[') {
        m_escState = 2;
        return;
      }
      m_escState = 0;  // the ESC is dropped
      break;
    case 2:
      if (c == u'2') {
        m_escState = 3;
        return;
      }
      if (c == u'J') {
        EraseToEndOfScreen();
        m_escState = 0;
        return;
      }
      Abandon();
      break;
    case 3:
      if (c == u'J') {
        ClearScreen();
        m_escState = 0;
        return;
      }
      Abandon();
      break;
    case 4:
    case 6:
      if (c == u';') {
        m_escState = m_escState == 4 ? 5 : 7;
        return;
      }
      Abandon();
      break;
    case 5:
      Abandon();
      break;
    case 7:
      if (c == u'H') {
        Home();
        m_escState = 0;
        return;
      }
      Abandon();
      break;
    default:
      LogFailure(QStringLiteral("ProcessDataNormal - Unknown VT100 Escape State: "), QString::number(m_escState));
      m_escState = 0;
  }
  PrintChar(c, index, batch);
}

void clsScreenEngine::Abandon() {
  // What each state swallowed, less ESC and 0x01.
  static const QString giveBack[8] = {{},
                                      {},
                                      QStringLiteral("["),
                                      QStringLiteral("[2"),
                                      QStringLiteral("["),
                                      QStringLiteral("[;"),
                                      QStringLiteral("[;"),
                                      QStringLiteral("[;;")};
  const qint32 state = m_escState;
  m_escState = 0;
  if (state < 0 || state > 7) return;
  for (QChar c : giveBack[state]) PrintLiteral(c);
}

void clsScreenEngine::PrintChar(QChar c, qint32 index, const QString& batch) {
  if (TermNormal()) {
    if (m_log.Active()) m_log.WriteChar(c, m_header);
    if (!m_term.JoinRun(index)) {
      m_term.WriteRun(batch, m_header);
      m_term.JoinRun(index);
    }
  }
  if (!m_histNormal.JoinRun(index)) {
    m_histNormal.WriteRun(batch, m_header);
    m_histNormal.JoinRun(index);
  }
}

void clsScreenEngine::PrintLiteral(QChar c) {
  m_histNormal.OverwriteChar(c, m_header);
  if (!TermNormal()) return;
  m_term.OverwriteChar(c, m_header);
  if (m_log.Active()) m_log.WriteChar(c, m_header);
}

void clsScreenEngine::ActOnControl(ushort code) {
  switch (code) {
    case 7:
      if (m_sink) m_sink->Beep();
      break;
    case 8:
      m_histNormal.Backspace();
      if (TermNormal()) {
        m_term.Backspace();
        if (m_log.Active()) m_log.Backspace();
      }
      break;
    case 9:
      PrintLiteral(u'\t');
      break;
    case 10:
      m_histNormal.LineFeed(m_header);
      if (TermNormal()) {
        m_term.LineFeed(m_header);
        if (m_log.Active()) m_log.LineFeed(m_header);
      }
      break;
    case 11:
      Home();
      break;
    case 12:
      ClearScreen();
      break;
    case 13: {
      const bool lf = Options().CarriageReturnPrintLineFeed();
      m_histNormal.CarriageReturn(lf, m_header);
      if (TermNormal()) {
        m_term.CarriageReturn(lf, m_header);
        if (m_log.Active()) m_log.CarriageReturn(lf, m_header);
      }
      break;
    }
    case 27:
      m_escState = 1;
      break;
    default:
      break;
  }
}

void clsScreenEngine::Home() {
  m_histNormal.MoveTo(m_histNormal.homeMark);
  if (!TermNormal()) return;
  m_term.MoveTo(0);
  if (m_log.Active()) m_log.Home();
}

void clsScreenEngine::ClearScreen() {
  m_histNormal.LineFeed(m_header);
  m_histNormal.homeMark = m_histNormal.Length();
  if (!TermNormal()) return;
  if (m_log.Active()) m_log.ClearScreen(m_header);
  m_clearScreen = true;
}

void clsScreenEngine::EraseToEndOfScreen() {
  m_histNormal.EraseToEnd();
  if (TermNormal()) m_term.EraseToEnd();
}

// ---- line headers --------------------------------------------------------

QString clsScreenEngine::TickText() {
  double secs = m_tickClock.ElapsedTime();
  if (secs < 0 || secs > 999999) {
    m_tickClock.StartTimer();
    secs = m_tickClock.ElapsedTime();
  }
  // The clock reads whole 0.0001 s; shown to 0.001 s, halves rounding up.
  const qint64 tenThousandths = std::llround(secs * 10000);
  const qint64 thousandths = (tenThousandths + 5) / 10;
  const QString value =
      QStringLiteral("%1.%2").arg(thousandths / 1000).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
  return value.rightJustified(10, u' ') + QStringLiteral(" (sec) | ");
}

QString clsScreenEngine::GetLineHeader() {
  const qint32 mode = Options().LineHeaderMode();
  if (mode == 0) return {};
  if (mode < 0 || mode > 7) {
    LogFailure(QStringLiteral("GetLineHeader - Unknown Line Header Mode: "), QString::number(mode));
    return {};
  }
  if (mode == 3) return TickText();
  const QDateTime now = modClock::Clock().Now();
  switch (mode) {
    case 1:
      return DatePart(now.date()) + QStringLiteral(" | ");
    case 2:
      return TimePart(now.time()) + QStringLiteral(" | ");
    case 4:
      return DatePart(now.date()) + u' ' + TimePart(now.time()) + QStringLiteral(" | ");
    case 5:
      return DatePart(now.date()) + u' ' + TickText();
    case 6:
      return TimePart(now.time()) + u' ' + TickText();
    default:
      return DatePart(now.date()) + u' ' + TimePart(now.time()) + u' ' + TickText();
  }
}

// ---- trims ---------------------------------------------------------------

void clsScreenEngine::RemoveExtraTermText() {
  try {
    const qint32 n = m_lineCount;
    if (n < 0) return;
    // The (N+1)-th line feed from the end; fewer than N+1 means nothing to
    // remove. Only the last N lines are looked at.
    const QChar* d = m_term.text.constData();
    qint32 seen = 0;
    for (qsizetype i = m_term.text.size() - 1; i >= 0; --i) {
      if (d[i] == kLf && ++seen > n) {  // n + 1 would overflow for the largest N
        m_term.CutFront(qint32(i + 1), false);
        return;
      }
    }
  } catch (const std::exception& e) {
    LogFailure(QStringLiteral("RemoveExtraTermText - "), Describe(e));
  }
}

void clsScreenEngine::RemoveExtraText(TerminalBuffer& objBuffer, qint32 lngMaxLength) {
  try {
    if (lngMaxLength < 0 || objBuffer.Length() <= lngMaxLength) return;
    const qint32 excess = objBuffer.Length() - lngMaxLength;  // a 1-based position
    const qsizetype lf = objBuffer.text.indexOf(kLf, excess - 1);
    objBuffer.CutFront(lf >= 0 ? qint32(lf + 1) : excess, true);
  } catch (const std::exception& e) {
    LogFailure(QStringLiteral("RemoveExtraText - "), Describe(e));
  }
}

void clsScreenEngine::setLineCount(qint32 lngLineCount) { m_lineCount = std::max(1, lngLineCount); }

qint32 clsScreenEngine::LineCountFor(double dblPaneHeight, double dblLineHeight) {
  if (!(dblLineHeight > 0) || !std::isfinite(dblPaneHeight)) return 1;
  const double lines = std::trunc(dblPaneHeight / dblLineHeight - 3);
  if (!(lines >= 1)) return 1;
  return lines >= std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() : qint32(lines);
}

// ---- buffers and history -------------------------------------------------

const TerminalBuffer* clsScreenEngine::HistoryBuffer(qint32 lngPrintMode) const {
  switch (lngPrintMode) {
    case 0:
      return &m_histNormal;
    case 1:
      return &m_histHex;
    case 2:
      return &m_histDec;
    default:
      return nullptr;
  }
}

void clsScreenEngine::ClearTerminal() {
  ClearBuffer(m_term);
  if (m_sink) m_sink->SetBoxTextAndCaret(enmTerminalBox::Terminal, QString(), 0);
}

void clsScreenEngine::ClearHistory() {
  ClearBuffer(m_histNormal);
  ClearBuffer(m_histHex);
  ClearBuffer(m_histDec);
  if (m_sink) m_sink->SetBoxTextAndCaret(enmTerminalBox::History, QString(), 0);
}

void clsScreenEngine::Reset() {
  for (TerminalBuffer* b : {&m_term, &m_histNormal, &m_histHex, &m_histDec}) ClearBuffer(*b);
  m_pending.clear();
  EndFlood();
  m_droppedSinceClear = 0;
  m_escState = 0;
  m_clearScreen = false;
  m_historyChanged = false;
  m_log.Stop();
}

void clsScreenEngine::TrimHistory() {
  RemoveExtraText(m_histNormal, HistoryTextLimit);
  RemoveExtraText(m_histHex, HistoryTextLimit);
  RemoveExtraText(m_histDec, HistoryTextLimit);
}

void clsScreenEngine::RefreshHistory(bool boolForce) {
  TrimHistory();
  if (!boolForce) {
    if (!m_sink || m_sink->HistoryPaneActive() || !m_historyChanged) return;
    if (!m_sink->HistoryPaneVisible()) return;
  }
  const TerminalBuffer* b = HistoryBuffer(Options().HistoryCharacterPrintMode());
  if (b && m_sink) m_sink->SetBoxTextAndCaret(enmTerminalBox::History, b->text, b->Length());
  m_historyChanged = false;
}

// ---- terminal log --------------------------------------------------------

bool clsScreenEngine::StartLog(QIODevice* objDevice) { return m_log.Start(objDevice); }
void clsScreenEngine::StopLog() { m_log.Stop(); }
