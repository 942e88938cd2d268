#pragma once
// The open terminal log file. The log is written into a new file beside the
// chosen one, which takes the chosen name as soon as its first write went
// through (or at Finish, for a log that stayed empty). So a file of that
// name is replaced only by a log that could be written: a log that cannot
// be created, or whose first write fails, leaves the old file as it was.
// Once renamed, the file is the chosen one and keeps what was written.
//
// After the first write the file holds what is written back and writes it
// in one go when FlushDelayMs have passed since the first byte it holds,
// when it holds HeldLimit bytes, before a seek, a read or the close: a
// stream costs a few writes a second, not one for every piece, and a crash
// loses at most that much. A write that fails at its time stops all later
// ones and is reported by WriteFailed; one that fails within a write or a
// seek fails that call.
#include <QByteArray>
#include <QFile>
#include <QString>

class clsXTimer;

class clsTerminalLogFile : public QFile {
  Q_OBJECT
 public:
  static constexpr int FlushDelayMs = 200;
  static constexpr qint64 HeldLimit = 16384;

  clsTerminalLogFile();
  ~clsTerminalLogFile() override;

  // Creates the new file beside strTargetPath and opens it for reading and
  // writing. False with errorText when it cannot; nothing is changed then.
  bool Open(const QString& strTargetPath, QString* errorText);
  // Closes the file; a log not yet under the chosen name takes it now.
  // False with errorText when the rename failed: the log then stays in
  // PartPath(), and the old file is as it was.
  bool Finish(QString* errorText);
  // Closes the file; one that has not taken the chosen name is removed.
  void Discard();

  QString TargetPath() const { return m_target; }
  QString PartPath() const { return m_part; }
  bool Replaced() const { return m_replaced; }
  // Bytes written but not yet handed to the system.
  qint64 HeldBytes() const { return m_held.size(); }
  // Hands the held bytes to the system; false when that failed.
  bool WriteHeld();

  bool seek(qint64 offset) override;
  qint64 size() const override;
  void close() override;

 signals:
  // Held bytes could not be written when their time came; nothing more is.
  // The text says why, for the user.
  void WriteFailed(const QString& strError);

 protected:
  qint64 writeData(const char* data, qint64 len) override;
  qint64 readData(char* data, qint64 maxlen) override;

 private:
  bool TakeTargetName(QString* errorText);
  void tmrFlush_Tick();

  clsXTimer* tmrFlush = nullptr;
  QByteArray m_held;    // written, not yet in the file, from m_heldAt
  qint64 m_heldAt = 0;

  QString m_target;
  QString m_part;
  bool m_replaced = false;
  bool m_writeFailed = false;
  bool m_finished = false;
};
