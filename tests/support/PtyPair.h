#pragma once
// A pseudo-terminal pair for serial tests: the program opens slavePath()
// as its serial port, the test (or a peer process) drives the master side.
#include <QByteArray>
#include <QString>

class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool isValid() const { return m_master >= 0; }
  QString slavePath() const { return m_slavePath; }
  int masterFd() const { return m_master; }

  // Writes all bytes to the master side.
  bool write(const QByteArray& bytes);
  // Reads what is available on the master side, waiting at most timeoutMs
  // for the first byte; returns at once when count bytes are in.
  QByteArray read(int count, int timeoutMs);
  // Keeps the slave side open inside this object so the pair survives
  // while the program under test closes and reopens its end.
  void holdSlaveOpen();

 private:
  int m_master = -1;
  int m_slaveHold = -1;
  QString m_slavePath;
};
