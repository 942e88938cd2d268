#pragma once
// The VEXA block loader: moves a byte image between the program and a unit
// in VEXA mode, in stuffed, checksummed blocks of up to 256 data bytes.
// Upload fetches a given number of bytes from the unit (the command and
// fault/warning table images); Download sends an image to the unit (software
// images). A 1 ms step timer drives the step machine (download states 0-10,
// upload states 11-15); the result arrives through DownloadFinished or
// UploadFinished, raised while the loader still counts as loading.
//
// The loader shares the channel with the command host; the owner runs one of
// the two at a time.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <initializer_list>

#include "common/clsErrorLog.h"
#include "common/clsHighResTimer.h"

class IIOChannel;
class clsXTimer;

class clsVexaHostLoader : public QObject {
  Q_OBJECT
 public:
  static constexpr int BlockSize = 256;
  static constexpr int MaxSends = 3;
  // The largest upload accepted; a unit's byte count above it is refused
  // before anything is sized.
  static constexpr qint32 MaxUploadBytes = 16 * 1024 * 1024;

  explicit clsVexaHostLoader(QObject* parent = nullptr);
  // Stops the timer, marks the loader idle and sends ERR (failures ignored).
  ~clsVexaHostLoader() override;

  void setIOChannelObj(IIOChannel* objNewIOChannel);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);

  float RetryTimeout() const { return m_retryTimeout; }
  void setRetryTimeout(float sngRetryTO) { m_retryTimeout = sngRetryTO; }
  float MainTimeout() const { return 10.0f; }

  // Ends a running transfer (ERR sent; the Finished signal with failure when
  // asked); nothing when none runs, nor from a Finished handler (that
  // transfer has ended already).
  void CancelLoad(bool boolFireFinishedEvent);

  // False when a transfer runs or the image is empty.
  bool Download(const QByteArray& bytDownloadBytes);
  qint16 DownloadPercentDone() const;
  qint32 DownloadBlocksSent() const { return m_blocksBuilt; }
  qint32 DownloadBytesSent() const { return m_downloadPos; }

  // False when a transfer runs or the count is outside 1..MaxUploadBytes.
  bool Upload(qint32 lngNumOfBytesToUpload);
  qint16 UploadPercentDone() const;
  qint32 UploadBlocksReceived() const { return m_blocksReceived; }

  bool Loading() const { return m_loading; }
  int State() const { return m_state; }

 public slots:
  void tmrVexaLoad_Tick();

 signals:
  void DownloadFinished(bool boolSuccess);
  void UploadFinished(bool boolSuccess, const QByteArray& bytRxData);

 private:
  void RunStep();
  void SendControl(quint8 b, int nextState);
  void DownloadWaitForACK();
  void DownloadSendSOT();
  void DownloadWaitForSOT();
  void DownloadBuildBlock();
  void DownloadSendSOB();
  void DownloadWaitForSOB();
  void DownloadTransmitBlock();
  void DownloadSendEOB();
  void DownloadWaitForEOBACK();
  void DownloadSendEOT();
  void DownloadWaitForEOT();
  void UploadWaitForSOT();
  void UploadWaitForSOB();
  void UploadReceiveBlock();
  void UploadCheckBlock();
  void UploadWaitForEOT();
  // Logs why the block is refused and asks for it again with NACK (state
  // 12), or fails the upload once the block has been refused MaxSends times.
  void RefuseBlock(const char* step, const QString& cause);
  // Reads up to the first of the answers awaited; every other byte is a
  // stray one, logged only as the first of its wait and counted after that.
  bool ReadAnswer(quint8& b, std::initializer_list<quint8> answers, const char* wait);
  void LogJunkCount();
  void Fail(const QString& line);
  void KillLoad(bool boolFireFinishedEvent);
  void Succeed();
  // Raises the Finished signal of the running direction, then marks the
  // loader idle unless a handler destroyed it.
  void RaiseFinished(bool boolSuccess);
  void GoTo(int state);  // sets the state and arms the timer
  void Arm();
  void Disarm();
  bool TimedOut() const;
  IIOChannel& Channel();
  void Log(const QString& text) { m_log.LogError(QStringLiteral("clsVexaLoader: ") + text); }

  QPointer<IIOChannel> m_channel;
  clsErrorLogRef m_log;
  clsXTimer* m_timer = nullptr;
  clsHighResTimer m_stopwatch;
  float m_retryTimeout = 3.0f;

  bool m_loading = false;
  bool m_finishing = false;  // a Finished signal is being raised
  bool m_downloading = false;
  int m_state = 0;
  qint32 m_totalBlocks = 0;

  QByteArray m_image;
  qint32 m_downloadPos = 0;
  bool m_lastBlockBuilt = false;
  qint32 m_blocksBuilt = 0;
  QByteArray m_block;  // as it goes on the wire
  int m_blockSends = 0;
  int m_controlSends = 0;

  qint32 m_uploadCount = 0;
  QByteArray m_upload;  // accepted data, in order
  qint32 m_blocksReceived = 0;
  QByteArray m_rxBlock;  // unstuffed bytes of the block being received
  bool m_escape = false;
  int m_blockNacks = 0;  // NACKs sent since the last block was accepted
  int m_junk = 0;  // stray bytes taken in the wait under way
  QString m_junkWait;
};
