/*
 * Runs a helper program as a child process and returns the first line it prints. startPython only
 * builds the arguments and goes through start. When start returns an empty text, a child that is
 * still running is left to stop, which the destructor also calls.
 */
#include "tests/support/PeerProcess.h"

#include <QElapsedTimer>

PeerProcess::~PeerProcess() { stop(); }

QString PeerProcess::peersDir() {
  QString d = qEnvironmentVariable("TESSALINE_PEERS");
  return d.isEmpty() ? QStringLiteral("tests/peers") : d;
}

QString PeerProcess::start(const QString& program, const QStringList& args, int timeoutMs) {
  m_proc.setProcessChannelMode(QProcess::SeparateChannels);
  m_proc.start(program, args);
  if (!m_proc.waitForStarted(timeoutMs)) return {};
  // The clock starts once the child runs, so both waits together can take about twice timeoutMs.
  QElapsedTimer t;
  t.start();
  while (!m_proc.canReadLine()) {
    int left = timeoutMs - int(t.elapsed());
    if (left <= 0 || m_proc.state() == QProcess::NotRunning) return {};
    m_proc.waitForReadyRead(left);
  }
  return QString::fromLocal8Bit(m_proc.readLine()).trimmed();
}

QString PeerProcess::startPython(const QString& script, const QStringList& args, int timeoutMs) {
  QStringList a{QStringLiteral("-u"), peersDir() + QLatin1Char('/') + script};
  a += args;
  return start(QStringLiteral("/usr/bin/python3"), a, timeoutMs);
}

void PeerProcess::stop() {
  if (m_proc.state() == QProcess::NotRunning) return;
  m_proc.terminate();
  if (!m_proc.waitForFinished(3000)) {
    m_proc.kill();
    m_proc.waitForFinished(3000);
  }
}
