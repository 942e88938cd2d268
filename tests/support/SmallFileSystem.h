#pragma once
// A small tmpfs of its own for as long as it lives, for tests of what a
// full or read-only disk does. Mounting needs privileges: where the test may
// not mount, why() says so and the test skips with that message.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class SmallFileSystem {
 public:
  explicit SmallFileSystem(int kib) {
    if (!m_dir.isValid()) {
      m_why = QStringLiteral("no temporary folder");
      return;
    }
    const QByteArray opts = "size=" + QByteArray::number(kib) + "k";
    if (mount("tmpfs", Native(), "tmpfs", 0, opts.constData()) != 0) {
      m_why = QStringLiteral("cannot mount a small tmpfs here (") + QString::fromLocal8Bit(std::strerror(errno)) +
              QStringLiteral("); the full-disk case is not tested");
      return;
    }
    m_mounted = true;
  }
  ~SmallFileSystem() {
    if (m_mounted) umount2(Native(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  QString why() const { return m_why; }
  QString root() const { return m_dir.path(); }
  QString path(const QString& name) const { return m_dir.filePath(name); }
  // Writes filler until the file system refuses more.
  void Fill() {
    QFile f(path(QStringLiteral("filler")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size()) {
    }
    const QByteArray one(1, 'f');
    while (f.write(one) == 1) {
    }
  }
  // Frees the filler again.
  void Empty() { QFile::remove(path(QStringLiteral("filler"))); }
  bool MakeReadOnly(bool readOnly) {
    return mount(nullptr, Native(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
  }

 private:
  QByteArray m_native;
  const char* Native() {
    m_native = QFile::encodeName(m_dir.path());
    return m_native.constData();
  }
  QTemporaryDir m_dir;
  bool m_mounted = false;
  QString m_why;
};
