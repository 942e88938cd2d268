#include "protocols/clsVexaHost.h"

#include "common/clsXTimer.h"
#include "common/modSteps.h"
#include "io/IIOChannel.h"
#include "protocols/modVexa.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace modVexa;

namespace {
QString Num(qint64 n) { return QString::number(n); }
// Synchronous chains of commands that fail at setup are started from the
// timer past this depth, so a long queue never deepens the stack.
constexpr int MaxStartDepth = 16;
}  // namespace

clsVexaHost::clsVexaHost(QObject* parent) : QObject(parent), m_timer(new clsXTimer(this)) {
  m_timer->setInterval(1);
  connect(m_timer, &clsXTimer::Tick, this, &clsVexaHost::objVexaTimer_Tick);
}

clsVexaHost::~clsVexaHost() {
  m_timer->setEnabled(false);
  if (m_channel) m_channel->SendByte(ERR);
}

void clsVexaHost::setIOChannelObj(IIOChannel* objNewIOChannel) {
  if (m_arrivals) disconnect(m_arrivals);
  m_arrivals = {};
  m_channel = objNewIOChannel;
  if (objNewIOChannel && objNewIOChannel->ReportsArrivals())
    m_arrivals = connect(objNewIOChannel, &IIOChannel::DataAvailable, this, &clsVexaHost::ChannelDataAvailable);
}

void clsVexaHost::ChannelDataAvailable() {
  if (m_stepDepth > 0) {
    // Sent from inside a step (a channel that answers at once): the step
    // polls again a tick later instead of waiting for its time-out.
    m_arrivedInStep = true;
    if (Armed()) Arm();
    return;
  }
  try {
    objVexaTimer_Tick();
  } catch (...) {
    Log(QStringLiteral("ChannelDataAvailable - ") + modSteps::CaughtReason());
  }
}

void clsVexaHost::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

void clsVexaHost::SendEnterVexaMode() {
  if (!m_channel) return;
  m_channel->ClearReceiveBuffers();
  m_channel->SendByte(VexaEscape);
}

void clsVexaHost::SendExitVexaMode() {
  EmptyCommandQueue(true, true);
  if (m_channel) m_channel->SendByte(ExitVexa);
}

void clsVexaHost::Arm() {
  m_timer->setInterval(1);
  m_timer->setEnabled(true);
}

void clsVexaHost::ArmWait(bool boolTookBytes) {
  if (boolTookBytes || !m_arrivals || m_arrivedInStep || !m_channel) {
    Arm();
    return;
  }
  // Nothing is buffered and the next arrival steps the host: only the
  // time-out is left to watch for.
  const double ms = std::max(0.0, TimeLeftMs());
  const int interval = ms >= double(std::numeric_limits<int>::max() / 2) ? std::numeric_limits<int>::max() / 2
                                                                          : int(ms) + 1;
  m_timer->setInterval(interval);
  m_timer->setEnabled(true);
}
void clsVexaHost::Disarm() { m_timer->setEnabled(false); }
bool clsVexaHost::Armed() const { return m_timer->Enabled(); }
bool clsVexaHost::TimedOut() const { return m_stopwatch.ElapsedTime() > double(m_retryTimeout); }
double clsVexaHost::TimeLeftMs() const { return (double(m_retryTimeout) - m_stopwatch.ElapsedTime()) * 1000.0; }

IIOChannel& clsVexaHost::Channel() {
  if (!m_channel) throw std::runtime_error("No IO Channel");
  return *m_channel;
}

void clsVexaHost::EmptyCommandQueue(bool boolAbortProcessingCommand, bool boolFireFinishedEvent) {
  if (boolAbortProcessingCommand || !Armed()) m_silentHead = false;
  if (!Armed()) {
    m_head = m_tail = m_count = 0;
    // Called from a Finished handler: the finished command is gone too.
    m_headFinishing = false;
    return;
  }
  if (!boolAbortProcessingCommand) {
    m_tail = (m_head + 1) % QueueSlots;
    m_count = 1;
    return;
  }
  if (m_channel) m_channel->SendByte(ERR);
  Disarm();
  const Slot aborted = m_queue[m_head];
  LogJunkCount(aborted.index);
  m_head = m_tail = m_count = 0;
  m_headFinishing = false;
  if (m_channel) {
    // A hold for the rest of the aborted reply would keep the next
    // command's answer back until it ran out.
    m_channel->HoldArrivals(0, 0);
    m_channel->ClearReceiveBuffers();
  }
  // The queue is already empty here, so a command queued by the handler is
  // kept and started, never dropped behind the caller's back.
  if (boolFireFinishedEvent) {
    Log(QStringLiteral("EmptyCommandQueue - Command Aborted: ") + Num(aborted.index));
    EmitFinished(aborted, false);
  }
}

int clsVexaHost::DropGetListCommands(qint16 intSetupGetListIndex) {
  auto drop = [intSetupGetListIndex](const Slot& s) {
    return s.code == CodeGetList || (s.code == CodePutSingle && s.index == intSetupGetListIndex);
  };
  if (m_count <= 0) return 0;
  int dropped = 0;
  std::vector<Slot> kept;
  kept.reserve(size_t(m_count));
  for (int k = 0; k < m_count; ++k) {
    const Slot& s = m_queue[(m_head + k) % QueueSlots];
    // The head stays: one under way runs to its end, so its answer never
    // lands in the next command's wait; a dropped one ends silently.
    if (k == 0) {
      kept.push_back(s);
      if (!m_headFinishing && drop(s)) {
        m_silentHead = true;
        ++dropped;
      }
    } else if (drop(s)) {
      ++dropped;
    } else {
      kept.push_back(s);
    }
  }
  for (size_t k = 0; k < kept.size(); ++k) m_queue[k] = kept[k];
  m_head = 0;
  m_count = int(kept.size());
  m_tail = m_count % QueueSlots;
  return dropped;
}

qint16 clsVexaHost::Enqueue(const char* what, quint8 code, qint16 index, qint16 width, const QByteArray& data) {
  const QString name = QString::fromLatin1(what);
  if (m_count >= QueueSlots) {
    Log(name + QStringLiteral(" - Queue Is Full"));
    return QueueFull;
  }
  if (!m_channel || !m_channel->PortOpen()) {
    Log(name + QStringLiteral(" - Port Is Not Open"));
    return PortNotOpen;
  }
  if (code == CodeGetList && (index < 0 || index > 2)) {
    Log(QStringLiteral("GetList - List Index Out Of Bounds: ") + Num(index));
    return BadListIndex;
  }
  Slot& s = m_queue[m_tail];
  s.code = code;
  s.index = index;
  s.width = width;
  s.data = data;
  s.number = ++m_lastNumber;
  ++m_count;
  m_tail = (m_tail + 1) % QueueSlots;
  StartRule();
  return Queued;
}

qint16 clsVexaHost::GetSingle(qint16 intCommandIndex, qint16 intWidth) {
  return Enqueue("GetSingle", CodeGetSingle, intCommandIndex, intWidth, {});
}
qint16 clsVexaHost::GetList(qint16 intListIndex, qint16 intWidth) {
  return Enqueue("GetList", CodeGetList, intListIndex, intWidth, {});
}
qint16 clsVexaHost::PutSingle(qint16 intCommandIndex, const QByteArray& bytTxData) {
  return Enqueue("PutSingle", CodePutSingle, intCommandIndex, 0, bytTxData);
}
qint16 clsVexaHost::PutList(qint16 intListIndex, const QByteArray& bytTxData) {
  return Enqueue("PutList", CodePutList, intListIndex, 0, bytTxData);
}

void clsVexaHost::StartRule() {
  if (m_count <= 0 || Armed() || m_headFinishing) return;
  static thread_local int depth = 0;
  m_transmissions = 0;
  m_state = 0;
  if (depth >= MaxStartDepth) {
    Arm();  // the setup step runs on the next tick
    return;
  }
  ++depth;
  try {
    if (m_channel) m_channel->ClearReceiveBuffers();
    RunStep();
  } catch (...) {
    --depth;
    throw;
  }
  --depth;
}

void clsVexaHost::objVexaTimer_Tick() {
  if (m_count <= 0 || m_headFinishing) return;
  Disarm();
  RunStep();
}

void clsVexaHost::RunStep() {
  struct Depth {
    clsVexaHost& h;
    explicit Depth(clsVexaHost& host) : h(host) {
      if (h.m_stepDepth++ == 0) h.m_arrivedInStep = false;
    }
    ~Depth() { --h.m_stepDepth; }
  } depth(*this);
  const char* prefix = "objVexaTimer_Tick - ";
  try {
    switch (m_state) {
      case 0:
        prefix = "GetPutCommandSetup - ";
        GetPutCommandSetup();
        break;
      case 1:
      case 5:
        prefix = "GetPutTransmit - ";
        GetPutTransmit();
        break;
      case 2: GetWaitForSOT(); break;
      case 3: GetReceive(); break;
      case 4: GetWaitForNACK(); break;
      case 6: PutWaitForACK(); break;
      default: Fail(QStringLiteral("objVexaTimer_Tick - Unknown State: ") + Num(m_state)); break;
    }
  } catch (const std::exception& e) {
    Fail(QString::fromLatin1(prefix) + QString::fromLocal8Bit(e.what()));
  }
}

void clsVexaHost::GetPutCommandSetup() {
  Channel().ClearReceiveBuffers();
  m_rx.clear();
  m_junk = 0;
  const Slot& s = m_queue[m_head];
  switch (s.code) {
    case CodeGetSingle:
      m_payload = GetSinglePayload(s.index);
      m_state = 1;
      Arm();
      break;
    case CodeGetList:
      if (s.index < 0 || s.index > 2) {
        Fail(QStringLiteral("GetPutCommandSetup - Get List Index Out Of Range: ") + Num(s.index));
        return;
      }
      m_payload = GetListPayload(s.index);
      m_state = 1;
      RunStep();
      break;
    case CodePutSingle:
      m_payload = PutSinglePayload(s.index, s.data);
      m_state = 5;
      Arm();
      break;
    case CodePutList:
      if (s.index < 0 || s.index > 2) {
        Fail(QStringLiteral("GetPutCommandSetup - Put List Index Out Of Range: ") + Num(s.index));
        return;
      }
      m_payload = PutListPayload(s.index, s.data);
      m_state = 5;
      Arm();
      break;
    default:
      Fail(QStringLiteral("GetPutCommandSetup - Unknown VEXA Command: ") + Num(s.code));
      break;
  }
}

void clsVexaHost::GetPutTransmit() {
  if (m_transmissions >= MaxTransmissions) {
    Fail(QStringLiteral("GetPutTransmit - Max Resend Count Reached"));
    return;
  }
  Channel().SendBytes(BuildRequestFrame(m_payload));
  ++m_transmissions;
  m_state = (m_state == 1) ? 2 : 6;
  m_stopwatch.StartTimer();
  // The answer cannot be in yet unless it came while sending.
  ArmWait(false);
}

void clsVexaHost::GetWaitForSOT() {
  const Slot& s = m_queue[m_head];
  quint8 b = 0;
  const bool took = Channel().ReadByte(b);
  if (took) {
    if (b == SOT) {
      if (s.width < 0) throw std::runtime_error("Reply Width Out Of Range: " + std::to_string(s.width));
      m_rx = QByteArray(int(s.width) + 1, '\0');
      m_escape = false;
      m_received = 0;
      m_sum = m_prevSum = 0;
      m_state = 3;
      m_stopwatch.StartTimer();
      GetReceive();
      return;
    }
    if (b == ERR) {
      Fail(QStringLiteral("GetWaitForSOT - ERR Received"));
      return;
    }
    Junk(QStringLiteral("GetWaitForSOT - Byte Drained: ") + Num(b) + QStringLiteral(", Index: ") + Num(s.index));
  }
  if (TimedOut()) {
    DiscardBacklog();
    Reject(QStringLiteral("GetWaitForSOT - Timed Out, Index: ") + Num(s.index));
  } else {
    ArmWait(took);
  }
}

void clsVexaHost::GetReceive() {
  QByteArray chunk;
  bool eot = false;
  if (Channel().ReadBytes(chunk)) {
    for (char c : chunk) {
      const auto b = quint8(c);
      switch (b) {
        case SOT:
        case SOB:
        case EOB:
        case ACK:
        case NACK:
        case BAD_DATA:
        case ERR:
          Reject(QStringLiteral("GetReceive - Bad Data Stuff: ") + Num(b));
          return;
        case VexaEscape: m_escape = true; break;
        case EOT: eot = true; break;
        default: {
          const quint8 stored = m_escape ? quint8(b + 1) : b;
          m_escape = false;
          if (m_received >= m_rx.size())
            throw std::runtime_error("Reply Longer Than Receive Buffer: " + std::to_string(m_rx.size()));
          m_rx[m_received] = char(stored);
          m_prevSum = m_sum;
          m_sum = quint8(m_sum + (stored ^ quint8(m_received & 0xFF)));
          ++m_received;
          break;
        }
      }
    }
  }
  const Slot& s = m_queue[m_head];
  if (!eot) {
    if (TimedOut()) {
      Reject(QStringLiteral("GetReceive - Timed Out"));
    } else {
      ArmWait(false);  // the read took all that was buffered
      // The rest is at least a byte for every data byte still to come and
      // the EOT: a paced line need not wake the host for each piece of it.
      // The hold ends before the time-out, so the time-out sees all that came.
      if (m_arrivals && !m_arrivedInStep) {
        const double leftMs = TimeLeftMs();
        const int rest = int(s.width) + 1 - m_received + 1;
        m_channel->HoldArrivals(rest, leftMs > 2.0 ? int(std::min(leftMs - 1.0, 1e6)) : 0);
      }
    }
    return;
  }
  if (m_received == int(s.width) + 1) {
    const auto received = quint8(m_rx[m_received - 1]);
    if (received == m_prevSum)
      Finish(true);
    else
      Reject(QStringLiteral("GetReceive - Bad Checksum, Calculated: ") + Num(m_prevSum) +
             QStringLiteral(", Received: ") + Num(received));
    return;
  }
  Reject(QStringLiteral("GetReceive - Incorrect Number Of Bytes Received, Expected: ") + Num(s.width) +
         QStringLiteral(", Received: ") + Num(m_received - 1));
}

void clsVexaHost::Reject(const QString& line) {
  Log(line);
  Channel().SendByte(NACK);
  m_state = 4;
  Arm();
  m_stopwatch.StartTimer();
}

void clsVexaHost::GetWaitForNACK() {
  const Slot& s = m_queue[m_head];
  quint8 b = 0;
  const bool took = Channel().ReadByte(b);
  if (took) {
    if (b == NACK) {
      Log(QStringLiteral("GetWaitForNACK - NACK Received, Index: ") + Num(s.index));
      m_state = 1;
      Arm();
      return;
    }
    Junk(QStringLiteral("GetWaitForNACK - Not a NACK Received: ") + Num(b) + QStringLiteral(", Index: ") +
         Num(s.index));
  }
  // Junk does not hold the wait open: a line that never stops sending ends
  // it by the same time-out as silence.
  if (TimedOut()) {
    DiscardBacklog();
    Log(QStringLiteral("GetWaitForNACK - Timed Out, Index: ") + Num(s.index));
    m_state = 1;
    Arm();
    return;
  }
  ArmWait(took);
}

void clsVexaHost::PutWaitForACK() {
  const Slot& s = m_queue[m_head];
  quint8 b = 0;
  if (Channel().ReadByte(b)) {
    if (b == ACK) {
      Finish(true);
    } else if (b == ERR) {
      Fail(QStringLiteral("PutWaitForACK - ERR Received - Bad Put Table Access? - Index: ") + Num(s.index));
    } else if (b == BAD_DATA) {
      Fail(QStringLiteral("PutWaitForACK - BAD_DATA Received - Index: ") + Num(s.index));
    } else {
      Junk(QStringLiteral("PutWaitForACK - Bad Byte: ") + Num(b) + QStringLiteral(", Index: ") + Num(s.index));
      m_state = 5;
      Arm();
    }
    return;
  }
  if (TimedOut()) {
    DiscardBacklog();
    Log(QStringLiteral("PutWaitForACK - Timed Out"));
    m_state = 5;
    Arm();
    return;
  }
  ArmWait(false);
}

void clsVexaHost::Junk(const QString& line) {
  // The first stray byte of an exchange is logged as it comes; the rest
  // are only counted, so a noisy line cannot flood the log.
  if (m_junk++ == 0) Log(line);
}

void clsVexaHost::LogJunkCount(qint16 index) {
  if (m_junk > 1)
    Log(QStringLiteral("Stray Bytes Not Logged: ") + Num(m_junk - 1) + QStringLiteral(", Index: ") + Num(index));
  m_junk = 0;
}

void clsVexaHost::DiscardBacklog() {
  // What is still buffered when an answer is overdue is stale: drop it in
  // one go rather than draining it a byte a step through later waits.
  if (m_channel) m_channel->ClearReceiveBuffers();
}

void clsVexaHost::Fail(const QString& line) {
  Log(line);
  Finish(false);
}

void clsVexaHost::EmitFinished(const Slot& s, bool boolSuccess) {
  const quint64 outer = m_finishingNumber;
  m_finishingNumber = s.number;
  QPointer<clsVexaHost> self(this);  // a handler may delete the host
  try {
    switch (s.code) {
      case CodeGetSingle: emit GetSingleFinished(boolSuccess, s.index, s.width, m_rx.left(qMax<int>(0, s.width))); break;
      case CodeGetList: emit GetListFinished(boolSuccess, s.index, s.width, m_rx.left(qMax<int>(0, s.width))); break;
      case CodePutSingle: emit PutSingleFinished(boolSuccess, s.index); break;
      case CodePutList: emit PutListFinished(boolSuccess, s.index); break;
      default: break;
    }
  } catch (...) {
    // A failing handler is the owner's business; the queue goes on.
    Log(QStringLiteral("EmitFinished - ") + modSteps::CaughtReason());
  }
  if (self) m_finishingNumber = outer;
}

void clsVexaHost::Finish(bool boolSuccess) {
  Disarm();
  const Slot s = m_queue[m_head];
  LogJunkCount(s.index);
  const quint64 generation = ++m_finishGeneration;
  m_headFinishing = true;
  QPointer<clsVexaHost> self(this);
  const bool silent = m_silentHead;
  m_silentHead = false;
  if (!silent) EmitFinished(s, boolSuccess);
  if (!self) return;
  if (m_headFinishing && m_finishGeneration == generation) {
    m_headFinishing = false;
    m_head = (m_head + 1) % QueueSlots;
    if (--m_count < 0) m_head = m_tail = m_count = 0;
  }
  StartRule();
}
