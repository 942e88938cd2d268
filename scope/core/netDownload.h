#pragma once
// Fetches the body of one URL at a time without blocking the message loop
// and reports the result as a signal: the bytes, or a failure text made of
// "netDownload: ", the operation ("DownloadStart - ", "DownloadCancel - ",
// "AsyncReadComplete - "), a number, ": " and a description.
//
// Each reply is matched to the pending read: a reply that was cancelled or
// replaced raises nothing when it ends, so a late status page can never be
// taken for the capture that was asked for next. A read during which no
// byte arrives for TimeoutMs is aborted and reported as a failed
// completion. The read's limits may add a whole-read deadline (a number of
// time-outs) and a lowest rate: each time-out period after the first byte
// must bring that many bytes a second; without either, a slow transfer
// that keeps moving runs as long as it needs. The time-outs run on the
// program's clock (common/modClock), so a test clock drives them.
// The body is taken as it arrives and never grows past MaxBytes (by
// default the scope file reader's own ceiling): a longer one, or one whose
// announced length is longer, is aborted and reported the same way.
// A redirect is not followed: it fails the read with its HTTP status, so
// every byte comes through the one reply that the limits bound. No cookie
// is kept or sent.
#include "scope/core/clsSbfReader.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class clsXTimer;

class netDownload : public QObject {
  Q_OBJECT
 public:
  // The read option under which the server is always asked (a cached copy
  // is never taken as it is); the default of every read.
  static constexpr int ReadResynchronize = 512;
  static constexpr int DefaultTimeoutMs = 10000;
  // The number a timed-out read reports (QNetworkReply::TimeoutError).
  static constexpr int TimeoutErrorNumber = 4;
  // The number an over-long reply reports (QNetworkReply::UnknownContentError).
  static constexpr int TooLargeErrorNumber = 299;
  // The number a redirect reports (QNetworkReply::TooManyRedirectsError:
  // the downloader follows none).
  static constexpr int RedirectErrorNumber = 5;
  static constexpr qint64 DefaultMaxBytes = clsSbfReader::MaxFileBytes;
  // What the reply may hold beside the body before the network is read on.
  static constexpr qint64 ReplyBufferBytes = 64 * 1024;

  // What one read may take. Zero turns the deadline or the rate off.
  struct Limits {
    qint64 MaxBytes = DefaultMaxBytes;
    int WholeReadTimeouts = 0;     // the read ends within this many time-outs
    qint64 MinBytesPerSecond = 0;  // the lowest rate over each time-out period
  };

  explicit netDownload(QObject* parent = nullptr);
  ~netDownload() override;

  // An empty URL does nothing; a pending read is cancelled first.
  void DownloadStart(const QString& strUrl, int ardMode = ReadResynchronize);
  void DownloadStart(const QUrl& url, int ardMode = ReadResynchronize);
  // Ends the pending read; its reply raises nothing. With nothing pending
  // it does nothing.
  void DownloadCancel();

  // The decimal text of the millisecond tick count when the pending read
  // started; empty when none is pending.
  QString PendingReadName() const { return m_pendingName; }
  // The last read's bytes, shared with the DownloadSuccess receiver (no
  // copy); dropped when the next read starts.
  const QByteArray& ReceivedBytes() const { return m_bytes; }
  int TimeoutMs() const { return m_timeoutMs; }
  void setTimeoutMs(int ms) { m_timeoutMs = ms; }
  qint64 MaxBytes() const { return m_limits.MaxBytes; }
  void setMaxBytes(qint64 bytes) { m_limits.MaxBytes = bytes; }
  // The limits of the reads started from now on.
  const Limits& ReadLimits() const { return m_limits; }
  void setReadLimits(const Limits& limits) { m_limits = limits; }
  // The pending read's body bytes so far.
  qint64 BytesReceived() const { return m_body.size(); }
  // The most bytes the last read's body block (its whole room) and its
  // reply's buffer held at once.
  qint64 PeakBytesHeld() const { return m_peakHeld; }

 signals:
  void DownloadSuccess(const QByteArray& bytBytes);
  void DownloadFail(const QString& strErrorLog);

 private:
  void Finished(QNetworkReply* reply);
  void TimedOut();
  void PastDeadline();
  void RateCheck();
  void Arrived(QNetworkReply* reply);
  // A redirect's status (300 to 399) fails the read; true when it did.
  bool Redirected(QNetworkReply* reply);
  // Ends the pending read's bookkeeping: no reply, no time-out, no name.
  void StopPending();
  // Ends the pending read as failed without waiting for its reply.
  void Abandon(int number, const QString& description);
  void Fail(const char* operation, int number, const QString& description);

  QNetworkAccessManager* m_nam = nullptr;
  clsXTimer* m_timeout = nullptr;   // silence
  clsXTimer* m_deadline = nullptr;  // the whole read
  clsXTimer* m_rate = nullptr;      // each time-out period after the first byte
  QPointer<QNetworkReply> m_reply;
  QString m_pendingName;
  QByteArray m_bytes;
  QByteArray m_body;  // the pending read's bytes so far
  int m_timeoutMs = DefaultTimeoutMs;
  Limits m_limits;
  Limits m_readLimits;         // the pending read's, fixed at its start
  qint64 m_rateMark = 0;       // the body's size at the start of the rate period
  qint64 m_peakHeld = 0;
};
