#pragma once
// Lowers this process's file size limit (RLIMIT_FSIZE) for a scope, as a
// disk that fills up at that size would: a write past it fails with EFBIG
// (SIGXFSZ is ignored meanwhile, so the process is not ended). The old
// limit and signal handling come back at the end of the scope.
#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(qint64 bytes) {
    m_saved = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
    if (!m_saved) return;
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = m_old;
    lower.rlim_cur = rlim_t(bytes);
    m_ok = setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  ~FileSizeLimit() {
    if (!m_saved) return;
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return m_ok; }

 private:
  rlimit m_old{};
  void (*m_handler)(int) = SIG_DFL;
  bool m_saved = false;
  bool m_ok = false;
};
