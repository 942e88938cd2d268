#include "terminal/clsTerminalLogFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
    const QString part = dir + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                         QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
    setFileName(part);
    if (open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
      m_target = target.absoluteFilePath();
      m_part = part;
      m_replaced = false;
      m_writeFailed = false;
      m_finished = false;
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
  const qint64 n = QFile::writeData(data, len);
  if (n != len) {
    m_writeFailed = true;
    return n;
  }
  if (!m_replaced && !m_writeFailed) {
    QString why;
    if (!TakeTargetName(&why)) {
      m_writeFailed = true;
      setErrorString(QStringLiteral("the log could not take the name ") + m_target + QStringLiteral(": ") + why);
      return -1;
    }
  }
  return n;
}

bool clsTerminalLogFile::Finish(QString* errorText) {
  m_finished = true;
  if (isOpen()) {
    flush();
    close();
  }
  if (m_part.isEmpty() || m_replaced) return true;
  if (m_writeFailed) {
    Discard();
    return true;
  }
  return TakeTargetName(errorText);
}

void clsTerminalLogFile::Discard() {
  if (isOpen()) close();
  if (!m_part.isEmpty() && !m_replaced) QFile::remove(m_part);
  m_part.clear();
}
