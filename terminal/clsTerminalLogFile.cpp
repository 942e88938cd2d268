/*
 * Writes a log under a temporary name and lets it replace the target late. Open creates the file
 * beside the target, and the first complete write renames it to the target's name. Later writes
 * are gathered in memory until the size limit, the timer, a seek, a read or close sends them on. A
 * failed write is remembered and later ones are refused. Without a call to Finish, the destructor
 * removes a log that has not taken the name yet.
 */
#include "terminal/clsTerminalLogFile.h"

#include "common/clsXTimer.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

clsTerminalLogFile::clsTerminalLogFile() : tmrFlush(new clsXTimer(this)) {
  tmrFlush->setInterval(FlushDelayMs);
  connect(tmrFlush, &clsXTimer::Tick, this, &clsTerminalLogFile::tmrFlush_Tick);
}

clsTerminalLogFile::~clsTerminalLogFile() {
  // A log that was never finished is not left lying about under a
  // temporary name, nor does it replace the old file now.
  if (!m_finished) Discard();
}

bool clsTerminalLogFile::Open(const QString& strTargetPath, QString* errorText) {
  // A link is followed: the log replaces the file it points to, not the link.
  const QFileInfo chosen(strTargetPath);
  const QFileInfo target(chosen.isSymLink() ? chosen.symLinkTarget() : strTargetPath);
  if (target.exists() && (!target.isFile() || !target.isWritable())) {
    if (errorText) *errorText = QStringLiteral("The file can not be written: ") + strTargetPath;
    return false;
  }
  const QString dir = target.absolutePath();
  for (int attempt = 0; attempt < 16; ++attempt) {
    // In the target's own directory, so the rename stays on one file system. For run.log the name
    // could be .run.log.1x9k2f.part.
    const QString part = dir + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                         QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
    setFileName(part);
    if (open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
      m_target = target.absoluteFilePath();
      m_part = part;
      m_replaced = false;
      m_writeFailed = false;
      m_finished = false;
      // The log takes over the permissions of the file it is going to replace.
      if (target.exists()) setPermissions(QFile::permissions(m_target));
      return true;
    }
    if (error() != QFileDevice::OpenError || QFileInfo::exists(part)) continue;  // name taken: try another
    break;
  }
  if (errorText) *errorText = QStringLiteral("The log file could not be created in ") + dir + QStringLiteral(": ") + errorString();
  return false;
}

bool clsTerminalLogFile::TakeTargetName(QString* errorText) {
  if (std::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_target).constData()) != 0) {
    if (errorText) *errorText = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  m_replaced = true;
  return true;
}

qint64 clsTerminalLogFile::writeData(const char* data, qint64 len) {
  if (m_writeFailed) {
    setErrorString(QStringLiteral("an earlier write of the log failed"));
    return -1;
  }
  if (m_replaced) {
    // Held, to go at the file's position where the held bytes began.
    const qint64 at = pos();
    // Held bytes form one contiguous run: with 20 bytes held from 100, a write at 120 joins them,
    // while one at 110 sends them off first.
    if (!m_held.isEmpty() && at != m_heldAt + m_held.size() && !WriteHeld()) return -1;
    if (m_held.isEmpty()) m_heldAt = at;
    m_held.append(data, qsizetype(len));
    if (m_held.size() >= HeldLimit) return WriteHeld() ? len : -1;
    // Later writes do not restart the timer, so steady traffic cannot keep putting the flush off.
    if (!tmrFlush->Enabled()) tmrFlush->setEnabled(true);
    return len;
  }
  const qint64 n = QFile::writeData(data, len);
  if (n != len) {
    m_writeFailed = true;
    return n;
  }
  QString why;
  if (!TakeTargetName(&why)) {
    m_writeFailed = true;
    setErrorString(QStringLiteral("the log could not take the name ") + m_target + QStringLiteral(": ") + why);
    return -1;
  }
  return n;
}

bool clsTerminalLogFile::WriteHeld() {
  tmrFlush->setEnabled(false);
  if (m_held.isEmpty()) return !m_writeFailed;
  // Emptied before the write, so bytes that fail are dropped and not tried again.
  const QByteArray bytes = std::exchange(m_held, QByteArray());
  // Nothing was written or sought since the held bytes began: the file
  // stands where they go.
  if (m_writeFailed || QFile::writeData(bytes.constData(), bytes.size()) != bytes.size()) {
    m_writeFailed = true;
    return false;
  }
  return true;
}

// The held bytes were already reported as written, so a failure here has to be told by signal.
void clsTerminalLogFile::tmrFlush_Tick() {
  if (WriteHeld()) return;
  // Queued for the receiver: it may close and destroy this file.
  emit WriteFailed(QStringLiteral("Terminal log write failed, logging stopped: ") + errorString());
}

// Held bytes belong at the old position and must go out before it moves.
bool clsTerminalLogFile::seek(qint64 offset) { return WriteHeld() && QFile::seek(offset); }

qint64 clsTerminalLogFile::size() const {
  // Held bytes may overlap the file: with 100 on disk, 20 held from 90 give 110, and 20 held from
  // 40 leave it at 100.
  return m_held.isEmpty() ? QFile::size() : std::max(QFile::size(), m_heldAt + m_held.size());
}

qint64 clsTerminalLogFile::readData(char* data, qint64 maxlen) {
  if (!WriteHeld()) return -1;
  return QFile::readData(data, maxlen);
}

void clsTerminalLogFile::close() {
  if (isOpen()) WriteHeld();
  tmrFlush->setEnabled(false);
  m_held.clear();
  QFile::close();
}

bool clsTerminalLogFile::Finish(QString* errorText) {
  m_finished = true;
  if (isOpen()) {
    flush();
    close();
  }
  if (m_part.isEmpty() || m_replaced) return true;
  // The first write failed, so the old file stays. With no write at all, the rename below puts an
  // empty log in its place.
  if (m_writeFailed) {
    Discard();
    return true;
  }
  return TakeTargetName(errorText);
}

void clsTerminalLogFile::Discard() {
  if (isOpen()) close();
  // Once renamed, the log carries the target's name and is kept.
  if (!m_part.isEmpty() && !m_replaced) QFile::remove(m_part);
  m_part.clear();
}
