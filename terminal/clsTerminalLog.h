#pragma once
// The terminal log mirror: while logging runs, the log file follows the
// terminal screen at explicit byte positions (write W, line start S, home H,
// all 1-based), so it holds what the screen showed rather than the raw
// stream: a carriage return or Home makes later text overwrite the file.
//
// A write that fails stops logging (the screen goes on without it); the
// reason stays readable through TakeFailure() until taken.
//
// Between BeginBatch() and EndBatch() the writes of contiguous bytes are
// collected and go to the device as one write per run (one seek per run,
// not per character); the file's bytes come out the same. Outside a batch
// every operation reaches the device at once.
#include <QIODevice>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

class clsTerminalLog {
 public:
  using HeaderFn = std::function<QString()>;

  // The device must be open for reading and writing (not appending) and
  // random-access; it is emptied (a file or buffer) or must be empty. The
  // caller keeps it and closes it after Stop().
  bool Start(QIODevice* objDevice);
  void Stop();
  bool Active() const { return m_active; }

  qint64 WritePosition() const { return m_w; }
  qint64 LineStartPosition() const { return m_s; }
  qint64 HomePosition() const { return m_h; }
  qint64 Size() const { return m_size; }

  // Header when due (W at S or the file empty), then the character at W.
  void WriteChar(QChar c, const HeaderFn& header);
  void Backspace();
  void LineFeed(const HeaderFn& header);
  void CarriageReturn(bool boolLineFeedToo, const HeaderFn& header);
  void Home();
  void ClearScreen(const HeaderFn& header);
  // Print-mode pieces are written at W with no header check.
  void WritePiece(const QString& strPiece);
  void MoveWriteToEnd() { m_w = m_size + 1; }
  void SetLineStartToWrite() { m_s = m_w; }

  // Collects the writes until EndBatch(), which writes what is collected.
  void BeginBatch();
  void EndBatch();

  // The text of a failure that stopped logging, once; empty when none.
  QString TakeFailure();

 private:
  void WriteHeader(const HeaderFn& header);
  bool WriteAt(const char* data, qint64 n);
  bool WriteToDevice(qint64 at, const char* data, qint64 n);
  bool InCache(qint64 at, qint64 n) const;
  void PatchCache(qint64 at, const char* data, qint64 n);
  bool FlushRun();
  void Fail(const QString& strWhat);
  QIODevice* Device();

  QPointer<QIODevice> m_dev;
  bool m_active = false;
  qint64 m_size = 0;
  qint64 m_w = 1;
  qint64 m_s = 1;
  qint64 m_h = 1;
  // The 0-based offset of the last line feed ever written (-1: none): no
  // line feed lies after it, so a line feed at the end needs no read.
  qint64 m_lastLf = -1;
  bool m_batching = false;
  std::string m_run;     // collected bytes, to go at m_runAt (0-based)
  qint64 m_runAt = 0;
  // Bytes of the file read back by a line feed, from m_cacheAt (0-based),
  // kept equal to what is written over them.
  QByteArray m_cache;
  qint64 m_cacheAt = 0;
  static constexpr qint64 ReadChunk = 16384;
  static constexpr qint64 MaxGapFill = 256;
  QString m_failure;
};
