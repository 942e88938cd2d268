#pragma once
// Helpers of the download tests: archives made by Python's zipfile, whole
// files, folder comparisons with diff, and the log without its dates.
#include "common/clsErrorLog.h"
#include "tests/support/PeerProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace downloadtest {
// Writes the archive through tests/peers/zip_archive.py (members as it
// documents them); true when it was written.
inline bool MakeZip(const QString& out, const QStringList& members) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          QStringList{PeerProcess::peersDir() + QStringLiteral("/zip_archive.py"), out} + members);
  return p.waitForFinished(30000) && p.exitCode() == 0 && QFile::exists(out);
}

inline bool WriteFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// "diff -r" of two trees: empty when they are equal, else what differs.
inline QString DiffTrees(const QString& a, const QString& b) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("diff"), {QStringLiteral("-r"), a, b});
  if (!p.waitForFinished(30000)) return QStringLiteral("diff did not finish");
  return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAll()) + QStringLiteral("(diff failed)");
}

// Every path below root, relative, sorted.
inline QStringList Tree(const QString& root) {
  QStringList out;
  QDir d(root);
  const auto walk = [&](auto&& self, const QString& rel) -> void {
    const QFileInfoList entries = QDir(root + rel).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries) {
      const QString r = rel + QLatin1Char('/') + e.fileName();
      out << r;
      if (e.isDir() && !e.isSymLink()) self(self, r);
    }
  };
  walk(walk, QString());
  return out;
}

// One well-formed Intel-hex record line (no line end).
inline QByteArray IntelHexRecord(int type, int address, const QByteArray& data) {
  QByteArray b;
  b.append(char(data.size()));
  b.append(char((address >> 8) & 0xFF));
  b.append(char(address & 0xFF));
  b.append(char(type));
  b.append(data);
  quint8 sum = 0;
  for (char c : b) sum = quint8(sum + quint8(c));
  b.append(char(quint8(0x100 - sum)));
  return ':' + b.toHex().toUpper();
}

// The image as an Intel-hex text: data records of perRecord bytes in
// address order, each line ended by lineEnd, then the end record.
inline QByteArray IntelHexText(const QByteArray& image, int perRecord = 16, const QByteArray& lineEnd = "\r\n") {
  QByteArray out;
  for (int pos = 0; pos < image.size(); pos += perRecord)
    out += IntelHexRecord(0, pos & 0xFFFF, image.mid(pos, perRecord)) + lineEnd;
  return out + IntelHexRecord(1, 0, {}) + lineEnd;
}

// A log whose entries are kept, without their date stamps, one item per
// entry even when an entry holds line breaks.
struct RecordedLog {
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  QStringList entries;
  RecordedLog() {
    QObject::connect(log.get(), &clsErrorLog::LineLogged, log.get(), [this](const QString& e) {
      entries << e.mid(e.indexOf(QStringLiteral(", ")) + 2);
    });
  }
  clsErrorLogRef Ref() const {
    clsErrorLogRef r;
    r.Set(log);
    return r;
  }
};
}  // namespace downloadtest
