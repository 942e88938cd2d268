#include "datalog/clsDataLogFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

clsDataLogFile::Probe clsDataLogFile::Examine(const QString& path) {
  Probe p;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return p;
  p.kind = S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
  p.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return p;
}

void clsDataLogFile::SetError(int err) {
  m_errno = err;
  m_error = QString::fromLocal8Bit(std::strerror(err));
}

bool clsDataLogFile::Open(const QString& path) {
  Close();
  // Not O_TRUNC: an existing log only ever grows. O_NONBLOCK keeps a FIFO
  // that appeared after the check from hanging the open.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK,
                        0666);
  if (fd < 0) {
    SetError(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(::fstat(fd, &st) != 0 ? errno : EINVAL);
    ::close(fd);
    return false;
  }
  // Others may read the log while it is open, but no other logger (another
  // window or instance of the program) may write into it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    SetError(errno);
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  m_fd = fd;
  return true;
}

void clsDataLogFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

qint64 clsDataLogFile::Length() const {
  if (m_fd < 0) return -1;
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) return -1;
  return qint64(st.st_size);
}

bool clsDataLogFile::Append(const QByteArray& bytes) {
  if (m_fd < 0) {
    SetError(EBADF);
    return false;
  }
  const qint64 before = Length();
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(m_fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetError(n < 0 ? errno : EIO);
      // Cut back to the last whole line, so the file never ends in half a
      // record.
      if (before >= 0) {
        while (::ftruncate(m_fd, off_t(before)) != 0 && errno == EINTR) {
        }
      }
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}
