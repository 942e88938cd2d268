#pragma once
// The open log file: opened only for appending (never truncated or
// replaced), each line handed to the system in one write so a crash keeps
// every line written before it, and a failed or short write cut back to the
// last whole line.
#include <QByteArray>
#include <QString>

class clsDataLogFile {
 public:
  clsDataLogFile() = default;
  ~clsDataLogFile() { Close(); }
  clsDataLogFile(const clsDataLogFile&) = delete;
  clsDataLogFile& operator=(const clsDataLogFile&) = delete;

  // What a path names now: nothing, a regular file, or something else
  // (device, FIFO, socket, folder). ReadOnly: no write permission bit set,
  // which holds for every user, root included.
  enum class Kind { Missing, Regular, Other };
  struct Probe {
    Kind kind = Kind::Missing;
    bool readOnly = false;
  };
  static Probe Examine(const QString& path);

  // Opens (creating when missing) for appending. On failure ErrorNumber()
  // and ErrorText() say why.
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  // The file's length in bytes now, -1 when not open.
  qint64 Length() const;
  // Appends the bytes whole or not at all.
  bool Append(const QByteArray& bytes);

  int ErrorNumber() const { return m_errno; }
  QString ErrorText() const { return m_error; }

 private:
  void SetError(int err);
  int m_fd = -1;
  int m_errno = 0;
  QString m_error;
};
