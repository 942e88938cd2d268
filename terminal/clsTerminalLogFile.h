#pragma once
// The open terminal log file. The log is written into a new file beside the
// chosen one, which takes the chosen name as soon as its first write went
// through (or at Finish, for a log that stayed empty). So a file of that
// name is replaced only by a log that could be written: a log that cannot
// be created, or whose first write fails, leaves the old file as it was.
// Once renamed, the file is the chosen one and keeps what was written.
#include <QFile>
#include <QString>

class clsTerminalLogFile : public QFile {
 public:
  clsTerminalLogFile() = default;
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

 protected:
  qint64 writeData(const char* data, qint64 len) override;

 private:
  bool TakeTargetName(QString* errorText);

  QString m_target;
  QString m_part;
  bool m_replaced = false;
  bool m_writeFailed = false;
  bool m_finished = false;
};
