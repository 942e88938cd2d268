#pragma once
// The chunked text send over the terminal channel: the text goes out in
// pieces of a chunk size, each followed by a pause that processes events
// (so the receive timer and the progress window keep running), until the
// text ends or the user cancels. Used by Send Text File, Paste and the
// terminal-port DSP download.
//
// Beyond a plain loop it guards the send against what may happen during a
// pause: a chunk the channel refuses (the port closed) stops the send and
// says so, a channel replaced or released by its owner stops it too, a
// second send asked for while one runs is refused rather than interleaved,
// and Abort() (window unload) or the sender's destruction ends the pause at
// once without touching freed memory. SentCount() only ever counts
// characters the channel took.
#include "io/IIOChannel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class clsTextSender : public QObject {
  Q_OBJECT
 public:
  enum class enmSendResult {
    Sent,         // the whole text went out (a Cancel in the last pause included)
    Empty,        // nothing to send; nothing was touched
    Canceled,     // Cancel ended the send after a pause
    Refused,      // the channel did not take a chunk (port closed, write error)
    PortChanged,  // the owner replaced or released the channel during the send
    Aborted,      // Abort() or destruction ended the send
    Busy,         // another send was running; this one sent nothing
  };
  static constexpr qint32 MinChunkSize = 1;

  explicit clsTextSender(QObject* parent = nullptr);
  ~clsTextSender() override;

  // The terminal channel, lent by its owner; may be replaced at any time.
  void setIOChannelObj(IIOChannel* objChannel);
  IIOChannel* IOChannelObj() const { return m_channel.data(); }

  // Removes the line feeds when boolSendLineFeeds is off (carriage returns
  // stay) and the characters that have no byte (above U+00FF), then sends.
  // A chunk size below 1 counts as 1; a negative pause as none.
  enmSendResult SendTextWithDelays(QString strText, bool boolSendLineFeeds, qint32 lngChunkSize,
                                   double curSecondsDelay);

  bool Busy() const;
  // Characters the channel took in the current (or last) send, and the
  // length of its text.
  qint32 SentCount() const;
  qint32 TotalCount() const;
  void ResetSentCount();

  // The progress window's Cancel: ends the running pause at once; no
  // further chunk goes out.
  void Cancel();
  // Unload: ends a running send at once, without a further chunk.
  void Abort();

 signals:
  // A non-empty send starts: the progress window's Min is 0, Max the total.
  void SendStarted(qint32 lngTotal);
  // A chunk was taken by the channel (before its pause).
  void ChunkSent(qint32 lngChunkLength);

 private:
  struct State;
  std::shared_ptr<State> m_state;
  QPointer<IIOChannel> m_channel;
};
