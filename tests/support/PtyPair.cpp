/*
 * Opens a pseudo-terminal pair, keeps the master end and gives out the slave by its path. The
 * master is non-blocking, so write and read wait in poll and keep their own time limits. A failed
 * openpty leaves m_master at -1 and the path empty.
 */
#include "tests/support/PtyPair.h"

#include <QElapsedTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
  int master = -1, slave = -1;
  char name[256] = {0};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
  // Raw mode on both sides so every byte value passes unchanged.
  termios tio{};
  if (tcgetattr(slave, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
  }
  if (tcgetattr(master, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(master, TCSANOW, &tio);
  }
  ::close(slave);
  m_master = master;
  m_slavePath = QString::fromLocal8Bit(name);
  int fl = fcntl(m_master, F_GETFL);
  fcntl(m_master, F_SETFL, fl | O_NONBLOCK);
}

PtyPair::~PtyPair() {
  if (m_slaveHold >= 0) ::close(m_slaveHold);
  if (m_master >= 0) ::close(m_master);
}

void PtyPair::holdSlaveOpen() {
  // With no slave open, Linux fails master reads with EIO, which ends read early. A repeated call
  // keeps the first descriptor.
  if (m_slaveHold < 0 && !m_slavePath.isEmpty())
    m_slaveHold = ::open(m_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

bool PtyPair::write(const QByteArray& bytes) {
  qsizetype done = 0;
  QElapsedTimer t;
  t.start();
  while (done < bytes.size()) {
    ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0) {
      done += n;
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{m_master, POLLOUT, 0};
      ::poll(&p, 1, 50);
      // The 10 s run from the start of the call, not from the last progress; some bytes may
      // already have gone out.
      if (t.elapsed() > 10000) return false;
    } else {
      return false;
    }
  }
  return true;
}

QByteArray PtyPair::read(int count, int timeoutMs) {
  QByteArray out;
  QElapsedTimer t;
  t.start();
  // timeoutMs bounds the whole call. Bytes come in by the buffer, so count 3 with 10 bytes waiting
  // can return all 10.
  while (out.size() < count) {
    int left = timeoutMs - int(t.elapsed());
    if (left <= 0) break;
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) break;
    char buf[4096];
    ssize_t n = ::read(m_master, buf, sizeof buf);
    if (n > 0) out.append(buf, n);
    else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  return out;
}
