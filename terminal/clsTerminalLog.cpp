#include "terminal/clsTerminalLog.h"

#include <QBuffer>
#include <QFileDevice>

#include <algorithm>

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
  if (m_run.isEmpty()) return m_active;
  QIODevice* dev = Device();
  if (!dev) return false;
  const qint64 n = m_run.size();
  if ((dev->pos() == m_runAt || dev->seek(m_runAt)) && dev->write(m_run.constData(), n) == n) {
    m_run.resize(0);  // keeps its capacity for the next run
    return true;
  }
  if (dev->seek(m_runAt))
    for (qint64 i = 0; i < n && dev->write(m_run.constData() + i, 1) == 1; ++i) {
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
    if (!m_run.isEmpty() && m_runAt + m_run.size() != at && !FlushRun()) return false;
    if (m_run.isEmpty()) m_runAt = at;
    m_run.append(data, n);
  } else if (!WriteToDevice(at, data, n)) {
    return false;
  }
  for (qint64 i = n - 1; i >= 0; --i)
    if (data[i] == '\n') {
      m_lastLf = std::max(m_lastLf, at + i);
      break;
    }
  m_w += n;
  if (m_w - 1 > m_size) m_size = m_w - 1;
  return true;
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
  WriteHeader(header);
  if (!m_active) return;
  const char b = c.unicode() <= 0xFF ? char(c.unicode()) : '?';
  WriteAt(&b, 1);
}

void clsTerminalLog::Backspace() {
  if (m_w > 1) --m_w;
}

void clsTerminalLog::LineFeed(const HeaderFn& header) {
  if (!Device()) return;
  if (m_w > m_size + 1) m_w = m_size + 1;
  // The next line feed at or after W, read in chunks; none can lie beyond
  // the last one written, so at the end of the file nothing is read.
  qint64 at = m_w - 1;
  if (at < m_size && at <= m_lastLf) {
    if (!FlushRun()) return;
    QIODevice* dev = Device();
    if (!dev->seek(at)) return Fail(dev->errorString());
    while (at < m_size) {
      char chunk[4096];
      const qint64 got = dev->read(chunk, std::min<qint64>(sizeof chunk, m_size - at));
      if (got <= 0) return Fail(dev->errorString());
      for (qint64 i = 0; i < got; ++i) {
        if (chunk[i] == '\n') {
          m_w = m_s = at + i + 2;  // 1-based byte after the line feed
          return;
        }
      }
      at += got;
    }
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
