/*
 * Sends a text in chunks, pausing after each with events running, and reports how the send ended.
 * The loop holds the State block by its own shared_ptr; Cancel, Abort and the destructor set a
 * flag in it and stop the running delay, and the loop reads the flags when the delay returns. A
 * new send clears the cancel and abort flags, so a Cancel given while nothing runs does not carry
 * over.
 */
#include "terminal/clsTextSender.h"

#include "common/clsHighResTimer.h"
#include "io/IIOChannel.h"

#include <limits>

// Everything the send loop touches lives here, kept alive by the loop
// itself, so the sender may be destroyed inside a pause.
struct clsTextSender::State {
  clsHighResTimer watch;
  bool alive = true;
  bool busy = false;
  bool cancel = false;
  bool abort = false;
  qint32 sent = 0;
  qint32 total = 0;
};

clsTextSender::clsTextSender(QObject* parent) : QObject(parent), m_state(std::make_shared<State>()) {}

clsTextSender::~clsTextSender() {
  m_state->alive = false;
  m_state->watch.StopHardDelayWithEvents();
}

void clsTextSender::setIOChannelObj(IIOChannel* objChannel) { m_channel = objChannel; }

bool clsTextSender::Busy() const { return m_state->busy; }
qint32 clsTextSender::SentCount() const { return m_state->sent; }
qint32 clsTextSender::TotalCount() const { return m_state->total; }
void clsTextSender::ResetSentCount() {
  if (!m_state->busy) m_state->sent = 0;
}

void clsTextSender::Cancel() {
  m_state->watch.StopHardDelayWithEvents();
  m_state->cancel = true;
}

void clsTextSender::Abort() {
  m_state->watch.StopHardDelayWithEvents();
  m_state->abort = true;
}

clsTextSender::enmSendResult clsTextSender::SendTextWithDelays(QString strText, bool boolSendLineFeeds,
                                                                qint32 lngChunkSize, double curSecondsDelay) {
  const std::shared_ptr<State> st = m_state;
  if (st->busy) return enmSendResult::Busy;
  if (!boolSendLineFeeds) strText.remove(QLatin1Char('\n'));
  // The channel drops characters without a byte; leaving them out here keeps
  // the chunks and the progress to what really goes on the wire.
  strText.removeIf([](QChar c) { return c.unicode() > 0xFF; });
  // The count is capped at 2147483647, the most a qint32 holds.
  const qint32 total = qint32(qMin<qsizetype>(strText.size(), std::numeric_limits<qint32>::max()));
  // Returns before the state is touched, so the counts still describe the previous send and
  // SendStarted is not emitted.
  if (total == 0) return enmSendResult::Empty;
  const qint32 chunk = qMax(MinChunkSize, lngChunkSize);
  const double pause = curSecondsDelay > 0 ? curSecondsDelay : 0.0;

  st->busy = true;
  st->cancel = false;
  st->abort = false;
  st->sent = 0;
  st->total = total;
  const QPointer<IIOChannel> channel = m_channel;
  const QPointer<clsTextSender> self(this);
  emit SendStarted(total);

  enmSendResult result = enmSendResult::Sent;
  // With a total of 20 and a chunk of 8 the pieces start at 0, 8 and 16 and hold 8, 8 and 4
  // characters.
  for (qint32 at = 0; at < total; at += chunk) {
    // Comes before the channel test, since m_channel may be read only while the sender exists.
    if (!st->alive || !self || st->abort) {
      result = enmSendResult::Aborted;
      break;
    }
    if (!channel || m_channel != channel) {
      result = enmSendResult::PortChanged;
      break;
    }
    const QString piece = strText.mid(at, chunk);
    if (!channel->SendString(piece)) {
      result = enmSendResult::Refused;
      break;
    }
    st->sent += qint32(piece.size());
    emit ChunkSent(qint32(piece.size()));
    // A slot on ChunkSent may have aborted the send or destroyed the sender.
    if (!st->alive || st->abort) {
      result = enmSendResult::Aborted;
      break;
    }
    st->watch.HardDelayWithEvents(pause);
    if (!st->alive || st->abort) {
      result = enmSendResult::Aborted;
      break;
    }
    if (st->cancel) {
      if (st->sent < total) result = enmSendResult::Canceled;
      break;
    }
  }
  st->busy = false;
  return result;
}
