#pragma once
// Starts a test peer (a simulated unit or a real server) as a child process
// and reads the first line it prints, which by convention carries what the
// test needs to reach it (for example "PORT 40123" or "PTY /dev/pts/7").
#include <QProcess>
#include <QString>
#include <QStringList>

class PeerProcess {
 public:
  ~PeerProcess();
  // program is run with args; returns the first stdout line, or an empty
  // text when the peer did not start or printed nothing within timeoutMs.
  QString start(const QString& program, const QStringList& args, int timeoutMs = 10000);
  // Starts tests/peers/<script> with the system Python.
  QString startPython(const QString& script, const QStringList& args, int timeoutMs = 10000);
  void stop();
  QProcess& process() { return m_proc; }
  static QString peersDir();

 private:
  QProcess m_proc;
};
