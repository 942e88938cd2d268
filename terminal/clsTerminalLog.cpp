#include "terminal/clsTerminalLog.h"

#include <QBuffer>
#include <QFileDevice>

#include <algorithm>
#include <cstring>

bool clsTerminalLog::Start(QIODevice* objDevice) {
  Stop();
  // A device in append mode writes every byte at its end, whatever the
  // position: a carriage return or Home could not overwrite the file.
  if (!objDevice || !objDevice->isOpen() || objDevice->isSequential() || !objDevice->isReadable() ||
      !objDevice->isWritable() || (objDevice->openMode() & QIODevice::Append))
    return false;
  if (auto* f = qobject_cast<QFileDevice*>(objDevice)) {
    if (!f->resize(0)) return false;
  } else if (auto* b = qobject_cast<QBuffer*>(objDevice)) {
    b->buffer().clear();
  } else if (objDevice->size() != 0) {
    return false;
  }
  if (!objDevice->seek(0)) return false;
  m_dev = objDevice;
  m_size = 0;
  m_w = m_s = m_h = 1;
  m_lastLf = -1;
  m_run.clear();
  m_cache.clear();
  m_cacheAt = 0;
  m_failure.clear();
  m_active = true;
  return true;
}

void clsTerminalLog::Stop() {
  FlushRun();
  if (m_active)
    if (auto* f = qobject_cast<QFileDevice*>(m_dev.data())) f->flush();
  m_active = false;
  m_dev = nullptr;
}

QString clsTerminalLog::TakeFailure() {
  QString s;
  s.swap(m_failure);
  return s;
}

void clsTerminalLog::BeginBatch() { m_batching = true; }

void clsTerminalLog::EndBatch() {
  m_batching = false;
  FlushRun();
}

void clsTerminalLog::Fail(const QString& strWhat) {
  m_run.clear();
  m_active = false;
  m_dev = nullptr;
  m_failure = QStringLiteral("Terminal log write failed, logging stopped: ") + strWhat;
}

// The open device, or nullptr after a failure (logging has stopped then).
QIODevice* clsTerminalLog::Device() {
  if (!m_active) return nullptr;
  if (!m_dev || !m_dev->isOpen()) {
    Fail(QStringLiteral("the log file was closed"));
    return nullptr;
  }
  return m_dev.data();
}

bool clsTerminalLog::WriteToDevice(qint64 at, const char* data, qint64 n) {
  QIODevice* dev = Device();
  if (!dev) return false;
  if ((dev->pos() != at && !dev->seek(at)) || dev->write(data, n) != n) {
    Fail(dev->errorString());
    return false;
  }
  return true;
}

// Writes the collected run. When the device refuses it, the bytes go one by
// one up to the first that fails, so the file ends where the per-character
// writes would have left it.
bool clsTerminalLog::FlushRun() {
  if (m_run.empty()) return m_active;
  QIODevice* dev = Device();
  if (!dev) return false;
  const qint64 n = qint64(m_run.size());
  if ((dev->pos() == m_runAt || dev->seek(m_runAt)) && dev->write(m_run.data(), n) == n) {
    m_run.clear();  // keeps its capacity for the next run
    return true;
  }
  if (dev->seek(m_runAt))
    for (qint64 i = 0; i < n && dev->write(m_run.data() + i, 1) == 1; ++i) {
    }
  Fail(dev->errorString());
  return false;
}

bool clsTerminalLog::WriteAt(const char* data, qint64 n) {
  if (!m_active) return false;
  // The positions never run past the end; keep it so for any caller.
  if (m_w > m_size + 1) m_w = m_size + 1;
  const qint64 at = m_w - 1;
  if (m_batching) {
    if (!m_run.empty()) {
      const qint64 end = m_runAt + qint64(m_run.size());
      // A short gap of known bytes (the line end a line feed stepped over)
      // joins the run: those bytes are written again as they are.
      if (at > end && at - end <= MaxGapFill && InCache(end, at - end))
        m_run.append(m_cache.constData() + (end - m_cacheAt), size_t(at - end));
      else if (at != end && !FlushRun())
        return false;
    }
    if (m_run.empty()) m_runAt = at;
    if (n == 1)
      m_run.push_back(*data);
    else
      m_run.append(data, size_t(n));
  } else if (!WriteToDevice(at, data, n)) {
    return false;
  }
  PatchCache(at, data, n);
  for (qint64 i = n - 1; i >= 0; --i)
    if (data[i] == '\n') {
      m_lastLf = std::max(m_lastLf, at + i);
      break;
    }
  m_w += n;
  if (m_w - 1 > m_size) m_size = m_w - 1;
  return true;
}

bool clsTerminalLog::InCache(qint64 at, qint64 n) const {
  return at >= m_cacheAt && at + n <= m_cacheAt + m_cache.size();
}

void clsTerminalLog::PatchCache(qint64 at, const char* data, qint64 n) {
  if (m_cache.isEmpty()) return;
  const qint64 from = std::max(at, m_cacheAt);
  const qint64 to = std::min(at + n, m_cacheAt + qint64(m_cache.size()));
  if (from < to) std::memcpy(m_cache.data() + (from - m_cacheAt), data + (from - at), size_t(to - from));
}

void clsTerminalLog::WriteHeader(const HeaderFn& header) {
  if (!m_active || (m_w != m_s && m_size != 0)) return;
  const QString h = header();
  if (!h.isEmpty()) WritePiece(h);
}

void clsTerminalLog::WritePiece(const QString& strPiece) {
  const QByteArray b = strPiece.toLatin1();
  WriteAt(b.constData(), b.size());
}

void clsTerminalLog::WriteChar(QChar c, const HeaderFn& header) {
  if (!m_active) return;
  if (m_w == m_s || m_size == 0) {
    WriteHeader(header);
    if (!m_active) return;
  }
  const char b = c.unicode() <= 0xFF ? char(c.unicode()) : '?';
  // The usual case, the next byte of the run being collected, inline.
  const qint64 at = m_w - 1;
  if (m_batching && !m_run.empty() && at == m_runAt + qint64(m_run.size()) && at <= m_size) {
    m_run.push_back(b);
    if (at >= m_cacheAt && at < m_cacheAt + qint64(m_cache.size())) m_cache.data()[at - m_cacheAt] = b;
    if (b == '\n' && at > m_lastLf) m_lastLf = at;
    ++m_w;
    if (at >= m_size) m_size = at + 1;
    return;
  }
  WriteAt(&b, 1);
}

void clsTerminalLog::Backspace() {
  if (m_w > 1) --m_w;
}

void clsTerminalLog::LineFeed(const HeaderFn& header) {
  if (!Device()) return;
  if (m_w > m_size + 1) m_w = m_size + 1;
  // The next line feed at or after W. None can lie beyond the last one
  // written, so at the end of the file nothing is read; inside it the file
  // is read a chunk at a time into the cache, which the writes keep equal
  // to the file.
  qint64 at = m_w - 1;
  while (at < m_size && at <= m_lastLf) {
    if (!InCache(at, 1)) {
      if (!FlushRun()) return;  // the file must hold what is read back
      QIODevice* dev = Device();
      m_cache.resize(qsizetype(std::min<qint64>(ReadChunk, m_size - at)));
      const qint64 got = dev->seek(at) ? dev->read(m_cache.data(), m_cache.size()) : -1;
      if (got <= 0) {
        m_cache.clear();
        return Fail(dev->errorString());
      }
      m_cache.resize(qsizetype(got));
      m_cacheAt = at;
    }
    const qsizetype lf = m_cache.indexOf('\n', qsizetype(at - m_cacheAt));
    if (lf >= 0) {
      m_w = m_s = m_cacheAt + lf + 2;  // 1-based byte after the line feed
      return;
    }
    at = m_cacheAt + m_cache.size();
  }
  m_w = m_size + 1;
  WriteHeader(header);
  if (WriteAt("\r\n", 2)) m_s = m_w;
}

void clsTerminalLog::CarriageReturn(bool boolLineFeedToo, const HeaderFn& header) {
  if (!m_active) return;
  if (m_size != 0) m_w = m_s;
  if (boolLineFeedToo) LineFeed(header);
}

void clsTerminalLog::Home() { m_w = m_s = m_h; }

void clsTerminalLog::ClearScreen(const HeaderFn& header) {
  LineFeed(header);
  if (m_active) m_h = m_s;
}
